// Tip windows: a TipField's text placed below the pointer, painted in its
// colours and font, hidden by any key or button, the button handed on to
// the window under the pointer.
#include "controls/tipwin_win32.h"

#include <cwchar>
#include <iterator>

#include "graphics/fonts_win32.h"
#include "graphics/grafxwin32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistatus.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/wincursor.h"
#include "winshell/winmouse.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

// The tip's owner is set with WM_USER and read back with WM_USER + 1; it is
// kept under its own window property key.
constexpr UINT TIP_SETOWNER = WM_USER, TIP_GETOWNER = WM_USER + 1;
constexpr int32_t WP_TIPOWNER = 104;
// How far below the pointer a tip starts.
constexpr int TIP_BELOW = 16;
// The tip window shown now (null when none is).
HWND shown;

// TipField t's text: its UTF-16 characters, null when there are none.  The
// pointer is into the heap: use it before anything is allocated.
const wchar_t* tiptext(int32_t t) {
    W* o = guiobj_at(t);
    W v = o ? o[GO_SLOT] : 0;
    if (!isref(v) || ptype(P(v)) != ET_WCHAR16 || pocketcount(P(v)) < 2) return nullptr;
    auto* s = static_cast<const wchar_t*>(pdata(P(v)));
    return s[0] ? s : nullptr;
}

// One blank's size in the font selected into dc.
SIZE blank(HDC dc) {
    SIZE b{};
    GetTextExtentPoint32W(dc, L" ", 1, &b);
    return b;
}

// The form of window w: its top-level window.
HWND formof(HWND w) { return w ? GetAncestor(w, GA_ROOT) : nullptr; }

// A button of the tip: the tip goes, the same message goes to the window
// holding the mouse, else to the window under the pointer (of this thread).
void passbutton(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
    ClientToScreen(w, &p);
    ShowWindow(w, SW_HIDE);
    HWND target = GetCapture();
    if (!target || target == w) target = WindowFromPoint(p);
    if (!target || target == w || GetWindowThreadProcessId(target, nullptr) != GetCurrentThreadId()) return;
    ScreenToClient(target, &p);
    SendMessageW(target, m, wp, MAKELPARAM(p.x, p.y));
}

// The tip's text painted over its background, one blank in from the left.
void painttip(HWND w, int32_t n, HDC dc) {
    RECT box;
    GetClientRect(w, &box);
    HBRUSH b = objbrush(n);
    FillRect(dc, &box, b ? b : GetSysColorBrush(COLOR_INFOBK));
    if (b) DeleteObject(b);
    const wchar_t* text = tiptext(n);
    if (!text) return;
    HGDIOBJ font = SelectObject(dc, objfont(n));
    COLORREF colour = SetTextColor(dc, objforeground(n, GetSysColor(COLOR_INFOTEXT)));
    int mode = SetBkMode(dc, TRANSPARENT);
    box.left += blank(dc).cx;
    DrawTextW(dc, text, -1, &box, DT_NOCLIP);
    SetBkMode(dc, mode);
    SetTextColor(dc, colour);
    SelectObject(dc, font);
}

}  // namespace

void tip_ontowork(RECT* r, POINT p) {
    MONITORINFO mi{sizeof mi, {}, {}, 0};
    GetMonitorInfoW(MonitorFromPoint(POINT{r->left, r->top}, MONITOR_DEFAULTTONEAREST), &mi);
    const RECT& a = mi.rcWork;
    int w = r->right - r->left, h = r->bottom - r->top;
    if (r->bottom > a.bottom) OffsetRect(r, 0, p.y - h - r->top);
    if (r->right > a.right) OffsetRect(r, a.right - r->right, 0);
    if (r->left < a.left) OffsetRect(r, a.left - r->left, 0);
    if (r->top < a.top) OffsetRect(r, 0, a.top - r->top);
    r->right = r->left + w;
    r->bottom = r->top + h;
}

