// What objects bound to session actions show: the states of checkable
// objects, a menu item's shortcut after a tab in its caption, the child of a
// menu bound to an action, and the ⎕DQ marks of a subtree set and cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appshell/kbcommands.h"
#include "controls/hotkey.h"
#include "guifixture.h"
#include "guiobj/guicheck.h"
#include "guiobj/guidqmark.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "tools/sessmenu.h"
#include "tools/status.h"

namespace {

constexpr int32_t VK_DELETE = 0x2E, VK_F = 'F';

std::vector<int32_t> openwindows;
bool isopen(int32_t id) {
    for (int32_t w : openwindows)
        if (w == id) return true;
    return false;
}

// Key names as a system gives them, by the key map's scan code (here the key itself).
const HotKeyNames names{[](uint32_t vk) { return vk; },
                        [](uint32_t lp, char16_t* buf, int32_t) {
                            const char16_t* s = ((lp >> 16) & 0xff) == VK_DELETE ? u"DELETE" : u"F";
                            int32_t n = 0;
                            while (s[n]) buf[n] = s[n], n++;
                            return n;
                        }};
void namedkeys(uint32_t v, char16_t* out) { hotkeyname(v, out, names); }

class SessMenu : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        clearkeys();
        savedname = kbsc_keyname;
        kbsc_keyname = namedkeys;
        autoshow = status_setautoshow(false);
    }
    void TearDown() override {
        clearkeys();
        kbsc_keyname = savedname;
        sessmenu_windowopen = nullptr;
        openwindows.clear();
        status_setautoshow(autoshow);
        GuiStandinFixture::TearDown();
    }
    // Every row without a current key, and the lookups given the table.
    static void clearkeys() {
        kbsc_load(KbscSettings{[](const char16_t*, uint32_t* k) { return *k = 0, true; }, nullptr});
    }
    static std::u16string shortcut(const char* name) {
        const char16_t* t = menu_shortcuttext(objectnamed(name));
        return t ? std::u16string(t) : u"<null>";
    }
    void (*savedname)(uint32_t, char16_t*) = nullptr;
    bool autoshow = false;
};

