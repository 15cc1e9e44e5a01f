// Inserting, deleting and duplicating a Grid's rows and columns, with
// everything that is kept per line moving with them: Values, CellTypes, the
// CellSet mask, the sizes, resize flags, line types, titles with their
// depths and colours, the comments, the locks and the undo list; replacing
// one line's values and setting one cell's type.  Lines are real indices
// from 0; internal routines take the column before the row.
#pragma once

#include <cstdint>

#include "grid/gridmodel.h"
#include "memory/pocket.h"


// What an insert puts on the new line besides its values: the title text
// (the relocated word title; null: none), its depth and colour (the relocated
// word fcol; null: 0), the resizable flag and the line type.
struct LineArgs {
    W* title;
    int32_t depth;
    W* fcol;
    int32_t resizable, linetype;
};

// The replicate mask of a line insert (insert set) or delete at pos of count
// lines: count ones, element pos 2 (the last one when pos is count) or 0.
// Without lines an insert is (,0) to expand with and a delete (,0).  A new
// int32 vector.
W grid_linemask(int64_t count, int64_t pos, bool insert);

// Insert a line before pos (event 152 a row, 153 a column) or delete line pos
// (154, 155): pos is limited to the line count (the count less 1 on a delete);
// source is the line (before the insert) whose values, types, marks and size
// the new line takes, -1 for none; a title entry at titleix (0 or less: the
// one of pos) when title is set.  With undo an undo record heads the list.
// 0 for a delete on an axis without lines, else 1; *at the line inserted or
// deleted.
int grid_insdel(int32_t n, int64_t pos, int64_t source, bool title, const LineArgs* args, int ev, int32_t titleix,
                bool undo, int64_t* at);
// The current row of grid n deleted (with an undo record): the answer of
// grid_insdel.  A new row (with an undo record) inserted after the current
// row: its index.
int grid_delcurrentrow(int32_t n);
int64_t grid_addrowafter(int32_t n);
// DuplicateRow (rows set) or DuplicateColumn: line src copied in before line
// dst with its title, depth, colour, resizable flag and line type; with
// comments its comments, with lock its lock, all on the copy.  0 unless both
// are 0 or more and src is a line.
int grid_duplicate(int32_t n, int64_t src, int64_t dst, bool rows, bool comments, bool lock, bool undo);
// Undo an insert or delete record (kinds 152 to 155): the inserted line
// deleted again, a deleted one put back with its values, marks, types, size,
// title, line type and comments.  1.
int grid_undoinsdel(int32_t n, W* rec);

// RowChange (cols clear) or ColChange: line i of Values takes the values in
// the relocated word values (one item fills the line; else as many as the
// line has, LENGTH ERROR otherwise).  0 without Values or for a line outside
// it, else 1.
int grid_rowchange(int32_t n, int64_t i, bool cols, W* values);
// Cell (col, row) of CellTypes becomes type (CellTypes made of zeros the
// shape of Values when it has none): 0 outside Values, else 1.
int grid_setcelltype(int32_t n, int64_t col, int64_t row, int32_t type);
// Element (col, row) of the matrix in the relocated word holder becomes the
// value in the relocated word value (enclosed unless it has one element):
// 0 outside the matrix, else 1.
int grid_storeat(W* holder, int64_t col, int64_t row, W* value);

// The title starts (slot 49 for rows, 50 for columns) computed again from the
// title depths, or dropped without them.
void grid_rowstarts(int32_t n);
void grid_colstarts(int32_t n);
