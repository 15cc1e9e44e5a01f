// The vector driver: the arrangements of two simple arrays that are settled
// without the descriptor path, most of them without reading the data.  Every
// case it declines runs through the function descriptors (arith.cpp), which
// reach the dispatch-block kernels through their whole-array loops.
#include <cmath>
#include <cstring>

#include "kernels/elems.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "kernels/boolarith.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/fpround.h"
#include "operators/op.h"
#include "scalar/arith.h"
#include "scalar/scalfast.h"
#include "scalar/scalm.h"
#include "structural/cat.h"
#include "structural/index.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

// The binary greatest common divisor of |a| and |b| (scalar/arith_su.cpp).
uint64_t gcd32(int64_t a, int64_t b);

namespace {

// What x f x is, by function code: 0 zeros, 1 x itself, 2 ~x, 3 ones,
// 4 nothing special, 5 |x.
constexpr uint8_t sameargtable[25] = {0, 4, 4, 0, 4, 3, 1, 1, 4, 3, 0, 3, 4, 4, 4,
                                      5, 5, 2, 2, 0, 3, 3, 3, 0, 0};

constexpr uint32_t NUMBITS = 1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 | 1u << ET_FLOAT;
constexpr uint32_t CHARBITS = 1u << ET_CHAR8 | 1u << ET_WCHAR8 | 1u << ET_WCHAR16 | 1u << ET_WCHAR32;

inline bool ischar(uint32_t t) { return (CHARBITS >> t) & 1; }

// The pocket in slot becomes the result.
void take(int slot) {
    reg(REG_RESULT).pocket = reg(slot).pocket;
    reg(slot) = {};
}

// All zeros or all ones shaped like the pocket in slot: the shared scalar for
// a scalar, an int8 array of one element, else a boolean array.
void constresult(int slot, int v) {
    W* a = P(reg(slot).pocket);
    uint32_t rank = prank(a);
    UW n = pocketcount(a);
    if (rank == 0) {
        W s = rootarea[v ? RW_ONE : RW_ZERO];
        pcount(P(s))++;
        reg(REG_RESULT).pocket = s;
        return;
    }
    W* z = getarray(n == 1 ? ET_INT8 : ET_BOOL, rank, n);
    a = P(reg(slot).pocket);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = pshape(a)[i];
    if (n == 1) *static_cast<int8_t*>(pdata(z)) = int8_t(v);
    else std::memset(pdata(z), v ? 0xFF : 0, (n + 7) / 8);
    reg(REG_RESULT).pocket = A(z);
}

// Both registers hold the same pocket.
bool sameargs(int code, uint32_t t) {
    if (ischar(t) && code != 0 && code != 21 && code != 24) return false;
    if ((t == ET_DECF_BID || t == ET_DECF_DPD) && curfr() == 645) return false;
    if (t == ET_CMPX && ((code >= 6 && code <= 7) || (code >= 15 && code <= 16) || (code >= 19 && code <= 23 && code != 21)))
        return false;
    uint8_t b = sameargtable[code];
    if (code == 5 && curdiv()) {   // x÷x is x≠0 under ⎕DIV 1: a general case
        return false;
    }
    if (b == 0 || b == 3) constresult(REG_RIGHT, b == 3);
    else if (b == 1) take(REG_RIGHT);
    else return false;
    return true;
}

// ---- both arguments of one element ----------------------------------------------------------

// The one element of a simple array of type boolean to float64.
double firstnum(W* a, uint32_t t) {
    const void* d = pdata(a);
    switch (t) {
    case ET_BOOL: return *static_cast<const uint8_t*>(d) >> 7;
    case ET_INT8: return *static_cast<const int8_t*>(d);
    case ET_INT16: return *static_cast<const int16_t*>(d);
    case ET_INT32: return *static_cast<const int32_t*>(d);
    default: return *static_cast<const double*>(d);
    }
}

// The result pocket of a one-element result: shaped like the argument of
// higher rank (the right on equal ranks), which is taken over when nothing
// else holds it; its element type and value follow.
W* scalresult() {
    int from = prank(P(reg(REG_LEFT).pocket)) > prank(P(reg(REG_RIGHT).pocket)) ? REG_LEFT : REG_RIGHT;
    W* a = P(reg(from).pocket);
    if (pcount(a) <= 1 && !(kindword(a) & (KW_MAPPED | KW_KEEPTYPE))) {
        reg(REG_RESULT).pocket = reg(from).pocket;
        reg(from) = {};
        return a;
    }
    uint32_t rank = prank(a);
    W* z = getarray(ET_INT8, rank, 1);
    a = P(reg(from).pocket);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = pshape(a)[i];
    reg(REG_RESULT).pocket = A(z);
    return z;
}

void setresult(W* z, uint32_t t) { kindword(z) = (kindword(z) & ~0xF00u) | t << 8 | KW_NARROWEST; }

// An integer result: the narrowest of int8, int16 and int32 (a boolean value
// as int8: one element is never boolean); beyond 32 bits float64 under ⎕FR
// 645 and decimal128 under 1287, as every integer result.
void intresult(int64_t v) {
    W* z = scalresult();
    if (v < INT32_MIN || v > INT32_MAX) {
        if (curfr() == 645) {
            setresult(z, ET_FLOAT);
            *static_cast<double*>(pdata(z)) = double(v);
            return;
        }
        // a decimal needs two words: a new pocket of the same shape
        W* d = getarray(ET_DECF_BID, prank(z), 1);
        z = P(reg(REG_RESULT).pocket);
        for (uint32_t i = 0; i < prank(z); i++) pshape(d)[i] = pshape(z)[i];
        kindword(d) |= KW_NARROWEST;
        *static_cast<BID_UINT128*>(pdata(d)) = bid128_from_int64(v);
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(d);
        return;
    }
    if (v >= INT8_MIN && v <= INT8_MAX) setresult(z, ET_INT8), *static_cast<int8_t*>(pdata(z)) = int8_t(v);
    else if (v >= INT16_MIN && v <= INT16_MAX) setresult(z, ET_INT16), *static_cast<int16_t*>(pdata(z)) = int16_t(v);
    else setresult(z, ET_INT32), *static_cast<int32_t*>(pdata(z)) = int32_t(v);
}

void floatresult(double v) {
    if (!std::isfinite(v)) aplerror(ERR_DOMAIN, 0, 0, "nans", 11);
    int32_t k;
    if (dblint32(v, &k)) return intresult(k);
    W* z = scalresult();
    setresult(z, ET_FLOAT);
    *static_cast<double*>(pdata(z)) = v;
}

// Whether relation rel (0 < to 5 ≠) holds between l and r, tolerantly with t.
bool relholds(int rel, double l, double r, double t) {
    using kern::holds;
    switch (rel) {
    case 0: return holds<REL_LT, true>(l, r, t);
    case 1: return holds<REL_LE, true>(l, r, t);
    case 2: return holds<REL_EQ, true>(l, r, t);
    case 3: return holds<REL_GE, true>(l, r, t);
    case 4: return holds<REL_GT, true>(l, r, t);
    default: return holds<REL_NE, true>(l, r, t);
    }
}

// The float64 quotient of one pair: a divisor within 1e-14 of zero counts as
// zero, and so does such a dividend over it.
double fdivide(double a, double b) {
    double q = a / b;
    if (std::isfinite(q)) return q;
    if (std::fabs(b) > 1e-14) aplerror(ERR_DOMAIN, 1, 0, "scald", 239);
    if (curdiv()) return 0;
    if (std::fabs(a) <= 1e-14) return 1;
    aplerror(ERR_DOMAIN, 1, 0, "scald", 242);
}

// Both arguments hold one number of type boolean to float64: + − × ÷ ⌈ ⌊ | ∨ ∧
// exactly on integers; + − × ÷ ⌈ ⌊ in float64 under ⎕FR 645; comparisons.
// False for what the descriptors are left to do.
bool scalpair(int code, uint32_t lt, uint32_t rt) {
    double lv = firstnum(P(reg(REG_LEFT).pocket), lt), rv = firstnum(P(reg(REG_RIGHT).pocket), rt);
    bool ints = lt != ET_FLOAT && rt != ET_FLOAT;
    if (code >= 19 && code <= 24) {
        if (!ints && curfr() != 645) return false;   // decimal tolerance
        intresult(relholds(code - 19, lv, rv, ints ? 0 : curct()));
        return true;
    }
    if (code == 0) {
        intresult(0);
        return true;
    }
    if (ints) {
        int64_t l = int64_t(lv), r = int64_t(rv);
        switch (code) {
        case 2: intresult(l + r); return true;
        case 3: intresult(l - r); return true;
        case 4: intresult(l * r); return true;
        case 5:
            if (r == 0) {
                if (!curdiv() && l != 0) aplerror(ERR_DOMAIN, 1, 0, "scald", 386);
                intresult(curdiv() ? 0 : 1);
                return true;
            }
            if (l % r) break;   // a fraction
            intresult(l / r);
            return true;
        case 6: intresult(l > r ? l : r); return true;
        case 7: intresult(l < r ? l : r); return true;
        case 10: {   // r modulo l, with the sign of l
            int64_t m = l ? r % l : r;
            intresult(m && (m < 0) != (l < 0) ? m + l : m);
            return true;
        }
        case 15: intresult(int64_t(gcd32(l, r))); return true;
        case 16: {
            // a least common multiple beyond int32 is float64 under either ⎕FR
            int64_t g = int64_t(gcd32(l, r));
            floatresult(double(g ? l * (r / g) : 0));
            return true;
        }
        default: return false;
        }
    }
    if (curfr() != 645) return false;
    switch (code) {
    case 2: floatresult(lv + rv); return true;
    case 3: floatresult(lv - rv); return true;
    case 4: floatresult(lv * rv); return true;
    case 5: floatresult(fdivide(lv, rv)); return true;
    case 6: floatresult(lv > rv ? lv : rv); return true;
    case 7: floatresult(lv < rv ? lv : rv); return true;
    default: return false;
    }
}

// The value 0 or 1 of a one-element argument of type boolean to int32, else -1.
int bitvalue(W* p) {
    const void* d = pdata(p);
    int64_t v;
    switch (ptype(p)) {
    case ET_BOOL: return *static_cast<const uint8_t*>(d) >> 7;
    case ET_INT8: v = *static_cast<const int8_t*>(d); break;
    case ET_INT16: v = *static_cast<const int16_t*>(d); break;
    case ET_INT32: v = *static_cast<const int32_t*>(d); break;
    default: return -1;
    }
    return v == 0 || v == 1 ? int(v) : -1;
}

// Both arguments are booleans for the word kernels: a many-element argument
// of boolean type, a one-element one of value 0 or 1, which is replaced by the
// shared scalar of that value.
bool boolpair(int kind) {
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    if (kind == 3) return ptype(l) == ET_BOOL && ptype(r) == ET_BOOL;
    int single = kind == 1 ? REG_RIGHT : REG_LEFT;
    if (ptype(kind == 1 ? l : r) != ET_BOOL) return false;
    int v = bitvalue(P(reg(single).pocket));
    if (v < 0) return false;
    W s = rootarea[v ? RW_ONE : RW_ZERO];
    if (reg(single).pocket != s) {
        pcount(P(s))++;
        slotrelease(&reg(single).pocket);
        reg(single) = {s, 0, 0};
    }
    return true;
}

// ---- rewrites into other scalar functions ---------------------------------------------------
// The pieces of a rewrite are held on the protected-locals chain while the
// registers are reloaded; an error inside cuts them back.

inline bool isshared01(W v) { return v == rootarea[RW_ZERO] || v == rootarea[RW_ONE]; }

W shared01(int v) {
    W s = rootarea[v ? RW_ONE : RW_ZERO];
    pcount(P(s))++;
    return s;
}

// l code r through the whole dyadic driver; l and r hand their references
// over, the result's is returned.
W dyad(int code, W l, W r) {
    reg(REG_LEFT) = {l, 0, 0};
    reg(REG_RIGHT) = {r, 0, 0};
    scalardyadic(code);
    W z = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {};
    return z;
}

// The packed words of a boolean value of n elements (one element: a mask of
// its value), for the tests below.
struct BitSource {
    const uint64_t* w;
    uint64_t mask;
};
BitSource bitsource(W v) {
    W* p = P(v);
    if (pocketcount(p) != 1) return {static_cast<const uint64_t*>(pdata(p)), 0};
    return {nullptr, bitvalue(p) > 0 ? ~uint64_t{0} : 0};
}

// Whether f(b, z) is all ones at each of n positions of the boolean values b
// and z (n bits each, or one element that extends).
template <class F>
bool everywhere(W b, W z, UW n, F f) {
    BitSource x = bitsource(b), y = bitsource(z);
    UW nw = boolwords(n);
    for (UW i = 0; i < nw; i++) {
        uint64_t m = i + 1 == nw ? booltailmask(n) : ~uint64_t{0};
        uint64_t v = f(x.w ? x.w[i] : x.mask, y.w ? y.w[i] : y.mask);
        if ((v & m) != m) return false;
    }
    return true;
}

// The count of the many-element argument of a boolean rewrite.
UW manycount() {
    UW l = pocketcount(P(reg(REG_LEFT).pocket)), r = pocketcount(P(reg(REG_RIGHT).pocket));
    return l != 1 ? l : r;
}

// b ÷ x, b boolean and x int8 to int32 (kind 3, or b one of the shared
// scalars and x many).  Under ⎕DIV 1 it is b × ÷x; under ⎕DIV 0 a 1 over a
// zero divisor is DOMAIN ERROR and 0 over one gives 1: (0 = x) + b × ÷x, the
// reciprocal taken in division mode 1 whatever ⎕DIV holds.
void boolbydivisor() {
    UW n = manycount();
    int div = curdiv();
    ProtectedLocal pl[3];
    protpushn(pl, 3);
    ProtectedLocal &b = pl[2], &x = pl[1], &z = pl[0];
    b.pocket = reg(REG_LEFT).pocket;
    x.pocket = reg(REG_RIGHT).pocket;
    reg(REG_LEFT) = reg(REG_RIGHT) = {};
    if (!div) {
        z.pocket = dyad(21, shared01(0), si_ref(x.pocket));
        if (!everywhere(b.pocket, z.pocket, n, [](uint64_t p, uint64_t q) { return ~(p & q); }))
            aplerror(ERR_DOMAIN, 1, 0, "scald", 835);
    }
    reg(REG_RIGHT).pocket = x.pocket;
    x.pocket = 0;
    reciprocalarr(n, curfr() == 1287, 1);
    slotrelease(&reg(REG_RIGHT).pocket);
    W q = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {};
    W bq = b.pocket;
    b.pocket = 0;
    W t = dyad(4, bq, q);
    if (!div) {
        W zz = z.pocket;
        z.pocket = 0;
        t = dyad(2, zz, t);
    }
    reg(REG_RESULT).pocket = t;
    prot_cutback(&pl[2]);
}

// x ÷ b, x int8 to int32 and b boolean (kind 3, or x many and b one of the
// shared scalars).  Under ⎕DIV 1 it is x × b; under ⎕DIV 0 a zero divisor
// needs a zero dividend, and the result is x + ~b.
void divisorbool() {
    if (reg(REG_RIGHT).pocket == rootarea[RW_ONE]) return take(REG_LEFT);   // x ÷ 1
    if (curdiv()) return scalardyadic(4);
    UW n = manycount();
    ProtectedLocal pl[2];
    protpushn(pl, 2);
    ProtectedLocal &x = pl[1], &b = pl[0];
    x.pocket = reg(REG_LEFT).pocket;
    b.pocket = reg(REG_RIGHT).pocket;
    reg(REG_LEFT) = reg(REG_RIGHT) = {};
    W z = dyad(21, si_ref(x.pocket), si_ref(b.pocket));
    bool ok = everywhere(b.pocket, z, n, [](uint64_t p, uint64_t q) { return p | q; });
    _relpref(&z);
    if (!ok) aplerror(ERR_DOMAIN, 1, 0, "scald", 931);
    reg(REG_RIGHT).pocket = b.pocket;
    b.pocket = 0;
    scalarmonadic(14);
    slotrelease(&reg(REG_RIGHT).pocket);
    W nb = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {};
    W xx = x.pocket;
    x.pocket = 0;
    reg(REG_RESULT).pocket = dyad(2, xx, nb);
    prot_cutback(&pl[1]);
}

// ---- a boolean with integers ------------------------------------------------------------------
// One argument boolean (an array, or one of the shared scalars), the other of
// int8 to int32; a one-element integer holds neither 0 nor 1 (the word
// kernels take those).  Most functions are then a selection by the bits, and
// where the integer has one element its sign decides without reading them.

// The slot of the boolean side of such a pair, else 0.  A one-element
// boolean of the boolean type gives way to the shared scalar of its value.
int boolside(int kind) {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    uint32_t lt = ptype(P(l)), rt = ptype(P(r));
    auto isint = [](uint32_t t) { return t >= ET_INT8 && t <= ET_INT32; };
    auto isbool = [&](int slot, W v, uint32_t t) {
        if (kind == 3 || slot == (kind == 1 ? REG_LEFT : REG_RIGHT)) return t == ET_BOOL;
        if (isshared01(v)) return true;
        if (t != ET_BOOL) return false;
        int b = *static_cast<const uint8_t*>(pdata(P(v))) >> 7;
        slotrelease(&reg(slot).pocket);
        reg(slot) = {shared01(b), 0, 0};
        return true;
    };
    if (isint(rt) && isbool(REG_LEFT, l, lt)) return REG_LEFT;
    if (isint(lt) && isbool(REG_RIGHT, r, rt)) return REG_RIGHT;
    return 0;
}

// An array that nothing else holds (and no one keeps its type) may take a
// kernel's result in place.
bool reusable(W* p) { return pcount(p) <= 1 && !(kindword(p) & (KW_MAPPED | KW_KEEPTYPE)); }

// The result of a kernel of type t over the array in slot: that array when it
// is reusable and of type t (the kernel runs in place), else a new one of its
// shape.
W* kernresult(int slot, uint32_t t) {
    W* a = P(reg(slot).pocket);
    if (!reusable(a) || ptype(a) != t) return resultlike(slot, t);
    kindword(a) &= ~KW_NARROWEST;
    take(slot);
    return a;
}

// Element i of an int8 to int32 array set to v.
void putint(void* d, uint32_t t, UW i, int64_t v) {
    if (t == ET_INT8) static_cast<int8_t*>(d)[i] = int8_t(v);
    else if (t == ET_INT16) static_cast<int16_t*>(d)[i] = int16_t(v);
    else static_cast<int32_t*>(d)[i] = int32_t(v);
}

const uint8_t* bitsof(int slot) { return static_cast<const uint8_t*>(pdata(P(reg(slot).pocket))); }

// A new array of type t (int8 to int32) shaped like the boolean array in
// slot bs: v0 where the bit is 0, v1 where it is 1.  The pair is written into
// the first two elements, where the selection kernel reads it.
void boolselect(int bs, uint32_t t, int64_t v0, int64_t v1) {
    UW n = pocketcount(P(reg(bs).pocket));
    void* d = pdata(resultlike(bs, t));
    putint(d, t, 0, v0);
    putint(d, t, 1, v1);
    reinterpret_cast<BoolSelKernel>(blocka(SLOT_BOOLSEL + tix(t)))(d, bitsof(bs), d, n);
}

// v extended to the shape of the array in slot, in type t (int8 to int32, or
// float64).
void extend(int slot, uint32_t t, double v) {
    UW n = pocketcount(P(reg(slot).pocket));
    void* d = pdata(resultlike(slot, t));
    if (t == ET_FLOAT) std::fill_n(static_cast<double*>(d), n, v);
    else for (UW i = 0; i < n; i++) putint(d, t, i, int64_t(v));
}

// The bits and the integers of two arrays of one shape through a kernel of
// block A or B at slot + the integer type: the bit picks the integer or the
// kernel's constant.
void boolkernel(int bs, int xs, AnyKernel k) {
    uint32_t xt = ptype(P(reg(xs).pocket));
    UW n = pocketcount(P(reg(xs).pocket));
    void* d = pdata(kernresult(xs, xt));
    const void* x = pdata(P(reg(xs).pocket ? reg(xs).pocket : reg(REG_RESULT).pocket));
    reinterpret_cast<BoolArrKernel>(k)(d, bitsof(bs), x, n);
}

// The boolean in slot replaced by its complement (negleft).
void negleft(int slot) {
    W v = reg(slot).pocket;
    if (isshared01(v)) {
        int b = v == rootarea[RW_ONE];
        slotrelease(&reg(slot).pocket);
        reg(slot) = {shared01(!b), 0, 0};
        return;
    }
    UW nw = boolwords(pocketcount(P(v)));
    if (!reusable(P(v))) {
        resultlike(slot, ET_BOOL);
        std::memcpy(pdata(P(reg(REG_RESULT).pocket)), pdata(P(reg(slot).pocket)), nw * 8);
        slotrelease(&reg(slot).pocket);
        reg(slot) = {reg(REG_RESULT).pocket, 0, 0};
        reg(REG_RESULT) = {};
    }
    W* p = P(reg(slot).pocket);
    kindword(p) &= ~KW_NARROWEST;
    uint64_t* w = static_cast<uint64_t*>(pdata(p));
    for (UW i = 0; i < nw; i++) w[i] = ~w[i];
}

// b selecting x (bit 1) or the constant c (bit 0): with 0 b × x and b ∧ x
// (timesbool), with 1 b ! x and x * b (bangbool).
void boolpick(int bs, int xs, int c) {
    W b = reg(bs).pocket;
    W* x = P(reg(xs).pocket);
    uint32_t t = ptype(x);
    if (pocketcount(x) == 1) return boolselect(bs, t, c, int64_t(firstnum(x, t)));
    if (b == rootarea[RW_ZERO]) return constresult(xs, c);
    if (b == rootarea[RW_ONE]) return take(xs);
    boolkernel(bs, xs, c ? blocka(SLOT_BANG + tix(t)) : blockb(SLOT_BOOLTIMES + tix(t)));
}

// The magnitude of the result, as the result.
void magresult() {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = {reg(REG_RESULT).pocket, 0, 0};
    reg(REG_RESULT) = {};
    scalarmonadic(10);
}

// The smallest of int8, int16, int32 that holds v; 0 when none does.
uint32_t inttype(int64_t v) {
    if (v >= INT8_MIN && v <= INT8_MAX) return ET_INT8;
    if (v >= INT16_MIN && v <= INT16_MAX) return ET_INT16;
    return v >= INT32_MIN && v <= INT32_MAX ? uint32_t(ET_INT32) : 0;
}

// A chain of rewrites through the whole driver, its pieces held on the
// protected-locals chain: b and x (taken from the registers) and two
// intermediate values.
struct Chain {
    ProtectedLocal pl[4];
    Chain(int bs, int xs) {
        protpushn(pl, 4);
        pl[3].pocket = reg(bs).pocket;
        pl[2].pocket = reg(xs).pocket;
        reg(bs) = reg(xs) = {};
    }
    W b() { return si_ref(pl[3].pocket); }
    W x() { return si_ref(pl[2].pocket); }
    W& t() { return pl[1].pocket; }
    W& u() { return pl[0].pocket; }
    // DOMAIN ERROR unless f(b, z) holds at each of the n positions; the
    // chain's values are released first, as a caller catching the error
    // finds its protected locals as they were.
    template <class F>
    void check(W z, UW n, F f, int line) {
        if (everywhere(pl[3].pocket, z, n, f)) return;
        prot_cutback(&pl[3]);
        aplerror(ERR_DOMAIN, 0, 0, "scald", line);
    }
    void done(W result) {
        reg(REG_RESULT).pocket = result;
        prot_cutback(&pl[3]);
    }
};

W own(W& slot) {
    W v = slot;
    slot = 0;
    return v;
}

// b * x: 1 where b is 1, else 0 * x: 0 for positive x, 1 for 0, and a
// negative x is DOMAIN ERROR.  So b ∨ 0 = x, once 0 ≤ x wherever b is 0.
void powerbool(int bs, int xs) {
    UW n = manycount();
    Chain c(bs, xs);
    c.t() = dyad(20, shared01(0), c.x());
    c.check(c.t(), n, [](uint64_t p, uint64_t q) { return p | q; }, 867);
    _relpref(&c.t());
    c.t() = dyad(21, shared01(0), c.x());
    c.done(dyad(15, c.b(), own(c.t())));
}

// x ⍟ b: 0 where b is 1 (1 for x = 1), and where b is 0 only x = 0 has a
// logarithm (1): x = b, once every 0 of b meets a 0 of x.
void logbool(int bs, int xs) {
    UW n = manycount();
    Chain c(bs, xs);
    c.t() = dyad(21, c.x(), c.b());
    c.check(c.t(), n, [](uint64_t p, uint64_t q) { return p | q; }, 931);
    c.done(own(c.t()));
}

// x | b: b, except 0 for x = 1, and 1 + x for a negative x where b is 1:
// (b ∧ x ≠ 1) × 1 + 0 ⌊ x.
void residuebool(int bs, int xs) {
    Chain c(bs, xs);
    c.t() = dyad(24, c.x(), shared01(1));
    c.t() = dyad(16, c.b(), own(c.t()));
    c.u() = dyad(7, shared01(0), c.x());
    c.u() = dyad(2, shared01(1), own(c.u()));
    W t = own(c.t());
    c.done(dyad(4, t, own(c.u())));
}

// x ! b, the binomial: 1 for x = 0, b for x = 1, else 0: (x ≤ b) ∧ 0 ≤ x.
void binomialbool(int bs, int xs) {
    Chain c(bs, xs);
    c.t() = dyad(20, c.x(), c.b());
    c.u() = dyad(20, shared01(0), c.x());
    W t = own(c.t());
    c.done(dyad(16, t, own(c.u())));
}

// The boolean b (in bs) with the integer x (in xs), by the function code;
// false for what the later steps take.
bool boolint(int code, int kind, int bs) {
    int xs = bs == REG_LEFT ? REG_RIGHT : REG_LEFT;
    W* xp = P(reg(xs).pocket);
    uint32_t xt = ptype(xp);
    bool bmany = pocketcount(P(reg(bs).pocket)) != 1, xmany = kind == 3 || !bmany;
    int64_t x = xmany ? 0 : int64_t(firstnum(xp, xt));
    bool bleft = bs == REG_LEFT;
    switch (code) {
    case 4:
    case 16:   // × ∧
        boolpick(bs, xs, 0);
        return true;
    case 5:   // ÷: a boolean divisor, or the boolean dividend of many elements
        if (!xmany && bleft) return false;
        if (bleft) boolbydivisor();
        else divisorbool();
        return true;
    case 6:
    case 7:   // ⌈ ⌊: with one integer the array itself or the integer
        if (xmany) return false;
        if ((code == 6) == (x < 0)) take(bs);
        else extend(bs, xt, x);
        return true;
    case 8:   // *
        if (bleft) powerbool(bs, xs);
        else boolpick(bs, xs, 1);
        return true;
    case 9:   // ⍟
        if (!bleft) {
            logbool(bs, xs);
            return true;
        }
        [[fallthrough]];
    case 17:
    case 18:   // ⍱ ⍲: only 0 and 1 are accepted
        retype(&reg(xs).pocket, ET_BOOL);
        if (!boolpair(kind)) return false;
        booldyadic(code, manycount(), kind);
        return true;
    case 10:   // |
        if (!bleft) {
            residuebool(bs, xs);
            return true;
        }
        // b | x is x where b is 0, 0 where it is 1
        if (xmany) {
            negleft(bs);
            boolpick(bs, xs, 0);
        } else {
            boolselect(bs, xt, x, 0);
        }
        return true;
    case 11:   // !
        if (bleft) boolpick(bs, xs, 1);
        else binomialbool(bs, xs);
        return true;
    case 15:   // ∨: |x where b is 0, 1 where it is 1
        if (!xmany) {
            int64_t m = x < 0 ? -x : x;
            uint32_t t = inttype(m);
            if (!t) return false;
            boolselect(bs, t, m, 1);
            return true;
        }
        negleft(bs);
        boolpick(bs, xs, 1);
        magresult();
        return true;
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24: {   // with one integer, neither 0 nor 1: constant
        if (xmany) return false;
        if (!bleft && code != 21 && code != 24) code = 42 - code;
        int v = code == 24 || (code < 21 ? x > 1 : code > 21 && x < 0);
        constresult(bs, v);
        return true;
    }
    default: return false;
    }
}

// A boolean array of many elements with a one-element argument of any type
// on the other side (the boolean on the left for kind 1): code is applied to
// that argument with 0 and with 1 in place of the array, and the bits pick
// the results.  When every bit is the same only that value is computed, so
// that the other cannot raise an error.
void boolother(int code, int kind) {
    int bs = kind == 1 ? REG_LEFT : REG_RIGHT, os = kind == 1 ? REG_RIGHT : REG_LEFT;
    UW n = pocketcount(P(reg(bs).pocket));
    ProtectedLocal pl[4];
    protpushn(pl, 4);
    ProtectedLocal &b = pl[3], &o = pl[2], &r0 = pl[1], &r1 = pl[0];
    b.pocket = reg(bs).pocket;
    o.pocket = reg(os).pocket;
    reg(bs) = reg(os) = {};
    int same = -1;
    if (everywhere(b.pocket, b.pocket, n, [](uint64_t p, uint64_t) { return ~p; })) same = 0;
    else if (everywhere(b.pocket, b.pocket, n, [](uint64_t p, uint64_t) { return p; })) same = 1;
    auto run = [&](int v) {
        W s = shared01(v), other = si_ref(o.pocket);
        return kind == 1 ? dyad(code, s, other) : dyad(code, other, s);
    };
    if (same >= 0) {
        r0.pocket = run(same);
        reg(REG_LEFT).pocket = b.pocket;
        reg(REG_RIGHT).pocket = r0.pocket;
        b.pocket = r0.pocket = 0;
        opconform();
    } else {
        r0.pocket = run(0);
        r1.pocket = run(1);
        // the two results as scalars, catenated into the vector the bits index
        acc_item(&reg(REG_LEFT).pocket, P(r0.pocket), 0);
        acc_item(&reg(REG_RIGHT).pocket, P(r1.pocket), 0);
        catenate();
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_LEFT).pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = {};
        reg(REG_RIGHT).pocket = b.pocket;
        b.pocket = 0;
        indexmajor(1);
    }
    reg(REG_LEFT).data = reg(REG_LEFT).cursor = reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    prot_cutback(&pl[3]);
}

