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
#include "scalar/arith.h"
#include "state/aplerror.h"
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

void takeright() {
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = {};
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
    else if (b == 1) takeright();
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
            int64_t g = int64_t(gcd32(l, r));
            intresult(g ? l * (r / g) : 0);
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
        // = and ≠ between characters and numbers: decided by the types alone
        if ((code == 21 || code == 24) && ((ischar(lt) && rnum) || (lnum && ischar(rt)))) {
            constresult(many, code == 24);
            return true;
        }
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
    return false;
}
