// The Spinner's window procedure and the window services of its numbers
// (whether its arrows are shown, its parent told of a new value, the
// acceleration of its arrows, the time of a step).
#pragma once

#include <windows.h>

LRESULT CALLBACK spin_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
void spin_install();
// The procedures of its two children, the classes QuorelSpinEdit and
// QuorelSpinUpDown over "EDIT" and "msctls_updown32" (base, the standard
// class's procedure, takes what they leave): the field's keys go through the
// Spinner's events and its focus leaving the Spinner is the Spinner's; the
// arrows keep no position of their own and hand the focus to the Spinner.
LRESULT spin_editproc(HWND e, UINT m, WPARAM wp, LPARAM lp, WNDPROC base);
LRESULT spin_updownproc(HWND u, UINT m, WPARAM wp, LPARAM lp, WNDPROC base);
