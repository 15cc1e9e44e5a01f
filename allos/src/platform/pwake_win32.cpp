// Wake-up semaphores on Windows: unnamed semaphores.  One wait takes at most
// 64 handles, so a longer list is waited on in rounds: every group is looked
// at without waiting, then the first group is waited on for a short time.
#include "platform/pwake.h"

#include <windows.h>

#include <climits>

WakeHandle pwake_new() {
    HANDLE s = CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr);
    return s ? WakeHandle(reinterpret_cast<intptr_t>(s)) : WAKE_NONE;
}

void pwake_close(WakeHandle h) {
    if (h != WAKE_NONE) CloseHandle(reinterpret_cast<HANDLE>(intptr_t(h)));
}

bool pwake_post(WakeHandle h) {
    return h != WAKE_NONE && ReleaseSemaphore(reinterpret_cast<HANDLE>(intptr_t(h)), 1, nullptr);
}

WakeHandle pwake_newtimer() {
    HANDLE t = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    return t ? WakeHandle(reinterpret_cast<intptr_t>(t)) : WAKE_NONE;
}

bool pwake_arm(WakeHandle h, uint64_t ms) {
    if (h == WAKE_NONE) return false;
    if (ms == 0) ms = 1;
    LARGE_INTEGER due;
    due.QuadPart = -LONGLONG(ms) * 10000;   // relative, in 100 ns units
    return SetWaitableTimer(reinterpret_cast<HANDLE>(intptr_t(h)), &due, 0, nullptr, nullptr, FALSE) != 0;
}

namespace {

HANDLE handle(WakeHandle h) { return reinterpret_cast<HANDLE>(intptr_t(h)); }

// The console's input handle can be waited on; a pipe or a file cannot and
// is looked at in rounds.
HANDLE waitableinput() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    return in != INVALID_HANDLE_VALUE && in && GetFileType(in) == FILE_TYPE_CHAR ? in : nullptr;
}

constexpr DWORD GROUP = MAXIMUM_WAIT_OBJECTS - 1;   // room for the input handle
constexpr DWORD ROUNDMS = 10;

}  // namespace

int64_t pwake_wait(const WakeHandle* h, int64_t n, bool input) {
    if (n == 0 && !input) return -1;
    HANDLE in = input ? waitableinput() : nullptr;
    HANDLE group[MAXIMUM_WAIT_OBJECTS];
    auto fill = [&](int64_t base) {
        DWORD k = DWORD(n - base < int64_t(GROUP) ? n - base : GROUP);
        for (DWORD i = 0; i < k; i++) group[i] = handle(h[base + i]);
        return k;
    };
    if (n <= int64_t(GROUP) && (!input || in)) {
        DWORD k = fill(0), m = k;
        if (in) group[m++] = in;
        DWORD r = WaitForMultipleObjects(m, group, FALSE, INFINITE);
        if (r == WAIT_FAILED || r >= WAIT_OBJECT_0 + m) return -1;
        return r - WAIT_OBJECT_0 < k ? int64_t(r - WAIT_OBJECT_0) : n;
    }
    for (;;) {
        for (int64_t base = 0; base < n; base += GROUP) {
            DWORD k = fill(base);
            DWORD r = WaitForMultipleObjects(k, group, FALSE, 0);
            if (r == WAIT_FAILED) return -1;
            if (r < WAIT_OBJECT_0 + k) return base + int64_t(r - WAIT_OBJECT_0);
        }
        if (input && pwake_inputready()) return n;
        DWORD k = fill(0), m = k;
        if (in) group[m++] = in;
        if (m == 0) {
            Sleep(ROUNDMS);
            continue;
        }
        DWORD r = WaitForMultipleObjects(m, group, FALSE, ROUNDMS);
        if (r == WAIT_FAILED) return -1;
        if (r < WAIT_OBJECT_0 + k) return int64_t(r - WAIT_OBJECT_0);
        if (in && r == WAIT_OBJECT_0 + k) return n;
    }
}

namespace {

// The session's input and its file type (FILE_TYPE_UNKNOWN when there is none).
DWORD inputtype(HANDLE* in) {
    *in = GetStdHandle(STD_INPUT_HANDLE);
    return *in == INVALID_HANDLE_VALUE || !*in ? FILE_TYPE_UNKNOWN : GetFileType(*in);
}

}  // namespace

bool pwake_inputready() {
    HANDLE in;
    switch (inputtype(&in)) {
    case FILE_TYPE_CHAR: {
        DWORD events = 0;
        return GetNumberOfConsoleInputEvents(in, &events) && events > 0;
    }
    case FILE_TYPE_PIPE: {
        DWORD avail = 0;
        // A pipe whose writer has gone has ended: reading tells so at once.
        return !PeekNamedPipe(in, nullptr, 0, nullptr, &avail, nullptr) || avail > 0;
    }
    default:
        return true;
    }
}

bool pwake_inputended() {
    HANDLE in;
    switch (inputtype(&in)) {
    case FILE_TYPE_CHAR:
        return false;
    case FILE_TYPE_PIPE: {
        DWORD avail = 0;
        return !PeekNamedPipe(in, nullptr, 0, nullptr, &avail, nullptr) && GetLastError() == ERROR_BROKEN_PIPE;
    }
    default:
        return true;
    }
}

bool pwake_inputisterminal() {
    HANDLE in;
    return inputtype(&in) == FILE_TYPE_CHAR;
}

uint64_t pwake_tickms() { return GetTickCount64(); }

uint64_t pwake_tickus() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    uint64_t n = uint64_t(c.QuadPart), hz = uint64_t(f.QuadPart);
    return n / hz * 1000000 + n % hz * 1000000 / hz;
}
