// Cut, copy, paste and delete of Grid cells: the data pairs of blocks, the
// checks and the writing of a paste, and the commands with their events and
// undo records.
#include "grid/gridclip.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "controls/fieldtype.h"
#include "format/utf.h"
#include "grid/gridmodel.h"
#include "grid/gridselect.h"
#include "grid/gridvalues.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/util.h"

GridClipServices gridclipsvc;

namespace {

constexpr uint8_t IM_INCELL = 1, IM_ALWAYSINCELL = 3;
constexpr int32_t SHIFT_CTRL = 2;

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// The reference the newest protected local holds, the local dropped.
W takeref(ProtectedLocal* l) {
    W r = l->pocket;
    l->pocket = 0;
    protdrop(l);
    return r;
}

GridBlock fromzero(GridBlock b) {
    b.left = std::max(b.left, 0);
    b.top = std::max(b.top, 0);
    return b;
}
int64_t widthof(const GridBlock& b) { return int64_t(b.right) - b.left + 1; }
int64_t heightof(const GridBlock& b) { return int64_t(b.bottom) - b.top + 1; }

bool charclass(uint32_t t) { return typeinfo[t].flags & TF_CHAR; }

// A new array of type t shaped rows by cols, its items 0 when nested.
W newmatrix(uint32_t t, int64_t rows, int64_t cols) {
    W* m = getarray(t, 2, UW(rows * cols));
    pshape(m)[0] = UW(rows);
    pshape(m)[1] = UW(cols);
    if (t == ET_NESTED) std::memset(pdata(m), 0, size_t(rows * cols) * sizeof(W));
    return A(m);
}

// Item at of the nested matrix in the relocated word to becomes v (a new
// reference), releasing the one there.
void setitem(W* to, UW at, W v) {
    W& w = itemsof(P(*to))[at];
    if (isref(w)) _relpref(&w);
    w = v;
}

// Element k of the matrix in the relocated word from (the item of a nested
// one, an element as a scalar) put into item at of the nested matrix in the
// relocated word to.
void moveitem(W* to, UW at, W* from, UW k) {
    ProtectedLocal it;
    protpush(&it);
    acc_item(&it.pocket, P(*from), k);
    setitem(to, at, it.pocket);
    it.pocket = 0;
    protdrop(&it);
}

// The array in the relocated word made a nested one of the same shape.
void makenested(W* slot) {
    if (pkind(P(*slot)) == PK_NESTED) return;
    UW count = pocketcount(P(*slot));
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, prank(P(*slot)), count)));
    std::memcpy(pshape(P(z.pocket)), pshape(P(*slot)), prank(P(*slot)) * sizeof(UW));
    std::memset(pdata(P(z.pocket)), 0, count * sizeof(W));
    for (UW i = 0; i < count; i++) moveitem(&z.pocket, i, slot, i);
    _relpref(slot);
    *slot = takeref(&z);
}

// The block at place pos of the joined matrix: side by side by left column,
// stacked by top row, in the order given where they are level.
int joinorder(const GridBlock* b, int count, int kind, int pos) {
    auto key = [&](int j) { return int64_t(kind == GBK_SIDEBYSIDE ? b[j].left : b[j].top) * count + j; };
    for (int j = 0; j < count; j++) {
        int before = 0;
        for (int i = 0; i < count; i++) before += key(i) < key(j);
        if (before == pos) return j;
    }
    return 0;
}

// The cells of count blocks of the matrix in the relocated word source as a
// nested matrix, joined as kind says.
W gather(W* source, const GridBlock* b, int count, int kind, int64_t cols, int64_t rows) {
    int64_t width = int64_t(pshape(P(*source))[1]);
    ProtectedLocal z;
    protpush(&z, newmatrix(ET_NESTED, rows, cols));
    UW k = 0;
    auto put = [&](int64_t c, int64_t r) {
        moveitem(&z.pocket, k, source, UW(r * width + c));
        k++;
    };
    if (kind == GBK_SIDEBYSIDE) {
        for (int64_t i = 0; i < rows; i++)
            for (int p = 0; p < count; p++) {
                GridBlock f = fromzero(b[joinorder(b, count, kind, p)]);
                for (int64_t c = f.left; c <= f.right; c++) put(c, f.top + i);
            }
    } else {
        for (int p = 0; p < count; p++) {
            GridBlock f = fromzero(b[joinorder(b, count, kind, p)]);
            for (int64_t r = f.top; r <= f.bottom; r++)
                for (int64_t c = f.left; c <= f.right; c++) put(c, r);
        }
    }
    return takeref(&z);
}

