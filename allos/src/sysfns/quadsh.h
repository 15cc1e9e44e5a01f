// ⎕SH and ⎕CMD: running operating-system commands and starting auxiliary
// processors.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "platform/pproc.h"

// The longest command line, in characters.
constexpr UW CMDLINEMAX = 1023;

// The command line for count characters of command: the setting cmd_prefix,
// the command and the setting cmd_postfix when cmd_prefix is set, else the
// command alone (the platform layer hands it to the command interpreter as
// one argument).  UTF-8 into out (cap bytes, 0-ended); its length in bytes,
// or -1 when it has more than CMDLINEMAX characters or does not fit.
long cmdline(const char32_t* command, UW count, char* out, UW cap);
// Whether the command asks for a console window of its own: in the part
// before its last "#", a ">" after its last ";" (or a ">" and no ";").
bool cmdvisible(const char32_t* command, UW count);
// Start a command with its output on a pipe, in a console window of its own
// when it asks for one: 0, -1 when the line is too long, else the system's
// error number.
int cmdopen(const char32_t* command, UW count, ChildProc* c);

// Read text from descriptor fd to its end into a nested vector of lines in
// *slot (a slot the collector relocates): carriage returns dropped, a line
// feed ends a line, a last line without one still counts, each line
// overstruck (tabs to 8 columns) and squeezed; no lines give an empty vector
// of empty character vectors.  False when a read failed.
bool shell_readlines(int fd, W* slot);

// Run a command with its output written on the session: 0, or the catalogue
// message of what went wrong (63 the command interpreter did not start, 64
// an output line longer than 2048 characters, 65 the command was not
// executed) with the system's error number, if any, in *err.
int shell_session(const char32_t* text, UW n, int* err);

// The handler of ⎕SH and ⎕CMD, monadic and dyadic.
void quadcmd();

// Install the handlers.
void quadsh_init();
