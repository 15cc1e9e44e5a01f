// Bit-range counting and bit copy for boolean arrays.
#include "structural/bits.h"

#include <cstring>

#include "numeric/cpufeat.h"

namespace {

constexpr uint64_t ONES = ~uint64_t{0};

// Leaf 1 ECX bit 23: the population-count instruction.
inline bool has_popcnt() { return (cpufeatures[2] & (1u << 23)) != 0; }

inline uint64_t load64(const void* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
inline void store64(void* p, uint64_t w) { std::memcpy(p, &w, 8); }
inline uint64_t bswap(uint64_t w) { return __builtin_bswap64(w); }
inline const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }

// Mask of the first r elements (1..64) of a word, in element order.
inline uint64_t firstbits(uint64_t r) { return r >= 64 ? ONES : ~(ONES >> r); }

// The two ways of counting a word's ones; each counting routine is written once
// over them.
// The instruction is written out so that the bodies that use it need no
// target option; they run only when the processor has it.
struct CountHw {
    static inline int one(uint64_t w) {
        uint64_t n;
        asm("popcntq %1, %0" : "=r"(n) : "rm"(w));
        return static_cast<int>(n);
    }
};
struct CountTable {
    static inline int one(uint64_t w) { return popcnt64_table(w); }
    static int popcnt64_table(uint64_t w) {
        int n = 0;
        for (int i = 0; i < 8; i++) n += bytebits[(w >> (8 * i)) & 0xFF];
        return n;
    }
};

// Bit-parallel counting of up to 31 words at once: each word's byte counts
// (at most 8) are summed in one word, 31 x 8 = 248 still fitting a byte.
inline uint64_t bytecounts(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ULL);
    v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
    return (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
}
inline uint64_t sumbytes(uint64_t acc) {
    acc = (acc & 0x00FF00FF00FF00FFULL) + ((acc >> 8) & 0x00FF00FF00FF00FFULL);
    return (acc * 0x0001000100010001ULL) >> 48;
}

// Words 0 < i < last of a range, exclusive-or-ed with pattern.
template <class C>
uint64_t countmiddle(const uint8_t* w, uint64_t from, uint64_t to, uint64_t pattern) {
    uint64_t n = 0;
    for (uint64_t i = from; i < to; i++) n += C::one(load64(w + 8 * i) ^ pattern);
    return n;
}
uint64_t countmiddle_swar(const uint8_t* w, uint64_t from, uint64_t to, uint64_t pattern) {
    uint64_t n = 0;
    while (from < to) {
        uint64_t block = to - from < 31 ? to - from : 31;
        uint64_t acc = 0;
        for (uint64_t i = 0; i < block; i++) acc += bytecounts(load64(w + 8 * (from + i)) ^ pattern);
        n += sumbytes(acc);
        from += block;
    }
    return n;
}

template <class C, bool Swar>
uint64_t range(const void* words, uint64_t s, uint64_t e, uint64_t pattern) {
    if (e <= s) return 0;
    const uint8_t* w = bytes(words);
    uint64_t last = (e - 1) / 64;
    uint64_t head = bswap(ONES >> s);
    uint64_t tail = bswap(firstbits(e - 64 * last));
    if (last == 0) return C::one((load64(w) ^ pattern) & head & tail);
    uint64_t n = C::one((load64(w) ^ pattern) & head);
    n += Swar ? countmiddle_swar(w, 1, last, pattern) : countmiddle<C>(w, 1, last, pattern);
    return n + C::one((load64(w + 8 * last) ^ pattern) & tail);
}

// Changes between neighbouring bits of one full word (element order) whose
// successor's first bit is next.
inline uint64_t changesword(uint64_t c, unsigned next) { return c ^ ((c << 1) | next); }

template <class C, bool Swar>
uint64_t changes(const void* words, uint64_t m, uint64_t limit) {
    const uint8_t* w = bytes(words);
    uint64_t full = m / 64, r = m % 64, n = 0;
    if (Swar) {
        for (uint64_t from = 0; from < full;) {
            uint64_t block = full - from < 31 ? full - from : 31;
            uint64_t acc = 0;
            for (uint64_t i = from; i < from + block; i++)
                acc += bytecounts(changesword(bswap(load64(w + 8 * i)), w[8 * (i + 1)] >> 7));
            n += sumbytes(acc);
            if (n > limit) return limit;
            from += block;
        }
    } else {
        for (uint64_t i = 0; i < full; i++) {
            n += C::one(changesword(bswap(load64(w + 8 * i)), w[8 * (i + 1)] >> 7));
            if (n > limit) return limit;
        }
    }
    if (r) {
        uint64_t c = bswap(load64(w + 8 * full));
        n += C::one((c ^ (c << 1)) & firstbits(r));
    }
    return n < limit ? n : limit;
}

template <int Code>
inline uint64_t boolfn(uint64_t x, uint64_t y) {
    if constexpr (Code == BF_AND) return x & y;
    else if constexpr (Code == BF_ANDNOT) return x & ~y;
    else if constexpr (Code == BF_NOTAND) return ~x & y;
    else if constexpr (Code == BF_XOR) return x ^ y;
    else return ~(x | y);
}

// The first 64 - d elements of f(x, y) for one word.
template <class C, int Code>
inline uint64_t tailword(uint64_t x, uint64_t y, int d) {
    return C::one(bswap(boolfn<Code>(x, y)) >> d);
}

template <class C, int Code>
uint64_t opcount(uint64_t k, const uint64_t* x, const uint64_t* y, int d) {
    uint64_t n = 0;
    for (uint64_t i = 0; i < k; i++) n += C::one(boolfn<Code>(x[i], y[i]));
    if (d > 0) n += tailword<C, Code>(x[k], y[k], d);
    return n;
}

template <class C, int Code>
uint64_t opcountidx(uint64_t t, const uint64_t* x, const uint64_t* y, int d, uint64_t k,
                    const uint64_t* idx) {
    uint64_t n = 0;
    for (uint64_t i = 0; i < k; i++) n += C::one(boolfn<Code>(x[idx[i]], y[idx[i]]));
    if (d > 0) n += tailword<C, Code>(x[t], y[t], d);
    return n;
}

// Dispatch a function code to its instantiation; other codes count 0.
template <class C>
uint64_t opdispatch(int code, uint64_t k, const uint64_t* x, const uint64_t* y, int d) {
    switch (code) {
    case BF_AND: return opcount<C, BF_AND>(k, x, y, d);
    case BF_ANDNOT: return opcount<C, BF_ANDNOT>(k, x, y, d);
    case BF_NOTAND: return opcount<C, BF_NOTAND>(k, x, y, d);
    case BF_XOR: return opcount<C, BF_XOR>(k, x, y, d);
    case BF_NOR: return opcount<C, BF_NOR>(k, x, y, d);
    default: return 0;
    }
}
template <class C>
uint64_t opidxdispatch(int code, uint64_t t, const uint64_t* x, const uint64_t* y, int d,
                       uint64_t k, const uint64_t* idx) {
    switch (code) {
    case BF_AND: return opcountidx<C, BF_AND>(t, x, y, d, k, idx);
    case BF_ANDNOT: return opcountidx<C, BF_ANDNOT>(t, x, y, d, k, idx);
    case BF_NOTAND: return opcountidx<C, BF_NOTAND>(t, x, y, d, k, idx);
    case BF_XOR: return opcountidx<C, BF_XOR>(t, x, y, d, k, idx);
    case BF_NOR: return opcountidx<C, BF_NOR>(t, x, y, d, k, idx);
    default: return 0;
    }
}

// Merge the high r bits (1..8) of v into byte *d at bit offset off (r + off <= 8).
inline void mergebits(uint8_t* d, unsigned off, unsigned r, unsigned v) {
    unsigned m = (0xFFu >> off) & ~(0xFFu >> (off + r)) & 0xFF;
    *d = static_cast<uint8_t>((*d & ~m) | ((v >> off) & m));
}

// The 8 source bits from bit c (0..7) of s, reading s[1] only when r bits
// from c reach into it.
inline unsigned srcbyte(const uint8_t* s, unsigned c, unsigned r) {
    unsigned v = static_cast<unsigned>(s[0]) << c;
    if (c + r > 8) v |= s[1] >> (8 - c);
    return v & 0xFF;
}

}  // namespace

