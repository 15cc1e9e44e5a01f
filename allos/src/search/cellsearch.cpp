// Index-of on major cells: ⍺⍳⍵ with ⍺ of rank 2 or more.  Every major cell
// of ⍺ is one item of the table, ⍵ is read as cells of the same shape (its
// trailing rank⍺-1 axes), and the result has one index per cell of ⍵: the
// position (from ⎕IO) of the first matching cell of ⍺, or ⎕IO+≢⍺.  Cells of
// one simple type compared exactly are hashed, as are the rows of nested
// matrices of simple scalars and vectors; tolerant cells are compared within
// their groups of class keys, and other nested cells with every table cell.
#include "search/cellsearch.h"

#include <cmath>
#include <cstring>

#include "exec/apldefn.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "numeric/z.h"
#include "search/hashtab.h"
#include "search/ixcells.h"
#include "search/narrow.h"
#include "search/same.h"
#include "search/same_template.h"
#include "search/samestrat.h"
#include "search/tolcells.h"
#include "sort/gradeint.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/dfs.h"
#include "structural/match.h"
#include "structural/mixed.h"

namespace {

struct CellShape {
    UW D;       // table cells
    UW N;       // lookup cells
    UW f;       // elements per cell
    uint32_t n; // rank of the result: the frame axes of ⍵
    UW frame[15];
};

// The result: the frame axes of ⍵ filled with v.
void notfound(const CellShape& s, UW v) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(scalaru64(v));
    reshape(s.n, s.frame, s.N);
}

// ---- element equality of the common type ------------------------------------------------
template <class T>
struct Elem {
    static bool eq(const T* x, const T* y, UW f) { return std::memcmp(x, y, f * sizeof(T)) == 0; }
    static uint64_t hash(const T* x, UW f) {
        uint64_t h = f;
        for (UW k = 0; k < f; k++) h = same::mix(h ^ same::hashint(int64_t(x[k])));
        return h;
    }
};
template <>
struct Elem<double> {
    static bool eq(const double* x, const double* y, UW f) {
        for (UW k = 0; k < f; k++)
            if (x[k] != y[k]) return false;
        return true;
    }
    static uint64_t hash(const double* x, UW f) {
        uint64_t h = f;
        for (UW k = 0; k < f; k++) h = same::mix(h ^ same::hashdbl(x[k] == 0 ? 0.0 : x[k]));
        return h;
    }
};
template <>
struct Elem<Cmpx> {
    static bool eq(const Cmpx* x, const Cmpx* y, UW f) {
        for (UW k = 0; k < f; k++)
            if (x[k].re != y[k].re || x[k].im != y[k].im) return false;
        return true;
    }
    static uint64_t hash(const Cmpx* x, UW f) {
        uint64_t h = f;
        for (UW k = 0; k < f; k++) {
            h = same::mix(h ^ same::hashdbl(x[k].re == 0 ? 0.0 : x[k].re));
            h = same::mix(h ^ same::hashdbl(x[k].im == 0 ? 0.0 : x[k].im));
        }
        return h;
    }
};

// Exact search of hashable cells: a table of the first occurrence of each
// distinct table cell, then one probe per lookup cell.  The table (int32
// slots while the positions fit, each empty one holding emptypos, then
// the common type and the tag) may be one kept from an earlier call.
template <class T, class Z, class Pos>
void hashcells(const CellShape& s, int io, bool reuse) {
    const Pos E = emptypos<Pos>();
    UW f = s.f;
    if (!reuse) {
        UW size = 16;
        while (size < 2 * s.D) size <<= 1;
        Pos* slot = worktable_new<Pos>(size + 2, E);
        slot[size] = Pos(srch.commontype);
        slot[size + 1] = Pos(TAG_CELLS);
        const T* a = static_cast<const T*>(pdata(arg(REG_LEFT)));
        UW mask = size - 1;
        for (UW i = 0; i < s.D; i++) {
            UW h = Elem<T>::hash(a + i * f, f) & mask;
            while (slot[h] != E && !Elem<T>::eq(a + UW(slot[h]) * f, a + i * f, f)) h = (h + 1) & mask;
            if (slot[h] == E) slot[h] = Pos(i);
        }
    }
    W* t = arg(REG_WORK);
    const Pos* slot = static_cast<const Pos*>(pdata(t));
    UW mask = pshape(t)[0] - 3;
    const T* a = static_cast<const T*>(pdata(arg(REG_LEFT)));
    const T* w = static_cast<const T*>(pdata(arg(REG_RIGHT)));
    Z* z = static_cast<Z*>(pdata(arg(REG_RESULT)));
    for (UW j = 0; j < s.N; j++) {
        const T* c = w + j * f;
        UW h = Elem<T>::hash(c, f) & mask;
        while (slot[h] != E && !Elem<T>::eq(a + UW(slot[h]) * f, c, f)) h = (h + 1) & mask;
        z[j] = Z(double(slot[h] == E ? s.D : UW(slot[h])) + io);
    }
}