// Where real cell (c, r) lands in the joined matrix of the blocks; -1 when
// it lies in none.
int64_t joinedindex(const GridBlock* b, int count, int kind, int64_t cols, int64_t c, int64_t r) {
    int64_t before = 0;   // columns (side by side) or rows (stacked) of the blocks before
    for (int p = 0; p < count; p++) {
        GridBlock f = fromzero(b[joinorder(b, count, kind, p)]);
        if (c >= f.left && c <= f.right && r >= f.top && r <= f.bottom) {
            if (kind == GBK_SIDEBYSIDE) return (r - f.top) * cols + before + (c - f.left);
            return (before + r - f.top) * cols + (c - f.left);
        }
        before += kind == GBK_SIDEBYSIDE ? widthof(f) : heightof(f);
    }
    return -1;
}

// The CellSet mask of grid n, or an all-ones one of its shape (a new reference).
W marksof(int32_t n) {
    if (W* m = grid_lineitem(n, GLI_CELLSET)) return si_ref(A(m));
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    return grid_onesmask(cols, rows);
}

// The data pair of count blocks joined as kind says; with editor the current
// cell's unsaved editor value stands for its stored one.  0 when a block
// reaches outside Values.
W blocksdata(int32_t n, const GridBlock* b, int count, int kind, int64_t cols, int64_t rows, bool editor) {
    int64_t grows, gcols;
    grid_shape(n, &grows, &gcols);
    for (int j = 0; j < count; j++)
        if (b[j].right >= gcols || b[j].bottom >= grows || b[j].right < b[j].left || b[j].bottom < b[j].top) return 0;
    ProtectedLocal src, items[2];
    protpush(&src, si_ref(A(grid_slot(n, GSL_VALUES))));
    protpushn(items, 2);
    items[0].pocket = gather(&src.pocket, b, count, kind, cols, rows);
    if (editor && gridclipsvc.editorvalue) {
        int64_t at = joinedindex(b, count, kind, cols, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW));
        W v = at < 0 ? 0 : gridclipsvc.editorvalue(n);
        if (isref(v)) {
            W& w = itemsof(P(items[0].pocket))[at];
            _relpref(&w);
            w = v;
        }
    }
    pocketsimplify(&items[0].pocket);
    grid_charstostrings(&items[0].pocket);
    _relpref(&src.pocket);
    src.pocket = marksof(n);
    items[1].pocket = gather(&src.pocket, b, count, kind, cols, rows);
    pocketsimplify(&items[1].pocket);
    W r = grid_nested(items, 2);
    protdrop(&src);
    return r;
}

// The data pair of one block (a single cell too), without the editor's value.
W grid_rangedata(int32_t n, const GridBlock& b) {
    GridBlock f = fromzero(b);
    return blocksdata(n, &f, 1, GBK_ONE, widthof(f), heightof(f), false);
}

// Item i of the data pair in the relocated word, borrowed.
W* dataitem(W* data, int i) { return P(itemsof(P(*data))[i]); }

// The block of the data's shape from (c, r).
GridBlock datablock(W* data, int64_t c, int64_t r) {
    int64_t rows, cols;
    grid_checkdata(data, &rows, &cols);
    return GridBlock{int32_t(c), int32_t(r), int32_t(c + cols - 1), int32_t(r + rows - 1)};
}

// Element k of simple array s into element at of simple array t, both of type ty.
void copyelement(W* t, UW at, W* s, UW k, uint32_t ty) {
    uint8_t* d = static_cast<uint8_t*>(pdata(t));
    if (ty == ET_BOOL) {
        uint8_t bit = uint8_t(0x80u >> (at % 8));
        d[at / 8] = pock_bitat(s, k) ? d[at / 8] | bit : d[at / 8] & ~bit;
        return;
    }
    UW bytes = typeinfo[ty].bytes;
    std::memcpy(d + at * bytes, static_cast<const uint8_t*>(pdata(s)) + k * bytes, bytes);
}

