// Class placeholders in prototypes.
#include "classes/placeholder.h"

#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "exec/runnow.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/space.h"
#include "state/stack.h"
#include "structural/dfs.h"

void classplaceholder(W* slot) {
    W* ph = getspace(5);
    pcount(ph) = 1;
    kindword(ph) = KW_PLACEHOLDER;
    ph[4] = 0;
    W v = *slot;
    W* cls = nsflag100(v) ? nullptr : ooinstclass(nsderef(P(v)));
    W held = nsflag100(v) ? v : cls ? A(cls) : 0;
    ph[3] = isref(held) ? (pcount(P(held))++, held) : 0;
    _relpref(slot);
    *slot = A(ph);
}

// The real value of the placeholder in slot: a namespace classified as a
// variable gives the shared empty namespace, a class a new instance made as
// ⎕NEW makes one without an argument (with its errors), its niladic
// constructor run at once.
static void materialise(W* slot) {
    W held = P(*slot)[3];
    if (isref(held) && nsflag100(held)) {
        _relpref(slot);
        *slot = sharedconst(PC_EMPTYNS);
        return;
    }
    W* cls = isref(held) ? oons(held) : nullptr;
    if (!cls || !ooisclass(cls)) aplerror(ERR_NONCE, 0, 0, "placeholder", __LINE__);
    ProtectedLocal keep[3];   // the instance, its constructor, the constructor's class
    protpushn(keep, 3);
    keep[0].pocket = si_ref(held);
    oonewprepare(&keep[0].pocket, 0, &keep[1].pocket, &keep[2].pocket);
    if (isref(keep[1].pocket)) {
        // no destructor runs for it until it is made
        P(keep[0].pocket)[NS_FLAGS] |= OOF_DTORDONE;
        nspush();
        nssetcur(P(keep[0].pocket));
        ooinstset(P(keep[2].pocket));
        // an error suspends the constructor, reported there once; resumed,
        // it returns here and the fill is made
        bool quiet = quieterror;
        quieterror = true;
        // the work registers past the arguments' (a traversal's among them) are
        // the caller's: lines run while the constructor is suspended use them
        si_pushregs(REG_RESULT, 7);
        uint32_t e = runnow_fn(u"constructor", nullptr, nullptr, &keep[1].pocket, nullptr);
        if (!e || !quieterror || e == RUNNOW_CLEARED) quieterror = quiet;
        // cleared away (→, )RESET): the frames went with it
        if (e == RUNNOW_CLEARED) aplerror(ERR_QUIET, 0, 0, "placeholder", __LINE__);
        si_popregs(REG_RESULT, 7);
        nspop();
        if (e) aplerror(e, dmx_hasargs(lasterr.msgno) ? 0 : lasterr.msgno, 0, "placeholder", __LINE__);
        P(keep[0].pocket)[NS_FLAGS] &= ~OOF_DTORDONE;
    }
    W* ns = P(keep[0].pocket);
    W ref = si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns));
    _relpref(slot);
    *slot = ref;
    for (ProtectedLocal& k : keep) protdrop(&k);
}

static W materialiseitem(W* slot, W, W flags, W) {
    if (isplaceholder(*slot)) materialise(slot);
    return flags;
}

void protomaterialise(W* slot, int code, int) {
    if (isplaceholder(*slot)) return materialise(slot);
    if (isref(*slot) && pkind(P(*slot)) == PK_NESTED) resolvenested(materialiseitem, slot, code, 0, 0);
}

void fillmaterialise(W* slot, W arg) {
    if (pocketcount(P(arg)) == 0) protomaterialise(slot, 0, 0);
}

void placeholdersmove(W* (*newof)(W*)) {
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0 || (kindword(b) & 0xFFFF) != KW_PLACEHOLDER || !isref(b[3]) || nsflag100(b[3])) continue;
        W* to = newof(oons(b[3]));
        if (!to) continue;
        // the caller's hold keeps the old class: nothing is freed during the walk
        pcount(P(b[3]))--;
        pcount(to)++;
        b[3] = A(to);
    }
}
