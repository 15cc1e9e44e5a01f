// Dates of the Calendar and DateTimePicker: day numbers to and from the
// controls' date records, the checks of SelDate and of a DateTime cell value
// and where the records keep their dates.  Day numbers are those of
// session/daynum (1 January 1900 is 1).
#pragma once

#include <cstdint>

#include "guiobj/guictlmeth.h"
#include "memory/pocket.h"

// A date slot that was not given; a DateTimePicker's date that is no date.
constexpr int32_t IDN_NONE = INT32_MIN, IDN_NODATE = INT32_MAX;
// The first day the controls take: 1 January 1601.
constexpr int32_t IDN_FIRST = -109206;

// Where the records of both classes keep their dates (int32 each): MaxDate,
// MinDate, SelDate's first and last (a DateTimePicker's date and packed
// time), Today and MonthDelta, IDN_NONE when not given.
enum CalendarRecordByte : int { CR_MAXDATE = 102, CR_MINDATE = 106, CR_SELFIRST = 110, CR_SELLAST = 114,
                                CR_TODAY = 118, CR_MONTHDELTA = 122, CR_FIRSTDAY = 126, CR_MAXSELCOUNT = 130,
                                CR_END = 134 };
// The settings kept in those words, in the order the staging keeps them:
// MaxDate, MinDate, Today, MonthDelta, FirstDay (0 Monday to 6 Sunday),
// MaxSelCount.
constexpr int CAL_SETTINGS = 6;

// A DateTimePicker's HasToday, CircleToday and WeekNumbers for its drop-down
// calendar: two bits each in its record word CR_CALSTYLES (0 off, 1 on, 2
// the control's own left as it is; all three left when none is given).
constexpr int CR_CALSTYLES = CR_END;
constexpr int32_t CALSTYLES_LEFT = 2 | 2 << 2 | 2 << 4;
enum CalStyleIndex : int { CS_HASTODAY, CS_CIRCLETODAY, CS_WEEKNUMBERS, CS_COUNT };
// Which of the three a property is (-1 for any other).
int calendar_calstyleindex(int prop);
// Its value (a boolean) staged, read (a code left as it is reads as the
// control's own default: today shown and circled, no week numbers) and set.
void datetime_stagecalstyle(int prop, W* v);
W datetime_calstyle(int32_t n, int prop);
void datetime_setcalstyle(int32_t n, int prop);
// A month calendar's style with the codes of properties first to last
// applied (a negative first is the first, a negative last the last; the pair
// is put in order; a last beyond them changes nothing): HasToday 1 clears
// MCS_NOTODAY and 0 sets it, CircleToday likewise MCS_NOTODAYCIRCLE,
// WeekNumbers 1 sets MCS_WEEKNUMBERS and 0 clears it; a code 2 leaves its bit.
constexpr uint32_t MC_WEEKNUMBERS = 0x4, MC_NOTODAYCIRCLE = 0x8, MC_NOTODAY = 0x10;
uint32_t datetime_calstylebits(uint32_t style, int32_t codes, int first, int last);
// A DateTimePicker's window style for FieldType code field (0 none, 1 Date,
// 2 LongDate, 3 DateCentury, 4 Time, 5 Custom): the bits under 0xD, which
// take in the up-down of the time format, become the long date, the short
// date with its century, the time, or the short date.
uint32_t datetime_formatstyle(uint32_t style, int field);
// The FieldType code of a custom format; DateTimePicker n's CustomFormat as
// UTF-16 into out (cap units, cut to fit, ended by 0): its length, 0 for none.
constexpr int DTF_CUSTOM = 5;
constexpr int DTF_FORMATMAX = 255;
UW datetime_customformat(int32_t n, char16_t* out, UW cap);

