// The clipboard viewer thread: a low-priority thread whose hidden window
// joins the clipboard-viewer chain and tells the root window (message
// RM_CLIPCHANGED) when another program changes the clipboard; the program's
// own writes are not reported back.
#pragma once

#include <windows.h>

// Posted by the root window when it goes: the viewer leaves the chain and ends.
constexpr UINT CV_LEAVE = 2258;

// Set while nothing is reported: from the start of the process until the
// root window is bound to the Root object, and for good at exit.
extern volatile bool clipsuppress;
// Around the program's own write to the clipboard (from before it is
// opened and emptied to after it is closed): not reported.
void clip_ownwritebegin();
void clip_ownwriteend();
// Start the viewer thread unless it runs; it runs once its window exists.
void startclipboardviewer();
// The viewer's window, null when none runs.
HWND clipviewerwindow();
// The root window goes: the viewer leaves the chain (CV_LEAVE) and its
// thread ends.
void stopclipboardviewer();
