// Decode and encode.  Each handler checks its arguments and settles the
// result's shape, takes a bit-level path for the base-2 cases, hands the rare
// cases to their APL-coded definitions, and otherwise picks the result type
// and runs one typed loop: integer decode by Horner's rule in 64 bits (redone
// in float64 when a value leaves int32), float64 decode by row weights, and
// encode digit by digit from the last radix up.
#include "numeric/baserep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "exec/apply.h"
#include "exec/deferred.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "numeric/z.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bitio.h"
#include "structural/match.h"
#include "structural/mixed.h"
#include "structural/transpose.h"

namespace {

[[noreturn]] void err(uint32_t en, int msg, int line) { aplerror(en, msg, 0, "baserep", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

bool numeric(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_NUMERIC); }

// Element i of boolean, int8, int16, int32 or float64 data.
int64_t ival(uint32_t t, const void* d, UW i) {
    switch (t) {
    case ET_BOOL: return bitat(static_cast<const uint8_t*>(d), i);
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    default: return static_cast<const int32_t*>(d)[i];
    }
}
// A decimal as float64: DOMAIN ERROR beyond the float64 range.
double dectodblchk(Decimal128 x) {
    static const Decimal128 dblmax = bid128_from_string(const_cast<char*>("1.7976931348623157E308"), BID_ROUNDING_TO_NEAREST, decstatus());
    _IDEC_flags f = 0;
    if (!bid128_quiet_less_equal(bid128_abs(x), dblmax, &f)) err(ERR_DOMAIN, 0, 129);
    return bid128_to_binary64(x, BID_ROUNDING_TO_NEAREST, &f);
}

// Element i of a numeric array of type t as float64.
double dval(uint32_t t, const void* d, UW i) {
    switch (t) {
    case ET_FLOAT: return static_cast<const double*>(d)[i];
    case ET_DECF_BID: return dectodblchk(static_cast<const Decimal128*>(d)[i]);
    default: return double(ival(t, d, i));
    }
}

// The arithmetic of the wide results: float64, complex and decimal128.  get
// reads element i of an array of type t in the result type; res is one step
// of encode: the residue of v by r (no tolerance), the quotient into *q.
struct FloatArith {
    using T = double;
    static T get(uint32_t t, const void* d, UW i) { return dval(t, d, i); }
    static T one() { return 1; }
    static T zeroval() { return 0; }
    static T mul(T a, T b) { return a * b; }
    static T add(T a, T b) { return a + b; }
    static bool zero(T a) { return a == 0; }
    static T res(T v, T r, T* q) {
        T t = v / r;
        *q = floorfp(t);
        return t == *q ? 0 : v - *q * r;
    }
};

struct CmpxArith {
    using T = Cmpx;
    static T get(uint32_t t, const void* d, UW i) {
        if (t == ET_CMPX) return static_cast<const Cmpx*>(d)[i];
        return {dval(t, d, i), 0};
    }
    static T one() { return {1, 0}; }
    static T zeroval() { return {0, 0}; }
    static T mul(T a, T b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
    static T add(T a, T b) { return {a.re + b.re, a.im + b.im}; }
    static bool zero(T a) { return a.re == 0 && a.im == 0; }
    // The residue by the exact complex floor of the quotient (r is never 0 here).
    static T res(T v, T r, T* q) {
        T t = cmpxdiv(v, r, 0);
        *q = cmpxfloor(t, 0);
        if (t.re == q->re && t.im == q->im) return {0, 0};
        T p = mul(r, *q);
        return {v.re - p.re, v.im - p.im};
    }
};

struct DecArith {
    using T = Decimal128;
    static T get(uint32_t t, const void* d, UW i) {
        switch (t) {
        case ET_DECF_BID: return static_cast<const Decimal128*>(d)[i];
        case ET_FLOAT: return dbltodec(static_cast<const double*>(d)[i]);
        default: return bid128_from_int32(int32_t(ival(t, d, i)));
        }
    }
    static T one() { return bid128_from_int32(1); }
    static T zeroval() { return T{{0, 0x3040000000000000ULL}}; }
    static T mul(T a, T b) { return bid128_mul(a, b, BID_ROUNDING_TO_NEAREST, decstatus()); }
    static T add(T a, T b) { return bid128_add(a, b, BID_ROUNDING_TO_NEAREST, decstatus()); }
    static bool zero(T a) { return bid128_isZero(a); }
    static T res(T v, T r, T* q) {
        T t = bid128_div(v, r, BID_ROUNDING_TO_NEAREST, decstatus());
        *q = bid128_round_integral_negative(t, decstatus());
        if (bid128_quiet_equal(t, *q, decstatus())) return zeroval();
        return bid128_sub(v, mul(*q, r), BID_ROUNDING_TO_NEAREST, decstatus());
    }
};

// int64 elements are not taken by the wide loops.
void int64check(uint32_t ta, uint32_t tw) {
    if (ta == ET_INT64 || tw == ET_INT64) aplerror(ERR_NONCE, 0, 0, "baserep", 1);
}

// The wide result type: complex when either argument is, else ⎕FR's.
uint32_t widetype(uint32_t ta, uint32_t tw) {
    int64check(ta, tw);
    if (ta == ET_CMPX || tw == ET_CMPX) return ET_CMPX;
    return curfr() == 645 ? ET_FLOAT : ET_DECF_BID;
}

// After a float64 loop: an invalid operation, a division by zero or an
// overflow is DOMAIN ERROR.
void basefpcheck(uint32_t t) {
    if (t == ET_DECF_BID) {
        if (decflagsread() & DEC_FAULTS) err(ERR_DOMAIN, 0, 49);
    } else if (fpcheck() & FP_FAULTS) {
        err(ERR_DOMAIN, 0, 46);
    }
}
// Clear both status words before a wide loop.
void basefpclear() {
    fpcheck();
    decflagsread();
}

W* newarray(uint32_t type, uint32_t rank, const UW* shape, UW count) {
    W* z = getarray(type, rank, count);
    std::memcpy(pshape(z), shape, rank * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    return z;
}

// Boolean zeros of the given shape.
void boolzeros(uint32_t rank, const UW* shape, UW count) {
    W* z = getarray(ET_BOOL, 0, 1);
    static_cast<uint8_t*>(pdata(z))[0] = 0;
    slotrelease(&right());
    right() = A(z);
    reshape(rank, shape, count);
}

// 2⊥⍵ for boolean ⍵ of n < 32 rows and m columns.
void decode2(UW n, UW m, uint32_t zr, const UW* zs) {
    if (zr == 0) {
        int32_t v = 0;
        for (UW i = 0; i < n; i++) v = v << 1 | int32_t(bitat(static_cast<const uint8_t*>(pdata(P(right()))), i));
        reg(REG_RESULT).pocket = A(mkint(v));
        return;
    }
    uint32_t t = n < 8 ? ET_INT8 : n < 16 ? ET_INT16 : ET_INT32;
    W* z = newarray(t, zr, zs, m);
    const uint8_t* w = static_cast<const uint8_t*>(pdata(P(right())));
    for (UW j = 0; j < m; j++) {
        int32_t v = 0;
        for (UW i = 0; i < n; i++) v = v << 1 | int32_t(bitat(w, i * m + j));
        switch (t) {
        case ET_INT8: static_cast<int8_t*>(pdata(z))[j] = int8_t(v); break;
        case ET_INT16: static_cast<int16_t*>(pdata(z))[j] = int16_t(v); break;
        default: static_cast<int32_t*>(pdata(z))[j] = v;
        }
    }
}

// Integer decode: false when a value leaves int32.
bool decodeint(int32_t* z, W* a, W* w, UW F, UW L, UW n, UW m) {
    uint32_t ta = ptype(a), tw = ptype(w);
    const void* ad = pdata(a);
    const void* wd = pdata(w);
    for (UW f = 0; f < F; f++)
        for (UW j = 0; j < m; j++) {
            int64_t v = ival(tw, wd, j);
            for (UW i = 1; i < n; i++) {
                v = v * ival(ta, ad, f * L + (L == 1 ? 0 : i)) + ival(tw, wd, i * m + j);
                if (v != int32_t(v)) return false;
            }
            z[f * m + j] = int32_t(v);
        }
    return true;
}

// Wide decode: the weights of each radix vector (all formed before any row
// is added), then the rows of ⍵ added in order, each times its weight, the
// product rounded before the sum; rows of weight 0 are skipped.
template <class Ar>
void decodewide(typename Ar::T* z, typename Ar::T* wt, W* a, W* w, UW F, UW L, UW n, UW m) {
    uint32_t ta = ptype(a), tw = ptype(w);
    const void* ad = pdata(a);
    const void* wd = pdata(w);
    for (UW f = 0; f < F; f++) {
        wt[n - 1] = Ar::one();
        for (UW i = n - 1; i-- > 0;) wt[i] = Ar::mul(wt[i + 1], Ar::get(ta, ad, f * L + (L == 1 ? 0 : i + 1)));
        typename Ar::T* acc = z + f * m;
        for (UW j = 0; j < m; j++) acc[j] = Ar::get(tw, wd, (n - 1) * m + j);
        for (UW i = 0; i + 1 < n; i++) {
            if (Ar::zero(wt[i])) continue;
            for (UW j = 0; j < m; j++) acc[j] = Ar::add(Ar::mul(Ar::get(tw, wd, i * m + j), wt[i]), acc[j]);
        }
    }
}

// ---- encode ------------------------------------------------------------------------------------
// The result for an empty ⍺: ⍺ itself when numeric, else boolean of its shape.
void encempty() {
    W* a = P(left());
    if (numeric(a)) {
        reg(REG_RESULT).pocket = left();
        left() = 0;
        return;
    }
    UW shape[15];
    std::memcpy(shape, pshape(a), prank(a) * sizeof(UW));
    newarray(ET_BOOL, prank(a), shape, 0);
}

// (2 2 ... 2)⊤⍵ for int8, int16 or int32 ⍵: the digits are ⍵'s own bits,
// sign-extended beyond its width.
void encode2(UW len, UW d, uint32_t rw) {
    W* w = P(right());
    UW shape[16];
    shape[0] = len;
    std::memcpy(shape + 1, pshape(w), rw * sizeof(UW));
    W* z = newarray(ET_BOOL, rw + 1, shape, mulchk(len, d));
    std::memset(pdata(z), 0, (pwords(z) - 3 - (rw + 1)) * sizeof(W));
    w = P(right());
    uint32_t t = ptype(w);
    UW bits = UW(8) << (t - ET_INT8);
    uint8_t* zd = static_cast<uint8_t*>(pdata(z));
    for (UW k = 0; k < len; k++) {
        UW sh = len - 1 - k;
        if (sh >= bits) sh = bits - 1;
        for (UW e = 0; e < d; e++) {
            UW at = k * d + e;
            if (ival(t, pdata(w), e) >> sh & 1) zd[at / 8] |= uint8_t(0x80 >> (at % 8));
        }
    }
}

// ⍵ converted to the result type in the last digit plane of every radix column.
template <class R, class T>
void lastplane(R* z, const T* w, UW len, UW c, UW d) {
    for (UW i = 0; i < c; i++) {
        R* p = z + ((len - 1) * c + i) * d;
        for (UW e = 0; e < d; e++) p[e] = R(w[e]);
    }
}
template <class R>
void lastplane(R* z, W* w, UW len, UW c, UW d) {
    const void* wd = pdata(w);
    switch (ptype(w)) {
    case ET_BOOL:
        for (UW i = 0; i < c; i++)
            for (UW e = 0; e < d; e++) z[((len - 1) * c + i) * d + e] = R(bitat(static_cast<const uint8_t*>(wd), e));
        break;
    case ET_INT8: lastplane(z, static_cast<const int8_t*>(wd), len, c, d); break;
    case ET_INT16: lastplane(z, static_cast<const int16_t*>(wd), len, c, d); break;
    case ET_INT32: lastplane(z, static_cast<const int32_t*>(wd), len, c, d); break;
    default: lastplane(z, static_cast<const double*>(wd), len, c, d);
    }
}

// The digits, plane by plane within each radix column, from the last radix
// up: the residue (floor division, the sign of the radix) stays in plane k
// and the quotient goes to plane k-1; a radix 0 keeps the whole value and
// zeroes the planes above it.  step(v, r, &quotient) gives the residue.
template <class R, class Rad, class Step>
void encodeplanes(R* z, UW len, UW c, UW d, R zero, Rad radix, Step step) {
    for (UW i = 0; i < c; i++)
        for (UW k = len; k-- > 0;) {
            R* p = z + (k * c + i) * d;
            auto r = radix(k * c + i);
            if (r.second) {
                for (UW j = 0; j < k; j++)
                    for (UW e = 0; e < d; e++) z[(j * c + i) * d + e] = zero;
                break;
            }
            R* q = k ? z + ((k - 1) * c + i) * d : nullptr;
            for (UW e = 0; e < d; e++) {
                R quo;
                p[e] = step(p[e], r.first, &quo);
                if (q) q[e] = quo;
            }
        }
}

// Integer digits in 32 bits: the result type was chosen so that nothing overflows.
template <class R>
void encodeint(R* z, W* a, W* w, UW len, UW c, UW d) {
    lastplane(z, w, len, c, d);
    uint32_t ta = ptype(a);
    const void* ad = pdata(a);
    encodeplanes(z, len, c, d, R(0), [&](UW i) { int32_t r = int32_t(ival(ta, ad, i)); return std::pair(r, r == 0); },
                 [](R v, int32_t r, R* q) {
                     int32_t x = v, quo = x / r, res = x % r;
                     if (res != 0 && ((res < 0) != (r < 0))) {
                         res += r;
                         quo -= 1;
                     }
                     *q = R(quo);
                     return R(res);
                 });
}

template <class Ar>
void encodewide(typename Ar::T* z, W* a, W* w, UW len, UW c, UW d) {
    uint32_t ta = ptype(a), tw = ptype(w);
    const void* ad = pdata(a);
    const void* wd = pdata(w);
    for (UW i = 0; i < c; i++)
        for (UW e = 0; e < d; e++) z[((len - 1) * c + i) * d + e] = Ar::get(tw, wd, e);
    encodeplanes(z, len, c, d, Ar::zeroval(),
                 [&](UW i) {
                     typename Ar::T r = Ar::get(ta, ad, i);
                     return std::pair(r, Ar::zero(r));
                 },
                 [](typename Ar::T v, typename Ar::T r, typename Ar::T* q) { return Ar::res(v, r, q); });
}

// The smallest value of an integer type.
int64_t typemin(uint32_t t) { return t == ET_INT8 ? -128 : t == ET_INT16 ? -32768 : -2147483648LL; }

}  // namespace

W trailones() {
    W* w = P(right());
    UW k = pocketcount(w);
    if (k == 0) return A(mkint(0));
    const uint8_t* d = static_cast<const uint8_t*>(pdata(w));
    UW p = 0;
    for (UW i = (k + 63) / 64; i-- > 0;) {
        uint64_t x;
        std::memcpy(&x, d + 8 * i, 8);
        x = ~__builtin_bswap64(x);
        if (i == (k - 1) / 64 && k % 64) x &= ~(~uint64_t{0} >> (k % 64));
        if (x) {
            p = (i + 1) * 64 - UW(__builtin_ctzll(x));
            break;
        }
    }
    return A(mkuint(k - p));
}

void basedecode() {
    W l = left(), r = right();
    if (!isref(l) || !isarray(P(l)) || !isref(r) || !isarray(P(r))) err(ERR_DOMAIN, 0, 559);
    W* a = P(l);
    W* w = P(r);
    uint32_t ra = prank(a), rw = prank(w);
    UW L = ra ? pshape(a)[ra - 1] : 1;
    UW n = rw ? pshape(w)[0] : 1;
    if (rw == 0 || n == 1) run_apldefn(0, "{(+/×\\1,¯1↓⍤1⌽⍺) ∘.× ⊢⌿⍵}");
    uint32_t zr = (ra ? ra - 1 : 0) + rw - 1;
    if (zr > 15) err(ERR_LIMIT, MSG_RANKLIMIT, 570);
    if (L != 1 && L != n) err(ERR_LENGTH, 0, 575);
    if (pkind(a) == PK_SIMPLE && ptype(a) == ET_BOOL) {
        if (l == r && ra == 1) {
            reg(REG_RESULT).pocket = trailones();
            return;
        }
        run_apldefn(0, "{⎕IO←0 ⋄ (¯1-+/∧\\⌽⍺) (+⌿ ↑)⍤0 15⊢⍵}");
    }
    UW zs[15], F = 1, m = 1;
    uint32_t j = 0;
    for (uint32_t i = 0; i + 1 < ra; i++) F *= (zs[j++] = pshape(a)[i]);
    for (uint32_t i = 1; i < rw; i++) m *= (zs[j++] = pshape(w)[i]);
    UW count = L && n ? mulchk(F, m) : shapecount(zr, zs);
    if (count == 0 || n == 0) return boolzeros(zr, zs, count);
    if (!numeric(a) || !numeric(w)) err(ERR_DOMAIN, 0, 612);
    uint32_t ta = ptype(a), tw = ptype(w);
    if (tw == ET_BOOL && ra == 0 && ta == ET_INT8 && *static_cast<int8_t*>(pdata(a)) == 2 && n < 32)
        return decode2(n, m, zr, zs);
    if (ta < ET_FLOAT && tw < ET_FLOAT) {
        W* z = newarray(ET_INT32, zr, zs, count);
        if (decodeint(static_cast<int32_t*>(pdata(z)), P(left()), P(right()), F, L, n, m)) return;
        slotrelease(&reg(REG_RESULT).pocket);
    }
    uint32_t t = widetype(ta, tw);
    newarray(t, zr, zs, count);
    ProtectedLocal scratch;
    protpush(&scratch, A(getarray(t, 1, n)));
    basefpclear();
    void* zd = pdata(P(reg(REG_RESULT).pocket));
    void* sd = pdata(P(scratch.pocket));
    W* a2 = P(left());
    W* w2 = P(right());
    switch (t) {
    case ET_FLOAT: decodewide<FloatArith>(static_cast<double*>(zd), static_cast<double*>(sd), a2, w2, F, L, n, m); break;
    case ET_CMPX: decodewide<CmpxArith>(static_cast<Cmpx*>(zd), static_cast<Cmpx*>(sd), a2, w2, F, L, n, m); break;
    default: decodewide<DecArith>(static_cast<Decimal128*>(zd), static_cast<Decimal128*>(sd), a2, w2, F, L, n, m);
    }
    protdrop(&scratch);
    basefpcheck(t);
}

void baseencode() {
    W l = left(), r = right();
    if (!isref(l) || !isarray(P(l))) err(ERR_DOMAIN, 0, 663);
    W* a = P(l);
    uint32_t ra = prank(a);
    if (!isref(r) || !isarray(P(r))) {
        bool emptyaxis = false;
        for (uint32_t i = 0; i < ra; i++) emptyaxis |= pshape(a)[i] == 0;
        if (isnsvalue(r) && emptyaxis) return encempty();
        err(ERR_DOMAIN, 0, 667);
    }
    W* w = P(r);
    uint32_t rw = prank(w);
    if (ra + rw > 15) err(ERR_LIMIT, MSG_RANKLIMIT, 673);
    UW len = ra ? pshape(a)[0] : 1, c = 1, d = pocketcount(w);
    for (uint32_t i = 1; i < ra; i++) c *= pshape(a)[i];
    UW zs[15];
    std::memcpy(zs, pshape(a), ra * sizeof(UW));
    std::memcpy(zs + ra, pshape(w), rw * sizeof(UW));
    UW count = mulchk(mulchk(len, c), d);
    if (count == 0) {
        if (rw == 0) return encempty();
        newarray(ET_BOOL, ra + rw, zs, 0);
        return;
    }
    if (!numeric(a) || !numeric(w)) err(ERR_DOMAIN, 0, 693);
    if (len == 1) run_apldefn(0, "{⎕CT←0 ⋄ ⍺|⍤0 15⊢⍵}");
    uint32_t tw = ptype(w);
    if (ptype(a) == ET_BOOL) {
        if (c != 1 || len > 8) {
            if (tw <= ET_INT32)
                run_apldefn(0, "{⎕CT←0 ⋄ ((⍴⍴⍵)(+∘⍳⍨,⍨1⌽(⍳⊢))⍴⍴⍺) ⍉ (1++⌿∧⍀⊖⍺) ((-≢⍺)↑↑)⍤0 15∘⌊ (1,⍴⍵)⍴⍵}");
            run_apldefn(0, "{⎕CT←0 ⋄ ((⍴⍴⍵)(+∘⍳⍨,⍨1⌽(⍳⊢))⍴⍴⍺) ⍉ (1++⌿∧⍀⊖⍺) (((-≢⍺)↑1|⊢) +⍤(1+⍴⍴⍵) "
                           "((-≢⍺)↑↑)⍤0 15∘⌊) (1,⍴⍵)⍴⍵}");
        }
        // At most 8 radices along the first axis: as int8 on a private copy.
        retype(&left(), ET_INT8);
        a = P(left());
    }
    uint32_t ta = ptype(a);
    bool ints = ta <= ET_INT32 && tw <= ET_INT32;
    if (ints && ra == 1 && ta == ET_INT8 && tw >= ET_INT8) {
        bool twos = true;
        for (UW i = 0; i < len && twos; i++) twos = static_cast<int8_t*>(pdata(a))[i] == 2;
        if (twos) return encode2(len, d, rw);
    }
    uint32_t g;
    if (!ints) {
        g = widetype(ta, tw);
    } else {
        int64_t ma = intmin(ta, pocketcount(a), pdata(a)), mw = 0;
        if (tw == ET_BOOL) {
            if (ma >= 0 && ra == 1) run_apldefn(0, "{(-≢⍺) ↑ (1+⊥⍨1=⍺) ↑ (1,⍴⍵)⍴⍵}");
        } else {
            mw = intmin(tw, d, pdata(w));
        }
        g = ma >= 0 && mw >= 0 ? tw : std::max(ta, tw);
        if (g == ET_BOOL) g = ET_INT8;
        else if (ma < 0 && mw == typemin(g)) g = g == ET_INT32 ? ET_FLOAT : g + 1;
    }
    W* z = newarray(g, ra + rw, zs, count);
    a = P(left());
    w = P(right());
    void* zd = pdata(z);
    switch (g) {
    case ET_INT8: return encodeint(static_cast<int8_t*>(zd), a, w, len, c, d);
    case ET_INT16: return encodeint(static_cast<int16_t*>(zd), a, w, len, c, d);
    case ET_INT32: return encodeint(static_cast<int32_t*>(zd), a, w, len, c, d);
    }
    basefpclear();
    switch (g) {
    case ET_FLOAT: encodewide<FloatArith>(static_cast<double*>(zd), a, w, len, c, d); break;
    case ET_CMPX: encodewide<CmpxArith>(static_cast<Cmpx*>(zd), a, w, len, c, d); break;
    default: encodewide<DecArith>(static_cast<Decimal128*>(zd), a, w, len, c, d);
    }
    basefpcheck(g);
}
