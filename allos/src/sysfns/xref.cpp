// I-beam 20.  The picture of the heap is taken into native memory first, so
// that making the result neither moves nor adds a block of what it
// describes.  A block's number is found from its address: no reference
// count is borrowed to hold it, so a block that only a register or native
// code holds keeps its count.
#include "sysfns/xref.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "sysfns/feature.h"

namespace {

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "xref", line); }

struct Xref {
    int mode, form;
    W** block;       // 0 the root area, then the blocks in use by address
    UW n;
    W* words;        // the header images one after another
    UW* at;          // block r's image: words[at[r]] up to words[at[r + 1]]
    int32_t* edge;   // the blocks each block points to, in visiting order
    UW* eat;         // block r's: edge[eat[r]] up to edge[eat[r + 1]]
    UW nedge;
    UW row;          // the block being visited
    W io;
};
Xref xr;

void release(void*) {
    std::free(xr.block);
    std::free(xr.words);
    std::free(xr.at);
    std::free(xr.edge);
    std::free(xr.eat);
    xr = Xref{};
}

template <class T>
T* take(UW n) {
    if (n > UW(-1) / 2 / sizeof(T)) fail(ERR_LIMIT, __LINE__);
    auto* p = static_cast<T*>(std::malloc((n ? n : 1) * sizeof(T)));
    if (!p) fail(ERR_LIMIT, __LINE__);
    return p;
}

// ⍵'s two numbers, each a whole number that a signed byte holds.
void options() {
    W w = reg(REG_RIGHT).pocket;
    if (w == rootarea[RW_ZILDE]) return;
    W* p = isref(w) ? P(w) : nullptr;
    if (!p || !isarray(p)) fail(ERR_DOMAIN, __LINE__);
    if (prank(p) != 1) fail(ERR_RANK, __LINE__);
    if (pocketcount(p) != 2) fail(ERR_LENGTH, __LINE__);
    if (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, __LINE__);
    double m = pock_realat(p, 0, 1), g = pock_realat(p, 1, 2);
    if (m != std::floor(m) || m < -3 || m > 0) fail(ERR_DOMAIN, __LINE__);
    if (g != std::floor(g) || g < -1 || g > 1) fail(ERR_DOMAIN, __LINE__);
    xr.mode = int(m);
    xr.form = int(g);
}

W* blockat(UW r) { return r ? xr.block[r] : rootarea; }
UW blockwords(UW r) { return r ? UW(pwords(xr.block[r])) : UW(ROOTWORDS); }

// The words of block r's image.
UW imagewords(UW r) {
    W* b = blockat(r);
    switch (xr.mode) {
    case -3: return 1;
    case -2: return 3;
    case -1: return 3 + (r && isarray(b) && (pkind(b) == PK_SIMPLE || pkind(b) == PK_NESTED) ? prank(b) : 0);
    default: return blockwords(r);
    }
}

// The number of the block that v points to, or -1 for none in this heap.
int64_t numberof(W v) {
    if (!isref(v)) return -1;
    W* p = P(v);
    if (p == rootarea) return 0;
    W** end = xr.block + xr.n;
    W** k = std::lower_bound(xr.block + 1, end, p);
    return k != end && *k == p ? k - xr.block : -1;
}

void countedge(W* slot, void*) { xr.nedge += numberof(*slot) >= 0; }

void addedge(W* slot, void*) {
    int64_t k = numberof(*slot);
    if (k < 0) return;
    xr.edge[xr.nedge++] = int32_t(k);
    // a whole block's image shows the number in place of the address
    UW off = UW(slot - blockat(xr.row));
    if (xr.mode == 0 && off < xr.at[xr.row + 1] - xr.at[xr.row]) xr.words[xr.at[xr.row] + off] = k + xr.io;
}

void visitall(SlotFn fn) {
    for (xr.row = 0; xr.row < xr.n; xr.row++) {
        W h = A(blockat(xr.row));
        visitrefs(fn, &h, 0, nullptr);
        if (xr.eat) xr.eat[xr.row + 1] = xr.nedge;
    }
}

