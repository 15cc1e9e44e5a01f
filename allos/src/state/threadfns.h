// The thread system functions ⎕TCNUMS ⎕TSYNC ⎕TKILL, the session mark, )TID
// and thread captions; the waiter lists of ⎕TSYNC; the frame in which a
// system function that waits parks the executor's pending item.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Thread record words of the waits.
enum : int {
    THR_WAITERS = 10,    // the threads waiting for this one in ⎕TSYNC (a record, see below)
    THR_SYNCRES = 12,    // the results collected while waiting in ⎕TSYNC (a record)
    THR_TGET = 18,       // ⎕TGET: the request while waiting, then the values obtained
    THR_MARK = 30,       // scratch mark
    THR_DEADLINE = 43,   // ⎕TGET's deadline on the tick count, 0 for none
};
// Thread states of the waits.
enum : W {
    THS_TSYNC = 19,      // waiting in ⎕TSYNC
    THS_TSYNCDONE = 31,  // the threads awaited have ended
    THS_TGET = 29,       // waiting in ⎕TGET
    THS_TGETDONE = 30,   // ⎕TGET served (or timed out)
};

// The right argument as a new int32 array of its shape, never narrowed
// (DOMAIN ERROR for what is not integers; with vector, RANK ERROR above rank 1).
W* thr_intargs(bool vector);
// An int32 vector over the threads the right argument names: for each
// number in ravel order and each thread from the end of the list, the
// elements add gives for that thread and number (with out null it only
// counts them).
W* thr_collect(UW (*add)(W* t, uint32_t tid, int32_t* out));
// List index of thread tid, searching from the end; -1 when none.
W thr_index(W tid);

// ---- parking --------------------------------------------------------------------------------

// A system function is about to wait: its arguments and the function
// register are released and the executor's pending item goes into a frame
// on the state indicator, with the value in slot keep (a protected local
// or register; null for none), which moves there.
void thr_park(W* keep);
// The value kept in the parked frame at the head (borrowed).
W thr_parkedvalue();
// The wait is over: the pending item comes back, result (a reference or 0)
// becomes the function's result and the executor goes on as after a call.
[[noreturn]] void thr_unpark(W result);

// ---- the session mark -------------------------------------------------------------------------

// The session reads its lines in the thread that has the mark.
void thr_select(W tid);
W thr_seltid();
// An error stopped the running thread with frames of its own: the session
// moves to it.
void thr_errorstop(uint32_t code);
// The thread at list index i ends: the mark, when it has it, goes to the
// first other thread that waits at the session, else to thread 0; its waits
// and those of its waiters end.
void thr_endwaits(W index);
// The running thread's result goes to the threads waiting for it; false
// when there are none.
bool thr_deliver();

// ---- system functions and commands -------------------------------------------------------

// The run loop resumes a thread that waited in ⎕TSYNC.
[[noreturn]] void tsync_resume();
// The session attaches to thread tid: it reads its lines there from the
// next prompt on.  A thread that waits is interrupted where it waits, and
// so stops at the session; a pending one starts.  The number of the thread
// the session was in, or -1 when tid names no thread, names one that cannot
// be attached (running its function, exiting, awaiting a request) or the
// running thread cannot be left (nothing on its state indicator, or inside
// a call that must complete).
W thr_attach(W tid);
// ")TID [n]".
void tid_cmd(char32_t* arg);
// "Tid:n" and " (name)" when the thread has a name; empty for no thread.
// The number of characters written (at most cap - 1, 0-ended).
int64_t thr_caption(W tid, char16_t* buf, int64_t cap);
// 2500⌶: one row per thread in list order: its number, state and flags.
void ibeam2500();
// 2501⌶: the running thread becomes a pool thread (⍵ 1) or an ordinary one
// (⍵ 0); the old setting.  Thread 0 cannot be a pool thread.
void ibeam2501();
// 2502⌶: end every pool thread that awaits its next request; their number.
void ibeam2502();
// 2503⌶: the running thread's two interrupt bits (bit 0: interrupts are not
// delivered to it; bit 1: nor to the threads it makes) become ⍵; the old ones.
void ibeam2503();
// 2505⌶: the running thread's caption.
void ibeam2505();
// Install the handlers of the thread system functions.
void threadfns_init();
