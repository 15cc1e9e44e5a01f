// Bit-field kernels: combine, fill, search and widen fields at any offset.
#include "kernels/boolfield.h"

#include <bit>
#include <cstring>

#include "kernels/boolarith.h"
#include "kernels/cellpick.h"

namespace {

// Element order <-> memory order of one word.
inline uint64_t eo(uint64_t w) { return __builtin_bswap64(w); }

// Element-order mask of positions a <= j < e within one word (0 <= a < e <= 64).
inline uint64_t spanmask(UW a, UW e) {
    uint64_t hi = ~uint64_t{0} >> a;
    return e == 64 ? hi : hi & ~(~uint64_t{0} >> e);
}

// The model of every field kernel: each destination word of the field gets
// op(source bits aligned to it, destination word) under the field's mask,
// written as d XOR (mask AND (d XOR new)).
template <class Op>
inline void fieldwalk(uint64_t* d, UW doff, const uint64_t* s, UW soff, UW n, Op op) {
    if (n == 0) return;
    UW end = doff + n, send = soff + n;
    for (UW w = doff / 64; w * 64 < end; w++) {
        UW base = w * 64;
        UW a = doff > base ? doff - base : 0;
        UW e = end - base < 64 ? end - base : 64;
        uint64_t x = s ? boolbits(s, soff + (base + a - doff), send) >> a : 0;
        uint64_t old = eo(d[w]);
        uint64_t m = spanmask(a, e);
        d[w] = eo(old ^ (m & (old ^ op(x, old))));
    }
}

template <int C>
void fieldop(uint64_t* d, UW doff, const uint64_t* s, UW soff, UW n) {
    fieldwalk(d, doff, s, soff, n, [](uint64_t x, uint64_t old) { return boolword<C>(x, old); });
}

void rowzero(uint64_t* d, UW doff, const uint64_t*, UW, UW n) { boolfieldset(d, doff, n, 0); }
void rowcopy(uint64_t* d, UW doff, const uint64_t* s, UW soff, UW n) {
    fieldwalk(d, doff, s, soff, n, [](uint64_t x, uint64_t) { return x; });
}
void rownot(uint64_t* d, UW doff, const uint64_t* s, UW soff, UW n) {
    fieldwalk(d, doff, s, soff, n, [](uint64_t x, uint64_t) { return ~x; });
}
void rowone(uint64_t* d, UW doff, const uint64_t*, UW, UW n) { boolfieldset(d, doff, n, ~uint64_t{0}); }

template <int C>
UW firsthit(const uint64_t* x, UW xoff, const uint64_t* y, UW yoff, UW n) {
    UW xend = xoff + n, yend = yoff + n;
    for (UW i = 0; i < n; i += 64) {
        uint64_t v = boolword<C>(boolbits(x, xoff + i, xend), boolbits(y, yoff + i, yend));
        if (n - i < 64) v &= ~(~uint64_t{0} >> (n - i));
        if (v) return i + UW(std::countl_zero(v));
    }
    return n;
}

}  // namespace

uint64_t boolbits(const uint64_t* w, UW pos, UW end) {
    UW i = pos / 64, s = pos % 64;
    uint64_t x = eo(w[i]) << s;
    if (s && (i + 1) * 64 < end) x |= eo(w[i + 1]) >> (64 - s);
    return x;
}

void boolfieldset(uint64_t* d, UW off, UW n, uint64_t pattern) {
    fieldwalk(d, off, nullptr, 0, n, [pattern](uint64_t, uint64_t) { return pattern; });
}

void boolfieldnot(uint64_t* d, UW off, UW n) {
    fieldwalk(d, off, nullptr, 0, n, [](uint64_t, uint64_t old) { return ~old; });
}

const BoolFieldOp boolfieldops[16] = {
    fieldop<0>, fieldop<1>, fieldop<2>,  nullptr,     fieldop<4>,  nullptr,     fieldop<6>, fieldop<7>,
    fieldop<8>, fieldop<9>, nullptr,     fieldop<11>, nullptr,     fieldop<13>, fieldop<14>, nullptr,
};

const BoolFieldOp boolrowfns[4] = {rowzero, rowcopy, rownot, rowone};

const BoolFirstHit boolfirsthit[16] = {
    nullptr, firsthit<1>, firsthit<2>, nullptr, firsthit<4>, nullptr, firsthit<6>, nullptr,
    firsthit<8>, firsthit<9>, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

void boolwiden8(int kind, uint8_t* z, const uint8_t* bits, UW n) {
    for (UW g = 0; g < (n + 7) / 8; g++) {
        uint8_t v = bits[g];
        uint64_t w;
        switch (kind) {
        case BW_BITS: w = bittobyte[v]; break;
        case BW_PLUS1: w = bittobyte[v] + 0x0101010101010101u; break;
        case BW_NOT: w = bittobyte[uint8_t(~v)]; break;
        default: w = bittobyte[v] * 255; break;
        }
        std::memcpy(z + 8 * g, &w, 8);
    }
}
