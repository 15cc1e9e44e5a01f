// The shared-constant pool: ordering, interning, removal when the last user
// goes, the balanced tree, rebuilding after a load and the anchor's release.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pool.h"
#include "memory/wsinit.h"
#include "wsfixture.h"

namespace {

// An empty workspace with an empty pool.  Values interned by a test are held
// through the users vector in register 5: one counted node reference per slot.
class Pool : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        poolinit();
    }

    static void makeusers(int n) {
        W* v = getspace(3 + n);
        pcount(v) = 1;
        kindword(v) = PK_REFVEC | uint32_t(n) << 4;
        std::memset(v + 3, 0, n * sizeof(W));
        reg(5).pocket = A(v);
    }
    static W* user(int i) { return P(P(reg(5).pocket)[3 + i]); }

    // Intern the array and let user slot i hold the node; the array's own
    // reference is given up.
    static W* adopt(int i, W* a) {
        reg(6).pocket = A(a);
        W* n = poolintern(POOL_INSERT, a);
        pcount(n)++;
        P(reg(5).pocket)[3 + i] = A(n);
        _relpref(&reg(6).pocket);
        return n;
    }
    static void drop(int i) { _relpref(&P(reg(5).pocket)[3 + i]); }
};

W* int32vec(std::initializer_list<int32_t> v) {
    W* p = getarray(ET_INT32, 1, v.size());
    std::memset(pdata(p), 0, (pwords(p) - 4) * sizeof(W));
    std::memcpy(pdata(p), v.begin(), v.size() * 4);
    return p;
}
// Values that stay 32-bit integers whatever narrowing does.
W* big(int k) { return int32vec({100000 + k}); }

W* tree() { return P(P(rootarea[RW_POOLANCHOR])[3]); }

// Height of the subtree; checks every balance field against the heights.
int checkavl(W* t, int* nodes) {
    if (!t) return 0;
    ++*nodes;
    int hl = checkavl(P(t[3]), nodes), hr = checkavl(P(t[4]), nodes);
    int bal = poolstate(t) == 3 ? -1 : poolstate(t);
    EXPECT_NE(poolstate(t), POOL_LISTED);
    EXPECT_EQ(bal, hr - hl);
    EXPECT_LE(std::abs(hr - hl), 1);
    return 1 + (hl > hr ? hl : hr);
}

int treenodes() {
    int n = 0;
    checkavl(tree(), &n);
    return n;
}

// ---- ordering ----------------------------------------------------------------------

W* int8s(std::initializer_list<int8_t> v) {
    W* p = getarray(ET_INT8, 1, v.size());
    std::memset(pdata(p), 0, (pwords(p) - 4) * sizeof(W));
    std::memcpy(pdata(p), v.begin(), v.size());
    return p;
}

W* scalar(uint32_t type, uint8_t byte) {
    W* p = getarray(type, 0, 1);
    p[3] = byte;
    return p;
}

W* chars(const char* s) {
    W* p = getarray(ET_WCHAR8, 1, std::strlen(s));
    std::memset(pdata(p), 0, (pwords(p) - 4) * sizeof(W));
    std::memcpy(pdata(p), s, std::strlen(s));
    return p;
}

TEST_F(Pool, CompareOrdersByWordsThenUnsignedWordByWord) {
    wsreserve(100);
    W* s0 = scalar(ET_INT8, 0);
    W* s1 = scalar(ET_INT8, 1);
    W* sm1 = scalar(ET_INT8, 0xFF);
    W* c0 = scalar(ET_WCHAR8, 0);
    W* v8 = int8s({9, 9, 9, 9, 9, 9, 9, 9});
    W* v9 = int8s({0, 0, 0, 0, 0, 0, 0, 0, 0});
    W* ab = chars("AB");
    W* ac = chars("AC");
    struct { W* a; W* b; int want; } cases[] = {
        {nullptr, nullptr, 0}, {nullptr, s0, -1}, {s0, nullptr, 1},
        {s0, s0, 0},
        {s0, s1, -1}, {s1, s0, 1},
        {sm1, s1, 1},     // 0xFF is above 1 as an unsigned word
        {s0, c0, -1},     // the kind word decides before the data
        {v8, v9, -1},     // fewer words first, whatever the data
        {ab, ac, -1},
    };
    for (auto& c : cases) EXPECT_EQ(pool_compare(c.a, c.b), c.want);
}

