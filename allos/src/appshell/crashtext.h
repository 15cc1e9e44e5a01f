// What the user and the logs are told about a fatal error, and the diagnostic
// texts that go with it: the system-error report, the choice of what to do, the
// machine-level texts of a crash (signal context, call stack, memory map) and the
// process dump file that gathers them.
#pragma once

#include <cstdint>

// The interpreter's version, and the text that dates this build
// ("Created: <date> at <time>").
constexpr int QV_MAJOR = 17, QV_MINOR = 1, QV_REVISION = 37353;
const char* buildstamp();

// Choice bits of the fatal reporter.
constexpr int CHOICE_APLCORE = 16;    // write the crash file of the workspace
constexpr int CHOICE_PASSON = 32;     // let the fault go on to the operating system
constexpr int CHOICE_TRAPPABLE = 64;  // turn it into a trappable APL error
constexpr int CHOICE_DUMP = 128;      // write a process dump file

// What to do about fatal error code with message msg, whose crash file would be
// path.  Where the window side has its dialog and pop-ups are not suppressed
// the user chooses (a dialog that cannot be made answers the crash file when
// MaxAplcores allows one, else nothing).  Otherwise no one is asked: the
// report goes to standard error and the answer comes from the settings
// (MaxAplcores, CreateAplcoreOnSyserror, PassExceptionsToOpSys,
// ErrorOnExternalException, quorel_core_file).
int syserrorchoice(const char* msg, const char* path, int code);
// The window side's system-error dialog: the choice bits, or -1 when it
// could not be shown.  maxcores is the MaxAplcores setting.  Null where there
// are no windows.
extern int (*syserrordialog)(const char* msg, const char* path, int code, int64_t maxcores);
// The report of fatal error code into buf, cut to 4098 bytes (and to cap - 1);
// its length.
int syserrorreport(char* buf, int cap, const char* msg, const char* path, int code);

// A status text for the user (standard error), and the same as an error event
// when the event-log level (QUOREL_EVENTLOGGINGLEVEL) is at least 1.
void crash_infobox(const char* text);
void crash_evlog(const char* text);
// The event-log level: the environment's QUOREL_EVENTLOGGINGLEVEL when it
// has at most 3 characters (a longer one is 0), else the setting; 0 or less
// logs nothing.
int evlog_level();
// The event-log entry of a message level: 1 and 2 information (id
// 0x40000008), 3 a warning (0x80000009), 4 and 5 an error (0xC000000A), any
// other a success entry with id 0.
struct EvlogEntry {
    int type;
    uint32_t id;
};
EvlogEntry evlog_entry(int level);
// Log text at a message level (its category) under the source named by
// QUOREL_EVENTLOGNAME ("Quorel APL" when unset, empty or longer than 256
// characters) when the event-log level is above 0; true when written.
bool evlog_report(int level, const char* text);

// The process dump: a text file with the fault's signal context, the call stack
// and the memory map.  Without a name the setting quorel_core_file names it; with
// neither nothing is written.  A failure is reported on standard error.
void writeprocdump(const char* name);
// The window side's dump of the process beside the text dump of that name;
// null where the system has none.
extern void (*procdumphook)(const char* name);
// "!CStack:" lines (at most 63), then "!CStack: END.".
void cstacktrace(int fd);
// The last fault's signal, code, addresses and registers; nothing without a fault.
void exceptiontext(int fd);
// "!AddressSpace:" lines, one per region of the memory map.
void addressspace(int fd);

// A fault in code the interpreter called (a foreign call): 1 when it is to become
// a trappable APL error (setting ErrorOnExternalException non-zero), else the
// fatal report 996 runs and, if that returns, 0: the fault goes on.
int externalexception();
