// The host layer between the executor and the session: the display of
// results, assignment to ⎕, ⍞ and the other system variables, reading ⍞,
// printing plain texts and tokenising lines.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 while hostdisplay formats and writes.
extern int32_t displaying;

// Show the right-argument register on the session; code is the run-loop state
// to resume after a SessionPrint callback (0: none may be offered).
void hostdisplay(int code);
// Assign the right-argument register to system variable index (11 ⎕, 12 ⍞);
// afterwards the register again holds the value.  Returns word.
int64_t quadvarset(int index, int resume, int64_t word);
// Read one line of ⍞ input into the result register (4-byte characters).
void quotequadread();
// Text kinds of hostprint.
constexpr int HP_TEXT8 = 7, HP_TEXT16 = 8, HP_TEXT32 = 9;
// Write a NUL-terminated text of the given kind on the session.
void* hostprint(const void* text, int kind);
void* hostprintc(const char* text);
// The 0-ended text s as the session shows it: a backspace steps back over
// what was written (not before column 0), a tab goes to the next multiple
// of 8 (filling with blanks past the end), line feed and carriage return
// become 13, other control characters the end mark; a character written
// over another makes the pair's overstrike, or replaces it when the pair has
// none.  The characters written into out (room for cap); the count of
// columns, which is larger when cap was too small.
size_t overstrike(const char32_t* s, char32_t* out, size_t cap);
// Whether output may reach the session.
bool outputallowed();
// Tokenise the right-argument register's text into a fresh current line; 0 on
// success, else the scanner's status.  With more, a line that leaves a dfn
// open is joined with the lines that follow until the dfn closes: more puts
// the next line's text in the right-argument register, 0 when there is none.
int32_t tokenizeline(int (*more)() = nullptr);
// The display's print precision and width from the current space's ⎕PP and ⎕PW.
void dispsync();
// Handlers of ⍕ without a left argument and of ⎕FMT: the right argument's
// register to the result register.
void formatplain();
void quadfmt();
// Signal the internal exit code.
[[noreturn]] void exitsignal();
// Install the display's session writers.
void qioinit();
