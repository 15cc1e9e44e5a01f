// The program's entry and start-up, the option word, the command-line items,
// the per-user settings store and the end of the process.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- option word -------------------------------------------------------------
// A 32-bit word of start-up options.  This console build has no bound
// resources: the word is fixed here and tests may change it.
constexpr uint32_t OW_NOTINTERACTIVE = 1u << 0;   // no message boxes
constexpr uint32_t OW_CONSOLE = 1u << 1;          // console-style input and output
constexpr uint32_t OW_NOSESSION = 1u << 3;        // no development session
constexpr uint32_t OW_QUIETRES = 1u << 16;        // quiet about missing resources; display skips session checks
constexpr uint32_t OW_LEAVEATTOP = 1u << 18;      // an empty top level ends the interpreter
constexpr uint32_t OW_OFFEMBEDDED = 1u << 19;     // ⎕OFF may end an embedded process
constexpr uint32_t OW_DOTNETHOST = 1u << 20;      // the host is a .NET application
constexpr uint32_t OW_NOENV = 1u << 23;           // settings lookup skips the environment
extern uint32_t optionword;

// True when the process has no development session: option-word bit 3, or
// the development-window manager's session-less state.
bool nosessionmode();
// The session-less state: set until the window side opens a development
// session at start (never on Linux), and set again when the session gives
// way to standard input and output.
extern bool sessionless;
// The window side's session, null where there are no windows: the choice of
// console, session window or run-time refusal from the command line (before
// the command-line items are made: a development session clears option-word
// bit 1 and the session-less state); the session opened once the
// interpreter has its workspace (the line input and character output set);
// the session's caption and indicators refreshed (each prompt, I-beam 2022).
extern void (*sessionchoose)(int count, const char16_t* const* items);
extern void (*sessionbegin)();
extern void (*sessionrefresh)();

// An integer option: the environment's value when it has fewer than four
// characters (a longer one reads as 0), else the usual settings lookup;
// decimal, 0 when unset, empty or not a number.
int getintoption(const char16_t* name);

// ---- command-line items ------------------------------------------------------
// A list of 16-bit texts with room for count + 2 slots.
struct CmdList {
    const char16_t** items;
    int count;
};
// Item 0 the executable's path, item 1 "+s" or "-C" (option-word bit 1), then
// every argument without "="; the NAME=value arguments; the arguments given
// with "-cef" and "-cef_all" for an HTML renderer.
extern CmdList cmditems, cmdsettings, cmdrenderer;
// "-EDITONLY" is among the command-line items: found once when the lists are
// built, since windows ask on every paint and mouse move.
extern bool cmdeditonly;

// Join the real arguments (without the program name) and the bound arguments
// (null when no command line is bound into the program): without a bound line
// the real arguments pass, each "-apl" dropped and its argument kept; with one
// only the arguments after "-apl" pass, followed by the bound ones.  A new
// array (NULL-terminated, free with free()), or null when memory is short.
const char16_t** joincmdline(const char16_t* const* real, int nreal, const char16_t* const* bound,
                             int nbound, int* count);

// Build the three lists from the joined arguments, replacing earlier lists.
// The texts are not copied.  Always 1; when memory is short the lists stay empty.
int setcmditems(int count, const char16_t* const* items);

// ---- entry -------------------------------------------------------------------
// The program's entry: joins the command line and starts the interpreter.
// Returns the exit code when start-up fails (9) or when the interpreter returns.
int aplwinmain(int argc, char** argv);
// The start-up of the shell around the interpreter; 0, or 9 on failure.
int appinit(int count, const char16_t* const* items);
// The window side's start-up steps (graphics, OLE, window classes, the
// hidden parent window), run by appinit: 0, or 9 on failure.  Null where
// there are no windows.
extern int (*guistart)();
// The interpreter's start-up; returns only in an embedded process.
int aplmain();

// Standard descriptors 0, 1 and 2 that were closed at start are reopened on the
// null device; their flags record it.  The input flag is also set by
// QUOREL_NO_STDIN=1.
extern uint8_t stdsubst[3];
void initstdhandles();

// ---- end of the process ------------------------------------------------------
// End the process with code: the clean-ups registered to run at exit run first.
[[noreturn]] void aplexit(int code);

