// Drawn objects: slots, per-item readers, the measuring pass and validation.
#include "graphics/grafx.h"
#include "graphics/grafxkids.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "graphics/fonts.h"
#include "grid/gridcoords.h"
#include "guiobj/guilayout.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"

GrafxServices grafxsvc;

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool ischars(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }

// Element i of a simple numeric array as a real, read in place.
double numelem(W* v, UW i) {
    const void* d = pdata(v);
    switch (ptype(v)) {
    case ET_BOOL: return (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    case ET_INT32: return static_cast<const int32_t*>(d)[i];
    case ET_FLOAT: return static_cast<const double*>(d)[i];
    case ET_INT64: return double(static_cast<const int64_t*>(d)[i]);
    default: {
        Reader r;
        ropen(&r, v, ET_FLOAT);
        for (UW k = 0; k <= i; k++) rnext(&r);
        return r.c.value.d;
    }
    }
}

// The entry of a per-item value for item i: its only one, or its i-th when
// it has one per item (LENGTH ERROR for any other count).
UW entryat(UW count, UW i) {
    if (count == 1) return 0;
    if (count != UW(grafxds.items)) APLERR(ERR_LENGTH);
    return i;
}

// Item i of a nested per-item value (RANK ERROR beyond a vector), which
// must itself be simple (DOMAIN ERROR).
W* nesteditem(W* v, UW i) {
    if (prank(v) > 1) APLERR(ERR_RANK);
    W e = itemsof(v)[entryat(pocketcount(v), i)];
    if (!isref(e) || pkind(P(e)) != PK_SIMPLE) APLERR(ERR_DOMAIN);
    return P(e);
}

// The fill a value makes that names an object by reference or by a name
// (kept made absolute by the validation, so that it names the same object
// from wherever the object is drawn): -2 and the picture object it names
// now (0 when it names none or no picture).  Nothing is allocated: the
// passes read on from the pockets they hold.
FillSpec namedpicture(W e) {
    W* ns = gui_nsvalue(e);
    int32_t obj = ns ? guins_obj(ns) : gui_isnamedref(e) ? gui_namedobject(P(gui_namedrefname(e))) : 0;
    int cls = guirec_class(obj);
    return FillSpec{-2, true, cls == GC_BITMAP || cls == GC_ICON || cls == GC_METAFILE ? obj : 0};
}

bool isname(W v) { return isref(v) && ischars(P(v)) && prank(P(v)) <= 1 && pocketcount(P(v)); }
W tonamedref(W* slot) { return gui_namedref(slot); }
W toshown(W* slot) { return gui_namedrefshow(*slot); }

// The fill or picture spec held in slot with each part that is (the whole
// value, or an item of a nested one) made anew by conv: names into named
// references as the value is kept, and back as it is read.
void mapnames(W* slot, bool (*is)(W), W (*conv)(W*)) {
    if (is(*slot)) {
        W z = conv(slot);
        _relpref(slot);
        *slot = z;
        return;
    }
    if (!isref(*slot) || pkind(P(*slot)) != PK_NESTED || prank(P(*slot)) > 1) return;
    UW n = pocketcount(P(*slot));
    bool any = false;
    for (UW i = 0; i < n && !any; i++) any = is(itemsof(P(*slot))[i]);
    if (!any) return;
    ProtectedLocal copy;
    protpush(&copy, A(getarray(ET_NESTED, prank(P(*slot)), n)));
    std::memset(itemsof(P(copy.pocket)), 0, n * sizeof(W));
    for (UW i = 0; i < n; i++) {
        ProtectedLocal item;
        protpush(&item, si_ref(itemsof(P(*slot))[i]));
        if (is(item.pocket)) {
            W z = conv(&item.pocket);
            _relpref(&item.pocket);
            item.pocket = z;
        }
        itemsof(P(copy.pocket))[i] = item.pocket;
        item.pocket = 0;
        protdrop(&item);
    }
    _relpref(slot);
    *slot = copy.pocket;
    copy.pocket = 0;
    protdrop(&copy);
}

// The slot number of each drawn property, by class group.
struct SlotRow {
    int prop, slot;
};
constexpr SlotRow shapeslots[] = {
    {GP_FILLCOL, GS_FILLCOL}, {GP_RADIUS, GS_RADIUS}, {GP_POINTS, GS_POINTS}, {GP_LSTYLE, GS_LSTYLE},
    {GP_FSTYLE, GS_FSTYLE},   {GP_MARKSTYLE, GS_FSTYLE}, {GP_GBCOL, GS_BCOL},  {GP_GFCOL, GS_FCOL},
    {GP_LWIDTH, GS_LWIDTH},   {GP_SIZE, GS_SIZE},      {GP_START, GS_START},  {GP_END, GS_END},
    {GP_ARCMODE, GS_ARCMODE},
};
constexpr SlotRow textslots[] = {
    {GP_TEXT, GS_TEXT},     {GP_FONT, GS_FONT},   {GP_FONTOBJ, GS_FONT}, {GP_POINTS, GS_POINTS},
    {GP_HALIGN, GS_HALIGN}, {GP_VALIGN, GS_VALIGN}, {GP_GBCOL, GS_BCOL},  {GP_GFCOL, GS_FCOL},
};
constexpr SlotRow imageslots[] = {
    {GP_IMAGESIZE2, GS_IMAGESIZE}, {GP_POINTS, GS_POINTS}, {GP_PICTURE, GS_PICTURE}, {GP_BITMAP, GS_PICTURE},
};
template <size_t N>
int findslot(const SlotRow (&rows)[N], int prop) {
    for (const SlotRow& r : rows)
        if (r.prop == prop) return r.slot;
    return 0;
}

// The object's value in slot k (borrowed), 0 when absent or beyond its slots.
W slotvalue(W* o, int k) { return grafx_word(k) <= 4 + o[GO_NSLOTS] ? o[grafx_word(k)] : 0; }

// The cache vector of the object in slot, made when missing.
W* cacheof(W* objslot) {
    W* store = P(P(*objslot)[GO_STORE]);
    if (!isref(store[PS_ARRAY])) {
        W* c = getarray(ET_NESTED, 1, DC_COUNT);
        std::memset(itemsof(c), 0, DC_COUNT * sizeof(W));
        P(P(*objslot)[GO_STORE])[PS_ARRAY] = A(c);
    }
    return P(P(P(*objslot)[GO_STORE])[PS_ARRAY]);
}
// Put the pocket held in val into cache item k (the reference moves).
void cacheput(W* objslot, int k, W* val) {
    W* c = cacheof(objslot);
    if (isref(itemsof(c)[k])) _relpref(&itemsof(c)[k]);
    itemsof(c)[k] = *val;
    *val = 0;
}

// The point box of a cached count x 2 matrix, made again.
void pointbox_of(W* m) {
    pixbox_reset(&grafxds.pointbox);
    for (UW i = 0, n = pshape(m)[0]; i < n; i++) {
        double x, y;
        grafx_pointat(m, i, &x, &y);
        pixbox_add(&grafxds.pointbox, PixRect{int32_t(std::floor(x)), int32_t(std::floor(y)), int32_t(std::floor(x)),
                                              int32_t(std::floor(y))});
    }
}

// The device points of the point array in value slot k of the object,
// from cache item ci (sub-item sub of a nested entry when sub >= 0, made
// from item sub of the value when pick is set), made when missing: the
// borrowed matrix (valid until the next allocation), 0 when the value is
// absent.
W cachedpoints(W* objslot, int k, int ci, int sub, bool pick, bool len, bool ints) {
    W* c = cacheof(objslot);
    W e = itemsof(c)[ci];
    if (sub >= 0 && isref(e)) e = itemsof(P(e))[sub];
    if (isref(e)) {
        pointbox_of(P(e));
        return e;
    }
    W v = slotvalue(P(*objslot), k);
    if (!isref(v)) return 0;
    ProtectedLocal val, out;
    protpush(&val, si_ref(v));
    protpush(&out);
    if (pick) {
        // one polyline of a nested Points
        W* pv = P(val.pocket);
        W item = si_ref(itemsof(pv)[sub]);
        _relpref(&val.pocket);
        val.pocket = item;
    }
    grafx_points(&val.pocket, len, ints, &out.pocket);
    W m = out.pocket;
    if (sub >= 0) itemsof(P(itemsof(cacheof(objslot))[ci]))[sub] = m;
    else cacheput(objslot, ci, &out.pocket);
    out.pocket = 0;
    protdrop(&out);
    protdrop(&val);
    return m;
}

// The device lengths of value slot k in cache item ci, made when missing.
W cachedlengths(W* objslot, int k, int ci, bool vertical, bool linewidth) {
    W e = itemsof(cacheof(objslot))[ci];
    if (isref(e)) return e;
    W v = slotvalue(P(*objslot), k);
    if (!isref(v)) return 0;
    ProtectedLocal val, out;
    protpush(&val, si_ref(v));
    protpush(&out);
    grafx_lengths(&val.pocket, vertical, linewidth, &out.pocket);
    W m = out.pocket;
    cacheput(objslot, ci, &out.pocket);
    protdrop(&out);
    protdrop(&val);
    return m;
}

// The device sizes of value slot k in cache item ci, made when missing:
// sizes in cells are measured from each item's own point.
W cachedsizes(W* objslot, int k, int ci) {
    ProtectedLocal org;
    protpush(&org, si_ref(slotvalue(P(*objslot), GS_POINTS)));
    grafxds.origins = &org.pocket;
    W m = cachedpoints(objslot, k, ci, -1, false, true, false);
    grafxds.origins = nullptr;
    protdrop(&org);
    return m;
}

UW rows(W m) { return isref(m) ? pshape(P(m))[0] : 0; }

// Hand an item to the window side when the pass draws or builds a hit region.
void drawn(W* objslot, const GrafxItem& it) {
    if ((grafxds.flags & DS_REGION) && grafxsvc.regionitem) grafxsvc.regionitem(objslot, it);
    if (grafxds.dc && grafxsvc.drawitem) grafxsvc.drawitem(objslot, it);
}

// The area loaded now as four int16, false when it does not fit.
bool area16(int16_t out[4]) {
    const GrafxState& s = grafxds;
    const int32_t v[4] = {s.off[0], s.off[1], s.ext[0], s.ext[1]};
    for (int k = 0; k < 4; k++) {
        if (v[k] < INT16_MIN || v[k] > INT16_MAX) return false;
        out[k] = int16_t(v[k]);
    }
    return true;
}
// Keep the bounds found in the record, with the area they are for (not a
// Text's or an Image's: their extents need the font or the picture).
void putgeom(uint8_t* r) {
    int16_t a[4];
    if (!area16(a) || r[RB_CLASS] == GC_TEXT || r[RB_CLASS] == GC_IMAGE) return grafx_forgetbounds(r);
    std::memcpy(r + DR_AREA, a, sizeof a);
    std::memcpy(r + DR_BOUNDS, &grafxds.bounds, sizeof(PixRect));
    grafx_notebounds(recnumber(r), pixbox_empty(grafxds.bounds) ? nullptr : &grafxds.bounds);
}
// Whether record r's bounds (and the cache with them) were made for the area loaded now.
bool geomfits(const uint8_t* r) {
    int16_t a[4];
    PixRect b;
    std::memcpy(&b, r + DR_BOUNDS, sizeof b);
    return !pixbox_empty(b) && area16(a) && std::memcmp(a, r + DR_AREA, sizeof a) == 0;
}

UW countof(W v) { return isref(v) ? pocketcount(P(v)) : 0; }

// The length rule of a shape value: 1 or the item count; with one item a
// longer value sets the count.
void itemlen(W v) {
    if (!isref(v) || prank(P(v)) == 0 || ischars(P(v))) return;
    UW n = pocketcount(P(v));
    if (n == 1 || n == UW(grafxds.items)) return;
    if (grafxds.items != 1) APLERR(ERR_LENGTH);
    grafxds.items = int32_t(n);
}

// The item count of shape values of counts a, b, c (0: absent): those of 2
// or more must agree.
int32_t agreecount(std::initializer_list<UW> counts) {
    UW n = 1;
    for (UW k : counts) {
        if (k < 2) continue;
        if (n >= 2 && k != n) APLERR(ERR_LENGTH);
        n = k;
    }
    return int32_t(n);
}

// Read every per-item attribute of item i, so that a malformed one is
// refused while measuring.
void checkattrs(W* o, int cls, UW i) {
    if (cls == GC_IMAGE) {
        grafx_fillat(slotvalue(o, GS_PICTURE), i, -1);
        return;
    }
    uint8_t cell[4];
    for (int k : {GS_FCOL, GS_BCOL}) grafx_colorat(slotvalue(o, k), i, cell);
    if (cls == GC_TEXT) {
        for (int k : {GS_HALIGN, GS_VALIGN}) grafx_numat(slotvalue(o, k), i, 0);
        return;
    }
    if (cls != GC_MARKER) grafx_colorat(slotvalue(o, GS_FILLCOL), i, cell);
    grafx_fillat(slotvalue(o, GS_FSTYLE), i, -4);
    grafx_numat(slotvalue(o, GS_LSTYLE), i, 0);
}

// A box from reals, each edge rounded half away from zero, ordered.
PixRect roundbox(double l, double t, double r, double b) {
    PixRect x{coord_round(l), coord_round(t), coord_round(r), coord_round(b)};
    if (x.left > x.right) std::swap(x.left, x.right);
    if (x.top > x.bottom) std::swap(x.top, x.bottom);
    return x;
}

// Poly and Marker: one polyline per item of a nested Points whose items
// are nested or matrices, else one.
void measurepolys(W* objslot, int cls) {
    W pts = slotvalue(P(*objslot), GS_POINTS);
    W* pv = P(pts);
    bool multi = pkind(pv) == PK_NESTED && pocketcount(pv) > 0;
    for (UW i = 0, n = pocketcount(pv); multi && i < n; i++) {
        W e = itemsof(pv)[i];
        multi = isref(e) && (pkind(P(e)) == PK_NESTED || prank(P(e)) == 2);
    }
    if (multi && prank(pv) > 1) APLERR(ERR_RANK);
    UW lines = multi ? pocketcount(pv) : 1;
    if (!isref(itemsof(cacheof(objslot))[DC_POINTS])) {
        W* v = getarray(ET_NESTED, 1, lines);
        std::memset(itemsof(v), 0, lines * sizeof(W));
        W keep = A(v);
        cacheput(objslot, DC_POINTS, &keep);
    }
    grafxds.items = int32_t(lines);
    // a Marker's size, one per polyline, is a height
    if (cls == GC_MARKER) cachedlengths(objslot, GS_SIZE, DC_SIZES, true, false);
    for (UW i = 0; i < lines; i++) {
        W m = cachedpoints(objslot, GS_POINTS, DC_POINTS, int(i), multi, false, true);
        pixbox_add(&grafxds.bounds, grafxds.pointbox);
        checkattrs(P(*objslot), cls, i);
        drawn(objslot, GrafxItem{cls, i, grafxds.pointbox, static_cast<const int32_t*>(pdata(P(m))), rows(m), 0, 0,
                                 ARC_FULL, 0, 0, 0, 0});
    }
    // markers reach beyond their points by half their largest size (their width with the aspect ratio)
    if (cls == GC_MARKER && !pixbox_empty(grafxds.bounds)) {
        W sizes = grafx_cacheitem(objslot, DC_SIZES);
        double m = 1;
        for (UW i = 0, n = countof(sizes); i < n; i++) m = std::max(m, static_cast<const double*>(pdata(P(sizes)))[i]);
        double aspect = grafxds.aspect > 0 ? grafxds.aspect : 1;
        int32_t h = coord_round(m / 2) + 1, w = coord_round(m / aspect / 2) + 1;
        pixbox_grow(&grafxds.bounds, w, h, w, h);
    }
}

constexpr double TWOPI = 6.283185307179586;

// The arc of item it of an Ellipse or Circle o: its angles from Start and
// End (radians counter-clockwise from the x axis; a Start alone gives a
// ring of sectors, each ending where the next begins, the last at the
// first's start; neither gives whole ellipses), the shape its ArcMode
// names or the whole ellipse for a full turn, and its end points on the box.
// prevend carries the previous item's end.
void arcof(GrafxItem* it, W* o, double* prevend) {
    W start = slotvalue(o, GS_START), end = slotvalue(o, GS_END);
    UW i = it->index, n = UW(grafxds.items);
    double s = isref(start) ? grafx_numat(start, i, 0) : *prevend;
    double next = isref(start) ? grafx_numat(start, (i + 1) % n, 0) : 0;
    if (next == -1) next = 0;
    double e = isref(end) ? grafx_numat(end, i, 0) : next;
    *prevend = e;
    double d = std::fabs(s - e);
    if (d < 1e-14 || TWOPI - d < 1e-14) return;
    it->arc = int(grafx_numat(slotvalue(o, GS_ARCMODE), i, ARC_ARC));
    const PixRect& b = it->box;
    double q = (double(b.right) - b.left) / 2, r = (double(b.bottom) - b.top) / 2;
    double cx = b.left + q - ((int64_t(b.right) - b.left) % 2 == 0), cy = b.top + r - ((int64_t(b.bottom) - b.top) % 2 == 0);
    it->sx = coord_round(std::trunc(cx + q * std::cos(s)));
    it->sy = coord_round(std::trunc(cy - r * std::sin(s)));
    it->ex = coord_round(std::trunc(cx + q * std::cos(e)));
    it->ey = coord_round(std::trunc(cy - r * std::sin(e)));
}

// Rect and Ellipse: a box per item from its point and its size.
void measureboxes(W* objslot, int cls) {
    cachedpoints(objslot, GS_POINTS, DC_POINTS, -1, false, false, false);
    cachedsizes(objslot, GS_SIZE, DC_SIZES);
    if (cls == GC_RECT) cachedsizes(objslot, GS_RADIUS, DC_RADII);
    W pts = grafx_cacheitem(objslot, DC_POINTS), sizes = grafx_cacheitem(objslot, DC_SIZES);
    grafxds.items = agreecount({rows(pts), rows(sizes), rows(grafx_cacheitem(objslot, DC_RADII))});
    W* o = P(*objslot);
    if (cls == GC_ELLIPSE)
        for (int k : {GS_START, GS_END, GS_LWIDTH}) itemlen(slotvalue(o, k));
    W radii = grafx_cacheitem(objslot, DC_RADII);
    double prevend = TWOPI;
    for (UW i = 0; i < UW(grafxds.items); i++) {
        double x, y, w, h, rx = 0, ry = 0;
        grafx_pointat(P(pts), i, &x, &y);
        grafx_pointat(P(sizes), i, &w, &h);
        if (isref(radii)) grafx_pointat(P(radii), i, &rx, &ry);
        PixRect box = roundbox(x, y, x + w, y + h);
        pixbox_add(&grafxds.bounds, box);
        checkattrs(P(*objslot), cls, i);
        GrafxItem it{cls, i, box, nullptr, 0, coord_round(rx), coord_round(ry), ARC_FULL, 0, 0, 0, 0};
        if (cls == GC_ELLIPSE) arcof(&it, P(*objslot), &prevend);
        drawn(objslot, it);
    }
}

// Circle: a box per item around its centre, the vertical radius the
// horizontal one times the aspect ratio; a non-zero RadiusMode snaps the
// centre to a pixel and makes an even width or height odd (1 by the left
// and top edges, -1 by the right and bottom edges).
void measurecircles(W* objslot) {
    cachedpoints(objslot, GS_POINTS, DC_POINTS, -1, false, false, false);
    cachedlengths(objslot, GS_RADIUS, DC_SIZES, false, false);
    W pts = grafx_cacheitem(objslot, DC_POINTS), radii = grafx_cacheitem(objslot, DC_SIZES);
    W* o = P(*objslot);
    grafxds.items = int32_t(rows(pts));
    for (int k : {GS_START, GS_END, GS_RADIUS}) itemlen(slotvalue(o, k));
    uint32_t field = recflags(guirec_of(o)) >> 7 & 3;
    int mode = field ? int(field) - 2 : 0;
    double aspect = grafxds.aspect > 0 ? grafxds.aspect : 1;
    double prevend = TWOPI;
    for (UW i = 0; i < UW(grafxds.items); i++) {
        double cx, cy;
        grafx_pointat(P(pts), i, &cx, &cy);
        UW nr = countof(radii);
        double rx = nr ? static_cast<const double*>(pdata(P(radii)))[nr == 1 ? 0 : std::min(i, nr - 1)] : 0;
        double ry = rx * aspect;
        if (mode) {
            cx = coord_round(cx);
            cy = coord_round(cy);
        }
        PixRect b = roundbox(cx - rx, cy - ry, cx + rx, cy + ry);
        int32_t evenw = (int64_t(b.right) - b.left) % 2 == 0, evenh = (int64_t(b.bottom) - b.top) % 2 == 0;
        if (mode == 1) pixbox_grow(&b, -evenw, -evenh, 0, 0);
        if (mode == -1) pixbox_grow(&b, 0, 0, evenw, evenh);
        pixbox_add(&grafxds.bounds, b);
        checkattrs(P(*objslot), GC_CIRCLE, i);
        GrafxItem it{GC_CIRCLE, i, b, nullptr, 0, 0, 0, ARC_FULL, 0, 0, 0, 0};
        arcof(&it, P(*objslot), &prevend);
        drawn(objslot, it);
    }
}

// Text and Image: the points (the text's extent needs a device).
// A Text value for n points: characters (with several points one
// character per point, or one matrix row per point), or a nested vector of
// one character array of rank 2 at most per point.
void checktexts(W* tv, UW n) {
    if (pkind(tv) == PK_NESTED) {
        if (prank(tv) > 1) APLERR(ERR_RANK);
        if (pocketcount(tv) != n) APLERR(ERR_LENGTH);
        for (UW i = 0; i < n; i++) {
            W e = itemsof(tv)[i];
            if (!isref(e) || !ischars(P(e))) APLERR(ERR_DOMAIN);
            if (prank(P(e)) > 2) APLERR(ERR_RANK);
        }
        return;
    }
    if (!ischars(tv)) APLERR(ERR_DOMAIN);
    if (prank(tv) > 2) APLERR(ERR_RANK);
    if (prank(tv) > 0 && n > 1 && pshape(tv)[0] != n) APLERR(ERR_LENGTH);
}

void measurepoints(W* objslot, int cls) {
    if (cls == GC_TEXT && !isref(slotvalue(P(*objslot), GS_TEXT))) APLERR(ERR_DOMAIN);
    cachedpoints(objslot, GS_POINTS, DC_POINTS, -1, false, false, false);
    // an Image's pictures may be stretched to a size each
    if (cls == GC_IMAGE) cachedsizes(objslot, GS_IMAGESIZE, DC_SIZES);
    W pts = grafx_cacheitem(objslot, DC_POINTS);
    grafxds.items = agreecount({rows(pts), rows(grafx_cacheitem(objslot, DC_SIZES))});
    if (cls == GC_TEXT) checktexts(P(slotvalue(P(*objslot), GS_TEXT)), rows(pts));
    pointbox_of(P(pts));
    pixbox_add(&grafxds.bounds, grafxds.pointbox);
    W sizes = grafx_cacheitem(objslot, DC_SIZES);
    for (UW i = 0; i < UW(grafxds.items); i++) {
        checkattrs(P(*objslot), cls, i);
        double x, y, w = 0, h = 0;
        grafx_pointat(P(pts), i, &x, &y);
        if (isref(sizes)) grafx_pointat(P(sizes), i, &w, &h);
        // a point, or the box an Image's picture is stretched to
        int32_t px = coord_round(x), py = coord_round(y);
        PixRect box{px, py, coord_round(x + w), coord_round(y + h)};
        drawn(objslot, GrafxItem{cls, i, box, nullptr, 0, 0, 0, ARC_FULL, 0, 0, 0, 0});
    }
}

// The widest line of the object, in pixels (at least 1).
int32_t widestline(W* objslot) {
    W w = itemsof(cacheof(objslot))[DC_WIDTHS];
    double m = 1;
    for (UW i = 0, n = countof(w); i < n; i++) m = std::max(m, static_cast<const double*>(pdata(P(w)))[i]);
    return coord_round(m);
}

// Measure and draw object n with the pass's area and DC; the first pass
// after a change gives it its hit region as well (not in outline mode).
void drawobj(int32_t n, bool outline) {
    ProtectedLocal o;
    protpush(&o, si_ref(A(guiobj_at(n))));
    bool region = !outline && grafxsvc.startregion && grafxsvc.startregion(n);
    grafxds.flags = DS_ACTIVE | (region ? DS_REGION : 0) | (outline ? DS_OUTLINE : 0);
    grafx_draw(&o.pocket);
    if (region) grafxsvc.keepregion(n);
    protdrop(&o);
}

// The copy that validation measured was converted for the parent's area
// just now: object n takes its cache and its bounds.
void takemeasures(int32_t n, W* copy) {
    grafxfreecache(n);
    W* store = P(guiobj_at(n)[GO_STORE]);
    W* from = P(copy[GO_STORE]);
    store[PS_ARRAY] = from[PS_ARRAY];   // the reference moves
    from[PS_ARRAY] = 0;
    uint8_t* r = guirec(n);
    const uint8_t* c = guirec_of(copy);
    std::memcpy(r + DR_BOUNDS, c + DR_BOUNDS, sizeof(PixRect));
    std::memcpy(r + DR_AREA, c + DR_AREA, 4 * sizeof(int16_t));
    PixRect b;
    grafx_notebounds(n, grafx_knownbounds(n, &b) ? &b : nullptr);
}

// The point array held in slot, each element plus d[i mod stride] (y and
// x alternate in a (y x) vector and in the rows of a matrix): a new array
// of reals into out.
void shifted(W* slot, const double* d, UW stride, W* out) {
    W* v = P(*slot);
    if (ischars(v)) APLERR(ERR_DOMAIN);
    UW n = pocketcount(v);
    *out = A(prank(v) == 2 ? getmatrix(ET_FLOAT, pshape(v)[0], pshape(v)[1]) : getarray(ET_FLOAT, prank(v), n));
    v = P(*slot);
    double* z = static_cast<double*>(pdata(P(*out)));
    for (UW i = 0; i < n; i++) z[i] = numelem(v, i) + d[i % stride];
}

// A Points value held in slot moved by d (y, x): a point array, the pair
// (y values)(x values), or a vector of polylines of either form.
void movedpoints(W* slot, const double d[2], W* out) {
    W* v = P(*slot);
    if (pkind(v) == PK_SIMPLE) return shifted(slot, d, 2, out);
    UW k = pocketcount(v);
    bool lines = k > 0;
    for (UW i = 0; lines && i < k; i++) {
        W e = itemsof(v)[i];
        lines = isref(e) && (pkind(P(e)) == PK_NESTED || prank(P(e)) == 2);
    }
    if (!lines && k != 2) APLERR(ERR_LENGTH);
    W* z = getarray(ET_NESTED, 1, k);
    std::memset(itemsof(z), 0, k * sizeof(W));
    *out = A(z);
    for (UW i = 0; i < k; i++) {
        ProtectedLocal item, res;
        protpush(&item, si_ref(itemsof(P(*slot))[i]));
        protpush(&res);
        if (!isref(item.pocket) || (!lines && pkind(P(item.pocket)) != PK_SIMPLE)) APLERR(ERR_DOMAIN);
        if (lines) movedpoints(&item.pocket, d, &res.pocket);
        else shifted(&item.pocket, d + i, 1, &res.pocket);
        itemsof(P(*out))[i] = res.pocket;
        res.pocket = 0;
        protdrop(&res);
        protdrop(&item);
    }
}

}  // namespace

