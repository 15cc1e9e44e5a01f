// The Spinner's window procedure and the window services of its numbers
// (whether its arrows are shown, its parent told of a new value, the
// acceleration of its arrows, the time of a step).
#pragma once

#include <windows.h>

LRESULT CALLBACK spin_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
void spin_install();
