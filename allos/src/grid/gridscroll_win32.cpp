// The Grid's scroll bars written with SetScrollInfo, only when a value
// differs from what the bar shows, so that the many recomputations cause
// no flicker and no size messages.
#include "grid/gridscroll_win32.h"

#include "grid/gridlayout.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridscroll.h"
#include "winshell/winutil.h"

namespace {

bool bars(int32_t n, bool* hbar, bool* vbar, int32_t* hsize, int32_t* vsize) {
    HWND w = win_ofobject(n);
    if (!w) return false;
    LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
    *hbar = style & WS_HSCROLL;
    *vbar = style & WS_VSCROLL;
    *hsize = GetSystemMetrics(SM_CYHSCROLL);
    *vsize = GetSystemMetrics(SM_CXVSCROLL);
    return true;
}

void writebar(int32_t n, bool horz, int mask, int32_t max, int32_t page, int32_t pos) {
    HWND w = win_ofobject(n);
    if (!w) return;
    int bar = horz ? SB_HORZ : SB_VERT;
    SCROLLINFO want{sizeof want, UINT(mask), 0, max, UINT(page), pos, 0};
    SCROLLINFO now{sizeof now, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    bool known = GetScrollInfo(w, bar, &now);
    if (known && now.nMin == want.nMin && now.nMax == want.nMax && now.nPage == want.nPage && now.nPos == want.nPos)
        return;
    SetScrollInfo(w, bar, &want, TRUE);
}

void grid_dropscrollbar(int32_t n, bool horz) {
    HWND w = win_ofobject(n);
    if (!w) return;
    int bar = horz ? SB_HORZ : SB_VERT, lo = 0, hi = 0;
    GetScrollRange(w, bar, &lo, &hi);
    // a thumb drag in progress ends before its bar goes
    if (lo != hi && grid_scrollbardrag(w)) SendMessageW(w, WM_CANCELMODE, 0, 0);
    SetScrollRange(w, bar, 0, 0, FALSE);
}

void scroll(int32_t n, int32_t dx, int32_t dy, const PixRect* r) {
    HWND w = win_ofobject(n);
    if (!w) return;
    RECT rc{r->left, r->top, r->right, r->bottom};
    ScrollWindow(w, dx, dy, &rc, &rc);
}

void invalidateunlocked(int32_t n, int parts, const PixRect* r) {
    HWND w = win_ofobject(n);
    if (!w) return;
    RECT c;
    GetClientRect(w, &c);
    HRGN rest = CreateRectRgnIndirect(&c);
    if (!rest) {
        InvalidateRect(w, nullptr, FALSE);
        return;
    }
    grid_lockregion(n, parts, true, [](const PixRect& k, void* data) {
        HRGN* from = static_cast<HRGN*>(data);
        if (HRGN cut = CreateRectRgn(k.left, k.top, k.right, k.bottom)) {
            CombineRgn(*from, *from, cut, RGN_DIFF);
            DeleteObject(cut);
        }
    }, &rest);
    RECT box;
    if (GetRgnBox(rest, &box) == NULLREGION) {
        const RECT rc{r->left, r->top, r->right, r->bottom};
        InvalidateRect(w, &rc, FALSE);
    } else {
        InvalidateRgn(w, rest, FALSE);
    }
    DeleteObject(rest);
}

}  // namespace

int grid_scrollbardrag(HWND w) {
    if (!(GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000)) return 0;
    POINT p;
    if (!GetCursorPos(&p)) return 0;
    LRESULT hit = SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    return hit == HTHSCROLL ? 2 : hit == HTVSCROLL ? 1 : 0;
}

void gridscroll_install() { gridwin = GridWindowOps{bars, writebar, grid_dropscrollbar, grid_invalidate, invalidateunlocked, scroll, grid_update}; }
