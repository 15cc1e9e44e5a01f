// Lane-wise minimum and maximum over 16-byte vectors, shared by the range
// scans and the single-result reduction kernels.
//
// A fold reads the first 16 bytes unaligned, then every aligned 16-byte block
// from the first boundary after the start, then the 16 bytes that end exactly
// at the last element.  Minimum and maximum are idempotent, so the overlapping
// reads need no head or tail loop; nothing outside the run is read.  The run
// must hold at least 16 bytes.
#pragma once

#include <immintrin.h>

#include <cstdint>

#define SSE41 __attribute__((target("sse4.1")))

namespace lanes {

// One lane kind: element type, lane width, the lane-wise operations (SSE2 or
// SSE4.1 as the name says), and a bias applied to every load and undone on
// the result (signed bytes on SSE2 are biased into unsigned ones).
#define LANE(NAME, TYPE, ATTR, NEEDS41, LO, HI, BIAS)                                   \
    struct NAME {                                                                     \
        static constexpr bool sse41 = NEEDS41;                                        \
        using T = TYPE;                                                               \
        static ATTR __m128i lo(__m128i a, __m128i b) { return LO(a, b); }             \
        static ATTR __m128i hi(__m128i a, __m128i b) { return HI(a, b); }             \
        static ATTR __m128i bias(__m128i v) { return BIAS; }                          \
    };
#define NOATTR
LANE(U8, uint8_t, NOATTR, false, _mm_min_epu8, _mm_max_epu8, v)
LANE(I8, int8_t, SSE41, true, _mm_min_epi8, _mm_max_epi8, v)
// Signed bytes with SSE2 instructions only.
LANE(I8Biased, int8_t, NOATTR, false, _mm_min_epu8, _mm_max_epu8, _mm_xor_si128(v, _mm_set1_epi8(char(0x80))))
LANE(I16, int16_t, NOATTR, false, _mm_min_epi16, _mm_max_epi16, v)
LANE(U16, uint16_t, SSE41, true, _mm_min_epu16, _mm_max_epu16, v)
LANE(I32, int32_t, SSE41, true, _mm_min_epi32, _mm_max_epi32, v)
LANE(U32, uint32_t, SSE41, true, _mm_min_epu32, _mm_max_epu32, v)
#undef LANE

// The fold, the reduction and the single-result scan, compiled once for the
// SSE2 lanes and once, with the SSE4.1 instructions allowed, for the others.
#define LANES_DEFINE(ATTR, FOLD, REDUCE, SINGLE) \
template <class L, bool Lo, bool Hi> \
ATTR inline void FOLD(const void* data, uint64_t n, __m128i* vlo, __m128i* vhi) { \
    const uint8_t* p = static_cast<const uint8_t*>(data); \
    const uint8_t* end = p + n * sizeof(typename L::T); \
    __m128i mn = L::bias(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); \
    __m128i mx = mn; \
    const uint8_t* a = reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(p) + 16) & ~uintptr_t(15)); \
    for (; a + 16 <= end; a += 16) { \
        __m128i v = L::bias(_mm_load_si128(reinterpret_cast<const __m128i*>(a))); \
        if constexpr (Lo) mn = L::lo(mn, v); \
        if constexpr (Hi) mx = L::hi(mx, v); \
    } \
    if (a < end) { \
        __m128i v = L::bias(_mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16))); \
        if constexpr (Lo) mn = L::lo(mn, v); \
        if constexpr (Hi) mx = L::hi(mx, v); \
    } \
    *vlo = mn; \
    *vhi = mx; \
} \
template <class L, bool Hi> \
ATTR inline typename L::T REDUCE(__m128i v) { \
    v = Hi ? L::hi(v, _mm_srli_si128(v, 8)) : L::lo(v, _mm_srli_si128(v, 8)); \
    v = Hi ? L::hi(v, _mm_srli_si128(v, 4)) : L::lo(v, _mm_srli_si128(v, 4)); \
    if constexpr (sizeof(typename L::T) <= 2) v = Hi ? L::hi(v, _mm_srli_si128(v, 2)) : L::lo(v, _mm_srli_si128(v, 2)); \
    if constexpr (sizeof(typename L::T) == 1) v = Hi ? L::hi(v, _mm_srli_si128(v, 1)) : L::lo(v, _mm_srli_si128(v, 1)); \
    return static_cast<typename L::T>(_mm_cvtsi128_si32(L::bias(v))); \
} \
template <class L, bool Hi> \
ATTR inline typename L::T SINGLE(const void* data, uint64_t n) { \
    __m128i lo, hi; \
    FOLD<L, !Hi, Hi>(data, n, &lo, &hi); \
    return REDUCE<L, Hi>(Hi ? hi : lo); \
}

LANES_DEFINE(NOATTR, fold2, reduce2, single2)
LANES_DEFINE(SSE41, fold41, reduce41, single41)

// Fold a run of n elements (at least 16 bytes) into a minimum and a maximum
// vector; Lo and Hi say which are wanted.
template <class L, bool Lo, bool Hi>
inline void fold(const void* data, uint64_t n, __m128i* vlo, __m128i* vhi) {
    if constexpr (L::sse41) fold41<L, Lo, Hi>(data, n, vlo, vhi);
    else fold2<L, Lo, Hi>(data, n, vlo, vhi);
}
// Combine the lanes of v by halving (8, 4, 2, 1 bytes as the lane width
// needs); the result, with the bias undone, is lane 0.
template <class L, bool Hi>
inline typename L::T reduce(__m128i v) {
    if constexpr (L::sse41) return reduce41<L, Hi>(v);
    else return reduce2<L, Hi>(v);
}
// Minimum (Hi false) or maximum of a run of at least 16 bytes.
template <class L, bool Hi>
inline typename L::T single(const void* data, uint64_t n) {
    if constexpr (L::sse41) return single41<L, Hi>(data, n);
    else return single2<L, Hi>(data, n);
}

}  // namespace lanes
