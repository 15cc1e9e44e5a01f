// Running APL-coded definitions: the first use of a text executes it (a dfn
// expression) under frames that hold the cache, later uses find the dfn in
// the cache; either way the dfn is then called on the registers the calling
// handler was given, as if it stood in the primitive's place.
#include "exec/apldefn.h"

#include <cstdint>
#include <cstring>

#include "exec/apply.h"
#include "exec/dfns.h"
#include "exec/scope.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "operators/modassign.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/execute.h"
#include "state/space.h"
#include "state/stack.h"

namespace {

// The frames under which a text is fixed hold the cache and the entry index.
constexpr int FX_CACHE = FF_ASIDE, FX_INDEX = FF_LINE;

W* cache() { return P(stateentry(SE_APLDEFNS)); }

W* newcache(W n) {
    W* c = getspace(AD_FIRST + 2 * n);
    pcount(c) = 1;
    kindword(c) = TAG_REGIONMARK;
    std::memset(c + 3, 0, (AD_FIRST + 2 * n - 3) * sizeof(W));
    c[AD_COUNT] = n;
    return c;
}

// The cache with one more entry for text; its index.
W grow(const char* text) {
    ProtectedLocal old;
    protpush(&old, stateentry(SE_APLDEFNS));
    stateentry(SE_APLDEFNS) = 0;
    W n = P(old.pocket)[AD_COUNT];
    W* c = newcache(n + 1);
    W* o = P(old.pocket);
    for (W i = 0; i < n; i++) {
        c[AD_FIRST + i] = o[AD_FIRST + i];
        o[AD_FIRST + i] = 0;
        c[AD_FIRST + n + 1 + i] = o[AD_FIRST + n + i];
    }
    c[AD_FIRST + 2 * n + 1] = W(reinterpret_cast<uintptr_t>(text));
    stateentry(SE_APLDEFNS) = A(c);
    protdrop(&old);
    return n;
}

// Call the dfn in the result register on the argument registers.  An
// operator is called with the operands of the derived function that the
// function register holds.
[[noreturn]] void apply() {
    bool op = (P(reg(REG_RESULT).pocket)[DF_FLAGS] & DFF_KIND) != 2;
    if (op) {
        W* r = mkderived(0);
        W* was = P(fnreg());
        r[DR_LEFT] = si_ref(was[DR_LEFT]);
        r[DR_RIGHT] = si_ref(was[DR_RIGHT]);
        r[DR_OP] = reg(REG_RESULT).pocket;
        si_drop(&fnreg());
        fnreg() = A(r);
    } else {
        si_drop(&fnreg());
        fnreg() = reg(REG_RESULT).pocket;
    }
    reg(REG_RESULT) = RegisterSlot{};
    W* m = si_pushframe(FN_ISOLATE, 0, 0);
    kindword(m) |= KW_HIDDENREGION;
    if (op) statejump(PS_APPLYDERIVED);
    callfn();
}

// The definition's ⍺⍺ and ⍵⍵ in the scanned line take the forms that run a
// function operand where the primitive was called.
void codedoperands(W* line) {
    uint8_t* p = linetokens(line) + linetokencount(line) - 1;
    while (tokstepback(&p) == TK_STMT) p -= 3;
}

// The text has been executed: its dfn enters the cache and runs.
[[noreturn]] void fixed() {
    W* f = sitop();
    ProtectedLocal c;
    protpush(&c, f[FX_CACHE]);
    f[FX_CACHE] = 0;
    W i = f[FX_INDEX];
    si_popfn(1);
    si_popctx();
    nspop();
    // The executed text left its dfn wrapped as a function value, or an
    // operator as the operator word of a record with no operands.
    W wrap = reg(REG_RESULT).pocket;
    if (!isref(wrap) || pkind(P(wrap)) != PK_DERIVED) syserror(11, "code: %i ", 209);
    int w = isref(P(wrap)[DR_LEFT]) ? DR_LEFT : DR_OP;
    W d = P(wrap)[w];
    if (!isref(d) || !hastag(P(d), TAG_DFN)) syserror(11, "code: %i ", 209);
    P(wrap)[w] = 0;
    _relpref(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = d;
    P(d)[DF_FLAGS] |= DFF_APLDEFN;
    codedoperands(P(P(d)[DF_CODE]));
    si_drop(&stateentry(SE_APLDEFNS));
    stateentry(SE_APLDEFNS) = c.pocket;
    c.pocket = 0;
    protdrop(&c);
    cache()[AD_FIRST + i] = si_ref(d);
    apply();
}

}  // namespace

void run_apldefn(int mode, const char* text) {
    if (mode == 1) fixed();
    modassign_handover();
    if (!isref(stateentry(SE_APLDEFNS))) stateentry(SE_APLDEFNS) = A(newcache(0));
    W* c = cache();
    W n = c[AD_COUNT], i = 0;
    while (i < n && c[AD_FIRST + n + i] != W(reinterpret_cast<uintptr_t>(text))) i++;
    if (i < n && c[AD_FIRST + i]) {
        reg(REG_RESULT).pocket = si_ref(c[AD_FIRST + i]);
        apply();
    }
    if (i == n) i = grow(text);
    // Fix the text in the root namespace under frames that hold the cache.
    ProtectedLocal keep;
    protpush(&keep, stateentry(SE_APLDEFNS));
    stateentry(SE_APLDEFNS) = 0;
    nspush();
    nssetcur(rootns());
    si_pushctx(FN_ISOLATE);
    si_pushfn(FN_ISOLATE);
    W* f = sitop();
    f[FX_INDEX] = i;
    f[FX_CACHE] = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    const uint8_t* t = reinterpret_cast<const uint8_t*>(text);
    reg(REG_RIGHT).pocket = A(utf8_vector(t, std::strlen(text)));
    si_execute(0);
}

void apldefn_operand(int resume) {
    if (!resume) {
        // The definition's levels: its dfns and functions down to the marker
        // under which it runs.  An operand the definition hands on to a
        // dfn of its own comes here again from that dfn: the levels are then
        // those down to the frame that already keeps the definition's aside.
        int levels = 0;
        for (W* f = sitop(); f && !hastag(f, TAG_REGIONMARK); f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
            if (pclass(f) == FC_FUNCTION && fsubkind(f) == FN_ISOLATE && isframe(f[FF_ASIDE])) break;
            if (hastag(f, TAG_DFN) || (pclass(f) == FC_FUNCTION && fsubkind(f) != FN_EXECUTE)) levels++;
        }
        si_pushfn(FN_ISOLATE);
        // The line goes on being read where it was, with its names.
        W* f = sitop();
        reg(REG_LINE) = RegisterSlot{si_ref(f[FF_CODE]), f[FF_CODE] + f[FF_TOKOFF], 0};
        symvecreg() = si_ref(f[FF_NAMES]);
        scopelift(f, levels);
        si_pushframe(CODE_CALLERFN, 0, 0);
        opdropto(DR_LEFT, nullptr);
        applyfn(0);
    }
    si_pop();
    scopedrop(sitop());
    si_popfn(1);
}
