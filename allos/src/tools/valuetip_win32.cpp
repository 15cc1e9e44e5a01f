// Value tips' timer, the tip's life over the hovered window and its close.
#include "tools/valuetip_win32.h"

#include <iterator>

#include "appshell/schemes.h"
#include "editor/tipname.h"
#include "memory/fatal.h"
#include "session/config.h"
#include "session/selrec.h"
#include "state/settings.h"
#include "tools/complist_win32.h"
#include "tools/dpi_win32.h"
#include "tools/valuetip.h"
#include "winshell/winapp.h"

namespace {

TipCell cellat(HWND w, int x, int y);

// The name token under the point, where the window's names are.
bool nameat(HWND w, POINT p, TipName* out) {
    const TipCell c = cellat(w, p.x, p.y);
    out->editing = 0;
    return tipname_at(w, c.col, c.row, out->text, int32_t(std::size(out->text)), &out->nameclass);
}

}  // namespace

ValueTipServices valuetipsvc = {
    nameat,
    [](HWND, const TipName*) -> HWND { return nullptr; },
    [](HWND) {},
};

namespace {

// The program's message that offers a keyboard command up the window chain.
constexpr UINT OFFERCOMMAND = 2250;

struct TipState {
    HWND armed;         // the window whose timer runs
    POINT last;         // where the last check found the cursor
    TipCell cell;       // the cell of the name the tip shows
    HWND tip;           // the open tip
    HWND hovered;       // the window under it, with its procedure replaced
    WNDPROC ownproc;
    HHOOK hook;
    bool cursorhidden;
} tips;

void cursor(bool show) {
    if (show == !tips.cursorhidden) return;
    ShowCursor(show);
    tips.cursorhidden = !show;
}

TipCell cellat(HWND w, int x, int y) {
    int32_t cw, lh;
    selcellsize(w, &cw, &lh);
    return valuetip_cell(x, y, cw, lh);
}

bool insidetip(HWND under) {
    HWND frame = tips.tip ? GetAncestor(tips.tip, GA_ROOT) : nullptr;
    return frame && under && (under == frame || IsChild(frame, under));
}

LRESULT CALLBACK keyhook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION) valuetip_close();
    return CallNextHookEx(nullptr, code, wp, lp);
}

// A press on a scroll bar under the pointer goes to it, the capture kept.
bool scrollbarpress(POINT screen) {
    HWND under = WindowFromPoint(screen);
    if (!under) return false;
    LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit != HTHSCROLL && hit != HTVSCROLL) return false;
    HWND w = tips.hovered;
    ReleaseCapture();
    SendMessageW(under, WM_NCLBUTTONDOWN, WPARAM(hit), MAKELPARAM(screen.x, screen.y));
    if (tips.tip) SetCapture(w);
    return true;
}

LRESULT CALLBACK hoverproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    WNDPROC own = tips.ownproc;
    switch (m) {
    case WM_MOUSEMOVE: {
        TipCell c = cellat(w, short(LOWORD(lp)), short(HIWORD(lp)));
        if (c == tips.cell) return 0;
        cursor(true);
        POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
        ClientToScreen(w, &p);
        if (!insidetip(WindowFromPoint(p))) valuetip_close();
        return 0;
    }
    case WM_LBUTTONDOWN: {
        POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
        ClientToScreen(w, &p);
        if (scrollbarpress(p)) return 0;
        valuetip_close();
        if (WindowFromPoint(p) != w) return 0;
        break;
    }
    case WM_MOUSEWHEEL:
        if (tips.tip) return SendMessageW(tips.tip, m, wp, lp);
        break;
    case WM_KILLFOCUS:
    case OFFERCOMMAND: valuetip_close(); break;
    case WM_NCDESTROY:
        // the hovered window goes while the tip shows: its own procedure back first
        SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(own));
        tips.hovered = nullptr;
        valuetip_close();
        break;
    default:
        if ((m >= WM_LBUTTONUP && m <= WM_MBUTTONDBLCLK) || (m >= WM_XBUTTONDOWN && m <= WM_MOUSEHWHEEL))
            valuetip_close();
        break;
    }
    return CallWindowProcW(own, w, m, wp, lp);
}

