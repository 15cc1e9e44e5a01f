// Dates of the Calendar and DateTimePicker: day numbers to and from the
// controls' date records, SelDate's checks as ⎕WC and ⎕WS meet them, and the
// check of a grid's DateTime cell value.
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "controls/calendar.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "memory/collect.h"

namespace {

struct DayCase {
    const char* name;
    int32_t idn;
    uint16_t year, month, day, weekday;
};

class IdnDates : public ::testing::TestWithParam<DayCase> {};

TEST_P(IdnDates, GiveTheirDateAndWeekdayAndComeBack) {
    const DayCase& c = GetParam();
    CtlDate d = idntosystemtime(c.idn);
    EXPECT_EQ(d.year, c.year);
    EXPECT_EQ(d.month, c.month);
    EXPECT_EQ(d.day, c.day);
    EXPECT_EQ(d.weekday, c.weekday);
    // the control is told a date at 8 o'clock
    EXPECT_EQ(d.hour, 8);
    EXPECT_EQ(d.minute + d.second + d.ms, 0);
    EXPECT_EQ(systemtimetoidn(d), c.idn);
}

INSTANTIATE_TEST_SUITE_P(
    Days, IdnDates,
    ::testing::Values(DayCase{"MondayFirstJanuary1900", 1, 1900, 1, 1, 1},
                      DayCase{"SundayLastDayOf1899", 0, 1899, 12, 31, 0},
                      DayCase{"SaturdayFirstJanuary2000", 36525, 2000, 1, 1, 6},
                      DayCase{"LeapDay2000", 36584, 2000, 2, 29, 2},
                      DayCase{"FirstDayTheControlsTake", -109206, 1601, 1, 1, 1},
                      DayCase{"FirstMarch1600", -109512, 1600, 3, 1, 3},
                      DayCase{"LastDayOf9999", 2958464, 9999, 12, 31, 5}),
    [](const ::testing::TestParamInfo<DayCase>& i) { return std::string(i.param.name); });

TEST(IdnDatesRange, EveryDayFrom1601ComesBackAsItWent) {
    for (int32_t idn = -109206; idn < 80000; idn += 13) {
        CtlDate d = idntosystemtime(idn);
        ASSERT_EQ(systemtimetoidn(d), idn) << "day " << idn;
        // the weekday runs on from Monday 1 January 1900
        ASSERT_EQ(d.weekday, ((idn % 7) + 7) % 7) << "day " << idn;
    }
}

TEST(IdnDatesRange, BeforeMarch1600TheDateIsEmpty) {
    CtlDate d = idntosystemtime(-109513);
    EXPECT_EQ(d.year + d.month + d.day + d.weekday, 0);
    EXPECT_EQ(d.hour, 8);
}

TEST(IdnDatesRange, TheRecordCarriesTheTimeOfDay) {
    CtlDate d{2000, 1, 6, 1, 23, 59, 60, 999};
    int32_t rec[4];
    systemtimetorecord(d, rec);
    EXPECT_EQ(rec[0], 36525);
    EXPECT_EQ(rec[1], 23);
    EXPECT_EQ(rec[2], 59);
    EXPECT_EQ(rec[3], 60);
}

// ---- SelDate ---------------------------------------------------------------------------------

struct SelCase {
    const char* name;
    int style;
    int32_t first, last;
    uint32_t error;
};

class SelDateCheck : public ::testing::TestWithParam<SelCase> {};

TEST_P(SelDateCheck, RefusesWhatTheCalendarCannotShow) {
    const SelCase& c = GetParam();
    EXPECT_EQ(apl_catch([&] { calendarchecksel(c.style, c.first, c.last); }), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, SelDateCheck,
    ::testing::Values(SelCase{"SingleTakesNoRange", ST_SINGLE, 10, 20, ERR_DOMAIN},
                      SelCase{"SingleTakesOneDayTwice", ST_SINGLE, 10, 10, 0},
                      SelCase{"SingleTakesOneDay", ST_SINGLE, 10, IDN_NONE, 0},
                      SelCase{"MultiTakesARange", ST_MULTI, 10, 20, 0},
                      SelCase{"FirstJanuary1601", ST_MULTI, -109206, IDN_NONE, 0},
                      SelCase{"TheDayBefore", ST_MULTI, -109207, IDN_NONE, ERR_DOMAIN},
                      SelCase{"ALastDayTooEarly", ST_MULTI, 10, -109207, ERR_DOMAIN},
                      SelCase{"NothingGiven", ST_SINGLE, IDN_NONE, IDN_NONE, 0}),
    [](const ::testing::TestParamInfo<SelCase>& i) { return std::string(i.param.name); });

class CalendarSelDate : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        plainclasses({u"Form", u"Calendar", u"DateTimePicker"});
    }
};

