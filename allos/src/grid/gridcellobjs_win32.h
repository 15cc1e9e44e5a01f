// The window side of a grid's drawn children and of its editors' input:
// the children's passes over the cells and the clip that keeps cell
// painting off the children drawn on top; the grid a cell editor's wheel
// goes to.
#pragma once

#include <windows.h>

#include <cstdint>

// Grid n's drawn children that are drawn on top of the cells (OnTop 2),
// Visible, with points, and meeting the visible cells (within update when
// given): each one's hit region made when it has none and taken out of
// dc's clip region, so that painting the cells leaves them alone.  The
// number taken out.
int32_t grid_clipcellobjs(int32_t n, HDC dc, const RECT* update);
// Grid n's drawn children of OnTop level pass within the visible cells
// that meet update, drawn into dc.
void grid_paintcellobjs(int32_t n, HDC dc, const RECT* update, int pass);
// The grid that takes the wheel (and keys) of editor object e: the grid
// that owns it (not for a grid itself) when no combo box is dropped down
// and e is a Button, a Label or a single-line Edit; for any other editor,
// or while a combo box's list is down, only when that grid is not in
// InCell mode.  0 otherwise.
int32_t grid_editorgrid(int32_t e);
