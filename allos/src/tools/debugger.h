// What the Debugger windows show and decide, without windows: the Threads
// list's columns and rows, the stack window's lines and caption, the token
// pool's text, the tracer tabs' order and visibility, what closing the last
// tracer does, the thread commands and the Threads\Flags switches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"
#include "session/stacktext.h"

// Threads\Flags bits: refresh the Threads window at every thread switch;
// pause the other threads when one stops on an error.
enum : int64_t { TF_AUTOREFRESH = 1, TF_PAUSEONERROR = 2 };
// The bit flipped in threadsflags and the value written back as "%i";
// the new value.
int64_t threads_toggleflag(int64_t bit);
// threadsflags as a REG_SZ "Threads\Flags"; nothing without a session (false).
bool threads_saveflags();

// The Threads list's columns in order, with their default widths.
struct ThreadColumn {
    const char16_t* title;
    int32_t width;
};
constexpr int THREADCOLUMNS = 5;
extern const ThreadColumn threadcolumns[THREADCOLUMNS];
// One thread's row: the texts of the five columns (caption, location,
// state, pause state, the tokens it waits for).
constexpr int THREADTEXT = 256;
struct ThreadRow {
    int32_t tid;
    char16_t text[THREADCOLUMNS][THREADTEXT];
};
// Every thread's row, the running one first and then in the list's order;
// the running thread is the same afterwards and a thread that has not
// started is still waiting to start.  The rows live in a block of
// the caller's (a row per thread at most max): their count.
int32_t threads_rows(ThreadRow* rows, int32_t max);

// Where tid belongs in the ascending tids (n of them): the index of the
// first that is not smaller; *found tells whether it is tid itself.
int32_t tid_slot(const int32_t* tids, int32_t n, int32_t tid, bool* found);
// The tab control shows when it has two tabs or more, or one of a thread
// other than 0.
bool tracer_tabsshown(const int32_t* tids, int32_t n);
// The tab selected after tab removed went (n tabs were left): the one
// before it when it was the last, else the one that took its place; -1
// when none is left.
int32_t tracer_tabafter(int32_t removed, int32_t n);

// What closing a tracer does to the Debugger when no other tracer is left
// in it: a floating Debugger goes, a docked one is minimised.
enum LastClosed : int { LC_NOTHING, LC_DESTROY, LC_MINIMISE };
LastClosed debugger_lastclosedaction(bool tracersleft, bool floating);

// The stack window's title for thread tid: "SIstack (Tid: " and the thread
// caption (at most 228 characters) and ")", into out (cap characters, 0-ended).
void sistack_caption(W tid, char16_t* out, size_t cap);
// The line the stack window shows in place of a stack of 256 lines or more,
// or of one whose walk an error cut short.
extern const char16_t STACKTOOLARGE[];
// Whether the running thread's stack is too large to list.
bool stack_toolarge();
// The stack lines of thread tid (unqualified, at most 512 characters), each
// handed to sink (with data; the record's index is the line's from the
// top); true when the stack is too large to list, in which case the sink
// sees only STACKTOOLARGE at index 0.  The running thread is the same
// afterwards; a thread that has not started lists nothing.
bool sistack_walk(W tid, int (*sink)(StackLineSink* r), void* data);

// Line index (from the top) of thread tid's stack with namespace-qualified
// names, for the stack window's tips, into out (cap characters, 0-ended);
// empty when there is no such line.
void sistack_tip(W tid, int32_t index, char16_t* out, size_t cap);

// The token pool as its tokens joined by "," (no blanks), "Not Available"
// when there is no pool; into out (cap characters, 0-ended).
void tpool_text(char16_t* out, size_t cap);

// Commands of the Threads window and the session's thread menu.
enum : int32_t {
    CM_THRPAUSE = 61619, CM_THRSWITCH = 61620, CM_THRPAUSEALL = 61621, CM_THRRESUMEALL = 61622,
    CM_THRINTERRUPT = 61623, CM_THRAUTOREFRESH = 61624, CM_THRPAUSEONERROR = 61625, CM_THRSELECTED = 61626,
    CM_THRRESTARTALL = 61627, CM_THRNOSWITCH = 61628, CM_THRREFRESH = 61629,
};
// What the thread commands ask of the windows.
struct DebuggerServices {
    void (*threadsrefresh)();
    // After the session switched to a thread: its tracers.
    void (*showtracers)();
};
extern DebuggerServices debugsvc;
// Run thread command command for thread tid (-1 counts as 0): false when it
// is none of them.  A tid that names no thread changes nothing.
bool threads_command(int32_t command, W tid);
