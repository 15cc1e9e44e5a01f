// The Grid's pixel geometry: the sizes of rows, columns and the two title
// strips, where a row or column starts on screen, which rows and columns are
// visible from the top-left cell, and the rectangles of cells and of the
// current cell's editor.  All positions are client pixels of the grid's
// window (its client area starts at 0 0).  Texts are measured and the client
// area read through the window side's services; without them (no window)
// the client area is empty and text has no height.
//
// The sizes read from a one-element array apply to every line; an index
// beyond the end of a longer array gives the default.  Display positions
// (top row, left column, the "displayed" arguments) go through the lock
// lists to real indices (gridlock.h).
#pragma once

#include <cstdint>

#include "guiobj/coords.h"
#include "memory/pocket.h"

// The default column width and TitleWidth: 100 pixels, DPI-scaled.
int32_t grid_defaultwidth();
// The column-title strip's height: TitleHeight's first element, or the
// text height of "W" in the grid's font plus 6 (the default row height
// when the text cannot be measured).  The row-title strip's width:
// TitleWidth's first element, or the default width.
int32_t grid_titleheight(int32_t n);
int32_t grid_titlewidth(int32_t n);
// The tallest "X" among the fonts of CellFonts (0 for none).
int32_t grid_fontheight(int32_t n);
// The default row height (the taller of "W" in the grid's font and the
// CellFonts fonts, plus 8) computed again into the record, and read
// (computed when it never was).
int32_t grid_rowdefault(int32_t n);
int32_t grid_defaultrowheight(int32_t n);
// The width of real column c's grid line, or real row r's (cols clear):
// GridLineWidth's item for the line's type (RowLineTypes, ColLineTypes;
// 1-based, 0 or none is type 1), item 0 when the type has none, 1 without
// GridLineWidth; at least 1.
int32_t grid_linewidth(int32_t n, int64_t line, bool cols);
// Real column c's width and real row r's height: CellWidths or CellHeights
// (a negative or missing value: the default) plus the line's width less
// one when the grid has GridLineWidth; a hidden row (RowHiddenDepth not 0)
// has height 0.
int32_t grid_realcolwidth(int32_t n, int64_t c);
int32_t grid_realrowheight(int32_t n, int64_t r);
// The lines of an axis (columns when cols), its first line shown (the left
// column or top row, a display position), and the size of its displayed line p.
int64_t grid_linecount(int32_t n, bool cols);
int64_t grid_firstshown(int32_t n, bool cols);
int32_t grid_shownsize(int32_t n, int64_t p, bool cols);
// The same for a displayed column or row.
int32_t grid_colwidth(int32_t n, int64_t c);
int32_t grid_rowheight(int32_t n, int64_t r);
// x of displayed column c's first pixel, y of displayed row r's: from the
// title strip on, adding the lines from the left column or top row up to
// it, or subtracting those from it up to them (so it comes out less than
// the title strip's size before them).
int64_t grid_colx(int32_t n, int64_t c);
int64_t grid_rowy(int32_t n, int64_t r);
// The first pixel of displayed cell (c, r): false when it lies left of
// the left column or above the top row.  From real indices too.
bool grid_cellxy(int32_t n, int64_t c, int64_t r, int64_t* x, int64_t* y);
bool grid_realcellxy(int32_t n, int64_t c, int64_t r, int64_t* x, int64_t* y);
// A receiver of the rectangles that make up a region, one at a time.
using GridRectFn = void (*)(const PixRect& r, void* data);

// The width and height of displayed cell (c, r) as shown.
void grid_cellsize(int32_t n, int64_t c, int64_t r, int32_t* w, int32_t* h);
// The rectangle (x - 1, y - 1, x + width, y + height) of displayed cell
// (c, r); false when c or r is negative or past the position just after
// the last line.
bool grid_cellrect(int32_t n, int64_t c, int64_t r, PixRect* out);
// The client rectangle less the title strips.
void grid_cellarea(int32_t n, PixRect* out);
// The columns and rows visible from the left column and top row, within the
// cell area cut to clip when given (clip's right and bottom are then cut
// back to the end of the counted lines): bit 0 when columns overflow, bit 1
// when rows do.  With ClipCells 0 a last line that is cut off is not
// counted, unless the first one alone is larger than the area.
int grid_visiblecounts(int32_t n, PixRect* clip, int64_t* cols, int64_t* rows);
// Whether the visible cells reach the right and bottom of the client area;
// out is the cell area cut back to the end of the visible cells.
bool grid_cellsfill(int32_t n, PixRect* out);
// The visible locked lines (parts: 1 columns, 2 rows), each a rectangle
// handed to add: a column over its width from the top of the cell area to
// the client's bottom, a row over its height across the client's width.
// Unless all, only lines shown away from their own place.
void grid_lockregion(int32_t n, int parts, bool all, GridRectFn add, void* data);
// 0 0 and the line widths of real column c and real row r as right and bottom.
void grid_celllinewidths(int32_t n, int64_t c, int64_t r, PixRect* out);
// The first pixel of real cell (c, r) when it lies among the visible cells.
bool grid_visiblecellxy(int32_t n, int64_t c, int64_t r, int64_t* x, int64_t* y);
// The current cell's editor rectangle: the cell less its line widths on
// the right and at the bottom; false when the current cell is not visible.
bool grid_editorrect(int32_t n, PixRect* out);
// CellWidths (widths set) or CellHeights made one integer per column or
// row when missing or one value (-1 for none), kept in its slot.
void grid_expandsizes(int32_t n, bool widths);
// The negative elements of the int32 vector in slot made the default
// column width (widths set) or row height; the default.
int32_t grid_filldefaults(int32_t n, W* slot, bool widths);
// CellWidths or CellHeights as read: one per line, the defaults in pixels
// (as stored, or ⍬, while the grid has no lines).  A new reference.
W grid_sizesvalue(int32_t n, bool widths);
