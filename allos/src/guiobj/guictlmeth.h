// Methods of progress bars, calendars, splitters and property sheets: the
// messages are checked and turned into what the controls take here, and sent
// to the controls through the services table (a window-less object answers 1
// and does nothing, as does an object of another class).
#pragma once

#include <cstdint>

// A date as the common controls lay it out (the system's 16-byte date and
// time of day record).
struct CtlDate {
    uint16_t year, month, weekday, day, hour, minute, second, ms;
};

// The day number of a date a control gave (0 for one that is no date).
int32_t ctl_daynumber(const CtlDate& d);

// The day-state masks of the count months (at most 14) that a calendar
// shows from day shown[0] to day shown[1], for the day numbers idn[0..k-1]:
// bit d-1 of a month's mask for each day d of it named; days not shown are
// left out.
void cal_daymasks(const CtlDate (&shown)[2], int count, const int32_t* idn, uint64_t k, uint32_t* masks);

// The handler of method ev of object n among these and those of tree and
// list items: its code, or GUI_NOTMINE when ev is not one of them.
int32_t gui_ctlmethods(int32_t n, int32_t ev, int perform, int fromapl);
