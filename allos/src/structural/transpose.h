// Transpose (⍉ in both valences) and the general axis permutation behind it.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The ⍉ handler: ⍺ (when present) gives each axis of ⍵ its result axis.
void transpose();

// Permute the array in the right-argument register: axis i goes to result
// axis axes[i] (origin 0); several axes to one result axis run along their
// diagonal.  The caller has checked the vector (one entry per axis, each
// below the rank); it is used as scratch.  The result goes to the result
// register; the right-argument register keeps its array unless the result was
// made in its storage, in which case it is emptied.  RANK ERROR when the
// result axes used leave a gap.
void transposeaxes(uint32_t* axes);

// Reverse all r axes of the array in the right-argument register.
void transposerev(uint32_t r);

// Helpers of the permutation primitives.
// An unshared array that is not a mapped simple array: a permutation may be
// written into its own storage.
bool reusable(W* p);
// The right-argument register's pocket moves to the result register.
void handover();
// A new array in the result register: the right argument's element type, the
// given rank, shape and count, and the narrowest flag of the kind word flag.
W* newresult(uint32_t rank, const UW* shape, UW count, uint32_t flag);
// Every item of a nested array gains a reference (the items are now held by
// the argument and the result).
void addrefitems(W* p);
// Clear the bits of a boolean array's last word after its last element.
void clearpadbits(W* p);
