// Coordinates of drawn objects: converters, point arrays and lengths.
#include "graphics/grafxcoords.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "grid/gridcoords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/settings.h"

GrafxState grafxds;

namespace {

constexpr double I32MAX = 2147483647.0, I32MIN = -2147483648.0;

// A device value kept in the 32-bit range: beyond it (or not a number) the
// bound, and the overflow flag set.
double clampdev(double r) {
    if (r > I32MAX) return grafxds.overflow = true, I32MAX;
    if (r < I32MIN) return grafxds.overflow = true, I32MIN;
    if (std::isnan(r)) return grafxds.overflow = true, 0;
    return r;
}
// Half away from zero, clamped.
int32_t rounddev(double v) {
    double r = v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5);
    return int32_t(clampdev(r));
}
// An integer and an offset added without wrapping.
int32_t addoff(int32_t n, int32_t off) { return int32_t(clampdev(double(n) + off)); }

// The DPI scale percent, or 0 when positions are not scaled.
int32_t dpiscale() { return coordscale.mode == 1 || coordscale.mode == 2 ? coordscale.percent : 0; }

// A Cell coordinate on the parent grid as a whole device value: a position
// is the cell's edge plus the fraction of its size; a length runs from the
// item's own point.  Beyond the 32-bit range the overflow flag is raised.
double cellpos(double v, int axis, bool len) {
    const GrafxState& s = grafxds;
    bool cols = axis == 0;
    double o = len ? s.origin[axis] : 0;
    if (!(std::fabs(v + o) < I32MAX && std::fabs(o) < I32MAX)) return clampdev(NAN);
    double at = std::trunc(grid_celltopixel(s.parent, o + v, cols));
    if (len) return clampdev(at - std::trunc(grid_celltopixel(s.parent, o, cols)) + 1);
    return clampdev(at + s.off[axis]);
}

// One converter per system and axis; len set: a length (no offset, no range start).
template <int Sys, int Axis>
double toreal(double v, bool len) {
    const GrafxState& s = grafxds;
    if (Sys == CO_CELL) return cellpos(v, Axis, len);
    double off = len ? 0 : s.off[Axis];
    switch (Sys) {
    case CO_PROP: return clampdev(s.ext[Axis] * v / 100 + off);
    case CO_USER:
        if (s.span[Axis] == 0) return clampdev(NAN);
        return clampdev((v - (len ? 0 : s.start[Axis])) * s.ext[Axis] / s.span[Axis] + off);
    case CO_SCALED: {
        int32_t k = dpiscale();
        return clampdev((k ? v * k / 100 : v) + off);
    }
    default: return clampdev(v + off);
    }
}
template <int Sys, int Axis>
int32_t toint(double v, bool len) {
    const GrafxState& s = grafxds;
    if (Sys == CO_CELL) return int32_t(cellpos(v, Axis, len));
    int32_t off = len ? 0 : s.off[Axis];
    switch (Sys) {
    case CO_PROP: return addoff(rounddev(s.ext[Axis] * v / 100), off);
    case CO_USER:
        if (s.span[Axis] == 0) return int32_t(clampdev(NAN));
        return rounddev(clampdev((v - (len ? 0 : s.start[Axis])) * s.ext[Axis] / s.span[Axis]) + off);
    case CO_SCALED: {
        int32_t n = rounddev(v), k = dpiscale();
        if (k) {
            // n * k / 100 half away from zero, in 64 bits
            int64_t p = int64_t(n) * k, q = (p < 0 ? p - 50 : p + 50) / 100;
            n = int32_t(clampdev(double(q)));
        }
        return addoff(n, off);
    }
    default: return addoff(rounddev(v), off);
    }
}

struct ConvSet {
    int32_t (*xint)(double, bool);
    int32_t (*yint)(double, bool);
    double (*xreal)(double, bool);
    double (*yreal)(double, bool);
};
template <int Sys>
constexpr ConvSet convset{toint<Sys, 0>, toint<Sys, 1>, toreal<Sys, 0>, toreal<Sys, 1>};

