// The session's line store: the text record, the ring of log lines, the four
// memory spaces the session keeps apart from the workspace, output into the
// log, edited lines, Enter with its pending queue, and the input history.
//
// Everything here is a pocket in memory spaces 0-3, never in the workspace,
// so a load leaves it alone.  Pockets in these spaces move only when the log
// space is compacted while it is trimmed (inside output and sessaddline):
// hold a line's address only between two such calls, and find lines again
// by index afterwards.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- memory spaces -------------------------------------------------------------
constexpr int SM_LOGSPACE = 0;     // "session log", LOG_SIZE: the oldest lines are trimmed
constexpr int SM_PFSPACE = 1;      // "PF key buffer", PFKEY_SIZE: LIMIT ERROR
constexpr int SM_INPUTSPACE = 2;   // "input buffer", INPUT_SIZE: the input limit
constexpr int SM_HISTSPACE = 3;    // "history buffer", HISTORY_SIZE: the oldest entry goes
constexpr uint64_t SM_LOGMIN = 0x800000;
// A log allocation that would leave fewer free words than this behind it at
// the end of the space (or before its oldest line) trims the oldest lines first.
constexpr W SM_LOGSLACK = 4;
constexpr uint64_t SM_BUFMIN = 10240;

// Obtain the four spaces (3, 2, 1, 0) with their sizes from the settings, and
// make the text record.  Once at start-up; again only in tests.
void smstart();
// Give the spaces back (3, 2, 1, 0); the text record goes with them.
void smend();
// Lay out space sp as one free block of bytes (rounded down to 8), its
// previous block kept when no memory can be had (false then, with the
// message).  What the space held is gone: a new log space has a new text
// record with the history kept, a new input space no edits, a new history
// space no history.
bool smobtain(int sp, uint64_t bytes);
// The size of space sp in bytes (0 without one).
uint64_t smspacesize(int sp);

// ---- the records ---------------------------------------------------------------
// Kind words: kind 5, class 5, and the subkind of each record.
constexpr uint32_t KW_SESSTEXT = 0x5C05;
constexpr uint32_t KW_SESSLINE = 0x5205;
constexpr uint32_t KW_EDITEDLINE = 0x5215;
constexpr uint32_t KW_HISTENTRY = 0x5245;

// The session's text record (22 words); every int32 field has a word of its own.
struct SessionText {
    W hdr[3];
    W lines;      // the newest line of the ring (the input line), or 0
    W nrefs;      // 8
    W edited;     // EditedLine list, highest line index (oldest line) first
    W pending;    // queue of records waiting to be read, linked through queue
    W history;    // the working entry of the input history
    W spare[5];
    W edittype;   // 2048: the Session bit of the edit type
    W window;     // the session's text window
    W modlevel;   // 1 after an edit or delete, 2 after an insert or replace
    W count;      // lines in the ring
    W current;    // index of the cursor line (0 = newest)
    W origin;     // view origin: screen row r shows index H + origin - 1 - r
    W dirty;      // set by every change of text, cursor or view
    W column;     // cursor column in the cursor line
    W leftcol;    // first visible column
};
static_assert(sizeof(SessionText) == 22 * sizeof(W));

// Flags of a log line.
constexpr uint8_t SLF_WRITTEN = 0x01;    // a character was output on it
constexpr uint8_t SLF_EDITED = 0x02;     // an EditedLine holds its edited copy
constexpr uint8_t SLF_INSERTED = 0x04;   // made by paste, deleted when its edit goes
constexpr uint8_t SLF_PINNED = 0x08;     // kept while the log is trimmed
constexpr uint8_t SLF_FIRST = 0x10;      // first line of the current session

// One log line (11 words), in space 0.
struct SessionLine {
    W hdr[3];
    W chars;      // vector of 4-byte characters, or 0 before any printing character
    W nrefs;      // 4
    W colours;    // colour bytes of syntax colouring, or 0
    W next;       // the next older line (the oldest's is the newest)
    W prev;       // the next newer line (the newest's is the oldest)
    W spare;
    uint8_t flags, flags2;
    uint8_t pad[6];
    W tail;
};
static_assert(sizeof(SessionLine) == 11 * sizeof(W));

// The edit state of an edited line: eight int32 items of a vector in space 2.
enum LineEditItem { LE_ROW, LE_LEFT, LE_RIGHT, LE_OFFSET, LE_CURSOR, LE_UNCHANGED, LE_NORMAL, LE_CHANGED, LE_ITEMS };

