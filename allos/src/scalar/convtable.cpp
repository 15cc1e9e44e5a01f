// The conversion and slice routines of the whole-array runs.
#include "scalar/convtable.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "memory/eltype.h"
#include "numeric/bid.h"
#include "numeric/decconv.h"
#include "numeric/z.h"
#include "state/aplerror.h"
#include "structural/bits.h"

namespace {

constexpr bool isdec(uint32_t t) { return t == ET_DECF_BID || t == ET_DECF_DPD; }
constexpr bool isnumber(uint32_t t) { return (t >= ET_BOOL && t <= ET_FLOAT) || t == ET_CMPX || isdec(t); }
// The order of widening among the real types.
constexpr int rank_(uint32_t t) { return t == ET_BOOL ? 0 : t <= ET_FLOAT ? int(t) - 1 : 9; }


// A complex value stands for its real part only when the imaginary part is
// negligible.
double realpart(Cmpx z) {
    double m = std::fabs(z.im);
    if (m > 1e-14 && m > 1e-14 * std::fabs(z.re)) aplerror(ERR_DOMAIN, 0, 0, "acc", 132);
    return z.re;
}

double dectodbl(BID_UINT128 d) {
    double x = bid128_to_binary64(d, BID_ROUNDING_TO_NEAREST, decstatus());
    if (decflagsread() & DEC_FAULTS) aplerror(ERR_DOMAIN, 0, 0, "template", 631);
    return x;
}

// One element of type S as type D.
template <uint32_t S, uint32_t D>
eltype<D> convert(eltype<S> x) {
    if constexpr (isdec(D)) {
        if constexpr (S == ET_FLOAT) return dbltodec(x);
        else if constexpr (S == ET_CMPX) return dbltodec(realpart(x));
        else return bid128_from_int32(x);
    } else if constexpr (D == ET_CMPX) {
        if constexpr (isdec(S)) return {dectodbl(x), 0};
        else return {double(x), 0};
    } else if constexpr (S == ET_CMPX) {
        return realpart(x);
    } else if constexpr (isdec(S)) {
        return dectodbl(x);
    } else {
        return eltype<D>(x);
    }
}

// Byte j of pattern(v) is bit 7 − j of v: eight elements 0 or 1 in order.
struct Patterns {
    uint64_t p[256];
    constexpr Patterns() : p{} {
        for (unsigned v = 0; v < 256; v++)
            for (int j = 0; j < 8; j++) p[v] |= uint64_t((v >> (7 - j)) & 1) << (8 * j);
    }
};
constexpr Patterns patterns;

// The n bits at src (from bit off) as n bytes 0 or 1 at dst, the last byte
// first, so that dst may be the start of src.
void expandbits(uint8_t* dst, const uint8_t* src, unsigned off, UW n) {
    if (off) {
        for (UW i = n; i-- > 0;) dst[i] = (src[(i + off) / 8] >> (7 - (i + off) % 8)) & 1;
        return;
    }
    UW whole = n / 8;
    if (n % 8) std::memcpy(dst + 8 * whole, &patterns.p[src[whole]], n % 8);
    for (UW g = whole; g-- > 0;) std::memcpy(dst + 8 * g, &patterns.p[src[g]], 8);
}

unsigned bitoffset(const AccCursor* c) { return 7u - unsigned(__builtin_ctz(c->mask ? c->mask : 128)); }

template <uint32_t S, uint32_t D>
void widen(void* dst, AccCursor* src) {
    UW n = src->count;
    auto* d = static_cast<eltype<D>*>(dst);
    if constexpr (S == ET_BOOL) {
        // Bytes first, then widened in place from the end.
        expandbits(static_cast<uint8_t*>(dst), src->cur, bitoffset(src), n);
        if constexpr (D != ET_INT8) {
            const uint8_t* b = static_cast<const uint8_t*>(dst);
            for (UW i = n; i-- > 0;) d[i] = convert<ET_INT8, D>(int8_t(b[i]));
        }
    } else {
        if constexpr (isdec(S)) decflagsread();
        const auto* s = reinterpret_cast<const eltype<S>*>(src->cur);
        for (UW i = n; i-- > 0;) d[i] = convert<S, D>(s[i]);
    }
}

void convempty(void*, AccCursor*) {}
void convdomain(void*, AccCursor*) { aplerror(ERR_DOMAIN, 0, 0, "arith", 597); }

// The entry of source s and target d.
template <uint32_t S, uint32_t D>
constexpr ConvRoutine entry() {
    if constexpr (D == 11 || D == ET_INT64 || S == 11 || S == ET_INT64) {
        return convempty;
    } else if constexpr (isnumber(S)) {
        // Complex and decimal sources convert only into each other and float64.
        constexpr bool wide = S == ET_CMPX || isdec(S) ? D == ET_FLOAT || D == ET_CMPX || isdec(D)
                                                       : D == ET_CMPX || isdec(D) || rank_(D) > rank_(S);
        if constexpr (!isnumber(D)) return convdomain;
        else if constexpr (S == D || (isdec(S) && isdec(D)) || !wide) return convempty;
        else return widen<S, D>;
    } else if constexpr ((S == ET_WCHAR8 && (D == ET_WCHAR16 || D == ET_WCHAR32)) ||
                         (S == ET_WCHAR16 && D == ET_WCHAR32)) {
        return widen<S, D>;
    } else {
        return convdomain;
    }
}

// ---- slices ---------------------------------------------------------------------------------

template <UW Size>
void slicebytes(void* dst, UW k, UW a, UW l, UW b, AccCursor* src) {
    uint8_t* d = static_cast<uint8_t*>(dst);
    const uint8_t* s = src->cur + k * b * Size;
    const UW block = l * b * Size;
    if (a >= b) {
        // Each position from every block.
        for (UW j = 0; j < b; j++)
            for (UW i = 0; i < a; i++) std::memcpy(d + (i * b + j) * Size, s + i * block + j * Size, Size);
    } else {
        for (UW i = 0; i < a; i++) std::memcpy(d + i * b * Size, s + i * block, b * Size);
    }
}

void slicebits(void* dst, UW k, UW a, UW l, UW b, AccCursor* src) {
    if (b % 8 == 0) {
        AccCursor bytes = *src;
        return slicebytes<1>(dst, k, a, l, b / 8, &bytes);
    }
    unsigned off = bitoffset(src);
    for (UW i = 0; i < a; i++) bitcopy(dst, i * b, src->cur, off + (i * l + k) * b, b);
}

void slicedomain(void*, UW, UW, UW, UW, AccCursor*) { aplerror(ERR_DOMAIN, 0, 0, "arith", 887); }

constexpr SliceRoutine slicefor(uint32_t t) {
    switch (t) {
    case ET_BOOL: return slicebits;
    case ET_INT8: return slicebytes<1>;
    case ET_INT16: return slicebytes<2>;
    case ET_INT32: return slicebytes<4>;
    case ET_FLOAT: return slicebytes<8>;
    case ET_CMPX: case ET_DECF_DPD: case ET_DECF_BID: return slicebytes<16>;
    default: return slicedomain;
    }
}

template <uint32_t S, size_t... D>
constexpr void fillrow(ConvRoutine (&row)[16], std::index_sequence<D...>) {
    ((row[D] = entry<S, uint32_t(D)>()), ...);
}

template <size_t... S>
constexpr ConvBlock build(std::index_sequence<S...>) {
    ConvBlock b{};
    (fillrow<uint32_t(S)>(b.conv[S], std::make_index_sequence<16>{}), ...);
    for (uint32_t t = 0; t < 16; t++) b.slice[t] = slicefor(t);
    return b;
}

}  // namespace

constinit const ConvBlock convblock = build(std::make_index_sequence<15>{});

const ConvRoutine* const convrows[15] = {
    convblock.conv[0],  convblock.conv[1],  convblock.conv[2],  convblock.conv[3],  convblock.conv[4],
    convblock.conv[5],  convblock.conv[6],  convblock.conv[7],  convblock.conv[8],  convblock.conv[9],
    convblock.conv[10], convblock.conv[11], convblock.conv[12], convblock.conv[13], convblock.conv[14],
};