// The cells of block f of the matrix in the relocated word target (cols
// wide) take the elements of the array in the relocated word src, row by
// row (one element fills them all): of their common type when both are
// simple and alike, else as items of a nested matrix.
void writecells(W* target, const GridBlock& f, int64_t cols, W* src) {
    UW have = pocketcount(P(*src));
    auto from = [&](int64_t i) { return have == 1 ? UW(0) : UW(i); };
    uint32_t tt = ptype(P(*target)), st = ptype(P(*src));
    pocketunshare(target);
    if (pkind(P(*target)) == PK_SIMPLE && pkind(P(*src)) == PK_SIMPLE && charclass(tt) == charclass(st)) {
        uint32_t ty = mixtype(1u << tt | 1u << st);
        if (ty == ET_BOOL && pocketcount(P(*target)) < 2) ty = ET_INT8;   // such arrays are never boolean
        if (tt != ty) retype(target, ty);
        if (st != ty) {
            pocketunshare(src);
            retype(src, ty);
        }
        int64_t i = 0;
        for (int64_t r = f.top; r <= f.bottom; r++)
            for (int64_t c = f.left; c <= f.right; c++) copyelement(P(*target), UW(r * cols + c), P(*src), from(i++), ty);
        kindword(P(*target)) &= ~KW_NARROWEST;
        squeeze_array(P(*target));
        return;
    }
    makenested(target);
    int64_t i = 0;
    for (int64_t r = f.top; r <= f.bottom; r++)
        for (int64_t c = f.left; c <= f.right; c++) moveitem(target, UW(r * cols + c), src, from(i++));
}

// Block f of grid n takes the values in the relocated word vals and the
// marks in marks (null: every cell set).  LENGTH ERROR when either does not
// hold one element or as many as the cells.
void writeblock(int32_t n, const GridBlock& f, W* vals, W* marks) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    UW cells = UW(widthof(f) * heightof(f));
    for (W* s : {vals, marks}) {
        if (s && !isarray(P(*s))) APLERR(ERR_DOMAIN);
        UW have = s ? pocketcount(P(*s)) : 1;
        if (have != 1 && have != cells) APLERR(ERR_LENGTH);
    }
    ProtectedLocal t, one;
    protpush(&t, si_ref(A(grid_slot(n, GSL_VALUES))));
    writecells(&t.pocket, f, cols, vals);
    pocketsimplify(&t.pocket);
    grid_setslot(n, GSL_VALUES, t.pocket);
    t.pocket = marksof(n);
    protpush(&one, marks ? si_ref(*marks) : A(mkint(1)));
    pocketunshare(&t.pocket);
    retype(&t.pocket, ET_INT8);
    retype(&one.pocket, ET_INT8);
    writecells(&t.pocket, f, cols, &one.pocket);
    protdrop(&one);
    grid_setlineitem(n, GLI_CELLSET, takeref(&t));
}

// Post GridCopyError 5 unless the editor holds a text selection; a beep
// when nothing takes it.
void copyerror(int32_t n) {
    int32_t start = 0, end = 0;
    if (gridclipsvc.editorsel && gridclipsvc.editorsel(n, &start, &end) && start != end) return;
    if (!gui_postevent(EV_GRIDCOPYERROR, n, ERR_LENGTH, 0, 0, 0, 0, nullptr) && gridclipsvc.beep) gridclipsvc.beep();
}

// Post GridPasteError with code, the block (rows first, ⎕IO added) and the data.
void pasteerror(int32_t n, int code, const GridBlock& b, W* data) {
    ProtectedLocal v;
    protpush(&v, data ? si_ref(*data) : 0);
    int32_t io = curio();
    if (!gui_postevent(EV_GRIDPASTEERROR, n, code, b.top + io, b.left + io, b.bottom + io, b.right + io, &v.pocket) &&
        gridclipsvc.beep)
        gridclipsvc.beep();
    protdrop(&v);
}

// The block shows what was written: the current cell's editor again, and
// the block selected (one cell repainted).
void showblock(int32_t n, const GridBlock& b) {
    if (grid_curinrange(n, b) && gridclipsvc.showeditor) gridclipsvc.showeditor(n);
    void (*show)(int32_t, const GridBlock*) = grid_singlecell(b) ? gridclipsvc.repaint : gridclipsvc.select;
    if (show) show(n, &b);
}

// An undo record of kind for block b, its first cell at col, row, holding
// the data in the relocated word before.
void pushblock(int32_t n, const GridBlock& b, W* before, int kind) {
    GridBlock f = fromzero(b);
    grid_pushundo(n, f.left, f.top, 1, 0, before, nullptr, kind, true);
}

