// The cell editors' windows: which window edits the current cell, showing
// and hiding editors, their focus and edit selection, putting a cell's value
// into an editor, and the window side of committing (the editor window's
// changed mark, the parent's notice, the beep, repainting a cell).
#pragma once

#include <windows.h>

#include <cstdint>

#include "grid/celltext.h"

// The window-store keys of an editor window's changed mark and of the grid
// window's first-line mark.
constexpr int32_t GWK_CHANGED = 11, GWK_FIRSTLINE = 68;
// The notification code a changed editor's parent sends its own parent.
constexpr WORD GRID_CHANGEDNOTIFY = 64;

// Editor e's window; a NetClient control moves into grid n's window first
// when its parent differs.
HWND grid_childwindow(int32_t n, int32_t e);
// The window that edits the current cell: the editor's own when it is a
// child of the grid, else the grid's shared edit window; null for none.
HWND grid_editorwindow(int32_t n);
// Show (command a ShowWindow code) or hide editor e of real cell (c, r):
// 1 when the focus was in it, in the grid or in the shared edit window.
int grid_showcelleditor(int32_t n, int32_t e, int64_t c, int64_t r, int command);
int grid_showcurrenteditor(int32_t n, int command);
// The keyboard focus to the current cell's editor when it can take it,
// else to the grid.
void grid_focuseditor(int32_t n);
// The edit selection (low 16 bits start, high 16 bits end) of the edit
// control inside the current cell's editor: set (the previous one answered;
// a range is not set while the grid's input mode is InCell) and read; 0
// for an editor without one.
uint32_t grid_seteditorsel(int32_t n, uint32_t sel);
uint32_t grid_geteditorsel(int32_t n);
// Put a cell's text (and, for the classes that show state, its value in the
// relocated word v) into editor e shown in window w, so that the editor's
// change notices are not taken as typing; the editor then counts as unchanged.
void grid_seteditortext(int32_t n, int32_t e, HWND w, const CellText& t, W* v);
// The first-line mark of grid n's window set or cleared, and read: present
// while the current editor, a single-line Edit, shows only the first line of
// a cell text of several lines.
void grid_setfirstline(int32_t n, bool on);
bool grid_firstline(int32_t n);
// The current cell's value shown again in its editor (and in the shared
// edit window for an editor off the grid): the editor, 0 for none.
int32_t grid_showeditor(int32_t n);
// Whether window w's object is a direct child of a Grid.
bool grid_ischildofgrid(HWND w);

// Fill the cell editors' and the commit's service tables and the
// clipboard's editor entries with these.
void celleditor_install();
