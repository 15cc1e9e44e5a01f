// The directory list control on live windows: Add puts a folder first and
// selects one already listed, the window text is the list one folder a
// line (set lines are appended, read back alike, cut to the caller's
// buffer), the buttons follow the selection, every change is told to the
// parent, Enter in the field adds, Browse fills the field, and a disabled
// control disables every child.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/dirlist_win32.h"

namespace {

struct Notice {
    int id;
    int code;
    HWND from;
};
std::vector<Notice> notices;

LRESULT CALLBACK hostproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && HIWORD(wp) == DLN_CHANGE) notices.push_back({LOWORD(wp), HIWORD(wp), HWND(lp)});
    return DefWindowProcW(w, m, wp, lp);
}

class DirListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        notices.clear();
        WNDCLASSW c{};
        c.lpfnWndProc = hostproc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"DirListTestHost";
        RegisterClassW(&c);
        host = CreateWindowExW(0, L"DirListTestHost", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 300, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        ctl = dirlist_create(host, 77, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 400, 200);
        ASSERT_NE(ctl, nullptr);
        edit = GetDlgItem(ctl, DL_EDIT);
        list = GetDlgItem(ctl, DL_LIST);
        savedbrowse = dirlist_browse;
    }
    void TearDown() override {
        dirlist_browse = savedbrowse;
        DestroyWindow(host);
    }
    void type(const wchar_t* t) const { SetWindowTextW(edit, t); }
    void press(int id) const { SendMessageW(ctl, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(ctl, id))); }
    void add(const wchar_t* t) const {
        type(t);
        press(DL_ADD);
    }
    std::vector<std::wstring> items() const {
        std::vector<std::wstring> out;
        int n = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; i++) {
            wchar_t t[300] = {};
            SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(t));
            out.push_back(t);
        }
        return out;
    }
    int selected() const { return int(SendMessageW(list, LB_GETCURSEL, 0, 0)); }
    void select(int i) const {
        SendMessageW(list, LB_SETCURSEL, WPARAM(i), 0);
        SendMessageW(ctl, WM_COMMAND, MAKEWPARAM(DL_LIST, LBN_SELCHANGE), LPARAM(list));
    }
    std::wstring text(int cap = 1024) const {
        std::vector<wchar_t> t(size_t(cap) + 1, L'#');
        int n = GetWindowTextW(ctl, t.data(), cap);
        EXPECT_EQ(size_t(n), wcslen(t.data())) << "the answer counts what was copied";
        return t.data();
    }
    bool on(int id) const { return IsWindowEnabled(GetDlgItem(ctl, id)) != 0; }
    static void pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    HWND host = nullptr, ctl = nullptr, edit = nullptr, list = nullptr;
    bool (*savedbrowse)(HWND, const wchar_t*, wchar_t*) = nullptr;
};

using V = std::vector<std::wstring>;

TEST_F(DirListWindow, AddPutsAFolderFirstAndSelectsOneAlreadyListed) {
    wchar_t cls[64] = {};
    GetClassNameW(ctl, cls, 64);
    EXPECT_EQ(std::wstring(cls).rfind(L"QuorelDirectoryList", 0), 0u) << "the class, tagged";
    EXPECT_TRUE(GetWindowLongW(ctl, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    add(L"C:\\one");
    add(L"C:\\two");
    EXPECT_EQ(items(), (V{L"C:\\two", L"C:\\one"}));
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(GetWindowTextLengthW(edit), 0) << "the field is cleared";
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].id, 77);
    EXPECT_EQ(notices[0].from, ctl);
    // listed already: selected, not added twice; another case is another folder
    add(L"C:\\one");
    EXPECT_EQ(items(), (V{L"C:\\two", L"C:\\one"}));
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(notices.size(), 3u) << "still told";
    add(L"C:\\ONE");
    EXPECT_EQ(items(), (V{L"C:\\ONE", L"C:\\two", L"C:\\one"}));
}

TEST_F(DirListWindow, TwoLinesSetAsTheTextReadBackAlike) {
    EXPECT_EQ(text(), L"") << "an empty list";
    EXPECT_EQ(GetWindowTextLengthW(ctl), 0);
    SetWindowTextW(ctl, L"C:\\apl\\ws\r\nD:\\more");
    EXPECT_EQ(items(), (V{L"C:\\apl\\ws", L"D:\\more"}));
    EXPECT_EQ(text(), L"C:\\apl\\ws\r\nD:\\more");
    EXPECT_EQ(GetWindowTextLengthW(ctl), 9 + 2 + 7 + 2) << "at least the text's length";
    // set again: appended, runs of line ends one separator
    SetWindowTextW(ctl, L"\r\n\nE:\\x\r\r\n");
    EXPECT_EQ(items(), (V{L"C:\\apl\\ws", L"D:\\more", L"E:\\x"}));
    EXPECT_EQ(text(), L"C:\\apl\\ws\r\nD:\\more\r\nE:\\x");
    // a short buffer takes what fits
    EXPECT_EQ(text(12), L"C:\\apl\\ws\r\n");
    EXPECT_EQ(text(5), L"C:\\a");
    EXPECT_TRUE(notices.empty()) << "setting the text is no user change";
}

