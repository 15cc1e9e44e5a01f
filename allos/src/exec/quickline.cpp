// One simple arithmetic statement on a line, run without the token executor.
#include "exec/quickline.h"

#include <cmath>

#include "classes/oo_lookup.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "exec/vref.h"
#include "memory/acc.h"
#include "memory/eltype.h"
#include "memory/memory.h"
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

// An operand token ending at b[*p], a short name or a one-item constant: its
// symbol-vector index, and the position before it; false for another token.
struct Operand {
    W k;
    bool name;
};
bool operand(const uint8_t* b, W* p, Operand* o) {
    if (nametoken(b[*p])) {
        *o = {b[*p] - TK_NAME, true};
        *p -= 1;
        return true;
    }
    if (b[*p] != TK_CONST) return false;
    *o = {b[*p - 1], false};
    *p -= 2;
    return true;
}

// The node of a name operand in this namespace: a line bound in another
// one re-binds its names first (this may allocate, and move the line).
void rebind(const Operand& o) {
    if (o.name) symslot(o.k);
}

W* entry(W k) { return P(P(symvecreg())[3 + k]); }

// The value an operand reads (borrowed): a variable's, or the constant; 0
// when the name is anything but a variable (or a label, where labels count).
W value(const Operand& o, bool labels = false) {
    W* node = entry(o.k);
    if (!o.name) return node[SYM_VALUE];
    uint32_t cls = symclass(node);
    return cls == NC_VAR || (labels && cls == NC_LABEL) ? symget(node) : 0;
}

// The target of s←…: a variable, or a local not yet set, that no trigger
// watches, no editor shows and that stands for no external variable or isolate's member
// (whose assignment goes there); null for anything else.
W* target(W k) {
    W* node = entry(k);
    uint32_t cls = symclass(node);
    bool local = cls == NC_UNDEF && ownlocal(node);
    bool plain = !(kindword(node) & (SYMK_TREEMARK | SYMK_WINDOW)) && !isvref(symget(node));
    return (cls == NC_VAR || local) && plain ? node : nullptr;
}

// The registers the executor would read into: all empty between lines.
bool registersfree() {
    return !monactive && !oobaseflag && !fnreg() && !reg(REG_LEFT).pocket && !reg(REG_RIGHT).pocket &&
           !reg(REG_RESULT).pocket && !reg(REG_AXIS).pocket;
}

// s←a f b, s f←b or s←a, the statement's tokens ending at b[end].
bool assignment(uint8_t* b, W end) {
    W p = end, at = 0;
    Operand r, l{}, t;
    uint8_t c = 0;
    if (!operand(b, &p, &r)) return false;
    if (b[p] == TK_ASSIGN && quickcode(b[p - 1])) {   // s f←b
        at = p - 1;
        c = b[at];
        p -= 2;
        if (!operand(b, &p, &t) || !t.name) return false;
        l = t;
    } else if (quickcode(b[p])) {   // s←a f b
        at = p;
        c = b[p--];
        if (!operand(b, &p, &l) || b[p--] != TK_ASSIGN || !operand(b, &p, &t) || !t.name) return false;
    } else if (b[p--] != TK_ASSIGN || !operand(b, &p, &t) || !t.name || !r.name) {   // s←a
        return false;
    }
    if (!stmtfirst(b[p])) return false;
    rebind(r);
    rebind(l);
    rebind(t);
    W* node = target(t.k);
    W w = value(r);
    if (!node || !isref(w)) return false;
    // The names' re-binding may have moved the line.
    readpos() = linebase() + end;
    if (!c) {
        // A plain array's reference, as the executor's assignment shares it.
        if (!isarray(P(w)) || pkind(P(w)) != PK_SIMPLE) return false;
        symset(node, si_ref(w), NC_VAR);
        return true;
    }
    W a = value(l);
    if (!isref(a) || !quickpair(c, a, w)) return false;
    errpos() = at;
    // The target's own unshared scalar on the left takes the result in place:
    // the name gives its reference to the register for the call (no
    // allocation, so nothing can fail meanwhile).
    bool moved = l.name && t.k == l.k && !(r.name && l.k == r.k) && pcount(P(a)) == 1;
    if (moved) node[SYM_VALUE] = 0;
    reg(REG_LEFT).pocket = moved ? a : si_ref(a);
    reg(REG_RIGHT).pocket = si_ref(w);
    quickapply(c);
    symset(entry(t.k), reg(REG_RESULT).pocket, NC_VAR);
    reg(REG_RESULT) = RegisterSlot{};
    return true;
}

