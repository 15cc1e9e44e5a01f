// ⊣/ ⊢/ ⊣⌿ ⊢⌿ copy the cells they keep: a row of T elements from every block
// along a leading axis, one element a row along the last (packed booleans
// gathered a word at a time); the items of a nested array gain a reference.
#include "operators/selectends.h"

#include <cstring>

#include "kernels/boolaxis.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "structural/bits.h"

namespace {

// Element off of each of rows rows of n elements of B bytes.
template <UW B>
void pickelems(uint8_t* z, const uint8_t* x, UW rows, UW n, UW off) {
    for (UW i = 0; i < rows; i++) std::memcpy(z + i * B, x + (i * n + off) * B, B);
}

}  // namespace

bool selectends(bool first, UW axis) {
    W* a = P(reg(REG_RIGHT).pocket);
    uint32_t r = prank(a), t = ptype(a);
    UW n = pshape(a)[axis], rows = shapecount(uint32_t(axis), pshape(a));
    UW T = shapecount(r - uint32_t(axis) - 1, pshape(a) + axis + 1), count = rows * T;
    if (n == 0 || count == 0) return false;
    W* z = getarray(t, r - 1, count);
    a = P(reg(REG_RIGHT).pocket);
    for (uint32_t i = 0, j = 0; i < r; i++)
        if (i != axis) pshape(z)[j++] = pshape(a)[i];
    reg(REG_RESULT).pocket = A(z);
    UW off = first ? 0 : n - 1;
    const uint8_t* x = static_cast<const uint8_t*>(pdata(a));
    uint8_t* zd = static_cast<uint8_t*>(pdata(z));
    if (t == ET_BOOL && T == 1) {
        boolpickrows(n, rows, first);
    } else if (t == ET_BOOL) {
        for (UW b = 0; b < rows; b++) bitcopy(zd, b * T, x, (b * n + off) * T, T);
    } else if (T > 1) {
        UW size = typeinfo[t].bytes * T;
        for (UW b = 0; b < rows; b++) std::memcpy(zd + b * size, x + (b * n + off) * size, size);
    } else {
        switch (typeinfo[t].bytes) {
        case 1: pickelems<1>(zd, x, rows, n, off); break;
        case 2: pickelems<2>(zd, x, rows, n, off); break;
        case 4: pickelems<4>(zd, x, rows, n, off); break;
        case 8: pickelems<8>(zd, x, rows, n, off); break;
        default: pickelems<16>(zd, x, rows, n, off); break;
        }
    }
    if (t == ET_NESTED) {
        const W* items = static_cast<const W*>(pdata(z));
        for (UW i = 0; i < count; i++)
            if (isref(items[i])) pcount(P(items[i]))++;
        pocketsimplify(&reg(REG_RESULT).pocket);
    }
    return true;
}
