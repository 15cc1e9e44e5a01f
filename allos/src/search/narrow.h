// Searches of 1- and 2-byte items (int8 and int16 numbers, or 1- and 2-byte
// characters, on both sides) through tables indexed by the item's value:
// no hashing and no comparison of items.  The table argument is in the left
// register, the lookup argument in the right one, and the entry has already
// allocated the result in the result register.
#pragma once

#include <cstdint>

// Index-of: each slot of a table over every item value holds the answer.
// nofill: leave the table unfilled and accept a slot only when it names a
// table position that holds the value (cheaper than filling 65536 slots for
// a short lookup argument).
void narrowindexof(int origin, int nofill);
// Membership and intersection through a table of the values present in the
// table argument: 0, with nothing done, when the pair is not a narrow pair
// or the lookup argument has 16 items or fewer (the short-list scan's).
int narrowmember();
int narrowintersect();
