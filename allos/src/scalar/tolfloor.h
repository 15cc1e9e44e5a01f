// Tolerant floor and ceiling of one float64 or decimal128 value: a value
// within the tolerance t (relative, and absolute below 1) of the integer above
// (below) it floors (ceils) to that integer.
#pragma once

#include "numeric/bid.h"

double tolfloor_dbl(double x, double t);
double tolceil_dbl(double x, double t);
void tolfloor_dec(BID_UINT128* out, BID_UINT128 x, BID_UINT128 t);
void tolceil_dec(BID_UINT128* out, BID_UINT128 x, BID_UINT128 t);
