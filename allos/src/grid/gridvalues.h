// The Grid's Values as a whole: replacing it with the state record made
// afresh, the CellSet mask and the per-line vectors that follow its shape,
// the reading and storing of one cell, and the undo list of the changes.  What the grid's window does after a change
// (scroll bars, repainting, the cell editor) is the window's own.
#pragma once

#include <cstdint>

#include "grid/gridmodel.h"
#include "memory/pocket.h"

// The per-line items the grid keeps in its PropertyStore's array word: one
// resizable flag per column, the CellSet mask (a boolean matrix of the
// shape of Values), one resizable flag per row.
enum GridLineItem : int { GLI_RESIZECOLS = 0, GLI_CELLSET = 1, GLI_RESIZEROWS = 2, GLI_ITEMS = 3 };
// Item i of grid n, null while it has none; set (a new reference, or 0),
// releasing what it held.
W* grid_lineitem(int32_t n, int i);
void grid_setlineitem(int32_t n, int i, W v);

// A boolean matrix of rows by cols, every element 1.  A new reference.
W grid_onesmask(int64_t cols, int64_t rows);
// A per-line vector v (null: none) brought to count lines: a numeric or
// nested vector of two or more items whose length differs is cut, or
// padded with fill; anything else is kept as it is (one value stands for
// every line).  A new reference (0 for none), squeezed.
W grid_resizevec(W* v, int64_t count, int32_t fill);
// CellWidths (fill -1) and ResizeCols (0) to the column count, CellHeights
// and ResizeRows to the row count.
void grid_resizevectors(int32_t n);
// Element k of the array in the relocated word slot as a value of its own:
// the item of a nested array, an element as a scalar.  A new reference.
W grid_itemof(W* slot, UW k);
// The array in the relocated word m made a private one with element k the
// value in the relocated word value: of the wider type when both are simple
// and alike, else nested.
void grid_replaceitem(W* m, UW k, W* value);
// A new state record (its undo list empty) with the current cell and the
// top-left cell given; the CellSet mask made all 1 when missing.
void grid_newstate(int32_t n, int32_t curcol, int32_t currow, int32_t leftcol, int32_t toprow);
// Values becomes the matrix that the relocated word slot holds (RANK ERROR
// for any other rank, LIMIT ERROR "The specified array is too large for
// this operation" for an axis of more than 2147483647): the top row and the
// left column are kept within the new shape, the lock lists trimmed to it,
// the state record made again (so the undo list empties), a current cell
// beyond the shape moved to the last line shown, CellSet made all 1 and the
// per-line vectors brought to the new shape.
void grid_setvalues(int32_t n, W* slot);
// The value of real cell (c, r): the item of a nested Values, an element as
// a scalar; 0 outside Values or when the cell's CellSet element is 0.  A
// new reference.
W grid_cellvalue(int32_t n, int64_t c, int64_t r);
// Element k of the array in grid n's slot w: an item of a nested array, an
// element as a scalar.  A new reference.
W grid_slotitem(int32_t n, int w, UW k);

// ---- one cell and the undo list ------------------------------------------------------------------
// An undo record: 18 words, the state record's tag, newest first from the
// state record's undo word; words 5 to 8 hold values.
enum UndoWord : int {
    UR_NEXT = 3,       // the older record
    UR_SUBS = 5,       // further records replayed after a re-insertion
    UR_DATA1 = 6,      // the first saved value (a cell's old value)
    UR_DATA2 = 7,      // the second saved value
    UR_COMMENTS = 8,   // saved cell comments
    UR_COL = 9, UR_ROW = 10,
    UR_KIND = 11,      // the event number of the change
    UR_CURCOL = 12, UR_CURROW = 13, UR_LEFTCOL = 14, UR_TOPROW = 15,   // before the change
    UR_VALUE2 = 16, UR_VALUE3 = 17,   // kind-specific (a cell's old CellSet element)
};
constexpr int UNDO_RECORDS = 8;   // the list keeps no more
// A new undo record of kind for (col, row) with the two integers and the
// values the relocated words data1 and data2 hold (null: none), the current
// and top-left cells copied from the state record.  With push it heads the
// list, which is trimmed to UNDO_RECORDS, and null is answered; else the
// record (a new reference).
W grid_pushundo(int32_t n, int64_t col, int64_t row, int64_t v2, int64_t v3, W* data1, W* data2, int kind, bool push);
// Release every record behind the UNDO_RECORDS newest.
void grid_trimundo(int32_t n);
// Store the value that the relocated word value holds into real cell
// (col, row): 0 outside Values, else 1 with Values a new array with that
// item replaced (its type widened, or made nested, when the value asks),
// the cell's CellSet element 1, and CellChanged posted with the row and
// column (⎕IO added) and the value.  With record an undo record of kind
// CellChange keeps the old value and CellSet element first.
int grid_storecell(int32_t n, int64_t col, int64_t row, W* value, bool record);
// Undo the change that rec records (a cell change: its old value and
// CellSet element back, with no new record; a line inserted or deleted:
// grid_undoinsdel; a cut, paste or move: the blocks' cells back, keeping the
// selection); any other kind counts as undone.  *keepsel: whether moving back
// keeps the selection.  1.
int grid_undoone(int32_t n, W* rec, bool* keepsel);
