// The axis-list reader: axis numbers less ⎕IO, and its errors.
#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

#include "operators/op.h"
#include "scalar/scalres.h"
#include "sifixture.h"

namespace {

class AxisList : public SiFixture {
protected:
    // An int8 axis array of the given shape and values in the axis register.
    static void axis(std::initializer_list<UW> shape, std::initializer_list<int8_t> v) {
        W* p = getarray(ET_INT8, uint32_t(shape.size()), v.size());
        UW r = 0;
        for (UW s : shape) pshape(p)[r++] = s;
        UW i = 0;
        for (int8_t x : v) static_cast<int8_t*>(pdata(p))[i++] = x;
        reg(REG_AXIS).pocket = A(p);
    }
};

TEST_F(AxisList, AxesLessTheIndexOrigin) {
    int32_t out[15];
    axis({2}, {1, 2});
    EXPECT_EQ(axislist(out, 2), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(reg(REG_AXIS).pocket, 0);   // released
    axis({}, {3});
    EXPECT_EQ(axislist(out, 3), 1);
    EXPECT_EQ(out[0], 2);
}

TEST_F(AxisList, Errors) {
    int32_t out[15];
    struct { std::initializer_list<UW> shape; std::initializer_list<int8_t> v; uint32_t limit, en; } cases[] = {
        {{1}, {0}, 3, ERR_RANK},                                                       // below ⎕IO
        {{1}, {4}, 3, ERR_RANK},                                                       // beyond the limit
        {{16}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, ERR_LENGTH},
        {{1, 2}, {1, 2}, 3, ERR_RANK},                                                 // a matrix
    };
    for (auto& c : cases) {
        axis(c.shape, c.v);
        EXPECT_EQ(apl_catch([&] { axislist(out, c.limit); }), c.en);
        EXPECT_EQ(lasterr.msgno, 43);
        slotrelease(&reg(REG_AXIS).pocket);
    }
}

}  // namespace