// A comparison of an array of int8 to float64 with one element of those types
// (characters of one width compared for equality count as integers of that
// width): one scalar kernel writes the bits, whatever the two types, without
// converting either argument.
bool cmprows(int code, int kind) {
    int ss = kind == 1 ? REG_RIGHT : REG_LEFT, as = kind == 1 ? REG_LEFT : REG_RIGHT;
    uint32_t st = ptype(P(reg(ss).pocket)), at = ptype(P(reg(as).pocket));
    if (ischar(st) || ischar(at)) {
        if ((code != 21 && code != 24) || typeinfo[st].bytes != typeinfo[at].bytes || !ischar(st) || !ischar(at))
            return false;
        st = at = typeinfo[st].bytes == 1 ? ET_INT8 : typeinfo[st].bytes == 2 ? ET_INT16 : ET_INT32;
    }
    if (st < ET_INT8 || st > ET_FLOAT || at < ET_INT8 || at > ET_FLOAT) return false;
    if (kind == 1 && code != 24) code = 42 - code;   // the scalar on the left
    AnyKernel k = blockb(slot_cmp_sa(code - 19, st, at));
    if (!k) return false;
    W* a = P(reg(as).pocket);
    uint32_t rank = prank(a);
    UW n = pocketcount(a);
    W* z = getarray(ET_BOOL, rank, n);
    a = P(reg(as).pocket);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = pshape(a)[i];
    reg(REG_RESULT).pocket = A(z);
    tolload(st == ET_FLOAT || at == ET_FLOAT);
    reinterpret_cast<CmpKernel>(k)(pdata(z), pdata(P(reg(ss).pocket)), pdata(a), n);
    return true;
}

