// Element kernels of the access tables: the C++ type of each element and
// wanted type, stepping through array data, the per-pair value conversions, and
// the fill and move loops.  Every kernel is written once here and instantiated
// per pair of types by the tables in acc.cpp (and by narrowing).
#pragma once

#include <immintrin.h>

#include <cstring>
#include <type_traits>

#include "memory/acc.h"
#include "numeric/bid.h"
#include "numeric/decconv.h"
#include "state/aplerror.h"
#include "structural/bits.h"

using Dec128 = BID_UINT128;

// The decimal 64-bit rule, and the unsigned rule raising en for every failure.
int64_t dectoi64(Dec128 d, AccCursor* c);
uint64_t dectou64(Dec128 d, uint32_t en, AccCursor* c);

namespace movs {

struct Cmpx {
    double re, im;
};
using Dec = BID_UINT128;

// The C++ type of an element (codes 0 to 14) or a wanted value (15 to 17).
template <int T> struct VTs;
#define MOVS_VT(t, ty) \
    template <>        \
    struct VTs<t> {    \
        using type = ty; \
    }
MOVS_VT(ET_CHAR8, uint8_t);
MOVS_VT(ET_BOOL, uint8_t);   // 0 or 1
MOVS_VT(ET_INT8, int8_t);
MOVS_VT(ET_INT16, int16_t);
MOVS_VT(ET_INT32, int32_t);
MOVS_VT(ET_FLOAT, double);
MOVS_VT(ET_NESTED, W);
MOVS_VT(ET_WCHAR8, uint8_t);
MOVS_VT(ET_WCHAR16, uint16_t);
MOVS_VT(ET_WCHAR32, uint32_t);
MOVS_VT(ET_CMPX, Cmpx);
MOVS_VT(ET_RATS, Dec);       // only ever copied whole
MOVS_VT(ET_DECF_DPD, Dec);
MOVS_VT(ET_INT64, int64_t);
MOVS_VT(ET_DECF_BID, Dec);
MOVS_VT(AW_UINT64, uint64_t);
MOVS_VT(AW_SINT64, int64_t);
MOVS_VT(AW_INDEX64, uint64_t);
#undef MOVS_VT
template <int T> using VT = typename VTs<T>::type;

constexpr bool ischr(int t) { return t == ET_CHAR8 || t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32; }
constexpr bool isdec(int t) { return t == ET_DECF_DPD || t == ET_DECF_BID; }
// Row 12 (decf_dpd) of every table is row 14: both are held in one encoding.
constexpr int rowof(int t) { return t == ET_DECF_DPD ? int(ET_DECF_BID) : t; }

// ---- stepping through data -------------------------------------------------------

// A position in array data: the byte and, for booleans, the bit within it.
struct Pos {
    uint8_t* cur;
    uint8_t mask;
};
inline Pos posof(const AccCursor* c) { return {c->cur, c->mask}; }
inline void setpos(AccCursor* c, Pos p) {
    c->cur = p.cur;
    c->mask = p.mask;
}

// Element position (0 first .. 7 last) of a boolean mask within its byte.
inline unsigned bitpos(uint8_t mask) { return 7u - static_cast<unsigned>(__builtin_ctz(mask)); }
// Move a boolean position n elements on.
inline void bitskip(Pos& p, UW n) {
    UW b = bitpos(p.mask) + n;
    p.cur += b / 8;
    p.mask = static_cast<uint8_t>(0x80u >> (b % 8));
}

template <int T>
inline VT<T> fetch(Pos& p) {
    if constexpr (T == ET_BOOL) {
        uint8_t v = (*p.cur & p.mask) != 0;
        if (p.mask == 1) {
            p.mask = 128;
            p.cur++;
        } else {
            p.mask >>= 1;
        }
        return v;
    } else {
        VT<T> v;
        std::memcpy(&v, p.cur, sizeof v);
        p.cur += sizeof v;
        return v;
    }
}

template <int T>
inline void store(Pos& p, VT<T> v) {
    if constexpr (T == ET_BOOL) {
        // Only the element's own bit changes.
        if (v & 1) *p.cur |= p.mask;
        else *p.cur &= static_cast<uint8_t>(~p.mask);
        if (p.mask == 1) {
            p.mask = 128;
            p.cur++;
        } else {
            p.mask >>= 1;
        }
    } else {
        std::memcpy(p.cur, &v, sizeof v);
        p.cur += sizeof v;
    }
}

// The value field of a cursor in the layout of type T.
template <int T>
inline VT<T> getv(const void* v) {
    VT<T> x;
    std::memcpy(&x, v, sizeof x);
    return x;
}
template <int T>
inline void putv(AccValue& v, VT<T> x) {
    std::memcpy(&v, &x, sizeof x);
}

// ---- value rules ----------------------------------------------------------------

// The fixed tolerance of conversions (not the comparison tolerance), and the
// factors that bound a value's neighbourhood.
constexpr double EPS = 1e-14;
constexpr double UP = 1.00000000000001, DOWN = 0.99999999999999;
constexpr double TWO63 = 9223372036854775808.0;

// The rounding mode of decimal rounding and conversion.
constexpr _IDEC_round DECROUND = BID_ROUNDING_TO_NEAREST;

[[noreturn]] inline void domain(AccCursor* c) { accerror(ERR_DOMAIN, c); }

// Truncation toward zero to 32 bits; out of range gives the processor's
// indefinite integer rather than undefined behaviour.
inline int32_t trunc32(double x) { return _mm_cvttsd_si32(_mm_set_sd(x)); }

// A complex number's imaginary part is negligible beside its real part.
inline bool negligible(const Cmpx& z) {
    double a = z.im < 0 ? -z.im : z.im, r = z.re < 0 ? -z.re : z.re;
    return a <= EPS || a <= EPS * r;
}

// Boolean from float64: near 0 or near 1.
inline uint8_t nearbool(double x, AccCursor* c) {
    if (x >= -EPS && x <= EPS) return 0;
    if (x >= DOWN && x <= UP) return 1;
    domain(c);
}

// Decimals within the float64 range, and their conversion.
bool decindbl(Dec d);
inline double dectodbl(Dec d) { return bid128_to_binary64(d, DECROUND, decstatus()); }
inline double dectodbl_chk(Dec d, AccCursor* c) {
    if (!decindbl(d)) domain(c);
    return dectodbl(d);
}
inline int32_t dectoi32(Dec d) { return bid128_to_int32_int(d, decstatus()); }
// A whole decimal strictly between -2147483648.5 and 2147483647.5 (quiet: no
// decimal fault flag is raised).
bool decisint32(Dec d);

// x survives the trip to R and back (a negative x never fits an unsigned R).
template <class R, class X>
constexpr bool fitsin(X x) {
    if constexpr (std::is_signed_v<X> && std::is_unsigned_v<R>) {
        if (x < 0) return false;
    }
    return static_cast<X>(static_cast<R>(x)) == x;
}

// Value conversion by table cell K (see the cell codes of the tables) of one
// element of type F to type T.  c is the cursor whose message an error carries.
template <char K, int F, int T>
inline VT<T> conv(VT<F> x, AccCursor* c) {
    using R = VT<T>;
    if constexpr (K == '=') {
        if constexpr (std::is_same_v<VT<F>, R>) return x;
        else return static_cast<R>(x);
    } else if constexpr (K == 'w') {
        if constexpr (T == ET_CMPX) return Cmpx{static_cast<double>(x), 0.0};
        else if constexpr (isdec(T)) return bid128_from_int64(static_cast<int64_t>(x));
        else return static_cast<R>(x);
    } else if constexpr (K == 'n') {
        if constexpr (T == ET_BOOL) {
            if (x != 0 && x != 1) domain(c);
        } else {
            if (!fitsin<R>(x)) domain(c);
        }
        return static_cast<R>(x);
    } else if constexpr (K == 'p' || K == 'x') {
        if constexpr (std::is_signed_v<VT<F>>) {
            if (x < 0) accerror(K == 'p' ? ERR_DOMAIN : ERR_INDEX, c);
        }
        return static_cast<R>(x);
    } else if constexpr (K == 'f') {
        if constexpr (T == ET_BOOL) return nearbool(x, c);
        else if constexpr (T == ET_INT8 || T == ET_INT16) {
            int32_t i = dtoi32(x, c);
            if (!fitsin<R>(i)) domain(c);
            return static_cast<R>(i);
        } else if constexpr (T == ET_INT32) return dtoi32(x, c);
        else if constexpr (T == ET_INT64) return dtoi64(x, c);
        else if constexpr (T == AW_SINT64) return dtoi64m(x, c);
        else {
            static_assert(T == AW_UINT64 || T == AW_INDEX64);
            uint64_t u;
            if (int e = dtou64(x, &u)) accerror(T == AW_UINT64 ? ERR_DOMAIN : uint32_t(e), c);
            return u;
        }
    } else if constexpr (K == 'c') {
        if (!negligible(x)) domain(c);
        if constexpr (T == ET_FLOAT) return x.re;
        else if constexpr (isdec(T)) return dbltodec(x.re);
        else return conv<'f', ET_FLOAT, T>(x.re, c);
    } else if constexpr (K == 'd') {
        if constexpr (T == ET_FLOAT) return dectodbl_chk(x, c);
        else if constexpr (T == ET_CMPX) return Cmpx{dectodbl_chk(x, c), 0.0};
        else if constexpr (T == ET_INT64 || T == AW_SINT64) return dectoi64(x, c);
        else if constexpr (T == AW_UINT64) return dectou64(x, ERR_DOMAIN, c);
        else if constexpr (T == AW_INDEX64) return dectou64(x, ERR_INDEX, c);
        else return conv<'f', ET_FLOAT, T>(dectodbl_chk(x, c), c);
    } else if constexpr (K == 'e') {
        if constexpr (F == ET_CMPX) return dbltodec(x.re);
        else return dbltodec(x);
    } else if constexpr (K == 't') {
        int64_t v;
        if constexpr (F == ET_FLOAT) v = trunc32(x);
        else if constexpr (F == ET_CMPX) v = trunc32(x.re);
        else if constexpr (isdec(F)) v = dectoi32(x);
        else v = static_cast<int64_t>(x);
        if constexpr (T == ET_BOOL) return static_cast<R>(v & 1);
        else return static_cast<R>(v);
    } else if constexpr (K == 'z') {
        if constexpr (F == ET_FLOAT) return x != 0;   // a NaN counts as not zero
        else if constexpr (F == ET_CMPX) return x.re != 0;
        else return !bid128_isZero(x);
    } else if constexpr (K == 'R') {
        return x.re;
    } else if constexpr (K == 'r') {
        // Range already checked by the caller's policy or here for a single value.
        if constexpr (T == ET_CMPX) return Cmpx{dectodbl_chk(x, c), 0.0};
        else return dectodbl_chk(x, c);
    } else if constexpr (K == 'v') {
        return dectodbl(x);
    } else {
        static_assert(K == '=', "no value rule for this cell");
    }
}

// ---- exact checks of the checked moves ---------------------------------------------

inline bool decequal(Dec a, Dec b) { return bid128_quiet_equal(a, b, decstatus()); }

// Whole float64 within [lo, hi].
inline bool wholein(double x, double lo, double hi) {
    return x >= lo && x <= hi && x == static_cast<double>(trunc32(x));
}

// 0 when x may be narrowed from S to D exactly, else the line of the error.
template <int S, int D>
inline int movsfail(VT<S> x) {
    if constexpr (S == ET_FLOAT || S == ET_CMPX) {
        double r;
        if constexpr (S == ET_CMPX) {
            constexpr int imline = D == ET_BOOL ? 691 : D == ET_INT8 ? 722 : D == ET_INT16 ? 740
                                 : D == ET_INT32 ? 758 : D == ET_FLOAT ? 775 : 798;
            if (x.im != 0) return imline;
            if constexpr (D == ET_FLOAT || isdec(D)) return 0;
            r = x.re;
        } else {
            r = x;
        }
        constexpr int off = S == ET_CMPX ? 1 : 0;   // the real-part lines follow the imaginary ones
        if constexpr (D == ET_BOOL) return (r == 0 || r == 1) ? 0 : (off ? 692 : 567);
        else if constexpr (D == ET_INT8) return wholein(r, -128, 127) ? 0 : (off ? 723 : 594);
        else if constexpr (D == ET_INT16) return wholein(r, -32768, 32767) ? 0 : (off ? 741 : 609);
        else return wholein(r, -2147483648.0, 2147483647.0) ? 0 : (off ? 759 : 624);
    } else if constexpr (isdec(S)) {
        if constexpr (D == ET_BOOL) return decequal(x, bid128_from_int32(0)) || decequal(x, bid128_from_int32(1)) ? 0 : 826;
        else if constexpr (D == ET_FLOAT) return decequal(x, dbltodec(dectodbl(x))) ? 0 : 906;
        else {
            constexpr int line = D == ET_INT8 ? 855 : D == ET_INT16 ? 872 : 889;
            return decequal(x, bid128_from_int32(static_cast<VT<D>>(dectoi32(x)))) ? 0 : line;
        }
    } else {
        constexpr int line = S == ET_INT8 ? 67 : S == ET_INT16 ? (D == ET_BOOL ? 223 : 251)
                           : S == ET_INT32 ? (D == ET_BOOL ? 389 : D == ET_INT8 ? 417 : 449)
                           : S == ET_WCHAR16 ? 267 : D == ET_WCHAR8 ? 433 : 465;
        if constexpr (D == ET_BOOL) return (x == 0 || x == 1) ? 0 : line;
        else return fitsin<VT<D>>(x) ? 0 : line;
    }
}

// ---- loop policies ----------------------------------------------------------------
// A move loop asks its policy about every element before converting it; on a
// failure both cursors are left after the failing element and the policy raises.

struct NoCheck {
    template <int S, int D>
    static int fail(VT<S>) { return 0; }
    [[noreturn]] static void raise(int, AccCursor*) { __builtin_unreachable(); }
};
struct ExactCheck {
    template <int S, int D>
    static int fail(VT<S> x) { return movsfail<S, D>(x); }
    [[noreturn]] static void raise(int line, AccCursor*) { aplerror(ERR_DOMAIN, 0, 0, "movs", line); }
};
struct RangeCheck {   // decimals into float parts
    template <int S, int D>
    static int fail(VT<S> x) { return !decindbl(x); }
    [[noreturn]] static void raise(int, AccCursor* src) { domain(src); }
};

// ---- fills ----------------------------------------------------------------------------

// n copies of one boolean from the destination's position; other bits keep theirs.
inline void fillbits(Pos& p, uint8_t v, UW n) {
    if (!n) return;
    unsigned b = bitpos(p.mask);
    uint8_t fill = v ? 0xFF : 0x00;
    if (b) {
        UW k = n < 8 - b ? n : 8 - b;
        uint8_t m = static_cast<uint8_t>((0xFFu >> b) & ~(0xFFu >> (b + k)));
        *p.cur = static_cast<uint8_t>((*p.cur & ~m) | (fill & m));
        bitskip(p, k);
        n -= k;
    }
    std::memset(p.cur, fill, n / 8);
    p.cur += n / 8;
    if (n % 8) {
        uint8_t m = static_cast<uint8_t>(~(0xFFu >> (n % 8)));
        *p.cur = static_cast<uint8_t>((*p.cur & ~m) | (fill & m));
        p.mask = static_cast<uint8_t>(0x80u >> (n % 8));
    }
}

template <int D>
inline void fillrun(AccCursor* dst, VT<D> v, UW n) {
    Pos p = posof(dst);
    if constexpr (D == ET_BOOL) {
        fillbits(p, v, n);
    } else if constexpr (sizeof(VT<D>) == 1) {
        std::memset(p.cur, static_cast<uint8_t>(v), n);
        p.cur += n;
    } else {
        VT<D>* e = reinterpret_cast<VT<D>*>(p.cur);
        for (UW i = 0; i < n; i++) std::memcpy(e + i, &v, sizeof v);
        p.cur += n * sizeof v;
    }
    setpos(dst, p);
}

// ---- moves ------------------------------------------------------------------------------

template <char K, int S, int D, class Check>
void moveconv(AccCursor* dst, AccCursor* src, UW n) {
    Pos s = posof(src), d = posof(dst);
    for (UW i = 0; i < n; i++) {
        VT<S> x = fetch<S>(s);
        if (int f = Check::template fail<S, D>(x)) {
            // Both cursors stand after the failing element; nothing is stored.
            if constexpr (D == ET_BOOL) bitskip(d, 1);
            else d.cur += sizeof(VT<D>);
            setpos(src, s);
            setpos(dst, d);
            Check::raise(f, src);
        }
        store<D>(d, conv<K, S, D>(x, src));
    }
    setpos(src, s);
    setpos(dst, d);
}

// Exact widening between plain numbers or characters.  Source and destination
// are different arrays, so the loop runs over unaliased blocks of 16 that the
// compiler turns into vector code.
template <class S, class D>
void widenrun(const S* __restrict s, D* __restrict d, UW n) {
    UW i = 0;
    for (; i + 16 <= n; i += 16)
        for (UW j = 0; j < 16; j++) d[i + j] = static_cast<D>(s[i + j]);
    for (; i < n; i++) d[i] = static_cast<D>(s[i]);
}

template <int S, int D>
void movewiden(AccCursor* dst, AccCursor* src, UW n) {
    widenrun(reinterpret_cast<const VT<S>*>(src->cur), reinterpret_cast<VT<D>*>(dst->cur), n);
    src->cur += n * sizeof(VT<S>);
    dst->cur += n * sizeof(VT<D>);
}

// Same-type move: a block copy; booleans by the bit-string copy; nested items
// gain a reference each.
template <int T>
void moveblock(AccCursor* dst, AccCursor* src, UW n) {
    if constexpr (T == ET_BOOL) {
        Pos s = posof(src), d = posof(dst);
        if (n == 1) {
            store<ET_BOOL>(d, fetch<ET_BOOL>(s));
        } else {
            bitcopy(d.cur, bitpos(d.mask), s.cur, bitpos(s.mask), n);
            bitskip(s, n);
            bitskip(d, n);
        }
        setpos(src, s);
        setpos(dst, d);
    } else {
        UW bytes = n * sizeof(VT<T>);
        std::memcpy(dst->cur, src->cur, bytes);
        if constexpr (T == ET_NESTED) {
            const W* e = reinterpret_cast<const W*>(dst->cur);
            for (UW i = 0; i < n; i++)
                if (isref(e[i])) pcount(P(e[i]))++;
        }
        dst->cur += bytes;
        src->cur += bytes;
    }
}

}  // namespace movs
