// Futures: making them, settling them when their thread returns or fails,
// waiting for them where the executor applies a function, and 702⌶.
//
// The wait frame (class 5, sub-kind 24) holds the future and the executor's
// registers while the thread waits: the application is made again, with the
// value in the future's place, when the thread resumes.
#include "state/future.h"

#include <utility>

#include "exec/apply.h"
#include "exec/defn.h"
#include "exec/parse.h"
#include "exec/runnow.h"
#include "exec/vref.h"
#include "format/textproc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"

bool futures_live;

namespace {

constexpr uint32_t ERR_FUTURE = 86;
constexpr int32_t MSG_NOWAIT = 86;      // "Cannot wait for an isolate within a high priority callback"
constexpr int32_t MSG_NOVALUE = 614;    // "Future has no value"
constexpr int32_t MSG_TEXT = 615;       // "%ls"
constexpr int SE_FUTURES = 52;          // the newest live future
constexpr uint32_t MK_FUTUREWAIT = 24;
constexpr W POOL_NULL = 8;

// Wait frame words: the future and the registers (counted), then the run
// loop's state to resume at, the register that receives the value and the
// assignment mode.
enum : int { WF_FUTURE = 5, WF_FN, WF_LEFT, WF_RIGHT, WF_RESULT, WF_ITEM, WF_STATE, WF_SLOT, WF_ASSIGN };
constexpr uint32_t TAG_FUTUREWAIT = frametag(FC_MARKER, MK_FUTUREWAIT);

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "future", line); }

bool settled(W* fu) { return (fu[FU_STATE] & (FUS_RESOLVED | FUS_FAILED)) != 0; }

// The thread's future when it has one that is not settled yet.
W* openfuture(W* t) {
    W v = t ? t[THR_FUTURE] : 0;
    return isref(v) && !settled(P(v)) ? P(v) : nullptr;
}

// The fetch of a future outside the executor's applications: a settled one
// gives its value or its error; an unsettled one cannot be waited for there.
W fetchfuture(W* slot, int, int) {
    W* fu = P(*slot);
    if (fu[FU_STATE] & FUS_FAILED) futureerror(fu);
    if (!(fu[FU_STATE] & FUS_RESOLVED)) fail(ERR_NONCE, 0, 1);
    if (!isref(fu[FU_VALUE])) fail(ERR_VALUE, MSG_NOVALUE, 2);
    return fu[FU_VALUE];
}

// A thread computing a future ends at its first error that nothing traps:
// the future keeps the error number and ⎕DM, and the thread goes.
int failthread(uint32_t code) {
    W* fu = openfuture(runningthread());
    if (!fu || thr_curtid() == 0) return 0;
    ProtectedLocal dm;
    protpush(&dm, dmxget_dm(dmx_current()));
    fu = openfuture(runningthread());
    si_drop(&fu[FU_DM]);
    fu[FU_DM] = dm.pocket;
    dm.pocket = 0;
    protdrop(&dm);
    fu[FU_EN] = W(code);
    fu[FU_STATE] |= FUS_RESOLVED | FUS_FAILED;
    futureprune();
    clearregs();
    si_drop(&fnreg());
    for (;;) thr_switch(THS_EXITING);
}

}  // namespace

W* futurenew() {
    W* fu = vref_new(11, VR_FUTURE);
    fu[FU_NEXT] = stateentry(SE_FUTURES);   // the list's reference to the older one moves
    stateentry(SE_FUTURES) = A(fu);         // and the list holds this one
    pcount(fu)++;
    futures_live = true;
    return fu;
}

void futureprune() {
    W* link = &stateentry(SE_FUTURES);
    while (isref(*link)) {
        W* fu = P(*link);
        if (pcount(fu) > 1 && !(fu[FU_STATE] & FUS_RESOLVED)) {
            link = &fu[FU_NEXT];
            continue;
        }
        W gone = *link;
        *link = fu[FU_NEXT];
        fu[FU_NEXT] = 0;
        _relpref(&gone);
    }
}

bool future_settle() {
    W* fu = openfuture(runningthread());
    if (!fu) return false;
    if (isref(fu[FU_PREPARED])) {
        fu[FU_VALUE] = fu[FU_PREPARED];
        fu[FU_PREPARED] = 0;
    } else {
        fu[FU_VALUE] = si_ref(reg(REG_RESULT).pocket);
    }
    fu[FU_STATE] |= FUS_RESOLVED;
    slotrelease(&reg(REG_RESULT).pocket);
    futureprune();
    return true;
}

