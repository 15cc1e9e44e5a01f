// The Grid's methods by number.
#include "grid/gridmethods.h"

#include <algorithm>

#include "grid/gridclip.h"
#include "grid/gridcomments.h"
#include "grid/gridcommit.h"
#include "grid/gridcoords.h"
#include "grid/gridcursor.h"
#include "grid/gridhit.h"
#include "grid/gridinsert.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridresize.h"
#include "grid/gridselect.h"
#include "grid/gridtree.h"
#include "grid/gridvalues.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guimethods.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

constexpr int32_t OMITTED = -2, TITLE = -1;

// Item k as a 0-based line (a value given in ⎕IO), d when absent.
int64_t lineitem(UW k, int32_t d) { return int64_t(msg_int(k, d)) - curio(); }

// Item k held in a protected local (0 when absent).
void holditem(ProtectedLocal* into, UW k) { protpush(into, si_ref(msg_item(k))); }

// A comment's row or column, item k: -1 (a title) and -2 (omitted) as given,
// any other number less ⎕IO, which must leave it 0 or more.
int64_t commentline(UW k) {
    W it = msg_item(k);
    if (!isref(it)) return OMITTED;
    if (pkind(P(it)) != PK_SIMPLE || !(typeinfo[ptype(P(it))].flags & TF_NUMERIC) || pocketcount(P(it)) != 1)
        APLERR(ERR_DOMAIN);
    int32_t v = msg_int(k, OMITTED);
    if (v == TITLE || v == OMITTED) return v;
    if (v - curio() < 0) APLERR(ERR_DOMAIN);
    return v - curio();
}

// The number of title entries of a title slot: a nested vector's items, one for a single title.
int64_t titlecount(int32_t n, int w) {
    W* t = grid_slot(n, w);
    if (!t || !isarray(t)) return 0;
    return pkind(t) == PK_NESTED ? int64_t(pocketcount(t)) : pocketcount(t) ? 1 : 0;
}

// The cell or title a comment method names: false when one of them is
// omitted (only DelComment takes that); DOMAIN ERROR for one outside the
// grid.
bool commentcell(int32_t n, bool omittable, int64_t* col, int64_t* row) {
    *row = commentline(2);
    *col = commentline(3);
    if (*row == OMITTED || *col == OMITTED) {
        if (!omittable) APLERR(ERR_DOMAIN);
        return false;
    }
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    bool ok = *row == TITLE   ? *col >= 0 && *col < std::max(cols, titlecount(n, GSL_COLTITLES))
              : *col == TITLE ? *row < std::max(rows, titlecount(n, GSL_ROWTITLES))
                              : *row < rows && *col < cols;
    if (!ok) APLERR(ERR_DOMAIN);
    return true;
}

int32_t addline(int32_t n, int32_t ev, int fromapl) {
    int64_t pos = int64_t(gui_argint(fromapl, 2, -1, 0)) - curio();
    // an event the grid queued has no title and no colour
    ProtectedLocal title, fcol;
    protpush(&title, fromapl ? si_ref(msg_item(3)) : 0);
    protpush(&fcol, fromapl ? si_ref(msg_item(7)) : 0);
    W* t = isref(title.pocket) ? P(title.pocket) : nullptr;
    if (t && (pkind(t) != PK_SIMPLE || !(typeinfo[ptype(t)].flags & TF_CHAR))) {
        // a title is text; an empty one of any type is none
        if (pocketcount(t)) APLERR(ERR_DOMAIN);
        si_drop(&title.pocket);
    }
    LineArgs args{isref(title.pocket) ? &title.pocket : nullptr, 0, isref(fcol.pocket) ? &fcol.pocket : nullptr,
                  fromapl ? msg_int(6, 0) : 0, fromapl ? msg_int(8, 0) : 0};
    int64_t at = 0;
    int done = grid_insdel(n, pos, -1, true, &args, ev, 0, fromapl ? msg_int(5, 1) != 0 : true, &at);
    protdrop(&fcol);
    protdrop(&title);
    return done;
}

