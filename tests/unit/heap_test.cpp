// The workspace heap allocator and the array size rule.
#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/options.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "wsfixture.h"

namespace {

// ---- size rule and kind words -------------------------------------------------------

struct SizeCase {
    uint32_t type, rank;
    UW count;
    W words;
};

TEST(ArrayWords, SizeRule) {
    const SizeCase cases[] = {
        {ET_BOOL, 1, 64, 5},      {ET_BOOL, 1, 65, 6},       {ET_BOOL, 0, 1, 4},
        {ET_NESTED, 1, 0, 5},     {ET_NESTED, 2, 0, 6},      {ET_NESTED, 1, 3, 7},
        {ET_CHAR8, 1, 9, 6},      {ET_WCHAR16, 1, 4, 5},     {ET_WCHAR16, 1, 5, 6},
        {ET_INT16, 3, 5, 8},      {ET_INT32, 2, 3, 7},       {ET_FLOAT, 0, 1, 4},
        {ET_CMPX, 1, 3, 10},      {ET_DECF_BID, 0, 1, 5},    {ET_INT64, 15, 2, 20},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(arraywords(c.type, c.rank, c.count), c.words) << c.type << " " << c.rank << " " << c.count;
}

TEST(ArrayWords, EmptySimpleVectorsAreFourWords) {
    for (uint32_t t = 0; t < NTYPES; t++) {
        if (t == ET_NESTED) continue;
        EXPECT_EQ(arraywords(t, 1, 0), 4) << t;
    }
}

TEST(ArrayWords, OverflowIsLimitError) {
    EXPECT_EQ(apl_catch([] { arraywords(ET_CMPX, 1, UW(1) << 62); }), ERR_LIMIT);
    EXPECT_EQ(apl_catch([] { arraywords(ET_INT64, 1, UW(1) << 63); }), ERR_LIMIT);
    EXPECT_EQ(apl_catch([] { arraywords(ET_FLOAT, 15, (UW(1) << 63) - 10); }), ERR_LIMIT);
    EXPECT_EQ(apl_catch([] { arraywords(ET_DECF_BID, 1, ~UW(0)); }), ERR_LIMIT);
    // the largest counts that still fit pass
    EXPECT_EQ(arraywords(ET_CMPX, 1, UW(1) << 61), (W(1) << 62) + 4);
    EXPECT_EQ(arraywords(ET_BOOL, 1, ~UW(0)), (W(1) << 58) + 4);
}

TEST(ArrayWords, FreshKindWords) {
    EXPECT_EQ(freshkind(ET_INT32, 2), 0x42Fu);
    EXPECT_EQ(freshkind(ET_NESTED, 1), 0x617u);
    EXPECT_EQ(freshkind(ET_DECF_DPD, 1), 0xE1Fu);
}

TEST(ArrayWords, PocketCount) {
    W p[8] = {-8, 1, W(freshkind(ET_INT8, 3)), 2, 3, 4, 0, 0};
    EXPECT_EQ(pocketcount(p), 24u);
    W s[4] = {-4, 1, W(freshkind(ET_INT8, 0)), 7};
    EXPECT_EQ(pocketcount(s), 1u);
}

// ---- getspace -----------------------------------------------------------------

class Heap : public WsFixture {};

int oscalls;
void countingoos(W want) {
    oscalls++;
    heapextend(want, 0);
}

TEST_F(Heap, TooSmallRequestIsLimitError) {
    for (W n : {W(2), W(0), W(-5)}) EXPECT_EQ(apl_catch([n] { getspace(n); }), ERR_LIMIT) << n;
}

TEST_F(Heap, BlockHandedOut) {
    W* h = layout({100});
    memset(h + 1, 0xAB, 99 * sizeof(W));
    W* p = getspace(40);
    EXPECT_EQ(p, h);
    EXPECT_EQ(p[0], -40);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[39], 0);
    EXPECT_EQ(p[1], W(0xABABABABABABABAB)) << "the count word is the caller's";
    EXPECT_EQ(p[40], 60);
    EXPECT_EQ(roving, h + 40);
}

TEST_F(Heap, ExactFitLeavesNoRemainder) {
    W* h = layout({30, -10, 50});
    W* p = getspace(30);
    EXPECT_EQ(p, h);
    EXPECT_EQ(p[30], -10) << "the next block is untouched";
    EXPECT_EQ(roving, h + 30);
}

TEST_F(Heap, ConsecutiveAllocationsCarveOneBlock) {
    W* h = layout({100});
    W* a = getspace(10);
    W* b = getspace(20);
    W* c = getspace(70);
    EXPECT_EQ(a, h);
    EXPECT_EQ(b, h + 10);
    EXPECT_EQ(c, h + 30);
    EXPECT_EQ(*roving, 0) << "roving pointer at the end word";
}

TEST_F(Heap, RovingPointerWrapsToFreeHint) {
    W* h = layout({-30, 40, -30});
    roving = h + 70;
    freehint = h;
    oscalls = 0;
    oospace = countingoos;
    W* p = getspace(40);
    EXPECT_EQ(p, h + 30);
    EXPECT_EQ(oscalls, 0);
}

TEST_F(Heap, SmallFreeBlocksMergeWhileTooSmall) {
    W* h = layout({10, 15, 4, -3});
    W* p = getspace(20);
    EXPECT_EQ(p, h);
    EXPECT_EQ(p[20], 5) << "merging stopped once the block was large enough";
    EXPECT_EQ(p[25], 4);
    EXPECT_EQ(p[29], -3);
}

TEST_F(Heap, LargeEnoughBlockIsNotMergedFurther) {
    W* h = layout({10, 15});
    getspace(10);
    EXPECT_EQ(h[10], 15);
}

TEST_F(Heap, UnadoptedTemporaryIsReclaimed) {
    W* h = layout({-20});
    pcount(h) = 0;
    kindword(h) = freshkind(ET_INT32, 1);
    h[3] = 30;
    oscalls = 0;
    oospace = countingoos;
    W* p = getspace(20);
    EXPECT_EQ(p, h);
    EXPECT_EQ(oscalls, 0) << "the pass that released a block restarts instead";
}

TEST_F(Heap, RegisterHeldTemporarySurvives) {
    W* h = layout({-20});
    pcount(h) = 0;
    kindword(h) = freshkind(ET_INT32, 1);
    h[3] = 30;
    reg(REG_RIGHT).pocket = A(h);
    oscalls = 0;
    oospace = countingoos;
    W* p = getspace(20);
    EXPECT_NE(p, h);
    EXPECT_EQ(oscalls, 1);
    EXPECT_EQ(h[0], -20);
    EXPECT_EQ(pcount(h), 0u);
    EXPECT_EQ(h[3], 30);
    reg(REG_RIGHT).pocket = 0;
}

TEST_F(Heap, NestedCursorHoldsTemporary) {
    W* h = layout({-20});
    pcount(h) = 0;
    kindword(h) = freshkind(ET_INT32, 1);
    AccCursor c{};
    c.want = ET_NESTED;
    c.value.p = A(h);
    reg(5).cursor = A(reinterpret_cast<W*>(&c));
    oospace = countingoos;
    EXPECT_NE(getspace(20), h);
    EXPECT_EQ(h[0], -20);
    reg(5).cursor = 0;
}

TEST_F(Heap, StrongInterrupt) {
    layout({100});
    strongintr_pending = true;
    EXPECT_NE(getspace(10), nullptr) << "checking not enabled";
    strongintr_enabled = true;
    EXPECT_EQ(apl_catch([] { getspace(10); }), ERR_INTERRUPT);
    EXPECT_FALSE(strongintr_pending);
    EXPECT_NE(getspace(10), nullptr);
}

// ---- freespace ----------------------------------------------------------------------

TEST_F(Heap, FreespaceLowersFreeHint) {
    W* h = layout({-10, -10, -10});
    freehint = h + 20;
    freespace(h + 10);
    EXPECT_EQ(h[10], 10);
    EXPECT_EQ(freehint, h + 10);
    freespace(h + 20);
    EXPECT_EQ(freehint, h + 10);
}

// A block freed a short way behind the roving pointer is where the next
// search starts, so memory just used is used again; one further back is left
// for the pass that wraps round to the free hint.
struct RoveBackCase {
    const char* what;
    W freed;       // the block freed, as a word offset
    W roving;      // the roving pointer before, as a word offset
    W after;       // where it stands after
};

TEST_F(Heap, FreeingJustBehindRovingPointerMovesItBack) {
    const RoveBackCase cases[] = {
        {"the block that ends at it", 10, 20, 10},
        {"one in-use block between", 0, 20, 0},
        {"in-use blocks up to the window between", 20, 30 + ROVEBACK, 20},
        {"more than the window between", 20, 31 + ROVEBACK, 31 + ROVEBACK},
        {"a block past it", 30, 20, 20},
    };
    for (const RoveBackCase& c : cases) {
        W* h = layout({-10, -10, -10, -1 - ROVEBACK, 100});
        roving = h + c.roving;
        freehint = h + 400;
        freespace(h + c.freed);
        EXPECT_EQ(roving, h + c.after) << c.what;
        EXPECT_EQ(freehint, h + c.freed) << c.what;
    }
}

TEST_F(Heap, ReleasedArrayJustBehindRovingPointerIsReusedAtOnce) {
    layout({400});
    W v = A(getarray(ET_INT32, 1, 10));
    W* keep = getarray(ET_INT32, 1, 2);   // in use after v
    W* first = P(v);
    _relpref(&v);
    EXPECT_EQ(roving, first);
    EXPECT_EQ(getarray(ET_INT32, 1, 8), first) << "the freed block fits";
    W w = A(getarray(ET_INT32, 1, 30));
    EXPECT_EQ(P(w), keep + pwords(keep)) << "too small a hole: the search walks on";
    _relpref(&w);
}

TEST_F(Heap, TooSmallFreedBlockMergesWithFreeRoomAfterIt) {
    W* h = layout({-10, -6, 100});
    roving = h + 16;
    freespace(h + 10);
    EXPECT_EQ(roving, h + 10);
    W* p = getspace(50);
    EXPECT_EQ(p, h + 10) << "merged with the free block that follows";
    EXPECT_EQ(p[50], 56);
}

void freestray() {
    W stray[4] = {-4, 1, PK_DATA, 0};
    freespace(stray);
}

TEST_F(Heap, FreespaceOutsideEveryHeapIsFatal) {
    EXPECT_EXIT(freestray(), testing::ExitedWithCode(3), "Syserror: 74");
}

bool unmapped;
bool fakeunmap(W* p) { return unmapped = (p[3] == 777); }

TEST_F(Heap, FreespaceOfMappedPocketUnmapsIt) {
    memhooks.mappedfree = fakeunmap;
    W m[5] = {-5, 1, W(freshkind(ET_INT8, 1) | KW_KEEPTYPE | KW_MAPPED), 777, 0};
    unmapped = false;
    freespace(m);
    EXPECT_TRUE(unmapped);
}

// Blocks whose release was deferred: the heap ones become free blocks, a
// mapped one is unmapped (never put on a free list), in one pass that empties
// the chain.
// The deferred chain runs through word 3, so the mapped block is known by
// its address.
W* fakemapped;
bool fakeunmapat(W* p) { return unmapped = (p == fakemapped); }

TEST_F(Heap, DeferredBlocksAreFreedOrUnmapped) {
    memhooks.mappedfree = fakeunmapat;
    layout({200});
    W* a = getarray(ET_INT32, 1, 4);
    W* b = getarray(ET_INT8, 1, 9);
    W wa = -a[0], wb = -b[0];
    W m[5] = {-5, 1, W(freshkind(ET_INT8, 1) | KW_KEEPTYPE | KW_MAPPED), 777, 0};
    fakemapped = m;
    unmapped = false;
    deferfree(a);
    deferfree(m);
    deferfree(b);
    EXPECT_LT(a[0], 0) << "still in use until the deferred frees run";
    EXPECT_FALSE(unmapped);
    freedeferred();
    EXPECT_TRUE(unmapped);
    EXPECT_EQ(a[0], wa);
    EXPECT_EQ(b[0], wb);
    EXPECT_EQ(stateentry(SE_DEFERRED), 0);
    // The freed blocks are carved again.
    EXPECT_EQ(getarray(ET_INT32, 1, 4), a);
    freedeferred();   // an empty chain does nothing
    EXPECT_EQ(stateentry(SE_DEFERRED), 0);
}

// ---- aligned allocation and arrays ------------------------------------------------------

TEST_F(Heap, DecimalDataIsSixteenByteAligned) {
    for (W pad = 3; pad <= 6; pad++) {
        for (uint32_t rank : {0u, 1u, 2u}) {
            W* h = layout({200});
            getspace(pad);
            W* p = getarray(ET_DECF_BID, rank, 1);
            if (rank == 2) p[4] = 1;
            EXPECT_EQ(reinterpret_cast<UW>(pdata(p)) % 16, 0u) << pad << " " << rank;
            EXPECT_EQ(-p[0], arraywords(ET_DECF_BID, rank, 1));
            // at most one free word before and one after
            W before = p - (h + pad);
            EXPECT_LE(before, 1);
            if (before) {
                EXPECT_EQ(h[pad], 1);
            }
            W* after = p + pwords(p);
            EXPECT_TRUE(after[0] == 1 || after == roving) << pad << " " << rank;
        }
    }
}

TEST_F(Heap, GetarrayFillsHeader) {
    layout({200});
    W* v = getarray(ET_INT32, 1, 7);
    EXPECT_EQ(pcount(v), 1u);
    EXPECT_EQ(v[2], 0x41F);
    EXPECT_EQ(v[3], 7);
    EXPECT_EQ(pwords(v), 8);
    W* m = getmatrix(ET_INT32, 2, 3);
    EXPECT_EQ(m[2], 0x42F);
    EXPECT_EQ(m[3], 2);
    EXPECT_EQ(m[4], 3);
    EXPECT_EQ(pocketcount(m), 6u);
}

TEST_F(Heap, NestedDataIsZeroed) {
    W* h = layout({200});
    for (W i = 1; i < 200; i++) h[i] = -1;
    W* v = getarray(ET_NESTED, 1, 5);
    EXPECT_EQ(v[2], 0x617);
    for (int i = 0; i < 5; i++) EXPECT_EQ(v[4 + i], 0);
    W* e = getarray(ET_NESTED, 1, 0);
    EXPECT_EQ(pwords(e), 5);
    EXPECT_EQ(e[4], 0) << "the prototype word";
}

TEST_F(Heap, GetmatrixOverflow) {
    EXPECT_EQ(apl_catch([] { getmatrix(ET_INT8, UW(1) << 32, UW(1) << 32); }), ERR_LIMIT);
    layout({100});
    W* m = getmatrix(ET_INT8, 0, UW(1) << 63);
    EXPECT_EQ(m[3], 0);
    EXPECT_EQ(UW(m[4]), UW(1) << 63);
}

// A size that fits in a word but in no workspace ends in WS FULL from the
// allocator (through the collector), and the heap is left as it was.
TEST_F(Heap, HugeArrayIsWsFullAndHeapSurvives) {
    W keep = A(getarray(ET_INT64, 1, 1000));
    reg(REG_RESULT).pocket = keep;
    for (int i = 0; i < 1000; i++) P(reg(REG_RESULT).pocket)[4 + i] = i;
    EXPECT_EQ(apl_catch([] { getarray(ET_CMPX, 1, UW(1) << 61); }), ERR_WSFULL);
    EXPECT_EQ(apl_catch([] { getarray(ET_DECF_BID, 1, (UW(1) << 62) - 3); }), ERR_WSFULL);
    W* p = P(reg(REG_RESULT).pocket);
    for (int i = 0; i < 1000; i++) ASSERT_EQ(p[4 + i], i);
    // the heap still works
    W* q = getarray(ET_INT64, 1, 1000);
    q[1003] = 5;
    EXPECT_EQ(q[1003], 5);
}

// ---- shrinking and growing ------------------------------------------------------------

TEST_F(Heap, TruncarrayFreesTail) {
    W* h = layout({-3, 100});
    freehint = roving = h + 3;
    W* v = getarray(ET_INT64, 1, 50);
    truncarray(v, 10);
    EXPECT_EQ(v[3], 10);
    EXPECT_EQ(pwords(v), 14);
    W* t = next(v);
    EXPECT_EQ(t[0], 54 - 14);
    truncarray(v, 9);
    EXPECT_EQ(pwords(v), 13);
    EXPECT_EQ(next(v)[0], 1);
}

TEST_F(Heap, TrimarrayGivesBackSurplus) {
    W* h = layout({-30, 20});
    kindword(h) = freshkind(ET_INT8, 1);
    h[3] = 20;   // 3 words of data
    trimarray(h);
    EXPECT_EQ(pwords(h), 7);
    EXPECT_EQ(h[7], 23);
    trimarray(h);
    EXPECT_EQ(pwords(h), 7);
}

TEST_F(Heap, PocketresizeGrowsInPlace) {
    W* h = layout({100});
    W* v = getarray(ET_INT64, 1, 4);
    for (int i = 0; i < 4; i++) v[4 + i] = i + 1;
    memset(next(v) + 1, 0xCD, 20 * sizeof(W));
    reg(REG_RESULT).pocket = A(v);
    W* f = pocketresize(&reg(REG_RESULT).pocket, 6);
    EXPECT_EQ(f, v + 8);
    EXPECT_EQ(reg(REG_RESULT).pocket, A(v));
    EXPECT_EQ(pwords(v), 14);
    for (int i = 0; i < 6; i++) EXPECT_EQ(f[i], 0);
    EXPECT_EQ(f[6], 100 - 14);
    EXPECT_EQ(roving, f + 6) << "the roving pointer followed the free block";
    EXPECT_EQ(v[7], 4);
    EXPECT_EQ(h, v);
}

TEST_F(Heap, PocketresizeCopiesSharedPocket) {
    layout({200});
    W* v = getarray(ET_INT16, 1, 8);
    for (int i = 0; i < 8; i++) reinterpret_cast<int16_t*>(v + 4)[i] = int16_t(i * 3);
    pcount(v) = 2;
    reg(REG_RESULT).pocket = A(v);
    W* f = pocketresize(&reg(REG_RESULT).pocket, 3);
    W* q = P(reg(REG_RESULT).pocket);
    ASSERT_NE(q, v);
    EXPECT_EQ(pcount(q), 1u);
    EXPECT_EQ(pcount(v), 1u) << "the other holder keeps the old pocket";
    EXPECT_EQ(f, q + 6);
    EXPECT_EQ(pwords(q), 9);
    EXPECT_EQ(kindword(q), kindword(v));
    EXPECT_EQ(q[3], 8);
    EXPECT_EQ(memcmp(q + 4, v + 4, 2 * sizeof(W)), 0);
    for (int i = 0; i < 3; i++) EXPECT_EQ(f[i], 0);
}

TEST_F(Heap, PocketresizeCopyCountsReferences) {
    layout({200});
    W* a = getarray(ET_INT8, 0, 1);
    W* n = getarray(ET_NESTED, 1, 2);
    n[4] = A(a);
    n[5] = A(a);
    pcount(a) = 2;
    pcount(getspace(3)) = 1;   // keep the block after n in use
    reg(REG_RESULT).pocket = A(n);
    pocketresize(&reg(REG_RESULT).pocket, 2);
    W* q = P(reg(REG_RESULT).pocket);
    EXPECT_NE(q, n);
    EXPECT_EQ(n[0], pwords(n)) << "the old pocket died";
    EXPECT_EQ(pcount(a), 2u) << "references moved to the copy";
    EXPECT_EQ(q[4], A(a));
}

TEST_F(Heap, PocketresizeMovesRegisterCursor) {
    layout({200});
    W* v = getarray(ET_INT32, 1, 4);
    pcount(getspace(3)) = 1;
    pcount(v) = 2;
    AccCursor c{};
    c.start = reinterpret_cast<uint8_t*>(v + 4);
    c.cur = c.start + 8;
    RegisterSlot& r = reg(REG_LEFT);
    r.pocket = A(v);
    r.data = A(v + 4);
    r.cursor = A(reinterpret_cast<W*>(&c));
    pocketresize(&r.pocket, 1);
    W* q = P(r.pocket);
    EXPECT_EQ(r.cursor, A(reinterpret_cast<W*>(&c)));
    EXPECT_EQ(r.data, 0);
    EXPECT_EQ(c.start, reinterpret_cast<uint8_t*>(q + 4));
    EXPECT_EQ(c.cur, reinterpret_cast<uint8_t*>(q + 4) + 8);
}

TEST_F(Heap, PocketresizeNegativeIsLimitError) {
    layout({100});
    reg(REG_RESULT).pocket = A(getarray(ET_INT8, 1, 3));
    EXPECT_EQ(apl_catch([] { pocketresize(&reg(REG_RESULT).pocket, -1); }), ERR_LIMIT);
}

TEST_F(Heap, GrowvectorAddsElements) {
    layout({100});
    W* v = getarray(ET_INT8, 1, 7);
    reg(REG_RESULT).pocket = A(v);
    growvector(&reg(REG_RESULT).pocket, 1);
    EXPECT_EQ(pwords(v), 5) << "the eighth byte fits the same word";
    EXPECT_EQ(v[3], 8);
    growvector(&reg(REG_RESULT).pocket, 1);
    EXPECT_EQ(P(reg(REG_RESULT).pocket), v);
    EXPECT_EQ(pwords(v), 6);
    EXPECT_EQ(v[3], 9);
}

TEST_F(Heap, GrowvectorUnsharesEvenWithoutNewWords) {
    layout({100});
    W* v = getarray(ET_INT8, 1, 7);
    pcount(v) = 2;
    reg(REG_RESULT).pocket = A(v);
    growvector(&reg(REG_RESULT).pocket, 1);
    EXPECT_NE(P(reg(REG_RESULT).pocket), v);
    EXPECT_EQ(v[3], 7) << "the other holder's vector is unchanged";
    EXPECT_EQ(P(reg(REG_RESULT).pocket)[3], 8);
}

TEST_F(Heap, GrowinplaceShared) {
    W* h = layout({-10, 50});
    kindword(h) = freshkind(ET_INT64, 1);
    h[3] = 6;
    pcount(h) = 2;
    EXPECT_EQ(growinplace(h, ET_INT64, 1, 20), 0);
    EXPECT_EQ(pwords(h), 10);
    EXPECT_EQ(h[10], 50);
    EXPECT_EQ(growinplace(h, ET_INT64, 1, 3), 0) << "shared: 0 even when it fits";
}

TEST_F(Heap, GrowinplaceUnshared) {
    W* h = layout({-10, 50, -3});
    kindword(h) = freshkind(ET_INT64, 1);
    h[3] = 6;
    EXPECT_EQ(growinplace(h, ET_INT64, 1, 6), 1);
    EXPECT_EQ(pwords(h), 10);
    EXPECT_EQ(growinplace(h, ET_NESTED, 1, 20), 1);
    EXPECT_EQ(pwords(h), 24);
    EXPECT_EQ(h[24], 36);
    for (int i = 10; i < 24; i++) EXPECT_EQ(h[i], 0);
    EXPECT_EQ(growinplace(h, ET_INT64, 1, 56), 1) << "exactly the whole run";
    EXPECT_EQ(pwords(h), 60);
    EXPECT_EQ(h[60], -3);
    EXPECT_EQ(growinplace(h, ET_INT64, 1, 57), 0);
    EXPECT_EQ(pwords(h), 60);
}

TEST_F(Heap, FreeadjacentMergesRun) {
    W* h = layout({-5, 3, 4, 6, -5});
    EXPECT_EQ(freeadjacent(h), 0) << "not a free block";
    roving = h + 8;
    freehint = h + 5;
    EXPECT_EQ(freeadjacent(h + 5), 13);
    EXPECT_EQ(h[5], 13);
    EXPECT_EQ(roving, h + 5);
    EXPECT_EQ(freehint, h + 5);
    EXPECT_EQ(h[18], -5);
}

TEST_F(Heap, WsreserveGrantsRun) {
    W* h = layout({-4, 100});
    roving = h + 4;
    wsreserve(30);
    EXPECT_EQ(reservecount, 30);
    EXPECT_EQ(roving, h + 4);
    EXPECT_EQ(h[4], 30);
    W* a = getspace(10);
    W* b = getspace(20);
    EXPECT_EQ(a, h + 4);
    EXPECT_EQ(b, h + 14);
}

// Walk the heap: in-use pockets in address order.
W* walked[8];
int nwalked;
W* record(W* p) {
    walked[nwalked++] = p;
    return p;
}
W* freeit(W* p) {
    freespace(p);
    return p;
}
W* stopat(W* p, void* data) {
    walked[nwalked++] = p;
    return nwalked == *static_cast<int*>(data) ? nullptr : p;
}

TEST_F(Heap, Heapwalk) {
    W* h = layout({-5, 4, -6, -3, 7});
    nwalked = 0;
    heapwalk(record);
    ASSERT_EQ(nwalked, 3);
    EXPECT_EQ(walked[0], h);
    EXPECT_EQ(walked[1], h + 9);
    EXPECT_EQ(walked[2], h + 15);
    heapwalk(freeit);
    EXPECT_EQ(h[9], 6) << "the walk goes on after a freed block";
    layout({-5, -6, -3});
    nwalked = 0;
    int stop = 2;
    heapwalkdata(stopat, &stop);
    EXPECT_EQ(nwalked, 2);
}

// ---- relocation stress ---------------------------------------------------------------------

// Under the stress switch every allocation slides pockets once a state
// indicator exists; a reserved run of words is exempt.  The left register holds
// a pocket made before ⍬, as workspace creation makes its first pockets.
class Stress : public WsFixture {
protected:
    uint32_t saved = 0;
    void SetUp() override {
        WsFixture::SetUp();
        saved = DFLAGS;
        reg(REG_LEFT).pocket = A(getarray(ET_INT64, 1, 2));
        P(reg(REG_LEFT).pocket)[5] = 99;
        rootarea[RW_ZILDE] = A(getarray(ET_INT8, 1, 0));
        W* frame = getspace(4);
        pcount(frame) = 1;
        kindword(frame) = PK_FRAME;
        rootarea[RW_SIHEAD] = A(frame);
        reg(REG_RESULT).pocket = A(getarray(ET_INT64, 1, 10));
        for (int i = 0; i < 10; i++) P(reg(REG_RESULT).pocket)[4 + i] = i * 7;
        DFLAGS |= DF_STRESS;
    }
    void TearDown() override {
        DFLAGS = saved;
        WsFixture::TearDown();
    }
    static void dropnew(uint32_t type, UW n) {
        W t = A(getarray(type, 1, n));
        _relpref(&t);
    }
};

TEST_F(Stress, AllocationMovesHeldPockets) {
    W before = reg(REG_RESULT).pocket;
    dropnew(ET_INT8, 3);
    W after = reg(REG_RESULT).pocket;
    EXPECT_NE(after, before);
    for (int i = 0; i < 10; i++) EXPECT_EQ(P(after)[4 + i], i * 7);
}

TEST_F(Stress, ReservedRunDoesNotMove) {
    wsreserve(20);
    W before = reg(REG_RESULT).pocket;
    dropnew(ET_INT8, 3);     // 5 words
    dropnew(ET_INT64, 11);   // 15 words
    EXPECT_EQ(reg(REG_RESULT).pocket, before);
    EXPECT_EQ(reservecount, 0);
    dropnew(ET_INT8, 3);
    EXPECT_NE(reg(REG_RESULT).pocket, before) << "the reserve is used up";
}

TEST_F(Stress, AllocationBeyondReserveMoves) {
    wsreserve(20);
    W before = reg(REG_RESULT).pocket;
    dropnew(ET_INT8, 3);   // 5 words: 15 left
    EXPECT_EQ(reg(REG_RESULT).pocket, before);
    dropnew(ET_INT64, 13);   // 17 words: more than is left, so it may collect
    EXPECT_NE(reg(REG_RESULT).pocket, before);
    EXPECT_EQ(reservecount, 0);
    for (int i = 0; i < 10; i++) EXPECT_EQ(P(reg(REG_RESULT).pocket)[4 + i], i * 7);
}

TEST_F(Stress, EndedReserveSparesNothing) {
    wsreserve(20);
    W before = reg(REG_RESULT).pocket;
    dropnew(ET_INT8, 3);
    wsreserveend();
    dropnew(ET_INT8, 3);
    EXPECT_NE(reg(REG_RESULT).pocket, before) << "15 words were left, but the sequence is over";
}

TEST_F(Stress, PocketsMadeBeforeZildeMove) {
    W before = reg(REG_LEFT).pocket;
    dropnew(ET_INT8, 3);
    EXPECT_NE(reg(REG_LEFT).pocket, before);
    EXPECT_EQ(P(reg(REG_LEFT).pocket)[5], 99);
}

// A pocket of space 2 that refers into the main workspace.
void lowspacerefers() {
    MemorySpace& r = memspace[2];
    segalloc(&r, 40 * sizeof(W));
    W* s = P(r.base);
    s[0] = -5;
    s[1] = 1;
    s[2] = PK_FOURREF;
    s[3] = reg(REG_RESULT).pocket;
    s[4] = 0;
    s[5] = 34;
    s[39] = 0;
    r.start = r.roving = r.freehint = s;
    r.limit = s + 40;
    getarray(ET_INT8, 1, 1);
}

TEST_F(Stress, LowSpaceReferenceIntoWorkspaceIsFatal) {
    EXPECT_EXIT(lowspacerefers(), testing::ExitedWithCode(3), "Syserror: 68");
}

// ---- heap growth ------------------------------------------------------------------------

// A request far beyond the reservation is refused in words, before any address
// is formed from it: the heap and its committed memory stay as they were.
TEST_F(Heap, HeapextendRefusesHugeRequest) {
    W* h = layout({-1000});
    h[999] = 42;
    W* end = heapend;
    for (W a : {W(1) << 61, (W(1) << 62) + 4, W(LLONG_MAX), W(LLONG_MAX - 1000)})
        EXPECT_EQ(heapextend(a, -1), 0) << a;
    EXPECT_EQ(heapend, end);
    EXPECT_EQ(*heapend, 0);
    EXPECT_EQ(h[999], 42);
    h[999] = 43;   // still committed
    EXPECT_EQ(heapextend(10, LLONG_MAX), W(MAXWS / 8) - 1 - (end - heapstart));
}

TEST_F(Heap, HeapextendDefaultHeadroom) {
    layout({});
    W added = heapextend(10, -1);
    EXPECT_EQ(added, 10 + W(MAXWS / 64 / 8));
    EXPECT_EQ(heapstart[0], added);
    EXPECT_EQ(heapend, heapstart + added);
    EXPECT_EQ(*heapend, 0);
    EXPECT_EQ(heapextend(0, 0), 0);
}

TEST_F(Heap, HeapextendLimitAndMinimum) {
    layout({-100});
    wslimit = 50 * 8;
    EXPECT_EQ(heapextend(1, 0), 0) << "limit below the current end";
    wslimit = 200 * 8;
    EXPECT_EQ(heapextend(10, 500), 100) << "headroom cut at the limit";
    wslimit = 0;
    wsminimum = 1000 * 8;
    EXPECT_EQ(heapextend(1, 0), 800) << "raised to the minimum size";
}

TEST_F(Heap, HighWaterMark) {
    layout({});
    heapextend(5000, 0);
    EXPECT_GE(wshigh, heapstart + 5000);
}

// ---- data placed against the file offset it is read from ----------------------

// A long read's data lies half a page and a 32-byte unit past its source's
// place in a page (rounded down to the type's boundary), whatever the offset.
TEST_F(Heap, LongReadDataLiesPastItsSourcesPlace) {
    struct Case {
        uint32_t type;
        UW count;
        uint64_t from;
    };
    const Case cases[] = {{ET_INT8, UW(1) << 21, 0},         {ET_INT8, UW(1) << 21, 333},
                          {ET_INT8, UW(1) << 21, 4064},      {ET_FLOAT, UW(1) << 18, 336},
                          {ET_FLOAT, UW(1) << 18, (uint64_t(1) << 40) + 2008},
                          {ET_CMPX, UW(1) << 17, 4088}};
    for (const Case& c : cases) {
        W* p = getarrayread(c.type, 1, c.count, c.from);
        UW a = UW(typeinfo[c.type].align) * sizeof(W);
        UW unit = a > sizeof(W) ? a : sizeof(W);
        UW want = UW(c.from + PLACEAHEAD) & ~(unit - 1) & (PLACEPAGE - 1);
        EXPECT_EQ(reinterpret_cast<UW>(pdata(p)) & (PLACEPAGE - 1), want) << c.type << " from " << c.from;
        EXPECT_EQ(pocketcount(p), c.count);
        W v = A(p);
        _relpref(&v);
    }
}

}  // namespace
