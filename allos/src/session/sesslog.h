// The session log file (".vlf"): its layout, the names it goes by, and the
// log read from it and written to it.
//
// Layout, little-endian without padding: the signature bytes AA 07, the
// version, 00; the word 164; the number of line records; then the records,
// the newest line first.  A record is a type word (from version 2 on: the
// element type in bytes 0 and 3), a 64-bit length and the characters in the
// type's width (1, 2 or 4 bytes; 4 without a type word).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "memory/pocket.h"

constexpr uint8_t LOG_VERSION = 2;
constexpr int32_t LOG_MAGIC2 = 164;
constexpr size_t LOG_HEADERBYTES = 12;
constexpr size_t LOG_NAMECAP = 1024 + 4;   // LOG_FILE's limit, ".vlf" and the 0

// ---- names ----------------------------------------------------------------------------
// The log file's name for name (n characters): ".vlf" appended unless the
// name is empty, has a "." after its last "/", "\" or ":" (or a "." and no
// separator), or ends in a separator.  0-ended into out of cap units; the
// characters written (the name cut to fit when cap is short).
size_t logfilename(const char32_t* name, size_t n, char32_t* out, size_t cap);
// Whether name is the null device "nul" (with or without its extension, in
// any case), which is neither read nor written.
bool lognamenull(const char32_t* name);
// The automatic log file: LOG_FILE through the usual sources, or only from
// the built-in defaults (the null device) when a session runs and
// LOG_FILE_INUSE is 0.  A value too long for a name gives the null device.
const char32_t* smlogname();
// The current log file of the menu commands, and setting it from a name
// (the extension rule applied; nothing for a null name, and nothing with
// false for a name that would not fit whole: a cut name is another file).
extern char32_t smcurlog[LOG_NAMECAP];
bool smsetlogname(const char32_t* name);
// The current name set again from LOG_FILE: LIMIT ERROR for a value of 1024
// characters or more.
void smresetlogname();

// ---- the file ---------------------------------------------------------------------------
// What a line read costs the log space in words: its record, its text's
// header and its 4-byte characters; 11 for an empty line once the shared
// empty text exists.  UINT64_MAX for a length no space could hold.
UW loglinecost(int64_t len, bool emptyshared);

// A log file being read.  The width of the record last announced by
// logread_next tells logread_chars how to read its characters.
struct LogReader {
    std::FILE* f;
    uint8_t version;
    int32_t count;   // records announced by the header
    int width;       // 1, 2 or 4
};
enum LogOpen : int { LO_ABSENT = 0, LO_OPEN = 1, LO_BADHEADER = 2 };
// Open path (UTF-8) and read its header.  LO_ABSENT when the file cannot be
// opened or has no whole header (nothing to say); LO_BADHEADER when the
// second word is not 164 or the count is negative (the read message; the
// file is closed); else LO_OPEN.
int logread_open(const char* path, LogReader* r);
// The next record's length: 1, or -1 when the record cannot be read (a short
// read, an element type other than 0, 7, 8 or 9, a negative length).
int logread_next(LogReader* r, int64_t* len);
// Its len characters as 4-byte characters into out; false on a short read.
bool logread_chars(LogReader* r, char32_t* out, int64_t len);
// Close the file: false when the close fails.
bool logread_close(LogReader* r);

// The lines to write, newest first: line gives line i's characters (null
// with length 0 for a line without text), asked for in order from 0, and
// from 0 again when the file is begun anew.
struct LogSource {
    void (*line)(void* ctx, int32_t i, const char32_t** chars, int64_t* len);
    void* ctx;
};
// Write n lines from src as the log file path (UTF-8): into a new file
// beside it that then takes its name (the target of a link named, its mode
// and owner kept), or, where that cannot be done, over the old file in
// place.  False when the file was not written whole; a failure before the
// rename leaves the old file as it was.
bool logwrite(const char* path, int32_t n, LogSource* src);

// "Failed to complete %ls of log file.\n%ls" through the message printer,
// for what ("read" or "write").
void logfailed(const char* what, const char* why);

// The name as UTF-8 into out of cap bytes: false when it does not fit.
bool logpath8(const char32_t* name, char* out, size_t cap);

// ---- the session's log ----------------------------------------------------------------------
// Write n lines of the log from line newest towards older lines to the file
// name; the empty input line at the bottom is left out.  Nothing without a
// session or for the null device; the write message on a failure.
void smwritelog(const char32_t* name, int64_t newest, int64_t n);
// Replace the log by the lines of the file name, as far as the log space
// holds them (newest first).  Nothing for a file that cannot be opened or has
// no whole header; a header that is not a log's gives the read message and
// leaves the session as it was; a record that cannot be read stops reading
// with the read message, the lines read before it kept.
void smreadlog(const char32_t* name);

// The session window's menu commands: save the log to the current log file;
// save it under a name chosen; open another log file and show it, ending at
// the top level (nothing when no name is chosen).
void sesslogsave();
void sesslogsaveas(void* owner);
void sesslogopen(void* owner);
// The end of the run: unless a fatal error ends it, the detached log is
// written to the automatic log file (not without a session, with
// LOG_FILE_INUSE 0, when the save is to be skipped, or when no log is
// detached), then the session's spaces are given back.
void smendrun();
// Set when the session gives way to standard input and output: the end of
// the run does not write the log.
extern bool logskipsave;

// Services of the window side: the shell's file dialog for the log (kind
// 0xF07A open, 0xF07C save; the name in and out, empty when cancelled) and
// the session object's status text.  Null: no dialog, no status text.
struct LogServices {
    void (*filedialog)(void* owner, char32_t* name, size_t cap, int kind);
    void (*statustext)(const char16_t* text);
};
extern LogServices logsvc;