void grafx_drawobj(int32_t n) { drawobj(n, false); }

void grafx_drawone(int32_t n) {
    guarded([&] { drawobj(n, false); });
}

void grafx_drawoutline(int32_t n) {
    guarded([&] { drawobj(n, true); });
}

void grafx_movepoints(int32_t n, int32_t dx, int32_t dy) {
    int32_t parent = guiparent(n);
    grafx_setarea(parent);
    int coord = guirec(n)[DR_COORD];
    grafx_setcoord(coord == CO_INHERIT ? gui_coordsystem(parent) : coord);
    // the pixels of one unit: the coordinates are linear in each direction
    double ux = grafxds.xreal(1, true), uy = grafxds.yreal(1, true);
    if (ux == 0 || uy == 0 || !isref(guiobj_at(n)[grafx_word(GS_POINTS)])) return;
    const double d[2] = {dy / uy, dx / ux};
    ProtectedLocal pts, out;
    protpush(&pts, si_ref(guiobj_at(n)[grafx_word(GS_POINTS)]));
    protpush(&out);
    movedpoints(&pts.pocket, d, &out.pocket);
    W* w = &guiobj_at(n)[grafx_word(GS_POINTS)];
    _relpref(w);
    *w = out.pocket;
    out.pocket = 0;
    protdrop(&out);
    protdrop(&pts);
    grafxfreecache(n);
}

