// Drop shadows (2-pixel black strips along a window's right and bottom
// edges, children of its parent) and the screen overlay: a device context
// in screen coordinates to draw drag feedback over the whole desktop, on
// the screen itself or, with desktop composition on, on a transparent
// topmost window over the virtual screen.
#pragma once

#include <windows.h>

// The window properties of a shadowed window that hold its strips.
constexpr int WP_SHADOWRIGHT = 44, WP_SHADOWBOTTOM = 45;

// Make window w's two strips (hidden) in parent; earlier ones go first.
void shadowcreate(HWND w, HWND parent);
// Put w's strips back along it after a move or a change of size.
void shadowmove(HWND w);
// Whether desktop composition is on (asked of the system's library, looked
// for once); a test may put its own answer in its place.
bool dwm_composition();
extern bool (*overlay_composition)();
// A device context in screen coordinates for drag feedback: the screen's,
// or with composition on the overlay's (null while the overlay is out).
HDC overlay_getdc();
void overlay_releasedc(HDC dc);
// The overlay window while it is out (null when there is none).
HWND overlay_window();
