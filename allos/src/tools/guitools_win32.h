// The window side of pointing and moving GUI objects with the mouse: the
// Locator's modal tracking, and property sheets' pages.
#pragma once
#include <windows.h>

#include <cstdint>

#include "tools/dragmath.h"

// The creation routines of the Locator, the PropertySheet and the PropertyPage.
void guitools_install();
// The Locator tracked modally until a key or a button release ends it; its
// Locator event then posted.  False when object n is no Locator.
bool locator_track(int32_t n);
// The cursor of the Locator being tracked, null when none is.
HCURSOR locator_cursor();
// The mouse cursor over object n (0: none) at hit-test code hit set: a
// drag's cursor first, then the tracking Locator's, else the object's own
// or its class's (a StatusBar's size grip).  Whether one was set for good.
bool gui_setcursor(int32_t n, int hit);
// Called after each figure is drawn (tests look at the window then).
extern void (*locator_drawnhook)(HWND w, DragPoint start, DragPoint current);
// The PropertySheet's and the PropertyPage's creation routines.
void psheet_install();
// The PropertyPage object n lies on (walking up its parents), 0 for none: a
// page not yet marked changed raises PageChanged and, unless a callback
// answers 0 to it, is marked.  Called when a control changes its value.
int32_t gui_pageof(int32_t n);
// Sheet n's current page (0 for none); page n made the current one of its
// sheet; page n's tab given text (false when it has no tab: a wizard's page);
// whether window w is a GUI object's of any style but the tabbed sheet's
// (a wizard's pages are placed by the program).
int32_t psheet_curpage(int32_t sheet);
void psheet_setcurpage(int32_t n);
bool psheet_settitle(int32_t n, const wchar_t* text);
bool psheet_isownedpage(HWND w);
// Whether the message loop keeps message m from the active sheet's dialog
// keys: 1 for typed characters and Alt keys the pages' mnemonics take
// (pressed now), 0 for the keys the sheet moves between pages and controls with.
int psheet_dlgmsgfilter(const MSG* m);
// The message loop's offer of m to the active sheet: true when the sheet
// used it as a dialog key (Tab, Ctrl+Tab, Enter, Esc) and it is not to be
// dispatched.
bool psheet_dialogmessage(MSG* m);

// The drag handles: given to object n (1 when it has them afterwards, 0
// when it may not have them), moved to its present rectangle, taken away
// (1 when n owned them).  draghandle_window: handle row's window, or null.
int draghandle_attach(int32_t n);
void draghandle_move(int32_t n);
int draghandle_detach(int32_t n);
HWND draghandle_window(int row);
// A drag of object n (mode 0) or a pull of its handle (mode: the edges it
// moves) from screen point p: false when the object may not be moved so.
// dragtrack follows the mouse; dragdrop ends the drag with Configure for a
// handle, else DragDrop to the object under the point (the parent for the
// object itself), and nothing when the outline is back where it started.
bool drag_start(int32_t n, uint32_t mode, POINT p);
void dragtrack(POINT p);
void dragdrop(POINT p);
// A control's mouse and window messages as drags: a press gives it the
// handles when it may have them and starts a drag when it may be dragged;
// moves and the release drive that drag.  Whether the message was taken.
bool objdrag_message(int32_t n, HWND w, UINT m, LPARAM lp);
// DragDrop posted to target for object obj dropped with its box at screen
// (screen pixels): the box's left × 65536 + top, its width × 65536 +
// height and the shift state.  1 when the default move is not to follow.
int drag_postdrop(int32_t target, int32_t obj, const DragBox& screen);
// A screen point made a point of window object n's client area; false for
// an object without a window.
bool drag_screentoclient(int32_t n, int32_t* x, int32_t* y);
// DragDrop's default processing on target: its child obj (a window object
// or a drawn one) moved so that its corner is at top, left (target's client pixels).
void drag_dropat(int32_t target, int32_t obj, int32_t top, int32_t left);
