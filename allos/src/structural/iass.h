// Indexed, selective and path stores through a selection reference.
#pragma once

#include "memory/pocket.h"

// LENGTH ERROR unless the shapes of positions and value agree once every
// axis of length 1 is removed from both.
void iassconform(W* positions, W* value);
// Complete the selection reference in the left register before the store:
// a pick path with no positions becomes one path whose end takes V as one
// item (the reference's enclose flag), positions within a picked item become
// paths; SYNTAX ERROR when the target is no variable.
void selassifinish();
// Store the right register at the simple positions in register 7 into the
// array in register 6 (allowed: the holders that do not count against
// writing in place).  The updated array is left in register 6.
void iassstore(UW allowed);
// The same for a nested positions array: each item a path of ravel
// positions, level by level.
void iassnested(UW allowed);
// A[I]←V, (sel A)←V, (I⊃A)←V: the selection reference in the left register
// takes the right register's value; the name gets the updated array, the
// right register holds V again and the left register is emptied.
void iassign();
// A[i]←V at its simplest, written in place: variable node holding a simple
// vector that nothing else holds, index one simple whole scalar in range, V
// (in vslot) one simple scalar that the vector's type holds as it is.  True
// when stored; false, with nothing changed, for anything else (the general
// store then runs and reports what is wrong).
bool iassone(W* node, W index, W* vslot);
