// The base frame a clear workspace starts with.
#include "state/nsroot.h"

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"

// Stands in until the state-indicator code links its own.
[[gnu::weak]] void si_pushbase() {
    W* f = getspace(4);
    pcount(f) = 1;
    kindword(f) = KW_BASEFRAME;
    f[3] = rootarea[RW_SIHEAD];   // the head's reference moves into the link
    rootarea[RW_SIHEAD] = A(f);
}
