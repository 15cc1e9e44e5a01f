// The conversion and slice routines of the whole-array runs and the
// reduction core: a whole buffer of one element type converted to a wider
// operand type, and one slice of an array along an axis gathered into a
// contiguous buffer.  Neither allocates.
#pragma once

#include <cstdint>

#include "memory/acc.h"
#include "memory/pocket.h"

// Convert src->count elements from src->cur (a boolean source from the bit
// that src->mask selects) into the entry's target type, contiguously at dst.
// Elements are done from the last to the first, so that a widening may target
// the start of its own source.  Entries toward a type no wider than the
// source do nothing; entries a run never asks for (characters into numbers,
// nested data) are DOMAIN ERROR.
using ConvRoutine = void (*)(void* dst, AccCursor* src);
// With the data at src->cur viewed as a blocks of l × b elements, copy
// elements k × b to k × b + b − 1 of every block, block after block, into a × b
// contiguous elements at dst.
using SliceRoutine = void (*)(void* dst, UW k, UW a, UW l, UW b, AccCursor* src);

// One read-only block: 15 conversion rows (by source type) of 16 entries (by
// target type), then the slice routines by element type.
struct ConvBlock {
    ConvRoutine conv[15][16];
    SliceRoutine slice[16];
};
extern const ConvBlock convblock;
// The conversion row of each source element type.
extern const ConvRoutine* const convrows[15];

inline ConvRoutine convtable(uint32_t source, uint32_t target) { return convrows[source][target]; }
inline SliceRoutine slicetable(uint32_t type) { return convblock.slice[type]; }
