// Deal through its handler: the result type by the range, distinct items in
// the range from ⎕IO, on both sides of the choice between the shuffle and the
// rejection through the hash set, and the hash set released afterwards.
#include <set>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/bid.h"
#include "search/deal.h"
#include "search/hashtab.h"
#include "sysvarfixture.h"

namespace {

struct DealCase {
    const char* what;
    int64_t a, w;
    uint32_t type;
};
const DealCase cases[] = {
    {"a permutation by the shuffle", 5, 5, ET_INT32},
    {"a tenth of the range by the shuffle cut short", 10, 100, ET_INT32},
    {"one sixteenth of the range, the least the shuffle takes", 6, 100, ET_INT32},
    {"just under one sixteenth by rejection", 62, 1000, ET_INT32},
    {"many draws from a wide range by rejection", 5000, 1000000000, ET_INT32},
    {"the largest int32 range", 3, 2147483647, ET_INT32},
    {"beyond int32 as float64", 3, 3000000000, ET_FLOAT},
    {"the largest float64 range", 3, (int64_t(1) << 53) - 1, ET_FLOAT},
    {"beyond float64 integers as decimal128", 3, int64_t(1) << 53, ET_DECF_BID},
    {"nothing", 0, 0, ET_INT32},
};

class Deal : public SysVarFixture, public ::testing::WithParamInterface<DealCase> {};

int64_t itemat(W* z, UW i) {
    switch (ptype(z)) {
    case ET_INT32: return static_cast<int32_t*>(pdata(z))[i];
    case ET_FLOAT: return int64_t(static_cast<double*>(pdata(z))[i]);
    default: {
        _IDEC_flags f = 0;
        return bid128_to_int64_int(static_cast<BID_UINT128*>(pdata(z))[i], &f);
    }
    }
}

TEST_P(Deal, DistinctItemsOfTheRangeType) {
    const DealCase& c = GetParam();
    for (int io : {0, 1}) {
        reg(REG_RIGHT).pocket = A(mkint(io));   // the origin the draws start from
        quadvarassign(SV_QIO);
        clearargregs();
        reg(REG_LEFT).pocket = A(mkintf(c.a));
        reg(REG_RIGHT).pocket = A(mkintf(c.w));
        ASSERT_EQ(apl_catch([] { dealfn(); }), 0u);
        W* z = P(reg(REG_RESULT).pocket);
        EXPECT_EQ(ptype(z), c.type);
        ASSERT_EQ(prank(z), 1u);
        ASSERT_EQ(pshape(z)[0], UW(c.a));
        std::set<int64_t> seen;
        for (UW i = 0; i < UW(c.a); i++) {
            int64_t v = itemat(z, i);
            ASSERT_GE(v, io);
            ASSERT_LE(v, io + c.w - 1);
            ASSERT_TRUE(seen.insert(v).second) << "item " << i << " repeats " << v;
        }
        EXPECT_EQ(reg(REG_WORK).pocket, 0) << "the hash set is released";
        clearargregs();
    }
}
INSTANTIATE_TEST_SUITE_P(Deal, Deal, ::testing::ValuesIn(cases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(SysVarFixture, HashTableNewIsAnEmptyKeptInt64Vector) {
    int64_t* t = hashtable_new(37);
    W* p = P(reg(REG_WORK).pocket);
    EXPECT_EQ(t, pdata(p));
    EXPECT_EQ(ptype(p), ET_INT64);
    EXPECT_EQ(pshape(p)[0], 37u);
    EXPECT_TRUE(kindword(p) & KW_KEEPTYPE);
    for (int i = 0; i < 37; i++) ASSERT_EQ(t[i], -1);
    slotrelease(&reg(REG_WORK).pocket);
}

}  // namespace