// ---- per-user settings store -------------------------------------------------
// The per-user settings are kept in a text file of NAME=value lines (names
// compared without regard to case; a name may be a path a\b\v; lines starting
// with "#" are comments).  The file is INIFILE when the command line or the
// environment names one, else $XDG_CONFIG_HOME/quorel/settings (or
// ~/.config/quorel/settings).  Machine-wide values live in the same form in
// machinesettingsfile.
extern const char* machinesettingsfile;

// The per-user settings file's path, or "" when there is none: computed
// afresh until the start settles it (the session chosen, the command line
// taken), then once.
const char* regbase();
// Forget the computed path (after INIFILE changed), unsettled again.
void regbasereset();
// The start has chosen: the base is computed now and kept.
void regbasesettle();
// The full name of the per-user settings store: where the system has a
// registry, its root key's name, "\" and the key path; elsewhere the
// settings file's path.
const char* settingsname();

// Read value path from the per-user file into buf (cap units); the value's
// length, or -1 when the value is absent or does not fit.
long regreadbase(const char16_t* path, char16_t* buf, size_t cap);
// Write a text or a decimal integer / delete a value; true on success.  A failure
// is reported on the Status window.  Where the system has a registry they
// act only with a development session: without one the writes do nothing
// and say they succeeded, a deletion does nothing and fails.
bool regwritestring(const char16_t* path, const char16_t* text);
bool regwriteint(const char16_t* path, int64_t value);
bool regdeletevalue(const char16_t* path);
// The saved rectangles of the development windows (the key "WindowRects"
// with all below it) deleted, with a development session only.
bool regdelwindowrects();
// An array of count 32-bit integers as a binary value, with a development
// session only; and such a value read into buf (room for count; with buf
// null only measured): the bytes it holds, 0 when there is none.
bool regwritebinary(const char16_t* path, const int32_t* data, size_t count);
size_t regreadbinary(const char16_t* path, int32_t* buf, size_t count);
// The same for bytes (size of them in buf).
bool regwritebytes(const char16_t* path, const void* data, size_t bytes);
size_t regreadbytes(const char16_t* path, void* buf, size_t size);
// The registry key that path (keys and a value name separated by "\\")
// names under the settings base into key (cap units), and its value name;
// null when the key does not fit.
const char16_t* registrykey(const char16_t* path, char16_t* key, size_t cap);
// The development session's base key where the system has a registry.
extern const char PRODUCTKEY[];
// The same write, also in a process without a development session, whose
// settings are otherwise left alone: for the choices a user confirms in a
// dialog, kept for the next start.
bool regkeepstring(const char16_t* path, const char16_t* text);

// The stored files\file_stack_size as a decimal number; 10 when it is unset,
// empty or not a number.
int64_t filestacksize();

// Length of the machine-wide value read into buf (cap units), or -1 when absent.
long machinesetting(const char16_t* path, char16_t* buf, size_t cap);

// QUOREL: the per-user value, else the executable's folder; INIFILE: the
// per-user settings file; any other name: the per-user value.  When that is
// empty the defaults table is consulted.  buf, or null when the result is empty.
const char16_t* specialsetting(const char16_t* name, char16_t* buf, size_t cap);

// The executable's folder as native text (cached), "" when unknown.
const char* exefolder();

// The per-user files folder inside the user's documents folder, named after
// the product, word size, version and edition ("Quorel APL-64 17.1 Unicode
// Files"), as native text (cached); "" when the documents folder is unknown.
const char* userfilesdir();
// Create the per-user files folder and its "Code" subfolder; true when both exist.
bool makeuserdirs();

// Memory that raises LIMIT ERROR when the system has none to give; zmalloc
// returns zero-filled memory or null.  On failure xrealloc frees the old block.
void* xmalloc(size_t bytes, const char* src, int line);
void* zmalloc(size_t bytes);
void* xrealloc(void* block, size_t bytes, const char* src, int line);

// ---- writes to descriptors and auxiliary processors ---------------------------
// Descriptors up to 512 are ordinary file descriptors; larger ones would be
// channels to auxiliary processes, of which this build has none.
constexpr int W3MAXFD = 512;
inline bool w3writable(int fd) { return fd >= 0 && fd <= W3MAXFD; }
// Write n bytes to descriptor fd; false when the write failed.  A channel
// above 512 is DOMAIN ERROR "Communication with AP lost".
bool w3write(int fd, const void* bytes, size_t n);
// Read up to n bytes from descriptor fd into buf: the count read (0 at the
// end), -1 when the read failed.  A channel above 512 is DOMAIN ERROR
// "Communication with AP lost".
int64_t w3read(int fd, void* buf, size_t n);
