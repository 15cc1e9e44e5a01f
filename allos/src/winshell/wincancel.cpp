// The cancel window, the interrupt timer and the progress strip.
#include "winshell/wincancel.h"

#include "winshell/winsession.h"

#include <commctrl.h>

#include <cwchar>

#include "memory/memory.h"
#include "platform/pintr.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wininterrupt.h"
#include "winshell/winprops.h"

RECT progressrect;

namespace {

constexpr int WIDTH = 400, MARGIN = 10, ROW = 20;
constexpr int32_t WP_STRIPPROC = 92;

wchar_t cancelclass[128];

// Step the bar; past the upper end of its range it starts again at 0, so
// that it cycles while the length of the work is unknown.
void stepbar(HWND w) {
    HWND bar = GetDlgItem(w, CC_PROGRESS);
    if (!bar) return;
    int top = int(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
    if (int(SendMessageW(bar, PBM_GETPOS, 0, 0)) >= top) SendMessageW(bar, PBM_SETPOS, 0, 0);
    else SendMessageW(bar, PBM_STEPIT, 0, 0);
}

HWND control(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(intptr_t(id)), shellinstance, nullptr);
    if (c && id != CC_PROGRESS) SendMessageW(c, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return c;
}

// The controls one under the other; the window's client area then 400
// pixels wide and as high as they need.
void layout(HWND w, const CancelRequest* q) {
    int h = 0;
    if (q->flags & CW_PROGRESS) {
        HWND bar = control(w, PROGRESS_CLASSW, L"", 0, CC_PROGRESS);
        MoveWindow(bar, MARGIN, h + MARGIN, WIDTH - 2 * MARGIN, ROW, FALSE);
        SendMessageW(bar, PBM_SETSTEP, 1, 0);
        h += ROW + MARGIN;
    }
    if (q->flags & CW_TEXT) {
        MoveWindow(control(w, L"STATIC", L"", 0, CC_TEXT), MARGIN, h + MARGIN, WIDTH - 2 * MARGIN, ROW, FALSE);
        h += ROW + MARGIN;
    }
    if (!(q->flags & CW_NOCANCEL)) {
        MoveWindow(control(w, L"BUTTON", L"&Cancel", BS_DEFPUSHBUTTON, CC_CANCEL), 160, h + MARGIN, 80, ROW, FALSE);
        h += ROW + 2 * MARGIN;
    }
    RECT r{0, 0, WIDTH, h};
    AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrW(w, GWL_STYLE)), FALSE, DWORD(GetWindowLongPtrW(w, GWL_EXSTYLE)));
    SetWindowPos(w, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK cancelproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE: {
        auto* q = static_cast<CancelRequest*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        if (q->flags & CW_ANIMATE) q->timer = SetTimer(w, 1, q->interval ? q->interval : 1000, nullptr);
        return 0;
    }
    case WM_NCHITTEST: {
        // the window keeps its size: its sizing borders are client area
        LRESULT r = DefWindowProcW(w, m, wp, lp);
        return r >= HTLEFT && r <= HTBOTTOMRIGHT ? HTCLIENT : r;
    }
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_SIZE) return 0;
        break;
    case WM_COMMAND:
        if (LOWORD(wp) == CC_CANCEL) weakinterrupt();
        return 0;
    case WM_MENUCOMMAND:
        if (GetMenuItemID(HMENU(lp), int(wp)) == CC_CANCEL) weakinterrupt();
        return 0;
    case WM_TIMER:
        if (wp == 1) stepbar(w);
        return 0;
    case CM_STEP: stepbar(w); return 0;
    case CM_SETTEXT: return requestcarry(RQ_CANCELTEXT, WPARAM(w), lp);
    case CM_SETRANGE: {
        HWND bar = GetDlgItem(w, CC_PROGRESS);
        if (bar) {
            SendMessageW(bar, PBM_SETRANGE32, 0, lp);
            SendMessageW(bar, PBM_SETPOS, wp, 0);
        }
        return LRESULT(bar);
    }
    case CM_DESTROY: DestroyWindow(w); return 0;
    case WM_CTLCOLORSTATIC:
        SetBkColor(HDC(wp), GetSysColor(COLOR_BTNFACE));
        return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}

LRESULT opencarry(RootRequest* self, WPARAM) { return LRESULT(cancelwindow(static_cast<CancelOpen*>(self)->request)); }

