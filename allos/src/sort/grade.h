// Grade up and down (⍋ ⍒), monadic, dyadic and bound; the grading service
// of the rest of the system (gradecells); the direct sort of cells.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "search/hashtab.h"

// +1 for ascending, -1 for descending: set by every caller of gradecells
// immediately before the call.
extern int32_t gradedir;

void gradeup();         // monadic ⍋
void gradedown();       // monadic ⍒
void collgradeup();     // dyadic ⍋
void collgradedown();   // dyadic ⍒

// The grade of the major cells of the array in the right register, in the
// direction gradedir and origin ⎕IO, into the result register.  The left
// register must be empty when a boolean array is graded (a padded copy of
// the argument passes through the registers).
void gradecells();
// An int64 grade in the result register becomes int32 (float64 beyond
// gradeint32max indices), its tail given back; one of at most 32,767
// indices is squeezed.
void gradefinish();
// The most indices an int32 grade holds: 2^31-1, lowered by tests to reach
// the float64 grades of larger arrays with small ones.
extern UW gradeint32max;
// The int64 array z (its count word set) becomes int32, its tail given
// back, or float64 in place.
void int64narrow(W* z, bool int32);
// An int64 vector 0 1 ... len-1 in the result register: len is the number of
// major cells of the right argument, or its element count when whole is set.
void gradeiota(int whole);
// The identity vector in the result register permuted into the grade
// (origin 0) of the right argument's major cells in direction gradedir.
void gradegeneral();

// The collating grade X⍋Y (X left, Y right) in direction gradedir.
void collgrade();
// X∘⍋ (direction 1) or X∘⍒ (-1) with X in the left register, for the
// derived-function record rec (X its word 3): the first application rewrites
// the operator word 4 to 305 or 306 and keeps a collation table in word 5.
void boundgrade(W* rec, int direction);

// The right argument's major cells sorted in the direction given, into the
// result register: 1, or 0 without touching the registers when the cells
// are not 1, 2, 4 or 8 bytes (or single bits) long.
int sortcells(int direction);
