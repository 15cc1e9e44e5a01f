// The Grid window's modal mouse drags: a row or column border (the size
// of a line or a title strip), a run of row or column titles (whole lines
// selected), and the selected block moved or copied by its border.  Each
// installs its own window procedure on the grid window (through the window
// procedure's 2186, 2194 and 2189), captures the mouse and runs the shell's
// message pump until the release or Esc, then puts the previous procedure
// back.  One drag at a time in the process.  Beside them the timer of a drag
// across cells, which scrolls at the edges and extends the selection.
#pragma once

#include <windows.h>

#include <cstdint>

// The end messages of the three drags (wParam VK_ESCAPE cancels).
enum GridTrackEnd : UINT { GWM_TRACKSIZEEND = 2187, GWM_TRACKBLOCKEND = 2190, GWM_TRACKTITLESEND = 2195 };
// The notification code sent to the grid's parent after a border drag changed a size.
constexpr WORD GN_SIZED = 65;

// Whether one of the drags is under way.
bool grid_tracking();

// Drag the border of real line index (cols: a column's; -1 the title strip
// across that axis) from where the pointer is now.  1 when the release
// committed a size, 0 when cancelled (or another drag runs).
int grid_startresize(int32_t n, int64_t index, bool cols);
LRESULT CALLBACK grid_sizetrackproc(HWND w, UINT m, WPARAM wp, LPARAM lp);

// Drag across the titles from real line index (cols: columns): the newest
// range, which the press made whole lines of that one title, spans the
// run from there to the line under the pointer.  1 when the run grew.
int grid_startdragsel(int32_t n, bool cols, int64_t index);
LRESULT CALLBACK grid_dragselproc(HWND w, UINT m, WPARAM wp, LPARAM lp);

// Drag the one selected block from client point (x, y) on its border:
// released, the block is dropped where its outline is (copied with Ctrl
// alone, else moved); Esc leaves everything as it was.  1 when dropped.
int grid_startdragmove(int32_t n, int32_t x, int32_t y);
LRESULT CALLBACK grid_dragmoveproc(HWND w, UINT m, WPARAM wp, LPARAM lp);

// The drag across cells: its timer runs from the first move with the
// button held until the release, WM_CANCELMODE or the window's end.
constexpr UINT_PTR GRID_DRAGTIMER = 1;
void grid_startdragtimer(HWND w);
void grid_stopdragtimer(HWND w);
void CALLBACK grid_autoscrolltick(HWND w, UINT m, UINT_PTR id, DWORD time);
// The pointer at client point (x, y) during a drag across cells: the view
// scrolled a line where it lies beyond the cells (mode as grid_autoscroll's)
// and the newest range stretched to the cell under it, kept inside Values.
void grid_dragextend(int32_t n, int32_t x, int32_t y, int mode);
