// Inserting, deleting and duplicating rows and columns of a Grid.
#include "grid/gridinsert.h"

#include <algorithm>

#include "grid/celleditor.h"
#include "grid/gridcomments.h"
#include "grid/gridcursor.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridtitles.h"
#include "grid/gridvalues.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "structural/replicate.h"

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// The per-axis slots: [0] rows, [1] columns.
struct AxisSlots {
    int sizes, linetypes, titles, depths, fcols, resize;
};
constexpr AxisSlots axisslots[2] = {
    {GSL_CELLHEIGHTS, GSL_ROWLINETYPES, GSL_ROWTITLES, GSL_ROWTITLEDEPTH, GSL_ROWTITLEFCOL, GLI_RESIZEROWS},
    {GSL_CELLWIDTHS, GSL_COLLINETYPES, GSL_COLTITLES, GSL_COLTITLEDEPTH, GSL_COLTITLEFCOL, GLI_RESIZECOLS},
};

// The saved line of a deletion (the undo record's first value): a nested vector.
enum SavedItem : UW { SV_VALUES, SV_CELLSET, SV_TYPES, SV_TITLE, SV_FCOL, SV_SIZE, SV_DEPTH, SV_ITEMS };

bool isvector(W* v) { return v && isarray(v) && prank(v) == 1; }
bool perline(W* v) { return isvector(v) && pocketcount(v) >= 2; }
UW axislength(W* a, int axis) { return prank(a) == 1 ? pocketcount(a) : pshape(a)[axis]; }

// The array in the relocated word slot replicated (or expanded) along axis by
// the mask in the relocated word mask.
void replicated(W* slot, W* mask, int axis, bool expand) {
    si_pushregs(1, 3);
    reg(REG_LEFT).pocket = si_ref(*mask);
    reg(REG_RIGHT).pocket = si_ref(*slot);
    replicate(axis, 0, expand ? 1 : 0, 2);
    W z = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    si_popregs(1, 3);
    _relpref(slot);
    *slot = z;
}

// Line p of axis of the vector or matrix in the relocated word v inserted
// (a copy of its neighbour) or deleted: false, v left alone, when the axis
// has no line p (no place p on an insert).
bool spliced(W* v, int axis, int64_t p, bool insert) {
    int64_t count = int64_t(axislength(P(*v), axis));
    if (insert ? p > count : p >= count) return false;
    ProtectedLocal m;
    protpush(&m, grid_linemask(count, p, insert));
    replicated(v, &m.pocket, axis, insert && count == 0);
    protdrop(&m);
    return true;
}

// Element to of a private array takes element from's value.
void copyelem(W* a, UW from, UW to) {
    if (pkind(a) == PK_NESTED) {
        W& it = itemsof(a)[to];
        W v = si_ref(itemsof(a)[from]);
        if (isref(it)) _relpref(&it);
        it = v;
        return;
    }
    uint8_t* d = static_cast<uint8_t*>(pdata(a));
    if (ptype(a) == ET_BOOL) {
        uint8_t bit = uint8_t(0x80u >> (to % 8));
        d[to / 8] = pock_bitat(a, from) ? d[to / 8] | bit : d[to / 8] & ~bit;
        return;
    }
    UW bytes = typeinfo[ptype(a)].bytes;
    std::copy_n(d + from * bytes, bytes, d + to * bytes);
}

// A simple array whose elements were copied about is squeezed again.
void resqueeze(W* a) {
    kindword(a) &= ~KW_NARROWEST;
    if (pkind(a) == PK_SIMPLE) squeeze_array(a);
}

