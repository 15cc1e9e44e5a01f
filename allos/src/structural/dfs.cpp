// Replacing deferred items inside nested values.
#include "structural/dfs.h"

#include "exec/deferred.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadvar.h"

// The register that holds the item the resolving walk is at.
constexpr int REG_TRAV = 10;
constexpr W RESOLVEMASK = (1 << PK_NESTED) | (1 << PK_DERIVED);

// The slot of the value being resolved: the given one, or the value slot of
// the name in the left register (a system variable's own slot).  Found again
// after the walk, since names' pockets move.
static W* originslot(W* origin) {
    if (origin) return origin;
    W* node = P(reg(REG_LEFT).pocket);
    return symclass(node) == NC_SYS ? quadvarslot(int(symsysnum(node))) : symvalslot(node);
}

W resolvenested(TravFn item, W* origin, W code, int resume, W extra) {
    if (!resume) {
        W v = *originslot(origin);
        if (isref(v) && pkind(P(v)) == PK_SIMPLE) return 15;
        reg(REG_TRAV) = {si_ref(v), 0, 0};
        si_pushval(W(origin));
        si_pushval(code);
    }
    traverse(item, resolvesimplify, &reg(REG_TRAV).pocket, RESOLVEMASK | (resume ? TRAV_RESUME : 0), extra);
    si_takeval();
    W* slot = originslot(reinterpret_cast<W*>(si_takeval()));
    W old = *slot;
    *slot = reg(REG_TRAV).pocket;
    reg(REG_TRAV) = {0, 0, 0};
    if (isref(old)) _relpref(&old);
    return *slot;
}

W resolveitem(W* slot, W depth, W flags, W extra) {
    W v = *slot;
    if (!isref(v) || pkind(P(v)) != PK_RESOURCE) return flags;
    uint32_t sub = (kindword(P(v)) >> 4) & 0xFFF;
    if (sub == 14) siunshare(depth);
    if (sub != 24 || !(flags & TRAV_RESUME)) {
        vref_get(slot, 57, 0);
        pocketunshare(slot);
    }
    return flags;
}

W resolvesimplify(W* slot, W, W, W extra) {
    if (isref(*slot) && pkind(P(*slot)) == PK_NESTED) pocketsimplify(slot);
    return extra;
}

void siunshare(W n) {
    for (W v = rootarea[RW_SIHEAD]; n > 0 && isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if ((kindword(f) & 0xFFFF) != TAG_TRAVFRAME) continue;
        n--;
        if (pcount(P(f[TF_POCKET])) < 2) continue;
        // The frame is held while its container is copied (which may move it).
        ProtectedLocal keep;
        protpush(&keep, si_ref(v));
        ProtectedLocal box;
        protpush(&box, P(keep.pocket)[TF_POCKET]);
        P(keep.pocket)[TF_POCKET] = 0;
        pocketunshare(&box.pocket);
        P(keep.pocket)[TF_POCKET] = box.pocket;
        box.pocket = 0;
        protdrop(&box);
        v = keep.pocket;
        pcount(P(v))--;
        keep.pocket = 0;
        protdrop(&keep);
    }
}

W* scalaru64(UW n) { return mkuint(n); }
