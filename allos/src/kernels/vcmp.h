// The comparison vector families over a width policy P (kernels/vwidth.h):
// the six relations of two arrays or of a scalar with an array into packed
// booleans, the first element at which a relation holds, and ~ of integers.
//
// The entries (vcmp, vfirst) hand most of their work to shared cores:
// - integer cores (vcmpcore, vfirstcore): left < right, left > right or
//   left = right on integers, a scalar coming as a block of its value
//   repeated; a mask of all ones turns each into its complement, so one core
//   serves a relation and its negation;
// - exact cores (vcmpcore_exact, vfirstcore_exact): any left type against
//   float64, by the plain IEEE relation (the entries' case of tolerance 0);
// - bound cores (vcmpcore_bound, vfirstcore_bound): every element against
//   one bound, and range cores (vcmpcore_range, vfirstcore_range) against
//   two bounds handed over as arguments: a float64 scalar's tolerant
//   relations by its bounds, worked out once per call.
// Results go out in whole units: integer comparisons P::bytes elements (2 or
// 4 bytes), float64 ones P::bytes / 2 elements (1 or 2 bytes); the bits past
// the count are 0.  Integer cores take the count to whole words of the
// right type; float64 operands are read exactly to the count.
#pragma once

#include <limits>

#include "kernels/firsthit.h"
#include "kernels/varith.h"

namespace vk {

// The predicates of the integer cores, and each relation as one of them
// with or without the complement.
enum Pred { PLT, PGT, PEQ };
constexpr int predof(int rel) {
    return rel == REL_LT || rel == REL_GE ? PLT : rel == REL_GT || rel == REL_LE ? PGT : PEQ;
}
constexpr uint32_t maskof(int rel) { return rel == REL_GE || rel == REL_LE || rel == REL_NE ? ~0u : 0u; }

// The first k (below 32) elements of a unit in packed order.
inline uint32_t packedkeep(UW k) {
    uint32_t v = 0;
    for (UW b = 0; b < 4 && 8 * b < k; b++) v |= uint32_t(uint8_t(0xFF00u >> (k - 8 * b < 8 ? k - 8 * b : 8))) << (8 * b);
    return v;
}

// Lane bits of one unit (element i + k in bit k) into u bytes of packed booleans.
inline void putbits(uint8_t* z, uint32_t bits, UW u) {
    for (UW b = 0; b < u; b++) z[b] = bitrev.v[(bits >> (8 * b)) & 0xFF];
}

// Integer lanes of C: all ones where a Pr b.
template <class P, int Pr, uint32_t C>
typename P::I predmask(typename P::I a, typename P::I b) {
    if constexpr (Pr == PLT) return P::template gt<C>(b, a);
    else if constexpr (Pr == PGT) return P::template gt<C>(a, b);
    else return P::template eq<C>(a, b);
}

// The lanes an integer core compares in: a scalar's block in R's lanes;
// booleans against int8 lanes and int8 against int16 lanes, the wider right
// elements narrowed with signed saturation (every value of the left lies
// strictly inside the narrow range, so each relation keeps its truth);
// other pairs in the wider type.
template <uint32_t L, uint32_t R, bool S>
constexpr uint32_t cmplanes() {
    if constexpr (S) return R;
    else if constexpr (L == ET_BOOL) return ET_INT8;
    else if constexpr (L == ET_INT8 && R == ET_INT32) return ET_INT16;
    else return widest(L, R);
}

// The units of an integer core: left type L (or the block of a scalar,
// when S, in R's lanes) against right type R, in the lanes of cmplanes.
template <class P, int Pr, uint32_t L, uint32_t R, bool S>
struct IntUnits {
    static constexpr uint32_t C = cmplanes<L, R, S>();
    static constexpr UW E = P::bytes, N = P::template lanes<C>;
    using I = typename P::I;
    I s{};