// Run the writes of fn under a recovery point of its own: an APL error puts
// Values and the CellSet mask back as they were and gives its number; 0 when
// fn ran to its end.
template <class F>
int atomically(int32_t n, F fn) {
    ProtectedLocal v, m;
    protpush(&v, si_ref(A(grid_slot(n, GSL_VALUES))));
    protpush(&m, si_ref(A(grid_lineitem(n, GLI_CELLSET))));
    int code = 0;
    if (!guarded(fn)) {
        code = int(guarderror);
        grid_setlineitem(n, GLI_CELLSET, m.pocket);
        m.pocket = 0;
        grid_setslot(n, GSL_VALUES, v.pocket);
        v.pocket = 0;
    }
    protdrop(&m);
    protdrop(&v);
    return code;
}

// The data's block written with its marks.
void writedata(int32_t n, const GridBlock& b, W* data) {
    ProtectedLocal v, m;
    protpush(&v, si_ref(A(dataitem(data, 0))));
    protpush(&m, si_ref(A(dataitem(data, 1))));
    writeblock(n, fromzero(b), &v.pocket, &m.pocket);
    protdrop(&m);
    protdrop(&v);
}

// Check the data and fit the target (one cell grown to the data's shape): 0 or the code.
int fitpaste(int32_t n, W* data, GridBlock* t) {
    int64_t drows, dcols, rows, cols;
    if (int code = grid_checkdata(data, &drows, &dcols)) return code;
    if (grid_singlecell(*t)) {
        t->right = int32_t(std::min<int64_t>(t->left + dcols - 1, INT32_MAX));
        t->bottom = int32_t(std::min<int64_t>(t->top + drows - 1, INT32_MAX));
    }
    grid_shape(n, &rows, &cols);
    return grid_pasteshape(*t, drows, dcols, rows, cols);
}

}  // namespace

// A nested vector of the pockets of n protected locals (the newest n, a[0]
// the first item), which are dropped.  A new reference.
W grid_nested(ProtectedLocal* a, int n) {
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 1, UW(n))));
    for (int i = 0; i < n; i++) {
        itemsof(P(z.pocket))[i] = a[i].pocket;
        a[i].pocket = 0;
    }
    W r = takeref(&z);
    for (int i = 0; i < n; i++) protdrop(&a[i]);
    return r;
}

int grid_rangeskind(const GridBlock* b, int count, int64_t* cols, int64_t* rows) {
    *cols = *rows = 0;
    if (count <= 0 || (count == 1 && grid_singlecell(b[0]))) return GBK_NONE;
    GridBlock first = fromzero(b[0]);
    bool side = true, stacked = true;
    int64_t across = 0, down = 0;
    for (int j = 0; j < count; j++) {
        GridBlock f = fromzero(b[j]);
        side = side && f.top == first.top && heightof(f) == heightof(first);
        stacked = stacked && f.left == first.left && widthof(f) == widthof(first);
        across += widthof(f);
        down += heightof(f);
    }
    if (count == 1 || side) {
        *cols = across;
        *rows = heightof(first);
        return count == 1 ? GBK_ONE : GBK_SIDEBYSIDE;
    }
    if (!stacked) return GBK_NONE;
    *cols = widthof(first);
    *rows = down;
    return GBK_STACKED;
}

int grid_normranges(GridBlock* b, int count) {
    int64_t cols, rows;
    int kind = count > 1 ? grid_rangeskind(b, count, &cols, &rows) : GBK_NONE;
    if (kind != GBK_SIDEBYSIDE && kind != GBK_STACKED) return count;
    auto key = [kind](const GridBlock& x) { return kind == GBK_SIDEBYSIDE ? x.left : x.top; };
    std::stable_sort(b, b + count, [&](const GridBlock& x, const GridBlock& y) { return key(x) < key(y); });
    int kept = 1;
    for (int j = 1; j < count; j++) {
        const GridBlock& p = b[kept - 1];
        if (b[j].left == p.left && b[j].top == p.top && b[j].right == p.right && b[j].bottom == p.bottom) continue;
        b[kept++] = b[j];
    }
    return kept;
}

W grid_rangesarray(W* source, const GridBlock* b, int count, int kind, int64_t cols, int64_t rows) {
    ProtectedLocal z;
    protpush(&z, gather(source, b, count, kind, cols, rows));
    pocketsimplify(&z.pocket);
    return takeref(&z);
}

