// The Grid's current cell and the view onto its cells: asking APL code for
// leave to move (CellMove), making a cell current, the keyboard's search for
// the next cell that can be entered, growing the grid when that search runs
// off the end, and scrolling to a new top row and left column.
//
// The current cell and every event argument are real indices; the top row,
// the left column and the next-cell search work on display positions.  The
// routines that take one kind and need the other convert once, where they
// are entered and where they answer, never in between.
#pragma once

#include <cstdint>

#include "grid/gridmodel.h"
#include "memory/pocket.h"

// A block of cells: left column, top row, right column, bottom row.
struct GridCellRange {
    int64_t left, top, right, bottom;
};

// Events.
// InputMode.
enum GridInputMode : int { GIM_SCROLL = 0, GIM_INCELL = 1, GIM_ALWAYSSCROLL = 2, GIM_ALWAYSINCELL = 3, GIM_AUTOEDIT = 4,
                           GIM_HELD = 5 /* grid_getmode while the editor shows a first line */ };
// The result codes of grid_nextcell that leave the range.
enum GridNextCell : int { GNC_LEFT = -1, GNC_ABOVE = -2, GNC_RIGHT = -4, GNC_BELOW = -8 };
// Its wrap bits.
enum GridWrap : int { GWR_LEFT = 1, GWR_UP = 2, GWR_DOWN = 4, GWR_RIGHT = 8, GWR_ALL = 15 };

// Whether the editor of real cell (c, r) takes input (a read-only or
// inactive editor does not): the cell editors answer it; null while there
// are none, when every cell takes it.
extern bool (*grid_celleditorok)(int32_t n, int64_t c, int64_t r);
// Whether grid n's current editor shows only the first line of its cell's
// text (the window side's first-line mark; null without windows).
extern bool (*grid_firstlineshown)(int32_t n);
// The pointer set to where it is again, so that its shape follows a new
// input mode (the window side's; null without one).
extern void (*grid_pointeragain)(int32_t n);
// A click of the left button, held now, passed on to the current cell's
// editor when the cell shows its input (the window side's; null without one).
extern void (*grid_clickhook)(int32_t n);

// Whether real cell (c, r) may be entered from the keyboard or the pointer:
// every cell with EnterReadOnlyCells, else one whose editor takes input.
bool grid_editorok(int32_t n, int64_t c, int64_t r);
// grid_editorok, and the column's width and the row's height are not 0:
// of real cell (c, r), and of the cell shown at display position (c, r).
bool grid_canenter(int32_t n, int64_t c, int64_t r);
bool grid_canenterat(int32_t n, int64_t c, int64_t r);

// InputMode, and set: 2, 3 and 4 are kept as they are, and a change puts
// the pointer where it is again.  The old mode.
// The effective mode: held while the editor shows a first line only, else
// AlwaysScroll counts as Scroll, AlwaysInCell as InCell.
int grid_inputmode(int32_t n);
int grid_getmode(int32_t n);
int grid_setmode(int32_t n, int mode);

// ---- moving the current cell --------------------------------------------------------------------
// Make real cell (c, r) current without asking APL code: clamped into
// Values; the new cell scrolled into view when scroll is not 0; InCell
// turns back into Scroll.  keepsel, forwardclick, focus and commit are
// the selection's and the cell editors' (the single-cell selection, the
// click passed on, the editor's focus, the old cell's commit).  1.
int grid_movecell(int32_t n, int64_t c, int64_t r, int scroll, bool keepsel, bool forwardclick, int focus,
                  bool commit);
// Ask to make real cell (c, r) current.  scroll 0 is a click (no scrolling);
// extend asks the selection to stretch to the new cell.  A cell that cannot
// be entered, the current cell, and a cell whose CellMove is already queued
// ask nothing.  CellMove is posted [row, column, scroll flag, extend flag,
// click flag, has value, value]; when it was queued, the move waits for its
// default processing (grid_cellmovedefault) and 0 is answered, else the
// result of grid_movecell.
int grid_requestmove(int32_t n, int64_t c, int64_t r, int scroll, bool extend, int focus);
// The default processing of the CellMove whose message is the current
// one: row and column (⎕IO added) are items 2 and 3, clamped; for a method
// call items 4 to 6 are the scroll, extend and click flags (1 0 0 when
// missing); item 7 the commit flag (1 when the message is shorter).
void grid_cellmovedefault(int32_t n, bool method);
// CellMove as the default processing of grid n's event ev or its method
// (perform 0 when a callback refused it): GUI_NOTMINE for another object or event.
int32_t grid_cursormethod(int32_t n, int32_t ev, int perform, int fromapl);

// ---- the keyboard's steps -------------------------------------------------------------------------
// The search for the next cell that can be entered, from display position
// (*c, *r) across the range (display positions), along a column (vertical)
// or a row, forward or backwards, with the wrap bits given: 1 when the cell
// found can be entered, 0 when the search came back to its start, else the
// GridNextCell code of the side it left by.  The position is written back
// in every case; the view follows each line the search passes.
int grid_nextcell(int32_t n, const GridCellRange* range, bool vertical, bool backwards, int wrap, int64_t* c,
                  int64_t* r);
// One keyboard step of the current cell by columns and rows (-1, 0, +1),
// with wrap onto the next line; running off the last row or column grows
// the grid when AutoExpand allows it.  1 when a move was asked for.
int grid_keystep(int32_t n, int columns, int rows, bool wrap);
// The Tab (vertical clear) or Enter step inside a block of cells (display
// positions): the current cell moves with no CellMove and the selection is
// kept.  1 when it moved.
int grid_selstep(int32_t n, const GridCellRange* range, bool vertical, bool backwards);
// AddRow (rows) or AddCol posted for position pos (a real index) with size
// code size: 1 when the line was inserted at once, 0 when the event was
// queued and its default processing inserts it.
int grid_expand(int32_t n, int64_t pos, int size, bool rows);

// ---- scrolling --------------------------------------------------------------------------------------
// Scroll to left column left and top row top (display positions), clamped;
// unless nolimit, the view does not move further right (down) when every
// column (row) from the current one already fits.  Locked lines keep their
// place; the window is repainted, its bars recomputed, and with notify
// IndexChanged posted (a queued one of the grid takes the new origin
// instead).  0 when nothing changed, else 1.
int grid_scrollto(int32_t n, int64_t left, int64_t top, bool update, bool notify, bool nolimit, bool placeeditor);
// Scroll so that real cell (c, r) is wholly visible: directions bit 1
// columns, bit 2 rows.  1 when the view moved.
int grid_scrollintoview(int32_t n, int64_t c, int64_t r, int directions, bool update);
// Scroll by whole columns and rows: no blank space is left beyond the last
// line; with skiphidden, rows of height 0 are stepped over.  1 when the view moved.
int grid_scrollby(int32_t n, int64_t columns, int64_t rows, bool placeeditor, bool skiphidden);
