// Searches of 1- and 2-byte items (int8 and int16 numbers, or 1- and 2-byte
// characters, on both sides) through tables indexed by the item's value:
// no hashing and no comparison of items.  The table argument is in the left
// register, the lookup argument in the right one, and the entry has already
// allocated the result in the result register.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Index-of: each slot of a table over every item value holds the answer.
// nofill: leave the table unfilled and accept a slot only when it names a
// table position that holds the value (cheaper than filling 65536 slots for
// a short lookup argument).
void narrowindexof(int origin, int nofill);
// Membership and the set functions through a table of the values present in
// the table argument: 0, with nothing done, when the pair is not a narrow
// pair or the lookup argument has 16 items or fewer (the short-list scan's).
int narrowmember();
// Intersection, union and without: the lookup items present (intersection)
// or absent (union, without) appended to the srch.resultcount items of the
// result already written, in the result's type.
int narrowappend(bool present);
// Unique of a vector of 1- or 2-byte items (more than 8 of 2 bytes) in the
// right register, into the result register: 0, with nothing done, otherwise.
int narrowunique();

// Index-of on major cells (the arrays in both registers of one element type,
// the result allocated): cells of 4 bytes through the 4-byte key kernels,
// cells of 1 or 2 bytes through a table over every key; 0, with nothing done,
// for other cells and for calls that keep a table on a bound function.
int cellsbykey(UW D, UW N);
