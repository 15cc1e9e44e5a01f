// Vector minimum, maximum and exact sums.
#include "kernels/vreduce.h"

#include <immintrin.h>

#include "kernels/lanes.h"

uint32_t i8max_sse2(const void* d, uint64_t n) { return uint8_t(lanes::single<lanes::I8Biased, true>(d, n)); }
uint32_t i8min_sse2(const void* d, uint64_t n) { return uint8_t(lanes::single<lanes::I8Biased, false>(d, n)); }
uint32_t i8max_sse41(const void* d, uint64_t n) { return uint8_t(lanes::single<lanes::I8, true>(d, n)); }
uint32_t i8min_sse41(const void* d, uint64_t n) { return uint8_t(lanes::single<lanes::I8, false>(d, n)); }
uint32_t i16max_sse2(const void* d, uint64_t n) { return uint16_t(lanes::single<lanes::I16, true>(d, n)); }
uint32_t i16min_sse2(const void* d, uint64_t n) { return uint16_t(lanes::single<lanes::I16, false>(d, n)); }
uint32_t i32max_sse41(const void* d, uint64_t n) { return uint32_t(lanes::single<lanes::I32, true>(d, n)); }
uint32_t i32min_sse41(const void* d, uint64_t n) { return uint32_t(lanes::single<lanes::I32, false>(d, n)); }

namespace {

// Lane accumulators: each adds one aligned vector of elements into wider
// lanes, and folds its lanes into a 64-bit total.  Block is the number of
// vectors after which the lanes must be folded to stay inside their width.
struct Bytes {   // eight 16-bit lanes: 28 bytes of at most 128 each per lane
    using T = int8_t;
    static constexpr uint64_t Block = 14;
    static __m128i add(__m128i acc, __m128i v) {
        __m128i lo = _mm_srai_epi16(_mm_unpacklo_epi8(v, v), 8);
        __m128i hi = _mm_srai_epi16(_mm_unpackhi_epi8(v, v), 8);
        return _mm_add_epi16(acc, _mm_add_epi16(lo, hi));
    }
    static int64_t fold(__m128i acc) { return fold32(_mm_madd_epi16(acc, _mm_set1_epi16(1))); }
    static int64_t fold32(__m128i v) {
        alignas(16) int32_t l[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), v);
        return int64_t(l[0]) + l[1] + l[2] + l[3];
    }
};
struct Halves {   // four 32-bit lanes: 16380 values of at most 32768 each per lane
    using T = int16_t;
    static constexpr uint64_t Block = 8190;
    static __m128i add(__m128i acc, __m128i v) { return _mm_add_epi32(acc, _mm_madd_epi16(v, _mm_set1_epi16(1))); }
    static int64_t fold(__m128i acc) { return Bytes::fold32(acc); }
};
struct Words {   // two 64-bit lanes
    using T = int32_t;
    static constexpr uint64_t Block = 1073741822;
    static __m128i add(__m128i acc, __m128i v) {
        __m128i sign = _mm_srai_epi32(v, 31);
        return _mm_add_epi64(acc, _mm_add_epi64(_mm_unpacklo_epi32(v, sign), _mm_unpackhi_epi32(v, sign)));
    }
    static int64_t fold(__m128i acc) {
        alignas(16) int64_t l[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), acc);
        return l[0] + l[1];
    }
};

// The head up to the first 16-byte boundary and the tail in a scalar, the
// aligned middle block by block in the lanes.
template <class A>
uint64_t* vsum(uint64_t* result, const void* data, uint64_t n) {
    using T = typename A::T;
    const T* p = static_cast<const T*>(data);
    const T* end = p + n;
    uint64_t head = ((16 - reinterpret_cast<uintptr_t>(p) % 16) % 16) / sizeof(T);
    if (head > n) head = n;
    int64_t scalar = 0;
    for (uint64_t i = 0; i < head; i++) scalar += p[i];
    const __m128i* v = reinterpret_cast<const __m128i*>(p + head);
    uint64_t vectors = uint64_t(end - (p + head)) * sizeof(T) / 16;
    const T* tail = reinterpret_cast<const T*>(v + vectors);
    for (; tail < end; tail++) scalar += *tail;
    __int128 total = scalar;
    while (vectors) {
        uint64_t k = vectors < A::Block ? vectors : A::Block;
        __m128i acc = _mm_setzero_si128();
        for (uint64_t i = 0; i < k; i++) acc = A::add(acc, _mm_load_si128(v + i));
        total += A::fold(acc);
        v += k;
        vectors -= k;
    }
    result[0] = uint64_t(static_cast<unsigned __int128>(total) >> 64);
    result[1] = uint64_t(total);
    return result;
}

}  // namespace

uint64_t* i8sum_sse2(uint64_t* r, const void* d, uint64_t n) { return vsum<Bytes>(r, d, n); }
uint64_t* i16sum_sse2(uint64_t* r, const void* d, uint64_t n) { return vsum<Halves>(r, d, n); }
uint64_t* i32sum_sse2(uint64_t* r, const void* d, uint64_t n) { return vsum<Words>(r, d, n); }

// The 256-bit int32 sum: eight values sign-extended into two sets of four
// 64-bit lanes per step, folded into the 128-bit total every 2^30 steps (no
// lane can pass 2^61 in that time); the tail in a scalar.
__attribute__((target("avx2"))) uint64_t* i32sum_avx2(uint64_t* result, const void* data, uint64_t n) {
    const int32_t* p = static_cast<const int32_t*>(data);
    __int128 total = 0;
    uint64_t i = 0;
    while (n - i >= 8) {
        uint64_t steps = (n - i) / 8, block = uint64_t(1) << 30;
        if (steps > block) steps = block;
        __m256i a = _mm256_setzero_si256(), b = _mm256_setzero_si256();
        for (uint64_t k = 0; k < steps; k++, i += 8) {
            a = _mm256_add_epi64(a, _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
            b = _mm256_add_epi64(b, _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4))));
        }
        alignas(32) int64_t l[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(l), _mm256_add_epi64(a, b));
        total += __int128(l[0]) + l[1] + l[2] + l[3];
    }
    for (; i < n; i++) total += p[i];
    result[0] = uint64_t(static_cast<unsigned __int128>(total) >> 64);
    result[1] = uint64_t(total);
    return result;
}
