// The 256-bit set's helpers and its named cores, declared for any source:
// each name is the very routine that the 256-bit kernels in the table run
// (so only a processor that passes has_avx2 may call one).  Defined in
// avx2_arith.cpp and avx2_cmp.cpp, which are compiled for AVX2.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The lane numbers 0.0 1.0 2.0 3.0 of the 256-bit division tails, written
// when the 256-bit set is installed; all zero while the 128-bit set runs.
extern double lanefp[4];

// 32-byte blocks by address, no alignment needed:
// v in all eight 32-bit lanes of d.
void* splat32x8(void* d, int32_t v);
// The four int32 of the upper (h nonzero) or lower half of s, exactly, as
// four float64 at d; the third argument is not used.
void* cvthalf256(void* d, const void* s, const void* unused, int h);
// Lane by lane all ones where b > a (signed int32), else 0.
void* cmpgt32x8(void* d, const void* a, const void* b);
// One 32-byte step of widening: the 64-bit quarters of the blocks a and b
// put in the order 0 2 1 3 (written back), then their 16-bit lanes
// interleaved into out, a's first: the low eight pairs, or the high eight
// when high is nonzero.  With b the sign lanes of a: eight int32 in element
// order.
void* interleave16(void* out, void* a, void* b, int high);
// The k (below 32) int8 elements from element i of p as 32 float64 at d,
// those past k 0: read as the other tails read (exactly the k elements),
// then widened through interleave16.
void widen8x32(double* d, const void* p, UW i, UW k);
// The four quotients a / b (float64) to d when full; else only the lanes
// below n mod 4, the other lanes of d left as they were.
void divmask256(void* d, const void* a, const void* b, uint8_t full, uint32_t n);
// As divmask256, but without full the divisors of the lanes not stored
// become 1.0 first (and are written back to b): no lane that is not stored
// raises a floating-point flag.
void divtail256(void* d, const void* a, void* b, uint8_t full, uint32_t n);
// The first k mod 4 words at s into the 32-byte block out, its other words
// 0; nothing past those words is read.
void* avxloadn(void* out, const void* s, UW k);

// The kinds of core.  Integer comparison cores take a mask (0 or all ones)
// that complements their predicate; a block core's left is a 32-byte block
// of the scalar repeated in the array's type.
using BcmpInt = void (*)(uint8_t* z, const void* l, const void* r, UW n, uint32_t mask);
using BcmpExact = uint8_t (*)(void* z, const void* l, const void* r, UW n);
using BcmpThr = uint8_t (*)(void* z, const void* x, const double* b, UW n);
using BcmpRange = uint8_t (*)(void* z, const void* x, double lo, double hi, UW n);
using FhitInt = UW (*)(const void* l, const void* r, UW n, uint32_t mask);
using FhitExact = UW (*)(const void* l, const void* r, UW n);
using FhitThr = UW (*)(const void* x, const double* b, UW n);
using FhitRange = UW (*)(const void* x, double lo, double hi, UW n);
using SxCore = uint8_t (*)(void* z, const void* v, const void* s, UW n);
using DivCore = void (*)(double* z, const void* l, const void* r, UW n, int div);
using NotCore = uint8_t (*)(uint8_t* z, const void* a, UW n);
using SqrtCore = uint8_t (*)(double* z, const void* a, UW n);
using PickCore = uint8_t (*)(void* z, const uint8_t* bits, const void* pair, UW n);
using NarrowCore = int (*)(void* data, UW n);

