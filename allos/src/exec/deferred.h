// Work the executor does on behalf of native code: fetching the value behind
// a deferred value, and running the APL-coded definition of a primitive.
#pragma once

#include "memory/pocket.h"

// When the slot holds a deferred value (pocket kind 10), put its current value
// in its place; other values are left alone.  code is the function code on
// whose behalf it runs.
void vref_get(W* slot, int code, int flag);

// Run an APL-coded definition (UTF-8 dfn text) on the current argument and
// operand registers; its result becomes the primitive's result through the
// executor.  Does not return to its caller.
[[noreturn]] void run_apldefn(int mode, const char* text);