TEST_F(SessMenu, ActionStatesFollowTheirWindowsAndSwitches) {
    const struct {
        int32_t id;
        const char* action;
        int closed, open;   // without, then with its window open
    } cases[] = {
        {61488, "[ToolsShow]", 1, 1}, {61495, "[Explorer]", 0, 1}, {61572, "[Debugger]", 0, 1},
        {61573, "[Stack]", 0, 1},     {61574, "[Threads]", 0, 1},  {61575, "[TokenPool]", 0, 1},
        {61500, "[Status]", -1, -1},  {61445, "[WSLoad]", -1, -1}, {0, "no action", -1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(sessmenu_state(c.id), c.closed) << c.action << " with no window query";
    sessmenu_windowopen = isopen;
    for (const auto& c : cases) EXPECT_EQ(sessmenu_state(c.id), c.closed) << c.action << " with none open";
    for (const auto& c : cases) {
        openwindows = {c.id};
        EXPECT_EQ(sessmenu_state(c.id), c.open) << c.action << " open";
    }
    openwindows = {61572};
    EXPECT_EQ(sessmenu_state(61495), 0) << "the Debugger open leaves the Explorer's state";
    EXPECT_EQ(sessmenu_state(61501), 0) << "[AutoStatus] off";
    status_setautoshow(true);
    EXPECT_EQ(sessmenu_state(61501), 1) << "[AutoStatus] on";
}

TEST_F(SessMenu, AnObjectMadeBoundToAnActionShowsItsState) {
    plainclasses({u"Form", u"MenuBar", u"Menu", u"MenuItem", u"Button"});
    sessmenu_windowopen = isopen;
    openwindows = {61573};
    status_setautoshow(true);
    run(U"'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu'");
    run(U"'F.MB.M.A'⎕WC'MenuItem'('Event' 'Select' '[AutoStatus]')");
    run(U"'F.MB.M.S'⎕WC'MenuItem'('Event' 'Select' '[Stack]')");
    run(U"'F.MB.M.E'⎕WC'MenuItem'('Event' 'Select' '[Explorer]')('Checked' 1)");
    run(U"'F.CB'⎕WC'Button'('Style' 'Check')('Event' 'Select' '[Stack]')");
    EXPECT_TRUE(truth(U"1 1 0 1≡('F.MB.M.A' 'F.MB.M.S' 'F.MB.M.E'⎕WG¨⊂'Checked'),'F.CB'⎕WG'State'"))
        << "the switch on, the Stack open, the Explorer closed (its Checked as given overruled)";
}

TEST_F(SessMenu, AMenuItemNamesItsActionsKeyAfterATab) {
    plainclasses({u"Form", u"MenuBar", u"Menu", u"MenuItem"});
    run(U"'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu'");
    run(U"'F.MB.M.C'⎕WC'MenuItem'('Caption' '&Cut')('Event' 'Select' '[Cut]')");
    run(U"'F.MB.M.F'⎕WC'MenuItem'('Caption' '&Find')('Event' 'Select' '[Find]')");
    run(U"'F.MB.M.L'⎕WC'MenuItem'('Caption' '&Load')('Event' 'Select' '[WSLoad]')");
    run(U"'F.MB.M.P'⎕WC'MenuItem'('Caption' 'Plain')");
    EXPECT_EQ(shortcut("F.MB.M.C"), u"Shift+Delete") << "Cut's default key";
    EXPECT_EQ(shortcut("F.MB.M.F"), u"<null>") << "Search has no key until one is given";
    EXPECT_EQ(shortcut("F.MB.M.L"), u"<null>") << "an action with no keyboard command";
    EXPECT_EQ(shortcut("F.MB.M.P"), u"<null>") << "no action bound";
    EXPECT_EQ(shortcut("F.MB.M"), u"<null>");
    kbsc_assign(-37, VK_F, KBM_CTRL);
    kbsc_assign(-21, VK_F, KBM_CTRL | KBM_SHIFT | KBM_ALT);
    EXPECT_EQ(shortcut("F.MB.M.F"), u"Control+F") << "Search given Ctrl+F";
    EXPECT_EQ(shortcut("F.MB.M.C"), u"Alt+Control+Shift+F") << "the current key before the default";

    char16_t caption[16] = u"&Find";
    EXPECT_EQ(menu_captionkey(objectnamed("F.MB.M.F"), caption, 5, 16), 15u);
    EXPECT_EQ(std::u16string(caption), u"&Find\tControl+F");
    char16_t tight[15] = u"&Find";
    EXPECT_EQ(menu_captionkey(objectnamed("F.MB.M.F"), tight, 5, 15), 5u) << "no room for the key and the 0";
    EXPECT_EQ(std::u16string(tight), u"&Find");
    char16_t load[16] = u"&Load";
    EXPECT_EQ(menu_captionkey(objectnamed("F.MB.M.L"), load, 5, 16), 5u);
    EXPECT_EQ(std::u16string(load), u"&Load");
}

TEST_F(SessMenu, AMenusChildBoundToAnActionIsItsFirst) {
    plainclasses({u"Form", u"MenuBar", u"Menu", u"MenuItem"});
    run(U"'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu' ⋄ 'F.MB.M.P'⎕WC'MenuItem'");
    run(U"'F.MB.M.X'⎕WC'MenuItem'('Event' 'Select' '[Explorer]') ⋄ 'F.MB.M.Y'⎕WC'MenuItem'('Event' 'Select' '[Explorer]')");
    run(U"'F.MB.M.S'⎕WC'MenuItem'('Event' 'Select' '[Status]')");
    run(U"'F.MB.M.N'⎕WC'Menu' ⋄ 'F.MB.M.N.Q'⎕WC'MenuItem'('Event' 'Select' '[WSLoad]')");
    const int32_t m = objectnamed("F.MB.M");
    EXPECT_EQ(menu_boundchild(m, 61495), objectnamed("F.MB.M.X"));
    EXPECT_EQ(menu_boundchild(m, 61500), objectnamed("F.MB.M.S"));
    EXPECT_EQ(menu_boundchild(m, 61445), 0) << "a grandchild is not the menu's";
    EXPECT_EQ(menu_boundchild(m, 0), 0) << "no identifier names the unbound item";
    EXPECT_EQ(menu_boundchild(9999, 61495), 0);
}

// The deliver flags of the queued records, by object.
std::vector<std::pair<int32_t, bool>> delivered() {
    std::vector<std::pair<int32_t, bool>> seen;
    evq_eachdesc(
        [](EventDesc* d, void* arg) {
            static_cast<std::vector<std::pair<int32_t, bool>>*>(arg)->push_back({d->object, (d->flags & EVR_DELIVER) != 0});
        },
        &seen);
    return seen;
}

TEST_F(SessMenu, MarkingASubtreeSetsAndClearsTheSameMarks) {
    plainclasses({u"Form", u"MenuBar", u"Menu", u"MenuItem"});
    run(U"'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu' ⋄ 'F.MB.M.X'⎕WC'MenuItem'");
    run(U"'G'⎕WC'Form' ⋄ 'G.MB'⎕WC'MenuBar' ⋄ 'G.MB.M'⎕WC'Menu' ⋄ 'G.MB.M.X'⎕WC'MenuItem'");
    const int32_t f = objectnamed("F"), fx = objectnamed("F.MB.M.X"), gx = objectnamed("G.MB.M.X");
    for (int32_t n : {1, f, objectnamed("G")}) gui_setenabled_tree(n, 1);
    run(U"⎕NQ'F.MB.M.X' 'Select' ⋄ ⎕NQ'G.MB.M.X' 'Select' ⋄ ⎕NQ'F' 'Select'");
    auto marked = [](int32_t n) { return (recflags(guirec(n)) & GF_DQ) != 0; };
    const std::vector<std::pair<int32_t, bool>> all{{fx, true}, {gx, true}, {f, true}};
    ASSERT_EQ(delivered(), all);

    EXPECT_EQ(gui_setenabled_tree(1, 2), 1) << "the flag's low bit counts";
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(f) && marked(fx)) << "the Root marks itself alone";
    EXPECT_EQ(delivered(), all) << "and no record";

    EXPECT_EQ(gui_setenabled_tree(f, 0), 1);
    EXPECT_FALSE(marked(f) || marked(fx));
    EXPECT_TRUE(marked(gx)) << "another form's item";
    const std::vector<std::pair<int32_t, bool>> cleared{{fx, false}, {gx, true}, {f, true}};
    EXPECT_EQ(delivered(), cleared) << "the item's record, not the other form's nor the window object's own";

    gui_setenabled_tree(f, 1);
    EXPECT_TRUE(marked(f) && marked(fx));
    EXPECT_EQ(delivered(), all) << "setting puts back the same records";
    gui_setenabled_tree(1, 1);
}

}  // namespace