// Ravel positions start, start + step, ... (count of them) of the array in
// the relocated word m take the value in the relocated word value (one value
// for all of them; one of a single element gives that element, as indexed
// assignment takes it).
void grid_assignat(W* m, UW start, UW step, UW count, W* value) {
    if (!count) return;
    W* v = P(*value);
    bool element = pocketcount(v) == 1 && (prank(v) > 0 || pkind(v) != PK_SIMPLE);
    ProtectedLocal e;
    protpush(&e, element ? grid_itemof(value, 0) : si_ref(*value));
    grid_replaceitem(m, start, &e.pocket);
    protdrop(&e);
    for (UW i = 1; i < count; i++) copyelem(P(*m), start, start + i * step);
    resqueeze(P(*m));
}

// The same, each position taking its own item of the vector in the relocated
// word items as it is.
void putline(W* m, UW start, UW step, W* items) {
    UW k = pocketcount(P(*items));
    for (UW i = 0; i < k; i++) {
        ProtectedLocal it;
        protpush(&it, grid_itemof(items, i));
        grid_replaceitem(m, start + i * step, &it.pocket);
        protdrop(&it);
    }
}

// Ravel positions of the array in the relocated word m: those from start by
// step copied onto those from to by the same step.
void copyline(W* m, UW from, UW to, UW step, UW count) {
    pocketunshare(m);
    for (UW i = 0; i < count; i++) copyelem(P(*m), from + i * step, to + i * step);
    resqueeze(P(*m));
}

// The elements of a line of the array in the relocated word m as a nested vector.
W lineitems(W* m, UW start, UW step, UW count) {
    return itemvector(count, [&](UW i) { return grid_itemof(m, start + i * step); });
}

// Where line p of axis (0 rows, 1 columns) lies in the ravel of an r x c matrix.
struct LineAt {
    UW start, step, count;
};
LineAt lineat(int axis, int64_t p, UW r, UW c) {
    return axis ? LineAt{UW(p), c, r} : LineAt{UW(p) * c, 1, c};
}
LineAt lineof(W* m, int axis, int64_t p) { return lineat(axis, p, pshape(m)[0], pshape(m)[1]); }

// The title starts of the depth vector of an axis, 0 without one.  A new reference.
W startsof(int32_t n, bool cols) {
    W* d = grid_slot(n, axisslots[cols].depths);
    if (!d || !isarray(d) || prank(d) > 1 || pkind(d) != PK_SIMPLE || !pocketcount(d)) return 0;
    UW k = pocketcount(d);
    ProtectedLocal bytes;
    protpush(&bytes, A(getarray(ET_INT8, 1, k)));
    d = grid_slot(n, axisslots[cols].depths);
    uint8_t* b = static_cast<uint8_t*>(pdata(P(bytes.pocket)));
    for (UW i = 0; i < k; i++) b[i] = uint8_t(pock_intat(d, i, 0));
    W* s = getarray(ET_INT32, 1, k);
    grid_titlestarts(static_cast<uint8_t*>(pdata(P(bytes.pocket))), k, static_cast<int32_t*>(pdata(s)));
    protdrop(&bytes);
    return A(s);
}

void setstarts(int32_t n, bool cols) { grid_setslot(n, cols ? GSL_COLTITLESTARTS : GSL_ROWTITLESTARTS, startsof(n, cols)); }

// The title entry of a line: mode -1 the outermost one starting there, 1 its leaf.
int32_t titleentry(int32_t n, bool cols, int64_t line, int mode) {
    W s = startsof(n, cols);
    if (!s) return int32_t(line);
    int32_t e = grid_titleentry(static_cast<int32_t*>(pdata(P(s))), pocketcount(P(s)), int32_t(line), mode);
    _relpref(&s);
    return e;
}

// Item k of a nested vector in slot w of grid n, when it has one: a new reference, else 0.
W nesteditem(int32_t n, int w, int64_t k) {
    W* v = grid_slot(n, w);
    if (!isvector(v) || pkind(v) != PK_NESTED || k < 0 || UW(k) >= pocketcount(v)) return 0;
    return si_ref(itemsof(v)[k]);
}