void tip_show(int32_t t, bool show, HWND owner) {
    HWND w = win_ofobject(t);
    if (!w) return;
    if (!show) {
        if (IsWindowVisible(w)) ShowWindow(w, SW_HIDE);
        return;
    }
    const wchar_t* text = tiptext(t);
    if (!text) return;
    HDC dc = GetDC(nullptr);
    HGDIOBJ was = SelectObject(dc, objfont(t));
    RECT m{0, 0, 0x7FFF, 0x7FFF};
    DrawTextW(dc, text, -1, &m, DT_CALCRECT);
    SIZE b = blank(dc);
    SelectObject(dc, was);
    ReleaseDC(nullptr, dc);
    POINT p;
    GetCursorPos(&p);
    RECT r{p.x - b.cx, p.y + TIP_BELOW, p.x + m.right + b.cx, p.y + TIP_BELOW + m.bottom + b.cy / 4};
    tip_ontowork(&r, p);
    SendMessageW(w, TIP_SETOWNER, reinterpret_cast<WPARAM>(owner), 0);
    SetWindowPos(w, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
}

void tip_hover(int32_t n, HWND w) {
    if (shown && IsWindow(shown)) ShowWindow(shown, SW_HIDE);
    if (int32_t t = gui_settiptext(n)) tip_show(t, true, w);
}

bool istipwindow(HWND w) {
    wchar_t name[128];
    return w && GetClassNameW(w, name, int(std::size(name))) && !std::wcscmp(name, classname(L"QuorelTip"));
}

LRESULT CALLBACK tipwndproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    int32_t n = win_objectof(w);
    switch (m) {
    case WM_ERASEBKGND:
        if (!n) break;
        painttip(w, n, reinterpret_cast<HDC>(wp));
        return 1;
    case WM_PAINT:
        if (n && grafx_paintwindow(n, w)) return 1;
        break;
    case WM_SHOWWINDOW:
        if (wp) {
            shown = w;
            // the cursor of the tip or of its nearest ancestor that has one, else the arrow
            HCURSOR c = nullptr;
            for (int32_t k = n; k && !c; k = k == 1 ? 0 : guiparent(k)) c = win_cursor(k, HTCLIENT);
            SetCursor(c ? c : LoadCursorW(nullptr, IDC_ARROW));
        } else if (shown == w) {
            shown = nullptr;
        }
        break;
    case WM_SETCURSOR:
        if (HCURSOR c = n ? win_cursor(n, int16_t(LOWORD(lp))) : nullptr) {
            SetCursor(c);
            return 1;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        ShowWindow(w, SW_HIDE);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        // the owner's form first becomes the active one
        HWND form = formof(reinterpret_cast<HWND>(SendMessageW(w, TIP_GETOWNER, 0, 0)));
        if (form && form != GetActiveWindow()) {
            if (GetWindowLongPtrW(form, GWL_STYLE) & WS_CHILD) SendMessageW(form, WM_CHILDACTIVATE, 0, 0);
            else SetActiveWindow(form);
        }
        passbutton(w, m, wp, lp);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        passbutton(w, m, wp, lp);
        return 0;
    case TIP_SETOWNER:
        // a window handle: taken only from this thread's own calls
        if (privatemessageallowed()) window_prop_set(w, WP_TIPOWNER, intptr_t(wp), nullptr);
        return 0;
    case TIP_GETOWNER: return window_prop_get(w, WP_TIPOWNER);
    case WM_GUILEFT: {
        // the pointer left the tip for another window than the tip's owner:
        // the owner hears of it as though it had left it (a record pointer:
        // only from this thread's own calls)
        auto owner = reinterpret_cast<HWND>(window_prop_get(w, WP_TIPOWNER));
        if (!privatemessageallowed() || !lp || !owner || !IsWindow(owner)) return 0;
        HWND entered = reinterpret_cast<const MouseCrossing*>(lp)->other;
        return entered != w && entered != owner ? SendMessageW(owner, m, wp, lp) : 0;
    }
    case WM_DESTROY:
        if (shown == w) shown = nullptr;
        window_prop_clear(w);
        break;
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}
