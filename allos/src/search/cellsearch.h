// Index-of on major cells (⍺⍳⍵ with ⍺ of rank 2 or more).
#pragma once

#include "memory/pocket.h"

// ⍺ in the left register, ⍵ in the right one, the result into the result
// register.  entry is 0 from index-of, 1 from the rows idiom.
void cellsearch(int entry);

// A hashed matrix's kept cell table after rows were appended in place from
// row n0 on: 1 with the new rows entered, 0 when it cannot take them.
int cellsappend(W* table, W* array, UW n0);
// The same table before the rows from n1 on are dropped in place: their
// entries removed.  0 when it is not a table of the matrix's own type.
int cellstruncate(W* table, W* array, UW n1);
