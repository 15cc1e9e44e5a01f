// Memory spaces, registers, protected locals, obtaining the workspace and the
// segments behind the spaces.
#include <cstdio>
#include <cstring>
#include <string>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "exec/startparm.h"
#include "memory/memory.h"
#include "platform/pmem.h"
#include "wsfixture.h"

namespace {

class Spaces : public WsFixture {
protected:
    void TearDown() override {
        WsFixture::TearDown();
        for (int sp : {2, 5}) segfree(&memspace[sp]);
        memspace[5].rootsave[ROOTWORDS] = 0;
    }

    static W* array8(W n) {
        W* p = getarray(ET_INT8, 1, UW(n));
        return p;
    }
};

// ---- switching ---------------------------------------------------------------------------

TEST_F(Spaces, SharedRootStaysInPlace) {
    layout({100});
    W* s2 = makespace(2, 50);
    rootarea[50] = 1234;
    W* start = heapstart;
    W* end = heapend;
    EXPECT_EQ(setspace(2), MAINSPACE);
    EXPECT_EQ(curspace(), 2);
    EXPECT_EQ(rootarea[50], 1234);
    EXPECT_EQ(rootowner, MAINSPACE);
    EXPECT_EQ(heapstart, s2);
    EXPECT_EQ(heapend, s2 + 49);
    W* p = getspace(10);
    EXPECT_EQ(p, s2);
    EXPECT_EQ(setspace(MAINSPACE), 2);
    EXPECT_EQ(heapstart, start);
    EXPECT_EQ(heapend, end);
    EXPECT_EQ(memspace[2].roving, s2 + 10);
}

TEST_F(Spaces, OwnRootIsSwapped) {
    makespace(5, 50);
    memspace[5].rootsave[50] = 777;
    memspace[5].rootsave[ROOTWORDS] = 0;
    rootarea[50] = 1234;
    ProtectedLocal rec;
    protpush(&rec);
    setspace(5);
    EXPECT_EQ(rootarea[50], 777);
    EXPECT_EQ(prothead, nullptr);
    EXPECT_EQ(rootowner, 5);
    rootarea[51] = 55;
    setspace(MAINSPACE);
    EXPECT_EQ(rootarea[50], 1234);
    EXPECT_EQ(rootarea[51], 0);
    EXPECT_EQ(prothead, &rec);
    EXPECT_EQ(rootowner, MAINSPACE);
    EXPECT_EQ(memspace[5].rootsave[51], 55);
    protdrop(&rec);
}

TEST_F(Spaces, BadIndexIsFatal) {
    EXPECT_EXIT(setspace(16), testing::ExitedWithCode(3), "Syserror: 86");
}

TEST_F(Spaces, SavespaceWritesRecord) {
    layout({100});
    getspace(10);
    rootarea[60] = 99;
    savespace();
    EXPECT_EQ(memspace[MAINSPACE].roving, heapstart + 10);
    EXPECT_EQ(memspace[MAINSPACE].start, heapstart);
    EXPECT_EQ(memspace[MAINSPACE].limit, heapend + 1);
    EXPECT_EQ(memspace[MAINSPACE].rootsave[60], 99);
    EXPECT_EQ(curspace(), MAINSPACE);
}

TEST_F(Spaces, AllocationInAnotherSpace) {
    W* s2 = makespace(2, 40);
    int prev = setspace(2);
    W* p = getspace(20);
    setspace(prev);
    EXPECT_EQ(p, s2);
    freespace(p);
    EXPECT_EQ(p[0], 20);
    EXPECT_EQ(memspace[2].freehint, s2);
    memspace[2].freehint = s2 + 30;
    p[0] = -20;
    freespace(p);
    EXPECT_EQ(memspace[2].freehint, s2) << "that space's saved hint is lowered";
}

TEST_F(Spaces, ExhaustedFixedSpaceIsFatal) {
    makespace(2, 40);
    setspace(2);
    EXPECT_EXIT(getspace(100), testing::ExitedWithCode(3), "Syserror: 196");
}

TEST_F(Spaces, ResizeInAnotherSpace) {
    W* s2 = makespace(2, 60);
    setspace(2);
    W* v = getarray(ET_INT64, 1, 2);
    setspace(MAINSPACE);
    reg(REG_RESULT).pocket = A(v);
    EXPECT_EQ(pocketresize(&reg(REG_RESULT).pocket, 3), v + 6);
    EXPECT_EQ(memspace[2].roving, s2 + 9) << "that space's roving pointer followed";
    pcount(v) = 2;
    W* f = pocketresize(&reg(REG_RESULT).pocket, 1);
    EXPECT_EQ(curspace(), MAINSPACE);
    EXPECT_EQ(spaceof(f), 2) << "the copy is made in the pocket's own space";
    reg(REG_RESULT).pocket = 0;
}

// ---- which space ---------------------------------------------------------------------------

TEST_F(Spaces, SpaceofRegisterSlot) {
    makespace(2, 20);
    makespace(5, 20);
    memspace[5].rootsave[ROOTWORDS] = 0;
    EXPECT_EQ(spaceof(&reg(REG_RIGHT).pocket), MAINSPACE);
    setspace(2);
    EXPECT_EQ(spaceof(&reg(REG_RIGHT).pocket), MAINSPACE) << "space 2 shares the loaded root area";
    setspace(5);
    EXPECT_EQ(spaceof(&reg(REG_RIGHT).pocket), 5);
}

TEST_F(Spaces, SpaceofAddresses) {
    layout({100});
    W* s2 = makespace(2, 20);
    W* p = array8(3);
    EXPECT_EQ(spaceof(p), MAINSPACE);
    EXPECT_EQ(spaceof(heapend), MAINSPACE);
    EXPECT_EQ(spaceof(s2 + 5), 2);
    W freeblock[2] = {2, 0};
    EXPECT_EQ(spaceof(freeblock), NOSPACE);
    W stray[4] = {-4, 1, W(freshkind(ET_INT8, 0)), 0};
    EXPECT_EQ(spaceof(stray), NOSPACE);
    W mapped[4] = {-4, 1, W(freshkind(ET_INT8, 0) | KW_MAPPED | KW_KEEPTYPE), 0};
    EXPECT_EQ(spaceof(mapped), MAINSPACE);
    ProtectedLocal a, b{};
    protpush(&a);
    EXPECT_EQ(spaceof(&a), MAINSPACE);
    b.pocket = 1;   // reads as a free block when found nowhere
    EXPECT_EQ(spaceof(&b), NOSPACE);
    memspace[5].rootsave[ROOTWORDS] = A(reinterpret_cast<W*>(&b));
    EXPECT_EQ(spaceof(&b), 5) << "on space 5's saved chain";
    protdrop(&a);
}

TEST_F(Spaces, Samespace) {
    layout({100});
    W* s2 = makespace(2, 20);
    W* p = array8(3);
    W* q = array8(3);
    EXPECT_TRUE(samespace(p, q));
    EXPECT_FALSE(samespace(p, s2));
    EXPECT_TRUE(samespace(&reg(2).pocket, p));
    EXPECT_TRUE(samespace(q, &rootarea[60]));
    EXPECT_FALSE(samespace(&reg(2).pocket, s2));
}

TEST_F(Spaces, Isspaceptr) {
    layout({100});
    W* s2 = makespace(2, 20);
    W* p = array8(3);
    W local = 0;
    ProtectedLocal a, b{};
    protpush(&a);
    memspace[5].rootsave[ROOTWORDS] = A(reinterpret_cast<W*>(&b));
    EXPECT_TRUE(isspaceptr(p));
    EXPECT_TRUE(isspaceptr(&rootarea[128]));
    EXPECT_FALSE(isspaceptr(&rootarea[129]));
    EXPECT_TRUE(isspaceptr(&a));
    EXPECT_TRUE(isspaceptr(s2 + 3));
    EXPECT_TRUE(isspaceptr(&memspace[5].rootsave[10]));
    EXPECT_TRUE(isspaceptr(&b));
    EXPECT_FALSE(isspaceptr(&local));
    protdrop(&a);
}

// ---- registers --------------------------------------------------------------------------

TEST_F(Spaces, Reghold) {
    layout({100});
    W p = A(array8(3));
    AccCursor nested{}, plain{};
    nested.want = ET_NESTED;
    nested.value.p = p;
    plain.want = ET_INT64;
    plain.value.p = p;
    reg(2).pocket = p;
    reg(7).pocket = p;
    reg(3).cursor = A(reinterpret_cast<W*>(&nested));
    reg(4).cursor = A(reinterpret_cast<W*>(&plain));
    rootarea[42] = p;
    stateentry(21) = p;
    EXPECT_EQ(reghold(p), 5);
    EXPECT_EQ(reghold(p + 8), 0);
    for (int k : {2, 3, 4, 7}) reg(k) = RegisterSlot{};
    rootarea[42] = stateentry(21) = 0;
}

TEST_F(Spaces, Clearargregs) {
    layout({200});
    W* p = array8(3);
    AccCursor c{};
    reg(1).pocket = A(p);
    for (int k = 2; k <= 11; k++) {
        reg(k).pocket = A(p);
        reg(k).data = A(p + 4);
        reg(k).cursor = A(reinterpret_cast<W*>(&c));
    }
    pcount(p) = 11;
    clearargregs();
    EXPECT_EQ(pcount(p), 1u);
    for (int k = 2; k <= 11; k++) {
        EXPECT_EQ(reg(k).pocket, 0);
        EXPECT_EQ(reg(k).data, 0);
        EXPECT_EQ(reg(k).cursor, 0);
    }
    EXPECT_EQ(reg(1).pocket, A(p)) << "slot 1 is not an argument register";
    reg(1).pocket = 0;
}

char hookorder[8];
int nhooks;
void memoclear() { hookorder[nhooks++] = 'm'; }
void freedeferred() { hookorder[nhooks++] = 'd'; }
void execreset() { hookorder[nhooks++] = 'x'; }

TEST_F(Spaces, Clearregs) {
    layout({200});
    W* p = array8(3);
    memhooks.memoclear = memoclear;
    memhooks.freedeferred = freedeferred;
    memhooks.execreset = execreset;
    nhooks = 0;
    reg(1).pocket = A(p);
    reg(4).pocket = A(p);
    for (int w : {42, 43, 47}) rootarea[w] = A(p);
    rootarea[46] = 5;   // a code, not a reference
    for (int e : {13, 14, 18, 20, 21}) stateentry(e) = A(p);
    pcount(p) = 11;
    clearregs();
    EXPECT_EQ(std::string(hookorder, nhooks), "mdx");
    EXPECT_EQ(pcount(p), 2u) << "everything but slot 1 was released";
    for (int w : {42, 43, 46, 47}) EXPECT_EQ(rootarea[w], 0) << w;
    for (int e : {13, 14, 18, 20, 21}) EXPECT_EQ(stateentry(e), 0) << e;
    EXPECT_EQ(reg(4).pocket, 0);
    reg(1).pocket = 0;
}

// ---- protected locals -------------------------------------------------------------------

TEST_F(Spaces, ProtpushAndDrop) {
    layout({100});
    W* p = array8(3);
    pcount(p) = 2;
    ProtectedLocal r;
    protpush(&r, A(p));
    EXPECT_EQ(prothead, &r);
    EXPECT_EQ(r.next, nullptr);
    protdrop(&r);
    EXPECT_EQ(prothead, nullptr);
    EXPECT_EQ(pcount(p), 1u);
}

TEST_F(Spaces, ProtpopRefillsRegisters) {
    layout({200});
    ProtectedLocal base;
    protpush(&base);
    W* old = array8(1);
    reg(3).pocket = A(old);
    ProtectedLocal recs[3];
    protpushn(recs, 3);
    EXPECT_EQ(prothead, &recs[0]);
    W* v[3];
    for (int i = 0; i < 3; i++) recs[i].pocket = A(v[i] = array8(i + 1));
    protpop(recs, 1, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(reg(2 + i).pocket, A(v[i]));
        EXPECT_EQ(recs[i].pocket, 0);
    }
    EXPECT_EQ(old[0], pwords(old)) << "the register's old pocket was released";
    EXPECT_EQ(prothead, &base) << "all three records left the chain";
    protdrop(&base);
    clearargregs();
}

TEST_F(Spaces, ProtCutback) {
    layout({200});
    ProtectedLocal r[4];
    W* v[4];
    for (int i = 0; i < 4; i++) {
        v[i] = array8(2);
        pcount(v[i]) = 2;
        protpush(&r[i], A(v[i]));
    }
    prot_cutback(&r[1]);
    EXPECT_EQ(prothead, &r[0]);
    for (int i = 1; i < 4; i++) EXPECT_EQ(pcount(v[i]), 1u) << i;
    EXPECT_EQ(pcount(v[0]), 2u);
    protmark = nullptr;
    prot_cutback(nullptr);
    EXPECT_EQ(prothead, nullptr);
    EXPECT_EQ(pcount(v[0]), 1u);
}

TEST_F(Spaces, ProtCutbackToDefaultMark) {
    layout({200});
    ProtectedLocal a, b;
    protpush(&a, A(array8(1)));
    protmark = &a;
    protpush(&b, A(array8(1)));
    prot_cutback(nullptr);
    EXPECT_EQ(prothead, &a);
    EXPECT_EQ(b.pocket, 0);
    EXPECT_NE(a.pocket, 0);
    protdrop(&a);
}

TEST_F(Spaces, Clearsavedprot) {
    ProtectedLocal r{};
    memspace[5].rootsave[ROOTWORDS] = A(reinterpret_cast<W*>(&r));
    memspace[14].rootsave[ROOTWORDS] = A(reinterpret_cast<W*>(&r));
    clearsavedprot();
    EXPECT_EQ(memspace[5].rootsave[ROOTWORDS], 0);
    EXPECT_EQ(memspace[14].rootsave[ROOTWORDS], 0);
}

// ---- the workspace -------------------------------------------------------------------------

TEST_F(Spaces, ObtainedWorkspaceIsEmpty) {
    EXPECT_EQ(rootarea[0], -128);
    EXPECT_EQ(heapend, heapstart);
    EXPECT_EQ(*heapstart, 0);
    EXPECT_EQ(roving, heapstart);
    EXPECT_EQ(freehint, heapstart);
    EXPECT_EQ(reinterpret_cast<UW>(heapstart) % 16, 0u);
    // the first allocation grows the heap through the collector
    W* p = getarray(ET_INT64, 1, 100);
    EXPECT_GT(heapend, p + 104);
    EXPECT_EQ(heapextend(0, 0), 0);
}

TEST_F(Spaces, SizeLimitBelowEndIsWsFull) {
    reg(REG_RESULT).pocket = A(getarray(ET_INT64, 1, 1000));
    wslimit = W(heapend - heapstart) * W(sizeof(W)) / 2;
    EXPECT_EQ(apl_catch([] { getarray(ET_INT8, 1, UW(8) << 20); }), ERR_WSFULL);
    EXPECT_EQ(P(reg(REG_RESULT).pocket)[3], 1000);
    wslimit = 0;
    EXPECT_NE(getarray(ET_INT8, 1, UW(8) << 20), nullptr);
    reg(REG_RESULT).pocket = 0;
}

// ---- segments ---------------------------------------------------------------------------

TEST(Segments, CommitAndDecommit) {
    MemorySpace rec{};
    rec.segkind = SEG_VIRTUAL;
    uint8_t* b = static_cast<uint8_t*>(reserve_segment(&rec, 1 << 20));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<UW>(b) % pmem_granularity(), 0u);
    EXPECT_EQ(rec.reserved, 1 << 20);
    EXPECT_EQ(commit_segment(&rec, 200000), b);
    b[199999] = 7;
    EXPECT_EQ(rec.committed, 200000);
    EXPECT_EQ(commit_segment(&rec, 4096), b);
    EXPECT_EQ(commit_segment(&rec, 200000), b);
    EXPECT_EQ(b[199999], 0) << "decommitted memory comes back as zeros";
    EXPECT_EQ(commit_segment(&rec, (1 << 20) + 8), nullptr) << "beyond the reservation";
    segfree(&rec);
    EXPECT_EQ(rec.base, 0);
    EXPECT_EQ(rec.segkind, SEG_VIRTUAL);
}