TEST_F(Pool, ClearTailZeroesOnlyUnusedBits) {
    W* b = getarray(ET_BOOL, 1, 5);
    uint8_t* d = static_cast<uint8_t*>(pdata(b));
    std::memset(d, 0xFF, 8);
    pool_cleartail(b);
    EXPECT_EQ(d[0], 0xF8);
    for (int i = 1; i < 8; i++) EXPECT_EQ(d[i], 0) << i;
    W* h = getarray(ET_INT16, 1, 3);
    int16_t* e = static_cast<int16_t*>(pdata(h));
    for (int i = 0; i < 4; i++) e[i] = int16_t(-1 - i);
    pool_cleartail(h);
    EXPECT_EQ(e[0], -1);
    EXPECT_EQ(e[2], -3);
    EXPECT_EQ(e[3], 0);
}

TEST_F(Pool, DirtyBooleanTailInternsAsTheCleanVector) {
    makeusers(2);
    W* clean = getarray(ET_BOOL, 1, 5);
    static_cast<W*>(pdata(clean))[0] = 0xA8;   // 1 0 1 0 1
    adopt(0, clean);
    W* dirty = getarray(ET_BOOL, 1, 5);
    static_cast<W*>(pdata(dirty))[0] = 0xAF | (W(0x55) << 40);
    W* n1 = adopt(1, dirty);
    EXPECT_EQ(n1, user(0));
    EXPECT_EQ(treenodes(), 1);
}

// ---- interning -----------------------------------------------------------------------

TEST_F(Pool, InterningTwiceGivesOneNodeHoldingTheFirstArray) {
    makeusers(2);
    W* n = adopt(0, chars("Hello"));
    EXPECT_EQ(pcount(n), 2u);   // the anchor's link and the user
    EXPECT_EQ(pcount(P(n[5])), 1u);
    W* n1 = adopt(1, chars("Hello"));
    EXPECT_EQ(n1, user(0));
    EXPECT_EQ(pcount(user(0)), 3u);
    EXPECT_EQ(pcount(P(user(0)[5])), 1u);   // the second array was let go, not stored
    EXPECT_EQ(treenodes(), 1);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Pool, LookupFindsOnlyWhatWasInterned) {
    makeusers(1);
    reg(7).pocket = A(chars("absent"));
    EXPECT_EQ(poolintern(POOL_LOOKUP, P(reg(7).pocket)), nullptr);
    EXPECT_EQ(treenodes(), 0);
    adopt(0, chars("absent"));
    EXPECT_EQ(poolintern(POOL_LOOKUP, P(reg(7).pocket)), user(0));
    _relpref(&reg(7).pocket);
}

TEST_F(Pool, ATemporaryKeepsItsCountOfZero) {
    makeusers(1);
    W* t = chars("temp");
    wsreserve(16);   // no collection, nor a check that would count the register
    pcount(t) = 0;
    reg(6).pocket = A(t);   // a register keeps a temporary alive
    W* n = poolintern(POOL_INSERT, t);
    EXPECT_EQ(P(n[5]), P(reg(6).pocket));
    EXPECT_EQ(pcount(P(reg(6).pocket)), 1u);   // the node's reference only
    reg(6).pocket = 0;
}