void picture() {
    xr.n = 1;
    for (W* b = heapstart; b && b < heapend && *b; b += pwords(b)) xr.n += *b < 0;
    xr.block = take<W*>(xr.n);
    xr.at = take<UW>(xr.n + 1);
    UW k = 1;
    for (W* b = heapstart; b && b < heapend && *b; b += pwords(b))
        if (*b < 0) xr.block[k++] = b;
    xr.at[0] = 0;
    for (UW r = 0; r < xr.n; r++) xr.at[r + 1] = xr.at[r] + imagewords(r);
    xr.words = take<W>(xr.at[xr.n]);
    for (UW r = 0; r < xr.n; r++) {
        W* b = blockat(r);
        W* to = xr.words + xr.at[r];
        if (xr.mode == -3) *to = b[2];
        else std::memcpy(to, b, (xr.at[r + 1] - xr.at[r]) * sizeof(W));
        if (xr.mode == -1 && xr.at[r + 1] - xr.at[r] > 3) std::memcpy(to + 3, pshape(b), prank(b) * sizeof(W));
    }
    if (xr.form < 0) return;
    visitall(countedge);
    xr.edge = take<int32_t>(xr.nedge);
    xr.eat = take<UW>(xr.n + 1);
    xr.eat[0] = xr.nedge = 0;
    visitall(addedge);
}

// Item i of the nested array in slot.
W& item(const ProtectedLocal& slot, UW i) { return static_cast<W*>(pdata(P(slot.pocket)))[i]; }

W* boolmatrix(UW rows, UW cols) {
    W* m = getarray(ET_BOOL, 2, rows * cols);
    pshape(m)[0] = W(rows);
    pshape(m)[1] = W(cols);
    std::memset(pdata(m), 0, (rows * cols + 7) / 8);
    return m;
}

W graph() {
    UW n = xr.n;
    if (xr.form == 0) {
        if (n > (UW(1) << 32)) fail(ERR_LIMIT, __LINE__);
        W* m = boolmatrix(n, n);
        auto* bits = static_cast<uint8_t*>(pdata(m));
        for (UW r = 0; r < n; r++)
            for (UW e = xr.eat[r]; e < xr.eat[r + 1]; e++) {
                UW i = r * n + UW(xr.edge[e]);
                bits[i / 8] |= uint8_t(0x80 >> (i % 8));
            }
        return A(m);
    }
    ProtectedLocal lists;
    protpush(&lists, A(getarray(ET_NESTED, 1, n)));
    for (UW r = 0; r < n; r++) {
        UW c = xr.eat[r + 1] - xr.eat[r];
        W* v = getarray(ET_INT32, 1, c);
        std::memcpy(pdata(v), xr.edge + xr.eat[r], c * sizeof(int32_t));
        squeeze_array(v);
        item(lists, r) = A(v);
    }
    W g = lists.pocket;
    lists.pocket = 0;
    protdrop(&lists);
    return g;
}

}  // namespace

void ibeam20(int32_t) {
    xr = Xref{};
    xr.io = curio();
    options();
    ErrorCleanup cleanup;
    errclean_push(&cleanup, release, nullptr);
    picture();
    ProtectedLocal k[2];   // the result, the header images
    protpushn(k, 2);
    k[0].pocket = A(getarray(ET_NESTED, 1, 2));
    k[1].pocket = A(getarray(ET_NESTED, 1, xr.n));
    for (UW r = 0; r < xr.n; r++) {
        UW rows = xr.at[r + 1] - xr.at[r];
        W* m = boolmatrix(rows, 64);
        std::memcpy(pdata(m), xr.words + xr.at[r], rows * sizeof(W));
        item(k[1], r) = A(m);
    }
    item(k[0], 0) = k[1].pocket;
    k[1].pocket = 0;
    W g = xr.form < 0 ? nullvalue() : graph();
    item(k[0], 1) = g;
    errclean_pop(&cleanup);
    release(nullptr);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = k[0].pocket;
    k[0].pocket = 0;
    protdrop(&k[0]);
    protdrop(&k[1]);
}
