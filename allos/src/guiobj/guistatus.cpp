// Status fields of the keyboard's state, and hint targets.
#include "guiobj/guistatus.h"

#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/stack.h"

void (*gui_fieldrefresh)(int32_t n);

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

bool isfield(int32_t n, int style) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_CLASS] == GC_STATUSFIELD && r[RB_KIND] == GC_STATUSFIELD && r[RB_STYLE] == style;
}

}  // namespace

void gui_setfieldtext(int32_t n, const char32_t* text) {
    W v = A(mkstr32(text));
    W* o = guiobj_at(n);
    if (!o) {
        _relpref(&v);
        return;
    }
    if (isref(o[GO_SLOT])) _relpref(&o[GO_SLOT]);
    o[GO_SLOT] = v;
    if (gui_fieldrefresh) gui_fieldrefresh(n);
}

void gui_walkall(int style, const char32_t* text) {
    if (!guitable()) return;
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++)
        if (isfield(n, style)) gui_setfieldtext(n, text);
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

int32_t gui_hintobj(int32_t n) {
    for (int32_t x = n; x; x = guiparent(x)) {
        W* o = guiobj_at(x);
        W vals = isref(o[GO_STORE]) ? P(o[GO_STORE])[PS_VALUES] : 0;
        W h = isref(vals) ? itemsof(P(vals))[PVI_HINTOBJ] : 0;
        if (isref(h) && pocketcount(P(h)) && !gui_nsvalue(h)) {
            ProtectedLocal name;
            protpush(&name, si_ref(h));
            int32_t ctx, obj;
            guiname_find(&name.pocket, &ctx, &obj);
            protdrop(&name);
            if (obj) return obj;
        }
        if (x == 1) break;
    }
    return 0;
}