// The per-line vector of slot w (or line item w) with line p inserted taking
// the value in the relocated word fill (null: the copy of its neighbour stays),
// or deleted.  Only vectors of two or more elements (nested ones only when
// nested is set) are per line.
void splicevector(int32_t n, bool slot, int w, int64_t p, bool insert, W* fill, bool nested = false) {
    W* v = slot ? grid_slot(n, w) : grid_lineitem(n, w);
    if (!perline(v) || (nested && pkind(v) != PK_NESTED)) return;
    ProtectedLocal z;
    protpush(&z, si_ref(A(v)));
    if (spliced(&z.pocket, 0, p, insert) && insert && fill) grid_assignat(&z.pocket, UW(p), 1, 1, fill);
    W r = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    if (slot) grid_setslot(n, w, r);
    else grid_setlineitem(n, w, r);
}

// The same, the new line taking the value in the relocated word instead, or
// else the element of line from (before the insert; -1: none).
void splicefrom(int32_t n, int w, int64_t p, bool insert, int64_t from, W* instead) {
    W* v = grid_slot(n, w);
    bool has = perline(v) && from >= 0 && UW(from) < pocketcount(v);
    ProtectedLocal e;
    protpush(&e, instead ? si_ref(*instead) : has ? A(mkint(pock_intat(v, UW(from), -1))) : 0);
    splicevector(n, true, w, p, insert, isref(e.pocket) ? &e.pocket : nullptr);
    protdrop(&e);
}

// The same for a matrix following Values (CellTypes, the CellSet mask): on
// an insert line p takes line src (-1: none) or the value in fill (null: the
// copy stays), or the saved items.
void splicematrix(int32_t n, bool slot, int w, int axis, int64_t p, bool insert, int64_t src, W* fill, W* saved) {
    W* v = slot ? grid_slot(n, w) : grid_lineitem(n, w);
    if (!v || !isarray(v) || prank(v) != 2) return;
    ProtectedLocal z;
    protpush(&z, si_ref(A(v)));
    if (spliced(&z.pocket, axis, p, insert) && insert) {
        LineAt at = lineof(P(z.pocket), axis, p);
        if (saved && pocketcount(P(*saved)) == at.count) putline(&z.pocket, at.start, at.step, saved);
        else if (src >= 0) copyline(&z.pocket, lineof(P(z.pocket), axis, src).start, at.start, at.step, at.count);
        else if (fill) grid_assignat(&z.pocket, at.start, at.step, at.count, fill);
    }
    W r = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    if (slot) grid_setslot(n, w, r);
    else grid_setlineitem(n, w, r);
}

// The saved line of a deletion at p (title entry ti) of an r x c Values.
W savedline(int32_t n, int axis, int64_t p, int32_t ti) {
    bool cols = axis;
    const AxisSlots& a = axisslots[cols];
    return itemvector(SV_ITEMS, [&](UW i) -> W {
        ProtectedLocal m;
        W z = 0;
        switch (i) {
        case SV_VALUES:
        case SV_CELLSET:
        case SV_TYPES: {
            W* v = i == SV_VALUES ? grid_slot(n, GSL_VALUES) : i == SV_TYPES ? grid_slot(n, GSL_CELLTYPES)
                                                                             : grid_lineitem(n, GLI_CELLSET);
            if (!v || !isarray(v) || prank(v) != 2 || int64_t(pshape(v)[axis]) <= p) break;
            protpush(&m, si_ref(A(v)));
            LineAt at = lineof(P(m.pocket), axis, p);
            z = lineitems(&m.pocket, at.start, at.step, at.count);
            protdrop(&m);
            break;
        }
        case SV_TITLE: z = nesteditem(n, a.titles, ti); break;
        case SV_FCOL: z = nesteditem(n, a.fcols, ti); break;
        case SV_SIZE:
        case SV_DEPTH: {
            W* v = grid_slot(n, i == SV_SIZE ? a.sizes : a.depths);
            int64_t k = i == SV_SIZE ? p : ti;
            if (perline(v) && UW(k) < pocketcount(v)) z = A(mkint(pock_intat(v, UW(k), -1)));
            break;
        }
        }
        return z ? z : si_ref(rootarea[RW_ZILDE]);
    });
}

