// Editing the session's input line: every command and typed character the
// session hands over changes the line buffer (root slot 23, a 4-byte
// character vector) and the cursor column, scrolling the line sideways to
// keep the cursor in view.  A line holds at most 2048 characters; every
// limit is a beep with the line unchanged.  The word scanners serve the
// session and the editor's word moves.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr int32_t SESSLINE_MAX = 2048;
// Root slot of the line state: an int32 vector of SLS_WORDS fields.
constexpr int SE_LINESTATE = 24;
enum : int {
    SLS_FIRST, SLS_LAST,      // first and last visible columns of the line area
    SLS_ORIGIN,               // the first line position shown
    SLS_CURSOR,               // cursor column
    SLS_MARKED,               // the next change redraws the whole line
    SLS_MARKEDCLASS, SLS_NORMALCLASS,   // colour classes of a marked and a normal line
    SLS_WORDS,
};

// Process-wide state of the input line.
struct SessLineGlobals {
    int32_t redraw;      // 2: redraw the whole line
    int32_t noprompt;    // the session shows no six-blank prompt
    int32_t replacing;   // a selection is being replaced
};
extern SessLineGlobals sesslineglobals;

// What the line asks of the session window (w, the window's handle); null
// entries: no selection, nothing to redraw.
struct SessLineHooks {
    int32_t (*hasselection)(W w);
    int32_t (*deleteselection)(W w);   // the selection deleted: the cursor column
    void (*replaceselection)(W w);     // the selection goes before a character is typed
    void (*dropselection)(W w);        // dropped and its rows redrawn
    void (*redraw)(W w, int32_t level);   // raise the window's redraw level to at least level
};
extern SessLineHooks sesslinehooks;

// The line state (made on first use).
int32_t* sessline_state();

// Apply command code (or a character, > 0) to the line at the cursor; offset
// is the part of the column the scrolling leaves out of account.  The new
// cursor column.
int32_t sessline_edit(W w, int32_t code, int32_t offset);
// Start of the word left of col, end of the word right of col.
int32_t sessline_wordleft(const char32_t* text, int32_t n, int32_t col);
int32_t sessline_wordright(const char32_t* text, int32_t n, int32_t col);
int32_t sessline_putchar(int32_t col, int32_t code);
int32_t sessline_delete(W w, int32_t col);
int32_t sessline_backspace(W w, int32_t col);
int32_t sessline_insertblank(int32_t col);
int32_t sessline_paste(W w, int32_t col);
void sessline_setcursor(int32_t col, int32_t offset);
// The run the session paints from start within the visible part: width
// characters of the line from the origin plus start, padded with blanks,
// into out; the colour class of the line (marked or normal).
int32_t sessline_paintrun(int32_t start, int32_t width, char32_t* out);
