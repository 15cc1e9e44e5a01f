// The layouts of the key operator's recognised paths beyond 2^31 keys: with
// the count limit lowered, the direct tables of reductions take 8-byte
// offsets and the paths that hold only 32-bit counts or positions leave the
// call to the definition; on both sides of the limit every operand gives
// the result of the narrow layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/startup.h"
#include "memory/wsinit.h"
#include "operators/key.h"
#include "runline.h"
#include "sifixture.h"
#include "sysvarfixture.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"

namespace {

class KeyLayouts : public SysVarFixture {
protected:
    void TearDown() override {
        keycountmax = INT32_MAX;
        runline_reset();
        SysVarFixture::TearDown();
    }
    // Whether e under the count limit given matches e under the usual one.
    static bool same(UW limit, const std::u32string& e) {
        EXPECT_EQ(runquiet((U"r0←" + e).c_str()), 0u);
        keycountmax = limit;
        uint32_t rc = runquiet((U"r1←" + e).c_str());
        keycountmax = INT32_MAX;
        EXPECT_EQ(rc, 0u);
        EXPECT_EQ(runquiet(U"ok←r0≡r1"), 0u);
        return numbersof(u"ok") == std::vector<double>{1};
    }
};

struct KeyCase {
    const char* name;
    const char32_t* expr;
    UW n;   // the count the paths compare with the limit
};

// Tallies, distinct counts, reductions (vectors and rows of values), index
// groups; keys of 1 and 2 bytes, booleans, integers, characters and rows.
const KeyCase cases[] = {
    {"TallyOfCharacters", U"'mississippi'{≢⍵}⌸⍳11", 11},
    {"TallyWithKeys", U"'mississippi'{⍺,≢⍵}⌸⍳11", 11},
    {"TallyOfBooleans", U"(1 0 0 1 1 0 1){⍺,≢⍵}⌸⍳7", 7},
    {"TallyOfShortIntegers", U"(9⍴¯5 300 7){⍺,≢⍵}⌸⍳9", 9},
    {"TallyMonadic", U"{≢⍵}⌸9⍴3 1 4 1 5", 9},
    {"DistinctCounts", U"'abababa'{≢∪⍵}⌸1 2 1 1 3 2 1", 7},
    {"DistinctCountsOfWideCells", U"(6 5⍴'abcdefghij'){≢∪⍵}⌸6 5⍴'xyz'", 6},
    {"SumOfIntegers", U"'abcabca'{+/⍵}⌸1 2 3 4 5 6 7", 7},
    {"SumOfBooleans", U"'abcabca'{+/⍵}⌸1 0 1 1 0 1 1", 7},
    {"MaximumOfRows", U"'abab'{⌈⌿⍵}⌸4 3⍴⍳12", 4},
    {"SumOfRowsByShortKeys", U"(4⍴1000 ¯7){+⌿⍵}⌸4 3⍴⍳12", 4},
    {"IndexGroups", U"{⊂⍵}⌸'xyxxz'", 5},
    {"IndexGroupsOfIntegers", U"{⊂⍵}⌸9⍴3 1 4 1 5 300", 9},
    {"IndexGroupsOfRows", U"{⊂⍵}⌸6 3⍴'abcabdabc'", 6},
};

class KeyLayoutCases : public KeyLayouts, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyLayoutCases, EveryLimitGivesTheNarrowResult) {
    const KeyCase& c = GetParam();
    // The offsets of a reduction's direct table reach 255 or 65535 times
    // the row length; counts and positions reach n (n + ⎕IO for positions).
    for (UW limit : {UW(1), c.n - 1, c.n, c.n + 1, UW(254), UW(255), UW(767), UW(768), UW(65535) * 3})
        EXPECT_TRUE(same(limit, c.expr)) << "limit " << limit;
}

INSTANTIATE_TEST_SUITE_P(Paths, KeyLayoutCases, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

}  // namespace
