// What an interrupt request does, the same on every system: each half of the
// layer takes the requests from its system and hands them to sig_handler.
#include "platform/pintr.h"

#include "platform/pwake.h"

volatile sig_atomic_t intr_arrived, intr_hard;
void (*intr_callback)();
void (*intr_hardhook)();

static volatile sig_atomic_t insidecallback;
static volatile WakeHandle intrwake = WAKE_NONE;

WakeHandle pwake_interrupts() {
    if (intrwake == WAKE_NONE) intrwake = pwake_new();
    return intrwake;
}

void sig_handler(int sig) {
    intr_arrived = 1;
    if (intrwake != WAKE_NONE) pwake_post(intrwake);
    if (sig != SIGINT) {
        intr_hard = 1;
        if (intr_hardhook) intr_hardhook();
    }
    if (insidecallback || !intr_callback) return;
    insidecallback = 1;
    intr_callback();
    insidecallback = 0;
}

void sig_clear() {
    sig_timerstop();
    intr_arrived = 0;
    intr_hard = 0;
    sig_install();
}
