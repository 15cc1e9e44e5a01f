// The thread system functions ⎕TCNUMS ⎕TSYNC ⎕TKILL, the session mark and
// )TID, captions, the waiter lists of ⎕TSYNC, and the frame that parks the
// executor's pending item while a system function waits.
//
// A waiter list (thread word 10) is a record of n counted references to the
// waiting threads (words 5 to 4 + n) followed by n plain words: for each
// waiter the place of this thread's result in the waiter's results.
#include "state/threadfns.h"

#include <algorithm>
#include <cstdio>

#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "format/textproc.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/thread.h"
#include "wsimage/syscmd.h"

namespace {

constexpr int CODE_TCNUMS = 195, CODE_TKILL = 196, CODE_TSYNC = 197;
constexpr int32_t MSG_NOTSYNC = 29;   // "Cannot TSYNC within high priority callback"

// Parked frame words: the pending item and the kept value (counted), the
// assignment mode.
enum : int { PF_PENDING = 5, PF_KEEP = 6, PF_ASSIGN = 7 };

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "thread", line); }

bool wanted() { return execflags[XF_NEEDRESULT] == 1; }
bool isbottom(W* f) { return pclass(f) == FC_BASE || hastag(f, TAG_THREADREC); }

// The newest frame of thread i's own, or null when it has none.
W* ownhead(W i) {
    W h = i == 0 ? rootarea[RW_SIHEAD] : thr_at(i)[THR_SIHEAD];
    return isref(h) && !isbottom(P(h)) ? P(h) : nullptr;
}

W* waiters(W* t) { return isref(t[THR_WAITERS]) ? P(t[THR_WAITERS]) : nullptr; }
W nwaiters(W* w) { return w ? w[4] : 0; }
W waiterpos(W* w, W e) { return w[5 + w[4] + e]; }

// Entries of every waiter list that name thread t.
W waitcount(W* t) {
    W n = 0;
    for (W i = 0; i < thr_count(); i++)
        if (W* w = waiters(thr_at(i)))
            for (W e = 0; e < w[4]; e++) n += w[5 + e] == A(t);
    return n;
}

// Entry e out of waiter list w.
void dropentry(W* w, W e) {
    W n = w[4];
    W gone = w[5 + e];
    for (W j = e; j < n - 1; j++) w[5 + j] = w[6 + j];
    // The places follow the references, one word nearer.
    W* to = w + 5 + n - 1;
    for (W j = 0; j < n; j++)
        if (j != e) *to++ = w[5 + n + j];
    w[4] = n - 1;
    _relpref(&gone);
}

// Thread index waits for no thread any more: it leaves every waiter list.
void dropwaits(W index) {
    W me = A(thr_at(index));
    for (W i = 0; i < thr_count(); i++) {
        W* w = i == index ? nullptr : waiters(thr_at(i));
        for (W e = nwaiters(w) - 1; e >= 0; e--)
            if (w[5 + e] == me) dropentry(w, e);
    }
}

// The running thread waits for thread idx; its result goes to place k.
void addwaiter(W idx, W k) {
    W n = nwaiters(waiters(thr_at(idx)));
    W* nw = si_newframe(MK_THREAD, 2 * (n + 1), n + 1);
    W* t = thr_at(idx);
    if (W* w = waiters(t)) {
        for (W j = 0; j < n; j++) {
            nw[5 + j] = w[5 + j];
            nw[6 + n + j] = waiterpos(w, j);
        }
        w[4] = 0;   // the references moved
    }
    nw[5 + n] = si_ref(A(runningthread()));
    nw[6 + n + n] = k;
    W old = t[THR_WAITERS];
    t[THR_WAITERS] = A(nw);
    if (isref(old)) _relpref(&old);
}

// Mark (word 30) thread i and, over and over, the threads that wait for a
// marked one.
void markwaiters(W i) {
    for (W j = 0; j < thr_count(); j++) thr_at(j)[THR_MARK] = 0;
    thr_at(i)[THR_MARK] = 1;
    for (bool more = true; more;) {
        more = false;
        for (W j = 0; j < thr_count(); j++) {
            W* t = thr_at(j);
            W* w = t[THR_MARK] ? waiters(t) : nullptr;
            for (W e = 0; w && e < w[4]; e++) {
                W* u = P(w[5 + e]);
                if (!u[THR_MARK]) {
                    u[THR_MARK] = 1;
                    more = true;
                }
            }
        }
    }
}

