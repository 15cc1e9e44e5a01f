// The interrupt thread.  It never touches interpreter data: it only records
// interrupt requests and posts messages; other threads reach it by messages
// to its window, so all its state is its own.
#include "winshell/wininterrupt.h"

#include <csignal>
#include <cwchar>

#include <shellapi.h>

#include "appshell/charwin.h"
#include "memory/memory.h"
#include "platform/pintr.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/winroot.h"
#include "winshell/winsession.h"
#include "winshell/winsesskeys.h"

volatile DWORD interruptthreadid;

namespace {

constexpr int HOTKEY = 101;
HWND interruptwindow;
UINT_PTR timerid;


NOTIFYICONDATAW trayrecord(HWND w) {
    NOTIFYICONDATAW n{};
    n.cbSize = sizeof n;
    n.hWnd = w;
    n.uID = 1;
    n.uFlags = NIF_TIP | NIF_MESSAGE;
    n.uCallbackMessage = IM_TRAY;
    return n;
}

void traytip(DWORD op, HWND w, const wchar_t* text) {
    NOTIFYICONDATAW n = trayrecord(w);
    if (text) traytiptext(text, n.szTip);
    Shell_NotifyIconW(op, &n);
}

}  // namespace

BOOL CALLBACK traysettipcb(HWND w, LPARAM text) {
    traytip(NIM_MODIFY, w, reinterpret_cast<const wchar_t*>(text));
    return TRUE;
}

namespace {

void popupmenu(HWND w) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), L"InterruptPopup");
    if (!menu) return;
    POINT at;
    GetCursorPos(&at);
    SetForegroundWindow(w);
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTBUTTON, at.x, at.y, 0, w, nullptr);
    if (HWND s = sessionform) PostMessageW(s, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

void docommand(WPARAM code, LPARAM lp) {
    switch (code) {
    case IC_WEAK: weakinterrupt(); break;
    case IC_STRONG: stronginterrupt(lp != 0); break;
    case IC_QUIT: PostQuitMessage(0); break;
    case IC_SESSION:
        if (HWND s = sessionform) PostMessageW(s, SFM_SHOW, 0, 0);
        break;
    default: break;
    }
}

LRESULT CALLBACK interruptproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE: RegisterHotKey(w, HOTKEY, MOD_SHIFT, VK_PAUSE); break;
    case WM_DESTROY:
        traytip(NIM_DELETE, w, nullptr);
        UnregisterHotKey(w, HOTKEY);
        break;
    case WM_TIMER: SendMessageW(w, IM_COMMAND, IC_STRONG, 1); break;
    case WM_INITMENUPOPUP:
        EnableMenuItem(HMENU(wp), IC_SESSION, MF_BYCOMMAND | (sessionform ? MF_ENABLED : MF_GRAYED));
        break;
    case WM_COMMAND: SendMessageW(w, IM_COMMAND, LOWORD(wp), 0); break;
    case WM_MENUCOMMAND: SendMessageW(w, IM_COMMAND, GetMenuItemID(HMENU(lp), int(wp)), 0); break;
    case WM_HOTKEY: SendMessageW(w, IM_COMMAND, wp, 0); break;
    case IM_TRAY:
        if (lp == WM_LBUTTONDOWN) popupmenu(w);
        break;
    case IM_COMMAND: docommand(wp, lp); break;
    case IM_REQUEST:
    case IM_REQUEST2: return requestcarry(RQ_INTERRUPT, wp, lp);
    case IM_TIMER:
        if (lp) timerid = SetTimer(w, 0, UINT(lp), nullptr);
        else if (timerid) KillTimer(w, timerid), timerid = 0;
        return LRESULT(timerid);
    case IM_KILLTIMER: KillTimer(w, UINT_PTR(lp)); break;
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}

DWORD WINAPI interruptthread(void* started) {
    registerclass(L"QuorelInterrupt", 0, interruptproc, 0, nullptr, nullptr, nullptr, nullptr, false);
    interruptwindow = CreateWindowExW(0, classname(L"QuorelInterrupt"), L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    traytip(NIM_ADD, interruptwindow, L"Quorel APL");
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    SetEvent(HANDLE(started));
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    DestroyWindow(interruptwindow);
    interruptwindow = nullptr;
    interruptthreadid = 0;
    return 0;
}

}  // namespace

void traytiptext(const wchar_t* text, wchar_t* out) {
    constexpr size_t MOST = 64, TAIL = 61;
    size_t n = std::wcslen(text);
    if (n <= MOST) {
        std::wmemcpy(out, text, n + 1);
        return;
    }
    std::wmemcpy(out, L"...", 3);
    std::wmemcpy(out + 3, text + n - TAIL, TAIL + 1);
}

// Either interrupt ends a pause of the session output and wakes the
// session window's wait.
static void interruptsession() {
    sesspaused = false;
    if (sessionwindow) PostMessageW(sessionwindow, SFM_WAKE, 0, 0);
}

void weakinterrupt() {
    interruptsession();
    sig_fromthread(SIGINT);
}

void stronginterrupt(bool force) {
    if (!force && !strongintr_enabled) return;
    interruptsession();
    strongintr_pending = true;
    sig_fromthread(SIGINT);
}

bool interruptthread_start() {
    if (interruptthreadid) return true;
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE t = started ? CreateThread(nullptr, 8192, interruptthread, started, STACK_SIZE_PARAM_IS_A_RESERVATION, &id)
                       : nullptr;
    if (t) {
        interruptthreadid = id;
        WaitForSingleObject(started, 5000);
        CloseHandle(t);
    }
    if (started) CloseHandle(started);
    return t != nullptr;
}

void interruptthread_stop() {
    if (DWORD id = interruptthreadid) PostThreadMessageW(id, WM_QUIT, 0, 0);
    for (int i = 0; i < 500 && interruptthreadid; i++) Sleep(10);
}

HWND findinterruptwindow() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM out) -> BOOL {
            wchar_t cls[128];
            if (GetClassNameW(w, cls, 128) && !std::wcsncmp(cls, L"QuorelInterrupt", 15) && ownclassname(cls)) {
                *reinterpret_cast<HWND*>(out) = w;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&found));
    return found;
}
