// The SM object's window.
#include "winshell/winsmwin.h"

#include <windowsx.h>

#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "tools/guitools_win32.h"
#include "winshell/winapp.h"
#include "winshell/wincells.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winformproc.h"
#include "winshell/wininput.h"
#include "winshell/winmouse.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winsizing.h"
#include "winshell/winsmscreen.h"

namespace {

enum Event : int { EV_MOUSEDOWN = 1, EV_MOUSEUP = 2, EV_MOUSEDBLCLICK = 5, EV_MOUSEENTER = 6, EV_MOUSELEAVE = 7 };
constexpr UINT PM_ENTERED = 2176, PM_LEFT = 2177, PM_BLACKEN = 1025;

// One SM object's screen at a time: its window.
HWND innerwindow;

int shiftof(WPARAM wp) { return (wp & MK_SHIFT ? 1 : 0) | (wp & MK_CONTROL ? 2 : 0); }

void fitinner(HWND w) {
    if (!innerwindow) return;
    RECT c;
    GetClientRect(w, &c);
    RECT r = sm_fitcells(c.right, c.bottom, sm_cellsize(innerwindow));
    SetWindowPos(innerwindow, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A mouse button's event, with the message, its buttons and shift, and the point.
void mousepost(int ev, int32_t n, UINT m, WPARAM wp, LPARAM lp) {
    gui_postevent(ev, n, shiftof(wp), m, GET_Y_LPARAM(lp), GET_X_LPARAM(lp), int64_t(wp), nullptr);
}

}  // namespace

HWND smscreenwindow;

RECT sm_fitcells(int width, int height, SIZE cell) {
    int cw = cell.cx > 0 ? cell.cx : 1, ch = cell.cy > 0 ? cell.cy : 1;
    int w = width - width % cw, h = height - height % ch;
    if (w < cw) w = cw;
    if (h < ch) h = ch;
    int x = (width % cw) / 2, y = (height % ch) / 2;
    return {x, y, x + w, y + h};
}

SIZE sm_cellsize(HWND w) {
    // the screen's own window has the caption font's cells, measured once
    // with the fonts; any other the shell's
    smfont();
    if (w && w != smscreenwindow) return {aplcell.width, aplcell.height};
    return {captionmetrics.tmMaxCharWidth, captionmetrics.tmHeight + captionmetrics.tmExternalLeading};
}

HWND sm_innerwindow() { return innerwindow; }

int32_t smobject() {
    if (!smscreenwindow || !IsWindow(smscreenwindow) || !(GetWindowLongPtrW(smscreenwindow, GWL_STYLE) & WS_CHILD)) return 0;
    return win_objectof(GetParent(smscreenwindow));
}

LRESULT CALLBACK smobjproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCCREATE) win_bindcreating(w);
    int32_t n = win_objectof(w);
    if (m != WM_NCDESTROY) {
        bool done = false;
        LRESULT r = wininput_message(w, n, m, wp, lp, &done);
        if (done) return r;
    }
    borderstrip_follow(n, w, m, lp);
    switch (m) {
    case WM_NCPAINT: {
        LRESULT r = DefWindowProcW(w, m, wp, lp);
        drawownborder(n, w);
        return r;
    }
    case WM_NCDESTROY: win_unbind(w); break;
    case WM_CREATE: {
        RECT c;
        GetClientRect(w, &c);
        innerwindow = smscreenwindow = CreateWindowExW(0, classname(L"QuorelSM"), L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                                     c.right, c.bottom, w, reinterpret_cast<HMENU>(1),
                                                     shellinstance, nullptr);
        fitinner(w);
        break;
    }
    case WM_DESTROY:
        if (innerwindow && GetParent(innerwindow) == w) {
            DestroyWindow(innerwindow);
            if (smscreenwindow == innerwindow) smscreenwindow = nullptr;
            innerwindow = nullptr;
        }
        break;
    case WM_SIZE:
        invalidatewin(w, nullptr, true);
        if (!win_programgeometry && innerwindow) {
            SendMessageW(w, PM_SMFIT, 0, 0);
            if (n && guiobj_at(n)) gui_recalcgeom(n);
        }
        break;
    case WM_ERASEBKGND: {
        RECT box;
        GetClientRect(w, &box);
        if (n) paintobjback(n, reinterpret_cast<HDC>(wp), box);
        else FillRect(reinterpret_cast<HDC>(wp), &box, GetSysColorBrush(COLOR_WINDOW));
        window_prop_delete(w, WP_ERASE);
        return 0;
    }
    case WM_SETCURSOR:
        if (gui_setcursor(n, int16_t(LOWORD(lp)))) return 1;
        break;
    case WM_MOUSEACTIVATE:
    case WM_SETFOCUS:
    case 2145:
        if (innerwindow) SetFocus(innerwindow);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // keys reach the screen as its own
        if (innerwindow) SendMessageW(innerwindow, m, wp, lp);
        return 0;
    case 2148:
    case 2150:
        if (innerwindow) SendMessageW(innerwindow, gui_msgxlate(m), wp, lp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (n) mousepost(EV_MOUSEDOWN, n, m, wp, lp);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (n) mousepost(EV_MOUSEUP, n, m, wp, lp);
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (n) mousepost(EV_MOUSEDBLCLICK, n, m, wp, lp);
        break;
    case PM_BLACKEN:
        if (innerwindow) {
            RECT c;
            GetClientRect(innerwindow, &c);
            HDC dc = GetDC(innerwindow);
            FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            ReleaseDC(innerwindow, dc);
        }
        break;
    case PM_SETGEOMETRY:
        // the rectangle comes by pointer: only from this thread's own calls
        if (privatemessageallowed() && win_programgeometry && lp) {
            const RECT& to = *reinterpret_cast<const RECT*>(lp);
            MoveWindow(w, to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
        }
        SendMessageW(w, PM_SMFIT, 0, 0);
        return 0;
    case PM_SMFIT:
        fitinner(w);
        return 0;
    case PM_ENTERED:
    case PM_LEFT:
        // the other window comes by pointer: only from this thread's own calls; a
        // crossing from or to the object's own window stays inside the object
        if (n && privatemessageallowed() && reinterpret_cast<const MouseCrossing*>(lp)->other != GetParent(w))
            gui_postevent(m == PM_ENTERED ? EV_MOUSEENTER : EV_MOUSELEAVE, n, 0, 0, 0, 0, 0, nullptr);
        return 1;
    case WM_CONTEXTMENU: return 1;
    case PM_OBJECT: return n;
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}
