// The index generator (monadic ⍳), interval index (dyadic ⍸) and the counting
// step of interval index (I-beam 5200).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The ⍳⍬ mode: 0 gives ⎕IO, 1 the enclosed empty vector, 2 DOMAIN ERROR.
extern int iotamode;
// Read the mode from the setting QUOREL_5977 (absent, unparsable or above 2: 1).
void iota_init();

void iota();
// I-beam 5977: ⍵ (one element, 0 to 2) becomes the ⍳⍬ mode; the previous mode.
void ibeam5977();
void intervalindex();
// The count-table path of interval index for integer vectors; 1 when it left
// the result in the result register.
uint8_t intervalsmall();
// Whether the n elements at d (int8, int16, int32 or float64) are in
// non-decreasing order, compared exactly.
bool intervalsorted(const void* d, uint32_t t, UW n);
// ⍺ 5200⌶ g: for each index of g past ⍺'s cells, how many of ⍺'s cells precede it.
void ibeam5200();

// io, io+1, ... for n > 0 elements, in the narrowest integer type that holds
// n-1+io (float64 beyond 32 bits).
W* iotavector(UW n, int io);
