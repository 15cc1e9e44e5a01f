// Thread tokens: the pool, ⎕TPUT ⎕TGET ⎕TPOOL ⎕TREQ.
//
// The pool (word 6 of the thread system) is a nested vector of two items:
// the token vector (int32, never narrowed) and the value record, whose word
// 4 counts the values that follow from word 5, one per token in the same
// order.  While a request is checked against the pool, a token is marked by
// bit 0 of its value word (a pocket address, so the bit is otherwise clear).
#include "state/tokens.h"

#include <cmath>
#include <cstdlib>

#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "platform/pintr.h"
#include "platform/pwake.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/thread.h"
#include "state/threadfns.h"

namespace {

constexpr int CODE_TGET = 200, CODE_TPUT = 201, CODE_TREQ = 202;
constexpr int TS_POOL = 6;
enum : int { PL_TOKENS = 0, PL_VALUES = 1 };
constexpr int32_t MSG_SINGLE = 32, MSG_POSITIVE = 33, MSG_TOOLONG = 79;
constexpr double MAXMS = 2147483647.0;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "thread", line); }

W& poolword() { return P(stateentry(SE_THREADSYS))[TS_POOL]; }
W* items(W v) { return static_cast<W*>(pdata(P(v))); }
W* pool() { return isref(poolword()) && isref(items(poolword())[PL_TOKENS]) ? items(poolword()) : nullptr; }
UW poolcount() { return pool() ? pocketcount(P(pool()[PL_TOKENS])) : 0; }
int32_t* tokens() { return static_cast<int32_t*>(pdata(P(pool()[PL_TOKENS]))); }
W* values() { return P(pool()[PL_VALUES]); }
const int32_t* ints(W* v) { return static_cast<const int32_t*>(pdata(v)); }

bool matches(int32_t r, int32_t p) { return r == p || (p < 0 && int64_t(r) == -int64_t(p)); }
bool usesup(int32_t r, int32_t p) { return (r > 0) == (p > 0); }

void setresult(W v) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = v;
}

// The pool with exactly m tokens: the first ones (as many as there are, up
// to m) kept with their values, whose references move; the rest 0 until
// they are filled in.
void resizepool(UW m) {
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    W* tv = getarray(ET_INT32, 1, m);
    kindword(tv) |= KW_KEEPTYPE;
    keep[0].pocket = A(tv);
    keep[1].pocket = A(si_newframe(MK_THREAD, W(m), 0));
    UW k = poolcount() < m ? poolcount() : m;
    if (!isref(poolword())) poolword() = A(getarray(ET_NESTED, 1, 2));
    if (k) {
        int32_t* to = static_cast<int32_t*>(pdata(P(keep[0].pocket)));
        W* nv = P(keep[1].pocket);
        for (UW i = 0; i < k; i++) {
            to[i] = tokens()[i];
            nv[5 + i] = values()[5 + i];
        }
        nv[4] = W(k);
        values()[4] = 0;
    }
    for (int w : {PL_TOKENS, PL_VALUES}) {
        W old = items(poolword())[w];
        items(poolword())[w] = keep[w].pocket;
        keep[w].pocket = 0;
        if (isref(old)) _relpref(&old);
    }
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}

// Whether every token of request req is in the pool: from its last element,
// each takes the last unmarked pool token it matches.
bool pool_has(W* req) {
    UW n = pocketcount(req), m = poolcount();
    if (n == 0) return true;
    if (m == 0) return false;
    const int32_t* r = ints(req);
    int32_t* t = tokens();
    W* v = values() + 5;
    bool all = true;
    for (UW a = n; all && a-- > 0;) {
        all = false;
        for (UW p = m; p-- > 0;) {
            if ((v[p] & 1) || !matches(r[a], t[p])) continue;
            if (usesup(r[a], t[p])) v[p] |= 1;
            all = true;
            break;
        }
    }
    for (UW p = 0; p < m; p++) v[p] &= ~W(1);
    return all;
}

