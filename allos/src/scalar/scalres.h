// Scalar results: every scalar-by-scalar kernel ends in one of these.
//
// Each constructor narrows its value to the smallest element type that holds
// it exactly, hands out the cached scalar for small integers, and reuses an
// argument pocket whose count is 1 (the right argument before the left one)
// instead of allocating.  The result register must be empty on entry.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "numeric/bid.h"

// A rank-0 simple array.
inline bool simplescalar(W v) {
    return isref(v) && (kindword(P(v)) & 0xF0) == 0 && pkind(P(v)) == PK_SIMPLE;
}

void scalres_int(int32_t v);
void scalres_dbl(double x);
// x is integral by construction: no exactness test.
void scalres_whole(double x);
// Beyond 32 bits: float64 under ⎕FR 645, decimal128 under 1287; never int64.
void scalres_i64(int64_t v);
void scalres_dec(const BID_UINT128& x);
// re + im i; real when im is 0.
void scalres_cmpx(double re, double im);
