// Bringing the right argument to the left argument's shape for an item-wise
// pairing: which side a one-element argument gives way to, and the errors.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "operators/op.h"
#include "sifixture.h"

namespace {

class OpConform : public SiFixture {
protected:
    void TearDown() override {
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
        SiFixture::TearDown();
    }
    // An int8 array of the given shape, element i holding v + i, in slot.
    static void arg(int slot, std::initializer_list<UW> shape, int8_t v) {
        UW n = 1;
        for (UW s : shape) n *= s;
        W* p = getarray(ET_INT8, uint32_t(shape.size()), n);
        UW r = 0;
        for (UW s : shape) pshape(p)[r++] = s;
        for (UW i = 0; i < n; i++) static_cast<int8_t*>(pdata(p))[i] = int8_t(v + i);
        reg(slot).pocket = A(p);
    }
    static std::vector<UW> shapeof(W v) {
        W* p = P(v);
        return std::vector<UW>(pshape(p), pshape(p) + prank(p));
    }
};

TEST_F(OpConform, OneElementRightTakesTheLeftShape) {
    struct {
        std::initializer_list<UW> l, r;
        std::vector<UW> want;
    } cases[] = {
        {{2, 3}, {1, 1}, {2, 3}},   // a matrix and 1 1⍴7: a matrix of 7
        {{2, 3}, {}, {2, 3}},       // a matrix and a scalar
        {{1, 1}, {}, {1, 1}},       // both one element, the left of higher rank
        {{0}, {}, {0}},             // an empty left makes an empty result
    };
    for (auto& c : cases) {
        arg(REG_LEFT, c.l, 1);
        arg(REG_RIGHT, c.r, 7);
        opconform();
        W z = reg(REG_RESULT).pocket;
        EXPECT_EQ(shapeof(z), c.want);
        UW n = pocketcount(P(z));
        for (UW i = 0; i < n; i++) EXPECT_EQ(static_cast<int8_t*>(pdata(P(z)))[i], 7);
        EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(OpConform, RightTakenAsItIs) {
    struct {
        std::initializer_list<UW> l, r;
    } cases[] = {
        {{1, 1, 1}, {2, 3}},   // a one-element left never constrains the right, whatever its rank
        {{}, {}},              // two scalars
        {{}, {1, 1}},          // a one-element right of higher rank than the left
        {{2, 3}, {2, 3}},      // equal shapes
    };
    for (auto& c : cases) {
        arg(REG_LEFT, c.l, 1);
        arg(REG_RIGHT, c.r, 7);
        W r = reg(REG_RIGHT).pocket;
        opconform();
        EXPECT_EQ(reg(REG_RESULT).pocket, r);
        EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(OpConform, MismatchedArgumentsLeaveTheRegisters) {
    struct {
        std::initializer_list<UW> l, r;
        uint32_t en;
    } cases[] = {
        {{2, 3}, {3, 2}, ERR_LENGTH},
        {{2, 3}, {2, 3, 1}, ERR_RANK},
        {{2}, {3}, ERR_LENGTH},
    };
    for (auto& c : cases) {
        arg(REG_LEFT, c.l, 1);
        arg(REG_RIGHT, c.r, 7);
        EXPECT_EQ(apl_catch([] { opconform(); }), c.en);
        EXPECT_EQ(shapeof(reg(REG_LEFT).pocket), std::vector<UW>(c.l));
        EXPECT_EQ(shapeof(reg(REG_RIGHT).pocket), std::vector<UW>(c.r));
        EXPECT_EQ(reg(REG_RESULT).pocket, 0);
        clearargregs();
    }
}

}  // namespace
