// The Find Objects window on live windows over a workspace made by APL: a
// caseless name pattern lists apple and Abc, a case-minding one Abc only,
// a look-in that names nothing is refused with its message, the status
// bar counts what was found, the page's boxes follow their rules, the
// shared find options reach the page, and the criteria are kept between
// openings.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "editfixture.h"
#include "editor/jwmsearch.h"
#include "exec/startup.h"
#include "platform/penv.h"
#include "reslib_win32.h"
#include "tools/findobjwin_win32.h"
#include "tools/objprops_win32.h"
#include "tools/findrepl_win32.h"
#include "tools/memberops_win32.h"

namespace {

struct Box {
    int times = 0;
    std::u16string text, title;
};
Box box;

std::wstring searchkey() {
    const char* b = regbase();
    char16_t k[1024];
    size_t n = native_to16(b, strlen(b), k, 1000);
    return std::wstring(reinterpret_cast<wchar_t*>(k), n) + L"\\Search";
}

class FindObjectsWindow : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&icc);
        ASSERT_NE(reslib_built(), nullptr);
        lib = new ResLibraryAs(reslib_built());
        sessionless = false;
        regbasereset();
        RegDeleteTreeW(HKEY_CURRENT_USER, searchkey().c_str());
        savedbox = boxsvc;
        box = Box{};
        boxsvc.show = [](void*, const char16_t* text, const char16_t* title, uint32_t) {
            box.times++;
            box.text = text;
            box.title = title;
            return 1;
        };
        inwindow(JK_SESSION);
        jwm.current = 0;
        aplstarted = true;
    }
    void TearDown() override {
        aplstarted = false;
        if (findobj_window) DestroyWindow(findobj_window);
        RegDeleteTreeW(HKEY_CURRENT_USER, searchkey().c_str());
        sessionless = true;
        regbasereset();
        boxsvc = savedbox;
        delete lib;
        find_clearhistory(&findhistory);
        EditFixture::TearDown();
    }
    void open() {
        EXPECT_EQ(findobj_open(), 1);
        ASSERT_NE(findobj_window, nullptr);
        ASSERT_NE(findobj_page, nullptr);
    }
    static HWND item(int id) { return GetDlgItem(findobj_page, id); }
    static void settext(int id, const wchar_t* t) { SetWindowTextW(item(id), t); }
    static void check(int id, bool on) {
        CheckDlgButton(findobj_page, id, on ? BST_CHECKED : BST_UNCHECKED);
        SendMessageW(findobj_page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(item(id)));
    }
    static void findnow() {
        HWND b = GetDlgItem(findobj_window, FOW_FINDNOW);
        SendMessageW(findobj_window, WM_COMMAND, MAKEWPARAM(FOW_FINDNOW, BN_CLICKED), LPARAM(b));
    }
    static std::vector<std::wstring> column(int col) {
        std::vector<std::wstring> out;
        HWND list = GetDlgItem(findobj_window, FOW_RESULTS);
        int n = list ? int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
        for (int i = 0; i < n; i++) {
            wchar_t t[256] = {};
            LVITEMW it{};
            it.iSubItem = col;
            it.pszText = t;
            it.cchTextMax = 256;
            SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(i), LPARAM(&it));
            out.push_back(t);
        }
        return out;
    }
    static std::wstring status(int part) {
        wchar_t t[256] = {};
        SendDlgItemMessageW(findobj_window, FOW_STATUS, SB_GETTEXTW, WPARAM(part), LPARAM(t));
        return t;
    }
    static bool on(int id) { return IsWindowEnabled(item(id)) != 0; }
    ResLibraryAs* lib = nullptr;
    BoxServices savedbox{};
};

using V = std::vector<std::wstring>;

