#include "search/hashtab.h"

#include "memory/memory.h"

template <class Pos>
Pos* worktable_new(UW n, Pos fill) {
    slotrelease(&reg(REG_WORK).pocket);
    W* t = getarray(sizeof(Pos) == 4 ? ET_INT32 : ET_INT64, 1, n);
    kindword(t) |= KW_KEEPTYPE;
    Pos* d = static_cast<Pos*>(pdata(t));
    fillslots(d, n, fill);
    reg(REG_WORK).pocket = A(t);
    return d;
}
template int32_t* worktable_new(UW, int32_t);
template int64_t* worktable_new(UW, int64_t);

int64_t* hashtable_new(UW n) { return worktable_new<int64_t>(n, -1); }
