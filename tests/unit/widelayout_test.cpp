// The wide layouts of the cell, row and inverted-table searches (8-byte hash
// slots, float64 results) are taken only beyond 2^31 or 2^32 items; with the
// limits lowered they are reached with small arrays, and every search gives
// the answers of the narrow layouts, on both sides of each limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exec/startup.h"
#include "memory/wsinit.h"
#include "runline.h"
#include "search/ixcells.h"
#include "sifixture.h"
#include "sysvarfixture.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"

namespace {

class WideLayouts : public SysVarFixture {
protected:
    void SetUp() override {
        SysVarFixture::SetUp();
        saved = ixlayout;
    }
    void TearDown() override {
        ixlayout = saved;
        runline_reset();
        SysVarFixture::TearDown();
    }
    // The numbers of expression e, computed under the layout limits given.
    static std::vector<double> under(IxLayout limits, const std::u32string& e) {
        IxLayout was = ixlayout;
        ixlayout = limits;
        uint32_t rc = runquiet((U"r←" + e).c_str());
        ixlayout = was;
        EXPECT_EQ(rc, 0u) << "error running the expression";
        return numbersof(u"r");
    }
    static uint32_t elemtype(const std::u16string& s) { return ptype(P(symget(look(s)))); }
    IxLayout saved{};
};

const IxLayout NARROW{2147483647, 4294967294};

struct Search {
    const char* name;
    const char32_t* setup;
    const char32_t* expr;
    UW items;   // of the table searched
};

// Character, integer and boolean cells, nested rows and inverted tables,
// each searched in itself and for other cells.
const Search searches[] = {
    {"CharacterRows", U"x←7 3⍴'abcxyzabcqqqxyzabcabd' ⋄ y←4 3⍴'abdxyzzzzabc'", U"x⍳y", 7},
    {"CharacterRowsInThemselves", U"x←7 3⍴'abcxyzabcqqqxyzabcabd'", U"x⍳x", 7},
    {"ShortIntegerRows", U"x←6 3⍴1000 2 3 ¯4 5 6 1000 2 3 7 7 7 ¯4 5 6 0 0 1 ⋄ y←3 3⍴7 7 7 ¯4 5 6 0 0 0", U"x⍳y", 6},
    {"BooleanBytes", U"x←5 8⍴1 0 1 1 0 0 1 0 0 1 ⋄ y←2 8⍴0 1 1 0 1 0 0 1 1 1", U"x⍳y", 5},
    {"NestedRows", U"x←5 2⍴1 'ab' 2 'cd' 1 'ab' 3 'x' 2 'cd' ⋄ y←3 2⍴3 'x' 1 'ab' 9 'zz'", U"x⍳y", 5},
    {"InvertedTable", U"x←(1 2 1 3 2 1)(6 2⍴'abcdabefcdab') ⋄ y←(1 3 2 9)(4 2⍴'abefcdab')", U"x(8⌶)y", 6},
    {"InvertedTableInItself", U"x←(1 2 1 3 2 1)(6 2⍴'abcdabefcdab')", U"x(8⌶)x", 6},
    {"InvertedTablePadded", U"x←(5 5 6)(3 5⍴'ABC  ABCDEXY   ') ⋄ y←(5 5 6)(3 3⍴'ABCABDXY ')", U"x(8⌶)y", 3},
};

class WideLayoutSearches : public WideLayouts, public ::testing::WithParamInterface<Search> {};

TEST_P(WideLayoutSearches, WideSlotsAndResultsGiveTheNarrowAnswers) {
    const Search& s = GetParam();
    ASSERT_EQ(runquiet(s.setup), 0u);
    std::vector<double> narrow = under(NARROW, s.expr);
    ASSERT_FALSE(narrow.empty());
    // Each limit just below, at and just above the table's item count.
    for (UW k = s.items - 1; k <= s.items + 1; k++) {
        EXPECT_EQ(under({k, NARROW.slot32max}, s.expr), narrow) << "results wide from " << k;
        EXPECT_EQ(under({NARROW.int32max, k}, s.expr), narrow) << "slots wide from " << k;
        EXPECT_EQ(under({k, k}, s.expr), narrow) << "both wide from " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WideLayoutSearches, ::testing::ValuesIn(searches),
                         [](const ::testing::TestParamInfo<Search>& i) { return std::string(i.param.name); });

TEST_F(WideLayouts, InvertedTableResultIsFloatBeyondTheIntegerLimit) {
    ASSERT_EQ(runquiet(U"x←(1 2 1 3)(4 2⍴'abcdabef') ⋄ y←(3 1 9)(3 2⍴'efabzz')"), 0u);
    EXPECT_EQ(under({4, NARROW.slot32max}, U"x(8⌶)y"), (std::vector<double>{4, 1, 5}));
    EXPECT_EQ(elemtype(u"r"), uint32_t(ET_FLOAT));
    EXPECT_EQ(under({5, NARROW.slot32max}, U"x(8⌶)y"), (std::vector<double>{4, 1, 5}));
    EXPECT_EQ(elemtype(u"r"), uint32_t(ET_INT32));
}

// 9210⌶ hands out the slots: an empty 4-byte slot reads ¯1 in an int32
// table and 4294967295 in a float64 one, an empty 8-byte slot 2^64; the
// other slots hold each distinct row's first index, origin 0.
TEST_F(WideLayouts, InvertedTableSlotsShowTheirWidth) {
    ASSERT_EQ(runquiet(U"x←(1 2 1 3)(4 2⍴'abcdabef')"), 0u);
    auto empties = [](const std::vector<double>& t, double e) {
        UW n = 0;
        for (double v : t) n += v == e;
        return n;
    };
    auto rows = [](const std::vector<double>& t, double e) {
        std::vector<double> r;
        for (double v : t)
            if (v != e) r.push_back(v);
        std::sort(r.begin(), r.end());
        return r;
    };
    const std::vector<double> firsts{0, 1, 3};
    std::vector<double> t = under(NARROW, U"x(9210⌶)x");
    EXPECT_EQ(t.size(), 256u);
    EXPECT_EQ(empties(t, -1), 253u);
    EXPECT_EQ(rows(t, -1), firsts);
    t = under({3, NARROW.slot32max}, U"x(9210⌶)x");
    EXPECT_EQ(empties(t, 4294967295.0), 253u);
    EXPECT_EQ(rows(t, 4294967295.0), firsts);
    t = under({3, 3}, U"x(9210⌶)x");
    EXPECT_EQ(empties(t, 18446744073709551616.0), 253u);
    EXPECT_EQ(rows(t, 18446744073709551616.0), firsts);
}

TEST_F(WideLayouts, RowHashesOfInvertedTablesStopAtThirtyTwoBits) {
    ASSERT_EQ(runquiet(U"x←(1 2 1 3)(4 2⍴'abcdabef')"), 0u);
    EXPECT_EQ(under(NARROW, U"≢x(9220⌶)x"), std::vector<double>{4});
    ixlayout = {NARROW.int32max, 3};
    EXPECT_EQ(runquiet(U"r←x(9220⌶)x"), uint32_t(ERR_NONCE));
}

}  // namespace