// The bold days of the months a calendar shows, as its window keeps them:
// the first and last day of the range last reported, and for each month
// from the first's, bit d-1 for day d.
constexpr int DAYSTATE_MONTHS = 14;
struct DayStateRecord {
    int32_t first, last;
    uint32_t masks[DAYSTATE_MONTHS];
};
// The record moved to the range first to last now shown: each month of the
// new range from the first whose 1st day lies in the old range on keeps its
// mask, the others are cleared; first and last become the 1st days of the
// new range's first and last months.
void daystate_realign(DayStateRecord* r, int32_t first, int32_t last);
// A fresh record for the range: no day bold.
DayStateRecord daystate_new(int32_t first, int32_t last);

// The control's date record of day number idn at 8 o'clock, its weekday
// idn mod 7 (0 Sunday); all zero but the hour before 1 March 1600.
CtlDate idntosystemtime(int32_t idn);
// The day number of a control's date (its time of day ignored).
int32_t systemtimetoidn(const CtlDate& d);
// The day number and the time of day as hours, minutes and seconds.
void systemtimetorecord(const CtlDate& d, int32_t out[4]);

// SelDate's two days checked for a Calendar of Style code style: a
// "Single" calendar takes one day (a last day given and different is DOMAIN
// ERROR), and each day given must be 1 January 1601 or later (DOMAIN ERROR).
void calendarchecksel(int style, int32_t first, int32_t last);

// A DateTime cell value: empty is no date (both IDN_NODATE), else the date
// and then hours (0-23), minutes and seconds (0-60), missing ones 0; the
// time packed as hours | minutes << 8 | seconds << 16.  Checked under a
// trap of its own: 0, or the error number (RANK ERROR above a vector,
// LENGTH ERROR above four items, DOMAIN ERROR for a time out of range or a
// value that is not numbers), nothing unwound.
uint32_t datetimeparse(W* value, int32_t* date, int32_t* time);
// The same check signalling its error: a DateTimePicker's DateTime.
void datetimeread(W* value, int32_t* date, int32_t* time);

// The Style code SelDate is checked against while a property list is read:
// the one staged when given, else object obj's own; while an object is made
// (obj 0) a Style may still follow, so "Multi" until the list is read.
int calendar_stagestyle(int32_t obj);
// Once a ⎕WC list is read: a Calendar's staged SelDate checked against its
// staged Style.
void calendar_stagecheck();
// A new record of either class: its dates from the staging, the others not given.
void calendar_build(uint8_t* r, int cls);
// SelDate as ⎕WG reads it: the first and last day (the first twice for one
// day), empty when none is kept.
W calendar_seldate(int32_t n);
// The staged SelDate becomes object n's (a Calendar's; nothing for others).
void calendar_setseldate(int32_t n);
// The record word of a Calendar's or DateTimePicker's MaxDate, MinDate,
// Today, MonthDelta, FirstDay or MaxSelCount (-1 for any other property).
int calendar_settingat(int prop);
// That property's value checked (a day from 1 January 1601, a count of
// months, a weekday, a count of days; an empty value for none) and staged.
void calendar_stagesetting(int prop, W* v);
// Its value as ⎕WG reads it (empty for none), and the staged one set.
W calendar_setting(int32_t n, int prop);
void calendar_setsetting(int32_t n, int prop);

// CalendarCols (in slot): a vector (RANK ERROR) of six colours (LENGTH
// ERROR), each as FCol takes one, staged; kept in the object's colour
// word as six packed cells; as ⎕WG reads it; the staged one set.
constexpr int CAL_COLOURS = 6;
constexpr int CALCOLS_WORD = 15;   // GO_SLOT + 4
void calendar_stagecols(W* slot);
void calendar_buildcols(int32_t n);
W calendar_cols(int32_t n);
void calendar_setcols(int32_t n);
// Cell i of object n's CalendarCols (all zero, the default, when none are kept).
void calendar_colcell(int32_t n, int i, uint8_t out[4]);

// A DateTimePicker's DateTime as ⎕WG reads it (its day number, hours,
// minutes and seconds; empty for no date or none kept), and the staged one
// set (its date and time are staged where a Calendar's SelDate is).
W calendar_datetime(int32_t n);
void calendar_setdatetime(int32_t n);
