// The Grid's methods by number.
#include "grid/gridmethods.h"

#include <algorithm>

#include "grid/gridcomments.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridinsert.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guimethods.h"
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
    case EV_LOCKROWS:
    case EV_LOCKCOLS: return lock(n, ev == EV_LOCKCOLS);
    default: {
        int32_t done = grid_commitmethod(n, ev, perform, fromapl);
        return done != GUI_NOTMINE ? done : grid_cursormethod(n, ev, perform, fromapl);
    }
    }
}
