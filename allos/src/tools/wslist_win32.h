// The member list's window side: its eight columns with their cells given
// on demand, view modes, sorting with the header arrows, walks over the
// rows, the tool buttons' tips, and dragging the selected members onto
// another window of the program.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "tools/wslist.h"

// The eight columns, their layout restored from "<key>\ColumnsOrder" and
// "<key>\ColumnsWidths".
void wslist_addcolumns(HWND list, const char16_t* key);
// Columns 1 to 7 of every row (or of row alone, 0 or more) given on demand.
void wslist_callbacktexts(HWND list, int row = -1);
// The view of command 501-504 (any other: icons); report view with refresh
// marks the cells on demand first.
void wslist_setmode(HWND list, int32_t command, bool refresh);
// The cell or image a list asks its owner for, of the member at full name.
void wslist_itemtext(HWND owner, NMLVDISPINFOW* d, const char16_t* name, bool global);

// A sort command's column header: arrow up for state 0, down for 1, none
// otherwise.
void wslist_sortarrow(HWND list, int32_t command, int state);
// Sort by command with flags (WSLIST_SORTDOWN, WSLIST_SORTGLOBAL); false
// when the workspace guard could not be taken (the "Navigate Error" box
// then says so) or command sorts nothing.
bool wslist_sort(HWND list, int32_t command, int32_t flags);
// wslist_sort, then its column's arrow.
void wslist_sortby(HWND list, int32_t command, int32_t flags);

// Each row's full name with its item record (parameter and state asked):
// a callback answering non-zero has the record written back.
using WsListEach = int (*)(const char16_t* name, LVITEMW* item, intptr_t extra);
void wslist_foreach(HWND list, WsListEach each, intptr_t extra);
int wslist_keysize(const char16_t* name, LVITEMW* item, intptr_t);
int wslist_keydate(const char16_t* name, LVITEMW* item, intptr_t);
// Selects the row when bit n of mask is set for its name class n.
int wslist_selbyclass(const char16_t* name, LVITEMW* item, intptr_t mask);
// The bytes the selected members take (0 when the workspace guard cannot
// be taken with global).
int64_t wslist_selsize(HWND list, bool global);
// While above 0 the owners ignore their lists' change notices.
extern int32_t wslist_quiet;
void wslist_selectall(HWND list, bool select);
void wslist_invertsel(HWND list);

// A left click on a column header: the column's sort command to owner,
// the list as its control.
void wslist_headerclick(HWND owner, const NMLISTVIEW* h);
// A tool bar's request for a tip, answered from the tips' table: whether
// it was one.
bool wslist_tooltip(NMHDR* h);

// 4 with Shift held, plus 8 with Ctrl.
int32_t dragkeystate();
// Drag the selected rows from item: dropped on a window of the program
// that takes names (2235), they are sent to it; moved within the list,
// only the item's icon moves.  The right button asks "WSlistDrag" first.
void wslist_drag(HWND list, int item, bool right, bool global);
// The selected names sent to the window that takes drops from target up
// (2204 with the window under at): its answer, 0 when nothing was sent.
LRESULT wslist_dropnames(HWND target, HWND list, int32_t flags, POINT at, bool global);
// The window that takes dropped names from w up its parents, or null; w
// must be the program's.
HWND wslist_droptarget(HWND w);