int32_t comments(int32_t n, int32_t ev) {
    int64_t col, row;
    bool given = commentcell(n, ev == EV_DELCOMMENT, &col, &row);
    switch (ev) {
    case EV_ADDCOMMENT: {
        ProtectedLocal text;
        holditem(&text, 4);
        grid_addcomment(n, col, row, msg_int(6, -1), msg_int(5, -1), isref(text.pocket) ? &text.pocket : nullptr);
        protdrop(&text);
        if (gridnotes.mark) gridnotes.mark(n, col, row);
        return 1;
    }
    case EV_DELCOMMENT:
        if (given) grid_delcomment(n, col, row);
        else if (row == OMITTED && col == OMITTED) grid_delallcomments(n);
        return 1;
    default: {
        W z = 0;
        bool found = grid_getcomment(n, col, row, &z);
        gui_methodresult(z);
        return found;
    }
    }
}

// A note's method or event: from APL code its message's cell (checked as the
// other comment methods check it), else the cell the grid posted it for,
// in its first two arguments (row, column).
bool notecell(int32_t n, int32_t ev, int fromapl, int64_t* col, int64_t* row) {
    if (fromapl) return commentcell(n, ev == EV_HIDECOMMENT, col, row);
    const EventDesc* d = evrec_desc(P(qdq_curframe()));
    *row = d->arg[0];
    *col = d->arg[1];
    return true;
}

int32_t notes(int32_t n, int32_t ev, int perform, int fromapl) {
    int64_t col, row;
    bool given = notecell(n, ev, fromapl, &col, &row);
    if (!perform) {
        // a refused HideComment of a note the pointer left: the note stays
        if (ev == EV_HIDECOMMENT && !fromapl && gridnotes.stay) gridnotes.stay(n, col, row);
        return 1;
    }
    switch (ev) {
    case EV_SHOWCOMMENT: {
        ProtectedLocal text;
        protpush(&text, si_ref(fromapl ? msg_item(4) : P(qdq_curframe())[QE_VALUE]));
        int32_t h = gui_argint(fromapl, 5, -1, 2), w = gui_argint(fromapl, 6, -1, 3);
        bool transient = fromapl ? msg_int(7, 0) != 0 : evrec_desc(P(qdq_curframe()))->extra != 0;
        grid_showcomment(n, col, row, transient, w, h, &text.pocket);
        protdrop(&text);
        return 1;
    }
    case EV_HIDECOMMENT:
        if (given) grid_hidecomment(n, col, row);
        else if (row == OMITTED && col == OMITTED) grid_hideallcomments(n);
        return 1;
    default:
        // the default processing of a click raises the note
        if (comment_find(n, col, row) && gridnotes.raise) gridnotes.raise(n, col, row, true);
        return 1;
    }
}

int32_t lock(int32_t n, bool cols) {
    ProtectedLocal list;
    holditem(&list, 2);
    W table = 0;
    bool given = grid_lock(n, cols, msg_int(3, 1) != 0, &list.pocket, &table);
    protdrop(&list);
    if (!given) APLERR(ERR_DOMAIN);
    gui_methodresult(table);
    return 1;
}

int32_t rowchange(int32_t n, bool cols) {
    ProtectedLocal values;
    holditem(&values, 3);
    if (!isref(values.pocket)) values.pocket = si_ref(rootarea[RW_ZILDE]);
    int done = grid_rowchange(n, lineitem(2, -1), cols, &values.pocket);
    protdrop(&values);
    return done;
}

// The current cell and the top-left cell of a state word pair kept within lines.
void restoreword(int32_t n, int word, W v, int64_t lines) {
    grid_setstateword(n, word, int32_t(std::clamp<int64_t>(int64_t(int32_t(v)), 0, std::max<int64_t>(lines - 1, 0))));
}

}  // namespace

