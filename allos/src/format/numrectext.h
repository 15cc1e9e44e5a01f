// One number as the text of an edit field, for the window objects and the
// bridges: no blanks, no zeros at the end of the fraction, an ASCII minus.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "memory/pockutil.h"

// The record as a one-element array: element types 1 to 5 (given as a
// float64) become the decimal of the float's shortest digits, 10 a complex
// and 14 a decimal scalar; null for any other type.
W* numrec_toarray(const NumRec* r);

// The record (not complex) written as ⍕ with width 64 and d decimals writes
// it, d being width when that is not -1, else precision; leading blanks and
// trailing "_" dropped, zeros at the end of a fraction (and then the point)
// too when width is -1 or trim is set; "¯" as "-".  At most cap - 1
// characters and a 0 into buf; the length.  DOMAIN ERROR for a character
// beyond 16 bits.
int32_t num_totext(const NumRec* r, char16_t* buf, int32_t cap, int32_t precision, int32_t width, int32_t trim);

// The same, a complex record as its real part, "J" and its imaginary part
// (the empty text when the real part leaves fewer than 2 places).
int32_t numrec_totext(const NumRec* r, char16_t* buf, int32_t cap, int32_t precision, int32_t width,
                      int32_t trim);

// A numeric scalar of types 1 to 5, 10 or 14 with its fraction trimmed; any
// other simple numeric array as the integer of its first element; anything
// else as the empty text.
int32_t num_scalartext(W* array, char16_t* buf, int32_t cap, int32_t precision);
