// The 256-bit vector-width policy (AVX2): the same interface as V128, so the
// families of kernels/varith.h and kernels/vcmp.h instantiate unchanged.
//
// Only sources compiled with -mavx2 include this header, and only processors
// that pass the start-up test run what they build.  Lane operations that
// AVX2 does within each 128-bit half (packs, unpacks) are put back in
// element order by a 64-bit lane permutation where the order matters.
#pragma once

#include <immintrin.h>

#include "kernels/avx2cores.h"
#include "kernels/vwidth.h"

namespace vk {

struct V256 {
    static constexpr UW bytes = 32;
    using I = __m256i;
    using D = __m256d;
    template <uint32_t Z>
    static constexpr UW lanes = bytes / sizeof(El<Z>);
    static I lanetype(std::false_type);
    static D lanetype(std::true_type);

    static I wide(__m128i v) { return _mm256_zextsi128_si256(v); }

    // The 64-bit lanes below k mod 4 as all ones: the mask of a masked load
    // or store of a last part of 1 to 3 words.
    static I wordmask(UW k) {
        return _mm256_cmpgt_epi64(_mm256_set1_epi64x(int64_t(k & 3)), _mm256_setr_epi64x(0, 1, 2, 3));
    }
    // The first k mod 4 words at p, the other lanes 0; nothing past them is read.
    static I loadn(const void* p, UW k) {
        return _mm256_maskload_epi64(static_cast<const long long*>(p), wordmask(k));
    }
    // The first w (below 4) words of v at z, by a masked store.
    static void storewords(void* z, I v, UW w) { _mm256_maskstore_epi64(static_cast<long long*>(z), wordmask(w), v); }
    static void storewordsd(double* z, D v, UW w) { _mm256_maskstore_pd(z, wordmask(w), v); }
    // w whole 8-byte words from p to the buffer z: whole 32-byte blocks,
    // then one masked block, which leaves the rest of z as it was.
    static void copywords(void* z, const void* p, UW w) {
        auto* d = static_cast<uint8_t*>(z);
        auto* s = static_cast<const uint8_t*>(p);
        UW j = 0;
        for (; j + 4 <= w; j += 4) _mm256_storeu_si256(reinterpret_cast<I*>(d + 8 * j), loadi(s + 8 * j));
        if (j < w) _mm256_maskstore_epi64(reinterpret_cast<long long*>(d + 8 * j), wordmask(w - j), loadn(s + 8 * j, w - j));
    }
    static __m128i low(I v) { return _mm256_castsi256_si128(v); }

    // The bytes 0/1 of N booleans from bit i of p (i a multiple of N when
    // they fill a byte or more).
    template <UW N>
    static I boollanes(const void* p, UW i) {
        const uint8_t* b = static_cast<const uint8_t*>(p) + i / 8;
        auto e = [&](int k) { return int64_t(boolbytes.v[b[k]]); };
        if constexpr (N == 32) return _mm256_set_epi64x(e(3), e(2), e(1), e(0));
        else if constexpr (N == 16) return _mm256_set_epi64x(0, 0, e(1), e(0));
        else return wide(_mm_cvtsi64_si128(int64_t(boolbytes.v[b[0]] >> (8 * (i & 7)))));
    }
    template <UW N>
    static I lowbytes(const void* p) {
        if constexpr (N == 32) return loadi(p);
        else if constexpr (N == 16) return wide(_mm_loadu_si128(static_cast<const __m128i*>(p)));
        else return wide(_mm_loadl_epi64(static_cast<const __m128i*>(p)));
    }
    static I ext8(I v) { return _mm256_cvtepi8_epi16(low(v)); }
    static I ext16(I v) { return _mm256_cvtepi16_epi32(low(v)); }
    template <uint32_t X, uint32_t Z>
    static void spread(I v, I* out) {
        const __m128i a = low(v), b = _mm256_extracti128_si256(v, 1);
        if constexpr (X == ET_INT16) {
            out[0] = _mm256_cvtepi16_epi32(a), out[1] = _mm256_cvtepi16_epi32(b);
        } else if constexpr (Z == ET_INT16) {
            out[0] = _mm256_cvtepi8_epi16(a), out[1] = _mm256_cvtepi8_epi16(b);
        } else {
            out[0] = _mm256_cvtepi8_epi32(a), out[1] = _mm256_cvtepi8_epi32(_mm_srli_si128(a, 8));
            out[2] = _mm256_cvtepi8_epi32(b), out[3] = _mm256_cvtepi8_epi32(_mm_srli_si128(b, 8));
        }
    }

