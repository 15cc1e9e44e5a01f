// The settle list: objects made or changed while APL code runs are shown
// once, when it has run, the last made first; and the focus the event loop
// saved, given back afterwards.
#pragma once

#include <cstdint>

// Queue object n for the next settle: its place in the list (the last one
// when n was the last queued).  A full list
// drops the objects that have gone, then grows by ten; one that cannot grow
// is settled first; one that cannot be had at all shows the object at once.
int32_t gui_queuesettle(int32_t n);
// Show the queued objects whose windows do not show what their Visible
// says (last queued first, none while settling is held), empty the list,
// then let the window side give the focus back (restore set) or bring the
// focus window's form to the top.
void gui_settle(int restore);
// Forget the queued objects (their table is being replaced).
void gui_settleforget();
// Hold settling (bulk creation and rebuild) or let it go again.
void gui_holdsettle(bool hold);
// How many objects wait, and how many the list has room for (for tests).
int32_t gui_settlecount();
int32_t gui_settlecapacity();