TEST_F(FindObjectsWindow, ACaselessPatternFindsAppleAndAbcAndACasedOneAbcOnly) {
    run(U"apple←1 ⋄ Abc←2 ⋄ banana←3 ⋄ 'ns'⎕NS⍬ ⋄ ns.Axe←4");
    open();
    wchar_t title[64] = {};
    GetWindowTextW(findobj_window, title, 64);
    EXPECT_EQ(std::wstring(title), L"Find Objects");
    EXPECT_EQ(SendMessageW(findobj_window, WM_USER, 0, 0), FINDOBJECTS_ANSWER);
    EXPECT_EQ(GetDlgItem(findobj_window, IDOK), nullptr) << "the sheet's own buttons gone";
    settext(FOW_NAMED, L"A.*");
    check(FC_MATCHCASE, false);
    check(FO_SUBSPACES, false);
    findnow();
    EXPECT_EQ(column(FOCOL_NAME), (V{L"Abc", L"apple"}));
    EXPECT_EQ(column(FOCOL_LOCATION), (V{L"#", L"#"}));
    EXPECT_EQ(status(0), L"2 object(s) found in Local Scope");
    EXPECT_EQ(box.times, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(findobj_window, FOW_FINDNOW)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(findobj_window, FOW_STOP)));

    check(FC_MATCHCASE, true);
    findnow();
    EXPECT_EQ(column(FOCOL_NAME), V{L"Abc"});
    // the sub-namespaces searched as well
    check(FO_SUBSPACES, true);
    findnow();
    EXPECT_EQ(column(FOCOL_NAME), (V{L"Abc", L"Axe"}));
    EXPECT_EQ(column(FOCOL_LOCATION), (V{L"#", L"#.ns"}));
    EXPECT_EQ(SendMessageW(findobj_window, WM_USER, 0, 0), FINDOBJECTS_ANSWER) << "no search runs";
}

TEST_F(FindObjectsWindow, TheResultsShowTheMemberListsColumnsAndSortByAClickedHeader) {
    run(U"aa←⍳100 ⋄ ab←1 ⋄ ⎕FX 'r←ac' 'r←1'");
    open();
    settext(FOW_NAMED, L"a.*");
    findnow();
    HWND list = GetDlgItem(findobj_window, FOW_RESULTS);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(list)), 8);
    ASSERT_EQ(column(FOCOL_NAME), (V{L"aa", L"ab", L"ac"}));
    EXPECT_EQ(column(3), (V{L"Variable", L"Variable", L"Function"})) << "the Type cells";
    EXPECT_EQ(column(FOCOL_LOCATION), (V{L"#", L"#", L"#"}));
    // a click on the Size header: smallest first, again: largest first
    V bysize{L"aa", L"ab", L"ac"};
    std::stable_sort(bysize.begin(), bysize.end(), [](const std::wstring& x, const std::wstring& y) {
        return wslist_objsize(reinterpret_cast<const char16_t*>((L"#." + x).c_str())) <
               wslist_objsize(reinterpret_cast<const char16_t*>((L"#." + y).c_str()));
    });
    ASSERT_NE(wslist_objsize(u"#.aa"), wslist_objsize(u"#.ab"));
    NMLISTVIEW n{};
    n.hdr = {list, UINT_PTR(FOW_RESULTS), UINT(LVN_COLUMNCLICK)};
    n.iSubItem = 5;
    SendMessageW(findobj_window, WM_NOTIFY, FOW_RESULTS, LPARAM(&n));
    EXPECT_EQ(column(FOCOL_NAME), bysize);
    SendMessageW(findobj_window, WM_NOTIFY, FOW_RESULTS, LPARAM(&n));
    EXPECT_EQ(column(FOCOL_NAME), V(bysize.rbegin(), bysize.rend())) << "the same header again";
    n.iSubItem = 3;
    SendMessageW(findobj_window, WM_NOTIFY, FOW_RESULTS, LPARAM(&n));
    EXPECT_EQ(column(FOCOL_NAME).front(), L"ac") << "by Type, ascending: Function first";
    // a new search lists the hits in name order again
    findnow();
    EXPECT_EQ(column(FOCOL_NAME), (V{L"aa", L"ab", L"ac"}));
}