void grid_charstostrings(W* slot) {
    W* v = P(*slot);
    if (pkind(v) != PK_SIMPLE || !charclass(ptype(v))) return;
    UW count = pocketcount(v);
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, prank(v), count)));
    std::memcpy(pshape(P(z.pocket)), pshape(P(*slot)), prank(P(*slot)) * sizeof(UW));
    std::memset(pdata(P(z.pocket)), 0, count * sizeof(W));
    for (UW i = 0; i < count; i++) {
        uint32_t ch = charat(P(*slot), i);
        W* s = getarray(ET_WCHAR32, 1, 1);
        static_cast<uint32_t*>(pdata(s))[0] = ch;
        squeeze_array(s);
        itemsof(P(z.pocket))[i] = A(s);
    }
    _relpref(slot);
    *slot = takeref(&z);
}

W grid_selectiondata(int32_t n, const GridBlock* b, int count, bool editor) {
    int64_t cols, rows;
    int kind = grid_rangeskind(b, count, &cols, &rows);
    return kind == GBK_NONE ? 0 : blocksdata(n, b, count, kind, cols, rows, editor);
}

W grid_copydata(int32_t n, const GridBlock* b, int count, bool single, bool force) {
    if (W d = grid_selectiondata(n, b, count, true)) return d;
    if (count <= 0) return 0;
    GridBlock f = fromzero(b[0]);
    bool current = grid_stateword(n, GST_CURCOL) == f.left && grid_stateword(n, GST_CURROW) == f.top;
    int32_t start = 0, end = 0;
    if (!force && current && gridclipsvc.editorsel && gridclipsvc.editorsel(n, &start, &end) && (start || end))
        return 0;
    if (!single) return 0;
    ProtectedLocal items[2];
    protpushn(items, 2);
    items[0].pocket = newmatrix(ET_NESTED, 1, 1);
    W v = current && gridclipsvc.editorvalue ? gridclipsvc.editorvalue(n) : 0;
    if (!isref(v)) v = grid_cellvalue(n, f.left, f.top);
    bool set = isref(v);
    // the cell's value is the one item, enclosed unless it is a scalar
    if (!set) v = A(mkstr8("", 0));
    itemsof(P(items[0].pocket))[0] = v;
    pocketsimplify(&items[0].pocket);
    grid_charstostrings(&items[0].pocket);
    items[1].pocket = newmatrix(ET_INT8, 1, 1);
    static_cast<int8_t*>(pdata(P(items[1].pocket)))[0] = set;
    return grid_nested(items, 2);
}

W grid_eventvalue(int32_t n, const GridBlock* b, int count, W* data) {
    bool pairs = count == 1 && !grid_multiselect(n);
    ProtectedLocal items[4];
    protpushn(items, 4);
    for (int corner = 0; corner < 2; corner++) {
        const GridBlock* next = b;
        items[corner].pocket = grid_cornervalue(count, pairs, corner, 0, [&next] { return *next++; });
    }
    for (int i = 0; i < 2; i++)
        items[2 + i].pocket = data && isref(*data) ? si_ref(A(dataitem(data, i))) : newmatrix(ET_INT8, 2, 0);
    return grid_nested(items, 4);
}

bool grid_toclipboard(W* data) {
    if (!gridclipsvc.put) return false;
    ProtectedLocal v, m, empty;
    protpush(&v, si_ref(A(dataitem(data, 0))));
    protpush(&m, si_ref(A(dataitem(data, 1))));
    protpush(&empty);
    UW count = pocketcount(P(v.pocket));
    for (UW k = 0; k < count; k++) {
        if (pock_intat(P(m.pocket), k, 1)) continue;
        // an unset cell is empty after its kind of value
        acc_item(&empty.pocket, P(v.pocket), k);
        W* was = P(empty.pocket);
        bool numeric = pkind(was) == PK_SIMPLE && (typeinfo[ptype(was)].flags & TF_NUMERIC);
        _relpref(&empty.pocket);
        makenested(&v.pocket);
        pocketunshare(&v.pocket);
        W e = numeric ? si_ref(rootarea[RW_ZILDE]) : A(mkstr8("", 0));
        setitem(&v.pocket, k, e);
    }
    bool took = gridclipsvc.put(&v.pocket);
    protdrop(&empty);
    protdrop(&m);
    protdrop(&v);
    return took;
}

