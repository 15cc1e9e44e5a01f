// Boolean reductions on packed words.
#include "kernels/boolreduce.h"

#include <immintrin.h>

#include "memory/memory.h"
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

// The one bits of n packed booleans.
UW ones(const void* data, UW n) {
    UW c = 0, k = n / 64;
    for (UW i = 0; i < k; i++) c += UW(__builtin_popcountll(word(data, i)));
    if (n % 64) c += UW(__builtin_popcountll(word(data, k) >> (64 - n % 64)));
    return c;
}

// f(0,0) f(1,0) read from the table; f applied to words element-wise.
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

int boolrowreduce(uint32_t f, const void* data, UW n) {
    if (f == 6 || f == 9) return int((ones(data, n) + (f == 9 ? n - 1 : 0)) & 1);
    int s = (f & 1) == ((f >> 1) & 1);
    UW p = bitfind(data, n, s);
    switch (f) {
    case 1: return p == n;
    case 7: return p < n;
    case 2: return p & 1;
    case 11: return !(p & 1);
    case 4: return p == n - 1;
    case 13: return p != n - 1;
    case 8: return (p >= n - 1) != bool(p & 1);
    case 14: return (p >= n - 1) == bool(p & 1);
    default: return -1;
    }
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
