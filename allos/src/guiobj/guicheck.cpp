// The check marks of objects bound to session actions, and the Session object.
#include "guiobj/guicheck.h"

#include "guiobj/guiclass.h"
#include "guiobj/guievents.h"
#include "guiobj/guinames.h"
#include "guiobj/guiprops.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "tools/sessmenu.h"

namespace {

constexpr int EV_SELECT = 30;
constexpr uint32_t GF_CHECKED = 0x20, GF_STATESHIFT = 16, GF_STATE = 3u << GF_STATESHIFT;

void setflag(int32_t n, uint32_t mask, uint32_t bits, int prop) {
    uint8_t* r = guirec(n);
    recsetflags(r, (recflags(r) & ~mask) | (bits & mask));
    gui_propfollow(n, prop);
}

// A ToolButton's Style is one of its control's words: any but Push checks.
bool styledtoolbutton(int32_t n) {
    W v = GetSingleProp(n, GP_BARSTYLE);
    W* p = P(v);
    static constexpr char push[] = "Push";
    bool plain = pocketcount(p) == 4;
    for (UW i = 0; plain && i < 4; i++) plain = gui_charat(p, i) == char32_t(push[i]);
    _relpref(&v);
    return !plain;
}

}  // namespace

int32_t gui_boundaction(int32_t n) {
    W* o = guiobj_at(n);
    return o ? evlist_sysop(o[GO_EVENTS], EV_SELECT) : 0;
}

int gui_setcheck(int32_t n, int32_t id, int state) {
    if (!id || gui_boundaction(n) != id) return 1;
    const uint8_t* r = guirec(n);
    int cls = r[RB_CLASS];
    if (cls == GC_MENUITEM) setflag(n, GF_CHECKED, state ? GF_CHECKED : 0, GP_CHECKED);
    else if ((cls == GC_BUTTON && r[RB_STYLE] != ST_PUSH) || (cls == GC_TOOLBUTTON && styledtoolbutton(n)))
        setflag(n, GF_STATE, uint32_t(state & 3) << GF_STATESHIFT, GP_STATE);
    return 1;
}

void gui_setcheckall(int32_t id, int state) {
    for (int32_t n = 1; n <= int32_t(guiobj_count()); n++)
        if (guiobj_at(n)) gui_setcheck(n, id, state != 0);
}

void gui_syncheck(int32_t n) {
    int32_t id = gui_boundaction(n);
    if (int s = id ? sessmenu_state(id) : -1; s >= 0) gui_setcheck(n, id, s);
}

int32_t gui_sessionobj() {
    if (!guitable()) return 0;
    return guichild_find(1, [](int32_t k, void*) { return guirec(k)[RB_CLASS] == GC_SESSION ? k : 0; }, nullptr);
}

void gui_dropsession() {
    if (int32_t n = gui_sessionobj()) guiobj_delete(n);
}
