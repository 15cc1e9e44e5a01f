// The fatal-error reporter: internal errors and processor faults end here.
//
// syserror(code, fmt, ...) itself is declared with the error signal
// (state/aplerror.h).  Codes are 1 to 999, one per detecting site; 990 and
// above belong to the exception guards (990 start-up, 991 running, 995 a foreign
// call, 996 the external-exception filter, 997 the session input, 999 the main
// entry) and 900 replaces any code when the failure was a paging error.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Two formats: a for the message shown and logged, b for the message kept in the
// crash file; both take the same arguments.
[[noreturn]] void syserror2(int code, const char* fmta, const char* fmtb, ...);
// syserror(code, "code: %i ", errno).
[[noreturn]] void syserrcode(int code);
// Forget the report in progress and signal EXTERNAL DLL EXCEPTION (91) instead.
[[noreturn]] void syserr_dllexc();

// The report for an exception that a guard caught (code 990 or above).  Returns
// only when the report asks for the exception to go on to the operating system;
// the quiet flag is then set.
void syserror_exc(int code);
// What a processor fault under guard code does: nothing once the quiet flag is
// set; under 996 the external-exception filter decides whether it becomes
// EXTERNAL DLL EXCEPTION; otherwise the report for an exception.
void fault_report(int guard);

// Reporter state: the entry count (a second fatal error while one is reported ends
// the process at once) and the quiet flag read by the exception guards.
extern int syserr_entries;
extern bool syserr_quiet;

// A crash hook, when installed, is called first with (code, format a, format b,
// first argument, an int as the formats take it); it may jump away instead of
// letting the report go on.
using CrashHookFn = void (*)(int code, const char* fmta, const char* fmtb, long arg);
extern CrashHookFn crashhook;

// Values that the crash report asks of other subsystems, when they install them.
enum CrashInfoWord : int {
    CI_MAXWP, CI_FXQLX, CI_SESSION, CI_INASCII, CI_QUIT, CI_PBANNER,
    CI_EXITCODE, CI_LOADEVENT, CI_DEFAULTQFILE, CI_FASTFCHK,
};
struct CrashHooks {
    int (*wsname)(char* buf, int cap);     // the workspace's file name; its length
    void (*aplstack)(int fd);              // one "!" line per state-indicator frame
    int (*mapped)(W* pockets, int cap);    // the mapped files' pockets; how many
    uint64_t (*infoword)(int which);       // a CrashInfoWord value
};
extern CrashHooks crashhooks;

// Crash-file names.  A name holds at most CORENAMEMAX - 1 bytes.
constexpr int CORENAMEMAX = 260;
constexpr char DEFAULTCORENAME[] = "aplcore";

// Rewrite a pattern such as "dumps/core*.bin" into the next free name of that
// form, deleting the oldest such file when limit of them exist (limit from the
// setting MAXAPLCORES).  A name without "*" is left alone; a malformed pattern
// becomes "aplcore".
void aplcorename(char* name);
// The same with an explicit limit.
void corename_next(char* name, int64_t limit);
// The number n when name (within its folder) is exactly prefix, decimal digits,
// suffix; else -1.
int64_t corename_number(const char* name, const char* prefix, const char* suffix);
