// Child layout on given rectangles, and the coordinate facts of objects it needs.
#include "guiobj/guilayout.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"

int gui_coordsystem(int32_t n) {
    for (const uint8_t* r = guirec_try(n); r; r = guirec_try(guiparent(recnumber(r)))) {
        int c = r[guicoordcell(r[RB_KIND])];
        if (c == CO_INHERIT && r[RB_KIND] != SK_ROOT) continue;
        return c == CO_PIXEL ? gui_pixeltype() : c == CO_INHERIT ? CO_PROP : c;
    }
    return CO_PROP;
}

CoordRanges gui_ranges(int32_t n) {
    CoordRanges rg{0, 100, 0, 100};
    if (W* o = guiobj_at(n)) {
        double d[4];
        std::memcpy(d, P(o[GO_STORE]) + PS_RANGES, sizeof d);
        if (d[0] != d[1] && d[2] != d[3]) rg = {d[0], d[1], d[2], d[3]};
    }
    return rg;
}

bool gui_posrect(int32_t n, const PixRect& ref, PixRect* out) {
    float ps[4];
    std::memcpy(ps, guirec(n) + WR_POSN, sizeof ps);
    PosnSize conv{};
    for (int i = 0; i < 4; i++) (&conv.x)[i] = ps[i] < POSN_NONE ? ps[i] : 0;
    return rect_frompos(out, conv, gui_coordsystem(n), ref, gui_ranges(guiparent(n)));
}

void gui_scalerect(const PixRect& old, PixRect* k, const PixRect& now) {
    auto scale = [](int32_t* a, int32_t* b, int32_t from, int32_t to) {
        if (!from) return;
        *a = coord_round(double(*a) * to / from);
        *b = coord_round(double(*b) * to / from);
    };
    scale(&k->left, &k->right, old.right - old.left, now.right - now.left);
    scale(&k->top, &k->bottom, old.bottom - old.top, now.bottom - now.top);
}

namespace {

// One axis of a child that follows its container by its own Attach bytes:
// the near and far edge's modes, the current start and extent, the growth.
void followaxis(int32_t* lo, int32_t* hi, int nearmode, int farmode, int32_t at, int32_t ext, int32_t grow) {
    if (nearmode == 1) *lo = at + grow;
    else if (nearmode == -1) *lo = at;
    if (farmode == -1) *hi = at + ext;
    else if (farmode == 1) *hi = at + ext + grow;
}

// Put lo..hi in order; whether they were turned.
bool order(int32_t* lo, int32_t* hi) {
    if (*hi >= *lo) return false;
    std::swap(*lo, *hi);
    return true;
}

}  // namespace

void gui_attachrect(AttachChild* c, const PixRect& old, const PixRect& now, AttachEdgesFn edges, void* arg) {
    int32_t dw = (now.right - now.left) - (old.right - old.left);
    int32_t dh = (now.bottom - now.top) - (old.bottom - old.top);
    PixRect& k = c->k;
    int32_t x = c->box.left, y = c->box.top, w = c->box.right - x, h = c->box.bottom - y;
    // undo the inversion the last layout put right
    if (c->flips & GF_FLIPV) {
        std::swap(k.top, k.bottom);
        y += h;
        h = -h;
    }
    if (c->flips & GF_FLIPH) {
        std::swap(k.left, k.right);
        x += w;
        w = -w;
    }
    c->flips = 0;
    if (c->scales) gui_scalerect(old, &k, now);
    if (edges) {
        edges(arg, &k, dw, dh);
    } else {
        followaxis(&k.left, &k.right, c->attach[1], c->attach[3], x, w, dw);
        followaxis(&k.top, &k.bottom, c->attach[0], c->attach[2], y, h, dh);
    }
    if (order(&k.top, &k.bottom)) c->flips |= GF_FLIPV;
    if (order(&k.left, &k.right)) c->flips |= GF_FLIPH;
}

bool gui_rangesshift(const CoordRanges& old, const CoordRanges& now, const PixRect& r, int32_t* dx, int32_t* dy) {
    if (old.xhi - old.xlo != now.xhi - now.xlo || old.yhi - old.ylo != now.yhi - now.ylo) return false;
    *dx = coord_round((old.xlo - now.xlo) * (r.right - r.left) / (old.xhi - old.xlo));
    *dy = coord_round((old.ylo - now.ylo) * (r.bottom - r.top) / (old.yhi - old.ylo));
    return true;
}

void gui_dockreduce(PixRect* area, const int8_t attach[4], const PixRect& bar) {
    if (attach[1] == 1) area->right = std::min(area->right, bar.left);
    if (attach[0] == 1) area->bottom = std::min(area->bottom, bar.top);
    if (attach[3] == -1) area->left = std::max(area->left, bar.right);
    if (attach[2] == -1) area->top = std::max(area->top, bar.bottom);
}

void gui_bardock(const int8_t attach[4], PixRect* area, int32_t w, int32_t h) {
    if (attach[2] == -1) area->bottom = area->top + h;
    if (attach[0] == 1) area->top = area->bottom - h;
    if (attach[3] == -1) area->right = area->left + w;
    if (attach[1] == 1) area->left = area->right - w;
}

// The position is taken from the area's own edge, so that a splitter in an
// area narrowed by a docked bar stays at its share of that area.
void gui_splitpos(bool vertical, const float pos[2], const PixRect& area, PixRect* r) {
    if (vertical) {
        int32_t w = r->right - r->left;
        r->left = area.left + coord_round(double(area.right - area.left) * pos[0] / 100);
        r->right = r->left + w;
    } else {
        int32_t h = r->bottom - r->top;
        r->top = area.top + coord_round(double(area.bottom - area.top) * pos[1] / 100);
        r->bottom = r->top + h;
    }
}
