// The drawn children of a grid (Rect, Poly, Text, Image, ... placed over its
// cells, often in Cell coordinates): what they keep of their last measuring
// is dropped when the cells' layout changes.
#pragma once

#include <cstdint>

// After a change of grid n's cell sizes or lines: every drawn child's hit
// region and cached device values released, so that it is measured again
// (a Static child passes this on to its own drawn children).  The number
// of children that are Visible.
int32_t grid_resetcellobjs(int32_t n);