TEST_F(Pool, InterningNarrowsFirst) {
    makeusers(3);
    adopt(0, int8s({1, 2, 3}));
    W* n1 = adopt(1, int32vec({1, 2, 3}));
    EXPECT_EQ(n1, user(0));
    // an array that keeps its type is not narrowed
    W* kept = int32vec({1, 2, 3});
    kindword(kept) |= KW_KEEPTYPE;
    W* n2 = adopt(2, kept);
    EXPECT_NE(n2, user(0));
    EXPECT_EQ(ptype(P(user(2)[5])), ET_INT32);
    EXPECT_EQ(ptype(P(user(0)[5])), ET_INT8);
    EXPECT_EQ(treenodes(), 2);
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- removal -------------------------------------------------------------------------

constexpr int MANY = 300;

TEST_F(Pool, ReleasingUsersRemovesNodesAndKeepsTheTreeBalanced) {
    makeusers(MANY);
    for (int i = 0; i < MANY; i++) adopt(i, big((i * 7919) % MANY));
    EXPECT_EQ(treenodes(), MANY);
    pool_check();
    // drop every other user in a scrambled order, checking as we go
    int remaining = MANY;
    for (int k = 0; k < MANY; k++) {
        int i = (k * 131) % MANY;
        if (i % 2) continue;
        W* n = user(i);
        drop(i);
        --remaining;
        EXPECT_GT(psize(n), 0) << i;   // the node's block is free
        int nodes = 0;
        checkavl(tree(), &nodes);
        ASSERT_EQ(nodes, remaining) << "after " << k;
        pool_check();
    }
    EXPECT_EQ(remaining, MANY / 2);
    // the survivors are the very nodes their users hold
    for (int i = 1; i < MANY; i += 2) EXPECT_EQ(poolintern(POOL_LOOKUP, P(user(i)[5])), user(i)) << i;
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Pool, RemovingANodeWithTwoChildrenRelinksNodesNotArrays) {
    makeusers(7);
    for (int i = 0; i < 7; i++) adopt(i, big(i));
    W* root = tree();
    ASSERT_TRUE(isref(root[3]) && isref(root[4]));
    int r = -1;
    for (int i = 0; i < 7; i++)
        if (user(i) == root) r = i;
    ASSERT_GE(r, 0);
    W arrays[7];
    for (int i = 0; i < 7; i++) arrays[i] = user(i)[5];
    drop(r);
    EXPECT_EQ(treenodes(), 6);
    pool_check();
    for (int i = 0; i < 7; i++) {
        if (i == r) continue;
        EXPECT_EQ(user(i)[5], arrays[i]) << i;
        EXPECT_EQ(poolintern(POOL_LOOKUP, P(arrays[i])), user(i)) << i;
    }
}

TEST_F(Pool, ReleasingTheAnchorFreesTheUnheldNodes) {
    makeusers(3);
    for (int i = 0; i < 3; i++) adopt(i, big(i));
    UW c1 = pcount(P(user(1)[5]));
    drop(0);
    drop(2);
    // a node still held lives on in list form, out of any tree
    reg(7).pocket = A(chars("x"));   // an allocation between, so the test runs under stress too
    _relpref(&reg(7).pocket);
    _relpref(&rootarea[RW_POOLANCHOR]);
    W* n = user(1);
    EXPECT_EQ(poolstate(n), POOL_LISTED);
    EXPECT_EQ(pcount(n), 1u);
    EXPECT_EQ(n[3], 0);
    EXPECT_EQ(n[4], 0);
    EXPECT_EQ(pcount(P(n[5])), c1);
    drop(1);
    EXPECT_GT(psize(n), 0);
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- rebuild -------------------------------------------------------------------------

class PoolRebuild : public Pool, public testing::WithParamInterface<int> {};

TEST_P(PoolRebuild, GivesAPerfectlyBalancedTree) {
    int n = GetParam();
    makeusers(n);
    for (int i = 0; i < n; i++) adopt(i, big(i));
    poolrebuild();
    int nodes = 0;
    int h = checkavl(tree(), &nodes);
    EXPECT_EQ(nodes, n);
    int want = 0;
    while ((1 << want) <= n) want++;   // floor(log2 n) + 1
    EXPECT_EQ(h, want);
    pool_check();
    for (int i = 0; i < n; i++) EXPECT_EQ(poolintern(POOL_LOOKUP, P(user(i)[5])), user(i));
    EXPECT_EQ(wscheckguarded(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pool, PoolRebuild, testing::Values(1, 2, 7, 8, 100),
                         [](const auto& i) { return std::to_string(i.param) + "Users"; });

TEST_F(Pool, RebuildReordersATreeWhoseArraysChanged) {
    constexpr int n = 50;
    makeusers(n);
    for (int i = 0; i < n; i++) adopt(i, big(i));
    // as after a load that changed the words: the order is now reversed
    for (int i = 0; i < n; i++) static_cast<int32_t*>(pdata(P(user(i)[5])))[0] = 100000 + n - 1 - i;
    poolrebuild();
    pool_check();
    EXPECT_EQ(treenodes(), n);
    for (int i = 0; i < n; i++) EXPECT_EQ(poolintern(POOL_LOOKUP, P(user(i)[5])), user(i)) << i;
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Pool, RebuildSetsEqualArraysAside) {
    makeusers(3);
    adopt(0, int32vec({100001, 100002, 100003}));
    adopt(1, int32vec({100001, 100002, 100004}));
    adopt(2, int32vec({100001, 100002, 100005}));
    // as after a load that changed the words: two nodes now hold equal arrays
    static_cast<int32_t*>(pdata(P(user(1)[5])))[2] = 100003;
    static_cast<int32_t*>(pdata(P(user(2)[5])))[2] = 100003;
    poolrebuild();
    pool_check();
    EXPECT_EQ(treenodes(), 1);
    W* kept = poolintern(POOL_LOOKUP, P(user(0)[5]));
    ASSERT_NE(kept, nullptr);
    int listed = 0;
    for (int i = 0; i < 3; i++) {
        if (user(i) == kept) continue;
        ++listed;
        EXPECT_EQ(poolstate(user(i)), POOL_LISTED) << i;
        EXPECT_EQ(pcount(user(i)), 1u) << i;   // its user alone
    }
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(wscheckguarded(), 0);
    // a listed node goes as soon as its last user does
    int i = user(0) == kept ? 1 : 0;
    W* n = user(i);
    drop(i);
    EXPECT_GT(psize(n), 0);
    EXPECT_EQ(treenodes(), 1);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Pool, RebuildFreesDuplicatesThatNobodyHolds) {
    makeusers(1);
    adopt(0, big(1));
    // a node that only the tree holds, duplicated by a load
    reg(6).pocket = A(big(3));
    W* m = poolintern(POOL_INSERT, P(reg(6).pocket));
    EXPECT_EQ(pcount(m), 1u);
    static_cast<int32_t*>(pdata(P(m[5])))[0] = 100001;
    _relpref(&reg(6).pocket);
    poolrebuild();
    EXPECT_EQ(treenodes(), 1);
    W* kept = tree();
    EXPECT_EQ(pool_compare(P(kept[5]), P(user(0)[5])), 0);
    EXPECT_EQ(poolintern(POOL_LOOKUP, P(user(0)[5])), kept);
    EXPECT_EQ(wscheckguarded(), 0);
    EXPECT_EQ(gccount(), 0);   // whichever was set aside, nothing is left unreachable
}

TEST_F(Pool, BytesCountTheNodesAndTheAnchor) {
    EXPECT_EQ(pool_bytes(), 48u);
    makeusers(5);
    for (int i = 0; i < 5; i++) adopt(i, big(i));
    EXPECT_EQ(pool_bytes(), 6u * 48);
}

// ---- the clear workspace's pool -------------------------------------------------------

TEST_F(Pool, ClearWorkspaceSurvivesARebuild) {
    wsfresh();
    UW bytes = pool_bytes();
    poolrebuild();
    pool_check();
    EXPECT_EQ(pool_bytes(), bytes);   // no node was added or set aside
    for (int i = 0; i < NPOOLCONSTS; i++) {
        W* n = P(P(rootarea[RW_POOL])[3 + i]);
        EXPECT_EQ(poolintern(POOL_LOOKUP, P(n[5])), n) << i;
    }
    EXPECT_EQ(P(P(rootarea[RW_POOL])[3])[5], rootarea[RW_ZERO]);
    EXPECT_EQ(P(P(rootarea[RW_POOL])[6])[5], rootarea[RW_EMPTYSTR]);
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- faults ----------------------------------------------------------------------------

TEST_F(Pool, CheckOfAnOutOfOrderTreeIsFatal) {
    makeusers(2);
    adopt(0, big(1));
    adopt(1, big(2));
    static_cast<int32_t*>(pdata(P(user(0)[5])))[0] = 100009;
    EXPECT_EXIT(pool_check(), testing::ExitedWithCode(3), "Syserror: 169");
}

TEST_F(Pool, ReleasingANodeTheTreeCannotFindIsFatal) {
    makeusers(3);
    for (int i = 0; i < 3; i++) adopt(i, big(i));
    W* leaf = P(tree()[3]);
    int i = 0;
    while (user(i) != leaf) i++;
    static_cast<int32_t*>(pdata(P(leaf[5])))[0] = 100009;
    EXPECT_EXIT(drop(i), testing::ExitedWithCode(3), "Syserror: 166");
}

}  // namespace
