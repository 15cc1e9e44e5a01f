// The window of the SM object: a frame that holds the character screen of
// the screen manager in an inner window sized to whole character cells.
#pragma once

#include <windows.h>

#include <cstdint>

// Sent to the SM object's window: place the inner window in whole cells.
constexpr UINT PM_SMFIT = 2027;

LRESULT CALLBACK smobjproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
// The place of the inner window in a client area of width by height with
// cells of cell: whole cells, centred, at least one.
RECT sm_fitcells(int width, int height, SIZE cell);
// The character cell of inner window w (null: of the screen's window),
// kept until the fonts change.
SIZE sm_cellsize(HWND w);
// The screen manager's current screen window: an SM object's inner window
// or the top-level one of ⎕SM (null for none).
extern HWND smscreenwindow;
// The inner screen window (null when none) and the object whose window
// holds the screen manager's current screen (0 when none).
HWND sm_innerwindow();
int32_t smobject();
