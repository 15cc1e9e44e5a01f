// The Find and Find / Replace dialog on live windows over a window table:
// the history in the drop-down (ten texts, a repeat moved up), Find Next's
// direction with and without Shift, the controls each kind of window
// enables, the option boxes shared with the other search dialogs, a history
// entry's options restored, the two kinds replacing each other, a text
// that does not compile refused, and AutoMove taking the dialog off the
// found text.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editfixture.h"
#include "editor/jwmsearch.h"
#include "session/selrec.h"
#include "tools/findrepl_win32.h"

namespace {

std::vector<int32_t> keys;
std::vector<int32_t> reports;
int optionnotices;

LRESULT CALLBACK otherdialog(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_FINDOPTIONS) optionnotices++;
    return DefWindowProcW(w, m, wp, lp);
}

class FindReplaceDialog : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        keys.clear();
        reports.clear();
        optionnotices = 0;
        savedkey = findreplace_key;
        findreplace_key = [](int32_t code) { keys.push_back(code); };
        savedreport = jwmsearchsvc;
        jwmsearchsvc.report = [](int32_t code) { reports.push_back(code); };
        find_clearhistory(&findhistory);
        find_clearhistory(&replacehistory);
        setshift(false);
    }
    void TearDown() override {
        if (findreplace_dialog) DestroyWindow(findreplace_dialog);
        if (other) DestroyWindow(other);
        findobjects_dialog = nullptr;
        findreplace_key = savedkey;
        jwmsearchsvc = savedreport;
        find_clearhistory(&findhistory);
        find_clearhistory(&replacehistory);
        setshift(false);
        EditFixture::TearDown();
    }
    void window(int32_t kind) {
        int32_t id = inwindow(kind);
        jwm.current = jwm_indexbyid(id);
    }
    HWND open(int kind) {
        findreplace_open(nullptr, kind);
        EXPECT_NE(findreplace_dialog, nullptr);
        return findreplace_dialog;
    }
    HWND item(int id) const { return GetDlgItem(findreplace_dialog, id); }
    void click(int id) const { SendMessageW(findreplace_dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(item(id))); }
    void check(int id, bool on) const {
        CheckDlgButton(findreplace_dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
        click(id);
    }
    void find(const wchar_t* text) const {
        SetWindowTextW(item(FRC_TEXT), text);
        click(FRC_FINDNEXT);
    }
    std::vector<std::wstring> dropped() const {
        std::vector<std::wstring> out;
        HWND c = item(FRC_TEXT);
        int n = int(SendMessageW(c, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; i++) {
            wchar_t t[300] = {};
            SendMessageW(c, CB_GETLBTEXT, WPARAM(i), LPARAM(t));
            out.push_back(t);
        }
        return out;
    }
    static void setshift(bool down) {
        BYTE k[256];
        GetKeyboardState(k);
        k[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(k);
    }
    static std::u32string searchtext() {
        const char32_t* t;
        size_t n = jwm_searchtext(&t);
        return t ? std::u32string(t, n) : U"<none>";
    }
    bool on(int id) const { return IsWindowEnabled(item(id)) != 0; }
    void (*savedkey)(int32_t) = nullptr;
    JwmSearchService savedreport{};
    HWND other = nullptr;
};

TEST_F(FindReplaceDialog, TheEleventhDistinctTextDropsTheOldestAndARepeatMovesToTheTop) {
    window(JK_SESSION);
    open(0);
    wchar_t title[32] = {};
    GetWindowTextW(findreplace_dialog, title, 32);
    EXPECT_EQ(std::wstring(title), L"Find");
    for (int i = 1; i <= 11; i++) find((L"text" + std::to_wstring(i)).c_str());
    std::vector<std::wstring> d = dropped();
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d.front(), L"text11");
    EXPECT_EQ(d.back(), L"text2") << "text1 pushed out";
    EXPECT_EQ(keys.size(), 11u) << "each Find Next searched";
    EXPECT_EQ(searchtext(), U"text11");

    find(L"text5");
    d = dropped();
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d.front(), L"text5");
    EXPECT_EQ(std::count(d.begin(), d.end(), L"text5"), 1);
    EXPECT_EQ(d.back(), L"text2") << "a repeat pushes nothing out";
    wchar_t t[32] = {};
    GetWindowTextW(item(FRC_TEXT), t, 32);
    EXPECT_EQ(std::wstring(t), L"text5") << "the typed text kept over the refill";

    // a dialog opened later shows the history and the current search text
    click(FRC_CLOSE);
    EXPECT_EQ(findreplace_dialog, nullptr);
    open(0);
    EXPECT_EQ(dropped().front(), L"text5");
    GetWindowTextW(item(FRC_TEXT), t, 32);
    EXPECT_EQ(std::wstring(t), L"text5");
}

