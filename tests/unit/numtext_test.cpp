// Number text to float64 and 128-bit decimal, and the character-role tests.
#include <cerrno>
#include <clocale>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "format/numtext.h"
#include "numeric/fpround.h"

namespace {

uint64_t bitsof(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

struct FloatCase {
    const char* text;
    int errnobefore;
    double value;
    int errnoafter;
};

TEST(NumberText, Float) {
    const FloatCase cases[] = {
        {"1E400", 0, DBL_MAX, ERANGE},
        {"-1E400", 0, -DBL_MAX, ERANGE},
        {"1E-400", 0, 0, 0},
        {"-1E-400", 0, -0.0, 0},
        {"0.5", EINVAL, 0.5, 0},          // a result between -1 and 1 clears errno
        {"0", EINVAL, 0, 0},
        {"2", EINVAL, 2, EINVAL},         // others leave it as it was
        {"2", 0, 2, 0},
        {"-1", EINVAL, -1, EINVAL},       // -1 itself is not between
        {"123.25E-2", 0, 1.2325, 0},
        {"1.7976931348623157E308", 0, DBL_MAX, 0},
        {"4.9E-324", 0, 5e-324, 0},
    };
    for (const FloatCase& c : cases) {
        errno = c.errnobefore;
        const double r = numtext_float(c.text);
        EXPECT_EQ(bitsof(r), bitsof(c.value)) << c.text;
        EXPECT_EQ(errno, c.errnoafter) << c.text;
    }
}

// Saturating leaves no fault flag behind.
TEST(NumberText, FloatOverflowClearsFaultFlags) {
    fpcheck();
    errno = 0;
    volatile double r = numtext_float("1E999");
    EXPECT_EQ(r, DBL_MAX);
    EXPECT_EQ(fpcheck(), 0u);
}

struct DecCase {
    const char* text;
    int errnobefore;
    uint64_t hi, lo;
    int errnoafter;
};

TEST(NumberText, Decimal) {
    const DecCase cases[] = {
        {"1E7000", 0, 0x5FFFED09BEAD87C0, 0x378D8E63FFFFFFFF, ERANGE},
        {"-1E7000", 0, 0xDFFFED09BEAD87C0, 0x378D8E63FFFFFFFF, ERANGE},
        {"0.1", EINVAL, 0x303E000000000000, 1, 0},
        {"2", EINVAL, 0x3040000000000000, 2, EINVAL},
        {"-0.5", EINVAL, 0xB03E000000000000, 5, 0},
        {"1E-7000", EINVAL, 0x0000000000000000, 0, 0},
        {"9999999999999999999999999999999999E6111", 0, 0x5FFFED09BEAD87C0, 0x378D8E63FFFFFFFF, 0},
    };
    for (const DecCase& c : cases) {
        errno = c.errnobefore;
        *decstatus() = 0;
        Decimal128 r;
        EXPECT_EQ(numtext_decimal(&r, c.text), &r);
        EXPECT_EQ(r.w[BID_HIGH_128W], c.hi) << c.text;
        EXPECT_EQ(r.w[BID_LOW_128W], c.lo) << c.text;
        EXPECT_EQ(errno, c.errnoafter) << c.text;
    }
}

TEST(NumberText, DecimalOverflowClearsStatus) {
    *decstatus() = 0;
    fpcheck();
    Decimal128 r;
    numtext_decimal(&r, "1E7000");
    EXPECT_EQ(*decstatus(), 0u);
    EXPECT_EQ(fpcheck(), 0u);
}

// Under a locale whose decimal point is a comma the readers write that comma;
// both conversions understand it.
TEST(NumberText, LocaleDecimalPoint) {
    const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"};
    const char* found = nullptr;
    for (const char* n : names)
        if (std::setlocale(LC_NUMERIC, n)) {
            found = n;
            break;
        }
    if (!found) GTEST_SKIP() << "no locale with a decimal comma installed";
    const double f = numtext_float("2,5");
    Decimal128 d;
    numtext_decimal(&d, "2,5");
    const std::string longtext = "0," + std::string(300, '5');
    Decimal128 l;
    numtext_decimal(&l, longtext.c_str());
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(f, 2.5);
    EXPECT_EQ(d.w[BID_LOW_128W], 25u);
    EXPECT_EQ(d.w[BID_HIGH_128W], 0x303E000000000000u);
    _IDEC_flags st = 0;
    EXPECT_NEAR(bid128_to_binary64(l, BID_ROUNDING_TO_NEAREST, &st), 5.0 / 9, 1e-15);
}

TEST(NumberText, CharacterRoles) {
    const char32_t minus[] = {U'-', U'¯', U'\u2212'}, point[] = {U'.', U','};
    const CharList lm = {3, minus}, lp = {2, point};
    const NumericOptions opts = {&lm, &lp, nullptr, nullptr, nullptr};
    const NumericOptions nulls = {nullptr, nullptr, nullptr, nullptr, nullptr};
    struct {
        const NumericOptions* opts;
        char32_t c;
        int32_t minus, point;
    } const cases[] = {
        {&opts, U'-', 1, 0},
        {&opts, U'¯', 1, 0},
        {&opts, U'\u2212', 1, 0},       // the last entry of the list counts too
        {&opts, U'.', 0, 1},
        {&opts, U',', 0, 1},
        {&opts, U'+', 0, 0},
        {&opts, U'\U0001002D', 0, 0},   // only the whole code compares
        {&nulls, U'-', 0, 0},
        {nullptr, U'-', 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numopt_isminus(c.opts, c.c), c.minus) << static_cast<uint32_t>(c.c);
        EXPECT_EQ(numopt_isdecimal(c.opts, c.c), c.point) << static_cast<uint32_t>(c.c);
    }
}

}  // namespace
