// What the Grid's painters visit and look up, without a device context: the
// visible cells that meet a rectangle with their paint rectangles, the cell
// type of a cell, colours by cell type, the text a cell paints, the AlignChar
// widths of a column, and the title cells of a strip with their texts.  The
// window side draws what these give; texts are measured through a hook.
#pragma once

#include <cstdint>

#include "grid/celltext.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pocket.h"

// ---- cells ---------------------------------------------------------------------------------------

// Real cell (c, r)'s cell-type index from 0: its CellTypes element less one,
// never below 0; 0 without CellTypes or outside its shape.
int32_t grid_celltypeindex(int32_t n, int64_t c, int64_t r);

// A colour cell {kind, red, green, blue} (kind 1 RGB, -1..-127 a system
// colour, 0 none) from item i of a colour property by cell type or title:
// one RGB triple or system colour for all, or a nested vector by index
// (none past its end).  False, kind 0, for none or a value that is no colour.
bool grid_colourcell(W* v, UW i, uint8_t* cell);

// Whether one background colour serves every cell (no BCol, BCol of one
// colour, or fewer than two CellTypes elements); the first BCol colour into
// cell (kind 0 for none).
bool grid_uniformbcol(int32_t n, uint8_t* cell);

// The text painted in real cell (c, r): its value (nothing where CellSet is
// 0) by its editor's field type and Decimals, under the Grid's FormatString
// by cell type (else the editor's own).  The value is left held in
// the relocated word slot for the caller to release.
CellText grid_painttext(int32_t n, int64_t c, int64_t r, W* slot);

// The text that make (grid_painttext, grid_titletext) gives, the value it
// holds released: the text stays in its buffer until the next one is made.
template <class F>
CellText grid_textonly(F make) {
    ProtectedLocal held;
    protpush(&held, 0);
    CellText t = make(&held.pocket);
    if (isref(held.pocket)) _relpref(&held.pocket);
    protdrop(&held);
    return t;
}

// Whether real column c is left-aligned: the alignment of its cell in row 0.
bool grid_colleft(int32_t n, int64_t c);

// The AlignChar width of real column c (before: the column is left-aligned),
// -1 without an AlignChar; measured over every row once and kept until a
// cell of the column is stored or Values is replaced or changes shape.
int32_t grid_columnalignwidth(int32_t n, int64_t c, bool before, const TextMeasure* m);
// Column c's width measured again on its next use; every column's for c -1.
void grid_resetalignwidth(int32_t n, int64_t c);

// A visible cell as its painter gets it: real indices, the paint rectangle
// (the cell less its grid lines, grid_paintrect), the column's alignment and
// AlignChar width, and whether it is the hovered cell (hot once its painter
// finds the left button up).
struct CellVisit {
    int64_t col, row;
    CellRect rect;
    bool left;
    int32_t alignwidth;
    bool hovered = false;
};
// The hovered cell: the one grid's displayed cell under the pointer (grid 0,
// -1 -1 when none).  Kept by the grid window's mouse moves; one for the
// process, with its grid so that another grid never paints it hot.
struct GridHover {
    int32_t grid;
    int64_t col, row;
};
extern GridHover grid_hover;
struct CellPainter {
    void (*cell)(void* ctx, int32_t n, const CellVisit* v);
    // a visited column's left-aligned flag and AlignChar width (null: not
    // asked, right-aligned and none)
    void (*column)(void* ctx, int32_t n, int64_t col, bool* left, int32_t* alignwidth);
    void* ctx;
};
// The painter called for each visible cell of grid n that meets update
// (client pixels), column by column, each column top to bottom, from the left
// column and top row; width-0 columns and hidden rows are skipped.  The
// number of cells visited.
int64_t grid_forcells(int32_t n, const CellRect* update, const CellPainter* p);

// The bytes of grid n's slot w (RowTreeDepth, RowHiddenDepth, the sort
// state: small integers, counts to 255 kept in their low byte), the slot made
// an 8-bit vector of them when it holds other integers; null when it holds
// no simple numbers.  *count the elements.  Valid until the next allocation.
int8_t* grid_byteslot(int32_t n, int w, UW* count);

// ---- titles --------------------------------------------------------------------------------------

// The default title of entry index into out (room for 24): rows their number
// from 1, columns letters (A ... Z, AA ... AZ, BA ... YZ, AAA ...).  Its length.
UW grid_defaulttitle(int64_t index, bool cols, char16_t* out);

// The text of title entry index of a strip (cols: the column titles): its
// element of RowTitles or ColTitles formatted as text (at most 1023
// characters; none past the end), the default title without them.  A value
// read is left held in the relocated word slot for the caller to release.
CellText grid_titletext(int32_t n, bool cols, int64_t index, W* slot);

// A title cell of a strip: its entry, the real line (or display position
// above the bottom level: -1) it titles, whether it is a leaf, its rectangle.
struct TitleCell {
    int64_t entry, line;
    bool leaf;
    CellRect rect;
};
using TitleFn = int (*)(void* ctx, int32_t n, bool cols, const TitleCell* t);
// callback for each title cell of the groups over the visible lines of a
// strip, in order; a callback's result other than 0 ends the walk and is the
// result (0 otherwise).  Titles of width 0 are not visited.
int grid_foreachtitle(int32_t n, bool cols, TitleFn callback, void* ctx);

// The title entry under client point (x, y) in a strip, the real line for a
// bottom-level title; -1 for none.
int64_t grid_titlefrompoint(int32_t n, int32_t x, int32_t y, bool cols);

// The DrawText format of a title by its alignment code (RowTitleAlign,
// ColTitleAlign: 0 None ... 10 BottomRight), one line.
uint32_t grid_titleformat(int32_t code, bool cols);
int32_t grid_titlealigncode(int32_t n, bool cols, int64_t index);
