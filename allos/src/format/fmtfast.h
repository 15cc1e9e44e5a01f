// The fast paths of monadic ⍕, format-each, I-beam 25600 and ppdigits.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ⍕ of the simple boolean array in the right-argument register; the result in
// the result register (or through an APL-coded definition, which does not return).
void dispbool();
// ⍕ of the simple 1-byte-integer array of rank 1 or more and count elements
// in the right-argument register.
void dispsmallint(UW count);
// ⍕ of the non-empty simple float64 vector in the right-argument register.
void dispfloats();
// Elements per chunk of format-each for element type t (0: no fast path).
UW fmteachchunk(uint32_t t);
// ⍕¨ of the non-empty simple numeric vector in the right-argument register:
// a vector of character vectors in the result register.
void fmteach();
// 25600⌶: the display texts of the integers ¯128 to 127 (0 to 127 when ⍵ is
// the shared scalar 1), five 1-byte characters a row.
void ibeam25600(int32_t);
// ⎕PP digits of x in [1, 10) in a static 0-ended buffer; *last (when given)
// the position of the last digit that is not "0" (0 when all are).
const char32_t* ppdigits(double x, int32_t* last);
