// Demotion of complex arrays that are real, as the = and ≠ selector does it:
// in place only for an unshared array that may change type.
#include <cmath>
#include <cstring>

#include "scalar/selectors.h"
#include "scalarfixture.h"

namespace {

using Demote = ScalarWs;

W* cvec(std::initializer_list<double> parts) {
    W* p = getarray(ET_CMPX, 1, parts.size() / 2);
    std::memcpy(pdata(p), parts.begin(), parts.size() * sizeof(double));
    return p;
}

TEST_F(Demote, UnsharedRealComplexBecomesFloatInPlace) {
    clr();
    setr(cvec({2, 0, 3, -0.0}));
    W before = reg(REG_RIGHT).pocket;
    cmpxdemote(&reg(REG_RIGHT).pocket);
    W* p = P(reg(REG_RIGHT).pocket);
    EXPECT_EQ(A(p), before);
    ASSERT_EQ(ptype(p), uint32_t(ET_FLOAT));
    EXPECT_EQ(static_cast<double*>(pdata(p))[0], 2);
    EXPECT_EQ(static_cast<double*>(pdata(p))[1], 3);
}

TEST_F(Demote, SharedOrKeptArrayIsReplacedByACopy) {
    for (bool keep : {false, true}) {
        clr();
        setr(cvec({2, 0, 3, 0}));
        W* orig = P(reg(REG_RIGHT).pocket);
        if (keep) kindword(orig) |= KW_KEEPTYPE;
        else setl(orig), pcount(orig)++;   // a second holder, in a register: it may move
        cmpxdemote(&reg(REG_RIGHT).pocket);
        EXPECT_EQ(ptype(P(reg(REG_RIGHT).pocket)), uint32_t(ET_FLOAT));
        if (keep) continue;
        // The other holder still sees its complex array.
        W* held = P(reg(REG_LEFT).pocket);
        ASSERT_NE(A(held), reg(REG_RIGHT).pocket);
        EXPECT_EQ(ptype(held), uint32_t(ET_CMPX));
        EXPECT_EQ(static_cast<double*>(pdata(held))[2], 3);
    }
}

TEST_F(Demote, NonZeroOrNanImaginaryPartLeavesItComplex) {
    for (double im : {1e-300, std::nan("")}) {
        clr();
        setr(cvec({2, 0, 3, im}));
        W before = reg(REG_RIGHT).pocket;
        cmpxdemote(&reg(REG_RIGHT).pocket);
        EXPECT_EQ(reg(REG_RIGHT).pocket, before);
        EXPECT_EQ(ptype(P(before)), uint32_t(ET_CMPX));
    }
}

}  // namespace