TEST_F(FindObjectsWindow, ALookInThatNamesNothingIsRefusedWithItsMessage) {
    run(U"apple←1");
    open();
    settext(FOW_LOOKIN, L"#.nosuch");
    findnow();
    EXPECT_EQ(box.times, 1);
    EXPECT_EQ(box.text, u"Initial path does not exist");
    EXPECT_EQ(box.title, u"Search Error");
    EXPECT_TRUE(column(FOCOL_NAME).empty());
    EXPECT_EQ(status(0), L"0 object(s) found in Local Scope");
    // a size bound the search refuses, and a pattern that does not compile
    settext(FOW_LOOKIN, L"");
    check(FO_SIZE, true);
    settext(FOW_MINSIZE, L"1.5");
    findnow();
    EXPECT_EQ(box.times, 2);
    EXPECT_EQ(box.text, u"A size bound may not be negative");
    check(FO_SIZE, false);
    settext(FOW_NAMED, L"a(");
    findnow();
    EXPECT_EQ(box.times, 3);
    EXPECT_EQ(box.title, u"Search Error");
    settext(FOW_NAMED, L"");
    findnow();
    EXPECT_EQ(box.times, 3) << "an empty pattern lists every name";
    EXPECT_EQ(column(FOCOL_NAME), V{L"apple"});
}

TEST_F(FindObjectsWindow, ThePageBoxesFollowTheirRules) {
    open();
    // As symbol reference: only the function and operator boxes
    check(FC_SYMBOL, true);
    EXPECT_FALSE(on(4));
    EXPECT_TRUE(on(8));
    EXPECT_TRUE(on(16));
    EXPECT_FALSE(on(512));
    check(FC_SYMBOL, false);
    EXPECT_TRUE(on(4));
    EXPECT_TRUE(on(512));
    // the size group
    check(FO_SIZE, true);
    EXPECT_TRUE(on(FOW_MINSIZE));
    EXPECT_TRUE(on(FOW_MAXSIZE));
    check(FO_SIZE, false);
    EXPECT_FALSE(on(FOW_MINSIZE));
    // the time group: off disables the owner and the fields; an option checks it
    check(FO_MODIFIED, false);
    EXPECT_FALSE(on(FOW_OWNER));
    for (int id : {FO_ANYTIME, FO_BETWEEN, FO_DAYS}) CheckDlgButton(findobj_page, id, BST_UNCHECKED);
    CheckDlgButton(findobj_page, FO_MONTHS, BST_CHECKED);
    SendMessageW(findobj_page, WM_COMMAND, MAKEWPARAM(FO_MONTHS, BN_CLICKED), LPARAM(item(FO_MONTHS)));
    EXPECT_EQ(IsDlgButtonChecked(findobj_page, FO_MODIFIED), BST_CHECKED);
    EXPECT_TRUE(on(FOW_OWNER));
    EXPECT_TRUE(on(FOW_MONTHS));
    EXPECT_FALSE(on(FOW_DAYS));
    EXPECT_FALSE(on(FOW_FROM));
    // a text to look for enables its options
    settext(FRC_TEXT, L"");
    SendMessageW(findobj_page, WM_COMMAND, MAKEWPARAM(FRC_TEXT, CBN_EDITCHANGE), LPARAM(item(FRC_TEXT)));
    EXPECT_FALSE(on(FC_REGEX));
    settext(FRC_TEXT, L"x");
    SendMessageW(findobj_page, WM_COMMAND, MAKEWPARAM(FRC_TEXT, CBN_EDITCHANGE), LPARAM(item(FRC_TEXT)));
    EXPECT_TRUE(on(FC_REGEX));
    EXPECT_TRUE(on(FC_WHOLEWORD));
}

