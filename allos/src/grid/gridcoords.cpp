// Cell coordinates, sizes in the grid's units, and selections from start
// and end cells.
#include "grid/gridcoords.h"

#include <cmath>

#include "controls/textpropop.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridselect.h"
#include "guiobj/guilayout.h"
#include "guiobj/guirebuild.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

int64_t linecount(int32_t n, bool cols) {
    int64_t rows, columns;
    grid_shape(n, &rows, &columns);
    return cols ? columns : rows;
}

int64_t edge(int32_t n, int64_t d, bool cols) { return cols ? grid_colx(n, d) : grid_rowy(n, d); }
int32_t size(int32_t n, int64_t d, bool cols) { return cols ? grid_colwidth(n, d) : grid_rowheight(n, d); }

// The extent and range of the axis of the rectangle a grid's size is taken in.
void reference(int32_t n, bool horizontal, double* extent, double* lo, double* hi) {
    int32_t w = 0, h = 0;
    if (guisvc.parentsize) guisvc.parentsize(n, &w, &h);
    CoordRanges rg = gui_ranges(guiparent(n));
    *extent = horizontal ? w : h;
    *lo = horizontal ? rg.xlo : rg.ylo;
    *hi = horizontal ? rg.xhi : rg.yhi;
}

// The numeric vector in slot made again element by element as type t.
template <class T, class F>
void convertsizes(W* slot, uint32_t t, F conv) {
    UW k = pocketcount(P(*slot));
    W* z = getarray(t, 1, k);
    T* d = static_cast<T*>(pdata(z));
    for (UW i = 0; i < k; i++) d[i] = conv(pock_realat(P(*slot), i, 0));
    _relpref(slot);
    *slot = A(z);
}

// A simple array of whole numbers within 32 bits, or DOMAIN ERROR.
void wholenumbers(W* a) {
    if (!isarray(a) || pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) APLERR(ERR_DOMAIN);
    for (UW i = 0, k = pocketcount(a); i < k; i++) {
        double x = pock_realat(a, i, 0.5);
        if (x != std::floor(x) || std::fabs(x) > 2147483647.0) APLERR(ERR_DOMAIN);
    }
}

}  // namespace

// ---- cell coordinates ------------------------------------------------------------------------

double grid_celltopixel(int32_t n, double x, bool cols) {
    int64_t d = int64_t(x);
    double f = x - double(d);
    grid_todisplay(n, &d, cols);
    return double(edge(n, d, cols) - 1 - edge(n, 0, cols)) + size(n, d, cols) * f;
}

double grid_pixeltocell(int32_t n, double p, bool cols) {
    double t = p + double(edge(n, 0, cols));
    int64_t d = grid_stateword(n, cols ? GST_LEFTCOL : GST_TOPROW), count = linecount(n, cols);
    // the walk starts at the first shown line's own edge, where t is measured from
    double e = double(edge(n, d, cols));
    if (t >= e) {
        // past the last line the rest is measured in the size a line beyond it reads (the default)
        while (d < count && (size(n, d, cols) == 0 || e + size(n, d, cols) < t)) e += size(n, d++, cols);
        int32_t s = size(n, d, cols);
        return s ? (t - e) / s + double(d) : double(d);
    }
    while (d > 0 && t < e) e -= size(n, --d, cols);
    int32_t s = size(n, d, cols);
    return s ? double(d) + (t - e) / s : double(d);
}

double grid_cellspantopixels(int32_t n, double k, bool cols, double sx, double sy) {
    double s = cols ? sx : sy;
    return grid_celltopixel(n, s + k, cols) - grid_celltopixel(n, s, cols) + 1;
}

double grid_pixelspantocells(int32_t n, double p, bool cols, double px, double py) {
    double c = cols ? px : py, e0 = double(edge(n, 0, cols));
    return grid_pixeltocell(n, c + p - e0 + 1, cols) - grid_pixeltocell(n, c - e0 + 1, cols);
}

// ---- sizes in units --------------------------------------------------------------------------

int32_t grid_unitstopixels(int32_t n, double v, bool horizontal) {
    double extent, lo, hi;
    reference(n, horizontal, &extent, &lo, &hi);
    return coord_round(coord_convert(gui_coordsystem(n), CO_REAL, v, extent, lo, hi, true));
}

double grid_pixelstounits(int32_t n, int32_t pixels, bool horizontal) {
    double extent, lo, hi;
    reference(n, horizontal, &extent, &lo, &hi);
    return coord_convert(CO_REAL, gui_coordsystem(n), pixels, extent, lo, hi, true);
}

void grid_sizestopixels(int32_t n, W* slot, bool horizontal) {
    convertsizes<int32_t>(slot, ET_INT32, [&](double v) { return grid_unitstopixels(n, v, horizontal); });
}

void grid_sizestounits(int32_t n, W* slot, bool horizontal) {
    convertsizes<double>(slot, ET_FLOAT,
                         [&](double v) { return grid_pixelstounits(n, coord_round(v), horizontal); });
}

void grid_cellsrect(int32_t n, PixRect* out) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    int64_t x = grid_colx(n, 0), y = grid_rowy(n, 0), right = x, bottom = y;
    if (cols > 0) right = grid_colx(n, cols - 1) + grid_colwidth(n, cols - 1);
    if (rows > 0) bottom = grid_rowy(n, rows - 1) + grid_rowheight(n, rows - 1);
    *out = {int32_t(x), int32_t(y), int32_t(right), int32_t(bottom)};
}

// ---- cell editors' values ------------------------------------------------------------------

namespace {

bool ischar(W* a) { return pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_CHAR); }

