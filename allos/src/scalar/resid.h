// The residue of one pair of float64 or decimal128 values under a comparison
// tolerance: shared by the scalar-pair kernels and the element loops.
#pragma once

#include "numeric/bid.h"

// a|b: b when a is 0; 0 when b÷a is not finite or tolerantly whole (t not 0);
// else b − a×⌊b÷a⌋, 0 when that equals a or its sign is not a's.  DOMAIN
// ERROR when that value is not finite.
double resid_dbl(double a, double b, double t);
BID_UINT128 resid_dec(BID_UINT128 a, BID_UINT128 b, BID_UINT128 t);
