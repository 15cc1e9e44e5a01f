// SysTrayItem objects: the hidden window, its icon in the notification area,
// the tip and balloon, and the shell's notifications as GUI events.
#include "controls/tray_win32.h"

#include "format/textproc.h"
#include "guiobj/guievents.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistatus.h"
#include "guiobj/guisvc.h"
#include "graphics/picture.h"
#include "graphics/picture_win32.h"
#include "guiobj/guitable.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winkeyboard.h"
#include "winshell/winmenuobj.h"
#include "winshell/winprops.h"

BOOL (*tray_shellnotify)(DWORD op, NOTIFYICONDATAW* d) = Shell_NotifyIconW;

namespace {

static_assert(sizeof(NOTIFYICONDATAW) == 976, "the full-size record");

enum : int { EV_MOUSEDOWN = 1, EV_MOUSEUP = 2, EV_MOUSEMOVE = 3, EV_MOUSEDBLCLICK = 5, EV_BALLOONSHOW = 861 };
// The private form of WM_LBUTTONDOWN: the popup menu's turn.
constexpr UINT WM_GUILBUTTONDOWN = 2138;
// What the event loop is woken by.
constexpr UINT WM_WAKE = 1280;

NOTIFYICONDATAW record(HWND w, UINT id, UINT flags) {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = w;
    d.uID = id;
    d.uFlags = flags;
    d.uCallbackMessage = WM_TRAYNOTIFY;
    return d;
}

void copyunits(wchar_t* to, const wchar_t* from, int max) {
    int i = 0;
    for (; from && from[i] && i < max; i++) to[i] = from[i];
    // a pair is not cut in half
    if (i == max && i > 0 && IS_HIGH_SURROGATE(to[i - 1])) i--;
    to[i] = 0;
}

// The Tip of object n as text of at most max units.
void tiptext(int32_t n, wchar_t* buf, int max) {
    buf[0] = 0;
    W* o = guiobj_at(n);
    W vals = o && isref(o[GO_STORE]) ? P(o[GO_STORE])[PS_VALUES] : 0;
    W tip = isref(vals) ? static_cast<W*>(pdata(P(vals)))[PVI_TIP] : 0;
    if (isref(tip)) pocktotext(P(tip), reinterpret_cast<char16_t*>(buf), UW(max));
}

void showpopup(HWND w, int32_t n) {
    int32_t m = gui_popupobj(n);
    HMENU menu = m ? menu_handle(m) : nullptr;
    if (!menu) return;
    POINT at;
    GetCursorPos(&at);
    SetForegroundWindow(w);
    TrackPopupMenu(menu, TPM_LEFTBUTTON, at.x, at.y, 0, parentwindow, nullptr);
    PostMessageW(parentwindow, WM_NULL, 0, 0);
}

// The shell's notification (the low 16 bits of lp) as the event it stands for.
void notified(HWND w, int32_t n, UINT what) {
    int event = 0;
    switch (what) {
    case WM_MOUSEMOVE: event = EV_MOUSEMOVE; break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: event = EV_MOUSEDOWN; break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: event = EV_MOUSEUP; break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: event = EV_MOUSEDBLCLICK; break;
    case NIN_BALLOONSHOW:
    case NIN_BALLOONHIDE:
    case NIN_BALLOONTIMEOUT:
    case NIN_BALLOONUSERCLICK: event = EV_BALLOONSHOW + int(what - NIN_BALLOONSHOW); break;
    default: break;
    }
    if (event >= EV_BALLOONSHOW) {
        gui_postevent(event, n, 0, 0, 0, 0, 0, nullptr);
    } else if (event) {
        // a left press that nothing acts on shows the popup at once; one with
        // a callback shows it as the event's default processing
        bool unheeded = what == WM_LBUTTONDOWN && gui_eventaction(n, event) == EA_DEFAULT;
        gui_postevent(event, n, kbd_shiftstate(), what, 0, 0, 0, nullptr);
        if (unheeded) SendMessageW(w, WM_GUILBUTTONDOWN, 0, 0);
    }
    if (parentwindow) PostMessageW(parentwindow, WM_WAKE, 0, 0);
}

LRESULT CALLBACK trayproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    int32_t n = win_objectof(w);
    switch (m) {
    case WM_SETICON: return n ? traysetimage(w, UINT(n), reinterpret_cast<HICON>(lp)) : 0;
    case WM_TRAYTIP:
        // the text's address is trusted only from this thread's own sends
        if (!n || !privatemessageallowed()) return 0;
        traysettip(w, UINT(n), reinterpret_cast<const wchar_t*>(lp));
        return 1;
    case WM_TRAYNOTIFY:
        if (n) notified(w, n, LOWORD(lp));
        return 0;
    case WM_GUILBUTTONDOWN:
        if (n) showpopup(w, n);
        return 0;
    case WM_NCDESTROY: window_prop_clear(w); break;
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}

// The class, registered at the first item (and again after the classes went at a clean-up).
bool classready() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    const wchar_t* name = classname(L"QuorelSysTray");
    return GetClassInfoExW(shellinstance, name, &wc) ||
           registerclass(L"QuorelSysTray", CS_SAVEBITS, trayproc, 0, nullptr, nullptr, nullptr, nullptr, false);
}

