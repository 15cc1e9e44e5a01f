// The clear button of edit controls on real windows: the square it takes
// from the client area, none while read-only or disabled, its hit test, its
// cross and the click that clears the text.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "editor/editedges_win32.h"
#include "guiwinsetup.h"

namespace {

class EditorClearButton : public ::testing::Test {
protected:
    void SetUp() override {
        host = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 60, 60, 400, 200, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        if (HasFailure()) win_saveimage(host, "EditorClearButton-failed.bmp", true);
        DestroyWindow(host);
    }
    HWND edit(DWORD style = 0) {
        return CreateWindowExW(0, L"EDIT", L"abc", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, 10,
                               10, 200, 26, host, nullptr, nullptr, nullptr);
    }
    static LONG clientwidth(HWND w) {
        RECT r;
        GetClientRect(w, &r);
        return r.right;
    }
    static LONG clientheight(HWND w) {
        RECT r;
        GetClientRect(w, &r);
        return r.bottom;
    }
    // The screen point at the middle of the button.
    static POINT middle(HWND w) {
        RECT r = clearbutton_rect(w), wr;
        GetWindowRect(w, &wr);
        return POINT{wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
    }
    static std::wstring text(HWND w) {
        wchar_t b[64] = {};
        GetWindowTextW(w, b, 64);
        return b;
    }
    HWND host = nullptr;
};

TEST_F(EditorClearButton, TakesASquareAsWideAsTheClientIsHighOnce) {
    HWND e = edit();
    const LONG full = clientwidth(e), h = clientheight(e);
    subclass105(e);
    EXPECT_EQ(clientwidth(e), full - h);
    subclass105(e);
    EXPECT_EQ(clientwidth(e), full - h) << "given once";
    RECT r = clearbutton_rect(e);
    EXPECT_EQ(r.right - r.left, h);
    EXPECT_EQ(r.bottom - r.top, h);
}

TEST_F(EditorClearButton, AReadOnlyOrDisabledControlShowsNoneAndItsFullWidth) {
    struct Case {
        const char* what;
        DWORD style;
        bool disable;
    } cases[] = {{"read-only", ES_READONLY, false}, {"disabled", 0, true}};
    for (const Case& c : cases) {
        HWND e = edit(c.style);
        if (c.disable) EnableWindow(e, FALSE);
        const LONG full = clientwidth(e);
        subclass105(e);
        EXPECT_EQ(clientwidth(e), full) << c.what;
        RECT r = clearbutton_rect(e);
        EXPECT_TRUE(IsRectEmpty(&r)) << c.what;
        // made editable, the square comes
        if (c.disable) EnableWindow(e, TRUE);
        else SendMessageW(e, EM_SETREADONLY, FALSE, 0);
        EXPECT_EQ(clientwidth(e), full - clientheight(e)) << c.what << " made editable";
        DestroyWindow(e);
    }
}

TEST_F(EditorClearButton, AClickOnTheSquareClearsTheText) {
    HWND e = edit();
    subclass105(e);
    POINT p = middle(e);
    const LPARAM at = MAKELPARAM(p.x, p.y);
    EXPECT_EQ(SendMessageW(e, WM_NCHITTEST, 0, at), HTBORDER);
    EXPECT_EQ(text(e), L"abc");
    SendMessageW(e, WM_NCLBUTTONDOWN, HTBORDER, at);
    SendMessageW(e, WM_NCLBUTTONUP, HTBORDER, at);
    EXPECT_EQ(text(e), L"");
    // a press outside the square clears nothing
    SetWindowTextW(e, L"xyz");
    RECT wr;
    GetWindowRect(e, &wr);
    const LPARAM inside = MAKELPARAM(wr.left + 5, p.y);
    EXPECT_NE(SendMessageW(e, WM_NCHITTEST, 0, inside), HTBORDER);
    SendMessageW(e, WM_NCLBUTTONDOWN, HTBORDER, inside);
    SendMessageW(e, WM_NCLBUTTONUP, HTBORDER, inside);
    EXPECT_EQ(text(e), L"xyz");
}

TEST_F(EditorClearButton, TheSquareShowsACross) {
    HWND e = edit();
    subclass105(e);
    RedrawWindow(e, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r = clearbutton_rect(e);
    HDC dc = GetWindowDC(e);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // the middle of the cross is drawn, the square's corner is background
    bool dark = false;
    for (int dx = -1; dx <= 1 && !dark; dx++)
        for (int dy = -1; dy <= 1 && !dark; dy++) dark = GetPixel(dc, cx + dx, cy + dy) == RGB(0, 0, 0);
    EXPECT_TRUE(dark);
    EXPECT_NE(GetPixel(dc, r.left + 1, r.top + 1), RGB(0, 0, 0));
    ReleaseDC(e, dc);
}

}  // namespace
