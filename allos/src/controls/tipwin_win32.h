// The tip window of a TipField: placed below the pointer and shown without
// taking the focus, it paints the Tip text and goes at the first key or
// click, which it hands to the window beneath.
#pragma once

#include <windows.h>

#include <cstdint>

// Show (show set) TipField t's text below the pointer for the window owner,
// or hide it; nothing is shown for an empty text.
void tip_show(int32_t t, bool show, HWND owner);
// Where a tip rectangle r shown at the pointer's point p goes: onto the work
// area of the monitor nearest its top-left corner, above p when it would
// cross the bottom (standing in for the shell's common fit onto a monitor).
void tip_ontowork(RECT* r, POINT p);
// The pointer came over object n's window w: the tip shown before goes,
// and n's own Tip shows in its TipField (the hover logic's stand-in).
void tip_hover(int32_t n, HWND w);
// Whether w is a tip window.
bool istipwindow(HWND w);
// The window procedure of the tip window class.
LRESULT CALLBACK tipwndproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
