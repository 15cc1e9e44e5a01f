// Native buffers that only grow, for text passing between the interpreter
// and the system.
#pragma once

#include <cstdlib>

#include "memory/pocket.h"
#include "state/aplerror.h"

// Make buf hold at least need elements (extra more when it has to grow).  It
// outlives any error, so it is never freed.  WS FULL when memory runs out.
template <class T>
T* growbuffer(T*& buf, UW& cap, UW need, UW extra = 0) {
    if (need > cap) {
        T* b = static_cast<T*>(std::realloc(buf, (need + extra) * sizeof(T)));
        if (!b) APLERR(ERR_WSFULL);
        buf = b;
        cap = need + extra;
    }
    return buf;
}
