// Drawing a grid's window: its cells, its title strips and what lies beyond
// the last cell.  Coordinates are the grid window's client coordinates.
#pragma once

#include <windows.h>

#include <cstdint>

#include "guiobj/coords.h"

// The title strips of grid n, as bits.
enum GridTitleParts : int { GTP_COLTITLES = 1, GTP_ROWTITLES = 2, GTP_CORNER = 4, GTP_ALL = 7 };

// The cells of grid n that meet update, drawn into dc: grid lines and texts
// over the backgrounds that grid_paintbackground filled.
void grid_paintcells(int32_t n, HDC dc, const RECT* update);
// The title strips of grid n given by parts, drawn into dc.
void grid_painttitles(int32_t n, HDC dc, int parts);
// The bottom-level titles of real column col and real row row painted again
// at once through the window's own device context (after the current cell moved).
void grid_repainttitles(int32_t n, int64_t col, int64_t row);
// The size a title strip needs (cols: the column titles' height, else the
// row titles' width): each title's text measured, plus 6; within a group of
// titles the largest times its levels; the largest over the groups.  0
// without a window.
int32_t grid_titlesize(int32_t n, bool cols);
// The title strips given by flags (GTP_*) invalidated, to be erased.
void grid_invalidatetitles(int32_t n, int flags);
// The visible part of the block of displayed rows row0 to row1 and columns
// col0 to col1 invalidated (a block that starts before the first displayed
// line or ends past the last visible one runs to the cell area's edge), then
// the title strips of flags.
void grid_invalidaterange(int32_t n, int64_t row0, int64_t row1, int64_t col0, int64_t col1, int flags);
// The cell area of grid n within r: each cell's background (BCol by cell
// type) and the area past the last cell (the grid's own BCol).
void grid_paintbackground(int32_t n, HDC dc, const RECT* r);

// ---- shared by the cell and title painters --------------------------------------------------------

// r filled with colour c (nothing when no brush can be made).
void grid_fill(HDC dc, const RECT* r, COLORREF c);
// Grid n's window.
HWND grid_window(int32_t n);
// Client rectangle r of grid n's window (null: all of it) invalidated
// without erasing, and what is invalid painted at once: nothing without a
// window.  The scrolling, the selection and the clipboard repaint through these.
void grid_invalidate(int32_t n, const PixRect* r);
void grid_update(int32_t n);
// Real cell (c, r) invalidated when ShowInput draws its editor's image there
// (only those cells look different hot) and it lies in view: whether it was.
bool grid_invalidateinput(int32_t n, int64_t c, int64_t r);
// The hovered cell made grid n's displayed cell (c, r), or none (-1 -1):
// the cells it leaves and enters repainted, at once when it enters one.
void grid_sethover(int32_t n, int64_t c, int64_t r);
// The grid object's own background colour (its BCol, not the cells'): whether it has one.
bool grid_ownbcol(int32_t n, COLORREF* c);
// The background outside the cells: the grid's own, else the first BCol, else COLOR_WINDOW.
COLORREF grid_blankcolour(int32_t n);
// A colour cell's colour, or the system colour dflt for none.
COLORREF grid_cellrgb(const uint8_t* cell, int dflt);
// The pen of line type t (GridLineFCol's item, item 0 when the type has
// none; else the header theme's edge colour with visual styles, else the
// grid's foreground colour), one pixel wide: the caller deletes it.
HPEN grid_linepen(int32_t n, int32_t t);
// Text drawn with DrawTextW, first shown to grid_textseen when one is set.
void grid_drawtext(int32_t n, HDC dc, const wchar_t* text, int length, RECT* r, UINT format);
// Called with every cell and title text as it is drawn, and its rectangle
// and format (null: nothing is called).
extern void (*grid_textseen)(int32_t n, const wchar_t* text, int length, const RECT* r, UINT format);