bool ischars(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// A simple numeric array (DOMAIN ERROR for characters or a nested value).
void numeric(W* v) {
    if (pkind(v) != PK_SIMPLE || ischars(v)) APLERR(ERR_DOMAIN);
}

// One coordinate of point k along axis a into the result.
void putdev(W* out, bool ints, UW k, int a, double v, bool len) {
    if (ints) {
        int32_t d = a ? grafxds.yint(v, len) : grafxds.xint(v, len);
        static_cast<int32_t*>(pdata(out))[2 * k + a] = d;
        v = d;
    } else {
        v = a ? grafxds.yreal(v, len) : grafxds.xreal(v, len);
        static_cast<double*>(pdata(out))[2 * k + a] = v;
    }
    PixRect& b = grafxds.pointbox;
    int32_t i = int32_t(clampdev(std::floor(v)));
    if (a == 0) {
        if (i < b.left) b.left = i;
        if (i > b.right) b.right = i;
    } else {
        if (i < b.top) b.top = i;
        if (i > b.bottom) b.bottom = i;
    }
}

// The origin of length k: point k of the origins' point array (its last
// point past its end), none without one.
void setorigin(UW k) {
    GrafxState& s = grafxds;
    s.origin[0] = s.origin[1] = 0;
    if (s.coord != CO_CELL || !s.origins || !isref(*s.origins)) return;
    W* v = P(*s.origins);
    auto at = [k](W* a, UW stride, int a0) {
        UW n = pocketcount(a) / stride;
        return n ? pock_realat(a, std::min(k, n - 1) * stride + UW(a0), 0) : 0.0;
    };
    if (pkind(v) == PK_NESTED) {
        if (pocketcount(v) != 2) return;
        for (int a = 0; a < 2; a++)
            if (W e = itemsof(v)[a]; isref(e)) s.origin[1 - a] = at(P(e), 1, 0);
        return;
    }
    s.origin[1] = at(v, 2, 0);
    s.origin[0] = at(v, 2, 1);
}

}  // namespace

void pixbox_reset(PixRect* b) { *b = PixRect{32767, 32767, -32768, -32768}; }

void pixbox_add(PixRect* b, const PixRect& r) {
    if (pixbox_empty(r)) return;
    if (r.left < b->left) b->left = r.left;
    if (r.top < b->top) b->top = r.top;
    if (r.right > b->right) b->right = r.right;
    if (r.bottom > b->bottom) b->bottom = r.bottom;
}

void pixbox_grow(PixRect* b, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto edge = [](int32_t v, int64_t d) { return int32_t(std::clamp<int64_t>(v + d, INT32_MIN, INT32_MAX)); };
    b->left = edge(b->left, -int64_t(left));
    b->top = edge(b->top, -int64_t(top));
    b->right = edge(b->right, right);
    b->bottom = edge(b->bottom, bottom);
}

int grafx_pixeltype() {
    static int named = -2;
    if (named == -2) {
        const char16_t* s = get_setting(u"QUOREL_PIXEL_TYPE", 23);
        int n = 0;
        while (s && s[n]) n++;
        named = s ? coord_named(s, n) : -1;
    }
    // ScaledPixel and RealPixel follow the window layer's pixel type, which can change
    if (named == CO_PROP || named == CO_USER || named == CO_CELL) return named;
    return gui_pixeltype();
}

void grafx_loadarea(const PixRect& area, const CoordRanges& rg) {
    GrafxState& s = grafxds;
    s.off[0] = area.left;
    s.off[1] = area.top;
    s.ext[0] = area.right - area.left;
    s.ext[1] = area.bottom - area.top;
    s.start[0] = rg.xlo;
    s.span[0] = rg.xhi - rg.xlo;
    s.start[1] = rg.ylo;
    s.span[1] = rg.yhi - rg.ylo;
}

void grafx_setcoord(int code) {
    if (code == CO_PIXEL) code = grafx_pixeltype();
    const ConvSet* c;
    switch (code) {
    case CO_PROP: c = &convset<CO_PROP>; break;
    case CO_USER: c = &convset<CO_USER>; break;
    case CO_SCALED: c = &convset<CO_SCALED>; break;
    case CO_CELL:
        if (guirec_class(grafxds.parent) == GC_GRID) {
            c = &convset<CO_CELL>;
            break;
        }
        [[fallthrough]];
    default: code = CO_REAL, c = &convset<CO_REAL>; break;
    }
    grafxds.coord = code;
    grafxds.xint = c->xint;
    grafxds.yint = c->yint;
    grafxds.xreal = c->xreal;
    grafxds.yreal = c->yreal;
}

