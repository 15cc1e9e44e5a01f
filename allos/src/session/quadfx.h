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

// A new function fixed from the canonical representation (⎕NR) of the
// function in slot, which does not change; an integer scalar (the faulty
// line) when the text no longer fixes.  An error while fixing is signalled
// again with its number once the registers are as they were.
W fnrefix(W* slot);

// The canonical representation (⎕NR) of the function in slot; an error is
// signalled once the registers are as they were.
W fnrepr(W* slot);
// A new function fixed from the representation in slot (not bound to a
// name); an integer scalar (the faulty line) when it does not fix, 0 when
// fixing stopped with an error.  The registers stay as they were.
W fnfromrepr(W* slot);

// A traditional function whose code is of an older token format gets code
// fixed afresh from its representation (its line marks kept when the line
// count is the same); up-to-date functions and those whose text no longer
// fixes are left alone.
void fnupgrade(W* slot);