int grafx_slot(int cls, int prop) {
    if (cls == GC_TEXT) return findslot(textslots, prop);
    if (cls == GC_IMAGE) return findslot(imageslots, prop);
    if (!isdrawncls(cls)) return 0;
    int k = findslot(shapeslots, prop);
    // a Marker's FStyle slot holds its Style; only markers have that Style
    if (prop == GP_MARKSTYLE && cls != GC_MARKER) return 0;
    if (prop == GP_FSTYLE && cls == GC_MARKER) return 0;
    return k;
}

int grafx_stageitem(int slot) {
    // each moves into word 10 + slot when the object is built
    static constexpr int items[GS_COUNT + 1] = {-1, 18, 4, 40, 1, 2, 31, 6, 7, 57, 10, 11, 12};
    return items[slot];
}

W grafx_cacheitem(W* objslot, int k) {
    W c = P(P(*objslot)[GO_STORE])[PS_ARRAY];
    return isref(c) ? itemsof(P(c))[k] : 0;
}

double grafx_numat(W v, UW i, double dflt) {
    if (!isref(v)) return dflt;
    W* p = P(v);
    if (pkind(p) == PK_NESTED) p = nesteditem(p, i), i = 0;
    if (ischars(p)) APLERR(ERR_DOMAIN);
    if (pkind(p) != PK_SIMPLE) APLERR(ERR_DOMAIN);
    UW n = pocketcount(p);
    if (n == 0) return dflt;
    return numelem(p, entryat(n, i));
}

