// The cells and titles a Grid paints, and what each one shows.
#include "grid/gridvisit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "grid/celleditor.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/stack.h"

namespace {

bool numeric(W* v) { return v && pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_NUMERIC); }

// A simple numeric value read as one colour into cell.
bool onecolour(W* v, uint8_t* cell) {
    if (!numeric(v)) return false;
    UW k = pocketcount(v);
    if (k == 3) {
        int32_t c[3];
        for (UW i = 0; i < 3; i++) {
            c[i] = pock_intat(v, i, -1);
            if (c[i] < 0 || c[i] > 255) return false;
        }
        cell[0] = 1, cell[1] = uint8_t(c[0]), cell[2] = uint8_t(c[1]), cell[3] = uint8_t(c[2]);
        return true;
    }
    int32_t kind = k == 1 ? pock_intat(v, 0, 0) : 0;
    if (kind >= 0 || kind < -127) return false;
    cell[0] = uint8_t(int8_t(kind)), cell[1] = cell[2] = cell[3] = 0;
    return true;
}

// ---- AlignChar widths: one cache per grid, one entry per column -------------------------------------

struct AlignCache {
    int32_t grid;
    int64_t cols, rows;
    int32_t* widths;
};
constexpr int ALIGNCACHES = 8;
AlignCache aligncaches[ALIGNCACHES];
// An entry not measured.  A column measured as 0 (whole numbers, after the
// point) or -1 (every text empty) stays measured: it would otherwise be
// measured over all its rows at every repaint.
constexpr int32_t UNMEASURED = INT32_MIN;

// Grid n's cache for its present shape, made (every entry unmeasured) when it has
// none or one of another shape; null when it cannot be allocated.
int32_t* aligncache(int32_t n) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    AlignCache* free = &aligncaches[0];
    for (AlignCache& a : aligncaches) {
        if (a.grid == n) {
            if (a.cols == cols && a.rows == rows) return a.widths;
            free = &a;
            break;
        }
        if (!a.widths) free = &a;
    }
    std::free(free->widths);
    *free = AlignCache{n, cols, rows, static_cast<int32_t*>(std::malloc(size_t(std::max<int64_t>(cols, 1)) * 4))};
    if (!free->widths) return free->grid = 0, nullptr;
    std::fill_n(free->widths, std::max<int64_t>(cols, 1), UNMEASURED);
    return free->widths;
}

struct ColumnTexts {
    int32_t n;
    int64_t col;
};
const char16_t* rowtext(void* ctx, UW row, UW* len) {
    ColumnTexts* t = static_cast<ColumnTexts*>(ctx);
    CellText c = grid_textonly([&](W* slot) { return grid_painttext(t->n, t->col, int64_t(row), slot); });
    *len = c.length;
    return c.text;
}

// ---- titles -----------------------------------------------------------------------------------

// The size of a strip's line at display position p, its first pixel and the strip's.
int64_t linesize(int32_t n, bool cols, int64_t p) { return cols ? grid_colwidth(n, p) : grid_rowheight(n, p); }
int64_t lineedge(int32_t n, bool cols, int64_t p) { return cols ? grid_colx(n, p) : grid_rowy(n, p); }

struct Strip {
    int64_t first, last;   // display positions of the visible lines, last exclusive
    int64_t lines;
    int32_t depth;         // the strip's thickness across
};
Strip stripof(int32_t n, bool cols) {
    int64_t rows, columns, vc, vr;
    grid_shape(n, &rows, &columns);
    grid_visiblecounts(n, nullptr, &vc, &vr);
    int64_t first = grid_stateword(n, cols ? GST_LEFTCOL : GST_TOPROW);
    int64_t lines = cols ? columns : rows;
    // one line more: a line cut off at the edge is titled too
    int64_t last = std::min(lines, first + (cols ? vc : vr) + 1);
    return {first, last, lines, cols ? grid_titleheight(n) : grid_titlewidth(n)};
}

// The extent along the strip of display positions [from, to) cut to the
// visible lines.
void extent(int32_t n, bool cols, const Strip& s, int64_t from, int64_t to, int64_t* lo, int64_t* hi) {
    from = std::max(from, s.first);
    to = std::min(to, s.last);
    *lo = lineedge(n, cols, from);
    *hi = *lo;
    for (int64_t p = from; p < to; p++) *hi += linesize(n, cols, p);
}

