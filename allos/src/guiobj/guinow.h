// Events run at once from inside a window procedure, where the window's
// answer waits on the callback: the synchronous events and Configure.
#pragma once

#include <cstdint>

#include "guiobj/coords.h"
#include "memory/pocket.h"

// Event ev of object n with its four arguments and extra value: when the
// object's Event list calls a function for it, the function runs now and
// its result is the answer (a single number as it stands, 1 for anything
// else, -1 when it could not run); otherwise the event is posted and the
// answer is 1.  The value in slot value (when given) travels with the
// event; with result given, the callback's result is left there.
int gui_eventnow(int ev, int32_t n, int32_t extra, int64_t a1, int64_t a2, int64_t a3, int64_t a4,
                 W* value = nullptr, W* result = nullptr);
// Offer Configure to object n before its window takes rectangle r (pixels
// in ref, the area it is placed in); code says why it moves.  A callback
// that answers 0 refuses the change; one that answers a message with new
// numbers (items 3 to 6) changes r.  0 when the change may go on, 1 when it
// was refused or the object went.
int gui_onconfigure(int32_t n, int code, PixRect* r, const PixRect& ref);
// The default processing of event ev of object n (first argument a1) at
// once: whether it ended without an error.
bool gui_defaultnow(int ev, int32_t n, int64_t a1);
