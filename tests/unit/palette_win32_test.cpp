// The colour palette pop-up on a live window, driven by a helper thread
// while it runs modally: keys, clicks and its private messages choose or
// dismiss, and its size follows its rows.
#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "controls/palette_win32.h"
#include "guiwinfixture.h"

namespace {

constexpr COLORREF shade(int i) { return RGB(10 * i, 255 - 10 * i, 100); }

class Palette : public GuiWindowFixture {
protected:
    COLORREF colours[20];
    PaletteRequest request{};
    RECT client{};
    void SetUp() override {
        GuiWindowFixture::SetUp();
        for (int i = 0; i < 20; i++) colours[i] = shade(i);
        request = {nullptr, WS_POPUP | WS_BORDER, colours, nullptr, shade(2), 20, 100, 100, 8, -1, 16, 16, 3};
    }
    // The pop-up shown while act runs on a helper thread once it is up: its answer.
    int popup(const std::function<void(HWND)>& act) {
        std::atomic<bool> done{false};
        std::thread helper([&] {
            for (int i = 0; i < 300 && !done; i++) {
                HWND w = palettewindow;
                if (w && IsWindowVisible(w)) {
                    Sleep(50);
                    GetClientRect(w, &client);
                    act(w);
                    return;
                }
                Sleep(10);
            }
        });
        int answer = palette_popup(&request);
        done = true;
        helper.join();
        return answer;
    }
    static void key(HWND w, UINT vk) { PostMessageW(w, WM_KEYDOWN, vk, 1); }
    // A click at client point (x, y), once the screen shows the pop-up there:
    // the pop-up asks which window lies under a click (Wine maps a new window
    // a little after it is visible).
    static void click(HWND w, int x, int y) {
        // above whatever windows earlier tests of the process left on the screen
        SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        POINT p{x, y};
        ClientToScreen(w, &p);
        for (int i = 0; i < 100 && WindowFromPoint(p) != w; i++) Sleep(10);
        PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
};

TEST_F(Palette, EscapeDismissesItAndTheColourStays) {
    EXPECT_EQ(popup([](HWND w) { key(w, VK_ESCAPE); }), 0);
    EXPECT_EQ(request.colour, shade(2));
    EXPECT_EQ(palettewindow, nullptr);
    // twenty colours in eight columns take three rows, and 3 pixels close the last gaps
    EXPECT_EQ(client.right, 8 * (16 + 3) + 3);
    EXPECT_EQ(client.bottom, 3 * (16 + 3) + 3);
}

TEST_F(Palette, EnterChoosesTheCurrentSwatchWhichStartsAtTheRequestsColour) {
    struct Case {
        const char* what;
        UINT keys[3];
        COLORREF start, chosen;
    };
    const Case cases[] = {
        {"the request's colour", {VK_RETURN}, shade(2), shade(2)},
        {"Right: the next", {VK_RIGHT, VK_RETURN}, shade(2), shade(3)},
        {"Down: a row on", {VK_DOWN, VK_RETURN}, shade(2), shade(10)},
        {"Left from the first stays", {VK_LEFT, VK_RETURN}, shade(0), shade(0)},
        {"a colour of no swatch: the first", {VK_RETURN}, RGB(1, 2, 3), shade(0)},
    };
    for (const Case& c : cases) {
        request.colour = c.start;
        int answer = popup([&](HWND w) {
            for (UINT k : c.keys)
                if (k) key(w, k);
        });
        EXPECT_EQ(answer, 1) << c.what;
        EXPECT_EQ(request.colour, c.chosen) << c.what;
    }
}

// Shift held turns the arrows around: Shift+Right is the previous swatch.
TEST_F(Palette, ShiftRightMovesToThePreviousSwatch) {
    EXPECT_EQ(popup([](HWND w) {
                  SetForegroundWindow(w);
                  SetFocus(w);
                  INPUT in[4] = {};
                  const WORD keys[4] = {VK_SHIFT, VK_RIGHT, VK_RIGHT, VK_SHIFT};
                  for (int i = 0; i < 4; i++) {
                      in[i].type = INPUT_KEYBOARD;
                      in[i].ki.wVk = keys[i];
                      in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
                  }
                  SendInput(4, in, sizeof(INPUT));
                  Sleep(100);
                  key(w, VK_RETURN);
              }),
              1);
    EXPECT_EQ(request.colour, shade(1));
}

TEST_F(Palette, ItsPrivateMessagesChooseButPointersFromAnotherThreadAreRefused) {
    // a colour chosen by message
    EXPECT_EQ(popup([](HWND w) { PostMessageW(w, PM_PALCHOOSE, 0, LPARAM(RGB(7, 8, 9))); }), 1);
    EXPECT_EQ(request.colour, RGB(7, 8, 9));
    // a colour list sent from another thread is not taken: the swatches stay
    request.colour = shade(5);
    static COLORREF alien[1] = {RGB(1, 1, 1)};
    EXPECT_EQ(popup([](HWND w) {
                  SendMessageW(w, PM_PALCOLOURS, 1, reinterpret_cast<LPARAM>(alien));
                  key(w, VK_RETURN);
                  // taken, the list would leave nothing to choose at swatch 5
                  Sleep(200);
                  if (IsWindow(w)) key(w, VK_ESCAPE);
              }),
              1);
    EXPECT_EQ(request.colour, shade(5));
}

TEST_F(Palette, AClickChoosesTheSwatchUnderItAndOneOutsideDismisses) {
    // swatch 9: column 1 of row 1
    EXPECT_EQ(popup([](HWND w) { click(w, 3 + 19 + 8, 3 + 19 + 8); }), 1);
    EXPECT_EQ(request.colour, shade(9));
    request.colour = shade(4);
    EXPECT_EQ(popup([](HWND w) { PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-60, -60)); }), 0);
    EXPECT_EQ(request.colour, shade(4));
}

TEST_F(Palette, TheOtherButtonAddsItsStripBelowTheSwatches) {
    request.style |= 2;
    request.count = 16;
    EXPECT_EQ(popup([](HWND w) {
                  EXPECT_NE(GetDlgItem(w, 1), nullptr);
                  key(w, VK_ESCAPE);
              }),
              0);
    EXPECT_EQ(client.bottom, 2 * (16 + 3) + 3 + 32) << "sixteen colours take two rows";
}

}  // namespace
