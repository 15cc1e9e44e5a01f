// The comparison vector families over a width policy P (kernels/vwidth.h):
// the six relations of two arrays or of a scalar with an array into packed
// booleans, the first element at which a relation holds, and ~ of integers.
//
// Both operands are brought to the lanes of the comparison type: float64
// when either is float64 (then tolerant under tolinuse, by the same formula
// as the plain kernels: a scalar by its bounds, two arrays pair by pair),
// else the wider integer type.  A step takes P::bytes
// elements and yields P::bytes / 8 result bytes; the last part-step reads
// its elements through a small buffer, so exactly count elements of each
// operand are read, and its result bits past the count are 0.
#pragma once

#include <limits>

#include "kernels/firsthit.h"
#include "kernels/varith.h"

namespace vk {

// Float64 lanes: bit k whether a[k] Rel b[k] under the tolerance t (as
// lanes; tol whether it is nonzero), by the formula of the plain kernels.
template <class P, int Rel>
uint32_t relbits(typename P::D a, typename P::D b, typename P::D t, bool tol) {
    using D = typename P::D;
    constexpr uint32_t full = (1u << P::template lanes<ET_FLOAT>) - 1;
    D eq = P::eqd(a, b);
    if (tol) eq = P::ord(eq, P::led(P::absd(P::subd(a, b)), P::muld(t, P::maxd(P::absd(a), P::absd(b)))));
    D v;
    switch (Rel) {
    case REL_LT: v = P::andnotd(eq, P::ltd(a, b)); break;
    case REL_LE: v = P::ord(P::led(a, b), eq); break;
    case REL_EQ: v = eq; break;
    case REL_GE: v = P::ord(P::led(b, a), eq); break;
    case REL_GT: v = P::andnotd(eq, P::ltd(b, a)); break;
    default: return uint32_t(P::dmask(eq)) ^ full;
    }
    return uint32_t(P::dmask(v));
}

// Float64 lanes y against a scalar's bounds lo and hi (kernels/firsthit.h):
// bit k whether the scalar Rel y[k].
template <class P, int Rel>
uint32_t boundbits(typename P::D y, typename P::D lo, typename P::D hi) {
    constexpr uint32_t full = (1u << P::template lanes<ET_FLOAT>) - 1;
    switch (Rel) {
    case REL_LT: return uint32_t(P::dmask(P::ltd(hi, y)));
    case REL_LE: return uint32_t(P::dmask(P::led(lo, y)));
    case REL_EQ: return uint32_t(P::dmask(P::andd(P::led(lo, y), P::led(y, hi))));
    case REL_GE: return uint32_t(P::dmask(P::led(y, hi)));
    case REL_GT: return uint32_t(P::dmask(P::ltd(y, lo)));
    default: return uint32_t(P::dmask(P::andd(P::led(lo, y), P::led(y, hi)))) ^ full;
    }
}

// Integer lanes of C: all ones where a[k] Rel b[k].
template <class P, int Rel, uint32_t C>
typename P::I relmask(typename P::I a, typename P::I b) {
    switch (Rel) {
    case REL_LT: return P::template gt<C>(b, a);
    case REL_LE: return P::xor_(P::template gt<C>(a, b), P::onesi());
    case REL_EQ: return P::template eq<C>(a, b);
    case REL_GE: return P::xor_(P::template gt<C>(b, a), P::onesi());
    case REL_GT: return P::template gt<C>(a, b);
    default: return P::xor_(P::template eq<C>(a, b), P::onesi());
    }
}

// The comparison of relation Rel between left type L (the scalar's when SL)
// and right type R: one step's lane bits, element i + k in bit k.
template <class P, int Rel, uint32_t L, uint32_t R, bool SL>
struct Relation {
    static constexpr bool tolerant = L == ET_FLOAT || R == ET_FLOAT;
    static constexpr uint32_t C = tolerant ? ET_FLOAT : widest(L == ET_BOOL ? ET_INT8 : L, R);
    static constexpr UW E = P::bytes, S = P::template lanes<C>;
    using V = Vec<P, C>;
    const void* l;
    const void* r;
    V s{};
    typename P::D t, lo, hi;   // a tolerant scalar's bounds
    bool tol;

