// Checking a session action on live windows: the menu item's check mark,
// the check box's and radio button's checks and the tool bar button's
// checked state follow the objects bound to the action; a development
// window's items follow its life, and "[AutoStatus]" follows its switch.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbcommands.h"
#include "guiobj/guicheck.h"
#include "guiwinfixture.h"
#include "tools/kbkeys_win32.h"
#include "tools/sessmenu_win32.h"
#include "appshell/w3task.h"
#include "tools/devframe.h"
#include "tools/devframe_win32.h"
#include "tools/status.h"

namespace {

class SessActionWindows : public GuiWindowFixture {};

TEST_F(SessActionWindows, CheckingAnActionChecksTheBoundWindows) {
    run(U"'F'⎕WC'Form' ⋄ 'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu'('Caption' 'View')");
    run(U"'F.MB.M.X'⎕WC'MenuItem'('Caption' 'Explorer')('Event' 'Select' '[Explorer]')");
    run(U"'F.MB.M.Y'⎕WC'MenuItem'('Caption' 'Status')('Event' 'Select' '[Status]')");
    run(U"'F.CB'⎕WC'Button'('Style' 'Check')('Posn' 40 5)('Event' 'Select' '[Explorer]')");
    run(U"'F.RB'⎕WC'Button'('Style' 'Radio')('Posn' 70 5)('Event' 'Select' '[Explorer]')");
    run(U"'F.TC'⎕WC'ToolControl' ⋄ 'F.TC.C'⎕WC'ToolButton'('Caption' 'E')('Style' 'Check')('Event' 'Select' '[Explorer]')");
    gui_settle(0);
    HMENU view = GetSubMenu(GetMenu(windowof("F")), 0);
    ASSERT_NE(view, nullptr);
    HWND bar = windowof("F.TC");
    TBBUTTON b{};
    ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, 0, LPARAM(&b)));
    auto shown = [&] {
        return std::vector<bool>{bool(GetMenuState(view, 0, MF_BYPOSITION) & MF_CHECKED),
                                 bool(GetMenuState(view, 1, MF_BYPOSITION) & MF_CHECKED),
                                 SendMessageW(windowof("F.CB"), BM_GETCHECK, 0, 0) == BST_CHECKED,
                                 SendMessageW(windowof("F.RB"), BM_GETCHECK, 0, 0) == BST_CHECKED,
                                 SendMessageW(bar, TB_ISBUTTONCHECKED, WPARAM(b.idCommand), 0) != 0};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, false}));
    gui_setcheckall(61495, 1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, true, true})) << "all bound to [Explorer], not [Status]";
    gui_setcheckall(61495, 0);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, false}));
}

// A menu item bound to an action with a key names the key after a tab;
// greying and checking an action's item in its menu reach the bound item.
TEST_F(SessActionWindows, MenuItemsOfActionsShowTheirKeysAndStates) {
    kbkeys_load();
    kbsc_assign(-37, 'F', KBM_CTRL);  // Search
    run(U"'F'⎕WC'Form' ⋄ 'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu'('Caption' 'Edit')");
    run(U"'F.MB.M.C'⎕WC'MenuItem'('Caption' '&Cut')('Event' 'Select' '[Cut]')");
    run(U"'F.MB.M.F'⎕WC'MenuItem'('Caption' '&Find')('Event' 'Select' '[Find]')");
    run(U"'F.MB.M.L'⎕WC'MenuItem'('Caption' '&Load')('Event' 'Select' '[WSLoad]')");
    run(U"'F.MB.M.P'⎕WC'MenuItem'('Caption' '&Plain')");
    gui_settle(0);
    HMENU edit = GetSubMenu(GetMenu(windowof("F")), 0);
    ASSERT_NE(edit, nullptr);
    auto itemtext = [&](int at) {
        wchar_t t[128] = {};
        GetMenuStringW(edit, UINT(at), t, 128, MF_BYPOSITION);
        return std::wstring(t);
    };
    const std::wstring cut = reinterpret_cast<const wchar_t*>(kbsc_keytext(-21, 3));
    EXPECT_EQ(cut.rfind(L"Shift+", 0), 0u) << "Cut's default key, Shift+Delete";
    EXPECT_EQ(itemtext(0), L"&Cut\t" + cut);
    EXPECT_EQ(itemtext(1), L"&Find\tControl+F");
    EXPECT_EQ(itemtext(2), L"&Load") << "an action with no key";
    EXPECT_EQ(itemtext(3), L"&Plain");
    EXPECT_TRUE(holds(U"'&Find'≡'F.MB.M.F'⎕WG'Caption'")) << "the caption as given";
    kbsc_assign(-37, 0, 0);

    const int32_t m = objectnamed("F.MB.M");
    auto state = [&](int at) { return GetMenuState(edit, UINT(at), MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED); };
    menu_enableaction(m, 61478, false);
    menu_checkaction(m, 61469, true);
    EXPECT_EQ(std::vector<UINT>({state(0), state(1), state(2), state(3)}),
              std::vector<UINT>({UINT(MF_CHECKED), UINT(MF_GRAYED), 0u, 0u}));
    menu_enableaction(m, 61478, true);
    menu_checkaction(m, 61469, false);
    menu_checkaction(m, 61495, true);  // bound to nothing here
    EXPECT_EQ(std::vector<UINT>({state(0), state(1), state(2), state(3)}), std::vector<UINT>({0u, 0u, 0u, 0u}));
}

TEST_F(SessActionWindows, AFramedWindowChecksItsCommandWhileItLivesAndTheStatusSwitchItsOwn) {
    uint32_t word = optionword;
    optionword &= ~OW_NOTINTERACTIVE;
    run(U"'F'⎕WC'Form' ⋄ 'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu'('Caption' 'View')");
    run(U"'F.MB.M.X'⎕WC'MenuItem'('Caption' 'Explorer')('Event' 'Select' '[Explorer]')");
    run(U"'F.MB.M.Y'⎕WC'MenuItem'('Caption' 'Status')('Event' 'Select' '[Status]')");
    run(U"'F.MB.M.A'⎕WC'MenuItem'('Caption' 'Auto')('Event' 'Select' '[AutoStatus]')");
    gui_settle(0);
    HMENU view = GetSubMenu(GetMenu(windowof("F")), 0);
    ASSERT_NE(view, nullptr);
    auto checked = [&](int i) { return bool(GetMenuState(view, UINT(i), MF_BYPOSITION) & MF_CHECKED); };
    auto make = [] {
        return CreateWindowExW(0, L"STATIC", L"tool", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    };
    HWND explorer = make(), status = make();
    dlg_subclass(explorer, L"Explorer", DF_PLAINTITLE | DF_NORECT | DF_NOTOPMOST, 61495);
    dlg_subclass(status, L"Status", DF_NOCHECK | DF_NORECT | DF_NOTOPMOST, 61500);
    EXPECT_TRUE(checked(0)) << "the Explorer's item checked while it lives";
    EXPECT_FALSE(checked(1)) << "the Status window asks for no check mark";
    DestroyWindow(explorer);
    EXPECT_FALSE(checked(0)) << "and cleared when it goes";
    DestroyWindow(status);
    // ShowStatusOnError's switch, twice: the item follows and the switch ends as it began
    bool was = status_autoshow();
    status_toggleauto();
    EXPECT_NE(status_autoshow(), was);
    EXPECT_EQ(checked(2), !was);
    status_toggleauto();
    EXPECT_EQ(status_autoshow(), was);
    EXPECT_EQ(checked(2), was);
    optionword = word;
}

}  // namespace
