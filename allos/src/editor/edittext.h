// The editor's text model: the line buffer into which one line is checked
// out for character edits, and the line operations (taking lines out,
// putting them in, splitting, joining, opening and deleting lines, the extra
// line below the end) that keep the cursor, the tagged block, the outline
// and the gutter width in step and leave undo records.
//
// The line buffer and lines in transit live in root slot SE_LINEBUF.
#pragma once

#include <cstdint>

#include "editor/editobj.h"

// Redraw levels.
constexpr W EDR_CARET = 1, EDR_LINE = 2, EDR_TEXT = 3, EDR_REBUILD = 4;
inline void jedit_redraw(W* ref, W level) {
    if (eo(ref)->redraw < level) eo(ref)->redraw = level;
}
constexpr W EDIT_MAXLINES = 0xFFFFFFFF;

// The text of line: the line buffer for the checked-out line, else the
// record's; 0 past the end.
W jedit_linetext(W* ref, W line);
// A text's characters, and its length (0 for no text).
inline const char32_t* jedit_chars(W t) { return static_cast<const char32_t*>(pdata(P(t))); }
inline W jedit_textlen(W t) { return t ? W(pocketcount(P(t))) : 0; }
// The length of line's text: 0 past the end.
inline W jedit_linelen(W* ref, W line) { return jedit_textlen(jedit_linetext(ref, line)); }
// Line handles for the search and colouring engines: the line buffer for
// the checked-out line, else the line's record (0 past the end); and the
// text a handle stands for.
W jedit_lineobj(W* ref, W line);
W jedit_objtext(W obj);
// Check out the current line (checking in any other first): its old text
// goes on the undo stack, the redo stack is released and the buffer is a
// private copy.  0 when the current line was already checked out.
int jedit_lineout(W* ref);
// Write the line buffer back into its line record.
void jedit_linein(W* ref);

// Move lines first .. first+count-1 out of the text into a nested vector in
// the line-buffer slot.  The text may be left with no lines.
void jedit_takelines(W* ref, W first, W count);
// Insert the records of the vector held in slot before line at (each shared
// once more).  LIMIT ERROR, nothing changed, past 2^32-1 lines.
void jedit_putlines(W* ref, W at, W* slot);
// jedit_putlines of the line-buffer slot's vector, then the slot released.
void jedit_insertlines(W* ref, W at);

// The first line from at that no collapsed block hides (the line count when none).
W jedit_firstshown(W* ref, W at);
// Split the current line at the current column: the head keeps the record
// and its marks, the tail follows on a new line (below a collapsed block
// when the cursor is at the end).  True when the column was inside the text.
bool jedit_splitline(W* ref);
// Join the next line to the current one; the cursor goes to the join.
void jedit_joinline(W* ref);
// Open an empty line after the current one (after, or when the current line
// is not empty) or above it, with its undo record; the new line is checked out.
void jedit_openline(W* ref, bool after);
// Delete count lines from first with their undo record; the text keeps at
// least one line.  keep: the lines stay in the line-buffer slot.
void jedit_deletelines(W* ref, W first, W count, int keep);
// Put the cursor back into the text after lines first .. first+count-1 went.
void jedit_afterdelete(W* ref, W first, W count);
// Insert the line-buffer slot's vector after the current line with its undo
// record; the cursor ends on the last inserted line's end.  The line count.
W jedit_insertafter(W* ref);
// Moving down past the last line: an empty line to type on.
void jedit_appendline(W* ref);
// Moving off that line again: it goes with its undo record.
void jedit_dropappended(W* ref);

// n lines were inserted (n > 0) or deleted (n < 0) at line at: the tagged
// block, the member's first line, the gutter width and the window's places
// in the location history follow.
void jedit_linesmoved(W* ref, W at, W n);

// Check in, then a vector of one new empty line in the line-buffer slot.
void jedit_emptyvector(W* ref);
// The vector in the line-buffer slot, its records and their texts made
// private copies, so that changing them leaves every other holder alone.
void jedit_unsharelines();
// In a Function laid out automatically, a cursor at column 0 of a line
// that begins with a blank goes to column 1, where the body's text starts.
void jedit_bodycolumn(W* ref);

// A text that is left with no line gets one empty line: true when it did.
bool jedit_keepone(W* ref);
