// The Grid's selection ranges: changing them, reporting them, and what a
// change invalidates.
#include "grid/gridselect.h"

#include <algorithm>
#include <cstdlib>

#include "grid/gridclip.h"
#include "grid/griddrag.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridtitles.h"
#include "grid/gridvisit.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"

GridSelServices gridselsvc{};
GridSavedSel grid_savedsel{};

namespace {

// A range's cells as the clipboard's and the drag's block.
GridBlock blockof(const SelectionRecord& r) { return GridBlock{r.startcol, r.startrow, r.endcol, r.endrow}; }

constexpr uint16_t RANGE_BITS = GCS_ANY | GCS_PARTIAL | GCS_MULTI | GCS_MULTIPARTIAL;
constexpr uint16_t ALL_BITS = GCS_ANY | GCS_WHOLE | GCS_MULTI | GCS_SELECTALL;
constexpr uint16_t MULTI_BITS = GCS_MULTI | GCS_MULTIROWS | GCS_MULTICOLUMNS | GCS_MULTIPARTIAL;

SelectionRecord* record(int32_t n) { return gridselsvc.get ? gridselsvc.get(n) : nullptr; }

void invalidate(int32_t n, const PixRect& r) {
    if (gridselsvc.invalidate && r.left < r.right && r.top < r.bottom) gridselsvc.invalidate(n, &r);
}

void update(int32_t n) {
    if (gridselsvc.update) gridselsvc.update(n);
}

bool headerlower() { return gridselsvc.headerlower && gridselsvc.headerlower(); }

SelectionRecord* lastof(SelectionRecord* r) {
    while (r->next) r = r->next;
    return r;
}

bool sameplace(const SelectionRecord& a, const SelectionRecord& b) {
    return a.startcol == b.startcol && a.startrow == b.startrow && a.endcol == b.endcol && a.endrow == b.endrow;
}

// A range of one cell begun there.
SelectionRecord cellrange(int64_t c, int64_t r) {
    SelectionRecord s{};
    s.startcol = s.endcol = s.anchorcol = int32_t(c);
    s.startrow = s.endrow = s.anchorrow = int32_t(r);
    s.block = 1;
    s.lastcol = s.lastrow = -1;
    return s;
}

// Insert the ranges of list, in order of key, behind head: the sorted list.
template <class Key>
SelectionRecord* sortranges(SelectionRecord* list, Key key) {
    SelectionRecord* sorted = nullptr;
    while (list) {
        SelectionRecord* r = list;
        list = list->next;
        SelectionRecord** at = &sorted;
        while (*at && key(**at) <= key(*r)) at = &(*at)->next;
        r->next = *at;
        *at = r;
    }
    return sorted;
}

}  // namespace

// ---- the record -------------------------------------------------------------------------

void grid_selattach(int32_t n) {
    if (gridselsvc.set && !record(n))
        if (SelectionRecord* r = selnew()) gridselsvc.set(n, r);
}

void grid_seldetach(int32_t n) {
    SelectionRecord* r = record(n);
    if (!r) return;
    if (gridselsvc.remove) gridselsvc.remove(n);
    selfree(r);
}

uint16_t grid_cellselect(int32_t n) { return recget<uint16_t>(guirec(n), GRB_CELLSELECT); }

SelectionRecord* grid_wndrec(int32_t n) {
    SelectionRecord* r = record(n);
    if (r && !grid_cellselect(n)) {
        r->endcol = r->startcol;
        r->endrow = r->startrow;
    }
    return r;
}

SelectionRecord* grid_lastrange(int32_t n) {
    SelectionRecord* first = grid_wndrec(n);
    return first ? lastof(first) : nullptr;
}

// ---- changing it ------------------------------------------------------------------------

