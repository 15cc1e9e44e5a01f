// Which part of a Grid window lies under a point: a cell, a title strip or
// the corner, a border that can be dragged to resize a line, the border of
// the selected block.  Points are client pixels of the grid's window.
#pragma once

#include <cstdint>

#include "grid/gridmodel.h"
#include "guiobj/coords.h"

// The real cell under (x, y): column -1 over the row-title strip, row -1
// over the column-title strip; past the last column or row their counts.
// True when the column and the row lie before those counts (over a title
// and the corner too).
bool grid_cellfrompoint(int32_t n, int32_t x, int32_t y, int64_t* c, int64_t* r);
// The same counting across lines outside the view too: left of the left
// column and above the top row backwards; a line outside Values is -1.
void grid_cellnearpoint(int32_t n, int32_t x, int32_t y, int64_t* c, int64_t* r);
// Whether a press on real cell (c, r) counts as one on a title: a title
// itself, or a cell that cannot be entered in a locked column or row.
bool grid_titlelike(int32_t n, int64_t c, int64_t r);
// The innermost title entry over real line line (cols: a column); the
// line itself without title depths, -1 for -1.
int64_t grid_titleunder(int32_t n, int64_t line, bool cols);
// Whether (x, y) lies on the edge (3 pixels in) of the one selected block
// whose visible rectangle is block (null: no single block selected).
bool grid_movehit(int32_t n, int32_t x, int32_t y, const PixRect* block);

// ---- mouse input ----------------------------------------------------------------------------------
// Cell mouse events and the window messages they come of.
enum GridMouseMsg : uint32_t { GMM_MOVE = 0x200, GMM_LDOWN = 0x201, GMM_LUP = 0x202, GMM_LDBLCLK = 0x203 };
// Key flags of the messages.
constexpr uint32_t GMK_SHIFT = 4, GMK_CONTROL = 8, GMK_ALT = 0x100;
// Post cell mouse event event for message msg with key flags keys at
// client point (x, y), then run the default handling unless the event was
// queued: 0 when the handling is left to the callback.  The event's
// arguments: shift state x 65536 + message, y x 65536 + x (16 bits each),
// the title index under the point (-1 for none), and the real cell
// under it, its row in the high and its column in the low 32 bits (-1
// over a title strip).
int grid_mouseevent(int32_t n, int event, uint32_t msg, uint32_t keys, int32_t x, int32_t y);
// The default handling of mouse message msg over real cell (c, r), onvalues
// set when the cell lies inside Values: a press on a cell asks to make it
// current (a click, with Ctrl extending a multiple selection); a
// double-click on the current cell enters InCell editing.  1.
int grid_mousepress(int32_t n, uint32_t msg, uint32_t keys, bool onvalues, int64_t c, int64_t r);