TEST(Segments, Segalloc) {
    MemorySpace heap{};
    heap.segkind = SEG_HEAP;
    void* h = segalloc(&heap, 1000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(reinterpret_cast<UW>(h) % 16, 0u);
    static_cast<uint8_t*>(h)[999] = 1;
    segfree(&heap);
    EXPECT_EQ(heap.base, 0);
    MemorySpace virt{};
    virt.segkind = SEG_VIRTUAL;
    uint8_t* v = static_cast<uint8_t*>(segalloc(&virt, 100000));
    ASSERT_NE(v, nullptr);
    v[99999] = 1;   // committed at once
    // up to the end of the reservation, to which a heap may grow
    EXPECT_GE(virt.reserved, 100000);
    EXPECT_EQ(virt.reserved % W(pmem_granularity()), 0);
    v[virt.reserved - 1] = 1;
    segfree(&virt);
    MemorySpace none{};
    EXPECT_EQ(segalloc(&none, 100), nullptr);
}

void putle(uint8_t* d, UW v, int n) {
    for (int i = 0; i < n; i++) d[i] = uint8_t(v >> (8 * i));
}

TEST(Segments, Segdecode) {
    uint8_t h[40] = {0xAA, 3, 0x11, 0x10};
    putle(h + 8, 0x123456789A, 8);
    putle(h + 16, 4096, 8);
    putle(h + 24, 1032, 8);
    putle(h + 32, 3, 4);
    EXPECT_EQ(segdecode(h), 1);
    UW f[3];
    uint32_t c;
    memcpy(f, h + 8, sizeof f);
    memcpy(&c, h + 32, sizeof c);
    EXPECT_EQ(f[0], 0x123456789Au);
    EXPECT_EQ(f[1], 4096u);
    EXPECT_EQ(f[2], 1032u);
    EXPECT_EQ(c, 3u);
    putle(h + 16, ~UW(0), 8);
    EXPECT_EQ(segdecode(h), 0);
    putle(h + 16, 8, 8);
    putle(h + 24, UW(1) << 63, 8);
    EXPECT_EQ(segdecode(h), 0);
}

TEST(Segments, SizeText) {
    struct {
        UW bytes;
        const char* text;
    } cases[] = {
        {512 << 10, "512 KB"},        {1 << 20, "1024 KB"},       {(1 << 20) + 1, "1 MB"},
        {UW(256) << 20, "256 MB"},    {UW(10) << 30, "10240 MB"}, {(UW(10) << 30) + 1, "10 GB"},
        {UW(64) << 30, "64 GB"},
    };
    for (auto& c : cases) {
        char buf[48];
        memsizetext(c.bytes, buf, sizeof buf);
        EXPECT_STREQ(buf, c.text);
    }
}

#if !defined(QUOREL_SANITIZE) && !defined(_WIN32)
// Address-space limits (setrlimit) are POSIX only.
class SpacesPosix : public Spaces {};

// The address space in use now, in bytes.
UW vmsize() {
    unsigned long pages = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (f) {
        if (fscanf(f, "%lu", &pages) != 1) pages = 0;
        fclose(f);
    }
    return UW(pages) * pmem_pagesize();
}

void limitspace(UW room) {
    segfree(&memspace[MAINSPACE]);
    rlimit r{};
    r.rlim_cur = r.rlim_max = vmsize() + room;
    setrlimit(RLIMIT_AS, &r);
}

// Obtain a 256 MB workspace with only about 200 MB of address space left.
void shrinkingobtain() {
    limitspace(UW(200) << 20);
    MAXWS = UW(256) << 20;
    int ok = wsgetblock();
    UW got = MAXWS;
    bool steps = ((UW(256) << 20) - got) % (UW(4) << 20) == 0;
    fprintf(stderr, "[%d %d %llu]", ok, int(steps), static_cast<unsigned long long>(got >> 20));
    exit(ok && steps && got < (UW(256) << 20) && got > (UW(150) << 20) ? 0 : 2);
}

void obtainnothing() {
    limitspace(256 << 10);
    MAXWS = UW(256) << 20;
    wsobtain();
}

// Less address space than MAXWS: the size shrinks in steps of MAXWS / 64 and
// the question is answered Yes.
TEST_F(SpacesPosix, ShrinksToWhatIsAvailable) {
    EXPECT_EXIT(shrinkingobtain(), testing::ExitedWithCode(0),
        "insufficient free contiguous memory to obtain a 256 MB workspace.*Quorel Vessa-64 can obtain a "
        "[12][0-9][0-9] MB workspace.*Continue\\?.*\\[1 1 ");
}

TEST_F(SpacesPosix, NoMemoryAtAllEndsStartup) {
    EXPECT_EXIT(obtainnothing(), testing::ExitedWithCode(1), "insufficient free contiguous memory to obtain a 256 MB workspace");
}
#endif

}  // namespace
