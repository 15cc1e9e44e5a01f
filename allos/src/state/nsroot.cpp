// Namespace records, the root namespace, the base frame and thread 0, as far
// as a clear workspace needs them.
#include "state/nsroot.h"

#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"

constexpr int NSMAXDEPTH = 256;
constexpr W TREEHEADERWORDS = 8;
constexpr W NSREFWORDS = 5;
constexpr uint32_t KW_TREEHEADER = PK_SYMBOL | (1u << 27) | (1u << 31);

// A kind-5 record of the generic layout: count 1, word 4 = n reference slots,
// everything else zero.  The caller has reserved the room or stores it at once.
static W* record(W words, uint32_t kind, W nrefs) {
    W* p = getspace(words);
    pcount(p) = 1;
    kindword(p) = kind;
    std::memset(p + 3, 0, (words - 3) * sizeof(W));
    p[4] = nrefs;
    return p;
}

static W* curns() {
    W v = stateentry(SE_CURNS);
    return isref(v) ? P(v) : nullptr;
}

W* nsnew() {
    int depth = 0;
    for (W* ns = curns(); ns && isref(ns[NS_PARENT]); ns = P(P(ns[NS_PARENT])[3]))
        if (++depth >= NSMAXDEPTH) APLERR(ERR_LIMIT);
    // Nothing may move while the three records are tied together.
    wsreserve(TREEHEADERWORDS + NSREFWORDS + NSWORDS);
    W* tree = getspace(TREEHEADERWORDS);
    pcount(tree) = 1;   // the namespace's word 5
    kindword(tree) = KW_TREEHEADER;
    std::memset(tree + 3, 0, 5 * sizeof(W));
    tree[7] = 0xFFFF;   // the name U+FFFF, above every name
    W* ref = record(NSREFWORDS, TAG_NSREF, 0);
    W* ns = record(NSWORDS, TAG_NAMESPACE, 8);
    ref[3] = A(ns);
    pcount(ns) = 2;     // its reference and the caller
    ns[NS_SELF] = A(ref);
    tree[6] = A(ref);   // the tree's owner
    pcount(ref) = 2;
    ns[NS_TREE] = A(tree);
    if (W* cur = curns()) {
        W parent = cur[NS_SELF];
        if (isref(parent)) pcount(P(parent))++;
        ns[NS_PARENT] = parent;
    }
    W sv = stateentry(SE_SYSVARS);
    if (isref(sv)) {
        pcount(P(sv))++;
        ns[NS_SYSVARS] = sv;
    }
    return ns;
}

void nsrootinit() {
    W* ns = nsnew();
    ns[NS_FLAGS] |= NSF_ROOT;
    stateentry(SE_ROOTNS) = A(ns);   // the caller's count
    pcount(ns)++;
    stateentry(SE_CURNS) = A(ns);   // its system variables are the current ones already
}

void si_pushbase() {
    W* f = getspace(4);
    pcount(f) = 1;
    kindword(f) = KW_BASEFRAME;
    f[3] = rootarea[RW_SIHEAD];   // the head's reference moves into the link
    rootarea[RW_SIHEAD] = A(f);
}

void thr_init() {
    if (isref(stateentry(SE_THREADS))) _relpref(&stateentry(SE_THREADS));
    wsreserve(8 + 6 + THRWORDS + 5);
    W* sys = record(8, KW_THREADREC, 2);
    W* list = record(6, KW_THREADREC, 1);
    W* t0 = record(THRWORDS, KW_THREADREC, 21);
    W* holds = record(5, KW_THREADREC, 0);
    sys[5] = A(list);
    sys[7] = 1;   // the next thread number to try
    list[5] = A(t0);
    t0[THR_HOLDS] = A(holds);
    t0[THR_STATE] = THS_SUSPENDED;
    t0[THR_FLAGS] = THF_SESSION;
    t0[THR_GUI] = 1;
    stateentry(SE_THREADS) = A(sys);
}