void grid_selectcell(int32_t n, int64_t c, int64_t r, bool add) {
    SelectionRecord* first = grid_wndrec(n);
    if (!first || c < 0 || r < 0) return;
    SelectionRecord cell = cellrange(c, r);
    if (add) {
        // a failed allocation leaves the selection as it was
        if (!selappend(first, &cell)) return;
    } else {
        grid_invalidateall(n, first);
        selclear(first);
        *first = cell;
    }
    grid_postselect(n);
    update(n);
}

void grid_extendrange(int32_t n, int64_t c, int64_t r, int flags) {
    SelectionRecord* first = grid_wndrec(n);
    if (!first || c < 0 || r < 0 || !(grid_cellselect(n) & RANGE_BITS)) return;
    SelectionRecord* last = lastof(first);
    const SelectionRecord was = *last;
    PixRect oldbox;
    bool hadbox = grid_selbox(n, first, &oldbox);
    if (flags & 1) {
        last->startcol = std::min<int32_t>(last->anchorcol, int32_t(c));
        last->endcol = std::max<int32_t>(last->anchorcol, int32_t(c));
    }
    if (flags & 2) {
        last->startrow = std::min<int32_t>(last->anchorrow, int32_t(r));
        last->endrow = std::max<int32_t>(last->anchorrow, int32_t(r));
    }
    last->drag &= ~3;
    PixRect newbox;
    if (hadbox) invalidate(n, oldbox);
    if (grid_selbox(n, first, &newbox)) invalidate(n, newbox);
    if (!sameplace(was, *last)) {
        grid_invalidaterangetitles(n, &was);
        grid_invalidaterangetitles(n, last);
    }
}

bool grid_isall(int32_t n) {
    SelectionRecord* first = grid_wndrec(n);
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    return first && first->startcol == 0 && first->startrow == 0 && first->endcol == cols - 1 &&
           first->endrow == rows - 1;
}

void grid_selectall(int32_t n) {
    SelectionRecord* first = grid_wndrec(n);
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    if (!first || !(grid_cellselect(n) & ALL_BITS) || rows <= 0 || cols <= 0 || grid_isall(n)) return;
    selclear(first);
    first->endcol = int32_t(cols - 1);
    first->endrow = int32_t(rows - 1);
    PixRect all{0, 0, INT32_MAX, INT32_MAX};
    if (gridselsvc.invalidate) gridselsvc.invalidate(n, &all);
    grid_postselect(n);
}

namespace {

// The lines [*first, *end) that title entry spans on an axis, from the
// depths and the entries' first lines the grid keeps.
void titlespan(int32_t n, int32_t entry, bool cols, int32_t* first, int32_t* end) {
    UW k;
    const auto* depth = reinterpret_cast<const uint8_t*>(grid_byteslot(n, cols ? GSL_COLTITLEDEPTH : GSL_ROWTITLEDEPTH, &k));
    // read after the depths, which may have been made bytes just now
    W* s = grid_slot(n, cols ? GSL_COLTITLESTARTS : GSL_ROWTITLESTARTS);
    if (!depth || !s || pocketcount(s) != k || ptype(s) != ET_INT32) k = 0;
    grid_titlespan(depth, k ? static_cast<const int32_t*>(pdata(s)) : nullptr, k, entry, first, end);
}

}  // namespace

