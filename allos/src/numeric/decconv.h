// Conversions between binary floats and 128-bit decimal floats.
#pragma once

#include <cstdint>

#include "numeric/bid.h"

using Decimal128 = BID_UINT128;

// The decimal whose digits are x's shortest round-trip digits (0.1 becomes
// exactly 1E-1, not the binary value's long expansion); -0 stays -0.
// An infinity or a NaN becomes the decimal infinity of its sign or a NaN.
Decimal128 dbltodec(double x);

// Digits of v (value 0.d1d2... x 10^p) rounded half away from zero to n
// significant digits (1 to 34) and to at most f digits after the point (10000:
// no limit), decided by the first dropped digit alone.  buf receives exactly n
// digits, zero-padded, and a NUL (35 bytes at least).  Zero, or a value below
// the last allowed place, gives zero digits with p = 1.  An infinity or a NaN
// gives "Infinity", "QNaN" or "SNaN" with p = 9999.
void decdigits(Decimal128 v, int32_t n, int32_t f, int32_t* p, int32_t* sign, char* buf);

// The fault flags of this thread's decimal status (invalid 1, divide-by-zero
// 4, overflow 8); the whole status word is cleared.
uint32_t decflagsread();

// The decimal fault flags that become DOMAIN ERROR.
constexpr uint32_t DEC_FAULTS = 0x0D;
