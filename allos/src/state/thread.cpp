// Green threads: the thread system, the thread records, & and the thread
// body, the end of a thread, and the joining of a child's state indicator to
// its parent's.
#include "state/thread.h"

#include <cstring>

#include "exec/apply.h"
#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "platform/pwake.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/future.h"
#include "sysfns/isolates.h"
#include "state/localise.h"
#include "state/quadstate.h"
#include "state/space.h"
#include "state/threadfns.h"
#include "state/tokens.h"
#include "state/util.h"

namespace {

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "thread", line); }

// A thread-system record: count 1, nrefs zeroed reference words, the rest zero.
W* record(W words, W nrefs) { return si_newframe(MK_THREAD, words - 5, nrefs); }

W* systemrec() { return P(stateentry(SE_THREADSYS)); }

W* next(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }
bool isthreadbase(W* f) { return hastag(f, TAG_THREADREC); }
bool isfnframe(W* f) { return pclass(f) == FC_FUNCTION || hastag(f, TAG_DFN); }
// The end of a thread's own frames: its base frame, or thread 0's class-0 base.
bool isbottom(W* f) { return isthreadbase(f) || pclass(f) == FC_BASE; }

// The topmost function frame from frame down to the thread's base, or null.
W* topfn(W* f) {
    for (; f && !isbottom(f); f = next(f))
        if (isfnframe(f)) return f;
    return nullptr;
}

// The last frame of the chain from f (link 0).
W* chainend(W* f) {
    while (isref(f[F_LINK])) f = P(f[F_LINK]);
    return f;
}

// The number a new thread gets: from the next number to try on, the first
// that no thread has.
W newtid() {
    W* l = threadlist();
    uint32_t c = uint32_t(systemrec()[7]);
    if (c == 0xFFFFFFFFu) c = 0;
    for (bool again = true; again;) {
        again = false;
        for (W i = 0; i < l[4]; i++)
            if (uint32_t(thr_at(i)[THR_TID]) == c) {
                c++;
                again = true;
                break;
            }
    }
    systemrec()[7] = W(c) + 1;
    return W(c);
}

// The thread list with one more entry, r at index 1.
void listinsert(W* r) {
    W* l = threadlist();
    W n = l[4];
    W* nl = record(5 + n + 1, n + 1);
    l = threadlist();
    nl[5] = l[5];
    nl[6] = A(r);
    std::memcpy(nl + 7, l + 6, size_t(n - 1) * sizeof(W));
    l[4] = 0;   // the references move to the new list
    systemrec()[5] = A(nl);
    W old = A(l);
    _relpref(&old);
}

// A thread number as a value: an integer scalar of the narrowest type.
W tidvalue(W tid) { return A(mkuint(uint64_t(uint32_t(tid)))); }

// The thread at list index k gets a diagnostic record of its own, so that
// ⎕DMX reads as no error (EN 0) until one is recorded.
void givedmx(W k) {
    W* r = dmx_new();
    thr_at(k)[THR_DMX] = A(r);
}

// ---- making a thread ------------------------------------------------------------------------

void thr_new() {
    W* l = threadlist();
    if (l[4] > 2147483647) fail(ERR_LIMIT, 1035);
    W* d = P(fnreg());
    if (objclass(d[DR_LEFT], 0) != 3) fail(ERR_SYNTAX, 1037);
    // WS FULL comes before anything changes.
    wsreserve(l[4] + 128);
    W tid = newtid();
    W* t = record(THRWORDS, THRREFS);
    W* base = record(6, 1);
    W* holds = record(5, 0);
    listinsert(t);
    W* run = runningthread();
    t[THR_SIHEAD] = A(base);
    t[THR_HOLDS] = A(holds);
    d = P(fnreg());
    t[THR_FN] = si_ref(d[DR_LEFT]);
    _relpref(&fnreg());
    fnreg() = 0;
    t[THR_LEFT] = reg(REG_LEFT).pocket;
    t[THR_RIGHT] = reg(REG_RIGHT).pocket;
    reg(REG_LEFT) = RegisterSlot{};
    reg(REG_RIGHT) = RegisterSlot{};
    t[THR_NS] = si_ref(stateentry(SE_CURNS));
    t[THR_PARENT] = si_ref(A(run));
    t[THR_TID] = tid;
    t[THR_STATE] = THS_PENDING;
    t[THR_SPAWNDEPTH] = si_fndepth(sitop());
    W* fn = topfn(sitop());
    t[THR_SPAWNLOCALS] = fn ? si_localcount(fn) : 0;
    t[THR_EXTCTX] = run[THR_EXTCTX];
    t[THR_INHERIT] = run[THR_INHERIT];
    t[THR_TNAME] = si_ref(rootarea[RW_EMPTYSTR]);
    t[THR_INST] = si_ref(stateentry(SE_CURINST));
    t[THR_LINE] = si_ref(reg(REG_LINE).pocket);
    t[THR_SYMVEC] = si_ref(symvecreg());
    t[THR_POS] = thr_lineoffset();
    t[THR_CURPOS] = errpos();
    // Stepping into the creator steps into the child, which starts at once.
    if (execflags[12]) {
        t[THR_FLAGS] |= THF_STEP;
        run[THR_FLAGS] |= THF_SWITCHNEXT;
    }
    if (run[THR_FLAGS] & THF_CHILDNOINTR) t[THR_FLAGS] |= THF_NOINTR;
    wsreserveend();
    givedmx(1);   // the new thread stands at list index 1
    reg(REG_RESULT).pocket = tidvalue(tid);
}