// Whether the thread with the session mark, not the running one, waits in
// ⎕TSYNC for the running thread, or for a thread that waits for it.
bool sessionwaits() {
    markwaiters(0);
    for (W i = 1; i < thr_count(); i++)
        if ((thr_at(i)[THR_FLAGS] & THF_SESSION) && thr_at(i)[THR_MARK]) return true;
    return false;
}

// An int32 vector of the numbers of the threads whose word 30 is set, thread
// 0 excepted, in list order.
W* markedtids() {
    W n = 0;
    for (W i = 0; i < thr_count(); i++) n += thr_at(i)[THR_MARK] && thr_at(i)[THR_TID] != 0;
    W* v = getarray(ET_INT32, 1, UW(n));
    int32_t* d = static_cast<int32_t*>(pdata(v));
    for (W i = 0; i < thr_count(); i++)
        if (thr_at(i)[THR_MARK] && thr_at(i)[THR_TID] != 0) *d++ = int32_t(thr_at(i)[THR_TID]);
    return v;
}

void setresult(W v) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = v;
}

void printnumber(const char* word, W n) {
    char text[48];
    int len = std::snprintf(text, sizeof text, "%s %lld", word, static_cast<long long>(n));
    cmdout(text, CO_TEXT8, UW(len), CO_NEWLINE);
}

// ---- ⎕TCNUMS ⎕TSYNC ⎕TKILL -------------------------------------------------------------------

// The children of the threads named: a thread whose parent has the number.
UW childof(W* t, uint32_t tid, int32_t* out) {
    if (!isref(t[THR_PARENT]) || uint32_t(P(t[THR_PARENT])[THR_TID]) != tid) return 0;
    if (out) *out = int32_t(t[THR_TID]);
    return 1;
}
void quadtcnums() { setresult(A(thr_collect(childof))); }

// The threads awaited have ended: the results, when every one gave one.
[[noreturn]] void tsync_finish() {
    W* t = runningthread();
    ProtectedLocal rec;
    protpush(&rec, t[THR_SYNCRES]);
    t[THR_SYNCRES] = 0;
    W* req = P(thr_parkedvalue());
    UW n = pocketcount(req);
    bool all = isref(rec.pocket);
    for (UW k = 0; all && k < n; k++) all = isref(P(rec.pocket)[5 + k]);
    W z = 0;
    if (all && prank(req) == 0) {
        z = si_ref(P(rec.pocket)[5]);
    } else if (all) {
        W* v = getarray(ET_NESTED, prank(req), n);
        req = P(thr_parkedvalue());
        for (uint32_t d = 0; d < prank(req); d++) pshape(v)[d] = pshape(req)[d];
        W* items = static_cast<W*>(pdata(v));
        for (UW k = 0; k < n; k++) items[k] = si_ref(P(rec.pocket)[5 + k]);
        ProtectedLocal r;
        protpush(&r, A(v));
        pocketsimplify(&r.pocket);
        z = r.pocket;
        r.pocket = 0;
        protdrop(&r);
    }
    protdrop(&rec);
    thr_unpark(z);
}

void quadtsync() {
    ProtectedLocal req;
    protpush(&req, A(thr_intargs(false)));
    UW n = pocketcount(P(req.pocket));
    if (n == 0) {
        protdrop(&req);
        return;
    }
    if ((runningthread()[THR_NOBLOCK] & 0xFF) == 0xFF) fail(ERR_DOMAIN, MSG_NOTSYNC, 1395);
    ProtectedLocal rec;
    protpush(&rec, A(si_newframe(MK_THREAD, W(n), W(n))));
    // Waiting for itself, or for a thread that waits for it, never ends.
    markwaiters(0);
    for (UW k = 0; k < n; k++) {
        W i = thr_index(W(uint32_t(static_cast<int32_t*>(pdata(P(req.pocket)))[k])));
        if (i >= 0 && thr_at(i)[THR_MARK]) fail(ERR_DEADLOCK, 0, 1421);
    }
    for (UW k = 0; k < n; k++) {
        W i = thr_index(W(uint32_t(static_cast<int32_t*>(pdata(P(req.pocket)))[k])));
        if (i >= 0 && thr_at(i)[THR_STATE] != THS_EXITING) addwaiter(i, W(k));
    }
    W* t = runningthread();
    si_drop(&t[THR_SYNCRES]);
    t[THR_SYNCRES] = rec.pocket;
    rec.pocket = 0;
    protdrop(&rec);
    thr_park(&req.pocket);
    protdrop(&req);
    tsync_resume();
}

