// Text values of GUI properties beyond their 16-bit form (format/textproc):
// the checks of the text-bearing and the selection properties, text vectors,
// single items of a text value, a cell of a matrix as text, and lists of
// strings read from a window made into arrays.  A text value is a character
// scalar, vector or matrix, or a vector of character arrays.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- checks: they signal RANK, LENGTH or DOMAIN ERROR before anything is stored ------------------

// A text value whose arrays have rank at most maxrank, its items (of a nested
// value, which needs maxrank 2 or more) checked with itemrank and their own
// items with rank 1.  True, or signals.
bool guitext_check(W* a, uint32_t maxrank, uint32_t itemrank);

// A count limit that limits nothing.
constexpr UW ANYCOUNT = ~UW(0);

// The check of Caption, Text and Items: a text value of rank at most maxrank
// (a nested one of at most maxitems items).  True when the value is not a
// character matrix (a scalar, a vector or a nested vector); false for a
// matrix and for no value.
bool guitext_checkarg(W* a, uint32_t maxrank, UW maxitems);

// A list of texts: a simple value (of rank at most 2 when characters, 1
// otherwise) gives its rank; a nested one, whose items must be character
// arrays of rank at most 1, its item count.
UW textlistchk(W* a);

// A selection pair: no value, or a vector of two numbers; two pairs only for
// the Multi style (code 5).
void seltextchk(W* a, int style);

// SelItems of an item list: each element 0 or 1.
void selboolchk(W* a);

// SelItems for a class: an item list's marks are boolean and as many as the
// Items given in the same call (items, null for none), or else as the
// control's items (ctlcount, -1 without a control); a TreeView's and a
// ListView's marks are boolean, any number of them; a Grid's is two pairs of
// numbers.  A scalar, and a value empty along its first axis, pass.
void selitemschk(W* sel, int cls, W* items, int64_t ctlcount);

// ---- conversions ---------------------------------------------------------------------------------

// The layouts of text read back from a window (the forms of splitlines16).
enum TextLayout : int {
    TL_LINES = 0,    // a vector of lines
    TL_VECTOR = 1,   // one vector, line ends kept
    TL_MATRIX = 2,   // a matrix, short lines padded with blanks
    TL_SCALAR1 = 3,  // one vector, a single character as a scalar
};

// A new 2-byte character vector, never narrowed, holding the 16-bit form of
// text value a with its terminating 0 as the last element; *len the units
// before that 0.
W* guitextvector(W* a, UW* len);

// Item n of a text value, without allocating: its characters, their count
// and element type; null when there is no such item.  A scalar or vector is
// every item, a matrix's item n its row n, a nested value's its item n (its
// first row when that is a matrix).
const void* textitem(W* a, UW n, UW* count, uint32_t* type);
// Item n in 16-bit form into buf (at most cap units, no 0 after it): its length.
UW textitem16(W* a, UW n, char16_t* buf, UW cap);
// Item n as 0-ended 16-bit text in a buffer of 256 units that the next call
// reuses (at most 255 units; empty for no item).
const char16_t* textitemw(W* a, UW n);
// The items of a text value: 1 for a scalar or vector, a matrix's rows, a
// nested value's items, 0 for no value.
UW textitemcount(W* a);

// Whether value a (a character array of rank at most 1, or one number) was
// written whole into buf (cap + 1 units, always 0-ended).
bool valueastext(W* a, char16_t* buf, UW cap);
// Element [row;col] of a matrix as text in a buffer of 1024 units that the
// next call reuses: characters copied, a number in the print precision;
// empty for anything else and for a place outside the matrix.
const char16_t* cellastext(W* m, UW row, UW col);

// One more than the line feeds among the n units of text.
UW linecount(const char16_t* text, UW n);

