// Replacing a Grid's Values, the CellSet mask, the per-line vectors and
// reading one cell.
#include "grid/gridvalues.h"

#include "grid/gridvisit.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "grid/gridclip.h"
#include "grid/gridcomments.h"
#include "grid/gridinsert.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

constexpr int32_t MSG_TOOLARGE = 112;   // "The specified array is too large for this operation"

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// The PropertyStore's array word of grid n.
W* arrayword(int32_t n) { return &P(grid_obj(n)[GO_STORE])[PS_ARRAY]; }

// A per-line vector in a word brought to count lines.
void resizeword(int32_t n, bool slot, int w, int64_t count, int32_t fill) {
    W* v = slot ? grid_slot(n, w) : grid_lineitem(n, w);
    W z = grid_resizevec(v, count, fill);
    if (z && P(z) == v) {
        _relpref(&z);
        return;
    }
    if (slot) grid_setslot(n, w, z);
    else grid_setlineitem(n, w, z);
}

// Element k of the array in the relocated word slot as a value of its own:
// the item of a nested array, an element as a scalar.  A new reference.
W scalarof(W* slot, UW k) {
    W* v = P(*slot);
    if (pkind(v) == PK_NESTED) return si_ref(itemsof(v)[k]);
    uint32_t t = ptype(v);
    if (t == ET_BOOL) return A(mkint(pock_bitat(v, k)));
    W* s = getarray(t, 0, 1);
    v = P(*slot);   // the allocation may have moved it
    UW bytes = typeinfo[t].bytes;
    std::memcpy(pdata(s), static_cast<const uint8_t*>(pdata(v)) + k * bytes, bytes);
    squeeze_array(s);
    return A(s);
}

// The same of the array in grid n's slot w.
W itemat(int32_t n, int w, UW k) {
    ProtectedLocal h;
    protpush(&h, si_ref(A(grid_slot(n, w))));
    W r = scalarof(&h.pocket, k);
    protdrop(&h);
    return r;
}

bool charclass(uint32_t t) { return typeinfo[t].flags & TF_CHAR; }

// The array in the relocated word m (which another holds too) made a new
// one with element k the value in the relocated word value: of the wider
// type when both are simple and alike, else nested.
void replaceitem(W* m, UW k, W* value) {
    W* v = P(*value);
    uint32_t mt = ptype(P(*m));
    bool simple = pkind(P(*m)) == PK_SIMPLE && pkind(v) == PK_SIMPLE && prank(v) == 0 &&
                  charclass(mt) == charclass(ptype(v));
    if (simple) {
        uint32_t t = mixtype(1u << mt | 1u << ptype(v));
        pocketunshare(m);
        if (t != mt) retype(m, t);
        ProtectedLocal e;
        protpush(&e, si_ref(*value));
        if (ptype(P(e.pocket)) != t) {
            pocketunshare(&e.pocket);
            retype(&e.pocket, t);
        }
        uint8_t* d = static_cast<uint8_t*>(pdata(P(*m)));
        if (t == ET_BOOL) {
            uint8_t bit = uint8_t(0x80u >> (k % 8));
            d[k / 8] = pock_bitat(P(e.pocket), 0) ? d[k / 8] | bit : d[k / 8] & ~bit;
        } else {
            UW bytes = typeinfo[t].bytes;
            std::memcpy(d + k * bytes, pdata(P(e.pocket)), bytes);
        }
        protdrop(&e);
    } else if (pkind(P(*m)) == PK_NESTED) {
        pocketunshare(m);
        W& item = itemsof(P(*m))[k];
        if (isref(item)) _relpref(&item);
        item = si_ref(*value);
    } else {
        // a simple matrix takes a value of another kind as a nested one
        W* src = P(*m);
        UW count = pocketcount(src);
        ProtectedLocal z, from;
        protpush(&from, si_ref(*m));
        W* zv = getarray(ET_NESTED, prank(src), count);
        std::memcpy(pshape(zv), pshape(P(from.pocket)), prank(zv) * sizeof(UW));
        std::memset(pdata(zv), 0, count * sizeof(W));
        protpush(&z, A(zv));
        for (UW i = 0; i < count; i++) {
            W item = i == k ? si_ref(*value) : scalarof(&from.pocket, i);
            itemsof(P(z.pocket))[i] = item;
        }
        _relpref(m);
        *m = z.pocket;
        z.pocket = 0;
        protdrop(&z);
        protdrop(&from);
    }
    kindword(P(*m)) &= ~KW_NARROWEST;
    if (pkind(P(*m)) == PK_SIMPLE) squeeze_array(P(*m));
}

// CellSet element k of grid n becomes mark (no mask: every cell is set).
void setmark(int32_t n, UW k, int64_t mark) {
    W* mask = grid_lineitem(n, GLI_CELLSET);
    if (!mask || pock_intat(mask, k, 1) == mark) return;
    ProtectedLocal m, b;
    protpush(&m, si_ref(A(mask)));
    protpush(&b, A(mkint(int32_t(mark))));
    replaceitem(&m.pocket, k, &b.pocket);
    protdrop(&b);
    W v = m.pocket;
    m.pocket = 0;
    protdrop(&m);
    grid_setlineitem(n, GLI_CELLSET, v);
}

}  // namespace

