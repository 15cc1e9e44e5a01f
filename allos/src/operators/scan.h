// Scan: f\ and f⍀, element i along the axis being f/ of the first i+1.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Apply the scan derived function in the function register (operator word
// token, 66 for \ and 67 for ⍀) to the right register; axis is origin 0, or
// -1 to take the bracket axis from the axis register (the last axis for \,
// the first for ⍀ without one).  resume 1 goes on with the loop of the scan
// frame on top of the state indicator after an operand returned.
void opscan(int resume, W token, int axis);

// No element of count elements of type at data is zero (a complex number
// counts as zero when either part is).  DOMAIN ERROR for non-numeric types.
bool nozeros(uint32_t type, UW count, const void* data);
