// The Grid's sizes, positions and visible cells.
#include "grid/gridlayout.h"

#include <algorithm>

#include "grid/celleditor.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/stack.h"

namespace {

constexpr int32_t DEFAULT_WIDTH = 100;

// The height of a text in grid n's font; 0 when it cannot be measured.
int32_t textheight(int32_t n, const char16_t* text) {
    int32_t h = 0, w = 0;
    return guisvc.textextent && guisvc.textextent(n, 0, text, &h, &w) ? h : 0;
}

int64_t linecount(int32_t n, bool cols) {
    int64_t rows, columns;
    grid_shape(n, &rows, &columns);
    return cols ? columns : rows;
}

int32_t realsize(int32_t n, int64_t line, bool cols) {
    return cols ? grid_realcolwidth(n, line) : grid_realrowheight(n, line);
}
int32_t shownsize(int32_t n, int64_t pos, bool cols) {
    grid_toreal(n, &pos, cols);
    return realsize(n, pos, cols);
}

// The first line shown of an axis (a display position).
int64_t firstshown(int32_t n, bool cols) { return grid_stateword(n, cols ? GST_LEFTCOL : GST_TOPROW); }

// The lines of an axis counted from its first shown one across from..to:
// their number, the pixel just after the last, and whether lines overflow.
struct AxisCount {
    int64_t count, end;
    bool overflow;
};
AxisCount countaxis(int32_t n, bool cols, int64_t from, int64_t to) {
    int64_t first = firstshown(n, cols), total = linecount(n, cols);
    AxisCount a{0, from, false};
    while (a.end <= to && first + a.count < total) a.end += shownsize(n, first + a.count++, cols);
    bool cut = a.end > to + 1;
    a.overflow = first + a.count < total || cut;
    // without ClipCells a line cut off is not shown, unless the first alone is too large
    bool noclip = recflags(guirec(n)) & GRF_NOCLIP;
    if (cut && noclip && a.count > 0 && shownsize(n, first, cols) <= to - from) a.end -= shownsize(n, first + --a.count, cols);
    return a;
}

// Position of displayed line p of an axis, from the title strip's size.
int64_t lineat(int32_t n, int64_t p, bool cols) {
    int64_t at = cols ? grid_titlewidth(n) : grid_titleheight(n), first = firstshown(n, cols);
    for (int64_t d = first; d < p; d++) at += shownsize(n, d, cols);
    for (int64_t d = p; d < first; d++) at -= shownsize(n, d, cols);
    return at;
}

// Element i of a per-line array read exactly: beyond its end (or without
// one) the default, never the one element for every line.
int32_t exactat(W* v, int64_t i, int32_t dflt) {
    return v && isarray(v) && i >= 0 && UW(i) < pocketcount(v) ? pock_intat(v, UW(i), dflt) : dflt;
}

}  // namespace

int32_t grid_defaultwidth() { return coord_scalepx(DEFAULT_WIDTH); }

int32_t grid_fontheight(int32_t n) {
    W* f = grid_slot(n, GSL_CELLFONTS);
    if (!f) return 0;
    UW count = isarray(f) && pkind(f) == PK_NESTED ? pocketcount(f) : 1;
    int32_t tallest = 0, h, w;
    for (UW i = 0; i < count; i++)
        if (int32_t font = grid_typefont(n, int32_t(i)); font && guisvc.textextent && guisvc.textextent(n, font, u"X", &h, &w))
            tallest = std::max(tallest, h);
    return tallest;
}

int32_t grid_rowdefault(int32_t n) {
    int32_t h = std::max(textheight(n, u"W"), grid_fontheight(n)) + 8;
    recset<int32_t>(guirec(n), GRB_ROWDEFAULT, h);
    return h;
}

int32_t grid_defaultrowheight(int32_t n) {
    int32_t h = recget<int32_t>(guirec(n), GRB_ROWDEFAULT);
    return h > 0 ? h : grid_rowdefault(n);
}

int32_t grid_titleheight(int32_t n) {
    int32_t h = pock_intat(grid_slot(n, GSL_TITLEHEIGHT), 0, -1);
    if (h >= 0) return h;
    int32_t t = textheight(n, u"W");
    return t > 0 ? t + 6 : grid_defaultrowheight(n);
}

int32_t grid_titlewidth(int32_t n) {
    int32_t w = pock_intat(grid_slot(n, GSL_TITLEWIDTH), 0, -1);
    return w >= 0 ? w : grid_defaultwidth();
}

