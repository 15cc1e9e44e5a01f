// Resizing a Grid's rows and columns and its two title strips: which
// border a point is on, the sizes a border drag gives, the setting of one
// size behind the SetRowSize and SetColSize events, and the fitting of a
// row or column to what it shows.  Positions are client pixels of the
// grid's window; texts are measured through the window side's text service
// (without it they have no size).  The drag's drawing and mouse capture are
// the window's.
#pragma once

#include <cstdint>

#include "grid/gridmodel.h"

// The events of a size change: (line with ⎕IO added, or ¯1 for a title
// strip; the new size; 1 when the user made it).  A size of ¯3 (or ¯2)
// asks for an automatic fit, ¯1 for the default.

// Whether real column col (row row) can be resized: its ResizeCols
// (ResizeRows) flag, one value for every line or one per line (0 past its
// end); for index -1 ResizeColTitles (ResizeRowTitles).
bool grid_colresizable(int32_t n, int64_t col);
bool grid_rowresizable(int32_t n, int64_t row);

// The border under point (x, y): GRH_ROW the bottom of a row (or, index
// -1, of the column-title strip), GRH_COL the right of a column (or of the
// row-title column), GRH_NONE none.  Within 3 pixels of a border of a
// resizable line in its title strip; where two are in reach the lower or
// later one.  *index is the real row or column.
enum : int { GRH_NONE = -1, GRH_ROW = 0, GRH_COL = 1 };
int grid_resizehit(int32_t n, int32_t x, int32_t y, int64_t* index);

// One border drag (one at a time: the drag is modal).  Coordinates run
// along the drag: x for a column, y for a row.
struct GridSizeTrack {
    int32_t grid;
    bool cols;
    int64_t index;       // the real line, -1 for a title strip
    int32_t titlesize;   // TitleHeight for a column drag, TitleWidth for a row drag
    int32_t border;      // where the line may go no further back
    int32_t pointer;     // the pointer now
    int32_t offset;      // between the pointer and the border when the drag began
    int32_t linewidth;
    bool active, committed;
};

// The drag of line index's border (cols: a column's) begun with the pointer
// at pointer: the record filled and active.
void grid_trackbegin(GridSizeTrack* t, int32_t n, int64_t index, bool cols, int32_t pointer);
// The pointer moved to pointer; where the line is drawn: never behind the
// border's start.
int32_t grid_trackmove(GridSizeTrack* t, int32_t pointer);
int32_t grid_trackline(const GridSizeTrack* t);
// The drag ended: committed (the button released) the size applied as the
// user's, else (Esc) nothing changes and nothing is posted.  The result of
// grid_applysize, 0 when cancelled.
int grid_trackend(GridSizeTrack* t, bool commit);

// A new size for the record's line: size -1 the pointer's (a drag), else
// the size given.  Below 0 it is 0; the same as now changes nothing.
// SetColSize or SetRowSize is posted and, when no callback takes it, the
// size set at once.  0, or the posting's result (1 when queued).
int grid_applysize(GridSizeTrack* t, int32_t size, bool user);

// Line index's size set (cols: a column's width; index -1 TitleWidth or
// TitleHeight, kept as a scalar): size -1 is the default, below that 0;
// CellWidths or CellHeights made one per line first; with user an undo
// record of the event's kind holds the old size.  0 when the sizes are not
// a vector long enough (nothing changes), else 1.
int grid_setsize(int32_t n, int64_t index, bool cols, int32_t size, bool user);

// A line (or a title strip, index -1) fitted to its texts: the default row
// height measured again; a row as tall as its tallest cell (with titles its
// title too) and never below the default; a column as wide as its widest
// cell, or with AlignChar its widest parts either side of the character and
// the character, plus 10; a title strip as its title groups need.  The
// size is applied as grid_applysize does.  The size.
int32_t grid_autofit(int32_t n, int64_t index, bool cols, bool titles, bool user);

// The parts of a cell text either side of AlignChar and the character's width.
struct AlignParts {
    int32_t left, right, ch;
};
// The size a cell's text takes, (height << 16) | width: its text measured
// plus 10 wide, 10 more high when it has several lines; 0 high when empty.
// parts (when given and the grid has AlignChar) take the text's parts.
uint32_t grid_measurecell(int32_t n, int64_t col, int64_t row, AlignParts* parts);
// The size the titles ending at a column (row -1) or a row (col -1) take:
// ((tallest + 2) << 16) | (widest + 10).
uint32_t grid_measuretitle(int32_t n, int64_t col, int64_t row);

// A double-click at (x, y): on a border SetRowSize or SetColSize is posted
// with size ¯3 and, when no callback takes it, the line fitted.  1 when the
// point was on a border.
int grid_resizedblclick(int32_t n, int32_t x, int32_t y);