// The future-making form of &: the new thread's result goes to a future,
// which is the result in place of its number.
void thr_newfuture() {
    thr_new();
    W* fu = futurenew();
    thr_at(1)[THR_FUTURE] = A(fu);   // the new thread is at list index 1
    pcount(fu)++;
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(fu);
}

// Hand the thread's result on to the threads waiting for it in ⎕TSYNC; when
// there are none, it is shown.
void thr_result() {
    if (!thr_deliver()) showresult(53);
}

}  // namespace

void thr_setspace(W ns, W inst) {
    if (isref(ns)) nssetcurthis(P(ns), reinterpret_cast<W*>(inst));
}

// ---- the thread system ----------------------------------------------------------------------

void thr_init() {
    if (isref(stateentry(SE_THREADSYS))) {
        thr_closesems();
        _relpref(&stateentry(SE_THREADSYS));
    }
    wsreserve(8 + 6 + THRWORDS + 5);
    W* sys = record(8, 2);
    W* list = record(6, 1);
    W* t0 = record(THRWORDS, THRREFS);
    W* holds = record(5, 0);
    sys[5] = A(list);
    sys[7] = 1;   // the next thread number to try
    list[5] = A(t0);
    t0[THR_HOLDS] = A(holds);
    t0[THR_STATE] = THS_SUSPENDED;
    t0[THR_FLAGS] = THF_SESSION;
    t0[THR_GUI] = 1;
    stateentry(SE_THREADSYS) = A(sys);
    wsreserveend();
    givedmx(0);
    thr_slice();   // the setting is read once per process
}

void thr_reinit() {
    ProtectedLocal keep;
    protpush(&keep, 0);
    if (W* l = threadlist())
        for (W i = 0; i < l[4]; i++) {
            W* t = thr_at(i);
            t[THR_SEM] = 0;   // the handle belonged to the process that saved the workspace
            if (t[THR_TID] != 0 || t[4] <= 16 || !isref(t[THR_DMX])) continue;
            W* d = P(t[THR_DMX]);
            if (pwords(d) == DMXWORDS && ptag(d) == TAG_DMXREC && d[4] == DMXREFS) keep.pocket = si_ref(A(d));
        }
    thr_init();
    if (keep.pocket) {
        W* t0 = runningthread();
        W fresh = t0[THR_DMX];
        t0[THR_DMX] = keep.pocket;
        keep.pocket = 0;
        if (isref(fresh)) _relpref(&fresh);
    }
    protdrop(&keep);
}

// ---- & and the thread body ------------------------------------------------------------------

void thr_op(int resume) {
    if (resume) thr_main(1);
    if (P(fnreg())[DR_OP] == CODE_FUTURE) return thr_newfuture();
    if (P(fnreg())[DR_RIGHT] == CODE_THREAD) thr_main(0);
    thr_new();
}

void thr_main(int mode) {
    if (mode != 1 && mode != 70) {
        W f = si_ref(P(fnreg())[DR_LEFT]);
        _relpref(&fnreg());
        fnreg() = f;
        execflags[12] = (runningthread()[THR_FLAGS] & THF_STEP) != 0;
        // A defined function comes back through the base frame: thr_op(1);
        // so does a primitive whose result's fills run constructors.
        applyfn(APPLY_FILLS);
    }
    if (mode != 70 && !future_settle() && isref(reg(REG_RESULT).pocket)) thr_result();
    W end = runningthread()[THR_FLAGS] & THF_POOL ? THS_AWAITING : THS_EXITING;
    for (;;) {
        if (runningthread()[THR_TID] == 0) abort_toplevel(-1);
        thr_switch(end);
    }
}

