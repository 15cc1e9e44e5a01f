// Cell comments of a Grid: a short text attached to a cell or to a row or
// column title, kept in a list of records in slot 34 (saved with the
// workspace) that follows the cells when rows and columns are inserted,
// deleted or duplicated.  The head of the list is the topmost note.  At
// most one record exists per (column, row); a row-title comment has column
// -1, a column-title comment row -1.  Internal routines take the column
// before the row, real indices from 0.
//
// The note windows that show comments are the window side's (gridnotes):
// without one a record's window word stays 0 and showing does nothing.
#pragma once

#include <cstdint>

#include "guiobj/coords.h"
#include "memory/pocket.h"

// A comment record: an 18-word pocket, the next record in word 3, two
// reference words (its text, and the display text made from it when the
// note is shown), the rest plain 32-bit integers.
enum CommentWord : int {
    CMW_NEXT = 3,
    CMW_TEXT = 5,        // the value APL code gave (an empty vector for none)
    CMW_DISPLAY = 6,     // UTF-16 text made when the note is shown; 0 until needed
    CMW_COL = 7, CMW_ROW = 8,
    CMW_XOFF = 9,        // pixels from the cell's right edge to the note's left edge
    CMW_YOFF = 10,       // pixels from the cell's top edge to the note's top edge
    CMW_WIDTH = 11, CMW_HEIGHT = 12,
    CMW_BCOL = 13,       // colour cell of the note's background
    CMW_WINDOW = 14,     // the open note's window, 0 when closed
    CMW_FLAGS = 15,
    CMW_SAVEDW = 16, CMW_SAVEDH = 17,   // the size to restore when a temporary one ends
};
constexpr uint32_t SUB_GRIDCOMMENT = 0x6C;
constexpr W CMF_TRANSIENT = 0x20, CMF_SHADOW = 0x40, CMF_TEMP = 0x100, CMF_REOPEN = 0x200, CMF_RICH = 0x1000;
constexpr int32_t COMMENT_WIDTH = 175, COMMENT_HEIGHT = 100;

// The record of (col, row), null for none.
W* comment_find(int32_t n, int64_t col, int64_t row);
// The comment of (col, row) made (at the head of the list) or found, its
// text the value the relocated word text holds (null or empty word: an
// empty vector), its size width by height (negative: the default), any
// temporary text or size ended.  The record.
W* grid_addcomment(int32_t n, int64_t col, int64_t row, int32_t width, int32_t height, W* text);
// The comment of (col, row) removed (its note closed first, its corner
// mark repainted); every comment removed.
void grid_delcomment(int32_t n, int64_t col, int64_t row);
void grid_delallcomments(int32_t n);
// GetComment's result for (col, row): row, column (⎕IO added unless a
// title's -1), text, height, width; false, and ⍬, when there is none.  A new
// reference in *result.
bool grid_getcomment(int32_t n, int64_t col, int64_t row, W* result);
// Callback fn(n, record, data) for each record from the head until one
// answers true: that record, else null.  The record after the current one is
// held across each call, so fn may remove the current one.
using CommentFn = bool (*)(int32_t n, W* rec, void* data);
W* comment_foreach(int32_t n, CommentFn fn, void* data);

// ---- keeping comments in step with the grid ------------------------------------------------------
// After a row (rows set) or column was inserted before line pos (insert set)
// or line pos deleted: the comments of lines from pos on (insert), or
// beyond pos (delete), move with their lines.  A comment on pos moves too on
// an insert: it stays with its cell.
void comment_shift(int32_t n, bool insert, bool rows, int64_t pos);
// The comments of row (rows set) or column line taken out of the list: a
// chain of them (their note marked for re-opening where open) that the undo
// of the deletion keeps, 0 when there were none.  A new reference.
W comment_discard(int32_t n, bool rows, int64_t line);
// A chain that comment_discard made put back in front of the list, its
// marked notes open again.
void comment_restore(int32_t n, W* chain);
// Every record marked for re-opening shown again (transient as it was),
// its mark cleared.
void comment_reopenmarked(int32_t n);
// Every comment on line src copied to line dst as AddComment makes one,
// with the source's text, size and flags; the copy's note closed.
void comment_duplicate(int32_t n, bool rows, int64_t src, int64_t dst);
// Values of cols columns and rows rows: comments of cells beyond them go.
void comment_trim(int32_t n, int64_t cols, int64_t rows);

// ---- where a note goes --------------------------------------------------------------------------
// A note of w by h pixels for cell (client coordinates of the grid, client
// the client area) with the record's offsets: right of the cell when it
// fits, else left of it unless it overflows more there; pushed up to end at
// the client's bottom (never above 0) when it does not fit below.  2 when
// it lies left of the cell, else 0.
int comment_placerect(const PixRect* cell, const PixRect* client, int32_t xoff, int32_t yoff, int32_t w, int32_t h,
                      PixRect* out);
// The pointer from a note's corner to its cell's top-right corner: the line
// and a filled arrow head at the cell, 10 pixels long and 20 degrees to each
// side, with the smallest rectangle holding it all (right and bottom plus 1).
struct NotePointer {
    int32_t notex, notey, cellx, celly;
    int32_t x1, y1, x2, y2;   // the arrow head's other two points
    PixRect bounds;
};
void comment_pointer(int32_t notex, int32_t notey, int32_t cellx, int32_t celly, NotePointer* out);

// ---- notes ---------------------------------------------------------------------------------------
// What the window side does with the note windows: the note of (col, row)
// opened as a child of the grid's window, closed, refreshed with its
// record's text and size, raised above the others (with redraw, the
// pointers repainted); a transient note made to stay (its HideComment was
// refused); the corner mark of (col, row) repainted; every open note placed
// again after its cell moved (left as the pointer leaves it when the cell
// collapsed); the grid's window brought up to date.  Null: no windows.
struct GridNoteOps {
    void (*open)(int32_t n, int64_t col, int64_t row);
    void (*close)(int32_t n, int64_t col, int64_t row);
    void (*refresh)(int32_t n, int64_t col, int64_t row);
    bool (*raise)(int32_t n, int64_t col, int64_t row, bool redraw);
    void (*stay)(int32_t n, int64_t col, int64_t row);
    void (*mark)(int32_t n, int64_t col, int64_t row);
    void (*follow)(int32_t n);
    void (*update)(int32_t n);
};
extern GridNoteOps gridnotes;
// Above 0 while every note of a grid closes at once: a closing note leaves
// the grid's update to the end of the walk.
extern int comment_bulk;
// The record's display text made when it has none: the 0-ended UTF-16 text
// of the value in *source (its own text when null), CR LF between the rows
// of a matrix or the items of a vector of texts.  A text that cannot be
// converted leaves none.
void comment_prepare(int32_t n, int64_t col, int64_t row, W* source);
// The note of (col, row) shown: transient or staying; a non-empty text in
// *text (null: none) or a width or height not negative in force until it
// closes.  An open note is refreshed; a closed one opens.
void grid_showcomment(int32_t n, int64_t col, int64_t row, bool transient, int32_t width, int32_t height, W* text);
// The open note of (col, row) closed, any temporary text or size ended;
// every open note closed.
void grid_hidecomment(int32_t n, int64_t col, int64_t row);
void grid_hideallcomments(int32_t n);
// The record of (col, row) moved to the head of the list: true when it was
// not there already.
bool comment_tohead(int32_t n, int64_t col, int64_t row);
