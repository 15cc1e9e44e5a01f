// Checking a session action on live windows: the menu item's check mark,
// the check box's and radio button's checks and the tool bar button's
// checked state follow the objects bound to the action; a development
// window's items follow its life, and "[AutoStatus]" follows its switch.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "guiobj/guicheck.h"
#include "guiwinfixture.h"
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
