// Indexed, selective and path stores through a selection reference.
#pragma once

#include "memory/pocket.h"

// LENGTH ERROR unless the shapes of positions and value agree once every
// axis of length 1 is removed from both.
void iassconform(W* positions, W* value);
// The same against the shape (rank axes) of a selection that no array holds.
void iassconformshape(uint32_t rank, const UW* shape, W* value);
// Whether an array of type t holds the values of the simple array in vslot
// as they are, characters and numbers apart (the value may be squeezed).
bool iassholds(uint32_t t, W* vslot);
// Complete the selection reference in the left register before the store:
// a pick path with no positions becomes one path whose end takes V as one
// item (the reference's enclose flag), positions within a picked item become
// paths; SYNTAX ERROR when the target is no variable.
void selassifinish();
// The registers of a store: the target array and the positions.
constexpr int REG_STORETARGET = 6, REG_STOREPOSITIONS = 7;
// Store the right register at the simple positions in register 7 into the
// array in register 6 (allowed: the holders that do not count against
// writing in place).  The updated array is left in register 6.
void iassstore(UW allowed);
// The same for a nested positions array: each item a path of ravel
// positions, level by level.
void iassnested(UW allowed);
// The value a store into variable node (holding cur) goes into: an
// externalised value is stored into as the array it stands for, which the
// name then takes.  A nested array of an externalised value's block is first
// copied into the workspace at its top level: a store in place would leave
// references into the heap in the block, where the heap's moves miss them.
// Anything else is cur itself.
W iasstarget(W* node, W cur);
// A[I]←V, (sel A)←V, (I⊃A)←V: the selection reference in the left register
// takes the right register's value; the name gets the updated array, the
// right register holds V again and the left register is emptied.
void iassign();
// The ravel position (0-based) that n simple whole scalar indices select in
// array a of rank n; false for anything else, also an index out of range.
bool iassposition(W* a, const W* index, int n, UW* k);
// Write the simple scalar in vslot at ravel position k (in range) of the
// value of variable node, in place: only when that value is a simple array
// that nothing else holds, and its type holds the scalar as it is.  False,
// with nothing changed, otherwise.
bool iasswrite(W* node, UW k, W* vslot);
// A[I;J...]←V for a simple A of rank n and simple arrays of whole-number
// indices (0 for an elided axis), written in place like iasswrite: V simple,
// of the selection's shape or one element, of a type that A holds as it is,
// every index in range.  False, with nothing changed, for anything else.
bool iassarray(W* node, const W* index, int n, W* vslot);
// For A[I;J...] f←V done in place, the selection of iassarray whose value V
// is one element or of the selection's shape and whose positions are
// distinct (no index array repeats an index): its element count, rank and
// shape; 0 for anything else, also an empty selection.
UW iassgathershape(W* node, const W* index, int n, W v, uint32_t* rank, UW* shape);
// The elements of that selection in ravel order into z, an array of the
// target's type and the selection's shape.
void iassgather(W* node, const W* index, int n, W* z);
// Element k of numeric data d of type t becomes n (whole) or x; false for a
// type that is not numeric.
bool putnumber(void* d, uint32_t t, UW k, bool whole, int64_t n, double x);
// A[i;j...]←V at its simplest, written in place: iassposition then iasswrite.
// False, with nothing changed, for anything else (the general store then runs
// and reports what is wrong).
bool iassone(W* node, const W* index, int n, W* vslot);
