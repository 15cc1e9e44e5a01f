// Boolean reductions on packed words.
#include "kernels/boolreduce.h"

#include <immintrin.h>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/util.h"
#include "memory/squeeze.h"

uint32_t booltruth(W c) {
    switch (c) {
    case 4: case 7: case 16: return 1;   // × ⌊ ∧
    case 6: case 15: return 7;           // ⌈ ∨
    case 8: case 22: return 11;          // * ≥
    case 10: case 19: return 4;          // | <
    case 11: case 20: return 13;         // ! ≤
    case 17: return 8;                   // ⍱
    case 18: return 14;                  // ⍲
    case 21: return 9;                   // =
    case 23: return 2;                   // >
    case 24: return 6;                   // ≠
    default: return 0;
    }
}

namespace {

// Word i of the packed data with element 64i in its top bit.
inline uint64_t word(const void* data, UW i) { return __builtin_bswap64(static_cast<const uint64_t*>(data)[i]); }

// f applied to words element-wise, by its truth table.
inline uint64_t apply(uint32_t f, uint64_t a, uint64_t b) {
    return (f & 1 ? a & b : 0) | (f & 2 ? a & ~b : 0) | (f & 4 ? ~a & b : 0) | (f & 8 ? ~(a | b) : 0);
}

}  // namespace

namespace {

// The words before the first block of sixteen that holds an element equal to
// s, stopping short of the last word (which may be partial).
UW skipblocks(const uint64_t* x, UW k, uint64_t flip) {
    UW i = 0;
    for (; i + 17 <= k; i += 16) {
        uint64_t any = 0;
        for (int j = 0; j < 16; j++) any |= x[i + j] ^ flip;
        if (any) break;
    }
    return i;
}
__attribute__((target("avx2"))) UW skipblocks_avx2(const uint64_t* x, UW k, uint64_t flip) {
    const __m256i f = _mm256_set1_epi64x(int64_t(flip));
    UW i = 0;
    for (; i + 17 <= k; i += 16) {
        const __m256i* v = reinterpret_cast<const __m256i*>(x + i);
        __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(v), _mm256_loadu_si256(v + 1)),
                                      _mm256_or_si256(_mm256_loadu_si256(v + 2), _mm256_loadu_si256(v + 3)));
        if (flip) {
            __m256i all = _mm256_and_si256(_mm256_and_si256(_mm256_loadu_si256(v), _mm256_loadu_si256(v + 1)),
                                           _mm256_and_si256(_mm256_loadu_si256(v + 2), _mm256_loadu_si256(v + 3)));
            any = _mm256_xor_si256(all, f);
        }
        if (!_mm256_testz_si256(any, any)) break;
    }
    return i;
}

}  // namespace

UW bitfind(const void* data, UW n, int s) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    uint64_t flip = s ? 0 : ~uint64_t(0);
    const uint64_t* x = static_cast<const uint64_t*>(data);
    UW k = (n + 63) / 64;
    UW i = avx2 ? skipblocks_avx2(x, k, flip) : skipblocks(x, k, flip);
    for (; i < k; i++) {
        uint64_t w = word(data, i) ^ flip;
        if (i == k - 1 && n % 64) w &= ~uint64_t(0) << (64 - n % 64);
        if (w) return i * 64 + UW(__builtin_clzll(w));
    }
    return n;
}

bool boolpairwise(W c, UW n) {
    uint32_t f = booltruth(c);
    if (!f) return false;
    W* w = P(reg(REG_RIGHT).pocket);
    UW m = n - 1;
    W* z;
    if (pcount(w) == 1 && !(kindword(w) & (KW_MAPPED | KW_KEEPTYPE)) && m >= 2) {
        z = w;   // in place: each word reads only itself and the next
        reg(REG_RIGHT) = {};
    } else {
        z = getarray(ET_BOOL, 1, m);
        w = P(reg(REG_RIGHT).pocket);
    }
    uint64_t* y = static_cast<uint64_t*>(pdata(z));
    UW words = (m + 63) / 64, have = (n + 63) / 64;
    for (UW i = 0; i < words; i++) {
        uint64_t a = word(pdata(w), i);
        uint64_t next = i + 1 < have ? word(pdata(w), i + 1) >> 63 : 0;
        y[i] = __builtin_bswap64(apply(f, a, a << 1 | next));
    }
    pshape(z)[0] = m;
    reg(REG_RESULT).pocket = A(z);
    if (m == 1) retype(&reg(REG_RESULT).pocket, ET_INT8);   // one element: int8
    return true;
}