int32_t grid_linewidth(int32_t n, int64_t line, bool cols) {
    W* widths = grid_slot(n, GSL_GRIDLINEWIDTH);
    if (!widths || !pocketcount(widths)) return 1;
    int32_t type = pock_intat(grid_slot(n, cols ? GSL_COLLINETYPES : GSL_ROWLINETYPES), UW(line), 1);
    if (type < 1) type = 1;
    int32_t w = exactat(widths, type - 1, pock_intat(widths, 0, 1));
    return std::max(w, 1);
}

int32_t grid_realcolwidth(int32_t n, int64_t c) {
    int32_t w = pock_intat(grid_slot(n, GSL_CELLWIDTHS), UW(c), -1);
    if (w < 0) w = grid_defaultwidth();
    return w + grid_linewidth(n, c, true) - 1;
}

int32_t grid_realrowheight(int32_t n, int64_t r) {
    if (exactat(grid_slot(n, GSL_ROWHIDDENDEPTH), r, 0)) return 0;
    int32_t h = pock_intat(grid_slot(n, GSL_CELLHEIGHTS), UW(r), -1);
    if (h < 0) h = grid_defaultrowheight(n);
    return h + grid_linewidth(n, r, false) - 1;
}

int64_t grid_linecount(int32_t n, bool cols) { return linecount(n, cols); }
int64_t grid_firstshown(int32_t n, bool cols) { return firstshown(n, cols); }
int32_t grid_shownsize(int32_t n, int64_t p, bool cols) { return shownsize(n, p, cols); }

int32_t grid_colwidth(int32_t n, int64_t c) { return shownsize(n, c, true); }
int32_t grid_rowheight(int32_t n, int64_t r) { return shownsize(n, r, false); }

int64_t grid_colx(int32_t n, int64_t c) { return lineat(n, c, true); }
int64_t grid_rowy(int32_t n, int64_t r) { return lineat(n, r, false); }

bool grid_cellxy(int32_t n, int64_t c, int64_t r, int64_t* x, int64_t* y) {
    if (c < firstshown(n, true) || r < firstshown(n, false)) return false;
    *x = grid_colx(n, c);
    *y = grid_rowy(n, r);
    return true;
}

bool grid_realcellxy(int32_t n, int64_t c, int64_t r, int64_t* x, int64_t* y) {
    grid_todisplay(n, &c, true);
    grid_todisplay(n, &r, false);
    return grid_cellxy(n, c, r, x, y);
}

void grid_cellsize(int32_t n, int64_t c, int64_t r, int32_t* w, int32_t* h) {
    *w = grid_colwidth(n, c);
    *h = grid_rowheight(n, r);
}

bool grid_cellrect(int32_t n, int64_t c, int64_t r, PixRect* out) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    if (c < 0 || c > cols || r < 0 || r > rows) return false;
    int64_t x = grid_colx(n, c), y = grid_rowy(n, r);
    int32_t w, h;
    grid_cellsize(n, c, r, &w, &h);
    *out = PixRect{int32_t(x - 1), int32_t(y - 1), int32_t(x + w), int32_t(y + h)};
    return true;
}

void grid_cellarea(int32_t n, PixRect* out) {
    int32_t w = 0, h = 0;
    if (!guisvc.clientsize || !guisvc.clientsize(n, &w, &h)) w = h = 0;
    int32_t left = grid_titlewidth(n), top = grid_titleheight(n);
    *out = PixRect{left, top, std::max(w, left), std::max(h, top)};
}

int grid_visiblecounts(int32_t n, PixRect* clip, int64_t* cols, int64_t* rows) {
    PixRect a;
    grid_cellarea(n, &a);
    if (clip) {
        a.left = std::max(a.left, clip->left);
        a.top = std::max(a.top, clip->top);
        a.right = std::min(a.right, clip->right);
        a.bottom = std::min(a.bottom, clip->bottom);
    }
    AxisCount c = countaxis(n, true, a.left, a.right), r = countaxis(n, false, a.top, a.bottom);
    *cols = c.count;
    *rows = r.count;
    if (clip) {
        clip->right = int32_t(std::min<int64_t>(clip->right, c.end));
        clip->bottom = int32_t(std::min<int64_t>(clip->bottom, r.end));
    }
    return (c.overflow ? 1 : 0) | (r.overflow ? 2 : 0);
}

