// Scans of boolean arrays on packed words.
#pragma once

#include "memory/pocket.h"

// f\ of the boolean right register along an axis, for the scalar function
// code: n elements, T the product of the axes after the scan axis, B the axis
// length times T.  False when not handled (nothing changed); else the result
// (boolean, or an integer type for +) is in the result register.
bool boolscan(W code, UW n, UW T, UW B);

// Prefix XOR over n packed bits in place: bit i becomes the parity of bits 0..i.
void boolprefixxor(uint64_t* w, UW n);
