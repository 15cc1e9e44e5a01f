// The layouts of the key operator's recognised paths beyond 2^31 keys: with
// the count limit lowered, the direct tables of reductions take 8-byte
// offsets, and tallies, distinct counts and index groups count and place in
// 64 bits; on both sides of the limit every operand gives the result of the
// narrow layout, element types included.  Tolerant float keys are numbered
// through a float64 grade when the grade's int32 limit is lowered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/startup.h"
#include "memory/wsinit.h"
#include "operators/key.h"
#include "sort/grade.h"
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
        gradeint32max = INT32_MAX;
        runline_reset();
        SysVarFixture::TearDown();
    }
    // Whether e with the limit lowered to `limit` matches e under the usual
    // one, in value and in the element types of the result and its items.
    static bool same(UW& limitvar, UW limit, const std::u32string& e) {
        // Types are read before the match, which may narrow its arguments.
        EXPECT_EQ(runquiet((U"r0←" + e).c_str()), 0u);
        std::vector<uint32_t> t0 = types(u"r0");
        limitvar = limit;
        uint32_t rc = runquiet((U"r1←" + e).c_str());
        limitvar = INT32_MAX;
        EXPECT_EQ(rc, 0u);
        EXPECT_EQ(t0, types(u"r1")) << "limit " << limit;
        EXPECT_EQ(runquiet(U"ok←r0≡r1"), 0u);
        return numbersof(u"ok") == std::vector<double>{1};
    }
    // The element types of a variable's value and, when nested, its items.
    static std::vector<uint32_t> types(const std::u16string& name) {
        W* v = P(symget(look(name)));
        std::vector<uint32_t> t{ptype(v)};
        if (pkind(v) == PK_NESTED)
            for (UW i = 0; i < pocketcount(v); i++) {
                W x = static_cast<const W*>(pdata(v))[i];
                t.push_back(isref(x) ? ptype(P(x)) : 99);
            }
        return t;
    }
    static bool same(UW limit, const std::u32string& e) { return same(keycountmax, limit, e); }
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
    {"DistinctCountsByHash", U"(9⍴100000 ¯3 7 ¯3){≢∪⍵}⌸9⍴70000 1 2 3", 9},
    {"DistinctCountsByHashWithKeys", U"(9⍴100000 ¯3 7 ¯3){⍺,≢∪⍵}⌸9⍴70000 1 2 3", 9},
    {"DistinctCountsOfShortKeys", U"(9⍴300 ¯3 7 ¯3){⍺(≢∪⍵)}⌸9⍴1 2 3", 9},
    {"DistinctCountsByBits", U"'abcabcab'{⍺,≢∪⍵}⌸'xyxxzzyx'", 8},
    {"TallyOfLongIntegers", U"(9⍴100000 ¯3 7 ¯3){⍺,≢⍵}⌸⍳9", 9},
    {"TallyOfIntegerGroups", U"{≢⍵}⌸9⍴100000 ¯3 7 ¯3", 9},
    {"TallyOfRows", U"{≢⍵}⌸6 2⍴1 2 3 4 1 2", 6},
    {"TallyOfEmptyRows", U"{≢⍵}⌸7 0⍴0", 7},
    {"TallyOfBooleansMonadic", U"{≢⍵}⌸1 0 0 1 1 0 1", 7},
    {"SumOfIntegers", U"'abcabca'{+/⍵}⌸1 2 3 4 5 6 7", 7},
    {"SumOfBooleans", U"'abcabca'{+/⍵}⌸1 0 1 1 0 1 1", 7},
    {"MaximumOfRows", U"'abab'{⌈⌿⍵}⌸4 3⍴⍳12", 4},
    {"SumOfRowsByShortKeys", U"(4⍴1000 ¯7){+⌿⍵}⌸4 3⍴⍳12", 4},
    {"IndexGroups", U"{⊂⍵}⌸'xyxxz'", 5},
    {"IndexGroupsOfIntegers", U"{⊂⍵}⌸9⍴3 1 4 1 5 300", 9},
    {"IndexGroupsOfRows", U"{⊂⍵}⌸6 3⍴'abcabdabc'", 6},
    {"IndexGroupsOfLongIntegers", U"{⊂⍵}⌸9⍴100000 ¯3 7 ¯3", 9},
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

// Positions start at ⎕IO: with ⎕IO 0 the limit meets n itself.
TEST_F(KeyLayouts, IndexGroupsInOriginZero) {
    ASSERT_EQ(runquiet(U"⎕IO←0"), 0u);
    for (UW limit : {UW(1), UW(8), UW(9), UW(10)}) EXPECT_TRUE(same(limit, U"{⊂⍵}⌸9⍴3 1 4 1 5 300")) << limit;
}

// Tolerant float keys numbered over a float64 grade: groups of neighbours
// within ⎕CT, across the int32 limit of the grade.
struct TolCase {
    const char* name;
    const char32_t* expr;
};
const TolCase tolcases[] = {
    {"Tally", U"k{≢⍵}⌸⍳≢k"},
    {"TallyWithKeys", U"k{⍺,≢⍵}⌸⍳≢k"},
    {"IndexGroups", U"{⊂⍵}⌸k"},
    {"Sums", U"k{+/⍵}⌸⍳≢k"},
    {"Maxima", U"k{⌈/⍵}⌸⍳≢k"},
    {"Distinct", U"k{≢∪⍵}⌸11⍴1 2 3"},
};

class KeyTolGrade : public KeyLayouts, public ::testing::WithParamInterface<TolCase> {};

TEST_P(KeyTolGrade, FloatGradeGivesTheNarrowResult) {
    ASSERT_EQ(runquiet(U"k←1.5 2 1.5 (2+1E¯15) ¯0.25 3 (1.5-1E¯15) 3 2.5 ¯0.25 ¯0.25"), 0u);
    for (UW limit : {UW(1), UW(5), UW(10), UW(11), UW(12)}) EXPECT_TRUE(same(gradeint32max, limit, GetParam().expr)) << limit;
}

TEST_F(KeyLayouts, FloatGradeGroupsAtEveryLimit) {
    ASSERT_EQ(runquiet(U"k←1.5 2 1.5 (2+1E¯15) ¯0.25 3 (1.5-1E¯15) 3 2.5"), 0u);
    gradeint32max = 2;
    ASSERT_EQ(runquiet(U"r←k{≢⍵}⌸⍳≢k"), 0u);
    gradeint32max = INT32_MAX;
    EXPECT_EQ(numbersof(u"r"), (std::vector<double>{3, 2, 1, 2, 1}));
}

INSTANTIATE_TEST_SUITE_P(Paths, KeyTolGrade, ::testing::ValuesIn(tolcases),
                         [](const ::testing::TestParamInfo<TolCase>& i) { return std::string(i.param.name); });

}  // namespace