// Whether a saved item holds something: an empty numeric vector stands for nothing.
bool present(W* saved, UW k) {
    W* v = P(itemsof(saved)[k]);
    return pocketcount(v) || pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC);
}

// A line's flag from a per-line vector (or one value for all lines).
int32_t lineflag(W* v, int64_t line) { return perline(v) ? pock_intat(v, UW(line), 0) : pock_intat(v, 0, 0); }

// The current cell and top-left cell kept within count lines of an axis.
void clampcurrent(int32_t n, bool cols, int64_t count) {
    int32_t last = int32_t(std::max<int64_t>(count - 1, 0));
    int cur = cols ? GST_CURCOL : GST_CURROW, first = cols ? GST_LEFTCOL : GST_TOPROW;
    if (!grid_state(n)) return;
    for (int w : {cur, first})
        if (grid_stateword(n, w) > last) grid_setstateword(n, w, last);
}

int insdel(int32_t n, int64_t pos, int64_t source, bool title, const LineArgs* args, int ev, int32_t titleix,
           bool undo, W* saved, int64_t* at) {
    bool cols = ev == EV_ADDCOL || ev == EV_DELCOL, insert = ev == EV_ADDROW || ev == EV_ADDCOL;
    int axis = cols ? 1 : 0;
    const AxisSlots& a = axisslots[cols];
    ProtectedLocal vals, fill;
    protpush(&vals);
    protpush(&fill);
    if (W* v = grid_slot(n, GSL_VALUES); v && isarray(v) && prank(v) == 2) {
        vals.pocket = si_ref(A(v));
    } else {
        W* e = getarray(ET_INT32, 2, 0);
        pshape(e)[0] = cols ? 1 : 0;
        pshape(e)[1] = cols ? 0 : 1;
        vals.pocket = A(e);
    }
    int64_t lines = int64_t(pshape(P(vals.pocket))[axis]);
    int64_t p = std::max<int64_t>(pos, 0);
    if (!insert && !lines) {
        protdrop(&fill);
        protdrop(&vals);
        return 0;
    }
    p = std::min(p, insert ? lines : lines - 1);
    *at = p;
    int32_t ti = titleix > 0 ? titleix : titleentry(n, cols, p, insert ? -1 : 1);
    if (undo) {
        ProtectedLocal data;
        protpush(&data, insert ? 0 : savedline(n, axis, p, ti));
        // a deleted line's type and resize flag come back with it
        int32_t v2 = insert ? args->depth : lineflag(grid_slot(n, a.linetypes), p);
        int32_t v3 = insert ? 0 : lineflag(grid_lineitem(n, a.resize), p);
        grid_pushundo(n, p, ti, v2, v3, &data.pocket, nullptr, ev, true);
        protdrop(&data);
    }
    // a source line behind the new one has moved down by one
    if (source >= lines) source = -1;
    int64_t src = source < 0 ? -1 : source + (source >= p);
    if (insert) {
        for (bool widths : {false, true})
            if (widths == cols && grid_slot(n, a.sizes)) grid_expandsizes(n, widths);
    }

    // Values: the new line's prototype unless it comes from a source
    bool numeric = pkind(P(vals.pocket)) == PK_SIMPLE && (typeinfo[ptype(P(vals.pocket))].flags & TF_NUMERIC);
    fill.pocket = numeric ? A(mkint(0)) : A(mkstr8("", 0));
    spliced(&vals.pocket, axis, p, insert);
    if (insert) {
        LineAt to = lineof(P(vals.pocket), axis, p);
        if (saved && present(P(*saved), SV_VALUES)) {
            ProtectedLocal items;
            protpush(&items, si_ref(itemsof(P(*saved))[SV_VALUES]));
            putline(&vals.pocket, to.start, to.step, &items.pocket);
            protdrop(&items);
        } else if (src >= 0) {
            copyline(&vals.pocket, lineof(P(vals.pocket), axis, src).start, to.start, to.step, to.count);
        } else {
            grid_assignat(&vals.pocket, to.start, to.step, to.count, &fill.pocket);
        }
    }
    pocketsimplify(&vals.pocket);
    grid_setslot(n, GSL_VALUES, vals.pocket);
    vals.pocket = 0;

    // the matrices that follow Values
    auto saveditem = [&](UW k, ProtectedLocal* into) {
        protpush(into, saved && present(P(*saved), k) ? si_ref(itemsof(P(*saved))[k]) : 0);
        return isref(into->pocket) ? &into->pocket : nullptr;
    };
    {
        ProtectedLocal types, marks, one;
        W* st = saveditem(SV_TYPES, &types);
        splicematrix(n, true, GSL_CELLTYPES, axis, p, insert, src, nullptr, st);
        W* sm = saveditem(SV_CELLSET, &marks);
        protpush(&one, A(mkint(1)));
        splicematrix(n, false, GLI_CELLSET, axis, p, insert, src, &one.pocket, sm);
        protdrop(&one);
        protdrop(&marks);
        protdrop(&types);
    }

    // the per-line vectors: sizes, line types, resize flags
    {
        ProtectedLocal linetype, resizable;
        W* savedsize = saved && present(P(*saved), SV_SIZE) ? &itemsof(P(*saved))[SV_SIZE] : nullptr;
        splicefrom(n, a.sizes, p, insert, source, savedsize);
        // a row's place in the tree: the source's, else its neighbour's
        if (!cols) {
            splicefrom(n, GSL_ROWTREEDEPTH, p, insert, source, nullptr);
            splicefrom(n, GSL_ROWHIDDENDEPTH, p, insert, source, nullptr);
        }
        protpush(&linetype, A(mkint(insert ? args->linetype : 0)));
        splicevector(n, true, a.linetypes, p, insert, &linetype.pocket);
        protpush(&resizable, A(mkint(insert ? args->resizable : 0)));
        splicevector(n, false, a.resize, p, insert, &resizable.pocket);
        protdrop(&resizable);
        protdrop(&linetype);
    }

    // the title entry: its text, depth and colour
    if (title) {
        ProtectedLocal text;
        protpush(&text, insert && args->title && isref(*args->title) ? si_ref(*args->title) : A(mkstr32(U"")));
        splicevector(n, true, a.titles, ti, insert, &text.pocket, true);
        protdrop(&text);
    }
    {
        ProtectedLocal depth, fcol;
        protpush(&depth, A(mkint(insert ? args->depth : 0)));
        if (grid_slot(n, a.depths)) {
            splicevector(n, true, a.depths, ti, insert, &depth.pocket);
            setstarts(n, cols);
        }
        protpush(&fcol, insert && args->fcol && isref(*args->fcol) ? si_ref(*args->fcol) : A(mkint(0)));
        splicevector(n, true, a.fcols, ti, insert, &fcol.pocket, true);
        protdrop(&fcol);
        protdrop(&depth);
    }

    // comments, locks and the current cell follow the lines
    if (!insert) {
        W chain = comment_discard(n, !cols, p);
        if (W* s = grid_state(n); undo && s && isref(s[GST_UNDO])) P(s[GST_UNDO])[UR_COMMENTS] = chain;
        else if (isref(chain)) _relpref(&chain);
    }
    comment_shift(n, insert, !cols, p);
    grid_lockshift(n, insert, p, cols);
    if (!insert) clampcurrent(n, cols, lines - 1);
    protdrop(&fill);
    protdrop(&vals);
    // the current cell's editor follows its cell to where the lines put it
    if (grideditsvc.place) grideditsvc.place(n, false, 0, false);
    return 1;
}

}  // namespace

