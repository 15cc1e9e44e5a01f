// I-beam 1500: mark, query and unmark hashed arrays.
#include "search/hashedarray.h"

#include "exec/vref.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/cellsearch.h"
#include "state/stack.h"
#include "structural/cat.h"
#include "search/same.h"
#include "search/samestrat.h"
#include "state/aplerror.h"
#include "state/symtab.h"

namespace {

constexpr int MSG_BADLEFT = 41;   // "Invalid left argument"

void moveright() {
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
}

}  // namespace

void hashedarray(int32_t) {
    W l = reg(REG_LEFT).pocket;
    int32_t mode = isref(l) ? pock_intat(P(l), 0, 0) : 0;
    W w = reg(REG_RIGHT).pocket;
    switch (mode) {
    case 0:
        if (!ishashed(w)) {
            W* h = vref_new(6, VR_HASHED);
            h[VR_VALUE] = reg(REG_RIGHT).pocket;   // read after the allocation, which may move it
            reg(REG_RIGHT) = RegisterSlot{A(h), 0, 0};
        }
        return moveright();
    case 1:
        reg(REG_RESULT).pocket = A(mkint(!ishashed(w) ? 0 : isref(P(w)[HA_TABLE]) ? 2 : 1));
        return;
    case 2:
        if (!ishashed(w)) return moveright();
        pcount(P(P(w)[VR_VALUE]))++;
        reg(REG_RESULT).pocket = P(w)[VR_VALUE];
        return;
    default:
        aplerror(ERR_DOMAIN, MSG_BADLEFT, 0, "hashedarray", 53);
    }
}

namespace {

void keptdrop(W* h) {
    _relpref(&h[HA_TABLE]);
    h[HA_TABLE] = 0;
}

// The kept table after the wrapped array grew in place from n0 items: the
// new items entered, or the table dropped when it cannot take them (or
// when n0 is 0: the array was made anew).
void keptappend(W* hslot, UW n0) {
    W* h = P(*hslot);
    if (!isref(h[HA_TABLE])) return;
    if (n0 == 0) return keptdrop(h);
    W* t = P(h[HA_TABLE]);
    W* a = P(h[VR_VALUE]);
    int ok = 0;
    switch (h[HA_STRATEGY] & 0xFF) {
    case SS_HASH: ok = prank(a) == 1 ? hashappend(t, a, n0) : cellsappend(t, a, n0); break;
    case SS_RANGE: {
        // The table and the array in slots, for the widening may allocate.
        ProtectedLocal hold[2];
        protpush(&hold[1], h[HA_TABLE]);
        h[HA_TABLE] = 0;
        protpush(&hold[0], si_ref(h[VR_VALUE]));
        ok = rangeappend(&hold[1].pocket, &hold[0].pocket, n0);
        P(*hslot)[HA_TABLE] = hold[1].pocket;
        hold[1].pocket = 0;
        protdrop(&hold[0]);
        protdrop(&hold[1]);
        break;
    }
    }
    if (!ok) keptdrop(P(*hslot));
}

}  // namespace

void hashedtruncate(W* h, UW n1) {
    if (!isref(h[HA_TABLE])) return;
    W* t = P(h[HA_TABLE]);
    W* a = P(h[VR_VALUE]);
    int ok = 0;
    switch (h[HA_STRATEGY] & 0xFF) {
    case SS_HASH: ok = prank(a) == 1 ? hashtruncate(t, a, n1) : cellstruncate(t, a, n1); break;
    case SS_RANGE: ok = rangetruncate(t, a, n1); break;
    }
    if (!ok) keptdrop(h);
}

W hashedown(const W* holder, int word) {
    W* node = P(P(*holder)[word]);
    if (pcount(P(symget(node))) > 1) {
        W* h = vref_new(6, VR_HASHED);
        node = P(P(*holder)[word]);
        W v = P(symget(node))[VR_VALUE];
        if (isref(v)) pcount(P(v))++;
        h[VR_VALUE] = v;
        symset(node, A(h), NC_VAR);
    }
    W* h = P(symget(node));
    if (isref(h[HA_TABLE])) keptdrop(h);
    return h[VR_VALUE];
}

W* hashedsplit(const W* slot) {
    ProtectedLocal piece[2];
    protpushn(piece, 2);
    ProtectedLocal &value = piece[1], &table = piece[0];
    W* h = P(symget(P(*slot)));
    bool shared = pcount(h) > 1;
    value.pocket = h[VR_VALUE];
    table.pocket = h[HA_TABLE];
    if (shared) {
        si_ref(value.pocket);
        si_ref(table.pocket);
    } else {
        h[VR_VALUE] = h[HA_TABLE] = 0;
    }
    pocketunshare(&value.pocket);
    if (isref(table.pocket)) pocketunshare(&table.pocket);
    if (shared) {
        W* n = vref_new(6, VR_HASHED);
        n[HA_STRATEGY] = P(symget(P(*slot)))[HA_STRATEGY];
        symset(P(*slot), A(n), NC_VAR);
    }
    h = P(symget(P(*slot)));
    h[VR_VALUE] = value.pocket;
    h[HA_TABLE] = table.pocket;
    value.pocket = table.pocket = 0;
    prot_cutback(&piece[1]);
    return h;
}

int hashedcat(int (*append)(int), int firstaxis) {
    W t = reg(REG_LEFT).pocket;
    if (!isref(t) || pkind(P(t)) != PK_SYMBOL || symclass(P(t)) != NC_VAR) return append(firstaxis);
    W v = symget(P(t));
    if (!ishashed(v) || pcount(P(v)) != 1 || !isref(P(v)[VR_VALUE])) return append(firstaxis);
    // The name holds the wrapped array while it grows; should that fail
    // with an error, it keeps the plain array and the wrapper goes.
    ProtectedLocal hold;
    protpush(&hold, v);
    W a = P(v)[VR_VALUE];
    P(v)[VR_VALUE] = 0;
    *symvalslot(P(reg(REG_LEFT).pocket)) = a;
    W* p = P(a);
    UW n0 = prank(p) ? pshape(p)[0] : 1;
    int done = append(firstaxis);
    if (!done) {
        // Where it cannot grow in place, X catenated with Y replaces the
        // wrapped array, and the kept table goes.
        ProtectedLocal args[2];
        protpush(&args[1], reg(REG_LEFT).pocket);
        protpush(&args[0], reg(REG_RIGHT).pocket);
        reg(REG_LEFT).pocket = si_ref(symget(P(args[1].pocket)));
        reg(REG_RIGHT).pocket = addref(&args[0].pocket);
        firstaxis ? catenatefirst() : catenate();
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        W* node = P(args[1].pocket);
        W old = symget(node);
        *symvalslot(node) = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{};
        _relpref(&old);
        reg(REG_LEFT).pocket = args[1].pocket;
        reg(REG_RIGHT).pocket = args[0].pocket;
        args[0].pocket = args[1].pocket = 0;
        protdrop(&args[0]);
        protdrop(&args[1]);
        n0 = 0;
    }
    W* node = P(reg(REG_LEFT).pocket);
    P(hold.pocket)[VR_VALUE] = symget(node);
    *symvalslot(node) = hold.pocket;
    pcount(P(hold.pocket))++;   // the name's reference, and hold's until the table is kept
    keptappend(&hold.pocket, n0);
    protdrop(&hold);
    return 1;
}
