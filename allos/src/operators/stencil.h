// The stencil operator f⌺g: f applied to every window of the argument (its
// fill description as left argument), the results mixed.  Common operand
// forms on a matrix run as native kernels; everything else runs the operator's
// APL model.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Apply the stencil-derived function in the function register to the right
// register, leaving the result in the result register (or running APL text
// that leaves it there).
void stencilop();

// ---- kernels: matrix ⍵ in the right register, odd window sizes a (rows) and
// b (columns), unit movements.  Each returns 1 with the result in the result
// register, 0 (nothing made) for element types it leaves to the model.

// Operand forms whose result is the windows: form 83 {⊢⍵} (rank-4 result),
// 33 {,⍵} (rank 3), 50 {⊂⍵} (a nested matrix of windows).
int stencilwin(int form, UW a, UW b);

// {+/,⍵}: the sum of each window, in time independent of the window size.
int stencilsum(UW a, UW b);

// {+/,W×⍵} and the compared forms {t cmp +/,W×⍵} (cmp the token code of
// < ≤ = ≥ > ≠, t a numeric scalar), with W an a×b matrix, or with several
// filters (W of rank 3, one result plane per filter) for the forms written
// +/⍪W×⍤2⊢⍵.  Values are read as the caller found them: the caller keeps
// them alive.  cmp 0 is the plain weighted sum.
int weightkernel(UW a, UW b, W weights, W threshold, int cmp, bool filters);

// Bound on the magnitude of n elements of a boolean, 1-, 2- or 4-byte integer
// type; float64 arrays count as 1e12 without being read.
double absbound(uint32_t type, UW n, const void* data);
