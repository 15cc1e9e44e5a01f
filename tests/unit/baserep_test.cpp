// Decode and encode: values, result types and errors of the native paths.
#include <vector>

#include "argfixture.h"
#include "numeric/baserep.h"

namespace {

using V = std::vector<double>;
using S = std::vector<UW>;

class BaseRep : public ArgFixture {
protected:
    // A vector of int8, int16 or float64 values.
    static W* arr(uint32_t t, const V& v) {
        W* p = getarray(t, 1, v.size());
        for (UW i = 0; i < v.size(); i++) {
            if (t == ET_FLOAT) static_cast<double*>(pdata(p))[i] = v[i];
            else if (t == ET_INT16) static_cast<int16_t*>(pdata(p))[i] = int16_t(v[i]);
            else static_cast<int8_t*>(pdata(p))[i] = int8_t(v[i]);
        }
        return p;
    }
};

TEST_F(BaseRep, DecodeValuesAndTypes) {
    struct { uint32_t ta; V a; uint32_t tw; V w; double want; uint32_t type; } cases[] = {
        {ET_INT8, {10}, ET_INT8, {1, 2, 3}, 123, ET_INT32},
        {ET_INT16, {1000}, ET_INT16, {1000, 1000, 1000, 1000}, 1001001001000.0, ET_FLOAT},
        {ET_INT8, {2, 0, 2}, ET_FLOAT, {5.5, 3, 1}, 7, ET_FLOAT},
        {ET_INT8, {24, 60, 60}, ET_INT8, {1, 2, 3}, 3723, ET_INT32},
    };
    for (auto& c : cases) {
        W* a = c.a.size() == 1 ? scalar(c.ta, c.a[0]) : arr(c.ta, c.a);
        ASSERT_EQ(dyadic(basedecode, a, arr(c.tw, c.w)), 0u) << c.want;
        EXPECT_EQ(values(result()), (V{c.want}));
        EXPECT_EQ(rtype(), c.type) << c.want;
    }
}

TEST_F(BaseRep, DecodeOfBooleanRowsByTwo) {
    // 2⊥ of a boolean vector is a scalar; of 8 rows an int16, of 7 rows int8.
    ASSERT_EQ(dyadic(basedecode, scalar(ET_INT8, 2), vec(ET_BOOL, {1, 0, 1})), 0u);
    EXPECT_EQ(values(result()), (V{5}));
    EXPECT_EQ(prank(result()), 0u);
    W* m = getarray(ET_BOOL, 2, 24);
    pshape(m)[0] = 8;
    pshape(m)[1] = 3;
    std::memset(pdata(m), 0xFF, 8);
    ASSERT_EQ(dyadic(basedecode, scalar(ET_INT8, 2), m), 0u);
    EXPECT_EQ(values(result()), (V{255, 255, 255}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT16));
}

TEST_F(BaseRep, DecodeErrorsAndEmpties) {
    EXPECT_EQ(dyadic(basedecode, vec(ET_INT8, {2, 3}), vec(ET_INT8, {1, 2, 3, 4})), uint32_t(ERR_LENGTH));
    ASSERT_EQ(dyadic(basedecode, vec(ET_INT8, {}), vec(ET_INT8, {})), 0u);
    EXPECT_EQ(values(result()), (V{0}));
    ASSERT_EQ(dyadic(basedecode, mkstr8("", 0), mkstr8("", 0)), 0u);
    EXPECT_EQ(values(result()), (V{0}));
    EXPECT_EQ(dyadic(basedecode, mkstr8("ab", 2), mkstr8("ab", 2)), uint32_t(ERR_DOMAIN));
}

TEST_F(BaseRep, TrailingOnes) {
    W* v = vec(ET_BOOL, {1, 0, 1, 1, 1});
    clearregs();
    setl(v);
    reg(REG_RIGHT).pocket = addref(&reg(REG_LEFT).pocket);
    ASSERT_EQ(call(basedecode), 0u);
    EXPECT_EQ(values(result()), (V{3}));
}

TEST_F(BaseRep, EncodeValuesAndTypes) {
    struct { V a; double w; V want; uint32_t type; } cases[] = {
        {{10, 10, 10}, 123, {1, 2, 3}, ET_INT8},
        {{0, 10}, 123, {12, 3}, ET_INT8},
        {{5, 0, 10}, 1234, {0, 123, 4}, ET_INT16},
        {{4, -3}, 7, {1, -2}, ET_INT8},
        {{3, 0, 2}, 7, {0, 3, 1}, ET_INT8},
        {{3, -2}, 5, {0, -1}, ET_INT8},
        {{-1, -1}, -128, {0, 0}, ET_INT16},
    };
    for (auto& c : cases) {
        W* a = arr(ET_INT8, c.a);
        ASSERT_EQ(dyadic(baseencode, a, scalar(c.w > 127 ? ET_INT16 : ET_INT8, c.w)), 0u) << c.w;
        EXPECT_EQ(values(result()), c.want) << c.w;
        EXPECT_EQ(rtype(), c.type) << c.w;
    }
}

TEST_F(BaseRep, EncodeByTwosGivesBits) {
    ASSERT_EQ(dyadic(baseencode, vec(ET_INT8, {2, 2, 2}), scalar(ET_INT8, -1)), 0u);
    EXPECT_EQ(values(result()), (V{1, 1, 1}));
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    ASSERT_EQ(dyadic(baseencode, vec(ET_INT8, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}), scalar(ET_INT8, -3)), 0u);
    EXPECT_EQ(values(result()), (V{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}));
    ASSERT_EQ(dyadic(baseencode, vec(ET_INT8, {2, 2}), vec(ET_INT16, {13, 1000})), 0u);
    EXPECT_EQ(shape(result()), (S{2, 2}));
    EXPECT_EQ(values(result()), (V{0, 0, 1, 0}));
}

TEST_F(BaseRep, EncodeFloatsHaveNoTolerance) {
    ASSERT_EQ(dyadic(baseencode, vec(ET_FLOAT, {1, 0.1}), scalar(ET_FLOAT, 0.3)), 0u);
    V z = values(result());
    EXPECT_EQ(z[0], 0);
    EXPECT_EQ(z[1], 0.3 - 2 * 0.1);
}

TEST_F(BaseRep, EncodeEmpties) {
    ASSERT_EQ(dyadic(baseencode, mkstr8("", 0), scalar(ET_INT8, 5)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(shape(result()), (S{0}));
    ASSERT_EQ(dyadic(baseencode, vec(ET_INT8, {2, 2}), vec(ET_INT8, {})), 0u);
    EXPECT_EQ(shape(result()), (S{2, 0}));
    W* e = vec(ET_INT8, {});
    ASSERT_EQ(dyadic(baseencode, e, scalar(ET_INT8, 5)), 0u);
    EXPECT_EQ(result(), e);
}

}  // namespace
