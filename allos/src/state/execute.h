// Execute (⍎): a character vector run as a line of APL, optionally inside a
// namespace that the left argument names.
#pragma once

#include "memory/pocket.h"

// Mode 0: run the text in the right register (with a left argument, in the
// namespace it names) under an execute frame; never returns.  Mode 1: the
// executed line has finished (the executor calls it at the statement end
// with the value in the result register): the caller's state comes back and
// the value goes to it; never returns.
[[noreturn]] void si_execute(int mode);

// The handlers of monadic and dyadic ⍎.
[[noreturn]] void executeprim();
