// The Event Viewer's window under Wine: opened as the docking framework's
// "Spy" pane, the events GUI objects raise listed with their arguments one
// to a row, the 500-row trim, its menu commands, the options page with its
// object finder, the type picker and the object picker with its menu, and
// nothing asked of it once it is closed.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/sesscmd.h"
#include "appshell/w3task.h"
#include "dialogcloser_win32.h"
#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "reslib_win32.h"
#include "tools/dock_win32.h"
#include "tools/spylog.h"
#include "tools/spyview_win32.h"
#include "session/sesslog.h"
#include "winshell/winsesscmd.h"
#include "winshell/winutil.h"

namespace {

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

std::wstring textof(HWND w) {
    wchar_t t[512] = {};
    GetWindowTextW(w, t, 512);
    return t;
}

std::wstring cell(HWND l, int row, int column) {
    wchar_t t[300] = {};
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = t;
    it.cchTextMax = 300;
    SendMessageW(l, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&it));
    return t;
}

int rows(HWND l) { return int(SendMessageW(l, LVM_GETITEMCOUNT, 0, 0)); }

std::vector<std::wstring> column(HWND l, int c) {
    std::vector<std::wstring> out;
    for (int r = 0; r < rows(l); r++) out.push_back(cell(l, r, c));
    return out;
}

void selectrow(HWND l, int row) {
    LVITEMW it{};
    it.stateMask = it.state = LVIS_SELECTED;
    SendMessageW(l, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&it));
}

int selected(HWND l) { return int(SendMessageW(l, LVM_GETSELECTEDCOUNT, 0, 0)); }

class SpyViewer : public GuiWindowFixture {
protected:
    ResLibraryAs lib{reslib_built()};
    SpyServices kept = spysvc;
    SessCmdServices keptcmd = sesscmdsvc;
    LogServices keptlog = logsvc;
    HWND viewer = nullptr, list = nullptr;
    void SetUp() override {
        GuiWindowFixture::SetUp();
        ASSERT_NE(reslib_built(), nullptr);
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)");
        run(U"'F.B'⎕WC'Button'('Caption' 'OK')('Posn' 10 10)('Size' 30 80)");
        dock_definepanes();
        // opened by the session's command, as its menu entry does
        winsesscmd_install();
        sessioncommand(nullptr, CMD_EVENTVIEWER, 1);
        viewer = static_cast<HWND>(spywindow);
        ASSERT_NE(viewer, nullptr);
        list = GetDlgItem(viewer, 100);
        ASSERT_NE(list, nullptr);
        pump();
        // whatever an earlier run left in the settings: the defaults
        spy_defaults();
    }
    void TearDown() override {
        if (IsWindow(viewer)) DestroyWindow(viewer);
        spysvc = kept;
        sesscmdsvc = keptcmd;
        logsvc = keptlog;
        GuiWindowFixture::TearDown();
    }
    // Raise event of object name with its arguments (⎕NQ, then a ⎕DQ that
    // the event, bound to action 1, ends).
    static void raise(const std::string& name, const std::string& event, const std::u32string& args = U"") {
        std::u32string n(name.begin(), name.end()), e(event.begin(), event.end());
        std::u32string form(n.substr(0, n.find(U'.')));
        run(n + U".Event←'" + e + U"' 1");
        // a wait with nothing queued would never end
        std::u32string nq = U"⎕NQ'" + n + U"' '" + e + U"' " + args;
        ASSERT_EQ(runquiet(nq.c_str()), 0u) << std::string(name) + " " + event;
        run(U"r←⎕DQ'" + form + U"'");
    }
};

