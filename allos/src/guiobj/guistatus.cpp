// Status fields of the keyboard's state, and the objects that show hints and tips.
#include "guiobj/guistatus.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/textprop.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/stack.h"

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

bool isfield(int32_t n, int style) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_CLASS] == GC_STATUSFIELD && r[RB_KIND] == GC_STATUSFIELD && r[RB_STYLE] == style;
}

// Item i of an object's PropertyValues (0 when it has none).
W valuesitem(int32_t n, int i) {
    W* o = guiobj_at(n);
    W vals = o && isref(o[GO_STORE]) ? P(o[GO_STORE])[PS_VALUES] : 0;
    return isref(vals) ? itemsof(P(vals))[i] : 0;
}

// Whether object k's full name is the text in slot (n characters), with or
// without its leading "#.".
bool namedas(int32_t k, W* slot, UW n) {
    W full = gui_objnsname(k);
    W *f = P(full), *t = P(*slot);
    UW m = pocketcount(f), skip = m - n;
    bool same = m >= n && (skip == 0 || (skip == 2 && gui_charat(f, 0) == U'#' && gui_charat(f, 1) == U'.'));
    for (UW i = 0; same && i < n; i++) same = gui_charat(f, skip + i) == gui_charat(t, i);
    _relpref(&full);
    return same;
}

}  // namespace

int32_t gui_objectnamed(W v) {
    if (W* ns = gui_nsvalue(v)) return guins_obj(ns);
    W* t = P(v);
    if (pkind(t) != PK_SIMPLE || !(typeinfo[ptype(t)].flags & TF_CHAR)) return 0;
    UW n = pocketcount(t);
    ProtectedLocal name;
    protpush(&name, si_ref(v));
    int32_t found = 0;
    for (int32_t k = 2; k <= int32_t(guiobj_count()) && !found; k++)
        if (guiobj_at(k) && namedas(k, &name.pocket, n)) found = k;
    protdrop(&name);
    return found;
}

void gui_setfieldtext(int32_t n, const char32_t* text) {
    W v = A(mkstr32(text));
    W* o = guiobj_at(n);
    if (!o) {
        _relpref(&v);
        return;
    }
    if (isref(o[GO_SLOT])) _relpref(&o[GO_SLOT]);
    o[GO_SLOT] = v;
}

void gui_walkall(int style, const char32_t* text) {
    if (!guitable()) return;
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++)
        if (isfield(n, style)) gui_setfieldtext(n, text);
}

void gui_walkred(int style, bool red) {
    if (!guitable()) return;
    const uint8_t cell[4] = {uint8_t(red ? 1 : 0), uint8_t(red ? 255 : 0), 0, 0};
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
        if (!isfield(n, style)) continue;
        std::memcpy(guirec(n) + WR_FCOL, cell, 4);
        if (guisvc.follow) guisvc.follow(n, GP_FCOL, nullptr);
    }
}

void gui_fieldsave(int style, GuiFieldTexts* saved) {
    saved->count = 0;
    saved->start[0] = 0;
    if (!guitable()) return;
    for (int32_t n = 2; n <= int32_t(guiobj_count()) && saved->count < FIELDTEXTS; n++) {
        if (!isfield(n, style)) continue;
        W v = guiobj_at(n)[GO_SLOT];
        size_t len = isref(v) ? size_t(pocketcount(P(v))) : 0;
        int32_t k = saved->count;
        size_t at = saved->start[k], need = at + len + 1;
        if (need > saved->cap) {
            size_t cap = std::max(need, 2 * saved->cap);
            void* grown = std::realloc(saved->text, cap * sizeof(char32_t));
            // without the room this field and the ones after are not kept
            if (!grown) return;
            saved->text = static_cast<char32_t*>(grown);
            saved->cap = cap;
        }
        // the value is read after the growth: nothing here allocates on the heap
        v = guiobj_at(n)[GO_SLOT];
        for (size_t i = 0; i < len; i++) saved->text[at + i] = gui_charat(P(v), UW(i));
        saved->text[at + len] = 0;
        saved->object[k] = n;
        saved->start[k + 1] = need;
        saved->count = k + 1;
    }
}

void gui_fieldrestore(int style, const GuiFieldTexts* saved) {
    if (!guitable()) return;
    for (int32_t k = 0; k < saved->count; k++)
        if (isfield(saved->object[k], style)) gui_setfieldtext(saved->object[k], saved->text + saved->start[k]);
}

void gui_fieldforget(GuiFieldTexts* saved) {
    std::free(saved->text);
    *saved = GuiFieldTexts{};
}

void gui_keyfield_all(int style, bool on) {
    switch (style) {
    case ST_CAPSLOCK: gui_walkall(style, on ? U"CAPS" : U""); break;
    case ST_NUMLOCK: gui_walkall(style, on ? U"NUM" : U""); break;
    case ST_SCROLLLOCK: gui_walkall(style, on ? U"SCROLL" : U""); break;
    case ST_INSREP: gui_walkall(style, on ? U"Ins" : U"Rep"); break;
    default: break;
    }
}

namespace {

// The object that item (HintObj or TipObj) of n or of its nearest ancestor
// giving one names: the nearest decides, also when it names nothing.
int32_t nearestnamed(int32_t n, int item) {
    for (int32_t x = n; x; x = guiparent(x)) {
        W v = valuesitem(x, item);
        if (isref(v) && pocketcount(P(v))) return gui_objectnamed(v);
        if (x == 1) break;
    }
    return 0;
}

}  // namespace

int32_t gui_popupobj(int32_t n) {
    W v = valuesitem(n, PVI_POPUP);
    int32_t m = isref(v) && pocketcount(P(v)) ? gui_objectnamed(v) : 0;
    return guirec_class(m) == GC_MENU ? m : 0;
}

int32_t gui_hintobj(int32_t n) { return nearestnamed(n, PVI_HINTOBJ); }

int32_t tipobj_find(int32_t n) {
    int32_t t = nearestnamed(n, PVI_TIPOBJ);
    return guirec_class(t) == GC_TIPFIELD ? t : 0;
}

int32_t gui_settiptext(int32_t n) {
    int32_t t = tipobj_find(n);
    if (!t) return 0;
    W tip = valuesitem(n, PVI_TIP);
    UW len = 0;
    // made before the TipField's address is taken: making it may move it
    W text = A(guitextvector(isref(tip) ? P(tip) : nullptr, &len));
    W* o = guiobj_at(t);
    if (isref(o[GO_SLOT])) _relpref(&o[GO_SLOT]);
    o[GO_SLOT] = text;
    return t;
}

int32_t gui_showhint(int32_t n) {
    int32_t t = gui_hintobj(n);
    if (!guiobj_at(t)) return 0;
    W hint = valuesitem(n, PVI_HINT);
    // made before the object's addresses are taken: making it may move them
    W text = isref(hint) ? si_ref(hint) : A(mkstr8("", 0));
    W* o = guiobj_at(t);
    const uint8_t* r = guirec_of(o);
    if (isref(o[GO_SLOT])) _relpref(&o[GO_SLOT]);
    o[GO_SLOT] = text;
    // a window shows it as its caption
    if (r[RB_KIND] == SK_WINDOW && guisvc.follow) guisvc.follow(t, GP_CAPTION, nullptr);
    return t;
}
