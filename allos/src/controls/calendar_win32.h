// A Calendar's selection between its record and its month calendar: SelDate
// given to the control when it is made and when it is set, and the user's
// choice read back as SelDateChange.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "memory/pocket.h"

// Calendar n's SelDate given to its control (one day on a Single calendar).
void calendarsetsel(int32_t n);
// A new Calendar's control: SelDate given when it was, else its own
// selection read into the record.
void calendar_created(int32_t n);
// MCN_SELCHANGE of Calendar n: a selection the user changed is kept and
// SelDateChange posted with its first and last day.
void calendarselchange(int32_t n);
// DateTimePicker n's DateTime given to its control (no date for one that
// is none); a new one's given when it was, else the control's read back;
// DTN_DATETIMECHANGE: a changed value kept and DateTimeChange run at once
// (with -1 -1 -1 -1 for no date, which is not kept).
void datetimeset(int32_t n);
// Calendar or DateTimePicker n's setting prop (MaxDate, MinDate, Today,
// MonthDelta, FirstDay, MaxSelCount, CalendarCols; 0 for all of them) given to the month
// calendar it shows: a Calendar's own, a DateTimePicker's while it is
// dropped down.
void calendar_apply(int32_t n, int prop);
void datetime_created(int32_t n);
// DateTimePicker n's date as its control shows it, kept as its DateTime: the
// DateTime value, the empty numeric vector while the control has no date.
W dtp_value(int32_t n);
void datetimechange(int32_t n, const NMDATETIMECHANGE* c);
// DateTimePicker n's FieldType given to its control: its custom format when
// it is "Custom" and has a CustomFormat, else the style of the format and
// the control's own text of it; its CustomFormat given (whether the control
// took it); the drop-down calendar's HasToday, CircleToday and WeekNumbers
// (indexes first to last) while it is open.
void datetimesetformat(int32_t n);
bool datetimeapplycustom(int32_t n);
void datetimesetcustom(int32_t n);
void datetimesetcalstyles(int32_t n, int first, int last);
// MCN_GETDAYSTATE from month calendar c of object n: the bold days its
// window keeps moved to the months now shown and handed to the control,
// and GetDayStates posted with the first and last day of them.
void calendargetdaystate(int32_t n, HWND c, NMDAYSTATE* ds);
// The bold days (count months of masks) just given to month calendar c of
// object n, kept by the object's window for the next MCN_GETDAYSTATE.
void calendar_keepdaystates(int32_t n, HWND c, int count, const uint32_t* masks);