TEST_F(SpyViewer, OpensAsTheSpyPaneAndListsRaisedEventsOneArgumentToARow) {
    wchar_t cls[64] = {};
    GetClassNameW(viewer, cls, 64);
    EXPECT_EQ(std::wstring(cls).rfind(L"QuorelSpy", 0), 0u) << cls;
    EXPECT_EQ(textof(viewer), L"Spy (Raised)") << "the caption names the mode";
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    DWORD ex = DWORD(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(ex & (LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP), DWORD(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP));
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 10);
    // the defaults: every raised event of every object
    raise("F", "Select", U"1 2 1");
    raise("F.B", "Select");
    ASSERT_EQ(rows(list), 4);
    EXPECT_EQ(column(list, SPYCOL_OBJECT), (std::vector<std::wstring>{L"#.F", L"", L"", L"#.F.B"}));
    EXPECT_EQ(column(list, SPYCOL_PARAMS), (std::vector<std::wstring>{L"1", L"2", L"1", L""}));
    EXPECT_EQ(column(list, SPYCOL_EVENTNAME), (std::vector<std::wstring>{L"Select", L"", L"", L"Select"}));
    EXPECT_EQ(cell(list, 0, SPYCOL_CLASS), L"Form");
    EXPECT_EQ(cell(list, 3, SPYCOL_CLASS), L"Button");
    EXPECT_EQ(cell(list, 0, SPYCOL_EVENTNUMBER), L"30");
    EXPECT_EQ(cell(list, 0, SPYCOL_ACTION), L"1");
    EXPECT_EQ(cell(list, 0, SPYCOL_NQED), L"1");
    EXPECT_EQ(cell(list, 0, SPYCOL_STAMP).size(), 23u);
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = 0;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    EXPECT_EQ(std::to_wstring(it.lParam), cell(list, 0, SPYCOL_EVENTID)) << "the event id is the row's parameter";
    // paused: nothing
    spy_command(viewer, 14);
    raise("F", "MouseUp", U"1 2 1 0");
    EXPECT_EQ(rows(list), 4);
    spy_command(viewer, 14);
    raise("F", "MouseUp", U"1 2 1 0");
    EXPECT_EQ(rows(list), 8) << "MouseUp and its four arguments";
}

TEST_F(SpyViewer, The501stRowPushesOutTheFirst) {
    SpyRow row{};
    for (int i = 1; i <= 501; i++) {
        row.seq = uint32_t(i);
        spysvc.addrow(&row);
    }
    ASSERT_EQ(rows(list), 500);
    EXPECT_EQ(cell(list, 0, SPYCOL_EVENTID), L"2");
    EXPECT_EQ(cell(list, 499, SPYCOL_EVENTID), L"501");
    EXPECT_EQ(cell(list, 499, SPYCOL_PARAMS), L"N/A");
}