TEST_F(CalendarSelDate, IsKeptAndReadBack) {
    run(U"'F.C'⎕WC'Calendar'('Style' 'Multi')('SelDate' 10 20)");
    EXPECT_TRUE(truth(U"(10 20)≡F.C.SelDate"));
    // one day reads as a range of one
    run(U"F.C.SelDate←36525");
    EXPECT_TRUE(truth(U"36525 36525≡F.C.SelDate"));
    run(U"'F.D'⎕WC'Calendar'");
    EXPECT_TRUE(truth(U"⍬≡F.D.SelDate"));
}

TEST_F(CalendarSelDate, ARangeOnASingleCalendarIsRefusedWhicheverComesFirst) {
    EXPECT_EQ(runquiet(U"'F.C'⎕WC'Calendar'('Style' 'Single')('SelDate' 10 20)"), ERR_DOMAIN);
    EXPECT_EQ(runquiet(U"'F.C'⎕WC'Calendar'('SelDate' 10 20)('Style' 'Single')"), ERR_DOMAIN);
    // Single is the default
    EXPECT_EQ(runquiet(U"'F.C'⎕WC'Calendar'('SelDate' 10 20)"), ERR_DOMAIN);
    EXPECT_TRUE(truth(U"0=≢⎕WN'F'"));
    // a range given with Multi is kept
    run(U"'F.C'⎕WC'Calendar'('SelDate' 10 20)('Style' 'Multi')");
    EXPECT_TRUE(truth(U"(10 20)≡F.C.SelDate"));
}

TEST_F(CalendarSelDate, ASetOfAnExistingCalendarMeetsItsOwnStyle) {
    run(U"'F.C'⎕WC'Calendar'");
    EXPECT_EQ(runquiet(U"F.C.SelDate←10 20"), ERR_DOMAIN);
    run(U"F.C.SelDate←¯109206");
    EXPECT_EQ(runquiet(U"F.C.SelDate←¯109207"), ERR_DOMAIN);
    // the refused values left the selection as it was
    EXPECT_TRUE(truth(U"¯109206 ¯109206≡F.C.SelDate"));
    run(U"'F.M'⎕WC'Calendar'('Style' 'Multi')");
    run(U"F.M.SelDate←10 20");
    EXPECT_EQ(runquiet(U"F.M.SelDate←1 2 3"), ERR_LENGTH);
    EXPECT_EQ(runquiet(U"F.M.SelDate←'ab'"), ERR_DOMAIN);
    EXPECT_TRUE(truth(U"(10 20)≡F.M.SelDate"));
}

TEST_F(CalendarSelDate, ADateTimePickerKeepsItsDateTimeUnderTheCellsRules) {
    run(U"'F.D'⎕WC'DateTimePicker' ('DateTime' 36525 13 45 60)");
    EXPECT_TRUE(truth(U"36525 13 45 60≡F.D.DateTime"));
    run(U"F.D.DateTime←36526");
    EXPECT_TRUE(truth(U"36526 0 0 0≡F.D.DateTime"));
    EXPECT_EQ(runquiet(U"F.D.DateTime←36526 1 2 3 4"), ERR_LENGTH);
    EXPECT_EQ(runquiet(U"F.D.DateTime←36526 25"), ERR_DOMAIN);
    EXPECT_TRUE(truth(U"36526 0 0 0≡F.D.DateTime"));
    // no date, and none given
    run(U"F.D.DateTime←⍬");
    EXPECT_TRUE(truth(U"⍬≡F.D.DateTime"));
    run(U"'F.E'⎕WC'DateTimePicker'");
    EXPECT_TRUE(truth(U"⍬≡F.E.DateTime"));
}

TEST_F(CalendarSelDate, TheSettingsOfTheMonthsShownAreKeptAndChecked) {
    run(U"'F.C'⎕WC'Calendar' ('MinDate' 36525) ('MaxDate' 36600) ('Today' 36530) ('FirstDay' 6) ('MaxSelCount' 14)");
    EXPECT_TRUE(truth(U"(36525 36600 36530 6 14)≡F.C.(MinDate MaxDate Today FirstDay MaxSelCount)"));
    EXPECT_TRUE(truth(U"⍬≡F.C.MonthDelta"));
    run(U"F.C.MonthDelta←3");
    run(U"F.C.MinDate←⍬");
    EXPECT_TRUE(truth(U"(3 ⍬)≡F.C.(MonthDelta MinDate)"));
    const char32_t* refused[] = {U"F.C.FirstDay←7", U"F.C.MaxSelCount←0", U"F.C.MonthDelta←¯1", U"F.C.Today←¯109207",
                                 U"F.C.MaxDate←'x'"};
    for (size_t i = 0; i < std::size(refused); i++) EXPECT_EQ(runquiet(refused[i]), ERR_DOMAIN) << "case " << i;
    EXPECT_EQ(runquiet(U"F.C.Today←1 2"), ERR_LENGTH);
    EXPECT_TRUE(truth(U"(36600 36530 6 14 3)≡F.C.(MaxDate Today FirstDay MaxSelCount MonthDelta)"));
}

