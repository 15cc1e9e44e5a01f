// Overstrike composition: the pair table and the converter of raw text.
#include <gtest/gtest.h>

#include <string>

#include "session/overstrike.h"
#include "sysfns/host.h"

namespace {

struct StrikeCase {
    const char* name;
    std::u32string in, out;
};

class Overstrike : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(Overstrike, Converts) {
    const StrikeCase& c = GetParam();
    char32_t buf[64];
    size_t n = overstrike(c.in.c_str(), buf, 64);
    EXPECT_EQ(std::u32string(buf, n), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Overstrike,
    ::testing::Values(StrikeCase{"UnderscoreUnderLetter", U"A\b_", U"Ⓐ"},
                      StrikeCase{"LetterOverUnderscore", U"_\bZ", U"Ⓩ"},
                      StrikeCase{"CircleStar", U"○\b*", U"⍟"},
                      StrikeCase{"NoPairReplaces", U"O\b*", U"*"},
                      StrikeCase{"BlankKeepsCharacter", U"a\b ", U"a"},
                      StrikeCase{"CharacterOverBlank", U" \bq", U"q"},
                      StrikeCase{"TabFillsToStop", U"ab\tc", U"ab      c"},
                      StrikeCase{"TabAtStopAddsEight", U"abcdefgh\tx", U"abcdefgh        x"},
                      StrikeCase{"BackspaceAtStart", U"\bab", U"ab"},
                      StrikeCase{"TabWithinText", U"abcdefghij\b\b\b\b\b\b\b\b\b\tX", U"abcdefghXj"},
                      StrikeCase{"BellShowsAsBox", U"a\ab", U"a⌷b"},
                      StrikeCase{"LineEndsAsReturn", U"a\nb\rc", U"a\rb\rc"},
                      StrikeCase{"QuoteQuad", U"'\b⎕", U"⍞"},
                      StrikeCase{"DiamondBothWays", U">\b<", U"⋄"}),
    [](const ::testing::TestParamInfo<StrikeCase>& i) { return std::string(i.param.name); });

TEST(Overstrike, CountsBeyondRoom) {
    char32_t buf[3];
    EXPECT_EQ(overstrike(U"abcdef", buf, 3), 6u);
    EXPECT_EQ(std::u32string(buf, 3), U"abc");
}

TEST(OverstrikePairs, ExactOrderAndBothWays) {
    EXPECT_EQ(overstrikepair(U'∘', U'¨'), U'⍤');
    EXPECT_EQ(overstrikepair(U'¨', U'∘'), char32_t(0));
    EXPECT_EQ(overstrike2(U'¨', U'∘'), U'⍤');
    EXPECT_EQ(overstrike2(U'x', U'x'), U'x');
    EXPECT_EQ(overstrike2(U'x', U'y'), char32_t(0));
    EXPECT_EQ(overstrikepair(U'_', U'M'), U'Ⓜ');
    EXPECT_EQ(overstrikepair(0x1F600, U'_'), char32_t(0));
}

}  // namespace
