// Run-now: APL functions applied from native code in a nested run of the
// run loop, under a frame (class 5, sub-kind 19: word 5 the caller's label,
// word 6 the caller code, 0 for these callers) at which the error handler's
// cut-back stops.
#include "exec/runnow.h"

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
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/engine.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"

namespace {

constexpr int RUN_DONE = 1, RUN_FAILED = 2;

// The nested callers, newest first.
struct RunNow {
    JmpBuf back;
    RunNow* prev;
};
RunNow* newest;

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "run_now", line); }

// The one-shot abort callback of a nested run: the error has been recorded
// and reported; back to the newest caller.
void runnow_abort(uint32_t) { fast_longjmp(newest->back, RUN_FAILED); }

// The newest run-now frame from the head.
W runnowframe() {
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK])
        if (hastag(P(v), TAG_RUNNOW)) return v;
    return 0;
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

void runnow_return() { fast_longjmp(newest->back, RUN_DONE); }

uint32_t runnow(const char16_t* label, W* left, W* right, W* fn, W* result) {
    si_pushregs(1, 3);
    if (left) reg(REG_LEFT).pocket = si_ref(*left);
    if (right) reg(REG_RIGHT).pocket = si_ref(*right);
    EngineState saved;
    engine_savestate(&saved);
    // A caller that takes no result runs functions that give none.
    execflags[XF_NEEDRESULT] = result != nullptr;
    si_drop(&fnreg());
    fnreg() = si_ref(*fn);
    // The call has to complete here: its thread gives way to no other
    // while it runs (the others would run on this native stack).
    W* t = runningthread();
    W noblock = t ? t[THR_NOBLOCK] : 0;
    if (t) t[THR_NOBLOCK] |= 0xFF;
    RunNow me;
    me.prev = newest;
    newest = &me;
    int how = fast_setjmp(me.back);
    if (how == 0) {
        W* f = si_pushframe(MK_REENTRY, 2, 1);
        f[6] = 0;
        W text = A(mkwstr(label));
        sitop()[5] = text;
        abort_callback = runnow_abort;
        parseloop(0, 0, PS_RUNNOW);
    }
    newest = me.prev;
    abort_callback = nullptr;
    uint32_t code = how == RUN_DONE ? 0 : uint32_t(rootarea[RW_EN]);
    // An error leaves what it suspended above the frame: all of it goes.
    if (W v = runnowframe()) {
        si_cutback(v);
        if (hastag(sitop(), TAG_RUNNOW)) si_pop();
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
    if (W* r = runningthread()) r[THR_NOBLOCK] = noblock;
    si_popregs(1, 3);
    return code;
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
    runnow(label, k[1].pocket ? &k[1].pocket : nullptr, k[2].pocket ? &k[2].pocket : nullptr, &k[0].pocket,
           &k[3].pocket);
    reg(REG_RESULT).pocket = k[3].pocket;
    k[3].pocket = 0;
    for (auto& p : k) protdrop(&p);
}
