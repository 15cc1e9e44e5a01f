// Events that cannot wait in the queue: the window procedure needs the
// callback's answer before it returns to Windows (may this window move, what
// is this tip's text, where does this scroll bar go).  The callback runs at
// once, on the APL thread that owns the object, and its result becomes the
// answer.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Run object n's callback for event now with the four arguments and the
// value in slot value (moved in; null for none): 0, the APL error that ended
// it, or -1 when refused (with refuse set, while APL code other than a ⎕DQ
// or a dfn runs).  The callback's result is left in the result register.
int gui_runnow(int event, int32_t n, int64_t a1, int64_t a2, int64_t a3, int64_t a4, W* value, bool refuse);
// The result register as an answer: none 1; a number (one element,
// Boolean, integer or float) its integer value; anything else 1.  So 0 asks
// the caller not to perform its default processing.
int32_t cb_intresult();
// An event that needs an answer: when the object's action for it is a
// callback (not one in a new thread), the callback's answer; else 1.
int32_t gui_eventnow(int event, int32_t n, int64_t a1, int64_t a2, int64_t a3, int64_t a4);
// GetTipText: 1 when no callback ran; else 1 when a message of more than 4
// items with a text as its item 4 came back (the text into buf, at most cap
// characters and a 0), 0 for another message, and the negated answer for a
// number.  Other actions: 0.
int gui_gettiptext(int32_t n, int64_t a1, int64_t a2, char16_t* buf, UW cap);
// A scroll event: 1 without a callback (or for an ignored one); the
// callback's answer, or 1 when it gave a message of more than 3 items whose
// items 2 and 3 become the position and value; -1 when refused.  Other
// actions: 0.
int gui_scrollnow(int32_t n, int event, int64_t* pos, int64_t* value);
// Configure before object n's window moves to r (top, left, height, width
// in pixels).  With live set (the user moves the window itself and may be
// refused, as the window side decides) the callback runs at once: -3 when
// it returned 0 (the move is refused), -2 when it destroyed the object, 11
// for a result that is neither a number nor a message, else the run's code;
// a message that comes back gives its rectangle (in the object's own units)
// to r.  Otherwise, or without a callback, Configure is posted: the answer of
// gui_postevent.
int gui_onconfigure(int32_t n, int32_t value, int32_t r[4], bool live);
