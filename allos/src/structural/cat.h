// Catenate and laminate: dyadic , and ⍪ with and without an axis.
//
// The arguments come in the left and right registers, the axis in the axis
// register; the result is left in the result register.
#pragma once

#include <cstdint>

#include "memory/acc.h"
#include "memory/pocket.h"

void catenate();        // dyadic ,
void catenatefirst();   // dyadic ⍪
// Wrap namespace arguments as items; DOMAIN ERROR for a non-array, SYNTAX
// ERROR for a selection reference on the right of an array.
void catcheck();
// Join along axis (origin 0); laminate 1 inserts a new axis before it.
void catcore(uint32_t axis, int laminate);

// A namespace reference, or a namespace that is a value, in slot becomes a
// one-item nested scalar holding it (the slot's reference moves inside).
void nsasitem(W* slot);

// Open c on the array in slot at its first element, for the moves.
void openstart(AccCursor* c, W* slot);
// Allocate the result register's array of (type, rank, shape, count) and
// open acc_result at its first element.
void newresult(uint32_t type, uint32_t rank, const UW* shape, UW count);
