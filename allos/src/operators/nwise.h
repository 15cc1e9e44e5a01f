// N-wise reduction: ⍺ f/ ⍵ reduces every window of |⍺| cells along the axis.
#pragma once

#include "memory/pocket.h"

// ⍺ f/ ⍵ (token 64) or ⍺ f⌿ ⍵ (65) with the derived function in the function
// register and the zero-based axis: the result in the result register, the
// registers released.  resume 1 goes on after the operand returned to the
// n-wise frame at the head (the accumulator in the result register).
void opnwise(int resume, W token, int axis);

// The slot count that marks the n-wise frame among the frames of tokens 64
// and 65.
constexpr W NWISE_SLOTS = 5;
