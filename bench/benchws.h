// The workspace of a benchmark program: made once, on first use, with the
// processor's features read and the system variables of a clear workspace.
#pragma once

#include <cstdint>

#include "exec/options.h"
#include "memory/memory.h"
#include "memory/wsinit.h"
#include "numeric/cpufeat.h"
#include "sysfns/quadvar.h"

inline void benchworkspace(uint64_t maxws) {
    static bool done = false;
    if (done) return;
    done = true;
    cpufeat_init();
    MAXWS = maxws;
    wsobtain();
    sysvarinit();
    wsfresh();
}
