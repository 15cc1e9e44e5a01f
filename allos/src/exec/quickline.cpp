// One simple arithmetic statement on a line, run without the token executor.
#include "exec/quickline.h"

#include <cmath>

#include "classes/oo_lookup.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/acc.h"
#include "memory/eltype.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "scalar/scalfast.h"
#include "scalar/scalres.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "structural/iass.h"
#include "sysfns/perfmon.h"

namespace {

// + - × ⌈ ⌊: on finite real scalars nothing but an infinite result fails.
bool quickcode(W c) { return UW(c) < 8 && (0xDC >> c & 1); }

bool nametoken(uint8_t c) { return c >= TK_NAME; }

bool stmtfirst(uint8_t c) { return c == TK_LINESTART || c == TK_LABEL; }

// The element type of a simple real scalar; -1 for anything else (int64 is
// left to the executor: not every one is exact as a double).
int realtype(W v) {
    if (!simplescalar(v)) return -1;
    uint32_t t = ptype(P(v));
    return t == ET_FLOAT || (t != ET_INT64 && wholetype(t)) ? int(t) : -1;
}

double realvalue(W v, int t) {
    const void* d = pdata(P(v));
    return t == ET_FLOAT ? *static_cast<const double*>(d) : double(wholeat(d, uint32_t(t), 0));
}

double apply(W c, double a, double b) {
    switch (c) {
    case 2: return a + b;
    case 3: return a - b;
    case 4: return a * b;
    case 6: return a > b ? a : b;
    default: return a < b ? a : b;
    }
}

// A variable node of the running function's symbol vector; null when the name
// is anything else.
W* variable(W k) {
    W* node = P(P(symvecreg())[3 + k]);
    return symclass(node) == NC_VAR ? node : nullptr;
}

}  // namespace

bool quickpair(W c, W a, W w) {
    int ta, tw;
    if (!quickcode(c) || (ta = realtype(a)) < 0 || (tw = realtype(w)) < 0) return false;
    // Under ⎕FR 1287 the executor decides: a result beyond 32 bits would be a
    // decimal, which needs space of its own.  Otherwise whole numbers never
    // fail (beyond 32 bits they widen in place) and a float must be finite.
    if (curfr() != 645) return false;
    return (ta != ET_FLOAT && tw != ET_FLOAT) || std::isfinite(apply(c, realvalue(a, ta), realvalue(w, tw)));
}

bool quickcompare(W c, W a, W w) { return c >= 19 && c <= 24 && realtype(a) >= 0 && realtype(w) >= 0; }

void quickcompareapply(W c) {
    static void (*const test[])() = {lessfn, lesseqfn, equalfn, greatereqfn, greaterfn, notequalfn};
    test[c - 19]();
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
}

void quickapply(W c) {
    // The pair kernel of the primitive's scalar fast path, as its handler
    // would choose it for two simple scalars.
    const SsKernel* table = c == 2   ? ss_plustable
                            : c == 3 ? ss_minustable
                            : c == 4 ? ss_timestable
                            : c == 6 ? ss_maxtable
                                     : ss_mintable;
    table[SSCOLS * ptype(P(reg(REG_LEFT).pocket)) + ptype(P(reg(REG_RIGHT).pocket))]();
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
}

