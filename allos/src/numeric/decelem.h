// Elementary functions of 128-bit decimal floats: Taylor series where they
// converge at once, hyperbolic CORDIC on 128-bit fixed point elsewhere.  Each
// takes and returns values; a domain error gives a quiet NaN with errno set to
// ERANGE (EDOM for the negative radicand of a square root), overflow an
// infinity with the library's status flag.  Nothing here raises an APL error
// or keeps state, so the parallel workers may call every function.
#pragma once

#include "numeric/decconv.h"

// A fixed-point number: the value times 10^37, magnitudes below about 17.
using Fixed37 = __int128;

// The working registers of one CORDIC evaluation.
struct Cordic {
    Fixed37 x, y, z;
};

// |v| × 10^37 truncated, with v's sign; fixtodec rounds back to 34 digits.
Fixed37 dectofix(Decimal128 v);
Decimal128 fixtodec(Fixed37 f);

// e^f for |f| up to ln10/2; rotation (x, y ← cosh z, sinh z); vectoring
// (z ← z + atanh(y ÷ x), y driven to 0).
Fixed37 cordic_exp(Fixed37 f);
void cordic_rotate(Cordic& c);
void cordic_vector(Cordic& c);

Decimal128 decexpseries(Decimal128 x);
Decimal128 declog1pseries(Decimal128 u);

Decimal128 decexp(Decimal128 x);
Decimal128 declog(Decimal128 x);
// x^y as e^(y × ln x); 0^y is 0 (+∞ for a negative y).
Decimal128 decpowlog(Decimal128 x, Decimal128 y);

Decimal128 decsin(Decimal128 x);
Decimal128 deccos(Decimal128 x);
Decimal128 dectan(Decimal128 x);
Decimal128 decasin(Decimal128 x);
Decimal128 decacos(Decimal128 x);
Decimal128 decatan(Decimal128 x);
Decimal128 decsinh(Decimal128 x);
Decimal128 deccosh(Decimal128 x);
Decimal128 dectanh(Decimal128 x);
Decimal128 decasinh(Decimal128 x);
Decimal128 decacosh(Decimal128 x);
Decimal128 decatanh(Decimal128 x);
// √(a² + b²) for a, b ≥ 0, without overflow in the squares.
Decimal128 dechypot(Decimal128 a, Decimal128 b);
