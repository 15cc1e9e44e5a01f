// The reverse kernels.
#include "structural/revkernels.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "kernels/vshuffle.h"
#include "numeric/cpufeat.h"
#include "structural/bitio.h"
#include "structural/bits.h"
#include "structural/trkernels.h"

namespace {

struct Item16 {
    uint64_t a, b;
};

// ---- single bits -------------------------------------------------------------------------------------

// Reverse every aligned group of 2^k bits of a word (as read from memory:
// the byte order of a group is memory order, whatever the machine's).
inline uint64_t revgroups(uint64_t w, int k) {
    w = ((w >> 1) & 0x5555555555555555ULL) | ((w & 0x5555555555555555ULL) << 1);
    if (k > 1) w = ((w >> 2) & 0x3333333333333333ULL) | ((w & 0x3333333333333333ULL) << 2);
    if (k > 2) w = ((w >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((w & 0x0F0F0F0F0F0F0F0FULL) << 4);
    if (k > 3) w = ((w >> 8) & 0x00FF00FF00FF00FFULL) | ((w & 0x00FF00FF00FF00FFULL) << 8);
    if (k > 4) w = ((w >> 16) & 0x0000FFFF0000FFFFULL) | ((w & 0x0000FFFF0000FFFFULL) << 16);
    if (k > 5) w = (w >> 32) | (w << 32);
    return w;
}

// Rows of n bits.  Rows of 2^k bits (k <= 6) are reversed a word at a time;
// padding bits after the last row lie in whole groups of their own and stay
// there.  Other rows of up to 64 bits are read ahead of where they are
// written, so that the same loop serves in place.  Longer rows are reversed
// 64 bits at a time from both ends.
void revbits(uint8_t* dst, const uint8_t* src, UW rows, UW n, UW) {
    UW total = rows * n;
    if (n <= 64 && (n & (n - 1)) == 0) {
        int k = __builtin_ctzll(n);
        for (UW i = 0, words = (total + 63) / 64; i < words; i++) {
            uint64_t w;
            std::memcpy(&w, src + 8 * i, 8);
            w = revgroups(w, k);
            std::memcpy(dst + 8 * i, &w, 8);
        }
        return;
    }
    UW lim = (total + 7) / 8;
    if (n <= 64) {
        BitOut out(dst, 0);
        for (UW r = 0; r < rows; r++) out.put(bitrev64(peek64(src, r * n, lim)) & (~0ULL >> (64 - n)), unsigned(n));
        unsigned bit;
        out.done(&dst, &bit);
        return;
    }
    for (UW r = 0; r < rows; r++) {
        UW a = r * n, b = a + n;   // the row's unreversed part is [a, b)
        if (dst != src) {
            BitOut out(dst + a / 8, unsigned(a % 8));
            for (; b > a; ) {
                unsigned k = b - a < 64 ? unsigned(b - a) : 64;
                b -= k;
                out.put(bitrev64(readbits(src, b, k)) >> (64 - k), k);
            }
            unsigned bit;
            uint8_t* end;
            out.done(&end, &bit);
            continue;
        }
        uint8_t* s = dst;
        while (b - a >= 2) {
            UW m = b - a;
            unsigned k = m >= 128 ? 64 : unsigned(m / 2);
            uint64_t x = readbits(s, a, k), y = readbits(s, b - k, k);
            writebits(s, a, k, bitrev64(y) >> (64 - k));
            writebits(s, b - k, k, bitrev64(x) >> (64 - k));
            a += k;
            b -= k;
        }
    }
}

// ---- runs of bits and bytes ----------------------------------------------------------------------------

void rev_bitrun(uint8_t* dst, const uint8_t* src, UW rows, UW n, UW unit) {
    for (UW r = 0; r < rows; r++)
        for (UW i = 0; i < n; i++) bitcopy(dst, (r * n + i) * unit, src, (r * n + n - 1 - i) * unit, unit);
}

void revswap_bitrun(uint8_t* dst, const uint8_t*, UW rows, UW n, UW unit) {
    for (UW r = 0; r < rows; r++)
        for (UW i = 0; i < n / 2; i++) swapbits(dst, (r * n + i) * unit, (r * n + n - 1 - i) * unit, unit);
}

void rev_bytes(uint8_t* dst, const uint8_t* src, UW rows, UW n, UW unit) {
    for (UW r = 0; r < rows; r++)
        for (UW i = 0; i < n; i++) std::memcpy(dst + (r * n + i) * unit, src + (r * n + n - 1 - i) * unit, unit);
}

void revswap_bytes(uint8_t* dst, const uint8_t*, UW rows, UW n, UW unit) {
    for (UW r = 0; r < rows; r++)
        for (UW i = 0; i < n / 2; i++) swapbytes(dst + (r * n + i) * unit, dst + (r * n + n - 1 - i) * unit, unit);
}

// ---- items ---------------------------------------------------------------------------------------------

// The items of a 64-bit word in the opposite order.
template <class T>
inline uint64_t revword(uint64_t w) {
    if constexpr (sizeof(T) == 1) return __builtin_bswap64(w);
    if constexpr (sizeof(T) == 2) w = ((w >> 16) & 0x0000FFFF0000FFFFULL) | ((w & 0x0000FFFF0000FFFFULL) << 16);
    return (w >> 32) | (w << 32);
}

// Items of up to 4 bytes move a 64-bit word at a time from the row's end
// (4-byte items two words at a time).
template <class T>
void rev(uint8_t* dst, const uint8_t* src, UW rows, UW n, UW) {
    const T* s = reinterpret_cast<const T*>(src);
    T* d = reinterpret_cast<T*>(dst);
    constexpr UW per = 8 / sizeof(T);
    for (UW r = 0; r < rows; r++, s += n) {
        const T* e = s + n;
        if constexpr (sizeof(T) == 4)
            for (; e - s >= 4; e -= 4, d += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                                 _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 4)), 0x1B));
        if constexpr (per > 1)
            for (; e - s >= std::ptrdiff_t(per); e -= per, d += per) {
                uint64_t w;
                std::memcpy(&w, e - per, 8);
                w = revword<T>(w);
                std::memcpy(d, &w, 8);
            }
        while (e > s) *d++ = *--e;
    }
}

