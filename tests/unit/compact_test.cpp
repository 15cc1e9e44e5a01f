// Compaction, garbage collection, relocation and the workspace consistency check.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/options.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "wsfixture.h"

namespace {

W* ints(UW n, int64_t from) {
    W* p = getarray(ET_INT64, 1, n);
    int64_t* d = static_cast<int64_t*>(pdata(p));
    for (UW i = 0; i < n; i++) d[i] = from + int64_t(i);
    return p;
}

bool holds(W* p, UW n, int64_t from) {
    const int64_t* d = static_cast<const int64_t*>(pdata(p));
    for (UW i = 0; i < n; i++)
        if (d[i] != from + int64_t(i)) return false;
    return pkind(p) == PK_SIMPLE && UW(p[3]) == n;
}

// The end of the last in-use pocket.
W* lastend() {
    W* e = heapstart;
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0) e = b + pwords(b);
    return e;
}

std::vector<W*> narrowed;
void notenarrow(W* p) { narrowed.push_back(p); }

class Compact : public WsFixture {
protected:
    uint32_t dflags;
    void (*guidestroy)(W*);
    void (*guideferred)();
    void SetUp() override {
        WsFixture::SetUp();
        dflags = DFLAGS;
        guidestroy = gc_guidestroy;
        guideferred = gc_guideferred;
        gc_narrow = nullptr;
        narrowed.clear();
        // the first allocation of a fresh workspace collects: take it now
        getspace(3)[0] = 3;
    }
    void TearDown() override {
        DFLAGS = dflags;
        gc_narrow = nullptr;
        gc_guidestroy = guidestroy;
        gc_guideferred = guideferred;
        WsFixture::TearDown();
    }
};

TEST_F(Compact, UnadoptedArraySurvivesOnlyWhileARegisterHoldsIt) {
    for (bool held : {true, false}) {
        W* t = ints(5, 100);
        pcount(t) = 0;
        if (held) reg(4).pocket = A(t);
        compact(0, -1);
        if (held) {
            W* p = P(reg(4).pocket);
            EXPECT_TRUE(holds(p, 5, 100));
            EXPECT_EQ(kindword(p) & KW_REGHELD, 0u);
            EXPECT_EQ(pcount(p), 1u);   // recounted: the register's reference
            EXPECT_EQ(inuse(), 1);
            _relpref(&reg(4).pocket);
        } else {
            EXPECT_EQ(inuse(), 0);
        }
    }
}

TEST_F(Compact, CyclicPairIsCountedAndFreed) {
    W* a = getarray(ET_NESTED, 1, 2);
    W* b = getarray(ET_NESTED, 1, 1);
    elems(a)[0] = A(b);
    elems(a)[1] = A(ints(3, 0));
    elems(b)[0] = A(a);
    W* live = ints(4, 7);
    reg(2).pocket = A(live);
    EXPECT_EQ(gccount(), 3);   // a, b and a's integer vector
    EXPECT_EQ(pcount(a), 1u);  // counts rebuilt unchanged
    compact(0, -1);
    EXPECT_EQ(inuse(), 1);
    EXPECT_TRUE(holds(P(reg(2).pocket), 4, 7));
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Compact, GcnomoveFreesInPlace) {
    W* keep = ints(4, 1);
    reg(2).pocket = A(keep);
    W* a = getarray(ET_NESTED, 1, 1);
    W* b = getarray(ET_NESTED, 1, 1);
    elems(a)[0] = A(b);
    elems(b)[0] = A(a);
    W* after = ints(2, 9);
    reg(3).pocket = A(after);
    freehint = heapend;
    gcnomove();
    EXPECT_EQ(P(reg(2).pocket), keep);
    EXPECT_EQ(P(reg(3).pocket), after);
    EXPECT_GT(a[0], 0);
    EXPECT_GT(b[0], 0);
    // the freed blocks are found again
    EXPECT_LE(freehint, a);
    EXPECT_EQ(wscheckguarded(), 0);
}

struct AlignCase {
    uint32_t rank;
    UW gaplen;   // int8 elements of the garbage in front
};

