// The one-shot input time-out timer.  Its callback runs on the interpreter
// thread inside the key wait (timeoutwait), never inside a signal handler, so
// that it may leave the wait through a recovery point.
#pragma once

using TimeoutFn = void (*)();

// Arm the timer to run fn after seconds; 0 seconds switches it off.  Arming
// replaces a timer that runs.
void settimeouttimer(int seconds, TimeoutFn fn);
// Whether the timer runs.
bool timeoutarmed();
// The key wait: return when descriptor fd has input to read.  When the armed
// timer runs out first it is switched off and its callback runs (which need
// not return).  Without an armed timer it returns at once: the reader then
// blocks by itself.
void timeoutwait(int fd);
