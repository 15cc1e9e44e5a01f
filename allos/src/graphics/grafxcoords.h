// Coordinates of drawn objects: the drawing area of the parent, the four
// converters a coordinate system installs (x and y, to device integers and
// to device reals), point arrays and lengths turned into device values, and
// the record of the pass that uses them.  Device values are rounded half
// away from zero; a value beyond the 32-bit range is clamped and raises the
// overflow flag, which the measuring pass reports as LIMIT ERROR.
#pragma once

#include <cstdint>

#include "guiobj/coords.h"
#include "memory/memory.h"

// The record of the current drawing or measuring pass, the draw state (one, used by the
// interpreter thread only).
struct GrafxState {
    void* dc;                    // the target device context; null while measuring
    int32_t parent;              // the parent object whose area is loaded
    int32_t off[2], ext[2];      // x and y: the area's offset in the DC and its extent (pixels)
    double start[2], span[2];    // x and y: the parent's range starts and spans
    int coord;                   // the installed coordinate system
    int32_t (*xint)(double v, bool len);
    int32_t (*yint)(double v, bool len);
    double (*xreal)(double v, bool len);
    double (*yreal)(double v, bool len);
    int32_t items;               // the item count of the object being measured
    uint32_t flags;              // DS_ bits
    bool overflow;               // a converted value was clamped
    double aspect;               // ASPECTX / ASPECTY of the target; 0 until needed
    PixRect bounds;              // of everything measured in this pass
    PixRect pointbox;            // of the points last converted
    // Cell lengths are measured from their item's own point: the slot of the
    // point array whose point k (in the object's own units) is the origin of
    // length k, null for the first cell; and the origin of the point being converted.
    W* origins;
    double origin[2];
};
extern GrafxState grafxds;

constexpr uint32_t DS_REGION = 0x01, DS_OUTLINE = 0x02, DS_METAFILE = 0x04, DS_PRINTER = 0x08, DS_OWNFONT = 0x10,
                   DS_ACTIVE = 0x40;

// The empty box (left/top 32767, right/bottom -32768) and the union of a
// box into another.
void pixbox_reset(PixRect* b);
void pixbox_add(PixRect* b, const PixRect& r);
inline bool pixbox_empty(const PixRect& b) { return b.left > b.right || b.top > b.bottom; }
// Move each edge of a box outwards by its amount, kept in the 32-bit range.
void pixbox_grow(PixRect* b, int32_t left, int32_t top, int32_t right, int32_t bottom);

// The system a drawn object's Pixel stands for: the name QUOREL_PIXEL_TYPE
// gives (any of the seven, spelled exactly), RealPixel for Pixel, Inherit,
// a name that is none of them, or no setting.
int grafx_pixeltype();

// Load an area (offset and extent in pixels, ranges as lo..hi) into the pass.
void grafx_loadarea(const PixRect& area, const CoordRanges& rg);
// Install the converters of coordinate system code (Pixel resolved by
// grafx_pixeltype; Inherit, and Cell on a parent that is no Grid, convert as RealPixel).
void grafx_setcoord(int code);

// Convert the point array held in slot (Points or a Radius: (y x), a
// matrix of y x rows, or the nested pair (y values)(x values)) into a
// count x 2 matrix of x y device values (integers with ints set, else
// reals) put into out; positions have the area's offset and the range
// starts applied, lengths (len set) neither; the matrix keeps its type.  The point box covers the
// points.  LENGTH, DOMAIN and RANK ERROR for malformed arrays.  The count.
UW grafx_points(W* slot, bool len, bool ints, W* out);
// Convert a per-item length value held in slot (a scalar or vector) into a
// vector of device lengths (reals) put into out: along y with vertical set;
// a non-negative line width (linewidth set) is pixels as it stands.
UW grafx_lengths(W* slot, bool vertical, bool linewidth, W* out);
// Point i of a count x 2 matrix made by grafx_points, as reals (one point
// serves every index).
void grafx_pointat(W* m, UW i, double* x, double* y);
