// Digit strings of binary and decimal floats, and their layout as number text.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include <double-conversion/bignum-dtoa.h>
#include <double-conversion/double-conversion.h>
#include <gtest/gtest.h>

#include "format/fmtnum.h"
#include "numeric/decconv.h"
#include "numeric/digits.h"

namespace {

namespace dc = double_conversion;

struct Digits {
    std::string digits;
    int32_t decpt;
    int32_t sign;
};

Digits digitsof(double x, int32_t mode = 0, int32_t count = 0) {
    int32_t decpt = -99, sign = -1;
    char* end = nullptr;
    char* d = dbldigits(x, mode, count, &decpt, &sign, &end);
    EXPECT_EQ(d, digitbuf);
    EXPECT_EQ(*end, 0);
    return {std::string(d, end), decpt, sign};
}

// double-conversion's own shortest or counted digits.
Digits library(double x, dc::DoubleToStringConverter::DtoaMode mode, int count) {
    char buf[32];
    bool sign;
    int len, point;
    dc::DoubleToStringConverter::DoubleToAscii(x, mode, count, buf, sizeof buf, &sign, &len, &point);
    while (len > 1 && buf[len - 1] == '0') --len;
    return {std::string(buf, static_cast<size_t>(len)), point, sign};
}

// The exact decimal expansion of a positive x: every digit of the binary value.
std::string exactdigits(double x, int* point) {
    char buf[1200];
    int len;
    dc::BignumDtoa(x, dc::BIGNUM_DTOA_PRECISION, 1100, dc::Vector<char>(buf, sizeof buf), &len, point);
    while (len > 1 && buf[len - 1] == '0') --len;
    return std::string(buf, static_cast<size_t>(len));
}

double frombits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// ---- shortest digits ------------------------------------------------------------

struct ShortCase {
    double x;
    const char* digits;
    int32_t decpt;
    int32_t sign;
};

TEST(DigitsShortest, Table) {
    const ShortCase cases[] = {
        {0.0, "0", 1, 0},
        {-0.0, "0", 1, 1},
        {123, "123", 3, 0},
        {1200, "12", 4, 0},
        {-1200, "12", 4, 1},
        {0.1, "1", 0, 0},
        {0.05, "5", -1, 0},
        {0.015625, "15625", -1, 0},
        {123.45, "12345", 3, 0},
        {0.3, "3", 0, 0},
        {1.0 / 3, "3333333333333333", 0, 0},
        {1.0000000000000002, "10000000000000002", 1, 0},
        {9007199254740991.0, "9007199254740991", 16, 0},
        {9007199254740992.0, "9007199254740992", 16, 0},
        {9007199254740994.0, "9007199254740994", 16, 0},
        {1e23, "1", 24, 0},
        {1e300, "1", 301, 0},
        {5e-324, "5", -323, 0},
        {2.2250738585072014e-308, "22250738585072014", -307, 0},
        {1.7976931348623157e308, "17976931348623157", 309, 0},
        {0.015624999999999998, "15624999999999998", -1, 0},
        {2251799813685248.5, "22517998136852485", 16, 0},
        // x lies midway between two shortest candidates: the even last digit
        {1125899906842624.25, "11258999068426242", 16, 0},
        {1125899906842624.75, "11258999068426248", 16, 0},
    };
    for (const ShortCase& c : cases) {
        const Digits d = digitsof(c.x);
        EXPECT_EQ(d.digits, c.digits) << c.x;
        EXPECT_EQ(d.decpt, c.decpt) << c.x;
        EXPECT_EQ(d.sign, c.sign) << c.x;
    }
}

struct FastCase {
    double x;
    int32_t handled;
};

TEST(DigitsShortest, FastPathRange) {
    const FastCase cases[] = {
        {0.015625, 1},
        {0.015624999999999998, 0},
        {1, 1},
        {9007199254740991.0, 1},
        {9007199254740992.0, 0},
        {5e-324, 0},
        {1e300, 0},
    };
    for (const FastCase& c : cases) {
        std::memset(digitbuf, 'x', sizeof digitbuf);
        int32_t len = -1, decpt = -1;
        EXPECT_EQ(fastdigits(c.x, &len, &decpt), c.handled) << c.x;
        if (!c.handled) {
            EXPECT_EQ(digitbuf[0], 'x') << "declined but wrote " << c.x;
        }
    }
}

// Over its whole range the fast path gives digits of the library's shortest
// length that read back as x; where it differs from the library, x lies
// exactly midway between the two (the library rounds such a tie up, this
// method to even).
TEST(DigitsShortest, FastPathAgreesWithLibrary) {
    std::mt19937_64 g(2024);
    int ties = 0;
    for (int i = 0; i < 200000; ++i) {
        // Exponents -6 to 52 uniformly, fractions random; powers of two too.
        const uint64_t e = 1017 + g() % 59;
        const uint64_t frac = i % 16 == 0 ? 0 : g() & ((uint64_t{1} << 52) - 1);
        const double x = frombits(e << 52 | frac);
        int32_t len, decpt;
        ASSERT_EQ(fastdigits(x, &len, &decpt), 1) << x;
        const std::string ours(digitbuf, static_cast<size_t>(len));
        const Digits lib = library(x, dc::DoubleToStringConverter::SHORTEST, 0);
        const std::string text = "0." + ours + "e" + std::to_string(decpt);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
        ASSERT_EQ(ours.size(), lib.digits.size()) << x;
        ASSERT_NE(ours.back(), '0') << x;
        if (ours != lib.digits) {
            ASSERT_EQ(decpt, lib.decpt) << x;
            int point;
            const std::string exact = exactdigits(x, &point);
            const std::string& lo = ours < lib.digits ? ours : lib.digits;
            ASSERT_EQ(point, decpt) << x;
            ASSERT_EQ(exact, lo + "5") << x << " is not a tie";
            ++ties;
        } else {
            ASSERT_EQ(decpt, lib.decpt) << x;
        }
    }
    EXPECT_LT(ties, 2000);
}

TEST(DigitsShortest, WholeRangeMatchesLibraryOutsideFastPath) {
    std::mt19937_64 g(7);
    for (int i = 0; i < 100000; ++i) {
        const double x = frombits(g() & 0x7FEFFFFFFFFFFFFF);
        if (x >= 0.015625 && x < 9007199254740992.0) continue;
        const Digits ours = digitsof(x);
        const Digits lib = library(x, dc::DoubleToStringConverter::SHORTEST, 0);
        ASSERT_EQ(ours.digits, lib.digits) << x;
        ASSERT_EQ(ours.decpt, lib.decpt) << x;
    }
}

// ---- rounding to a digit count ------------------------------------------------------

struct RoundCase {
    double x;
    int32_t count;
    const char* digits;
    int32_t decpt;
};

TEST(DigitsRounded, Table) {
    const RoundCase cases[] = {
        {1200, 4, "12", 4},
        {2.5, 1, "3", 1},
        {3.5, 1, "4", 1},
        {4.5, 1, "5", 1},           // an exact tie goes away from zero, not to even
        {0.125, 2, "13", 0},
        {0.0625, 2, "63", -1},
        {0.15, 1, "1", 0},          // the binary value lies below 0.15
        {0.45, 1, "5", 0},          // ... and this one above 0.45
        {0.35, 1, "3", 0},
        {9.96, 2, "1", 2},
        {99.96, 3, "1", 3},
        {1234.5678, 2, "12", 4},
        {1234.5678, 6, "123457", 4},
        {0.1, 16, "1", 0},
        {0.1, 17, "1", 0},          // at least the shortest length: the shortest digits
        {1.0 / 3, 10, "3333333333", 0},
        {2.0 / 3, 10, "6666666667", 0},
        {1.0000000000000002, 10, "1", 1},
        {9007199254740992.0, 5, "90072", 16},
        {9007199254740992.0, 16, "9007199254740992", 16},
        {0.0, 10, "0", 1},
        {123.0, 10, "123", 3},
        {0.5, 0, "", 0},            // no digit wanted: the tie leaves nothing
        {1.5, 0, "", 1},
        {7.0, 0, "1", 2},
        {1e-320, 1, "1", -319},
        {1.7976931348623157e308, 3, "18", 309},
    };
    for (const RoundCase& c : cases) {
        const Digits d = digitsof(c.x, 1, c.count);
        EXPECT_EQ(d.digits, c.digits) << c.x << " to " << c.count;
        EXPECT_EQ(d.decpt, c.decpt) << c.x << " to " << c.count;
    }
}

TEST(DigitsRounded, SignKeptWhenRounding) {
    const Digits d = digitsof(-0.125, 1, 2);
    EXPECT_EQ(d.digits, "13");
    EXPECT_EQ(d.sign, 1);
    EXPECT_EQ(digitsof(-0.0, 1, 10).sign, 1);
}

// Below the shortest length the display's rounding is the exact binary value
// rounded half up, which is what the library's counted generator gives.
TEST(DigitsRounded, MatchesExactRounding) {
    std::mt19937_64 g(99);
    for (int i = 0; i < 100000; ++i) {
        const double x = i % 2 ? frombits(g() & 0x7FEFFFFFFFFFFFFF)
                               : static_cast<double>(g() % 1000000) / static_cast<double>(1 + g() % 1000);
        if (x == 0) continue;
        const int32_t shortlen = static_cast<int32_t>(digitsof(x).digits.size());
        for (int32_t count = 1; count < shortlen; ++count) {
            const Digits ours = digitsof(x, 1, count);
            const Digits lib = library(x, dc::DoubleToStringConverter::PRECISION, count);
            ASSERT_EQ(ours.digits, lib.digits) << x << " to " << count;
            ASSERT_EQ(ours.decpt, lib.decpt) << x << " to " << count;
        }
    }
}

// ---- number field layout ------------------------------------------------------------

struct LayoutCase {
    const char* digits;
    int32_t decpt;
    int32_t sign;
    int32_t prec;
    int32_t sci;
    int32_t mindec;
    const char16_t* text;
    NumberLayout widths;
};

std::u16string layout(const LayoutCase& c, NumberLayout* l) {
    return fmtdigits(c.digits, static_cast<int32_t>(std::strlen(c.digits)), c.decpt, c.sign, c.prec, c.sci, c.mindec,
                     l, u'.', u'¯');
}

TEST(NumberField, Table) {
    const LayoutCase cases[] = {
        {"12345", 3, 0, 10, 0, 0, u"123.45", {3, 3, 0, 6}},
        {"12345", 3, 1, 10, 0, 0, u"¯123.45", {4, 3, 0, 7}},
        {"12", 4, 0, 10, 0, 0, u"1200", {4, 0, 0, 4}},
        {"12", 4, 0, 10, 0, 2, u"1200.00", {4, 3, 0, 7}},
        {"12345", 3, 0, 10, 0, 4, u"123.4500", {3, 5, 0, 8}},
        {"5", 0, 0, 10, 0, 0, u"0.5", {1, 2, 0, 3}},
        {"5", -5, 0, 10, 0, 0, u"0.000005", {1, 7, 0, 8}},
        {"5", -6, 0, 10, 0, 0, u"5E¯7", {1, 0, 3, 4}},
        {"5", -6, 1, 10, 0, 0, u"¯5E¯7", {2, 0, 3, 5}},
        {"0", 1, 0, 10, 0, 0, u"0", {1, 0, 0, 1}},
        {"123456789", 11, 0, 10, 0, 0, u"1.23456789E10", {1, 9, 3, 13}},
        {"1234567891", 10, 0, 10, 0, 0, u"1234567891", {10, 0, 0, 10}},
        {"15", 1, 0, 10, 1, 3, u"1.500E0", {1, 4, 2, 7}},
        {"1", 1, 0, 1, 0, 0, u"1", {1, 0, 0, 1}},
        {"1", 2, 0, 1, 0, 0, u"1E1", {1, 0, 2, 3}},
        {"1", 11, 0, 10, 1, 1, u"1.0E10", {1, 2, 3, 6}},
        {"25", -11, 0, 10, 1, 1, u"2.5E¯12", {1, 2, 4, 7}},
        {"17976931348623157", 309, 1, 17, 0, 0, u"¯1.7976931348623157E308", {2, 17, 4, 23}},
        {"0", 1, 0, 10, 1, 2, u"0.00E0", {1, 3, 2, 6}},
    };
    for (const LayoutCase& c : cases) {
        NumberLayout l = {-1, -1, -1, -1};
        EXPECT_EQ(layout(c, &l), c.text) << c.digits << " at " << c.decpt;
        EXPECT_EQ(l.intwidth, c.widths.intwidth) << c.digits << " at " << c.decpt;
        EXPECT_EQ(l.fracwidth, c.widths.fracwidth) << c.digits << " at " << c.decpt;
        EXPECT_EQ(l.expwidth, c.widths.expwidth) << c.digits << " at " << c.decpt;
        EXPECT_EQ(l.length, c.widths.length) << c.digits << " at " << c.decpt;
    }
}

TEST(NumberField, CallersCharacters) {
    NumberLayout l;
    EXPECT_EQ(std::u16string(fmtdigits("12345", 5, 3, 1, 10, 0, 0, &l, u',', u'-')), u"-123,45");
    EXPECT_EQ(std::u16string(fmtdigits("5", 1, -6, 1, 10, 0, 0, &l, u',', u'-')), u"-5E-7");
}

// Digits straight from the generator, under the display's print precision.
TEST(NumberField, FromGeneratedDigits) {
    struct {
        double x;
        const char16_t* text;
    } const cases[] = {
        {1234.5678, u"1234.5678"}, {-0.000012345, u"¯0.000012345"}, {1e10, u"1E10"}, {1e9, u"1000000000"},
        {123456789012.0, u"1.23456789E11"}, {2.0 / 3, u"0.6666666667"}, {1e-7, u"1E¯7"},
    };
    for (const auto& c : cases) {
        int32_t decpt, sign;
        char* end;
        const char* d = dbldigits(c.x, 1, 10, &decpt, &sign, &end);
        NumberLayout l;
        EXPECT_EQ(std::u16string(fmtdigits(d, static_cast<int32_t>(end - d), decpt, sign, 10, 0, 0, &l, u'.', u'¯')),
                  c.text)
            << c.x;
    }
}

TEST(NumberField, OversizedRequestsStayInBuffer) {
    NumberLayout l;
    const char16_t* t = fmtdigits("1", 1, 1, 1, 1000000, 0, 1000000, &l, u'.', u'¯');
    EXPECT_EQ(l.fracwidth, FMT_MAXDEC + 1);
    EXPECT_EQ(std::u16string(t).size(), static_cast<size_t>(l.length));
    t = fmtdigits("1", 1, -2147483647, 0, 10, 0, 0, &l, u'.', u'¯');
    EXPECT_EQ(std::u16string(t), u"1E¯2147483648");
    t = fmtdigits("", 0, 5, 0, 10, 0, 0, &l, u'.', u'¯');
    EXPECT_EQ(std::u16string(t), u"0");
}

TEST(NumberField, Exponent) {
    char16_t buf[16];
    struct {
        int32_t e;
        const char16_t* text;
    } const cases[] = {{0, u"0"}, {7, u"7"}, {-7, u"¯7"}, {308, u"308"}, {-2147483647 - 1, u"¯2147483648"}};
    for (const auto& c : cases) {
        const int32_t n = fmtexponent(buf, c.e, u'¯');
        EXPECT_EQ(std::u16string(buf, static_cast<size_t>(n)), c.text);
    }
}

// ---- binary and decimal floats -------------------------------------------------------

Decimal128 makedec(uint64_t coef, int32_t exp, int neg) {
    Decimal128 d;
    d.w[BID_LOW_128W] = coef;
    d.w[BID_HIGH_128W] = (neg ? uint64_t{1} << 63 : 0) | static_cast<uint64_t>(exp + 6176) << 49;
    return d;
}

Decimal128 dec(const char* text) {
    _IDEC_flags f = 0;
    return bid128_from_string(const_cast<char*>(text), BID_ROUNDING_TO_NEAREST, &f);
}

TEST(DecimalConversion, FromBinaryThroughShortestDigits) {
    struct {
        double x;
        uint64_t coef;
        int32_t exp;
        int neg;
    } const cases[] = {
        {0.1, 1, -1, 0},
        {123.45, 12345, -2, 0},
        {1e300, 1, 300, 0},
        {5e-324, 5, -324, 0},
        {9007199254740992.0, 9007199254740992, 0, 0},
        {-0.0, 0, 0, 1},
        {0.0, 0, 0, 0},
        {-2.5, 25, -1, 1},
        {1.7976931348623157e308, 17976931348623157, 292, 0},
    };
    for (const auto& c : cases) {
        const Decimal128 d = dbltodec(c.x);
        const Decimal128 e = makedec(c.coef, c.exp, c.neg);
        EXPECT_EQ(d.w[0], e.w[0]) << c.x;
        EXPECT_EQ(d.w[1], e.w[1]) << c.x;
    }
}

TEST(DecimalConversion, RoundTripsToTheSameFloat) {
    std::mt19937_64 g(5);
    for (int i = 0; i < 20000; ++i) {
        const double x = frombits(g() & 0xFFEFFFFFFFFFFFFF);
        _IDEC_flags f = 0;
        ASSERT_EQ(bid128_to_binary64(dbltodec(x), BID_ROUNDING_TO_NEAREST, &f), x);
    }
}

TEST(DecimalConversion, NonFiniteStaysNonFinite) {
    EXPECT_TRUE(bid128_isInf(dbltodec(INFINITY)));
    EXPECT_TRUE(bid128_isSigned(dbltodec(-INFINITY)));
    EXPECT_TRUE(bid128_isNaN(dbltodec(NAN)));
}

TEST(DecimalConversion, ANaNRaisesNoFloatingPointFlag) {
    // a stray invalid flag would surface as a DOMAIN ERROR of a later operation
    std::feclearexcept(FE_ALL_EXCEPT);
    (void)dbltodec(NAN);
    (void)dbltodec(-INFINITY);
    EXPECT_EQ(std::fetestexcept(FE_INVALID), 0);
}

struct DecDigitsCase {
    const char* value;
    int32_t n;
    int32_t f;
    const char* digits;
    int32_t p;
    int32_t sign;
};

TEST(DecimalDigits, Table) {
    const DecDigitsCase cases[] = {
        {"1234.5678", 6, 10000, "123457", 4, 0},
        {"1234.5678", 34, 10000, "1234567800000000000000000000000000", 4, 0},
        {"0.0006", 5, 2, "00000", 1, 0},
        {"0.006", 5, 2, "10000", -1, 0},
        {"0.004", 5, 2, "00000", 1, 0},
        {"0.6", 5, 0, "10000", 1, 0},
        {"9.96", 2, 10000, "10", 2, 0},
        {"9.96", 5, 1, "10000", 2, 0},
        {"0.45", 1, 10000, "5", 0, 0},
        {"2.5", 1, 10000, "3", 1, 0},
        {"-2.5", 1, 10000, "3", 1, 1},
        {"0.1", 3, 10000, "100", 0, 0},
        {"1E6111", 3, 10000, "100", 6112, 0},
        {"1234567890123456789012345678901234", 34, 10000, "1234567890123456789012345678901234", 34, 0},
        {"1234567890123456789012345678901234", 33, 10000, "123456789012345678901234567890123", 34, 0},
        {"9999999999999999999999999999999999", 33, 10000, "100000000000000000000000000000000", 35, 0},
        {"12345678901234567890", 20, 10000, "12345678901234567890", 20, 0},
        {"100000000000000000", 3, 10000, "100", 18, 0},
        {"1.5", 5, 2147483647, "15000", 1, 0},
    };
    for (const DecDigitsCase& c : cases) {
        char buf[40];
        std::memset(buf, 'x', sizeof buf);
        int32_t p = -1, sign = -1;
        decdigits(dec(c.value), c.n, c.f, &p, &sign, buf);
        EXPECT_STREQ(buf, c.digits) << c.value << " n " << c.n << " f " << c.f;
        EXPECT_EQ(p, c.p) << c.value << " n " << c.n << " f " << c.f;
        EXPECT_EQ(sign, c.sign) << c.value;
    }
}

// Zero keeps the digit-string convention (zero digits at position 1) whatever
// the exponent it carries.
TEST(DecimalDigits, ZeroIsAtPositionOne) {
    const char* zeros[] = {"0", "0E-20", "0E+300", "-0"};
    for (const char* z : zeros) {
        char buf[40];
        int32_t p = -1, sign = -1;
        decdigits(dec(z), 10, 10000, &p, &sign, buf);
        EXPECT_STREQ(buf, "0000000000") << z;
        EXPECT_EQ(p, 1) << z;
        EXPECT_EQ(sign, z[0] == '-') << z;
    }
}

TEST(DecimalDigits, NonFiniteText) {
    char buf[40];
    int32_t p, sign;
    decdigits(dec("Inf"), 10, 10000, &p, &sign, buf);
    EXPECT_STREQ(buf, "Infinity00");
    EXPECT_EQ(p, 9999);
    decdigits(dec("NaN"), 6, 10000, &p, &sign, buf);
    EXPECT_STREQ(buf, "QNaN00");
    decdigits(dec("SNaN"), 2, 10000, &p, &sign, buf);
    EXPECT_STREQ(buf, "SN");
}

TEST(DecimalDigits, DigitCountClamped) {
    char buf[40];
    int32_t p, sign;
    decdigits(dec("7"), 50, 10000, &p, &sign, buf);
    EXPECT_EQ(std::strlen(buf), 34u);
    decdigits(dec("7"), 0, 10000, &p, &sign, buf);
    EXPECT_STREQ(buf, "7");
}

TEST(DecimalFlags, ReadAndClear) {
    *decstatus() = 0;
    const Decimal128 one = bid128_from_int32(1), zero = bid128_from_int32(0);
    bid128_div(one, zero, BID_ROUNDING_TO_NEAREST, decstatus());
    EXPECT_EQ(decflagsread(), 4u);
    EXPECT_EQ(*decstatus(), 0u);
    bid128_div(one, bid128_from_int32(3), BID_ROUNDING_TO_NEAREST, decstatus());
    EXPECT_EQ(decflagsread(), 0u);   // inexact is no fault
    EXPECT_EQ(*decstatus(), 0u);     // but it is cleared too
    *decstatus() = 0x3F;
    EXPECT_EQ(decflagsread(), 0x0Du);
}

TEST(DecimalFlags, PerThread) {
    *decstatus() = 0;
    uint32_t other = 0;
    std::thread t([&] {
        bid128_div(bid128_from_int32(0), bid128_from_int32(0), BID_ROUNDING_TO_NEAREST, decstatus());
        other = decflagsread();
    });
    t.join();
    EXPECT_EQ(other, 1u);
    EXPECT_EQ(decflagsread(), 0u);
}

}  // namespace
