// The flat border of controls and the clear button of edit controls.
#include "editor/editedges_win32.h"

#include <windowsx.h>

#include "controls/themes_win32.h"
#include "graphics/fonts_win32.h"
#include "tools/dpi.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

// ---- the flat border ---------------------------------------------------------------------------

WNDPROC flatprevious(HWND w) { return reinterpret_cast<WNDPROC>(window_prop_get(w, PROP_FLATEDGE)); }

bool themedsystem() { return visualstyles && osversion >= 0x60000; }

// The pointer over the control or a window related to it (its child or its ancestor).
bool pointerover(HWND w) {
    POINT p;
    if (!GetCursorPos(&p)) return false;
    HWND at = WindowFromPoint(p);
    return at && (at == w || IsChild(w, at) || IsChild(at, w));
}

// The client rectangle in window coordinates.
RECT clientinwindow(HWND w) {
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&cr), 2);
    OffsetRect(&cr, -wr.left, -wr.top);
    return cr;
}

void paintedge(HWND w, bool focused) {
    HDC dc = GetWindowDC(w);
    if (!dc) return;
    RECT all;
    GetWindowRect(w, &all);
    OffsetRect(&all, -all.left, -all.top);
    const RECT client = clientinwindow(w);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    themeeditborder_draw(w, dc, &all, pointerover(w), focused);
    const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        RECT corner{client.right, client.bottom, all.right - 1, all.bottom - 1};
        FrameRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseDC(w, dc);
}

LRESULT CALLBACK flatproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC old = flatprevious(w);
    if (!old) return DefWindowProcW(w, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        window_prop_delete(w, PROP_FLATEDGE);
        return CallWindowProcW(old, w, msg, wp, lp);
    }
    if (!themedsystem()) return CallWindowProcW(old, w, msg, wp, lp);
    switch (msg) {
    case WM_NCCALCSIZE: {
        LRESULT r = CallWindowProcW(old, w, msg, wp, lp);
        RECT& c = wp ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : *reinterpret_cast<RECT*>(lp);
        InflateRect(&c, -1, -1);
        return wp ? 0 : r;
    }
    case WM_NCPAINT: {
        LRESULT r = CallWindowProcW(old, w, msg, wp, lp);
        paintedge(w, GetFocus() == w);
        return r;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        LRESULT r = CallWindowProcW(old, w, msg, wp, lp);
        paintedge(w, msg == WM_SETFOCUS);
        return r;
    }
    case FEM_FOCUS: paintedge(w, wp != 0); return 0;
    default: return CallWindowProcW(old, w, msg, wp, lp);
    }
}

// ---- the clear button --------------------------------------------------------------------------

// The pointer over the button, and the left button down on it.
HWND hot;
bool pressed;

bool shows(HWND w) {
    return IsWindowEnabled(w) && !(GetWindowLongPtrW(w, GWL_STYLE) & ES_READONLY);
}

WNDPROC previous(HWND w) { return reinterpret_cast<WNDPROC>(window_prop_get(w, PROP_CLEARBUTTON)); }

// The square at the right of a client rectangle c (window coordinates); empty
// when the client is not wider than high.
RECT square(const RECT& c) {
    const LONG h = c.bottom - c.top;
    if (c.right - c.left <= h) return RECT{};
    return RECT{c.right - h, c.top, c.right, c.bottom};
}

// The client area in window coordinates as it was before the square was
// taken from it: its right edge as far from the window's as its left edge
// is from the window's left.
RECT fullclient(HWND w) {
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    const LONG left = o.x - wr.left, top = o.y - wr.top;
    return RECT{left, top, (wr.right - wr.left) - left, top + cr.bottom};
}

