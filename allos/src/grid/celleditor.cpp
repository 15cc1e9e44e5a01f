// The cell editors of a Grid: finding a cell's editor, its owner, what the
// painters take of it, and the setters of the properties that choose it.
#include "grid/celleditor.h"

#include <algorithm>
#include <cmath>

#include "controls/fieldobj.h"
#include "graphics/picture.h"
#include "grid/celltext.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "grid/gridvisit.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guiprops.h"
#include "guiobj/guitable.h"
#include "guiobj/tablinks.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/stack.h"

GridEditorServices grideditsvc;

namespace {

constexpr int JUSTIFY_RIGHT = 2;
constexpr UW CAPTIONCAP = 255;

// The Button whose caption the buffer holds (0: none).
int32_t lastcaption;
char16_t captionbuf[CAPTIONCAP + 1];
UW captionlen;

bool numeric(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_NUMERIC); }

// Item k of the per-cell-type value v: v itself unless it is a nested vector,
// else its item k (item 0 past the end); 0 for none.
W typeitem(W* v, UW k) {
    if (!v) return 0;
    if (pkind(v) != PK_NESTED) return A(v);
    UW count = pocketcount(v);
    if (!count) return 0;
    return static_cast<W*>(pdata(v))[k < count ? k : 0];
}

bool holdsgridtext(int32_t e) {
    int cls = guirec_class(e);
    return (cls == GC_EDIT || cls == GC_LABEL) && (recflags(guirec(e)) & GF_GRIDTEXT);
}

// A slot of grid n takes the value in the relocated word (none: emptied).
void keep(int32_t n, int slot, W* value) {
    bool none = !value || !isref(*value) || (isarray(P(*value)) && !pocketcount(P(*value)));
    W v = none ? 0 : si_ref(*value);
    grid_setslot(n, slot, v);
}

int hidecurrent(int32_t n) { return grideditsvc.showcurrent ? grideditsvc.showcurrent(n, 0) : 0; }
void redraw(int32_t n, int flags) {
    if (grideditsvc.redraw) grideditsvc.redraw(n, flags, true);
}
void place(int32_t n, int focus) {
    if (grideditsvc.place) grideditsvc.place(n, false, focus, true);
}

}  // namespace

int32_t grid_iseditorclass(int32_t e) {
    switch (guirec_class(e)) {
    case GC_BUTTON:
    case GC_EDIT:
    case GC_LABEL:
    case GC_COMBO:
    case GC_TRACKBAR:
    case GC_SPINNER:
    case GC_OCXCONTROL:
    case GC_COLORBUTTON:
    case GC_DATETIMEPICKER:
    case GC_COMBOEX:
    case GC_NETCLIENT:
    case GC_NETCONTROL: return e;
    default: return 0;
    }
}

int32_t grid_inputobject(W item) {
    if (!isref(item)) return 0;
    W* v = P(item);
    if (isarray(v) && numeric(v)) return pocketcount(v) == 1 ? pock_intat(v, 0, 0) : 0;
    return tablink_object(item);
}

int32_t grid_fieldtype(int32_t e) { return fieldobj_is(e) ? recget<int32_t>(guirec(e), FR_FIELDTYPE) : 0; }

bool grid_ischild(int32_t n, int32_t e) { return e && guiparent(e) == n; }

int32_t grid_celltype(int32_t n, int64_t c, int64_t r) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    W* input = grid_slot(n, GSL_INPUT);
    if (!input || c < 0 || r < 0 || c >= cols || r >= rows) return 0;
    UW type = UW(grid_celltypeindex(n, c, r));
    int32_t e = 0;
    if (isarray(input) && numeric(input)) {
        // object numbers: one for every cell type, else by type; taken as they are
        UW k = pocketcount(input);
        e = k == 1 ? pock_intat(input, 0, 0) : type < k ? pock_intat(input, type, 0) : 0;
        if (!guiobj_at(e)) return 0;
    } else {
        W item = typeitem(input, type);
        if (isref(item) && isarray(P(item)) && !pocketcount(P(item))) return 0;
        e = grid_iseditorclass(grid_inputobject(item));
    }
    if (e && !grid_ischild(n, e) && grideditsvc.needwindow)
        grideditsvc.needwindow(n, guirec(e)[RB_KIND] == SK_WINDOW && guirec(e)[WR_JUSTIFY] == JUSTIFY_RIGHT);
    return e;
}

