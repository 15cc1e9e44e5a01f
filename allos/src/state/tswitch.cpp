// Thread switching: the safe point and its time slice, the choice of the next
// thread, the exchange of interpreter state between two threads, and the
// wake-up wait when no thread can run.
#include <algorithm>
#include <cstdlib>

#include "exec/parse.h"
#include "exec/startup.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "platform/pwake.h"
#include "session/console.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/future.h"
#include "state/hold.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/thread.h"
#include "state/thrquery.h"
#include "state/threadfns.h"
#include "state/tokens.h"

namespace {

int64_t slicems = -1;     // the time slice, read once per process
uint64_t lastswitch;      // the tick of the last switch
uint64_t switches;        // exchanges since the thread system was made
bool resumed;             // the running thread was just resumed at its safe point
uint64_t sessionsince;    // the tick at which the session began to wait for the others

// Input from a file or pipe is always ready: the session lets the other
// threads run first, but reads its next line after this long at most.
constexpr uint64_t SESSIONPATIENCE = 3000;

// Only these states obey the time slice; any other switches at once.
bool sliced(W s) { return s == THS_DEFINED || s == THS_DFN; }

// ---- the exchange ---------------------------------------------------------------------------

W packmodes() {
    W m = 0;
    for (int i = 0; i < EXECFLAGBYTES; i++)
        if (execflags[i]) m |= W(1) << i;
    return m;
}

void unpackmodes(W m) {
    for (int i = 0; i < EXECFLAGBYTES; i++) execflags[i] = uint8_t((m >> i) & 1);
}

// The running thread's interpreter state into record a, record b's into the
// interpreter (b's words cleared).
void exchange(W* a, W* b) {
    a[THR_SIHEAD] = rootarea[RW_SIHEAD];
    rootarea[RW_SIHEAD] = b[THR_SIHEAD];
    b[THR_SIHEAD] = 0;
    RegisterSlot& line = reg(REG_LINE);
    a[THR_LINE] = line.pocket;
    a[THR_POS] = thr_lineoffset();
    line = RegisterSlot{b[THR_LINE], 0, 0};
    thr_setlineoffset(b[THR_POS]);
    b[THR_LINE] = b[THR_POS] = 0;
    a[THR_SYMVEC] = symvecreg();
    symvecreg() = b[THR_SYMVEC];
    b[THR_SYMVEC] = 0;
    a[THR_CURPOS] = errpos();
    errpos() = b[THR_CURPOS];
    b[THR_CURPOS] = 0;
    a[THR_MODES] = packmodes();
    unpackmodes(b[THR_MODES]);
    b[THR_MODES] = 0;
    a[THR_NS] = si_ref(stateentry(SE_CURNS));
    a[THR_INST] = si_ref(stateentry(SE_CURINST));
    if (sihooks.threadqueue) sihooks.threadqueue(a, b);
}

// The new running thread's namespace and instance become current.
void loadspace() {
    W* b = runningthread();
    if (isref(b[THR_NS])) thr_setspace(b[THR_NS], b[THR_INST]);
    b = runningthread();
    si_drop(&b[THR_NS]);
    si_drop(&b[THR_INST]);
}

// A pending thread that has come first starts: its function applied through
// & in the function register, its arguments in theirs.
void thr_start() {
    W* d = mkderived(CODE_THREAD);
    W* b = runningthread();
    d[DR_LEFT] = b[THR_FN];
    d[DR_RIGHT] = CODE_THREAD;
    b[THR_FN] = 0;
    si_drop(&fnreg());
    fnreg() = A(d);
    for (auto [slot, word] : {std::pair{REG_LEFT, THR_LEFT}, std::pair{REG_RIGHT, THR_RIGHT}}) {
        slotrelease(&reg(slot).pocket);
        b = runningthread();
        reg(slot).pocket = b[word];
        b[word] = 0;
    }
    std::fill_n(execflags, EXECFLAGBYTES, uint8_t(0));
    execflags[XF_NEEDRESULT] = 1;
    runningthread()[THR_STATE] = THS_INIT;
}

// The newest frame of the thread at list index i, also when its frames are
// joined below a child's on the running chain.
W headof(W i) {
    W* f = thr_topframe(i);
    return f ? A(f) : 0;
}

// Whether the thread at list index i could go on now.
bool ready(W i) {
    W* r = thr_at(i);
    W s = r[THR_STATE];
    if (s == THS_AWAITING) return false;
    if (r[THR_FLAGS] & THF_INTERRUPT) return true;
    if (r[THR_FLAGS] & THF_PAUSED) return false;
    switch (s) {
    case THS_SUSPENDED: return (r[THR_FLAGS] & THF_SESSION) != 0;
    case THS_TSYNC: return false;
    case THS_TGET: return r[THR_DEADLINE] && pwake_tickms() >= uint64_t(r[THR_DEADLINE]);
    case THS_HOLD: return hold_ready(i);
    case THS_FUTURE: return future_waitdone(headof(i));
    default: return true;
    }
}

// Whether the running thread may run now: me is the thread that gave way.
bool runnable(W me) {
    W* r = runningthread();
    if (r[THR_STATE] == THS_AWAITING) return false;
    return r[THR_TID] == me || ready(0);
}

// Every thread waits for another or for a token without a time limit (or
// is ending), and no foreign call is under way: only the session could end a
// wait, and only a terminal's user can do so (with an interrupt) while no
// thread reads lines.
bool allwaiting() {
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        W s = t[THR_STATE];
        bool waits = s == THS_TSYNC || s == THS_HOLD || (s == THS_TGET && !t[THR_DEADLINE]) || s == THS_EXITING;
        if (!waits || t[THR_CALLREC]) return false;
    }
    return !pwake_inputisterminal();
}

