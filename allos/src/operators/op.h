// Services that operators and primitives share, and the one entry through
// which every derived function is applied.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Read the axis register as axis numbers less ⎕IO into out (room for 15)
// and release it; the count.  RANK ERROR above rank 1 or for an axis not
// below limit, LENGTH ERROR for more than 15 axes, all "Invalid axis".
int axislist(int32_t* out, uint32_t limit);

// A derived-function record (count 1) with operator word code and both
// operand slots empty; the caller stores the operands with their references.
W* mkderived(W code);

// Apply the derived function in the function register to the argument
// registers (resume 0), leaving the result in the result register.  code is
// its operator word.  Resumption (resume 1) comes with the operators that run
// defined operands.
void opapply(int resume, W code);