// The edited copy of a log line (11 words), in space 2.
struct EditedLine {
    W hdr[3];
    W chars;      // the edited text, 4-byte characters
    W nrefs;      // 4
    W colours;    // shared with the log line when it has them
    W next;       // next record of the edited list
    W queue;      // next record of the pending queue
    W state;      // its LineEditState (int32 vector of LE_ITEMS)
    W lineindex;  // index of the log line
    W tail;
};
static_assert(sizeof(EditedLine) == 11 * sizeof(W));

// One entry of the input history (6 words), in space 3.
struct HistoryEntry {
    W hdr[3];
    W next;       // the next older entry
    W nrefs;      // 1
    W chars;      // at most 2048 4-byte characters, or 0
};
static_assert(sizeof(HistoryEntry) == 6 * sizeof(W));

// The text record, made by smstart (null before it).
extern SessionText* sessst;
inline SessionText* sesstext() { return sessst; }
// Set by smstart when the interpreter runs without a session (bit 3 of the
// option word, or standard I/O): output then reaches only a remote client.
extern int32_t smnosession;
// No prompt is written (the cursor waits at column 0, not 6).
extern int32_t sessnoprompt;

// Pockets in a session space: a record of words words with its kind word and
// reference-field count (body zero, count 1), a 4-byte character vector of n
// characters (copied from text when given, else blanks).  Interrupts are held
// off meanwhile; the current space is the same afterwards.
W* smrecord(int sp, W words, uint32_t kind, W nrefs);
W* smtext(int sp, const char32_t* text, int64_t n);
// A vector of n elements of type (body not set) in space sp.
W* smarray(int sp, uint32_t type, int64_t n);
// Leave a session space for the workspace (interrupt checking as it was)
// before an out-of-space action signals an error or jumps out.
void smleave();
// The out-of-space actions of the input and history spaces.
void sminputfull(W words);
void smhistfull(W words);
// Drop one reference to a pocket of any space (0 does nothing).
void smrelease(W v);
// Allocations made in the session spaces so far.
extern int64_t smallocs;

// Session geometry in character rows and columns, set on every resize;
// output wraps at sesscols.
extern int32_t sessrows, sesscols;

// ---- lines by index --------------------------------------------------------------
// The line of index i (0 = newest), found the shorter way round; null past the oldest.
SessionLine* sessline(int64_t i);
int64_t sesscount();
// The lines of the ring that line first belongs to (0 without one): a ring
// held apart from the text record is counted round.
int64_t sessringcount(W first);
// Its characters and their number (null and 0 without text).
const char32_t* sesslinechars(const SessionLine* l, int64_t* n);
// Add an empty line: at = -1 as the newest (dropping every edit first when
// dropedits is set), else just older than line at.  Returns it.
SessionLine* sessaddline(SessionText* rec, int64_t at, int dropedits);
// Delete line index (edited indices above it move down).
void sessdelline(int64_t index);
// Give line index the text (n characters), replacing any it had.
void sesssetline(int64_t index, const char32_t* text, int64_t n);

// ---- output ----------------------------------------------------------------------
// Write one character to the session: backspace, LF, CR, NEL, blanks and
// overstrike as the log does them, wrapping at sesscols.  notify also
// passes it to a remote client.
inline void sessputc(char32_t ch, int notify);
// Every character that sessputc's quick path (below) does not take.
void sessputlong(char32_t ch, int notify);
// The quick path's character reached the width: a new line, shown.
void sesswrap();
// The character-output callback the session installs: sessputc(ch, 1).
void sessoutchar(char32_t ch);
// Before new output: end an edit in progress, mark the window.
void sesscommit();
// sesscommit, then the window record's cursor updated without scrolling.
void sesscommitshow();
// Row mode while an array is displayed: rows of width (a new line starts
// after width characters); sessrowmode(0) ends it.
void sessrowmode(int32_t width);
// The stream (0..2) of the characters that follow; characters of a stream
// not shown in the session go to the terminal writer.
extern int32_t sessstream;
extern uint8_t sessshown[3];
// The terminal's column, moved by the characters sent there.
extern int64_t sesstermcol;
// Not 0 while a session-wide state sends every character of output the long
// way: no text record, no session, row mode, an edit in progress, or a
// stream not shown in the session.  Output tests this one word; whatever
// sets smnosession, sesseditactive, sessstream or sessshown calls
// sessquickset afterwards.
extern uint32_t sessquickoff;
void sessquickset();

