// Files dropped on an object's window: the DropFiles event with the names.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

// Post DropFiles to object n for the files of drop: the names (each read at
// its full length) as the event's value, the list view item under the drop
// point (-1 for none or another kind of window) and the shift state (1
// Shift, 2 Ctrl, 4 Alt).  The number of files.
int gui_dropfiles(int32_t n, HDROP drop);
