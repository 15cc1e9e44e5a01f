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

// A pocket kept for the whole run in a protected local of its own, so that
// compaction moves the record with it.
inline ProtectedLocal* keep(W* p) {
    auto* rec = new ProtectedLocal{};
    protpush(rec, A(p));
    return rec;
}

// One more reference to the kept pocket, for an argument register.
inline W argref(const ProtectedLocal* rec) {
    pcount(P(rec->pocket))++;
    return rec->pocket;
}
