// Futures: values that another green thread is still computing.  The
// future-making form of & (operator word 1) starts a thread as & does and
// gives a future, an 11-word value reference (sub-kind 24), in place of the
// thread's number.  The future can be stored and passed around like any
// value; when a primitive needs its value the running thread parks the
// application in a frame on its state indicator, lets the other threads run
// until the future is settled, and applies the primitive again with the
// value in the future's place (or raises the error that ended the thread).
#pragma once

#include "memory/pocket.h"

constexpr uint32_t VR_FUTURE = 24;
// Future words.
enum : int {
    FU_VALUE = 3,     // the value, once resolved
    FU_STATE = 5,     // FUS_ bits
    FU_NEXT = 6,      // the next older future of the live list (counted)
    FU_PREPARED = 7,  // a value prepared in advance: it replaces the thread's result
    FU_EN = 8,        // the error number of a failed computation
    FU_DM = 9,        // its description: the ⎕DM of the error
    FU_EXTRA = 10,    // a field that 702⌶ reports
};
constexpr W FUS_RESOLVED = 1, FUS_FAILED = 2;
// The thread record word that holds the future its result goes to.
constexpr int THR_FUTURE = 23;
// The thread state of a thread waiting for a future.
constexpr W THS_FUTURE = 84;
// The operator word of the future-making form of &.
constexpr W CODE_FUTURE = 1;

// Set once a future has been made: the executor looks for futures in the
// arguments only then.
extern bool futures_live;

inline bool isfuture(W v) {
    return isref(v) && pkind(P(v)) == PK_RESOURCE && ((kindword(P(v)) >> 4) & 0xFFF) == VR_FUTURE;
}

// A new unresolved future, linked into the live list; one reference for the
// caller.
W* futurenew();
// Drop from the live list the futures that are settled or that only the
// list holds.
void futureprune();
// The running thread's function has returned: its future (when it has an
// unsettled one) takes the prepared value or the result register's value,
// which is released.  False when the thread has no future to settle.
bool future_settle();
// The text of a failed future's error: its description's text when that is
// a simple character array (at most FUTURETEXT characters), else the first
// two items of the ⎕DM it holds joined by ": " (empty beyond 509
// characters); -1 when it has no description.  text holds FUTURETEXT + 1.
constexpr UW FUTURETEXT = 512;
W future_errortext(W* fu, char16_t* text);
// Raise the error of a failed future: FUTURE ERROR with the text of its
// description (the error's name and message joined by ": ").
[[noreturn]] void futureerror(W* fu);
// Thread t ends without having settled its future: the future fails with no
// description.
void future_abandon(W* t);
// Before the executor applies a primitive, system or derived function: a
// future in an argument register is replaced by its value, after waiting for
// it when it is unsettled.
void future_awaitargs();
// A session line's value about to be shown: a future in the result register
// is shown as its value, after waiting for it when it is unsettled.
void future_awaitshown();
// The run loop resumes a thread waiting for a future.
[[noreturn]] void future_resume();
// Whether a thread whose newest frame is head may stop waiting.
bool future_waitdone(W head);
// 702⌶: the values, states and extra fields of the futures in a variable,
// without waiting.
void ibeam702(int32_t);
// 703⌶: the function named by ⍵'s first item applied in a new thread to
// ⍵'s second item (⍺ its left argument); the result is the future of its
// value.
void ibeam703(int32_t);
// Install the fetch of futures and the error hook of a thread that computes one.
void futures_init();
