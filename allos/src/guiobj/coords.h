// Coordinate systems: the numbers of Posn and Size (and of drawn objects'
// points and sizes) mean percent of a reference rectangle (Prop), a value in
// a user range (User), a scaled pixel (ScaledPixel: P/100 device pixels
// while DPI scaling is on) or a device pixel (RealPixel); Pixel stands for
// the process's pixel type and Inherit for the parent's system.  Here are
// the conversions of single numbers and of whole rectangles against a given
// reference rectangle, with the pixel type and the DPI scale they read.
// A zero reference extent or an empty range converts nothing: the stored
// value stays, and no infinity or NaN ever becomes an integer.
#pragma once

#include <cstdint>

enum CoordCode : int {
    CO_PROP = 0, CO_PIXEL = 1, CO_INHERIT = 2, CO_USER = 3, CO_CELL = 4, CO_SCALED = 5, CO_REAL = 6,
};

// A pixel rectangle (right and bottom exclusive).
struct PixRect {
    int32_t left, top, right, bottom;
};
// A record's four numbers in the order x, y, width, height; 32765 or more
// means not given.
struct PosnSize {
    float x, y, w, h;
};
// The user ranges of a reference object (0 100 0 100 for one without ranges).
struct CoordRanges {
    double xlo, xhi, ylo, yhi;
};

// The DPI scale: on (mode 1) or off, and the percent (100 at 96 pixels per inch).
struct CoordScale {
    int mode;
    int32_t percent;
};
extern CoordScale coordscale;

// The code Pixel stands for (5 or 6), read from QUOREL_PIXEL_TYPE at the
// first use: ScaledPixel gives 5, anything else or nothing 6.
int gui_pixeltype();
// Make the pixel type the one named exactly "ScaledPixel" or "RealPixel"
// (n characters); the previous type's code, or -1 (nothing changed) for any
// other name.
int gui_setpixeltype(const char16_t* name, int n);
// The name of a coordinate code, and the code of a name spelled exactly so
// (n characters; -1 when none).
const char16_t* coordname(int code);
int coord_named(const char16_t* name, int n);

// Half away from zero to a 32-bit integer; a value beyond the range
// saturates and a NaN gives 0.
int32_t coord_round(double v);
// n * num / den rounded half away from zero in 64 bits; -1 for den 0 (the
// platform's rule).
int32_t coord_muldiv(int32_t n, int32_t num, int32_t den);
// Scaled pixels to device pixels and back while DPI scaling is on (mode 1);
// n itself otherwise.
int32_t coord_scalepx(int32_t n);
int32_t coord_unscalepx(int32_t n);

// One number v from system from to system to (each 0, 3, 5 or 6), along an
// axis of reference extent extent and range lo..hi, as a position or (size)
// an extent; v itself when the extent or range it needs is empty.
double coord_convert(int from, int to, double v, double extent, double lo, double hi, bool size);

// The pixel rectangle of a record's numbers in system code against reference
// rectangle ref (relative to its origin); false, and out not written, for a
// system that has no rectangle (Cell) or an empty user range.
bool rect_frompos(PixRect* out, const PosnSize& ps, int code, const PixRect& ref, const CoordRanges& rg);
// The numbers of pixel rectangle r in system code; along an axis whose
// reference extent or range is empty the stored numbers stay.
void rect_topos(PosnSize* ps, const PixRect& r, int code, const PixRect& ref, const CoordRanges& rg);
