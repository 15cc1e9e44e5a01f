// Value tips on live windows: the timer armed only when tips are on and the
// window is in the focus window's frame, no tip while a key is held, for a
// name open in an editor or a mouse that has not moved, and a tip at the
// mouse that moves within its cell or onto the tip keep, and that a key, a
// move to another cell or a click close, the hovered window given back.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/config.h"
#include "session/selrec.h"
#include "tools/valuetip_win32.h"

namespace {

TipName offered;          // what the window manager finds under the mouse
int opened, closed;
HWND lasttip;
std::function<void()> whileshown;   // run once the tip shows
bool stillopen;            // read back by the actions

LRESULT CALLBACK plainproc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// The thread timers of a shown tip: its action, and the close that ends a
// tip nothing else closed.
UINT_PTR actiontimer, safetytimer;
bool bysafety;
void CALLBACK runaction(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    actiontimer = 0;
    if (whileshown) whileshown();
}
void CALLBACK safety(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    safetytimer = 0;
    bysafety = true;
    valuetip_close();
}
void stoptimers() {
    if (actiontimer) KillTimer(nullptr, actiontimer);
    if (safetytimer) KillTimer(nullptr, safetytimer);
    actiontimer = safetytimer = 0;
}

class ValueTips : public ::testing::Test {
protected:
    void SetUp() override {
        saved = devconfig;
        savedsvc = valuetipsvc;
        savedsel = selsvc;
        devconfig.valuetips = 1;
        devconfig.valuetipsdelay = 500;
        opened = closed = 0;
        lasttip = nullptr;
        whileshown = nullptr;
        offered = TipName{};
        std::u16string n = u"total";
        n.copy(offered.text, n.size());
        offered.nameclass = 2;
        GetKeyboardState(keys);
        BYTE none[256] = {};
        SetKeyboardState(none);
        selsvc.cellsize = [](SelWindow, int32_t* w, int32_t* h) { *w = 9, *h = 16; };
        valuetipsvc.nameat = [](HWND, POINT, TipName* out) {
            *out = offered;
            return true;
        };
        valuetipsvc.open = [](HWND, const TipName*) {
            opened++;
            lasttip = CreateWindowExW(WS_EX_TOOLWINDOW, L"ValueTipTestPlain", L"tip", WS_POPUP | WS_BORDER, 0, 0, 120,
                                      40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            actiontimer = SetTimer(nullptr, 0, 150, runaction);
            safetytimer = SetTimer(nullptr, 0, 4000, safety);
            return lasttip;
        };
        valuetipsvc.close = [](HWND tip) {
            closed++;
            stoptimers();
            DestroyWindow(tip);
        };
        WNDCLASSW c{};
        c.lpfnWndProc = plainproc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"ValueTipTestPlain";
        RegisterClassW(&c);
        frame = CreateWindowExW(0, L"ValueTipTestPlain", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        hover = CreateWindowExW(0, L"ValueTipTestPlain", L"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        other = CreateWindowExW(0, L"ValueTipTestPlain", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 650, 100, 200, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(frame);
        SetFocus(hover);
        ownproc = WNDPROC(GetWindowLongPtrW(hover, GWLP_WNDPROC));
        bysafety = false;
        // the last check rested elsewhere: where this test rests is a move
        offered.nameclass = 0;
        restat(3, 3);
        offered.nameclass = 2;
    }
    void TearDown() override {
        EXPECT_FALSE(bysafety) << "a tip that nothing closed";
        valuetip_close();
        stoptimers();
        SetKeyboardState(keys);
        DestroyWindow(frame);
        DestroyWindow(other);
        devconfig = saved;
        valuetipsvc = savedsvc;
        selsvc = savedsel;
    }
    static void pump() {
        MSG m;
        for (int i = 0; i < 5; i++) {
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            Sleep(10);
        }
    }
    // The mouse over client point (x, y) of the hovered window, then the timer's expiry.
    void restat(int x, int y) {
        POINT p{x, y};
        ClientToScreen(hover, &p);
        SetCursorPos(p.x, p.y);
        pump();
        valuetip_timer(hover);
    }
    POINT screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(hover, &p);
        return p;
    }

    DevConfig saved;
    ValueTipServices savedsvc;
    SelWindowServices savedsel;
    BYTE keys[256];
    HWND frame = nullptr, hover = nullptr, other = nullptr;
    WNDPROC ownproc = nullptr;
};

TEST_F(ValueTips, TheTimerIsArmedOnlyWhenTipsAreOn) {
    devconfig.valuetips = 0;
    valuetip_arm(hover);
    EXPECT_EQ(valuetip_armed(), nullptr);
    EXPECT_FALSE(KillTimer(hover, 500)) << "no timer with ValueTips\\Enabled 0";
    devconfig.valuetips = 1;
    valuetip_arm(hover);
    EXPECT_EQ(valuetip_armed(), hover);
    EXPECT_TRUE(KillTimer(hover, 500));
    // a move over another window takes the timer from the first
    valuetip_arm(hover);
    valuetip_arm(frame);
    EXPECT_EQ(valuetip_armed(), frame);
    EXPECT_FALSE(KillTimer(hover, 500));
    // a window outside the focus window's frame gets none
    valuetip_arm(other);
    EXPECT_EQ(valuetip_armed(), nullptr);
    EXPECT_FALSE(KillTimer(other, 500));
    EXPECT_FALSE(KillTimer(frame, 500));
}

TEST_F(ValueTips, NoTipWhileAKeyIsHeld) {
    BYTE k[256] = {};
    k[VK_SHIFT] = k[VK_LSHIFT] = 0x80;
    SetKeyboardState(k);
    restat(40, 37);
    EXPECT_EQ(opened, 0);
}

TEST_F(ValueTips, OnlyNamedValuesNotOpenInAnEditorGetATip) {
    const struct {
        const char* what;
        int32_t nameclass, editing;
    } names[] = {{"open in an editor", 2, 1}, {"no such name", 0, 0}, {"a system name", 15, 0}};
    int x = 20;
    for (const auto& n : names) {
        offered.nameclass = n.nameclass;
        offered.editing = n.editing;
        restat(x += 30, 37);
        EXPECT_EQ(opened, 0) << n.what;
    }
}

TEST_F(ValueTips, AKeyClosesTheTipAndTheWindowIsGivenBack) {
    bool bykey = false;
    whileshown = [&] {
        stillopen = valuetip_window() != nullptr;
        EXPECT_EQ(GetCapture(), hover);
        EXPECT_NE(WNDPROC(GetWindowLongPtrW(hover, GWLP_WNDPROC)), ownproc);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = VK_F13;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
        bykey = true;
    };
    restat(40, 37);
    EXPECT_TRUE(bykey);
    EXPECT_TRUE(stillopen);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(valuetip_window(), nullptr);
    EXPECT_FALSE(IsWindow(lasttip));
    EXPECT_EQ(WNDPROC(GetWindowLongPtrW(hover, GWLP_WNDPROC)), ownproc);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), hover);
    // resting again where the last tip was shows none
    valuetip_timer(hover);
    EXPECT_EQ(opened, 1);
}

TEST_F(ValueTips, TheTipStandsAtTheMouse) {
    RECT tip{};
    whileshown = [&] {
        GetWindowRect(lasttip, &tip);
        stillopen = IsWindowVisible(lasttip) != 0;
        valuetip_close();
    };
    restat(40, 37);
    POINT at = screen(40, 37);
    EXPECT_TRUE(stillopen) << "shown";
    EXPECT_EQ(tip.left, at.x);
    EXPECT_EQ(tip.top, at.y);
    EXPECT_EQ(tip.right - tip.left, 120) << "its own size";
}

TEST_F(ValueTips, MovesWithinTheCellOrOntoTheTipKeepItElsewhereClose) {
    std::vector<std::string> kept;
    whileshown = [&] {
        // (40, 37) is cell (4, 2): x 36-44, y 32-47
        SendMessageW(hover, WM_MOUSEMOVE, 0, MAKELPARAM(44, 47));
        if (valuetip_window()) kept.push_back("same cell");
        RECT t;
        GetWindowRect(lasttip, &t);
        POINT on{t.left + 60, t.top + 20};
        ScreenToClient(hover, &on);
        SendMessageW(hover, WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
        if (valuetip_window()) kept.push_back("onto the tip");
        SendMessageW(hover, WM_MOUSEMOVE, 0, MAKELPARAM(300, 250));
        if (valuetip_window()) kept.push_back("another cell");
    };
    restat(40, 37);
    EXPECT_EQ(kept, (std::vector<std::string>{"same cell", "onto the tip"}));
    EXPECT_EQ(closed, 1);
}

TEST_F(ValueTips, ClicksAndTheCommandOfferClose) {
    const struct {
        const char* what;
        UINT msg;
    } closers[] = {{"right press", WM_RBUTTONDOWN}, {"left release", WM_LBUTTONUP}, {"middle press", WM_MBUTTONDOWN},
                   {"horizontal wheel", WM_MOUSEHWHEEL}, {"focus lost", WM_KILLFOCUS}, {"command offered", 2250}};
    int x = 20;
    for (const auto& c : closers) {
        UINT msg = c.msg;
        bool open = false;
        whileshown = [&] {
            SendMessageW(hover, msg, 0, MAKELPARAM(300, 250));
            open = valuetip_window() != nullptr;
        };
        int before = closed;
        restat(x += 20, 37);
        EXPECT_FALSE(open) << c.what;
        EXPECT_EQ(closed, before + 1) << c.what;
    }
}

}  // namespace
