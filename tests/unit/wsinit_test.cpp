// The clear workspace: shared constants, the constant pool, the small-integer
// cache, the system-variable nodes and the records a fresh workspace starts with.
#include <pthread.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pool.h"
#include "memory/wsinit.h"
#include "state/event.h"
#include "state/nsroot.h"
#include "wsfixture.h"

namespace {

using ClearWs = FreshWs;

W* poolnode(int i) { return P(P(rootarea[RW_POOL])[3 + i]); }
W* poolvalue(int i) { return P(poolnode(i)[5]); }
uint32_t refcount(W* vec) { return (kindword(vec) >> 4) & 0xFFF; }

// A simple array's shape and data bytes.
struct Simple {
    uint32_t type, rank;
    UW length;   // the one shape word of a vector
    std::string bytes;
};

void expectsimple(W* p, const Simple& e, int i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(pkind(p), PK_SIMPLE);
    EXPECT_EQ(ptype(p), e.type);
    ASSERT_EQ(prank(p), e.rank);
    if (e.rank == 1) {
        EXPECT_EQ(pshape(p)[0], e.length);
    }
    ASSERT_EQ(pocketcount(p) * typeinfo[e.type].bytes, e.bytes.size());
    EXPECT_EQ(std::memcmp(pdata(p), e.bytes.data(), e.bytes.size()), 0);
    EXPECT_EQ(pwords(p), arraywords(e.type, e.rank, pocketcount(p)));
}

const Simple simpleconsts[] = {
    {ET_INT8, 0, 0, std::string("\0", 1)},
    {ET_INT8, 0, 0, "\1"},
    {ET_INT8, 1, 0, ""},
    {ET_WCHAR8, 1, 0, ""},
    {ET_INT8, 1, 1, std::string("\0", 1)},
    {ET_INT8, 1, 1, "\1"},
    {ET_INT8, 1, 1, "\2"},
    {ET_WCHAR8, 0, 0, " "},
    {}, {}, {},   // 8 to 10 are not simple
    {ET_INT8, 0, 0, "\xFF"},
    {ET_WCHAR8, 1, 6, "Quorel"},
    {ET_WCHAR8, 1, 26, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {ET_WCHAR8, 1, 10, "0123456789"},
};

void expectpool() {
    W* vec = P(rootarea[RW_POOL]);
    ASSERT_EQ(pkind(vec), PK_REFVEC);
    ASSERT_EQ(refcount(vec), 15u);
    for (int i = 0; i < 15; i++) {
        W* n = poolnode(i);
        ASSERT_EQ(pwords(n), POOLNODEWORDS) << i;
        EXPECT_EQ(pkind(n), PK_SYMBOL) << i;
        EXPECT_NE(poolstate(n), POOL_LISTED) << i;
        EXPECT_EQ(poolintern(POOL_LOOKUP, poolvalue(i)), n) << i;
        if (i < 8 || i > 10) expectsimple(poolvalue(i), simpleconsts[i], i);
    }
    W* ns = poolvalue(8);
    EXPECT_EQ(ptag(ns), TAG_NAMESPACE);
    EXPECT_EQ(pwords(ns), NSWORDS);
    EXPECT_EQ(ns[NS_FLAGS], 256);
    EXPECT_EQ(ns[NS_PARENT], 0);
    for (int i : {9, 10}) {
        W* p = poolvalue(i);
        ASSERT_EQ(pkind(p), PK_NESTED);
        EXPECT_EQ(prank(p), 0u);
        EXPECT_EQ(p[3], rootarea[i == 9 ? RW_EMPTYSTR : RW_ZILDE]);
    }
    // the first four nodes hold the very pockets of the root words
    EXPECT_EQ(poolnode(0)[5], rootarea[RW_ZERO]);
    EXPECT_EQ(poolnode(1)[5], rootarea[RW_ONE]);
    EXPECT_EQ(poolnode(2)[5], rootarea[RW_ZILDE]);
    EXPECT_EQ(poolnode(3)[5], rootarea[RW_EMPTYSTR]);
}

void expectintcache() {
    W* c = P(rootarea[RW_INTCACHE]);
    ASSERT_EQ(pkind(c), PK_NESTED);
    ASSERT_EQ(prank(c), 1u);
    ASSERT_EQ(pshape(c)[0], 256u);
    for (int v = -128; v <= 127; v++) {
        W* s = P(c[4 + v + 128]);
        std::string b(1, char(int8_t(v)));
        expectsimple(s, {ET_INT8, 0, 0, b}, v);
        W* n = poolintern(POOL_LOOKUP, s);
        ASSERT_NE(n, nullptr) << v;
        EXPECT_EQ(P(n[5]), s) << v;   // the interned copy itself
    }
    EXPECT_EQ(c[4 + 128], rootarea[RW_ZERO]);
    EXPECT_EQ(c[4 + 129], rootarea[RW_ONE]);
    EXPECT_EQ(c[4 + 127], poolnode(11)[5]);
    EXPECT_EQ(intcache_lo, -128);
    EXPECT_EQ(intcache_hi, 127);
}

TEST_F(ClearWs, HoldsTheFifteenPoolConstants) { expectpool(); }

TEST_F(ClearWs, HoldsTheInternedSmallIntegers) { expectintcache(); }

TEST_F(ClearWs, PoolTreeIsInOrderAndConsistent) {
    pool_check();
    EXPECT_EQ(wscheckguarded(), 0);
    EXPECT_EQ(gccount(), 0);
}

std::u16string nodename(W* n) { return std::u16string(reinterpret_cast<char16_t*>(n + 7)); }

TEST_F(ClearWs, SystemVariableNodes) {
    static const char16_t* names[26] = {
        u"⎕CT",  u"⎕DIV", u"⎕IO",    u"⎕LX",    u"⎕PP",  u"⎕PW",  u"⎕RL",  u"⎕RTL",  u"⎕TRAP",
        u"⎕SM",  u"⎕WSID", u"⎕",     u"⍞",      u"⎕SE",  u"⎕UNUSED", u"⎕ML", u"⎕PATH", u"⎕WX",
        u"⎕USING", u"⎕AVU", u"⎕TNAME", u"⎕FR", u"⎕DCT", u"⎕DMX", u"⎕UNUSED", u"⎕UNUSED",
    };
    W* vec = P(rootarea[RW_SYSVARS]);
    ASSERT_EQ(pkind(vec), PK_REFVEC);
    ASSERT_EQ(refcount(vec), 26u);
    for (int i = 0; i < 26; i++) {
        W* n = P(vec[3 + i]);
        SCOPED_TRACE(i);
        EXPECT_EQ(pkind(n), PK_SYMBOL);
        EXPECT_EQ((kindword(n) >> 4) & 0x3F, uint32_t(i));
        EXPECT_EQ((kindword(n) >> 12) & 0xF, 15u);
        EXPECT_EQ(kindword(n) & 0x88000000u, 0x88000000u);
        EXPECT_EQ(pcount(n), 1u);
        for (int w = 3; w <= 6; w++) EXPECT_EQ(n[w], 0);
        EXPECT_EQ(nodename(n), names[i]);
        EXPECT_EQ(pwords(n), W(8 + 2 * nodename(n).size() / 8));
    }
}

TEST_F(ClearWs, AnchorsAndStateVectors) {
    W* a = P(rootarea[RW_ANCHOR]);
    EXPECT_EQ(pwords(a), 8);
    EXPECT_EQ(kindword(a), PK_SYMBOL | 0x88000000u);
    EXPECT_EQ(a[7] & 0xFFFFFFFF, 0xFFFF);
    W* pa = P(rootarea[RW_POOLANCHOR]);
    EXPECT_EQ(pwords(pa), 6);
    EXPECT_EQ(kindword(pa), PK_SYMBOL | (1u << 26));
    EXPECT_EQ(pcount(pa), 1u);
    const int items[3] = {3, 9, 12};
    for (int i = 0; i < 3; i++) {
        W* v = P(stateentry(4 + i));
        ASSERT_EQ(pkind(v), PK_NESTED);
        ASSERT_EQ(pshape(v)[0], UW(items[i]));
        for (int k = 0; k < items[i]; k++) EXPECT_EQ(v[4 + k], 0);
    }
}

TEST_F(ClearWs, RootNamespaceIsCurrent) {
    W* ns = P(stateentry(SE_ROOTNS));
    ASSERT_EQ(ptag(ns), TAG_NAMESPACE);
    EXPECT_EQ(stateentry(SE_CURNS), A(ns));
    EXPECT_EQ(ns[NS_FLAGS], NSF_ROOT);
    EXPECT_EQ(ns[NS_PARENT], 0);
    EXPECT_EQ(ns[4], 8);
    EXPECT_EQ(ns[NS_SYSVARS], stateentry(SE_SYSVARS));
    W* ref = P(ns[NS_SELF]);
    EXPECT_EQ(ptag(ref), TAG_NSREF);
    EXPECT_EQ(ref[3], A(ns));
    W* tree = P(ns[NS_TREE]);
    EXPECT_EQ(pkind(tree), PK_SYMBOL);
    EXPECT_EQ(tree[4], 0);   // a tree header
    EXPECT_EQ(tree[6], A(ref));
    EXPECT_EQ(tree[7] & 0xFFFFFFFF, 0xFFFF);
}

TEST_F(ClearWs, BaseFrameAndThreadZero) {
    W* f = P(rootarea[RW_SIHEAD]);
    EXPECT_EQ(pwords(f), 4);
    EXPECT_EQ(pkind(f), PK_FRAME);
    EXPECT_EQ(pclass(f), 0u);
    EXPECT_EQ(f[3], 0);
    W* sys = P(stateentry(SE_THREADSYS));
    EXPECT_EQ(ptag(sys), KW_THREADREC);
    EXPECT_EQ(sys[7], 1);
    W* list = P(sys[5]);
    ASSERT_EQ(list[4], 1);
    W* t0 = P(list[5]);
    EXPECT_EQ(pwords(t0), THRWORDS);
    EXPECT_EQ(t0[4], 21);
    EXPECT_EQ(t0[THR_STATE], THS_SUSPENDED);
    EXPECT_EQ(t0[THR_FLAGS], THF_SESSION);
    EXPECT_EQ(t0[THR_GUI], 1);
    W* holds = P(t0[THR_HOLDS]);
    EXPECT_EQ(ptag(holds), KW_THREADREC);
    EXPECT_EQ(holds[4], 0);
}

TEST_F(ClearWs, InterningAnEqualValueGivesTheSameNodeAndPocket) {
    for (int i : {0, 1, 11, 12}) {
        SCOPED_TRACE(i);
        W* v = poolvalue(i);
        W* copy = getarray(ptype(v), prank(v), pocketcount(v));
        v = poolvalue(i);
        std::memcpy(copy + 2, v + 2, (pwords(copy) - 2) * sizeof(W));
        reg(5).pocket = A(copy);   // held across the allocations of interning
        for (int k = 0; k < 2; k++) {
            W* n = poolintern(POOL_INSERT, P(reg(5).pocket));
            EXPECT_EQ(n, poolnode(i));
            EXPECT_NE(n[5], reg(5).pocket);
        }
        _relpref(&reg(5).pocket);
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

int resets[32], nresets;
void recordreset(int i) { resets[nresets++] = i; }
int events[8], nevents;
int recordevent(int code) {
    events[nevents++] = code;
    return 0;
}

TEST_F(ClearWs, FreshWorkspaceResetsSystemVariablesAndSignalsEvent7) {
    sysvar_reset = recordreset;
    nresets = nevents = 0;
    event_sethandler(ES_COUNT - 1, recordevent);
    gccounters = GcCounters{5, 4, 3};
    wsfresh();
    event_sethandler(ES_COUNT - 1, nullptr);
    sysvar_reset = nullptr;
    ASSERT_EQ(nresets, 24);
    int k = 0;
    for (int i = 23; i >= 0; i--) {
        if (i != 13) {
            EXPECT_EQ(resets[k++], i);
        }
    }
    EXPECT_EQ(resets[23], 13);
    ASSERT_EQ(nevents, 1);
    EXPECT_EQ(events[0], EV_FRESHWS);
    EXPECT_EQ(gccounters.runs, 0u);
    EXPECT_EQ(gccounters.garbage, 0u);
    EXPECT_EQ(gccounters.reserves, 0u);
}

TEST_F(ClearWs, PendingStrongInterruptWaitsUntilTheWorkspaceIsMade) {
    // The flag is back before the other subsystems hear of the fresh workspace,
    // so the first of them to allocate takes the interrupt; the workspace is whole.
    strongintr_enabled = true;
    strongintr_pending = true;
    EXPECT_EQ(apl_catch([] { wsfresh(); }), ERR_INTERRUPT);
    EXPECT_FALSE(strongintr_pending);
    strongintr_enabled = false;
    expectpool();
    expectintcache();
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(ClearWs, PendingStrongInterruptSurvivesTheFreshWorkspace) {
    strongintr_pending = true;
    EXPECT_EQ(apl_catch([] { wsfresh(); }), 0u);
    EXPECT_TRUE(strongintr_pending);
    strongintr_pending = false;
}

TEST_F(ClearWs, TwoFreshWorkspacesInARowStayConsistent) {
    // leave some values behind for the next fresh workspace to drop
    reg(5).pocket = A(getarray(ET_NESTED, 1, 100));
    wsfresh();
    wsfresh();
    EXPECT_EQ(reg(5).pocket, 0);
    EXPECT_EQ(wscheckguarded(), 0);
    pool_check();
    expectpool();
    expectintcache();
    EXPECT_EQ(gccount(), 0);
}

// ---- the small-integer cache after a load ----------------------------------------

W* int8scalar(int v) {
    W* p = getarray(ET_INT8, 0, 1);
    p[3] = 0;
    *static_cast<int8_t*>(pdata(p)) = int8_t(v);
    return p;
}

// Replace the cache with a vector of the given int8 scalars.
void setcache(std::initializer_list<int> values) {
    _relpref(&rootarea[RW_INTCACHE]);
    rootarea[RW_INTCACHE] = A(getarray(ET_NESTED, 1, values.size()));
    int k = 0;
    for (int v : values) {
        W* s = int8scalar(v);
        P(rootarea[RW_INTCACHE])[4 + k++] = A(s);
    }
}

TEST_F(ClearWs, ReloadTakesTheBoundsOfTheCache) {
    setcache({5, 6, 7});
    smallintreload(1);
    EXPECT_EQ(intcache_lo, 5);
    EXPECT_EQ(intcache_hi, 7);
    EXPECT_EQ(pshape(P(rootarea[RW_INTCACHE]))[0], 3u);
}

TEST_F(ClearWs, ReloadRebuildsAMissingOrEmptyCache) {
    _relpref(&rootarea[RW_INTCACHE]);
    smallintreload(0);
    expectintcache();
    setcache({});
    smallintreload(0);
    expectintcache();
}

TEST_F(ClearWs, ReloadRebuildsACacheReadingOneOnlyWithTheFlag) {
    setcache({1, 1});
    smallintreload(0);
    EXPECT_EQ(pshape(P(rootarea[RW_INTCACHE]))[0], 2u);
    EXPECT_EQ(intcache_lo, 1);
    smallintreload(1);
    expectintcache();
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- pool completion after a load ------------------------------------------------

// Cut the pool back to its first m entries, as an older image leaves it.
void shortenpool(int m) {
    W* nv = getspace(3 + m);
    W* old = P(rootarea[RW_POOL]);
    pcount(nv) = 1;
    kindword(nv) = PK_REFVEC | uint32_t(m) << 4;
    for (int i = 0; i < m; i++) {
        nv[3 + i] = old[3 + i];
        old[3 + i] = 0;
    }
    rootarea[RW_POOL] = A(nv);
    W o = A(old);
    _relpref(&o);
}

class PoolCompletion : public ClearWs, public testing::WithParamInterface<int> {};

TEST_P(PoolCompletion, ShortPoolIsCompletedInOrder) {
    shortenpool(GetParam());
    EXPECT_EQ(wscheckguarded(), 0);
    poolcomplete();
    expectpool();
    pool_check();
    EXPECT_EQ(wscheckguarded(), 0);
}

INSTANTIATE_TEST_SUITE_P(ClearWs, PoolCompletion, testing::Values(5, 10, 12, 13, 14),
                         [](const auto& i) { return "Keep" + std::to_string(i.param); });

TEST_F(ClearWs, FullPoolIsLeftAlone) {
    W before = rootarea[RW_POOL];
    poolcomplete();
    EXPECT_EQ(rootarea[RW_POOL], before);
    expectpool();
}

TEST_F(ClearWs, PoolOfAnotherLengthIsFatal) {
    for (int m : {0, 4, 7, 11}) {
        SCOPED_TRACE(m);
        EXPECT_EXIT(
            {
                shortenpool(m);
                poolcomplete();
            },
            testing::ExitedWithCode(3), "Syserror: 251");
    }
}

// ---- releasing a long chain on a small native stack ------------------------------

constexpr int CHAINLENGTH = 1000000;

void* releasechain(void*) {
    _relpref(&reg(5).pocket);
    return nullptr;
}

TEST_F(ClearWs, ReleasingAMillionNestedScalarsNeedsNoDeepStack) {
    W before = gccount();
    // a nested scalar holding a nested scalar ... holding the shared 0
    W* link = P(rootarea[RW_ZERO]);
    pcount(link)++;
    reg(5).pocket = A(link);
    wsreserve(W(CHAINLENGTH) * arraywords(ET_NESTED, 0, 1));
    for (int i = 0; i < CHAINLENGTH; i++) {
        W* s = getarray(ET_NESTED, 0, 1);
        s[3] = reg(5).pocket;   // the register's reference moves into the new scalar
        reg(5).pocket = A(s);
    }
    UW zerocount = pcount(P(rootarea[RW_ZERO]));
    ASSERT_TRUE(runonsmallstack(releasechain));
    EXPECT_EQ(reg(5).pocket, 0);
    EXPECT_EQ(pcount(P(rootarea[RW_ZERO])), zerocount - 1);
    EXPECT_EQ(gccount(), before);
    EXPECT_EQ(wscheckguarded(), 0);
    compact(0, -1);
    expectpool();
}

// Under the relocation stress the pockets that workspace creation makes first
// (the symbol anchor, the system-variable nodes, the interned 0 and 1) move
// like any other, and the workspace stays consistent.
TEST_F(ClearWs, StressMovesTheFirstPockets) {
    static const int words[] = {RW_ANCHOR, RW_SYSVARS, RW_ZERO, RW_ONE};
    W before[4];
    for (int i = 0; i < 4; i++) before[i] = rootarea[words[i]];
    W node = P(rootarea[RW_SYSVARS])[3];
    uint32_t saved = DFLAGS;
    DFLAGS |= DF_STRESS;
    W t = A(getarray(ET_INT8, 1, 3));
    DFLAGS = saved;
    _relpref(&t);
    for (int i = 0; i < 4; i++) EXPECT_NE(rootarea[words[i]], before[i]) << i;
    EXPECT_NE(P(rootarea[RW_SYSVARS])[3], node);
    expectpool();
    wscheck(2);
}

}  // namespace
