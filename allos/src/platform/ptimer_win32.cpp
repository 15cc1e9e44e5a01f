// The input time-out timer, on Windows: a waitable timer that the key wait
// holds against the input handle.
#include "platform/ptimer.h"

#include <windows.h>

#include <io.h>

static TimeoutFn timeoutfn;
static HANDLE timer;   // manual-reset: stays signalled once run out, until armed again

void settimeouttimer(int seconds, TimeoutFn fn) {
    timeoutfn = nullptr;
    if (!timer) timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    if (!timer) return;
    if (seconds <= 0 || !fn) {
        CancelWaitableTimer(timer);
        return;
    }
    LARGE_INTEGER due;
    due.QuadPart = -LONGLONG(seconds) * 10000000;   // relative, in units of 100 ns
    if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) timeoutfn = fn;
}

bool timeoutarmed() { return timeoutfn != nullptr; }

// Wait for input on h (a console or a pipe) or the timer, whichever comes
// first: true for input, or for what cannot be waited on.
static bool waitinput(HANDLE h) {
    DWORD mode;
    if (GetConsoleMode(h, &mode)) {
        HANDLE both[2] = {h, timer};
        return WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0;
    }
    if (GetFileType(h) != FILE_TYPE_PIPE) return true;
    // A pipe's handle is not signalled by input: look every 10 ms.
    for (;;) {
        DWORD avail = 0;
        if (!PeekNamedPipe(h, nullptr, 0, nullptr, &avail, nullptr) || avail) return true;   // input or a broken pipe
        if (WaitForSingleObject(timer, 10) == WAIT_OBJECT_0) return false;
    }
}

void timeoutwait(int fd) {
    if (!timeoutfn || waitinput(reinterpret_cast<HANDLE>(_get_osfhandle(fd)))) return;
    TimeoutFn fn = timeoutfn;
    timeoutfn = nullptr;
    fn();
}
