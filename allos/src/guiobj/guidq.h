// ⎕DQ and ⎕NQ: the frames that every wait and every event run push, the
// dispatch of queued events, callbacks, the event messages they receive,
// and the default processing of events and the methods of objects.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

struct EventDesc;

// ---- the event frames -------------------------------------------------------------------------------
// A wait or an event run is a frame on the state indicator (class 5,
// sub-kind 6 for ⎕DQ, 9 for ⎕NQ and methods): word 5 the method result,
// word 6 the current record, words 9 on the watched objects' pockets, then
// two plain words: whether the result is wanted, and the window that had
// the focus when the wait began.
enum DqFrameWord : int { DQ_RESULT = 5, DQ_RECORD = 6, DQ_WATCH = 9 };
// The method Wait, which a member call serves as ⎕DQ does.
constexpr int EV_WAIT = 147;
// The innermost event frame, or null.
W* qdq_curnode();
// The current record (0 when none).
W qdq_curframe();
// The window that had the focus when the innermost ⎕DQ began (0 for none).
intptr_t gui_dqfocus();
// A popup menu shown while a callback runs marks the innermost event frame,
// so that the click which ends the menu is not taken as the window's own
// while that callback lasts; whether the frame has the mark.
void gui_markpopup();
bool gui_popupshown();

// A ⎕DQ on object n alone (of the running thread, else DOMAIN ERROR): the
// message of the event that ended it, or ''.  A new pocket.
W gui_dqwait(int32_t n);


// The object an item (in slot) names, checked as ⎕DQ checks the objects of
// its list (DOMAIN ERROR).
int32_t gui_waitobject(W* slot);
// One step of a screen read's wait (⎕SR) on GUI objects: the next queued
// record dispatched in an event frame of its own as ⎕DQ would; 0 when none
// was queued, 1 when it ran, 2 when its action ends the wait.
int gui_srdispatch();

// ---- messages ---------------------------------------------------------------------------------------
// Build the event message of the current record for object n into the
// record (a given message keeps its items but has its object item named
// again).
void gui_eventmsg(int32_t n);
// The first item of a message for object n: its full name, of the narrowest
// character type ('' for none).
W gui_msgobject(int32_t n);

// Readers of the current record's message (items numbered from 0): the
// count (0 without one); item n as an integer, the default when absent;
// item n itself (0 when absent, no reference added).
UW msg_count();
// A character array (in slot) as a new 2-byte character vector of its
// characters and a 0 after them.
W gui_text16z(W* slot);
// Item n as text, whole: a new 2-byte character vector of its characters
// and a 0 after them; 0 when it is absent or no simple character
// array, or then, when required, DOMAIN ERROR "Invalid argument passed at
// position n-1".
W msg_text(UW n, bool required);
int32_t msg_int(UW n, int32_t dflt);
W msg_item(UW n);
// The object an item (in slot) names: a namespace's own (0 for one without),
// the current namespace's nearest for an empty item, else the object a name
// denotes (0 for none).  DOMAIN ERROR for an item that is no name.
int32_t gui_objofitem(W* slot);

// ---- default processing and methods ------------------------------------------------------------------
// The default processing of event ev for object n, or the method of that
// number: perform 0 when a callback refused it; fromapl when the message
// was given by APL code.  An array result goes into the frame's result
// word; the code (0 for a number without a handler, else 1 unless the
// method says otherwise).
int32_t gui_doaction(int32_t n, int32_t ev, int perform, int fromapl);

// Put v (a new reference) in the frame's method result word.
void gui_methodresult(W v);
// Close object n as its Close event's default processing does.
void gui_closeobject(int32_t n);
// Run object n's callback for event ev at once, inside a window procedure,
// when the object's Event list calls a function for it (action 100): the
// event's record (descriptor d, the value in slot value moved in when
// given) is the current one of a frame of its own.  The callback's result
// goes into slot result (emptied first).  1 when it
// ran, 0 when the action is another, -1 when it could not run (an error
// stopped it: it goes no further than its report, since the window
// procedure's caller is the system's).
int gui_runnow(int32_t n, const EventDesc& d, W* value, W* result);
// The default processing of event d of object n at once in the same way:
// whether it ended without an error.
bool gui_performnow(int32_t n, const EventDesc& d);

// The window side's pump: run pending window messages once (null where there
// are no windows); with wait set, first wait for one (or for an interrupt).
extern void (*gui_pump)(bool wait);

// One step of the session's wait for a line: the window side's messages
// and the sockets are looked at and the next queued record that the
// session may take runs (none while a wait, an event run or evaluated
// input is under way: those events are theirs).  Whether the wait should
// go on stepping (events may still come) rather than block in its read.
bool gui_waitstep();

// Install ⎕DQ and ⎕NQ.
void guidq_init();
