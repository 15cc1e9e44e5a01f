// The note windows of a Grid's cell comments (class "QuorelComment"): a
// note opens beside its cell when the pointer rests on the cell or when APL
// code shows it, with a pointer line from the note to the cell's corner; a
// commented cell carries a red corner mark.  Coordinates are the grid
// window's client coordinates.
#pragma once

#include <windows.h>

#include <cstdint>

#include "guiobj/coords.h"

// Window-store key of a transient note: the cell rectangle (right and
// bottom plus 1) the pointer must stay in to keep it open.
constexpr int32_t NWK_CELL = 9;
// Window-store key of a subclassed cell editor: its previous procedure.
constexpr int32_t NWK_EDITORPROC = 8;

// The note class registered (not when running as a service above level 1).
bool comment_register();
LRESULT CALLBACK comment_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
// The window side of the notes put in gridnotes.
void gridnote_install();

// The rectangle of comment cell (col, row) (a title's when one is -1):
// false when it is not shown.
bool comment_cellrect(int32_t n, int64_t col, int64_t row, PixRect* out);
// Where the note of (col, row) goes: 2 when it lies left of the cell, 0
// otherwise, -1 when the cell is not shown.
int comment_place(int32_t n, int64_t col, int64_t row, PixRect* out);

// The red corner mark of a rectangle whose right and top are given.
void comment_drawmark(HDC dc, int32_t right, int32_t top);
// Every visible commented cell's mark, then every open note's pointer.
void grid_paintcomments(int32_t n, HDC dc);

// A pointer move over the grid at (x, y) with no button or modifier down:
// over a commented cell whose note is closed the hover timer starts again.
void comment_hovercheck(int32_t n, int32_t x, int32_t y);
// The hover timer killed when it belongs to grid n.
void comment_killtimer(int32_t n);
// The note that holds the mouse capture, if one does, left as the pointer leaves it.
void comment_dropcapture();
// Grid window w destroyed: its timer gone and its open notes closed.
void comment_griddestroyed(int32_t n, HWND w);
// Grid window w made again: notes that were open in the one it replaces open in it.
void comment_reopen(int32_t n, HWND w);
// Cell editor window e, a child of a grid, hooked to show the corner mark
// of a commented current cell and to pass pointer moves to the hover check.
void celleditor_subclass(HWND e);
// The mark drawn on a cell editor's window through dc (its width given)
// when the editor shows grid n's current cell and that cell has a comment.
void comment_editormark(int32_t n, HDC dc, int32_t width);
