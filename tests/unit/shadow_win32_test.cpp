// Drop shadows beside a window in its parent and on the screen, moved with
// it; the screen overlay with composition off (the screen itself) and on
// (a transparent topmost window over the virtual screen, one at a time).
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/shadow_win32.h"
#include "guiwinfixture.h"
#include "winshell/winclass.h"
#include "winshell/winprops.h"

namespace {

using Shadows = GuiWindowFixture;

RECT placed(HWND s) {
    RECT r;
    GetWindowRect(s, &r);
    if (HWND p = GetParent(s); p && p != parentwindow) MapWindowPoints(nullptr, p, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(Shadows, StripsRunAlongTheRightAndBottomEdgesAndFollowTheWindow) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ('Size' 200 300)");
    run(U"'F.L'⎕WC'Label' 'note' (20 30) (40 50)");
    HWND form = windowof("F"), w = windowof("F.L");
    ASSERT_NE(w, nullptr);
    shadowcreate(w, form);
    HWND right = reinterpret_cast<HWND>(window_prop_get(w, WP_SHADOWRIGHT));
    HWND bottom = reinterpret_cast<HWND>(window_prop_get(w, WP_SHADOWBOTTOM));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(GetParent(right), form);
    EXPECT_FALSE(IsWindowVisible(right)) << "the caller shows them";
    EXPECT_EQ(GetWindowLongPtrW(right, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_NOPARENTNOTIFY),
              WS_EX_TOOLWINDOW | WS_EX_NOPARENTNOTIFY);
    RECT l = placed(w), r = placed(right), b = placed(bottom);
    EXPECT_EQ(r.left, l.right);
    EXPECT_EQ(r.top, l.top + 2);
    EXPECT_EQ(r.right, l.right + 2);
    EXPECT_EQ(r.bottom, l.bottom);
    EXPECT_EQ(b.left, l.left + 2);
    EXPECT_EQ(b.top, l.bottom);
    EXPECT_EQ(b.right, l.right + 2) << "the bottom strip covers the corner";
    EXPECT_EQ(b.bottom, l.bottom + 2);
    // strips made again replace the first ones
    shadowcreate(w, form);
    EXPECT_FALSE(IsWindow(right));
    right = reinterpret_cast<HWND>(window_prop_get(w, WP_SHADOWRIGHT));
    // moved: the strips follow
    MoveWindow(w, 100, 60, 30, 20, TRUE);
    shadowmove(w);
    r = placed(right);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 62);
    EXPECT_EQ(r.bottom, 80);
    // a strip is painted black
    LOGBRUSH lb{};
    GetObjectW(reinterpret_cast<HBRUSH>(GetClassLongPtrW(right, GCLP_HBRBACKGROUND)), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(lb.lbColor, RGB(0, 0, 0));
    window_prop_delete(w, WP_SHADOWRIGHT);
    window_prop_delete(w, WP_SHADOWBOTTOM);
    EXPECT_FALSE(IsWindow(right));
    // a window of the hidden parent window has its strips in screen coordinates
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 300, 200, 40, 30, parentwindow, nullptr, nullptr, nullptr);
    SetParent(top, parentwindow);
    shadowcreate(top, parentwindow);
    RECT tr;
    GetWindowRect(top, &tr);
    HWND tb = reinterpret_cast<HWND>(window_prop_get(top, WP_SHADOWBOTTOM));
    RECT sb;
    GetWindowRect(tb, &sb);
    RECT pc{};
    MapWindowPoints(parentwindow, nullptr, reinterpret_cast<POINT*>(&pc), 1);
    EXPECT_EQ(sb.left - pc.left, tr.left + 2);
    EXPECT_EQ(sb.top - pc.top, tr.bottom);
    window_prop_clear(top);
    DestroyWindow(top);
}

bool on() { return true; }
bool off() { return false; }

TEST_F(Shadows, TheOverlayIsTheScreenOrOneTransparentTopmostWindow) {
    overlay_composition = off;
    HDC screen = overlay_getdc();
    EXPECT_NE(screen, nullptr);
    EXPECT_EQ(overlay_window(), nullptr);
    EXPECT_NE(overlay_getdc(), nullptr) << "the screen may be had twice";
    overlay_releasedc(screen);
    overlay_composition = on;
    HDC dc = overlay_getdc();
    ASSERT_NE(dc, nullptr);
    HWND o = overlay_window();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(overlay_getdc(), nullptr) << "one overlay at a time";
    LONG_PTR ex = GetWindowLongPtrW(o, GWL_EXSTYLE);
    EXPECT_EQ(ex & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST),
              WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST);
    EXPECT_TRUE(IsWindowVisible(o));
    RECT r;
    GetWindowRect(o, &r);
    EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (GetLayeredWindowAttributes(o, &key, &alpha, &flags)) {
        EXPECT_EQ(key, COLORREF(0x808080));
        EXPECT_EQ(flags, DWORD(LWA_COLORKEY));
    }
    POINT origin;
    GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, GetSystemMetrics(SM_XVIRTUALSCREEN));
    overlay_releasedc(dc);
    EXPECT_FALSE(IsWindow(o));
    EXPECT_EQ(overlay_window(), nullptr);
    overlay_composition = dwm_composition;
}

}  // namespace