// The lists of names, each X(name, arguments of its template).
// Integer pairs, and blocks by the array's type.
#define AVX2_INTPAIRS(X, pre, pr)                                                                  \
    X(pre##_i8i8, pr, ET_INT8, ET_INT8) X(pre##_i8i16, pr, ET_INT8, ET_INT16)                      \
    X(pre##_i8i32, pr, ET_INT8, ET_INT32) X(pre##_i16i16, pr, ET_INT16, ET_INT16)                  \
    X(pre##_i16i32, pr, ET_INT16, ET_INT32) X(pre##_i32i32, pr, ET_INT32, ET_INT32)
#define AVX2_BLOCKS(X, pre, pr) X(pre##_s8, pr, ET_INT8) X(pre##_s16, pr, ET_INT16) X(pre##_s32, pr, ET_INT32)
#define AVX2_INTCORES(X, Y, fam)                                                                    \
    AVX2_INTPAIRS(X, fam##_lt, PLT) AVX2_INTPAIRS(X, fam##_gt, PGT) AVX2_INTPAIRS(X, fam##_eq, PEQ) \
    AVX2_BLOCKS(Y, fam##_lt, PLT) AVX2_BLOCKS(Y, fam##_gt, PGT) AVX2_BLOCKS(Y, fam##_eq, PEQ)
// Exact cores: every left type against float64, by relation.
#define AVX2_LEFTS(X, pre, rel)                                                                    \
    X(pre##_bf, rel, ET_BOOL) X(pre##_i8f, rel, ET_INT8) X(pre##_i16f, rel, ET_INT16)              \
    X(pre##_i32f, rel, ET_INT32) X(pre##_ff, rel, ET_FLOAT)
#define AVX2_EXACT(X, fam)                                                                          \
    AVX2_LEFTS(X, fam##_lt, REL_LT) AVX2_LEFTS(X, fam##_le, REL_LE) AVX2_LEFTS(X, fam##_eq, REL_EQ) \
    AVX2_LEFTS(X, fam##_ge, REL_GE) AVX2_LEFTS(X, fam##_gt, REL_GT) AVX2_LEFTS(X, fam##_ne, REL_NE)
// Threshold cores: element test bound; and inside / outside two bounds.
#define AVX2_THR(X, Y, fam)                                                                           \
    X(fam##_thr_gt, REL_GT) X(fam##_thr_ge, REL_GE) X(fam##_thr_lt, REL_LT) X(fam##_thr_le, REL_LE) \
    X(fam##_thr_eq, REL_EQ) X(fam##_thr_ne, REL_NE) Y(fam##_thr_in, true) Y(fam##_thr_out, false)
// Scalar extension: scalar (and result) type, vector type.
#define AVX2_SXTYPES(X, pre, op)                                                                    \
    X(pre##_i8i8, op, ET_INT8, ET_INT8) X(pre##_i16i8, op, ET_INT16, ET_INT8)                       \
    X(pre##_i16i16, op, ET_INT16, ET_INT16) X(pre##_i32i8, op, ET_INT32, ET_INT8)                   \
    X(pre##_i32i16, op, ET_INT32, ET_INT16) X(pre##_i32i32, op, ET_INT32, ET_INT32)                 \
    X(pre##_f64i8, op, ET_FLOAT, ET_INT8) X(pre##_f64i16, op, ET_FLOAT, ET_INT16)                   \
    X(pre##_f64i32, op, ET_FLOAT, ET_INT32) X(pre##_f64f64, op, ET_FLOAT, ET_FLOAT)
#define AVX2_MMTYPES(X, pre, op)                                                                    \
    X(pre##_i8i8, op, ET_INT8, ET_INT8) X(pre##_i16i16, op, ET_INT16, ET_INT16)                     \
    X(pre##_i32i32, op, ET_INT32, ET_INT32) X(pre##_f64f64, op, ET_FLOAT, ET_FLOAT)                 \
    X(pre##_f64i8, op, ET_FLOAT, ET_INT8) X(pre##_f64i16, op, ET_FLOAT, ET_INT16)                   \
    X(pre##_f64i32, op, ET_FLOAT, ET_INT32)
#define AVX2_SX(X)                                                                               \
    AVX2_SXTYPES(X, sx_add, ADD) AVX2_SXTYPES(X, sx_sub, SUB) AVX2_SXTYPES(X, sx_mul, MUL)       \
    AVX2_MMTYPES(X, sx_max, MAX) AVX2_MMTYPES(X, sx_min, MIN)
// Division: vector by vector, float64 scalar by vector, vector by scalar.
#define AVX2_DIVBY(X, pre, l)                                                                       \
    X(pre##i8, l, ET_INT8, false, false) X(pre##i16, l, ET_INT16, false, false)                     \
    X(pre##i32, l, ET_INT32, false, false) X(pre##f64, l, ET_FLOAT, false, false)
#define AVX2_DIV(X)                                                                                  \
    AVX2_DIVBY(X, div_vv_i8, ET_INT8) AVX2_DIVBY(X, div_vv_i16, ET_INT16)                            \
    AVX2_DIVBY(X, div_vv_i32, ET_INT32) AVX2_DIVBY(X, div_vv_f64, ET_FLOAT)                          \
    X(div_sv_i8, ET_FLOAT, ET_INT8, true, false) X(div_sv_i16, ET_FLOAT, ET_INT16, true, false)      \
    X(div_sv_i32, ET_FLOAT, ET_INT32, true, false) X(div_sv_f64, ET_FLOAT, ET_FLOAT, true, false)    \
    X(div_vs_i8, ET_INT8, ET_FLOAT, false, true) X(div_vs_i16, ET_INT16, ET_FLOAT, false, true)      \
    X(div_vs_i32, ET_INT32, ET_FLOAT, false, true) X(div_vs_f64, ET_FLOAT, ET_FLOAT, false, true)
// ~, square roots and pair selection by type; narrowest types.
#define AVX2_NOT(X) X(notbits_i8, ET_INT8) X(notbits_i16, ET_INT16) X(notbits_i32, ET_INT32)
#define AVX2_SQRT(X) X(sqrtchk_i8, ET_INT8) X(sqrtchk_i16, ET_INT16) X(sqrtchk_i32, ET_INT32) X(sqrtchk_f64, ET_FLOAT)
#define AVX2_PICK(X) X(bitpick_8, ET_INT8) X(bitpick_16, ET_INT16) X(bitpick_32, ET_INT32) X(bitpick_64, ET_FLOAT)

#define AVX2_DECL2(name, ...) extern const AVX2_TYPE name;
#define AVX2_TYPE BcmpInt
AVX2_INTCORES(AVX2_DECL2, AVX2_DECL2, bcmp)
#undef AVX2_TYPE
#define AVX2_TYPE FhitInt
AVX2_INTCORES(AVX2_DECL2, AVX2_DECL2, fhit)
#undef AVX2_TYPE
#define AVX2_TYPE BcmpExact
AVX2_EXACT(AVX2_DECL2, bcmp)
#undef AVX2_TYPE
#define AVX2_TYPE FhitExact
AVX2_EXACT(AVX2_DECL2, fhit)
#undef AVX2_TYPE
extern const BcmpThr bcmp_thr_gt, bcmp_thr_ge, bcmp_thr_lt, bcmp_thr_le, bcmp_thr_eq, bcmp_thr_ne;
extern const BcmpRange bcmp_thr_in, bcmp_thr_out;
extern const FhitThr fhit_thr_gt, fhit_thr_ge, fhit_thr_lt, fhit_thr_le, fhit_thr_eq, fhit_thr_ne;
extern const FhitRange fhit_thr_in, fhit_thr_out;
#define AVX2_TYPE SxCore
AVX2_SX(AVX2_DECL2)
#undef AVX2_TYPE
#define AVX2_TYPE DivCore
AVX2_DIV(AVX2_DECL2)
#undef AVX2_TYPE
#define AVX2_TYPE NotCore
AVX2_NOT(AVX2_DECL2)
#undef AVX2_TYPE
#define AVX2_TYPE SqrtCore
AVX2_SQRT(AVX2_DECL2)
#undef AVX2_TYPE
#define AVX2_TYPE PickCore
AVX2_PICK(AVX2_DECL2)
#undef AVX2_TYPE
extern const NarrowCore narrowest_i16, narrowest_i32, narrowest_c16, narrowest_c32;
#undef AVX2_DECL2
