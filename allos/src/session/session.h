// The immediate-execution loop and the session's system commands.
#pragma once

#include <csignal>
#include <cstdint>

#include "memory/pocket.h"

// ---- immediate execution ---------------------------------------------------------------
// Prompt, read and prepare the next statement: 0 when a scanned statement
// stands in the current-line register, 1 when the input has ended.
int immexec(int evalinput, int cont);
// End the current output line (when it holds anything) and clear the image.
void conbufclear();
// Show an error on the session: 1 when shown without an offending line.
int errdisplay(uint32_t en);
// Show a traced line: the function's name and line number in brackets, then
// the line's value (the right register), or with branch "→" and the target.
void tracedisplay(int branch, int64_t target);
// The input has ended: a process without interactive input ends as ⎕OFF does.
void inputeof();
// Set by a termination signal (4 or 15): the next read ends the process.
extern volatile sig_atomic_t termrequested;
// 1 when the input is interactive (the terminal is descriptor 0).
bool inputinteractive();
// The process ends after an error (non-interactive input and no "-q").
bool exitonerror();

// The text of the session line being run (4-byte characters) and its length.
extern char32_t sessline[2048];
extern int64_t sesslinelen;

// The name, line number and rendered text of the defined function whose line
// is shown for an error, when the state indicator's code installs it (0 when
// the error is in a session line): writes up to cap characters of the line
// into text, its length into *len, the caret column into *caret and the name
// (0-ended, at most namecap units with the 0) into name.
extern int (*fnlinehook)(char32_t* name, int64_t namecap, int64_t* lineno, char32_t* text, int64_t cap,
                         int64_t* len, int64_t* caret);

// Render one line of tokens for an error report: its pocket, the offset of
// its last token byte and of its line-start byte, its symbol vector, and the
// byte offset of the token that the caret marks.  The caret's column; the
// text is taken with renderedtext (at most cap characters, its length back).
W renderline(W line, W last, W names, W lineoff, W pos);
W renderedtext(char32_t* text, int64_t cap);

// ---- system commands ------------------------------------------------------------------
constexpr int NSYSCMDS = 32;
using SysCmdFn = void (*)(int64_t argpos);
struct SysCommand {
    const char16_t* name;
    SysCmdFn handler;   // null: the workspace-command table runs it
};
extern const SysCommand syscmdtable[NSYSCMDS];

// Run the command standing in the line image; 1 when it ran or was refused.
// A workspace command returns to the top level instead.
int syscmdroute();
// The command number of name (case-insensitive, whole names), or -1.
int syscmdindex(const char16_t* name);
// True when a permitted-commands list is set and refuses number.
bool syscmdallowed(int number);
// The permitted-commands list of whoever sets one: a simple numeric vector
// (borrowed), or 0 when there is none.  No hook: every command is accepted.
extern W (*syscmdpermitted)();
// Compose "      command argument" (the command with its ")") in the line image and run it: 0 ran (an
// error inside the command ends it without a report; the memory space and
// the caller's protected locals are as before), 1 empty argument, 2 too long.
int syscmdrun(const char16_t* command, const char32_t* arg);
// Set while syscmdrun runs a command: what the command would run through
// the executor waits for the top level instead.
extern bool syscmdnative;
// A single name argument from position argpos into buf (261 units); null
// after writing "unacceptable char".
char32_t* syscmdname(int64_t argpos, char32_t* buf);
// The 32 commands as ")NAME" 2-byte character vectors.
W* syscmdlist();