TEST_F(Compact, DecimalDataStaysOnSixteenBytesAfterAMove) {
    const AlignCase cases[] = {{0, 1}, {0, 9}, {1, 1}, {1, 9}, {2, 1}, {2, 9}, {1, 17}};
    for (const AlignCase& c : cases) {
        W* gap = getarray(ET_INT8, 1, c.gaplen);
        (void)gap;   // unreferenced: garbage
        W* d = getarray(ET_DECF_BID, c.rank, 2);
        if (c.rank == 2) {
            d[3] = 1;
            d[4] = 2;
        }
        UW n = c.rank == 0 ? 1 : 2;
        UW* x = static_cast<UW*>(pdata(d));
        for (UW i = 0; i < 2 * n; i++) x[i] = 0x3040000000000000u + i;
        reg(2).pocket = A(d);
        compact(0, -1);
        W* m = P(reg(2).pocket);
        EXPECT_NE(m, d) << "rank " << c.rank << " gap " << c.gaplen;
        EXPECT_EQ(reinterpret_cast<UW>(pdata(m)) % 16, 0u) << "rank " << c.rank << " gap " << c.gaplen;
        x = static_cast<UW*>(pdata(m));
        for (UW i = 0; i < 2 * n; i++) EXPECT_EQ(x[i], 0x3040000000000000u + i);
        EXPECT_EQ(wscheckguarded(), 0);
        _relpref(&reg(2).pocket);
        compact(0, -1);
    }
}

TEST_F(Compact, HeadroomAfterCollecting) {
    reg(2).pocket = A(ints(10, 0));
    compact(0, 0);
    EXPECT_EQ(heapend, lastend());
    compact(0, -1);
    EXPECT_EQ(heapend - lastend(), W(MAXWS / 64 / sizeof(W)));
    EXPECT_TRUE(holds(P(reg(2).pocket), 10, 0));
}

TEST_F(Compact, RoomAskedForNeverShrinksTheHeap) {
    reg(2).pocket = A(ints(10, 0));
    W* end = heapend;
    compact(16, -1);
    EXPECT_GE(heapend, end);
    W big = W(MAXWS / 64 / sizeof(W)) * 3;
    W* p = getspace(big);   // more than the headroom: the heap grows
    EXPECT_GE(heapend - heapstart, big);
    EXPECT_EQ(p[0], -big);
}

TEST_F(Compact, NoGarbageNoGapMovesNothing) {
    W* v = getarray(ET_NESTED, 1, 3);
    reg(2).pocket = A(v);
    for (int i = 0; i < 3; i++) elems(P(reg(2).pocket))[i] = A(ints(i + 1, i));
    compact(0, -1);
    std::vector<W> before(heapstart, lastend());
    compact(0, -1);
    std::vector<W> after(heapstart, lastend());
    EXPECT_EQ(after, before);
}

TEST_F(Compact, RequestedCollectionStillEndsInWsFull) {
    reg(2).pocket = A(ints(3, 0));
    ints(3, 0);   // garbage
    EXPECT_EQ(apl_catch([] { compact(-2, -1); }), uint32_t(ERR_WSFULL));
    EXPECT_EQ(inuse(), 1);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Compact, SizeLimitBelowTheRoomWantedIsWsFull) {
    reg(2).pocket = A(ints(3, 0));
    ints(50, 0);   // garbage
    wslimit = W(heapend - heapstart) * W(sizeof(W)) + 64;
    EXPECT_EQ(apl_catch([] { compact(W(MAXWS / sizeof(W)), -1); }), uint32_t(ERR_WSFULL));
    EXPECT_EQ(inuse(), 1);
    EXPECT_EQ(wscheckguarded(), 0);
    // a limit below the heap's end refuses even a little
    wslimit = W(lastend() - heapstart) * W(sizeof(W)) + 64;
    EXPECT_EQ(apl_catch([] { compact(16, -1); }), uint32_t(ERR_WSFULL));
    wslimit = 0;
}

