// 2 f/ on vectors: the adjacent-pair kernels see only whole words of the
// vector, so the spare bytes after its last element never reach a result or
// an overflow verdict.
#include <cstring>

#include "operators/reduce.h"
#include "scalarfixture.h"

namespace {

using Pairs = ScalarWs;

// An int8 vector of the values whose spare bytes in its last word are fill.
W* i8vec(std::initializer_list<int8_t> v, int8_t fill) {
    W* p = getarray(ET_INT8, 1, v.size());
    pshape(p)[0] = v.size();
    std::memset(pdata(p), fill, (v.size() + 7) / 8 * 8);
    std::memcpy(pdata(p), v.begin(), v.size());
    return p;
}

TEST_F(Pairs, SpareBytesAfterTheVectorNeverWidenTheResult) {
    for (UW n = 2; n <= 9; n++) {
        clr();
        W* p = getarray(ET_INT8, 1, n);
        pshape(p)[0] = n;
        std::memset(pdata(p), 127, (n + 7) / 8 * 8);   // spare bytes that would overflow int8
        for (UW i = 0; i < n; i++) static_cast<int8_t*>(pdata(p))[i] = int8_t(i);
        setr(p);
        ASSERT_TRUE(reducepairs(2)) << n;
        W* z = P(reg(REG_RESULT).pocket);
        EXPECT_EQ(ptype(z), uint32_t(ET_INT8)) << n;
        ASSERT_EQ(pshape(z)[0], n - 1);
        for (UW i = 0; i + 1 < n; i++) EXPECT_EQ(static_cast<int8_t*>(pdata(z))[i], int8_t(2 * i + 1)) << n;
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(Pairs, AnOverflowWidensTheWholeVector) {
    clr();
    setr(i8vec({100, 27, 1, 127, 127, 0, 0, 0, 0, -128, -128}, 0));
    ASSERT_TRUE(reducepairs(2));
    W* z = P(reg(REG_RESULT).pocket);
    ASSERT_EQ(ptype(z), uint32_t(ET_INT16));
    const int16_t want[] = {127, 28, 128, 254, 127, 0, 0, 0, -128, -256};
    for (int i = 0; i < 10; i++) EXPECT_EQ(static_cast<int16_t*>(pdata(z))[i], want[i]) << i;
}

}  // namespace