TEST_F(FindReplaceDialog, ShiftSearchesTheOtherWayWithoutChangingTheDirection) {
    window(JK_EDITOR);
    open(0);
    EXPECT_EQ(IsDlgButtonChecked(findreplace_dialog, FC_DOWN), BST_CHECKED);
    find(L"abc");
    setshift(true);
    click(FRC_FINDNEXT);
    setshift(false);
    EXPECT_EQ(keys, (std::vector<int32_t>{CMD_NX, CMD_PV}));
    EXPECT_EQ(IsDlgButtonChecked(findreplace_dialog, FC_DOWN), BST_CHECKED) << "the choice unchanged";
    EXPECT_FALSE(jwm_searchmode() & JSM_UPWARDS);

    CheckRadioButton(findreplace_dialog, FC_UP, FC_DOWN, FC_UP);
    click(FC_UP);
    EXPECT_TRUE(jwm_searchmode() & JSM_UPWARDS);
    keys.clear();
    click(FRC_FINDNEXT);
    setshift(true);
    click(FRC_FINDNEXT);
    setshift(false);
    EXPECT_EQ(keys, (std::vector<int32_t>{CMD_PV, CMD_NX}));
    CheckRadioButton(findreplace_dialog, FC_UP, FC_DOWN, FC_DOWN);
    click(FC_DOWN);
    EXPECT_FALSE(jwm_searchmode() & JSM_UPWARDS) << "Down clears the bit";
}

TEST_F(FindReplaceDialog, ATracerEnablesOnlyFindNextAndTheSearchText) {
    window(JK_TRACER);
    open(1);
    EXPECT_TRUE(on(FRC_FINDNEXT));
    EXPECT_TRUE(on(FRC_TEXT));
    for (int id : {FRC_REPLACETEXT, FRC_REPLACE, FRC_REPLACEALL, FRC_UNDO}) EXPECT_FALSE(on(id)) << id;
    EXPECT_TRUE(on(FRC_CLOSE)) << "not one of the state's controls";
    EXPECT_FALSE(IsWindowVisible(item(FC_SYMBOL))) << "hidden in these dialogs";
}

TEST_F(FindReplaceDialog, AnEditorEnablesReplacingUnlessItIsReadOnly) {
    window(JK_EDITOR);
    open(1);
    for (int id : {FRC_FINDNEXT, FRC_TEXT, FRC_REPLACETEXT, FRC_REPLACE, FRC_REPLACEALL}) EXPECT_TRUE(on(id)) << id;
    EXPECT_FALSE(on(FRC_UNDO)) << "nothing to undo";
    E()->readonly |= ER_MADE;
    findreplace_enable();
    for (int id : {FRC_REPLACETEXT, FRC_REPLACE, FRC_REPLACEALL}) EXPECT_FALSE(on(id)) << id;
    EXPECT_TRUE(on(FRC_FINDNEXT));
    // the buttons give their commands with the texts taken first
    E()->readonly &= ~ER_MADE;
    findreplace_enable();
    SetWindowTextW(item(FRC_TEXT), L"old");
    SetWindowTextW(item(FRC_REPLACETEXT), L"new");
    click(FRC_REPLACE);
    click(FRC_REPLACEALL);
    click(FRC_UNDO);
    EXPECT_EQ(keys, (std::vector<int32_t>{CMD_RT, CMD_RA, CMD_BK}));
    const char32_t* r;
    size_t n = jwm_replacetext(&r);
    EXPECT_EQ(std::u32string(r, n), U"new");
    EXPECT_EQ(find_historycount(&replacehistory), 1);
}

TEST_F(FindReplaceDialog, TheOptionBoxesAreSharedAndAHistoryEntryBringsItsOwnBack) {
    window(JK_SESSION);
    other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(other, GWLP_WNDPROC, LONG_PTR(otherdialog));
    findobjects_dialog = other;
    open(0);
    check(FC_MATCHCASE, true);
    EXPECT_TRUE(jwm_searchmode() & JSM_MATCHCASE);
    EXPECT_GE(optionnotices, 1) << "the other search dialog told";
    find(L"cased");
    check(FC_MATCHCASE, false);
    check(FC_REGEX, true);
    find(L"a.*b");
    EXPECT_EQ(jwm_searchmode() & FIND_SHOWNBITS, JSM_REGEX);

    // choosing "cased" again: its options come back and the boxes show them
    HWND c = item(FRC_TEXT);
    SendMessageW(c, CB_SETCURSEL, 1, 0);
    SendMessageW(findreplace_dialog, WM_COMMAND, MAKEWPARAM(FRC_TEXT, CBN_SELCHANGE), LPARAM(c));
    EXPECT_EQ(jwm_searchmode() & FIND_SHOWNBITS, JSM_MATCHCASE);
    EXPECT_EQ(IsDlgButtonChecked(findreplace_dialog, FC_MATCHCASE), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(findreplace_dialog, FC_REGEX), BST_UNCHECKED);
}

