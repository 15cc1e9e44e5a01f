// The data behind a Grid's titles that is not text, over plain vectors: the
// spans of multi-level row and column titles (a depth per title entry, 0
// the top level; an entry spans the deeper entries after it and the leaves
// stand one to one for the rows or columns), the tree of rows (a depth per
// row and a counter per row of its collapsed ancestors, shown at 0), the
// places of the tree glyphs, tree lines and sort glyphs, and whether a title
// is drawn highlighted.  Rows and columns here are real indices from 0.
#pragma once

#include <cstdint>

#include "grid/celltext.h"
#include "memory/pocket.h"

// ---- title depths and spans ---------------------------------------------------------------------

// The check of a RowTitleDepth, ColTitleDepth or RowTreeDepth value: a
// scalar or vector (RANK ERROR above) of whole numbers beginning with 0 and
// none below 0 or above 255, else DOMAIN ERROR "Title Depths must begin with a 0, and
// has a depth limit of 255".  An empty value stands for no depths.
void grid_checkdepths(W* v);

// The first row (column) of each of n title entries: the leaves before it.
void grid_titlestarts(const uint8_t* depth, UW n, int32_t* starts);

// The first row (column) of a title entry: its start; past the last entry
// the last start plus the distance past it; the entry itself without starts (n 0).
int32_t grid_titlestart(const int32_t* starts, UW n, int32_t entry);

// The title entry of a row (column): mode -1 the outermost entry starting
// there, 1 the last one (its leaf); past the last start the last entry plus
// the distance past it; the line itself without starts.
int32_t grid_titleentry(const int32_t* starts, UW n, int32_t line, int mode);

// The rows (columns) an entry spans: [*first, *end).  One line without depths
// or for an entry past the last.
void grid_titlespan(const uint8_t* depth, const int32_t* starts, UW n, int32_t entry, int32_t* first, int32_t* end);

// The title entries of the visible lines from line first, count of them:
// from the top-level entry that holds the first line's outermost entry, to
// the first line's leaf plus count.
struct TitleEntries {
    int32_t first, last;
};
TitleEntries grid_visibletitles(const uint8_t* depth, const int32_t* starts, UW n, int32_t first, int32_t count);

// ---- tree rows -----------------------------------------------------------------------------------

// Whether a row has no children: it is the last or the next row is not deeper.
bool grid_isleaf(const uint8_t* depth, UW n, UW row);

// Every row's counter becomes its depth less shown, not below 0: the rows up
// to depth shown are shown.
void grid_showdepth(const uint8_t* depth, int8_t* hidden, UW n, int32_t shown);

// Whether a row's branch is collapsed: its first child has one collapsed
// ancestor more than the row.
bool grid_collapsed(const uint8_t* depth, const int8_t* hidden, UW n, UW row);

// A row's branch expanded (its rows' counters less 1) or collapsed (plus 1),
// unless it already is.  When a collapse hides the current row, moveto is
// the collapsed row (the current cell goes there), else -1; end is the row
// after the branch, the row itself plus 1 when nothing changed.
struct BranchChange {
    UW end;
    int64_t moveto;
};
BranchChange grid_expandrow(const uint8_t* depth, int8_t* hidden, UW n, UW row, bool expand, int64_t current);

// What a click on a row's tree glyph asks for: 0 nothing (a leaf), 1 expand
// (the Expanding event), -1 collapse (Retracting).  next is the real row at
// the display position after the row's.
int grid_toggleaction(const uint8_t* depth, const int8_t* hidden, UW n, UW row, UW next);

// The glyphs of a row: closed, open (its first child shown) or leaf.
enum : int { TG_CLOSED = 0, TG_OPEN = 1, TG_LEAF = 2 };
int grid_glyphkind(const uint8_t* depth, const int8_t* hidden, UW n, UW row);

// RowTreeStyle bits.
enum : uint32_t { TS_LINES = 1, TS_PARENTGLYPHS = 2, TS_LEAFGLYPHS = 4 };

// The glyph of a row at depth d in a title cell, for a glyph of gw x gh
// pixels: 4 pixels in and 4 between levels, centred in the cell less its
// bottom line.
CellRect grid_glyphrect(const CellRect* cell, int32_t gw, int32_t gh, int32_t d, int32_t rowline);

// How each ancestor level j (1 to the row's depth) draws its vertical tree
// line through a row: state[j] TL_NONE (the level ended above), TL_FULL (a
// later row of the level follows), TL_HALF (the row is the level's last).
enum : uint8_t { TL_NONE = 0, TL_FULL = 1, TL_HALF = 2 };
void grid_treelevels(const uint8_t* depth, UW n, UW row, uint8_t* state);

// Whether any row is deeper than the top level.
bool grid_treedeep(const uint8_t* depth, UW n);

// The tree part of a row title: the glyph (whether drawn, its kind and
// place), each line through line(ctx, x0, y0, x1, y1), and the width it
// takes (0 when the style draws no glyph on leaves and no row is deep:
// grid_treedeep, measured once per paint).
struct TreeGlyph {
    bool drawn;
    int kind;
    CellRect rect;
};
using TreeLineFn = void (*)(void* ctx, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
int32_t grid_treepart(const uint8_t* depth, const int8_t* hidden, UW n, UW row, bool deep, const CellRect* cell,
                      int32_t gw, int32_t gh, int32_t rowline, uint32_t style, TreeGlyph* glyph, TreeLineFn line,
                      void* ctx);

// ---- sort glyphs and highlighted titles ------------------------------------------------------------------

// A column's sort state from the stored vector: -1 descending, 0 none, 1
// ascending; 0 past its end.  Its glyph: 0 descending, 1 none, 2 ascending.
int32_t grid_sortstate(const int8_t* states, UW n, UW col);
inline int grid_sortimage(int32_t state) { return int(state) + 1; }

// The sort glyph of gw x gh pixels at the right of a title cell (5 pixels
// in, not left of the cell): its rectangle; the title text ends 5 pixels left of it.
CellRect grid_sortglyphrect(const CellRect* cell, int32_t gw, int32_t gh);
inline int32_t grid_sorttextright(const CellRect* glyph) { return glyph->left - 5; }

// A selection range's lines on the title's axis, and whether it is one cell.
struct LineRange {
    int32_t lo, hi;
    bool single;
};
// Whether the title whose first line is first is highlighted: with visual
// styles when first is the current line; always when a selection range of
// more than one cell holds it.
bool grid_titlehighlighted(int32_t first, int32_t current, bool themed, const LineRange* ranges, UW nranges);
