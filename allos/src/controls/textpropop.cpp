// Caption, Text and the selections of controls through the table of text
// operations.
#include "controls/textpropop.h"

#include "controls/richedit.h"
#include "controls/textprop.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/stack.h"

TextOpFn textoptable[NTEXTROWS][6];
TextOpFn seltext_getfn, seltext_setfn, readonly_setfn, cuebanner_setfn;

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// The item counts that a List and a Combo answer.
constexpr uint32_t LB_GETCOUNT_MSG = 0x018B, CB_GETCOUNT_MSG = 0x0146;

// Item i of object n's ObjectState.
W& stateitem(int32_t n, int i) {
    W* values = P(P(guiobj_at(n)[GO_STORE])[PS_VALUES]);
    return itemsof(P(itemsof(values)[PVI_STATE]))[i];
}

bool haswindow(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_KIND] == SK_WINDOW && recget<uint64_t>(r, WR_WINDOW) != 0;
}

bool isedit(int cls) {
    return cls == GC_EDIT || cls == GC_BUTTONEDIT || cls == GC_SPINNER || cls == GC_RICHEDIT;
}
bool iscombo(int cls) { return cls == GC_COMBO || cls == GC_COMBOEX; }
bool isitemlist(int cls) { return cls == GC_LIST || cls == GC_DRAGLIST || iscombo(cls); }

// The items of object n's live control, -1 without one.
int64_t controlcount(int32_t n, int cls) {
    if (!haswindow(n) || !guisvc.ctlsend) return -1;
    return int64_t(guisvc.ctlsend(n, iscombo(cls) ? CB_GETCOUNT_MSG : LB_GETCOUNT_MSG, 0, 0));
}

// What reading routine fn leaves for object n (a new reference), or 0.
W runread(TextOpFn fn, int32_t n, bool* ok) {
    ProtectedLocal out;
    protpush(&out);
    *ok = fn ? fn(n, &out.pocket) : true;
    W v = out.pocket;
    out.pocket = 0;
    protdrop(&out);
    return v;
}

// The read operation op of object n's class, run: its value, or 0.
W readop(int32_t n, int op, bool* ok) {
    int row = textoprow(guirec(n)[RB_CLASS]);
    return runread(row < 0 ? nullptr : textoptable[row][op], n, ok);
}

// A stored selection: the value read from the live control (stored too) when
// there is one, else the one stored (0 for none); new references.
W selection(int32_t n, int item, W read) {
    W& stored = stateitem(n, item);
    if (isref(read)) {
        putword(stored, si_ref(read));
        return read;
    }
    return isref(stored) ? si_ref(stored) : 0;
}

}  // namespace

void putword(W& w, W v) {
    if (isref(w)) _relpref(&w);
    w = v;
}

W textprop_stored(int32_t n, int item) { return stateitem(n, item); }

int textoprow(int cls) {
    switch (cls) {
    case GC_LISTVIEW: return 0;
    case GC_TOOLBUTTON: return 1;
    case GC_SPINNER: return 2;
    case GC_COOLBAND: return 3;
    case GC_BUTTON: return 4;
    case GC_MENU: return 5;
    case GC_PROPERTYPAGE: return 6;
    case GC_TABBUTTON: return 7;
    case GC_ROOT: case GC_FORM: case GC_SESSION: case GC_SUBFORM: case GC_PROPERTYSHEET: return 8;
    case GC_MENUITEM: return 9;
    case GC_LABEL: return 10;
    case GC_GRID: return 11;
    case GC_LIST: case GC_DRAGLIST: return 12;
    case GC_SESSIONSTATUS: return 13;
    case GC_GROUP: return 14;
    case GC_TREEVIEW: return 15;
    case GC_RICHEDIT: return 16;
    case GC_EDIT: case GC_BUTTONEDIT: return 17;
    case GC_COMBO: case GC_COMBOEX: return 18;
    case GC_STATUSFIELD: case GC_TABBTN: return 19;
    case GC_HTMLRENDERER: return 20;
    default: return -1;
    }
}

bool textpropop(int32_t n, int op) {
    const uint8_t* r = guirec_try(n);
    int row = r ? textoprow(r[RB_CLASS]) : -1;
    if (row < 0 || !textoptable[row][op]) return true;
    if (op == TO_GETTEXT || op == TO_GETSEL || op == TO_GETITEMS) {
        bool ok;
        W v = readop(n, op, &ok);
        if (isref(v)) _relpref(&v);
        return ok;
    }
    return textoptable[row][op](n, nullptr);
}

namespace {
// The Style of the object being staged: the one given, else an existing object's own.
int stagedstyle(int32_t n) { return n && !propseen[GP_STYLE] ? guirec(n)[RB_STYLE] : propstage.style; }
}  // namespace

bool textprop_oneline(int32_t n) {
    int cls = propstage.cls;
    return (cls == GC_EDIT && stagedstyle(n) == 6) || iscombo(cls);
}

