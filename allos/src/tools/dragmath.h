// The arithmetic of moving GUI objects with the mouse: the eight drag
// handles around an object, the outline a pulled handle or a drag moves,
// the values DragDrop and Configure carry, and the Locator's snapped points
// and keys.  Pixels throughout; no window needed, so tested natively.
#pragma once
#include <cstdint>

struct DragBox {
    int32_t left, top, right, bottom;
    bool operator==(const DragBox&) const = default;
};
struct DragPoint {
    int32_t x, y;
    bool operator==(const DragPoint&) const = default;
};

// The edges a handle pulls: its direction flags.
constexpr uint32_t DH_TOP = 1, DH_LEFT = 2, DH_RIGHT = 4, DH_BOTTOM = 8;
constexpr int DH_COUNT = 8;
constexpr int DH_DEFAULTSIZE = 5;
// The cursor a handle shows: which way it resizes.
enum DragCursor { DC_NWSE, DC_NS, DC_NESW, DC_WE };

struct DragHandleRow {
    uint32_t dirs;
    DragCursor cursor;
};
// Clockwise from the top-left corner.
extern const DragHandleRow draghandle_rows[DH_COUNT];

// The square of handle row `row` of an object covering `owner`, `size`
// pixels wide, centred on its corner or edge centre.
DragBox draghandle_box(const DragBox& owner, int row, int size);
// The row whose handle pulls the edges `dirs`; -1 for none.
int draghandle_rowof(uint32_t dirs);
// DragHandleSize's text as the handle size: a decimal number from 1 to 64,
// else the default.
int draghandle_size(const char16_t* setting);

// The outline moved by the mouse's (dx, dy): all of it for a plain drag
// (mode 0), else only the edges the mode names.
DragBox dragoutline_move(const DragBox& r, uint32_t mode, int32_t dx, int32_t dy);
// Left at most right and top at most bottom.
DragBox dragbox_normal(const DragBox& r);
// DragDrop's two packed values: high × 65536 + low, each half 16 bits.
int32_t drag_pack(int32_t high, int32_t low);
// The box DragDrop's packed values give: left × 65536 + top (signed
// halves) and width × 65536 + height (unsigned).
DragBox drag_unpack(int64_t place, int64_t size);

// The Locator's styles.
enum : int { LS_POINT = 25, LS_LINE = 26, LS_RECT = 27, LS_ELLIPSE = 28 };

// A Locator coordinate: the mouse's distance from the start rounded to the
// nearest multiple of the step (halves away from the start); the mouse's
// own coordinate when there is no step.
int32_t locator_snap(int32_t start, int32_t mouse, int32_t step);
DragPoint locator_point(DragPoint start, DragPoint mouse, int32_t stepx, int32_t stepy);

// The Locator's starting points from its stored position (x y) and size
// (width height): a position of 32765 or more starts at the mouse; an
// extent of 32765 or more or nearly 0 counts as 0; an area's far corner is
// pulled in by a pixel.
void locator_start(const float posn[2], const float size[2], int style, DragPoint mouse, DragPoint* start,
                   DragPoint* current);

// What a key does while a Locator tracks.
enum LocatorKey { LK_IGNORE, LK_MOVE, LK_END };
// Virtual key `vk` with Ctrl held or not: an arrow moves the cursor by
// (*dx, *dy), 10 pixels or 1 with Ctrl; the shift and lock keys do
// nothing; any other key ends the tracking.
LocatorKey locator_key(uint32_t vk, bool ctrl, int32_t* dx, int32_t* dy);
// The Locator event's first value: the shift state and how tracking ended.
int32_t locator_endcode(int32_t shift, int32_t ending);
