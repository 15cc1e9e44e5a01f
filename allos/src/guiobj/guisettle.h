// The settle list: objects made or changed while APL code runs are shown
// once, when it has run, the last made first; and the focus the event loop
// saved, given back afterwards.
#pragma once

#include <cstdint>

#include "state/aplerror.h"

// Queue object n for the next settle: its place in the list (the last one
// when n was the last queued).  A full list
// drops the objects that have gone, then grows by ten; one that cannot grow
// is settled first (while settling is held, or when there is no list at
// all, the object is shown at once).
int32_t gui_queuesettle(int32_t n);
// Show the queued objects whose windows do not show what their Visible
// says (last queued first) and empty the list, then let the window side give
// the focus back (restore set) or bring the focus window's form to the top.
// While settling is held the list is kept for the first settle after.
void gui_settle(int restore);
// The settle after a callback: the focus given back to the window a ⎕DQ
// it ran kept, else the focus window's form brought to the top.
void gui_settlecallback();
// Forget the queued objects (their table is being replaced).
void gui_settleforget();
// A hold on settling while objects are made, one by one or in bulk (a
// rebuild): a settle that comes meanwhile (a callback run by a window
// procedure, a list that cannot grow) shows none of the half-made windows.
// Holds nest; an APL error that leaves the held region takes its hold back.
// The record lives in the region's frame.
struct SettleHold {
    ErrorCleanup undo;
    int32_t depth;   // the holds in force before this one
};
void gui_holdsettle(SettleHold* h);
void gui_releasesettle(SettleHold* h);
bool gui_settleheld();
// How many objects wait, and how many the list has room for (for tests).
int32_t gui_settlecount();
int32_t gui_settlecapacity();