// Take the tokens of the request in slot (which the pool has): each element
// takes the first pool token it matches.  The values, shaped like the
// request, when collect (an empty request: the empty numeric vector).
W pool_take(W* slot, bool collect) {
    UW n = pocketcount(P(*slot));
    ProtectedLocal z;
    protpush(&z);
    if (collect && n == 0) {
        z.pocket = si_ref(rootarea[RW_ZILDE]);
    } else if (collect) {
        uint32_t rank = prank(P(*slot));
        W* v = getarray(ET_NESTED, rank, n);
        for (uint32_t d = 0; d < rank; d++) pshape(v)[d] = pshape(P(*slot))[d];
        z.pocket = A(v);
    }
    // An empty request may come before any token was put, when there is no
    // pool at all.
    if (UW m = poolcount()) {
        int32_t* t = tokens();
        const int32_t* r = ints(P(*slot));
        for (UW a = 0; a < n; a++)
            for (UW p = 0; p < m; p++) {
                if (t[p] == 0 || !matches(r[a], t[p])) continue;
                if (collect) static_cast<W*>(pdata(P(z.pocket)))[a] = si_ref(values()[5 + p]);
                if (usesup(r[a], t[p])) t[p] = 0;
                break;
            }
        // The tokens used up leave the pool.
        W* v = values();
        UW k = 0;
        for (UW p = 0; p < m; p++) {
            if (t[p] != 0) {
                t[k] = t[p];
                v[5 + k++] = v[5 + p];
                continue;
            }
            W gone = v[5 + p];
            _relpref(&gone);
        }
        v[4] = W(k);
        if (k != m) resizepool(k);
    }
    if (collect && n) pocketsimplify(&z.pocket);
    if (tok_poolchanged) tok_poolchanged();
    W result = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    return result;
}

// ⎕TPUT: the non-zero tokens join the pool, each with the left argument or
// its own absolute value; then the waiting threads that can now have theirs
// take them.  Result: the threads served.
void quadtput() {
    ProtectedLocal req;
    protpush(&req, A(thr_intargs(true)));
    UW n = pocketcount(P(req.pocket)), have = poolcount(), k = 0;
    for (UW a = 0; a < n; a++) k += ints(P(req.pocket))[a] != 0;
    resizepool(have + k);
    for (UW a = 0, j = have; a < n; a++) {
        int32_t t = ints(P(req.pocket))[a];
        if (t == 0) continue;
        W v = isref(reg(REG_LEFT).pocket) ? si_ref(reg(REG_LEFT).pocket) : A(mkuint(uint64_t(std::llabs(t))));
        tokens()[j] = t;
        values()[5 + j] = v;
        values()[4] = W(++j);
    }
    protdrop(&req);
    if (tok_poolchanged) tok_poolchanged();
    // Serve the waiting threads in list order.
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        if (t[THR_STATE] != THS_TGET || !pool_has(P(t[THR_TGET]))) continue;
        ProtectedLocal q;
        protpush(&q, t[THR_TGET]);
        thr_at(i)[THR_TGET] = 0;
        W got = pool_take(&q.pocket, true);
        protdrop(&q);
        t = thr_at(i);
        t[THR_TGET] = got;
        t[THR_DEADLINE] = 0;
        t[THR_STATE] = THS_TGETDONE;
    }
    if (execflags[XF_NEEDRESULT] != 1) return;
    UW served = 0;
    for (W i = 0; i < thr_count(); i++) served += thr_at(i)[THR_STATE] == THS_TGETDONE;
    W* z = getarray(ET_INT32, 1, served);
    int32_t* d = static_cast<int32_t*>(pdata(z));
    for (W i = 0; i < thr_count(); i++)
        if (thr_at(i)[THR_STATE] == THS_TGETDONE) *d++ = int32_t(thr_at(i)[THR_TID]);
    setresult(A(z));
}

