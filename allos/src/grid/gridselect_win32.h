// The Grid's selection on the window side: the window record kept in the
// grid window's store, invalidation of its client area, and the selection
// painted over the cells.
#pragma once

#include <windows.h>

#include <cstdint>

#include "session/selrec.h"

// Fill the selection services with the grid windows' own.
void gridselect_install();

// The ranges of list (first the grid's first range) that are more than one
// cell and visible painted into dc, clipped to the cell area less the lines
// locked away from their place: inverted under GridInvertSelection, else
// shaded with the selection colour at grid_selalpha.
void grid_paintselection(int32_t n, const SelectionRecord* list, HDC dc);
// Rectangle r (within the client area grown by the border width plus 1)
// blended with the selection colour at alpha; with a list, the border
// drawn first (grid_selborder) and what lies inside it shaded.
void grid_shadesel(int32_t n, HDC dc, const SelectionRecord* list, RECT* r, int32_t alpha);
// The border of a one-range selection inverted along the inside of r with
// SelectionBorderWidth, r shrunk past it; several ranges get no border, r
// only shrinks by one pixel.
void grid_selborder(int32_t n, HDC dc, const SelectionRecord* list, RECT* r);
