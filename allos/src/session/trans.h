// Output translation tables (".VOT"), the format table (".VFT"), and the
// character writer of the output streams that goes through them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pfile.h"

// ---- compiled tables ------------------------------------------------------------------
// A named byte sequence of a table, or a text of the format table.
struct TableEntry {
    int16_t key;
    uint16_t offset;   // in the byte area
    uint16_t length;
};
// Keys of translation-table entries (n from 0 to 255).
constexpr int16_t TK_INIT = -1, TK_RESET = -2;
constexpr int16_t tk_video(int n) { return int16_t(-(768 + n)); }
constexpr int16_t tk_fore(int n) { return int16_t(-(1024 + n)); }
constexpr int16_t tk_back(int n) { return int16_t(-(1280 + n)); }
// Keys of format-table entries: day k (0-6), month k (0-11), date format n
// and the text shown for an empty date in format n (n from 0 to 255).
constexpr int fk_day(int k) { return -(128 + k); }
constexpr int fk_month(int k) { return -(256 + k); }
constexpr int fk_format(int n) { return -(512 + n); }
constexpr int fk_empty(int n) { return -(768 + n); }

// Rows of a translation table: 0 to 255 the characters (the row numbered by
// the character count is the one of every character without a row), the CC
// row, then the row that switches the terminal into mode n.
constexpr int ROW_CC = 257;
constexpr int row_switch(int mode) { return 258 + mode; }

// One block, filled in place; it holds pointers into itself.
constexpr size_t TABLEBLOCK = 131072;
struct TranslateTable {
    int32_t refcount;        // stream records that point to the table
    FileIdentity ident;      // of the table file
    int32_t modes;           // terminal modes: the cells of a row
    int32_t nchars;          // characters that have rows
    int32_t chars[256];      // the code point of each row, in order of definition
    int32_t utf;             // 0, 8 or 16
    int32_t nentries;
    TableEntry* entries;     // INIT, when present, first
    uint16_t* rowoff;        // per row: offset of its first byte in the byte area
    uint8_t* cellen;         // per row and mode: the cell's length
    uint8_t* bytes;          // the byte area
};
// The bytes of a row's cell in a mode, and their count in *len.
const uint8_t* transcell(const TranslateTable* t, int row, int mode, int* len);
// The entry with this key, or null.
const TableEntry* transentry(const TranslateTable* t, int key);

struct FormatTable {
    FileIdentity ident;
    int32_t days, months;    // must be 7 and 12
    int32_t formats;         // F lines read, duplicates included
    int32_t emptytexts;
    int32_t nentries;
    TableEntry* entries;
    uint8_t* strings;
};

// ---- streams -----------------------------------------------------------------------------
constexpr int NSTREAMS = 32;
struct StreamRecord {
    TranslateTable* table;
    FileIdentity ident;      // of the descriptor's open file
    bool inuse;              // bound by transopen
    uint16_t column;
};
// The record of descriptor fd (descriptors on one open file share one), or null.
StreamRecord* transrecord(int fd);
// The record of the built-in table, used by a stream without a table of its own.
StreamRecord* transbuiltin();

// ---- start and end -----------------------------------------------------------------------
// Set before transinit: no "Can't access" messages.
extern bool transquiet;
// The handler of the event chain: start and end of the module.
int transevent(int code);
// Put transevent into its slot of the event chain (done once at load).
void transhook();
// Read the format table, sort the key names, open the keystroke log, bind a
// table to every descriptor and build the palettes.  Once until transend.
void transinit();
// Bind descriptor fd (1 to 31) to its table as the start does; false when the
// descriptor cannot take output.
bool transbind(int fd);
// Build the palettes and byte maps from the table of the standard output or
// error when one is a terminal, else from the built-in table.
void transpalette();
// Write the RESET sequence of every stream in use and release the tables.
void transend();

// The reporter of errors in translation tables: message number (below); it
// does not return when it ends the process.  transinit installs the fatal
// report when none is installed.
using TransReporter = void (*)(int msg);
extern TransReporter transreporter;
// The fatal report: shows the text of the error and ends the process with 1.
[[noreturn]] void transfatal(int msg);
// The text of the report of error msg in the table being read, into buf.
void transerrtext(char* buf, size_t cap, int msg);
constexpr int TE_INCLUDE = 0, TE_DIGIT = 1, TE_BIG = 2, TE_TOOBIG = 5, TE_READ = 7, TE_NOTEND = 8,
              TE_SYNTAX = 9, TE_COLON = 13, TE_UTF = 16, TE_MEMORY = 21, TE_MODNAME = 22,
              TE_CHARS = 23;

// ---- palettes and byte maps ----------------------------------------------------------------
// Red, green, blue of colour n; [1] and [2] are copies of [0].
extern uint8_t forepalette[3][256][3];
extern uint8_t backpalette[3][256][3];
// The first byte that character n gives, and the character of each byte.
extern uint8_t transforward[256];
extern uint8_t transinverse[256];

// ---- format table ----------------------------------------------------------------------------
// 0 loaded; 70 its file cannot be opened or its text area is full; 71 invalid.
extern int32_t fmtstatus;
extern FormatTable* fmttable;
// The entry's text widened to 4-byte characters in a static buffer of 16 (not
// ended), or null when there is no such entry; NONCE ERROR beyond 16.
const char32_t* fmttext(int key);
// The entry's length, 0 when there is none.
int fmtlength(int key);
// Read the format table (after which fmtstatus tells how it went).
void fmtread();
void fmtfree();

// ---- the writer ------------------------------------------------------------------------------
using TransFailFn = void (*)(int err);
// Bind the current output to descriptor fd (0 to 32 have records at most); a
// short write calls fail.  The current mode starts at 0.
void transopen(int fd, TransFailFn fail);
// Write one character to the current output through its table, keeping the
// stream's column.
void transputc(char32_t c);
// Write the CC row of the current table.
void transputcc();
// Write the entry with this key (RESET, a colour or a video attribute); never INIT.
void transputkey(int key);
// Write bytes untranslated through the current writer (terminal control sequences).
void transwrite(const uint8_t* p, size_t n);
// Flush what the writer has buffered.
void transflush();
// The output's column, and its reset when something else (the terminal's
// echo of a line end) has moved the cursor to the start of a line.
int transcolumn();
void transhome();
// The descriptor the output is bound to (-1 before any binding).
int transfd();
// The output descriptor chosen at start: standard error when standard output
// and standard error are the same file, else standard output.
extern int outstream;
// A failure routine for standard error that ends the process with exit code 1.
void transfail_exit(int err);

// Writer routines: take bytes, give the count written.  The current one may be
// replaced for a moment by a keeper.
using TransWriter = size_t (*)(const uint8_t* p, size_t n);
TransWriter transsetwriter(TransWriter w);
// The descriptor writer (buffered).
size_t transwritefd(const uint8_t* p, size_t n);
// Keeps the count it is given in translength and writes nothing.
size_t translengthkeeper(const uint8_t* p, size_t n);
extern size_t translength;
// Keeps the first byte of each write in transfirstbyte.
size_t transfirstkeeper(const uint8_t* p, size_t n);
extern uint8_t transfirstbyte;
// Copies up to 3 bytes of each write to transcopytarget.
size_t transcopier(const uint8_t* p, size_t n);
extern uint8_t* transcopytarget;