W grid_linemask(int64_t count, int64_t pos, bool insert) {
    if (!count) {
        W* z = getarray(ET_INT32, 1, 1);
        static_cast<int32_t*>(pdata(z))[0] = 0;
        return A(z);
    }
    W* z = getarray(ET_INT32, 1, UW(count));
    int32_t* d = static_cast<int32_t*>(pdata(z));
    std::fill_n(d, count, 1);
    d[std::min(pos, count - 1)] = insert ? 2 : 0;
    return A(z);
}

int grid_insdel(int32_t n, int64_t pos, int64_t source, bool title, const LineArgs* args, int ev, int32_t titleix,
                bool undo, int64_t* at) {
    return insdel(n, pos, source, title, args, ev, titleix, undo, nullptr, at);
}

int grid_delcurrentrow(int32_t n) {
    LineArgs none{nullptr, 0, nullptr, 0, 0};
    int64_t at = 0;
    return grid_insdel(n, grid_stateword(n, GST_CURROW), -1, true, &none, EV_DELROW, 0, true, &at);
}

int64_t grid_addrowafter(int32_t n) {
    LineArgs none{nullptr, 0, nullptr, 0, 0};
    int64_t at = 0;
    grid_insdel(n, grid_stateword(n, GST_CURROW) + 1, -1, true, &none, EV_ADDROW, 0, true, &at);
    return at;
}

