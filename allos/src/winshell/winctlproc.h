// The window procedure of the standard and common controls of GUI objects
// (each over its standard class's own), their focus events, and the
// Change event of edit-like objects.
#pragma once

#include <windows.h>

#include <cstdint>

// The control procedure; base is the standard class's procedure.
LRESULT ctlproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base);
// The Change of object n (edited by the user) as focus goes to object
// other: posted when its text changed; 0.
int postmodified(int32_t n, int32_t other);
// Message 2025 to control window w of object n: moved to the rectangle lp
// points at and its Posn and Size taken from where it went, only while the
// program places objects and from this thread; 0.
LRESULT ctl_setgeometry(int32_t n, HWND w, LPARAM lp);
// Install the Change service in the queue.
void ctlproc_install();