W grid_fromclipboard() {
    if (!gridclipsvc.get) return 0;
    ProtectedLocal items[2];
    protpushn(items, 2);
    items[0].pocket = gridclipsvc.get();
    if (!isref(items[0].pocket) || !isarray(P(items[0].pocket)) || prank(P(items[0].pocket)) > 2) {
        protdrop(&items[0]);
        protdrop(&items[1]);
        return 0;
    }
    W* v = P(items[0].pocket);
    if (pkind(v) == PK_SIMPLE && charclass(ptype(v)) && prank(v) > 0) {
        // text is one cell
        W* z = P(newmatrix(ET_NESTED, 1, 1));
        itemsof(z)[0] = items[0].pocket;
        items[0].pocket = A(z);
    } else if (prank(v) < 2) {
        // a scalar or vector is one row
        UW count = pocketcount(v);
        ProtectedLocal s;
        protpush(&s, newmatrix(ptype(v), 1, int64_t(count)));
        writecells(&s.pocket, GridBlock{0, 0, int32_t(count) - 1, 0}, int64_t(count), &items[0].pocket);
        _relpref(&items[0].pocket);
        items[0].pocket = takeref(&s);
    }
    v = P(items[0].pocket);
    UW count = pocketcount(v);
    items[1].pocket = newmatrix(ET_INT8, int64_t(pshape(v)[0]), int64_t(pshape(v)[1]));
    for (UW k = 0; k < count; k++) {
        W* d = P(items[0].pocket);
        bool set = pkind(d) != PK_NESTED || !isref(itemsof(d)[k]) || !isarray(P(itemsof(d)[k])) ||
                   pocketcount(P(itemsof(d)[k])) != 0;
        static_cast<int8_t*>(pdata(P(items[1].pocket)))[k] = set;
    }
    squeeze_array(P(items[1].pocket));
    return grid_nested(items, 2);
}

int grid_checkdata(W* data, int64_t* rows, int64_t* cols) {
    *rows = *cols = 0;
    W* d = data && isref(*data) ? P(*data) : nullptr;
    if (!d || pkind(d) != PK_NESTED) return ERR_DOMAIN;
    if (prank(d) != 1) return ERR_RANK;
    if (pocketcount(d) != 2) return ERR_LENGTH;
    W* v = dataitem(data, 0);
    uint32_t rank = isarray(v) ? prank(v) : 0;
    if (rank > 2) return ERR_RANK;
    *rows = rank == 2 ? int64_t(pshape(v)[0]) : 1;
    *cols = rank == 0 ? 1 : int64_t(pshape(v)[rank - 1]);
    return 0;
}

int grid_pasteshape(const GridBlock& b, int64_t drows, int64_t dcols, int64_t rows, int64_t cols) {
    int64_t h = heightof(b), w = widthof(b);
    if (b.left < 0 || b.top < 0 || b.left >= cols || b.top >= rows || b.left + w > cols || b.top + h > rows)
        return ERR_LENGTH;
    bool fits = (drows == 1 && dcols == 1) || (drows == h && dcols == w) || (dcols == 1 && drows == w) ||
                (drows == 1 && dcols == h);
    return fits ? 0 : int(ERR_LENGTH);
}

bool grid_curinrange(int32_t n, const GridBlock& b) {
    GridBlock f = fromzero(b);
    int32_t c = grid_stateword(n, GST_CURCOL), r = grid_stateword(n, GST_CURROW);
    return c >= f.left && c <= f.right && r >= f.top && r <= f.bottom;
}

void grid_clearrange(int32_t n, const GridBlock& b) {
    GridBlock f = fromzero(b);
    int64_t rows, cols, h = heightof(f), w = widthof(f);
    grid_shape(n, &rows, &cols);
    ProtectedLocal src, vals, none;
    protpush(&src, si_ref(A(grid_slot(n, GSL_VALUES))));
    protpush(&vals, newmatrix(ET_NESTED, h, w));
    protpush(&none);
    for (int64_t r = 0; r < h; r++)
        for (int64_t c = 0; c < w; c++) {
            int32_t type = 0, validifempty = 1;
            bool editor = gridclipsvc.celleditor && gridclipsvc.celleditor(n, f.left + c, f.top + r, &type, &validifempty);
            UW at = UW(r * w + c);
            if (editor && !validifempty) {
                moveitem(&vals.pocket, at, &src.pocket, UW((f.top + r) * cols + f.left + c));
                continue;
            }
            bool text = !editor || type == FT_NONE || type == FT_PASSWORD || type == FT_CHAR;
            W e = text ? A(mkstr8("", 0)) : A(mkint(0));
            setitem(&vals.pocket, at, e);
        }
    none.pocket = A(mkint(0));
    pocketsimplify(&vals.pocket);
    writeblock(n, f, &vals.pocket, &none.pocket);
    protdrop(&none);
    protdrop(&vals);
    protdrop(&src);
    if (grid_curinrange(n, f) && gridclipsvc.showeditor) gridclipsvc.showeditor(n);
    if (gridclipsvc.repaint) gridclipsvc.repaint(n, &f);
}