void CALLBACK expired(HWND w, UINT, UINT_PTR, DWORD) { valuetip_timer(w); }

// The tip's frame at the mouse, kept on the monitor, its size its own.
void place(HWND frame) {
    POINT at;
    GetCursorPos(&at);
    RECT f;
    GetWindowRect(frame, &f);
    RECT r{at.x, at.y, at.x + (f.right - f.left) + 2, at.y + (f.bottom - f.top) + 2};
    fitonmonitor(at, &r, 0);
    SetWindowPos(frame, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void show(HWND w, const TipName* name) {
    HWND tip = valuetipsvc.open(w, name);
    if (!tip) return;
    HWND focus = GetFocus();
    tips.tip = tip;
    tips.hovered = w;
    SetCapture(w);
    tips.ownproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(hoverproc)));
    HWND frame = GetAncestor(tip, GA_ROOT);
    place(frame);
    // the tip's own colours over the development windows' while it shows
    char16_t scheme[64];
    bool recoloured = setting_buf(u"ValueTips\\ColorScheme", u"", scheme, 64, SET_USUAL) > 1 &&
                      scheme_load(scheme, &editorcolours) > 0;
    ShowWindow(frame, SW_SHOWNA);
    SendMessageW(w, CLM_SHOW, 0, 0);
    cursor(false);
    tips.hook = SetWindowsHookExW(WH_KEYBOARD, keyhook, nullptr, GetCurrentThreadId());
    while (tips.tip) pumpmessage(nullptr);
    if (tips.hook) UnhookWindowsHookEx(tips.hook);
    tips.hook = nullptr;
    if (recoloured) colours_load();
    cursor(true);
    if (tips.hovered) SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(tips.ownproc));
    tips.hovered = nullptr;
    if (focus && IsWindow(focus)) {
        if (GetFocus() == focus) SendMessageW(focus, WM_SETFOCUS, 0, 0);
        else SetFocus(focus);
    }
}

bool sameframe(HWND w) {
    HWND f = GetFocus();
    return f && GetAncestor(f, GA_ROOT) == GetAncestor(w, GA_ROOT);
}

}  // namespace

void valuetip_arm(HWND w) {
    if (!devconfig.valuetips) return;
    if (tips.armed) KillTimer(tips.armed, VALUETIP_TIMER);
    tips.armed = nullptr;
    if (!sameframe(w)) return;
    tips.armed = w;
    SetTimer(w, VALUETIP_TIMER, UINT(devconfig.valuetipsdelay), expired);
}

HWND valuetip_armed() { return tips.armed; }

void valuetip_timer(HWND w) {
    KillTimer(w, VALUETIP_TIMER);
    if (tips.armed == w) tips.armed = nullptr;
    if (tips.tip) return;
    uint8_t keys[256];
    GetKeyboardState(keys);
    POINT at;
    GetCursorPos(&at);
    TipMoment m{syserr_entries > 0, keys, sameframe(w), at.x != tips.last.x || at.y != tips.last.y, false};
    m.over = WindowFromPoint(at) == w && SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTCLIENT;
    TipVerdict v = valuetip_verdict(&m);
    if (v == TIP_LOOK || v == TIP_NOTOVER) tips.last = at;
    if (v != TIP_LOOK) return;
    POINT p = at;
    ScreenToClient(w, &p);
    TipName name{};
    if (!valuetipsvc.nameat(w, p, &name) || !valuetip_wanted(name.nameclass, name.editing)) return;
    tips.cell = cellat(w, p.x, p.y);
    show(w, &name);
}

HWND valuetip_window() { return tips.tip; }

void valuetip_close() {
    HWND tip = tips.tip;
    if (!tip) return;
    tips.tip = nullptr;
    ReleaseCapture();
    valuetipsvc.close(tip);
    cursor(true);
}
