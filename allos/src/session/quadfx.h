// Fixing a defined function from its text: the three character forms of a
// definition (a vector of lines, a matrix of rows, the del-numbered text of
// ⎕VR) scanned line by line and fixed.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Fix the definition in the right-argument register (which stays there).
// The result register receives the new function (not yet bound to a name),
// or an integer scalar: ⎕IO plus the index of the first faulty line (⎕IO-1
// for a del-numbered text whose layout is wrong).  NONCE ERROR for a
// function record, RANK ERROR for a nested array that is not a vector or a
// simple array of rank 0 or above 2, DOMAIN ERROR for a matrix that is not
// of characters and any other argument.  state: the scan state of the
// first line.
void Quadfx(uint64_t state);
