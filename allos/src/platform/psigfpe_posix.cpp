// The interpreter's interrupt signals and the floating-point trap check, for
// Linux.  The processor faults (SIGFPE among them) belong to the fatal
// reporter; the trap check borrows SIGFPE for one division and hands it back.
#include "platform/pintr.h"

#include <csetjmp>
#include <csignal>
#include <sys/time.h>

// ---- floating-point trap check ---------------------------------------------------------

static sigjmp_buf* volatile trapjmp;

static void ontrap(int) {
    if (trapjmp) siglongjmp(*trapjmp, 1);
    signal(SIGFPE, SIG_DFL);   // a fault outside the check: not retried for ever
}

int fpe_trapcheck() {
    struct sigaction sa{}, old{};
    sa.sa_handler = ontrap;
    sa.sa_flags = SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    if (sigaction(SIGFPE, &sa, &old) != 0) return -1;
    sigjmp_buf b;
    volatile int trapped = 0;
    if (sigsetjmp(b, 1)) {
        trapped = 1;
    } else {
        trapjmp = &b;
        volatile double zero = 0, one = 1;
        volatile double q = one / zero;
        (void)q;
    }
    trapjmp = nullptr;
    sigaction(SIGFPE, &old, nullptr);
    return trapped;
}

// ---- interrupt signals ------------------------------------------------------------------

// Ctrl-C asks for a weak interrupt; Ctrl-\ and a termination request for a hard one.
static const int intrsignals[] = {SIGINT, SIGQUIT, SIGTERM};
constexpr int NINTR = sizeof intrsignals / sizeof intrsignals[0];
static struct sigaction foundhandler[NINTR];
static bool installed[NINTR];

void sig_install() {
    // A write past the file size limit fails with EFBIG, which the file
    // functions report as FILE FULL, instead of ending the session.
    signal(SIGXFSZ, SIG_IGN);
    for (int k = 0; k < NINTR; k++) {
        struct sigaction cur{};
        if (sigaction(intrsignals[k], nullptr, &cur) != 0) continue;
        if (!installed[k]) {
            if (cur.sa_handler == SIG_IGN && !(cur.sa_flags & SA_SIGINFO)) continue;   // left ignored
            foundhandler[k] = cur;
            installed[k] = true;
        }
        struct sigaction sa{};
        sa.sa_handler = sig_handler;
        // a signal inside the callback is recorded at once; a second
        // termination request ends the process
        sa.sa_flags = SA_NODEFER | (intrsignals[k] == SIGTERM ? SA_RESETHAND : SA_RESTART);
        sigemptyset(&sa.sa_mask);
        sigaction(intrsignals[k], &sa, nullptr);
    }
}

static void (*timertick)();

static void ontick(int) {
    if (timertick) timertick();
}

void sig_timerstart(int ms, void (*tick)()) {
    timertick = tick;
    struct sigaction sa{};
    sa.sa_handler = ontick;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, nullptr);
    struct itimerval t{};
    t.it_value.tv_sec = ms / 1000;
    t.it_value.tv_usec = (ms % 1000) * 1000;
    t.it_interval = t.it_value;
    setitimer(ITIMER_REAL, &t, nullptr);
}

void sig_timerstop() {
    struct itimerval t{};
    setitimer(ITIMER_REAL, &t, nullptr);
}

void sig_remove() {
    sig_timerstop();
    for (int k = 0; k < NINTR; k++)
        if (installed[k]) {
            sigaction(intrsignals[k], &foundhandler[k], nullptr);
            installed[k] = false;
        }
}
