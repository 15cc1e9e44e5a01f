// The colour tables a ColorButton drops down: DefaultColors, the palette
// (a vector of colours, or a matrix of them laid out as the palette shows
// them), and CustomColors, the colour dialog's own (a vector of at most 16).
// Each colour is a red, green, blue triple of 0 to 255.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr int GP_DEFAULTCOLORS = 24, GP_CUSTOMCOLORS = 25;
constexpr int32_t COLORLIST_MOSTCUSTOM = 16;

// A checked table: its colours and, for a matrix, its rows and columns (0
// for a vector).  An empty table stands for the control's defaults.
struct ColorTable {
    int32_t count, rows, columns;
};
// Checks v as a table (custom: CustomColors).  Not a vector (nor a matrix
// for DefaultColors), or an item that is no vector: RANK ERROR; not nested,
// or an item that is not three simple integers 0 to 255: DOMAIN ERROR; an
// item of another length, or more than 16 custom colours: LENGTH ERROR;
// more rows or columns than a palette holds: LIMIT ERROR.
ColorTable colorlist_check(W* v, bool custom);
// The count and shape of a list already checked, without raising an error
// (for the window code, which an APL error must not jump over).
ColorTable colorlist_shape(W* v);
// The colours of a checked table into out (count words, red in the low byte).
void colorlist_read(W* v, uint32_t* out);
// Where a palette of count colours given as t stands: t's rows and columns,
// or for a vector 4 columns and as many rows as the count needs.
void colorlist_grid(const ColorTable& t, int32_t* rows, int32_t* columns);
// ⎕WG's value of ColorButton n's DefaultColors or CustomColors, read from
// its control: a rows by columns matrix of triples (custom colours one row),
// a vector when the colours do not fill the rows, 0 0⍴⊂0 0 0 without a
// control.
W colorlist_get(int32_t n, bool custom);
