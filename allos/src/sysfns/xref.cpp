// I-beam 20.  The result is made in a memory space of its own (6), on a
// block sized beforehand by counting the heap, and copied into the
// workspace when finished, so that making it neither moves nor adds a block
// of what it describes.  A block's number is found from its address: no
// reference count is borrowed to hold it, so a block that only a register
// or native code holds keeps its count.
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
#include "state/stack.h"
#include "state/util.h"
#include "sysfns/deepcopy.h"
#include "sysfns/feature.h"
#include "wsimage/sespace.h"

namespace {

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "xref", line); }

struct Xref {
    int mode, form;
    W** block;       // from 1, the blocks in use by address (0: the root area)
    UW n;            // the blocks, the root area with them
    UW edges;        // the pointers of all blocks to blocks
    bool made;       // the temporary space exists
    UW row;          // the block being visited
    UW rowedges;     // and its pointers seen
    W* image;        // its whole-block image while its pointers are numbered
    UW imagerows;    // and that image's words
    uint8_t* bits;   // form 0: the matrix's bits
    int32_t* list;   // form 1: the row's list
    W io;
    // The root area's row, taken while the workspace's space is current (its
    // pointers are the registers' and the protected locals')
    W rootimage[ROOTWORDS];
    int32_t* rootlist;
    UW rootedges;
};
Xref xr;

// The temporary space and the block index go, the workspace's space
// current again (an error's clean-up, and the end of a call).
void teardown(void*) {
    if (curspace() != MAINSPACE) setspace(MAINSPACE);
    if (xr.made) spacefree(SAVESPACE);
    std::free(xr.block);
    std::free(xr.rootlist);
    xr = Xref{};
}

[[noreturn]] void spacefull(W) { fail(ERR_LIMIT, __LINE__); }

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

