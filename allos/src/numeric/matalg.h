// Matrix inverse and matrix divide.
#pragma once

#include "memory/pocket.h"

// v as a matrix of rows × cols (a scalar 1 × 1, a vector one column);
// DOMAIN ERROR (darith line dline) when not a simple numeric array, RANK
// ERROR (line rline) above rank 2.
W* matrixview(W v, UW* rows, UW* cols, int dline, int rline);

// ⌹⍵ (the left register empty) and ⍺⌹⍵: X with ⍵+.×X = ⍺ (or the identity)
// for a square ⍵, the least-squares solution when ⍵ has more rows than
// columns; float64, complex when either argument is, decimal128 under
// ⎕FR 1287, not narrowed.  DOMAIN ERROR for a singular ⍵.
void domino();