bool grafx_colorat(W v, UW i, uint8_t cell[4]) {
    std::memset(cell, 0, 4);
    if (!isref(v)) return false;
    W* p = P(v);
    if (pkind(p) == PK_NESTED) {
        if (prank(p) > 1) APLERR(ERR_RANK);
        W e = itemsof(p)[prank(p) == 0 ? 0 : entryat(pocketcount(p), i)];
        if (!isref(e)) APLERR(ERR_DOMAIN);
        val_colour(P(e), cell);
        return true;
    }
    UW n = pocketcount(p);
    if (pkind(p) == PK_SIMPLE && !ischars(p) && n > 1 && grafxds.items > 1) {
        // one system colour (or 0, the default) per item
        if (prank(p) > 1) APLERR(ERR_RANK);
        if (n != UW(grafxds.items)) APLERR(ERR_LENGTH);
        double k = numelem(p, i);
        if (k != std::trunc(k) || k > 0 || k < -127) APLERR(ERR_DOMAIN);
        cell[0] = uint8_t(int8_t(k));
        return true;
    }
    val_colour(p, cell);
    return true;
}

FillSpec grafx_fillat(W v, UW i, int32_t dflt) {
    if (!isref(v)) return FillSpec{dflt, false, 0};
    W* p = P(v);
    if (pkind(p) != PK_SIMPLE && pkind(p) != PK_NESTED) return namedpicture(v);   // a reference
    if (pkind(p) == PK_NESTED) {
        if (prank(p) > 1) APLERR(ERR_RANK);
        W e = itemsof(p)[entryat(pocketcount(p), i)];
        if (!isref(e)) APLERR(ERR_DOMAIN);
        p = P(e);
        if (pkind(p) == PK_NESTED) APLERR(ERR_DOMAIN);
        if (pkind(p) != PK_SIMPLE || ischars(p)) return namedpicture(e);
        i = 0;
    } else if (ischars(p)) {
        return namedpicture(v);
    }
    UW n = pocketcount(p);
    if (n == 0) return FillSpec{dflt, false, 0};
    double k = numelem(p, entryat(n, i));
    if (k != std::trunc(k) || std::fabs(k) > 32767) APLERR(ERR_DOMAIN);
    return FillSpec{int32_t(k), false, 0};
}

