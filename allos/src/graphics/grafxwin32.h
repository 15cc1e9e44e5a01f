// The window side of drawn objects: their creation, the device contexts of
// their parents, pens and brushes, painting a window's drawn children and
// drawing one object at once.
#pragma once

#include <windows.h>

#include <cstdint>

#include "guiobj/coords.h"

// Install the creation routine of the drawn classes and the drawing services.
void grafx_install();

// The device context of parent object n (0: the screen) and its release.
HDC objgetdc(int32_t n);
void objreleasedc(int32_t n, HDC dc);
// How a window's DC is had: GetDC, unless a test stands in for a shortage.
extern HDC (*grafx_windowdc)(HWND w);

// Draw the drawn children of object n whose OnTop level is level (-1: all;
// GRAFX_BYLEVEL: each level in turn) onto dc, skipping those whose kept
// bounds miss clip (null: draw all).  An error in a child's values ends the
// painting quietly.  The count drawn.
int paintgraphics(int32_t n, HDC dc, const RECT* clip, int level);
// WM_PAINT of window w of object n: its drawn children painted, level by
// level, true; false when it has none (the window paints as it would).
bool grafx_paintwindow(int32_t n, HWND w);
// Draw drawn object n at once on its parent's window; with no DC to be had,
// the object's area is invalidated instead.
void grafx_redraw(int32_t n);
// Draw drawn object n at once on parent when that is no window: on a
// Bitmap's image (which then keeps it), into a Metafile's recording, on a
// Printer's page (through grafx_printerhook).  False for any other parent.
bool grafx_drawontarget(int32_t n, int32_t parent);
// Set by the Printer object: draw object n on the page of printer; false
// when no page is open.
extern bool (*grafx_printerhook)(int32_t n, int32_t printer);
// The drawing area of a Bitmap (its pixels) or a Metafile (its size, else
// the screen's): false for any other object.
bool grafx_targetarea(int32_t n, PixRect* out);
// WM_PAINT of a window w of object n painted by its class's procedure
// base (a Group's frame): base paints first, then n's drawn children over
// it in the area that needed painting.  False when n has no drawn children.
bool grafx_paintover(int32_t n, HWND w, WNDPROC base);
// Invalidate the part of its parent's window that drawn object n covers.
void grafx_invalidate(int32_t n);
// Invalidate the part of drawn object n's parent's window within was (null: all of it).
void grafx_uncover(int32_t n, const PixRect* was);
// Measure drawn object n without a DC: its bounds into out (when not null)
// and, with region set, its hit region made anew into its record.  False
// when it is no drawn object or a coordinate overflowed.
bool grafxbounds(int32_t n, PixRect* out, bool region);
// The outline of box b (its corners on the lines) in the DC's pen.
void grafx_outlinebox(HDC dc, const PixRect& b);
// A drag of drawn object n by dx, dy pixels: its outline drawn inverted on
// dc, its parent's DC (the same call again takes it away): its own shape
// when it is dragged as such (Dragable 2), else the box it covers.
void grafx_dragoutline(HDC dc, int32_t n, int dx, int dy);
// Drawn object n dropped dx, dy pixels from its place: its points moved
// there and it is shown anew.
void grafx_dragend(int32_t n, int dx, int dy);
// A mouse message m (point lp) of window w of object n as a drag of its
// drawn children: a press on a Dragable one starts it, moves move its
// outline, the release drops it (DragDrop to the object under it).
// Whether the message was the drag's.
bool grafx_dragmessage(int32_t n, HWND w, UINT m, LPARAM lp);
// DragDrop's default processing on target: drawn object obj, a child of
// target, moved so that its box's corner is at top, left (pixels).
void grafx_dropped(int32_t target, int32_t obj, int32_t top, int32_t left);
// Show drawn object n anew after something it is drawn with changed (its
// font): the parts of its parent's window it covered and covers now are
// painted again, the whole window when either is not known.
void grafx_refresh(int32_t n);
// Its hit region (null until made).
HRGN grafx_region(int32_t n);
// The window side of destroying object n when it is a drawn one (its
// region freed, its place repainted): false for any other.
bool grafx_destroy(int32_t n);
