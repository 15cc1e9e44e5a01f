// ⎕SIGNAL: raising an APL error chosen by the program.
//
// By number (1 to 999), with an optional message as the left argument, or
// from name-value pairs of diagnostic fields in the style of ⎕DMX.  The error
// appears in the caller of the function that called ⎕SIGNAL: the state
// indicator is cut back first, so traps and the error report see the calling
// line.  ⎕SIGNAL 0 clears the last error; an empty argument does nothing.
#pragma once

#include "memory/pocket.h"

// The handler, both valences: right argument the number or name-value pairs,
// left argument the message.  Never returns when it raises the error.
void quadsignal();

// Install the handler.
void signal_init();
