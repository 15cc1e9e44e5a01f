// Logarithm to a base and the circular functions ⍺○⍵ of real numbers, one
// element at a time.  An element whose result is not real gives up the run
// (`kernelabort`), so that the scalar driver redoes it in complex numbers.
#pragma once

#include <cstdint>

#include "numeric/bid.h"

// ⍺*⍵ for a negative ⍺ and a non-integral ⍵: redone in complex, or in
// real-only mode the real root |⍺|*⍵, negative for an odd numerator, when ⍵
// is near a fraction of an odd denominator up to 256 (DOMAIN ERROR for an
// even one).
double negpower(double a, double b);

// ⍺*n for an integer n: fixed products for n from 2 to 16, else the power
// next to this thread's last one by one step, else binary powering.  DOMAIN
// ERROR when it overflows.
double dipower(double a, int32_t n);

// 2050⌶⍵: the real-only mode flag (complex results refused) set from the
// one boolean element of ⍵; the flag it had, as the result.
void ibeam2050(int32_t);

// ⍺⍟⍵ in float64: 1 for equal arguments, 0 for ⍵ = 1, DOMAIN ERROR for ⍺ = 1;
// a non-positive argument needs a complex result.
double dlogbase(double a, double b);

// ⍺○⍵ in float64; ⍺ must lie near an integer from ¯12 to 12.
double dcircle(double a, double x);

// ⍺○⍵ in decimal; ⍺ must lie within 1E¯14 of an integer from ¯12 to 12.
BID_UINT128 deccircle(BID_UINT128 a, BID_UINT128 x);

// ⍺*⍵ in decimal: integral exponents up to 2^30 by powering, else e^(⍵ × ln ⍺);
// a negative base with another exponent is redone in complex (or, in real-only
// mode, the real root as for float64).
BID_UINT128 decpower(BID_UINT128 a, BID_UINT128 b);

// ⍺*n in decimal for an integer n: fixed products from 2 to 16, else the power
// next to this thread's last one, else binary powering.
BID_UINT128 decipower(BID_UINT128 a, BID_UINT128 b);

// ⍺⍟⍵ in decimal, by the rules of dlogbase.
BID_UINT128 declogbase(BID_UINT128 a, BID_UINT128 b);
