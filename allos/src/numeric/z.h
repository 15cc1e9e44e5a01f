// Element routines on complex numbers (two float64, the real part first).
#pragma once

// True when a equals b within the comparison tolerance ct (0: exactly).
// DOMAIN ERROR when a modulus overflows.
bool cmpxeq(const double* a, const double* b, double ct);
