// The window of a Grid (class "QuorelGrid"): its window procedure, the
// mouse of its cell editors passed on to it, the caret tests of an editor,
// the inverted line of a border drag and the grid's cursors.
#pragma once

#include <windows.h>

#include <cstdint>

// Window-store keys of a grid window: the button last pressed (its message),
// the extent of the shown cells at the last resize (a RECT), the AlignChar
// widths, the grid's own edit window.
constexpr int32_t GWK_PRESS = 64, GWK_EXTENT = 70, GWK_ALIGNCACHE = 69, GWK_EDITWINDOW = 53;

// Private messages of a grid window.
enum GridWindowMessage : UINT {
    GWM_CELLAREA = 2166,       // invalidate the cells with erasing
    GWM_TRACKSIZE = 2186,      // a border drag starts: lParam a GridTrackProcs pair
    GWM_TRACKBLOCK = 2189,     // a block drag starts: lParam two pairs, the second used
    GWM_ISGRID = 2191,         // answers 1
    GWM_TRACKTITLES = 2194,    // a title drag starts: as 2186
    GWM_TITLES = 2196,         // invalidate the title strips of wParam's low byte
    GWM_TITLESSOON = 2222,     // the same with lParam's strips, queued repeats dropped (to 2224)
    GWM_TITLESSOONLAST = 2224,
    GWM_FOCUSMOVED = 5128,     // a DockFocus record: posts WM_USER when the focus entered or left the grid
};
// The start of the record sent with 2186 and 2194 (the second of two with
// 2189): the procedure that becomes the window's for the drag, and where
// the one it replaces is kept.
struct GridTrackProcs {
    WNDPROC install;
    WNDPROC previous;
};

// The grid's cursors, loaded with its first window.
enum GridCursor : int { GCU_SIZENS, GCU_SIZEEW, GCU_MOVE, GCU_DRAG, GCU_COUNT };
HCURSOR grid_cursor(int which);

LRESULT CALLBACK grid_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
// The shift state held now: 1 Shift, 2 Ctrl, 4 Alt.
int grid_keyshift();
// Key vk (the character for WM_CHAR and WM_SYSCHAR) of message m with
// shift state shift, pressed in grid n or in one of its cell editors, for
// the grid to use first: grid_key's answer (a GridKeyAnswer).
int grid_editorkey(int32_t n, UINT m, int vk, int shift);
// The first range of grid n in display positions: false unless it spans
// more than one cell.
bool grid_firstblock(int32_t n, struct GridCellRange* b);
// The plain painting of WM_PAINT (no off-screen bitmap).
void grid_plainpaint(int32_t n, HWND w);
// Invalidate grid window w's cell area (client area less the title strips), with erasing.
void grid_invalidatecells(int32_t n, HWND w);

// The ancestors of grid n (window w), each in turn, may set the cursor for
// hit-test code hit: 1 when one did.
int grid_parentcursor(int32_t n, HWND w, int hit);
// The pointer moved into, within or out of grid n's row-title column or
// column-title strip: those it is in now or was in before are repainted.
void grid_titlehover(int32_t n, HWND w);

// A mouse message of a cell editor window on the grid window that is its
// parent: passed on in the grid's coordinates with the keys held now; a
// left release close in place and time to the grid's last one comes as a
// double-click, a right release not at all.
void grid_childmouse(HWND editor, UINT m, LPARAM point);
// While a button is held in cell editor object e and the pointer (lp, the
// editor's client coordinates) has left it: on a grid that selects ranges
// the editor lets go of its press or its list and the capture goes to the
// grid.  1 when it did.
int grid_editorcapture(int32_t e, WPARAM wp, LPARAM lp);
// The edit field of editor window e: its own for an Edit or a Spinner, a
// Combo's or ComboEx's field; null for other editors.
HWND grid_editorfield(HWND e);
// Whether key vk moves the caret inside editor window e (an Edit, a Spinner,
// or a Combo or ComboEx with a field) rather than leaving the cell.
int grid_editoredge(HWND e, UINT vk);
// The line of a border drag at pointer position pos: for a column border
// (cols) x = max(pos, minimum) - origin from 2 down to height - 2; for a
// row border the same across.
void grid_drawtrackline(HDC dc, bool cols, int32_t pos, int32_t minimum, int32_t origin, int32_t width,
                        int32_t height);
