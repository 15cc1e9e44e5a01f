// The digits of ⎕FMT and dyadic ⍕ (half up on the shortest digits, padded to
// the count asked for) and the screen fields' digit generator.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "format/display.h"
#include "format/fmt.h"
#include "format/fmtfast.h"

namespace {

struct DigitCase {
    const char* name;
    double x;
    int32_t n, a;
    const char* digits;
    int32_t decpt, sign;
};

class FmtDigits : public ::testing::TestWithParam<DigitCase> {};

TEST_P(FmtDigits, RoundsHalfUpOnShortestDigits) {
    const DigitCase& c = GetParam();
    FmtValue v;
    v.kind = 1;
    v.d = c.x;
    char buf[40];
    int32_t decpt = -99, sign = -1;
    fmt_digits(&v, c.n, c.a, &decpt, &sign, buf);
    EXPECT_EQ(std::string(buf), c.digits);
    EXPECT_EQ(decpt, c.decpt);
    EXPECT_EQ(sign, c.sign);
}

const DigitCase digitcases[] = {
    {"OnePointFiveToNoDecimals", 2.5, 4, 0, "3000", 1, 0},
    {"FifteenHundredthsToOneDecimal", 0.15, 3, 1, "200", 0, 0},
    {"TieOnShortestDigitsRoundsUp", 2.675, 4, 2, "2680", 1, 0},
    {"CarryOutOfFirstDigit", 9.996, 4, 2, "1000", 2, 0},
    {"NothingKeptRoundsUp", 0.005, 3, 2, "100", -1, 0},
    {"NothingKeptRoundsToZero", 0.004, 3, 2, "000", -2, 0},
    {"BelowTheLastPlace", 0.0004, 3, 2, "000", -3, 0},
    {"NegativeKeepsItsSign", -12.5, 3, 0, "130", 2, 1},
    {"ZeroIsOneZero", 0.0, 3, 2, "000", 1, 0},
    {"NoFractionLimit", 1.0 / 3, 16, 10000, "3333333333333333", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FmtDigits, ::testing::ValuesIn(digitcases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FmtDigits, IntegersGiveTheirDecimalDigits) {
    FmtValue v;
    v.kind = 0;
    v.i = -9223372036854775807 - 1;
    char buf[40];
    int32_t decpt, sign;
    fmt_digits(&v, 19, 0, &decpt, &sign, buf);
    EXPECT_EQ(std::string(buf), "9223372036854775808");
    EXPECT_EQ(decpt, 19);
    EXPECT_EQ(sign, 1);
}

TEST(PpDigits, FillsEveryDigitOfTheLargestPrecision) {
    int32_t saved = dispsettings.pp;
    dispsettings.pp = 34;
    int32_t last = -1;
    const char32_t* d = ppdigits(1.5, &last);
    std::u32string s(d);
    EXPECT_EQ(s.size(), 34u);
    EXPECT_EQ(s.substr(0, 2), U"15");
    for (char32_t c : s) EXPECT_TRUE(c >= U'0' && c <= U'9');
    dispsettings.pp = 10;
    s = ppdigits(1.25, &last);
    EXPECT_EQ(s, U"1250000000");
    EXPECT_EQ(last, 2);
    s = ppdigits(9.99999999999, &last);
    EXPECT_EQ(s, U"9999999999");
    dispsettings.pp = saved;
}

}  // namespace
