// Narrowing arrays to the narrowest element type that holds their values.
//
// Results are kept narrow: a float vector of small whole numbers becomes int8
// or boolean, a wchar32 text of Latin letters wchar8, whole decimals integers.
// A one-element or empty array never becomes boolean.  Arrays flagged keep
// type (mapped arrays among them) are never narrowed; the narrowest flag makes
// a second look a test of two bits.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Narrow simple array p in place; 1 when it was converted.  Sets the narrowest
// flag on every array it examines.
int squeeze_array(W* p);

// squeeze_array for an array whose narrowest type e is known.
int squeeze_known(W* p, uint32_t e);

// The narrowest integer type (boolean to int32) for values within [lo, hi].
uint32_t inttype(int64_t lo, int64_t hi);

// The narrowest element type for count elements of type at data.
uint32_t narrowest(uint32_t type, const void* data, UW count);

// Convert the array held in slot (a register slot, protected local or other
// relocated word) to element type d, as far as its values allow: DOMAIN ERROR
// for a nested array, between characters and numbers, and for values that do
// not fit.  The slot may receive a new pocket.
void retype(W* slot, uint32_t d);

// 1 when p carries the narrowest flag although a narrower type would hold its
// values (an int8 array of fewer than 2 elements counts as narrowest).
int squeezable(W* p);

// Bit s of losslesssources[t] is set when every value of type s is a value of type t.
extern const uint16_t losslesssources[NTYPES];
