// Function inverses: f⍣¯1 and the records of its inverse kinds.
#pragma once

#include "memory/pocket.h"

// Apply the inverse record in the function register (resume 0) or continue
// the one in the inverse frame at the head (resume 1); kind is the record's
// inverse kind: 1 monadic, 2 in the right argument, 3 in the left argument,
// 4 a verification, 5 pair split, 6 pair join, 7 a numeric solution.
void invop(int resume, int kind);
