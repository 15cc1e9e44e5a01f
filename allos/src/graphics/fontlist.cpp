// TextSize of an object.
#include "graphics/fontlist.h"

#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guimethods.h"
#include "guiobj/guinames.h"
#include "guiobj/guiprops.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

constexpr int32_t EV_CHOOSEFONT = 240, EV_FONTOK = 241, EV_FONTCANCEL = 242;

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// The Font object a value names (a reference or a name), -1 for none.
int32_t fontnamed(W v) {
    int32_t obj = 0;
    if (!isref(v)) return -1;
    if (W* ns = gui_nsvalue(v)) {
        obj = guins_obj(ns);
    } else if (pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & TF_CHAR) && prank(P(v)) <= 1) {
        ProtectedLocal name;
        protpush(&name, si_ref(v));
        int32_t context;
        guiname_find(&name.pocket, &context, &obj);
        protdrop(&name);
    }
    return obj && guirec_class(obj) == GC_FONT ? obj : -1;
}

}  // namespace

W textsize_value(int32_t n, W* slot) {
    W* it = P(*slot);
    if (pocketcount(it) < 2) return gui_intpair(0, 0);
    W* text = P(itemsof(it)[1]);
    if (pkind(text) != PK_SIMPLE || !(typeinfo[ptype(text)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
    if (prank(text) > 2) APLERR(ERR_RANK);
    for (UW d = 0; d < prank(text); d++)
        if (pshape(text)[d] == 0) return gui_intpair(0, 0);
    int32_t font = pocketcount(it) > 2 ? fontnamed(itemsof(P(*slot))[2]) : 0;
    ProtectedLocal lines;
    protpush(&lines, si_ref(itemsof(P(*slot))[1]));
    W size = gui_measuretext(n, &lines.pocket, font);
    protdrop(&lines);
    return size;
}

int32_t choosefont_method(int32_t n, int32_t ev, int perform) {
    if (ev != EV_CHOOSEFONT) return GUI_NOTMINE;
    if (!perform) return 1;
    if (!guisvc.choosefont) APLERR(ERR_NONCE);
    int32_t device = 0;
    if (W d = msg_item(2); isref(d) && pocketcount(P(d))) {
        ProtectedLocal it;
        protpush(&it, si_ref(d));
        device = gui_objofitem(&it.pocket);
        protdrop(&it);
    }
    uint8_t colour[4] = {};
    if (W c = msg_item(7); isref(c) && pocketcount(P(c))) {
        ProtectedLocal it;
        protpush(&it, si_ref(c));
        val_colour(P(it.pocket), colour);
        protdrop(&it);
    }
    W chosen = guisvc.choosefont(n, device, msg_int(3, 0) != 0, msg_int(5, 0) != 0, msg_int(6, 0) != 0, colour);
    gui_methodresult(chosen ? chosen : A(mkint(0)));
    if (guiobj_at(n)) gui_postevent(chosen ? EV_FONTOK : EV_FONTCANCEL, n, 0, 0, 0, 0, 0, nullptr);
    return 1;
}
