// Text values: the character arrays that stand for a text handed to the system
// as 16-bit text.  A text value is a character scalar or vector (one line), a
// character matrix (one line per row, trailing blanks kept) or a nested vector
// or scalar of character arrays (one line per item, each read in ravel order).
// Its 16-bit form is the lines joined by CR LF, no line end after the last
// one, then a 0 unit; a value without characters is the lone 0.
#pragma once

#include "memory/pocket.h"

// The units the 16-bit form of text value a may need: the units of all its
// characters (a 4-byte character counted as two), 2 for each line end between
// lines, and 1 for the terminator; 0 when it holds no characters.  *rows: the
// rows of a matrix (of a higher rank, the cells of its last axis), 1 for a
// scalar or vector, the items of a nested array; *rowlen: the columns of a
// matrix, the length of a vector, 1 for a scalar, 0 for a nested array.  A
// null array gives 0 with 0 rows of length 0.
UW pocktextlen(W* a, UW* rows, UW* rowlen);

// Write the 16-bit form of text value a into buf, which holds cap + 1 units:
// at most cap units, then always a 0.  A line that does not fit is cut (never
// inside a surrogate pair); when one unit is left after a line, or fewer than
// two where a line end is due, the text ends there.  The units written, the 0
// not counted.  DOMAIN ERROR for a line that is not characters.
UW pocktotext(W* a, char16_t* buf, UW cap);
