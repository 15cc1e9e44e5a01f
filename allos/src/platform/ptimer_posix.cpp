// The input time-out timer, for Linux: a deadline on the monotonic clock that
// the key wait polls against.
#include "platform/ptimer.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <cstdint>

static TimeoutFn timeoutfn;
static int64_t deadline;   // nanoseconds on the monotonic clock

static int64_t nowns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void settimeouttimer(int seconds, TimeoutFn fn) {
    if (seconds <= 0 || !fn) {
        timeoutfn = nullptr;
        return;
    }
    timeoutfn = fn;
    deadline = nowns() + int64_t(seconds) * 1000000000;
}

bool timeoutarmed() { return timeoutfn != nullptr; }

void timeoutwait(int fd) {
    while (timeoutfn) {
        int64_t left = deadline - nowns();
        if (left > 0) {
            pollfd p{fd, POLLIN, 0};
            // Round up so that the wait never ends just short of the deadline.
            int ms = int((left + 999999) / 1000000);
            int k = poll(&p, 1, ms);
            // Input, an end of input or a broken descriptor: the reader sees which.
            if (k > 0) return;
            if (k < 0 && errno != EINTR) return;
            continue;   // an interrupt signal or the poll's own rounding: wait on
        }
        TimeoutFn fn = timeoutfn;
        timeoutfn = nullptr;
        fn();
        return;
    }
}