int32_t grid_showinput(int32_t n, int64_t c, int64_t r) {
    W* s = grid_slot(n, GSL_SHOWINPUT);
    if (!s || !isarray(s) || !numeric(s)) return 0;
    UW k = pocketcount(s), type = UW(grid_celltypeindex(n, c, r));
    if (!k) return 0;
    return pock_intat(s, k == 1 ? 0 : type < k ? type : 0, 0);
}

void grid_markgridtext(int32_t e) {
    int cls = guirec_class(e);
    if (cls != GC_EDIT && cls != GC_LABEL) return;
    uint8_t* r = guirec(e);
    recsetflags(r, recflags(r) | GF_GRIDTEXT);
}

int32_t grid_editoractive(int32_t e) {
    int cls = guirec_class(e);
    if (!grid_iseditorclass(e) || cls == GC_LABEL) return 0;
    const uint8_t* r = guirec(e);
    if (!(recflags(r) & GF_ACTIVE)) return 0;
    bool readonly = r[RB_KIND] == SK_WINDOW && (recget<uint32_t>(r, WR_FLAGS2) & gui_flags2bit(GP_READONLY));
    return (cls == GC_BUTTON || cls == GC_EDIT) && readonly ? 0 : e;
}

bool grid_celltakesinput(int32_t n, int64_t c, int64_t r) { return grid_editoractive(grid_celltype(n, c, r)) != 0; }

int32_t grid_currenttype(int32_t n) {
    return grid_celltype(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW));
}

int32_t grid_editorstate(W* v) {
    if (!v || !isarray(v) || !numeric(v) || pocketcount(v) != 1 || ptype(v) == ET_CMPX) return 0;
    double d = pock_realat(v, 0, 0);
    return d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX ? int32_t(d) : 0;
}

int32_t grid_celleditor(int32_t n, int64_t c, int64_t r, int* cls) {
    int32_t e = grid_celltype(n, c, r);
    if (cls) {
        int k = e ? guirec_class(e) : 0;
        bool shown = k == GC_EDIT || k == GC_LABEL || (grid_ischild(n, e) && grid_showinput(n, c, r));
        *cls = shown ? k : 0;
    }
    return e;
}

int32_t grid_iscurrenteditor(int32_t g, int32_t e) {
    return guirec_class(g) == GC_GRID && grid_currenttype(g) == e ? g : 0;
}

int32_t grid_owner(int32_t e) {
    if (guirec_class(e) == GC_GRID) return e;
    if (!grid_iseditorclass(e)) return 0;
    int32_t p = guiparent(e);
    if (guirec_class(p) == GC_GRID) return p;
    for (int32_t g = 1, k = int32_t(guiobj_count()); g <= k; g++)
        if (guiobj_at(g) && grid_iscurrenteditor(g, e)) return g;
    return 0;
}

bool grid_fmtineditor(int32_t n, int64_t c, int64_t r) {
    int32_t e = grid_celltype(n, c, r);
    if (!e || !holdsgridtext(e)) return false;
    W* f = grid_slot(n, GSL_FORMATSTRING);
    W own = fieldobj_is(e) ? fieldobj_formatof(e) : 0;
    return grid_cellfmtstring(f ? A(f) : 0, grid_celltypeindex(n, c, r) + 1, own) != 0;
}

CellTextSource grid_textsource(int32_t n, int32_t e, int64_t c, int64_t r, bool edit) {
    bool field = e && fieldobj_is(e);
    int32_t type = e && guirec_class(e) == GC_DATETIMEPICKER ? CT_DATEPICKER : e ? grid_fieldtype(e) : 0;
    W* f = grid_slot(n, GSL_FORMATSTRING);
    return CellTextSource{1, type, field ? recget<int32_t>(guirec(e), FR_DECIMALS) : 0,
                          grid_celltypeindex(n, c, r) + 1, f ? A(f) : 0, field ? fieldobj_formatof(e) : 0, edit};
}

CellText grid_editortext(int32_t n, int32_t e, int64_t c, int64_t r, W* slot) {
    bool fmt = grid_fmtineditor(n, c, r);
    *slot = grid_cellvalue(n, c, r);
    CellTextSource s = grid_textsource(n, e, c, r, !fmt);
    return grid_celltext(slot, &s);
}

bool grid_selfpainted(int cls) {
    switch (cls) {
    case GC_BUTTON:
    case GC_COMBO:
    case GC_TRACKBAR:
    case GC_SPINNER:
    case GC_OCXCONTROL:
    case GC_COLORBUTTON:
    case GC_DATETIMEPICKER:
    case GC_COMBOEX:
    case GC_NETCONTROL: return true;
    default: return false;
    }
}