void future_abandon(W* t) {
    W* fu = openfuture(t);
    if (!fu) return;
    si_drop(&fu[FU_DM]);
    fu[FU_STATE] |= FUS_RESOLVED | FUS_FAILED;
}

W future_errortext(W* fu, char16_t* text) {
    W d = fu[FU_DM];
    if (!isref(d)) return -1;
    constexpr UW LIMIT = 509;
    UW n = 0;
    W* dm = P(d);
    if (ptype(dm) != ET_NESTED) {
        n = pocktotext(dm, text, FUTURETEXT);
    } else if (pocketcount(dm) >= 2) {
        // The error's name and its message, as the first two lines of ⎕DM give them.
        W* items = static_cast<W*>(pdata(dm));
        n = pocktotext(P(items[0]), text, LIMIT + 1);
        if (n <= LIMIT - 2) {
            text[n++] = u':';
            text[n++] = u' ';
            n += pocktotext(P(items[1]), text + n, LIMIT + 1 - n);
        }
        if (n > LIMIT) n = 0;
    }
    text[n] = 0;
    return W(n);
}

void futureerror(W* fu) {
    char16_t text[FUTURETEXT + 1];
    if (future_errortext(fu, text) < 0) fail(ERR_FUTURE, MSG_NOVALUE, 3);
    aplerror(ERR_FUTURE, MSG_TEXT, 0, "future", 4, text);
}

namespace {

// The future in register k replaced by its value: at once when it is
// settled, else after waiting in a frame, made again when the future is
// settled, from which the run loop goes on at state.
void await(int k, int state) {
    W v = reg(k).pocket;
    if (!isfuture(v)) return;
    if (settled(P(v))) return vref_get(&reg(k).pocket, 0, 1);
    if ((runningthread()[THR_NOBLOCK] & 0xFF) == 0xFF) fail(ERR_DOMAIN, MSG_NOWAIT, 5);
    W* f = si_pushframe(MK_FUTUREWAIT, 9, 6);
    const std::pair<int, W*> moves[] = {{WF_FUTURE, &reg(k).pocket}, {WF_FN, &fnreg()},
                                        {WF_LEFT, &reg(REG_LEFT).pocket}, {WF_RIGHT, &reg(REG_RIGHT).pocket},
                                        {WF_RESULT, &reg(REG_RESULT).pocket}, {WF_ITEM, &itemreg()}};
    for (auto [w, slot] : moves) {
        f[w] = *slot;
        *slot = 0;
    }
    for (int r : {REG_LEFT, REG_RIGHT, REG_RESULT}) reg(r) = RegisterSlot{};
    f[WF_STATE] = state;
    f[WF_SLOT] = k;
    f[WF_ASSIGN] = assignmode;
    future_resume();
}

}  // namespace

void future_awaitargs() {
    // Assignment stores a future as it is, and defined functions and dfns
    // take futures as their arguments: they wait only where they use them.
    W f = fnreg();
    if (f == CODE_ASSIGN || (isref(f) && (pkind(P(f)) == PK_FUNCTION || hastag(P(f), TAG_DFN)))) return;
    for (int k : {REG_LEFT, REG_RIGHT}) await(k, PS_APPLY);
}

void future_awaitshown() { await(REG_RESULT, PS_DISPLAY); }

void future_resume() {
    for (;;) {
        W* f = sitop();
        if (!f || !hastag(f, TAG_FUTUREWAIT)) abort_toplevel(-1);
        W* fu = P(f[WF_FUTURE]);
        if (fu[FU_STATE] & FUS_FAILED) futureerror(fu);
        if (fu[FU_STATE] & FUS_RESOLVED) break;
        si_drop(&fnreg());
        thr_switch(THS_FUTURE);
    }
    W* f = sitop();
    W* fu = P(f[WF_FUTURE]);
    if (!isref(fu[FU_VALUE])) fail(ERR_VALUE, MSG_NOVALUE, 6);
    const std::pair<int, W*> moves[] = {{WF_FN, &fnreg()}, {WF_LEFT, &reg(REG_LEFT).pocket},
                                        {WF_RIGHT, &reg(REG_RIGHT).pocket}, {WF_RESULT, &reg(REG_RESULT).pocket},
                                        {WF_ITEM, &itemreg()}};
    for (auto [w, slot] : moves) {
        si_drop(slot);
        *slot = f[w];
        f[w] = 0;
    }
    reg(int(f[WF_SLOT])).pocket = si_ref(fu[FU_VALUE]);
    assignmode = int32_t(f[WF_ASSIGN]);
    int state = int(f[WF_STATE]);
    si_pop();
    statejump(state);
}

