// Layout of children when their container changes: the rectangle a child
// takes when its container's client area is resized (by its coordinate
// system and its Attach edges), the plain scroll that a change of user
// ranges amounts to when only the origin moved, the free area that docked
// bars leave, and the place of a splitter in an area.  The arithmetic works
// on given rectangles; the window side reads them from its windows.
#pragma once

#include <cstdint>

#include "guiobj/coords.h"

// The coordinate system object n's numbers are in: Inherit resolved through
// its parents (the Root's own), Pixel as the process's pixel type.
int gui_coordsystem(int32_t n);
// The user ranges of object n (0 100 each way when it has none or an empty one).
CoordRanges gui_ranges(int32_t n);
// Object n's Posn and Size as a rectangle against reference ref, a number
// not given counting as 0; false when its system has no rectangle.
bool gui_posrect(int32_t n, const PixRect& ref, PixRect* out);

// Flip flags kept in a record's flag word: the last layout turned the
// rectangle upside down (vertical) or left to right (horizontal).
constexpr uint32_t GF_FLIPH = 1u << 25, GF_FLIPV = 1u << 26;

// A child as its container's resizing sees it.
struct AttachChild {
    PixRect k;          // in: its rectangle from its numbers against the new area; out: the new one
    PixRect box;        // where it is now
    int8_t attach[4];   // top left bottom right: -1 the near edge, 1 the far edge, 0 none
    bool scales;        // in pixels with no snapshot of its proportions: scales with the container
    uint32_t flips;     // GF_FLIPV, GF_FLIPH: in and out
};
// Moves the edges of k that follow the container (a window's own record of
// its distances); given the growth dw, dh.
using AttachEdgesFn = void (*)(void* arg, PixRect* k, int32_t dw, int32_t dh);

// The child's rectangle after its container's client area went from old to
// now.  With edges the window's record moves its edges, else its Attach
// bytes do: a far-edge attachment follows the growth, a near-edge one keeps
// the current place, None keeps k.  A rectangle that comes out inverted is
// put the right way round and the flip remembered for the next layout.
void gui_attachrect(AttachChild* c, const PixRect& old, const PixRect& now, AttachEdgesFn edges, void* arg);
// Scale k's coordinates by the ratio of now's extents to old's (an axis
// whose old extent is 0 stays).
void gui_scalerect(const PixRect& old, PixRect* k, const PixRect& now);
// Whether a change of user ranges from old to now over a container of
// client rectangle r is a pure shift (same spans): its pixels in dx, dy.
bool gui_rangesshift(const CoordRanges& old, const CoordRanges& now, const PixRect& r, int32_t* dx, int32_t* dy);

// Shrink the free area by a docked bar at rectangle bar with Attach bytes
// attach: a bar held to the far edge takes the area's far part, one held to
// the near edge its near part.
void gui_dockreduce(PixRect* area, const int8_t attach[4], const PixRect& bar);
// Size a bar of width w and height h against the edges of area it is
// docked to; the other edges stay.
void gui_bardock(const int8_t attach[4], PixRect* area, int32_t w, int32_t h);
// Move a splitter at r to its position pos (percent across and down) in
// area: a vertical one moves its left edge, a horizontal one its top edge,
// keeping its thickness.
void gui_splitpos(bool vertical, const float pos[2], const PixRect& area, PixRect* r);
