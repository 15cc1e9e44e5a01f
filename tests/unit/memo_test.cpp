// The conversion memo: a pocket is converted once and met again by its
// back-distance; the three trees find entries by source, converted pocket and
// ordinal; clearing releases everything the memo held.
#include <gtest/gtest.h>

#include "memory/memo.h"
#include "structfixture.h"

namespace {

// A fresh one-item int32 vector (small scalars may be shared, vectors are not).
W* vec(int32_t v) {
    W* p = getarray(ET_INT32, 1, 1);
    static_cast<int32_t*>(pdata(p))[0] = v;
    return p;
}

// A conversion that replaces the pocket by a new vector of its first element plus 100.
void plus100(W* slot) {
    int32_t v = static_cast<int32_t*>(pdata(P(*slot)))[0];
    W* q = vec(v + 100);
    _relpref(slot);
    *slot = A(q);
}
void identity(W*) {}

class Memo : public StructFixture {
protected:
    void SetUp() override {
        StructFixture::SetUp();
        nostress();
    }
    void TearDown() override {
        memoclear();
        StructFixture::TearDown();
    }
    // Convert the pocket p (one more reference for the call) through slot 4.
    static W convert(W* p, void (*fn)(W*) = identity) {
        pcount(p)++;
        reg(REG_RESULT) = {A(p), 0, 0};
        W d = memoconvert(fn, &reg(REG_RESULT).pocket);
        return d;
    }
};

TEST_F(Memo, SamePocketTwiceGivesMinusOneThenZero) {
    W* a = vec(7);
    EXPECT_EQ(convert(a), -1);
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_EQ(convert(a), 0);
    EXPECT_EQ(reg(REG_RESULT).pocket, A(a)) << "the identity hands the pocket itself back";
    slotrelease(&reg(REG_RESULT).pocket);
    _relpref(reinterpret_cast<W*>(&a));
}

TEST_F(Memo, BackDistanceCountsConversionsSinceTheFirstMeeting) {
    W* p[3] = {vec(1), vec(2), vec(3)};
    for (W* x : p) {
        EXPECT_EQ(convert(x), -1);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    EXPECT_EQ(convert(p[2]), 0);
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_EQ(convert(p[0]), 2);
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_EQ(memofindback(1), memofindorig(A(p[1])));
    EXPECT_EQ(memofindord(0)[ME_SOURCE], A(p[0]));
    for (W* x : p) {
        W w = A(x);
        _relpref(&w);
    }
}

TEST_F(Memo, ConvertedPocketIsHandedBackWithAReference) {
    W* a = vec(5);
    EXPECT_EQ(convert(a, plus100), -1);
    W first = reg(REG_RESULT).pocket;
    EXPECT_NE(first, A(a));
    EXPECT_EQ(static_cast<int32_t*>(pdata(P(first)))[0], 105);
    EXPECT_TRUE(memoisconv(first));
    EXPECT_FALSE(memoisconv(A(a)));
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_EQ(convert(a, plus100), 0);
    EXPECT_EQ(reg(REG_RESULT).pocket, first) << "the second meeting does not convert again";
    EXPECT_EQ(pcount(P(first)), 2u) << "held by the register and by the entry";
    slotrelease(&reg(REG_RESULT).pocket);
    W w = A(a);
    _relpref(&w);
}

// Many entries in address order and in reverse keep every tree searchable
// (the rotations of both sides and both kinds).
TEST_F(Memo, ManyEntriesStayFindable) {
    constexpr int N = 200;
    W* held = getarray(ET_NESTED, 1, N);
    reg(REG_LEFT) = {A(held), 0, 0};
    for (int i = 0; i < N; i++) {
        W* x = vec(i);
        static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[i] = A(x);
    }
    for (int k = 0; k < N; k++) {
        int i = k % 2 ? N - 1 - k / 2 : k / 2;   // from both ends towards the middle
        W x = static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[i];
        EXPECT_EQ(convert(P(x), plus100), -1);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    for (int i = 0; i < N; i++) {
        W x = static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[i];
        W* e = memofindorig(x);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_TRUE(memoisconv(e[ME_CONVERTED]));
        EXPECT_EQ(memofindord(e[ME_ORDINAL]), e);
    }
    EXPECT_EQ(memofindord(N), nullptr);
}

TEST_F(Memo, ClearReleasesSourcesAndConversions) {
    W* a = vec(9);
    pcount(a)++;   // the test's own reference
    EXPECT_EQ(convert(a, plus100), -1);
    W conv = reg(REG_RESULT).pocket;
    pcount(P(conv))++;
    slotrelease(&reg(REG_RESULT).pocket);
    memoclear();
    EXPECT_EQ(stateentry(SE_MEMO), 0);
    EXPECT_EQ(pcount(a), 2u) << "the source lost the memo's reference (and the call's)";
    EXPECT_EQ(pcount(P(conv)), 1u);
    _relpref(&conv);
    W w = A(a);
    pcount(a) = 1;
    _relpref(&w);
}

TEST_F(Memo, ReplaceMovesTheEntryToItsNewConvertedPocket) {
    W* a = vec(1);
    EXPECT_EQ(convert(a, plus100), -1);
    W old = reg(REG_RESULT).pocket;
    pcount(P(old))++;   // the test's own reference
    slotrelease(&reg(REG_RESULT).pocket);
    W* fresh = vec(2);
    W* e = memoreplace(memocreate(), old, A(fresh));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, memofindorig(A(a))) << "the same entry, found by its source";
    EXPECT_EQ(e[ME_ORDINAL], 0);
    EXPECT_EQ(e[ME_CONVERTED], A(fresh));
    EXPECT_FALSE(memoisconv(old));
    EXPECT_TRUE(memoisconv(A(fresh)));
    EXPECT_EQ(pcount(P(old)), 1u) << "the entry's reference on the old pocket is gone";
    EXPECT_EQ(pcount(fresh), 2u);
    EXPECT_EQ(memoreplace(memocreate(), old, A(fresh)), nullptr) << "no entry holds the old pocket now";
    EXPECT_EQ(convert(a, plus100), 0);
    EXPECT_EQ(reg(REG_RESULT).pocket, A(fresh)) << "a later meeting hands out the replacement";
    slotrelease(&reg(REG_RESULT).pocket);
    for (W w : {old, A(fresh), A(a)}) _relpref(&w);
}

// Replacing converted pockets in an order unlike their insertion deletes
// nodes with two children, one and none, on both sides, with rotations.
TEST_F(Memo, ManyReplacementsKeepTheTreeByConvertedSearchable) {
    constexpr int N = 300;
    W* held = getarray(ET_NESTED, 1, 2 * N);
    reg(REG_LEFT) = {A(held), 0, 0};
    W* items = static_cast<W*>(pdata(held));
    for (int i = 0; i < 2 * N; i++) items[i] = A(vec(i));
    for (int i = 0; i < N; i++) {
        EXPECT_EQ(convert(P(static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[i]), plus100), -1);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    for (int k = 0; k < N; k++) {
        int i = (k * 7) % N;   // 7 and 300 share no factor: every entry once
        W* src = P(static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[i]);
        W* e = memofindorig(A(src));
        ASSERT_NE(e, nullptr);
        W repl = static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[N + i];
        ASSERT_EQ(memoreplace(memocreate(), e[ME_CONVERTED], repl), e) << k;
    }
    W* items2 = static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)));
    for (int i = 0; i < N; i++) {
        EXPECT_TRUE(memoisconv(items2[N + i])) << i;
        EXPECT_EQ(memofindorig(items2[i])[ME_CONVERTED], items2[N + i]);
        EXPECT_EQ(memofindord(i)[ME_SOURCE], items2[i]);
    }
}

}  // namespace
