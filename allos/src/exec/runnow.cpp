// Run-now: APL functions applied from native code in a nested run of the
// run loop, under a frame (class 5, sub-kind 19: word 5 the caller's label,
// word 6 the caller code, 0 for these callers) at which the error handler's
// cut-back stops.
#include "exec/runnow.h"

#include <cstring>

#include "exec/apply.h"
#include "exec/defn.h"
#include "exec/parse.h"
#include "format/textproc.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/engine.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/trap.h"

namespace {

constexpr int RUN_DONE = 1, RUN_FAILED = 2, RUN_CLEARED = 3;

// The nested callers, newest first.  depth counts the frames from the
// call's own frame to the bottom of the state indicator: the frames below
// it stay while the call runs, so the frame is found again at that depth
// until a cut-back takes it.
struct RunNow {
    JmpBuf back;
    RunNow* prev;
    W depth;
    bool suspends;    // an error that suspends a function of the call stops there
    bool notraps;     // the caller's traps do not take the call's errors
    bool direct = false;   // the caller's traps act on them as for a plain call
    bool leaves;      // the caller lets go of its work when a cut-back takes the call's frame
    bool insession;   // it did: the session runs above the call
    bool reported;    // an error of the call has been reported as one that stops
    RunNowPark park;  // writes the caller's state into its frames (null: it cannot)
    void* parkdata;
    EngineState* saved;
};
RunNow* newest;
// What replaces the workspace once every waiting call has let go.
void (*afterleave)();

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "run_now", line); }

// The frame of call r, or null once a cut-back has taken it.
W* ownframe(const RunNow* r) {
    W* f = runnow_frameat(r->depth);
    return f && hastag(f, TAG_RUNNOW) ? f : nullptr;
}

// Whether the newest call's function stops at the error being handled: a
// call whose errors may suspend, met for the first time, by an error that
// no trap beyond the call takes, with a function above the call's frame.
bool suspendshere(uint32_t code) {
    RunNow* r = newest;
    if (!r || !r->suspends || r->insession || trap_pastboundary || code >= ERR_OFF) return false;
    W* own = ownframe(r);
    return own && sitop() != own;
}

// The error handler's question before it holds back the report of an error
// in a call of runnow_fn: reported where the function stops.
bool reportshere(uint32_t code) {
    if (!suspendshere(code)) return false;
    newest->reported = true;
    return true;
}

// A trap's expression, run in the context of a function of the newest call
// in its run loop, has ended (code -1) without resuming the function.
bool trapstops(uint32_t code) {
    RunNow* r = newest;
    if (code != uint32_t(-1) || !r->suspends || r->insession) return false;
    W* own = ownframe(r);
    if (!own || sitop() == own) return false;
    // the expression took the place of the error's report
    quieterror = false;
    r->reported = true;
    return true;
}

// The one-shot abort callback of a nested run: the error has been recorded
// and reported.  Back to the newest caller, unless a function of the call
// stopped at the error: then the session goes on above the call, which ends
// when the function is resumed and returns.
void runnow_abort(uint32_t code) {
    abort_callback = runnow_abort;
    RunNow* r = newest;
    bool stops = suspendshere(code) || trapstops(code);
    trap_pastboundary = false;
    if (!ownframe(r)) runnow_unwind();
    if (r->insession) return;
    if (!stops) fast_longjmp(r->back, RUN_FAILED);
    r->insession = true;
    ownframe(r)[RE_CALLER] |= RE_INSESSION;
}