// Destroy the threads whose word 30 is set, but the running one and thread 0.
void destroymarked() {
    si_swaplocals(0);
    thr_unsplice();
    for (W i = thr_count() - 1; i >= 1; i--)
        if (thr_at(i)[THR_MARK] && thr_at(i)[THR_TID] != 0) thr_destroy(i);
    thr_splice();
    si_swaplocals(1);
}

void quadtkill() {
    bool tree = true;
    if (isref(reg(REG_LEFT).pocket)) {
        W* a = P(reg(REG_LEFT).pocket);
        if (!isarray(a) || pocketcount(a) != 1) fail(ERR_LENGTH, 0, 1635);
        int32_t b = pock_scalarint(a, 0);
        if (b != 0 && b != 1) fail(ERR_DOMAIN, 0, 1636);
        tree = b == 1;
    }
    ProtectedLocal req;
    protpush(&req, A(thr_intargs(false)));
    for (W i = 0; i < thr_count(); i++) thr_at(i)[THR_MARK] = 0;
    const int32_t* r = static_cast<const int32_t*>(pdata(P(req.pocket)));
    for (UW a = 0; a < pocketcount(P(req.pocket)); a++)
        if (W i = thr_index(W(uint32_t(r[a]))); i >= 0) thr_at(i)[THR_MARK] = 1;
    protdrop(&req);
    // Descendants: threads whose parent is marked, until nothing changes.
    for (bool more = tree; more;) {
        more = false;
        for (W i = 0; i < thr_count(); i++) {
            W* t = thr_at(i);
            if (!t[THR_MARK] && isref(t[THR_PARENT]) && P(t[THR_PARENT])[THR_MARK]) {
                t[THR_MARK] = 1;
                more = true;
            }
        }
    }
    if (wanted()) setresult(A(markedtids()));
    bool self = runningthread()[THR_MARK] && thr_curtid() != 0;
    destroymarked();
    if (!self) return;
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
    for (;;) thr_switch(THS_EXITING);
}

}  // namespace

W* thr_intargs(bool vector) {
    W* slot = &reg(REG_RIGHT).pocket;
    if (!isref(*slot) || !isarray(P(*slot))) APLERR(ERR_DOMAIN);
    if (vector && prank(P(*slot)) > 1) fail(ERR_RANK, 0, 3698);
    acc_openas(&acc_right, slot, ET_INT32);
    UW n = acc_right.count;
    uint32_t rank = prank(P(*slot));
    W* v = getarray(ET_INT32, rank, n);
    kindword(v) |= KW_KEEPTYPE;   // read as int32 after the heap has moved
    for (uint32_t d = 0; d < rank; d++) pshape(v)[d] = pshape(P(*slot))[d];
    ProtectedLocal keep;
    protpush(&keep, A(v));
    for (UW i = 0; i < n; i++) {
        acc_step(&acc_right);
        static_cast<int32_t*>(pdata(P(keep.pocket)))[i] = acc_right.value.i32;
    }
    v = P(keep.pocket);
    keep.pocket = 0;
    protdrop(&keep);
    return v;
}

W* thr_collect(UW (*add)(W* t, uint32_t tid, int32_t* out)) {
    ProtectedLocal req;
    protpush(&req, A(thr_intargs(false)));
    UW n = pocketcount(P(req.pocket));
    // A first pass counts, a second fills.
    auto pass = [&](int32_t* out) {
        UW k = 0;
        for (UW a = 0; a < n; a++)
            for (W i = thr_count() - 1; i >= 0; i--) {
                uint32_t tid = uint32_t(static_cast<const int32_t*>(pdata(P(req.pocket)))[a]);
                k += add(thr_at(i), tid, out ? out + k : nullptr);
            }
        return k;
    };
    W* v = getarray(ET_INT32, 1, pass(nullptr));
    pass(static_cast<int32_t*>(pdata(v)));
    protdrop(&req);
    return v;
}

W thr_index(W tid) {
    for (W i = thr_count() - 1; i >= 0; i--)
        if (thr_at(i)[THR_TID] == tid) return i;
    return -1;
}

// ---- parking --------------------------------------------------------------------------------

void thr_park(W* keep) {
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
    W* f = si_pushframe(MK_SYS23, 3, 2);
    f[PF_PENDING] = itemreg();
    itemreg() = 0;
    if (keep) {
        f[PF_KEEP] = *keep;
        *keep = 0;
    }
    f[PF_ASSIGN] = assignmode;
}

W thr_parkedvalue() { return sitop()[PF_KEEP]; }

