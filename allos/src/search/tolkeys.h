// Tolerant class keys of major cells: two cells whose items are pairwise
// tolerantly equal always get the same key (cells that are not may share one
// too, so callers verify candidates).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The E cells of type a in the left register (when E is not 0) and the N
// cells of type c in the right register, all of f items, get E+N keys in the
// result register: the key of cell r (table cells first) is the position,
// origin ⎕IO, of the first cell with the same row of column classes.  The
// argument registers are left holding the class matrix.
void tolcellkeys(uint32_t a, UW E, UW f, uint32_t c, UW N);
// Item i of count cells that lie step items apart from data (of element type
// src) as float64 into out; their magnitudes when g is complex.
void tolcolumn(double* out, UW count, UW step, uint32_t g, uint32_t src, const void* data, UW i);