W grid_itemof(W* slot, UW k) { return scalarof(slot, k); }

void grid_replaceitem(W* m, UW k, W* value) { replaceitem(m, k, value); }

W* grid_lineitem(int32_t n, int i) {
    W* a = arrayword(n);
    return isref(*a) && isref(itemsof(P(*a))[i]) ? P(itemsof(P(*a))[i]) : nullptr;
}

void grid_setlineitem(int32_t n, int i, W v) {
    if (!isref(*arrayword(n))) {
        ProtectedLocal keep;
        protpush(&keep, v);
        W* items = getarray(ET_NESTED, 1, GLI_ITEMS);
        std::memset(pdata(items), 0, GLI_ITEMS * sizeof(W));
        *arrayword(n) = A(items);
        v = keep.pocket;
        keep.pocket = 0;
        protdrop(&keep);
    }
    W& w = itemsof(P(*arrayword(n)))[i];
    if (isref(w)) _relpref(&w);
    w = v;
}

W grid_onesmask(int64_t cols, int64_t rows) {
    UW count = UW(cols * rows);
    // one element or none is never boolean
    W* m = getarray(count > 1 ? ET_BOOL : ET_INT8, 2, count);
    pshape(m)[0] = UW(rows);
    pshape(m)[1] = UW(cols);
    uint8_t* d = static_cast<uint8_t*>(pdata(m));
    if (count <= 1) {
        std::memset(d, 1, count);
        return A(m);
    }
    std::memset(d, 0xFF, count / 8);
    if (count % 8) d[count / 8] = uint8_t(0xFF00u >> (count % 8));
    return A(m);
}

W grid_resizevec(W* v, int64_t count, int32_t fill) {
    if (!v) return 0;
    UW had = isarray(v) && prank(v) == 1 ? pocketcount(v) : 0;
    bool numeric = pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_NUMERIC);
    if (had < 2 || had == UW(count) || !(numeric || pkind(v) == PK_NESTED)) return si_ref(A(v));
    ProtectedLocal z, from;
    protpush(&from, si_ref(A(v)));
    if (numeric) {
        protpush(&z, A(getarray(ET_FLOAT, 1, UW(count))));
        double* d = static_cast<double*>(pdata(P(z.pocket)));
        for (int64_t i = 0; i < count; i++) d[i] = UW(i) < had ? pock_realat(P(from.pocket), UW(i), fill) : fill;
        squeeze_array(P(z.pocket));
    } else {
        protpush(&z, itemvector(UW(count), [&](UW i) {
            return i < had ? si_ref(itemsof(P(from.pocket))[i]) : A(mkint(fill));
        }));
    }
    W r = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    protdrop(&from);
    return r;
}

void grid_resizevectors(int32_t n) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    resizeword(n, true, GSL_CELLWIDTHS, cols, -1);
    resizeword(n, false, GLI_RESIZECOLS, cols, 0);
    resizeword(n, true, GSL_CELLHEIGHTS, rows, -1);
    resizeword(n, false, GLI_RESIZEROWS, rows, 0);
}

void grid_newstate(int32_t n, int32_t curcol, int32_t currow, int32_t leftcol, int32_t toprow) {
    grid_setslot(n, GSL_STATE, 0);
    grid_setstateword(n, GST_CURCOL, curcol);
    grid_setstateword(n, GST_CURROW, currow);
    grid_setstateword(n, GST_LEFTCOL, leftcol);
    grid_setstateword(n, GST_TOPROW, toprow);
    if (!grid_lineitem(n, GLI_CELLSET)) {
        int64_t rows, cols;
        grid_shape(n, &rows, &cols);
        grid_setlineitem(n, GLI_CELLSET, grid_onesmask(cols, rows));
    }
}

void grid_setvalues(int32_t n, W* slot) {
    W* v = P(*slot);
    if (!isarray(v) || prank(v) != 2) APLERR(ERR_RANK);
    if (pshape(v)[0] > UW(INT32_MAX) || pshape(v)[1] > UW(INT32_MAX))
        aplerror(ERR_LIMIT, MSG_TOOLARGE, 0, __FILE_NAME__, __LINE__);
    int32_t top = grid_stateword(n, GST_TOPROW), left = grid_stateword(n, GST_LEFTCOL);
    grid_resetalignwidth(n, -1);
    int32_t curcol = grid_stateword(n, GST_CURCOL), currow = grid_stateword(n, GST_CURROW);
    grid_setslot(n, GSL_STATE, 0);
    grid_setslot(n, GSL_VALUES, si_ref(*slot));
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    top = int32_t(std::max<int64_t>(std::min<int64_t>(top, rows - 1), 0));
    left = int32_t(std::max<int64_t>(std::min<int64_t>(left, cols - 1), 0));
    grid_locktrim(n);
    // a fresh mask of the new shape, so that the new state finds one
    grid_setlineitem(n, GLI_CELLSET, grid_onesmask(cols, rows));
    grid_newstate(n, curcol, currow, left, top);
    // a current cell beyond the shape goes to the last line shown
    auto lastshown = [n](int64_t lines, bool c) {
        int64_t p = lines - 1;
        grid_toreal(n, &p, c);
        return int32_t(std::max<int64_t>(p, 0));
    };
    if (curcol >= cols) grid_setstateword(n, GST_CURCOL, lastshown(cols, true));
    if (currow >= rows) grid_setstateword(n, GST_CURROW, lastshown(rows, false));
    comment_trim(n, cols, rows);
    grid_resizevectors(n);
}