void grafx_setarea(int32_t parent) {
    PixRect area{0, 0, 0, 0};
    if (!grafxsvc.area || !grafxsvc.area(parent, &area)) area = PixRect{0, 0, 0, 0};
    // a grid's children are placed from its first cell
    if (guirec_class(parent) == GC_GRID) grid_cellsrect(parent, &area);
    CoordRanges rg{0, 100, 0, 100};
    const uint8_t* r = guirec_try(parent);
    if (r && (r[RB_KIND] == SK_ROOT || (r[RB_KIND] == SK_WINDOW && propvalid(GP_XRANGE, r[RB_CLASS]))))
        rg = gui_ranges(parent);
    grafx_loadarea(area, rg);
    grafxds.parent = parent;
}

int grafx_draw(W* objslot) {
    GrafxState& s = grafxds;
    const uint8_t* r = guirec_of(P(*objslot));
    int cls = r[RB_CLASS];
    s.items = 1;
    s.origins = nullptr;
    s.flags = (s.flags & ~DS_ACTIVE) | (recflags(r) & GF_ACTIVE ? DS_ACTIVE : 0);
    pixbox_reset(&s.bounds);
    int coord = r[DR_COORD];
    grafx_setcoord(coord == CO_INHERIT ? gui_coordsystem(s.parent) : coord);
    // values converted for another area are converted again
    W* store = P(P(*objslot)[GO_STORE]);
    if (isref(store[PS_ARRAY]) && !geomfits(guirec_of(P(*objslot)))) {
        _relpref(&store[PS_ARRAY]);
        store[PS_ARRAY] = 0;
    }
    cacheof(objslot);
    s.overflow = false;
    if (haslwidth(cls)) cachedlengths(objslot, GS_LWIDTH, DC_WIDTHS, false, true);
    if (!isref(slotvalue(P(*objslot), GS_POINTS))) APLERR(ERR_DOMAIN);
    switch (cls) {
    case GC_POLY:
    case GC_MARKER: measurepolys(objslot, cls); break;
    case GC_ELLIPSE:
    case GC_RECT:
        if (!isref(slotvalue(P(*objslot), GS_SIZE))) APLERR(ERR_DOMAIN);
        measureboxes(objslot, cls);
        break;
    case GC_CIRCLE: measurecircles(objslot); break;
    case GC_TEXT:
    case GC_IMAGE: measurepoints(objslot, cls); break;
    default: break;
    }
    if (haslwidth(cls) && !pixbox_empty(s.bounds)) {
        int32_t w = widestline(objslot);
        pixbox_grow(&s.bounds, w, w, w, w);
    }
    if (cls == GC_TEXT && !(s.flags & DS_ACTIVE)) pixbox_grow(&s.bounds, 0, 0, 1, 1);
    putgeom(guirec_of(P(*objslot)));
    return s.overflow ? 0 : 1;
}

