// Wake-up semaphores: counting semaphores that any OS thread may count up and
// that the interpreter thread waits on, any number of them at once, together
// with the session's input.  The green-thread scheduler sleeps here when no
// APL thread can run.
#pragma once

#include <cstdint>

// A semaphore handle; WAKE_NONE when there is none.
using WakeHandle = int64_t;
constexpr WakeHandle WAKE_NONE = -1;

// A semaphore with count 0, or WAKE_NONE when none can be made.
WakeHandle pwake_new();
void pwake_close(WakeHandle h);
// Count up by one (from any OS thread); false when that failed.
bool pwake_post(WakeHandle h);
// A deadline timer that pwake_wait watches like a semaphore: it becomes
// ready when the time it was armed for has passed (the wait takes that), or
// WAKE_NONE when none can be made.  Close it with pwake_close.
WakeHandle pwake_newtimer();
// Arm the timer to run out ms milliseconds from now (at least 1), replacing
// an earlier arming; false when that failed.
bool pwake_arm(WakeHandle h, uint64_t ms);
// Block until one of the n semaphores has a count, and take one from it, or
// (with input) until the session's input has something to read.  Returns
// the semaphore's index, n for input, -1 when the wait failed.  There is no
// limit on n.
int64_t pwake_wait(const WakeHandle* h, int64_t n, bool input);
// The session's input has something to read now, or has ended (never blocks).
bool pwake_inputready();
// Nothing more will come on the session's input than it holds now: a pipe
// whose writer has gone, a file (never blocks; false for a terminal and for
// a pipe that is still open).
bool pwake_inputended();
// A semaphore that every interrupt request counts up (made at the first
// call): a wait that watches it wakes to look at the request.
WakeHandle pwake_interrupts();
// The session's input is a terminal, where keys typed ahead are worth a look.
bool pwake_inputisterminal();
// Milliseconds of a monotonic clock, cheap enough for every safe point.
uint64_t pwake_tickms();
// Microseconds of a precise monotonic clock, for waits that must last at
// least as long as asked (the cheap clock above may run a tick behind).
uint64_t pwake_tickus();