bool grid_cellsfill(int32_t n, PixRect* out) {
    grid_cellarea(n, out);
    AxisCount c = countaxis(n, true, out->left, out->right), r = countaxis(n, false, out->top, out->bottom);
    bool fills = c.end >= out->right && r.end >= out->bottom;
    out->right = int32_t(std::min<int64_t>(out->right, c.end));
    out->bottom = int32_t(std::min<int64_t>(out->bottom, r.end));
    return fills;
}

void grid_lockregion(int32_t n, int parts, bool all, GridRectFn add, void* data) {
    PixRect area;
    grid_cellarea(n, &area);
    int64_t vc, vr;
    grid_visiblecounts(n, nullptr, &vc, &vr);
    for (bool cols : {true, false}) {
        if (!(parts & (cols ? 1 : 2))) continue;
        int64_t first = firstshown(n, cols), count = cols ? vc : vr;
        for (int64_t d = first; d < first + count; d++) {
            W* e = grid_lockat(n, d, cols);
            if (!e || !(e[LKE_FLAGS] & LKF_LOCKED) || (!all && e[LKE_KEY] == d)) continue;
            if (cols) {
                int64_t x = grid_colx(n, d);
                add(PixRect{int32_t(x), area.top, int32_t(x + grid_colwidth(n, d)), area.bottom}, data);
            } else {
                int64_t y = grid_rowy(n, d);
                add(PixRect{0, int32_t(y), area.right, int32_t(y + grid_rowheight(n, d))}, data);
            }
        }
    }
}

void grid_celllinewidths(int32_t n, int64_t c, int64_t r, PixRect* out) {
    *out = PixRect{0, 0, grid_linewidth(n, c, true), grid_linewidth(n, r, false)};
}

bool grid_visiblecellxy(int32_t n, int64_t c, int64_t r, int64_t* x, int64_t* y) {
    int64_t dc = c, dr = r, vc, vr;
    grid_todisplay(n, &dc, true);
    grid_todisplay(n, &dr, false);
    grid_visiblecounts(n, nullptr, &vc, &vr);
    if (dc >= firstshown(n, true) + vc || dr >= firstshown(n, false) + vr) return false;
    return grid_cellxy(n, dc, dr, x, y);
}

bool grid_editorrect(int32_t n, PixRect* out) {
    int64_t c = grid_stateword(n, GST_CURCOL), r = grid_stateword(n, GST_CURROW), x, y;
    if (!grid_visiblecellxy(n, c, r, &x, &y)) return false;
    PixRect lines;
    grid_celllinewidths(n, c, r, &lines);
    *out = PixRect{int32_t(x), int32_t(y), int32_t(x + grid_realcolwidth(n, c) - lines.right),
                   int32_t(y + grid_realrowheight(n, r) - lines.bottom)};
    return true;
}

void grid_expandsizes(int32_t n, bool widths) {
    int slot = widths ? GSL_CELLWIDTHS : GSL_CELLHEIGHTS;
    int64_t lines = linecount(n, widths);
    W* v = grid_slot(n, slot);
    if (!lines || (v && pocketcount(v) != 1)) return;
    int32_t each = pock_intat(v, 0, -1);
    W* e = getarray(ET_INT32, 1, UW(lines));
    std::fill_n(static_cast<int32_t*>(pdata(e)), lines, each);
    squeeze_array(e);
    grid_setslot(n, slot, A(e));
}

int32_t grid_filldefaults(int32_t n, W* slot, bool widths) {
    int32_t d = widths ? grid_defaultwidth() : grid_defaultrowheight(n);
    W* v = P(*slot);
    int32_t* e = static_cast<int32_t*>(pdata(v));
    for (UW i = 0, k = pocketcount(v); i < k; i++)
        if (e[i] < 0) e[i] = d;
    return d;
}

W grid_sizesvalue(int32_t n, bool widths) {
    int64_t lines = linecount(n, widths);
    if (!lines) {
        W* v = grid_slot(n, widths ? GSL_CELLWIDTHS : GSL_CELLHEIGHTS);
        return si_ref(v ? A(v) : rootarea[RW_ZILDE]);
    }
    grid_expandsizes(n, widths);
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_INT32, 1, UW(lines))));
    W* sizes = grid_slot(n, widths ? GSL_CELLWIDTHS : GSL_CELLHEIGHTS);
    int32_t* e = static_cast<int32_t*>(pdata(P(z.pocket)));
    for (int64_t i = 0; i < lines; i++) e[i] = exactat(sizes, i, -1);
    grid_filldefaults(n, &z.pocket, widths);
    squeeze_array(P(z.pocket));
    W v = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    return v;
}