CellRect titlerect(bool cols, int64_t lo, int64_t hi, int32_t top, int32_t bottom) {
    return cols ? CellRect{int32_t(lo), top, int32_t(hi), bottom} : CellRect{top, int32_t(lo), bottom, int32_t(hi)};
}

// The titles without depths: one bottom-level title per visible line.
int flattitles(int32_t n, bool cols, const Strip& s, TitleFn callback, void* ctx) {
    for (int64_t p = s.first; p < s.last; p++) {
        int64_t size = linesize(n, cols, p);
        if (!size) continue;
        int64_t lo = lineedge(n, cols, p), line = p;
        grid_toreal(n, &line, cols);
        TitleCell t{line, line, true, titlerect(cols, lo, lo + size, 0, s.depth)};
        if (int r = callback(ctx, n, cols, &t)) return r;
    }
    return 0;
}

// The titles of a depth vector: each group (a top-level entry and the deeper
// ones after it) that covers visible lines, its levels sharing the strip's
// thickness from the top: with L levels left a title with sub-titles takes
// 1/L of what is left, a leaf all of it.
int deeptitles(int32_t n, bool cols, W* depths, const Strip& s, TitleFn callback, void* ctx) {
    UW m = pocketcount(depths);
    auto depth = [&](UW k) { return pock_intat(grid_slot(n, cols ? GSL_COLTITLEDEPTH : GSL_ROWTITLEDEPTH), k, 0); };
    int64_t start = 0;   // leaves before the group
    for (UW g = 0; g < m && start < s.last;) {
        UW end = g + 1;
        int32_t levels = 1 + depth(g);
        int64_t leaves = 0;
        while (end < m && depth(end) != 0) levels = std::max(levels, 1 + depth(end)), end++;
        for (UW k = g; k < end; k++) leaves += k + 1 == end || depth(k) >= depth(k + 1);
        if (start + leaves > s.first) {
            // each entry's first leaf, counted through the group
            int64_t at = start;
            for (UW k = g; k < end; k++) {
                int32_t d = depth(k);
                bool leaf = k + 1 == end || depth(k + 1) <= d;
                int64_t span = 0;
                for (UW j = k; j < end && (j == k || depth(j) > d); j++) span += j + 1 == end || depth(j) >= depth(j + 1);
                int32_t top = 0, left = s.depth;
                for (int32_t j = 0; j < d; j++) {
                    int32_t h = left / (levels - j);
                    top += h, left -= h;
                }
                int32_t bottom = leaf ? s.depth : top + left / (levels - d);
                int64_t lo, hi;
                extent(n, cols, s, at, at + span, &lo, &hi);
                if (hi > lo) {
                    TitleCell t{int64_t(k), leaf ? at : -1, leaf, titlerect(cols, lo, hi, top, bottom)};
                    if (int r = callback(ctx, n, cols, &t)) return r;
                }
                if (leaf) at++;
            }
        }
        start += leaves;
        g = end;
    }
    return 0;
}

struct PointHit {
    int32_t x, y;
};
int hittitle(void* ctx, int32_t, bool, const TitleCell* t) {
    PointHit* h = static_cast<PointHit*>(ctx);
    bool in = h->x >= t->rect.left && h->x < t->rect.right && h->y >= t->rect.top && h->y < t->rect.bottom;
    // 1 + the answer, so that line 0 ends the walk too
    return in ? int(1 + (t->leaf ? t->line : t->entry)) : 0;
}

}  // namespace

int32_t grid_celltypeindex(int32_t n, int64_t c, int64_t r) {
    W* t = grid_slot(n, GSL_CELLTYPES);
    if (!t || !numeric(t)) return 0;
    UW k;
    if (prank(t) == 2) {
        if (r >= int64_t(pshape(t)[0]) || c >= int64_t(pshape(t)[1])) return 0;
        k = UW(r * int64_t(pshape(t)[1]) + c);
    } else if (pocketcount(t) == 1) {
        k = 0;
    } else {
        return 0;
    }
    return std::max(pock_intat(t, k, 1) - 1, 0);
}

bool grid_colourcell(W* v, UW i, uint8_t* cell) {
    cell[0] = cell[1] = cell[2] = cell[3] = 0;
    if (!v || !isarray(v)) return false;
    if (pkind(v) == PK_NESTED) {
        if (i >= pocketcount(v)) return false;
        W item = static_cast<W*>(pdata(v))[i];
        return isref(item) && onecolour(P(item), cell);
    }
    return onecolour(v, cell);
}

