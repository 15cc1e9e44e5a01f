// The Event Viewer's window: the list of logged events (control 100) in a
// pane of the docking framework, its menu commands, the "Event Viewer
// Options" sheet and the two pickers of object types and of an object.
#pragma once

#include <windows.h>

#include <cstdint>

// The session command that opens the viewer.
constexpr int32_t CMD_EVENTVIEWER = 61512;

// The pane's creation: the window at the rectangle with the parent and
// style, or null without the resource library or a development session.
HWND spy_create(int x, int y, int w, int h, HWND parent, DWORD style);
// Open the viewer (or bring it forward).
void spy_open();
// Carry out a command of the viewer's menus; false for any other.
bool spy_command(HWND viewer, UINT id);
// The options sheet, modal, owned by parent.
void spy_options(HWND parent);
// The procedures of the options page ("SPYMESSAGES", also "SPYOBJECTS"), of
// the type picker ("WINDOWTYPES") and of the object picker ("WINDOWSELECT",
// whose dialog parameter is the object to select and whose result the object
// chosen, 0 for none).
INT_PTR CALLBACK spy_pageproc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK spy_typesproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK spy_selectproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