// Whether the kept table in the work register is a cell table of the
// common type with slots of Pos.
template <class Pos>
bool keptcells() {
    W* t = arg(REG_WORK);
    UW n = pshape(t)[0];
    const Pos* d = static_cast<const Pos*>(pdata(t));
    return ptype(t) == (sizeof(Pos) == 4 ? ET_INT32 : ET_INT64) && n >= 18 && d[n - 1] == TAG_CELLS &&
           d[n - 2] == Pos(srch.commontype);
}

// The hash search, building or reusing a table, and keeping what it built
// on a bound function or descriptor in the function register.
template <class T, class Z>
void hashsearchcells(const CellShape& s, int io) {
    int strategy = 0;
    SearchMode mode = searchmode(SK_CELLS, 0, &strategy);
    auto run = [&](auto pos) {
        using Pos = decltype(pos);
        bool reuse = false;
        if (mode == SM_REUSE && strategy == SS_HASH) {
            searchtakekept();
            reuse = keptcells<Pos>();
            if (!reuse) slotrelease(&reg(REG_WORK).pocket);
        }
        hashcells<T, Z, Pos>(s, io, reuse);
    };
    if (s.D < UW(INT32_MAX)) run(int32_t{});
    else run(int64_t{});
    searchkeep(SS_HASH, 0, mode != SM_PLAIN);
}

// Every lookup cell against the table cells in order.
template <class T, class Z>
void scancells(const CellShape& s, int io, double t) {
    const T* a = static_cast<const T*>(pdata(arg(REG_LEFT)));
    const T* w = static_cast<const T*>(pdata(arg(REG_RIGHT)));
    Z* z = static_cast<Z*>(pdata(arg(REG_RESULT)));
    for (UW j = 0; j < s.N; j++) {
        UW i = 0;
        while (i < s.D && !cellteq(a + i * s.f, w + j * s.f, s.f, t)) i++;
        z[j] = Z(double(i) + io);
    }
}

// Nested cells: items compared by match, which may allocate.
template <class Z>
void nestedcells(const CellShape& s, int io) {
    for (UW j = 0; j < s.N; j++) {
        UW i = 0;
        for (; i < s.D; i++) {
            UW k = 0;
            for (; k < s.f; k++) {
                const W* a = static_cast<const W*>(pdata(arg(REG_LEFT)));
                const W* w = static_cast<const W*>(pdata(arg(REG_RIGHT)));
                if (!arrmatch(a[i * s.f + k], w[j * s.f + k])) break;
            }
            if (k == s.f) break;
        }
        static_cast<Z*>(pdata(arg(REG_RESULT)))[j] = Z(double(i) + io);
    }
}

template <class Z>
void searchby(uint32_t c, const CellShape& s, int io) {
    double t = srch.tol;
    bool tolerant = srch.tolerant;
    switch (c) {
    case ET_INT8: case ET_CHAR8: case ET_WCHAR8: return hashsearchcells<uint8_t, Z>(s, io);
    case ET_INT16: case ET_WCHAR16: return hashsearchcells<uint16_t, Z>(s, io);
    case ET_INT32: case ET_WCHAR32: return hashsearchcells<uint32_t, Z>(s, io);
    case ET_INT64: return hashsearchcells<uint64_t, Z>(s, io);
    case ET_FLOAT: return tolerant ? scancells<double, Z>(s, io, t) : hashsearchcells<double, Z>(s, io);
    case ET_CMPX: return tolerant ? scancells<Cmpx, Z>(s, io, t) : hashsearchcells<Cmpx, Z>(s, io);
    case ET_DECF_BID: case ET_DECF_DPD: return scancells<Decimal128, Z>(s, io, tolerant ? t : 0);
    default: return nestedcells<Z>(s, io);
    }
}

// New rows n0 … of a matrix into its kept cell table, as hashcells enters them.
template <class T, class Pos>
int cellsextend(W* table, W* array, UW n0) {
    UW n = pshape(array)[0], f = shapecount(prank(array) - 1, pshape(array) + 1);
    UW size = pshape(table)[0] - 2;
    if (2 * n > size || n >= UW(emptypos<Pos>()) || f == 0) return 0;
    Pos* slot = static_cast<Pos*>(pdata(table));
    const T* a = static_cast<const T*>(pdata(array));
    for (UW i = n0; i < n; i++) {
        UW h = Elem<T>::hash(a + i * f, f) & (size - 1);
        while (slot[h] != emptypos<Pos>() && !Elem<T>::eq(a + UW(slot[h]) * f, a + i * f, f)) h = (h + 1) & (size - 1);
        if (slot[h] == emptypos<Pos>()) slot[h] = Pos(i);
    }
    return 1;
}