TEST_F(FindObjectsWindow, TheSharedFindOptionsReachThePageBothWays) {
    jwm_setsearchmode(JSM_MATCHCASE | JSM_WRAP);
    open();
    EXPECT_EQ(IsDlgButtonChecked(findobj_page, FC_MATCHCASE), BST_CHECKED) << "over the stored bits";
    EXPECT_EQ(IsDlgButtonChecked(findobj_page, FC_WRAP), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(findobj_page, FC_REGEX), BST_UNCHECKED);
    check(FC_REGEX, true);
    EXPECT_EQ(jwm_searchmode() & FIND_SHOWNBITS, JSM_MATCHCASE | JSM_WRAP | JSM_REGEX);
    jwm_setsearchmode(0);
    SendMessageW(findobj_window, WM_FINDOPTIONS, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(findobj_page, FC_MATCHCASE), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(findobj_page, FC_REGEX), BST_UNCHECKED);
}

TEST_F(FindObjectsWindow, TheCriteriaAreKeptBetweenOpenings) {
    open();
    EXPECT_EQ(findobj_open(), 0) << "open already: focused";
    settext(FOW_NAMED, L"kept.*");
    settext(FOW_LOOKIN, L"#.ns");
    check(4, false);
    SendMessageW(findobj_window, WM_FINDCLOSE, 0, 0);
    EXPECT_EQ(findobj_window, nullptr);
    EXPECT_EQ(findobjects_dialog, nullptr);
    open();
    wchar_t t[64] = {};
    GetWindowTextW(item(FOW_NAMED), t, 64);
    EXPECT_EQ(std::wstring(t), L"kept.*");
    GetWindowTextW(item(FOW_LOOKIN), t, 64);
    EXPECT_EQ(std::wstring(t), L"#.ns");
    EXPECT_EQ(IsDlgButtonChecked(findobj_page, 4), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(findobj_page, 8), BST_CHECKED);
    // New Search empties the results and loads the kept criteria again
    settext(FOW_NAMED, L"changed");
    findnow();
    SendMessageW(findobj_window, WM_COMMAND, MAKEWPARAM(FOW_NEWSEARCH, BN_CLICKED), LPARAM(GetDlgItem(findobj_window, FOW_NEWSEARCH)));
    EXPECT_TRUE(column(FOCOL_NAME).empty());
    GetWindowTextW(item(FOW_NAMED), t, 64);
    EXPECT_EQ(std::wstring(t), L"kept.*");
}

TEST_F(FindObjectsWindow, AHitIsNamedInFullAndDeletedFromTheResults) {
    // idle, whatever an earlier test left
    const int32_t keptinexec = inexec;
    const uint8_t keptreqline = reqline;
    inexec = 0, reqline = 0;
    run(U"apple←1 ⋄ 'ns'⎕NS⍬ ⋄ ns.apple←2");
    open();
    settext(FOW_NAMED, L"apple");
    findnow();
    ASSERT_EQ(column(FOCOL_NAME), (V{L"apple", L"apple"}));
    HWND list = GetDlgItem(findobj_window, FOW_RESULTS);
    char16_t name[64];
    std::vector<std::u16string> full;
    int row = -1;
    for (int i = 0; i < 2; i++) {
        wslist_fullname(list, i, name, 64);
        full.push_back(name);
        if (full.back() == u"#.ns.apple") row = i;
    }
    std::sort(full.begin(), full.end());
    EXPECT_EQ(full, (std::vector<std::u16string>{u"#.apple", u"#.ns.apple"}));
    ASSERT_GE(row, 0);
    // the one in ns deleted; while code runs the command is refused
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
    inexec = 1;
    box = Box{};
    SendMessageW(findobj_window, WM_COMMAND, 12, 0);
    inexec = 0;
    EXPECT_EQ(box.title, u"Find Error");
    EXPECT_EQ(box.text, u"Cannot delete when running code or printing.");
    EXPECT_EQ(column(FOCOL_NAME).size(), 2u);
    boxsvc.show = [](void*, const char16_t* text, const char16_t* title, uint32_t) {
        box.times++;
        box.text = text;
        box.title = title;
        return BOX_YES;
    };
    SendMessageW(findobj_window, WM_COMMAND, 12, 0);
    EXPECT_EQ(box.title, u"Delete Items");
    EXPECT_EQ(column(FOCOL_NAME), V{L"apple"}) << "the results drop the deleted name";
    wslist_fullname(list, 0, name, 64);
    EXPECT_EQ(std::u16string(name), u"#.apple");
    run(U"ncseen←1÷(0=ns.⎕NC 'apple')∧2=⎕NC 'apple'");
    inexec = keptinexec, reqline = keptreqline;
}

