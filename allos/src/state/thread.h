// Green threads.  Every APL thread runs on the interpreter's one OS thread;
// control passes between them only at safe points of the executor.  Each
// thread is a 44-word record (kind word 0x5495) in the thread list, whose
// entry 0 is the running thread: its interpreter state lives in the global
// registers, every other thread's in its record.  A switch saves the one,
// rotates the list, loads the other and jumps into the run loop with the new
// thread's state as the run loop's state.
//
// A child thread's state indicator is joined below its own base frame to its
// parent's at the depth the parent had when it made the child, so that the
// names the parent had localised then stay visible to the child.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/nsroot.h"
#include "state/stack.h"
#include "state/triggers.h"

// Thread record words (THR_HOLDS, THR_STATE, THR_GUI and THR_FLAGS come with
// the clear workspace's thread 0).  Words 5 to 25 are references.
enum : int {
    THR_SIHEAD = 3,       // the state-indicator head while not running
    THR_LINE = 5,         // the executor's line while not running
    THR_SYMVEC = 6,       // its symbol vector
    THR_NS = 8,           // the current namespace while not running
    THR_PARENT = 9,       // the parent thread (counted); 0 for thread 0
    THR_FN = 15,          // the function the thread applies, until it starts
    THR_LEFT = 16,        // its left argument (0 when monadic)
    THR_RIGHT = 17,       // its right argument
    THR_TNAME = 19,
    THR_INST = 20,        // the current instance while not running
    THR_DMX = 21,         // the thread's diagnostic record
    THR_HIDDEN = 22,      // the parent's localisations hidden from the thread
    THR_GUIQ = 24,        // its GUI event queue while not running
    THR_TID = 26,         // thread number
    THR_POS = 27,         // the read position's offset in the line while not running
    THR_MODES = 29,       // the executor's flag bytes, one bit each, while not running
    THR_SPAWNDEPTH = 31,  // function frames the parent had when it made the thread
    THR_SPAWNLOCALS = 32, // localisation frames below the parent's top function then
    THR_NOBLOCK = 38,     // low byte 0xFF: the thread must never block
    THR_EXTCTX = 39,      // inherited from the parent
    THR_SEM = 40,         // the wait semaphore's handle + 1, 0 when none
    THR_INHERIT = 41,     // inherited from the parent
    THR_CURPOS = 42,      // the offset of the token being executed while not running
    THR_CALLREC = 35,     // the foreign call the thread is in (its layer's handle), 0 for none
};
constexpr W THRREFS = 21;

// Thread states.
enum : W {
    THS_PENDING = 13,     // made, not yet started
    THS_INIT = 14,        // started, its function not yet applied
    THS_DEFINED = 15,     // between the lines of a traditional function
    THS_DFN = 16,         // between the statements of a dfn
    THS_DQ = 18,          // waiting in ⎕DQ with nothing to dispatch
    THS_EXITING = 20,     // its function has ended; destroyed at the next switch
    THS_HOLD = 21,        // waiting to acquire :Hold tokens
    THS_AWAITING = 28,    // a pool thread between requests
};
// Thread flags (word 37).
constexpr W THF_PAUSED = 0x1;
constexpr W THF_INTERRUPT = 0x2;
constexpr W THF_STEP = 0x4;
constexpr W THF_SWITCHNEXT = 0x8;   // switch at the next safe point
constexpr W THF_POOL = 0x20;        // a pool thread: it awaits its next request instead of ending
constexpr W THF_NOINTR = 0x40;
constexpr W THF_CHILDNOINTR = 0x80;

// The operator code of &.
constexpr W CODE_THREAD = 73;

// The record at list index i.
inline W* thr_at(W i) { return P(threadlist()[5 + i]); }
inline W thr_count() {
    W* l = threadlist();
    return l ? l[4] : 0;
}
inline W thr_curtid() {
    W* t = runningthread();
    return t ? t[THR_TID] : 0;
}

// Make namespace ns and instance inst (a pocket, a code or 0) current.
void thr_setspace(W ns, W inst);
// The read position as a byte offset in the line register's line (0 for no
// line), kept while the line is not current; and the read position set back
// from one.  Between lines the read position may still point into the line
// before (the next line sets it): an offset outside the line gives its start.
W thr_lineoffset();
void thr_setlineoffset(W at);

// ---- records and the thread body ---------------------------------------------------------

// After a workspace load: the thread system made afresh, thread 0 keeping its
// diagnostic record when that is a record of the present form.
void thr_reinit();
// & : with the right slot of the derived function at 0 make a thread that
// applies the operand to the arguments (the new number is the result); with
// 73 there run the thread body, or (resume) go on after its function returned.
void thr_op(int resume);
// The body of a new thread: apply its function (unless it ran, mode 1), hand
// the result on and end the thread.  Never returns.
[[noreturn]] void thr_main(int mode);
// Destroy the thread at list index i (not the running one).
void thr_destroy(W index);
// Run fn(data) with the frames that thread list index i (not the running one)
// keeps apart from the running chain as the state indicator, its local names
// and namespace in place; the running thread's come back after.  Nothing is
// run when the thread keeps no frames of its own.
void thr_onframes(W index, void (*fn)(void*), void* data);
// The running thread, whose base frame an error's cut-back took (it was
// ending), stays at the session on a session base frame of its own.
void thr_keepbase();
// Separate the running thread's state indicator from its ancestors', and join
// them again (always a pair around a change of the list or of the frames).
void thr_unsplice();
void thr_splice();
// Function frames from frame down to the thread's base frame; localisation
// frames directly below function frame f.
W si_fndepth(W* frame);
W si_localcount(W* f);
// Install the state indicator's hooks of the thread system.
void thr_hooks();

// ---- switching -----------------------------------------------------------------------------

// A safe point of the executor in state s: the state is stored, and with a
// second thread (or a switch asked for) the time slice decides.  With one
// thread nothing more is done.  May not return.
void thr_timeslice(W s);
// Whether a safe point may give way: a second thread, or a switch asked for.
inline bool thr_mayswitch(W* l) { return l[4] > 1 || (P(l[5])[THR_FLAGS] & THF_SWITCHNEXT); }
inline void thr_safepoint(W s) {
    trig_safepoint(s);
    W* l = threadlist();
    if (!l) return;
    P(l[5])[THR_STATE] = s;
    if (thr_mayswitch(l)) thr_timeslice(s);
}
// A thread whose state indicator an error cut back through its base frame
// ends here, at the top level.
void thr_exitpoint();
// Give way now in state s; returns when the running thread goes on running.
void thr_switch(W s);
// Exchange list entries 0 and 1 and rotate the list (starting a pending
// thread with startpending): the new switch count, 0 with one thread.
W thr_rotate(bool startpending);
// Make thread tid the running one; the number of the one that ran, -1 when
// no thread has that number.
W thr_activate(W tid);
// Where a thread that gave way in ⎕DQ goes on (set by the GUI code).
extern void (*thr_dqresume)();
// The run loop resumes a switched-to thread in its state.
[[noreturn]] void thr_resumeat(int state);
// Whether the running thread was just resumed at its safe point by a switch.
bool thr_justresumed();
// The time slice in milliseconds (0: switch at every safe point), read once
// from the setting "TIMESLICE"; set replaces it.
int64_t thr_slice();
void thr_setslice(int64_t ms);
// Context exchanges since the thread system was made.
uint64_t thr_switchcount();

// ---- the wake-up wait ----------------------------------------------------------------------

// Block until a thread may run: a thread number, or -1 to look again.
W thr_wait();
// Close every thread's wait semaphore (the old threads' when the thread
// system is made afresh).
void thr_closesems();