    Relation(const void* l, const void* r) : l(l), r(r), t(P::splatd(tolerant ? tolinuse : 0)) {
        tol = tolerant && tolinuse != 0;
        if constexpr (SL) s = splat<P, C>(*static_cast<const El<L>*>(l));
        if constexpr (SL && tolerant) {
            const TolBounds b = tolbounds(double(*static_cast<const El<L>*>(l)), tolinuse);
            lo = P::splatd(b.lo);
            hi = P::splatd(b.hi);
        }
    }
    // Integer comparisons: elements i to i + E - 1 of lp and rp (the scalar
    // when SL) as E byte lanes, all ones where the relation holds.
    typename P::I bytes(const void* lp, UW li, const void* rp, UW ri) const {
        typename P::I m[E / S];
        for (UW j = 0; j < E / S; j++) {
            V a;
            if constexpr (SL) a = s;
            else a = lanesat<P, L, C>(lp, li + j * S);
            m[j] = relmask<P, Rel, C>(a, lanesat<P, R, C>(rp, ri + j * S));
        }
        return P::template tobytes<C>(m);
    }
    // The same as lane bits, element i + k in bit k.
    uint32_t step(const void* lp, UW li, const void* rp, UW ri) const {
        if constexpr (C != ET_FLOAT) {
            return uint32_t(P::bytemask(bytes(lp, li, rp, ri)));
        } else {
            uint32_t bits = 0;
            for (UW j = 0; j < E / S; j++) {
                if constexpr (SL) bits |= boundbits<P, Rel>(lanesat<P, R, C>(rp, ri + j * S), lo, hi) << (j * S);
                else bits |= relbits<P, Rel>(lanesat<P, L, C>(lp, li + j * S), lanesat<P, R, C>(rp, ri + j * S), t, tol) << (j * S);
            }
            return bits;
        }
    }
    uint32_t at(UW i) const { return step(l, i, r, i); }
    // An integer scalar outside the range of the array's type stands in the
    // same relation to every element: that truth value, else -1.
    int fixed() const {
        if constexpr (SL && !tolerant && L > R) {
            const int64_t v = *static_cast<const El<L>*>(l);
            const bool above = v > std::numeric_limits<El<R>>::max(), below = v < std::numeric_limits<El<R>>::min();
            if (!above && !below) return -1;
            switch (Rel) {
            case REL_LT: case REL_LE: return below;
            case REL_EQ: return 0;
            case REL_NE: return 1;
            default: return above;
            }
        }
        return -1;
    }
    // The last k < E elements, from i.
    uint32_t part(UW i, UW k) const {
        alignas(32) uint8_t bl[8 * E], br[8 * E];
        const void* lp = SL ? l : partcopy<P, L>(bl, sizeof bl, l, i, k);
        uint32_t bits = step(lp, SL ? 0 : partindex<L>(i), partcopy<P, R>(br, sizeof br, r, i, k), 0);
        return bits & ((uint32_t(1) << k) - 1);
    }
};

// Lane bits of elements i to i + 8m - 1 into m bytes of packed booleans
// (P as for partcopy).
template <class P>
void putbits(uint8_t* z, uint32_t bits, UW m) {
    for (UW b = 0; b < m; b++) z[b] = bitrev.v[(bits >> (8 * b)) & 0xFF];
}

// Into packed booleans: ⌈count/8⌉ bytes, the bits past the count 0.
template <class P, int Rel, uint32_t L, uint32_t R, bool SL>
uint8_t vcmp(void* z, const void* l, const void* r, UW n) {
    using Q = Relation<P, Rel, L, R, SL>;
    const Q q(l, r);
    uint8_t* zb = static_cast<uint8_t*>(z);
    if (int c = q.fixed(); c >= 0) {
        const UW b = (n + 7) / 8;
        std::memset(zb, c ? 0xFF : 0, b);
        if (c && n % 8) zb[b - 1] = uint8_t(0xFF << (8 - n % 8));
        return 1;
    }
    UW i = 0;
    if constexpr (Q::C != ET_FLOAT) {
        // Bytes reversed within each 8: the byte mask is then packed order.
        for (; i + Q::E <= n; i += Q::E) {
            const uint32_t bits = uint32_t(P::bytemask(P::revbytes(q.bytes(l, i, r, i))));
            std::memcpy(zb + i / 8, &bits, Q::E / 8);
        }
    }
    for (; i + Q::E <= n; i += Q::E) putbits<P>(zb + i / 8, q.at(i), Q::E / 8);
    if (i < n) putbits<P>(zb + i / 8, q.part(i, n - i), (n - i + 7) / 8);
    return 1;
}

// The first element at which Rel holds, else the count.
template <class P, int Rel, uint32_t L, uint32_t R, bool SL>
UW vfirst(const void* l, const void* r, UW n) {
    using Q = Relation<P, Rel, L, R, SL>;
    const Q q(l, r);
    if (int c = q.fixed(); c >= 0) return c ? 0 : n;
    UW i = 0;
    for (; i + Q::E <= n; i += Q::E)
        if (uint32_t b = q.at(i)) return i + UW(__builtin_ctz(b));
    if (i < n)
        if (uint32_t b = q.part(i, n - i)) return i + UW(__builtin_ctz(b));
    return n;
}

// ~ of integers of type T into packed booleans; 0 when an element is
// neither 0 nor 1 (the result bits are then of no use).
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
        return P::template tobytes<T>(m);
    };
    UW i = 0;
    for (; i + E <= n; i += E) {
        const uint32_t bits = uint32_t(P::bytemask(P::revbytes(step(static_cast<const El<T>*>(a) + i))));
        std::memcpy(z + i / 8, &bits, E / 8);
    }
    if (i < n) {
        alignas(32) uint8_t buf[4 * E];
        UW k = n - i;
        uint32_t bits = uint32_t(P::bytemask(step(partcopy<P, T>(buf, sizeof buf, a, i, k))));
        putbits<P>(z + i / 8, bits & ((uint32_t(1) << k) - 1), (k + 7) / 8);
    }
    return other == 0;
}

}  // namespace vk