bool grafx_staged() {
    if (propseen[GP_COORD]) return true;
    for (int p = 0; p < NGUIPROPS; p++)
        if (propseen[p] && grafx_slot(propstage.cls, p)) return true;
    return false;
}

int32_t grafx_validate(int32_t obj) {
    int cls = propstage.cls;
    // a picture named alone (FStyle, a Marker's Style, an Image's Picture:
    // all slot 5) is kept by its absolute name; a Text's Font as a window's is
    if (int item = grafx_stageitem(cls == GC_TEXT ? GS_FONT : GS_FSTYLE); isref(stage_item(item))) {
        ProtectedLocal v;
        protpush(&v, si_ref(stage_item(item)));
        if (cls == GC_TEXT) fontvalue_check(&v.pocket);
        else mapnames(&v.pocket, isname, tonamedref);
        stage_put(item, &v.pocket);
        protdrop(&v);
    }
    ProtectedLocal tmp;
    protpush(&tmp);
    guiobj_new(&tmp.pocket, SK_DRAWN, cls);
    W* o = P(tmp.pocket);
    W* old = obj ? guiobj_at(obj) : nullptr;
    for (int k = 1; k <= GS_COUNT; k++) {
        if (grafx_word(k) > 4 + o[GO_NSLOTS]) break;
        W v = stage_item(grafx_stageitem(k));
        if (!isref(v) && old) v = slotvalue(old, k);
        o[grafx_word(k)] = si_ref(v);
    }
    uint8_t* r = guirec_of(o);
    const uint8_t* orec = old ? guirec_of(old) : nullptr;
    recsetflags(r, orec ? recflags(orec) : propstage.flags);
    if (cls == GC_CIRCLE && propseen[GP_RADIUSMODE])
        recsetflags(r, (recflags(r) & ~(3u << 7)) | (propstage.flags & 3u << 7));
    int32_t parent = orec ? guiparent(obj) : propstage.parent;
    int coord = propseen[GP_COORD] || !orec ? propstage.coord : orec[DR_COORD];
    if (coord == CO_INHERIT) coord = gui_coordsystem(parent);
    r[DR_COORD] = uint8_t(coord);
    grafx_setarea(parent);
    grafxds.dc = nullptr;
    grafxds.flags = DS_ACTIVE;
    if (!grafx_draw(&tmp.pocket)) APLERR(ERR_LIMIT);
    int32_t items = grafxds.items;
    if (obj) {
        W* live = guiobj_at(obj);
        for (int k = 1; k <= GS_COUNT && grafx_word(k) <= 4 + live[GO_NSLOTS]; k++) {
            W v = stage_take(grafx_stageitem(k));
            if (!isref(v)) continue;
            W* w = &guiobj_at(obj)[grafx_word(k)];
            if (isref(*w)) _relpref(w);
            *w = v;
        }
        PixRect was;
        bool known = grafx_knownbounds(obj, &was);
        if (grafxsvc.uncover) grafxsvc.uncover(obj, known ? &was : nullptr);
        takemeasures(obj, P(tmp.pocket));
        recset<int32_t>(guirec(obj), DR_ITEMS, items);
        if (grafxsvc.changed) grafxsvc.changed(obj);
    }
    protdrop(&tmp);
    return items;
}