const uint8_t bytebits[256] = {
#define B2(n) n, n + 1, n + 1, n + 2
#define B4(n) B2(n), B2(n + 1), B2(n + 1), B2(n + 2)
#define B6(n) B4(n), B4(n + 1), B4(n + 1), B4(n + 2)
    B6(0), B6(1), B6(1), B6(2)
#undef B2
#undef B4
#undef B6
};

int popcnt64(uint64_t w) { return has_popcnt() ? CountHw::one(w) : CountTable::one(w); }

static uint64_t popcnt_range_hw(const void* words, uint64_t s,
                                                                  uint64_t e, uint64_t pattern) {
    return range<CountHw, false>(words, s, e, pattern);
}

uint64_t popcnt_range(const void* words, uint64_t s, uint64_t e, uint64_t pattern) {
    return has_popcnt() ? popcnt_range_hw(words, s, e, pattern) : popcnt_range_swar(words, s, e, pattern);
}

uint64_t popcnt_range_swar(const void* words, uint64_t s, uint64_t e, uint64_t pattern) {
    return range<CountTable, true>(words, s, e, pattern);
}

int64_t popcnt_alt(const void* data, uint64_t a, uint64_t b) {
    if (b == 0) return 0;
    // Offset 0 of the stretch meets a 0 of the pattern: ones at even offsets
    // count as themselves, at odd offsets as their complement.
    uint64_t pattern = (a & 1) ? 0xAAAAAAAAAAAAAAAAULL : 0x5555555555555555ULL;
    uint64_t s = a % 64;
    uint64_t ones = popcnt_range(bytes(data) + 8 * (a / 64), s, s + b, pattern);
    return static_cast<int64_t>(ones) - static_cast<int64_t>(b / 2);
}

