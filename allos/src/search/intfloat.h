// Index-of between an integer vector and a float64 or narrow integer vector,
// through direct-address tables and, for sparse int32 values, a compact hash
// of 32-bit keys.  ⍺ is in the left register, ⍵ in the right one, and index-of
// has already allocated a result in the result register.  Each routine answers
// 1 when it has replaced that result by its own, 0 (touching nothing) when the
// call is not for it.
#pragma once

#include <cstdint>

// The value range of the integer argument of a float64 / integer pair: the
// range scan of an int16 or int32 side (0 0 when it is empty), the whole
// int8 range for an int8 side.
void intrange(int32_t* min, int32_t* max);
// ⍺ int32, ⍵ int8 or int16: one table over every value of ⍵'s type.
int int32indexof();
// One side float64, the other an integer type with values in min … max: a
// table over that range.
int floatintdense(int32_t min, int32_t max);
// One side float64, the other int32 with a wide range: open addressing.
int floatintsparse(int32_t min, int32_t max);