void thr_unpark(W result) {
    W* f = sitop();
    si_drop(&itemreg());
    itemreg() = f[PF_PENDING];
    f[PF_PENDING] = 0;
    assignmode = int32_t(f[PF_ASSIGN]);
    si_pop();
    setresult(result);
    statejump(PS_CALLED);
}

// ---- the session mark -------------------------------------------------------------------------

void thr_select(W tid) {
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        t[THR_FLAGS] = (t[THR_FLAGS] & ~THF_SESSION) | (t[THR_TID] == tid ? THF_SESSION : 0);
    }
}

W thr_seltid() {
    for (W i = 0; i < thr_count(); i++)
        if (thr_at(i)[THR_FLAGS] & THF_SESSION) return thr_at(i)[THR_TID];
    for (W i = 0; i < thr_count(); i++)
        if (thr_at(i)[THR_STATE] == THS_SUSPENDED) return thr_at(i)[THR_TID];
    return -1;
}

void thr_errorstop(uint32_t) {
    W* t = runningthread();
    if (!t) return;
    // An error ends whatever wait the thread was in (an interrupt may come
    // while it waits).
    dropwaits(0);
    si_drop(&t[THR_SYNCRES]);
    si_drop(&t[THR_TGET]);
    t[THR_DEADLINE] = 0;
    // A thread with no frames of its own left ends, unless the session's
    // thread waits for it: then, as one with frames, it stops at the session,
    // which reads its next line there.
    if (t[THR_STATE] == THS_EXITING && !isref(rootarea[RW_SIHEAD]) && sessionwaits()) {
        thr_keepbase();
        return thr_select(thr_curtid());
    }
    if ((t[THR_FLAGS] & THF_SESSION) || t[THR_STATE] == THS_EXITING || !ownhead(0)) return;
    thr_select(t[THR_TID]);
}

void thr_endwaits(W index) {
    W me = A(thr_at(index));
    dropwaits(index);
    // Its waiters lose their results when it gave none, and go on when it
    // was the last they waited for.
    W* t = P(me);
    if (W* w = waiters(t)) {
        for (W e = 0; e < w[4]; e++) {
            W* u = P(w[5 + e]);
            W at = waiterpos(w, e);
            if (isref(u[THR_SYNCRES]) && !isref(P(u[THR_SYNCRES])[5 + at])) si_drop(&u[THR_SYNCRES]);
        }
        W list = t[THR_WAITERS];
        t[THR_WAITERS] = 0;
        _relpref(&list);
    }
    for (W i = 0; i < thr_count(); i++) {
        W* u = thr_at(i);
        if (u[THR_STATE] == THS_TSYNC && waitcount(u) == 0) u[THR_STATE] = THS_TSYNCDONE;
    }
    // The session goes to a thread stopped at it with frames of its own, else
    // to thread 0.
    t = P(me);
    if (!(t[THR_FLAGS] & THF_SESSION)) return;
    W to = 0;
    for (W i = 0; i < thr_count() && !to; i++)
        if (i != index && thr_at(i)[THR_STATE] == THS_SUSPENDED && ownhead(i)) to = thr_at(i)[THR_TID];
    thr_select(to);
}

bool thr_deliver() {
    W* w = waiters(runningthread());
    if (!nwaiters(w)) return false;
    W v = reg(REG_RESULT).pocket;
    for (W e = w[4] - 1; e >= 0; e--) {
        W* u = P(w[5 + e]);
        if (u[THR_STATE] == THS_EXITING || !isref(u[THR_SYNCRES])) continue;
        W* rec = P(u[THR_SYNCRES]);
        W& slot = rec[5 + waiterpos(w, e)];
        si_drop(&slot);
        slot = si_ref(v);
    }
    slotrelease(&reg(REG_RESULT).pocket);
    return true;
}

// ---- system functions and commands -------------------------------------------------------

void tsync_resume() {
    for (;;) {
        if (waitcount(runningthread()) == 0) tsync_finish();
        thr_switch(THS_TSYNC);
    }
}

void tid_cmd(char32_t* arg) {
    char32_t* end = arg;
    while (*end) end++;
    int32_t n = 0;
    switch (syscom_intparam(arg, end, &n)) {
    case 0:
        return;
    case 2:
        return printnumber("is", thr_curtid());
    default:
        break;
    }
    W was = thr_attach(W(uint32_t(n)));
    if (was < 0) return printnumber("Can't switch, this thread is", thr_curtid());
    printnumber("was", was);
}

