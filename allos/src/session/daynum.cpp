// Day numbers to and from calendar dates and moments.  Counting from 1 March
// puts the leap day at the end of each year, so that the arithmetic is
// regular.
#include "session/daynum.h"

#include "platform/penv.h"

namespace {

constexpr int32_t FROMJAN[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// Days before each month from March, and a stop value.
constexpr int32_t FROMMAR[13] = {0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337, 367};
constexpr int32_t MONTHLEN[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int64_t CYCLE = 146097, CENTURY = 36524, QUAD = 1461;
// V (below) of 1 January 1900 less one.
constexpr int64_t VBASE = 109572;

// The count behind day numbers of a date from 1 March 1600 on: the day
// number plus VBASE.
int64_t dayvalue(int64_t year, int32_t month, int32_t day) {
    int64_t x = year - 1600 - (month < 3);
    // Division rounding down: truncation toward zero would count a leap day
    // too few before 1 March 1600 and give 29 February 1600 the next day's
    // number.
    auto fl = [](int64_t a, int64_t b) { return a / b - (a % b < 0); };
    return 365 * year + day + FROMJAN[month - 1] + fl(x, 4) - fl(x, 100) + fl(x, 400) - 584000;
}

}  // namespace

void daytodate(int64_t d, int32_t* year, int32_t* month, int32_t* day) {
    int64_t q = d / CYCLE, r = d % CYCLE;
    int64_t c = r / CENTURY;
    if (c == 4) c = 3;   // the cycle's last day, a 29 February
    r -= CENTURY * c;
    int64_t f = r / QUAD;
    r -= QUAD * f;
    int64_t y = r / 365;
    if (y == 4) y = 3;   // the period's last day, a 29 February
    r -= 365 * y;
    int i = 1;
    while (i < 12 && FROMMAR[i] <= r) i++;
    *year = int32_t(1600 + 400 * q + 100 * c + 4 * f + y + (i > 10));
    *month = (i + 1) % 12;
    *day = int32_t(r - FROMMAR[i - 1] + 1);
}

int datetoday(int32_t* n, int32_t year, int32_t month, int32_t day) {
    int64_t v = dayvalue(year, month, day);
    // Internal day counts start at 1 March 1600.
    if (v < VBASE - DAYBASE) {
        *n = int32_t(v);
        return 0;
    }
    *n = int32_t(v - VBASE);
    return 1;
}

int datevalid(int32_t year, int32_t month, int32_t day) {
    if (month < 1 || month > 12 || day < 1) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || (year > 0 && year % 400 == 0);
    return day <= MONTHLEN[month - 1] + (month == 2 && leap);
}

int32_t timetoday(int64_t t) {
    int32_t tm[7];
    if (!penv_localtimeat(t, tm)) return 0;
    return int32_t(dayvalue(tm[0], tm[1], tm[2]) - VBASE);
}

int64_t daytotime(int32_t n) {
    if (int64_t(n) + DAYBASE < 0) return 0;
    int32_t tm[7] = {};
    int32_t m;
    daytodate(int64_t(n) + DAYBASE, &tm[0], &m, &tm[2]);
    tm[1] = m + 1;
    return penv_mktime(tm);
}