UW grafx_points(W* slot, bool len, bool ints, W* out) {
    W* v = P(*slot);
    if (prank(v) > 2) APLERR(ERR_RANK);
    bool pair = pkind(v) == PK_NESTED;
    UW count;
    if (pair) {
        // (y values)(x values): equal lengths, or one of them 1
        if (prank(v) != 1) APLERR(ERR_RANK);
        if (pocketcount(v) != 2) APLERR(ERR_LENGTH);
        UW n[2];
        for (int a = 0; a < 2; a++) {
            W e = itemsof(v)[a];
            if (!isref(e)) APLERR(ERR_DOMAIN);
            numeric(P(e));
            if (prank(P(e)) > 1) APLERR(ERR_RANK);
            n[a] = pocketcount(P(e));
        }
        if (n[0] != n[1] && n[0] != 1 && n[1] != 1) APLERR(ERR_LENGTH);
        count = n[0] == 1 ? n[1] : n[0];
    } else {
        numeric(v);
        if (prank(v) == 0) APLERR(ERR_RANK);
        if (prank(v) == 1 && pocketcount(v) != 2) APLERR(ERR_LENGTH);
        if (prank(v) == 2 && pshape(v)[1] != 2) APLERR(ERR_LENGTH);
        count = prank(v) == 1 ? 1 : pshape(v)[0];
    }
    if (isref(*out)) _relpref(out);
    *out = A(getmatrix(ints ? ET_INT32 : ET_FLOAT, count, 2));
    W* m = P(*out);
    kindword(m) |= KW_KEEPTYPE;   // read in place by its type
    v = P(*slot);
    pixbox_reset(&grafxds.pointbox);
    if (count == 0) return 0;
    if (pair) {
        for (int a = 0; a < 2; a++) {
            // item 0 holds the y values, item 1 the x values
            Reader r;
            UW n = ropen(&r, P(itemsof(v)[a]), ET_FLOAT);
            for (UW k = 0; k < count; k++) {
                if (k < n) rnext(&r);
                if (len) setorigin(k);
                putdev(m, ints, k, 1 - a, r.c.value.d, len);
            }
        }
    } else {
        Reader r;
        ropen(&r, v, ET_FLOAT);
        for (UW k = 0; k < count; k++) {
            rnext(&r);
            double y = r.c.value.d;
            rnext(&r);
            if (len) setorigin(k);
            putdev(m, ints, k, 0, r.c.value.d, len);
            putdev(m, ints, k, 1, y, len);
        }
    }
    return count;
}

UW grafx_lengths(W* slot, bool vertical, bool linewidth, W* out) {
    W* v = P(*slot);
    numeric(v);
    if (prank(v) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(v);
    if (isref(*out)) _relpref(out);
    *out = A(getarray(ET_FLOAT, 1, n));
    kindword(P(*out)) |= KW_KEEPTYPE;
    double* d = static_cast<double*>(pdata(P(*out)));
    Reader r;
    ropen(&r, P(*slot), ET_FLOAT);
    for (UW k = 0; k < n; k++) {
        rnext(&r);
        double x = r.c.value.d;
        d[k] = linewidth && x >= 0 ? x : std::fabs(vertical ? grafxds.yreal(x, true) : grafxds.xreal(x, true));
    }
    return n;
}

void grafx_pointat(W* m, UW i, double* x, double* y) {
    UW n = pshape(m)[0];
    if (n == 0) {
        *x = *y = 0;
        return;
    }
    if (i >= n) i = n - 1;
    if (ptype(m) == ET_INT32) {
        const int32_t* d = static_cast<const int32_t*>(pdata(m));
        *x = d[2 * i];
        *y = d[2 * i + 1];
    } else {
        const double* d = static_cast<const double*>(pdata(m));
        *x = d[2 * i];
        *y = d[2 * i + 1];
    }
}