TEST_F(FindReplaceDialog, FindFocusesTheOpenDialogAndReplaceOpensTheOtherKind) {
    window(JK_SESSION);
    HWND replace = open(1);
    findreplace_open(nullptr, 0);
    EXPECT_EQ(findreplace_dialog, replace) << "Find focuses whichever is open";
    EXPECT_NE(GetDlgItem(replace, FRC_REPLACETEXT), nullptr);
    HWND find = open(0);
    EXPECT_EQ(find, replace);
    click(FRC_CLOSE);
    open(0);
    EXPECT_EQ(item(FRC_REPLACETEXT), nullptr) << "the Find dialog";
    click(FRC_TOREPLACE);
    ASSERT_NE(findreplace_dialog, nullptr);
    EXPECT_NE(item(FRC_REPLACETEXT), nullptr) << "switched to Find / Replace";
    wchar_t title[32] = {};
    GetWindowTextW(findreplace_dialog, title, 32);
    EXPECT_EQ(std::wstring(title), L"Find / Replace");
    EXPECT_EQ(SendMessageW(findreplace_dialog, 2217, 0, 0), 1);
}

TEST_F(FindReplaceDialog, AnUncompilableTextIsRefusedAndNotRemembered) {
    window(JK_SESSION);
    open(0);
    check(FC_REGEX, true);
    // typing part of a pattern: no box for each key
    SetWindowTextW(item(FRC_TEXT), L"a(");
    SendMessageW(findreplace_dialog, WM_COMMAND, MAKEWPARAM(FRC_TEXT, CBN_EDITCHANGE), LPARAM(item(FRC_TEXT)));
    EXPECT_TRUE(reports.empty());
    click(FRC_FINDNEXT);
    EXPECT_EQ(reports.size(), 1u) << "reported once it is used";
    EXPECT_TRUE(keys.empty()) << "nothing searched";
    EXPECT_EQ(find_historycount(&findhistory), 0);
    find(L"a(b)");
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(find_historycount(&findhistory), 1);
}

TEST_F(FindReplaceDialog, AutoMoveIsRememberedOverClosing) {
    window(JK_SESSION);
    open(0);
    EXPECT_EQ(IsDlgButtonChecked(findreplace_dialog, FRC_AUTOMOVE), BST_UNCHECKED);
    CheckDlgButton(findreplace_dialog, FRC_AUTOMOVE, BST_CHECKED);
    SendMessageW(findreplace_dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(findreplace_dialog, nullptr);
    open(0);
    EXPECT_EQ(IsDlgButtonChecked(findreplace_dialog, FRC_AUTOMOVE), BST_CHECKED);
    click(FRC_CLOSE);
    findreplace_automovestate = 0;
}

// The found text is the window's selection: row 2, columns 3 to 10 in
// cells of 8 by 16 pixels, at (24, 32)-(80, 48) of the window's client area.
SelectionRecord foundsel{3, 2, 10, 2, 0, 0, 0, 0, 0, 0, nullptr, 0};

TEST_F(FindReplaceDialog, AutoMoveTakesTheDialogOffTheFoundText) {
    HWND found = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(found, nullptr);
    const SelWindowServices keptsel = selsvc;
    selsvc = {};
    selsvc.get = [](SelWindow) { return &foundsel; };
    selsvc.cellsize = [](SelWindow, int32_t* w, int32_t* h) { *w = 8, *h = 16; };
    selsvc.toscreen = [](SelWindow w, int32_t* x, int32_t* y) {
        POINT p{*x, *y};
        ClientToScreen(static_cast<HWND>(w), &p);
        *x = p.x, *y = p.y;
    };
    jwm.current = jwm_indexbyid(inwindow(JK_EDITOR, W(uintptr_t(found))));
    POINT text{24, 32}, textend{80, 48};
    ClientToScreen(found, &text);
    ClientToScreen(found, &textend);
    HWND d = open(0);
    RECT r;
    GetWindowRect(d, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    ASSERT_LE(textend.x + w, GetSystemMetrics(SM_CXSCREEN)) << "room to the right on this screen";
    ASSERT_LE(textend.y + h, GetSystemMetrics(SM_CYSCREEN)) << "room below";
    auto placeat = [&](int x, int y) { SetWindowPos(d, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); };
    auto at = [&] {
        RECT now;
        GetWindowRect(d, &now);
        EXPECT_EQ(now.right - now.left, w) << "the size kept";
        return std::pair<long, long>(now.left, now.top);
    };

    placeat(text.x - 10, text.y - 10);
    find(L"abc");
    EXPECT_EQ(at(), (std::pair<long, long>(text.x - 10, text.y - 10))) << "AutoMove is off";
    CheckDlgButton(d, FRC_AUTOMOVE, BST_CHECKED);
    find(L"abc");
    EXPECT_EQ(at(), (std::pair<long, long>(textend.x, textend.y))) << "below and to the right of the text";
    placeat(textend.x + 40, textend.y + 40);
    find(L"abc");
    EXPECT_EQ(at(), (std::pair<long, long>(textend.x + 40, textend.y + 40))) << "not over the text: stays";

    click(FRC_CLOSE);
    findreplace_automovestate = 0;
    selsvc = keptsel;
    DestroyWindow(found);
}

}  // namespace
