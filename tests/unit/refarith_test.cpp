// Scalar functions, match and grade on .NET objects, through a bridge of the
// test's own that stands every namespace for an object.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "bridge/netbridge.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "scalar/refarith.h"
#include "scalar/scalm.h"
#include "wsfixture.h"

namespace {

// What the fake bridge was asked last.
struct Call {
    void* left;
    void* right;
    int code;
    UW nargs;
};
Call last;

void* object(W* ns) { return ns; }

// + answers 42; ⌈ says the left is larger, ⌊ that it is not; = answers 1;
// nothing else has an operator.
int binop(W args, void* left, void* right, W* answer, int code) {
    last = {left, right, code, pocketcount(P(args))};
    if (code == 2) *answer = A(mkint(42));
    if (code == 6 || code == 21) *answer = A(mkint(1));
    if (code == 7) *answer = A(mkint(0));
    if (code == 10) *answer = A(mkint(3));
    return 0;
}

int unop(W* slot, void* obj, int code) {
    last = {obj, nullptr, code, 0};
    if (code == 9) return ERR_DOMAIN;
    W old = *slot;
    *slot = A(mkint(-7));
    _relpref(&old);
    return 0;
}

int sortobjs(void** objs, UW n, int descending) {
    std::reverse(objs, objs + n);
    return descending ? ERR_LIMIT : 0;
}

const NetBridge fake = {object, binop, unop, sortobjs};

class RefArith : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        netbridge = &fake;
    }
    void TearDown() override {
        netbridge = nullptr;
        clearregs();
        FreshWs::TearDown();
    }
    // A namespace record, alive for the whole test.
    static W ns() {
        W* p = record(TAG_NAMESPACE, 8, 1000);   // never released
        return A(p);
    }
    static uint32_t dyadic(int code, W l, W r) {
        clearregs();
        reg(REG_LEFT).pocket = l;
        reg(REG_RIGHT).pocket = r;
        return apl_catch([code] { EXPECT_TRUE(refdyadic(code)); });
    }
};

TEST_F(RefArith, WithoutAnObjectNothingIsDone) {
    netbridge = nullptr;
    W a = ns();
    reg(REG_LEFT).pocket = a;
    reg(REG_RIGHT).pocket = a;
    EXPECT_FALSE(refdyadic(21));
    EXPECT_EQ(refmatch(&reg(REG_LEFT).pocket, &reg(REG_RIGHT).pocket), 0);
    EXPECT_EQ(apl_catch([] { refmonadic(3); }), uint32_t(ERR_DOMAIN));
    netbridge = &fake;
    reg(REG_LEFT).pocket = A(mkint(1));
    reg(REG_RIGHT).pocket = A(mkint(2));
    EXPECT_FALSE(refdyadic(2));
}

TEST_F(RefArith, DyadicFunctionsAskTheBridge) {
    W a = ns(), b = ns();
    ASSERT_EQ(dyadic(2, a, A(mkint(1))), 0u);
    EXPECT_EQ(last.left, P(a));
    EXPECT_EQ(last.right, nullptr);
    EXPECT_EQ(last.nargs, 2u);
    EXPECT_EQ(pock_intat(P(reg(REG_RESULT).pocket), 0, 0), 42);
    // ⌈ and ⌊ give one of the objects themselves.
    ASSERT_EQ(dyadic(6, a, b), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, a);
    ASSERT_EQ(dyadic(7, a, b), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, b);
    // 5|obj reaches the bridge as (obj, 5).
    ASSERT_EQ(dyadic(10, A(mkint(5)), a), 0u);
    EXPECT_EQ(last.left, P(a));
    EXPECT_EQ(last.right, nullptr);
    // No operator for −.
    EXPECT_EQ(dyadic(3, a, b), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 127);
}

TEST_F(RefArith, MatchAndMonadicFunctions) {
    W a = ns();
    reg(REG_LEFT).pocket = a;
    reg(REG_RIGHT).pocket = A(mkint(4));
    EXPECT_EQ(refmatch(&reg(REG_LEFT).pocket, &reg(REG_RIGHT).pocket), 1);
    EXPECT_EQ(last.code, 21);
    clearregs();
    pcount(P(a))++;
    reg(REG_RIGHT).pocket = a;
    ASSERT_EQ(apl_catch([] { scalarmonadic(3); }), 0u);
    EXPECT_EQ(last.code, 3);
    EXPECT_EQ(pock_intat(P(reg(REG_RESULT).pocket), 0, 0), -7);
    slotrelease(&reg(REG_RESULT).pocket);
    // An error number from the bridge is raised.
    EXPECT_EQ(apl_catch([] { scalarmonadic(9); }), uint32_t(ERR_DOMAIN));
    clearregs();
    reg(REG_RIGHT).pocket = A(mkint(4));
    EXPECT_EQ(apl_catch([] { refmonadic(3); }), uint32_t(ERR_DOMAIN));
}

TEST_F(RefArith, GradeOfObjects) {
    W* v = getarray(ET_NESTED, 1, 3);
    reg(REG_RIGHT).pocket = A(v);
    for (int i = 0; i < 3; i++) {
        W a = ns();
        static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[i] = a;
    }
    EXPECT_TRUE(allnetobjects());
    W* z = getarray(ET_NESTED, 1, 3);
    reg(REG_RESULT).pocket = A(z);
    ASSERT_EQ(apl_catch([] { refgrade(false); }), 0u);
    W* items = static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)));
    W* sorted = static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)));
    EXPECT_EQ(sorted[0], items[2]);
    EXPECT_EQ(sorted[2], items[0]);
    std::fill(sorted, sorted + 3, 0);   // the result does not own them
    EXPECT_EQ(apl_catch([] { refgrade(true); }), uint32_t(ERR_LIMIT));
    items[1] = A(mkint(1));
    EXPECT_FALSE(allnetobjects());
    EXPECT_EQ(apl_catch([] { refgrade(false); }), uint32_t(ERR_DOMAIN));
    W* m = getarray(ET_NESTED, 2, 0);
    reg(REG_LEFT).pocket = A(m);
    std::swap(reg(REG_LEFT), reg(REG_RIGHT));
    EXPECT_EQ(apl_catch([] { refgrade(false); }), uint32_t(ERR_RANK));
}

}  // namespace
