// Status fields of the keyboard's state.
#include "guiobj/guistatus.h"

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"

namespace {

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
