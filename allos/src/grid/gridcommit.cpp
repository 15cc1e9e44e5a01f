// Committing a Grid cell's edit through CellChange and CellError, the
// pending value, the editors' changed mark and the CellSet marks.
#include "grid/gridcommit.h"

#include "controls/fieldobj.h"
#include "controls/fieldtype.h"
#include "grid/celleditor.h"
#include "grid/celltext.h"
#include "grid/editorvalue.h"
#include "grid/gridclip.h"
#include "grid/gridinsert.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guimethods.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/stack.h"
#include "state/util.h"

GridCommitServices gridcommitsvc;

namespace {

// The state entry that holds the pending value: a root word, so that
// compaction relocates it, and empty between messages.
constexpr int SE_GRIDPENDING = 68;
W& pendingword() { return stateentry(SE_GRIDPENDING); }

bool ischar(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
bool isempty(W v) { return !isref(v) || (isarray(P(v)) && pocketcount(P(v)) == 0); }

void beep() {
    if (gridcommitsvc.beep) gridcommitsvc.beep();
}

// A check box's or radio button's State.
int32_t checkstate(int32_t e) {
    ProtectedLocal v;
    protpush(&v, GetSingleProp(e, GP_STATE));
    int32_t on = isref(v.pocket) && grid_editorstate(P(v.pocket)) != 0;
    protdrop(&v);
    return on;
}

// Whether grid n's current cell holds a number that the grid's FormatString
// formats: its editor then shows it in the Numeric form.
bool numberformatted(int32_t n) {
    W* f = grid_slot(n, GSL_FORMATSTRING);
    if (!f || !isarray(f) || !pocketcount(f)) return false;
    ProtectedLocal v;
    protpush(&v, grid_cellvalue(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW)));
    W* a = isref(v.pocket) ? P(v.pocket) : nullptr;
    bool number = a && isarray(a) && pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_NUMERIC);
    protdrop(&v);
    return number;
}

// The value edit field e of grid n gives (a new reference into *out, or 0)
// and its code: the number a typed field holds, the text of a text field,
// the text as it stands when the field type rejects it.  A number the
// grid's FormatString formats is read in the Numeric form it was shown in
// before the field's own type is tried.
int fieldread(int32_t n, int32_t e, W* out) {
    if (fieldobj_is(e)) {
        FieldSpec s = fieldobj_spec(e);
        int r = 0;
        if (numberformatted(n)) {
            FieldSpec number = s;
            number.fieldtype = FT_NUMERIC;
            if ((r = fieldobj_checkspec(e, &number)) != 0) s = number;
        }
        if (r == 0) r = fieldobj_checkspec(e, &s);
        if (r != 0 && !fieldtexttype(s.fieldtype)) {
            // 2: empty and allowed to be; 3: the complex value the field shows stands
            *out = r == 1 ? A(mknumrec(&s.value)) : r == 3 ? fieldobj_getvalue(e) : 0;
            return GVC_VALID;
        }
        *out = GetSingleProp(e, GP_TEXT);
        return r == 0 ? GVC_INVALID : GVC_VALID;
    }
    *out = GetSingleProp(e, GP_TEXT);
    return GVC_VALID;
}

// CellChange or CellError of grid n for real cell (c, r) with the value in
// the relocated word value (a copy travels): 1 when it was queued.
bool post(int ev, int32_t n, int64_t c, int64_t r, int32_t source, int64_t newc, int64_t newr, W* value) {
    if (ev == EV_CELLERROR && source != n) newc = newr = -1;
    ProtectedLocal v;
    protpush(&v, value && isref(*value) ? si_ref(*value) : 0);
    int queued = gui_postevent(ev, n, source, r, c, newr, newc, &v.pocket);
    protdrop(&v);
    return queued != 0;
}

// The pending value stored in real cell (c, r) with an undo record.
void storepending(int32_t n, int64_t c, int64_t r) {
    ProtectedLocal v;
    protpush(&v, si_ref(pendingword()));
    grid_storecell(n, c, r, &v.pocket, true);
    protdrop(&v);
}

// A refusal: CellError, beeping when nothing handles it.
void refuse(int32_t n, int64_t c, int64_t r, int32_t source, int64_t newc, int64_t newr) {
    if (!post(EV_CELLERROR, n, c, r, source, newc, newr, &pendingword())) beep();
}

}  // namespace

// ---- the pending value ----------------------------------------------------------------------------

W grid_pending() { return isref(pendingword()) ? pendingword() : 0; }

