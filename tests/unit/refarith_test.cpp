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
#include "state/space.h"
#include "wsfixture.h"

namespace {

// What the fake bridge was asked last: whether each operand had an object
// and the argument vector's items are the arguments in that order.
struct Call {
    bool left, right;
    int code;
    UW nargs;
    bool leftns;
};
Call last;

void* object(W* ns) { return ns; }

// + answers 42; ⌈ says the left is larger, ⌊ that it is not; = answers 1;
// nothing else has an operator.
int binop(W args, void* left, void* right, W* answer, int code) {
    W first = static_cast<W*>(pdata(P(args)))[0];
    last = {left != nullptr, right != nullptr, code, pocketcount(P(args)), isnamespace(P(first))};
    if (code == 2) *answer = A(mkint(42));
    if (code == 6 || code == 21) *answer = A(mkint(1));
    if (code == 7) *answer = A(mkint(0));
    if (code == 10) *answer = A(mkint(3));
    return 0;
}

int unop(W* slot, void* obj, int code) {
    last = {obj != nullptr, false, code, 0, false};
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

const NetBridge fake = {object, binop, unop, sortobjs, nullptr, nullptr};

class RefArith : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        netbridge = &fake;
        // Three namespaces, each held by a protected local (the collector
        // moves them; tests name them by number).
        for (ProtectedLocal& h : held) {
            protpush(&h);
            h.pocket = A(nsnew());
        }
    }
    void TearDown() override {
        netbridge = nullptr;
        clearregs();
        for (int i = 2; i >= 0; i--) protdrop(&held[i]);
        FreshWs::TearDown();
    }
    ProtectedLocal held[3];
    // One more reference to namespace i.
    W ns(int i) {
        pcount(P(held[i].pocket))++;
        return held[i].pocket;
    }
    // code on two values made by l and r (each put in its register as soon as it is made).
    template <class L, class R>
    static uint32_t dyadic(int code, L l, R r) {
        clearregs();
        reg(REG_LEFT).pocket = l();
        reg(REG_RIGHT).pocket = r();
        return apl_catch([code] { EXPECT_TRUE(refdyadic(code)); });
    }
};

TEST_F(RefArith, WithoutAnObjectNothingIsDone) {
    netbridge = nullptr;
    reg(REG_LEFT).pocket = ns(0);
    reg(REG_RIGHT).pocket = ns(0);
    EXPECT_FALSE(refdyadic(21));
    EXPECT_EQ(refmatch(&reg(REG_LEFT).pocket, &reg(REG_RIGHT).pocket), 0);
    EXPECT_EQ(apl_catch([] { refmonadic(3); }), uint32_t(ERR_DOMAIN));
    netbridge = &fake;
    clearregs();
    reg(REG_LEFT).pocket = A(mkint(1));
    reg(REG_RIGHT).pocket = A(mkint(2));
    EXPECT_FALSE(refdyadic(2));
}

TEST_F(RefArith, DyadicFunctionsAskTheBridge) {
    auto a = [this] { return ns(0); };
    auto b = [this] { return ns(1); };
    auto five = [] { return A(mkint(5)); };
    ASSERT_EQ(dyadic(2, a, five), 0u);
    EXPECT_TRUE(last.left && last.leftns);
    EXPECT_FALSE(last.right);
    EXPECT_EQ(last.nargs, 2u);
    EXPECT_EQ(pock_intat(P(reg(REG_RESULT).pocket), 0, 0), 42);
    // ⌈ and ⌊ give one of the objects themselves.
    ASSERT_EQ(dyadic(6, a, b), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, held[0].pocket);
    ASSERT_EQ(dyadic(7, a, b), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, held[1].pocket);
    // 5|obj reaches the bridge as (obj, 5).
    ASSERT_EQ(dyadic(10, five, a), 0u);
    EXPECT_TRUE(last.left && last.leftns);
    EXPECT_FALSE(last.right);
    // No operator for −.
    EXPECT_EQ(dyadic(3, a, b), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 127);
}

TEST_F(RefArith, MatchAndMonadicFunctions) {
    reg(REG_LEFT).pocket = ns(0);
    reg(REG_RIGHT).pocket = A(mkint(4));
    EXPECT_EQ(refmatch(&reg(REG_LEFT).pocket, &reg(REG_RIGHT).pocket), 1);
    EXPECT_EQ(last.code, 21);
    clearregs();
    reg(REG_RIGHT).pocket = ns(0);
    ASSERT_EQ(apl_catch([] { scalarmonadic(3); }), 0u);
    EXPECT_EQ(last.code, 3);
    EXPECT_EQ(pock_intat(P(reg(REG_RESULT).pocket), 0, 0), -7);
    clearregs();
    // An error number from the bridge is raised.
    reg(REG_RIGHT).pocket = ns(0);
    EXPECT_EQ(apl_catch([] { scalarmonadic(9); }), uint32_t(ERR_DOMAIN));
    clearregs();
    reg(REG_RIGHT).pocket = A(mkint(4));
    EXPECT_EQ(apl_catch([] { refmonadic(3); }), uint32_t(ERR_DOMAIN));
}

TEST_F(RefArith, GradeOfObjects) {
    reg(REG_RIGHT).pocket = A(getarray(ET_NESTED, 1, 3));
    for (int i = 0; i < 3; i++) {
        W a = ns(i);
        static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[i] = a;
    }
    EXPECT_TRUE(allnetobjects());
    reg(REG_RESULT).pocket = A(getarray(ET_INT32, 1, 6));   // 8 bytes a grade entry
    ASSERT_EQ(apl_catch([] { refgrade(false); }), 0u);
    const W* sorted = static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)));
    EXPECT_EQ(sorted[0], held[2].pocket);
    EXPECT_EQ(sorted[2], held[0].pocket);
    EXPECT_EQ(apl_catch([] { refgrade(true); }), uint32_t(ERR_LIMIT));
    // An item without an object.
    W one = A(mkint(1));
    W* items = static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)));
    std::swap(items[1], one);
    _relpref(&one);
    EXPECT_FALSE(allnetobjects());
    EXPECT_EQ(apl_catch([] { refgrade(false); }), uint32_t(ERR_DOMAIN));
    clearregs();
    reg(REG_RIGHT).pocket = A(getarray(ET_NESTED, 2, 0));
    EXPECT_EQ(apl_catch([] { refgrade(false); }), uint32_t(ERR_RANK));
}

}  // namespace