int grid_undo(int32_t n, int32_t count) {
    int all = 1;
    for (int32_t k = 0; k < count; k++) {
        W* s = grid_state(n);
        if (!s || !isref(s[GST_UNDO])) {
            all = 0;
            continue;
        }
        ProtectedLocal rec;
        protpush(&rec, si_ref(s[GST_UNDO]));
        bool keepsel = false;
        grid_undoone(n, P(rec.pocket), &keepsel);
        int64_t rows, cols;
        grid_shape(n, &rows, &cols);
        W* r = P(rec.pocket);
        const W was[4] = {r[UR_CURCOL], r[UR_CURROW], r[UR_LEFTCOL], r[UR_TOPROW]};
        restoreword(n, GST_CURCOL, was[0], cols);
        restoreword(n, GST_CURROW, was[1], rows);
        restoreword(n, GST_LEFTCOL, was[2], cols);
        restoreword(n, GST_TOPROW, was[3], rows);
        // the record leaves the list when it still heads it
        s = grid_state(n);
        if (s && s[GST_UNDO] == rec.pocket) {
            W head = s[GST_UNDO];
            s[GST_UNDO] = P(head)[UR_NEXT];
            P(head)[UR_NEXT] = 0;
            _relpref(&head);
        }
        protdrop(&rec);
    }
    return all;
}