// x * n for an array x of int8 to float64 (or boolean) with many elements
// and a one-element n: 0 gives ones, 1 (and any positive n of a boolean x)
// x itself, 2 x × x, 0.5 the square root; a negative n up to 16 in magnitude
// the reciprocal of x * |n|.  False for every other n.
bool powersmall() {
    W* np = P(reg(REG_RIGHT).pocket);
    uint32_t nt = ptype(np), xt = ptype(P(reg(REG_LEFT).pocket));
    if (nt > ET_FLOAT || xt > ET_FLOAT) return false;
    double v = firstnum(np, nt), m = std::fabs(v);
    bool neg = v < 0, root = m == 0.5;
    if (!root && m != std::floor(m)) return false;
    if ((neg || (root && xt != ET_BOOL)) && curfr() != 645) return false;
    if (m > (neg ? 16 : 2)) return false;
    UW n = pocketcount(P(reg(REG_LEFT).pocket));
    if (root && xt != ET_BOOL) {
        W* x = P(reg(REG_LEFT).pocket);
        uint32_t rank = prank(x);
        W* z = getarray(ET_FLOAT, rank, n);
        x = P(reg(REG_LEFT).pocket);
        for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = pshape(x)[i];
        if (!reinterpret_cast<SqrtKernel>(blocka(SLOT_SQRT + tix(xt)))(static_cast<double*>(pdata(z)), pdata(x), n)) {
            W zz = A(z);
            _relpref(&zz);
            return false;   // a negative element: complex results
        }
        squeeze_array(z);
        slotrelease(&reg(REG_LEFT).pocket);
        reg(REG_LEFT).pocket = A(z);
        xt = ptype(z);
    }
    int k = root ? 1 : int(m);
    if (k == 0) {
        constresult(REG_LEFT, 1);
        return true;
    }
    if (k == 1 || xt == ET_BOOL) {
        reg(REG_RESULT).pocket = reg(REG_LEFT).pocket;
        reg(REG_LEFT) = {};
    } else {
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = k == 2 ? si_ref(reg(REG_LEFT).pocket) : A(mkint(k));
        scalardyadic(k == 2 ? 4 : 8);
    }
    if (!neg) return true;
    // the reciprocal of the power
    W* p = P(reg(REG_RESULT).pocket);
    uint32_t pt = ptype(p);
    if (pt == ET_BOOL) {
        if (!everywhere(reg(REG_RESULT).pocket, reg(REG_RESULT).pocket, n, [](uint64_t q, uint64_t) { return q; }))
            aplerror(ERR_DOMAIN, 0, 0, "scald", 506);
        return true;
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {};
    uint32_t rank = prank(p);
    W* z = getarray(ET_FLOAT, rank, n);
    p = P(reg(REG_RIGHT).pocket);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = pshape(p)[i];
    reg(REG_RESULT).pocket = A(z);
    static const double one = 1;
    fpcheck();
    reinterpret_cast<DivKernel>(blockb(slot_div(SLOT_DIV_SA, ET_FLOAT, pt)))(static_cast<double*>(pdata(z)), &one,
                                                                              pdata(p), n, 0);
    if (fpcheck() & FP_FAULTS) aplerror(ERR_DOMAIN, 0, 0, "scald", 521);
    squeeze_array(z);
    return true;
}

// An array of int8 to float64 with one number on the other side, settled
// without arithmetic: + and − by 0, × and ÷ by 1 give the array itself, × by
// 0 zeros; ⌈ and ⌊ with a number beyond the integer array's type give the
// array itself (⌈ with one below it, ⌊ with one above) or that number in the
// array's shape.  False for everything else, and for arithmetic with a
// float64 under ⎕FR 1287, whose results are decimal there.
bool onescalar(int code, int kind) {
    int as = kind == 1 ? REG_LEFT : REG_RIGHT, ss = kind == 1 ? REG_RIGHT : REG_LEFT;
    uint32_t at = ptype(P(reg(as).pocket)), st = ptype(P(reg(ss).pocket));
    if (at < ET_INT8 || at > ET_FLOAT || st > ET_FLOAT) return false;
    double v = firstnum(P(reg(ss).pocket), st);
    if (code == 6 || code == 7) {
        if (at == ET_FLOAT) return false;
        // the type's limit: at or beyond it (or at or below -limit-1) the
        // number lies outside every value of the array
        double limit = at == ET_INT8 ? 127 : at == ET_INT16 ? 32767 : 2147483647;
        bool below = v <= -limit - 1;
        if (!below && v < limit) return false;
        if ((code == 6) == below) {
            take(as);
        } else {
            int32_t k;   // an integral float64 in the narrowest integer type
            extend(as, st == ET_FLOAT && dblint32(v, &k) ? inttype(k) : st, v);
        }
        return true;
    }
    if (code < 2 || code > 5 || ((at == ET_FLOAT || st == ET_FLOAT) && curfr() != 645)) return false;
    // − and ÷ only with the number on the right
    if ((code <= 3 ? v == 0 : v == 1) && (code == 2 || code == 4 || kind == 1)) {
        take(as);
        return true;
    }
    if (code == 4 && v == 0) {
        constresult(as, 0);
        return true;
    }
    return false;
}

// x ÷ d for x of many elements and one d that is a power of two, or 0 under
// ⎕DIV 1: x × ÷d, which is exact (the product and the quotient round the
// same real number), and zeros for the 0.  Float mode 645, no boolean.
bool pow2divisor() {
    W* x = P(reg(REG_LEFT).pocket);
    W* d = P(reg(REG_RIGHT).pocket);
    uint32_t xt = ptype(x), dt = ptype(d);
    if (xt == ET_BOOL || dt == ET_BOOL || xt > ET_FLOAT || dt > ET_FLOAT || isshared01(reg(REG_RIGHT).pocket) ||
        curfr() != 645)
        return false;
    double v = firstnum(d, dt);
    if (v == 0) {
        if (!curdiv()) return false;
        constresult(REG_LEFT, 0);
        return true;
    }
    int e;
    double q = 1 / v;
    if (std::fabs(std::frexp(v, &e)) != 0.5 || !std::isfinite(q)) return false;
    int32_t k;
    W r = dblint32(q, &k) ? A(mkint(k)) : A(mkfloat(q));
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = r;
    scalardyadic(4);
    squeeze_array(P(reg(REG_RESULT).pocket));
    return true;
}

}  // namespace