W grid_cellvalue(int32_t n, int64_t c, int64_t r) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    if (c < 0 || r < 0 || c >= cols || r >= rows) return 0;
    UW k = UW(r * cols + c);
    if (!pock_intat(grid_lineitem(n, GLI_CELLSET), k, 1)) return 0;
    return itemat(n, GSL_VALUES, k);
}

W grid_slotitem(int32_t n, int w, UW k) { return itemat(n, w, k); }

W grid_pushundo(int32_t n, int64_t col, int64_t row, int64_t v2, int64_t v3, W* data1, W* data2, int kind, bool push) {
    // the state record is made first: the new record is held unprotected when it is linked
    if (push) grid_stateensure(n);
    ProtectedLocal rec;
    protpush(&rec, A(si_newframe(SUB_GRIDSTATE, 13, 4)));
    W* u = P(rec.pocket);
    u[UR_DATA1] = data1 && isref(*data1) ? si_ref(*data1) : 0;
    u[UR_DATA2] = data2 && isref(*data2) ? si_ref(*data2) : 0;
    u[UR_COL] = W(col);
    u[UR_ROW] = W(row);
    u[UR_KIND] = kind;
    u[UR_CURCOL] = grid_stateword(n, GST_CURCOL);
    u[UR_CURROW] = grid_stateword(n, GST_CURROW);
    u[UR_LEFTCOL] = grid_stateword(n, GST_LEFTCOL);
    u[UR_TOPROW] = grid_stateword(n, GST_TOPROW);
    u[UR_VALUE2] = W(v2);
    u[UR_VALUE3] = W(v3);
    W r = rec.pocket;
    rec.pocket = 0;
    protdrop(&rec);
    if (!push) return r;
    W* s = grid_stateensure(n);
    P(r)[UR_NEXT] = s[GST_UNDO];
    s[GST_UNDO] = r;
    grid_trimundo(n);
    return 0;
}

void grid_trimundo(int32_t n) {
    W* s = grid_state(n);
    if (!s) return;
    W* w = &s[GST_UNDO];
    for (int k = 0; k < UNDO_RECORDS && isref(*w); k++) w = &P(*w)[UR_NEXT];
    if (isref(*w)) _relpref(w);
    *w = 0;
}

int grid_storecell(int32_t n, int64_t col, int64_t row, W* value, bool record) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    if (col < 0 || row < 0 || col >= cols || row >= rows) return 0;
    UW k = UW(row * cols + col);
    if (record) {
        ProtectedLocal old;
        protpush(&old, itemat(n, GSL_VALUES, k));
        int64_t mark = pock_intat(grid_lineitem(n, GLI_CELLSET), k, 1);
        grid_pushundo(n, col, row, mark, 0, &old.pocket, nullptr, EV_CELLCHANGE, true);
        protdrop(&old);
    }
    ProtectedLocal m;
    protpush(&m, si_ref(A(grid_slot(n, GSL_VALUES))));
    replaceitem(&m.pocket, k, value);
    grid_setslot(n, GSL_VALUES, m.pocket);
    m.pocket = 0;
    protdrop(&m);
    setmark(n, k, 1);
    grid_resetalignwidth(n, col);
    ProtectedLocal posted;
    protpush(&posted, si_ref(*value));
    int32_t io = curio();
    gui_postevent(EV_CELLCHANGED, n, 0, row + io, col + io, 0, 0, &posted.pocket);
    protdrop(&posted);
    return 1;
}

int grid_undoone(int32_t n, W* rec, bool* keepsel) {
    *keepsel = false;
    int kind = int(rec[UR_KIND]);
    if (kind >= EV_ADDROW && kind <= EV_DELCOL) return grid_undoinsdel(n, rec);
    if (kind == EV_GRIDCUT || kind == EV_GRIDPASTE || kind == EV_GRIDDROPSEL) {
        *keepsel = true;
        return grid_undoblock(n, rec);
    }
    if (kind != EV_CELLCHANGE) return 1;
    ProtectedLocal held, old;
    protpush(&held, si_ref(A(rec)));
    protpush(&old, si_ref(rec[UR_DATA1]));
    W* r = P(held.pocket);
    int64_t col = r[UR_COL], row = r[UR_ROW], mark = r[UR_VALUE2];
    if (grid_storecell(n, col, row, &old.pocket, false)) {
        int64_t rows, cols;
        grid_shape(n, &rows, &cols);
        setmark(n, UW(row * cols + col), mark);
    }
    protdrop(&old);
    protdrop(&held);
    return 1;
}