namespace {

// SetRowSize, SetColSize: index, size (in the grid's units from APL, in
// pixels as the grid queued it) and user flag; -3 and -2 auto-fit (-3
// with the title), -1 or more set the size (-1 the default).
int32_t setsize(int32_t n, int32_t ev, int fromapl) {
    bool cols = ev == EV_SETCOLSIZE;
    int64_t index;
    double size;
    bool user = true;
    if (fromapl) {
        index = lineitem(2, -1);
        W it = msg_item(3);
        size = isref(it) ? pock_realat(P(it), 0, -1) : -1;
        if (size > 0) size = grid_unitstopixels(n, size, cols);
        user = msg_int(4, 1) != 0;
    } else {
        const EventDesc* d = evrec_desc(P(qdq_curframe()));
        index = d->arg[0] < 0 ? d->arg[0] : d->arg[0] - curio();
        size = double(d->arg[1]);
    }
    if (size == -3 || size == -2) return grid_autofit(n, index, cols, size == -3, user);
    if (size >= -1) return grid_setsize(n, index, cols, int32_t(std::min(size, double(INT32_MAX))), user);
    return 0;
}

// The blocks whose corners (row column pairs in origin 0: one pair each, or
// a matrix of pairs) lead the clipboard event value in the relocated word
// v, in malloc'd memory the caller frees; null when it holds none.
GridBlock* eventblocks(W* v, int* count) {
    *count = 0;
    if (!isref(*v) || pkind(P(*v)) != PK_NESTED || pocketcount(P(*v)) < 2) return nullptr;
    W* items = static_cast<W*>(pdata(P(*v)));
    W* tl = P(items[0]);
    W* br = P(items[1]);
    UW k = pocketcount(tl) / 2;
    if (k == 0 || pocketcount(tl) != 2 * k || pocketcount(br) != 2 * k) return nullptr;
    auto* b = static_cast<GridBlock*>(std::malloc(sizeof(GridBlock) * k));
    if (!b) return nullptr;
    for (UW i = 0; i < k; i++)
        b[i] = GridBlock{pock_intat(tl, 2 * i + 1, 0), pock_intat(tl, 2 * i, 0), pock_intat(br, 2 * i + 1, 0),
                         pock_intat(br, 2 * i, 0)};
    *count = int(k);
    return b;
}

// The clipboard events' default after a callback let the grid's own event
// go on (on the event's blocks, with its cells), and the methods of the
// same names (on the ranges items 2 and 3 give, else the selection; GridCopy
// and GridPaste take their cells as the keys would: from the ranges, from
// the clipboard).
int32_t clipevent(int32_t n, int32_t ev, int fromapl) {
    ProtectedLocal value, data, start, end;
    protpush(&value);
    protpush(&data);
    protpush(&start, fromapl ? si_ref(msg_item(2)) : 0);
    protpush(&end, fromapl ? si_ref(msg_item(3)) : 0);
    int count = 0;
    GridBlock* b = nullptr;
    EventDesc d{};
    if (fromapl) {
        SelectionRecord* list = grid_selfromspec(n, isref(start.pocket) ? &start.pocket : nullptr,
                                                 isref(end.pocket) ? &end.pocket : nullptr);
        b = grid_blocksof(list, &count);
        selfree(list);
        d.event = ev;
        if (ev == EV_GRIDCOPY) data.pocket = grid_copydata(n, b, count, false, false);
        if (ev == EV_GRIDPASTE) data.pocket = grid_fromclipboard();
        if (isref(data.pocket)) value.pocket = grid_eventvalue(n, b, count, &data.pocket);
    } else {
        W* rec = P(qdq_curframe());
        d = *evrec_desc(rec);
        value.pocket = si_ref(rec[QE_VALUE]);
        b = eventblocks(&value.pocket, &count);
        if (!b) b = grid_selblocks(n, &count);
    }
    int32_t done = b && grid_clipdefault(n, &d, isref(value.pocket) ? &value.pocket : nullptr, b, count);
    std::free(b);
    protdrop(&end);
    protdrop(&start);
    protdrop(&data);
    protdrop(&value);
    return done;
}

// CellDown, CellUp, CellDblClick: the mouse default on the event's cell
// (from APL: row and column in items 6 and 7, button and shift state in
// items 4 and 5).
int32_t mousedefault(int32_t n, int32_t ev, int fromapl) {
    uint32_t msg = ev == EV_CELLDOWN ? GMM_LDOWN : ev == EV_CELLUP ? GMM_LUP : GMM_LDBLCLK, keys = 0;
    int64_t c, r;
    if (fromapl) {
        if (msg_int(4, 1) != 1) msg = 0;
        int32_t shift = msg_int(5, 0);
        keys = (shift & 1 ? GMK_SHIFT : 0) | (shift & 2 ? GMK_CONTROL : 0) | (shift & 4 ? GMK_ALT : 0);
        r = lineitem(6, -1);
        c = lineitem(7, -1);
    } else {
        const EventDesc* d = evrec_desc(P(qdq_curframe()));
        msg = uint32_t(d->arg[0] & 0xFFFF);
        keys = uint32_t(d->extra);
        r = int32_t(uint64_t(d->arg[3]) >> 32);
        c = int32_t(uint64_t(d->arg[3]) & 0xFFFFFFFF);
    }
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    return grid_mousepress(n, msg, keys, c >= 0 && r >= 0 && c < cols && r < rows, c, r);
}

// A 2-element float vector.
W floatpair(double a, double b) {
    W* z = getarray(ET_FLOAT, 1, 2);
    static_cast<double*>(pdata(z))[0] = a;
    static_cast<double*>(pdata(z))[1] = b;
    return A(z);
}

// CellFromPoint: the cell under point (y, x) in the grid's units, also
// beyond the cells in view, as row and column (a title part negative).
int32_t cellfrompoint(int32_t n) {
    W y = msg_item(2), x = msg_item(3);
    double uy = isref(y) ? pock_realat(P(y), 0, 0) : 0, ux = isref(x) ? pock_realat(P(x), 0, 0) : 0;
    int32_t py = grid_unitstopixels(n, uy, false), px = grid_unitstopixels(n, ux, true);
    int64_t c, r;
    grid_cellnearpoint(n, px, py, &c, &r);
    int io = curio();
    gui_methodresult(floatpair(double(r >= 0 ? r + io : r), double(c >= 0 ? c + io : c)));
    return 1;
}

// GetCellRect: (y x) (height width) of a cell in the grid's units; ¯1 for
// a cell with no rectangle.
int32_t getcellrect(int32_t n) {
    int64_t r = lineitem(2, -1), c = lineitem(3, -1);
    if (r >= 0) grid_todisplay(n, &r, false);
    if (c >= 0) grid_todisplay(n, &c, true);
    PixRect p;
    if (!grid_cellrect(n, c, r, &p)) {
        gui_methodresult(A(mkint(-1)));
        return 1;
    }
    PixRect all;
    grid_cellsrect(n, &all);
    ProtectedLocal items[2];
    protpushn(items, 2);
    items[0].pocket = floatpair(grid_pixelstounits(n, p.top - all.top, false), grid_pixelstounits(n, p.left - all.left, true));
    items[1].pocket = floatpair(grid_pixelstounits(n, p.bottom - p.top, false), grid_pixelstounits(n, p.right - p.left, true));
    gui_methodresult(grid_nested(items, 2));
    return 1;
}

}  // namespace