bool future_waitdone(W head) {
    if (!isref(head) || !hastag(P(head), TAG_FUTUREWAIT)) return true;
    return settled(P(P(head)[WF_FUTURE]));
}

void ibeam702(int32_t) {
    ProtectedLocal fill;
    protpush(&fill, si_ref(isref(reg(REG_LEFT).pocket) ? reg(REG_LEFT).pocket
                                                        : P(P(rootarea[RW_POOL])[3 + POOL_NULL])[5]));
    if (!findnamearg(0) || symclass(P(reg(REG_RIGHT).pocket)) != NC_VAR) fail(ERR_DOMAIN, 0, 7);
    ProtectedLocal z[4];   // the value, then the three items of the result
    protpushn(z, 4);
    z[0].pocket = si_ref(symget(P(reg(REG_RIGHT).pocket)));
    W* v = P(z[0].pocket);
    bool one = isfuture(z[0].pocket);
    uint32_t rank = one ? 0 : prank(v);
    UW n = one ? 1 : pocketcount(v);
    for (int k = 1; k <= 3; k++) {
        z[k].pocket = A(getarray(k == 2 ? ET_INT32 : n ? ET_NESTED : ET_INT8, rank, n));
        for (uint32_t d = 0; d < rank; d++) pshape(P(z[k].pocket))[d] = pshape(P(z[0].pocket))[d];
    }
    for (UW i = 0; i < n; i++) {
        v = P(z[0].pocket);
        W item;
        if (one) item = A(v);
        else if (ptype(v) == ET_NESTED) item = static_cast<W*>(pdata(v))[i];
        else item = 0;
        W* vals = static_cast<W*>(pdata(P(z[1].pocket)));
        int32_t* states = static_cast<int32_t*>(pdata(P(z[2].pocket)));
        W* extras = static_cast<W*>(pdata(P(z[3].pocket)));
        if (isfuture(item)) {
            W* fu = P(item);
            bool has = isref(fu[FU_VALUE]);
            vals[i] = si_ref(has ? fu[FU_VALUE] : fill.pocket);
            states[i] = int32_t(fu[FU_STATE] + (has ? 4 : 0));
            extras[i] = si_ref(isref(fu[FU_EXTRA]) ? fu[FU_EXTRA] : fill.pocket);
            continue;
        }
        // An ordinary item stands for itself; a simple array's elements are
        // taken out of it below, all at once.
        vals[i] = item ? si_ref(item) : 0;
        states[i] = 5;
        extras[i] = si_ref(fill.pocket);
    }
    if (n && !one && ptype(P(z[0].pocket)) != ET_NESTED) {
        si_drop(&z[1].pocket);
        z[1].pocket = z[0].pocket;
        z[0].pocket = 0;
    } else if (n) {
        pocketsimplify(&z[1].pocket);
    }
    if (n) pocketsimplify(&z[3].pocket);
    W* r = getarray(ET_NESTED, 1, 3);
    W* items = static_cast<W*>(pdata(r));
    for (int k = 1; k <= 3; k++) {
        items[k - 1] = z[k].pocket;
        z[k].pocket = 0;
    }
    for (auto& k : z) protdrop(&k);
    protdrop(&fill);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(r);
}

void ibeam703(int32_t) {
    ProtectedLocal k[3];   // the function and its arguments
    protpushn(k, 3);
    runnow_named(k, nullptr);
    W* d = mkderived(CODE_FUTURE);
    d[DR_LEFT] = k[0].pocket;
    fnreg() = A(d);
    reg(REG_LEFT).pocket = k[1].pocket;
    reg(REG_RIGHT).pocket = k[2].pocket;
    for (auto& p : k) {
        p.pocket = 0;
        protdrop(&p);
    }
    thr_op(0);
}

void futures_init() {
    vreffetch[VR_FUTURE] = fetchfuture;
    errhook_set(EH_FUTUREHOOK, failthread);
}
