// The registry of ActiveX class objects in item 3 of the object table.
#include "guiobj/guireg.h"

#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "state/guard.h"
#include "state/stack.h"

namespace {

constexpr UW FIRSTSLOTS = 15, MORESLOTS = 10, MOSTSLOTS = 255;

W* items(W* v) { return static_cast<W*>(pdata(v)); }

W* registered() {
    W* t = guitable();
    W v = t ? items(t)[GT_OCXCLASSES] : 0;
    return isref(v) ? P(v) : nullptr;
}

// The slot that holds object o, or 0.
int slotof(W* reg, W* o) {
    for (UW i = 0, n = pocketcount(reg); i < n; i++)
        if (items(reg)[i] == A(o)) return int(i + 1);
    return 0;
}

}  // namespace

int guireg_add(int32_t n) {
    guitable_ensure();
    if (!registered()) {
        W v = A(getarray(ET_NESTED, 1, FIRSTSLOTS));
        items(guitable())[GT_OCXCLASSES] = v;
    }
    for (;;) {
        W* reg = registered();
        W* o = guiobj_at(n);
        if (int s = slotof(reg, o)) return s;
        UW len = pocketcount(reg);
        for (UW i = 0; i < len; i++)
            if (!isref(items(reg)[i])) {
                items(reg)[i] = si_ref(A(o));
                return int(i + 1);
            }
        if (len >= MOSTSLOTS) return 0;
        // grown in a relocated word: the table may move meanwhile
        ProtectedLocal v;
        protpush(&v, items(guitable())[GT_OCXCLASSES]);
        items(guitable())[GT_OCXCLASSES] = 0;
        growvector(&v.pocket, MORESLOTS);
        items(guitable())[GT_OCXCLASSES] = v.pocket;
        v.pocket = 0;
        protdrop(&v);
    }
}

int guireg_find(W* value, int* code) {
    *code = 0;
    int32_t n = 0;
    if (W* ns = gui_nsvalue(*value)) {
        n = guins_obj(ns);
    } else if (!guarded([&] {
                   int32_t ctx;
                   guiname_find(value, &ctx, &n);
               })) {
        return 0;
    }
    uint8_t* r = guirec_try(n);
    W* reg = registered();
    if (!r || !reg || (r[RB_KIND] != GC_OCXCLASS && r[RB_CLASS] != GC_CLASS)) return 0;
    *code = r[RB_KIND] == GC_OCXCLASS ? GC_OCXCONTROL : GC_VBXCONTROL;
    return slotof(reg, guiobj_at(n));
}

int32_t ocx_classof(int slot) {
    W* reg = registered();
    if (!reg || slot < 1 || UW(slot) > pocketcount(reg)) return 0;
    W o = items(reg)[slot - 1];
    return guilink_number(o);
}

int32_t ocx_classof_any(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!r) return 0;
    switch (r[RB_KIND]) {
    case GC_OCXCLASS: case GC_OLECLIENT: return n;
    case GC_OCXCONTROL: return ocx_classof(r[RB_OCXCLASSSLOT]);
    case GC_VBXCONTROL: return ocx_classof(recget<int32_t>(r, RB_VBXCLASSSLOT));
    default: return 0;
    }
}
