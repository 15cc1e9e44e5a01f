// The at operator's checks of its right operand before the replacement runs:
// an index array of rank 2 or more, a selection function's mask that is not
// boolean or not shaped like ⍵, and an array ⍺⍺ with a left argument.
#include "argfixture.h"
#include "exec/parse.h"
#include "operators/op.h"
#include "structural/at.h"

namespace {

class AtOperator : public ArgFixture {
protected:
    // ⍺⍺@⍵⍵ applied to w, with a when given; the error and its message.
    static uint32_t apply(W aa, W ww, W* w, W* a = nullptr) {
        clearregs();
        W* rec = mkderived(CODE_AT);
        rec[3] = aa;
        rec[5] = ww;
        fnreg() = A(rec);
        setr(w);
        if (a) setl(a);
        return apl_catch([] { atoper(0); });
    }
    static W* boolmatrix(UW rows, UW cols) {
        W* m = getmatrix(ET_BOOL, rows, cols);
        static_cast<uint8_t*>(pdata(m))[0] = 0xA0;
        return m;
    }
    static constexpr W RIGHTTACK = 83, RAVEL = 33, TRANSPOSE = 41;
};

TEST_F(AtOperator, IndexArrayOfRankTwoIsRightOperandRankTooHigh) {
    EXPECT_EQ(apply(A(scalar(ET_INT8, 0)), A(boolmatrix(2, 2)), vec(ET_INT8, {1, 2, 3})), uint32_t(ERR_RANK));
    EXPECT_EQ(msg(), 77);
}

TEST_F(AtOperator, ArrayOperandWithLeftArgumentIsSyntaxError) {
    EXPECT_EQ(apply(A(scalar(ET_INT8, 0)), A(vec(ET_INT8, {1})), vec(ET_INT8, {1, 2}), vec(ET_INT8, {1, 2})),
              uint32_t(ERR_SYNTAX));
    EXPECT_EQ(msg(), 75);
}

TEST_F(AtOperator, MaskChecks) {
    struct {
        const char* what;
        W ww;
        W* w;
        uint32_t en;
        int32_t msgno;
    } cases[] = {
        {"values other than 0 and 1", RIGHTTACK, vec(ET_INT8, {0, 1, 2}), ERR_DOMAIN, 72},
        {"a float mask", RIGHTTACK, vec(ET_FLOAT, {0, 0.5, 1}), ERR_DOMAIN, 72},
        {"rank differs from the argument's", RAVEL, boolmatrix(2, 2), ERR_RANK, 73},
        {"lengths differ from the argument's", TRANSPOSE, boolmatrix(2, 3), ERR_LENGTH, 74},
    };
    for (auto& c : cases) {
        EXPECT_EQ(apply(A(scalar(ET_INT8, 0)), c.ww, c.w), c.en) << c.what;
        EXPECT_EQ(msg(), c.msgno) << c.what;
    }
}

}  // namespace
