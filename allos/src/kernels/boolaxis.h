// Reductions of boolean arrays along any axis on packed words.
#pragma once

#include "memory/pocket.h"

// f/ along axis of the boolean right register, seen as A blocks of n rows
// of T bits (n > 1), for the scalar function code: + and - give integers (the
// type by n), the boolean-valued functions booleans.  The result (the shape
// without the axis) goes to the result register; false, with nothing
// changed, for ÷ ⍟ ○ and the codes that are not scalar functions.
bool boolreduce(W code, UW axis, UW A, UW n, UW T);

// f/ of the n bits from bit position s of the words at x for the truth table
// f (an and-like function or ≠ =): 0 or 1.
int boolrowvalue(uint32_t f, const uint64_t* x, UW s, UW n);

// ⊣/ (first) or ⊢/ of the rows rows of n ≥ 1 bits of the boolean right
// register: the first or last element of every row into the boolean result
// that the caller allocated in the result register.
void boolpickrows(UW n, UW rows, bool first);
