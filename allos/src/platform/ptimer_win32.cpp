// The input time-out timer, on Windows: a deadline on the performance counter
// that the key wait holds against the input handle.
#include "platform/ptimer.h"

#include <windows.h>

#include <cstdint>
#include <io.h>

static TimeoutFn timeoutfn;
static ULONGLONG deadline;   // milliseconds since the system started

void settimeouttimer(int seconds, TimeoutFn fn) {
    if (seconds <= 0 || !fn) {
        timeoutfn = nullptr;
        return;
    }
    timeoutfn = fn;
    deadline = GetTickCount64() + ULONGLONG(seconds) * 1000;
}

bool timeoutarmed() { return timeoutfn != nullptr; }

// Whether input is waiting on h (a console or a pipe); true for what cannot be told.
static bool ready(HANDLE h, DWORD ms) {
    DWORD mode;
    if (GetConsoleMode(h, &mode)) return WaitForSingleObject(h, ms) == WAIT_OBJECT_0;
    if (GetFileType(h) != FILE_TYPE_PIPE) return true;
    DWORD avail = 0;
    if (!PeekNamedPipe(h, nullptr, 0, nullptr, &avail, nullptr) || avail) return true;   // input or a broken pipe
    Sleep(ms < 10 ? ms : 10);
    return false;
}

void timeoutwait(int fd) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    while (timeoutfn) {
        ULONGLONG now = GetTickCount64();
        if (now < deadline) {
            if (ready(h, DWORD(deadline - now))) return;
            continue;
        }
        TimeoutFn fn = timeoutfn;
        timeoutfn = nullptr;
        fn();
        return;
    }
}
