// The outer product of two boolean arrays.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ⍺∘.f⍵ for the boolean arrays in the left and right registers (counts nl
// and nr, both above 1, the result shape in acc_result): boolean rows made by
// bit copies, int8 for + and -.  DOMAIN ERROR for a 1÷0 or 1⍟0 pair (÷ under
// ⎕DIV 1 is ∧).  ○ runs an APL-coded definition and does not return.
void boolouter(int f, UW nl, UW nr);