static uint64_t bitchanges_hw(const void* words, uint64_t m,
                                                                uint64_t limit) {
    return changes<CountHw, false>(words, m, limit);
}

uint64_t bitchanges(const void* words, uint64_t m, uint64_t limit) {
    return has_popcnt() ? bitchanges_hw(words, m, limit) : bitchanges_swar(words, m, limit);
}

uint64_t bitchanges_swar(const void* words, uint64_t m, uint64_t limit) {
    return changes<CountTable, true>(words, m, limit);
}

uint64_t popcnt_op_hw(int code, uint64_t k, const uint64_t* x,
                                                        const uint64_t* y, int d) {
    return opdispatch<CountHw>(code, k, x, y, d);
}

uint64_t popcnt_op(int code, uint64_t k, const uint64_t* x, const uint64_t* y, int d) {
    return has_popcnt() ? popcnt_op_hw(code, k, x, y, d) : opdispatch<CountTable>(code, k, x, y, d);
}

uint64_t popcnt_op_idx_hw(int code, uint64_t t, const uint64_t* x,
                                                            const uint64_t* y, int d, uint64_t k,
                                                            const uint64_t* idx) {
    return opidxdispatch<CountHw>(code, t, x, y, d, k, idx);
}

uint64_t popcnt_op_idx(int code, uint64_t t, const uint64_t* x, const uint64_t* y, int d, uint64_t k,
                       const uint64_t* idx) {
    return has_popcnt() ? popcnt_op_idx_hw(code, t, x, y, d, k, idx)
                      : opidxdispatch<CountTable>(code, t, x, y, d, k, idx);
}

void bitcopy(void* dstv, uint64_t doff, const void* srcv, uint64_t soff, uint64_t n) {
    if (n == 0) return;
    uint8_t* d = static_cast<uint8_t*>(dstv) + doff / 8;
    const uint8_t* s = bytes(srcv) + soff / 8;
    unsigned dbit = doff % 8, c = soff % 8;

    // Fill the rest of a destination byte that starts mid-byte.
    if (dbit) {
        unsigned r = 8 - dbit;
        if (n < r) r = static_cast<unsigned>(n);
        mergebits(d, dbit, r, srcbyte(s, c, r));
        n -= r;
        if (n == 0) return;
        d++;
        c += r;
        s += c / 8;
        c %= 8;
    }

    if (c == 0) {
        std::memcpy(d, s, n / 8);
        if (n % 8) mergebits(d + n / 8, 0, n % 8, s[n / 8]);
        return;
    }

    // Source c bits into its byte: each destination word is made of two
    // neighbouring source stretches; byte 8 holds the word's last c bits.
    for (; n >= 64; n -= 64, s += 8, d += 8)
        store64(d, bswap((bswap(load64(s)) << c) | (s[8] >> (8 - c))));
    for (; n >= 8; n -= 8, s++, d++) *d = static_cast<uint8_t>(srcbyte(s, c, 8));
    if (n) mergebits(d, 0, static_cast<unsigned>(n), srcbyte(s, c, static_cast<unsigned>(n)));
}
