// Double-buffered painting of a grid window and the notifications of its
// cell editors.
#pragma once

#include <windows.h>

#include <cstdint>

// Raised while grid_bufferedpaint runs.
extern int grid_paintdepth;
// WM_PAINT of grid n's window w through an off-screen bitmap as large as
// the update region's bounding box: each update rectangle painted alone
// (last first) when the focus is inside the grid, else the box once; the
// current cell's editor painted before and keeping its image meanwhile.
void grid_bufferedpaint(int32_t n, HWND w);
// Rectangle r of grid n painted into memory context mem and copied onto
// the window's context dc.  1.
int grid_paintrect(int32_t n, HDC dc, HDC mem, const RECT* r);
// A TrackBar or DateTimePicker editor of the current cell, window e, keeps
// its image while the grid paints under it: the snapshot (null for other
// editors) and its redraw turned off, then both put back.
HBITMAP grid_editorsnapshot(HWND e);
void grid_editorrestore(HWND e, HBITMAP snapshot);
// WM_NOTIFY from a child of grid n's window w: the answer.
LRESULT grid_childnotify(int32_t n, HWND w, WPARAM id, NMHDR* h);
