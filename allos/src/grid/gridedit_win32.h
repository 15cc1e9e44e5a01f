// The Grid's own edit window (class "QuorelGridEdit", a superclass of EDIT):
// it stands in the current cell when the cell's editor object belongs to
// another parent, shows the editor's text and never keeps the focus.  Beside
// it: placing the current cell's editor over its cell, the frames of cell
// editors while their top-level window is inactive, the switch of an editor
// from the formatted text to the plain one, and the pointer's shape over the
// cells.
#pragma once

#include <windows.h>

#include <cstdint>

// The style bit of a grid window that hides the frames of its cell editors
// while the focus is in another top-level window (AlwaysShowBorder).
constexpr LONG_PTR GRS_EDITFRAMES = 2;
// The message that asks the grid to show its current editor's text in its edit window.
constexpr UINT GWM_EDITTEXT = 2197;

// The procedure of the edit window; edit is the EDIT class's own.
LRESULT grid_editproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC edit);
// A new hidden edit window for grid n, right-justified or not, in place of
// the one it had (destroyed); null without a grid window.
HWND grid_editcreate(int32_t n, bool right);
// Grid n's edit window with the justification asked for: made when there is
// none, made again with the old one's font when its ES_RIGHT differs.
HWND grid_editwindow(int32_t n, bool right);
// Whether the window with the keyboard focus has the same top-level window as w.
bool grid_focusintop(HWND w);
// The frame of cell editor object e painted in its background while its
// grid (its parent) hides editor frames and the focus is in another
// top-level window: 1 when it painted, else 0 and the frame is drawn as usual.
int grid_editorframe(int32_t e);
// Invalidate grid n's cell area (erasing when asked) and the title strips
// of titles (GTP_* bits); bit 8 drops the AlignChar widths; then the current
// editor is placed again.
void grid_redraw(int32_t n, int titles, bool erase);
// Install the grid's window hooks for the headless grid code.
void gridedit_install();
