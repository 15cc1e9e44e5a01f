// The 256-bit arithmetic, selection, square-root and squeeze kernels by
// slot, the names of their cores, and the helpers of the 256-bit tails
// (compiled for AVX2; run only where the start-up test allows).
#include "kernels/vfillarith.h"
#include "kernels/vwidth256.h"

void avx2_fillarith(KernelSet& set) { vk::FillArith<vk::V256>{set}.all(); }

using vk::V256;
#define SXCORE(name, op, z, y) const SxCore name = vk::vsxcore<V256, vk::op, z, y>;
AVX2_SX(SXCORE)
#define DIVCORE(name, l, r, sl, sr) const DivCore name = vk::vdiv<V256, l, r, sl, sr>;
AVX2_DIV(DIVCORE)
#define SQRTCHK(name, t) const SqrtCore name = vk::vsqrt<V256, t>;
AVX2_SQRT(SQRTCHK)
#define BITPICK(name, t) const PickCore name = vk::vselpair<V256, t>;
AVX2_PICK(BITPICK)
const NarrowCore narrowest_i16 = vk::vsqueeze<V256, ET_INT16>, narrowest_i32 = vk::vsqueeze<V256, ET_INT32>,
                 narrowest_c16 = vk::vsqueezechar<V256, uint16_t>, narrowest_c32 = vk::vsqueezechar<V256, uint32_t>;

void* splat32x8(void* d, int32_t v) {
    _mm256_storeu_si256(static_cast<__m256i*>(d), _mm256_set1_epi32(v));
    return d;
}

void* cvthalf256(void* d, const void* s, const void*, int h) {
    const __m128i v = _mm_loadu_si128(static_cast<const __m128i*>(s) + (h != 0));
    _mm256_storeu_pd(static_cast<double*>(d), _mm256_cvtepi32_pd(v));
    return d;
}

void* cmpgt32x8(void* d, const void* a, const void* b) {
    const __m256i x = _mm256_loadu_si256(static_cast<const __m256i*>(a));
    const __m256i y = _mm256_loadu_si256(static_cast<const __m256i*>(b));
    _mm256_storeu_si256(static_cast<__m256i*>(d), _mm256_cmpgt_epi32(y, x));
    return d;
}

void* interleave16(void* out, void* a, void* b, int high) {
    // unpack works within each 128-bit half: with quarters 0 2 | 1 3 the low
    // pairs of both halves are quarters 0 and 1, in order.
    const __m256i x = _mm256_permute4x64_epi64(_mm256_loadu_si256(static_cast<const __m256i*>(a)), 0xD8);
    const __m256i y = _mm256_permute4x64_epi64(_mm256_loadu_si256(static_cast<const __m256i*>(b)), 0xD8);
    _mm256_storeu_si256(static_cast<__m256i*>(a), x);
    _mm256_storeu_si256(static_cast<__m256i*>(b), y);
    _mm256_storeu_si256(static_cast<__m256i*>(out), high ? _mm256_unpackhi_epi16(x, y) : _mm256_unpacklo_epi16(x, y));
    return out;
}

void widen8x32(double* d, const void* p, UW i, UW k) {
    alignas(32) uint8_t raw[V256::bytes + 8];
    const __m128i* b = static_cast<const __m128i*>(vk::partcopy<V256, ET_INT8>(raw, sizeof raw, p, i, k));
    for (int h = 0; h < 2; h++) {
        // interleave16 reorders its blocks in place: each step has its own.
        alignas(32) int16_t x[2][16], sx[2][16];
        const __m256i v = _mm256_cvtepi8_epi16(_mm_load_si128(b + h)), s = _mm256_srai_epi16(v, 15);
        alignas(32) int32_t w[8];
        for (int high = 0; high < 2; high++) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(x[high]), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(sx[high]), s);
            interleave16(w, x[high], sx[high], high);
            cvthalf256(d + 16 * h + 8 * high, w, nullptr, 0);
            cvthalf256(d + 16 * h + 8 * high + 4, w, nullptr, 1);
        }
    }
}

namespace {

// The lanes below n mod 4, by the lane numbers.
__m256d keep(uint32_t n) { return _mm256_cmp_pd(_mm256_loadu_pd(lanefp), _mm256_set1_pd(double(n & 3)), _CMP_LT_OQ); }

void divide(void* d, __m256d a, __m256d b, uint8_t full, __m256d k) {
    const __m256d q = _mm256_div_pd(a, b);
    if (full) _mm256_storeu_pd(static_cast<double*>(d), q);
    else _mm256_maskstore_pd(static_cast<double*>(d), _mm256_castpd_si256(k), q);
}

}  // namespace

void divmask256(void* d, const void* a, const void* b, uint8_t full, uint32_t n) {
    divide(d, _mm256_loadu_pd(static_cast<const double*>(a)), _mm256_loadu_pd(static_cast<const double*>(b)), full,
           keep(n));
}

void divtail256(void* d, const void* a, void* b, uint8_t full, uint32_t n) {
    const __m256d k = keep(n);
    __m256d v = _mm256_loadu_pd(static_cast<const double*>(b));
    if (!full) {
        v = _mm256_blendv_pd(_mm256_set1_pd(1.0), v, k);
        _mm256_storeu_pd(static_cast<double*>(b), v);
    }
    divide(d, _mm256_loadu_pd(static_cast<const double*>(a)), v, full, k);
}

void* avxloadn(void* out, const void* s, UW k) {
    _mm256_storeu_si256(static_cast<__m256i*>(out), V256::loadn(s, k));
    return out;
}
