// A Calendar's selection between its record and its month calendar: SelDate
// given to the control when it is made and when it is set, and the user's
// choice read back as SelDateChange.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

// Calendar n's SelDate given to its control (one day on a Single calendar).
void calendarsetsel(int32_t n);
// A new Calendar's control: SelDate given when it was, else its own
// selection read into the record.
void calendar_created(int32_t n);
// MCN_SELCHANGE of Calendar n: a selection the user changed is kept and
// SelDateChange posted with its first and last day.
void calendarselchange(int32_t n);