// Whether integer type t (int8, int16 or int32) holds whole number n.
bool holdswhole(uint32_t t, int64_t n) {
    int64_t lim = t == ET_INT8 ? 128 : t == ET_INT16 ? 32768 : int64_t(1) << 31;
    return n >= -lim && n < lim;
}

// A[i] f←b, the statement's tokens ending at b[end], with A a simple real
// vector that only its name holds, i a whole-number scalar within A and b a
// simple real scalar: the element is modified where it lies, as the
// executor's store in place does it, when the result is a value of A's type.
// False for anything else, and for a result that would widen A.
bool modify(uint8_t* b, W end) {
    W p = end;
    Operand r, i, A;
    if (!operand(b, &p, &r) || b[p--] != TK_ASSIGN || !quickcode(b[p])) return false;
    W c = b[p--];
    if (b[p--] != TK_RBRACK || !operand(b, &p, &i) || b[p--] != TK_LBRACK || !operand(b, &p, &A) || !A.name ||
        !stmtfirst(b[p]))
        return false;
    rebind(r);
    rebind(i);
    rebind(A);
    W* node = target(A.k);
    if (!node || symclass(node) != NC_VAR) return false;
    W a = symget(node), iv = value(i), w = value(r);
    if (!isref(a) || !isref(iv) || !isref(w)) return false;
    int ti = realtype(iv), tw = realtype(w);
    if (ti < 0 || ti == ET_FLOAT || tw < 0) return false;
    W* pa = P(a);
    uint32_t kw = kindword(pa), ty = ptype(pa);
    if (pcount(pa) != 1 || (kw & KW_KIND) != PK_SIMPLE || (kw & KW_MAPPED) || prank(pa) != 1 || ty < ET_INT8 ||
        ty > ET_FLOAT)
        return false;
    int64_t k = wholeat(pdata(P(iv)), uint32_t(ti), 0) - curio();
    if (k < 0 || UW(k) >= pshape(pa)[0]) return false;
    // The scalar result, as the executor's pair makes it: a whole number in
    // the int32 range is an integer (so 0, not ¯0), else a finite float.
    void* d = pdata(pa);
    int64_t n;
    double x = 0;
    bool whole;
    if (ty != ET_FLOAT && tw != ET_FLOAT) {
        // Whole numbers of 32 bits or fewer give the same result under either ⎕FR.
        int64_t l = wholeat(d, ty, UW(k)), v = wholeat(pdata(P(w)), uint32_t(tw), 0);
        n = c == 2 ? l + v : c == 3 ? l - v : c == 4 ? l * v : c == 6 ? (l > v ? l : v) : (l < v ? l : v);
        whole = true;
    } else {
        // Under ⎕FR 1287 a float result would be a decimal: the executor decides.
        if (curfr() != 645) return false;
        x = apply(c, ty == ET_FLOAT ? static_cast<double*>(d)[k] : double(wholeat(d, ty, UW(k))), realvalue(w, tw));
        if (!std::isfinite(x)) return false;
        int32_t m = 0;   // dblint32 leaves it unset for a non-whole x
        whole = dblint32(x, &m);
        n = m;
    }
    // Stored when A's type holds it as it is.
    if (ty != ET_FLOAT && (!whole || !holdswhole(ty, n))) return false;
    putnumber(d, ty, UW(k), whole, n, x);
    kindword(pa) &= ~KW_NARROWEST;
    // The names' re-binding may have moved the line.
    readpos() = linebase() + end;
    return true;
}

// The comparison's handler on the argument registers, which it leaves as they are.
void compare(W c) {
    static void (*const test[])() = {lessfn, lesseqfn, equalfn, greatereqfn, greaterfn, notequalfn};
    test[c - 19]();
}

// A register's value that a name or the line holds too: only its count goes down.
void giveback(RegisterSlot& r) {
    pcount(P(r.pocket))--;
    r = RegisterSlot{};
}

// Comparison code c (19 to 24) on two whole numbers.
bool wholeholds(W c, int64_t x, int64_t y) {
    switch (c) {
    case 19: return x < y;
    case 20: return x <= y;
    case 21: return x == y;
    case 22: return x >= y;
    case 23: return x > y;
    default: return x != y;
    }
}

