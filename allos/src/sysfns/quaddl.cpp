// ⎕DL: wait a number of seconds; the result is the time that passed.
#include "sysfns/quaddl.h"

#include "exec/apply.h"
#include "exec/resultwanted.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/pwake.h"
#include "state/aplerror.h"
#include "state/callfn.h"

namespace {

constexpr int CODE_DL = 117;
constexpr double MAXSECONDS = 2147483;
constexpr uint64_t POLLMS = 200;   // how often a wait looks for an interrupt

}  // namespace

void waitms(uint64_t start, uint64_t ms) {
    WakeHandle timer = pwake_newtimer();
    for (;;) {
        uint64_t now = pwake_tickms(), spent = now - start;
        if (strongintr_pending && strongintr_enabled) {
            if (timer != WAKE_NONE) pwake_close(timer);
            safepoint_interrupt();
        }
        if (spent >= ms) break;
        uint64_t step = ms - spent < POLLMS ? ms - spent : POLLMS;
        if (timer == WAKE_NONE || !pwake_arm(timer, step) || pwake_wait(&timer, 1, false) < 0) {
            if (timer != WAKE_NONE) pwake_close(timer);
            APLERR(ERR_LIMIT);
        }
    }
    pwake_close(timer);
}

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
        uint64_t start = pwake_tickms();
        waitms(start, uint64_t(s * 1000 + 0.5));
        reg(REG_RESULT).pocket = A(mkfloat(double(pwake_tickms() - start) / 1000));
    }
    if (!resultwanted()) slotrelease(&reg(REG_RESULT).pocket);
}

}  // namespace

void quaddl_init() { sethandler(CODE_DL, quaddl, nullptr); }