// ⎕TGET: take the tokens at once when the pool has them all, else wait
// (until the deadline of the left argument's seconds, when given).
void quadtget() {
    uint64_t deadline = 0;
    if (W l = reg(REG_LEFT).pocket; isref(l)) {
        W* a = P(l);
        if (!isarray(a) || pocketcount(a) != 1) fail(ERR_LENGTH, MSG_SINGLE, 3721);
        uint32_t t = ptype(a);
        bool number = pkind(a) == PK_SIMPLE && t != ET_CHAR8 && !(t >= ET_WCHAR8 && t <= ET_WCHAR32);
        double s = number ? pock_realat(a, 0, -1.0) : -1.0;
        if (!(s >= 0)) fail(ERR_DOMAIN, MSG_POSITIVE, 3723);
        if (s > MAXMS) fail(ERR_LIMIT, MSG_TOOLONG, 3726);
        double ms = std::floor(s * 1000);
        if (ms > MAXMS) fail(ERR_LIMIT, MSG_TOOLONG, 3729);
        deadline = pwake_tickms() + uint64_t(ms);
    }
    ProtectedLocal req;
    protpush(&req, A(thr_intargs(true)));
    if (pool_has(P(req.pocket))) {
        W z = pool_take(&req.pocket, true);
        protdrop(&req);
        return setresult(z);
    }
    W* t = runningthread();
    si_drop(&t[THR_TGET]);
    t[THR_TGET] = req.pocket;
    t[THR_DEADLINE] = W(deadline);
    req.pocket = 0;
    protdrop(&req);
    thr_park(nullptr);
    tget_resume();
}

// ⎕TREQ: the tokens that the threads named wait for in ⎕TGET.
UW request(W* t, uint32_t tid, int32_t* out) {
    if (t[THR_STATE] != THS_TGET || uint32_t(t[THR_TID]) != tid) return 0;
    W* q = P(t[THR_TGET]);
    for (UW j = 0; out && j < pocketcount(q); j++) out[j] = ints(q)[j];
    return pocketcount(q);
}
void quadtreq() { setresult(A(thr_collect(request))); }

}  // namespace

W* tok_pool() {
    if (!isref(stateentry(SE_THREADSYS)) || !pool()) {
        W* v = getarray(ET_INT32, 1, 0);
        kindword(v) |= KW_KEEPTYPE;
        return v;
    }
    ProtectedLocal copy;
    protpush(&copy, si_ref(pool()[PL_TOKENS]));
    pocketunshare(&copy.pocket);
    W v = copy.pocket;
    copy.pocket = 0;
    protdrop(&copy);
    return P(v);
}

void (*tok_poolchanged)();

const int32_t* tok_poolints(UW* n) {
    *n = 0;
    if (!isref(stateentry(SE_THREADSYS)) || !pool()) return nullptr;
    *n = poolcount();
    return tokens();
}

void tget_resume() {
    for (;;) {
        W* t = runningthread();
        // A weak interrupt ends the wait as the time-out does; the next safe
        // point takes the interrupt itself.
        bool weak = intr_arrived && !intr_hard;
        if (weak || (t[THR_DEADLINE] && pwake_tickms() >= uint64_t(t[THR_DEADLINE]))) {
            si_drop(&t[THR_TGET]);
            t[THR_DEADLINE] = 0;
            thr_unpark(si_ref(rootarea[RW_ZILDE]));
        }
        thr_switch(THS_TGET);
    }
}

void tget_result() {
    W* t = runningthread();
    W v = t[THR_TGET];
    t[THR_TGET] = 0;
    thr_unpark(v);
}

uint64_t tget_deadline() {
    uint64_t d = 0;
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        uint64_t e = uint64_t(t[THR_DEADLINE]);
        if (t[THR_STATE] == THS_TGET && e && (!d || e < d)) d = e;
    }
    return d;
}

void tokens_init() {
    static const HandlerRow rows[] = {
        {CODE_TPUT, quadtput, quadtput}, {CODE_TGET, quadtget, quadtget}, {CODE_TREQ, quadtreq, nullptr},
    };
    sethandlers(rows);
}
