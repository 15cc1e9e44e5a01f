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
// The debugger's continue: the session attaches to thread tid; when it
// cannot, the thread is told to stop (flag 0x2) and runs next.
bool thr_resume(W tid);
// The running thread's top frame runs again from the start of its current
// line: a suspended function's frame becomes a running one (state 15), a
// suspended dfn's loses its mark (state 16); the session mark stays with
// the first other thread stopped at the session.
void thr_restarttop();
// Every thread goes on: pause and session marks cleared, suspended frames
// made running as thr_restarttop does; the running thread switches at its
// next safe point and the session goes to the first suspended thread after
// it.
void thr_continueall();

// ---- tracer windows ------------------------------------------------------------------------
// The tracer window a frame is bound to (function frames: word 17; dfn
// frames: their window byte), 0 for none.
int si_framewindow(W* frame);
// The frame bound to tracer window id (function frames: word 17; dfn frames:
// their window byte) from frame down to its thread's base; null for none.
W* si_findwin(W* frame, int id);
// The same on any thread.
W* thr_findwin(int id);
// The thread whose frames hold that window's frame; id 0 gives the thread
// with the session mark; fallback when none.
W thr_ofwindow(int id, W fallback);
// Whether the thread owning the window (the session's for id 0 or none) is
// suspended.
bool thr_winissusp(int id);
// Whether the window's frame is suspended.
bool thr_winsusp(int id);
// The window of the innermost traced frame of thread tid; 0 for none, -1
// for no such thread.
int thr_wintop(W tid);

// ---- the shell's queries -------------------------------------------------------------------
// Whether the interpreter counts as busy for the shell: a pending evaluated
// input or (with other threads) another thread stopped or in one; one
// thread alone is busy unless it was just resumed by a switch.
bool thr_busy(bool skip, W tid);
// Bits for the special frames on any thread's state indicator.
W thr_framekinds();
// Notices of the foreign-call layer: 3 the running (only) thread leaves its
// call and stops at the session; 4 and 7 the call records end; 6 every
// thread's call ends and the wait semaphores close.
void thr_extcall(int kind);
