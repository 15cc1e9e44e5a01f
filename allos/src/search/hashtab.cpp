#include "search/hashtab.h"

#include <cstring>

#include "memory/memory.h"

int64_t* hashtable_new(UW n) {
    slotrelease(&reg(REG_WORK).pocket);
    W* t = getarray(ET_INT64, 1, n);
    kindword(t) |= KW_KEEPTYPE;
    std::memset(pdata(t), 0xFF, n * sizeof(int64_t));
    reg(REG_WORK).pocket = A(t);
    return static_cast<int64_t*>(pdata(t));
}
