// Take and drop (dyadic ↑ and ↓), their core, and the widening of boolean rows.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The handler behind ↑ (op 0) and ↓ (op 1); mode goes to firstfill.
void takedrop(int op, int mode);
void takeprim();   // dyadic ↑
void dropprim();   // dyadic ↓

// takedropcore, working on the positions of a selection reference in the
// right register and handing the reference on as the result; then firstfill.
void takedropsel(int op, uint32_t axes, const UW* counts, uint32_t neg, int noaxis, int mode);

// Take or drop on the array in the right register into the result register.
// Bit i of axes is set when axis i has a count, counts[i] its absolute value
// and bit i of neg when it was negative.  noaxis: 0 the counts came with an
// axis, 1 without (a scalar may then take as many axes as there are counts),
// 2 any array may gain leading axes of length 1.  Returns 1 when the fill item
// holds a class placeholder (for firstfill).
uint8_t takedropcore(int op, uint32_t axes, const UW* counts, uint32_t neg, int noaxis);

// Widen every row of the boolean array in the right register from a to b
// bits (b >= a): the right register receives a new boolean array of the given
// rank and rows x b bits whose pad bits are 0 (its caller writes the shape words).
void padrows(UW rows, UW a, UW b, uint32_t rank);
