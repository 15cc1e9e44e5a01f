// Factorial, gamma and binomial of float64, complex and decimal numbers.
//
// !x is Γ(x + 1) for every x that is not a negative integer; a!b is the
// binomial coefficient extended through the gamma function, with fixed
// values at its poles.  Every failure is DOMAIN ERROR (object
// `factor_template`).
#pragma once

#include "memory/pocket.h"
#include "numeric/decconv.h"
#include "numeric/z.h"

double fact_f(double x);
Cmpx fact_z(Cmpx x);
Decimal128 fact_d(Decimal128 x);

double binom_f(double a, double b);
Cmpx binom_z(Cmpx a, Cmpx b);
Decimal128 binom_d(Decimal128 a, Decimal128 b);

// Γ(x), for the tests of the reduction onto [0.5, 1.5].
double gamma_f(double x);
Cmpx gamma_z(Cmpx x);

// n float64 binomials: each left and right element read as float64 from the
// left and right cursors, the result appended at the result cursor.
void binom_fetchloop(UW n);
