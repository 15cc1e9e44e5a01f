// Element routines on complex numbers (two float64, the real part first).
// None allocates; every failure is DOMAIN ERROR from `z`.
#pragma once

struct Cmpx {
    double re, im;
};

// True when a equals b within the comparison tolerance ct (0: exactly).
// DOMAIN ERROR when a modulus overflows.
bool cmpxeq(const double* a, const double* b, double ct);

// x ÷ y; a zero divisor gives 0 when div is 1, else 1 for a zero dividend and
// DOMAIN ERROR for any other.
Cmpx cmpxdiv(Cmpx x, Cmpx y, int div);
// z ÷ |z| (0 for 0), scaled so that no square overflows.
Cmpx cmpxdir(Cmpx z);
// Principal branch of the natural logarithm; DOMAIN ERROR for 0.
Cmpx cmpxlog(Cmpx z);
Cmpx cmpxexp(Cmpx z);
// z to the power w: exact for integer and half-integer real exponents.
Cmpx cmpxpow(Cmpx z, Cmpx w);
Cmpx cmpxsqrt(Cmpx z);
// Tolerant floor of one part (an integral float64).
double tfloorpart(double x, double ct);
// Tolerant floor of a complex number: each part floored, then the one with
// the larger fraction raised when the fractions sum to 1 or more.
Cmpx cmpxfloor(Cmpx z, double ct);
// a|b: b less a times the complex floor of b÷a; b when a is 0.
Cmpx cmpxres(Cmpx a, Cmpx b, double ct);
// Greatest common divisor of |a| and |b|.
double gcdreal(double a, double b);
// Gaussian-integer greatest common divisor (parts integral), normalised to
// the first quadrant; ct is the comparison tolerance for the residues.
Cmpx cmpxgcdint(Cmpx a, Cmpx b, double ct);
// ⍺○⍵ for a complex ⍵: the left element must be real and near an integer from
// ¯12 to 12; every function on its principal branch.
Cmpx cmpxcirc(Cmpx k, Cmpx z);