TEST_F(SpyViewer, MenuCommandsActOnTheListAndTheOptions) {
    raise("F", "Select", U"7 8");
    raise("F.B", "Select");
    raise("F", "Select");
    ASSERT_EQ(rows(list), 4);
    // columns: hidden at width 0, shown again at the default, not the last width
    SendMessageW(list, LVM_SETCOLUMNWIDTH, SPYCOL_EVENTNUMBER, 37);
    spy_command(viewer, 1024 + SPYCOL_EVENTNUMBER);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, SPYCOL_EVENTNUMBER, 0), 0);
    spy_command(viewer, 1024 + SPYCOL_EVENTNUMBER);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, SPYCOL_EVENTNUMBER, 0), 100);
    // the same object selects every row of #.F
    selectrow(list, 0);
    spy_command(viewer, 1537);
    EXPECT_EQ(selected(list), 2);
    spy_command(viewer, 873);
    EXPECT_EQ(selected(list), rows(list));
    // stop logging the selected rows' events
    SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), [] {
        static LVITEMW none{};
        none.stateMask = LVIS_SELECTED;
        return reinterpret_cast<LPARAM>(&none);
    }());
    selectrow(list, 2);
    spy_command(viewer, 1540);
    EXPECT_FALSE(spy_eventon(30));
    EXPECT_TRUE(spy_eventon(1));
    raise("F.B", "Select");
    EXPECT_EQ(rows(list), 4) << "Select is no longer logged";
    // topmost toggled: -1 and on top, then 0
    spy_command(viewer, 13);
    EXPECT_EQ(spyopts.topmost, -1);
    EXPECT_TRUE(GetWindowLongPtrW(viewer, GWL_EXSTYLE) & WS_EX_TOPMOST);
    spy_command(viewer, 13);
    EXPECT_EQ(spyopts.topmost, 0);
    EXPECT_FALSE(GetWindowLongPtrW(viewer, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // a new mode: the caption, and the rows start again
    spy_command(viewer, 772);
    EXPECT_EQ(spyopts.mode, SPY_SENT);
    EXPECT_EQ(textof(viewer), L"Spy (Sent)");
    EXPECT_EQ(rows(list), 0);
    // the queue listing lists what waits in the queue
    run(U"⎕NQ'F' 'Expose'");
    spy_command(viewer, 769);
    EXPECT_EQ(textof(viewer), L"Spy (Queue)");
    ASSERT_EQ(rows(list), 1);
    EXPECT_EQ(cell(list, 0, SPYCOL_EVENTNAME), L"Expose");
    // a record queued now joins the listing at once
    run(U"⎕NQ'F' 'Expose'");
    ASSERT_EQ(rows(list), 2);
    EXPECT_EQ(cell(list, 1, SPYCOL_EVENTNAME), L"Expose");
    selectrow(list, 1);
    // discarding it: the queue drops it unread
    selectrow(list, 0);
    spy_command(viewer, 1541);
    EXPECT_EQ(rows(list), 0);
    spy_command(viewer, 770);
    run(U"F.Event←('Expose' 1)('Close' 1)");
    run(U"⎕NQ'F' 'Close'");
    run(U"r←⎕DQ'F'");
    EXPECT_TRUE(holds(U"'Close'≡2⊃r")) << "the discarded Expose never ran";
    // Clear asks first: No keeps the rows
    raise("F", "MouseUp", U"1 2 1 0");
    ASSERT_GT(rows(list), 0);
    {
        DialogCloser no(IDNO);
        spy_command(viewer, 11);
    }
    EXPECT_GT(rows(list), 0);
    {
        DialogCloser yes(IDYES);
        spy_command(viewer, 11);
    }
    EXPECT_EQ(rows(list), 0);
}

TEST_F(SpyViewer, ClosingStopsTheQuestionsAndSavesTheOptions) {
    EXPECT_NE(spysvc.wants, nullptr);
    spy_command(viewer, 10);
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_EQ(spywindow, nullptr);
    EXPECT_EQ(spysvc.wants, nullptr);
    EXPECT_EQ(spy_wants(objectnamed("F"), 1, 6), 0);
    raise("F", "MouseDown", U"1 2 1 0");   // goes nowhere, and still runs
    EXPECT_TRUE(holds(U"'MouseDown'≡2⊃r"));
}

TEST_F(SpyViewer, TheOptionsPageFiltersAndApplies) {
    HWND page = CreateDialogParamW(reslibrary, L"SPYMESSAGES", viewer, spy_pageproc, 0);
    ASSERT_NE(page, nullptr);
    HWND events = GetDlgItem(page, 848);
    int n = rows(events);
    EXPECT_GT(n, 300);
    EXPECT_EQ(textof(GetDlgItem(page, 852)), std::to_wstring(n) + L" event(s) of " + std::to_wstring(n) + L" selected");
    // all objects checked: the object controls and the other boxes disabled
    EXPECT_EQ(IsDlgButtonChecked(page, 520), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 520)));
    for (int id : {513, 514, 516, 528, 592, 870, 854})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, id))) << id;
    SendMessageW(page, WM_COMMAND, 850, 0);
    EXPECT_EQ(textof(GetDlgItem(page, 852)), L"0 event(s) of " + std::to_wstring(n) + L" selected");
    // MouseDown's row checked again
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = 1;
    int mousedown = int(SendMessageW(events, LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
    ASSERT_GE(mousedown, 0);
    EXPECT_EQ(cell(events, mousedown, 0), L"MouseDown");
    EXPECT_EQ(cell(events, mousedown, 1), L"1");
    selectrow(events, mousedown);
    SendMessageW(page, WM_COMMAND, 871, 0);
    EXPECT_EQ(textof(GetDlgItem(page, 852)), L"1 event(s) of " + std::to_wstring(n) + L" selected");
    // a click on a header sorts by that column: names by code units, numbers as numbers
    auto sortby = [&](int column) {
        NMLISTVIEW click{};
        click.hdr.hwndFrom = events;
        click.hdr.idFrom = 848;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iSubItem = column;
        SendMessageW(page, WM_NOTIFY, 848, reinterpret_cast<LPARAM>(&click));
    };
    sortby(0);
    for (int r = 1; r < n; r++) EXPECT_LT(cell(events, r - 1, 0), cell(events, r, 0)) << r;
    sortby(1);
    for (int r = 1; r < n; r++) EXPECT_LT(std::stoi(cell(events, r - 1, 1)), std::stoi(cell(events, r, 1))) << r;
    EXPECT_EQ(cell(events, 0, 1), L"1");
    EXPECT_EQ(textof(GetDlgItem(page, 852)), L"1 event(s) of " + std::to_wstring(n) + L" selected");
    // all objects unchecked, descendants checked: the object controls come back
    SendMessageW(GetDlgItem(page, 520), BM_CLICK, 0, 0);
    SendMessageW(GetDlgItem(page, 514), BM_CLICK, 0, 0);
    for (int id : {513, 514, 516, 528, 870, 854}) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, id))) << id;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 592))) << "the types button goes with by type";
    SendMessageW(GetDlgItem(page, 528), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 592)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 514)));
    SendMessageW(GetDlgItem(page, 528), BM_CLICK, 0, 0);
    // applied: the events and the flags
    PSHNOTIFY apply{};
    apply.hdr.hwndFrom = page;
    apply.hdr.code = PSN_APPLY;
    SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&apply));
    DestroyWindow(page);
    EXPECT_EQ(spyopts.flags, SPY_DESCENDANTS);
    EXPECT_TRUE(spy_eventon(1));
    EXPECT_FALSE(spy_eventon(2));
    // descendants of no object: nothing
    raise("F", "MouseDown", U"1 2 1 0");
    EXPECT_EQ(rows(list), 0);
    spyopts.selected = objectnamed("F");
    raise("F.B", "MouseDown", U"1 2 1 0");
    raise("F.B", "MouseUp", U"1 2 1 0");
    ASSERT_EQ(rows(list), 4) << "F's descendant's MouseDown only, an argument to a row";
    EXPECT_EQ(cell(list, 0, SPYCOL_OBJECT), L"#.F.B");
    EXPECT_EQ(cell(list, 0, SPYCOL_EVENTNAME), L"MouseDown");
}