TEST_F(Compact, WeakEntryOfADeadTargetIsCleared) {
    W* live = ints(2, 5);
    reg(2).pocket = A(live);
    W* dead = getarray(ET_NESTED, 1, 1);
    elems(dead)[0] = A(ints(1, 1));
    W* weak = record(0x5005, 8);
    weak[4] = 2;
    weak[5] = A(live);
    weak[6] = A(dead);
    stateentry(55) = A(weak);
    compact(0, -1);
    weak = P(stateentry(55));
    EXPECT_EQ(weak[5], reg(2).pocket);
    EXPECT_EQ(weak[6], 0);
    EXPECT_EQ(pcount(P(reg(2).pocket)), 1u);   // the weak entry is not counted
    EXPECT_EQ(inuse(), 2);                      // live and the weak vector
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Compact, RegistersAndCursorsFollowTheirPockets) {
    ints(7, 0);   // garbage in front, so that everything after it moves
    W* v = ints(10, 20);
    reg(3).pocket = A(v);
    reg(3).data = A(static_cast<int64_t*>(pdata(v)) + 2);
    AccCursor c{};
    c.want = ET_INT64;
    c.type = ET_INT64;
    c.start = static_cast<uint8_t*>(pdata(v));
    c.cur = c.start + 3 * sizeof(int64_t);
    reg(3).cursor = reinterpret_cast<W>(&c);
    // a nested cursor's item is held without a counted reference
    W* item = ints(1, 99);
    pcount(item) = 0;
    AccCursor n{};
    n.want = ET_NESTED;
    n.value.p = A(item);
    W* nv = getarray(ET_NESTED, 1, 1);
    reg(5).pocket = A(nv);
    reg(5).cursor = reinterpret_cast<W>(&n);
    ProtectedLocal pl;
    protpush(&pl, A(ints(3, 30)));
    W* plold = P(pl.pocket);

    compact(0, -1);
    W* m = P(reg(3).pocket);
    EXPECT_NE(m, v);
    EXPECT_TRUE(holds(m, 10, 20));
    EXPECT_EQ(reg(3).data, A(static_cast<int64_t*>(pdata(m)) + 2));
    EXPECT_EQ(c.start, static_cast<uint8_t*>(pdata(m)));
    EXPECT_EQ(*reinterpret_cast<int64_t*>(c.cur), 23);
    EXPECT_NE(n.value.p, A(item));
    EXPECT_TRUE(holds(P(n.value.p), 1, 99));
    EXPECT_EQ(pcount(P(n.value.p)), 0u);
    EXPECT_NE(P(pl.pocket), plold);
    EXPECT_TRUE(holds(P(pl.pocket), 3, 30));
    EXPECT_EQ(wscheckguarded(), 0);
    protdrop(&pl);
}

TEST_F(Compact, FirstPassFlagsNarrowsAndFrees) {
    gc_narrow = notenarrow;
    W* plain = ints(3, 0);
    W* keep = ints(3, 0);
    kindword(keep) |= KW_KEEPTYPE;
    W* done = ints(3, 0);
    kindword(done) |= KW_NARROWEST;
    W* held = ints(3, 0);
    pcount(held) = 0;
    reg(6).pocket = A(held);
    W* temp = ints(3, 0);
    pcount(temp) = 0;
    // a tied file's record lets go of its cached value unless a register holds it
    W* file = record(PK_RESOURCE, 8);
    W* cached = ints(2, 0);
    file[3] = A(cached);
    W* busy = record(PK_RESOURCE, 8);
    busy[3] = A(ints(2, 0));
    reg(7).pocket = A(busy);
    gcfirstpass();
    EXPECT_EQ(narrowed, (std::vector<W*>{plain, P(busy[3])}));
    EXPECT_EQ(kindword(held) & KW_REGHELD, 0u);
    EXPECT_LT(held[0], 0);
    EXPECT_GT(temp[0], 0);
    EXPECT_EQ(file[3], 0);
    EXPECT_GT(cached[0], 0);
    EXPECT_TRUE(isref(busy[3]));
}