W thr_lineoffset() {
    RegisterSlot& line = reg(REG_LINE);
    return isref(line.pocket) ? W(intptr_t(readpos()) - intptr_t(linebase())) : 0;
}

void thr_setlineoffset(W at) {
    RegisterSlot& line = reg(REG_LINE);
    if (isref(line.pocket)) readpos() = linebase() + (at >= 0 && at < pwords(P(line.pocket)) * W(sizeof(W)) ? at : 0);
}

// ---- the end of a thread --------------------------------------------------------------------

void thr_onframes(W index, void (*fn)(void*), void* data) {
    W* t = thr_at(index);
    if (!isref(t[THR_SIHEAD])) return;
    // The thread, the namespace and instance to come back to, and the
    // running thread's state indicator and line while the thread's own are
    // current (its line places the newest call that is not suspended).
    ProtectedLocal keep[5];
    protpushn(keep, 5);
    keep[0].pocket = si_ref(A(t));
    keep[1].pocket = si_ref(stateentry(SE_CURNS));
    keep[2].pocket = si_ref(stateentry(SE_CURINST));
    keep[3].pocket = rootarea[RW_SIHEAD];   // the head's and the line's references move
    rootarea[RW_SIHEAD] = t[THR_SIHEAD];
    t[THR_SIHEAD] = 0;
    RegisterSlot& line = reg(REG_LINE);
    W at = thr_lineoffset();
    keep[4].pocket = line.pocket;
    line = RegisterSlot{t[THR_LINE], 0, 0};
    thr_setlineoffset(t[THR_POS]);
    t[THR_LINE] = 0;
    thr_setspace(t[THR_NS], t[THR_INST]);
    si_swaplocals(1);
    fn(data);
    si_swaplocals(0);
    t = P(keep[0].pocket);
    t[THR_SIHEAD] = rootarea[RW_SIHEAD];
    rootarea[RW_SIHEAD] = keep[3].pocket;
    keep[3].pocket = 0;
    t[THR_LINE] = line.pocket;
    line = RegisterSlot{keep[4].pocket, 0, 0};
    thr_setlineoffset(at);
    keep[4].pocket = 0;
    thr_setspace(keep[1].pocket, keep[2].pocket);
    for (int i = 0; i < 5; i++) protdrop(&keep[i]);
}

namespace {

// Pop the running state indicator's frames down to its thread's base frame.
void popthread(void*) {
    while (W* f = sitop()) {
        if (isthreadbase(f)) break;
        if (pclass(f) == FC_LOCALS) si_poplocals();
        else if (hastag(f, TAG_SPACECTX)) nspop();
        else si_pop();
    }
}

}  // namespace

void thr_destroy(W index) {
    thr_endwaits(index);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(thr_at(index))));
    // Its children now belong to its parent.
    for (W i = thr_count() - 1; i >= 0; i--) {
        W* c = thr_at(i);
        W* t = P(keep.pocket);
        if (c[THR_PARENT] != keep.pocket) continue;
        c[THR_PARENT] = si_ref(t[THR_PARENT]);
        c[THR_SPAWNDEPTH] = t[THR_SPAWNDEPTH];
        c[THR_SPAWNLOCALS] = t[THR_SPAWNLOCALS];
        W old = keep.pocket;
        _relpref(&old);
    }
    // Its frames go, giving their names back, down to its base frame.
    thr_onframes(index, popthread, nullptr);
    W* t = P(keep.pocket);
    if (sihooks.profgone) sihooks.profgone(t[THR_TID]);
    future_abandon(t);
    if (t[THR_SEM]) pwake_close(t[THR_SEM] - 1);
    t[THR_SEM] = 0;
    // Out of the list.
    W* l = threadlist();
    W n = l[4];
    W entry = l[5 + index];
    for (W i = index; i < n - 1; i++) l[5 + i] = l[6 + i];
    l[4 + n] = 0;
    l[4] = n - 1;
    _relpref(&entry);
    protdrop(&keep);
}

void thr_keepbase() {
    W* base = record(6, 1);
    kindword(base) |= KW_SESSIONBASE;
    rootarea[RW_SIHEAD] = A(base);
    runningthread()[THR_STATE] = THS_SUSPENDED;
}

// ---- joining state indicators ---------------------------------------------------------------

W si_fndepth(W* f) {
    W n = 0;
    for (; f && !isbottom(f); f = next(f))
        if (isfnframe(f)) n++;
    return n;
}

