// +.× in typed kernels: one call over the whole product with a chosen
// accumulator type.
#pragma once

#include "memory/pocket.h"

// ⍺+.×⍵ for the squeezed arrays in the left and right registers: len rows of
// ⍺, inner length n, c columns of ⍵, the result's rank and shape in
// acc_result.  A boolean side is first made int8 in its register.  False
// (nothing else changed) for non-numeric or boolean pairs, a side with one
// element, an empty row or column count, and pairs without a kernel.
bool plustimes(UW len, UW n, UW c);
