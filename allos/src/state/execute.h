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

// Timed repeated execution (9401): the text in the right register is run
// perround times in each of rounds+1 rounds under an execute frame; the
// result is an int32 vector of the times of the rounds after the first, in
// performance-counter ticks.  With the repeat-timing switch on (9400) every
// run scans the text again, so that the times are those of ⍎ as a whole;
// off, the text is scanned once and only running it is timed.  Never returns.
[[noreturn]] void si_repeat(W rounds, W perround);
extern bool repeatrescan;

// The handlers of monadic and dyadic ⍎.
[[noreturn]] void executeprim();