TEST_F(DirListWindow, TheButtonsFollowTheSelectionAndMoveTheFolders) {
    SetWindowTextW(ctl, L"a\r\nb\r\nc");
    select(-1);
    EXPECT_FALSE(on(DL_ADD)) << "no text";
    EXPECT_FALSE(on(DL_REMOVE));
    EXPECT_FALSE(on(DL_UP));
    EXPECT_FALSE(on(DL_DOWN));
    EXPECT_TRUE(on(DL_BROWSE));
    select(0);
    EXPECT_TRUE(on(DL_REMOVE));
    EXPECT_FALSE(on(DL_UP)) << "the first";
    EXPECT_TRUE(on(DL_DOWN));
    pump();
    wchar_t t[32] = {};
    GetWindowTextW(edit, t, 32);
    EXPECT_EQ(std::wstring(t), L"a") << "the selected folder shown in the field";
    EXPECT_TRUE(on(DL_ADD));
    press(DL_DOWN);
    EXPECT_EQ(items(), (V{L"b", L"a", L"c"}));
    EXPECT_EQ(selected(), 1);
    press(DL_DOWN);
    EXPECT_EQ(items(), (V{L"b", L"c", L"a"}));
    EXPECT_FALSE(on(DL_DOWN)) << "the last";
    press(DL_UP);
    EXPECT_EQ(items(), (V{L"b", L"a", L"c"}));
    EXPECT_EQ(selected(), 1);
    press(DL_REMOVE);
    EXPECT_EQ(items(), (V{L"b", L"c"}));
    EXPECT_EQ(selected(), 1) << "the one now at its place";
    press(DL_REMOVE);
    EXPECT_EQ(items(), (V{L"b"}));
    EXPECT_EQ(selected(), -1) << "nothing after the last";
    EXPECT_FALSE(on(DL_REMOVE));
    EXPECT_EQ(notices.size(), 5u);
}

TEST_F(DirListWindow, EnterInTheFieldAddsAndTheArrowsMoveTheListsSelection) {
    SetFocus(edit);
    type(L"C:\\typed");
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(items(), (V{L"C:\\typed"}));
    EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    SetWindowTextW(ctl, L"C:\\second");
    select(0);
    SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(selected(), 1) << "moved in the list";
    EXPECT_EQ(GetFocus(), edit) << "the focus stays in the field";
}

TEST_F(DirListWindow, BrowseFillsTheFieldFromItsTextAndACancelChangesNothing) {
    static std::wstring started;
    static bool choose;
    dirlist_browse = [](HWND, const wchar_t* start, wchar_t* buf) {
        started = start;
        if (choose) lstrcpyW(buf, L"C:\\chosen");
        return choose;
    };
    choose = true;
    type(L"C:\\from");
    press(DL_BROWSE);
    EXPECT_EQ(started, L"C:\\from");
    wchar_t t[64] = {};
    GetWindowTextW(edit, t, 64);
    EXPECT_EQ(std::wstring(t), L"C:\\chosen");
    EXPECT_TRUE(items().empty()) << "browsing adds nothing";
    choose = false;
    press(DL_BROWSE);
    GetWindowTextW(edit, t, 64);
    EXPECT_EQ(std::wstring(t), L"C:\\chosen") << "cancelled: unchanged";
}

TEST_F(DirListWindow, ADisabledControlDisablesEveryChildAndTheLayoutStacksTheButtons) {
    SetWindowTextW(ctl, L"a\r\nb");
    type(L"x");
    select(0);
    EnableWindow(ctl, FALSE);
    for (int id : {DL_BROWSE, DL_ADD, DL_REMOVE, DL_UP, DL_DOWN, DL_EDIT, DL_LIST}) EXPECT_FALSE(on(id)) << id;
    EnableWindow(ctl, TRUE);
    EXPECT_TRUE(on(DL_EDIT));
    EXPECT_TRUE(on(DL_DOWN));

    RECT c, e, l, b, d;
    GetClientRect(ctl, &c);
    auto place = [&](int id, RECT* r) {
        GetWindowRect(GetDlgItem(ctl, id), r);
        MapWindowPoints(nullptr, ctl, reinterpret_cast<POINT*>(r), 2);
    };
    place(DL_EDIT, &e);
    place(DL_LIST, &l);
    place(DL_BROWSE, &b);
    place(DL_DOWN, &d);
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.top, 0);
    EXPECT_EQ(e.right - e.left, c.right - 6 - 90);
    EXPECT_EQ(l.top, e.bottom + 6);
    int itemheight = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_LE(l.bottom, c.bottom);
    EXPECT_GT(l.bottom, c.bottom - itemheight - 4) << "down to the bottom, in whole items";
    EXPECT_EQ(b.right, c.right);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(d.top, 4 * (23 + 6)) << "the fifth row";
}

}  // namespace
