// Running APL from native code and waiting for it (run-now).  The run loop
// is entered by jumps and never returns, so a native caller parks the
// registers, pushes a frame that tells the run loop to come back, enters a
// nested run loop and regains control through a recovery point of its own
// when the APL work ends, normally or by an error.  Calls nest: an error
// always returns to the newest caller.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/stack.h"

struct ProtectedLocal;

// The frame of a run-now call (class 5, sub-kind 19).
constexpr uint32_t TAG_RUNNOW = frametag(FC_MARKER, MK_REENTRY);

// Apply the function in slot fn (a code or a function pocket) to the values
// in slots left (null when monadic) and right (null when niladic); the result,
// if any, goes into slot result; with result null none is asked for.  label names
// the caller in the frame.  0, or the number of the error that ended the call.
uint32_t runnow(const char16_t* label, W* left, W* right, W* fn, W* result);
// As runnow, for a caller that handles the call's errors itself: none is
// reported, and no trap of the caller's callers (nor ⎕TRAP as set there)
// takes one; traps set within the call do.
uint32_t runnow_quiet(const char16_t* label, W* left, W* right, W* fn, W* result);
// As runnow, for a system operation whose function is the user's own (a
// transformation function of ⎕R or ⎕S): an error that a trap of the call's
// callers does not take suspends the function where it failed, is reported,
// and the session goes on above the call.  When the function is resumed and
// returns, the call ends normally.  A cut-back that takes the call's frame
// (→, )RESET) ends it with RUNNOW_CLEARED: the caller lets go of its work
// and ends with ERR_QUIET.  An error that was reported already but left no
// function suspended comes back with quieterror set, so that the caller's
// signal of it is not reported twice.
// park, when given, writes the caller's whole state into its own frame under
// the call's, so that a workspace saved while the
// call waits goes on from there once loaded: the function's return into a
// call frame no native caller owns resumes the operation under it.
// The caller keeps the engine's state at the call with its own: the pending
// item (item, one reference for the caller to take) and RUNNOW_STATEWORDS
// plain words, which runnow_resumestate puts back.
constexpr int RUNNOW_STATEWORDS = 5;
using RunNowPark = void (*)(void* data, W item, const W* words);
uint32_t runnow_fn(const char16_t* label, W* left, W* right, W* fn, W* result, RunNowPark park = nullptr,
                   void* data = nullptr);
// As runnow_fn for a call that stands for a plain call of the function from
// the code that caused it (a trigger's): a trap of that code whose
// expression cuts nothing runs with the call's frames in place, as for a
// plain call, and the function stays suspended when it does not resume it.
uint32_t runnow_direct(const char16_t* label, W* left, W* right, W* fn, W* result);
// Before a save: when every waiting call can park, each does, and true; else
// nothing is written and false.
bool runnow_park();
// The number of frames on the state indicator, and the frame that many from
// its bottom (null when there are fewer): a frame's depth stays while
// newer frames come and go above it.
W runnow_sidepth();
W* runnow_frameat(W depth);
// The engine's state at a parked call back: the pending item (its reference
// moves in) and the words park was given.
void runnow_resumestate(W item, const W* words);
// Whether an operation frame of this sub-kind resumes from its record (⎕R ⎕S).
bool runnow_resumable(uint32_t subkind);
constexpr uint32_t RUNNOW_CLEARED = 0xFFFFFFFFu;
// The unwinder: when a cut-back has taken the frame of the newest call,
// back to its caller with RUNNOW_CLEARED; otherwise nothing, but once no
// call waits, what runnow_leave put off runs.  The session calls it before
// it reads each line.
void runnow_unwind();
// A trap's expression is to run in a call's run loop: when the cut-back left
// no function of the call to run it in, the call ends with the error, which
// its caller reports (and its own traps may take).
void runnow_trapline();
// Whether native code waits on a run-now call, running or suspended.
bool runnow_waiting();
// The number of calls that wait; whether the session runs above any call
// made after the first older of them (a function of it stopped).
unsigned runnow_count();
bool runnow_insession(unsigned older);
// Whether every waiting call can let go of its work when its frame goes
// (a call of runnow_fn: a search of ⎕R ⎕S, a modified assignment; 800⌶'s
// call): the workspace may then be replaced; another plain run-now call (a
// trigger, a constructor, ⎕FIX's) holds it.
bool runnow_canleave();
// Replace the workspace under waiting calls (runnow_canleave true): the
// whole state indicator goes, each call lets go and ends its operation
// quietly, and then runs at the top level once none waits.  With no call
// waiting, then runs at once at the top level.
[[noreturn]] void runnow_leave(void (*then)());
// Execute a UTF-8 expression: its value (one reference for the caller), or 0
// when it has none; *err (when given) receives 0 or the error number.
W runnow_execute(const char* text, uint32_t* err = nullptr);
// The run loop has applied the function of a run-now call (first application)
// or the call's function has returned (resume): back to the newest caller.
[[noreturn]] void runnow_apply();
[[noreturn]] void runnow_return();
// The call that ⍵ and ⍺ describe for 800⌶ and 703⌶: ⍵ the name of a
// function (its first item), the function's right argument and a caller
// label (both optional); ⍺ its left argument.  k[0] receives the function,
// k[1] and k[2] the left and right arguments (0 when absent), label (when
// given, room for 257) the label; the registers are emptied.
void runnow_named(ProtectedLocal* k, char16_t* label);
// 800⌶: ⍵ the name of a function, its right argument and a caller label
// (the last two optional); ⍺ its left argument.
void ibeam800(int32_t);