void grid_setpending(W v) {
    W old = pendingword();
    pendingword() = v;
    if (isref(old)) _relpref(&old);
}

W grid_takepending() {
    W v = pendingword();
    pendingword() = 0;
    return v;
}

void grid_droppending() { grid_setpending(0); }

// ---- reading editors --------------------------------------------------------------------------------

int grid_editorvalue(int32_t n, int32_t e) {
    int cls = guirec_class(e);
    const uint8_t* rec = guirec(e);
    bool validifempty = recflags(rec) & GF_VALIDIFEMPTY;
    // a DateTimePicker holds dates: its empty value is numeric
    int32_t type = cls == GC_DATETIMEPICKER ? CT_DATEPICKER : grid_fieldtype(e);
    ProtectedLocal v;
    protpush(&v);
    int code = GVC_VALID;
    switch (cls) {
    case GC_BUTTON:
        if (rec[RB_STYLE] == ST_PUSH) code = GVC_NOTHING;
        else v.pocket = A(mkint(checkstate(e)));
        break;
    case GC_LABEL:
    case GC_COLORPICKER: code = GVC_NOTHING; break;
    // the colour chosen, red, green and blue
    case GC_COLORBUTTON: v.pocket = GetSingleProp(e, GP_CURRENTCOLOR); break;
    case GC_OCXCONTROL:
    case GC_NETCLIENT:
    case GC_NETCONTROL:
        grid_geteditorvalue(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW), &v.pocket);
        break;
    case GC_COMBO:
    case GC_COMBOEX: v.pocket = GetSingleProp(e, GP_TEXT); break;
    case GC_TRACKBAR: v.pocket = GetSingleProp(e, GP_THUMB); break;
    case GC_DATETIMEPICKER:
        v.pocket = gridcommitsvc.datevalue ? gridcommitsvc.datevalue(e) : GetSingleProp(e, GP_DATETIME);
        break;
    default: code = fieldread(n, e, &v.pocket); break;
    }
    if (code == GVC_NOTHING) {
        protdrop(&v);
        return code;
    }
    if (isempty(v.pocket)) {
        if (isref(v.pocket)) _relpref(&v.pocket);
        bool text = type == FT_NONE || type == FT_PASSWORD || type == FT_CHAR;
        grid_setpending(text ? A(mkstr8("", 0)) : si_ref(rootarea[RW_ZILDE]));
        protdrop(&v);
        return validifempty ? GVC_EMPTY : GVC_EMPTYREFUSED;
    }
    if (type == FT_NONE && ischar(P(v.pocket))) {
        W number = A(fieldtextvalue(P(v.pocket)));
        _relpref(&v.pocket);
        v.pocket = number;
    }
    grid_setpending(v.pocket);
    v.pocket = 0;
    protdrop(&v);
    return code;
}

bool grid_editormodified(int32_t e) {
    int cls = guirec_class(e);
    // controls hosted from outside tell no changes: they always count as changed
    if (cls == GC_OCXCONTROL || cls == GC_NETCLIENT || cls == GC_NETCONTROL) return true;
    return (recflags(guirec(e)) & GRF_EDITCHANGED) || (gridcommitsvc.marked && gridcommitsvc.marked(e));
}

void grid_setmodified(int32_t e, int v) {
    uint8_t* r = guirec(e);
    recsetflags(r, v ? recflags(r) | GRF_EDITCHANGED : recflags(r) & ~GRF_EDITCHANGED);
    if (gridcommitsvc.mark) gridcommitsvc.mark(e, v != 0);
    if (v && gridcommitsvc.notify)
        if (int32_t p = guiparent(e); p > 1) gridcommitsvc.notify(p);
}

void grid_readeditor(int32_t n) {
    int32_t e = grid_currenttype(n);
    if (!e || !grid_editormodified(e)) return;
    if (grid_fmtineditor(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW))) return;
    grid_editorvalue(n, e);
}

W grid_editorunsaved(int32_t n) {
    int32_t e = grid_currenttype(n);
    if (!e || !grid_editormodified(e)) return 0;
    if (grid_fmtineditor(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW))) return 0;
    int code = grid_editorvalue(n, e);
    W v = grid_takepending();
    if (code == GVC_VALID || code == GVC_EMPTY) return v;
    if (isref(v)) _relpref(&v);
    return 0;
}

// ---- committing -------------------------------------------------------------------------------------