// ---- edited lines, Enter and history ------------------------------------------------
int sessbeginedit();
void sessendedit();
EditedLine* sessneweditrec(int64_t index, int64_t length);
void sessdropedit(int64_t index, int deleteinserted);
void sessrestoreline(int64_t index, int repaint);
void sessundoall();
void sessdropalledits();
// The edited-line record of log line index, or null.
EditedLine* sesseditof(int64_t index);
// The edit buffer and state while an edit is active (the line editor works on them).
extern int32_t sesseditactive;
char32_t* sesseditbuf(int64_t* n);
int32_t* sesseditstate();
// Replace the edit buffer's text (the line editor's store); marks the edit changed.
void sesseditset(const char32_t* text, int64_t n);
// Forget the edit and history state (the spaces were made afresh).
void sesseditreset();

// The input line handed to the interpreter: at most 2048 characters.
constexpr int64_t SESS_LINEMAX = 2048;
struct SessInput {
    char32_t text[SESS_LINEMAX];
    int64_t length;
    int32_t toolong;   // the line was longer than SESS_LINEMAX: it is not run
};
int sessenter(SessInput* out);
int sesstakeline(SessInput* out);
void sessready();
// The next line an Enter queued, or null when none is pending; a line
// longer than SESS_LINEMAX is INPUT INTERRUPT.
struct LineRecord;
LineRecord* sesslineinput();

void sesshistadd(const char32_t* line, int64_t n);
int64_t sesshistback();
int64_t sesshistgo(int64_t position, int forward);
extern int64_t sesshistpos;
// The history entry steps back from the working entry (0 = the working entry), or null.
HistoryEntry* sesshistentry(int64_t steps);
// The history as a nested vector in the workspace: one character vector per
// entry, oldest first and the working entry last.
W* sesshistvector();

// ---- services of the window side -------------------------------------------------------
// Tests and the session window set these; a null entry does nothing.
struct SessionServices {
    void (*invalidate)();                 // the whole window
    void (*repaintrow)(int64_t row);      // one screen row
    void (*showcursor)();                 // bring the cursor line into view, place the caret
    void (*termputc)(char32_t ch);        // terminal output of a stream not shown
    // The "Input Limit" box: true for Yes.
    bool (*askyesno)(const char32_t* text, const char32_t* title);
    void (*message)(const char32_t* text);   // a message box of at most 80 characters
    // The first row of a non-empty selection of the session window, or -1.
    int64_t (*selrow)();
    // Line i of the selected text (false past the last or without a selection).
    bool (*selline)(int64_t i, const char32_t** text, int64_t* n);
    void (*selclear)();
    // Row (counted from the oldest line) was deleted: the selection follows.
    void (*selrowdeleted)(int64_t row);
    // A remote client is sent this output character (CR LF NEL as LF).
    void (*remoteputc)(char32_t ch);
    // Leave the key handling in progress (the input limit); does not return.
    void (*abandon)();
};
extern SessionServices sesssvc;

// ---- output's quick path ----------------------------------------------------------
// Inline, as it runs for nearly every character written: a printing
// character at the end of the newest line's text (which has room and is
// its own), or over a blank or the same character in it, the cursor on
// that line and no session-wide state in the way.
inline void sessputc(char32_t ch, int notify) {
    // a printing character (past the blank, not NEL), the ASCII ones in one test
    if (!sessquickoff && (unsigned(ch - 33) < 100 || ch > 133) && !(notify && sesssvc.remoteputc)) {
        SessionText* t = sesstext();
        SessionLine* l = reinterpret_cast<SessionLine*>(t->lines);
        if (l && !t->current && isref(l->chars) && !(l->flags & SLF_EDITED)) {
            W col = t->column;
            W* p = P(l->chars);
            W len = W(pshape(p)[0]);
            char32_t* d = reinterpret_cast<char32_t*>(p + 4);
            // the characters a text of this many words holds: its word 0 is minus them
            if (col == len && col < (-p[0] - 4) * 2 && pcount(p) == 1) [[likely]] {
                pshape(p)[0] = UW(col + 1);
            } else if (col >= len || (d[col] != U' ' && d[col] != ch)) {
                sessputlong(ch, notify);
                return;
            }
            d[col] = ch;
            t->column = ++col;
            // the flags are stored only when they change
            if (!(l->flags & SLF_WRITTEN)) l->flags |= SLF_WRITTEN;
            t->dirty = 1;
            if (col >= sesscols) {
                sesswrap();
                return;
            }
            // the newest line brought into view
            if (t->origin > 0) t->origin = 0;
            else if (t->origin < 1 - sessrows) t->origin = 1 - sessrows;
            if (sesssvc.showcursor) sesssvc.showcursor();
            return;
        }
    }
    sessputlong(ch, notify);
}