void grafxfreecache(int32_t n) {
    W* o = guiobj_at(n);
    if (!o || !isref(o[GO_STORE])) return;
    grafx_forgetbounds(guirec_of(o));
    W* c = &P(o[GO_STORE])[PS_ARRAY];
    if (isref(*c)) _relpref(c);
    *c = 0;
}

void grafx_freergns(int32_t n) {
    const uint8_t* r = guirec(n);
    if (r[RB_CLASS] == GC_STATIC) {
        guichild_find(n, [](int32_t c, void*) { return grafx_freergns(c), 0; }, nullptr);
        return;
    }
    if (!grafx_isdrawn(r)) return;
    if (grafxsvc.dropregion) grafxsvc.dropregion(n);
    grafxfreecache(n);
}

bool grafx_hascontent(int32_t n) {
    W* o = guiobj_at(n);
    if (!o || !grafx_isdrawn(guirec_of(o))) return false;
    W v = slotvalue(o, GS_POINTS);
    return isref(v) && pocketcount(P(v)) > 0;
}

bool grafx_knownbounds(int32_t n, PixRect* b) {
    const uint8_t* r = guirec_try(n);
    if (!r || !geomfits(r)) return false;
    std::memcpy(b, r + DR_BOUNDS, sizeof *b);
    return true;
}