int grid_commitvalue(int32_t n, int64_t c, int64_t r, int code, int32_t source, int64_t newc, int64_t newr,
                     bool changed) {
    switch (code) {
    case GVC_EMPTYREFUSED:
        refuse(n, c, r, source, newc, newr);
        grid_droppending();
        grid_setcellset(n, c, r, 0, true);
        return 0;
    case GVC_INVALID: refuse(n, c, r, source, newc, newr); return 0;
    case GVC_VALID:
    case GVC_EMPTY:
        if (!changed) return 1;
        if (post(EV_CELLCHANGE, n, c, r, source, newc, newr, &pendingword())) return 1;
        storepending(n, c, r);
        if (code == GVC_EMPTY) {
            grid_droppending();
            grid_setcellset(n, c, r, 0, true);
        }
        return 1;
    default: return 1;
    }
}

int grid_commitedit(int32_t n, int64_t newc, int64_t newr, int32_t source) {
    int64_t c = grid_stateword(n, GST_CURCOL), r = grid_stateword(n, GST_CURROW);
    if (grid_pending()) {
        if (!post(EV_CELLCHANGE, n, c, r, source, newc, newr, &pendingword())) storepending(n, c, r);
        grid_droppending();
        return 1;
    }
    int32_t e = grid_currenttype(n);
    if (!e) return 1;
    bool changed = grid_editormodified(e);
    grid_setmodified(e, 0);
    // an editor the user never touched holds the cell's own value: there is
    // nothing to judge, and an empty cell must not hold the user in it
    if (!changed || grid_fmtineditor(n, c, r)) return 1;
    int code = grid_editorvalue(n, e);
    int done = grid_commitvalue(n, c, r, code, source, newc, newr, changed);
    grid_droppending();
    return done;
}

// ---- CellSet ----------------------------------------------------------------------------------------

W grid_cellset(int32_t n) {
    if (W* m = grid_lineitem(n, GLI_CELLSET)) return si_ref(A(m));
    W* z = getarray(ET_BOOL, 2, 0);
    pshape(z)[0] = pshape(z)[1] = 0;
    return A(z);
}

int grid_iscellset(int32_t n, int64_t c, int64_t r) {
    W* m = grid_lineitem(n, GLI_CELLSET);
    if (!m || prank(m) != 2 || c < 0 || r < 0 || r >= int64_t(pshape(m)[0]) || c >= int64_t(pshape(m)[1])) return 1;
    return pock_intat(m, UW(r * int64_t(pshape(m)[1]) + c), 1) != 0;
}

int grid_setcellset(int32_t n, int64_t c, int64_t r, int v, bool repaint) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    ProtectedLocal mask, value;
    W* m = grid_lineitem(n, GLI_CELLSET);
    protpush(&mask, m ? si_ref(A(m)) : grid_onesmask(cols, rows));
    protpush(&value, A(mkint(v)));
    int done = grid_storeat(&mask.pocket, c, r, &value.pocket);
    protdrop(&value);
    // the reference moves out of the local before the store can allocate
    W keep = done ? mask.pocket : 0;
    if (done) mask.pocket = 0;
    protdrop(&mask);
    if (done) grid_setlineitem(n, GLI_CELLSET, keep);
    if (done && repaint && gridcommitsvc.repaintcell) gridcommitsvc.repaintcell(n, c, r);
    return done;
}

int grid_setcell(int32_t n, int64_t c, int64_t r, W* value, bool record) {
    int done = grid_storecell(n, c, r, value, record);
    // the current cell's editor shows what was stored
    if (done && c == grid_stateword(n, GST_CURCOL) && r == grid_stateword(n, GST_CURROW) && gridclipsvc.showeditor)
        gridclipsvc.showeditor(n);
    return done;
}

// ---- default processing -----------------------------------------------------------------------------

int32_t grid_commitmethod(int32_t n, int32_t ev, int perform, int) {
    int io = curio();
    int64_t r = int64_t(msg_int(2, -1)) - io, c = int64_t(msg_int(3, -1)) - io;
    switch (ev) {
    case EV_CELLCHANGE: {
        // a callback that answered 0 keeps the old value
        if (!perform) return 1;
        ProtectedLocal value;
        protpush(&value, si_ref(msg_item(4)));
        int done = grid_setcell(n, c, r, &value.pocket, true);
        protdrop(&value);
        return done;
    }
    case EV_CELLERROR:
    case EV_BADVALUE:
        if (perform) beep();
        return 1;
    case EV_SETCELLSET: {
        W v = msg_item(4);
        return grid_setcellset(n, c, r, isref(v) ? pock_intat(P(v), 0, 1) : 1, true);
    }
    default: return GUI_NOTMINE;
    }
}