TEST_F(Compact, CollectionNarrowsWhatItKeeps) {
    gc_narrow = gcsqueeze;
    W* t = getarray(ET_NESTED, 1, 3);
    reg(2).pocket = A(t);
    for (int k = 0; k < 3; k++) {
        W* v = getarray(ET_INT32, 1, 20);   // values that fit in int8
        for (int i = 0; i < 20; i++) static_cast<int32_t*>(pdata(v))[i] = i - 3;
        if (k == 1) kindword(v) |= KW_KEEPTYPE;
        elems(P(reg(2).pocket))[k] = A(v);
    }
    reg(3).pocket = elems(P(reg(2).pocket))[2];   // held by a register: left alone
    pcount(P(reg(3).pocket))++;
    compact(0, -1);
    W* n = P(elems(P(reg(2).pocket))[0]);
    EXPECT_EQ(ptype(n), uint32_t(ET_INT8));
    EXPECT_EQ(pwords(n), arraywords(ET_INT8, 1, 20));
    for (int i = 0; i < 20; i++) EXPECT_EQ(static_cast<int8_t*>(pdata(n))[i], i - 3);
    EXPECT_EQ(ptype(P(elems(P(reg(2).pocket))[1])), uint32_t(ET_INT32));
    EXPECT_EQ(ptype(P(reg(3).pocket)), uint32_t(ET_INT32));
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Compact, UnreachableNamespaceMarkedForRescueIsKept) {
    W* ns = record(TAG_NAMESPACE, 16);
    ns[4] = 8;   // references in words 5 to 12
    ns[13] = 0x100000;
    ns[5] = A(ints(4, 40));
    W* gone = record(TAG_NAMESPACE, 16);
    gone[4] = 8;
    gone[13] = 0x100000 | 0x8;
    compact(0, -1);
    W* r = P(stateentry(38));
    ASSERT_TRUE(isref(stateentry(38)));
    EXPECT_EQ(ptag(r), TAG_NAMESPACE);
    EXPECT_NE(r[13] & 0x200000, 0);
    EXPECT_TRUE(holds(P(r[5]), 4, 40));
    EXPECT_EQ(inuse(), 2);
    EXPECT_EQ(wscheckguarded(), 0);
}

std::vector<W*> destroyed;
void notedestroy(W* obj) { destroyed.push_back(obj); }

// A GUI object: references in words 5 to 10, its packed record from word 11
// (byte 0 the storage kind, bytes 7 to 10 its own number).
W* guiobj(char kind, uint32_t number) {
    W* o = record(TAG_GUIOBJ, 14);
    o[4] = 6;
    char* rec = reinterpret_cast<char*>(o + 11);
    rec[0] = kind;
    memcpy(rec + 7, &number, sizeof number);
    return o;
}

// The object table in root word 49 with an object vector of n empty elements.
W* guivector(UW n) {
    W* table = getarray(ET_NESTED, 1, 6);
    rootarea[RW_GUITABLE] = A(table);
    W* vec = getarray(ET_NESTED, 1, n);
    elems(table)[4] = A(vec);
    return vec;
}
W* guivec() { return P(elems(P(rootarea[RW_GUITABLE]))[4]); }

// Object number n (element n, counted from 1) or null.
W* guientry(UW n) {
    W e = elems(guivec())[n - 1];
    return isref(e) ? P(e) : nullptr;
}

// After the collection the destroyed objects leave the object vector, as
// the GUI system's own deletion makes them.
// (by number: the objects may move meanwhile).
std::vector<uint32_t> doomed;
void notedoomed(W* obj) {
    destroyed.push_back(obj);
    uint32_t n;
    memcpy(&n, reinterpret_cast<char*>(obj + 11) + 7, sizeof n);
    doomed.push_back(n);
}
void forgetdestroyed() {
    for (uint32_t n : doomed) _relpref(&elems(guivec())[n - 1]);
    doomed.clear();
}

