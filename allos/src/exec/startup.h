// The interpreter's start-up and its top-level loop.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Start-up state.
extern int32_t inexec;       // a line handed to the executor has not come back
extern uint8_t lxpending;    // run ⎕LX at the next top-level pass
extern uint8_t lxtrace;
extern uint8_t reqline;      // an injected line is running
extern int32_t startdone;    // start-up is complete
extern int32_t resetflags;   // for toplevel after an error: 1 tracer, 2 switched thread, 4 injected line
extern uint8_t LOAD_EVENT;

// What runline hands to the executor's run loop: the code that immexec gave,
// and when that is 0 the state (0 or 17) and the position of the current
// line's last token byte.
extern W runline_code;
extern int32_t runline_state;
extern W runline_pos;
// The state of the jump runline makes into the run loop.
constexpr int RUNLINE_STATE = 53;
constexpr int START_STATE = 66;

// The executor's run loop (start position, code, state).
[[noreturn]] void parseloop(W pos, W code, int state);

// The interpreter's start-up; returns only in an embedded process.
int aplmain();
// Install the system functions' handlers and the hooks of the services
// behind them: the session's set, which a program running lines without the
// session (a benchmark) installs too.
void services_init();
// Connect input and output, make a fresh workspace and enter the run loop.
int aplstart();
// Reset the per-run globals and enter the run loop in state 66.
[[noreturn]] void enter_parseloop();
// Between statements: tidy up, service outside activity, ask the session for
// the next line and hand it to the run loop.  Never returns.
[[noreturn]] void toplevel(int32_t flags);
// Hand control to the run loop with state 53.
[[noreturn]] void runline(W code, int32_t state);
// Mark the line as running.
void prepexec(W code);
// Run ⎕LX.
[[noreturn]] void runlx();
// On clear, load, ⎕OFF and thread end.
void clearhooks();
// 1 while a line or an injected line runs.
int aplrunning();
// Flush standard output (1) or standard error (2).
void flushstream(int n);
// The trace level of the communication code.
int debuglevel();
// The end of a process that leaves at an empty top level.
[[noreturn]] void exittop();
// Cut-short notice: 1 while output is to be dropped after an interrupt.
int morenotice();
extern int32_t cutshort, noticegiven;
// A pending signal's flag: 1 when one was pending (event 14 signalled).
int pendingsignal();
extern volatile int32_t sigtimerflag;

// A status record {error number, message number, OS code}.
struct Status {
    uint32_t en;
    int32_t msg;
    uint64_t os;
};
Status* mkstatus(Status* rec, uint32_t a, int32_t b, uint64_t value);
[[noreturn]] void raisestatus(const Status* rec);

// The interrupt signal's callback: while interrupts are enabled, every cursor
// registered in a register slot raises INTERRUPT at its next step.
void sigtime();
