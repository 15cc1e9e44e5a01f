// The interpreter's interrupt requests and the floating-point trap check, on
// Windows.  Ctrl-C is a weak interrupt; Ctrl-Break and closing the console, a
// log-off or a shut-down a hard one.  The console calls its handler on a thread
// of its own: the interpreter thread is stopped while the request is recorded
// and its callbacks run, as a signal would stop it.
#include "platform/pintr.h"

#include <windows.h>

#include <xmmintrin.h>

int fpe_trapcheck() {
    // A division by zero traps when the SSE unit's zero-divide exception is unmasked.
    return (_mm_getcsr() & _MM_MASK_DIV_ZERO) ? 0 : 1;
}

static HANDLE mainthread;
static bool installed;
static HANDLE timer;

void sig_fromthread(int sig) {
    // the main thread itself (a key handled on it) is not stopped: it would
    // never run again to resume itself
    bool stopped = mainthread && GetThreadId(mainthread) != GetCurrentThreadId() &&
                   SuspendThread(mainthread) != DWORD(-1);
    sig_handler(sig);
    if (stopped) ResumeThread(mainthread);
}

static BOOL WINAPI onctrl(DWORD event) {
    sig_fromthread(event == CTRL_C_EVENT ? SIGINT : SIGTERM);
    return TRUE;
}

void sig_install() {
    if (!mainthread)
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainthread, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
    if (!installed) installed = SetConsoleCtrlHandler(onctrl, TRUE);
}

void sig_timerstop() {
    if (timer) {
        DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE);   // waits for a tick that runs
        timer = nullptr;
    }
}

static void (*timertick)();

static VOID CALLBACK ontick(PVOID, BOOLEAN) {
    if (timertick) timertick();
}

void sig_timerstart(int ms, void (*tick)()) {
    sig_timerstop();
    timertick = tick;
    CreateTimerQueueTimer(&timer, nullptr, ontick, nullptr, DWORD(ms), DWORD(ms), WT_EXECUTEDEFAULT);
}

void sig_remove() {
    sig_timerstop();
    if (installed) SetConsoleCtrlHandler(onctrl, FALSE);
    installed = false;
}
