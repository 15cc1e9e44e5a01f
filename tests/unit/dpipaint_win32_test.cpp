// Under Wine: rectangles and windows fitted onto the monitor's work area,
// and windows painted through a memory bitmap (once, however deep the
// nesting), with their own procedure back when they go.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "guiwinsetup.h"
#include "tools/dpi_win32.h"

namespace {

RECT workarea() {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    return mi.rcWork;
}

int moves;

LRESULT CALLBACK countingproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_WINDOWPOSCHANGED && !(reinterpret_cast<WINDOWPOS*>(lp)->flags & SWP_NOMOVE)) moves++;
    return DefWindowProcW(w, msg, wp, lp);
}

HWND makewindow(const wchar_t* cls, WNDPROC proc, DWORD style, RECT r, HWND parent = nullptr) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    return CreateWindowExW(0, cls, L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(MonitorFit, WindowsOffTheWorkAreaComeBackOntoItAndOthersStay) {
    const RECT a = workarea();
    struct Case {
        const char* why;
        RECT start, want;
    } cases[] = {
        {"inside stays", {a.left + 100, a.top + 100, a.left + 400, a.top + 300},
         {a.left + 100, a.top + 100, a.left + 400, a.top + 300}},
        {"above and left of the area moves in", {a.left - 200, a.top - 100, a.left + 100, a.top + 100},
         {a.left, a.top, a.left + 300, a.top + 200}},
        {"past the right with no room above stays at its top", {a.right - 100, a.top + 100, a.right + 200, a.top + 300},
         {a.right - 300, a.top + 100, a.right, a.top + 300}},
        {"past the right goes up to end at its old top", {a.right - 100, a.top + 500, a.right + 200, a.top + 700},
         {a.right - 300, a.top + 300, a.right, a.top + 500}},
        {"past the bottom moves up by the excess", {a.left + 50, a.bottom - 50, a.left + 250, a.bottom + 100},
         {a.left + 50, a.bottom - 150, a.left + 250, a.bottom}},
    };
    for (const Case& c : cases) {
        HWND w = makewindow(L"QuorelFitTest", countingproc, WS_POPUP | WS_VISIBLE, c.start);
        ASSERT_NE(w, nullptr);
        moves = 0;
        keeponmonitor(w);
        RECT got;
        GetWindowRect(w, &got);
        EXPECT_TRUE(EqualRect(&got, &c.want)) << c.why << ": " << got.left << "," << got.top << " " << got.right
                                              << "," << got.bottom;
        EXPECT_EQ(moves, EqualRect(&c.start, &c.want) ? 0 : 1) << c.why << ": moved only when it must";
        DestroyWindow(w);
    }
    // a child window is its parent's business
    HWND parent = makewindow(L"QuorelFitTest", countingproc, WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND child = makewindow(L"QuorelFitTest", countingproc, WS_CHILD | WS_VISIBLE, {-50, -50, 50, 50}, parent);
    keeponmonitor(child);
    RECT cr;
    GetWindowRect(child, &cr);
    EXPECT_EQ(cr.left, -50);
    DestroyWindow(parent);
    // a rectangle anchored at a point near the bottom-right corner goes
    // beside the point: above it, or the gap below it without room above
    RECT tip{a.right - 50, a.bottom - 20, a.right + 150, a.bottom + 30};
    fitonmonitor(POINT{a.right - 50, a.bottom - 20}, &tip, 7);
    EXPECT_EQ(tip.left, a.right - 200);
    EXPECT_EQ(tip.bottom, a.bottom - 20);
    RECT tall{a.right - 50, a.top + 10, a.right + 150, a.top + 60};
    fitonmonitor(POINT{a.right - 50, a.top + 10}, &tall, 7);
    EXPECT_EQ(tall.top, a.top + 17);
    EXPECT_EQ(tall.bottom - tall.top, 50);
}

// ---- double buffering ------------------------------------------------------------------

struct Painted {
    int paints, prints, erases;
    WNDPROC atdestroy;
};
Painted outer, inner;
HWND innerwindow;

Painted& countsof(HWND w) { return w == innerwindow ? inner : outer; }

// Paints red on WM_PAINT and blue on WM_PRINTCLIENT, so that the pixels
// tell which way the picture came; the outer window updates the inner one
// from within its printing.
LRESULT CALLBACK paintproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    Painted& p = countsof(w);
    switch (msg) {
    case WM_PAINT: {
        p.paints++;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r;
        GetClientRect(w, &r);
        HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        p.prints++;
        RECT r;
        GetClientRect(w, &r);
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(reinterpret_cast<HDC>(wp), &r, b);
        DeleteObject(b);
        if (w != innerwindow && innerwindow) {
            InvalidateRect(innerwindow, nullptr, TRUE);
            UpdateWindow(innerwindow);
        }
        return 0;
    }
    case WM_ERASEBKGND: p.erases++; break;
    case WM_DESTROY: p.atdestroy = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)); break;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

COLORREF pixelof(HWND w, int x, int y) {
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}

TEST(DoubleBuffer, PaintsOnceThroughPrintingAndNestedWindowsPaintDirectly) {
    outer = inner = {};
    innerwindow = nullptr;
    HWND w = makewindow(L"QuorelBufferTest", paintproc, WS_POPUP | WS_VISIBLE, {100, 100, 300, 250});
    HWND x = makewindow(L"QuorelBufferTest", paintproc, WS_POPUP | WS_VISIBLE, {400, 100, 500, 200});
    ASSERT_TRUE(w && x);
    UpdateWindow(w);
    UpdateWindow(x);
    ASSERT_EQ(pixelof(w, 10, 10), RGB(255, 0, 0)) << "its own painting first";
    dblbuffer_subclass(w);
    dblbuffer_subclass(w);  // a second time changes nothing
    dblbuffer_subclass(x);
    outer = inner = {};
    innerwindow = x;
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    EXPECT_EQ(outer.paints, 0) << "the paint goes through the buffer";
    EXPECT_EQ(outer.prints, 1);
    EXPECT_EQ(pixelof(w, 10, 10), RGB(0, 0, 255)) << "the printed picture was copied in";
    EXPECT_EQ(pixelof(w, 199, 149), RGB(0, 0, 255)) << "all of it";
    EXPECT_EQ(inner.paints, 1) << "painted inside another buffered paint: straight away";
    EXPECT_EQ(inner.prints, 0);
    if (HasFailure()) win_saveimage(w, "dblbuffer.bmp", true);
    // no erasing of its own outside a buffered paint
    int erased = outer.erases;
    HDC dc = GetDC(w);
    EXPECT_EQ(SendMessageW(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(w, dc);
    EXPECT_EQ(outer.erases, erased);
    innerwindow = nullptr;
    DestroyWindow(w);
    EXPECT_EQ(outer.atdestroy, paintproc) << "its own procedure is back when it goes";
    DestroyWindow(x);
}

TEST(DoubleBuffer, AListControlPaintsItsOwnPictureThroughTheBuffer) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | WS_VISIBLE | LVS_REPORT, 100, 300, 200, 120,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(list, nullptr);
    SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(0, 160, 0));
    dblbuffer_subclass(list);
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    EXPECT_EQ(pixelof(list, 100, 100), RGB(0, 160, 0));
    if (HasFailure()) win_saveimage(list, "dblbufferlist.bmp", true);
    DestroyWindow(list);
}

}  // namespace
