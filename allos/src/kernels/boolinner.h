// The inner product of two boolean arrays.
#pragma once

#include "memory/pocket.h"

// ⍺ f.g ⍵ for the boolean arrays in the left and right registers: n rows of
// ⍺, inner length k, m columns of ⍵, f and g scalar function codes, the
// result's rank and shape in acc_result (not empty).  False when the pair is
// not handled (nothing changed); the pairs that reduce to an outer product of
// reductions run an APL-coded definition and do not return.
bool boolinner(int f, int g, UW n, UW k, UW m);
