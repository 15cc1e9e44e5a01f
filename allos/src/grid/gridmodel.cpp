// The Grid's slots, state record and older layouts.
#include "grid/gridmodel.h"

#include <algorithm>
#include <cstring>

#include "grid/gridlayout.h"
#include "grid/gridprops.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

// What a property reads while its slot is empty.
enum EmptyRead : uint8_t { ER_NUMS, ER_TEXT, ER_ZERO, ER_MATRIX };

struct SlotProp {
    int16_t prop;
    uint8_t slot;
    EmptyRead empty;
};
constexpr SlotProp slotprops[] = {
    {7, GSL_VALUES, ER_MATRIX},          {228, GSL_ROWTITLES, ER_TEXT},
    {229, GSL_COLTITLES, ER_TEXT},       {96, GSL_COLTITLES, ER_TEXT},
    {234, GSL_TITLEHEIGHT, ER_NUMS},     {231, GSL_TITLEWIDTH, ER_NUMS},
    {236, GSL_INPUT, ER_NUMS},           {287, GSL_INPUT, ER_NUMS},
    {235, GSL_CELLFONTS, ER_TEXT},       {250, GSL_SHOWINPUT, ER_ZERO},
    {252, GSL_ROWTITLEFCOL, ER_ZERO},    {253, GSL_COLTITLEFCOL, ER_ZERO},
    {268, GSL_ROWTITLEBCOL, ER_ZERO},    {269, GSL_COLTITLEBCOL, ER_ZERO},
    {260, GSL_GRIDLINEFCOL, ER_NUMS},    {261, GSL_GRIDLINEWIDTH, ER_NUMS},
    {263, GSL_ROWLINETYPES, ER_NUMS},    {264, GSL_COLLINETYPES, ER_NUMS},
    {274, GSL_SELECTIONCOLOR, ER_ZERO},
    {275, GSL_SELECTIONALPHA, ER_NUMS},  {276, GSL_SELBORDERWIDTH, ER_NUMS},
};
constexpr int GP_CLIPCELLS = 245, GP_CELLHEIGHTS = 232, GP_CELLWIDTHS = 233;

W emptyread(EmptyRead e) {
    switch (e) {
    case ER_NUMS: return si_ref(rootarea[RW_ZILDE]);
    case ER_TEXT: return A(mkstr8("", 0));
    case ER_ZERO: return A(mkint(0));
    case ER_MATRIX: {
        W* m = getarray(ET_BOOL, 2, 0);
        pshape(m)[0] = pshape(m)[1] = 0;
        return A(m);
    }
    }
    return 0;
}

// The slot words of an object pocket end here (exclusive).
int slotend(W* o) { return int(5 + o[GO_NSLOTS]); }

}  // namespace

W* grid_obj(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) guirec_fail(n);
    return o;
}

bool grid_hasslot(W* o, int w) { return w >= GO_SLOT && w < slotend(o); }

W* grid_slot(int32_t n, int w) {
    W* o = grid_obj(n);
    return grid_hasslot(o, w) && isref(o[w]) ? P(o[w]) : nullptr;
}

void grid_setslot(int32_t n, int w, W v) {
    W* o = grid_obj(n);
    if (!grid_hasslot(o, w)) syserror(125, "code: %d", w);
    if (isref(o[w])) _relpref(&o[w]);
    o[w] = v;
}

void grid_shape(int32_t n, int64_t* rows, int64_t* cols) {
    W* v = grid_slot(n, GSL_VALUES);
    bool matrix = v && isarray(v) && prank(v) == 2;
    *rows = matrix ? int64_t(pshape(v)[0]) : 0;
    *cols = matrix ? int64_t(pshape(v)[1]) : 0;
}

uint32_t grid_stageflags(uint32_t common) {
    uint32_t off = GRF_SIZEABLE | GRF_NOCLIP | GRF_COLTITLE3DHIGH | GRF_EXPANDCOLS | GRF_EXPANDROWS;
    uint32_t on = GRF_ENTERREADONLY | GRF_HIGHLIGHTHEADERS | GRF_COLTITLE3DLOW | GRF_ROWTITLE3D;
    return (common & ~off) | on;
}

W* grid_state(int32_t n) { return grid_slot(n, GSL_STATE); }

W* grid_stateensure(int32_t n) {
    if (W* s = grid_state(n)) return s;
    W s = A(si_newframe(SUB_GRIDSTATE, 7, GRIDSTATE_REFS));
    grid_setslot(n, GSL_STATE, s);
    return P(s);
}

int32_t grid_stateword(int32_t n, int word) {
    W* s = grid_state(n);
    return s && pwords(s) > word ? int32_t(s[word]) : 0;
}

void grid_setstateword(int32_t n, int word, int32_t v) { grid_stateensure(n)[word] = W(v); }

bool grid_upgradepocket(W* slot) {
    W* o = P(*slot);
    int had = int(o[GO_NSLOTS]);
    if (had == GRID_SLOTS) return false;
    // the undo list is of the older layout too
    if (had > GSL_STATE - 5 && isref(o[GSL_STATE])) {
        W* s = P(o[GSL_STATE]);
        if (pkind(s) == PK_FRAME && pwords(s) > GST_UNDO && isref(s[GST_UNDO])) _relpref(&s[GST_UNDO]);
    }
    ProtectedLocal made;
    protpush(&made, A(guirec_new(SK_WINDOW, GC_GRID)));
    o = P(*slot);   // the allocation may have moved it
    W* g = P(made.pocket);
    // the links and slots move over, references and all; the old pocket keeps
    // only the slots that no longer have a place
    int keep = std::min(had, GRID_SLOTS);
    g[GO_NEXT] = o[GO_NEXT];
    o[GO_NEXT] = 0;
    for (int w = GO_PREV; w < 5 + keep; w++) {
        g[w] = o[w];
        o[w] = 0;
    }
    uint8_t* r = guirec_of(g);
    UW bytes = std::min<UW>(guirec_bytes(o), guirec_bytes(g));
    std::memcpy(r, guirec_of(o), bytes);
    r[RB_KIND] = SK_WINDOW;
    r[RB_CLASS] = GC_GRID;
    if (had < 34) {
        recset<int32_t>(r, GRB_ROWTREESTYLE, 3);
        uint32_t f = recflags(r);
        recsetflags(r, (f | GRF_COLTITLE3DLOW | GRF_ROWTITLE3D) & ~GRF_COLTITLE3DHIGH);
    }
    _relpref(slot);
    *slot = made.pocket;
    made.pocket = 0;
    protdrop(&made);
    return true;
}

W grid_getprop(int32_t n, int prop) {
    if (prop == GP_CLIPCELLS) return A(mkint(!(recflags(guirec(n)) & GRF_NOCLIP)));
    if (prop == GP_CELLWIDTHS || prop == GP_CELLHEIGHTS) return grid_sizesvalue(n, prop == GP_CELLWIDTHS);
    for (const SlotProp& s : slotprops) {
        if (s.prop != prop) continue;
        W* v = grid_slot(n, s.slot);
        return v ? si_ref(A(v)) : emptyread(s.empty);
    }
    return grid_propvalue(n, prop);
}