LRESULT textcarry(RootRequest* self, WPARAM w) {
    SetDlgItemTextW(HWND(w), CC_TEXT, static_cast<CancelText*>(self)->text);
    return 0;
}

LRESULT CALLBACK stripproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto old = reinterpret_cast<WNDPROC>(window_prop_get(w, WP_STRIPPROC));
    if (m == PS_DESTROY) {
        DestroyWindow(w);
        return 0;
    }
    if (m == WM_NCDESTROY) window_prop_delete(w, WP_STRIPPROC);
    return old ? CallWindowProcW(old, w, m, wp, lp) : DefWindowProcW(w, m, wp, lp);
}

// Saved by interrupttimer's start for its stop.
bool savedenabled;
void (*savedcallback)();
bool timing;

}  // namespace

HWND cancelwindow(CancelRequest* request) {
    if (!cancelclass[0]) {
        // A failed registration makes the creation below fail: no window.
        if (registerclass(L"QuorelCancel", CS_NOCLOSE, cancelproc, 0, nullptr, nullptr,
                          reinterpret_cast<HBRUSH>(intptr_t(COLOR_BTNFACE + 1)), nullptr, true) ||
            GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
            std::wcscpy(cancelclass, classname(L"QuorelCancel"));
        else
            return nullptr;
    }
    HWND w = CreateWindowExW(WS_EX_TOPMOST, cancelclass, request->title ? request->title : L"",
                             WS_OVERLAPPEDWINDOW | request->style, CW_USEDEFAULT, CW_USEDEFAULT, 200, 200, nullptr,
                             nullptr, shellinstance, request);
    if (!w) return nullptr;
    layout(w, request);
    if (!(request->flags & CW_HIDDEN)) ShowWindow(w, SW_SHOWNOACTIVATE);
    return w;
}

void cancelopen_init(CancelOpen* q, CancelRequest* request) {
    q->carry = opencarry;
    q->request = request;
}

void cancelwindow_settext(HWND w, const wchar_t* text) {
    CancelText q;
    q.carry = textcarry;
    q.text = text;
    if (uintptr_t id = requestadd(RQ_CANCELTEXT, &q)) {
        SendMessageW(w, CM_SETTEXT, 0, LPARAM(id));
        // a window that has gone left the number behind
        requesttake(RQ_CANCELTEXT, id);
    }
}

LRESULT interrupttimer(UINT period) {
    DWORD thread = interruptthreadid;
    HWND first = nullptr;
    if (thread)
        EnumThreadWindows(
            thread,
            [](HWND w, LPARAM out) -> BOOL {
                *reinterpret_cast<HWND*>(out) = w;
                return FALSE;
            },
            LPARAM(&first));
    if (!first) return 0;
    if (period && !timing) {
        savedenabled = strongintr_enabled;
        savedcallback = intr_callback;
        strongintr_enabled = true;
        intr_callback = nullptr;
        timing = true;
    }
    LRESULT r = SendMessageW(first, IM_TIMER, 0, LPARAM(period));
    if (!period && timing) {
        strongintr_enabled = savedenabled;
        intr_callback = savedcallback;
        strongintr_pending = false;
        intr_arrived = 0;
        timing = false;
    }
    return r;
}

HWND progressstrip(uint64_t total) { return progressstrip_on(sessionwindow, total); }

HWND progressstrip_on(HWND main, uint64_t total) {
    const RECT& r = progressrect;
    if (!total || !main || !IsWindowVisible(main) || r.right <= r.left || r.bottom <= r.top) return nullptr;
    HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_POPUP | WS_DISABLED | PBS_SMOOTH, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, main, nullptr, shellinstance, nullptr);
    if (!bar) return nullptr;
    window_prop_set(bar, WP_STRIPPROC, GetWindowLongPtrW(bar, GWLP_WNDPROC), nullptr);
    SetWindowLongPtrW(bar, GWLP_WNDPROC, LONG_PTR(stripproc));
    // the bar's range is 31 bits
    SendMessageW(bar, PBM_SETRANGE32, 0, LPARAM(total > 0x7FFFFFFF ? 0x7FFFFFFF : total));
    SendMessageW(bar, PBM_SETSTEP, 1, 0);
    SetWindowPos(bar, nullptr, 0, 0, 0, 0,
                 SWP_DEFERERASE | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    UpdateWindow(bar);
    return bar;
}
