// A Grid cell's value carried into and out of its editor object.
#include "grid/editorvalue.h"

#include "bridge/netbridge.h"
#include "grid/celleditor.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "grid/gridvisit.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiquad.h"
#include "guiobj/guitable.h"
#include "memory/acc.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "ole/comhost.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/space.h"
#include "state/stack.h"

namespace {

bool isnet(int cls) { return cls == GC_NETCLIENT || cls == GC_NETCONTROL; }

// Editor e's namespace made current for fn, the one before restored after
// (an error cuts the bracket back itself).
template <class F>
void ineditorns(int32_t e, F fn) {
    nspush();
    if (W* own = gui_nsvalue(guiobj_at(e)[GO_NS])) nssetcur(own);
    fn();
    nspop();
}

// The property of editor e that the character vector name names, -1 for none.
int propnamed(int32_t e, W* name, int mask) {
    const uint8_t* r = guirec(e);
    return guiprop_resolve(name, recpropclass(r), r[RB_KIND], mask, false);
}

// Cell (c, r)'s InputProperties item, a new reference: item k of the cell's
// type k (item 0 past the end, as Input's); 0 when there is none or it is empty.
W propsitem(int32_t n, int64_t c, int64_t r) {
    UW type = UW(grid_celltypeindex(n, c, r));
    W* props = grid_slot(n, GSL_INPUTPROPERTIES);
    if (!props || !isarray(props) || pkind(props) != PK_NESTED) return 0;
    UW k = pocketcount(props);
    if (!k) return 0;
    W item = static_cast<const W*>(pdata(props))[type < k ? type : 0];
    if (!isref(item) || (isarray(P(item)) && !pocketcount(P(item)))) return 0;
    return si_ref(item);
}

bool onename(W item) { return pkind(P(item)) != PK_NESTED; }

// Name j of a list of names (an item of InputProperties), a new reference.
W nameat(W* list, UW j) { return si_ref(static_cast<const W*>(pdata(list))[j]); }

}  // namespace

void grid_seteditorprop(int32_t e, W* name, W* value) {
    if (propnamed(e, P(*name), PV_SET) < 0) return;
    ProtectedLocal list;
    protpush(&list, itemvector(1, [&](UW) { return itemvector(2, [&](UW i) { return si_ref(i ? *value : *name); }); }));
    ineditorns(e, [&] { gui_setprops(e, &list.pocket); });
    protdrop(&list);
}

W grid_geteditorprop(int32_t e, W* name) {
    int prop = propnamed(e, P(*name), PV_GET);
    if (prop < 0) APLERR(ERR_VALUE);
    ProtectedLocal v;
    protpush(&v);
    ineditorns(e, [&] {
        const uint8_t* r = guirec(e);
        guiprop_check(e, prop, recpropclass(r), r[RB_KIND]);
        v.pocket = GetSingleProp(e, prop);
    });
    if (!isref(v.pocket)) APLERR(ERR_VALUE);
    W out = v.pocket;
    v.pocket = 0;
    protdrop(&v);
    return out;
}

int grid_seteditorvalue(int32_t n, int64_t c, int64_t r, W* value) {
    int32_t e = grid_celltype(n, c, r);
    if (!e || !value || !isref(*value)) return 1;
    ProtectedLocal item, name, part;
    protpush(&item, propsitem(n, c, r));
    protpush(&name);
    protpush(&part);
    if (!item.pocket) {
        int cls = guirec_class(e);
        if (cls == GC_OCXCONTROL) ocx_setvalue(e, value);
        else if (isnet(cls)) net_setvalue(e, value);
    } else if (onename(item.pocket)) {
        grid_seteditorprop(e, &item.pocket, value);
    } else {
        // a value that is no array is one item
        UW items = isarray(P(*value)) ? pocketcount(P(*value)) : 1;
        for (UW j = 0, m = pocketcount(P(item.pocket)); j < m && j < items; j++) {
            slotrelease(&name.pocket);
            slotrelease(&part.pocket);
            name.pocket = nameat(P(item.pocket), j);
            if (isarray(P(*value))) acc_item(&part.pocket, P(*value), j);
            else part.pocket = si_ref(*value);
            grid_seteditorprop(e, &name.pocket, &part.pocket);
        }
    }
    protdrop(&part);
    protdrop(&name);
    protdrop(&item);
    return 1;
}

void grid_geteditorvalue(int32_t n, int64_t c, int64_t r, W* out) {
    int32_t e = grid_celltype(n, c, r);
    if (!e) return;
    ProtectedLocal item;
    protpush(&item, propsitem(n, c, r));
    if (!item.pocket) {
        int cls = guirec_class(e);
        *out = cls == GC_OCXCONTROL ? ocx_getvalue(e) : isnet(cls) ? net_getvalue(e) : 0;
    } else if (onename(item.pocket)) {
        *out = grid_geteditorprop(e, &item.pocket);
    } else {
        *out = itemvector(pocketcount(P(item.pocket)), [&](UW j) {
            ProtectedLocal name;
            protpush(&name, nameat(P(item.pocket), j));
            W v = grid_geteditorprop(e, &name.pocket);
            protdrop(&name);
            return v;
        });
        pocketsimplify(out);
    }
    protdrop(&item);
}

int grid_painteditorimage(int32_t n, int32_t e, int64_t c, int64_t r, void* dc, const PixRect* rect) {
    ProtectedLocal saved, cell;
    protpush(&saved);
    protpush(&cell, grid_cellvalue(n, c, r));
    bool kept = guarded([&] { grid_geteditorvalue(n, c, r, &saved.pocket); });
    guarded([&] {
        grid_seteditorvalue(n, c, r, &cell.pocket);
        ocx_drawimage(e, dc, rect);
    });
    if (kept) guarded([&] { grid_seteditorvalue(n, c, r, &saved.pocket); });
    protdrop(&cell);
    protdrop(&saved);
    return 1;
}

bool grid_placehosted(int32_t n, int32_t e, int64_t c, int64_t r, const PixRect* rect, bool child) {
    int cls = guirec_class(e);
    if (cls != GC_OCXCONTROL && !isnet(cls)) return false;
    ProtectedLocal v;
    protpush(&v, grid_cellvalue(n, c, r));
    grid_seteditorvalue(n, c, r, &v.pocket);
    protdrop(&v);
    if (!child || !ocx_hosted(e)) return false;
    mousetrack_count++;
    ocx_tellusermode();
    // the counter comes down and UserMode is told again before an error of the host goes on
    bool placed = guarded([&] { ocxsetrect(e, rect, true); });
    mousetrack_count--;
    ocx_tellusermode();
    if (!placed) aplerror(guarderror, guardmsgno, 0, __FILE_NAME__, __LINE__);
    return true;
}