// One property name: a character vector.
void checkname(W* a) {
    if (!isarray(a) || (!ischar(a) && pocketcount(a))) APLERR(ERR_DOMAIN);
    if (prank(a) != 1) APLERR(ERR_RANK);
}

}  // namespace

void grid_checkinputprops(int32_t n, W* value, W* input) {
    if (!isarray(value) || prank(value) != 1) APLERR(ERR_RANK);
    if (pkind(value) != PK_NESTED) APLERR(ERR_DOMAIN);
    if (!input) input = grid_slot(n, GSL_INPUT);
    UW editors = input ? pocketcount(input) : 0;
    UW k = pocketcount(value);
    if (k != editors) APLERR(ERR_LENGTH);
    const W* items = static_cast<const W*>(pdata(value));
    for (UW i = 0; i < k; i++) {
        if (!isref(items[i])) APLERR(ERR_DOMAIN);
        W* item = P(items[i]);
        if (!isarray(item) || prank(item) != 1) APLERR(ERR_RANK);
        if (pkind(item) != PK_NESTED) {
            checkname(item);
            continue;
        }
        const W* names = static_cast<const W*>(pdata(item));
        for (UW j = 0, m = pocketcount(item); j < m; j++) {
            if (!isref(names[j])) APLERR(ERR_DOMAIN);
            checkname(P(names[j]));
        }
    }
}

// ---- selections from specifications --------------------------------------------------

SelectionRecord* grid_selfromspec(int32_t n, W* start, W* end) {
    bool hasstart = start && isref(*start), hasend = end && isref(*end);
    if (!hasstart && !hasend) return selclone(grid_wndrec(n));
    if (!hasstart || !hasend) APLERR(ERR_DOMAIN);
    W* s = P(*start);
    W* e = P(*end);
    if (!isarray(s) || !isarray(e)) APLERR(ERR_DOMAIN);
    UW k = pocketcount(s);
    if (k != pocketcount(e)) APLERR(ERR_LENGTH);
    uint32_t rank = prank(s);
    if (rank != prank(e) || rank < 1 || rank > 2) APLERR(ERR_RANK);
    if (pshape(s)[rank - 1] != 2) APLERR(ERR_LENGTH);
    wholenumbers(s);
    wholenumbers(e);
    if (!k) APLERR(ERR_DOMAIN);
    // the records are not workspace memory: nothing below moves the arrays
    int32_t io = curio();
    SelectionRecord* first = nullptr;
    SelectionRecord** link = &first;
    bool fits = true;
    for (UW i = 0; i < k && fits; i += 2) {
        SelectionRecord* r = *link = selnew();
        if (!r) {
            selfree(first);
            APLERR(ERR_WSFULL);
        }
        r->startrow = r->anchorrow = pock_intat(s, i, 0) - io;
        r->startcol = r->anchorcol = pock_intat(s, i + 1, 0) - io;
        r->endrow = pock_intat(e, i, 0) - io;
        r->endcol = pock_intat(e, i + 1, 0) - io;
        int64_t w = int64_t(r->endcol) - r->startcol, h = int64_t(r->endrow) - r->startrow;
        fits = grid_clamprange(n, r) && r->endcol - r->startcol == w && r->endrow - r->startrow == h;
        link = &r->next;
    }
    if (!fits) {
        selfree(first);
        APLERR(ERR_DOMAIN);
    }
    return first;
}

void grid_setselection(int32_t n, SelectionRecord* list) {
    SelectionRecord* old = grid_wndrec(n);
    if (!gridselsvc.set || !list) {
        selfree(list);
        return;
    }
    grid_invalidateall(n, old);
    if (old) grid_seldetach(n);
    gridselsvc.set(n, list);
    grid_invalidateall(n, list);
}

void grid_checkselitems(W* value) {
    if (!isarray(value)) APLERR(ERR_DOMAIN);
    if (pkind(value) == PK_SIMPLE && (typeinfo[ptype(value)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
    if (prank(value) > 1) APLERR(ERR_RANK);
    if (pocketcount(value) != 2) APLERR(ERR_LENGTH);
    if (pkind(value) != PK_NESTED) APLERR(ERR_DOMAIN);
}

void grid_setselitems(int32_t n, W* slot) {
    grid_checkselitems(P(*slot));
    W* items = static_cast<W*>(pdata(P(*slot)));
    SelectionRecord* list = grid_selfromspec(n, &items[0], &items[1]);
    grid_setselection(n, list);
    grid_setslot(n, GSL_SELITEMS, si_ref(*slot));
}

bool grid_selrealized(int32_t n, W*) {
    W given = textprop_stored(n, OSI_SELITEMS);
    W* kept = grid_slot(n, GSL_SELITEMS);
    ProtectedLocal v;
    protpush(&v, kept ? si_ref(A(kept)) : isref(given) ? si_ref(given) : 0);
    if (isref(v.pocket)) {
        // a loaded grid whose Values shrank below its selection is made
        // without it, never deleted with its cells
        if (!gui_rebuilding) grid_setselitems(n, &v.pocket);
        else if (!guarded([&] { grid_setselitems(n, &v.pocket); })) grid_setslot(n, GSL_SELITEMS, 0);
    }
    protdrop(&v);
    return true;
}

W grid_getselitems(int32_t n) {
    ProtectedLocal v;
    protpush(&v, grid_selvalue(n, curio()));
    grid_setslot(n, GSL_SELITEMS, si_ref(v.pocket));
    W r = v.pocket;
    v.pocket = 0;
    protdrop(&v);
    return r;
}
