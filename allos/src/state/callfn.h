// Running traditional defined functions: the call binds the header and walks
// the lines, the executor coming back after every line; → inside a function
// and from the session; the return of the result to the caller.
//
// A function runs on a function-call frame of subkind 9 whose word 5 is the
// line being run.  The executor runs one line at a time and comes back through
// si_callfn(1) at the line's end; a branch or a control structure sets word 5
// and comes back through the line loop.  Calls never nest on the machine
// stack: every entry point here ends in a jump.
#pragma once

#include <cstdint>

#include "memory/memory.h"
#include "memory/pocket.h"
#include "platform/pintr.h"
#include "state/thread.h"

// Install the error report of a running function's line.
void callfn_init();

// The executor's safe point, where the running APL thread may give way:
// between the lines of a defined function (state SAFE_FNLINE) and between
// the statements of a dfn (SAFE_DFN), the thread states of those places.  A
// pending interrupt surfaces here, a strong one as INTERRUPT, a weak one as
// the weak-interrupt event (so a loop that reads no array stops too), and
// another thread may take over.  It runs once per line or statement, so it
// stays a few loads when nothing is pending and never allocates.
constexpr int SAFE_FNLINE = THS_DEFINED, SAFE_DFN = THS_DFN;
[[noreturn]] void safepoint_interrupt();
inline bool intrwaiting() { return (strongintr_pending || intr_arrived) && strongintr_enabled; }
inline void safepoint(int state) {
    if (intrwaiting()) safepoint_interrupt();
    thr_safepoint(state);
}

// Trace into the next call: the next traditional function called that is
// not locked stops before its first line, shown in a tracer (through
// sihooks.traceinto), and the switch goes off.  The top level sets it for a
// line the session entered with trace and clears it when the line ends.
extern bool si_traceinto;

// A traditional function without a right argument: its name alone calls it.
bool isniladicfn(W v);

// The function state machine.  Mode 0 calls the function in the function
// register on the argument registers; 1 continues after a line has run (its
// value, if any, in the result register, shown when it was not assigned);
// 2 continues at the line that word 5 of the function frame at the head
// names (after a branch or a jump of a control structure, through the run
// loop's state PS_FNLINE).
[[noreturn]] void si_callfn(int mode);

// The frames of a call of the function (pocket) in the function register:
// its header bound to the argument registers (which are emptied), the
// running frame on top at line 1; bound: the header's localisation frame is
// at the head already; monadic: the call had no left argument.  Returns
// that frame.
W* si_entercall(bool bound, bool monadic);

// Whether the innermost traditional function on the state indicator was
// called without a left argument (900⌶); false when none is there.
bool si_calledmonadic();

// Hand a call's result (in the result register) back to the caller's
// expression, as the header's syntax bits say.
[[noreturn]] void si_return(uint32_t syntax);

// Call the niladic function in the item register where its name was read:
// the registers of the expression around it are saved and come back with
// the function's value.
[[noreturn]] void niladiccall();
// A niladic function has returned (with the syntax of its header) and its
// caller's registers are back: its value, if any, becomes a value of the
// expression where its name was read.
[[noreturn]] void si_niladicvalue(uint32_t syntax);

// SYNTAX ERROR "The function requires a left argument" when the syntax wants
// one that is missing, "The function does not take a left argument" when one
// is given that it does not take.
void si_valence(uint32_t syntax);

// → with the target in the right register: the empty vector does nothing; a
// running function goes on at the target line, a suspended one is resumed
// there; a target outside the function's lines leaves it.  At the session
// without a function nothing happens.
void si_branch();

// Abandon the statement being run (its statement-list frame and registers)
// and go on at this line of the running function at the head.
[[noreturn]] void si_gotoline(W line);

// The same, at the statement of that line (split by diamonds) that holds
// token offset at, or (after 1) at the statement after it.
[[noreturn]] void si_gotostmt(W line, W at, int after);

// The running function frame: the head, or the frame under a statement-list
// frame at the head; null when neither is a running traditional function.
W* si_runningfn();

// The localisation frame of the header of function frame f: the first one
// below it that is not a :Trap's (a :Trap left by a jump keeps its frames
// until the function ends); null when there is none.
W* si_headerframe(W* f);