namespace {

// The ones of the packed booleans in [b, e) at the positions that mask
// selects (mask bit 63 - j for position 64i + j).
UW rangecount(const void* data, UW b, UW e, uint64_t mask) {
    UW c = 0;
    for (UW i = b / 64; i * 64 < e; i++) {
        uint64_t w = word(data, i) & mask;
        UW lo = i * 64, hi = lo + 64;
        if (b > lo) w &= ~uint64_t(0) >> (b - lo);
        if (e < hi) w &= ~uint64_t(0) << (hi - e);
        c += UW(__builtin_popcountll(w));
    }
    return c;
}

// The offset from b of the first element equal to s in [b, e), e - b when none is.
UW findfrom(const void* data, UW b, UW e, int s) {
    if (b == 0) return bitfind(data, e, s);
    uint64_t flip = s ? 0 : ~uint64_t(0);
    for (UW i = b / 64; i * 64 < e; i++) {
        uint64_t w = word(data, i) ^ flip;
        UW lo = i * 64, hi = lo + 64;
        if (b > lo) w &= ~uint64_t(0) >> (b - lo);
        if (e < hi) w &= ~uint64_t(0) << (hi - e);
        if (w) return lo + UW(__builtin_clzll(w)) - b;
    }
    return e - b;
}

// f/ of the booleans in [b, e) by the first-hit and parity rules.
int rowrule(uint32_t f, const void* data, UW b, UW e) {
    UW n = e - b;
    if (f == 6 || f == 9) return int((rangecount(data, b, e, ~uint64_t(0)) + (f == 9 ? n - 1 : 0)) & 1);
    UW p = findfrom(data, b, e, (f & 1) == ((f >> 1) & 1));
    switch (f) {
    case 1: return p == n;
    case 7: return p < n;
    case 2: return p & 1;
    case 11: return !(p & 1);
    case 4: return p == n - 1;
    case 13: return p != n - 1;
    case 8: return (p >= n - 1) != bool(p & 1);
    default: return (p >= n - 1) == bool(p & 1);   // 14
    }
}

// The integer type for values up to L (float64 only under ⎕FR 645), or 0.
uint32_t counttype(UW L) {
    if (L <= 127) return ET_INT8;
    if (L <= 32767) return ET_INT16;
    if (L <= 2147483647) return ET_INT32;
    return curfr() == 645 ? ET_FLOAT : 0;
}

void putcount(void* z, uint32_t t, UW i, int64_t v) {
    switch (t) {
    case ET_INT8: static_cast<int8_t*>(z)[i] = int8_t(v); break;
    case ET_INT16: static_cast<int16_t*>(z)[i] = int16_t(v); break;
    case ET_INT32: static_cast<int32_t*>(z)[i] = int32_t(v); break;
    default: static_cast<double*>(z)[i] = double(v);
    }
}

void putbit(void* z, UW i, int b) {
    uint8_t* zb = static_cast<uint8_t*>(z);
    uint8_t m = uint8_t(0x80 >> (i & 7));
    zb[i >> 3] = uint8_t(b ? zb[i >> 3] | m : zb[i >> 3] & ~m);
}

// The result type of count values of rule f (0: +) with integers up to L.
uint32_t resulttype(uint32_t f, UW count, UW L) {
    if (!f) return counttype(L);
    return count == 1 ? ET_INT8 : ET_BOOL;   // one element: int8
}

}  // namespace

bool boolreduceeach(UW count, UW L, W c) {
    uint32_t f = booltruth(c);
    if (!f && c != 2) return false;
    uint32_t t = resulttype(f, count, L);
    if (!t) return false;
    uint32_t rank = prank(P(reg(REG_RIGHT).pocket));
    W* z = getarray(t, rank, count);
    W* w = P(reg(REG_RIGHT).pocket);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = pshape(w)[i];
    const W* items = static_cast<const W*>(pdata(w));
    for (UW i = 0; i < count; i++) {
        W* v = P(items[i]);
        UW n = prank(v) ? pshape(v)[0] : 1;
        if (f && t == ET_BOOL) putbit(pdata(z), i, rowrule(f, pdata(v), 0, n));
        else if (f) putcount(pdata(z), t, i, rowrule(f, pdata(v), 0, n));
        else putcount(pdata(z), t, i, int64_t(rangecount(pdata(v), 0, n, ~uint64_t(0))));
    }
    reg(REG_RESULT).pocket = A(z);
    return true;
}

bool boolpartreduce(W c, UW n, UW count, UW start) {
    uint32_t f = c == 31 ? 0 : booltruth(c);
    if (!f && c != 2 && c != 3 && c != 31) return false;
    uint32_t t = resulttype(f, count, n);
    if (!t) return false;
    W* z = getarray(t, 1, count);
    pshape(z)[0] = count;
    const void* marks = pdata(P(reg(REG_LEFT).pocket));
    const void* x = pdata(P(reg(REG_RIGHT).pocket));
    UW b = start;
    for (UW i = 0; i < count; i++) {
        UW e = b + 1 + findfrom(marks, b + 1, n, 1);   // the next start, or n
        if (f && t == ET_BOOL) {
            putbit(pdata(z), i, rowrule(f, x, b, e));
        } else if (f) {
            putcount(pdata(z), t, i, rowrule(f, x, b, e));
        } else if (c == 31) {
            putcount(pdata(z), t, i, int64_t(e - b));
        } else if (c == 2) {
            putcount(pdata(z), t, i, int64_t(rangecount(x, b, e, ~uint64_t(0))));
        } else {   // - : the ones at b's parity less the others
            uint64_t even = 0xAAAAAAAAAAAAAAAA;   // positions 64i + 2j
            int64_t ev = int64_t(rangecount(x, b, e, even)), od = int64_t(rangecount(x, b, e, ~even));
            putcount(pdata(z), t, i, b & 1 ? od - ev : ev - od);
        }
        b = e;
    }
    reg(REG_RESULT).pocket = A(z);
    squeeze_array(z);
    return true;
}

int boolrowreduce(uint32_t f, const void* data, UW n) {
    switch (f) {
    case 1: case 2: case 4: case 6: case 7: case 8: case 9: case 11: case 13: case 14: return rowrule(f, data, 0, n);
    default: return -1;
    }
}
