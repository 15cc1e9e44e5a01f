// The geometry of tab sets, as plain arithmetic the Windows side draws and
// sends with: a drawn tab's outline and hit polygon, the strip that joins
// the selected tab to its page and the pixels at its ends, the page area of
// a tab control with its tabs on any side, the scroll that brings a tab into
// view, the step of the selection to the next tab that may take it, and the
// placement of a tab's caption (stacked on side tabs, rotated, its focus
// rectangle).
#pragma once

#include <cstdint>

#include "guiobj/coords.h"

// The side on which a tab is open towards its page (a TabBtn's Align).
enum TabSide : int32_t { TAB_TOP = 1, TAB_LEFT = 2, TAB_RIGHT = 3, TAB_BOTTOM = 4 };

struct TabPoint {
    int32_t x, y;
};

// The eight points of a tab's outline for the rectangle left, top, right,
// bottom by side (any other side: a tab open at the bottom): the first six
// trace it, the last two close it on its open side.  An inset moves every
// edge inwards by that many pixels.
void tabshape_points(TabPoint out[8], int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t inset,
                     int32_t side);
// The six points of its hit region: the outline, its right edge one pixel
// further out on tabs open at the top or bottom (a polygon region leaves
// its right edge out).
void tabshape_regionpoints(TabPoint out[6], int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t side);

// The depth that a window object's border takes: its EdgeStyle's edge
// (code 6, Default, draws none) and one more pixel with a Border.
int32_t tab_borderwidth(int32_t edgecode, int32_t border);

// How far a bar's contents move (dx, dy) so that tab, in the bar's
// coordinates, is in view: brought in by its far edge unless that would put
// its near edge out, when its near edge is aligned.
struct TabShift {
    int32_t dx, dy;
};
TabShift tabbar_scrolldelta(PixRect bar, PixRect tab);

// The next tab from tab number from (0 to count - 1) among a set's count
// tabs, stepping forward (wrapping to the first) or backward (wrapping to
// the last), that accept(i, arg) takes; -1 when none but from itself.
int32_t tabbar_stepfrom(int32_t count, int32_t from, bool forward, bool (*accept)(int32_t, void*), void* arg);

// The strip that joins a selected tab to its page: the tab's rectangle in
// the page window's coordinates, m pixels deep on the tab's open side and
// along the tab less its far end's pixel, in a window width by height;
// whether it starts at the window's near edge and reaches its far edge.
struct TabStrip {
    PixRect strip;
    bool nearend, farend;
};
TabStrip tabstrip_place(PixRect tab, int32_t m, int32_t side, int32_t width, int32_t height);
// The single pixels that finish a strip's ends by the page's Border and the
// edge width w of its EdgeStyle, in the colours of the shadow, the window
// frame and the highlight: their count (at most 12) into out.
enum TabInk : uint8_t { TINK_SHADOW, TINK_FRAME, TINK_HIGHLIGHT };
struct TabPixel {
    int32_t x, y;
    TabInk ink;
};
int32_t tabstrip_corners(TabPixel out[12], const TabStrip& s, int32_t side, int32_t border, int32_t w);

// The side of a tab control's tabs from its window style: 1 top, 2 left,
// 3 right, 4 bottom.
int32_t tabcontrol_side(uint32_t style);
// The page area of a tab control: the client rectangle before (client) and
// after (adjusted) the control's own adjustment, which knows only tabs at
// the top, and the rectangles of the items that count (count of them).
PixRect tabcontrol_pagearea(int32_t side, PixRect client, PixRect adjusted, const PixRect* items, int32_t count);

// A caption stacked one character a line of height h on a side tab between
// top and bottom, centred: the first line's top into *y0, and the number of
// the len characters shown, each line ending 2 pixels or more above bottom.
int32_t tabcaption_stack(int32_t top, int32_t bottom, int32_t h, int32_t len, int32_t* y0);
// The origin of a caption w by h pixels rotated by angle radians about the
// centre cx, cy.
TabPoint tabcaption_rotorigin(int32_t cx, int32_t cy, int32_t w, int32_t h, double angle);
// The focus rectangle around a caption w pixels wide centred in its text
// rectangle: a pixel to spare each side and one above, kept inside bound
// (the tab's rectangle).
PixRect tabcaption_focusrect(PixRect text, int32_t w, PixRect bound);
