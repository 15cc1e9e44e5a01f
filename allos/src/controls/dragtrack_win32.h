// The modal drag of list-view items: the control subclassed while the
// mouse moves the item's image, until the button that started it comes up.
#pragma once

#include <windows.h>
#include <commctrl.h>

// One drag: where the item's image is (in screen coordinates while it
// moves; where the item's corner goes once it is dropped, in the control's
// coordinates), the hot spot in the image, the cursor's place within the
// item, the image, the cursors (null: the arrow; the copy cursor while Ctrl
// is held), the button, what follows each move, and the control's
// procedure while the drag has it.
struct DragTrack {
    POINT at, hotspot, offset;
    HIMAGELIST image;
    HCURSOR copycursor, movecursor;
    bool right, active;
    void (*moved)(DragTrack* d, POINT screen);
    void* user;
    WNDPROC proc;
};

// Drag item of the list view w from the cursor until the release (or until
// another window takes the mouse), pumping messages meanwhile; the image
// is made and destroyed here.  d's cursors, button, moved and user are the
// caller's.  False when another drag runs or w went away.
bool dragtrack_run(HWND w, int item, DragTrack* d);
