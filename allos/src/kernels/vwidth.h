// The vector-width policy of the vector kernels, and what the kernel families
// share: element types, word rounding, the boolean expansion table.
//
// A family is written once as a template over a policy P, which gives the
// width (P::bytes), the register types (P::I integer lanes, P::D float64
// lanes) and the lane operations; V128 is the SSE2 set, a 256-bit policy
// instantiates the same families with twice the lanes.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "memory/eltype.h"
#include "memory/pocket.h"

namespace vk {

// Loops over the few registers of one step: unrolled, so that they stay in
// registers.
#define VK_UNROLL _Pragma("GCC unroll 8")

// Keeps a loaded operand in its register: otherwise the compiler loads it
// again for every use after a destructive two-operand SSE2 instruction,
// which makes a load-bound loop of an overflow-tested one.
template <class V>
inline void inreg(V& v) { asm("" : "+x"(v)); }

template <uint32_t T> using El = eltype<T>;

// Elements of type T in one 8-byte word (a float64 count is never rounded).
template <uint32_t T>
constexpr UW perword() { return T == ET_FLOAT ? 1 : T == ET_BOOL ? 64 : 8 / sizeof(El<T>); }
template <uint32_t T>
constexpr UW rounded(UW n) { return (n + perword<T>() - 1) / perword<T>() * perword<T>(); }
constexpr uint32_t wider(uint32_t t) { return t == ET_INT32 ? ET_FLOAT : t + 1; }
constexpr uint32_t widest(uint32_t a, uint32_t b) { return a > b ? a : b; }

enum Op { ADD, SUB, MUL, RSUB, MAX, MIN };

// Entry v: byte j holds bit 7 - j of v as 0 or 1, so one byte of packed
// booleans becomes eight element bytes in element order.
struct BoolBytes {
    uint64_t v[256];
    constexpr BoolBytes() : v() {
        for (int b = 0; b < 256; b++)
            for (int j = 0; j < 8; j++) v[b] |= uint64_t((b >> (7 - j)) & 1) << (8 * j);
    }
};
inline constexpr BoolBytes boolbytes{};

// Byte v with its bits in reverse order: a lane mask (element k in bit k)
// into packed booleans (element k in bit 7 - k).
struct BitRev {
    uint8_t v[256];
    constexpr BitRev() : v() {
        for (int b = 0; b < 256; b++)
            for (int j = 0; j < 8; j++) v[b] |= uint8_t(((b >> j) & 1) << (7 - j));
    }
};
inline constexpr BitRev bitrev{};

// k elements of type T from element i of p into a buffer of n bytes, so
// that a full-width load of the buffer reads nothing past the array.  The
// rest of the buffer holds zeros, or ones when One (lanes that can raise no
// floating-point flag in any operation).  Booleans keep their bit offset:
// the buffer's element i % 8 is element i.  Elements that start on an 8-byte
// word are moved a whole word at a time by the policy (the 256-bit one by
// masked loads), the rest byte by byte: exactly the k elements are read.
// P keeps each width's copy apart: the 256-bit one is compiled for AVX2 and must
// never stand in for the other.
template <class P, uint32_t T, bool One = false>
const void* partcopy(void* buf, UW n, const void* p, UW i, UW k) {
    if constexpr (One && T == ET_FLOAT) {
        for (UW j = 0; j < n / 8; j++) static_cast<double*>(buf)[j] = 1.0;
    } else if constexpr (One && T != ET_BOOL) {
        for (UW j = 0; j < n / sizeof(El<T>); j++) static_cast<El<T>*>(buf)[j] = 1;
    } else {
        std::memset(buf, One ? 0xFF : 0, n);
    }
    if constexpr (T == ET_BOOL) {
        std::memcpy(buf, static_cast<const uint8_t*>(p) + i / 8, ((i & 7) + k + 7) / 8);
    } else {
        const uint8_t* from = static_cast<const uint8_t*>(p) + i * sizeof(El<T>);
        const UW bytes = k * sizeof(El<T>), words = i * sizeof(El<T>) % 8 ? 0 : bytes / 8;
        P::copywords(buf, from, words);
        std::memcpy(static_cast<uint8_t*>(buf) + 8 * words, from + 8 * words, bytes - 8 * words);
    }
    return buf;
}
template <uint32_t T>
constexpr UW partindex(UW i) { return T == ET_BOOL ? i & 7 : 0; }

// One lane operation of int8, int16 or int32 lanes Z (both policies).
#define VK_BYWIDTH(NAME, OP8, OP16, OP32)                      \
    template <uint32_t Z>                                      \
    static I NAME(I a, I b) {                                  \
        if constexpr (Z == ET_INT8) return OP8(a, b);          \
        else if constexpr (Z == ET_INT16) return OP16(a, b);   \
        else return OP32(a, b);                                \
    }

// The lane operations that both policies spell alike but for the width in
// the intrinsics' names: W is empty or 256, B the register's bits.
#define VK_COMMON(W, B)                                                                          \
    VK_BYWIDTH(add, _mm##W##_add_epi8, _mm##W##_add_epi16, _mm##W##_add_epi32)                 \
    VK_BYWIDTH(sub, _mm##W##_sub_epi8, _mm##W##_sub_epi16, _mm##W##_sub_epi32)                 \
    /* saturating: int8 and int16 lanes only */                                                \
    VK_BYWIDTH(adds, _mm##W##_adds_epi8, _mm##W##_adds_epi16, _mm##W##_adds_epi16)             \
    VK_BYWIDTH(subs, _mm##W##_subs_epi8, _mm##W##_subs_epi16, _mm##W##_subs_epi16)             \
    VK_BYWIDTH(gt, _mm##W##_cmpgt_epi8, _mm##W##_cmpgt_epi16, _mm##W##_cmpgt_epi32)            \
    VK_BYWIDTH(eq, _mm##W##_cmpeq_epi8, _mm##W##_cmpeq_epi16, _mm##W##_cmpeq_epi32)            \
    static I loadi(const void* p) { return _mm##W##_loadu_si##B(static_cast<const I*>(p)); }   \
    static void storei(void* p, I v) { _mm##W##_storeu_si##B(static_cast<I*>(p), v); }         \
    static D loadd(const void* p) { return _mm##W##_loadu_pd(static_cast<const double*>(p)); } \
    static void stored(void* p, D v) { _mm##W##_storeu_pd(static_cast<double*>(p), v); }       \
    template <uint32_t Z>                                                                      \
    static I splati(int64_t v) {                                                               \
        if constexpr (Z == ET_INT8) return _mm##W##_set1_epi8(char(v));                        \
        else if constexpr (Z == ET_INT16) return _mm##W##_set1_epi16(short(v));                \
        else return _mm##W##_set1_epi32(int(v));                                               \
    }                                                                                          \
    static D splatd(double v) { return _mm##W##_set1_pd(v); }                                  \
    /* every lane's sign spread over the lane */                                               \
    template <uint32_t Z>                                                                      \
    static I srai(I a) {                                                                       \
        if constexpr (Z == ET_INT16) return _mm##W##_srai_epi16(a, 15);                        \
        else return _mm##W##_srai_epi32(a, 31);                                                \
    }                                                                                          \
    static I and_(I a, I b) { return _mm##W##_and_si##B(a, b); }                               \
    static I andnot(I a, I b) { return _mm##W##_andnot_si##B(a, b); } /* ~a & b */             \
    static I or_(I a, I b) { return _mm##W##_or_si##B(a, b); }                                 \
    static I xor_(I a, I b) { return _mm##W##_xor_si##B(a, b); }                               \
    static int bytemask(I v) { return _mm##W##_movemask_epi8(v); }                             \
    static bool anysign32(I v) { return _mm##W##_movemask_ps(_mm##W##_castsi##B##_ps(v)) != 0; } \
    static bool anybyte(I v) { return _mm##W##_movemask_epi8(v) != 0; }                        \
    /* int8 lanes as int16 products: the low and the high lanes of each */                     \
    /* 128-bit half; packwrap16 puts them back in order */                                     \
    static I lo8(I v) { return _mm##W##_srai_epi16(_mm##W##_unpacklo_epi8(v, v), 8); }        \
    static I hi8(I v) { return _mm##W##_srai_epi16(_mm##W##_unpackhi_epi8(v, v), 8); }        \
    static I mullo16(I a, I b) { return _mm##W##_mullo_epi16(a, b); }                          \
    static I mulhi16(I a, I b) { return _mm##W##_mulhi_epi16(a, b); }                          \
    /* pairs of int16 products summed into int32 lanes */                                      \
    static I madd16(I a, I b) { return _mm##W##_madd_epi16(a, b); }                            \
    /* int16 lanes back to int8 lanes, wrapping */                                             \
    static I packwrap16(I a, I b) {                                                            \
        I m = _mm##W##_set1_epi16(0xFF);                                                       \
        return _mm##W##_packus_epi16(and_(a, m), and_(b, m));                                  \
    }                                                                                          \
    /* int16 lanes as their low byte sign-extended */                                         \
    static I low8s(I v) { return _mm##W##_srai_epi16(_mm##W##_slli_epi16(v, 8), 8); }          \
    static D addd(D a, D b) { return _mm##W##_add_pd(a, b); }                                  \
    static D subd(D a, D b) { return _mm##W##_sub_pd(a, b); }                                  \
    static D muld(D a, D b) { return _mm##W##_mul_pd(a, b); }                                  \
    static D divd(D a, D b) { return _mm##W##_div_pd(a, b); }                                  \
    static D maxd(D a, D b) { return _mm##W##_max_pd(a, b); } /* a > b ? a : b */              \
    static D mind(D a, D b) { return _mm##W##_min_pd(a, b); } /* a < b ? a : b */              \
    static D andd(D a, D b) { return _mm##W##_and_pd(a, b); }                                  \
    static D andnotd(D a, D b) { return _mm##W##_andnot_pd(a, b); }                            \
    static D ord(D a, D b) { return _mm##W##_or_pd(a, b); }                                    \
    static D absd(D a) { return andnotd(_mm##W##_set1_pd(-0.0), a); }                          \
    static int dmask(D v) { return _mm##W##_movemask_pd(v); }                                  \
    static I zeroi() { return _mm##W##_setzero_si##B(); }                                      \
    static I onesi() { return _mm##W##_set1_epi32(-1); }                                       \
    static D zerod() { return _mm##W##_setzero_pd(); }                                         \
    static D sqrtd(D a) { return _mm##W##_sqrt_pd(a); }                                        \
    /* lanes of 0/1 integers or 0.0/1.0 as lane masks */                                       \
    template <uint32_t Z>                                                                      \
    static I maski(I v) { return sub<Z>(zeroi(), v); }                                         \
    static D maskd(D v) { return eqd(v, splatd(1.0)); }                                        \
    /* N elements of type X (boolean to Z) from element i of p, sign-extended */               \
    /* to Z; only their bytes are read */                                                      \
    template <uint32_t X, uint32_t Z, UW N = lanes<Z>>                                         \
    static I ints(const void* p, UW i) {                                                       \
        I v;                                                                                   \
        if constexpr (X == ET_BOOL) v = boollanes<N>(p, i);                                    \
        else v = lowbytes<N * sizeof(El<X>)>(static_cast<const El<X>*>(p) + i);                \
        if constexpr (X <= ET_INT8 && Z >= ET_INT16) v = ext8(v);                              \
        if constexpr (X <= ET_INT16 && Z == ET_INT32) v = ext16(v);                            \
        return v;                                                                              \
    }

// ---- the 128-bit policy (SSE2 only) ------------------------------------------------------------
struct V128 {
    static constexpr UW bytes = 16;
    using I = __m128i;
    using D = __m128d;
    template <uint32_t Z>
    static constexpr UW lanes = bytes / sizeof(El<Z>);
    static I lanetype(std::false_type);
    static D lanetype(std::true_type);

    // The bytes 0/1 of N booleans from bit i of p (i a multiple of N when
    // they fill a byte or more).
    template <UW N>
    static I boollanes(const void* p, UW i) {
        const uint8_t* b = static_cast<const uint8_t*>(p) + i / 8;
        if constexpr (N == 16) return _mm_set_epi64x(int64_t(boolbytes.v[b[1]]), int64_t(boolbytes.v[b[0]]));
        else return _mm_cvtsi64_si128(int64_t(boolbytes.v[b[0]] >> (8 * (i & 7))));
    }
    // Low bytes of the register from the first n bytes at p.
    template <UW N>
    static I lowbytes(const void* p) {
        if constexpr (N == 16) return loadi(p);
        else if constexpr (N == 8) return _mm_loadl_epi64(static_cast<const I*>(p));
        else if constexpr (N == 4) {
            int32_t x;
            std::memcpy(&x, p, 4);
            return _mm_cvtsi32_si128(x);
        } else {
            uint16_t x;
            std::memcpy(&x, p, 2);
            return _mm_cvtsi32_si128(x);
        }
    }
    // Sign extension of the low lanes, one width step.
    static I ext8(I v) { return _mm_srai_epi16(_mm_unpacklo_epi8(v, v), 8); }
    static I ext16(I v) { return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16); }
    // A whole register of integers of type X as the registers of type Z
    // (wider) that they fill, in element order: each lane beside its sign.
    template <uint32_t X, uint32_t Z>
    static void spread(I v, I* out) {
        const I s = _mm_cmpgt_epi8(_mm_setzero_si128(), v);
        if constexpr (X == ET_INT16) {
            const I s16 = _mm_srai_epi16(v, 15);
            out[0] = _mm_unpacklo_epi16(v, s16), out[1] = _mm_unpackhi_epi16(v, s16);
        } else if constexpr (Z == ET_INT16) {
            out[0] = _mm_unpacklo_epi8(v, s), out[1] = _mm_unpackhi_epi8(v, s);
        } else {
            const I lo = _mm_unpacklo_epi8(v, s), hi = _mm_unpackhi_epi8(v, s);
            const I sl = _mm_unpacklo_epi8(s, s), sh = _mm_unpackhi_epi8(s, s);
            out[0] = _mm_unpacklo_epi16(lo, sl), out[1] = _mm_unpackhi_epi16(lo, sl);
            out[2] = _mm_unpacklo_epi16(hi, sh), out[3] = _mm_unpackhi_epi16(hi, sh);
        }
    }

    // Two float64 lanes from element i of p, converted exactly.
    template <uint32_t X>
    static D dbls(const void* p, UW i) {
        if constexpr (X == ET_FLOAT) return loadd(static_cast<const double*>(p) + i);
        else return _mm_cvtepi32_pd(ints<X, ET_INT32, 2>(p, i));
    }

    // Signed bytes by the unsigned byte operations, biased; int32 by compare
    // and blend.
    static I bias8(I v) { return _mm_xor_si128(v, _mm_set1_epi8(char(0x80))); }
    static I max8(I a, I b) { return bias8(_mm_max_epu8(bias8(a), bias8(b))); }
    static I min8(I a, I b) { return bias8(_mm_min_epu8(bias8(a), bias8(b))); }
    static I max32(I a, I b) { return blend(_mm_cmpgt_epi32(a, b), a, b); }
    static I min32(I a, I b) { return blend(_mm_cmpgt_epi32(b, a), a, b); }

    VK_BYWIDTH(max, max8, _mm_max_epi16, max32)
    VK_BYWIDTH(min, min8, _mm_min_epi16, min32)
    static I blend(I m, I a, I b) { return or_(and_(m, a), andnot(m, b)); }   // m ? a : b
    static constexpr int ALL = 0xFFFF;
    VK_COMMON(, 128)
    // w whole 8-byte words from p to the buffer z.
    static void copywords(void* z, const void* p, UW w) { std::memcpy(z, p, 8 * w); }
    // The first w (below 2) words of v at z.
    static void storewords(void* z, I v, UW w) {
        if (w) _mm_storel_epi64(static_cast<I*>(z), v);
    }
    static void storewordsd(double* z, D v, UW w) {
        if (w) _mm_store_sd(z, v);
    }
    // The last quotient a / b of a division (k is 1): the spare lane
    // divides by 1.0, and only the real quotient is stored.
    static void divtail(double* z, D a, D b, UW) { _mm_store_sd(z, _mm_div_pd(a, _mm_move_sd(_mm_set1_pd(1.0), b))); }

    // The signed 64-bit products of the int32 lanes: the low halves in lo,
    // the high halves in hi.
    static void mul32(I a, I b, I& lo, I& hi) {
        I e = _mm_mul_epu32(a, b);                                            // lanes 0, 2
        I o = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));   // lanes 1, 3
        lo = _mm_unpacklo_epi32(_mm_shuffle_epi32(e, 0x08), _mm_shuffle_epi32(o, 0x08));
        I hu = _mm_unpacklo_epi32(_mm_shuffle_epi32(e, 0x0D), _mm_shuffle_epi32(o, 0x0D));
        // Unsigned to signed: subtract b where a < 0 and a where b < 0.
        hi = sub<ET_INT32>(sub<ET_INT32>(hu, and_(_mm_srai_epi32(a, 31), b)), and_(_mm_srai_epi32(b, 31), a));
    }
    static D eqd(D a, D b) { return _mm_cmpeq_pd(a, b); }
    static D ltd(D a, D b) { return _mm_cmplt_pd(a, b); }
    static D led(D a, D b) { return _mm_cmple_pd(a, b); }
    static D blendd(D m, D a, D b) { return ord(andd(m, a), andnotd(m, b)); }

    // Lane masks of C (0 or all ones) of one step (lanes<INT8> elements) as
    // byte lanes in element order.
    static I packs16(I a, I b) { return _mm_packs_epi16(a, b); }
    static I packs32(I a, I b) { return _mm_packs_epi32(a, b); }
    template <uint32_t C>
    static I tobytes(const I* m) {
        if constexpr (C == ET_INT8) return m[0];
        else if constexpr (C == ET_INT16) return packs16(m[0], m[1]);
        else return packs16(packs32(m[0], m[1]), packs32(m[2], m[3]));
    }
    // The bytes of each 8-byte half in reverse order.
    static I revbytes(I v) {
        v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B);
        return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    }
    // float64 lanes that are whole numbers in the int32 range, as int32 in
    // the low lanes (the others hold the invalid-conversion value).
    static I toint(D v) { return _mm_cvttpd_epi32(v); }
    static D fromint(I v) { return _mm_cvtepi32_pd(v); }
};

}  // namespace vk
