// ⊣/ ⊢/ ⊣⌿ ⊢⌿: the first or last cell along an axis, picked, not reduced.
#pragma once

#include "memory/pocket.h"

// The first (first) or last element along axis of every row of the array of
// rank at least 1 in the right register, into the result register (the right
// register keeps the argument).  False, with nothing done, when the axis or
// the result is empty: the reduction's general path gives their errors and
// prototypes.
bool selectends(bool first, UW axis);
