// A Grid's tree of rows and its sorted columns: branches expanded and
// collapsed (by the glyph in a row title, through Expanding and Retracting,
// or to one depth for every row) and the sort glyph of a column.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The side of the tree glyphs drawn in row titles, in pixels.
constexpr int32_t GRID_TREEGLYPH = 9;

// Grid n's row depths and collapsed-ancestor counters, both 8-bit, until
// the next allocation; all null without a tree.
struct GridTree {
    const uint8_t* depth;
    int8_t* hidden;
    UW rows;
};
GridTree grid_tree(int32_t n);

// Expand or collapse real row row's branch: the cells and row titles
// repainted, the editor placed again, the bars recomputed; a collapse that
// hides the current row moves the current cell to the row.
void grid_expandrow(int32_t n, bool expand, int64_t row);
// A click on the tree glyph of real row row: Expanding or Retracting posted
// with the row, the branch opened or closed unless it was queued.  0 for a
// row without children.
int grid_togglerow(int32_t n, int64_t row);
// The real row whose tree glyph lies under client point (x, y) of the row
// titles, -1 for none (or when the style draws no glyphs).
int64_t grid_treehit(int32_t n, int32_t x, int32_t y);
// RowSetVisibleDepth: rows to depth shown shown, deeper ones collapsed; 0
// without a tree or for a negative depth.
int grid_setvisibledepth(int32_t n, int32_t shown);
// ColSorted: real column col's sort state (-1 descending, 0 none, 1
// ascending) stored and its title repainted; 0 for another state.
int grid_setsortstate(int32_t n, int64_t col, int32_t state);
