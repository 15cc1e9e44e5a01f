// Cut, copy, paste and delete of blocks of Grid cells.  What travels between
// the grid, its events and the clipboard is a data pair: a nested vector of
// two items, the cells' values (a matrix; character cells as one-character
// strings) and their CellSet marks (a boolean matrix of the same shape).
// Each command posts its event with the cells as the event's value; with no
// callback attached (nothing queued) its default is done at once, otherwise
// the event's default processing does it after the callback.
//
// The selection is given as plain blocks of real indices; the window side's
// work (the system clipboard, the cell editor, repainting, the parent's
// notice) goes through gridclipsvc, whose empty entries do nothing.
#pragma once

#include <cstdint>

#include "memory/memory.h"
#include "memory/pocket.h"
#include "memory/squeeze.h"

// A block of cells: real columns left to right and real rows top to bottom,
// inclusive.  A negative left or top counts from 0 when cells are gathered.
struct GridBlock {
    int32_t left, top, right, bottom;
};
inline bool grid_singlecell(const GridBlock& b) { return b.left == b.right && b.top == b.bottom; }

// One corner of count blocks as APL sees it: corner 0 the (row column) of
// each block's top left, 1 of its bottom right, plus io; a pair for one block
// when pairs is set, else a count by 2 matrix, one row per block.  block()
// gives the blocks in order, one a call (they live outside the workspace).
// A new reference.
template <class F>
W grid_cornervalue(int64_t count, bool pairs, int corner, int32_t io, F block) {
    W* m = getarray(ET_INT32, pairs ? 1 : 2, UW(2 * count));
    if (!pairs) pshape(m)[0] = UW(count), pshape(m)[1] = 2;
    int32_t* d = static_cast<int32_t*>(pdata(m));
    for (int64_t i = 0; i < count; i++) {
        GridBlock b = block();
        d[2 * i] = (corner ? b.bottom : b.top) + io;
        d[2 * i + 1] = (corner ? b.right : b.left) + io;
    }
    squeeze_array(m);
    return A(m);
}

// The events of the clipboard commands.
enum GridClipEvent : int {
    EV_GRIDCUT = 190, EV_GRIDCOPY = 191, EV_GRIDPASTE = 192, EV_GRIDDELETE = 193,
    EV_GRIDPASTEERROR = 194, EV_GRIDDROPSEL = 195, EV_GRIDCOPYERROR = 196,
};

// What the clipboard commands need of the grid's window and editor.
struct GridClipServices {
    // The APL value offered on the clipboard (a new reference), 0 for none.
    W (*get)();
    // Put the values matrix in the relocated word on the clipboard: whether it took them.
    bool (*put)(W* values);
    // The current cell's unsaved editor value (a new reference), 0 when
    // the cell has no editor.
    W (*editorvalue)(int32_t n);
    // The current cell's editor text selection: false without an editor.
    bool (*editorsel)(int32_t n, int32_t* start, int32_t* end);
    // Real cell (c, r)'s editor: false without one, else its FieldType and ValidIfEmpty.
    bool (*celleditor)(int32_t n, int64_t c, int64_t r, int32_t* fieldtype, int32_t* validifempty);
    // The current cell's editor shows its cell's value again.
    void (*showeditor)(int32_t n);
    // The block (its title pieces too) is to be painted again.
    void (*repaint)(int32_t n, const GridBlock* b);
    // The block becomes the first selection range.
    void (*select)(int32_t n, const GridBlock* b);
    // The cells changed: the parent is told (notification 64), and with update the window painted at once.
    void (*changed)(int32_t n, bool update);
    // A refused command's beep.
    void (*beep)();
};
extern GridClipServices gridclipsvc;

// ---- joining blocks -------------------------------------------------------------------------------
enum GridBlocksKind : int { GBK_NONE = 0, GBK_SIDEBYSIDE = 1, GBK_STACKED = 2, GBK_ONE = 3 };
// How count blocks make one matrix, and its columns and rows: one block that
// is not a single cell is GBK_ONE; blocks of the same top row and height
// side by side; else blocks of the same left column and width stacked; else
// (or none, or a single cell) GBK_NONE.
int grid_rangeskind(const GridBlock* b, int count, int64_t* cols, int64_t* rows);
// Side-by-side blocks sorted by left column, stacked ones by top row, and
// repeated blocks dropped; the new count.
int grid_normranges(GridBlock* b, int count);
// One matrix (a new reference) of the cells of count blocks of the matrix
// in the relocated word source, joined as kind says: side by side row by
// row, else block after block.
W grid_rangesarray(W* source, const GridBlock* b, int count, int kind, int64_t cols, int64_t rows);
// The character array in the relocated word made one-character strings in place.
void grid_charstostrings(W* slot);

