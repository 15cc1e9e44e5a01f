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

// The style bits of a grid window: its selection not shaded while the focus
// is elsewhere (AlwaysShowSelection); the frames of its cell editors hidden
// while the focus is in another top-level window (AlwaysShowBorder).
constexpr LONG_PTR GRS_HIDESEL = 1, GRS_EDITFRAMES = 2;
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
// Place grid n's current cell editor over the cell (moved out of sight
// when the cell is not): update repaints it at once, focus gives it the
// focus (negative: when the grid or the editor holds it now), refresh
// puts the cell's text into it again, wholly selected, clears its changed
// mark and marks an Edit's or Label's text as the grid's own.  Whether it
// is visible.
bool grid_placeeditor(int32_t n, bool update, int focus, bool refresh);
// The edit field of combo editor w, placed over its cell, keeps x 0, takes
// its own client width less 1 and its font's text height, and is centred
// from top to bottom in w's client area.
void grid_centreeditfield(HWND w);
// A press passed on to grid n's current editor: a Button's or ColorButton's
// right end, a combo's list dropped down, a TrackBar's point under the pointer.
void grid_clickeditor(int32_t n);
// The current editor's text shown in grid n's edit window: now, or when
// the grid handles the message GWM_EDITTEXT that it posts.  A check box
// shows its state's digit, text-like editors at most 1023 characters.
void grid_edittext(int32_t n, bool now);
// The current editor's formatted text shown as the plain one, what was
// selected in it kept (all of it staying all of it).
void grid_refresheditor(int32_t n);
// The cursor over grid n's window w where the pointer is: 1 when the grid
// set it, 0 when a control under the pointer is to set its own.
int grid_setcellcursor(int32_t n, HWND w);
// Cell editor object e gained or lost the focus: the grid it edits for,
// when it is not that grid's child, repaints its editor's frame and
// selection (WM_USER).
void grid_editorfocusnote(int32_t e);
// What the grid does on WM_USER: its current editor's frame drawn again,
// its selection repainted.
void grid_editorfocusmoved(int32_t n);
// Install the grid's window hooks for the headless grid code.
void gridedit_install();