    // Four float64 lanes from element i of p, converted exactly.
    template <uint32_t X>
    static D dbls(const void* p, UW i) {
        if constexpr (X == ET_FLOAT) {
            return loadd(static_cast<const double*>(p) + i);
        } else {
            __m128i v;
            if constexpr (X == ET_BOOL) {
                const uint8_t* b = static_cast<const uint8_t*>(p) + i / 8;
                v = _mm_cvtepi8_epi32(_mm_cvtsi32_si128(int(boolbytes.v[b[0]] >> (8 * (i & 7)))));
            } else if constexpr (X == ET_INT8) {
                int32_t x;
                std::memcpy(&x, static_cast<const int8_t*>(p) + i, 4);
                v = _mm_cvtepi8_epi32(_mm_cvtsi32_si128(x));
            } else if constexpr (X == ET_INT16) {
                v = _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(static_cast<const int16_t*>(p) + i)));
            } else {
                v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const int32_t*>(p) + i));
            }
            return _mm256_cvtepi32_pd(v);
        }
    }

    VK_BYWIDTH(max, _mm256_max_epi8, _mm256_max_epi16, _mm256_max_epi32)
    VK_BYWIDTH(min, _mm256_min_epi8, _mm256_min_epi16, _mm256_min_epi32)
    static I blend(I m, I a, I b) { return _mm256_blendv_epi8(b, a, m); }
    static constexpr int ALL = -1;
    VK_COMMON(256, 256)

    // The signed 64-bit products of the int32 lanes: low halves in lo, high
    // halves in hi.
    static void mul32(I a, I b, I& lo, I& hi) {
        lo = _mm256_mullo_epi32(a, b);
        I e = _mm256_mul_epi32(a, b);                                              // lanes 0, 2, 4, 6
        I o = _mm256_mul_epi32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32));   // lanes 1, 3, 5, 7
        hi = _mm256_blend_epi32(_mm256_srli_epi64(e, 32), o, 0xAA);
    }
    // The predicates of the SSE2 compares: equality quiet, order signalling.
    static D eqd(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static D ltd(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OS); }
    static D led(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LE_OS); }
    static D blendd(D m, D a, D b) { return _mm256_blendv_pd(b, a, m); }

    // Packs in element order.
    static I packs16(I a, I b) { return _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8); }
    static I packs32(I a, I b) { return _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8); }
    template <uint32_t C>
    static I tobytes(const I* m) {
        if constexpr (C == ET_INT8) return m[0];
        else if constexpr (C == ET_INT16) return packs16(m[0], m[1]);
        else return packs16(packs32(m[0], m[1]), packs32(m[2], m[3]));
    }
    static I revbytes(I v) {
        const I rev = _mm256_set_epi8(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7,
                                      8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
        return _mm256_shuffle_epi8(v, rev);
    }
    // The last k < 4 quotients a / b of a division.
    static void divtail(double* z, D a, D b, UW k) {
        alignas(32) double ab[4], bb[4];
        _mm256_store_pd(ab, a);
        _mm256_store_pd(bb, b);
        divtail256(z, ab, bb, 0, uint32_t(k));
    }
    // The last k < 32 int8 elements from element i as float64 (the byte
    // division's tail).
    static void widen8(double* d, const void* p, UW i, UW k) { widen8x32(d, p, i, k); }
    static I toint(D v) { return wide(_mm256_cvttpd_epi32(v)); }
    static D fromint(I v) { return _mm256_cvtepi32_pd(low(v)); }
};

}  // namespace vk