HWND traywindow(int32_t n) {
    if (!classready()) return nullptr;
    HWND w = CreateWindowExW(0, classname(L"QuorelSysTray"), nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, shellinstance,
                             nullptr);
    if (w) window_prop_set(w, WP_OBJECT, n, nullptr);
    return w;
}

void traycreate(GuiCreateResult* res, int32_t n, int) {
    HWND w = traywindow(n);
    win_fillresult(res, n, w != nullptr);
    if (!w) return;
    NOTIFYICONDATAW d = record(w, UINT(n), NIF_MESSAGE);
    tray_shellnotify(NIM_ADD, &d);
    tray_tipchanged(n);
    tray_iconchanged(n);
}

int32_t trayballoon(int32_t n, const char16_t* title, const char16_t* text, int32_t icon, intptr_t iconobj,
                    int32_t flags) {
    HWND w = tray_window(n);
    if (!w) return 0;
    NOTIFYICONDATAW d = record(w, UINT(n), NIF_MESSAGE | NIF_INFO);
    copyunits(d.szInfo, reinterpret_cast<const wchar_t*>(text), TRAY_INFOMAX);
    copyunits(d.szInfoTitle, reinterpret_cast<const wchar_t*>(title), TRAY_TITLEMAX);
    d.dwInfoFlags = DWORD(flags) & ~0xFu;
    if (iconobj) {
        d.dwInfoFlags |= NIIF_USER;
        d.hBalloonIcon = iconhandle(int32_t(iconobj));
    } else {
        d.dwInfoFlags |= DWORD(icon) & 0xF;
    }
    return tray_shellnotify(NIM_MODIFY, &d) ? 1 : 0;
}

}  // namespace

int traysetimage(HWND w, UINT id, HICON icon) {
    NOTIFYICONDATAW d = record(w, id, NIF_ICON);
    d.hIcon = icon;
    tray_shellnotify(NIM_MODIFY, &d);
    return 1;
}

void traysettip(HWND w, UINT id, const wchar_t* text) {
    NOTIFYICONDATAW d = record(w, id, NIF_TIP);
    copyunits(d.szTip, text, TRAY_TIPMAX);
    tray_shellnotify(NIM_MODIFY, &d);
}

HWND tray_window(int32_t n) {
    if (guirec_class(n) != GC_SYSTRAYITEM) return nullptr;
    const wchar_t* cls = classname(L"QuorelSysTray");
    for (HWND w = nullptr; (w = FindWindowExW(HWND_DESKTOP, w, cls, nullptr));)
        if (win_objectof(w) == n && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) return w;
    return nullptr;
}

bool tray_tipchanged(int32_t n) {
    HWND w = tray_window(n);
    if (!w) return false;
    wchar_t tip[TRAY_TIPMAX + 1];
    tiptext(n, tip, TRAY_TIPMAX);
    SendMessageW(w, WM_TRAYTIP, 0, reinterpret_cast<LPARAM>(tip));
    return true;
}

bool tray_iconchanged(int32_t n) {
    HWND w = tray_window(n);
    if (!w) return false;
    SendMessageW(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconhandle(gui_iconobj(n, true))));
    return true;
}

bool tray_destroy(int32_t n) {
    if (guirec_class(n) != GC_SYSTRAYITEM) return false;
    if (HWND w = tray_window(n)) {
        NOTIFYICONDATAW d = record(w, UINT(n), NIF_MESSAGE);
        tray_shellnotify(NIM_DELETE, &d);
        DestroyWindow(w);
    }
    return true;
}

void tray_install() {
    guisvc.create[GC_SYSTRAYITEM] = traycreate;
    guisvc.balloon = trayballoon;
}
