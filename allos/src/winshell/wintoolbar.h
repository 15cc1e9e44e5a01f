// The flat toolbar of the editor and tracer windows: its buttons by the
// window's kind, the search box with its options, the stack list of a
// tracer in single trace, and the commands its buttons give.  The toolbar
// is control 5 of the window's form (formoftext of the edit window).
#pragma once

#include <windows.h>

#include <cstdint>

// Window properties: the search box's edit field {owner, key hook}, the
// match count of the last highlight pass (-1 no search), the search box's
// procedure from before the subclassing.
constexpr int32_t WP_SEARCHHOOK = 94, WP_SEARCHCOUNT = 107, WP_SEARCHPROC = 108;

// The toolbar of the frame, or null when ToolBarsOnEdit is 0.
HWND maketoolbar(HWND frame, HWND editwindow);
// Its buttons (re)built for the edit window: the button height.
int32_t filltoolbar(HWND frame, HWND editwindow);
// The search box (and a single-trace tracer's stack list): the box's height.
int32_t makesearchbox(HWND toolbar, int32_t kind);
// The search box and stack list over the buttons that reserve their room.
void layouttoolbar(HWND toolbar);
// The check buttons by the window's search options, line numbers and tree.
void toolbarstates(HWND editwindow, HWND toolbar);
// The frame's WM_COMMAND from the toolbar: 1 when handled.
int32_t toolbarcommand(HWND editwindow, int32_t id, int32_t notification);
// The search box of the edit window's toolbar, null when there is none;
// its text as 32-bit characters into out (cap with the 0): its length.
HWND searchboxof(HWND editwindow);
int32_t searchbox_text(HWND editwindow, char32_t* out, int32_t cap);
// The match count of the last highlight pass; 0 frames the box in red.
void setsearchcount(HWND editwindow, int32_t count);
// The tooltip text of the button a tooltip request of the edit window's
// toolbar names, for the form's WM_NOTIFY: true when it was one of its
// buttons'.
bool toolbartooltip(HWND editwindow, NMHDR* request);