TEST_F(CalendarSelDate, CalendarColsAreSixColoursReadBackAsGiven) {
    run(U"'F.C'⎕WC'Calendar' ('CalendarCols' ((255 0 0) ¯6 0 (0 0 255) ¯9 (1 2 3)))");
    EXPECT_TRUE(truth(U"((255 0 0) ¯6 0 (0 0 255) ¯9 (1 2 3))≡F.C.CalendarCols"));
    // none given: all the defaults
    run(U"'F.D'⎕WC'Calendar'");
    EXPECT_TRUE(truth(U"(6⍴0)≡F.D.CalendarCols"));
    run(U"F.D.CalendarCols←¯1 ¯2 ¯3 ¯4 ¯5 ¯6");
    EXPECT_TRUE(truth(U"¯1 ¯2 ¯3 ¯4 ¯5 ¯6≡F.D.CalendarCols"));
    EXPECT_EQ(runquiet(U"F.D.CalendarCols←0 0 0"), ERR_LENGTH);
    EXPECT_EQ(runquiet(U"F.D.CalendarCols←2 3⍴0"), ERR_RANK);
    EXPECT_EQ(runquiet(U"F.D.CalendarCols←0 0 0 0 0 (256 0 0)"), ERR_DOMAIN);
    EXPECT_TRUE(truth(U"¯1 ¯2 ¯3 ¯4 ¯5 ¯6≡F.D.CalendarCols"));
}

TEST_F(CalendarSelDate, CalendarColsOutlastACollection) {
    // kept as packed cells: a collection that narrows numbers must leave them as they are
    run(U"'F.D'⎕WC'Calendar' ('CalendarCols' (¯1 ¯2 ¯3 ¯4 ¯5 ¯6))");
    compact(0, 0);
    EXPECT_TRUE(truth(U"¯1 ¯2 ¯3 ¯4 ¯5 ¯6≡F.D.CalendarCols"));
    run(U"F.D.CalendarCols←0 (255 0 0) ¯2 (0 0 1) ¯7 0");
    compact(0, 0);
    EXPECT_TRUE(truth(U"(0 (255 0 0) ¯2 (0 0 1) ¯7 0)≡F.D.CalendarCols"));
}

TEST_F(CalendarSelDate, StyleSwitchesOutlastACollection) {
    // kept as int32 style words: a collection that narrows numbers must leave them as they are
    run(U"'F.C'⎕WC'Calendar' ('WeekNumbers' 1) ('HasToday' 0)");
    run(U"'F.U'⎕WC'DateTimePicker' ('Style' 'UpDown') ('HasCheckBox' 1)");
    compact(0, 0);
    EXPECT_TRUE(truth(U"0 1 1≡F.C.(HasToday CircleToday WeekNumbers)"));
    EXPECT_TRUE(truth(U"('UpDown' 1)≡F.U.(Style HasCheckBox)"));
}

// ---- DateTime cells --------------------------------------------------------------------------

struct CellCase {
    const char* name;
    const char32_t* value;
    uint32_t error;
    int32_t date, time;
};