bool grid_celltextcolor(int32_t n, int64_t c, int64_t r, uint8_t* cell, int32_t* font) {
    int32_t type = grid_celltypeindex(n, c, r);
    *font = grid_typefont(n, type);
    return grid_colourcell(grid_slot(n, GSL_FCOL), UW(type), cell);
}

int32_t grid_thumbleft(int32_t value, int32_t lo, int32_t hi, int32_t left, int32_t right, int32_t thumb) {
    int32_t room = std::max(right - left - thumb, 0);
    if (hi < lo) std::swap(lo, hi);
    if (hi == lo) return left;
    int64_t v = std::clamp<int64_t>(value, lo, hi);
    return left + int32_t((v - lo) * room / (int64_t(hi) - lo));
}

int32_t grid_typefont(int32_t n, int32_t type) {
    W* f = grid_slot(n, GSL_CELLFONTS);
    if (!f) return 0;
    W item = isarray(f) && pkind(f) != PK_NESTED ? 0 : typeitem(f, UW(type));
    int32_t font = grid_inputobject(item);
    return guirec_class(font) == GC_FONT ? font : 0;
}

int32_t grid_currentfont(int32_t n) {
    return grid_typefont(n, grid_celltypeindex(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW)));
}

bool grid_valuecolour(W* a, uint8_t* cell) {
    cell[0] = 0;
    return a && isarray(a) && pkind(a) == PK_SIMPLE && grid_colourcell(a, 0, cell);
}

bool grid_cellcolour(int32_t n, int64_t c, int64_t r, uint8_t* cell) {
    ProtectedLocal v;
    protpush(&v, grid_cellvalue(n, c, r));
    bool ok = grid_valuecolour(isref(v.pocket) ? P(v.pocket) : nullptr, cell);
    protdrop(&v);
    return ok;
}

void grid_resetcaption() { lastcaption = 0; }

int grid_editorinfo(int32_t n, int64_t c, int64_t r, CellEditorInfo* info, W* v) {
    int cls = 0;
    int32_t e = grid_celleditor(n, c, r, &cls);
    *info = CellEditorInfo{e, cls, 1, 0, 0, 0, 0, nullptr, 0};
    if (!e) return cls;
    const uint8_t* rec = guirec(e);
    info->active = (recflags(rec) & GF_ACTIVE) != 0;
    info->style = rec[RB_STYLE];
    int k = guirec_class(e);
    if (k == GC_BUTTON && info->style != ST_PUSH) {
        // v is read before the caption is: reading it may move v
        info->state = grid_editorstate(v) != 0;
        if (lastcaption != e) {
            ProtectedLocal t;
            protpush(&t, GetSingleProp(e, GP_CAPTION));
            W* a = P(t.pocket);
            bool text = isarray(a) && pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_CHAR);
            captionlen = 0;
            if (text) {
                gui_text16(a, captionbuf);
                while (captionlen < CAPTIONCAP && captionbuf[captionlen]) captionlen++;
            }
            protdrop(&t);
        }
        info->caption = captionbuf;
        info->captionlen = captionlen;
    }
    if (k == GC_BUTTON) {
        // the picture of the state shown (up, or down when checked), else the Picture
        info->picturestyle = picturestyle_of(recget<uint32_t>(guirec(e), WR_FLAGS2));
        int32_t p = btnpix_object(e, info->state + 1);
        int pc = guirec_class(p);
        info->picture = p && (pc == GC_BITMAP || pc == GC_ICON || pc == GC_METAFILE) ? p : objpicture(e);
    } else if (k == GC_TRACKBAR || k == GC_SPINNER) {
        info->state = grid_editorstate(v);
    }
    lastcaption = e;
    return cls;
}

// ---- setters ----------------------------------------------------------------------------------

void grid_setcelltypes(int32_t n, W* value) {
    int focus = hidecurrent(n);
    keep(n, GSL_CELLTYPES, value);
    redraw(n, 8);
    place(n, focus);
}

void grid_setformatstring(int32_t n, W* value) {
    keep(n, GSL_FORMATSTRING, value);
    redraw(n, 8);
}

void grid_setinputprops(int32_t n, W* value) { keep(n, GSL_INPUTPROPERTIES, value); }

void grid_setinput(int32_t n, W* value) {
    hidecurrent(n);
    keep(n, GSL_INPUT, value);
    grid_markgridtext(grid_currenttype(n));
    place(n, 0);
    redraw(n, 15);
}
