// :Hold tokens.  A thread holds the tokens (character vectors) of a :Hold
// block for as long as the block's control record refers to them: each entry
// of the thread's hold list is a second reference to a token of the record,
// so when the record goes (at :EndHold, or with its frame after an error) the
// entry's count falls to 1 and the next look at the lists drops it.  A thread
// that wants a token another holds waits, unless the wait could never end
// (a cycle of holders and waiters): then it gets DEADLOCK.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Acquire the tokens of the :Hold record at the top of the running
// function's control frames.  With wait, switch to other threads until they
// are free (DEADLOCK when they never can be); without, false at once when
// another thread holds one.  A :Hold that fails loses its record.
bool hold_enter(bool wait);
// The run loop resumes a thread that waited for its tokens: it tries again
// and goes on with the :Hold line.
[[noreturn]] void hold_resume();
// Whether the tokens thread i waits for are free of other holders (a holder
// stopped at the session may have let them go).
bool hold_ready(W i);
// Drop the entries whose :Hold record has gone.
void hold_dropstale();
// )HOLDS: one line per held token: the token, ":", the holder's number and
// the numbers of the threads waiting for it, after tabs.
void hold_cmd(char32_t*);
