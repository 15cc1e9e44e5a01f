// Work the executor does on behalf of native code: fetching the value behind
// a deferred value (exec/vref.h), and running the APL-coded definition of a
// primitive.
#pragma once

#include "exec/vref.h"
#include "memory/pocket.h"


// Run an APL-coded definition (UTF-8 dfn text) on the current argument and
// operand registers; its result becomes the primitive's result through the
// executor.  Does not return to its caller.
[[noreturn]] void run_apldefn(int mode, const char* text);
