// The arithmetic vector families over a width policy P (kernels/vwidth.h):
// + - x, reversed -, max and min of two arrays or of a scalar with an array,
// in the right operand's type or one type wider, and ÷ into float64.
//
// Template of every member: both operands are brought to the lanes of the
// result type (booleans through boolbytes, integers sign-extended, float64
// exactly), one vector of results is computed, stored, then tested for
// overflow; the first vector that overflowed ends the kernel with 0.  The
// count is rounded up to whole words of the result (float64: not rounded);
// the last part-vector is read from and written through a small buffer, so
// nothing outside the words of elements 0 to count-1 is touched.  Blocks go
// from the lowest address up, both operands of a block read before its
// result is stored: the result may be either operand's own array, or the
// left one with the right one k elements further on.
#pragma once

#include <cmath>
#include <type_traits>

#include "kernels/vwidth.h"

namespace vk {

// The register of lanes of Z (chosen by overload: a vector type as a
// template argument would lose its alignment attribute).
template <class P, uint32_t Z>
using Vec = decltype(P::lanetype(std::bool_constant<Z == ET_FLOAT>{}));

template <uint32_t T>
constexpr UW elbytes() { return T == ET_BOOL ? 1 : sizeof(El<T>); }

// The lanes of Z from element i of an operand of type X: widened, or
// narrowed with signed saturation when X is the wider integer type (by the
// policy's packs, which keep element order).
template <class P, uint32_t X, uint32_t Z>
Vec<P, Z> lanesat(const void* p, UW i) {
    if constexpr (Z == ET_FLOAT) {
        return P::template dbls<X>(p, i);
    } else if constexpr (X != ET_BOOL && X != ET_FLOAT && sizeof(El<X>) > sizeof(El<Z>)) {
        const El<X>* q = static_cast<const El<X>*>(p) + i;
        constexpr UW N = P::template lanes<X>;
        if constexpr (X == ET_INT16) return P::packs16(P::loadi(q), P::loadi(q + N));
        else if constexpr (Z == ET_INT16) return P::packs32(P::loadi(q), P::loadi(q + N));
        else return P::packs16(P::packs32(P::loadi(q), P::loadi(q + N)), P::packs32(P::loadi(q + 2 * N), P::loadi(q + 3 * N)));
    } else {
        return P::template ints<X, Z>(p, i);
    }
}
// The same for the last k < lanes elements; the other lanes hold zeros, or
// ones when One (by default for float64, where no operation of two ones
// raises a flag).
template <class P, uint32_t X, uint32_t Z, bool One = Z == ET_FLOAT>
Vec<P, Z> lanespart(const void* p, UW i, UW k) {
    alignas(32) uint8_t buf[P::bytes + 8];
    return lanesat<P, X, Z>(partcopy<P, X, One>(buf, sizeof buf, p, i, k), partindex<X>(i));
}
template <class P, uint32_t Z>
void store(El<Z>* z, Vec<P, Z> v) {
    if constexpr (Z == ET_FLOAT) P::stored(z, v);
    else P::storei(z, v);
}
// The first k lanes, whole 8-byte words (an integer result's count is
// rounded to words).
template <class P, uint32_t Z>
void storepart(El<Z>* z, Vec<P, Z> v, UW k) {
    if constexpr (Z == ET_FLOAT) P::storewordsd(z, v, k);
    else P::storewords(z, v, k * sizeof(El<Z>) / 8);
}
// Every lane v, in type Z.
template <class P, uint32_t Z, class X>
Vec<P, Z> splat(X v) {
    if constexpr (Z == ET_FLOAT) return P::splatd(double(v));
    else return P::template splati<Z>(int64_t(v));
}

// One vector of group O on int lanes of Z; Check: bad gets the lanes that
// overflowed Z (the stored lanes then wrap) as nonzero bits, or, by the
// sign rule (signrule), as the sign bit of each 32-bit lane.
template <int O, uint32_t Z>
constexpr bool signrule() { return Z == ET_INT32 && (O == ADD || O == SUB || O == RSUB); }

template <class P, int O, uint32_t Z, bool Check>
typename P::I intop(typename P::I a, typename P::I b, typename P::I& bad) {
    using I = typename P::I;
    if constexpr (O == RSUB) {
        return intop<P, SUB, Z, Check>(b, a, bad);
    } else if constexpr (O == MAX) {
        return P::template max<Z>(a, b);
    } else if constexpr (O == MIN) {
        return P::template min<Z>(a, b);
    } else if constexpr (O == ADD || O == SUB) {
        I v = O == ADD ? P::template add<Z>(a, b) : P::template sub<Z>(a, b);
        if constexpr (Check && Z == ET_INT32) {
            // A sum overflowed when its sign differs from both operands',
            // a difference when the operands' signs differ and its sign
            // differs from the minuend's.
            bad = O == ADD ? P::and_(P::xor_(a, v), P::xor_(b, v)) : P::and_(P::xor_(a, b), P::xor_(a, v));
        } else if constexpr (Check) {
            // Where the wrapped lane differs from the saturated one.
            bad = P::xor_(v, O == ADD ? P::template adds<Z>(a, b) : P::template subs<Z>(a, b));
        }
        return v;
    } else if constexpr (Z == ET_INT8) {
        // Products of int8 fit int16: they overflow where a product is not
        // its low byte sign-extended.
        I lo = P::mullo16(P::lo8(a), P::lo8(b)), hi = P::mullo16(P::hi8(a), P::hi8(b));
        if constexpr (Check) bad = P::or_(P::xor_(lo, P::low8s(lo)), P::xor_(hi, P::low8s(hi)));
        return P::packwrap16(lo, hi);
    } else if constexpr (Z == ET_INT16) {
        I v = P::mullo16(a, b);
        if constexpr (Check) bad = P::xor_(P::mulhi16(a, b), P::template srai<Z>(v));
        return v;
    } else {
        I lo, hi;
        P::mul32(a, b, lo, hi);
        if constexpr (Check) bad = P::xor_(hi, P::template srai<Z>(lo));
        return lo;
    }
}

// Whether the overflow lanes of intop hold an overflow.
template <class P, bool Sign>
bool anybad(typename P::I v) {
    if constexpr (Sign) return P::anysign32(v);
    else return P::bytemask(P::template eq<ET_INT8>(v, P::zeroi())) != P::ALL;
}

template <class P, int O>
typename P::D dblop(typename P::D a, typename P::D b) {
    switch (O) {
    case ADD: return P::addd(a, b);
    case SUB: return P::subd(a, b);
    case MUL: return P::muld(a, b);
    case RSUB: return P::subd(b, a);
    case MAX: return P::maxd(a, b);
    default: return P::mind(a, b);
    }
}

template <class P, int O, uint32_t Z, bool Check>
Vec<P, Z> laneop(Vec<P, Z> a, Vec<P, Z> b, typename P::I& bad) {
    if constexpr (Z == ET_FLOAT) return dblop<P, O>(a, b);
    else return intop<P, O, Z, Check>(a, b, bad);
}

// k lanes of Z from element i of an operand of type X: all of them or the
// last part-vector.
template <class P, uint32_t X, uint32_t Z, bool One = Z == ET_FLOAT>
Vec<P, Z> lanesof(const void* p, UW i, UW k) {
    return k == P::template lanes<Z> ? lanesat<P, X, Z>(p, i) : lanespart<P, X, Z, One>(p, i, k);
}

// How many result vectors a step of the walk makes: as many as one register
// of the narrower integer operand fills (so that it is loaded once), and at
// least four where overflow is tested (one test for the step).
template <uint32_t X, uint32_t Z, bool Check>
constexpr UW stepvecs() {
    constexpr UW f = X == ET_BOOL || X == ET_FLOAT || Z == ET_FLOAT ? 1 : sizeof(El<Z>) / sizeof(El<X>);
    return Check && f < 4 ? 4 : f;
}

// The G vectors of Z from element i of an operand of type X (G a multiple
// of what one register of X fills).
template <class P, uint32_t X, uint32_t Z, UW G>
void lanesstep(Vec<P, Z>* out, const void* p, UW i) {
    constexpr UW S = P::template lanes<Z>;
    if constexpr (X == ET_BOOL || X == ET_FLOAT || Z == ET_FLOAT || X == Z) {
        VK_UNROLL
        for (UW j = 0; j < G; j++) out[j] = lanesat<P, X, Z>(p, i + j * S);
    } else {
        constexpr UW F = sizeof(El<Z>) / sizeof(El<X>);
        VK_UNROLL
        for (UW j = 0; j < G; j += F) P::template spread<X, Z>(P::loadi(static_cast<const El<X>*>(p) + i + j * S), out + j);
    }
}

// The walk of every element kernel over m elements of Z.  A step is G whole
// vectors: step(i, v, bad) computes the vectors of elements i on, with the
// overflow lanes of each when Check (Sign: by the sign rule).  The rest,
// fewer than G vectors, goes one vector at a time: one(i, k, bad) gives
// elements i to i + k - 1 (k the lanes, less in the last one).  Every
// vector is stored; the first that overflowed ends the walk with 0, having
// been stored, with nothing after it.  A step reads all of its operands'
// blocks before it stores (so the result may still be either operand, or
// the left one with the right k elements further on).
template <class P, uint32_t Z, UW G, bool Check, bool Sign, class Step, class One>
uint8_t walkby(void* z, UW m, Step step, One one) {
    using I = typename P::I;
    constexpr UW S = P::template lanes<Z>;
    El<Z>* zz = static_cast<El<Z>*>(z);
    UW i = 0;
    for (; i + G * S <= m; i += G * S) {
        Vec<P, Z> v[G];
        I bad[G];
        step(i, v, bad);
        if constexpr (Check) {
            I any = bad[0];
            VK_UNROLL
            for (UW j = 1; j < G; j++) any = P::or_(any, bad[j]);
            if (anybad<P, Sign>(any)) {
                VK_UNROLL
                for (UW j = 0; j < G; j++) {
                    store<P, Z>(zz + i + j * S, v[j]);
                    if (anybad<P, Sign>(bad[j])) return 0;
                }
            }
        }
        VK_UNROLL
        for (UW j = 0; j < G; j++) store<P, Z>(zz + i + j * S, v[j]);
    }
    for (; i < m; i += S) {
        const UW k = m - i < S ? m - i : S;
        I bad = P::zeroi();
        const Vec<P, Z> v = one(i, k, bad);
        if (k == S) store<P, Z>(zz + i, v);
        else storepart<P, Z>(zz + i, v, k);
        if (Check && anybad<P, Sign>(bad)) return 0;
    }
    return 1;
}

// The walk of a kernel that cannot fail, one vector a step.
template <class P, uint32_t Z, class One>
uint8_t walk(void* z, UW m, One one) {
    return walkby<P, Z, 1, false, false>(z, m, [&](UW i, Vec<P, Z>* v, typename P::I* bad) {
        v[0] = one(i, P::template lanes<Z>, bad[0]);
    }, one);
}

// Whether group O into Z can overflow from operands of types L and R: not
// when Z is at least twice as wide as both, which holds every sum,
// difference and product of them.
template <int O, uint32_t L, uint32_t R, uint32_t Z>
constexpr bool overflows() {
    constexpr UW wide = elbytes<L>() > elbytes<R>() ? elbytes<L>() : elbytes<R>();
    return Z != ET_FLOAT && O != MAX && O != MIN && sizeof(El<Z>) < 2 * wide;
}

// Whether every lane of the G int32 vectors of x and y lies in the int16
// range (x xor its sign spread is x, or -x-1, below 2^15).
template <class P, UW G>
bool small16(const typename P::I* x, const typename P::I* y) {
    typename P::I t = P::zeroi();
    VK_UNROLL
    for (UW j = 0; j < G; j++)
        t = P::or_(t, P::or_(P::xor_(x[j], P::template srai<ET_INT32>(x[j])),
                             P::xor_(y[j], P::template srai<ET_INT32>(y[j]))));
    return !P::anybyte(P::template gt<ET_INT32>(t, P::template splati<ET_INT32>(0x7FFF)));
}

// Group O of left type L and right type R into result type Z.
template <class P, int O, uint32_t L, uint32_t R, uint32_t Z>
uint8_t varith(void* z, const void* l, const void* r, UW n) {
    constexpr bool check = overflows<O, L, R, Z>();
    constexpr UW a = stepvecs<L, Z, check>(), b = stepvecs<R, Z, check>(), G = a > b ? a : b;
    return walkby<P, Z, G, check, signrule<O, Z>()>(
        z, rounded<Z>(n),
        [=](UW i, Vec<P, Z>* v, typename P::I* bad) {
            Vec<P, Z> x[G], y[G];
            lanesstep<P, L, Z, G>(x, l, i);
            lanesstep<P, R, Z, G>(y, r, i);
            if constexpr (O == MUL && Z == ET_INT32 && check) {
                // Products of int16-range lanes cannot overflow: one
                // multiply-add of the low halves each (the left one's high
                // half cleared), not two 64-bit products and a sign fix.
                if (small16<P, G>(x, y)) {
                    const typename P::I low = P::template splati<ET_INT32>(0xFFFF);
                    VK_UNROLL
                    for (UW j = 0; j < G; j++) v[j] = P::madd16(P::and_(x[j], low), y[j]), bad[j] = P::zeroi();
                    return;
                }
            }
            VK_UNROLL
            for (UW j = 0; j < G; j++) {
                inreg(x[j]), inreg(y[j]);
                v[j] = laneop<P, O, Z, check>(x[j], y[j], bad[j]);
            }
        },
        [=](UW i, UW k, typename P::I& bad) {
            return laneop<P, O, Z, check>(lanesof<P, L, Z>(l, i, k), lanesof<P, R, Z>(r, i, k), bad);
        });
}

// The scalar-extension core: the scalar at s, of the result type Z, then
// group O with each element of a vector of type Y (s + v, s - v, s x v,
// the larger or smaller of the two).  The last part-vector is computed from the vector's whole last
// words: lanes past the rounded count of Z that those words hold take part
// in the overflow verdict, though they are not stored (the driver's redo
// one type wider still gives every element).
template <class P, int O, uint32_t Z, uint32_t Y>
uint8_t vsxcore(void* z, const void* v, const void* s, UW n) {
    constexpr bool check = overflows<O, Z, Y, Z>();
    constexpr UW S = P::template lanes<Z>, G = stepvecs<Y, Z, check>();
    const Vec<P, Z> sv = splat<P, Z>(*static_cast<const El<Z>*>(s));
    // Maximum (minimum): the element only where it is greater (less) than
    // the scalar, so 0 max -0 is 0.
    auto op = [=](Vec<P, Z> e, typename P::I& bad) {
        if constexpr (O == MAX || O == MIN) return laneop<P, O, Z, check>(e, sv, bad);
        else return laneop<P, O, Z, check>(sv, e, bad);
    };
    // (Not for float64 results, whose spare lanes could raise flags.)
    const UW have = Z == ET_FLOAT ? n : rounded<Y>(n);
    return walkby<P, Z, G, check, signrule<O, Z>()>(
        z, rounded<Z>(n),
        [=](UW i, Vec<P, Z>* out, typename P::I* bad) {
            Vec<P, Z> e[G];
            lanesstep<P, Y, Z, G>(e, v, i);
            VK_UNROLL
            for (UW j = 0; j < G; j++) out[j] = op(e[j], bad[j]);
        },
        [=](UW i, UW k, typename P::I& bad) {
            return op(lanesof<P, Y, Z>(v, i, k == S || have - i > S ? S : have - i), bad);
        });
}

// The scalar-extension entry: the scalar, of type S, converted exactly to
// the result type Z, and the core of (Z, vector type A).
template <class P, int O, uint32_t S, uint32_t A, uint32_t Z>
uint8_t vsx(void* z, const void* l, const void* r, UW n) {
    const El<Z> s = El<Z>(*static_cast<const El<S>*>(l));
    return vsxcore<P, O, Z, A>(z, r, &s, n);
}

// ÷ into float64 under the division mode div (read once by the caller):
// 0÷0 is 1 in mode 0 and x÷0 is 0 in mode 1, both computed as a division of
// 1 or 0 by 1 so that no flag is raised for them; any other x÷0 raises
// divide-by-zero.  SL, SR: that operand is one scalar.  The last part-vector
// goes through the policy's divtail, which divides its spare lanes by 1.0
// and stores only the real quotients.
template <class P, uint32_t L, uint32_t R, bool SL, bool SR>
void vdiv(double* z, const void* l, const void* r, UW n, int div) {
    using D = typename P::D;
    constexpr UW S = P::template lanes<ET_FLOAT>;
    const D zero = P::zerod(), one = P::splatd(1.0);
    D sl{}, sr{};
    if constexpr (SL) sl = P::splatd(double(*static_cast<const El<L>*>(l)));
    if constexpr (SR) sr = P::splatd(double(*static_cast<const El<R>*>(r)));
    auto step = [=](UW i, UW k, D& a, D& b) {
        if constexpr (SL) a = sl;
        else a = lanesof<P, L, ET_FLOAT, false>(l, i, k);
        if constexpr (SR) b = sr;
        else b = lanesof<P, R, ET_FLOAT, false>(r, i, k);
        // The zero-divisor rule: where it holds the dividend becomes 1 (mode
        // 0) or 0 (mode 1) and the divisor 1.
        D bz = P::eqd(b, zero);
        D fix = div ? bz : P::andd(bz, P::eqd(a, zero));
        a = P::blendd(fix, div ? zero : one, a);
        b = P::blendd(fix, one, b);
    };
    // int8 by int8 where the policy widens a byte tail: whole steps of 32,
    // then the rest widened to float64 and divided as float64.
    constexpr bool bytes = L == ET_INT8 && R == ET_INT8 && !SL && !SR && requires { &P::widen8; };
    const UW whole = bytes ? n - n % 32 : n;
    UW i = 0;
    for (; i + S <= whole; i += S) {
        D a, b;
        step(i, S, a, b);
        P::stored(z + i, P::divd(a, b));
    }
    if constexpr (bytes) {
        if (i < n) {
            alignas(32) double a[32], b[32];
            P::widen8(a, l, i, n - i);
            P::widen8(b, r, i, n - i);
            vdiv<P, ET_FLOAT, ET_FLOAT, false, false>(z + i, a, b, n - i, div);
        }
    } else if (i < n) {
        D a, b;
        step(i, n - i, a, b);
        P::divtail(z + i, a, b, n - i);
    }
}

// Boolean selection over the rounded count of T: the element of a where the
// bit is 1, else Other (0 or 1).
template <class P, uint32_t T, int Other>
uint8_t vboolsel(void* z, const uint8_t* bits, const void* a, UW n) {
    const Vec<P, T> other = splat<P, T>(Other);
    return walk<P, T>(z, rounded<T>(n), [=](UW i, UW k, typename P::I&) {
        Vec<P, T> v = lanesof<P, T, T>(a, i, k), b = lanesof<P, ET_BOOL, T>(bits, i, k);
        if constexpr (T == ET_FLOAT) return P::blendd(P::maskd(b), v, other);
        else return P::blend(P::template maski<T>(b), v, other);
    });
}

// The first of two values where the bit is 0, the second where it is 1;
// both are read before anything is stored (they may be the result's own).
template <class P, uint32_t T>
uint8_t vselpair(void* z, const uint8_t* bits, const void* vals, UW n) {
    const Vec<P, T> v0 = splat<P, T>(static_cast<const El<T>*>(vals)[0]);
    const Vec<P, T> v1 = splat<P, T>(static_cast<const El<T>*>(vals)[1]);
    return walk<P, T>(z, rounded<T>(n), [=](UW i, UW k, typename P::I&) {
        Vec<P, T> b = lanesof<P, ET_BOOL, T>(bits, i, k);
        if constexpr (T == ET_FLOAT) return P::blendd(P::maskd(b), v1, v0);
        else return P::blend(P::template maski<T>(b), v1, v0);
    });
}

// Square roots into float64; 0 at the first vector holding a negative
// element (NaN and -0 are not negative), whose roots are not computed.  The
// last part-vector goes one element at a time, so its roots before a
// negative one are written.
template <class P, uint32_t T>
uint8_t vsqrt(double* z, const void* a, UW n) {
    constexpr UW S = P::template lanes<ET_FLOAT>;
    const typename P::D zero = P::zerod();
    UW i = 0;
    for (; i + S <= n; i += S) {
        const typename P::D v = lanesat<P, T, ET_FLOAT>(a, i);
        if (P::dmask(P::ltd(v, zero))) return 0;
        P::stored(z + i, P::sqrtd(v));
    }
    for (; i < n; i++) {
        const double v = double(static_cast<const El<T>*>(a)[i]);
        if (v < 0) return 0;
        z[i] = std::sqrt(v);
    }
    return 1;
}

// The narrowest element type code of integer data of type T (boolean to T);
// the spare elements of the last word are zeroed first.
template <class P, uint32_t T>
int vsqueeze(void* data, UW n) {
    using I = typename P::I;
    constexpr UW S = P::template lanes<T>;
    El<T>* d = static_cast<El<T>*>(data);
    const UW m = rounded<T>(n);
    for (UW i = n; i < m; i++) d[i] = 0;
    I lo = P::zeroi(), hi = P::zeroi();
    UW i = 0;
    for (; i + S <= m; i += S) {
        I v = P::loadi(d + i);
        lo = P::template min<T>(lo, v);
        hi = P::template max<T>(hi, v);
    }
    if (i < m) {
        I v = lanespart<P, T, T>(d, i, m - i);
        lo = P::template min<T>(lo, v);
        hi = P::template max<T>(hi, v);
    }
    alignas(32) El<T> l[S], h[S];
    P::storei(l, lo);
    P::storei(h, hi);
    int64_t mn = 0, mx = 0;
    for (UW j = 0; j < S; j++) mn = l[j] < mn ? l[j] : mn, mx = h[j] > mx ? h[j] : mx;
    if (mn >= 0 && mx <= 1) return ET_BOOL;
    if (mn >= -128 && mx <= 127) return ET_INT8;
    if (mn >= -32768 && mx <= 32767) return ET_INT16;
    return ET_INT32;
}

// float64 data: float64 unless every element is a whole number in the int32
// range, then as the integers.
template <class P>
int vsqueezefloat(void* data, UW n) {
    using I = typename P::I;
    using D = typename P::D;
    constexpr UW S = P::template lanes<ET_FLOAT>;
    const double* d = static_cast<const double*>(data);
    I lo = P::zeroi(), hi = P::zeroi();
    bool whole = true;
    auto take = [&](D v) {
        I k = P::toint(v);
        whole &= P::dmask(P::eqd(P::fromint(k), v)) == (1 << S) - 1;
        lo = P::template min<ET_INT32>(lo, k);
        hi = P::template max<ET_INT32>(hi, k);
    };
    UW i = 0;
    for (; i + S <= n && whole; i += S) take(P::loadd(d + i));
    if (i < n && whole) take(lanespart<P, ET_FLOAT, ET_FLOAT>(d, i, n - i));
    if (!whole) return ET_FLOAT;
    alignas(32) int32_t l[P::bytes / 4], h[P::bytes / 4];
    P::storei(l, lo);
    P::storei(h, hi);
    int32_t mn = 0, mx = 0;
    for (UW j = 0; j < P::bytes / 4; j++) mn = l[j] < mn ? l[j] : mn, mx = h[j] > mx ? h[j] : mx;
    if (mn >= 0 && mx <= 1) return ET_BOOL;
    if (mn >= -128 && mx <= 127) return ET_INT8;
    if (mn >= -32768 && mx <= 32767) return ET_INT16;
    return ET_INT32;
}

// Characters of unsigned type V: 1-byte when every code is below 256, else
// 2-byte, else 4-byte; the spare codes of the last word are zeroed first.
template <class P, class V>
int vsqueezechar(void* data, UW n) {
    using I = typename P::I;
    constexpr UW S = P::bytes / sizeof(V);
    V* d = static_cast<V*>(data);
    const UW m = (n * sizeof(V) + 7) / 8 * 8 / sizeof(V);
    for (UW i = n; i < m; i++) d[i] = 0;
    I any = P::zeroi();   // every code ORed: its highest bit is the largest code's
    UW i = 0;
    for (; i + S <= m; i += S) any = P::or_(any, P::loadi(d + i));
    if (i < m) {
        alignas(32) uint8_t buf[P::bytes] = {};
        std::memcpy(buf, d + i, (m - i) * sizeof(V));
        any = P::or_(any, P::loadi(buf));
    }
    alignas(32) V c[S];
    P::storei(c, any);
    uint32_t all = 0;
    for (UW j = 0; j < S; j++) all |= c[j];
    return all >= 65536 ? ET_WCHAR32 : all >= 256 ? ET_WCHAR16 : ET_WCHAR8;
}

}  // namespace vk