// The run-now protection around one call: the registers and the engine's
// state saved, the call's frame pushed and its nested run entered; back
// here when it ends, whichever way, with everything restored.  0, or the
// error number, or RUNNOW_CLEARED.
uint32_t runnow_protect(RunNow* me, const char16_t* label, W* left, W* right, W* fn, W* result) {
    // The caller's line and reading position: a run that fails may leave the
    // position anywhere on it (a dfn written on the line, a function called
    // without its argument), and a caller that goes on reads the rest of it.
    ProtectedLocal line;
    protpush(&line, si_ref(reg(REG_LINE).pocket));
    if (line.pocket) line.spare = reg(REG_LINE).data - line.pocket;
    si_pushregs(1, 3);
    if (left) reg(REG_LEFT).pocket = si_ref(*left);
    if (right) reg(REG_RIGHT).pocket = si_ref(*right);
    EngineState saved;
    engine_savestate(&saved);
    me->saved = &saved;
    // A caller that takes no result runs functions that give none.
    execflags[XF_NEEDRESULT] = result != nullptr;
    si_drop(&fnreg());
    fnreg() = si_ref(*fn);
    // The frame first: a WS FULL in making it leaves no call named newest.
    W* f = si_pushframe(MK_REENTRY, 2, 1);
    f[RE_CALLER] = (me->notraps ? RE_NOTRAPS : 0) | (me->direct ? RE_DIRECT : 0);
    W text = A(mkwstr(label));
    sitop()[5] = text;
    me->depth = runnow_sidepth();
    // The call has to complete here: its thread gives way to no other
    // while it runs (the others would run on this native stack).
    W* t = runningthread();
    W noblock = t ? t[THR_NOBLOCK] : 0;
    if (t) t[THR_NOBLOCK] |= 0xFF;
    me->prev = newest;
    me->insession = me->reported = false;
    newest = me;
    trap_pastboundary = false;
    int how = fast_setjmp(me->back);
    if (how == 0) {
        abort_callback = runnow_abort;
        parseloop(0, 0, PS_RUNNOW);
    }
    newest = me->prev;
    abort_callback = nullptr;
    uint32_t code = how == RUN_DONE ? 0 : how == RUN_CLEARED ? RUNNOW_CLEARED : uint32_t(rootarea[RW_EN]);
    // shown already, where no function stayed to suspend (a dfn of the session)
    if (how == RUN_FAILED && me->reported) quieterror = true;
    // An error leaves what it suspended above the frame: all of it goes.
    if (W* own = ownframe(me)) {
        si_cutback(A(own));
        si_pop();
    }
    if (result) {
        *result = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{};
    } else {
        slotrelease(&reg(REG_RESULT).pocket);
    }
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
    engine_restorestate(&saved);
    if (how != RUN_CLEARED && line.pocket && reg(REG_LINE).pocket == line.pocket)
        reg(REG_LINE).data = line.pocket + line.spare;
    protdrop(&line);
    if (W* r = runningthread()) r[THR_NOBLOCK] = noblock;
    // a cut-back that took the call's frame took the saved registers too,
    // unless it stopped just below the frame
    if (how != RUN_CLEARED || (runnow_sidepth() == me->depth - 1 && hastag(sitop(), frametag(FC_MARKER, MK_REGS))))
        si_popregs(1, 3);
    else
        clearregs();
    return code;
}

}  // namespace

void runnow_apply() {
    // A niladic function is called as its name alone calls it; it comes
    // back through the context that call pushes (si_return).
    if (!isref(reg(REG_RIGHT).pocket) && isniladicfn(fnreg())) {
        itemreg() = fnreg();
        fnreg() = 0;
        niladiccall();
    }
    applyfn(0);
    statejump(PS_CALLED);
}

void runnow_return() {
    if (newest && ownframe(newest) == sitop()) fast_longjmp(newest->back, RUN_DONE);
    if (newest && !ownframe(newest)) runnow_unwind();
    // No native caller owns the frame: the workspace was saved while the call
    // waited, and loaded.  The operation whose frame lies under the saved
    // registers goes on from the record it left there, with the result.
    W link = sitop()[F_LINK];
    W below = isref(link) && hastag(P(link), frametag(FC_MARKER, MK_REGS)) ? P(link)[F_LINK] : 0;
    if (!isref(below) || !hastag(P(below), frametag(FC_MARKER, fsubkind(P(below)))) ||
        !runnow_resumable(fsubkind(P(below))))
        fail(ERR_DOMAIN, __LINE__);
    ProtectedLocal z;
    protpush(&z, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    si_pop();
    si_popregs(1, 3);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    si_drop(&fnreg());
    opapply(1, fsubkind(sitop()));
    statejump(PS_CALLED);
}

W runnow_sidepth() {
    W n = 0;
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) n++;
    return n;
}

