// Coordinate conversions of single numbers and of rectangles.
#include "guiobj/coords.h"

#include <climits>
#include <cmath>

#include "state/settings.h"

CoordScale coordscale{0, 100};

namespace {

constexpr const char16_t* coordnames[] = {u"Prop", u"Pixel", u"Inherit", u"User", u"Cell", u"ScaledPixel",
                                          u"RealPixel"};
int pixeltype = -1;

// RealPixel to and from ScaledPixel.
double toscaled(double v) { return coordscale.mode == 1 ? v * 100 / coordscale.percent : v; }
double fromscaled(double v) { return coordscale.mode == 1 ? v * coordscale.percent / 100 : v; }

// A number in device pixels from system from; false when it cannot be had.
bool topixels(int from, double v, double extent, double lo, double hi, bool size, double* out) {
    switch (from) {
    case CO_PROP:
        *out = extent * v / 100;
        return true;
    case CO_USER:
        if (hi == lo) return false;
        *out = extent / (hi - lo) * (size ? v : v - lo);
        return true;
    case CO_SCALED: *out = fromscaled(v); return true;
    case CO_REAL: *out = v; return true;
    default: return false;
    }
}

// A number in device pixels into system to; false when it cannot be had.
bool frompixels(int to, double v, double extent, double lo, double hi, bool size, double* out) {
    switch (to) {
    case CO_PROP:
        if (extent == 0) return false;
        *out = v * 100 / extent;
        return true;
    case CO_USER:
        if (extent == 0) return false;
        *out = (hi - lo) * v / extent + (size ? 0 : lo);
        return true;
    case CO_SCALED: *out = toscaled(v); return true;
    case CO_REAL: *out = v; return true;
    default: return false;
    }
}

// One axis of a rectangle from a position and an extent: the near and far
// edges in pixels, or false.
bool edges(int code, float p, float e, int32_t refnear, int32_t reffar, double lo, double hi, int32_t* a,
           int32_t* b) {
    int32_t w = reffar - refnear;
    switch (code) {
    case CO_PROP: {
        float fw = float(w);
        *a = coord_round(float(fw * p) / 100);
        *b = coord_round(float(float(p + e) * fw) / 100);
        return true;
    }
    case CO_USER: {
        if (hi == lo) return false;
        double s = double(w) / (hi - lo);
        *a = coord_round((p - lo) * s);
        *b = coord_round((double(float(p + e)) - lo) * s);
        return true;
    }
    case CO_SCALED:
        *a = coord_scalepx(coord_round(p));
        *b = coord_scalepx(coord_round(double(p) + e));
        return true;
    case CO_REAL:
        *a = coord_round(p);
        *b = coord_round(double(p) + e);
        return true;
    default: return false;
    }
}

// One axis of a record's numbers from the near and far edges; along an axis
// whose reference extent or range is empty nothing is written.
void fromedges(int code, int32_t a, int32_t b, int32_t refnear, int32_t reffar, double lo, double hi, float* p,
               float* e) {
    int32_t w = reffar - refnear;
    switch (code) {
    case CO_PROP:
        if (w == 0) return;
        *p = float(double(float(a)) * 100 / double(float(w)));
        *e = float(double(float(b - a)) * 100 / double(float(w)));
        return;
    case CO_USER:
        if (w == 0) return;
        *p = float(double(a - refnear) * (hi - lo) / w + lo);
        *e = float(double(b - a) * (hi - lo) / w);
        return;
    case CO_SCALED:
        *p = float(coord_unscalepx(a));
        *e = float(coord_unscalepx(b - a));
        return;
    case CO_REAL:
        *p = float(a);
        *e = float(b - a);
        return;
    default: return;
    }
}

}  // namespace

int32_t coord_scalepx(int32_t n) { return coordscale.mode == 1 ? coord_muldiv(n, coordscale.percent, 100) : n; }
int32_t coord_unscalepx(int32_t n) { return coordscale.mode == 1 ? coord_muldiv(n, 100, coordscale.percent) : n; }

int gui_pixeltype() {
    if (pixeltype < 0) {
        const char16_t* s = get_setting(u"QUOREL_PIXEL_TYPE", 23);
        int n = 0;
        while (s && s[n]) n++;
        pixeltype = s && coord_named(s, n) == CO_SCALED ? CO_SCALED : CO_REAL;
    }
    return pixeltype;
}

int gui_setpixeltype(const char16_t* name, int n) {
    int was = gui_pixeltype();
    int c = coord_named(name, n);
    if (c != CO_SCALED && c != CO_REAL) return -1;
    pixeltype = c;
    return was;
}

const char16_t* coordname(int code) { return code >= 0 && code < 7 ? coordnames[code] : u""; }

int coord_named(const char16_t* s, int n) {
    for (int i = 0; i < 7; i++) {
        const char16_t* c = coordnames[i];
        int k = 0;
        while (c[k] && k < n && c[k] == s[k]) k++;
        if (!c[k] && k == n) return i;
    }
    return -1;
}

int32_t coord_round(double v) {
    if (std::isnan(v)) return 0;
    double r = v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5);
    if (r <= -2147483648.0) return INT32_MIN;
    if (r >= 2147483647.0) return INT32_MAX;
    return int32_t(r);
}

int32_t coord_muldiv(int32_t n, int32_t num, int32_t den) {
    if (den == 0) return -1;
    int64_t p = int64_t(n) * num;
    uint64_t ap = p < 0 ? uint64_t(-p) : uint64_t(p), ad = den < 0 ? uint64_t(-int64_t(den)) : uint64_t(den);
    uint64_t q = (ap + ad / 2) / ad;
    if (q > uint64_t(INT32_MAX)) return -1;
    return (p < 0) != (den < 0) ? -int32_t(q) : int32_t(q);
}

double coord_convert(int from, int to, double v, double extent, double lo, double hi, bool size) {
    if (from == to) return v;
    if (from == CO_PROP && to == CO_USER) return hi == lo ? v : (hi - lo) * v / 100 + (size ? 0 : lo);
    if (from == CO_USER && to == CO_PROP) return hi == lo ? v : (size ? v : v - lo) * 100 / (hi - lo);
    double px, r;
    if (from == CO_PIXEL) from = gui_pixeltype();
    if (to == CO_PIXEL) to = gui_pixeltype();
    if (from == to) return v;
    if (!topixels(from, v, extent, lo, hi, size, &px) || !frompixels(to, px, extent, lo, hi, size, &r)) return v;
    return r;
}

bool rect_frompos(PixRect* out, const PosnSize& ps, int code, const PixRect& ref, const CoordRanges& rg) {
    if (code == CO_PIXEL) code = gui_pixeltype();
    PixRect r;
    if (!edges(code, ps.x, ps.w, ref.left, ref.right, rg.xlo, rg.xhi, &r.left, &r.right) ||
        !edges(code, ps.y, ps.h, ref.top, ref.bottom, rg.ylo, rg.yhi, &r.top, &r.bottom))
        return false;
    *out = r;
    return true;
}

void rect_topos(PosnSize* ps, const PixRect& r, int code, const PixRect& ref, const CoordRanges& rg) {
    if (code == CO_PIXEL) code = gui_pixeltype();
    fromedges(code, r.left, r.right, ref.left, ref.right, rg.xlo, rg.xhi, &ps->x, &ps->w);
    fromedges(code, r.top, r.bottom, ref.top, ref.bottom, rg.ylo, rg.yhi, &ps->y, &ps->h);
}