int32_t grafx_edgeof(const uint8_t* r, int32_t parent) {
    auto code = [](const uint8_t* rec) { return int32_t(recflags(rec) >> GF_EDGESHIFT & 15); };
    int32_t e = code(r);
    // up to the Root, which has no EdgeStyle
    for (int32_t k = parent; !e; k = guiparent(k)) {
        const uint8_t* pr = guirec_try(k);
        if (!pr || pr[RB_KIND] == SK_ROOT) break;
        e = code(pr);
    }
    return e;
}

int grafx_drawmode(W* obj) {
    const uint8_t* r = guirec_of(obj);
    int8_t m = guirec_bytes(obj) > UW(DR_DRAWMODE) ? int8_t(r[DR_DRAWMODE]) : 0;
    return m < 0 ? -m : 13;
}

void grafx_forgetbounds(uint8_t* r) {
    PixRect empty;
    pixbox_reset(&empty);
    std::memcpy(r + DR_BOUNDS, &empty, sizeof empty);
    grafx_notebounds(recnumber(r), nullptr);
}

UW grafx_textat(W* o, UW i, char16_t* buf, UW cap) {
    W* tv = P(o[grafx_word(GS_TEXT)]);
    UW k = 0;
    auto put = [&](char32_t c) {
        if (k < cap) buf[k++] = c > 0xFFFF ? u'?' : char16_t(c);
    };
    // the characters first .. first + count of a simple character array, rows of cols joined by CR LF
    auto chars = [&](W* v, UW first, UW count, UW cols) {
        Reader r;
        UW n = ropen(&r, v, ET_WCHAR32);
        for (UW j = 0; j < first + count && j < n; j++) {
            rnext(&r);
            if (j < first) continue;
            if (cols && j > first && (j - first) % cols == 0) put(u'\r'), put(u'\n');
            put(r.c.value.u32);
        }
    };
    UW points = UW(grafxds.items);
    if (pkind(tv) == PK_NESTED) {
        W* e = P(itemsof(tv)[i]);
        chars(e, 0, pocketcount(e), prank(e) == 2 ? pshape(e)[1] : 0);
    } else if (prank(tv) == 0) {
        chars(tv, 0, 1, 0);
    } else if (points > 1) {
        UW cols = prank(tv) == 2 ? pshape(tv)[1] : 1;
        chars(tv, i * cols, cols, 0);
    } else {
        chars(tv, 0, pocketcount(tv), prank(tv) == 2 ? pshape(tv)[1] : 0);
    }
    return k;
}

W grafx_getprop(int32_t n, int prop) {
    W* o = guiobj_at(n);
    int cls = guirec_of(o)[RB_CLASS];
    W v = slotvalue(o, grafx_slot(cls, prop));
    if (isref(v)) {
        ProtectedLocal z;
        protpush(&z, si_ref(v));
        mapnames(&z.pocket, gui_isnamedref, toshown);
        W r = z.pocket;
        z.pocket = 0;
        protdrop(&z);
        return r;
    }
    switch (prop) {
    case GP_POINTS: return A(getmatrix(ET_INT32, 0, 0));
    case GP_FSTYLE: return A(mkint(-1));
    case GP_RADIUS:
        if (cls == GC_RECT) {
            W* z = getarray(ET_INT32, 1, 2);
            std::memset(pdata(z), 0, 2 * sizeof(int32_t));
            return A(z);
        }
        return A(mkint(0));
    case GP_LWIDTH: return A(mkint(1));
    case GP_VALIGN: return A(mkint(4));
    case GP_PICTURE:
    case GP_BITMAP: return A(mkint(-1));
    case GP_TEXT:
    case GP_FONT:
    case GP_FONTOBJ: return A(mkstr8("", 0));
    case GP_SIZE:
    case GP_IMAGESIZE2: return A(getarray(ET_INT32, 1, 0));
    default: return A(mkint(0));   // the default colour, Style, Start, End, ArcMode, LStyle, HAlign
    }
}
