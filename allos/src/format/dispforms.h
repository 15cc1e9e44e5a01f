// Display forms of values that are not arrays.
#pragma once

#include "memory/pocket.h"

// Replace the value in slot (a namespace or reference, a function, a derived
// function, a symbol) by the array that displays it; 1 when it did, 0 when the
// value has no form here; DISP_LINES when the form is a listing whose lines
// carriage returns separate.  top: the value is shown on its own rather than
// as an item of an array (functions then have no short form).
constexpr int DISP_LINES = 2;
int dispform(W* slot, int top);

// The text of a dfn that is an idiom (a function value), after its name and
// "←" when it has one.
W* idiomdfnsource(W v);

// The function in the right register as a vector of its lines, into the
// result register (set by the session).
extern void (*dispfnlines)();
