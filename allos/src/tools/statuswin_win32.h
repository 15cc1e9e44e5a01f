// The Status window: a rich-text control (id 100) that the Status writer
// appends to, with a Close button (id 2) while it floats.
#pragma once

#include <windows.h>

// The Status window, null while it does not exist.
extern HWND statuswindow;
// The pane's creation: the window at the rectangle with the parent and
// style, or null without the resource library or when the process is
// session-less.
HWND status_create(int x, int y, int w, int h, HWND parent, DWORD style);
// The colour of the text of an output class.
COLORREF status_colour(int cls);
// Put the window side of the Status output in place.
void statuswin_install();