// ---- data -------------------------------------------------------------------------------------------
// The data pair of count blocks of grid n (a new reference), 0 when they
// cannot be joined; with editor the current cell's unsaved editor value
// stands for its stored one.
W grid_selectiondata(int32_t n, const GridBlock* b, int count, bool editor);
// The data a copy or cut makes: the blocks' data; else, unless forced, none
// when the current cell is the first block's first cell and its editor holds
// a text selection (the editor copies); else with single the first block's
// first cell alone (its editor's value when current); 0 for none.
W grid_copydata(int32_t n, const GridBlock* b, int count, bool single, bool force);
// The event value of GridCut, GridCopy, GridDelete and GridPaste: the
// blocks' corners in origin 0 (one block without the grid's Multi
// selection: (top left)(bottom right); else the matrix of top-left pairs
// and the matrix of bottom-right pairs), then the data's two items (two
// empty 2 by 0 matrices for no data, 0 in the word).  A new reference.
W grid_eventvalue(int32_t n, const GridBlock* b, int count, W* data);
// A nested vector of the pockets of n protected locals (the newest n, a[0]
// the first item), which are dropped.  A new reference.
struct ProtectedLocal;
W grid_nested(ProtectedLocal* a, int n);
// The values of data with the cells whose mark is 0 made empty ('' or ⍬
// after the value), put through gridclipsvc.put: whether it took them.
bool grid_toclipboard(W* data);
// The data of what the clipboard offers (a new reference), 0 for none or
// for an array of rank above 2.
W grid_fromclipboard();

// ---- checking and writing ---------------------------------------------------------------------------
// The error code of a paste of data: 11 not nested, 4 not a vector or
// values of rank above 2, 5 not two items; else 0 with the values' rows and columns.
int grid_checkdata(W* data, int64_t* rows, int64_t* cols);
// 5 when block b does not lie within grid rows by cols, or data of drows by
// dcols does not fit it (one cell fills any block; the block's shape, or a
// column as long as its width, or a row as long as its height); else 0.
int grid_pasteshape(const GridBlock& b, int64_t drows, int64_t dcols, int64_t rows, int64_t cols);
// Whether the current cell lies in block b.
bool grid_curinrange(int32_t n, const GridBlock& b);
// The block's cells lose their marks; those without an editor, or whose
// editor allows an empty value, become empty ('' for text field types, 0
// for numbers, dates and times).
void grid_clearrange(int32_t n, const GridBlock& b);
// The data's values (and marks, when it has them) written into block b's
// cells row by row: one cell fills every cell; LENGTH ERROR for a count of
// cells that differs.
void grid_writerange(int32_t n, const GridBlock& b, W* data);

// ---- the commands -----------------------------------------------------------------------------------
// Paste data into the first of count target blocks (one cell grows to the
// data's shape): 0, or the error code posted with GridPasteError (a check's,
// or the number of an APL error met while writing).  With undo each target's
// cells are recorded first.
int grid_paste(int32_t n, const GridBlock* targets, int count, W* data, bool update, bool undo);
// Move: clear the count source blocks, then write data into the target, as
// grid_paste with one undo record of both blocks and no notice.
int grid_movedata(int32_t n, const GridBlock* sources, int count, GridBlock target, W* data, bool undo);
// The drop of a dragged block's data: with shift Ctrl alone (2) a paste at
// the target, else a move from the source; each with undo.  0 or the error code.
int grid_dropdata(int32_t n, const GridBlock& source, const GridBlock& target, W* data, int32_t shift);
// Record each block's cells for undo and clear them.  1.
int grid_deleteranges(int32_t n, const GridBlock* b, int count);
// The copy command: 1 when data was made (GridCopy posted); otherwise,
// unless the editor holds a text selection, GridCopyError 5.
int grid_copy(int32_t n, const GridBlock* b, int count);
// Cut (cut set) or delete: 1 when data was made.
int grid_cut(int32_t n, const GridBlock* b, int count, bool cut);
// The paste command: 0 when the cell's editor takes it (InCell input) or the
// clipboard offers nothing; else 1 (GridPasteError 5 for more than one block).
int grid_pastecmd(int32_t n, const GridBlock* b, int count);

// ---- after a callback ----------------------------------------------------------------------------
struct EventDesc;
// The default processing of a clipboard event of grid n after its callback
// let it go on: the event's descriptor and its value in the word value
// (read at once), the current selection's count blocks.  GridCopy puts the cells the
// value carries on the clipboard, GridCut makes them again, puts them there
// and deletes the blocks, GridDelete deletes them, GridPaste pastes the
// value's cells into the blocks, GridDropSel copies (Ctrl alone) or moves the
// dragged cells from the source cell to the target cell its arguments give,
// and the error events beep.  False for any other event.
bool grid_clipdefault(int32_t n, const EventDesc* d, W* value, const GridBlock* b, int count);

// ---- undo -------------------------------------------------------------------------------------------
// Undo a cut, delete, paste (kinds 190, 192) or move (195) record.  1.
int grid_undoblock(int32_t n, W* rec);