constexpr uint8_t SLASH = 64;

// →x or →(a f b)/x, f a comparison of simple real scalars and x a whole
// number: the line to run next (0 to leave the function), -2 when the
// comparison is false, or -1 when the executor must read the line.
W branch(uint8_t* b, W end) {
    W p = end;
    Operand x, r{}, l{};
    if (!operand(b, &p, &x)) return -1;
    uint8_t c = 0;
    if (b[p] != TK_BRANCH) {
        if (b[p--] != SLASH || b[p--] != TK_RPAR || !operand(b, &p, &r)) return -1;
        c = b[p--];
        if (c < 19 || c > 24 || !operand(b, &p, &l) || b[p--] != TK_LPAR) return -1;
    }
    if (b[p--] != TK_BRANCH || !stmtfirst(b[p])) return -1;
    rebind(x);
    rebind(r);
    rebind(l);
    W to = value(x, true);
    if (!isref(to) || !simplescalar(to) || !wholetype(ptype(P(to)))) return -1;
    W a = c ? value(l) : 0, w = c ? value(r) : 0;
    // the target read before the test, whose handler may move pockets
    int64_t target = wholeat(pdata(P(to)), ptype(P(to)), 0);
    int holds = c ? quicktest(c, a, w) : 1;
    if (holds < 0) return -1;
    readpos() = linebase() + end;
    if (!holds) return -2;
    return target < 1 || target > 65535 ? 0 : W(target);
}

// Whether a c w holds for two simple real scalars, one a float: by the
// comparison's handler, under the comparison tolerance.  The registers must
// be empty.
bool tolerantholds(W c, W a, W w) {
    reg(REG_LEFT).pocket = si_ref(a);
    reg(REG_RIGHT).pocket = si_ref(w);
    compare(c);
    giveback(reg(REG_LEFT));
    giveback(reg(REG_RIGHT));
    // One of the shared booleans, which the root holds too.
    bool yes = reg(REG_RESULT).pocket == rootarea[RW_ONE];
    giveback(reg(REG_RESULT));
    return yes;
}

}  // namespace

bool quickpair(W c, W a, W w) {
    int ta, tw;
    if (!quickcode(c) || (ta = realtype(a)) < 0 || (tw = realtype(w)) < 0) return false;
    // Under ⎕FR 1287 the executor decides: a result beyond 32 bits would be a
    // decimal, which needs space of its own (numbers of 16 bits or fewer give
    // none).  Otherwise whole numbers never fail (beyond 32 bits they widen
    // in place) and a float must be finite.
    if ((ta > ET_INT16 || tw > ET_INT16) && curfr() != 645) return false;
    return (ta != ET_FLOAT && tw != ET_FLOAT) || std::isfinite(apply(c, realvalue(a, ta), realvalue(w, tw)));
}

bool quickcompare(W c, W a, W w) { return c >= 19 && c <= 24 && realtype(a) >= 0 && realtype(w) >= 0; }

int quicktest(W c, W a, W w) {
    if (!isref(a) || !isref(w) || c < 19 || c > 24) return -1;
    // Each scalar's type read once: two whole numbers, the usual test, compared here.
    int ta = realtype(a), tw = realtype(w);
    if (ta < 0 || tw < 0) return -1;
    if (ta != ET_FLOAT && tw != ET_FLOAT)
        return wholeholds(c, wholeat(pdata(P(a)), uint32_t(ta), 0), wholeat(pdata(P(w)), uint32_t(tw), 0));
    return tolerantholds(c, a, w);
}

void quickcompareapply(W c) {
    compare(c);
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

W quickline(uint8_t* b, W end, W line) {
    // Read from the right, a byte at a time: nothing before the statement's
    // first token is looked at.  A comment after the statement is passed over.
    if (!registersfree()) return 0;
    if (b[end] == TK_COMMENT) end -= 3;
    if (b[end] == TK_BLANKS) end -= 2;
    if (assignment(b, end) || modify(b, end)) return line + 1;
    W to = branch(b, end);
    if (to == -2) return line + 1;
    if (to == 0) return W(codelines(P(reg(REG_LINE).pocket)));
    return to > 0 ? to : 0;
}