bool scaldyadic(int code) {
    if (code == 1 || code == 13 || code == 14 || code > 24) return false;
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    uint32_t lt = ptype(P(l)), rt = ptype(P(r));
    if (l == r && lt != ET_BOOL) return sameargs(code, lt);
    UW lc = pocketcount(P(l)), rc = pocketcount(P(r));
    int kind = (lc != 1) + 2 * (rc != 1);
    if (kind == 0) return ((NUMBITS >> lt) & (NUMBITS >> rt) & 1) && scalpair(code, lt, rt);
    if (kind == 3) {
        uint32_t rank = prank(P(l));
        if (rank != prank(P(r))) aplerror(ERR_RANK, 86, 0, "scald", 753);
        for (uint32_t i = 0; i < rank; i++)
            if (pshape(P(l))[i] != pshape(P(r))[i]) aplerror(ERR_LENGTH, 82, 0, "scald", 759);
    }
    int many = kind == 1 ? REG_LEFT : REG_RIGHT;
    bool lnum = (NUMBITS >> lt) & 1, rnum = (NUMBITS >> rt) & 1;
    if (!lnum || !rnum) {
        if (kind != 3 && code != 0 && ptype(P(reg(many).pocket)) == ET_BOOL) {
            boolother(code, kind);
            return true;
        }
        // = and ≠ between characters and numbers: decided by the types alone
        if ((code == 21 || code == 24) && ((ischar(lt) && rnum) || (lnum && ischar(rt)))) {
            constresult(many, code == 24);
            return true;
        }
        if (kind != 3 && (code == 21 || code == 24) && pocketcount(P(reg(many).pocket)) != 0)
            return cmprows(code, kind);
        return false;
    }
    if ((kind == 3 ? lc : pocketcount(P(reg(many).pocket))) == 0) {   // an empty result
        reg(REG_RESULT).pocket = reg(many).pocket;
        reg(many) = {};
        return true;
    }
    if (boolpair(kind)) {
        booldyadic(code, kind == 1 ? lc : rc, kind);
        return true;
    }
    if (int bs = code ? boolside(kind) : 0; bs && boolint(code, kind, bs)) return true;
    if (code == 5 && kind == 1 && pow2divisor()) return true;
    if (kind == 3 || code == 0) return false;
    if (code == 8 && kind == 1 && powersmall()) return true;
    if (ptype(P(reg(many).pocket)) == ET_BOOL) {
        boolother(code, kind);
        return true;
    }
    if (code >= 19) return cmprows(code, kind);
    return onescalar(code, kind);
}
