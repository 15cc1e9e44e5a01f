// Element types and the size of array pockets.
#include <climits>

#include "memory/pocket.h"
#include "state/aplerror.h"

// flags, bytes, log2 bits, log2 bytes, character width, alignment (words), order, 0
const TypeInfo typeinfo[NTYPES] = {
    {1, 1, 3, 0, 3, 1, 8, 0},     // char8
    {2, 0, 0, 0, 0, 1, 0, 0},     // boolean
    {2, 1, 3, 0, 0, 1, 1, 0},     // int8
    {2, 2, 4, 1, 0, 1, 2, 0},     // int16
    {2, 4, 5, 2, 0, 1, 3, 0},     // int32
    {18, 8, 6, 3, 0, 1, 6, 0},    // float64
    {4, 8, 6, 3, 0, 1, 12, 0},    // nested
    {1, 1, 3, 0, 2, 1, 9, 0},     // wchar8
    {1, 2, 4, 1, 3, 1, 10, 0},    // wchar16
    {1, 4, 5, 2, 4, 1, 11, 0},    // wchar32
    {18, 16, 7, 4, 0, 1, 7, 0},   // cmpx
    {6, 16, 7, 4, 0, 1, 5, 0},    // rats
    {18, 16, 7, 4, 0, 2, 6, 0},   // decf_dpd
    {2, 8, 6, 3, 0, 1, 4, 0},     // int64
    {18, 16, 7, 4, 0, 2, 6, 0},   // decf_bid
};

W arraywords(uint32_t type, uint32_t rank, UW count) {
    // Data words computed in words, not bits, so that every count whose pocket
    // fits in a signed word passes.
    uint32_t lb = typeinfo[type].log2bits;
    UW data;
    if (lb >= 6) {
        uint32_t sh = lb - 6;
        if (count > (UW(LLONG_MAX) >> sh)) APLERR(ERR_LIMIT);
        data = count << sh;
    } else {
        uint32_t sh = 6 - lb;
        data = (count >> sh) + ((count & ((UW(1) << sh) - 1)) != 0);
    }
    if (count == 0 && type == ET_NESTED) data = 1;   // the prototype
    UW head = 3 + UW(rank);
    if (data > UW(LLONG_MAX) - head) APLERR(ERR_LIMIT);
    return W(head + data);
}

UW pocketcount(W* p) {
    uint32_t r = prank(p);
    UW n = 1;
    for (uint32_t i = 0; i < r; i++) n *= pshape(p)[i];
    return n;
}
