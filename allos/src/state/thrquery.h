// The small queries and settings of threads that the debugger windows and the
// development tools use: states and their texts, pause and interrupt marks,
// the thread to run next, a thread's newest frame.  An unknown thread number
// gives the fallback each one names.
#pragma once

#include "memory/pocket.h"

// The state code of thread tid; -1 for none.
W thr_state(W tid);
// "Session" for the thread with the session mark, "(no stack)" for thread 0
// when it has no frames of its own, else the text of its state (empty for a
// state without one or an unknown thread).
const char16_t* thr_statetext(W tid);
// "Paused", "Normal", or "Terminated" for an unknown thread.
const char16_t* thr_runstate(W tid);
// Its pause mark (flag 0x1) and its no-interrupt mark (0x40); 0 for none.
bool thr_ispaused(W tid);
bool thr_isnoint(W tid);
// flags := flags & ~clear | set; the old bits under the clear mask (0 for none).
W thr_setflags(W tid, W set, W clear);
// A paused thread is unpaused; another is paused when it has frames of its
// own and not the session mark.
void thr_pausetoggle(W tid);
// Every thread is paused (on) when it has frames of its own and not the
// session mark, else unpaused.
void thr_pauseall(bool on);
// The thread runs next (list index 1); false for none or the running one.
bool thr_schedule(W tid);
// The newest frame of the thread at list index i: the state-indicator head
// for the running thread, else its saved head, else (its frames joined to
// the running chain) the frame below the base frame that names it; null for
// none.
W* thr_topframe(W index);
// si_fnactive over every thread's frames: 2 when function fn runs in some
// thread, 1 when it is only suspended, else 0.
int thr_fnactive(W fn);
// Release the thread's wait semaphore when it has one.
void thr_wake(W tid);