W thr_attach(W tid) {
    W i = thr_index(tid);
    if (i < 0) return -1;
    W* t = thr_at(i);
    if (i == 0) return tid;
    // Threads that stand between lines, at the session or in a wait.
    constexpr W attachable[] = {THS_PENDING, 15, 16, THS_SUSPENDED, 18, THS_TSYNC, 21, 23, THS_TGET, THS_TGETDONE};
    if (std::find(std::begin(attachable), std::end(attachable), t[THR_STATE]) == std::end(attachable)) return -1;
    W* top = sitop();
    if (!top || (!hastag(top, TAG_DFN) && pclass(top) != FC_FUNCTION && fsubkind(top) != 0 && !sessionbase(top)))
        return -1;
    if (!hastag(top, TAG_DFN) && pclass(top) == FC_FUNCTION && fsubkind(top) != FN_SUSPENDED &&
        fsubkind(top) != FN_RUNNING)
        return -1;
    W was = thr_curtid();
    // A thread in a wait stops there at the interrupt and so comes to the
    // session; a suspended or pending one is taken as it is.
    if (t[THR_STATE] != THS_SUSPENDED && t[THR_STATE] != THS_PENDING) t[THR_FLAGS] |= THF_INTERRUPT;
    t[THR_FLAGS] &= ~THF_PAUSED;
    thr_select(tid);
    return was;
}

int64_t thr_caption(W tid, char16_t* buf, int64_t cap) {
    int64_t k = 0;
    W i = thr_index(tid);
    if (i >= 0 && cap > 20) {
        char digits[24];
        int len = std::snprintf(digits, sizeof digits, "Tid:%u", unsigned(uint32_t(tid)));
        for (int j = 0; j < len; j++) buf[k++] = char16_t(digits[j]);
        // The name as text: the rows of a matrix joined.
        W name = thr_at(i)[THR_TNAME];
        if (isref(name) && pocketcount(P(name)) && k + 3 < cap) {
            buf[k++] = u' ';
            buf[k++] = u'(';
            k += int64_t(pocktotext(P(name), buf + k, UW(cap - k - 2)));
            buf[k++] = u')';
        }
    }
    if (cap > 0) buf[k] = 0;
    return k;
}

void ibeam2500() {
    W* z = getmatrix(ET_INT32, UW(thr_count()), 3);
    int32_t* d = static_cast<int32_t*>(pdata(z));
    for (W i = 0; i < thr_count(); i++)
        for (int w : {int(THR_TID), THR_STATE, THR_FLAGS}) *d++ = int32_t(thr_at(i)[w]);
    setresult(A(z));
}

// The right argument as 0 or 1 (DOMAIN ERROR otherwise).
static int32_t bitarg(int line) {
    W* a = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    int32_t b = pock_scalarint(a, 0);
    if (b != 0 && b != 1) fail(ERR_DOMAIN, 0, line);
    return b;
}

void ibeam2501() {
    int32_t on = bitarg(3557);
    W* t = runningthread();
    if (thr_curtid() == 0) fail(ERR_DOMAIN, 0, 3558);
    W old = (t[THR_FLAGS] & THF_POOL) != 0;
    t[THR_FLAGS] = (t[THR_FLAGS] & ~THF_POOL) | (on ? THF_POOL : 0);
    setresult(A(mkint(int32_t(old))));
}

void ibeam2502() {
    int32_t n = 0;
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        t[THR_MARK] = i > 0 && t[THR_STATE] == THS_AWAITING;
        n += int32_t(t[THR_MARK]);
    }
    destroymarked();
    setresult(A(mkint(n)));
}

void ibeam2503() {
    W* a = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    int32_t bits = pock_scalarint(a, 0);
    if (bits < 0 || bits > 3) fail(ERR_DOMAIN, 0, 3590);
    W* t = runningthread();
    W old = (t[THR_FLAGS] >> 6) & 3;
    t[THR_FLAGS] = (t[THR_FLAGS] & ~(THF_NOINTR | THF_CHILDNOINTR)) | W(bits) << 6;
    setresult(A(mkint(int32_t(old))));
}

void ibeam2505() {
    char16_t buf[512];
    thr_caption(thr_curtid(), buf, 512);
    setresult(A(mkwstr(buf)));
}

void threadfns_init() {
    static const HandlerRow rows[] = {
        {CODE_TCNUMS, quadtcnums, nullptr}, {CODE_TSYNC, quadtsync, nullptr}, {CODE_TKILL, quadtkill, quadtkill},
    };
    sethandlers(rows);
    errhook_set(EH_THREADPAUSE, [](uint32_t code) {
        thr_errorstop(code);
        return 0;
    });
}