// Rows n1 … of a matrix out of its kept cell table, before they are dropped.
template <class T, class Pos>
int cellsdrop(W* table, W* array, UW n1) {
    UW n = pshape(array)[0], f = shapecount(prank(array) - 1, pshape(array) + 1);
    UW mask = pshape(table)[0] - 3;
    if (f == 0) return 0;
    Pos* slot = static_cast<Pos*>(pdata(table));
    const T* a = static_cast<const T*>(pdata(array));
    for (UW i = n1; i < n; i++) {
        UW h = Elem<T>::hash(a + i * f, f) & mask;
        while (slot[h] != emptypos<Pos>() && !Elem<T>::eq(a + UW(slot[h]) * f, a + i * f, f)) h = (h + 1) & mask;
        if (slot[h] == Pos(i)) hashunlink(slot, mask, h, [&](Pos q) { return UW(Elem<T>::hash(a + UW(q) * f, f)); });
    }
    return 1;
}

// op on the table as the element type of its rows, when the table was built
// on the array's own type (only then does it hash the rows as they are).
template <class Pos, template <class, class> class Op>
int bycelltype(W* table, W* array, UW n) {
    const Pos* d = static_cast<const Pos*>(pdata(table));
    UW size = pshape(table)[0] - 2;
    if (d[size + 1] != TAG_CELLS || d[size] != Pos(ptype(array))) return 0;
    switch (ptype(array)) {
    case ET_INT8: case ET_CHAR8: case ET_WCHAR8: return Op<uint8_t, Pos>::run(table, array, n);
    case ET_INT16: case ET_WCHAR16: return Op<uint16_t, Pos>::run(table, array, n);
    case ET_INT32: case ET_WCHAR32: return Op<uint32_t, Pos>::run(table, array, n);
    case ET_INT64: return Op<uint64_t, Pos>::run(table, array, n);
    case ET_FLOAT: return Op<double, Pos>::run(table, array, n);
    case ET_CMPX: return Op<Cmpx, Pos>::run(table, array, n);
    default: return 0;
    }
}

template <class T, class Pos>
struct Extend {
    static int run(W* table, W* array, UW n) { return cellsextend<T, Pos>(table, array, n); }
};
template <class T, class Pos>
struct Drop {
    static int run(W* table, W* array, UW n) { return cellsdrop<T, Pos>(table, array, n); }
};

template <template <class, class> class Op>
int cellsupkeep(W* table, W* array, UW n) {
    if (prank(array) < 2) return 0;
    return ptype(table) == ET_INT64 ? bycelltype<int64_t, Op>(table, array, n) : bycelltype<int32_t, Op>(table, array, n);
}

}  // namespace

int cellsappend(W* table, W* array, UW n0) { return cellsupkeep<Extend>(table, array, n0); }

int cellstruncate(W* table, W* array, UW n1) { return cellsupkeep<Drop>(table, array, n1); }

void cellsearch(int) {
    W* a = arg(REG_LEFT);
    W* w = arg(REG_RIGHT);
    uint32_t ra = prank(a), rw = prank(w);
    if (ra == 0) aplerror(ERR_RANK, 0, 0, "same", 3430);
    if (ra > rw + 1) aplerror(ERR_RANK, 0, 0, "same", 3431);
    CellShape s{};
    s.n = rw - ra + 1;
    for (uint32_t i = 1; i < ra; i++)
        if (pshape(a)[i] != pshape(w)[s.n - 1 + i]) aplerror(ERR_LENGTH, 0, 0, "same", 3435);
    std::memcpy(s.frame, pshape(w), s.n * sizeof(UW));
    s.D = pshape(a)[0];
    s.N = shapecount(s.n, s.frame);
    int io = curio();
    if (s.D == 0 || !searchsetup(1)) return notfound(s, s.D + UW(io));
    a = arg(REG_LEFT);
    s.f = shapecount(ra - 1, pshape(a) + 1);
    // Written with parentheses around ↓⍵ so that the text stays a dfn: as
    // typed it is the row lookup idiom, which is no dfn to keep.
    if (s.f == 0) run_apldefn(0, "{(↓⍺)⍳(↓⍵)}");
    // Both sides in the common type, so that equal cells hold equal elements.
    uint32_t c = srch.commontype;
    int strategy;
    bool plain = searchmode(SK_CELLS, 0, &strategy) == SM_PLAIN;
    if (c == ET_NESTED && plain && ix_iotarows(0)) return retype(&reg(REG_RESULT).pocket, indextypefor(s.D + UW(io)));
    // Booleans against tolerant numbers: an exact search of int8 cells.
    if (plain && srch.tolerant && s.N && tolboolsearch()) return cellsearch(0);
    if (c == ET_BOOL) c = ET_INT8;
    for (int k : {REG_LEFT, REG_RIGHT})
        if (ptype(arg(k)) != c) retype(&reg(k).pocket, c);
    uint32_t zt = indextypefor(s.D + UW(io));
    W* z = getarray(zt, s.n, s.N);
    std::memcpy(pshape(z), s.frame, s.n * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    if (s.N == 0 || cellsbykey(s.D, s.N) || (plain && ix_iotacells())) return;
    if (srch.tolerant && tolcellsearch(s.D, s.N, s.f)) return;
    switch (zt) {
    case ET_INT8: return searchby<int8_t>(c, s, io);
    case ET_INT16: return searchby<int16_t>(c, s, io);
    case ET_INT32: return searchby<int32_t>(c, s, io);
    default: return searchby<double>(c, s, io);
    }
}
