// Wake-up semaphores on POSIX: eventfds in semaphore mode, waited on with poll.
#include "platform/pwake.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

WakeHandle pwake_new() {
    int fd = eventfd(0, EFD_SEMAPHORE | EFD_NONBLOCK | EFD_CLOEXEC);
    return fd < 0 ? WAKE_NONE : fd;
}

void pwake_close(WakeHandle h) {
    if (h >= 0) close(int(h));
}

bool pwake_post(WakeHandle h) {
    if (h < 0) return false;
    uint64_t one = 1;
    for (;;) {
        if (write(int(h), &one, sizeof one) == sizeof one) return true;
        if (errno != EINTR) return false;
    }
}

WakeHandle pwake_newtimer() {
    int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    return fd < 0 ? WAKE_NONE : fd;
}

bool pwake_arm(WakeHandle h, uint64_t ms) {
    if (h < 0) return false;
    if (ms == 0) ms = 1;
    itimerspec t = {};
    t.it_value.tv_sec = time_t(ms / 1000);
    t.it_value.tv_nsec = long(ms % 1000) * 1000000;
    return timerfd_settime(int(h), 0, &t, nullptr) == 0;
}

namespace {

// Take one count (a timer: its expirations); false when another reader took it first.
bool take(int fd) {
    uint64_t v;
    return read(fd, &v, sizeof v) == sizeof v;
}

}  // namespace

int64_t pwake_wait(const WakeHandle* h, int64_t n, bool input) {
    int64_t m = n + (input ? 1 : 0);
    if (m == 0) return -1;
    pollfd small[64];
    pollfd* p = m <= 64 ? small : static_cast<pollfd*>(std::malloc(sizeof(pollfd) * size_t(m)));
    if (!p) return -1;
    for (int64_t i = 0; i < n; i++) p[i] = {int(h[i]), POLLIN, 0};
    if (input) p[n] = {0, POLLIN, 0};
    int64_t got = -1;
    for (;;) {
        int r = poll(p, nfds_t(m), -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int64_t i = 0; i < n && got < 0; i++)
            if ((p[i].revents & POLLIN) && take(p[i].fd)) got = i;
        if (got < 0 && input && p[n].revents) got = n;
        if (got >= 0) break;
    }
    if (p != small) std::free(p);
    return got;
}

bool pwake_inputready() {
    pollfd p = {0, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

bool pwake_inputended() {
    if (isatty(0)) return false;
    // A pipe or socket whose writer has gone, or no input at all; a file or
    // a device such as /dev/null holds all it will ever have.
    pollfd p = {0, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLNVAL))) return true;
    struct stat st;
    return fstat(0, &st) != 0 || S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
}

bool pwake_inputisterminal() { return isatty(0) != 0; }

uint64_t pwake_tickms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
}

uint64_t pwake_tickus() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000 + uint64_t(t.tv_nsec) / 1000;
}
