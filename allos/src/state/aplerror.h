// The error signal: one non-returning call for every error of the interpreter.
//
// Recovery points are non-local jumps (fast_setjmp / fast_longjmp) that do not
// unwind native frames: no object with a non-trivial destructor may live in a
// frame that an APL error can jump over.
#pragma once

#include <csetjmp>
#include <cstdint>

// Error numbers that most code raises.
enum ErrorNumber : uint32_t {
    ERR_WSFULL = 1,
    ERR_SYNTAX = 2,
    ERR_INDEX = 3,
    ERR_RANK = 4,
    ERR_LENGTH = 5,
    ERR_VALUE = 6,
    ERR_FORMAT = 7,
    ERR_LIMIT = 10,
    ERR_DOMAIN = 11,
    ERR_HOLD = 12,
    ERR_NONCE = 16,
    ERR_FILE_TIE = 18,
    ERR_INTERNAL = 99,
    ERR_INTERRUPT = 1003,
    ERR_DEADLOCK = 1008,
};

// Internal codes above the APL error numbers.
enum InternalCode : uint32_t {
    ERR_OFF = 32769,
    ERR_EOF = 32770,
    ERR_RESUME = 32771,
    ERR_SILENT = 32772,
    ERR_CMDJUMP = 32773,
    ERR_CUTSTACK = 32774,
    ERR_DEBUGRESET = 32775,
    ERR_KERNELABORT = 32776,
    ERR_QUIET = 32777,
};

// Never returns.  os: high 32 bits the OS code, low 32 bits its kind
// (1 a Windows-style code, anything else an errno value).
[[noreturn]] void aplerror(uint32_t en, int32_t msgno, uint64_t os, const char* src, int line, ...);
void aplerror_if(uint32_t n);

// Shorthand for the common case: no catalogue message, no OS code.
#define APLERR(n) aplerror((n), 0, 0, __FILE_NAME__, __LINE__)

// An errno value packed as an OS code.
inline uint64_t oserrno(int e) { return static_cast<uint64_t>(static_cast<uint32_t>(e)) << 32; }

// Recovery points.  A 32-word buffer (room for the registers that the callee
// keeps under either calling convention); fast_longjmp(b, 0) makes fast_setjmp return 0.
using JmpBuf = int64_t[32];
extern "C" int fast_setjmp(JmpBuf b) __attribute__((returns_twice));
extern "C" [[noreturn]] void fast_longjmp(JmpBuf b, int v);

// One-shot callbacks: set around a risky call, cleared by whoever runs them.
using ErrorCallback = void (*)(uint32_t code);
extern ErrorCallback error_callback;
extern ErrorCallback abort_callback;

// Clean-up for an error that leaves a region: errclean_push installs it as the
// error callback, errclean_pop takes it away again when the region ends
// normally.  On an error the innermost region's fn(data) runs, then the
// callback that was in force when the region began, as though it had been
// called directly (regions nest).  The record lives in the region's frame.
struct ErrorCleanup {
    void (*fn)(void* data);
    void* data;
    ErrorCallback outer;
    ErrorCleanup* prev;
};
void errclean_push(ErrorCleanup* c, void (*fn)(void*), void* data);
void errclean_pop(ErrorCleanup* c);

// Fatal internal error: writes the crash file and ends the process (exit code 3).
[[noreturn]] void syserror(int code, const char* fmt, ...);

// The values of the last signal, kept before anything else is done with them.
struct AplErrorInfo {
    uint32_t en;
    int32_t msgno;
    uint64_t os;
    const char* src;
    int line;
};
extern AplErrorInfo lasterr;

// Until start-up is complete (aplstarted false) every error returns to this
// recovery point with value 1.
extern std::jmp_buf* startup_jmp;
extern bool aplstarted;

// ---- the error handler ---------------------------------------------------------
#include <cstdarg>

// The handler behind aplerror: resets, records, cuts back, reports and jumps to
// the executor (or ends the process for 32769).  Never returns.
[[noreturn]] void aplerror_handle(uint32_t en, int32_t msgno, uint64_t os, const char* src,
                                  int line, va_list args);

// Release the protected locals, run the one-shot abort callback and resume the
// executor's top-level recovery point with state 52.  code: an error number or -1.
[[noreturn]] void abort_toplevel(int code);

// The executor's top-level recovery point; the executor arms it before start-up
// completes.
extern JmpBuf toplevel_jmp;
constexpr int TOPLEVEL_ERROR = 52;

// The recovery point of a command that leaves the interpreter by raising 32773;
// resumed (unwinding longjmp) with -1 after the shutdown clean-up.
extern std::jmp_buf* quit_jmp;