void paint(HWND w) {
    RECT r = clearbutton_rect(w);
    if (IsRectEmpty(&r)) return;
    HDC dc = GetWindowDC(w);
    if (hot == w) {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    } else {
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(GetParent(w), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(w)));
        FillRect(dc, &r, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // a cross in a square of 14 pixels, inset by 4
    const int side = dpi_scale(14), inset = dpi_scale(4);
    const int x = r.left + (r.right - r.left - side) / 2 + inset, y = r.top + (r.bottom - r.top - side) / 2 + inset;
    const int n = side - 2 * inset;
    HGDIOBJ was = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + n, y + n);
    MoveToEx(dc, x + n - 1, y, nullptr);
    LineTo(dc, x - 1, y + n);
    SelectObject(dc, was);
    ReleaseDC(w, dc);
}

void repaint(HWND w) {
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
}

bool insquare(HWND w, LPARAM lp) {
    RECT wr, r = clearbutton_rect(w);
    GetWindowRect(w, &wr);
    POINT p{GET_X_LPARAM(lp) - wr.left, GET_Y_LPARAM(lp) - wr.top};
    return PtInRect(&r, p);
}

LRESULT CALLBACK clearproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC old = previous(w);
    switch (msg) {
    case WM_NCCALCSIZE: {
        LRESULT r = CallWindowProcW(old, w, msg, wp, lp);
        if (shows(w)) {
            RECT& c = wp ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : *reinterpret_cast<RECT*>(lp);
            RECT s = square(c);
            if (!IsRectEmpty(&s)) c.right = s.left;
        }
        return r;
    }
    case WM_NCHITTEST:
        if (shows(w) && insquare(w, lp)) return HTBORDER;
        break;
    case WM_NCPAINT: {
        LRESULT r = CallWindowProcW(old, w, msg, wp, lp);
        paint(w);
        return r;
    }
    case WM_NCMOUSEMOVE:
        if (hot != w && shows(w) && insquare(w, lp) && !(GetKeyState(VK_LBUTTON) & 0x8000)) {
            hot = w;
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE | TME_NONCLIENT, w, 0};
            TrackMouseEvent(&t);
            repaint(w);
        }
        break;
    case WM_NCMOUSELEAVE:
        if (hot == w) {
            hot = nullptr;
            pressed = false;
            repaint(w);
        }
        break;
    case WM_NCLBUTTONDOWN:
        if (shows(w) && insquare(w, lp)) {
            pressed = true;
            repaint(w);
            return 0;
        }
        break;
    case WM_NCLBUTTONUP:
        if (pressed && insquare(w, lp)) {
            pressed = false;
            SendMessageW(w, EM_SETSEL, 0, -1);
            SendMessageW(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
            repaint(w);
            return 0;
        }
        pressed = false;
        break;
    case WM_ENABLE:
    case EM_SETREADONLY: {
        // the square comes and goes with the state
        LRESULT r = CallWindowProcW(old, w, msg, wp, lp);
        win_framechanged(w);
        return r;
    }
    case WM_NCDESTROY:
        if (hot == w) hot = nullptr;
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        window_prop_delete(w, PROP_CLEARBUTTON);
        return CallWindowProcW(old, w, msg, wp, lp);
    default: break;
    }
    return CallWindowProcW(old, w, msg, wp, lp);
}

}  // namespace

void flatedge_subclass(HWND w) {
    if (!w || !visualstyles || flatprevious(w)) return;
    SetWindowLongPtrW(w, GWL_EXSTYLE, GetWindowLongPtrW(w, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_CLIENTEDGE));
    SetWindowLongPtrW(w, GWL_STYLE, GetWindowLongPtrW(w, GWL_STYLE) & ~LONG_PTR(WS_BORDER));
    window_prop_set(w, PROP_FLATEDGE, GetWindowLongPtrW(w, GWLP_WNDPROC), nullptr);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(flatproc));
    win_framechanged(w);
}

RECT clearbutton_rect(HWND w) {
    if (!w || !previous(w) || !shows(w)) return RECT{};
    return square(fullclient(w));
}

void subclass105(HWND w) {
    if (!w || previous(w)) return;
    auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    window_prop_set(w, PROP_CLEARBUTTON, reinterpret_cast<intptr_t>(old), nullptr);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(clearproc));
    win_framechanged(w);
}