TEST_F(Compact, GuiObjectsLiveByTheirOwnRulesNotByTheObjectVector) {
    gc_guidestroy = notedestroy;
    destroyed.clear();
    W* vec = guivector(4);
    W* kept = guiobj('T', 1);      // kept alive by the GUI system itself
    W* stale = guiobj('x', 3);     // its number names another element: simply goes
    W* loose = guiobj('x', 0);     // unregistered: simply goes
    W* live = guiobj('x', 4);      // registered, in the last element: destroyed, then kept this once
    kept[10] = A(ints(3, 70));     // its callbacks go with it
    live[10] = A(ints(2, 80));
    elems(vec)[0] = A(kept);
    elems(vec)[1] = A(stale);
    elems(vec)[2] = A(loose);
    elems(vec)[3] = A(live);
    compact(0, -1);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0], live);
    ASSERT_TRUE(guientry(1) && guientry(4));
    EXPECT_EQ(reinterpret_cast<char*>(guientry(1) + 11)[0], 'T');
    EXPECT_TRUE(holds(P(guientry(1)[10]), 3, 70));
    EXPECT_TRUE(holds(P(guientry(4)[10]), 2, 80));
    EXPECT_EQ(guientry(2), nullptr);
    EXPECT_EQ(guientry(3), nullptr);
    EXPECT_EQ(inuse(), 6);   // the table, the vector, two objects and their callbacks
    EXPECT_EQ(wscheckguarded(), 0);
}

// An object nobody holds is destroyed by the first collection and leaves
// once its deletion follows; the next collection finds nothing to destroy.
// One the GUI system holds stays through both.
TEST_F(Compact, UnheldGuiObjectIsDestroyedOnce) {
    gc_guidestroy = notedoomed;
    gc_guideferred = forgetdestroyed;
    destroyed.clear();
    W* vec = guivector(10);
    W* kept = guiobj('T', 1);
    W* unheld = guiobj('x', 5);
    kept[10] = A(ints(4, 90));
    elems(vec)[0] = A(kept);
    elems(vec)[4] = A(unheld);
    compact(0, -1);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0], unheld);
    EXPECT_EQ(guientry(5), nullptr);
    EXPECT_EQ(inuse(), 4);   // the table, the vector, the kept object and its callbacks
    EXPECT_EQ(wscheckguarded(), 0);
    destroyed.clear();
    compact(0, -1);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(inuse(), 4);
    ASSERT_NE(guientry(1), nullptr);
    EXPECT_TRUE(holds(P(guientry(1)[10]), 4, 90));
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- relocation --------------------------------------------------------------------------

class Relocate : public Compact {
protected:
    // What the relocation stress needs: the empty numeric vector and a frame.
    void SetUp() override {
        Compact::SetUp();
        rootarea[RW_ZILDE] = A(getarray(ET_INT8, 1, 0));
        rootarea[RW_SIHEAD] = A(record(PK_FRAME, 4));
    }
};

TEST_F(Relocate, HeapshiftMovesPocketsAndEveryReference) {
    DFLAGS &= ~DF_STRESS;   // the layout below is laid by hand
    for (bool roomy : {false, true}) {
        if (roomy) {
            // a free block of 23 words or more after the empty vector: the
            // pockets after it slide down into it
            compact(0, -1);
            W* z = P(rootarea[RW_ZILDE]);
            W* oldframe = z + pwords(z);
            ASSERT_EQ(oldframe, P(rootarea[RW_SIHEAD]));
            W* hole = getspace(40);
            ASSERT_EQ(hole, oldframe + 4);
            rootarea[RW_SIHEAD] = A(record(PK_FRAME, 4));
            oldframe[0] = 44;
            freehint = oldframe;
        }
        W* v = getarray(ET_NESTED, 1, 2);
        reg(2).pocket = A(v);
        elems(v)[0] = A(ints(6, 60));
        elems(P(reg(2).pocket))[1] = A(getarray(ET_DECF_BID, 1, 1));
        W* frame = P(rootarea[RW_SIHEAD]);
        heapshift(frame);
        W* m = P(reg(2).pocket);
        EXPECT_NE(m, v) << roomy;
        EXPECT_TRUE(holds(P(elems(m)[0]), 6, 60));
        EXPECT_EQ(reinterpret_cast<UW>(pdata(P(elems(m)[1]))) % 16, 0u);
        EXPECT_EQ(wscheckguarded(), 0);
        // the allocator's pointers still name blocks
        W slot = A(ints(2, 2));
        EXPECT_TRUE(holds(P(slot), 2, 2));
        _relpref(&slot);
        EXPECT_EQ(wscheckguarded(), 0) << roomy;
        _relpref(&reg(2).pocket);
    }
}

