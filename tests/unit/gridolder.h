// A Grid as an older version left it in a saved workspace: its object
// pocket with fewer slot words, the slots it has and its record kept.
#pragma once

#include <cstring>

#include "grid/gridwindow.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/valframe.h"
#include "state/stack.h"

inline int olderslots;

// The pocket referenced by slot made again with olderslots slot words.
inline bool makeolder(W* slot) {
    UW bytes = guirec_bytes(P(*slot));
    ProtectedLocal made;
    protpush(&made, A(si_newframe(SUB_GUIOBJ, W(olderslots) + (bytes + 7) / 8, W(olderslots))));
    W* o = P(*slot);
    W* g = P(made.pocket);
    g[GO_NEXT] = o[GO_NEXT];
    o[GO_NEXT] = 0;
    for (int w = GO_PREV; w < 5 + olderslots; w++) {
        g[w] = o[w];
        o[w] = 0;
    }
    std::memcpy(guirec_of(g), guirec_of(o), bytes);
    _relpref(slot);
    *slot = made.pocket;
    made.pocket = 0;
    protdrop(&made);
    return true;
}

// Grid n as a version with slots slot words saved it.
inline void grid_makeolder(int32_t n, int slots) {
    olderslots = slots;
    grid_repocket(n, makeolder);
}