template <class T>
void revswap(uint8_t* dst, const uint8_t*, UW rows, UW n, UW) {
    T* d = reinterpret_cast<T*>(dst);
    for (UW r = 0; r < rows; r++, d += n) std::reverse(d, d + n);
}

}  // namespace

const RevKernel reversekernels[16] = {
    revbits, rev_bitrun, rev_bytes, rev<uint8_t>, rev<uint16_t>, rev<uint32_t>, rev<uint64_t>, rev<Item16>,
    revbits, revswap_bitrun, revswap_bytes, revswap<uint8_t>, revswap<uint16_t>, revswap<uint32_t>, revswap<uint64_t>, revswap<Item16>,
};

// Byte-shuffle controls that reverse the items of 16 bytes of 1-, 2-, 4- and
// 8-byte items; the last b bytes of one reverse the items of b bytes.
alignas(16) static const uint8_t revpatterns[4][16] = {
    {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
    {14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1},
    {12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3},
    {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
};

void reverserows(uint8_t* dst, const uint8_t* src, UW rows, UW n, UW inner, uint32_t type) {
    TrPiece pc = trpiece(typeinfo[type].log2bits, inner);
    // Short rows of whole items: several rows per shuffle.
    if (pc.cls >= 3 && pc.cls <= 6 && has_ssse3()) {
        UW b = n << (pc.cls - 3);
        if (b <= 16) {
            shufrows(dst, revpatterns[pc.cls - 3] + 16 - b, b, src, b, rows);
            return;
        }
    }
    reversekernels[pc.cls + (dst == src ? 8 : 0)](dst, src, rows, n, pc.unit);
}
