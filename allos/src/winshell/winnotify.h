// The reports of controls to their parent windows (WM_NOTIFY, WM_COMMAND,
// WM_MENUCOMMAND and the colour button's messages) turned into events of
// GUI objects, into their stored state, and into the answers the controls
// expect.
#pragma once

#include <windows.h>

#include <cstdint>

// The colour button's messages: a colour was chosen; its palette drops down.
constexpr UINT PM_COLORCHOSEN = 9728, PM_COLORDROPDOWN = 9729;

// WM_NOTIFY received by window (object n) from control id: the answer, or
// -1 for the default processing.
LRESULT objnotify(int32_t n, HWND window, UINT_PTR id, NMHDR* h);
// WM_COMMAND or WM_MENUCOMMAND received by window (object n): whether it
// was handled (the procedure answers 0), else the default processing runs.
bool objcommand(int32_t n, HWND window, UINT msg, WPARAM wp, LPARAM lp);
// The colour button's messages: the procedure's answer.
LRESULT colorbtnnotify(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// Owner-draw and command messages for a child window that is not one of
// the program's own are passed on to it: whether they were.
bool reflectforeign(int32_t n, HWND window, UINT msg, WPARAM wp, LPARAM lp);
// The foreign child of parent that child (or, when it is no window, the
// identifier) names: null when it is the program's own or none.
HWND foreignchild(HWND parent, HWND child, UINT id);
// The window procedure of the program's own class must not pass
// notifications on while a control's focus change runs (set by then).
extern bool notify_suppressed;

// A Select of object n from window's message msg: posted when its Event
// list takes it.
void gui_onselect(UINT msg, int32_t n);

// The combo box whose list is down (null when none), and whether an Edit
// ran out of room for its text.
extern HWND droppedcombo;
extern bool editoutofspace;
// The list of the combo box that is down, when that lies inside window w,
// closed and dropped down again where the box now is (w moved).
void dropdownfollow(HWND w);
// The column-width permission of list headers (set before a width is set by the program).
extern bool colwidthallowed;
