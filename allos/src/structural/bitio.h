// Reading, writing and swapping bit strings at any bit offset, for the
// permutation kernels.  Bits are in element order: the first element of a
// byte is its high bit; a 64-bit word read from memory is byte-swapped so that
// its first element is the most significant bit.
#pragma once

#include <cstdint>
#include <cstring>

#include "memory/pocket.h"

inline uint64_t be64(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return __builtin_bswap64(w);
}
inline void putbe64(uint8_t* p, uint64_t w) {
    w = __builtin_bswap64(w);
    std::memcpy(p, &w, 8);
}

// The bits of w in the opposite order.
inline uint64_t bitrev64(uint64_t w) {
    w = ((w >> 1) & 0x5555555555555555ULL) | ((w & 0x5555555555555555ULL) << 1);
    w = ((w >> 2) & 0x3333333333333333ULL) | ((w & 0x3333333333333333ULL) << 2);
    w = ((w >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((w & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return __builtin_bswap64(w);
}

inline unsigned bitat(const uint8_t* s, UW i) { return (s[i >> 3] >> (7 - (i & 7))) & 1; }

// The 64 bits from bit pos, the first highest, reading no byte at or beyond lim.
inline uint64_t peek64(const uint8_t* s, UW pos, UW lim) {
    UW b = pos >> 3;
    unsigned o = pos & 7;
    if (b + 9 <= lim) return o ? (be64(s + b) << o) | (s[b + 8] >> (8 - o)) : be64(s + b);
    uint64_t v = 0;
    for (UW i = b; i < b + 8; i++) v = v << 8 | (i < lim ? s[i] : 0);
    if (o) v = (v << o) | ((b + 8 < lim ? s[b + 8] : 0) >> (8 - o));
    return v;
}

// k (1..64) bits at bit pos as the low bits of a word, touching only the
// bytes that hold them.
inline uint64_t readbits(const uint8_t* s, UW pos, unsigned k) { return peek64(s, pos, (pos + k + 7) / 8) >> (64 - k); }

// Store the low k (1..64) bits of v at bit pos; the other bits keep their values.
inline void writebits(uint8_t* s, UW pos, unsigned k, uint64_t v) {
    uint8_t* p = s + (pos >> 3);
    unsigned o = pos & 7;
    while (k) {
        unsigned r = 8 - o < k ? 8 - o : k;
        uint8_t m = uint8_t((0xFF >> o) & (0xFF << (8 - o - r)));
        uint8_t b = uint8_t((v >> (k - r)) << (8 - o - r));
        *p = uint8_t((*p & ~m) | (b & m));
        k -= r;
        o = 0;
        p++;
    }
}

// Exchange two n-bit runs that do not overlap.
inline void swapbits(uint8_t* s, UW x, UW y, UW n) {
    for (UW o = 0; o < n; o += 64) {
        unsigned k = n - o < 64 ? unsigned(n - o) : 64;
        uint64_t a = readbits(s, x + o, k), b = readbits(s, y + o, k);
        writebits(s, x + o, k, b);
        writebits(s, y + o, k, a);
    }
}

// Exchange two n-byte runs that do not overlap.
inline void swapbytes(uint8_t* x, uint8_t* y, UW n) {
    for (; n >= 8; n -= 8, x += 8, y += 8) {
        uint64_t a, b;
        std::memcpy(&a, x, 8);
        std::memcpy(&b, y, 8);
        std::memcpy(x, &b, 8);
        std::memcpy(y, &a, 8);
    }
    for (; n; n--, x++, y++) {
        uint8_t t = *x;
        *x = *y;
        *y = t;
    }
}

// Appends bits at a byte, keeping the first bit bits already written there;
// done() stores the last partial byte with its unwritten bits 0 and returns
// the byte and bit reached.
struct BitOut {
    uint8_t* p;
    uint64_t acc;
    unsigned n;   // bits held in acc, from its top
    BitOut(uint8_t* at, unsigned bit) : p(at), acc(bit ? uint64_t(*at >> (8 - bit)) << (64 - bit) : 0), n(bit) {}
    // The low k (1..64) bits of v, the highest first.
    void put(uint64_t v, unsigned k) {
        unsigned room = 64 - n;
        if (k < room) {
            acc |= v << (room - k);
            n += k;
            return;
        }
        acc |= k == room ? v : v >> (k - room);
        putbe64(p, acc);
        p += 8;
        n = k - room;
        acc = n ? v << (64 - n) : 0;
    }
    void done(uint8_t** at, unsigned* bit) {
        for (unsigned i = 0; i < n; i += 8) p[i / 8] = uint8_t(acc >> (56 - i));
        *at = p + n / 8;
        *bit = n % 8;
    }
};
