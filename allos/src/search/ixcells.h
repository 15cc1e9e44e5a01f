// Index-of on major cells compared as byte strings, and on the rows of nested
// matrices whose items are simple scalars or vectors; the I-beams that show
// their tables.  The kernels answer 1 when they made the result and 0, with
// nothing changed, when the call is not for them.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The largest counts that the narrow layouts of the cell, row and
// inverted-table searches take: int32 results and table positions (⎕IO +
// items up to 2^31-1) and 4-byte hash slots (items up to 2^32-2, the empty
// slot holding the item count or all ones); beyond, float64 results and
// 8-byte slots.  Tests lower them to reach the wide layouts with small
// arrays.
struct IxLayout {
    UW int32max;
    UW slot32max;
};
extern IxLayout ixlayout;

// ⍺⍳⍵ on cells of one simple type (characters, 1-, 2- and 4-byte integers,
// whole-byte boolean cells) into the index result already allocated.
int ix_iotacells();
// ⍺⍳⍵ on the rows of two nested matrices (mode 2 forces the byte hash): an
// int32 vector into the result register.
int ix_iotarows(int mode);

// The I-beams: the hash table of the left argument's cells (rows), entered
// only when both registers hold the same array; the column analysis of two
// nested matrices.
void ix_tablecells(int mode);
void ix_tablerows(int mode);
void ix_rowinfo();

// Element conversion of the row and inverted-table searches: element i of
// type from (a character, integer or float64 type) widened to type to of
// the same class, its value in the low bytes of the word.
uint64_t itix_cvt(uint32_t from, uint32_t to, const void* data, UW i);

// I-beams 9170 to 9172 (cell tables), 9174 (4-byte key tables), 9180 to
// 9185 (row index-of and row tables) and 9186 (column analysis).
void ixbeam(int32_t number);
