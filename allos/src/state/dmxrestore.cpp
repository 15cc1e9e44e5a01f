// Diagnostic-record defaults, the restore at the end of a ⎕DMX localisation,
// and the load fix-up of diagnostic namespaces.
#include "state/dmxrestore.h"

#include "memory/collect.h"
#include "memory/memory.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

W dmx_defaultempty() { return si_ref(rootarea[RW_EMPTYSTR]); }
W dmx_defaultzero() { return si_ref(rootarea[RW_ZERO]); }
W dmx_defaultzilde() { return si_ref(rootarea[RW_ZILDE]); }

DmxField dmxfields[NDMXFIELDS] = {
    {0, u"", nullptr, nullptr},
    {1, u"Message", nullptr, dmx_defaultempty},
    {2, u"EN", nullptr, dmx_defaultzero},
    {3, u"ENX", nullptr, dmx_defaultzero},
    {4, u"InternalLocation", nullptr, dmx_defaultzilde},
    {5, u"HelpURL", nullptr, dmx_defaultempty},
    {6, u"OSError", nullptr, dmx_defaultempty},
    {7, u"DM", nullptr, dmx_defaultzilde},
    {8, u"Category", nullptr, dmx_defaultempty},
    {9, u"Vendor", nullptr, dmx_defaultempty},
    {10, u"EM", nullptr, dmx_defaultempty},
};

const int dmxfieldorder[NDMXFIELDS - 1] = {1, 2, 10, 3, 4, 5, 6, 7, 8, 9};

void dmx_restore(W* slot) {
    W* t = runningthread();
    if (t) {
        W saved = *slot;
        if (isref(saved) && saved != t[TR_DMX]) {
            pcount(P(saved))++;
            if (isref(t[TR_DMX])) _relpref(&t[TR_DMX]);
            t = runningthread();
            t[TR_DMX] = saved;
        }
        W cur = t[TR_DMX];
        if (isref(cur) && P(cur)[DMX_SHARECOUNT] != 0) P(cur)[DMX_SHARECOUNT]--;
    }
    if (isref(*slot)) _relpref(slot);
    else *slot = 0;
}

W* ns_loadfixup(W* obj) {
    if (pkind(obj) != PK_FRAME || ptag(obj) != TAG_NAMESPACE || !(obj[NS_FLAGS] & NSF_DMX)) return obj;
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(obj)));
    W* tree = getspace(SYMHEADERWORDS);
    W* ns = P(keep.pocket);
    pcount(tree) = 1;
    kindword(tree) = PK_SYMBOL | SYMK_WIDE | SYMK_OWNED;
    tree[SYM_LEFT] = tree[SYM_RIGHT] = tree[SYM_VALUE] = 0;
    tree[SYM_OWNER] = si_ref(ns[NS_SELF]);
    tree[SYM_NAME] = 0xFFFF;   // U+FFFF and the ending 0 unit
    if (isref(ns[NS_TREE])) _relpref(&ns[NS_TREE]);
    ns = P(keep.pocket);
    ns[NS_TREE] = A(tree);
    protdrop(&keep);
    return ns;
}