void grid_titlesel(int32_t n, int32_t entry, bool cols, bool ctrl) {
    SelectionRecord* first = grid_wndrec(n);
    uint16_t mask = grid_cellselect(n);
    uint16_t own = cols ? GCS_COLUMNS | GCS_MULTICOLUMNS : GCS_ROWS | GCS_MULTIROWS;
    if (!first || entry < 0 || !(mask & (GCS_ANY | GCS_MULTI | own))) return;
    bool add = ctrl && (mask & (GCS_MULTI | (cols ? GCS_MULTICOLUMNS : GCS_MULTIROWS)));
    int64_t rows, columns;
    grid_shape(n, &rows, &columns);
    int64_t lines = cols ? columns : rows, vc, vr;
    int32_t from, to;
    titlespan(n, entry, cols, &from, &to);
    grid_visiblecounts(n, nullptr, &vc, &vr);
    int64_t shown = from;
    grid_todisplay(n, &shown, cols);
    if (lines <= 0 || from >= lines ||
        shown > grid_stateword(n, cols ? GST_LEFTCOL : GST_TOPROW) + (cols ? vc : vr))
        return;
    int32_t last = int32_t(std::min<int64_t>(std::max(to, from + 1), lines) - 1);
    SelectionRecord s{};
    if (cols) {
        s.startcol = s.anchorcol = from, s.endcol = last;
        s.endrow = int32_t(rows - 1);
    } else {
        s.startrow = s.anchorrow = from, s.endrow = last;
        s.endcol = int32_t(columns - 1);
    }
    if (!sameplace(s, *first)) {
        if (add) {
            grid_invalidateframes(n, first);
            if (!selappend(first, &s)) return;
        } else {
            grid_invalidateall(n, first);
            selclear(first);
            *first = s;
        }
        grid_invalidateall(n, first);
        update(n);
    }
    grid_postselect(n);
}

bool grid_inrange(int32_t n, int64_t c, int64_t r) {
    SelectionRecord* first = grid_wndrec(n);
    return first && !selempty(first) && first->startcol <= c && c <= first->endcol && first->startrow <= r &&
           r <= first->endrow;
}

bool grid_setsel(int32_t n, const SelectionRecord* range) {
    SelectionRecord* first = grid_wndrec(n);
    if (!first) return false;
    grid_invalidateall(n, first);
    selclear(first);
    *first = *range;
    first->next = nullptr;
    grid_invalidateall(n, first);
    return !selempty(first);
}

void grid_clampsel(int32_t n) {
    SelectionRecord* first = grid_wndrec(n);
    if (!first || selempty(first)) return;
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    first->endcol = int32_t(std::max<int64_t>(std::min<int64_t>(first->endcol, cols - 1), 0));
    first->endrow = int32_t(std::max<int64_t>(std::min<int64_t>(first->endrow, rows - 1), 0));
    grid_invalidateall(n, first);
}

GridBlock* grid_selblocks(int32_t n, int* count) { return grid_blocksof(grid_wndrec(n), count); }

GridBlock* grid_blocksof(const SelectionRecord* first, int* count) {
    *count = 0;
    for (const SelectionRecord* r = first; r; r = r->next) ++*count;
    auto* blocks = static_cast<GridBlock*>(std::malloc(sizeof(GridBlock) * UW(*count ? *count : 1)));
    if (!blocks) {
        *count = 0;
        return nullptr;
    }
    int k = 0;
    for (const SelectionRecord* r = first; r; r = r->next) blocks[k++] = blockof(*r);
    return blocks;
}

bool grid_clamprange(int32_t n, SelectionRecord* range) {
    GridBlock b = blockof(*range);
    bool kept = grid_clamprange(n, &b);
    range->startcol = b.left, range->startrow = b.top, range->endcol = b.right, range->endrow = b.bottom;
    return kept;
}

void grid_normranges(int32_t n) {
    SelectionRecord* first = grid_wndrec(n);
    if (!first || !first->next) return;
    // the clipboard's rule of blocks side by side or stacked, over the ranges' blocks
    int count;
    GridBlock* blocks = grid_selblocks(n, &count);
    if (!blocks) return;
    int64_t cols, rows;
    int kind = grid_rangeskind(blocks, count, &cols, &rows);
    std::free(blocks);
    if (kind == GBK_SIDEBYSIDE) first = sortranges(first, [](const SelectionRecord& r) { return r.startcol; });
    else if (kind == GBK_STACKED) first = sortranges(first, [](const SelectionRecord& r) { return r.startrow; });
    for (SelectionRecord* r = first; r->next;) {
        SelectionRecord* d = r->next;
        if (sameplace(*r, *d) && r->drag == d->drag) {
            r->next = d->next;
            std::free(d);
        } else {
            r = d;
        }
    }
    if (gridselsvc.set) gridselsvc.set(n, first);
}

