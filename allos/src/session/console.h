// The console: which standard descriptor is the terminal, its input mode,
// the character writer of the output streams, and reading keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "session/trans.h"

// ---- console detection -----------------------------------------------------------
// The terminal descriptor (0, 1 or 2), or -1 when none of the standard ones is.
extern int termfd;
// The interpreter writes typed characters back itself.
extern bool echoflag;
// Descriptors 0 to 2 to be treated as terminals whatever they are.
extern bool forceterm[3];
// The terminal's device name, "" when no terminal was found.
extern char termdevice[32];

// Find the terminal descriptor and keep its input mode; once at start.  It
// also gives the error handler its step that stops the input time-out timer.
void consoledetect();
// Whether descriptor fd is the console terminal.
bool istermconsole(int fd);
// Whether the terminal fd shows what is typed on it.
bool termechoes(int fd);
// Whether descriptor fd (0 to 2) counts as interactive: flagged or a terminal.
bool isinteractive(int fd);
// What descriptor fd is: 3 a character device or of unknown type, 0 a disk
// file, 15 a pipe, -1 anything else.
int streamclass(int fd);

// Reading mode on the terminal (line input with echo), back to the mode in
// use before it, and back to the mode saved at start.  They act only with
// console-style I/O and input from a terminal.  Restore and reset also stop
// the input time-out timer: no time-out outlives the read it limits.
void conmode_raw();
void conmode_restore();
void conmode_reset();
// Key mode for the screen read on a terminal that is standard input: every
// key as it is pressed, without echo (on), or back to the mode in force when
// it began (off).
// An error on the way also ends it.
void conmode_keys(bool on);

// ---- terminal set-up ----------------------------------------------------------------
// The session and the screen manager drive a character terminal through
// sixteen two-letter capabilities.  Sending one takes the first letter of its
// value and runs the handler of the row with that letter ("A" row 0).
using TermHandler = void (*)();
struct TermCapability {
    char code[3];
    char value[2];
    TermHandler handler;   // null: the capability does nothing here
};
constexpr int NTERMCAPS = 16;
extern TermCapability termcaps[NTERMCAPS];

// The capabilities that the session and the screen manager send, each with
// the value taken at set-up from the row of its code (null before, or when no
// row has the code).
struct TermSlot {
    const char* value;
    const char* code;
};
enum TermSlotIndex : int { TS_CE, TS_CL, TS_CM, TS_KS, TS_SR, TS_TI, TS_VI, TS_VE, TS_VS, TS_CS, TS_TE, TS_COUNT };
extern TermSlot termslots[TS_COUNT];
// Send the capability of a slot; nothing when the slot has no value.
void termsend(int slot);
// The terminal can scroll back (sr) and can set a scroll region (cs).
extern bool termcanscrollback, termcanregion;
// Set when the CC row of the output's translation table writes nothing.
extern bool termnocc;

struct TermSizes {
    int srows, scols, smrows, smcols;
    int slastrow, smlastrow, smlastcol;   // each one less than its size
};
extern TermSizes termsizes;
// The first screen row that the screen manager must repaint; 99999 the whole screen.
constexpr int32_t SM_REPAINTALL = 99999;
extern int32_t smrepaint;

// 1 when the terminal is usable, -1 when not; runs once, later calls return
// the first result.
int termsetup();
// Send te when set-up succeeded on a terminal that is standard input.
void termend();
// Move the cursor; 0 when it stands there already, else 1.
int termsetcursor(int row, int col);
// Cursor visibility: -1 and 1 normal, 0 invisible, 2 very visible; the result
// is the previous state (-1 at start).
int termcursor(int type);
// Stop the input time-out timer when it runs.
void sesstimerstop();

// What the terminal shows, kept by the handlers: the cursor, the scroll
// region (first and last row) and the cursor state.  On a terminal output the
// handlers send the matching ECMA-48 sequences too.
struct TermScreen {
    int row, col;
    int top, bottom;
    int cursor;
};
extern TermScreen termscreen;

// Key callbacks of the terminal key reader.  A reader's command table lists
// the keys bound to commands and ends with a command of 0.
struct KeyCommand {
    int32_t key;
    int32_t command;
};
// The window manager's display of a typed key (flag 1); null without one.
extern void (*keyshowhook)(int32_t key, int flag);
// Store a key that has no command at buf[pos] and show it; the key.
int32_t termkeystore(int32_t* buf, const KeyCommand* table, int pos, int unused, int32_t key);
// The key, untouched.
int32_t termkeypass(int32_t* buf, const KeyCommand* table, int pos, int unused, int32_t key);

// ---- keys ---------------------------------------------------------------------------
constexpr int32_t KEY_ER = -4, KEY_TB = -5, KEY_EP = -7, KEY_CT = -21, KEY_PT = -22;
constexpr int32_t KEY_DP = -26, KEY_DB = -27, KEY_CP = -32, KEY_NONE = -87023, KEY_ILLEGAL = -87024;
// Mouse buttons going down (D1 the left) and up.
constexpr int32_t KEY_D1 = -56, KEY_D5 = -60, KEY_U1 = -61, KEY_U5 = -65;
// The screen cell (0-based) of the last mouse key read.
struct MouseCell {
    int32_t row, col;
};
extern MouseCell keymouse;
// Mouse buttons reported by the terminal as keys (on), or not: on while
// a screen read has the keys (conmode_keys).
void termmouse(bool on);
// The end of the input stream: a NUL byte is the character 0, not the end.
constexpr int32_t KEY_EOF = -87021;
// The next key code from descriptor fd: a character's code point (UTF-8 is
// decoded), a named key (negative), or KEY_EOF at the end of input.
int32_t keyread(int fd);
// Whether a key can be read from fd without waiting past the deadline (a
// tick count in ms, 0: none); false when the deadline passed first.
bool keywait(int fd, uint64_t deadline);
// Whether keys of fd wait in the buffer, read ahead with the lines before
// them: the descriptor no longer shows them as input to read.
bool keysheld(int fd);
// Forget buffered input (after a descriptor was reopened on another file).
void keyreadreset();
// The next byte of descriptor fd as the keys are read, through the same
// buffer (so that nothing read ahead is lost to the key reader), or -1 at
// the end of input.
int keybyte(int fd);
// Give back the byte keybyte last read from fd.
void keyunread(int fd);
// Up to n of the bytes that keybyte will read next, without reading them
// (what one read of the descriptor gives); their count.
size_t keypeek(int fd, uint8_t* out, size_t n);
// Read past n bytes.
void keyskip(int fd, size_t n);
// keyread on descriptor 0 with KEY_ILLEGAL as 0.
int32_t keyread0();
// A key's text: "F" n, "M" n, its two-letter name, or the character; static.
const char32_t* keytext(int32_t code);
// Sort the key names once (byte-wise, so that the empty names come first).
void keysort();
// The string of a named key of the input table; none is ever attached, so "".
const char32_t* keynamevalue(const char32_t* name);
// The keystroke log "apllog": with the start-up option K it is created in the
// current directory, and every key read is written to it as four big-endian
// 32-bit words (the time in 100-ns ticks since 1601 as ticks / 10^16, the
// rest / 10^7, ticks mod 10^7 * 100, and the key code).
constexpr uint32_t DF_KEYLOG = 0x8;   // in DFLAGS; cleared when the log cannot be made
extern int keylogfd;                  // -1 when closed
void keylogopen();
// The key code at the start of text; *rest set behind it; *msg the message
// number of a failure (0 when none): 2 number exceeds 255, 3 non-mode line
// starts with '-', 4 unrecognised line code.
int32_t keyparse(const char* text, const char** rest, int* msg);