bool stuckforever() { return allwaiting() && pwake_inputended(); }

// How often such a wait looks whether the input has ended.
constexpr uint64_t ENDPOLLMS = 200;

// Input for the session: lines read ahead, or what the descriptor has.
bool inputready() { return keysheld(0) || pwake_inputready(); }

// The thread at the session: its number when it waits for a line there.
W sessionthread() {
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        if ((t[THR_FLAGS] & THF_SESSION) && t[THR_STATE] == THS_SUSPENDED) return t[THR_TID];
    }
    return -1;
}

}  // namespace

// ---- the safe point -------------------------------------------------------------------------

int64_t thr_slice() {
    if (slicems < 0) {
        slicems = setting_int(u"TIMESLICE", 200);
        if (slicems < 0) slicems = 200;
    }
    return slicems;
}

void thr_setslice(int64_t ms) { slicems = ms; }

uint64_t thr_switchcount() { return switches; }

bool thr_justresumed() { return resumed; }

void thr_timeslice(W s) {
    W* l = threadlist();
    W* t = P(l[5]);
    t[THR_STATE] = s;
    if (resumed) {
        resumed = false;
        return;
    }
    uint64_t now = pwake_tickms();
    if (!(t[THR_FLAGS] & THF_SWITCHNEXT)) {
        W n = l[4];
        // Evaluated input keeps the thread that asked for it.
        if (n >= 2 && sitop() && si_topkind(sitop()) == 1) return;
        // The running thread takes an interrupt itself.
        if (s != THS_SUSPENDED && strongintr_pending && strongintr_enabled) return;
        if (slicems != 0 && sliced(s) && t[THR_STATE] != THS_PENDING &&
            !(n >= 2 && thr_at(1)[THR_STATE] == THS_PENDING) && now - lastswitch <= uint64_t(slicems) / uint64_t(n))
            return;
    }
    // When no other thread can go on, the running one does without an
    // exchange: a safe point must not move the heap under its caller.
    bool others = false;
    for (W i = 1; i < l[4] && !others; i++) others = ready(i);
    if (!others && s != THS_SUSPENDED) return;
    lastswitch = now;
    thr_switch(s);
    // The session reads its lines in the thread that has the mark.
    while (s == THS_SUSPENDED && !(runningthread()[THR_FLAGS] & THF_SESSION)) thr_switch(s);
}

void thr_exitpoint() {
    for (W* t = runningthread(); t && t[THR_STATE] == THS_EXITING; t = runningthread()) thr_switch(THS_EXITING);
}

// ---- switching ------------------------------------------------------------------------------