void grid_postselect(int32_t n) {
    grid_normranges(n);
    SelectionRecord* first = grid_wndrec(n);
    if (!first || selempty(first)) return;
    ProtectedLocal v;
    protpush(&v, grid_selvalue(n, 0));
    gui_postevent(EV_GRIDSELECT, n, 0, 0, 0, 0, 0, &v.pocket);
    protdrop(&v);
}

// ---- as APL sees it --------------------------------------------------------------------

bool grid_multiselect(int32_t n) { return grid_cellselect(n) & MULTI_BITS; }

W grid_selvalue(int32_t n, int32_t io, int64_t* count) {
    SelectionRecord none{};
    const SelectionRecord* first = grid_wndrec(n);
    if (!first) first = &none;
    bool multi = grid_multiselect(n);
    int64_t k = 0;
    for (const SelectionRecord* r = first; r && (multi || !k); r = r->next) k++;
    if (count) *count = k;
    return itemvector(2, [&](UW corner) {
        const SelectionRecord* r = first;
        return grid_cornervalue(k, !multi, int(corner), io, [&r] {
            GridBlock b = blockof(*r);
            r = r->next;
            return b;
        });
    });
}

void grid_savesel(int32_t n) {
    const SelectionRecord* first = grid_wndrec(n);
    grid_savedsel.range = first ? *first : SelectionRecord{};
    grid_savedsel.range.next = nullptr;
    grid_savedsel.grid = n;
}

// ---- geometry and invalidation ----------------------------------------------------------

bool grid_rangerect(int32_t n, const SelectionRecord* range, PixRect* r, bool clip) {
    int64_t l = range->startcol, t = range->startrow, rc = range->endcol, b = range->endrow;
    grid_todisplay(n, &l, true);
    grid_todisplay(n, &rc, true);
    grid_todisplay(n, &t, false);
    grid_todisplay(n, &b, false);
    int64_t left = grid_stateword(n, GST_LEFTCOL), top = grid_stateword(n, GST_TOPROW), vc, vr;
    grid_visiblecounts(n, nullptr, &vc, &vr);
    if (rc < left || l > left + vc || b < top || t > top + vr) return false;
    int64_t x = grid_colx(n, l) - (l == left ? 0 : 1);
    int64_t y = t == top ? grid_rowy(n, t) + (headerlower() ? 1 : 0) : grid_rowy(n, t) - 1;
    if (clip) x = std::max<int64_t>(x, r->left), y = std::max<int64_t>(y, r->top);
    int64_t ex, ey, right = r->right, bottom = r->bottom;
    if (grid_cellxy(n, rc, b, &ex, &ey)) {
        int64_t realc = rc, realr = b;
        grid_toreal(n, &realc, true);
        grid_toreal(n, &realr, false);
        right = ex + grid_colwidth(n, rc) - grid_linewidth(n, realc, true) + 1;
        bottom = ey + grid_rowheight(n, b) - grid_linewidth(n, realr, false) + 1;
        if (clip) right = std::min<int64_t>(right, r->right), bottom = std::min<int64_t>(bottom, r->bottom);
    }
    *r = {int32_t(x), int32_t(y), int32_t(right), int32_t(bottom)};
    return true;
}

namespace {

// The rectangle of a visible range within the client area.
bool visiblerect(int32_t n, const SelectionRecord* range, PixRect* r) {
    grid_cellarea(n, r);
    r->left = r->top = 0;
    return grid_rangerect(n, range, r, true);
}

}  // namespace