class DateTimeCell : public GuiFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(DateTimeCell, GivesTheDateAndTimeOrTheErrorNumber) {
    const CellCase& c = GetParam();
    run(std::u32string(U"V←") + c.value);
    char16_t name = u'V';
    W v = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr)[SYM_VALUE];
    int32_t date = -1, time = -1;
    uint32_t error = ~0u;
    // the check traps its own error: nothing reaches the run around it
    EXPECT_EQ(caughtrun([&] { error = datetimeparse(P(v), &date, &time); }), 0u);
    EXPECT_EQ(error, c.error);
    if (!c.error) {
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(time, c.time);
    }
    EXPECT_TRUE(truth(U"V≡" + std::u32string(c.value)));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, DateTimeCell,
    ::testing::Values(CellCase{"EmptyIsNoDate", U"⍬", 0, IDN_NODATE, IDN_NODATE},
                      CellCase{"DateAlone", U"36525", 0, 36525, 0},
                      CellCase{"DateAndHour", U"36525 13", 0, 36525, 13},
                      CellCase{"WholeTime", U"36525 23 59 58", 0, 36525, 23 | 59 << 8 | 58 << 16},
                      CellCase{"MinuteSixtyAccepted", U"36525 10 60", 0, 36525, 10 | 60 << 8},
                      CellCase{"SecondSixtyAccepted", U"36525 10 0 60", 0, 36525, 10 | 60 << 16},
                      CellCase{"FiveItems", U"36525 1 2 3 4", ERR_LENGTH, 0, 0},
                      CellCase{"Hour25", U"36525 25", ERR_DOMAIN, 0, 0},
                      CellCase{"Hour24", U"36525 24", ERR_DOMAIN, 0, 0},
                      CellCase{"Minute61", U"36525 1 61", ERR_DOMAIN, 0, 0},
                      CellCase{"NegativeMinute", U"36525 1 ¯1", ERR_DOMAIN, 0, 0},
                      CellCase{"Characters", U"'ab'", ERR_DOMAIN, 0, 0},
                      CellCase{"Matrix", U"1 2⍴36525 1", ERR_RANK, 0, 0}),
    [](const ::testing::TestParamInfo<CellCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// Day number of a date.
int32_t idn(uint16_t y, uint16_t m, uint16_t d) {
    CtlDate c{};
    c.year = y, c.month = m, c.day = d;
    return systemtimetoidn(c);
}

struct CalStyleCase {
    const char* name;
    uint32_t style;
    int32_t codes;
    int first, last;
    uint32_t want;
};

class DropDownStyles : public ::testing::TestWithParam<CalStyleCase> {};

TEST_P(DropDownStyles, TurnTheCalendarsBitsByTheCodesGiven) {
    const CalStyleCase& c = GetParam();
    EXPECT_EQ(datetime_calstylebits(c.style, c.codes, c.first, c.last), c.want);
}

constexpr int32_t codes(int today, int circle, int weeks) { return today | circle << 2 | weeks << 4; }
constexpr uint32_t OTHER = 0x100;   // a bit of the calendar's that is none of the three

INSTANTIATE_TEST_SUITE_P(
    Codes, DropDownStyles,
    ::testing::Values(
        CalStyleCase{"AllLeftAsTheyAre", OTHER | MC_NOTODAY, CALSTYLES_LEFT, 0, 2, OTHER | MC_NOTODAY},
        CalStyleCase{"AllOff", OTHER, codes(0, 0, 0), 0, 2, OTHER | MC_NOTODAY | MC_NOTODAYCIRCLE},
        CalStyleCase{"AllOn", OTHER | MC_NOTODAY | MC_NOTODAYCIRCLE, codes(1, 1, 1), 0, 2, OTHER | MC_WEEKNUMBERS},
        CalStyleCase{"WeekNumbersOffClearsItsBit", MC_WEEKNUMBERS, codes(2, 2, 0), 0, 2, 0},
        CalStyleCase{"OnlyTheOneNamed", 0, codes(0, 0, 1), 1, 1, MC_NOTODAYCIRCLE},
        CalStyleCase{"NegativesAreTheEnds", 0, codes(0, 2, 1), -1, -1, MC_NOTODAY | MC_WEEKNUMBERS},
        CalStyleCase{"APairOutOfOrder", 0, codes(0, 0, 0), 2, 1, MC_NOTODAYCIRCLE},
        CalStyleCase{"ALastBeyondThemChangesNothing", 0, codes(0, 0, 1), 0, 4, 0}),
    [](const ::testing::TestParamInfo<CalStyleCase>& i) { return std::string(i.param.name); });

TEST(DateTimeFormats, TheFieldTypeSetsTheFormatBitsAndTheUpDownOfTheTime) {
    constexpr uint32_t RIGHT = 0x20, UPDOWN = 1;
    const struct {
        int field;
        uint32_t want;
    } cases[] = {{0, RIGHT}, {1, RIGHT}, {2, RIGHT | 4}, {3, RIGHT | 0xC}, {4, RIGHT | 9}, {DTF_CUSTOM, RIGHT}, {9, RIGHT}};
    for (const auto& c : cases) {
        EXPECT_EQ(datetime_formatstyle(RIGHT | 0xC | UPDOWN, c.field), c.want) << "field " << c.field;
        EXPECT_EQ(datetime_formatstyle(RIGHT, c.field), c.want) << "field " << c.field;
    }
}

// A record of the months December 1999 to February 2000 shown, one bold day in each.
DayStateRecord threemonths() {
    DayStateRecord r = daystate_new(idn(1999, 12, 27), idn(2000, 2, 6));
    r.masks[0] = 1u << 26, r.masks[1] = 1u << 14, r.masks[2] = 1u;
    return r;
}

TEST(DayStates, MovedAMonthOnKeepTheMonthsThatStayShown) {
    DayStateRecord r = threemonths();
    daystate_realign(&r, idn(2000, 1, 27), idn(2000, 3, 5));
    EXPECT_EQ(r.first, idn(2000, 1, 1));
    EXPECT_EQ(r.last, idn(2000, 3, 1));
    EXPECT_EQ(r.masks[0], 1u << 14) << "January";
    EXPECT_EQ(r.masks[1], 1u) << "February";
    EXPECT_EQ(r.masks[2], 0u) << "March was not shown";
}

TEST(DayStates, MovedBackKeepOnlyFromTheFirstMonthBegunInsideTheOldRange) {
    DayStateRecord r = threemonths();
    daystate_realign(&r, idn(1999, 11, 28), idn(2000, 1, 8));
    EXPECT_EQ(r.first, idn(1999, 11, 1));
    // 1 November and 1 December lie before the old range's 27 December
    EXPECT_EQ(r.masks[0], 0u);
    EXPECT_EQ(r.masks[1], 0u);
    EXPECT_EQ(r.masks[2], 1u << 14) << "January";
}

TEST(DayStates, MovedFarClearEveryMonth) {
    DayStateRecord r = threemonths();
    daystate_realign(&r, idn(2001, 5, 1), idn(2001, 7, 31));
    for (uint32_t m : r.masks) EXPECT_EQ(m, 0u);
    EXPECT_EQ(r.last, idn(2001, 7, 1));
}

TEST_F(CalendarSelDate, ADateTimePickersDropDownSettingsAndFormatAreKeptAndReadBack) {
    run(U"'F.D'⎕WC'DateTimePicker'");
    // today shown and circled, no week numbers: the drop-down's own
    EXPECT_TRUE(truth(U"1 1 0≡F.D.(HasToday CircleToday WeekNumbers)"));
    EXPECT_TRUE(truth(U"(''  '')≡F.D.(FieldType CustomFormat)"));
    run(U"'F.E'⎕WC'DateTimePicker' ('HasToday' 0) ('WeekNumbers' 1) ('FieldType' 'Custom') ('CustomFormat' 'dd MMM')");
    EXPECT_TRUE(truth(U"0 1 1≡F.E.(HasToday CircleToday WeekNumbers)"));
    EXPECT_TRUE(truth(U"('Custom' 'dd MMM')≡F.E.(FieldType CustomFormat)"));
    // one set leaves the others
    run(U"F.E.CircleToday←0");
    EXPECT_TRUE(truth(U"0 0 1≡F.E.(HasToday CircleToday WeekNumbers)"));
    run(U"F.E.FieldType←'LongDate'");
    run(U"F.E.CustomFormat←'yyyy'");
    EXPECT_TRUE(truth(U"('LongDate' 'yyyy')≡F.E.(FieldType CustomFormat)"));
    const char32_t* refused[] = {U"F.E.FieldType←'Week'", U"F.E.HasToday←2", U"F.E.CustomFormat←1 2"};
    for (const char32_t* e : refused) EXPECT_EQ(runquiet(e), ERR_DOMAIN) << "case " << std::u32string(e).size();
    EXPECT_EQ(runquiet(U"F.E.CustomFormat←2 2⍴'ab'"), ERR_RANK);
    EXPECT_TRUE(truth(U"('LongDate' 'yyyy' 0)≡F.E.(FieldType CustomFormat HasToday)"));
    // a Calendar's are its own style switches, a DateTimePicker's Style and check box too
    run(U"'F.C'⎕WC'Calendar' ('WeekNumbers' 1) ('HasToday' 0)");
    EXPECT_TRUE(truth(U"0 1 1≡F.C.(HasToday CircleToday WeekNumbers)"));
    run(U"F.C.CircleToday←0");
    EXPECT_TRUE(truth(U"0 0 1≡F.C.(HasToday CircleToday WeekNumbers)"));
    run(U"'F.U'⎕WC'DateTimePicker' ('Style' 'UpDown') ('HasCheckBox' 1)");
    EXPECT_TRUE(truth(U"('UpDown' 1)≡F.U.(Style HasCheckBox)"));
    EXPECT_TRUE(truth(U"('Combo' 0)≡F.E.(Style HasCheckBox)"));
}

}  // namespace