void thr_switch(W s) {
    W* t = runningthread();
    if (t[THR_STATE] != THS_AWAITING) t[THR_STATE] = s;
    if (s == THS_TGET || s == THS_TSYNC || s == THS_HOLD) {
        // A hard interrupt (a termination request among them) ends the wait.
        if (strongintr_pending && strongintr_enabled) safepoint_interrupt();
        // No thread can go on, nothing but the session could wake one, and
        // the session's input has ended: the session ends as at the end of its input.
        if (stuckforever()) aplerror(ERR_EOF, 0, 0, "thread", __LINE__);
    }
    t[THR_FLAGS] &= ~THF_SWITCHNEXT;
    if ((t[THR_NOBLOCK] & 0xFF) == 0xFF) return;
    W me = t[THR_TID];
    if (s == THS_SUSPENDED && (t[THR_FLAGS] & THF_SESSION) && !sessionsince) sessionsince = pwake_tickms();
    W w = thr_wait();
    if (w >= 0 && w != me) {
        thr_activate(w);
    } else if (w < 0) {
        // Once round at most: a thread that ended is gone from the list, and
        // with no other able to go on the one come first waits again.
        for (W k = thr_count(); k > 0 && thr_rotate(true); k--)
            if (runnable(me)) break;
    }
    W* r = runningthread();
    if (r[THR_TID] == me) {
        if (s == THS_SUSPENDED) sessionsince = 0;
        return;
    }
    W state = r[THR_STATE];
    prot_cutback(nullptr);
    // Told to stop (the session attached to it while it waited): it stops
    // where it waits, as at an interrupt.
    if (r[THR_FLAGS] & THF_INTERRUPT) {
        r[THR_FLAGS] &= ~THF_INTERRUPT;
        if (state != THS_SUSPENDED && state != THS_PENDING && state != THS_INIT)
            aplerror(ERR_INTERRUPT, 0, 0, "thread", 2140);
    }
    if (state == THS_SUSPENDED) statejump(PS_RESET);
    inexec = 1;   // the thread runs APL code, as a line from the session does
    // A thread stopped between lines goes on at that safe point without
    // stopping there again (with one thread the safe point does not look).
    resumed = state == THS_DEFINED && thr_count() > 1;
    statejump(int(state));
}

W thr_rotate(bool startpending) {
    W n = thr_count();
    if (n < 2) return 0;
    if (sihooks.profaway) sihooks.profaway(thr_curtid());
    si_swaplocals(0);
    thr_unsplice();
    exchange(thr_at(0), thr_at(1));
    W* l = threadlist();
    std::rotate(l + 5, l + 6, l + 5 + n);
    loadspace();
    if (thr_at(n - 1)[THR_STATE] == THS_EXITING) thr_destroy(n - 1);
    thr_splice();
    si_swaplocals(1);
    if (sihooks.profto) sihooks.profto(thr_curtid());
    W* b = runningthread();
    if (startpending && b[THR_STATE] == THS_PENDING && !(b[THR_FLAGS] & THF_PAUSED)) thr_start();
    return W(++switches);
}

W thr_activate(W tid) {
    W n = thr_count();
    W k = n - 1;
    while (k >= 1 && thr_at(k)[THR_TID] != tid) k--;
    if (k < 1) return -1;
    W prev = thr_curtid();
    // The whole list turns so that the target comes first and the others
    // keep their cyclic order.
    W* l = threadlist();
    std::rotate(l + 6, l + 5 + k, l + 5 + n);
    thr_rotate(true);
    l = threadlist();
    if (l[4] == n) std::rotate(l + 5 + (n - k), l + 5 + n - 1, l + 5 + n);
    return prev;
}

void (*thr_dqresume)();

void thr_resumeat(int state) {
    switch (state) {
    case THS_INIT:
        thr_main(0);
    case THS_DEFINED:
        si_callfn(2);
    case THS_DFN:
        si_drop(&itemreg());
        statejump(PS_STATEMENT);
    case THS_HOLD:
        hold_resume();
    case THS_TSYNC:
    case THS_TSYNCDONE:
        tsync_resume();
    case THS_TGET:
        tget_resume();
    case THS_TGETDONE:
        tget_result();
    case THS_FUTURE:
        future_resume();
    case THS_DQ:
        if (thr_dqresume) thr_dqresume();
        [[fallthrough]];
    default:
        abort_toplevel(-1);
    }
}

