// The name-completion pop-up on live windows: entries added once or twice,
// the list's width for short entries, the keys that choose, hide, insert the
// common prefix and move the selection, the fill and placement protocol with
// its vetoes, the owner's and its frame's moves that hide the list, the
// detachment, and the messages with pointers refused from other threads.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "session/config.h"
#include "tools/complist_win32.h"

namespace {

struct Done {
    std::wstring text;
    int32_t user;
    int64_t item;
};

// What the owner's own procedure saw and what it answers.
struct OwnerLog {
    std::vector<Done> completions;
    std::vector<WPARAM> keys;
    std::vector<std::wstring> fill;   // the entries the next fills add
    std::vector<int32_t> items;       // their item values (0 when missing)
    int32_t fillanswer = 1;
    int fills = 0, places = 0;
    int32_t placeshow = 1;            // what the owner leaves in the show flag
    RECT placed{};                    // the rectangle proposed to it
    int movex = 0;                    // how far the owner moves the proposal right
} owned;

LRESULT CALLBACK ownerproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case CLN_FILL:
        owned.fills++;
        for (size_t i = 0; i < owned.fill.size(); i++) {
            CompAddEntry e{owned.fill[i].c_str(), i < owned.items.size() ? owned.items[i] : 0, 0};
            SendMessageW(w, CLM_ADD, 0, LPARAM(&e));
        }
        return owned.fillanswer;
    case CLN_PLACE: {
        owned.places++;
        auto* p = reinterpret_cast<CompPlacement*>(wp);
        owned.placed = p->rect;
        OffsetRect(&p->rect, owned.movex, 0);
        p->show = owned.placeshow;
        return 0;
    }
    case CLN_COMPLETE: {
        auto* c = reinterpret_cast<const CompCompletion*>(lp);
        owned.completions.push_back({c->text, c->user, c->item});
        return 0;
    }
    case WM_KEYDOWN: owned.keys.push_back(wp); return 0;
    default: return DefWindowProcW(w, m, wp, lp);
    }
}

constexpr int32_t CTRL = 2 << 8;

class CompletionList : public ::testing::Test {
protected:
    void SetUp() override {
        owned = OwnerLog{};
        saved = devconfig;
        devconfig.autocomplete[4] = 8;    // rows
        devconfig.autocomplete[5] = 40;   // characters
        std::memset(devconfig.completekeys, 0, sizeof devconfig.completekeys);
        devconfig.completekeys[0] = VK_TAB;
        devconfig.completekeys[2] = VK_ESCAPE;
        devconfig.completekeys[4] = VK_RIGHT | CTRL;
        devconfig.completekeys[5] = VK_SPACE | CTRL;
        GetKeyboardState(keystate);
        WNDCLASSW c{};
        c.lpfnWndProc = ownerproc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"CompListTestOwner";
        RegisterClassW(&c);
        c.lpfnWndProc = DefWindowProcW;
        c.lpszClassName = L"CompListTestFrame";
        RegisterClassW(&c);
        frame = CreateWindowExW(0, L"CompListTestFrame", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 300,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        owner = CreateWindowExW(0, L"CompListTestOwner", L"", WS_CHILD | WS_VISIBLE, 10, 10, 400, 200, frame, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ASSERT_EQ(complist_attach(owner), 1);
        popup = complist_popup(owner);
        ASSERT_NE(popup, nullptr);
        list = GetDlgItem(popup, COMPLIST_LIST);
        // the caret the list opens beside
        CreateCaret(owner, nullptr, 2, 16);
        SetCaretPos(30, 40);
    }
    void TearDown() override {
        DestroyCaret();
        SetKeyboardState(keystate);
        DestroyWindow(frame);
        devconfig = saved;
    }
    // Open the list refilled with these entries.
    int32_t open(std::vector<std::wstring> entries, std::vector<int32_t> items = {}) {
        owned.fill = std::move(entries);
        owned.items = std::move(items);
        return int32_t(SendMessageW(owner, CLM_OPEN, 1, 0));
    }
    std::vector<std::wstring> entries() const {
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
    bool shown() const { return IsWindowVisible(popup) != 0; }
    // A key pressed on the owner with these keys held.
    void press(UINT vk, std::initializer_list<UINT> held = {}) {
        BYTE k[256] = {};
        k[vk] = 0x80;
        for (UINT h : held) k[h] = 0x80;
        SetKeyboardState(k);
        SendMessageW(owner, WM_KEYDOWN, vk, 1);
        BYTE none[256] = {};
        SetKeyboardState(none);
    }
    // f run on another thread while this one dispatches what it sends.
    static void fromanotherthread(const std::function<void()>& f) {
        std::atomic<bool> done{false};
        std::thread other([&] {
            f();
            done = true;
        });
        while (!done) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            Sleep(1);
        }
        other.join();
    }
    int xwidth() const {
        HDC dc = GetDC(list);
        HGDIOBJ was = SelectObject(dc, HGDIOBJ(SendMessageW(list, WM_GETFONT, 0, 0)));
        SIZE x{};
        GetTextExtentPoint32W(dc, L"X", 1, &x);
        SelectObject(dc, was);
        ReleaseDC(list, dc);
        return x.cx;
    }

    DevConfig saved;
    BYTE keystate[256];
    HWND frame = nullptr, owner = nullptr, popup = nullptr, list = nullptr;
};

TEST_F(CompletionList, APopUpOfItsOwnClassHidden) {
    wchar_t cls[128];
    GetClassNameW(popup, cls, 128);
    EXPECT_EQ(std::wstring(cls).rfind(L"QuorelIntellisense", 0), 0u) << cls;
    EXPECT_FALSE(shown());
    LONG style = GetWindowLongW(popup, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_BORDER);
    EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & LBS_SORT);
    EXPECT_EQ(HWND(GetWindowLongPtrW(popup, 0)), owner);
    // attaching again changes nothing
    EXPECT_EQ(complist_attach(owner), 1);
    EXPECT_EQ(complist_popup(owner), popup);
}

TEST_F(CompletionList, ATextAddedTwiceWithTheUniqueFlagIsKeptOnce) {
    const struct {
        const wchar_t* text;
        uint8_t flags;
        LRESULT answer;
    } adds[] = {
        {L"total", 1, 1}, {L"total", 1, 0},   // refused: listed already
        {L"Total", 1, 1},                     // case counts
        {L"total", 0, 1},                     // without the flag a second one
        {L"tot", 1, 1},
    };
    for (const auto& a : adds) {
        CompAddEntry e{a.text, 0, a.flags};
        EXPECT_EQ(SendMessageW(owner, CLM_ADD, 0, LPARAM(&e)), a.answer) << a.text << " " << int(a.flags);
    }
    std::vector<std::wstring> got = entries();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(std::count(got.begin(), got.end(), L"total"), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), L"Total"), 1);
    // sorted: the shorter text first
    EXPECT_EQ(got[0], L"tot");
}