void grid_invalidaterangeframe(int32_t n, const SelectionRecord* range) {
    PixRect r;
    if (!visiblerect(n, range, &r)) return;
    constexpr int32_t F = 4;
    invalidate(n, {r.left, r.top, r.right, std::min(r.top + F, r.bottom)});
    invalidate(n, {r.left, std::max(r.bottom - F, r.top), r.right, r.bottom});
    invalidate(n, {r.left, r.top, std::min(r.left + F, r.right), r.bottom});
    invalidate(n, {std::max(r.right - F, r.left), r.top, r.right, r.bottom});
}

void grid_invalidaterangetitles(int32_t n, const SelectionRecord* range) {
    PixRect r;
    if (!visiblerect(n, range, &r)) return;
    invalidate(n, {0, r.top, grid_titlewidth(n), r.bottom});
    invalidate(n, {r.left, 0, r.right, grid_titleheight(n) + (headerlower() ? 1 : 0)});
}

void grid_repaintrange(int32_t n, const SelectionRecord* range) {
    grid_invalidaterangetitles(n, range);
    PixRect r;
    if (visiblerect(n, range, &r)) invalidate(n, r);
    int32_t c = grid_stateword(n, GST_CURCOL), row = grid_stateword(n, GST_CURROW);
    if (gridselsvc.invalidateeditor && range->startcol <= c && c <= range->endcol && range->startrow <= row &&
        row <= range->endrow)
        gridselsvc.invalidateeditor(n);
}

void grid_invalidateframes(int32_t n, const SelectionRecord* list) {
    for (; list; list = list->next) grid_invalidaterangeframe(n, list);
}

void grid_invalidateall(int32_t n, const SelectionRecord* list) {
    for (; list; list = list->next) {
        PixRect r;
        if (visiblerect(n, list, &r)) invalidate(n, r);
    }
}

bool grid_selregion(int32_t n, const SelectionRecord* list, GridRectFn add, void* data) {
    if (!list || selempty(list)) return false;
    bool any = false;
    for (; list; list = list->next) {
        PixRect r;
        if (selempty(list) || !visiblerect(n, list, &r)) continue;
        add(r, data);
        any = true;
    }
    return any;
}

bool grid_selbox(int32_t n, const SelectionRecord* list, PixRect* box) {
    struct Box {
        PixRect r;
        bool any;
    } b{{}, false};
    grid_selregion(n, list, [](const PixRect& r, void* data) {
        Box& b = *static_cast<Box*>(data);
        b.r = b.any ? PixRect{std::min(b.r.left, r.left), std::min(b.r.top, r.top), std::max(b.r.right, r.right),
                              std::max(b.r.bottom, r.bottom)}
                    : r;
        b.any = true;
    }, &b);
    if (b.any) *box = b.r;
    return b.any;
}

void grid_invalidateboxes(int32_t n, const SelectionRecord* a, const SelectionRecord* b) {
    for (const SelectionRecord* list : {a, b}) {
        PixRect box;
        if (grid_selbox(n, list, &box)) invalidate(n, box);
    }
}

void grid_reselect(int32_t n, const SelectionRecord* old, const SelectionRecord* now) {
    grid_invalidateboxes(n, old, now);
    for (const SelectionRecord* list : {old, now})
        if (list) grid_invalidaterangetitles(n, list);
}

// ---- look -----------------------------------------------------------------------------------

int32_t grid_selalpha(int32_t n) {
    W* a = grid_slot(n, GSL_SELECTIONALPHA);
    if (gridselsvc.hasfocus && gridselsvc.hasfocus(n)) return pock_intat(a, 0, 128);
    if (gridselsvc.hidesel && gridselsvc.hidesel(n)) return 0;
    // a missing second element is its default
    return a && pocketcount(a) >= 2 ? pock_intat(a, 1, 64) : 64;
}

int32_t grid_selborderwidth(int32_t n) { return pock_intat(grid_slot(n, GSL_SELBORDERWIDTH), 0, 3); }

