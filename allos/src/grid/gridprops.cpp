// The Grid's model and layout properties: checked, staged for their slots,
// and set.
#include "grid/gridprops.h"

#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"

namespace {

// How a value is checked.
enum Check : uint8_t {
    CK_MATRIX,    // any matrix
    CK_SIZES,     // simple numbers of rank 0 or 1
    CK_NUMBERS,   // numbers, rank 0 or 1
    CK_BOOLEAN,   // 0 or 1
};
// The stage item of each property is the one the object's building moves
// into the property's slot.
struct GridProp {
    int16_t prop;
    uint8_t item, slot;
    Check check;
};
constexpr int GP_CLIPCELLS = 245;
constexpr GridProp gridprops[] = {
    {7, 18, GSL_VALUES, CK_MATRIX},
    {231, 10, GSL_TITLEWIDTH, CK_SIZES},
    {232, 11, GSL_CELLHEIGHTS, CK_SIZES},
    {233, 7, GSL_CELLWIDTHS, CK_SIZES},
    {234, 57, GSL_TITLEHEIGHT, CK_SIZES},
    {261, 53, GSL_GRIDLINEWIDTH, CK_NUMBERS},
    {263, 56, GSL_ROWLINETYPES, CK_NUMBERS},
    {264, 55, GSL_COLLINETYPES, CK_NUMBERS},
    {GP_CLIPCELLS, 0, 0, CK_BOOLEAN},
};

const GridProp* gridprop(int prop) {
    for (const GridProp& p : gridprops)
        if (p.prop == prop) return &p;
    return nullptr;
}

bool numeric(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_NUMERIC); }

void check(Check c, W* v) {
    switch (c) {
    case CK_MATRIX:
        if (!isarray(v) || prank(v) != 2) APLERR(ERR_RANK);
        return;
    case CK_SIZES:
    case CK_NUMBERS:
        if (isarray(v) && prank(v) > 1) APLERR(ERR_RANK);
        if (!numeric(v)) APLERR(ERR_DOMAIN);
        return;
    case CK_BOOLEAN:
        return;
    }
}

// The size value that vslot holds as kept: pixels as an int32 vector (a
// width or height's negative elements the default first); an empty value
// is no value.
W pixels(int32_t n, int slot, W* vslot) {
    UW k = pocketcount(P(*vslot));
    if (!k) return 0;
    bool perline = slot == GSL_CELLWIDTHS || slot == GSL_CELLHEIGHTS;
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_INT32, 1, k)));
    int32_t* d = static_cast<int32_t*>(pdata(P(z.pocket)));
    for (UW i = 0; i < k; i++) d[i] = pock_intat(P(*vslot), i, -1);
    if (perline) grid_filldefaults(n, &z.pocket, slot == GSL_CELLWIDTHS);
    squeeze_array(P(z.pocket));
    W r = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    return r;
}

}  // namespace

bool grid_stageprop(int prop, W* val) {
    const GridProp* p = gridprop(prop);
    if (!p) return false;
    check(p->check, P(*val));
    if (p->check == CK_BOOLEAN) {
        // the flag says the inverse of ClipCells
        uint32_t f = propstage.flags & ~GRF_NOCLIP;
        propstage.flags = val_bool(P(*val)) ? f : f | GRF_NOCLIP;
        return true;
    }
    stage_put(p->item, val);
    return true;
}

bool grid_setprop(int32_t n, int prop) {
    if (prop == GP_VSCROLL || prop == GP_HSCROLL) APLERR(ERR_NONCE);
    const GridProp* p = gridprop(prop);
    if (!p) return false;
    if (p->check == CK_BOOLEAN) {
        uint8_t* r = guirec(n);
        recsetflags(r, (recflags(r) & ~GRF_NOCLIP) | (propstage.flags & GRF_NOCLIP));
        return true;
    }
    ProtectedLocal v;
    protpush(&v, stage_take(p->item));
    if (!isref(v.pocket)) {
        protdrop(&v);
        return true;
    }
    if (p->check == CK_MATRIX) {
        grid_setvalues(n, &v.pocket);
    } else if (p->check == CK_SIZES) {
        grid_setslot(n, p->slot, pixels(n, p->slot, &v.pocket));
    } else {
        W keep = v.pocket;
        v.pocket = 0;
        grid_setslot(n, p->slot, keep);
    }
    protdrop(&v);
    return true;
}

void grid_created(int32_t n) {
    if (grid_slot(n, GSL_VALUES)) {
        grid_newstate(n, 0, 0, 0, 0);
        grid_resizevectors(n);
    }
}