TEST_F(CompletionList, ShortEntriesGetSixCharacterWidthsAndSixPixels) {
    ASSERT_EQ(open({L"abc", L"ab", L"xyz"}), 1);
    ASSERT_TRUE(shown());
    RECT l, p;
    GetWindowRect(list, &l);
    GetWindowRect(popup, &p);
    EXPECT_EQ(l.right - l.left, 6 * xwidth() + 6);
    int item = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(l.bottom - l.top, 3 * item + item / 2) << "three rows for three entries";
    EXPECT_EQ(p.right - p.left, l.right - l.left + 2) << "the border";
    EXPECT_EQ(p.bottom - p.top, l.bottom - l.top + 2);
    // more entries than rows: the rows limit the height, a scroll bar widens it
    SendMessageW(owner, CLM_LIMITS, 0, MAKELPARAM(40, 2));
    ASSERT_EQ(open({L"abc", L"ab", L"xyz"}), 1);
    GetWindowRect(list, &l);
    EXPECT_EQ(l.bottom - l.top, 2 * item + item / 2);
    EXPECT_EQ(l.right - l.left, 6 * xwidth() + 6 + GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(CompletionList, OpensBesideTheCaretWithTheFirstEntrySelected) {
    ASSERT_EQ(open({L"beta", L"alpha"}), 1);
    POINT c{30 + 20, 40};
    ClientToScreen(owner, &c);
    EXPECT_EQ(owned.placed.left, c.x);
    EXPECT_EQ(owned.placed.top, c.y);
    RECT p;
    GetWindowRect(popup, &p);
    EXPECT_EQ(p.left, c.x);
    EXPECT_EQ(p.top, c.y);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(entries()[0], L"alpha");
    // the owner moves the proposal: the pop-up goes there
    owned.movex = 35;
    open({L"beta"});
    GetWindowRect(popup, &p);
    EXPECT_EQ(p.left, c.x + 35);
    // not refilled and still in place: neither fill nor placement again
    owned.movex = 0;
    int fills = owned.fills, places = owned.places;
    SendMessageW(owner, CLM_OPEN, 0, 0);
    EXPECT_EQ(owned.fills, fills);
    EXPECT_EQ(owned.places, places + 1) << "the proposal differs from where the owner moved it";
}

TEST_F(CompletionList, AFillWithNothingOrDeclinedLeavesItHidden) {
    owned.fillanswer = 1;
    EXPECT_EQ(open({}), 1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(owned.places, 1);
    // declined with entries: no placement and no list
    owned.fillanswer = 0;
    EXPECT_EQ(open({L"a1", L"a2"}), 0);
    EXPECT_FALSE(shown());
    EXPECT_EQ(owned.places, 1);
    // the placement vetoed: the list is not moved nor shown
    owned.fillanswer = 1;
    owned.placeshow = 0;
    EXPECT_EQ(open({L"a1"}), 0);
    EXPECT_FALSE(shown());
}

TEST_F(CompletionList, TheCommonPrefixKeyInsertsWhatTheNextEntryShares) {
    SendMessageW(owner, CLM_USERVALUE, 0, 4);
    ASSERT_EQ(open({L"displayed", L"display", L"dot"}), 1);
    EXPECT_EQ(owned.completions.size(), 0u);
    ASSERT_EQ(entries()[0], L"display");
    press(VK_RIGHT, {VK_CONTROL});
    ASSERT_EQ(owned.completions.size(), 1u);
    EXPECT_EQ(owned.completions[0].text, L"display");
    EXPECT_EQ(owned.completions[0].user, 0) << "a refill starts the user value again";
    EXPECT_EQ(owned.completions[0].item, 0);
    EXPECT_TRUE(shown()) << "the list stays open";
    EXPECT_TRUE(owned.keys.empty()) << "the owner does not see the key";
    // the last entry has none after it: nothing
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    press(VK_RIGHT, {VK_CONTROL});
    EXPECT_EQ(owned.completions.size(), 1u);
    // without Ctrl the key is the owner's
    press(VK_RIGHT);
    EXPECT_EQ(owned.keys, std::vector<WPARAM>{VK_RIGHT});
}

TEST_F(CompletionList, TheCompleteKeyGivesTheSelectedEntryAndHides) {
    ASSERT_EQ(open({L"alpha", L"beta"}, {11, 22}), 1);
    SendMessageW(owner, CLM_USERVALUE, 0, 3);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    press(VK_TAB);
    ASSERT_EQ(owned.completions.size(), 1u);
    EXPECT_EQ(owned.completions[0].text, L"beta");
    EXPECT_EQ(owned.completions[0].user, 3);
    EXPECT_EQ(owned.completions[0].item, 22);
    EXPECT_FALSE(shown());
    // hidden, the key is the owner's again
    press(VK_TAB);
    EXPECT_EQ(owned.keys, std::vector<WPARAM>{VK_TAB});
    EXPECT_EQ(owned.completions.size(), 1u);
}

TEST_F(CompletionList, EnterInTheListChoosesToo) {
    ASSERT_EQ(open({L"alpha", L"beta"}, {11, 22}), 1);
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_EQ(owned.completions.size(), 1u);
    EXPECT_EQ(owned.completions[0].text, L"alpha");
    EXPECT_EQ(owned.completions[0].item, 11);
    // with no selection choosing does nothing
    ASSERT_EQ(open({L"alpha"}), 1);
    SendMessageW(list, LB_SETCURSEL, WPARAM(-1), 0);
    EXPECT_EQ(SendMessageW(owner, CLM_CHOOSE, 0, 0), 1);
    EXPECT_EQ(owned.completions.size(), 1u);
}

TEST_F(CompletionList, UpAndDownMoveTheSelectionNotTheOwnersCaret) {
    ASSERT_EQ(open({L"a1", L"a2", L"a3"}), 1);
    ASSERT_EQ(selected(), 0);
    press(VK_DOWN);
    EXPECT_EQ(selected(), 1);
    press(VK_DOWN);
    press(VK_UP);
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(owned.keys.empty());
    EXPECT_TRUE(shown());
    // the cancel key hides, and then Up is the owner's
    press(VK_ESCAPE);
    EXPECT_FALSE(shown());
    press(VK_UP);
    EXPECT_EQ(owned.keys, std::vector<WPARAM>{VK_UP});
}

TEST_F(CompletionList, TheKeyActionIsAskedOnlyWhileShown) {
    BYTE k[256] = {};
    k[VK_CONTROL] = k[VK_SPACE] = 0x80;
    SetKeyboardState(k);
    EXPECT_EQ(SendMessageW(owner, CLM_KEYACTION, 0, 0), 0);
    open({L"a1"});
    SetKeyboardState(k);
    EXPECT_EQ(SendMessageW(owner, CLM_KEYACTION, 0, 0), 4);
    k[VK_SPACE] = 0;
    k[VK_ESCAPE] = 0x80;
    k[VK_CONTROL] = 0;
    SetKeyboardState(k);
    EXPECT_EQ(SendMessageW(owner, CLM_KEYACTION, 0, 0), 2);
}

TEST_F(CompletionList, TheEvalKeyRefillsAtTheCaret) {
    ASSERT_EQ(open({L"a1"}), 1);
    owned.fill = {L"b1", L"b2"};
    SetCaretPos(60, 40);
    press(VK_SPACE, {VK_CONTROL});
    EXPECT_EQ(owned.fills, 2);
    EXPECT_EQ(entries(), (std::vector<std::wstring>{L"b1", L"b2"}));
    POINT c{60 + 20, 40};
    ClientToScreen(owner, &c);
    EXPECT_EQ(owned.placed.left, c.x);
    EXPECT_TRUE(owned.keys.empty());
}

TEST_F(CompletionList, SelectingByPrefixIgnoresCase) {
    open({L"Alpha", L"beta", L"Bets", L"gamma"});
    SendMessageW(owner, CLM_SELECT, 0, LPARAM(L"BET"));
    ASSERT_GE(selected(), 0);
    wchar_t t[32];
    SendMessageW(list, LB_GETTEXT, WPARAM(selected()), LPARAM(t));
    EXPECT_EQ(std::wstring(t), L"beta");
    // nothing begins with it: the selection stays
    SendMessageW(owner, CLM_SELECT, 0, LPARAM(L"zz"));
    SendMessageW(list, LB_GETTEXT, WPARAM(selected()), LPARAM(t));
    EXPECT_EQ(std::wstring(t), L"beta");
}

TEST_F(CompletionList, TheOwnersAndItsFramesMovesHideIt) {
    const struct {
        const char* what;
        std::function<void(HWND, HWND)> act;
    } moves[] = {
        {"the owner moved", [](HWND, HWND o) { SetWindowPos(o, nullptr, 12, 12, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"the owner sized", [](HWND, HWND o) { SetWindowPos(o, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER); }},
        {"a system key", [](HWND, HWND o) { SendMessageW(o, WM_SYSKEYDOWN, 'F', 0); }},
        {"the frame moved", [](HWND f, HWND) { SetWindowPos(f, nullptr, 80, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"the frame sized", [](HWND f, HWND) { SetWindowPos(f, nullptr, 0, 0, 480, 280, SWP_NOMOVE | SWP_NOZORDER); }},
        {"the owner lost the focus", [](HWND, HWND o) { SendMessageW(o, WM_KILLFOCUS, 0, 0); }},
    };
    for (const auto& m : moves) {
        open({L"a1"});
        ASSERT_TRUE(shown()) << m.what;
        m.act(frame, owner);
        EXPECT_FALSE(shown()) << m.what;
    }
    // the focus going into the list keeps it
    open({L"a1"});
    SendMessageW(owner, WM_KILLFOCUS, WPARAM(list), 0);
    EXPECT_TRUE(shown());
}

TEST_F(CompletionList, PointersFromAnotherThreadAreRefused) {
    open({L"alpha", L"beta"});
    CompAddEntry e{L"intruder", 5, 0};
    LRESULT added = -1;
    fromanotherthread([&] { added = SendMessageW(owner, CLM_ADD, 0, LPARAM(&e)); });
    EXPECT_EQ(added, 0);
    EXPECT_EQ(entries(), (std::vector<std::wstring>{L"alpha", L"beta"}));
    fromanotherthread([&] { SendMessageW(owner, CLM_SELECT, 0, LPARAM(L"beta")); });
    EXPECT_EQ(selected(), 0);
    // completion and placement records reach the owner only from the list itself
    CompCompletion c{L"forged", 1, 2};
    CompPlacement p{1, {0, 0, 10, 10}};
    fromanotherthread([&] {
        SendMessageW(owner, CLN_COMPLETE, 0, LPARAM(&c));
        SendMessageW(owner, CLN_PLACE, WPARAM(&p), LPARAM(&p.rect));
    });
    EXPECT_TRUE(owned.completions.empty());
    EXPECT_EQ(owned.places, 1);
    // this thread's own add works
    EXPECT_EQ(SendMessageW(owner, CLM_ADD, 0, LPARAM(&e)), 1);
}

TEST_F(CompletionList, DetachingRestoresTheOwnerAndDestroysThePopUp) {
    open({L"a1"});
    SendMessageW(owner, CLM_DETACH, 0, 0);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(complist_popup(owner), nullptr);
    EXPECT_EQ(WNDPROC(GetWindowLongPtrW(owner, GWLP_WNDPROC)), ownerproc);
    SendMessageW(owner, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(owned.keys, std::vector<WPARAM>{VK_DOWN});
    // attached again, then the owner destroyed: the pop-up goes with it
    ASSERT_EQ(complist_attach(owner), 1);
    HWND p = complist_popup(owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(p));
}

}  // namespace
