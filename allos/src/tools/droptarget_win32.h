// The OLE drop target of the session and tracer text windows: text dragged
// from other programs is typed in at the cell where it is dropped, a thin
// caret showing the place while it is dragged over.
#pragma once

#include <windows.h>
#include <ole2.h>

// The drop target's record: its method table first, as OLE calls it.
struct DropTargetTable;
struct DropTarget {
    const DropTargetTable* table;
    LONG refs;
    HWND window;
    IDataObject* data;   // the current drag's, between DragEnter and DragLeave
    bool accepted;
};

// A new target for no window yet (one reference), or null when memory is short.
DropTarget* droptarget_new();
// The target as OLE takes it.
IDropTarget* droptarget_interface(DropTarget* t);
// Make window's target and register it: whether OLE took it.
bool droptarget_register(HWND window);
// The registration taken back (as the window goes).
void droptarget_revoke(HWND window);

// Whether APL code runs now (drags are refused then): the session is not
// reading a line.  Tests replace it.
extern bool (*droptarget_busy)();
