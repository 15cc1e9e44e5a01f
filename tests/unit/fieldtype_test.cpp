// Typed edit fields under an English (United Kingdom) locale and a few
// others: numbers, currency, dates and times shown and read back, validation,
// the checks of typed keys and of pasted text, and the Value of a field.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "controls/fieldtype.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/decconv.h"
#include "session/daynum.h"
#include "scalarfixture.h"
#include "wsfixture.h"

namespace {

FieldValue real(double x) {
    FieldValue v;
    std::memset(&v, 0, sizeof v);
    v.type = ET_FLOAT;
    std::memcpy(v.value, &x, 8);
    return v;
}

double asreal(const FieldValue& v) {
    double x;
    std::memcpy(&x, v.value, 8);
    return x;
}

void engb() {
    LocaleSettings s;
    fieldlocale_engb(&s);
    fieldlocale_install(&s);
}

// The settings of no locale with English designators and names: "$", a
// 12-hour clock without the hour's leading zero.
void dollars() {
    LocaleSettings s, names;
    fieldlocale_nolocale(&s);
    fieldlocale_engb(&names);
    std::memcpy(s.am, names.am, sizeof s.am);
    std::memcpy(s.pm, names.pm, sizeof s.pm);
    std::memcpy(s.monabbr, names.monabbr, sizeof s.monabbr);
    std::memcpy(s.monname, names.monname, sizeof s.monname);
    std::memcpy(s.dayname, names.dayname, sizeof s.dayname);
    s.hourzero = 0;
    fieldlocale_install(&s);
}

std::u16string shown(int32_t type, int32_t decimals, const FieldValue& v) {
    FieldSpec s{v, 0, decimals, type, 0};
    const char16_t* t = fieldformat(&s);
    return t ? std::u16string(t) : u"<null>";
}

// A zeroed vector of n elements.
W* vector(uint32_t type, UW n) {
    W* v = getarray(type, 1, n);
    pshape(v)[0] = n;
    std::memset(pdata(v), 0, n * 8);
    return v;
}

class FieldTypes : public ScalarWs {
protected:
    void SetUp() override {
        ScalarWs::SetUp();
        engb();
    }
    void TearDown() override {
        engb();
        slotrelease(&reg(5).pocket);
        slotrelease(&reg(6).pocket);
        ScalarWs::TearDown();
    }
    // p held in register r, where the heap finds it and moves it
    static W* held(W* p, int r = 5) {
        slotrelease(&reg(r).pocket);
        reg(r).pocket = A(p);
        return P(reg(r).pocket);
    }
};

// ---- display ---------------------------------------------------------------------------------

struct ShowCase {
    const char* name;
    int32_t type, decimals;
    double value;
    const char16_t* text;
};

class FieldShows : public FieldTypes, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(FieldShows, ValueAsTheFieldShowsIt) {
    const ShowCase& c = GetParam();
    EXPECT_EQ(shown(c.type, c.decimals, real(c.value)), std::u16string(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    EnglishUK, FieldShows,
    ::testing::Values(ShowCase{"NumericTwoDecimalsPads", FT_NUMERIC, 2, 3, u"3.00"},
                      ShowCase{"NumericAllDecimalsTrims", FT_NUMERIC, -1, 3, u"3"},
                      ShowCase{"NumericAllDecimalsKeepsFraction", FT_NUMERIC, -1, 2.5, u"2.5"},
                      ShowCase{"NumericNoDecimalsRounds", FT_NUMERIC, 0, 3.7, u"4"},
                      ShowCase{"NumericNegativeHasAsciiMinus", FT_NUMERIC, -1, -3, u"-3"},
                      ShowCase{"NumericFixedRoundsFraction", FT_NUMERIC, 2, 2.346, u"2.35"},
                      ShowCase{"LongNumericGroupsThousands", FT_LONGNUMERIC, 1, 1234567.5, u"1,234,567.5"},
                      ShowCase{"LongNumericNegativeGroups", FT_LONGNUMERIC, -1, -1234, u"-1,234"},
                      ShowCase{"LongNumericThreeDigitsUngrouped", FT_LONGNUMERIC, 0, 999, u"999"},
                      ShowCase{"LongNumericSixDigits", FT_LONGNUMERIC, 2, -123456, u"-123,456.00"},
                      ShowCase{"LongNumericSevenDigitsNoFraction", FT_LONGNUMERIC, 0, 1000000, u"1,000,000"},
                      ShowCase{"CurrencyAlwaysTwoDigits", FT_CURRENCY, -1, 1234.5, u"\u00A31234.50"},
                      ShowCase{"CurrencyNegativePattern", FT_CURRENCY, 5, -0.5, u"-\u00A30.50"},
                      ShowCase{"DateDayZero", FT_DATE, 0, 0, u"31/12/1899"},
                      ShowCase{"DateDayOne", FT_DATE, 0, 1, u"01/01/1900"},
                      ShowCase{"DateLeapDay", FT_DATE, 0, 36584, u"29/02/2000"},
                      ShowCase{"DateFractionTruncated", FT_DATE, 0, 1.9, u"01/01/1900"},
                      ShowCase{"DateFirstShownDay", FT_DATE, 0, -DAYBASE, u"01/03/1600"},
                      ShowCase{"DateBefore1600CannotShow", FT_DATE, 0, -DAYBASE - 1, u"<null>"},
                      ShowCase{"LongDateNamesTheMonth", FT_LONGDATE, 0, 1, u"01 January 1900"},
                      ShowCase{"TimeHalfPastMidnight", FT_TIME, 0, 1800, u"00:30:00 AM"},
                      ShowCase{"TimeNoon", FT_TIME, 0, 45000, u"12:30:00 PM"},
                      ShowCase{"TimeTwentyFourHourClock", FT_TIME, 0, 50400 + 61, u"14:01:01 PM"},
                      ShowCase{"PlainTextHasNoFormatter", FT_CHAR, 0, 1, u""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FieldTypes, OtherLocaleCurrencyPatternsAndTwelveHourClock) {
    dollars();
    EXPECT_EQ(shown(FT_CURRENCY, 0, real(-0.5)), u"-$0.50");
    EXPECT_EQ(shown(FT_CURRENCY, 0, real(1234.5)), u"$1234.50");
    EXPECT_EQ(shown(FT_TIME, 0, real(1800)), u"0:30:00 AM");
    EXPECT_EQ(shown(FT_TIME, 0, real(50400)), u"2:00:00 PM");
    EXPECT_EQ(shown(FT_TIME, 0, real(45000)), u"12:30:00 PM");
    // the long date of no locale quotes its blanks; the short form's year has two digits
    EXPECT_EQ(shown(FT_LONGDATE, 0, real(1)), u"Monday 01 Jan 1900");
    EXPECT_EQ(shown(FT_DATE, 0, real(36584)), u"29/02/00");
    FieldSpec s{real(1), 1, 0, FT_LONGDATE, 0};
    EXPECT_EQ(std::u16string(fieldformat(&s)), u"01/01/00");

    LocaleSettings l = *fieldlocale();
    std::memcpy(l.longdate, u"ddddd", sizeof u"ddddd");
    l.negcurr = 14;
    l.poscurr = 3;
    fieldlocale_install(&l);
    EXPECT_EQ(shown(FT_LONGDATE, 0, real(1)), u"<null>");
    EXPECT_EQ(shown(FT_CURRENCY, 0, real(-2)), u"($ 2.00)");
    EXPECT_EQ(shown(FT_CURRENCY, 0, real(2)), u"2.00 $");
}

TEST_F(FieldTypes, DecimalValuesShowAsFloatsDo) {
    auto dec = [](double x) {
        FieldValue v{};
        v.type = ET_DECF_BID;
        Decimal128 d = dbltodec(x);
        std::memcpy(v.value, &d, sizeof d);
        return v;
    };
    EXPECT_EQ(shown(FT_CURRENCY, 0, dec(-0.5)), u"-\u00A30.50");
    EXPECT_EQ(shown(FT_CURRENCY, 0, dec(12)), u"\u00A312.00");
    EXPECT_EQ(shown(FT_LONGNUMERIC, 1, dec(1234567.5)), u"1,234,567.5");
    EXPECT_EQ(shown(FT_DATE, 0, dec(1)), u"01/01/1900");
    EXPECT_EQ(shown(FT_TIME, 0, dec(1800)), u"00:30:00 AM");
    // a negative zero is no negative amount
    EXPECT_EQ(shown(FT_CURRENCY, 0, real(-0.0)), u"\u00A30.00");
}

// ---- parsing and validation ------------------------------------------------------------------

struct ParseCase {
    const char* name;
    int32_t type, decimals;
    const char16_t* text;
    int ok;
    double value;
};

class FieldParses : public FieldTypes, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(FieldParses, TextReadBack) {
    const ParseCase& c = GetParam();
    FieldSpec s{real(-99), 0, c.decimals, c.type, 0};
    ASSERT_EQ(fieldvalidate(c.text, 0, &s), c.ok);
    if (c.ok) {
        EXPECT_EQ(s.value.type, ET_FLOAT);
        EXPECT_DOUBLE_EQ(asreal(s.value), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EnglishUK, FieldParses,
    ::testing::Values(ParseCase{"NumericFraction", FT_NUMERIC, 2, u"3.25", 1, 3.25},
                      ParseCase{"NumericMinus", FT_NUMERIC, 2, u"-3", 1, -3},
                      ParseCase{"NumericHighMinus", FT_NUMERIC, 2, u"\u00AF3", 1, -3},
                      ParseCase{"NumericSignOnlyFirst", FT_NUMERIC, 2, u"3-", 0, 0},
                      ParseCase{"NumericLetter", FT_NUMERIC, 2, u"12a", 0, 0},
                      ParseCase{"NumericNoDecimalsRefusesPoint", FT_NUMERIC, 0, u"3.5", 0, 0},
                      ParseCase{"NumericNoDecimalsWholeNumber", FT_NUMERIC, 0, u"35", 1, 35},
                      ParseCase{"NumericTwoPoints", FT_NUMERIC, -1, u"1.2.3", 0, 0},
                      ParseCase{"NumericTwoNumbers", FT_NUMERIC, -1, u"1 2", 0, 0},
                      ParseCase{"LongNumericGrouped", FT_LONGNUMERIC, 1, u"1,234,567.5", 1, 1234567.5},
                      ParseCase{"LongNumericGroupAfterPoint", FT_LONGNUMERIC, -1, u"1.2,3", 0, 0},
                      ParseCase{"LongNumericBracketsNegate", FT_LONGNUMERIC, -1, u"(12)", 1, -12},
                      ParseCase{"LongNumericTrailingSign", FT_LONGNUMERIC, -1, u"12-", 1, -12},
                      ParseCase{"LongNumericDigitsAfterTheEnd", FT_LONGNUMERIC, -1, u"12-3", 0, 0},
                      ParseCase{"LongNumericCloseWithoutDigits", FT_LONGNUMERIC, -1, u"()", 0, 0},
                      ParseCase{"CurrencySymbolFirst", FT_CURRENCY, -1, u"\u00A31,234.50", 1, 1234.5},
                      ParseCase{"CurrencyNegative", FT_CURRENCY, -1, u"-\u00A30.50", 1, -0.5},
                      ParseCase{"CurrencyBracketed", FT_CURRENCY, -1, u"(\u00A35.00)", 1, -5},
                      ParseCase{"CurrencySymbolAfter", FT_CURRENCY, -1, u"5\u00A3", 1, 5},
                      ParseCase{"CurrencyOtherLetter", FT_CURRENCY, -1, u"\u00A35x", 0, 0},
                      ParseCase{"DateDayZero", FT_DATE, 0, u"31/12/1899", 1, 0},
                      ParseCase{"DateDayOne", FT_DATE, 0, u"1/1/1900", 1, 1},
                      ParseCase{"DateNoThirtiethOfFebruary", FT_DATE, 0, u"30/2/2024", 0, 0},
                      ParseCase{"DateLeapDay", FT_DATE, 0, u"29/2/2000", 1, 36584},
                      ParseCase{"DateNoLeapDayIn1900", FT_DATE, 0, u"29/2/1900", 0, 0},
                      ParseCase{"DateMonthByShortName", FT_DATE, 0, u"1/jan/1900", 1, 1},
                      ParseCase{"DateMonthByFullName", FT_DATE, 0, u"1/JANUARY/1900", 1, 1},
                      ParseCase{"DateUnknownMonthName", FT_DATE, 0, u"1/Foo/1900", 0, 0},
                      ParseCase{"DateMonthThirteen", FT_DATE, 0, u"1/13/1900", 0, 0},
                      ParseCase{"DateWithoutYear", FT_DATE, 0, u"1/1", 0, 0},
                      ParseCase{"DateOtherSeparators", FT_DATE, 0, u"1-1 1900", 1, 1},
                      ParseCase{"DateYearWithLeadingZerosNotExpanded", FT_DATE, 0, u"1/1/0099", 0, 0},
                      ParseCase{"DateLetterInDay", FT_DATE, 0, u"1x/1/1900", 0, 0},
                      ParseCase{"LongDateReadsTheShortForm", FT_LONGDATE, 0, u"01/01/1900", 1, 1},
                      ParseCase{"TimeWithSeconds", FT_TIME, 0, u"12:30:00", 1, 45000},
                      ParseCase{"TimeWithoutSeconds", FT_TIME, 0, u"12:30", 0, 0},
                      ParseCase{"TimeTwelveStaysUnderAM", FT_TIME, 0, u"12:30:00 AM", 1, 45000},
                      ParseCase{"TimeAfternoon", FT_TIME, 0, u"1:30:00 PM", 1, 48600},
                      ParseCase{"TimeDesignatorAnyCase", FT_TIME, 0, u"1:30:00 pm", 1, 48600},
                      ParseCase{"TimeHourTwentyFour", FT_TIME, 0, u"24:00:00", 0, 0},
                      ParseCase{"TimeMinuteSixty", FT_TIME, 0, u"12:60:00", 0, 0},
                      ParseCase{"TimeOtherDesignator", FT_TIME, 0, u"12:30:00 XM", 0, 0},
                      ParseCase{"TimeFourNumbers", FT_TIME, 0, u"1:2:3:4", 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FieldTypes, NumbersReadAsDecimalsUnderDecimalFloats) {
    setfr(1287);
    struct {
        int32_t type;
        const char16_t* text;
        double value;
    } cases[] = {{FT_LONGNUMERIC, u"1,234.5", 1234.5}, {FT_LONGNUMERIC, u"(12)", -12},
                 {FT_NUMERIC, u"-0.1", -0.1},           {FT_CURRENCY, u"-\u00A30.50", -0.5}};
    for (auto& c : cases) {
        FieldSpec s{real(0), 0, -1, c.type, 0};
        ASSERT_EQ(fieldvalidate(c.text, 0, &s), 1);
        ASSERT_EQ(s.value.type, ET_DECF_BID);
        Decimal128 d;
        std::memcpy(&d, s.value.value, sizeof d);
        _IDEC_flags f = 0;
        EXPECT_EQ(bid128_to_binary64(d, BID_ROUNDING_TO_NEAREST, &f), c.value);
    }
    // dates and times stay day and second counts
    FieldSpec s{real(0), 0, -1, FT_DATE, 0};
    ASSERT_EQ(fieldvalidate(u"1/1/1900", 0, &s), 1);
    EXPECT_EQ(s.value.type, ET_FLOAT);
    setfr(645);
}

TEST_F(FieldTypes, TwoDigitYearFallsInTheYearWindow) {
    FieldSpec two{real(0), 0, 0, FT_DATE, 0}, four{real(0), 0, 0, FT_DATE, 0};
    ASSERT_EQ(fieldvalidate(u"31/12/99", 0, &two), 1);
    ASSERT_EQ(fieldvalidate(u"31/12/1999", 0, &four), 1);
    EXPECT_EQ(asreal(two.value), asreal(four.value));
    ASSERT_EQ(fieldvalidate(u"1/1/24", 0, &two), 1);
    ASSERT_EQ(fieldvalidate(u"1/1/2024", 0, &four), 1);
    EXPECT_EQ(asreal(two.value), asreal(four.value));
}

TEST_F(FieldTypes, EmptyAndComplexFieldsValidate) {
    FieldSpec s{real(7), 0, 2, FT_NUMERIC, 0};
    EXPECT_EQ(fieldvalidate(u"", 0, &s), 0);
    EXPECT_EQ(asreal(s.value), 7);
    s.validifempty = 1;
    EXPECT_EQ(fieldvalidate(u"", 0, &s), 2);
    EXPECT_EQ(asreal(s.value), 0);
    // a complex value's text cannot be read back: the stored value stands
    s.value = real(7);
    EXPECT_EQ(fieldvalidate(u"1J2", 1, &s), 3);
    EXPECT_EQ(asreal(s.value), 7);
    // a refused text leaves the value as it was
    EXPECT_EQ(fieldvalidate(u"30/2/2024", 0, &(s = FieldSpec{real(5), 0, 0, FT_DATE, 0})), 0);
    EXPECT_EQ(asreal(s.value), 5);
}

TEST_F(FieldTypes, ShownValuesReadBack) {
    struct {
        int32_t type, decimals;
        double value;
    } cases[] = {{FT_NUMERIC, 2, -3.25},       {FT_LONGNUMERIC, 1, 1234567.5}, {FT_CURRENCY, 2, -1234.5},
                 {FT_DATE, 0, 45000},          {FT_LONGDATE, 0, 36584},        {FT_TIME, 0, 86399},
                 {FT_LONGNUMERIC, -1, -0.125}, {FT_DATE, 0, -DAYBASE}};
    for (auto& c : cases) {
        FieldSpec s{real(c.value), 1, c.decimals, c.type, 0};
        std::u16string t = fieldformat(&s);
        FieldSpec r{real(0), 0, c.decimals, c.type, 0};
        ASSERT_EQ(fieldvalidate(t.c_str(), 0, &r), 1) << c.type << " " << c.value;
        EXPECT_EQ(asreal(r.value), c.value) << c.type;
    }
}

// ---- keys and pastes -------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    int32_t type, decimals;
    const char16_t* text;
    int32_t pos;
    char16_t ch;
    int ok;
};

class FieldKeys : public FieldTypes, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FieldKeys, TypedCharacterChecked) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(fieldcheckkey(0, c.type, c.decimals, c.text, c.pos, 0, c.ch), c.ok);
}

INSTANTIATE_TEST_SUITE_P(
    EnglishUK, FieldKeys,
    ::testing::Values(KeyCase{"NumericLetter", FT_NUMERIC, 2, u"12", 2, u'a', 0},
                      KeyCase{"NumericDigit", FT_NUMERIC, 2, u"12", 2, u'5', 1},
                      KeyCase{"NumericBackspace", FT_NUMERIC, 2, u"12", 2, 8, 1},
                      KeyCase{"NumericPointWithoutDecimals", FT_NUMERIC, 0, u"12", 2, u'.', 0},
                      KeyCase{"NumericPoint", FT_NUMERIC, 2, u"12", 2, u'.', 1},
                      KeyCase{"NumericPointLeavingTooManyDecimals", FT_NUMERIC, 2, u"123", 0, u'.', 0},
                      KeyCase{"NumericSecondPoint", FT_NUMERIC, 2, u"1.2", 3, u'.', 0},
                      KeyCase{"NumericFractionFull", FT_NUMERIC, 2, u"1.25", 4, u'7', 0},
                      KeyCase{"NumericDigitBeforeFullFraction", FT_NUMERIC, 2, u"1.25", 1, u'7', 1},
                      KeyCase{"NumericDigitBeforeSign", FT_NUMERIC, 2, u"-1", 0, u'7', 0},
                      KeyCase{"NumericSignFirst", FT_NUMERIC, 2, u"12", 0, u'-', 1},
                      KeyCase{"NumericHighMinusFirst", FT_NUMERIC, 2, u"12", 0, u'\u00AF', 1},
                      KeyCase{"NumericSignInside", FT_NUMERIC, 2, u"12", 1, u'-', 0},
                      KeyCase{"NumericSecondSign", FT_NUMERIC, 2, u"-12", 0, u'+', 0},
                      KeyCase{"NumericNoGrouping", FT_NUMERIC, 2, u"12", 2, u',', 0},
                      KeyCase{"LongNumericGrouping", FT_LONGNUMERIC, 2, u"12", 2, u',', 1},
                      KeyCase{"DateSeparator", FT_DATE, 0, u"31/12", 5, u'/', 1},
                      KeyCase{"DateThirdSeparator", FT_DATE, 0, u"31/12/1999", 10, u'/', 0},
                      KeyCase{"DateDayThirtyTwo", FT_DATE, 0, u"3", 1, u'2', 0},
                      KeyCase{"DateDayThirtyOne", FT_DATE, 0, u"3", 1, u'1', 1},
                      KeyCase{"DateLeadingZero", FT_DATE, 0, u"", 0, u'0', 1},
                      KeyCase{"DateDayZeroZero", FT_DATE, 0, u"0", 1, u'0', 0},
                      KeyCase{"DateMonthThirteen", FT_DATE, 0, u"31/1", 4, u'3', 0},
                      KeyCase{"DateMonthTwelve", FT_DATE, 0, u"31/1", 4, u'2', 1},
                      KeyCase{"DateMonthLetter", FT_DATE, 0, u"31/", 3, u'J', 1},
                      KeyCase{"DateMonthNameGoesOn", FT_DATE, 0, u"31/J", 4, u'u', 1},
                      KeyCase{"DateNoSuchMonthName", FT_DATE, 0, u"31/J", 4, u'x', 0},
                      KeyCase{"DateLetterInDay", FT_DATE, 0, u"", 0, u'J', 0},
                      KeyCase{"DateYearDigit", FT_DATE, 0, u"31/12/199", 9, u'9', 1},
                      KeyCase{"DateYearFull", FT_DATE, 0, u"31/12/1999", 10, u'9', 0},
                      KeyCase{"DateBlankAtEnd", FT_DATE, 0, u"31", 2, u' ', 1},
                      KeyCase{"DateBlankInside", FT_DATE, 0, u"31", 1, u' ', 0},
                      KeyCase{"DateOtherCharacter", FT_DATE, 0, u"31", 2, u'*', 0},
                      KeyCase{"TimeHourTwentyFour", FT_TIME, 0, u"2", 1, u'4', 0},
                      KeyCase{"TimeHourTwentyThree", FT_TIME, 0, u"2", 1, u'3', 1},
                      KeyCase{"TimeMinuteSixty", FT_TIME, 0, u"12:6", 4, u'0', 0},
                      KeyCase{"TimeMinuteFiftyNine", FT_TIME, 0, u"12:5", 4, u'9', 1},
                      KeyCase{"TimeThirdSeparator", FT_TIME, 0, u"12:30:00", 8, u':', 0},
                      KeyCase{"TimeDesignatorStart", FT_TIME, 0, u"12:30:00 ", 9, u'p', 1},
                      KeyCase{"TimeDesignatorGoesOn", FT_TIME, 0, u"12:30:00 P", 10, u'M', 1},
                      KeyCase{"TimeNoSuchDesignator", FT_TIME, 0, u"12:30:00 ", 9, u'X', 0},
                      KeyCase{"CurrencySymbolFirst", FT_CURRENCY, -1, u"", 0, u'\u00A3', 1},
                      KeyCase{"CurrencySecondSymbol", FT_CURRENCY, -1, u"\u00A312", 3, u'\u00A3', 0},
                      KeyCase{"CurrencyPoint", FT_CURRENCY, -1, u"\u00A312", 3, u'.', 1},
                      KeyCase{"CurrencyPointBeforeDigits", FT_CURRENCY, -1, u"\u00A3", 1, u'.', 0},
                      KeyCase{"CurrencyFractionDigit", FT_CURRENCY, -1, u"\u00A312.5", 5, u'0', 1},
                      KeyCase{"CurrencyFractionFull", FT_CURRENCY, -1, u"\u00A312.50", 6, u'1', 0},
                      KeyCase{"CurrencyDigitBeforeSymbol", FT_CURRENCY, -1, u"\u00A312", 0, u'1', 0},
                      KeyCase{"CurrencySignFirst", FT_CURRENCY, -1, u"\u00A312", 0, u'-', 1},
                      KeyCase{"CurrencySignBetweenDigits", FT_CURRENCY, -1, u"\u00A312", 2, u'-', 0},
                      KeyCase{"CurrencyOpenFirst", FT_CURRENCY, -1, u"\u00A312", 0, u'(', 1},
                      KeyCase{"CurrencyOpenInside", FT_CURRENCY, -1, u"\u00A312", 1, u'(', 0},
                      KeyCase{"CurrencyCloseAtEnd", FT_CURRENCY, -1, u"(\u00A312", 4, u')', 1},
                      KeyCase{"CurrencyLetter", FT_CURRENCY, -1, u"\u00A312", 3, u'k', 0},
                      KeyCase{"PlainTextTakesAnything", FT_NONE, 0, u"12", 1, u'k', 1},
                      KeyCase{"CharTakesAnything", FT_CHAR, 0, u"12", 1, u'k', 1}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FieldTypes, KeypadKeysAndComplexValues) {
    // the keypad's minus and divide give their character, whatever the character was
    EXPECT_EQ(fieldcheckkey(0, FT_NUMERIC, 2, u"12", 0, 0x6D, u'a'), 1);
    EXPECT_EQ(fieldcheckkey(0, FT_NUMERIC, 2, u"12", 2, 0x6D, u'5'), 0);
    EXPECT_EQ(fieldcheckkey(0, FT_DATE, 0, u"31", 2, 0x6F, u'x'), 1);
    // a field showing a complex value takes no key at all
    for (int32_t t : {FT_NONE, FT_NUMERIC, FT_DATE, FT_TIME, FT_CHAR})
        for (char16_t c : {u'1', u'.', char16_t(8), u'a'}) EXPECT_EQ(fieldcheckkey(1, t, 2, u"1J2", 3, 0, c), 0) << t;
}

TEST_F(FieldTypes, PastedTextCheckedCharacterByCharacter) {
    struct {
        int32_t type;
        const char16_t *text, *paste;
        int32_t pos;
        int ok;
    } cases[] = {
        {FT_NUMERIC, u"", u"12a", 0, 0},          {FT_NUMERIC, u"", u"12\r\n", 0, 0},
        {FT_NUMERIC, u"", u"12.5", 0, 1},         {FT_NUMERIC, u"1", u"2.55", 1, 0},
        {FT_NUMERIC, u"5", u"-1", 0, 1},          {FT_DATE, u"", u"31/12/1999", 0, 1},
        {FT_DATE, u"", u"31/12/1999/", 0, 0},     {FT_TIME, u"", u"12:30:00 PM", 0, 1},
        {FT_NONE, u"", u"anything\r\n", 0, 0},    {FT_CHAR, u"x", u"anything", 1, 1},
    };
    for (auto& c : cases) {
        int64_t n = std::u16string(c.paste).size();
        EXPECT_EQ(fieldcheckpastetext(0, c.type, 1, c.text, c.pos, c.paste, n), c.ok)
            << std::string(c.paste, c.paste + n);
    }
    // a multi-line text never passes; without a type anything else does
    EXPECT_EQ(fieldcheckinsert(0, FT_NONE, 0, u"", 0, u"a\rb", 3), 1);
    EXPECT_EQ(fieldcheckinsert(1, FT_NUMERIC, 2, u"", 0, u"1", 1), 0);
    // the result may not reach 1025 characters
    std::u16string digits(1000, u'1');
    EXPECT_EQ(fieldcheckinsert(0, FT_NUMERIC, 0, digits.c_str(), 1000, u"123456789012345678901234", 24), 1);
    EXPECT_EQ(fieldcheckinsert(0, FT_NUMERIC, 0, digits.c_str(), 1000, u"1234567890123456789012345", 25), 0);
    // a caret outside the text refuses
    EXPECT_EQ(fieldcheckinsert(0, FT_NUMERIC, 0, u"12", 3, u"1", 1), 0);
}

TEST(FieldClipboard, TextEndsAtItsZeroOrItsBlock) {
    const char16_t block[] = {u'1', u'2', u'3', u'4', 0, u'9'};
    EXPECT_EQ(fieldcliplength(block, 12), 4);
    EXPECT_EQ(fieldcliplength(block, 8), 4);   // no zero inside the block
    EXPECT_EQ(fieldcliplength(block, 7), 3);   // a half character at the end is no character
    EXPECT_EQ(fieldcliplength(block, 0), 0);
}

// ---- the Value of a field --------------------------------------------------------------------

struct GivenCase {
    const char* name;
    W* (*make)();
    uint32_t error;
    double value;
};

class ValueGiven : public FieldTypes, public ::testing::WithParamInterface<GivenCase> {};

TEST_P(ValueGiven, ToANumberField) {
    const GivenCase& c = GetParam();
    FieldValue v{};
    held(c.make());
    ASSERT_EQ(apl_catch([&] { fieldvalue_spec(P(reg(5).pocket), &v); }), c.error);
    if (!c.error) {
        EXPECT_EQ(v.type, ET_FLOAT);
        EXPECT_EQ(asreal(v), c.value);
    }
}

// the type is checked before the count: a character vector is no number
INSTANTIATE_TEST_SUITE_P(
    Values, ValueGiven,
    ::testing::Values(GivenCase{"Scalar", [] { return mkint(3); }, 0, 3},
                      GivenCase{"OneElementVector",
                                [] {
                                    W* v = vector(ET_FLOAT, 1);
                                    static_cast<double*>(pdata(v))[0] = 2.5;
                                    return v;
                                },
                                0, 2.5},
                      GivenCase{"Characters", [] { return mkwstr(u"12"); }, ERR_DOMAIN, 0},
                      GivenCase{"TwoNumbers", [] { return vector(ET_INT32, 2); }, ERR_LENGTH, 0},
                      GivenCase{"Empty", [] { return vector(ET_BOOL, 0); }, ERR_LENGTH, 0},
                      GivenCase{"EightByteInteger",
                                [] {
                                    W* v = getarray(ET_INT64, 0, 1);
                                    static_cast<int64_t*>(pdata(v))[0] = int64_t(1) << 40;
                                    return v;
                                },
                                ERR_DOMAIN, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FieldTypes, ValueOfAnUntypedField) {
    held(mkwstr(u" 42 "));
    W* v = held(fieldtextvalue(P(reg(5).pocket)), 6);
    EXPECT_EQ(prank(v), 0u);
    EXPECT_TRUE(typeinfo[ptype(v)].flags & TF_NUMERIC);
    EXPECT_EQ(pock_realat(v, 0, 0), 42);
    for (const char16_t* s : {u"42 43", u"abc", u"", u"4x"}) {
        held(mkwstr(s));
        W* same = held(fieldtextvalue(P(reg(5).pocket)), 6);
        EXPECT_EQ(same, P(reg(5).pocket)) << std::string(s, s + std::u16string(s).size());
    }
    held(mkwstr(u"\u00AF2.5"));
    EXPECT_EQ(pock_realat(held(fieldtextvalue(P(reg(5).pocket)), 6), 0, 0), -2.5);
}

}  // namespace
