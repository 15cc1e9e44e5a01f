// The Grid window's own scroll bars: what they show (one unit per column,
// and per shown row, so rows hidden by the tree take no room), the scroll
// codes of their messages, keeping the current cell in view and the
// auto-scroll step of a drag across the edge of the cells.  The values are
// worked out here; the window side writes them (gridscroll_win32).
#pragma once

#include <cstdint>

#include "guiobj/coords.h"

// What the window side does for the Grid's scrolling: null entries (no
// window) do nothing.
struct GridWindowOps {
    // Whether grid n's window has a horizontal and a vertical bar now, and
    // the height of the one and the width of the other: false without a window.
    bool (*bars)(int32_t n, bool* hbar, bool* vbar, int32_t* hsize, int32_t* vsize);
    // Bar horz (else vertical) shows range 0..max, page and pos; SIF mask
    // mask (15 keeps a bar with nothing to scroll, disabled).
    void (*writebar)(int32_t n, bool horz, int mask, int32_t max, int32_t page, int32_t pos);
    // The bar is removed (a thumb drag on it ended first).
    void (*dropbar)(int32_t n, bool horz);
    // Repaint r (null: the whole client area), or move the pixels of r by dx, dy.
    void (*invalidate)(int32_t n, const PixRect* r);
    // Repaint the client area less the visible locked lines of parts (as
    // grid_lockregion hands them out, all of them); r when nothing is left.
    void (*invalidateunlocked)(int32_t n, int parts, const PixRect* r);
    void (*scroll)(int32_t n, int32_t dx, int32_t dy, const PixRect* r);
    // Paint what is invalid now.
    void (*update)(int32_t n);
};
extern GridWindowOps gridwin;
// 1 while grid_setscroll writes the bars: the messages that showing or
// hiding a bar sends in the middle of it are to be ignored.
extern int grid_inscrollupdate;

// One bar as it is to be: left alone, removed, or written with a mask.
enum GridBarAction : int { GBA_LEAVE = 0, GBA_DROP = 1, GBA_WRITE = 2 };
struct GridBar {
    int action, mask;
    int32_t max, page, pos;
    bool needed;   // shown while not everything fits
};
// Both bars of grid n as VScroll and HScroll ask, for a window that has
// the bars given now, of height hsize and width vsize.
void grid_barvalues(int32_t n, bool hbar, bool vbar, int32_t hsize, int32_t vsize, GridBar* horz, GridBar* vert);
// Recompute and write both bars, repainting a title strip whose bar came or
// went.  1.
int grid_setscroll(int32_t n);
// The displayed rows in from..to-1 whose height is not 0.
int64_t grid_countshown(int32_t n, int64_t from, int64_t to);

// Scroll-bar codes.
enum GridScrollCode : int { GSC_LINEUP = 0, GSC_LINEDOWN = 1, GSC_PAGEUP = 2, GSC_PAGEDOWN = 3,
                            GSC_THUMBPOSITION = 4, GSC_THUMBTRACK = 5, GSC_TOP = 6, GSC_BOTTOM = 7 };
// The lines a line or page code moves by, with visible lines on the axis
// of which locked are locked: a page keeps one line in view.
int64_t grid_scrolllines(int code, int64_t visible, int64_t locked);
// The top row for vertical thumb position pos: the row reached after
// skipping pos rows whose height is not 0 from row 0.
int64_t grid_thumbrow(int32_t n, int64_t pos);
// A scroll code of the grid's own bar (vertical, else horizontal) with the
// thumb at thumb: the view moved as the code asks.
void grid_scrollcode(int32_t n, bool vertical, int code, int64_t thumb);

// Bring the current cell into view: nothing when it is in view already, or
// is the left column (top row) and too large for the area.
void grid_showcurrent(int32_t n);
// One auto-scroll step for the pointer at client point (*x, *y): mode bit 1
// horizontal, bit 2 vertical, bit 4 over locked lines relative to sel (the
// first selection range, display positions; null for none).  The view
// scrolls a line where the pointer lies beyond the cells and the point is
// brought back to their edge; the real cell under it in *c, *r.  Bit 1 of
// the result: the column may take part in extending the selection, bit 2
// the row.
int grid_autoscroll(int32_t n, int32_t* x, int32_t* y, int64_t* c, int64_t* r, int mode, const struct GridCellRange* sel);
