// Day numbers against calendar dates: the 400-year cycle's ends, leap days,
// the first day of the count, and local midnights.
#include <gtest/gtest.h>

#include <utility>

#include "platform/penv.h"
#include "session/daynum.h"

namespace {

struct DateCase {
    const char* name;
    int32_t year, month, day;   // month 1-12
    int32_t number;
};

class DayNumbers : public ::testing::TestWithParam<DateCase> {};

TEST_P(DayNumbers, DateAndNumberConvertBothWays) {
    const DateCase& c = GetParam();
    int32_t n = 0;
    ASSERT_EQ(datetoday(&n, c.year, c.month, c.day), 1);
    EXPECT_EQ(n, c.number);
    int32_t y, m, d;
    daytodate(int64_t(n) + DAYBASE, &y, &m, &d);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(m, c.month - 1);
    EXPECT_EQ(d, c.day);
}

INSTANTIATE_TEST_SUITE_P(Calendar, DayNumbers,
                         ::testing::Values(DateCase{"FirstDayOfTheCount", 1900, 1, 1, 1},
                                           DateCase{"DayZero", 1899, 12, 31, 0},
                                           DateCase{"StartOfTheTables", 1600, 3, 1, -DAYBASE},
                                           DateCase{"LeapDayEndingA400YearCycle", 2000, 2, 29, 36584},
                                           DateCase{"DayAfterIt", 2000, 3, 1, 36585},
                                           DateCase{"LeapDayEndingAFourYearPeriod", 2004, 2, 29, 38045},
                                           DateCase{"NoLeapDayIn1900", 1900, 3, 1, 60},
                                           DateCase{"LastDayOfTheScreenDates", 9999, 12, 31, 2958464},
                                           DateCase{"ANewYear", 2024, 1, 1, 45291}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DayNumber, EveryDayOfFourCenturiesFollowsTheDayBefore) {
    int32_t py, pm, pd;
    daytodate(0, &py, &pm, &pd);
    for (int64_t d = 1; d < 146097 * 2 + 10; d++) {
        int32_t y, m, day;
        daytodate(d, &y, &m, &day);
        bool sameMonth = y == py && m == pm && day == pd + 1;
        bool nextMonth = day == 1 && ((m == pm + 1 && y == py) || (m == 0 && pm == 11 && y == py + 1));
        ASSERT_TRUE(sameMonth || nextMonth) << "day " << d;
        ASSERT_TRUE(datevalid(y, m + 1, day)) << "day " << d;
        int32_t n;
        ASSERT_EQ(datetoday(&n, y, m + 1, day), 1);
        ASSERT_EQ(int64_t(n) + DAYBASE, d);
        py = y, pm = m, pd = day;
    }
}

TEST(DayNumber, DatesBeforeTheTablesAreRefused) {
    int32_t n = 0;
    // The last days before the count's start are refused, not folded onto it.
    for (auto [m, d] : {std::pair{2, 29}, std::pair{1, 1}, std::pair{2, 1}})
        EXPECT_EQ(datetoday(&n, 1600, m, d), 0) << m << "/" << d;
    EXPECT_EQ(datetoday(&n, 1599, 12, 31), 0);
    EXPECT_EQ(daytotime(-DAYBASE - 1), 0);
}

TEST(DayNumber, ValidDays) {
    EXPECT_FALSE(datevalid(1900, 2, 29));
    EXPECT_TRUE(datevalid(2000, 2, 29));
    EXPECT_FALSE(datevalid(2001, 2, 29));
    EXPECT_TRUE(datevalid(2004, 2, 29));
    EXPECT_FALSE(datevalid(2023, 4, 31));
    EXPECT_FALSE(datevalid(2001, 2, 31));
    EXPECT_TRUE(datevalid(2023, 12, 31));
    EXPECT_FALSE(datevalid(2023, 1, 0));
    EXPECT_FALSE(datevalid(2023, 13, 1));
}

TEST(DayNumber, MidnightOfADayIsThatDay) {
    for (int32_t n : {1, 25568, 36584, 45291, 47000}) {
        int64_t t = daytotime(n);
#ifdef _WIN32
        if (t < 0) continue;   // the Windows runtime's local time begins in 1970
#endif
        int32_t tm[7];
        ASSERT_TRUE(penv_localtimeat(t, tm));
        EXPECT_EQ(tm[3], 0) << n;
        EXPECT_EQ(tm[4], 0) << n;
        EXPECT_EQ(timetoday(t), n);
        EXPECT_EQ(timetoday(t + 86399), n);
    }
}

}  // namespace
