// The base frame and thread 0, as far as a clear workspace needs them.
#include "state/nsroot.h"

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"

// A thread-system record: count 1, nrefs zeroed slots, the rest zero.
static W* record(W words, W nrefs) { return si_newframe((KW_THREADREC >> 4) & 0xFF, words - 5, nrefs); }

// Stands in until the state-indicator code links its own.
[[gnu::weak]] void si_pushbase() {
    W* f = getspace(4);
    pcount(f) = 1;
    kindword(f) = KW_BASEFRAME;
    f[3] = rootarea[RW_SIHEAD];   // the head's reference moves into the link
    rootarea[RW_SIHEAD] = A(f);
}

void thr_init() {
    if (isref(stateentry(SE_THREADSYS))) _relpref(&stateentry(SE_THREADSYS));
    wsreserve(8 + 6 + THRWORDS + 5);
    W* sys = record(8, 2);
    W* list = record(6, 1);
    W* t0 = record(THRWORDS, 21);
    W* holds = record(5, 0);
    sys[5] = A(list);
    sys[7] = 1;   // the next thread number to try
    list[5] = A(t0);
    t0[THR_HOLDS] = A(holds);
    t0[THR_STATE] = THS_SUSPENDED;
    t0[THR_FLAGS] = THF_SESSION;
    t0[THR_GUI] = 1;
    stateentry(SE_THREADSYS) = A(sys);
    wsreserveend();
}
