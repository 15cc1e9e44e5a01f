// Matrix inverse and matrix divide.
#pragma once

// ⌹⍵ (the left register empty) and ⍺⌹⍵: X with ⍵+.×X = ⍺ (or the identity)
// for a square ⍵, the least-squares solution when ⍵ has more rows than
// columns; float64, complex when either argument is, decimal128 under
// ⎕FR 1287, not narrowed.  DOMAIN ERROR for a singular ⍵.
void domino();
