// The directory list control: an edit field, a list of folders and the
// buttons Browse, Add, Remove, Move Up and Move Down, whose window text is
// the list one folder a line, every change told to the parent as an edit's.
#pragma once

#include <windows.h>

// The children's ids and the change notice's code.
enum : int {
    DL_BROWSE = 100, DL_ADD = 101, DL_REMOVE = 102, DL_UP = 103, DL_DOWN = 104, DL_EDIT = 105, DL_LIST = 106,
    DL_SHOWSELECTED = 200,
};
constexpr WORD DLN_CHANGE = 1001;

// Make the control (the class registered at the first call) at (x, y) in
// parent with its id and style; the children take the parent's font.
HWND dirlist_create(HWND parent, int id, DWORD style, int x, int y, int width, int height);
// The folder dialog's choice: from the starting folder, the chosen path in
// buf (MAX_PATH units); false when cancelled.  Tests answer in its place.
extern bool (*dirlist_browse)(HWND owner, const wchar_t* start, wchar_t* buf);
