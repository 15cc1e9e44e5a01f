// The Grid's selection: a list of rectangular ranges of cells kept in the
// grid window's record (key 26), oldest first.  A range is a selection
// record of the session model with these meanings:
//   startcol, startrow   left column and top row (real indices)
//   endcol, endrow       right column and bottom row
//   block                1 when the range was begun on one cell
//   lastcol, lastrow     -1 when the range was begun on one cell
//   anchorcol, anchorrow the fixed corner while the range is extended
//   drag                 flags; bits 0 and 1 cleared whenever it is extended
// A range whose corners are equal is a single cell: it is never shaded and
// never reported with GridSelect.
//
// The window side reaches the record and invalidates through `gridselsvc`;
// where there is no window (empty entries) a grid has no selection and
// nothing is invalidated.
#pragma once

#include <cstdint>

#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "guiobj/coords.h"
#include "memory/pocket.h"
#include "session/selrec.h"

// CellSelect bits (the Grid record's 16-bit mask; 0 is None).
enum GridCellSelect : uint16_t {
    GCS_ANY = 0x1, GCS_WHOLE = 0x2, GCS_ROWS = 0x4, GCS_COLUMNS = 0x8, GCS_PARTIAL = 0x10, GCS_MULTI = 0x100,
    GCS_SELECTALL = 0x200,   // allows select-all alone; no CellSelect word sets it
    GCS_MULTIROWS = 0x400, GCS_MULTICOLUMNS = 0x800, GCS_MULTIPARTIAL = 0x1000,
};

struct GridSelServices {
    // Grid n's window record (key 26), store one (the old one is not freed
    // here), remove the key.
    SelectionRecord* (*get)(int32_t n);
    void (*set)(int32_t n, SelectionRecord* list);
    void (*remove)(int32_t n);
    // Invalidate a client rectangle of grid n's window without erasing.
    void (*invalidate)(int32_t n, const PixRect* r);
    // Invalidate the window of grid n's current-cell editor.
    void (*invalidateeditor)(int32_t n);
    // Repaint what is invalid at once.
    void (*update)(int32_t n);
    // Whether the keyboard focus is grid n's window or a window inside it.
    bool (*hasfocus)(int32_t n);
    // Whether grid n's window has the hide-selection style (style bit 0).
    bool (*hidesel)(int32_t n);
    // Whether themed headers are drawn one pixel lower (the top row's range
    // then starts one pixel lower, and column-title pieces are one taller).
    bool (*headerlower)();
};
extern GridSelServices gridselsvc;

// ---- the record -------------------------------------------------------------------------
// Grid n's window record: an empty one attached when it has none, and its
// whole list freed with the key.
void grid_selattach(int32_t n);
void grid_seldetach(int32_t n);
// The first range (null without a record); under CellSelect None it is
// collapsed to its top-left corner.
SelectionRecord* grid_wndrec(int32_t n);
// The newest range of grid n's selection (null without one).
SelectionRecord* grid_lastrange(int32_t n);
uint16_t grid_cellselect(int32_t n);
// Whether CellSelect has Multi, MultiRows, MultiColumns or MultiPartial.
bool grid_multiselect(int32_t n);

