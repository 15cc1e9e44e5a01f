// Day numbers: the count of days in which dates cross the screen manager and
// the other date interfaces, day 1 being 1 January 1900 and day 0 the last
// of 1899, on the Gregorian calendar throughout.
#pragma once

#include <cstdint>

// Internal day count D = day number + DAYBASE: days since 1 March 1600.
constexpr int32_t DAYBASE = 109512;

// The date of internal day count d (0 or more): year, month 0-11, day 1-31.
void daytodate(int64_t d, int32_t* year, int32_t* month, int32_t* day);
// The day number of a date (month 1-12) into *n: 1, or 0 when the date lies
// before 1 March 1600, where the count is not exact (*n then holds the raw
// count).
int datetoday(int32_t* n, int32_t year, int32_t month, int32_t day);
// Whether day is a day of that month (1-12) of that year.
int datevalid(int32_t year, int32_t month, int32_t day);
// The day number of the local date of a moment (seconds from 1970); 0 when
// the moment cannot be converted.
int32_t timetoday(int64_t t);
// Seconds from 1970 of local midnight at the start of day number n; 0 when n
// lies before 1 March 1600.
int64_t daytotime(int32_t n);