int grid_duplicate(int32_t n, int64_t src, int64_t dst, bool rows, bool comments, bool lock, bool undo) {
    bool cols = !rows;
    int64_t r, c;
    grid_shape(n, &r, &c);
    if (src < 0 || dst < 0 || src >= (rows ? r : c)) return 0;
    const AxisSlots& a = axisslots[cols];
    int32_t srcti = titleentry(n, cols, src, 1);
    W* depths = grid_slot(n, a.depths);
    ProtectedLocal title, fcol;
    protpush(&title, nesteditem(n, a.titles, srcti));
    protpush(&fcol, nesteditem(n, a.fcols, srcti));
    // the copy keeps the source's line type as it is
    LineArgs args{isref(title.pocket) ? &title.pocket : nullptr,
                  perline(depths) ? pock_intat(depths, UW(srcti), 0) : 0,
                  isref(fcol.pocket) ? &fcol.pocket : nullptr,
                  lineflag(grid_lineitem(n, a.resize), src),
                  perline(grid_slot(n, a.linetypes)) ? pock_intat(grid_slot(n, a.linetypes), UW(src), 0) : 0};
    int64_t at = 0;
    int done = insdel(n, dst, src, true, &args, rows ? EV_ADDROW : EV_ADDCOL, 0, undo, nullptr, &at);
    protdrop(&fcol);
    protdrop(&title);
    // the source has moved down when the copy went in before it
    int64_t from = src + (src >= at);
    if (comments) comment_duplicate(n, rows, from, at);
    if (lock) grid_lockcopy(n, from, at, cols);
    return done;
}