TEST_F(Relocate, StressKeepsEverythingConsistent) {
    DFLAGS |= DF_STRESS;
    uint32_t runs = gccounters.runs;
    ProtectedLocal top;
    protpush(&top, A(getarray(ET_NESTED, 1, 40)));
    for (int i = 0; i < 40; i++) {
        W* item = i % 5 == 4 ? getarray(ET_DECF_BID, 1, 3) : ints(UW(i + 1), i * 100);
        if (pkind(item) == PK_SIMPLE && ptype(item) == ET_DECF_BID)
            for (int k = 0; k < 6; k++) static_cast<UW*>(pdata(item))[k] = UW(i * 10 + k);
        elems(P(top.pocket))[i] = A(item);
    }
    EXPECT_GE(gccounters.runs - runs, 40u);
    DFLAGS = dflags;
    W* t = P(top.pocket);
    for (int i = 0; i < 40; i++) {
        W* item = P(elems(t)[i]);
        if (i % 5 == 4) {
            EXPECT_EQ(reinterpret_cast<UW>(pdata(item)) % 16, 0u) << i;
            for (int k = 0; k < 6; k++) EXPECT_EQ(static_cast<UW*>(pdata(item))[k], UW(i * 10 + k));
        } else {
            EXPECT_TRUE(holds(item, UW(i + 1), i * 100)) << i;
        }
    }
    EXPECT_EQ(wscheckguarded(), 0);
    compact(0, -1);
    EXPECT_EQ(wscheckguarded(), 0);
    protdrop(&top);
}

// ---- consistency check ------------------------------------------------------------------

struct Fault {
    const char* what;
    int code;
    void (*spoil)(W* v, W* item);
};

TEST_F(Compact, CheckFindsEachKindOfFault) {
    const Fault faults[] = {
        {"count one too high", 4, [](W*, W* item) { pcount(item)++; }},
        {"count one too low", 4, [](W* v, W*) { pcount(v)--; }},
        {"held bit left on", 1, [](W*, W* item) { kindword(item) |= KW_REGHELD; }},
        {"flagged narrowest while it narrows", 78, [](W* v, W* item) {
             W* n = getarray(ET_INT32, 1, 2);   // 0 1: booleans
             static_cast<int32_t*>(pdata(n))[1] = 1;
             kindword(n) |= KW_NARROWEST;
             elems(v)[0] = A(n);
             W s = A(item);
             _relpref(&s);
         }},
        {"reference to a free block", 63, [](W*, W* item) { item[0] = -item[0]; }},
        {"cursor without a pocket", 65, [](W*, W*) { reg(9).cursor = A(rootarea); }},
        {"broken block chain", 5, [](W*, W*) {
             W* b = heapstart;
             while (b[0] && b + pwords(b) < heapend) b += pwords(b);
             b[0] = b[0] < 0 ? b[0] - 1 : b[0] + 1;
         }},
        {"unreferenced tagged record", 38, [](W*, W*) { record(0x5005, 5, 0); }},
        {"namespace reference to something else", 95, [](W*, W* item) {
             W* r = record(TAG_NSREF, 5, 1);
             r[3] = A(item);
         }},
    };
    for (const Fault& f : faults) {
        wsobtain();
        W* v = getarray(ET_NESTED, 1, 1);
        reg(2).pocket = A(v);
        W* item = ints(2, 0);
        elems(v)[0] = A(item);
        ASSERT_EQ(wscheckguarded(), 0) << f.what;
        f.spoil(v, item);
        EXPECT_EQ(wscheckguarded(), f.code) << f.what;
    }
}

TEST_F(Compact, OrphanCheckPassesASoundWorkspace) {
    W* ns = record(TAG_NAMESPACE, 16);
    W* ref = record(TAG_NSREF, 5);
    ref[3] = A(ns);
    reg(2).pocket = A(ref);
    W* sym = record(PK_SYMBOL | 0x80000000u, 8);
    sym[6] = A(ref);   // a back reference the walk does not follow
    pcount(ref)++;
    reg(3).pocket = A(sym);
    wsorphancheck(0);
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
