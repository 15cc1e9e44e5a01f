// ⎕DL: wait a number of seconds; the result is the time that passed.
#include "sysfns/quaddl.h"

#include "exec/apply.h"
#include "exec/resultwanted.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/pwake.h"
#include "session/sestatus.h"
#include "state/aplerror.h"
#include "state/callfn.h"

namespace {

constexpr int CODE_DL = 117;
constexpr double MAXSECONDS = 2147483;
constexpr uint64_t POLLMS = 200;   // how often a wait looks for an interrupt

// The wait measures on the precise clock: the cheap one may start a tick
// late, and a delay must never be shorter than asked.
void waitus(uint64_t start, uint64_t us) {
    WakeHandle timer = pwake_newtimer();
    for (;;) {
        uint64_t spent = pwake_tickus() - start;
        if (strongintr_pending && strongintr_enabled) {
            if (timer != WAKE_NONE) pwake_close(timer);
            safepoint_interrupt();
        }
        if (spent >= us) break;
        uint64_t stepms = (us - spent + 999) / 1000;
        if (stepms > POLLMS) stepms = POLLMS;
        if (timer == WAKE_NONE || !pwake_arm(timer, stepms) || pwake_wait(&timer, 1, false) < 0) {
            if (timer != WAKE_NONE) pwake_close(timer);
            APLERR(ERR_LIMIT);
        }
    }
    pwake_close(timer);
}

}  // namespace

void waitms(uint64_t ms) { waitus(pwake_tickus(), ms * 1000); }

namespace {

void quaddl() {
    W* a = P(reg(REG_RIGHT).pocket);
    if (!isarray(a) || pocketcount(a) != 1) APLERR(ERR_LENGTH);
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) APLERR(ERR_DOMAIN);
    double s = pock_realat(a, 0, -1);
    if (!(s >= 0)) APLERR(ERR_DOMAIN);
    if (s > MAXSECONDS) APLERR(ERR_LIMIT);
    if (s == 0) {
        reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = 0;
    } else {
        // a function that waits shows where it is while it waits
        sestatus_refresh(false);
        uint64_t start = pwake_tickus();
        waitus(start, uint64_t(s * 1e6 + 0.5));
        reg(REG_RESULT).pocket = A(mkfloat(double(pwake_tickus() - start) / 1e6));
    }
    if (!resultwanted()) slotrelease(&reg(REG_RESULT).pocket);
}

}  // namespace

void quaddl_init() { sethandler(CODE_DL, quaddl, nullptr); }
