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

// Join count rows of a bits from A and b bits from B into rows of a + b
// bits at out (all from bit 0); 0 when the widths do not allow it (a + b
// above 64, or groups that one word cannot gather).  out is written in whole
// 64-bit words, its bits past the last row cleared.
int bitcat(uint8_t* out, const uint8_t* A, const uint8_t* B, UW count, unsigned a, unsigned b);

// Open c on the array in slot at its first element, for the moves.
void openstart(AccCursor* c, W* slot);
// Allocate the result register's array of (type, rank, shape, count) and
// open acc_result at its first element.
void newresult(uint32_t type, uint32_t rank, const UW* shape, UW count);