namespace {

// The variable nodes of the line's names k[0] (the target, which nothing may
// watch), k[1] and k[2]; false while anything is pending in the registers or
// watches the line, and when a name is not such a variable.  A line bound in
// another namespace re-binds its names first (this may allocate); afterwards
// the vector's entries are the nodes.
bool variables(const W* k, W** node) {
    if (monactive || oobaseflag || fnreg() || reg(REG_LEFT).pocket || reg(REG_RIGHT).pocket ||
        reg(REG_RESULT).pocket || reg(REG_AXIS).pocket)
        return false;
    for (int j = 2; j >= 0; j--) symslot(k[j]);
    for (int j = 0; j < 3; j++)
        if (!(node[j] = variable(k[j]))) return false;
    return !(kindword(node[0]) & SYMK_TREEMARK);
}

// A[i] f←b (tokens ending at b[end]) with A a simple real vector that only
// its name holds, i a whole-number scalar within A and b a simple real
// scalar: the element is modified where it lies, as the executor's store in
// place does it, when the result is a value of A's type.  False for anything
// else, and for a result that would widen A.
bool quickmodify(uint8_t* b, W end) {
    W c = b[end - 2], names[3] = {b[end - 6] - TK_NAME, b[end - 4] - TK_NAME, b[end] - TK_NAME};
    W* node[3];
    if (!variables(names, node)) return false;
    W a = symget(node[0]), iv = symget(node[1]), w = symget(node[2]);
    int ti = realtype(iv), tw = realtype(w);
    if (!isref(a) || ti < 0 || ti == ET_FLOAT || tw < 0 || curfr() != 645) return false;
    W* p = P(a);
    uint32_t kw = kindword(p), t = ptype(p);
    if (pcount(p) != 1 || (kw & KW_KIND) != PK_SIMPLE || (kw & KW_MAPPED) || prank(p) != 1 || t < ET_INT8 ||
        t > ET_FLOAT)
        return false;
    int64_t k = wholeat(pdata(P(iv)), uint32_t(ti), 0) - curio();
    if (k < 0 || UW(k) >= pshape(p)[0]) return false;
    // The scalar result, as the executor's pair makes it: a whole number in
    // the int32 range is an integer (so 0, not ¯0), else a finite float.
    void* d = pdata(p);
    int64_t n;
    double x = 0;
    bool whole;
    if (t != ET_FLOAT && tw != ET_FLOAT) {
        int64_t l = wholeat(d, t, UW(k)), r = wholeat(pdata(P(w)), uint32_t(tw), 0);
        n = c == 2 ? l + r : c == 3 ? l - r : c == 4 ? l * r : c == 6 ? (l > r ? l : r) : (l < r ? l : r);
        whole = n >= INT32_MIN && n <= INT32_MAX;
    } else {
        x = apply(c, t == ET_FLOAT ? static_cast<double*>(d)[k] : double(wholeat(d, t, UW(k))), realvalue(w, tw));
        if (!std::isfinite(x)) return false;
        int32_t m;
        whole = dblint32(x, &m);
        n = m;
    }
    // Stored when A's type holds it as it is.
    if (t != ET_FLOAT && (!whole || inttype(n, n) > t)) return false;
    putnumber(d, t, UW(k), whole, n, x);
    kindword(p) &= ~KW_NARROWEST;
    // The names' re-binding may have moved the line.
    readpos() = linebase() + end;
    return true;
}

}  // namespace

bool quickline(uint8_t* b, W end) {
    // s←a f b: five one-byte tokens; s f←b: four; A[i] f←b: seven.
    W kt, kl, kr, at;
    uint8_t c;
    // Read from the right, a byte at a time: nothing before the statement's
    // first token is looked at.
    if (!nametoken(b[end])) return false;
    if (b[end - 1] == TK_ASSIGN && quickcode(b[end - 2]) && b[end - 3] == TK_RBRACK && nametoken(b[end - 4]) &&
        b[end - 5] == TK_LBRACK && nametoken(b[end - 6]) && stmtfirst(b[end - 7]))
        return quickmodify(b, end);
    if (quickcode(b[end - 1]) && nametoken(b[end - 2]) && b[end - 3] == TK_ASSIGN && nametoken(b[end - 4]) &&
        stmtfirst(b[end - 5])) {
        c = b[end - 1];
        kt = b[end - 4] - TK_NAME;
        kl = b[end - 2] - TK_NAME;
        at = end - 1;
    } else if (b[end - 1] == TK_ASSIGN && quickcode(b[end - 2]) && nametoken(b[end - 3]) && stmtfirst(b[end - 4])) {
        c = b[end - 2];
        kt = kl = b[end - 3] - TK_NAME;
        at = end - 2;
    } else {
        return false;
    }
    kr = b[end] - TK_NAME;
    W k[3] = {kt, kl, kr}, *node[3];
    if (!variables(k, node)) return false;
    W a = symget(node[1]), w = symget(node[2]);
    if (!quickpair(c, a, w)) return false;
    // The names' re-binding may have moved the line.
    readpos() = linebase() + end;
    errpos() = at;
    // The target's own unshared scalar on the left takes the result in place:
    // the name gives its reference to the register for the call (no
    // allocation, so nothing can fail meanwhile).
    bool moved = kt == kl && kl != kr && pcount(P(a)) == 1;
    if (moved) node[0][SYM_VALUE] = 0;
    reg(REG_LEFT).pocket = moved ? a : si_ref(a);
    reg(REG_RIGHT).pocket = si_ref(w);
    quickapply(c);
    symset(variable(kt), reg(REG_RESULT).pocket, NC_VAR);
    reg(REG_RESULT) = RegisterSlot{};
    return true;
}