bool grid_uniformbcol(int32_t n, uint8_t* cell) {
    W* b = grid_slot(n, GSL_BCOL);
    grid_colourcell(b, 0, cell);
    if (!b || pkind(b) != PK_NESTED || pocketcount(b) < 2) return true;
    W* t = grid_slot(n, GSL_CELLTYPES);
    return !t || pocketcount(t) < 2;
}

CellText grid_painttext(int32_t n, int64_t c, int64_t r, W* slot) {
    int32_t e = grid_celltype(n, c, r);
    *slot = grid_cellvalue(n, c, r);
    // the formats are read after the value is made: that may move them
    CellTextSource s = grid_textsource(n, e, c, r, false);
    return grid_celltext(slot, &s);
}

bool grid_colleft(int32_t n, int64_t c) {
    ProtectedLocal v;
    protpush(&v, grid_cellvalue(n, c, 0));
    bool left = !isref(v.pocket) || !numeric(P(v.pocket));
    protdrop(&v);
    return left;
}

int32_t grid_columnalignwidth(int32_t n, int64_t c, bool before, const TextMeasure* m) {
    char16_t ac = char16_t(recget<uint8_t>(guirec(n), GRB_ALIGNCHAR));
    if (!ac) return -1;
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    if (c < 0 || c >= cols) return -1;
    int32_t* cache = aligncache(n);
    if (cache && cache[c] != UNMEASURED) return cache[c];
    ColumnTexts t{n, c};
    int32_t w = grid_alignwidth(nullptr, UW(rows), rowtext, &t, ac, before, m);
    // the cache may have gone while the texts were made (another grid's)
    if ((cache = aligncache(n))) cache[c] = w;
    return w;
}

void grid_resetalignwidth(int32_t n, int64_t c) {
    for (AlignCache& a : aligncaches)
        if (a.grid == n && a.widths)
            for (int64_t k = c < 0 ? 0 : c; k < a.cols && (c < 0 || k == c); k++) a.widths[k] = UNMEASURED;
}

GridHover grid_hover{0, -1, -1};

int64_t grid_forcells(int32_t n, const CellRect* update, const CellPainter* p) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    PixRect area;
    grid_cellarea(n, &area);
    CellRect u{std::max(update->left, area.left), std::max(update->top, area.top), std::min(update->right, area.right),
               std::min(update->bottom, area.bottom)};
    if (u.left >= u.right || u.top >= u.bottom) return 0;
    // the first row whose bottom passes the rectangle's top
    int64_t r0 = grid_stateword(n, GST_TOPROW), y0 = grid_titleheight(n);
    while (r0 < rows && y0 + grid_rowheight(n, r0) <= u.top) y0 += grid_rowheight(n, r0++);
    if (r0 >= rows) return 0;
    int64_t visited = 0, x = grid_titlewidth(n);
    for (int64_t c = grid_stateword(n, GST_LEFTCOL); c < cols && x < u.right; c++) {
        int32_t w = grid_colwidth(n, c);
        if (w == 0 || x + w <= u.left) {
            x += w;
            continue;
        }
        CellVisit v{c, 0, {}, false, -1};
        bool hovercol = grid_hover.grid == n && grid_hover.col == c;
        grid_toreal(n, &v.col, true);
        if (p->column) p->column(p->ctx, n, v.col, &v.left, &v.alignwidth);
        int32_t colline = grid_linewidth(n, v.col, true);
        for (int64_t r = r0, y = y0; r < rows && y < u.bottom; r++) {
            int32_t h = grid_rowheight(n, r);
            if (h == 0) continue;
            v.row = r;
            v.hovered = hovercol && grid_hover.row == r;
            grid_toreal(n, &v.row, false);
            if (grid_paintrect(&v.rect, int32_t(x), int32_t(y), w, h, colline, grid_linewidth(n, v.row, false))) {
                p->cell(p->ctx, n, &v);
                visited++;
            }
            y += h;
        }
        x += w;
    }
    return visited;
}