// Block r's image at to.
void image(UW r, UW rows, W* to) {
    W* b = blockat(r);
    if (xr.mode == -3) *to = b[2];
    else std::memcpy(to, b, (xr.mode ? 3 : rows) * sizeof(W));
    if (xr.mode == -1 && rows > 3) std::memcpy(to + 3, pshape(b), (rows - 3) * sizeof(W));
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

void countedge(W* slot, void*) { xr.rowedges += numberof(*slot) >= 0; }

void addedge(W* slot, void*) {
    int64_t k = numberof(*slot);
    if (k < 0) return;
    // a whole block's image shows the number in place of the address
    // (the root area's pointers also lie outside it: registers, locals)
    const UW off = UW(slot - blockat(xr.row));
    if (xr.image && off < xr.imagerows) xr.image[off] = k + xr.io;
    if (xr.bits) {
        UW i = xr.row * xr.n + UW(k);
        xr.bits[i / 8] |= uint8_t(0x80 >> (i % 8));
    } else {
        xr.list[xr.rowedges] = int32_t(k);
    }
    xr.rowedges++;
}

// Visit the pointers of block r.
void visitrow(UW r, SlotFn fn) {
    xr.row = r;
    xr.rowedges = 0;
    W h = A(blockat(r));
    visitrefs(fn, &h, 0, nullptr);
}

UW add(UW a, UW b) {
    if (a > UW(-1) - b) fail(ERR_LIMIT, __LINE__);
    return a + b;
}

// The blocks in use, in address order, and the words the temporary space
// needs for the result: every image, the graph (with the pointers counted),
// the vectors that hold them, and room to spare for the heap's own words.
UW count() {
    xr.n = 1;
    for (W* b = heapstart; b && b < heapend && *b; b += pwords(b)) xr.n += *b < 0;
    if (xr.n > UW(-1) / 2 / sizeof(W*)) fail(ERR_LIMIT, __LINE__);
    xr.block = static_cast<W**>(std::malloc(xr.n * sizeof(W*)));
    if (!xr.block) fail(ERR_LIMIT, __LINE__);
    UW k = 1;
    for (W* b = heapstart; b && b < heapend && *b; b += pwords(b))
        if (*b < 0) xr.block[k++] = b;
    const UW n = xr.n;
    UW words = add(add(UW(arraywords(ET_NESTED, 1, 2)), UW(arraywords(ET_NESTED, 1, n))), 1031 + 2 * n);
    for (UW r = 0; r < n; r++) words = add(words, UW(arraywords(ET_BOOL, 2, imagewords(r) * 64)));
    image(0, imagewords(0), xr.rootimage);
    if (xr.form < 0) return words;
    for (UW r = 0; r < n; r++) {
        visitrow(r, countedge);
        xr.edges += xr.rowedges;
        if (r) continue;
        xr.rootedges = xr.rowedges;
        xr.rootlist = static_cast<int32_t*>(std::malloc((xr.rootedges + 1) * sizeof(int32_t)));
        if (!xr.rootlist) fail(ERR_LIMIT, __LINE__);
        xr.image = xr.mode == 0 ? xr.rootimage : nullptr;
        xr.imagerows = imagewords(0);
        xr.list = xr.rootlist;
        visitrow(0, addedge);
    }
    if (xr.form == 0) {
        if (n > (UW(1) << 32)) fail(ERR_LIMIT, __LINE__);
        return add(words, UW(arraywords(ET_BOOL, 2, n * n)));
    }
    // each list: a vector's words, its numbers two to a word
    words = add(words, UW(arraywords(ET_NESTED, 1, n)));
    if (n > UW(-1) / UW(arraywords(ET_INT32, 1, 2))) fail(ERR_LIMIT, __LINE__);
    return add(words, add(n * UW(arraywords(ET_INT32, 1, 2)), xr.edges / 2 + 1));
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

// In the temporary space: the result (its images, its graph) made from the
// workspace's blocks, which stay where they are.  The result's address.
W build() {
    const UW n = xr.n;
    ProtectedLocal k[3];   // the result, the images, the graph
    protpushn(k, 3);
    k[0].pocket = A(getarray(ET_NESTED, 1, 2));
    k[1].pocket = A(getarray(ET_NESTED, 1, n));
    if (xr.form == 0) k[2].pocket = A(boolmatrix(n, n));
    if (xr.form == 1) k[2].pocket = A(getarray(ET_NESTED, 1, n));
    for (UW r = 0; r < n; r++) {
        const UW rows = imagewords(r);
        item(k[1], r) = A(boolmatrix(rows, 64));
        if (xr.form == 1) {
            if (r) visitrow(r, countedge);
            item(k[2], r) = A(getarray(ET_INT32, 1, r ? xr.rowedges : xr.rootedges));
        }
        // nothing is made from here to the row's end: the addresses hold
        W* to = static_cast<W*>(pdata(P(item(k[1], r))));
        xr.bits = xr.form == 0 ? static_cast<uint8_t*>(pdata(P(k[2].pocket))) : nullptr;
        xr.list = xr.form == 1 ? static_cast<int32_t*>(pdata(P(item(k[2], r)))) : nullptr;
        if (r) {
            image(r, rows, to);
            xr.image = xr.mode == 0 ? to : nullptr;
            xr.imagerows = rows;
            if (xr.form >= 0) visitrow(r, addedge);
        } else {
            std::memcpy(to, xr.rootimage, rows * sizeof(W));
            for (UW e = 0; xr.form >= 0 && e < xr.rootedges; e++) {
                if (xr.bits) xr.bits[UW(xr.rootlist[e]) / 8] |= uint8_t(0x80 >> (xr.rootlist[e] % 8));
                else xr.list[e] = xr.rootlist[e];
            }
        }
        if (xr.list) squeeze_array(P(item(k[2], r)));
    }
    item(k[0], 0) = k[1].pocket;
    item(k[0], 1) = k[2].pocket;
    k[1].pocket = k[2].pocket = 0;
    const W result = k[0].pocket;
    k[0].pocket = 0;
    protdrop(&k[0]);
    protdrop(&k[1]);
    protdrop(&k[2]);
    return result;
}

}  // namespace

void ibeam20(int32_t) {
    xr = Xref{};
    xr.io = curio();
    options();
    ErrorCleanup cleanup;
    errclean_push(&cleanup, teardown, nullptr);
    const UW words = count();
    if (memspace[SAVESPACE].start || words > UW(INT64_MAX) / sizeof(W) ||
        !spacemake(SAVESPACE, words * sizeof(W), spacefull))
        fail(ERR_LIMIT, __LINE__);
    xr.made = true;
    setspace(SAVESPACE);
    std::memset(rootarea, 0, sizeof rootarea);
    rootarea[0] = -128;
    const W made = build();
    setspace(MAINSPACE);
    // the copy into the workspace, which may fail as a copy does (WS FULL)
    ProtectedLocal result;
    protpush(&result, made);
    copy_intospace(&result.pocket);
    errclean_pop(&cleanup);
    teardown(nullptr);
    W* items = static_cast<W*>(pdata(P(result.pocket)));
    if (!items[1]) items[1] = nullvalue();
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = result.pocket;
    result.pocket = 0;
    protdrop(&result);
}