TEST_F(SpyViewer, TheTypePickerStoresItsBoxes) {
    HWND d = CreateDialogParamW(reslibrary, L"WINDOWTYPES", viewer, spy_typesproc, 0);
    ASSERT_NE(d, nullptr);
    HWND form = GetDlgItem(d, 4096 + guirec_class(objectnamed("F")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(textof(form), L"Form");
    EXPECT_EQ(IsDlgButtonChecked(d, 4096), BST_CHECKED);
    RECT g, b;
    GetWindowRect(GetDlgItem(d, 3), &g);
    GetWindowRect(GetDlgItem(d, 4096), &b);
    EXPECT_EQ(b.left - g.left, 10);
    EXPECT_EQ(b.top - g.top, 20);
    EXPECT_EQ(b.bottom - b.top, 15);
    // the buttons sit in the group's lower right corner
    RECT inv;
    GetWindowRect(GetDlgItem(d, 6), &inv);
    EXPECT_EQ(g.right - inv.right, 5);
    EXPECT_EQ(g.bottom - inv.bottom, 5);
    SendMessageW(d, WM_COMMAND, 5, 0);
    EXPECT_EQ(IsDlgButtonChecked(d, 4096), BST_UNCHECKED);
    SendMessageW(form, BM_CLICK, 0, 0);
    SendMessageW(d, WM_COMMAND, IDOK, 0);
    DestroyWindow(d);
    int fc = guirec_class(objectnamed("F")), bc = guirec_class(objectnamed("F.B"));
    EXPECT_EQ(spyopts.types[fc], 1);
    EXPECT_EQ(spyopts.types[bc], 0);
    spyopts.flags = SPY_BYTYPE;
    raise("F", "MouseDown", U"1 2 1 0");
    raise("F.B", "Select");
    ASSERT_EQ(rows(list), 4) << "the form's MouseDown, an argument to a row";
    EXPECT_EQ(cell(list, 0, SPYCOL_OBJECT), L"#.F");
    // Cancel stores nothing
    d = CreateDialogParamW(reslibrary, L"WINDOWTYPES", viewer, spy_typesproc, 0);
    SendMessageW(d, WM_COMMAND, 4, 0);
    SendMessageW(d, WM_COMMAND, IDCANCEL, 0);
    DestroyWindow(d);
    EXPECT_EQ(spyopts.types[bc], 0);
}

TEST_F(SpyViewer, TheObjectPickerChoosesFromTheTree) {
    int32_t b = objectnamed("F.B");
    INT_PTR got;
    {
        DialogCloser ok(IDOK);
        got = DialogBoxParamW(reslibrary, L"WINDOWSELECT", viewer, spy_selectproc, b);
    }
    EXPECT_EQ(got, b) << "the given object is selected and OK returns it";
    HWND d = CreateDialogParamW(reslibrary, L"WINDOWSELECT", viewer, spy_selectproc, b);
    HWND tree = GetDlgItem(d, 869);
    ASSERT_NE(tree, nullptr);
    TVITEMW it{};
    wchar_t t[300];
    it.mask = TVIF_TEXT;
    it.pszText = t;
    it.cchTextMax = 300;
    it.hItem = TreeView_GetSelection(tree);
    ASSERT_TRUE(TreeView_GetItem(tree, &it));
    EXPECT_EQ(std::wstring(t), L"#.F.B (Tid: 0)");
    it.hItem = TreeView_GetParent(tree, it.hItem);
    ASSERT_TRUE(TreeView_GetItem(tree, &it));
    EXPECT_EQ(std::wstring(t), L"#.F (Tid: 0)");
    DestroyWindow(d);
}

// The finder held down and moved over F.B, off every object and back, then
// released: F.B becomes the working object and the filter by object applies.
// The windows on the screen decide what lies under the pointer: run alone.
class SpyViewerFinder : public SpyViewer {};

TEST_F(SpyViewerFinder, TheObjectFinderPicksTheObjectUnderThePointer) {
    HWND page = CreateDialogParamW(reslibrary, L"SPYMESSAGES", viewer, spy_pageproc, 0);
    ASSERT_NE(page, nullptr);
    HWND finder = GetDlgItem(page, 853), button = win_ofobject(objectnamed("F.B"));
    ASSERT_NE(finder, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(IsDlgButtonChecked(page, 520), BST_CHECKED);
    EXPECT_EQ(textof(GetDlgItem(page, 854)), L"");
    SetWindowPos(page, HWND_TOPMOST, 600, 400, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetWindowPos(GetAncestor(button, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ShowWindow(button, SW_SHOWNA);   // the windows a line made show only at the session's prompt
    RECT b;
    GetWindowRect(button, &b);
    POINT over{(b.left + b.right) / 2, (b.top + b.bottom) / 2}, off{over.x, GetSystemMetrics(SM_CYSCREEN) - 2};
    ScreenToClient(page, &over);
    ScreenToClient(page, &off);
    pump();
    // the moves wait in the queue for the finder's own loop
    PostMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
    PostMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(off.x, off.y));
    PostMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
    PostMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
    SendMessageW(finder, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(GetCapture(), nullptr) << "the release ends the capture";
    EXPECT_TRUE(IsWindowVisible(finder)) << "shown again";
    EXPECT_EQ(textof(GetDlgItem(page, 854)), L"#.F.B");
    EXPECT_EQ(IsDlgButtonChecked(page, 520), BST_UNCHECKED) << "an object found: not all objects";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 854))) << "the object controls back with it";
    PSHNOTIFY apply{};
    apply.hdr.hwndFrom = page;
    apply.hdr.code = PSN_APPLY;
    SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&apply));
    EXPECT_EQ(spyopts.selected, objectnamed("F.B")) << "applied: the viewer's object";
    DestroyWindow(page);
}

// The picker's menu: Discard (a queued event's) greyed, Locate left on.
TEST_F(SpyViewer, TheObjectPickersMenuGreysDiscard) {
    HWND d = CreateDialogParamW(reslibrary, L"WINDOWSELECT", viewer, spy_selectproc, objectnamed("F.B"));
    ASSERT_NE(d, nullptr);
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, 1536, L"Locate");
    AppendMenuW(m, MF_STRING, 1541, L"Discard");
    SendMessageW(d, WM_INITMENUPOPUP, WPARAM(m), 0);
    EXPECT_TRUE(GetMenuState(m, 1541, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(m, 1536, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(m);
    DestroyWindow(d);
}

// The menu's check marks as the menus drop down.
TEST_F(SpyViewer, MenusShowTheModeTheColumnsAndTheToggles) {
    HMENU menu = LoadMenuW(reslibrary, L"SpyMenu");
    ASSERT_NE(menu, nullptr);
    HMENU modes = GetSubMenu(menu, 0), viewermenu = GetSubMenu(menu, 1), columns = GetSubMenu(menu, 3);
    auto checked = [](HMENU m, UINT id) { return (GetMenuState(m, id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
    SendMessageW(viewer, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(modes), 0);
    EXPECT_TRUE(checked(modes, 770));
    EXPECT_FALSE(checked(modes, 769));
    SendMessageW(viewer, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(viewermenu), 1);
    EXPECT_TRUE(checked(viewermenu, 14)) << "Pause is checked while logging";
    EXPECT_FALSE(checked(viewermenu, 13));
    EXPECT_TRUE(checked(viewermenu, 15));
    spy_command(viewer, 14);
    spy_command(viewer, 15);
    SendMessageW(viewer, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(viewermenu), 1);
    EXPECT_FALSE(checked(viewermenu, 14));
    EXPECT_FALSE(checked(viewermenu, 15));
    EXPECT_EQ(spyopts.aplfont, 0);
    spy_command(viewer, 1024 + SPYCOL_THREAD);
    SendMessageW(viewer, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(columns), 3);
    EXPECT_FALSE(checked(columns, 1024 + SPYCOL_THREAD));
    EXPECT_TRUE(checked(columns, 1024 + SPYCOL_OBJECT));
    // the same-rows commands want a selected row
    HMENU popup = GetSubMenu(LoadMenuW(reslibrary, L"SpyPopup"), 0);
    SendMessageW(viewer, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_TRUE(GetMenuState(popup, 1537, MF_BYCOMMAND) & MF_GRAYED);
    spy_command(viewer, 14);
    raise("F", "Select");
    ASSERT_EQ(rows(list), 1);
    selectrow(list, 0);
    SendMessageW(viewer, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_FALSE(GetMenuState(popup, 1537, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
}

TEST_F(SpyViewer, APaneMadeAgainTakesTheRowsAlong) {
    raise("F", "Select", U"5");
    HWND again = spy_create(0, 0, 300, 200, nullptr, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(spywindow, again) << "the new window is the viewer";
    HWND own = GetDlgItem(again, 100);
    EXPECT_EQ(SendMessageW(again, 5139, reinterpret_cast<WPARAM>(viewer), reinterpret_cast<LPARAM>(again)), 1);
    EXPECT_FALSE(IsWindow(own)) << "its own list goes";
    EXPECT_EQ(GetDlgItem(again, 100), list);
    EXPECT_EQ(cell(list, 0, SPYCOL_PARAMS), L"5");
    DestroyWindow(viewer);
    EXPECT_EQ(spywindow, again) << "the old window's end leaves the viewer open";
    raise("F", "Select", U"6");
    EXPECT_EQ(rows(list), 2);
    viewer = again;
}

// The options sheet as the user sees it: its title, and "All objects"
// unchecked on its page before OK.
wchar_t sheettitle[64];
void uncheckall(HWND sheet) {
    GetWindowTextW(sheet, sheettitle, 64);
    HWND page = FindWindowExW(sheet, nullptr, L"#32770", nullptr);
    if (HWND all = page ? GetDlgItem(page, 520) : nullptr) SendMessageW(all, BM_CLICK, 0, 0);
}

TEST_F(SpyViewer, TheOptionsSheetAppliesItsPageOnOK) {
    sheettitle[0] = 0;
    {
        DialogCloser ok(IDOK, uncheckall);
        spy_command(viewer, 12);
        EXPECT_EQ(ok.answered(), 1);
    }
    EXPECT_EQ(std::wstring(sheettitle), L"Event Viewer Options");
    EXPECT_EQ(spyopts.flags, 0) << "All objects unchecked and applied";
    raise("F", "Select");
    EXPECT_EQ(rows(list), 0) << "no object selected: nothing logged";
}

// The copy puts the selected rows on the clipboard: ten texts a row.
class SpyViewerClipboard : public SpyViewer {};

TEST_F(SpyViewerClipboard, CopyPutsTheSelectedRowsTabSeparated) {
    raise("F", "Select", U"7 8");
    raise("F.B", "Select");
    selectrow(list, 0);
    selectrow(list, 1);
    spy_command(viewer, 872);
    std::wstring got;
    ASSERT_TRUE(OpenClipboard(nullptr));
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        got = static_cast<const wchar_t*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    std::wstring first = L"#.F\tForm\tSelect\t30\t7\t1\t0\t1\t" + cell(list, 0, SPYCOL_EVENTID) + L"\t" +
                         cell(list, 0, SPYCOL_STAMP) + L"\r\n";
    EXPECT_EQ(got, first + L"\t\t\t\t8\t\t\t\t\t\r\n");
}

TEST(SpyViewerSettings, TheEventAndTypeSetsAreKeptAsBinaryValues) {
    bool kept = sessionless;
    sessionless = false;   // the registry is written with a development session only
    spy_defaults();
    spy_seteventon(22, false);
    spyopts.types[3] = 0;
    spyopts.maxentries = 42;
    spy_savesettings();
    uint8_t bytes[200];
    EXPECT_EQ(regreadbytes(u"Event Viewer\\events", bytes, sizeof bytes), 128u);
    EXPECT_EQ(bytes[2], 0xBF);
    spy_defaults();
    spy_loadsettings();
    EXPECT_FALSE(spy_eventon(22));
    EXPECT_TRUE(spy_eventon(23));
    EXPECT_EQ(spyopts.types[3], 0);
    EXPECT_EQ(spyopts.types[4], 255);
    EXPECT_EQ(spyopts.maxentries, 42);
    // a value of another size is not taken
    const uint8_t shortset[4] = {0, 0, 0, 0};
    regwritebytes(u"Event Viewer\\events", shortset, sizeof shortset);
    spy_defaults();
    spy_loadsettings();
    EXPECT_TRUE(spy_eventon(22));
    for (const char16_t* v : {u"aplfont", u"paused", u"topmost", u"flags", u"mode", u"maxentries", u"events", u"types"})
        regdeletevalue((std::u16string(u"Event Viewer\\") + v).c_str());
    sessionless = kept;
    spy_defaults();
}

}  // namespace
