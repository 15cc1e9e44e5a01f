// Vector reduction kernels: minimum, maximum and exact sum of runs of 1-, 2-
// and 4-byte integers on 16-byte SSE registers.
//
// Callers check the processor feature and the minimum length each kernel
// names.  Nothing is read outside the run.
#pragma once

#include <cstdint>

// Minimum and maximum, the value in the low 8, 16 or 32 bits of the result.
// SSE2, n >= 16:
uint32_t i8max_sse2(const void* data, uint64_t n);
uint32_t i8min_sse2(const void* data, uint64_t n);
// SSE4.1, n >= 16:
uint32_t i8max_sse41(const void* data, uint64_t n);
uint32_t i8min_sse41(const void* data, uint64_t n);
// SSE2, n >= 8:
uint32_t i16max_sse2(const void* data, uint64_t n);
uint32_t i16min_sse2(const void* data, uint64_t n);
// SSE4.1, n >= 4:
uint32_t i32max_sse41(const void* data, uint64_t n);
uint32_t i32min_sse41(const void* data, uint64_t n);

// Exact sums: result[0] receives the high word and result[1] the low word of
// the 128-bit two's-complement sum.  SSE2; n >= 16, 8 and 4 elements.
uint64_t* i8sum_sse2(uint64_t* result, const void* data, uint64_t n);
uint64_t* i16sum_sse2(uint64_t* result, const void* data, uint64_t n);
uint64_t* i32sum_sse2(uint64_t* result, const void* data, uint64_t n);
// The same for int32 on 32-byte AVX2 registers, any n.
uint64_t* i32sum_avx2(uint64_t* result, const void* data, uint64_t n);