// ---- the wake-up wait -----------------------------------------------------------------------

namespace {

// The semaphores of the blocked threads into h (tids beside them): -1 when a
// thread can run, else their count.  A thread waiting at the session or in
// a state that nothing here wakes takes no part.
int64_t waithandles(WakeHandle* h, int64_t* tids) {
    int64_t k = 0;
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        if (t[THR_FLAGS] & THF_INTERRUPT) return -1;
        if (t[THR_FLAGS] & THF_PAUSED) continue;
        switch (t[THR_STATE]) {
        case THS_SUSPENDED: case THS_TSYNC: case THS_AWAITING:
            continue;
        case THS_TGET:
            // The deadline timer wakes the wait when one runs out.
            if (t[THR_DEADLINE] && pwake_tickms() >= uint64_t(t[THR_DEADLINE])) return -1;
            continue;
        case THS_FUTURE:
            // The thread that settles the future runs meanwhile.
            if (future_waitdone(headof(i))) return -1;
            continue;
        case THS_HOLD: case 23: case 25:
            if (t[THR_STATE] == THS_HOLD && hold_ready(i)) return -1;
            if (!t[THR_SEM]) {
                WakeHandle s = pwake_new();
                if (s == WAKE_NONE) return -1;
                t[THR_SEM] = s + 1;
            }
            h[k] = t[THR_SEM] - 1;
            tids[k++] = t[THR_TID];
            continue;
        default:
            return -1;
        }
    }
    return k;
}

}  // namespace

W thr_wait() {
    static WakeHandle timer = WAKE_NONE;
    W n = thr_count();
    // Keys typed ahead at a terminal go to the session's thread first; input
    // from elsewhere once the session has waited long enough.
    static const bool terminal = pwake_inputisterminal();
    if (n >= 2 && sessionsince && (terminal || pwake_tickms() - sessionsince >= SESSIONPATIENCE) && inputready()) {
        W s = sessionthread();
        if (s >= 0) return s;
    }
    // a handle for each thread, the deadline's timer and the interrupts'
    constexpr W SMALL = 66;
    WakeHandle hsmall[SMALL];
    int64_t tsmall[SMALL];
    bool big = n + 2 > SMALL;
    WakeHandle* h = big ? static_cast<WakeHandle*>(std::malloc(sizeof(WakeHandle) * size_t(n + 2))) : hsmall;
    int64_t* tids = big ? static_cast<int64_t*>(std::malloc(sizeof(int64_t) * size_t(n + 2))) : tsmall;
    W got = -1;
    int64_t k = h && tids ? waithandles(h, tids) : -1;
    // An interrupt wakes the wait (-1: the waiting code looks at it).
    if (k >= 0 && pwake_interrupts() != WAKE_NONE) {
        h[k] = pwake_interrupts();
        tids[k++] = -1;
    }
    // A ⎕TGET deadline wakes the wait as a timer (-1: look again), and so
    // does the next look at the input's end; without a timer the wait looks
    // again at once.
    uint64_t d = k >= 0 ? tget_deadline() : 0;
    if (k >= 0 && !d && allwaiting()) d = pwake_tickms() + ENDPOLLMS;
    if (d) {
        uint64_t now = pwake_tickms();
        if (timer == WAKE_NONE) timer = pwake_newtimer();
        if (pwake_arm(timer, d > now ? d - now : 1)) {
            h[k] = timer;
            tids[k++] = -1;
        } else {
            k = -1;
        }
    }
    W session = sessionthread();
    if (k >= 0 && session >= 0 && keysheld(0)) {
        // lines read ahead are there at once
        got = session;
    } else if (k >= 0) {
        // Input is looked at only when a thread is at the session to read it:
        // lines that wait for the prompt must not wake the wait again and again.
        int64_t r = pwake_wait(h, k, session >= 0);
        if (r >= 0 && r < k) got = tids[r];
        else if (r == k) got = session;
    }
    if (big) {
        std::free(h);
        std::free(tids);
    }
    return got;
}

void thr_closesems() {
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        if (t[THR_SEM]) pwake_close(t[THR_SEM] - 1);
        t[THR_SEM] = 0;
    }
}
