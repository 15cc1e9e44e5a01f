// A real window's selection: its chain under property key 26, the rows a
// change invalidates, and the rectangle in screen coordinates.
#include <windows.h>

#include <gtest/gtest.h>

#include "session/selrec.h"
#include "winshell/winprops.h"
#include "winshell/winselrec.h"

namespace {

// The area the last WM_PAINT was asked to paint.
RECT painted;
LRESULT CALLBACK paintproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_PAINT) return DefWindowProcW(w, m, wp, lp);
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    painted = ps.rcPaint;
    EndPaint(w, &ps);
    return 0;
}

TEST(SelRecWindow, ChainUnderKey26AndItsRowsRepainted) {
    SelWindowServices saved = selsvc;
    winselrec_install();
    selsvc.cellsize = [](SelWindow, int32_t* cw, int32_t* ch) { *cw = 8, *ch = 16; };
    WNDCLASSW c{};
    c.lpfnWndProc = paintproc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"SelRecWindowTest";
    RegisterClassW(&c);
    HWND w = CreateWindowExW(0, L"SelRecWindowTest", L"", WS_POPUP | WS_VISIBLE, 40, 30, 320, 200, nullptr, nullptr,
                             c.hInstance, nullptr);
    ASSERT_NE(w, nullptr);
    UpdateWindow(w);

    selattach(w);
    auto* r = reinterpret_cast<SelectionRecord*>(window_prop_get(w, SEL_PROPKEY));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(selget(w), nullptr);   // attached empty

    selset(w, 2, 1, 4, 3, 0, true);
    EXPECT_EQ(selget(w), r);
    RECT u{};
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.top, 2 * 16);
    EXPECT_EQ(u.bottom, 5 * 16);
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.right, 320);
    ValidateRect(w, nullptr);

    int32_t left, top, right, bottom;
    ASSERT_EQ(selrect(w, &left, &top, &right, &bottom), 1);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(left, origin.x + 8);
    EXPECT_EQ(top, origin.y + 32);
    EXPECT_EQ(right, origin.x + 24);
    EXPECT_EQ(bottom, origin.y + 80);

    // A block repaints its rectangle at once.
    selset(w, 1, 2, 1, 2, 1, false);
    ValidateRect(w, nullptr);
    painted = {};
    selextend(w, 5 * 8 + 2, 3 * 16 + 2, true);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(painted.left, 2 * 8 - 1);
    EXPECT_EQ(painted.top, 1 * 16);
    EXPECT_EQ(painted.right, 6 * 8);
    EXPECT_EQ(painted.bottom, 4 * 16);

    seldetach(w);
    EXPECT_EQ(window_prop_get(w, SEL_PROPKEY), 0);
    EXPECT_EQ(selget(w), nullptr);
    DestroyWindow(w);
    selsvc = saved;
}

}   // namespace
