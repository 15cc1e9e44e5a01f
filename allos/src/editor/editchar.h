// Character editing on the current line of an editor or tracer: typing in
// insert or overtype mode (with overstrike composition), the blank keys,
// insert and delete item, backspace, tab, cutting the tail of a line, and
// Enter with automatic indentation.  Every change goes through the line
// buffer, so the line's first change records its old text for undo.
#pragma once

#include <cstdint>

#include "editor/editobj.h"
#include "state/aplerror.h"

// The code that writes a blank (DP); a typed blank keeps what it is typed over.
constexpr int32_t EDIT_BLANK = -26;
constexpr int CUTTAIL_MAX = 256;

// Process-wide state shared with the session's input line and the
// character-mode screen.
struct EditCharState {
    char32_t cut[CUTTAIL_MAX];   // the first characters of the last cut tail
    int32_t cutcount;
    int32_t cutflag;             // cleared by every new cut
    int32_t typing;              // a character went in or out; the completion list clears it
};
extern EditCharState editchar;

// Set while a selection is being deleted or text is pasted, so that the
// character operations that work for it leave the selection alone.
extern int32_t jedit_selguard;

// Insert mode forced on (and, with guard, the selection guard set) while an
// operation works; an error that jumps out of it puts both back as well.
struct EditForced {
    ErrorCleanup clean;
    int32_t insert, guard, guarding;
};
void jedit_force(EditForced* f, int32_t guard);
void jedit_unforce(EditForced* f);

// The character stored when c is typed over old in overtype mode: c over
// itself or a blank; a blank keeps old; else the overstrike of the pair
// (tried both ways round), or c when it has none.
char32_t jedit_overchar(char32_t old, char32_t c);

// Put code at column col of the character vector held in slot, in the
// current insert or overtype mode; past the end the line is padded with
// blanks.  col + 1; *grew the number of characters the text grew by.
int32_t jedit_putchar(int32_t code, W* slot, int32_t col, int32_t* grew);
// jedit_putchar with insert mode forced on for the call.
int32_t jedit_putforced(int32_t code, W* slot, int32_t col);
// Type code at the cursor of the checked-out current line; the cursor
// moves on.  The widest-line length after the change (0: not known).
W jedit_typechar(W* ref, int32_t code);
// Remove the character at col of the vector held in slot, when col is inside it.
void jedit_delchar(W* ref, W* slot, W col);
// Keep up to 256 characters from col onward in the cut-tail buffer and
// shorten the vector held in slot to col characters (count 0 when col is
// not inside the text).
void jedit_cuttail(W* slot, W col);

// II: a blank at the cursor in insert mode, the cursor kept.
W jedit_insertblank(W* ref);
// DI: the character at the cursor goes.
void jedit_deleteitem(W* ref);
// DB: the character before the cursor goes (overtype: a blank takes its
// place); at column 0 in insert mode the line joins the one above.
void jedit_backspace(W* ref);
// HT: to the next multiple of TabStops (insert mode: by typing blanks).
void jedit_tab(W* ref);
// The line from the cursor on goes into the cut-tail buffer.
void jedit_deletetoend(W* ref);
// ER: split the line at the cursor (insert mode) or go to the next line's
// start (overtype); with autoindent the new line keeps the indent.
void jedit_enter(W* ref, int32_t autoindent);
// Down one shown line (the extra line past the end when needed), column 0,
// then the body column of a Function.
void jedit_nextlinestart(W* ref);
