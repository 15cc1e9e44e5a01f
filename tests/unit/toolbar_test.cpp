// The tool bars' windowless parts: Radio groups, the size a bar fits to,
// the walk to the next drop-down button and the menu bar's button texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/toolbar.h"

namespace {

// A bar written one letter a button: R Radio, P Push, C Check, S Separator,
// lower case for a button already checked, '-' for a Radio that belongs to
// no object.
std::vector<ToolSlot> bar(const char* s) {
    std::vector<ToolSlot> b;
    for (const char* p = s; *p; p++) {
        char c = char(*p | 0x20);
        uint8_t style = c == 'r' || c == '-' ? TOOL_CHECKGROUP : c == 'c' ? TOOL_CHECK : c == 's' ? TOOL_SEP : 0;
        uint8_t state = TOOL_ENABLED | (*p >= 'a' && *p <= 'z' ? TOOL_CHECKED | TOOL_PRESSED : 0);
        b.push_back({style, state, *p != '-'});
    }
    return b;
}
// Which buttons are checked or pressed, as x and . in order.
std::string downs(const std::vector<ToolSlot>& b) {
    std::string s;
    for (const ToolSlot& t : b) s += t.state & (TOOL_CHECKED | TOOL_PRESSED) ? 'x' : '.';
    return s;
}

struct CheckCase {
    const char* what;
    const char* bar;
    int at;
    bool check;
    const char* after;
};

TEST(ToolBar, CheckingARadioClearsOnlyTheRadiosNextToIt) {
    const CheckCase cases[] = {
        {"one run: the others clear", "rrRr", 0, true, "x..."},
        {"from the middle both ways", "rRrr", 2, true, "..x."},
        {"a Push splits two runs", "rrPrr", 4, true, "xx..x"},
        {"a Separator splits them too", "rrSrr", 0, true, "x..xx"},
        {"a Check is no Radio", "crRr", 3, true, "x..x"},
        {"a button without an object ends the run", "r-rR", 3, true, "x..x"},
        {"a Check alone leaves the Radios", "rrC", 2, true, "xxx"},
        {"unchecking a Radio touches only it", "rrr", 1, false, "x.x"},
        {"an index outside the bar changes nothing", "rr", 5, true, "xx"},
    };
    for (const CheckCase& c : cases) {
        std::vector<ToolSlot> b = bar(c.bar);
        toolbar_setcheck(b.data(), int(b.size()), c.at, c.check);
        EXPECT_EQ(downs(b), c.after) << c.what;
        // the other bits stay
        for (const ToolSlot& t : b) EXPECT_TRUE(t.state & TOOL_ENABLED) << c.what;
    }
}

struct FitCase {
    const char* what;
    std::vector<ToolItem> items;
    bool nodivider, vertical;
    int32_t extent;
};

TEST(ToolBar, ABarFitsItsButtonsWithItsMargin) {
    const ToolItem text{2, 2, 40, 24, 0, false}, image{40, 3, 64, 25, 0, true}, drop{64, 1, 90, 26, TOOL_DROPDOWN, true},
        sep{0, 0, 500, 500, TOOL_SEP, false};
    const FitCase cases[] = {
        {"no buttons: the bar keeps its size", {}, false, false, -1},
        {"text only, divider: 6", {text}, false, false, 6 + 24 + 2},
        {"text only, no divider: 4", {text}, true, false, 4 + 24 + 2},
        {"an image, divider: 2", {text, image}, false, false, 2 + 25 + 2},
        {"an image, no divider: none", {text, image}, true, false, 0 + 25 + 2},
        {"a drop-down among images adds 4", {image, drop}, true, false, 4 + 26 + 1},
        {"separators set no extent", {text, sep}, false, false, 6 + 24 + 2},
        {"a vertical bar fits its width", {text, image}, false, true, 2 + 64 + 2},
        {"only separators", {sep}, true, false, 4},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(toolbar_fitextent(c.items.data(), int(c.items.size()), c.nodivider, c.vertical), c.extent) << c.what;
}

struct NextCase {
    const char* what;
    const char* ok;   // x for a button the walk accepts
    int start, step, found;
};

TEST(ToolBar, TheNextDropDownButtonWrapsAndSkipsTheOthers) {
    const NextCase cases[] = {
        {"the next one", "xxx", 0, 1, 1},
        {"the last wraps to the first", "xxx", 2, 1, 0},
        {"the first back to the last", "xxx", 0, -1, 2},
        {"refused ones skipped", "x..x", 0, 1, 3},
        {"skipped across the wrap", "x.x.", 2, 1, 0},
        {"only the start: itself, last", "..x.", 2, 1, 2},
        {"none at all", "....", 1, 1, -1},
        {"from no button forwards: the first", "xxx", -1, 1, 0},
        {"from no button backwards: the last", "xxx", -1, -1, 2},
        {"no buttons", "", -1, 1, -1},
    };
    for (const NextCase& c : cases) {
        std::string ok = c.ok;
        std::string tried;
        struct Ctx {
            const std::string* ok;
            std::string* tried;
        } ctx{&ok, &tried};
        int got = toolbar_nextindex(int(ok.size()), c.start, c.step, [](int i, void* p) {
            auto* k = static_cast<Ctx*>(p);
            *k->tried += char('0' + i);
            return (*k->ok)[size_t(i)] == 'x';
        }, &ctx);
        EXPECT_EQ(got, c.found) << c.what;
        // no button is tried twice
        for (char d : tried) EXPECT_EQ(std::count(tried.begin(), tried.end(), d), 1) << c.what << ": " << tried;
    }
}

TEST(ToolBar, MenuBarButtonsTextsIdentifiersAndMnemonics) {
    EXPECT_EQ(std::u16string(menubar_buttontext(u"", false)), u" ") << "an empty text is one blank";
    EXPECT_EQ(std::u16string(menubar_buttontext(nullptr, false)), u" ");
    EXPECT_EQ(std::u16string(menubar_buttontext(u"&File", false)), u"&File");
    EXPECT_EQ(std::u16string(menubar_buttontext(u"", true)), u"sep");
    EXPECT_EQ(menubar_buttonid(77, false, 3, 1), 77u);
    EXPECT_EQ(menubar_buttonid(77, true, 3, 1), 0x80000004u) << "a submenu's button has an identifier no item has";
    EXPECT_EQ(toolbar_mnemonic_of(u"&File"), u'F');
    EXPECT_EQ(toolbar_mnemonic_of(u"Sa&ve"), u'v');
    EXPECT_EQ(toolbar_mnemonic_of(u"Plain"), 0);
    EXPECT_EQ(toolbar_mnemonic_of(u"End&"), 0);
}

}  // namespace