void grid_writerange(int32_t n, const GridBlock& b, W* data) { writedata(n, b, data); }

int grid_paste(int32_t n, const GridBlock* targets, int count, W* data, bool update, bool undo) {
    if (count <= 0) return 0;
    GridBlock t = targets[0];
    int code = fitpaste(n, data, &t);
    ProtectedLocal before;
    protpush(&before, !code && undo ? grid_rangedata(n, t) : 0);
    if (!code) code = atomically(n, [&] { writedata(n, t, data); });
    if (!code && undo) pushblock(n, t, &before.pocket, EV_GRIDPASTE);
    protdrop(&before);
    if (code) {
        pasteerror(n, code, t, data);
        return code;
    }
    showblock(n, t);
    if (gridclipsvc.changed) gridclipsvc.changed(n, update);
    return 0;
}

int grid_movedata(int32_t n, const GridBlock* sources, int count, GridBlock target, W* data, bool undo) {
    int code = count > 0 ? fitpaste(n, data, &target) : 0;
    ProtectedLocal before[2];
    protpushn(before, 2);
    if (!code && count > 0 && undo) {
        before[0].pocket = grid_rangedata(n, target);
        before[1].pocket = grid_rangedata(n, sources[0]);
    }
    ProtectedLocal d;
    protpush(&d, grid_nested(before, 2));
    if (!code && count > 0) code = atomically(n, [&] {
        for (int j = 0; j < count; j++) grid_clearrange(n, sources[j]);
        writedata(n, target, data);
    });
    if (!code && count > 0 && undo) {
        GridBlock s = fromzero(sources[0]), t = fromzero(target);
        grid_pushundo(n, s.left, s.top, t.left, t.top, &d.pocket, nullptr, EV_GRIDDROPSEL, true);
    }
    protdrop(&d);
    if (code) {
        pasteerror(n, code, target, data);
        return code;
    }
    if (count > 0) showblock(n, target);
    return 0;
}

int grid_deleteranges(int32_t n, const GridBlock* b, int count) {
    for (int j = 0; j < count; j++) {
        ProtectedLocal d;
        protpush(&d, grid_rangedata(n, b[j]));
        pushblock(n, b[j], &d.pocket, EV_GRIDCUT);
        protdrop(&d);
    }
    for (int j = 0; j < count; j++) grid_clearrange(n, b[j]);
    if (gridclipsvc.changed) gridclipsvc.changed(n, true);
    return 1;
}

int grid_copy(int32_t n, const GridBlock* b, int count) {
    ProtectedLocal data, ev;
    protpush(&data, grid_copydata(n, b, count, false, false));
    protpush(&ev);
    bool made = isref(data.pocket);
    if (made) {
        ev.pocket = grid_eventvalue(n, b, count, &data.pocket);
        if (!gui_postevent(EV_GRIDCOPY, n, 0, 0, 0, 0, 0, &ev.pocket)) grid_toclipboard(&data.pocket);
    } else {
        copyerror(n);
    }
    protdrop(&ev);
    protdrop(&data);
    return made;
}

int grid_cut(int32_t n, const GridBlock* b, int count, bool cut) {
    ProtectedLocal data, ev;
    protpush(&data, grid_selectiondata(n, b, count, true));
    protpush(&ev);
    bool made = isref(data.pocket);
    if (cut && !made) {
        copyerror(n);
    } else {
        ev.pocket = grid_eventvalue(n, b, count, &data.pocket);
        if (!gui_postevent(cut ? EV_GRIDCUT : EV_GRIDDELETE, n, 1, 0, 0, 0, 0, &ev.pocket)) {
            if (cut) grid_toclipboard(&data.pocket);
            grid_deleteranges(n, b, count);
        }
    }
    protdrop(&ev);
    protdrop(&data);
    return made;
}

