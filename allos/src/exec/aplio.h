// The interpreter's end of the session: reading input lines through the
// line-input callback, writing characters through the character-output
// callback while keeping an image of the current output line, the console
// line editor, and the start-up switches and environment options.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// ---- line image ------------------------------------------------------------------
// Columns 0 to 2047 hold what the current output line shows; index 2048 holds
// the end mark and the 16 cells after it blanks.
constexpr int LINEIMAGE = 2048;
constexpr int LINEIMAGECELLS = LINEIMAGE + 17;
constexpr char32_t ENDMARK = U'\u2337';   // ⌷
struct LineImage {
    char32_t text[LINEIMAGECELLS];
    int64_t col;   // where the next character lands
    int64_t len;   // the highest column written plus one
};
extern LineImage lineimage;
// Every cell blank, the end mark back, column and length 0.
void lineimage_clear();
// Set by the line editor: the next read returns the line image itself.
extern int32_t rereadline;

// ---- callbacks ------------------------------------------------------------------------
// A line handed back by the line-input callback.
struct LineRecord {
    const char32_t* text;
    int64_t count;
};
// Null: no input; LINE_INTERRUPT: interrupt; else the line.
using LineInputFn = LineRecord* (*)();
extern LineRecord* const LINE_INTERRUPT;
using CharOutputFn = void (*)(char32_t c);
extern LineInputFn lineinput;
extern CharOutputFn charoutput;
// True while the line-input callback reads for the prompt of the top level,
// where no running code's native frames lie below the read (not for ⍞ or ⎕,
// a script's or the ∇ editor's lines).
extern bool toplevelread;

// Results of aplio_readline.
enum ReadResult : int {
    RD_LINE = 0,      // a line in the right-argument register (4-byte characters)
    RD_COMMAND = 1,   // a system command: the text stands in the line image
    RD_EOF = 2,       // no input
    RD_EMPTY = 3,     // an empty line (the vector has length 0)
    RD_INTERRUPT = 4, // interrupted
};
// Read one line.  With check, a line whose first non-blank is ")" is a
// command and one whose first non-blank is "]" a user command (VALUE ERROR
// while there is no ⎕SE.UCMD).  Input that running code asks for from a
// terminal waits at most ⎕RTL seconds (TIMEOUT when none comes); a line
// longer than the line image is INPUT INTERRUPT.
int aplio_readline(int check);
// Write 4-byte characters through the output callback and into the image.
void aplio_write(const char32_t* s, size_t n);
// One character the same way.
void putc_image(char32_t c);
// The stored character when c is written over old (overstrike rules).
char32_t imagemerge(char32_t old, char32_t c);

// Emitters for the display and the detokeniser: each writes count
// characters from dscan_src, after one blank when blank is set; a null
// dscan_src starts a new emission.  emit_session writes through the line
// image and keeps the column: a lone line feed goes on at the same column of
// a new line.  emit_wrap writes through the output callback only, wraps at
// ⎕PW with a six-blank indent, never writes trailing blanks and writes
// nothing once an interrupt has cut the output short; it returns the room
// left on the line.
W emit_session(W count, int blank);
W emit_wrap(W count, int blank);
// The detokeniser's text as a value: appends to the 4-byte character vector
// in the result register (a new one of room 128 when it is empty, doubled as
// it fills; the data word marks where the next character goes) and returns
// the room left, so that the caller trims the vector by dscan_emit(0, 0).
W dscan_emit(W count, int blank);

// Milliseconds spent waiting for input since start.
extern double inputwaitms;

// The console line editor: reads keys from descriptor 0 and edits the image.
// A NUL read is a character of the line; only the end of the stream ends the
// input, after a last line that has no line end.
LineRecord* conreadline();

// ---- keys of GUI objects ----------------------------------------------------------------------
// One step of the keyboard translation over what a GUI window has just put
// into the keyboard input queue: typeaheadkey stands in the key-source hook
// for the step and the hook's routine comes back after.  The input code.
int32_t typeaheadtranslate(int direct);
// The key source that does not wait: the first queued code taken off, or
// KEY_NONE for an empty queue (nothing taken), the Alt key (18) and the
// time-out key (-2).
int32_t typeaheadkey(int fd, int wait);

// ---- key codes as arrays ----------------------------------------------------------------
// The key code a character scalar or vector names: one character its code
// point, two to seven a key name (F12, ER, M3 ...), empty 0x7FFF.  Errors
// 61 (unrecognised), 62 (rank) and 63 (not characters).
int32_t keycode(W* array);
// A character vector of a key's name (a scalar for one character; empty for
// 0x7FFF and -87024), with one reference for the caller.
W* keyname(int32_t code);

// ---- start-up words -----------------------------------------------------------------
extern uint8_t FXQLX;      // do not run ⎕LX after a load
extern uint8_t SESSION;    // 2 development session, 1 "+s", 0 standard input and output
extern uint8_t INASCII;    // "-a": reduced key set
extern uint8_t QUIT;       // 1 "+q", 0 "-q", 2 default
extern uint8_t PBANNER;    // start-up banner
extern uint8_t navigatebyte;
// "-script": no input echo, no prompt indent, line-editor script mode, a fourth.
extern uint8_t scriptmode[4];
// The last command-line item that begins with neither "+" nor "-", or null.
extern const char16_t* loadname;

// Parallel execution options.
extern int32_t nprocessors, parmaxthreads, parminsize;
// Environment options.
extern uint8_t DEFAULT_QFILE, FAST_FCHK;
extern int32_t flockyield, flockpause, complexv12, empty5977, bridge12021;

// Start-up failure word: one bit per failure (reported by startfail).
extern uint32_t startfailword;

void paropts();
// The switches of the command-line items after the first.
void parseswitches();
void envopts();
// When the command line has exactly four items and the fourth names a file
// beginning "#!", standard input is reopened on it past its first line.
void scriptstdin();
// The start-up failure report "Quorel could not initialise ..."; ends the
// process with the exit code of the failure.
[[noreturn]] void startfailreport();
// Where the report goes when the window side shows it (null: standard error).
extern void (*startfailshow)(const char* text);
// The report text of the failure bits in word (buffer of cap bytes); the exit code.
int startfailtext(uint32_t word, char* buf, size_t cap);