W* runnow_frameat(W depth) {
    W n = runnow_sidepth();
    W v = rootarea[RW_SIHEAD];
    for (W k = n - depth; k > 0 && isref(v); k--) v = P(v)[F_LINK];
    return depth > 0 && n >= depth && isref(v) ? P(v) : nullptr;
}

void runnow_resumestate(W item, const W* words) {
    slotrelease(&itemreg());
    itemreg() = item;
    std::memcpy(execflags, words, EXECFLAGBYTES);
    assignmode = int32_t(words[3]);
    rootarea[RW_EN] = words[4];
}

bool runnow_resumable(uint32_t subkind) { return subkind == 249 || subkind == 250; }

bool runnow_park() {
    for (RunNow* r = newest; r; r = r->prev)
        if (!r->park || !ownframe(r)) return false;
    for (RunNow* r = newest; r; r = r->prev) {
        W w[RUNNOW_STATEWORDS] = {};
        static_assert(sizeof r->saved->flags <= 3 * sizeof(W));
        std::memcpy(w, r->saved->flags, sizeof r->saved->flags);
        w[3] = r->saved->assign;
        w[4] = r->saved->en;
        r->park(r->parkdata, si_ref(r->saved->kept[1].pocket), w);
    }
    return true;
}

void runnow_unwind() {
    if (!newest) {
        if (auto then = afterleave) {
            afterleave = nullptr;
            then();
        }
        return;
    }
    if (ownframe(newest)) return;
    setspace(MAINSPACE);
    fast_longjmp(newest->back, RUN_CLEARED);
}

void runnow_trapline() {
    if (!newest || ownframe(newest) != sitop()) return;
    quieterror = false;
    fast_longjmp(newest->back, RUN_FAILED);
}

bool runnow_waiting() { return newest != nullptr; }

unsigned runnow_count() {
    unsigned n = 0;
    for (RunNow* r = newest; r; r = r->prev) n++;
    return n;
}

bool runnow_insession(unsigned older) {
    unsigned n = runnow_count();
    for (RunNow* r = newest; r && n > older; r = r->prev, n--)
        if (r->insession) return true;
    return false;
}

bool runnow_canleave() {
    for (RunNow* r = newest; r; r = r->prev)
        if (!r->leaves) return false;
    return true;
}

void runnow_leave(void (*then)()) {
    afterleave = then;
    // the calls' frames go first: each caller finds its own gone and lets go
    if (newest) si_cutback(1);
    else abort_callback = [](uint32_t) { runnow_unwind(); };
    abort_toplevel(-1);
}

uint32_t runnow(const char16_t* label, W* left, W* right, W* fn, W* result) {
    RunNow me;
    me.suspends = me.leaves = me.notraps = false;
    me.park = nullptr;
    return runnow_protect(&me, label, left, right, fn, result);
}

uint32_t runnow_quiet(const char16_t* label, W* left, W* right, W* fn, W* result) {
    RunNow me;
    me.suspends = me.leaves = false;
    me.notraps = true;
    me.park = nullptr;
    bool quiet = quieterror;
    quieterror = true;
    uint32_t code = runnow_protect(&me, label, left, right, fn, result);
    quieterror = quiet;
    return code;
}

namespace {

uint32_t suspending(bool direct, const char16_t* label, W* left, W* right, W* fn, W* result, RunNowPark park,
                    void* data) {
    RunNow me;
    me.suspends = me.leaves = true;
    me.notraps = false;
    me.direct = direct;
    me.park = park;
    me.parkdata = data;
    quiet_overruled = reportshere;
    return runnow_protect(&me, label, left, right, fn, result);
}

}  // namespace

