// Windows of GUI objects: the window style an object's record asks for, the
// creation routines of the Form, the bars and the standard controls (Button,
// Edit, Label, Static, List, Combo, Group, Scroll, TrackBar, ProgressBar,
// RichEdit),
// their default rectangles, the binding of a new window to its object, and
// the release of an object's window or timer when it goes.
#pragma once

#include <windows.h>

#include <cstdint>

// The window style of the object with record rec (parent's record prec,
// null for the Root), before its routine's own steps.
uint32_t win_style(const uint8_t* prec, const uint8_t* rec);
// Object n's caption or text as a 0-ended wide text in buf (GUI_NAMEMAX + 1
// characters); empty when it has none.
void captionof(int32_t n, wchar_t* buf);
// The object bound to a window (0 for none or a null window).
int32_t win_objectof(HWND window);
// Register the program's superclasses of the standard controls (listed for
// unregistering at exit): whether all were registered.
bool win_superclass();
// The procedure of the program's own object windows (Form, Static).
LRESULT CALLBACK win_objectproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
// Bind window w to the object whose window is being made (at its
// WM_NCCREATE); release its binding (at its WM_NCDESTROY).
void win_bindcreating(HWND w);
// The Button form shows as its default (0 for none).
int32_t win_defaultbutton(int32_t form);
void win_unbind(HWND w);
// Install the creation routines and the destruction service in the object
// system's table.
void wincreate_install();