int8_t* grid_byteslot(int32_t n, int w, UW* count) {
    W* v = grid_slot(n, w);
    *count = 0;
    if (!numeric(v) || prank(v) > 1) return nullptr;
    if (ptype(v) != ET_INT8) {
        UW k = pocketcount(v);
        W* b = getarray(ET_INT8, 1, k);
        kindword(b) |= KW_KEEPTYPE;
        v = grid_slot(n, w);   // the allocation may have moved it
        int8_t* d = static_cast<int8_t*>(pdata(b));
        for (UW i = 0; i < k; i++) d[i] = int8_t(uint8_t(pock_intat(v, i, 0)));
        grid_setslot(n, w, A(b));
        v = b;
    }
    *count = pocketcount(v);
    return static_cast<int8_t*>(pdata(v));
}

UW grid_defaulttitle(int64_t index, bool cols, char16_t* out) {
    char16_t digits[24];
    UW k = 0;
    if (!cols) {
        for (uint64_t v = uint64_t(index) + 1; v; v /= 10) digits[k++] = char16_t(u'0' + v % 10);
    } else {
        // base 26 with A for 0, but a leading digit of a longer label counts from 1
        uint64_t v = uint64_t(index);
        do digits[k++] = char16_t(u'A' + v % 26), v /= 26;
        while (v);
        if (k > 1) digits[k - 1]--;
    }
    for (UW i = 0; i < k; i++) out[i] = digits[k - 1 - i];
    out[k] = 0;
    return k;
}

CellText grid_titletext(int32_t n, bool cols, int64_t index, W* slot) {
    static char16_t deflt[24];
    *slot = 0;
    W* titles = grid_slot(n, cols ? GSL_COLTITLES : GSL_ROWTITLES);
    if (!titles || !isarray(titles) || !pocketcount(titles)) {
        UW k = index >= 0 ? grid_defaulttitle(index, cols, deflt) : 0;
        deflt[k] = 0;
        return {deflt, k, 0};
    }
    if (index < 0 || UW(index) >= pocketcount(titles)) {
        deflt[0] = 0;
        return {deflt, 0, 0};
    }
    *slot = grid_slotitem(n, cols ? GSL_COLTITLES : GSL_ROWTITLES, UW(index));
    CellTextSource s{1, 0, 0, 1, 0, 0, 0};
    CellText t = grid_celltext(slot, &s);
    if (t.length > 1023) {
        t.length = 1023;
        const_cast<char16_t*>(t.text)[1023] = 0;
    }
    return t;
}

int grid_foreachtitle(int32_t n, bool cols, TitleFn callback, void* ctx) {
    Strip s = stripof(n, cols);
    if (s.depth <= 0 || s.first >= s.last) return 0;
    W* depths = grid_slot(n, cols ? GSL_COLTITLEDEPTH : GSL_ROWTITLEDEPTH);
    if (numeric(depths) && pocketcount(depths) > 1) return deeptitles(n, cols, depths, s, callback, ctx);
    return flattitles(n, cols, s, callback, ctx);
}

int64_t grid_titlefrompoint(int32_t n, int32_t x, int32_t y, bool cols) {
    PointHit h{x, y};
    return int64_t(grid_foreachtitle(n, cols, hittitle, &h)) - 1;
}

uint32_t grid_titleformat(int32_t code, bool cols) {
    constexpr uint32_t TOP = 0, BOTTOM = 8;
    switch (code) {
    case 0: return (cols ? CDT_CENTER : CDT_LEFT) | CDT_VCENTER | CDT_SINGLELINE;
    case 1: return CDT_CENTER | TOP | CDT_SINGLELINE;
    case 2: return CDT_LEFT | CDT_VCENTER | CDT_SINGLELINE;
    case 3: return CDT_RIGHT | CDT_VCENTER | CDT_SINGLELINE;
    case 4: return CDT_CENTER | BOTTOM | CDT_SINGLELINE;
    case 5:
    case 6: return CDT_CENTER | CDT_VCENTER | CDT_SINGLELINE;
    case 8: return CDT_RIGHT | TOP | CDT_SINGLELINE;
    case 9: return CDT_LEFT | BOTTOM | CDT_SINGLELINE;
    case 10: return CDT_RIGHT | BOTTOM | CDT_SINGLELINE;
    default: return CDT_LEFT | TOP | CDT_SINGLELINE;
    }
}

int32_t grid_titlealigncode(int32_t n, bool cols, int64_t index) {
    W* a = grid_slot(n, cols ? GSL_COLTITLEALIGN : GSL_ROWTITLEALIGN);
    if (!numeric(a) || index < 0) return 0;
    UW k = pocketcount(a) == 1 ? 0 : UW(index);
    return k < pocketcount(a) ? pock_intat(a, k, 0) : 0;
}
