// The operators' shared services: finishing a nested result, the identities
// of reductions over an empty axis and the kernel choice with its retries.
#include <cfloat>
#include <vector>

#include "argfixture.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "state/stack.h"

namespace {

using V = std::vector<double>;
using S = std::vector<UW>;

class OpFrame : public ArgFixture {
protected:
    void TearDown() override {
        clearregs();
        si_drop(&fnreg());
        while (sitop() && ptag(sitop()) == frametag(FC_MARKER, 71)) si_pop();
        ArgFixture::TearDown();
    }
    // opidentity of fn with a result of the given length on the argument r.
    static uint32_t identity(W fn, W* r, UW n) {
        clearregs();
        setr(r);
        acc_result.rank = 1;
        acc_result.count = n;
        acc_result.shape[0] = n;
        static W f;
        f = fn;
        return call([] { opidentity(f); });
    }
    // A nested-result frame over a result of n items, items[i] stored into
    // item i (0 for no value), then finished.
    static uint32_t finish(std::vector<W> items, bool want) {
        clearregs();
        setr(array<int8_t>(ET_INT8, {items.size()}, {0}));
        acc_result.rank = 1;
        acc_result.count = items.size();
        acc_result.shape[0] = items.size();
        opframe(71, 7, 4);
        W* z = P(sitop()[NF_RESULT]);
        for (UW i = 0; i < items.size(); i++) static_cast<W*>(pdata(z))[i] = items[i];
        execflags[XF_NEEDRESULT] = want;
        return call(opfinish);
    }
};

TEST_F(OpFrame, IdentityOfEachFunction) {
    struct {
        W code;
        double id;
    } cases[] = {
        {2, 0}, {3, 0}, {24, 0}, {42, 0},     // + - ≠ ⌽
        {4, 1}, {5, 1}, {21, 1}, {64, 1},     // × ÷ = /
        {6, -DBL_MAX}, {7, DBL_MAX},          // ⌈ ⌊
    };
    for (auto& c : cases) {
        ASSERT_EQ(identity(c.code, array<int8_t>(ET_INT8, {2, 0}, {0}), 2), 0u) << c.code;
        EXPECT_EQ(shape(result()), (S{2}));
        EXPECT_EQ(values(result()), (V{c.id, c.id})) << c.code;
        EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
    }
}

TEST_F(OpFrame, NoIdentity) {
    for (W code : {9, 44, 35}) {   // ⍟ ∊ ⍳
        EXPECT_EQ(identity(code, array<int8_t>(ET_INT8, {0}, {0}), 1), uint32_t(ERR_DOMAIN)) << code;
    }
}

// A function with an axis is looked through, and the axis must then be gone.
TEST_F(OpFrame, AxisLeftOverIsDomainError) {
    W* rec = mkderived(98);
    rec[DR_LEFT] = 2;
    rec[DR_RIGHT] = A(array<int8_t>(ET_INT8, {}, {1}));
    EXPECT_EQ(identity(A(rec), array<int8_t>(ET_INT8, {0}, {0}), 1), uint32_t(ERR_DOMAIN));
    EXPECT_NE(reg(REG_AXIS).pocket, 0);
    slotrelease(&reg(REG_AXIS).pocket);
    W r = A(rec);
    _relpref(&r);
}

// Catenation has an empty item of the argument's cell shape; union ⊂⍬.
TEST_F(OpFrame, IdentityOfCatenateAndUnion) {
    ASSERT_EQ(identity(33, array<int8_t>(ET_INT8, {3, 0}, {0}), 3), 0u);
    ASSERT_EQ(ptype(result()), uint32_t(ET_NESTED));
    for (UW i = 0; i < 3; i++) {
        W* item = P(static_cast<W*>(pdata(result()))[i]);
        EXPECT_EQ(shape(item), (S{0}));
    }
    ASSERT_EQ(identity(52, array<int8_t>(ET_INT8, {2, 0}, {0}), 2), 0u);
    for (UW i = 0; i < 2; i++) EXPECT_EQ(static_cast<W*>(pdata(result()))[i], rootarea[RW_ZILDE]);
}

// Over a nested argument each item copies the prototype's structure with the
// identity for every number: the prototype 1 2⍴⊂3 4 gives 1 2⍴⊂0 0.
TEST_F(OpFrame, IdentityShapedLikeANestedPrototype) {
    W* pair = array<int8_t>(ET_INT8, {2}, {3, 4});
    W* proto = getarray(ET_NESTED, 2, 2);
    pshape(proto)[0] = 1;
    pshape(proto)[1] = 2;
    static_cast<W*>(pdata(proto))[0] = static_cast<W*>(pdata(proto))[1] = A(pair);
    pcount(pair)++;
    W* r = getarray(ET_NESTED, 2, 0);
    pshape(r)[0] = 2;
    pshape(r)[1] = 0;
    static_cast<W*>(pdata(r))[0] = A(proto);
    ASSERT_EQ(identity(4, r, 2), 0u);   // ×: ones
    ASSERT_EQ(shape(result()), (S{2}));
    for (UW i = 0; i < 2; i++) {
        W* item = P(static_cast<W*>(pdata(result()))[i]);
        ASSERT_EQ(shape(item), (S{1, 2}));
        for (UW j = 0; j < 2; j++) {
            W* leaf = P(static_cast<W*>(pdata(item))[j]);
            EXPECT_EQ(shape(leaf), (S{2}));
            EXPECT_EQ(values(leaf), (V{1, 1}));
        }
    }
    // the argument's own prototype is untouched
    EXPECT_EQ(values(pair), (V{3, 4}));
}

TEST_F(OpFrame, FinishSimplifiesScalars) {
    W a = A(array<int8_t>(ET_INT8, {}, {5})), b = A(array<int32_t>(ET_INT32, {}, {70000}));
    ASSERT_EQ(finish({a, b}, true), 0u);
    EXPECT_EQ(pkind(result()), uint32_t(PK_SIMPLE));
    EXPECT_EQ(values(result()), (V{5, 70000}));
    EXPECT_EQ(sitop() && fsubkind(sitop()) == 71, false);
}

TEST_F(OpFrame, FinishWithoutValues) {
    // no item has a value: no result, wanted or not
    ASSERT_EQ(finish({0, 0}, true), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
    // some have one: an error only where a value is wanted
    W a = A(array<int8_t>(ET_INT8, {}, {5}));
    EXPECT_EQ(finish({a, 0}, true), uint32_t(ERR_VALUE));
    a = A(array<int8_t>(ET_INT8, {}, {5}));
    ASSERT_EQ(finish({0, a}, false), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
}

// The descriptor for + by element types, and the wider one after each retry.
TEST_F(OpFrame, KernelChoiceAndRetry) {
    struct {
        uint32_t t1, t2;
        bool exact;
        int retry;
        uint32_t optype, restype;
    } cases[] = {
        {ET_INT32, ET_INT32, true, 0, ET_INT32, ET_INT32},
        {ET_INT32, ET_INT32, true, 1, ET_INT32, ET_FLOAT},
        {ET_INT32, ET_INT32, true, 2, ET_FLOAT, ET_FLOAT},
        {ET_INT8, ET_INT8, true, 0, ET_INT8, ET_INT16},
        {ET_INT8, ET_INT8, false, 0, ET_INT32, ET_INT32},   // long runs prefer the int32 member
        {ET_INT8, ET_FLOAT, true, 0, ET_FLOAT, ET_FLOAT},
        {ET_FLOAT, ET_FLOAT, true, 1, ET_CMPX, ET_CMPX},
    };
    for (auto& c : cases) {
        opretry = c.retry;
        opkernel(2, c.t1, c.t2, c.exact);
        ASSERT_NE(opcurkernel, nullptr);
        EXPECT_EQ(opcurkernel->optype, c.optype) << c.t1 << " " << c.t2 << " retry " << c.retry;
        EXPECT_EQ(opcurkernel->restype, c.restype) << c.t1 << " " << c.t2 << " retry " << c.retry;
    }
    // a widest member that gave up is not chosen again: no kernel
    opretry = 2;
    EXPECT_FALSE(opkernel(2, ET_FLOAT, ET_FLOAT, true));
    EXPECT_EQ(opcurkernel, nullptr);
    // ÷ gives up from its fast float64 member to the careful one of the same types
    opretry = 0;
    ASSERT_TRUE(opkernel(5, ET_FLOAT, ET_FLOAT, true));
    const FunctionDescriptor* fast = opcurkernel;
    opretry = 1;
    ASSERT_TRUE(opkernel(5, ET_FLOAT, ET_FLOAT, true));
    EXPECT_EQ(opcurkernel, fast + 1);
    EXPECT_EQ(opcurkernel->optype, uint32_t(ET_FLOAT));
    opretry = 0;
    EXPECT_FALSE(opkernel(2, ET_NESTED, ET_INT8, true));
    EXPECT_EQ(opcurkernel, nullptr);
    EXPECT_FALSE(opkernel(30, ET_INT8, ET_INT8, true));   // ≡ is not a scalar function
    EXPECT_EQ(opcurkernel, nullptr);
}

// A retry drops the partial result the aborted run left.
TEST_F(OpFrame, RetryReleasesPartialResult) {
    reg(REG_RESULT).pocket = A(array<int8_t>(ET_INT8, {3}, {1}));
    opretry = 1;
    opkernel(2, ET_INT32, ET_INT32, true);
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
    opretry = 0;
}

}  // namespace
