// The clear button of edit controls on real windows: the square it takes
// from the client area, none while read-only or disabled, its hit test, its
// cross and the click that clears the text; the flat border that takes the
// place of a control's sunken edge while visual styles are on.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "controls/themes_win32.h"
#include "editor/editedges_win32.h"
#include "graphics/fonts_win32.h"
#include "winshell/winprops.h"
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

struct FlatEdgeCase {
    const char* what;
    DWORD style, exstyle;
};

TEST_F(EditorClearButton, TheFlatBorderIsOnePixelOnEverySideOnceWhileStylesAreOn) {
    if (!osversion) osversion_init();
    const int32_t keptstyles = visualstyles;
    const FlatEdgeCase cases[] = {
        {"a bordered edit", WS_BORDER, 0},
        {"a sunken edit", 0, WS_EX_CLIENTEDGE},
        {"both, with scroll bars", WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE, WS_EX_CLIENTEDGE},
    };
    for (const FlatEdgeCase& c : cases) {
        HWND e = CreateWindowExW(c.exstyle, L"EDIT", L"abc", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 200, 60, host,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(e, nullptr);
        const RECT before = [&] {
            RECT r;
            GetClientRect(e, &r);
            return r;
        }();
        // the edit control may have taken its border over (drawn in its client area)
        const LONG_PTR edges = GetWindowLongPtrW(e, GWL_STYLE) & WS_BORDER;
        const LONG_PTR sunken = GetWindowLongPtrW(e, GWL_EXSTYLE) & WS_EX_CLIENTEDGE;
        visualstyles = 0;
        flatedge_subclass(e);
        EXPECT_EQ(window_prop_get(e, PROP_FLATEDGE), 0) << c.what << ": nothing without visual styles";
        EXPECT_EQ(GetWindowLongPtrW(e, GWL_STYLE) & WS_BORDER, edges) << c.what;
        EXPECT_EQ(GetWindowLongPtrW(e, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, sunken) << c.what;
        RECT r;
        GetClientRect(e, &r);
        EXPECT_EQ(r.right, before.right) << c.what;
        visualstyles = 1;
        flatedge_subclass(e);
        flatedge_subclass(e);   // once
        EXPECT_NE(window_prop_get(e, PROP_FLATEDGE), 0) << c.what;
        EXPECT_EQ(GetWindowLongPtrW(e, GWL_STYLE) & WS_BORDER, 0) << c.what;
        EXPECT_EQ(GetWindowLongPtrW(e, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << c.what;
        const int bars = c.style & WS_VSCROLL ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        const int hbar = c.style & WS_HSCROLL ? GetSystemMetrics(SM_CYHSCROLL) : 0;
        GetClientRect(e, &r);
        EXPECT_EQ(r.right, 200 - 2 - bars) << c.what << ": one pixel less on every side";
        EXPECT_EQ(r.bottom, 60 - 2 - hbar) << c.what;
        POINT o{0, 0};
        ClientToScreen(e, &o);
        RECT wr;
        GetWindowRect(e, &wr);
        EXPECT_EQ(o.x - wr.left, 1) << c.what;
        EXPECT_EQ(o.y - wr.top, 1) << c.what;
        // painting with or without a theme, focused or not, leaves the text alone
        SendMessageW(e, FEM_FOCUS, 1, 0);
        RedrawWindow(e, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(text(e), L"abc") << c.what;
        DestroyWindow(e);
    }
    visualstyles = keptstyles;
}

TEST_F(EditorClearButton, TheClearButtonSitsInsideTheFlatBorder) {
    const int32_t keptstyles = visualstyles;
    if (!osversion) osversion_init();
    visualstyles = 1;
    HWND e = edit();
    flatedge_subclass(e);
    const LONG full = clientwidth(e), h = clientheight(e);
    EXPECT_EQ(h, 24) << "26 high less the border";
    subclass105(e);
    EXPECT_EQ(clientwidth(e), full - h);
    RECT r = clearbutton_rect(e);
    EXPECT_EQ(r.right, 199) << "its square ends inside the border";
    EXPECT_EQ(r.top, 1);
    DestroyWindow(e);
    visualstyles = keptstyles;
}

}  // namespace
