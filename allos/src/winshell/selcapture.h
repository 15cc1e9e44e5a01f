// The window side of mouse selection: the capture that a button press in a
// session, editor or tracer window starts, with the selection following the
// pointer and the window scrolling while it is outside, or the selected text
// dragged to a drop target under the drag cursors.
#pragma once

#include <windows.h>

// Run the capture of a press (mouse message msg, client point p, a block
// selection when block is not 0) in window w until the button is released
// or Escape ends it: 1.  Only one capture runs at a time: a new one ends the
// previous one's hold on its window first.
int selstart(HWND w, UINT msg, POINT* p, int block);

// The window whose capture runs, or null.
HWND selcapturing();

// The Windows defaults of the mouse selection's services: the beep, the
// wait cursor, the focus, the caret and the clipboard, with the stand-ins
// that make the session's own window the one development window and hand
// a drag's lines to the session's paste.
void selcapture_install();
