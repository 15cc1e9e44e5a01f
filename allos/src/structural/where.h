// Where: the positions of the ones of a boolean mask (monadic ⍸), and the
// fused b/⍳n.
#pragma once

#include "memory/pocket.h"

// The ascending vector of origin + i for every 1 at ravel position i of the
// simple boolean array in the left register, in the narrowest integer type
// that holds the largest index (float64 beyond 32 bits); into the result
// register.  The left register keeps its array.
void wherebool(UW origin);

// b/⍳n for the boolean scalar or vector b in the left register, in ⎕IO:
// LENGTH ERROR when b has length other than 1 and n.
void compressiota(UW n);

// ⍸ of the array in the right register (converted to boolean: DOMAIN ERROR
// for other values): for a vector the positions of its ones, for a higher
// rank one index vector per 1 in ravel order.
void wheremask();
