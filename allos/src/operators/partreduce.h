// Partitioned enclose along the first axis and partitioned reduction, for a
// boolean left argument: each 1 starts a partition that runs up to the
// element before the next 1 (or to the end); elements before the first 1
// belong to none.
#pragma once

#include "memory/pocket.h"

// ⍺ in the left register, ⍵ in the right.  code 83 (⊢): ⍺⊂⍵ along the
// first axis, the pieces built directly; 31 (≢): the length of every
// partition of a vector ⍵; a scalar function code: f/ of every partition of
// a vector ⍵ without building the partitions.  True with the result in the
// result register (the argument registers are left for the caller); false
// when the caller's general path must answer (⍺ may have become boolean).
// RANK ERROR for ⍺ of rank above 1, LENGTH ERROR when ⍺'s length is not ⍵'s
// first length, DOMAIN ERROR for ⍺ not boolean and for a sum or product
// that overflows.
bool partreduce(W code);