int grid_pastecmd(int32_t n, const GridBlock* b, int count) {
    uint8_t mode = guirec(n)[GRB_INPUTMODE];
    if (mode == IM_INCELL || mode == IM_ALWAYSINCELL || count <= 0) return 0;
    ProtectedLocal data, ev;
    protpush(&data, grid_fromclipboard());
    protpush(&ev);
    bool taken = isref(data.pocket);
    if (taken && count > 1) {
        pasteerror(n, ERR_LENGTH, b[0], &data.pocket);
    } else if (taken) {
        ev.pocket = grid_eventvalue(n, b, count, &data.pocket);
        if (!gui_postevent(EV_GRIDPASTE, n, 0, 0, 0, 0, 0, &ev.pocket)) grid_paste(n, b, count, &data.pocket, true, true);
    }
    protdrop(&ev);
    protdrop(&data);
    return taken;
}

int grid_dropdata(int32_t n, const GridBlock& source, const GridBlock& target, W* data, int32_t shift) {
    return shift == SHIFT_CTRL ? grid_paste(n, &target, 1, data, false, true)
                               : grid_movedata(n, &source, 1, target, data, true);
}

bool grid_clipdefault(int32_t n, const EventDesc* d, W* value, const GridBlock* b, int count) {
    int event = d->event;
    if (event == EV_GRIDPASTEERROR || event == EV_GRIDCOPYERROR) {
        if (gridclipsvc.beep) gridclipsvc.beep();
        return true;
    }
    if (event == EV_GRIDDELETE) return grid_deleteranges(n, b, count);
    if (event == EV_GRIDCUT) {
        ProtectedLocal data;
        protpush(&data, grid_copydata(n, b, count, true, false));
        if (isref(data.pocket)) grid_toclipboard(&data.pocket);
        protdrop(&data);
        return grid_deleteranges(n, b, count);
    }
    if (event != EV_GRIDCOPY && event != EV_GRIDPASTE && event != EV_GRIDDROPSEL) return false;
    ProtectedLocal data;
    protpush(&data, value ? si_ref(*value) : 0);
    W* v = isref(data.pocket) ? P(data.pocket) : nullptr;
    if (event != EV_GRIDDROPSEL && v && pkind(v) == PK_NESTED && prank(v) == 1 && pocketcount(v) == 4) {
        // the cells follow the two corners
        ProtectedLocal items[2];
        protpushn(items, 2);
        for (int i = 0; i < 2; i++) items[i].pocket = si_ref(itemsof(v)[2 + i]);
        W pair = grid_nested(items, 2);
        _relpref(&data.pocket);
        data.pocket = pair;
    } else if (event != EV_GRIDDROPSEL) {
        _relpref(&data.pocket);
    }
    if (event == EV_GRIDCOPY && isref(data.pocket)) grid_toclipboard(&data.pocket);
    if (event == EV_GRIDPASTE && isref(data.pocket)) grid_paste(n, b, count, &data.pocket, true, true);
    if (event == EV_GRIDDROPSEL && isref(data.pocket)) {
        int32_t io = curio();
        GridBlock source = datablock(&data.pocket, d->arg[3] - io, d->arg[2] - io);
        GridBlock target = datablock(&data.pocket, d->arg[1] - io, d->arg[0] - io);
        grid_dropdata(n, source, target, &data.pocket, int32_t(d->extra & 7));
    }
    protdrop(&data);
    return true;
}

int grid_undoblock(int32_t n, W* rec) {
    int kind = int(rec[UR_KIND]);
    int64_t c = rec[UR_COL], r = rec[UR_ROW], c2 = rec[UR_VALUE2], r2 = rec[UR_VALUE3];
    ProtectedLocal d, part;
    protpush(&d, si_ref(rec[UR_DATA1]));
    protpush(&part);
    auto restore = [&](int64_t col, int64_t row) {
        GridBlock b = datablock(&part.pocket, col, row);
        writedata(n, b, &part.pocket);
        showblock(n, b);
        _relpref(&part.pocket);
    };
    if (isref(d.pocket) && kind == EV_GRIDDROPSEL) {
        // a move keeps (target's, source's) cells: the source back first, then the target
        part.pocket = si_ref(A(dataitem(&d.pocket, 1)));
        restore(c, r);
        part.pocket = si_ref(A(dataitem(&d.pocket, 0)));
        restore(c2, r2);
    } else if (isref(d.pocket)) {
        part.pocket = si_ref(d.pocket);
        restore(c, r);
    }
    protdrop(&part);
    protdrop(&d);
    return 1;
}