int32_t grid_method(int32_t n, int32_t ev, int perform, int fromapl) {
    if (guirec_class(n) != GC_GRID) return GUI_NOTMINE;
    switch (ev) {
    case EV_ADDROW:
    case EV_ADDCOL: return perform ? addline(n, ev, fromapl) : 1;
    case EV_DELROW:
    case EV_DELCOL: {
        if (!perform) return 1;
        int64_t at = 0;
        LineArgs none{nullptr, 0, nullptr, 0, 0};
        return grid_insdel(n, lineitem(2, -1), -1, true, &none, ev, 0, fromapl ? msg_int(3, 1) != 0 : true, &at);
    }
    case EV_SETCELLTYPE: return grid_setcelltype(n, lineitem(3, -1), lineitem(2, -1), msg_int(4, 0));
    case EV_ROWCHANGE:
    case EV_COLCHANGE: return rowchange(n, ev == EV_COLCHANGE);
    case EV_UNDO: return grid_undo(n, msg_int(2, 1));
    case EV_DUPLICATEROW:
    case EV_DUPLICATECOL:
        return grid_duplicate(n, lineitem(2, -1), lineitem(3, -1), ev == EV_DUPLICATEROW, msg_int(4, 1) != 0,
                              msg_int(5, 1) != 0, msg_int(6, 1) != 0);
    case EV_ADDCOMMENT:
    case EV_DELCOMMENT:
    case EV_GETCOMMENT: return comments(n, ev);
    case EV_SHOWCOMMENT:
    case EV_HIDECOMMENT:
    case EV_CLICKCOMMENT: return notes(n, ev, perform, fromapl);
    case EV_LOCKROWS:
    case EV_LOCKCOLS: return lock(n, ev == EV_LOCKCOLS);
    case EV_SETROWSIZE:
    case EV_SETCOLSIZE: return perform ? setsize(n, ev, fromapl) : 1;
    case EV_GRIDCUT:
    case EV_GRIDCOPY:
    case EV_GRIDPASTE:
    case EV_GRIDDELETE:
    case EV_GRIDPASTEERROR:
    case EV_GRIDDROPSEL:
    case EV_GRIDCOPYERROR: return perform ? clipevent(n, ev, fromapl) : 1;
    case EV_CELLDOWN:
    case EV_CELLUP:
    case EV_CELLDBLCLICK: return perform ? mousedefault(n, ev, fromapl) : 1;
    case EV_EXPANDING:
    case EV_RETRACTING:
        // the message's row is in ⎕IO, the grid's own event's argument from 0
        if (perform) grid_expandrow(n, ev == EV_EXPANDING, fromapl ? lineitem(2, -1) : int64_t(gui_argint(0, 2, -1, 0)));
        return 1;
    case EV_ROWSETVISIBLEDEPTH: return grid_setvisibledepth(n, msg_int(2, -1));
    case EV_COLSORTED: return grid_setsortstate(n, lineitem(2, -1), msg_int(3, -2));
    case EV_CELLFROMPOINT: return cellfrompoint(n);
    case EV_GETCELLRECT: return getcellrect(n);
    default: {
        int32_t done = grid_commitmethod(n, ev, perform, fromapl);
        return done != GUI_NOTMINE ? done : grid_cursormethod(n, ev, perform, fromapl);
    }
    }
}