// ---- changing it ------------------------------------------------------------------------
// Make real cell (c, r) the selection; with add it is appended as the
// newest range instead (over a newest range that is a single cell).
// GridSelect is considered and the window updated.
void grid_selectcell(int32_t n, int64_t c, int64_t r, bool add);
// Stretch the newest range between its anchor and real cell (c, r): flags
// 1 the columns, 2 the rows.  Only when CellSelect allows ranges.
void grid_extendrange(int32_t n, int64_t c, int64_t r, int flags);
// The whole grid as the one range, when CellSelect allows it and Values
// has cells; GridSelect considered.
void grid_selectall(int32_t n);
// A click on row title entry (cols clear) or column title entry: the rows
// or columns it spans selected whole, when CellSelect allows selecting by
// that title; with ctrl added as a range when CellSelect has Multi (or
// MultiRows, MultiColumns).  GridSelect considered.  The current cell is
// not moved here.
void grid_titlesel(int32_t n, int32_t entry, bool cols, bool ctrl);
// Whether the first range is exactly the whole of Values.
bool grid_isall(int32_t n);
// Whether the first range is more than one cell and holds real cell (c, r).
bool grid_inrange(int32_t n, int64_t c, int64_t r);
// The first range takes every field of range (the ranges behind it are
// freed): false when it is a single cell.
bool grid_setsel(int32_t n, const SelectionRecord* range);
// The first range's right column and bottom row kept inside Values (after
// Values changes), unless it is a single cell.
void grid_clampsel(int32_t n);
// A range moved inside the shape of Values keeping its width and height
// where it can: false when it is then empty (last before first).
bool grid_clamprange(int32_t n, SelectionRecord* range);
// The ranges as the clipboard's blocks, first range first, in a block of
// malloc'd memory the caller frees (null when there is no room); *count of them.
struct GridBlock;
GridBlock* grid_selblocks(int32_t n, int* count);
// The same of the chain of ranges from first.
GridBlock* grid_blocksof(const SelectionRecord* first, int* count);
// Joinable ranges sorted (side by side by left column, stacked by top
// row), a range equal to the one before it dropped; stored again.
void grid_normranges(int32_t n);
// The list normalised, then GridSelect (165) posted with the selection in
// origin 0 unless the first range is a single cell.
void grid_postselect(int32_t n);

// ---- as APL sees it --------------------------------------------------------------------
// The selection in origin io: without a Multi bit in CellSelect the first
// range as (top left)(bottom right); otherwise two n×2 matrices of those
// pairs, one row per range, oldest first.  A new reference; the number of
// ranges in *count when given.
W grid_selvalue(int32_t n, int32_t io, int64_t* count = nullptr);
// The first range and the grid kept for the shell.
struct GridSavedSel {
    SelectionRecord range;
    int32_t grid;
};
extern GridSavedSel grid_savedsel;
void grid_savesel(int32_t n);

// ---- geometry and invalidation ----------------------------------------------------------
// The client rectangle of a range: false when no part of it is visible.
// With clip its left, top, right and bottom stay inside *r as passed in.
bool grid_rangerect(int32_t n, const SelectionRecord* range, PixRect* r, bool clip);
// A 4-pixel frame along the inside of a visible range's rectangle, and the
// pieces of the title strips beside it.
void grid_invalidaterangeframe(int32_t n, const SelectionRecord* range);
void grid_invalidaterangetitles(int32_t n, const SelectionRecord* range);
// The title pieces, the range and the current cell's editor when it lies inside.
void grid_repaintrange(int32_t n, const SelectionRecord* range);
// The frames, or the whole rectangles, of every range of a list.
void grid_invalidateframes(int32_t n, const SelectionRecord* list);
void grid_invalidateall(int32_t n, const SelectionRecord* list);
// The visible rectangles of a list's ranges that are more than one cell,
// each handed to add (their union is the region the selection shades):
// none when the first range is a single cell.  Whether there were any.
bool grid_selregion(int32_t n, const SelectionRecord* list, GridRectFn add, void* data);
// The bounding box of that region: false when it is empty.
bool grid_selbox(int32_t n, const SelectionRecord* list, PixRect* box);
// The boxes of two lists invalidated (either may be null); with the title
// pieces of both first ranges.
void grid_invalidateboxes(int32_t n, const SelectionRecord* a, const SelectionRecord* b);
void grid_reselect(int32_t n, const SelectionRecord* old, const SelectionRecord* now);

// ---- look -----------------------------------------------------------------------------------
// The alpha the selection is blended with: SelectionColorAlpha's first
// element (128) while the focus is in the grid; otherwise 0 under the
// hide-selection style, else its second element (64).
int32_t grid_selalpha(int32_t n);
// SelectionBorderWidth's first element (3).
int32_t grid_selborderwidth(int32_t n);