TEST_F(FindObjectsWindow, TheColumnCommandsShowAndHideColumns) {
    run(U"apple←1");
    open();
    findnow();
    HWND list = GetDlgItem(findobj_window, FOW_RESULTS);
    ASSERT_NE(list, nullptr);
    auto menu = [&] {
        std::vector<std::pair<std::wstring, bool>> items;
        HMENU m = CreatePopupMenu();
        AppendMenuW(m, MF_STRING, 1, L"stale");
        wslist_columnmenu(list, m, WSLIST_COLUMNFIRST);
        for (int i = 0, n = GetMenuItemCount(m); i < n; i++) {
            wchar_t t[64] = {};
            GetMenuStringW(m, UINT(i), t, 64, MF_BYPOSITION);
            const bool checked = GetMenuState(m, UINT(i), MF_BYPOSITION) & MF_CHECKED;
            EXPECT_EQ(GetMenuItemID(m, i), UINT(WSLIST_COLUMNFIRST + i));
            items.push_back({t, checked});
        }
        DestroyMenu(m);
        return items;
    };
    using Items = std::vector<std::pair<std::wstring, bool>>;
    // the member list's eight columns, Message hidden
    auto all = [](bool message, bool location) {
        return Items{{L"Name", true},        {L"Message", message}, {L"Location", location},   {L"Type", true},
                     {L"Description", true}, {L"Size", true},       {L"Modified on", true}, {L"Modified by", true}};
    };
    EXPECT_EQ(menu(), all(false, true));
    EXPECT_EQ(ListView_GetColumnWidth(list, FOCOL_MESSAGE), 0);
    SendMessageW(findobj_window, WM_COMMAND, WSLIST_COLUMNFIRST + FOCOL_MESSAGE, 0);
    EXPECT_EQ(ListView_GetColumnWidth(list, FOCOL_MESSAGE), 120);
    SendMessageW(findobj_window, WM_COMMAND, WSLIST_COLUMNFIRST + FOCOL_LOCATION, 0);
    EXPECT_EQ(ListView_GetColumnWidth(list, FOCOL_LOCATION), 0);
    EXPECT_EQ(menu(), all(true, false));
    SendMessageW(findobj_window, WM_COMMAND, 503, 0);   // list view: no columns to offer
    EXPECT_EQ(menu(), (Items{{L"(none)", false}}));
    SendMessageW(findobj_window, WM_COMMAND, 504, 0);
}

TEST_F(FindObjectsWindow, CommandTwentyOneOpensTheSelectedResultsProperties) {
    run(U"'ns'⎕NS⍬ ⋄ ns.found←1");
    open();
    settext(FOW_NAMED, L"found");
    findnow();
    ASSERT_EQ(column(FOCOL_NAME), V{L"found"});
    SendMessageW(findobj_window, WM_COMMAND, 21, 0);
    EXPECT_EQ(objprops_sheet(0), nullptr) << "no row selected: nothing opens";
    HWND list = GetDlgItem(findobj_window, FOW_RESULTS);
    ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    SendMessageW(findobj_window, WM_COMMAND, 21, 0);
    HWND sheet = objprops_sheet(0);
    ASSERT_NE(sheet, nullptr);
    wchar_t t[64] = {};
    GetWindowTextW(sheet, t, 64);
    EXPECT_EQ(std::wstring(t), L"#.ns.found - Properties");
    DestroyWindow(sheet);
    EXPECT_EQ(objprops_sheet(0), nullptr);
}

}  // namespace
