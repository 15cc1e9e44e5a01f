// The total array ordering of items of nested arrays.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// One pending pair of nested arrays: the items still to compare end at
// a and b, count of them are left, and p is the outer provisional answer.
struct CmpFrame {
    const W* a;
    const W* b;
    int64_t count;
    int64_t p;
};

// The frame storage cmparrays uses: room for as many frames as the depth of
// the array being graded (the caller provides it, so no comparison allocates).
extern CmpFrame* cmpstack;

// -1 when item a precedes item b, 1 when it follows, 0 when the ordering
// takes them as the same: exact, never under ⎕CT.  DOMAIN ERROR for an item
// that is neither an array nor the null item.
int cmparrays(W a, W b);


