// Dragging a selected block of Grid cells by its border: where the moving
// block goes as the pointer passes over cells, and what the drop does (a
// copy with Ctrl alone, else a move).  The tracking itself (the mouse
// capture, the outline, the nested message loop) is the window side's.
#pragma once

#include <cstdint>

#include "grid/gridclip.h"

// One block drag: the block dragged, the moving copy, and the last cell
// under the pointer (real indices).
struct GridBlockDrag {
    GridBlock source, moving;
    int64_t lastcol, lastrow;
};

// Block b kept inside grid n at its full size (moved back from past the
// last column or row, not before the first): false when it is empty.
bool grid_clamprange(int32_t n, GridBlock* b);
// A drag of block b begun on cell (c, r).
GridBlockDrag grid_dragbegin(const GridBlock& b, int64_t c, int64_t r);
// The pointer is over cell (c, r): the moving block follows it by the
// difference from the last cell, column by column unless c is a locked
// column, row by row unless r is a locked row, and is kept inside the grid.
// Whether the pointer's cell differed from the last one.
bool grid_dragto(int32_t n, GridBlockDrag* d, int64_t c, int64_t r);
// The drop with shift state shift (1 Shift, 2 Ctrl, 4 Alt): GridDropSel is
// posted with the dragged cells; with nothing queued, Ctrl alone copies them
// to the moving block, anything else moves them, each with an undo record.
// 0, or the error code of the paste or move.
int grid_dropsel(int32_t n, const GridBlockDrag* d, int32_t shift);
