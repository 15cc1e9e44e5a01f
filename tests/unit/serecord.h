// A session record (state entry 4) of items empty items, item 1 a new
// namespace made under the current one: the session namespace ⎕SE.
#pragma once

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/space.h"
#include "state/stack.h"

inline void serecord_make(int items) {
    ProtectedLocal keep;
    protpush(&keep, A(getarray(ET_NESTED, 1, UW(items))));
    for (int i = 0; i < items; i++) static_cast<W*>(pdata(P(keep.pocket)))[i] = 0;
    W* se = nsnew();
    static_cast<W*>(pdata(P(keep.pocket)))[1] = A(se);
    si_drop(&stateentry(SE_SESSION));
    stateentry(SE_SESSION) = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
}
