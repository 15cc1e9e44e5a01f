// The cell comparison of the rank operator's match path: one bit per pair of
// cells, most significant first, for cells compared as one integer and as
// bytes, with either side holding a single cell.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "operators/rank.h"

namespace {

struct MatchCase {
    const char* what;
    UW cellbytes;
    int leftsingle, rightsingle;
    UW count;
    std::vector<UW> differ;   // pairs made to differ
    std::vector<uint8_t> want;
};

// n cells of cellbytes bytes, all alike, except that the listed cells
// differ in their last byte.
std::vector<uint8_t> cells(UW n, UW cellbytes, const std::vector<UW>& differ) {
    std::vector<uint8_t> v(n * cellbytes, 3);
    for (UW d : differ) v[d * cellbytes + cellbytes - 1] ^= 0x40;
    return v;
}

class MatchCells : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchCells, BitsSayWhichPairsAreEqual) {
    const MatchCase& c = GetParam();
    // The listed cells differ on the right, or on the left when the right is single.
    std::vector<UW> none;
    std::vector<uint8_t> l = cells(c.leftsingle ? 1 : c.count, c.cellbytes, c.rightsingle ? c.differ : none);
    std::vector<uint8_t> r = cells(c.rightsingle ? 1 : c.count, c.cellbytes, c.rightsingle ? none : c.differ);
    std::vector<uint8_t> bits((c.count + 7) / 8, 0xA5);
    matchcells(c.count, c.cellbytes, c.leftsingle, c.rightsingle, l.data(), r.data(), bits.data());
    EXPECT_EQ(bits, c.want);
}

const MatchCase cases[] = {
    {"bytes, both stepping", 1, 0, 0, 8, {1, 6}, {0xBD}},
    {"two bytes, ten pairs: the last byte padded with 0", 2, 0, 0, 10, {0, 9}, {0x7F, 0x80}},
    {"four bytes, left single", 4, 1, 0, 9, {8}, {0xFF, 0x00}},
    {"eight bytes, right single", 8, 0, 1, 3, {}, {0xE0}},
    {"eight bytes, one differs in its last byte", 8, 0, 0, 5, {4}, {0xF0}},
    {"three bytes compared as bytes", 3, 0, 0, 9, {2, 8}, {0xDF, 0x00}},
    {"twelve bytes, left single", 12, 1, 0, 4, {0, 3}, {0x60}},
    {"twelve bytes, right single", 12, 0, 1, 2, {1}, {0x80}},
    {"no pairs", 4, 0, 0, 0, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MatchCells, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<MatchCase>& i) { return casename(i.param.what, i.index); });

}  // namespace