uint32_t runnow_fn(const char16_t* label, W* left, W* right, W* fn, W* result, RunNowPark park, void* data) {
    return suspending(false, label, left, right, fn, result, park, data);
}

uint32_t runnow_direct(const char16_t* label, W* left, W* right, W* fn, W* result) {
    return suspending(true, label, left, right, fn, result, nullptr, nullptr);
}

W runnow_execute(const char* text, uint32_t* err) {
    UW n = 0;
    while (text[n]) n++;
    ProtectedLocal z[2];   // the expression, then its value
    protpushn(z, 2);
    z[1].pocket = A(utf8_vector(reinterpret_cast<const uint8_t*>(text), n));
    W fn = CODE_EXECUTE;
    uint32_t code = runnow(u"compile", nullptr, &z[1].pocket, &fn, &z[0].pocket);
    if (err) *err = code;
    W v = z[0].pocket;
    z[0].pocket = 0;
    protdrop(&z[0]);
    protdrop(&z[1]);
    return v;
}

void runnow_named(ProtectedLocal* k, char16_t* label) {
    W* r = P(reg(REG_RIGHT).pocket);
    if (pkind(r) == PK_SIMPLE && isarray(r) && movs::ischr(int(ptype(r)))) {
        W* v = getarray(ET_NESTED, 0, 1);
        static_cast<W*>(pdata(v))[0] = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = A(v);
        r = v;
    }
    if (ptype(r) != ET_NESTED) fail(ERR_DOMAIN, 291);
    if (prank(r) > 1) fail(ERR_RANK, 292);
    UW n = pocketcount(r);
    if (n > 3) fail(ERR_LENGTH, 293);
    W* items = static_cast<W*>(pdata(r));
    W* name = isref(items[0]) ? P(items[0]) : nullptr;
    if (!name || pkind(name) != PK_SIMPLE || !movs::ischr(int(ptype(name)))) fail(ERR_DOMAIN, 296);
    W* node = find_symbol_arr(nullptr, name);
    if (!node || symclass(node) != NC_FN) fail(ERR_DOMAIN, 299);
    if (label) {
        label[0] = 0;
        if (n == 3 && isref(items[2])) pocktotext(P(items[2]), label, 256);
    }
    k[0].pocket = si_ref(symget(node));
    k[1].pocket = reg(REG_LEFT).pocket;
    k[2].pocket = n >= 2 ? si_ref(items[1]) : 0;
    reg(REG_LEFT) = RegisterSlot{};
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
}

void ibeam800(int32_t) {
    char16_t label[257];
    // The function, its arguments and then its result, held across the call.
    ProtectedLocal k[4];
    protpushn(k, 4);
    runnow_named(k, label);
    // Only a defined function runs without its right argument (its name for
    // it stays unset); a dfn, a primitive or a derived function cannot.
    W fn = k[0].pocket;
    if (!k[2].pocket && !(isref(fn) && pkind(P(fn)) == PK_FUNCTION)) fail(ERR_SYNTAX, 300);
    // The call holds nothing of its own beyond these: a clear, a load or a
    // cut-back that takes its frame ends it, and the line that called it.
    RunNow me;
    me.suspends = me.notraps = false, me.leaves = true;
    me.park = nullptr;
    uint32_t code = runnow_protect(&me, label, k[1].pocket ? &k[1].pocket : nullptr,
                                   k[2].pocket ? &k[2].pocket : nullptr, &k[0].pocket, &k[3].pocket);
    reg(REG_RESULT).pocket = k[3].pocket;
    k[3].pocket = 0;
    for (auto& p : k) protdrop(&p);
    if (code == RUNNOW_CLEARED) fail(ERR_QUIET, __LINE__);
}