W si_localcount(W* f) {
    W n = 0;
    for (f = next(f); f && pclass(f) == FC_LOCALS; f = next(f)) n++;
    return n;
}

void thr_splice() {
    W* r = runningthread();
    W* end = sitop();
    if (!r || !end) return;
    end = chainend(end);
    while (isthreadbase(end) && !sessionbase(end) && isref(r[THR_PARENT])) {
        W* p = P(r[THR_PARENT]);
        if (!isref(p[THR_SIHEAD])) break;
        // The join point: below the function frames the parent made after
        // the child, and below their localisations.
        W s = si_fndepth(P(p[THR_SIHEAD]));
        W* above = nullptr;
        W join = p[THR_SIHEAD];
        if (r[THR_SPAWNDEPTH] < s) {
            for (W skip = s - r[THR_SPAWNDEPTH]; skip > 0; join = above[F_LINK]) {
                above = P(join);
                if (isfnframe(above)) skip--;
            }
            while (isref(join) && pclass(P(join)) == FC_LOCALS) {
                above = P(join);
                join = above[F_LINK];
            }
        }
        if (above) above[F_LINK] = 0;
        else p[THR_SIHEAD] = 0;
        end[F_LINK] = join;
        end[5] = si_ref(A(p));
        if (!isref(join)) break;
        // Localisations the parent made after the child are hidden from it.
        W* fn = P(join);
        if (pclass(fn) == FC_STMTLIST && isref(fn[F_LINK])) fn = P(fn[F_LINK]);
        if (isfnframe(fn)) {
            W hide = si_localcount(fn) - r[THR_SPAWNLOCALS];
            if (hide > 0) {
                W first = fn[F_LINK];
                W* last = P(first);
                for (W k = 1; k < hide; k++) last = P(last[F_LINK]);
                fn[F_LINK] = last[F_LINK];
                last[F_LINK] = 0;
                r[THR_HIDDEN] = first;
            }
        }
        r = p;
        end = chainend(P(join));
    }
}

void thr_unsplice() {
    W* r = runningthread();
    W* b = sitop();
    while (b && !isbottom(b)) b = next(b);
    while (r && b && isthreadbase(b) && isref(b[5])) {
        W* p = P(b[5]);
        W join = b[F_LINK];
        b[F_LINK] = 0;
        // The hidden localisations go back below the first function frame.
        if (isref(r[THR_HIDDEN]) && isref(join)) {
            W* fn = P(join);
            if (pclass(fn) == FC_STMTLIST && isref(fn[F_LINK])) fn = P(fn[F_LINK]);
            W* last = chainend(P(r[THR_HIDDEN]));
            last[F_LINK] = fn[F_LINK];
            fn[F_LINK] = r[THR_HIDDEN];
            r[THR_HIDDEN] = 0;
        }
        // The parent's frames above the join point come back on top.
        if (!isref(p[THR_SIHEAD])) p[THR_SIHEAD] = join;
        else chainend(P(p[THR_SIHEAD]))[F_LINK] = join;
        W* nb = isref(join) ? P(join) : nullptr;
        while (nb && !isbottom(nb)) nb = next(nb);
        W parent = b[5];
        b[5] = 0;
        _relpref(&parent);   // the child still holds the parent
        r = p;
        b = nb;
    }
}

namespace {

// The state indicator shrank: children made deeper than it now is join at
// the present depth.
void thr_sidepth() {
    W* r = runningthread();
    if (!r || pcount(r) == 1) return;   // children hold their parent: none
    W d = si_fndepth(sitop());
    W* fn = topfn(sitop());
    W locals = fn ? si_localcount(fn) : 0;
    for (W i = 1; i < thr_count(); i++) {
        W* c = thr_at(i);
        if (c[THR_PARENT] != A(runningthread()) || c[THR_SPAWNDEPTH] <= d) continue;
        c[THR_SPAWNDEPTH] = d;
        c[THR_SPAWNLOCALS] = locals;
    }
}

// An error cut the running thread's state indicator back to its base frame:
// the parent's frames go back to the parent and the thread ends.
void thr_popbase() {
    W* b = sitop();
    if (isref(b[5])) {
        si_swaplocals(0);
        thr_unsplice();
    }
    si_pop();
    runningthread()[THR_STATE] = THS_EXITING;
}

}  // namespace

void thr_hooks() {
    sihooks.thrpopbase = thr_popbase;
    sihooks.thrdepths = thr_sidepth;
    // The system functions of the threads, their tokens and ⎕STATE.
    threadfns_init();
    tokens_init();
    quadstate_init();
    futures_init();
    isolates_init();   // a proxy's value, asked for as a future's is
}