// The executor's restart word: 1 after a reported error, 4 to run a trap expression.
extern int32_t exec_restart;
constexpr int32_t TRAP_RESTART = 4;

// The exit code that 32769 ends the process with, and the flag that forces 2.
extern int32_t aplexitcode;
extern bool aplexit_force2;

// Set around APL run internally by code that deals with the outcome itself:
// the next error skips the session report (once).
extern bool quieterror;

// The message arguments of the signal being handled, for the steps that need
// them; valid while the handler runs.  Take a va_copy, never read it directly.
extern va_list* errargs;

// Callbacks of the handler's own steps.  errjump releases the error location
// record (state entry 19) and, when flag is non-zero, returns to the handler's
// recovery point around the location builder; offjump resumes quit_jmp with -1;
// offfatal reports fatal error 350 (a failure during the shutdown clean-up).
void errjump(uint32_t flag);
[[noreturn]] void offjump(uint32_t code);
[[noreturn]] void offfatal(uint32_t code);

// The handler's steps that other subsystems serve, in the order the handler
// takes them.  A subsystem installs its routine once at start-up; an empty slot
// is skipped, and a query slot then answers 0.
enum ErrorHook : int {
    EH_PARALLEL,        // during a parallel run: back to the raising thread's chunk (may not return)
    // resets made before anything else
    EH_FFICLEAR,        // clear the foreign-call in-progress flag
    EH_SCRATCHTEXT,     // scratch text buffer back to its start
    EH_INDEXNEST,       // the nested-call flag of indexing and indexed assignment
    EH_SESSDISPLAY,     // the display-state flag of the session windows
    EH_SESSTIMER,       // stop the session timer (when state entry 6 is set)
    EH_NAMESCACHE,      // the temporary entries of the names cache
    // end of input and ending the process
    EH_DEVEOF,          // tell the development environment that input ended
    EH_STDERRREGS,      // reset the standard-error hook and release the registers
    EH_AVUPOPALL,       // pop every saved ⎕AVU translation
    EH_CONSOLERESTORE,  // restore the console mode
    EH_SESSEXIT,        // the session's pending exit action
    // transient state of the other subsystems
    EH_GUIMSGSTATE,     // the GUI's message-loop state word to 0
    EH_FILEHOLD,        // a component-file hold left by an interrupted operation
    EH_SCRATCHSPACE,    // release and leave the scratch memory space
    EH_DEVTRANSIENT,    // close the development environment's transient windows
    EH_SEARCHPROMPT,    // close a search-and-replace prompt, reset session input
    EH_APABORT,         // stop an auxiliary-processor exchange
    EH_SCRATCHRECS,     // mark the scratch-record table free
    EH_RETURNPENDING,   // the executor's return-pending flag
    EH_CUTSUSP,         // cut back to the most recent suspension
    EH_INTERRUPTRESET,  // codes above 1000: interrupt timer, requests, signal handlers
    // recording an APL error
    EH_FFICALLBACK,     // inside a foreign function's callback: hand the error over
    EH_FUTUREERROR,     // record the error in the running thread's future
    EH_DFNCUT,          // leave hidden regions
    EH_EXECUTING,       // query: APL code executing with a code pocket in the line register
    EH_ERRLOCATION,     // build the error location record
    EH_TRAPSEARCH,      // ⎕TRAP (checks the trap flags itself; may not return)
    EH_DMXFILL,         // fill the thread's diagnostic record
    EH_FUTUREHOOK,      // the error hook of the running thread's future
    // cut-back and report
    EH_CUTBACK,         // below the outermost suspension-inhibited function, then to a base
    EH_TRACEDHEAD,      // query: the head frame is being traced
    EH_CALLBACKHEAD,    // query: the head is a callback frame
    EH_CALLBACKERROR,   // return the code to the outside caller of a callback
    EH_DEVERRHOOK,      // the development environment's error hook
    EH_INTERACTIVE,     // query: remote client, or a development session on an interactive station
    EH_SESSREPORT,      // the session's error report; its result
    EH_REENTRY,         // query: the state indicator holds a re-entry frame
    EH_SCRIPTFRAMES,    // reset the pending states of scripts being fixed
    EH_THREADPAUSE,     // recompute which threads are paused
    EH_COUNT
};
using ErrorHookFn = int (*)(uint32_t code);
void errhook_set(ErrorHook slot, ErrorHookFn fn);

// Resume the handler at its recovery point around the location builder and the
// trap search: 1 goes on with the trap search, -1 (a trap that declines) with
// the diagnostic record.
[[noreturn]] void errhandler_resume(int v);
