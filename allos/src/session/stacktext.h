// The state indicator as text: the stack walk that lists one line per call
// (a function's name, its line number and that line's text) for the
// development tools, and the three-part report of an error in APL code that
// native code ran: the message naming the function and line, the stack of
// calls, the function's source.  Handed to native callers (run-now's
// callers, embedding hosts).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Heap strings (0-ended), each null when it could not be made.
struct ErrorReport {
    char16_t* message;
    char16_t* stack;
    char16_t* source;
};
// Fill the report for error en from the state indicator as it stands;
// returns the source.
char16_t* errinfo_fill(ErrorReport* r, uint32_t en);
void errinfo_free(ErrorReport* r);

// What a stack walk and its caller share.  The caller fills sink, data,
// buffer, capacity and flags (the rest zeroed); the walk writes each line
// into buffer (0-ended, at most capacity - 1 characters) and calls sink,
// once first with the reset flag and index -1; a sink that returns 0 ends
// the walk.
struct StackLineSink {
    int (*sink)(StackLineSink* r);
    void* data;
    char16_t* buffer;
    int32_t capacity;
    int32_t tid, state, threadflags;
    int32_t flags;   // SL_ below
    int32_t index;   // of the line from the head: raised before each line's call
    int32_t wanted;  // the caller's own
    int32_t error;   // the error that cut the walk short, else 0
    int32_t changed; // the caller's own
};
enum : int32_t { SL_RESET = 1, SL_QUALIFY = 2, SL_COUNTONLY = 4 };
// Walk the running thread's calls from the newest: a traditional function's
// line is its name, "[n]", a blank and line n's text without its leading
// blanks ("[Locked]" for a locked function); a dfn's has "*" for the blank.
// With SL_QUALIFY the name follows its namespace's full name and "."; with
// SL_COUNTONLY the sink is called for each call without a line.  An error during the walk ends it and is kept in error;
// the state indicator, the registers and the current namespace are as they
// were.
void stackwalk(StackLineSink* r);
// The walk with qualified lines of at most 512 characters, each handed to
// sink with data; debugging flags are off meanwhile.  Non-zero.
int runprotected(int (*sink)(StackLineSink* r), void* data);

// Where the running thread is, for thread lists: its number, state and flags
// go into the record, one line into the buffer and the sink is called once.
// The line is the newest call of the thread's own (its marker, "*" for a
// dfn, else a blank; its name; "[n] "; the line's text), "(no stack)" when
// the thread has none and "--Not Yet Started--" before it starts.
void thread_location(StackLineSink* r);
// The location of a thread in state that has not started; null for another state.
const char16_t* thread_notstarted(W state);
// The same into a buffer of 256 characters, with no sink.
void thread_locationtext(char16_t* buffer);
// The length of the current namespace's full name ("#.a.b"); the name is
// written into buffer (with no terminator) only when capacity holds it.
UW nspathtext(char16_t* buffer, UW capacity);
