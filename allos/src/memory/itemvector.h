// A nested vector built item by item.
#pragma once

#include <cstring>

#include "memory/memory.h"

// The n items of fresh, a new nested array of n items, made by make(i) each
// with its own reference; fresh is protected while the items are made, since
// making one may move it.
template <class F>
W itemfill(W fresh, UW n, F make) {
    ProtectedLocal z;
    protpush(&z, fresh);
    std::memset(pdata(P(z.pocket)), 0, n * sizeof(W));
    for (UW i = 0; i < n; i++) {
        W item = make(i);
        static_cast<W*>(pdata(P(z.pocket)))[i] = item;
    }
    W v = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    return v;
}

// A nested vector of n items, item i made by make(i) with its own reference.
template <class F>
W itemvector(UW n, F make) {
    return itemfill(A(getarray(ET_NESTED, 1, n)), n, make);
}
