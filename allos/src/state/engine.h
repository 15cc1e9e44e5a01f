// Running the interpreter from outside its top-level loop.
//
// The engine thread: engine_start starts the interpreter on a new OS thread
// with a large stack, initialised as an embedded application, optionally
// loads something and, when asked, leaves that thread running the top-level
// loop; the caller waits until the start-up has succeeded or failed.
//
// The re-entrant execution state: native code that runs APL code and must
// come back to its own caller afterwards saves the interpreter's recovery
// points and error state first and puts them back afterwards, so that an
// error inside the nested run unwinds only to the nested run's own points.
#pragma once

#include <cstdint>

#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/stack.h"

// The block shared by the starter and the engine thread.
struct EngineStartBlock {
    int32_t flags;               // ESF_ bits
    volatile int32_t status;     // -1 while starting; 1 started; 0 start-up failed
    const void* text;            // the text or image of the load step
    const void* text2;           // the second text of the two-text load
    void* module;                // the module handle passed to the application start-up
    int32_t result;              // the load step's error number (0 success); -1 when start-up failed
    int32_t argc;                // argument strings (0-ended UTF-16) that follow
    const char16_t* argv[1];
};
enum : int32_t {
    ESF_RUNLOOP = 0x1,     // after a load step giving 0, run the top-level loop on the engine thread
    ESF_LOADWS = 0x2,      // load the workspace image at text
    ESF_SOURCE2 = 0x4,     // the source-file layer's two-text operation
    ESF_LOADCMD = 0x8,     // the system command LOAD with text as its argument
    ESF_SOURCE1 = 0x10,    // the source-file layer's one-text operation
    ESF_CONSOLE = 0x20,    // console-style start
    ESF_NOSESSION = 0x40,  // the option word gets bit 3
    ESF_NOENV = 0x80,      // the option word gets bit 23
};
// The engine thread's stack.
constexpr size_t ENGINESTACK = 50331648;

// Start the engine thread with the default block (no load step, flags 1):
// whether it started.
bool engine_start();
// The same with a caller's block.
bool engine_startwith(EngineStartBlock* block);
// The application start-up that the engine thread runs once per process (0
// on success).  The program entry installs it; without one, an interpreter
// that has started counts as started.
extern int (*engine_appinit)(void* module, int argc, const char16_t* const* argv);

// What a nested run saves.  Lives on the native stack of the code that owns
// the nested run; each save is paired with one restore before it returns.
struct EngineState {
    JmpBuf toplevel;
    JmpBuf state;
    ErrorCallback error;
    ErrorCallback abort;
    W en;
    uint8_t flags[EXECFLAGBYTES];
    int32_t assign;
    W threadstate;
    W threadflags;
    ProtectedLocal kept[2];      // the error location record and the pending item
    ProtectedLocal* mark;        // the protected locals' default cut-back mark
};
void engine_savestate(EngineState* s);
// A nested run's say on an error that quieterror holds back: true when the
// error is reported after all (a function of the run suspends at it).
extern bool (*quiet_overruled)(uint32_t code);
void engine_restorestate(EngineState* s);