void textprop_stagecheck(int32_t n) {
    int cls = propstage.cls;
    int style = stagedstyle(n);
    if (propseen[GP_TEXT] && textprop_oneline(n) && propstage.kind != SK_DRAWN)
        if (W t = stage_item(SV_TEXT); isref(t)) guitext_checkarg(P(t), 1, ANYCOUNT);
    if (propseen[GP_SELTEXT])
        // a rich edit control's text has lines whatever its Style
        if (W s = stage_item(SV_SELTEXT); isref(s)) seltextchk(P(s), cls == GC_RICHEDIT ? int(ST_MULTI) : style);
    if (!propseen[GP_SELITEMS]) return;
    W s = stage_item(SV_SELITEMS);
    if (!isref(s)) return;
    if (cls == GC_GRID) return seltextchk(P(s), 5);
    W items = propseen[GP_ITEMS] ? stage_item(SV_ITEMS) : 0;
    int64_t count = n && isitemlist(cls) && !isref(items) ? controlcount(n, cls) : -1;
    selitemschk(P(s), cls, isref(items) ? P(items) : nullptr, count);
}

void text_set(int32_t n, int word, W v) { textword_set(n, word, v, TO_SETTEXT); }

void textword_set(int32_t n, int word, W v, int op) {
    ProtectedLocal old;
    W* o = guiobj_at(n);
    protpush(&old, o[word]);   // the object's reference moves to old
    o[word] = v;
    if (textpropop(n, op)) {
        protdrop(&old);
        return;
    }
    // refused: the old text goes back, to the window as well
    o = guiobj_at(n);
    W refused = o[word];
    o[word] = old.pocket;
    old.pocket = refused;
    textpropop(n, op);
    protdrop(&old);
    APLERR(ERR_LIMIT);
}

void text_sync(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r || r[RB_KIND] != SK_WINDOW) return;
    int cls = r[RB_CLASS];
    if (!isedit(cls) && !iscombo(cls) && cls != GC_SESSION && cls != GC_SESSIONSTATUS && cls != GC_HTMLRENDERER) return;
    bool ok;
    W v = readop(n, TO_GETTEXT, &ok);
    if (isref(v)) putword(guiobj_at(n)[GO_SLOT], v);
}

void textprop_syncall() {
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
        if (!haswindow(n)) continue;
        int cls = guirec(n)[RB_CLASS];
        text_sync(n);
        if (cls == GC_RICHEDIT) richedit_sync(n);
        // the readers store what they read
        W v = 0;
        if ((isedit(cls) && cls != GC_SPINNER) || iscombo(cls)) v = seltext_get(n);
        if (isref(v)) _relpref(&v);
        selitems_sync(n);
    }
}

void textprop_build(int32_t n) {
    static constexpr int moves[][2] = {{SV_SELITEMS, OSI_SELITEMS}, {SV_SELTEXT, OSI_SELTEXT}};
    for (const int* m : moves)
        if (W v = stage_take(m[0]); isref(v)) putword(stateitem(n, m[1]), v);
}

void selitems_set(int32_t n) {
    W v = stage_take(SV_SELITEMS);
    if (!isref(v)) return;
    putword(stateitem(n, OSI_SELITEMS), v);
    textpropop(n, TO_SETSEL);
}

W selitems_get(int32_t n) {
    bool ok;
    W v = haswindow(n) ? readop(n, TO_GETSEL, &ok) : 0;
    return selection(n, OSI_SELITEMS, v);
}

void selitems_sync(int32_t n) {
    int cls = haswindow(n) ? guirec(n)[RB_CLASS] : -1;
    if (!isitemlist(cls) && cls != GC_TREEVIEW && cls != GC_LISTVIEW) return;
    // the reader stores what it reads
    if (W v = selitems_get(n); isref(v)) _relpref(&v);
}

void seltext_set(int32_t n) {
    W v = stage_take(SV_SELTEXT);
    if (!isref(v)) return;
    putword(stateitem(n, OSI_SELTEXT), v);
    if (seltext_setfn && haswindow(n)) seltext_setfn(n, nullptr);
}

W seltext_get(int32_t n) {
    bool ok;
    W v = haswindow(n) && seltext_getfn ? runread(seltext_getfn, n, &ok) : 0;
    return selection(n, OSI_SELTEXT, v);
}

void readonly_set(int32_t n) {
    if (readonly_setfn && haswindow(n)) readonly_setfn(n, nullptr);
}

bool cuebanner_set(int32_t n) { return !cuebanner_setfn || !haswindow(n) || cuebanner_setfn(n, nullptr); }

bool textprop_realized(int32_t n) {
    if (!textpropop(n, TO_SETTEXT) || !textpropop(n, TO_SETITEMS)) return false;
    if (isref(stateitem(n, OSI_SELITEMS))) textpropop(n, TO_SETSEL);
    if (isref(stateitem(n, OSI_SELTEXT)) && seltext_setfn) seltext_setfn(n, nullptr);
    cuebanner_set(n);
    return true;
}
