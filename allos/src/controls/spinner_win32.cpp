// The Spinner's window: an edit field and an up-down control in one window
// of the program's class, each child of a class of its own over the
// standard one.  The up-down's steps go to spindelta; a new value
// comes by call on the interpreter's thread (spin_setthumb), never as a
// pointer in a message.
#include "controls/spinner_win32.h"

#include <commctrl.h>

#include "controls/buttonedit_win32.h"
#include "controls/spinner.h"
#include "graphics/fonts_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "winshell/winctlproc.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winkeys.h"

namespace {

constexpr int ID_EDIT = 1, ID_UPDOWN = 2;
constexpr int AL_LEFT = 2;
constexpr WORD CODE_VALUECHANGED = 99;

HWND spinwindow(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_CLASS] == GC_SPINNER ? recget<HWND>(r, WR_WINDOW) : nullptr;
}

void layout(HWND w, int32_t n) {
    RECT c;
    GetClientRect(w, &c);
    int a = GetSystemMetrics(SM_CXVSCROLL);
    int32_t fh = fieldheight(w, n);
    bool left = guirec(n)[RB_ALIGN] == AL_LEFT;
    HWND e = GetDlgItem(w, ID_EDIT), u = GetDlgItem(w, ID_UPDOWN);
    constexpr UINT how = SWP_NOZORDER | SWP_NOACTIVATE;
    HDWP batch = BeginDeferWindowPos(2);
    // the odd pixel follows the width's parity, as the field always has
    if (batch && e) batch = DeferWindowPos(batch, e, nullptr, left ? a : 0, (c.bottom - fh) / 2 + (c.right & 1), c.right - a, fh, how);
    if (batch && u) batch = DeferWindowPos(batch, u, nullptr, left ? 0 : c.right - a + 1, 0, a, c.bottom, how);
    if (batch) EndDeferWindowPos(batch);
}

void makechildren(HWND w, int32_t n, const CREATESTRUCTW* cs) {
    auto fieldstyle = DWORD(reinterpret_cast<uintptr_t>(cs->lpCreateParams));
    HWND e = CreateWindowExW(0, classname(L"QuorelSpinEdit"), L"", fieldstyle | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, w,
                             reinterpret_cast<HMENU>(ID_EDIT), cs->hInstance, nullptr);
    if (e) SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(objfont(n)), 0);
    CreateWindowExW(0, classname(L"QuorelSpinUpDown"), L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, w,
                    reinterpret_cast<HMENU>(ID_UPDOWN), cs->hInstance, nullptr);
}

void setaccel(int32_t n) {
    HWND w = spinwindow(n);
    HWND u = w ? GetDlgItem(w, ID_UPDOWN) : nullptr;
    if (!u) return;
    double c[4];
    objcoords(n, c);
    SpinAccel t[SPIN_ACCELMAX];
    UDACCEL rows[SPIN_ACCELMAX];
    int k = spin_acceltable(c[SPIN_MIN], c[SPIN_MAX], c[SPIN_STEP], t);
    for (int j = 0; j < k; j++) rows[j] = {t[j].sec, t[j].inc};
    SendMessageW(u, UDM_SETACCEL, WPARAM(k), reinterpret_cast<LPARAM>(rows));
}

// A Spinner takes a value while it and its arrows are shown.
bool arrowsshown(int32_t n) {
    HWND w = spinwindow(n);
    if (!w) return guirec_try(n) != nullptr;
    HWND u = GetDlgItem(w, ID_UPDOWN);
    return (recflags(guirec(n)) & GF_VISIBLE) && u && (GetWindowLongPtrW(u, GWL_STYLE) & WS_VISIBLE);
}

void valuechanged(int32_t n) {
    if (HWND w = spinwindow(n))
        SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), CODE_VALUECHANGED), LPARAM(w));
}

uint32_t ticks() { return GetTickCount(); }

}  // namespace

LRESULT spin_editproc(HWND e, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    HWND s = GetParent(e);
    if (iskeymsg(m) && !geometryflag) return SendMessageW(s, m, wp, lp);
    if (m == WM_KILLFOCUS) {
        auto to = reinterpret_cast<HWND>(wp);
        if (to != s && (!to || GetParent(to) != s)) SendMessageW(s, WM_KILLFOCUS, wp, 0);
    }
    if (privatekeymessage(m)) return CallWindowProcW(base, e, gui_msgxlate(m), wp, lp);
    return CallWindowProcW(base, e, m, wp, lp);
}

LRESULT spin_updownproc(HWND u, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    // the up-down's own position is not used: the value lives with the object
    if (m == UDM_SETPOS) return 0;
    if (m == WM_SETFOCUS) {
        SetFocus(GetParent(u));
        return 0;
    }
    return CallWindowProcW(base, u, m, wp, lp);
}

LRESULT CALLBACK spin_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    int32_t n = win_objectof(w);
    HWND e = GetDlgItem(w, ID_EDIT), u = GetDlgItem(w, ID_UPDOWN);
    switch (m) {
    case WM_CREATE:
        if (n) {
            flatedge_standin(w);
            makechildren(w, n, reinterpret_cast<const CREATESTRUCTW*>(lp));
            setaccel(n);
            spinshowvalue(n);
        }
        break;
    case WM_SIZE: {
        LRESULT res = ctlproc(w, m, wp, lp, DefWindowProcW);
        if (n) layout(w, n);
        return res;
    }
    case WM_SETFONT:
    case WM_GETFONT:
        return e ? SendMessageW(e, m, wp, lp) : 0;
    case WM_SETFOCUS: {
        LRESULT res = ctlproc(w, m, wp, lp, DefWindowProcW);
        if (e) SetFocus(e);
        return res;
    }
    case WM_ENABLE:
        if (e) EnableWindow(e, BOOL(wp));
        if (u) EnableWindow(u, BOOL(wp));
        return 0;
    case WM_MOUSEACTIVATE:
        if (e && !(GetWindowLongPtrW(e, GWL_STYLE) & ES_READONLY)) SetFocus(e);
        return MA_ACTIVATE;
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        if (h && h->hwndFrom == u && h->code == UDN_DELTAPOS && n) {
            spindelta(n, reinterpret_cast<NMUPDOWN*>(lp)->iDelta);
            return 1;
        }
        break;
    }
    case WM_COMMAND:
        // a field the user edits may no longer show the value
        if (n && lp && reinterpret_cast<HWND>(lp) == e && HIWORD(wp) == EN_CHANGE && !geometryflag)
            guirec(n)[SPR_TEXTMARK] = 1;
        return SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), HIWORD(wp)), LPARAM(w));
    default:
        if (editmessage(m) && e) return SendMessageW(e, m, wp, lp);
        if (m >= UDM_SETRANGE && m <= UDM_GETBASE && u) return SendMessageW(u, m, wp, lp);
        if (privatekeymessage(m) && e) return SendMessageW(e, m, wp, lp);
        // a key the program hands back after its KeyPress
        if (iskeymsg(m) && geometryflag && e) return SendMessageW(e, m, wp, lp);
        break;
    }
    return ctlproc(w, m, wp, lp, DefWindowProcW);
}

void spin_install() {
    guisvc.spinvisible = arrowsshown;
    guisvc.spinchanged = valuechanged;
    guisvc.spinaccel = setaccel;
    guisvc.tickcount = ticks;
}
