// The base frame and thread 0, as far as a clear workspace needs them.
#include "state/nsroot.h"

#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"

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