    explicit IntUnits(const void* l) {
        if constexpr (S) s = P::loadi(l);
    }
    // Elements i to i + E - 1 (of li and ri) as E byte lanes, all ones
    // where Pr holds; Packed: as packed booleans, else in lane order.
    template <bool Packed>
    uint32_t at(const void* lp, UW li, const void* rp, UW ri) const {
        I m[E / N];
        // Unrolled, so that the masks stay in registers for the packing.
#pragma GCC unroll 8
        for (UW j = 0; j < E / N; j++) {
            I a;
            if constexpr (S) a = s;
            else a = lanesat<P, L, C>(lp, li + j * N);
            m[j] = predmask<P, Pr, C>(a, lanesat<P, R, C>(rp, ri + j * N));
        }
        I b = P::template tobytes<C>(m);
        if constexpr (Packed) b = P::revbytes(b);
        return uint32_t(P::bytemask(b));
    }
    // The last k < E elements of the rounded count, from i.
    template <bool Packed>
    uint32_t part(const void* l, const void* r, UW i, UW k) const {
        alignas(32) uint8_t bl[8 * E], br[8 * E];
        const void* lp = S ? l : partcopy<P, L>(bl, sizeof bl, l, i, k);
        return at<Packed>(lp, S ? 0 : partindex<L>(i), partcopy<P, R>(br, sizeof br, r, i, k), 0);
    }
};

// The integer core into packed booleans: whole units of E elements, each
// XORed with mask; the bits past the count 0.
template <class P, int Pr, uint32_t L, uint32_t R, bool S>
void vcmpcore(uint8_t* z, const void* l, const void* r, UW n, uint32_t mask) {
    using U = IntUnits<P, Pr, L, R, S>;
    constexpr UW E = U::E, B = E / 8;
    const U u(l);
    const UW m = rounded<R>(n);
    UW i = 0;
    // The unit that holds the count (rounded up, it may be whole) keeps
    // only the elements below it.
    for (; i + E <= m; i += E) {
        uint32_t v = u.template at<true>(l, i, r, i) ^ mask;
        if (i + E > n) v &= packedkeep(n - i);
        std::memcpy(z + i / 8, &v, B);
    }
    if (i < n) {
        const uint32_t v = (u.template part<true>(l, r, i, m - i) ^ mask) & packedkeep(n - i);
        std::memcpy(z + i / 8, &v, B);
    }
}

// The integer core of the first hit: the first element whose truth differs
// from mask (0: where Pr holds, all ones: where it fails), else the count.
template <class P, int Pr, uint32_t L, uint32_t R, bool S>
UW vfirstcore(const void* l, const void* r, UW n, uint32_t mask) {
    using U = IntUnits<P, Pr, L, R, S>;
    constexpr UW E = U::E;
    constexpr uint32_t full = uint32_t((uint64_t(1) << E) - 1);
    const U u(l);
    const UW m = rounded<R>(n);
    mask &= full;
    UW i = 0;
    // Lanes past the count (the rest of the last word, zero lanes) may hit:
    // such a position is the count.
    auto hit = [n](UW i, uint32_t b) { return i + UW(__builtin_ctz(b)) < n ? i + UW(__builtin_ctz(b)) : n; };
    for (; i + E <= m; i += E)
        if (uint32_t b = u.template at<false>(l, i, r, i) ^ mask) return hit(i, b);
    if (i < m)
        if (uint32_t b = u.template part<false>(l, r, i, m - i) ^ mask) return hit(i, b);
    return n;
}

// ---- float64 ----------------------------------------------------------------------------------

// The float loops: bits(i, k) gives the lane bits of elements i to i + F - 1
// (F float64 lanes, k of them real).  Units of P::bytes / 2 elements.
template <class P, class F>
void floatunits(uint8_t* z, UW n, F bits) {
    constexpr UW F4 = P::template lanes<ET_FLOAT>, E = P::bytes / 2;
    UW i = 0;
    for (; i + E <= n; i += E) {
        uint32_t b = 0;
        for (UW j = 0; j < E; j += F4) b |= bits(i + j, F4) << j;
        putbits(z + i / 8, b, E / 8);
    }
    if (i < n) {
        uint32_t b = 0;
        for (UW j = 0; i + j < n; j += F4) b |= bits(i + j, n - i - j < F4 ? n - i - j : F4) << j;
        putbits(z + i / 8, b & ((uint32_t(1) << (n - i)) - 1), E / 8);
    }
}
template <class P, class F>
UW floatfirst(UW n, F bits) {
    constexpr UW F4 = P::template lanes<ET_FLOAT>, E = P::bytes / 2;
    UW i = 0;
    for (; i + E <= n; i += E) {
        uint32_t b = 0;
        for (UW j = 0; j < E; j += F4) b |= bits(i + j, F4) << j;
        if (b) return i + UW(__builtin_ctz(b));
    }
    for (; i < n; i += F4) {
        const UW k = n - i < F4 ? n - i : F4;
        if (uint32_t b = bits(i, k) & ((uint32_t(1) << k) - 1)) return i + UW(__builtin_ctz(b));
    }
    return n;
}

// Float64 lanes: bit k whether a[k] Rel b[k]; tol: under the tolerance t
// (as lanes), by the formula of the plain kernels, and not equal then as
// ordered as the others (a NaN is unequal only exactly).
template <class P, int Rel>
uint32_t relbits(typename P::D a, typename P::D b, typename P::D t, bool tol) {
    using D = typename P::D;
    D eq = P::eqd(a, b);
    if (tol) eq = P::ord(eq, P::led(P::absd(P::subd(a, b)), P::muld(t, P::maxd(P::absd(a), P::absd(b)))));
    D v;
    switch (Rel) {
    case REL_LT: v = P::andnotd(eq, P::ltd(a, b)); break;
    case REL_LE: v = P::ord(P::led(a, b), eq); break;
    case REL_EQ: v = eq; break;
    case REL_GE: v = P::ord(P::led(b, a), eq); break;
    case REL_GT: v = P::andnotd(eq, P::ltd(b, a)); break;
    default:
        if (tol) v = P::andnotd(eq, P::andd(P::eqd(a, a), P::eqd(b, b)));
        else return uint32_t(P::dmask(eq)) ^ ((1u << P::template lanes<ET_FLOAT>) - 1);
    }
    return uint32_t(P::dmask(v));
}

// Float64 lanes of y against a bound b: bit k whether y[k] Test b.
template <class P, int Test>
uint32_t testbits(typename P::D y, typename P::D b) {
    switch (Test) {
    case REL_LT: return uint32_t(P::dmask(P::ltd(y, b)));
    case REL_LE: return uint32_t(P::dmask(P::led(y, b)));
    case REL_EQ: return uint32_t(P::dmask(P::eqd(y, b)));
    case REL_GE: return uint32_t(P::dmask(P::led(b, y)));
    case REL_GT: return uint32_t(P::dmask(P::ltd(b, y)));
    default: return uint32_t(P::dmask(P::eqd(y, b))) ^ ((1u << P::template lanes<ET_FLOAT>) - 1);
    }
}
// Inside: lo <= y <= hi; outside: y < lo or y > hi (a NaN is neither).
template <class P, bool Inside>
uint32_t rangebits(typename P::D y, typename P::D lo, typename P::D hi) {
    if constexpr (Inside) return uint32_t(P::dmask(P::andd(P::led(lo, y), P::led(y, hi))));
    else return uint32_t(P::dmask(P::ord(P::ltd(y, lo), P::ltd(hi, y))));
}

// The k lanes of elements i... of type X as float64, spare lanes 0.0.
template <class P, uint32_t X>
typename P::D dlanes(const void* p, UW i, UW k) {
    return lanesof<P, X, ET_FLOAT, false>(p, i, k);
}

// Left type L against float64 by Rel, exactly or under the tolerance in use.
template <class P, int Rel, uint32_t L, bool Tol>
auto pairbits(const void* l, const void* r) {
    const typename P::D t = P::splatd(Tol ? tolinuse : 0);
    return [=](UW i, UW k) { return relbits<P, Rel>(dlanes<P, L>(l, i, k), dlanes<P, ET_FLOAT>(r, i, k), t, Tol); };
}

// Exact cores: left type L against float64, the plain IEEE relation.
template <class P, int Rel, uint32_t L>
uint8_t vcmpcore_exact(void* z, const void* l, const void* r, UW n) {
    floatunits<P>(static_cast<uint8_t*>(z), n, pairbits<P, Rel, L, false>(l, r));
    return 1;
}
template <class P, int Rel, uint32_t L>
UW vfirstcore_exact(const void* l, const void* r, UW n) {
    return floatfirst<P>(n, pairbits<P, Rel, L, false>(l, r));
}

// Bound cores: each element of type A (float64; integers converted exactly)
// Test the bound at b.
template <class P, int Test, uint32_t A>
uint8_t vcmpcore_bound(void* z, const void* y, const double* b, UW n) {
    const typename P::D v = P::splatd(*b);
    floatunits<P>(static_cast<uint8_t*>(z), n, [=](UW i, UW k) { return testbits<P, Test>(dlanes<P, A>(y, i, k), v); });
    return 1;
}
template <class P, int Test, uint32_t A>
UW vfirstcore_bound(const void* y, const double* b, UW n) {
    const typename P::D v = P::splatd(*b);
    return floatfirst<P>(n, [=](UW i, UW k) { return testbits<P, Test>(dlanes<P, A>(y, i, k), v); });
}
// Range cores: inside or outside [lo, hi]; both bounds are arguments.
template <class P, bool Inside, uint32_t A>
uint8_t vcmpcore_range(void* z, const void* y, double lo, double hi, UW n) {
    const typename P::D a = P::splatd(lo), b = P::splatd(hi);
    floatunits<P>(static_cast<uint8_t*>(z), n, [=](UW i, UW k) { return rangebits<P, Inside>(dlanes<P, A>(y, i, k), a, b); });
    return 1;
}
template <class P, bool Inside, uint32_t A>
UW vfirstcore_range(const void* y, double lo, double hi, UW n) {
    const typename P::D a = P::splatd(lo), b = P::splatd(hi);
    return floatfirst<P>(n, [=](UW i, UW k) { return rangebits<P, Inside>(dlanes<P, A>(y, i, k), a, b); });
}

// ---- the entries ----------------------------------------------------------------------------

// A float64 scalar x against an array of type A: by the bound cores with x
// itself when its bounds are x (tolerance 0, or x = 0), else by its bounds
// (kernels/firsthit.h).  Cmp picks the comparison (true) or first-hit cores.
template <class P, int Rel, uint32_t A, bool Cmp>
UW scalarfloat(void* z, double x, const void* y, UW n) {
    const TolBounds tb = tolbounds(x, tolinuse);
    auto bound = [&]<int Test>(double b) -> UW {
        if constexpr (Cmp) return vcmpcore_bound<P, Test, A>(z, y, &b, n);
        else return vfirstcore_bound<P, Test, A>(y, &b, n);
    };
    if (tb.lo == tb.hi) {
        // x Rel y as y Test x.
        constexpr int test[] = {REL_GT, REL_GE, REL_EQ, REL_LE, REL_LT, REL_NE};
        return bound.template operator()<test[Rel]>(x);
    }
    switch (Rel) {
    case REL_LT: return bound.template operator()<REL_GT>(tb.hi);
    case REL_LE: return bound.template operator()<REL_GE>(tb.lo);
    case REL_GE: return bound.template operator()<REL_LE>(tb.hi);
    case REL_GT: return bound.template operator()<REL_LT>(tb.lo);
    default:
        if constexpr (Cmp) return vcmpcore_range<P, Rel == REL_EQ, A>(z, y, tb.lo, tb.hi, n);
        else return vfirstcore_range<P, Rel == REL_EQ, A>(y, tb.lo, tb.hi, n);
    }
}

// An integer scalar of type L against an array of type R: -1 when it lies
// in R's range, having filled the block with it; else the truth value that
// holds for every element.
template <class P, int Rel, uint32_t L, uint32_t R>
int scalarblock(typename P::I* block, const void* l) {
    const int64_t v = *static_cast<const El<L>*>(l);
    if (v > std::numeric_limits<El<R>>::max() || v < std::numeric_limits<El<R>>::min()) {
        const bool below = v < 0;
        switch (Rel) {
        case REL_LT: case REL_LE: return below;
        case REL_EQ: return 0;
        case REL_NE: return 1;
        default: return !below;
        }
    }
    *block = P::template splati<R>(v);
    return -1;
}

// Into packed booleans: whole units, the bits past the count 0.
template <class P, int Rel, uint32_t L, uint32_t R, bool SL>
uint8_t vcmp(void* z, const void* l, const void* r, UW n) {
    uint8_t* zb = static_cast<uint8_t*>(z);
    if constexpr (L == ET_FLOAT || R == ET_FLOAT) {
        if constexpr (SL) scalarfloat<P, Rel, R, true>(z, double(*static_cast<const El<L>*>(l)), r, n);
        else if (tolinuse == 0) vcmpcore_exact<P, Rel, L>(z, l, r, n);
        else floatunits<P>(zb, n, pairbits<P, Rel, L, true>(l, r));
    } else if constexpr (SL) {
        typename P::I block;
        if (int c = scalarblock<P, Rel, L, R>(&block, l); c >= 0) {
            const UW b = (n + 7) / 8;
            std::memset(zb, c ? 0xFF : 0, b);
            if (c && n % 8) zb[b - 1] = uint8_t(0xFF << (8 - n % 8));
        } else {
            vcmpcore<P, predof(Rel), R, R, true>(zb, &block, r, n, maskof(Rel));
        }
    } else {
        vcmpcore<P, predof(Rel), L, R, false>(zb, l, r, n, maskof(Rel));
    }
    return 1;
}

// The first element at which Rel holds, else the count.
template <class P, int Rel, uint32_t L, uint32_t R, bool SL>
UW vfirst(const void* l, const void* r, UW n) {
    if constexpr (L == ET_FLOAT || R == ET_FLOAT) {
        if constexpr (SL) return scalarfloat<P, Rel, R, false>(nullptr, double(*static_cast<const El<L>*>(l)), r, n);
        else if (tolinuse == 0) return vfirstcore_exact<P, Rel, L>(l, r, n);
        else return floatfirst<P>(n, pairbits<P, Rel, L, true>(l, r));
    } else if constexpr (SL) {
        typename P::I block;
        if (int c = scalarblock<P, Rel, L, R>(&block, l); c >= 0) return c ? 0 : n;
        return vfirstcore<P, predof(Rel), R, R, true>(&block, r, n, maskof(Rel));
    } else {
        return vfirstcore<P, predof(Rel), L, R, false>(l, r, n, maskof(Rel));
    }
}

// ~ of integers of type T into packed booleans, in whole units of P::bytes
// elements (so in place too: a unit is stored after its elements are read);
// 0 when an element is neither 0 nor 1 (the result bits are then of no use).
template <class P, uint32_t T>
uint8_t vnot(uint8_t* z, const void* a, UW n) {
    constexpr UW E = P::bytes, S = P::template lanes<T>;
    using I = typename P::I;
    const I zero = P::zeroi(), notone = P::template splati<T>(-2);
    int other = 0;   // lanes holding neither 0 nor 1
    // Byte lanes of the step's elements, all ones where the element is 0.
    auto step = [&](const void* p) {
        I m[E / S];
        for (UW j = 0; j < E / S; j++) {
            I v = lanesat<P, T, T>(p, j * S);
            m[j] = P::template eq<T>(v, zero);
            other |= P::bytemask(P::template eq<T>(P::and_(v, notone), zero)) ^ P::ALL;
        }
        return uint32_t(P::bytemask(P::revbytes(P::template tobytes<T>(m))));
    };
    UW i = 0;
    for (; i + E <= n; i += E) {
        const uint32_t bits = step(static_cast<const El<T>*>(a) + i);
        std::memcpy(z + i / 8, &bits, E / 8);
    }
    if (i < n) {
        alignas(32) uint8_t buf[4 * E];
        const UW k = n - i;
        const uint32_t bits = step(partcopy<P, T>(buf, sizeof buf, a, i, k)) & packedkeep(k);
        std::memcpy(z + i / 8, &bits, E / 8);
    }
    return other == 0;
}

}  // namespace vk
