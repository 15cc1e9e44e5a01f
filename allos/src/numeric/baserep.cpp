// Decode and encode.  Each handler checks its arguments and settles the
// result's shape, takes a bit-level path for the base-2 cases, hands the rare
// cases to their APL-coded definitions, and otherwise picks the result type
// and runs one typed loop: integer decode by Horner's rule in 64 bits (redone
// in float64 when a value leaves int32), float64 decode by row weights, and
// encode digit by digit from the last radix up.
#include "numeric/baserep.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "exec/apply.h"
#include "exec/deferred.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/fpround.h"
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
double dval(uint32_t t, const void* d, UW i) {
    return t == ET_FLOAT ? static_cast<const double*>(d)[i] : double(ival(t, d, i));
}

// Complex and decimal arithmetic are not built here yet.
void widecheck(uint32_t ta, uint32_t tw) {
    if (ta == ET_CMPX || tw == ET_CMPX || ta == ET_INT64 || tw == ET_INT64 || ta == ET_DECF_BID ||
        tw == ET_DECF_BID || curfr() != 645)
        aplerror(ERR_NONCE, 0, 0, "baserep", 1);
}

// After a float64 loop: an invalid operation, a division by zero or an
// overflow is DOMAIN ERROR.
void basefpcheck() {
    if (fpcheck() & FP_FAULTS) err(ERR_DOMAIN, 0, 46);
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

// Float64 decode: the weights of each radix vector, then the rows of ⍵ added
// in order, each times its weight (rows of weight 0 skipped).
void decodefloat(double* z, double* wt, W* a, W* w, UW F, UW L, UW n, UW m) {
    uint32_t ta = ptype(a), tw = ptype(w);
    const void* ad = pdata(a);
    const void* wd = pdata(w);
    for (UW f = 0; f < F; f++) {
        wt[n - 1] = 1;
        for (UW i = n - 1; i-- > 0;) wt[i] = wt[i + 1] * dval(ta, ad, f * L + (L == 1 ? 0 : i + 1));
        double* acc = z + f * m;
        for (UW j = 0; j < m; j++) acc[j] = dval(tw, wd, (n - 1) * m + j);
        for (UW i = 0; i + 1 < n; i++) {
            double x = wt[i];
            if (x == 0) continue;
            for (UW j = 0; j < m; j++) {
                double p = dval(tw, wd, i * m + j) * x;
                acc[j] = p + acc[j];
            }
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
// zeroes the planes above it.  Integers in 32 bits (the result type was
// chosen so that nothing overflows), floats without tolerance.
template <class R, class V>
void encodeloop(R* z, W* a, W* w, UW len, UW c, UW d) {
    lastplane(z, w, len, c, d);
    uint32_t ta = ptype(a);
    const void* ad = pdata(a);
    for (UW i = 0; i < c; i++)
        for (UW k = len; k-- > 0;) {
            R* p = z + (k * c + i) * d;
            V r;
            if constexpr (std::is_floating_point_v<V>) r = dval(ta, ad, k * c + i);
            else r = V(ival(ta, ad, k * c + i));
            if (r == 0) {
                for (UW j = 0; j < k; j++) std::memset(z + (j * c + i) * d, 0, d * sizeof(R));
                break;
            }
            R* q = k ? z + ((k - 1) * c + i) * d : nullptr;
            for (UW e = 0; e < d; e++) {
                V v = V(p[e]), quo, res;
                if constexpr (std::is_floating_point_v<V>) {
                    V t = v / r;
                    quo = floorfp(t);
                    res = t == quo ? 0 : v - quo * r;
                } else {
                    quo = v / r;
                    res = v % r;
                    if (res != 0 && ((res < 0) != (r < 0))) {
                        res += r;
                        quo -= 1;
                    }
                }
                p[e] = R(res);
                if (q) q[e] = R(quo);
            }
        }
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
    widecheck(ta, tw);
    newarray(ET_FLOAT, zr, zs, count);
    ProtectedLocal scratch;
    protpush(&scratch, A(getarray(ET_FLOAT, 1, n)));
    fpcheck();
    decodefloat(static_cast<double*>(pdata(P(reg(REG_RESULT).pocket))), static_cast<double*>(pdata(P(scratch.pocket))),
                P(left()), P(right()), F, L, n, m);
    protdrop(&scratch);
    basefpcheck();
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
        widecheck(ta, tw);
        g = ET_FLOAT;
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
    case ET_INT8: encodeloop<int8_t, int32_t>(static_cast<int8_t*>(zd), a, w, len, c, d); break;
    case ET_INT16: encodeloop<int16_t, int32_t>(static_cast<int16_t*>(zd), a, w, len, c, d); break;
    case ET_INT32: encodeloop<int32_t, int32_t>(static_cast<int32_t*>(zd), a, w, len, c, d); break;
    default:
        fpcheck();
        encodeloop<double, double>(static_cast<double*>(zd), a, w, len, c, d);
        basefpcheck();
    }
}