int grid_undoinsdel(int32_t n, W* rec) {
    ProtectedLocal held, data, comments;
    protpush(&held, si_ref(A(rec)));
    int ev = int(rec[UR_KIND]);
    int64_t p = int64_t(rec[UR_COL]), at = 0;
    int32_t ti = int32_t(rec[UR_ROW]);
    if (ev == EV_ADDROW || ev == EV_ADDCOL) {
        LineArgs none{nullptr, 0, nullptr, 0, 0};
        insdel(n, p, -1, true, &none, ev + 2, ti, false, nullptr, &at);
        protdrop(&held);
        return 1;
    }
    protpush(&data, si_ref(rec[UR_DATA1]));
    protpush(&comments, si_ref(rec[UR_COMMENTS]));
    rec = P(held.pocket);
    ProtectedLocal title, fcol;
    W* d = P(data.pocket);
    protpush(&title, present(d, SV_TITLE) ? si_ref(itemsof(d)[SV_TITLE]) : 0);
    d = P(data.pocket);
    protpush(&fcol, present(d, SV_FCOL) ? si_ref(itemsof(d)[SV_FCOL]) : 0);
    d = P(data.pocket);
    LineArgs args{isref(title.pocket) ? &title.pocket : nullptr, pock_intat(P(itemsof(d)[SV_DEPTH]), 0, 0),
                  isref(fcol.pocket) ? &fcol.pocket : nullptr, int32_t(rec[UR_VALUE3]), int32_t(rec[UR_VALUE2])};
    insdel(n, p, -1, isref(title.pocket), &args, ev - 2, ti, false, &data.pocket, &at);
    // the comments of the deleted line come back with it
    si_drop(&P(held.pocket)[UR_COMMENTS]);
    comment_restore(n, &comments.pocket);
    protdrop(&fcol);
    protdrop(&title);
    protdrop(&comments);
    protdrop(&data);
    protdrop(&held);
    return 1;
}

int grid_rowchange(int32_t n, int64_t i, bool cols, W* values) {
    W* v = grid_slot(n, GSL_VALUES);
    if (!v || !isarray(v) || prank(v) != 2) return 0;
    int axis = cols ? 1 : 0;
    if (i < 0 || UW(i) >= pshape(v)[axis]) return 0;
    LineAt at = lineof(v, axis, i);
    UW k = pocketcount(P(*values));
    if (k != 1 && k != at.count) APLERR(ERR_LENGTH);
    ProtectedLocal m, items;
    protpush(&m, si_ref(A(v)));
    protpush(&items, si_ref(*values));
    if (k == 1) {
        grid_assignat(&m.pocket, at.start, at.step, at.count, &items.pocket);
    } else {
        pocketunshare(&m.pocket);
        putline(&m.pocket, at.start, at.step, &items.pocket);
    }
    pocketsimplify(&m.pocket);
    grid_setslot(n, GSL_VALUES, m.pocket);
    m.pocket = 0;
    protdrop(&items);
    protdrop(&m);
    return 1;
}

int grid_storeat(W* holder, int64_t col, int64_t row, W* value) {
    W* m = P(*holder);
    if (col < 0 || row < 0 || UW(col) >= pshape(m)[1] || UW(row) >= pshape(m)[0]) return 0;
    grid_assignat(holder, UW(row) * pshape(m)[1] + UW(col), 1, 1, value);
    return 1;
}

int grid_setcelltype(int32_t n, int64_t col, int64_t row, int32_t type) {
    int64_t r, c;
    grid_shape(n, &r, &c);
    if (col < 0 || row < 0 || col >= c || row >= r) return 0;
    ProtectedLocal m, t;
    W* types = grid_slot(n, GSL_CELLTYPES);
    if (types && isarray(types) && prank(types) == 2) {
        protpush(&m, si_ref(A(types)));
    } else {
        W* z = getarray(ET_INT16, 2, UW(r * c));
        pshape(z)[0] = UW(r);
        pshape(z)[1] = UW(c);
        std::fill_n(static_cast<int16_t*>(pdata(z)), r * c, int16_t(0));
        protpush(&m, A(z));
    }
    protpush(&t, A(mkint(type)));
    int done = grid_storeat(&m.pocket, col, row, &t.pocket);
    if (done) {
        grid_setslot(n, GSL_CELLTYPES, m.pocket);
        m.pocket = 0;
    }
    protdrop(&t);
    protdrop(&m);
    return done;
}

void grid_rowstarts(int32_t n) { setstarts(n, false); }
void grid_colstarts(int32_t n) { setstarts(n, true); }
