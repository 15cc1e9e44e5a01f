// The editor's undo and redo: records of each change on two stacks per edit
// object, groups that one BK or FD reverses whole, and UA.
//
// A record is a kind-5 pocket (kind word 0x5005 + 16 x record kind): the link
// to the next older record, the number of references among its payload
// words, then the payload.
#pragma once

#include <cstdint>

#include "editor/editobj.h"

constexpr int UNDO_REDO = 0, UNDO_UNDO = 1;
enum UndoKind : uint32_t {
    UK_TEXT = 25,      // old text, line, column
    UK_INSERTED = 26,  // first line, count (placeholder flag)
    UK_DELETED = 27,   // vector of the records, line (placeholder flag)
    UK_JOINED = 28,    // line, column where the second text began
    UK_SPLIT = 29,     // line
    UK_GROUP = 30,     // newest member record
    UK_CURSOR = 31,    // what the line-buffer slot held, line, column
};
inline uint32_t undo_kindword(uint32_t kind) { return 0x5005u + 16 * kind; }
inline uint32_t undo_kind(W* rec) { return (kindword(rec) >> 4) & 0xFF; }

// Root slot of the group collector: while a group collects, the undo stack
// as it was before (the shared empty vector for an empty one).
constexpr int SE_UNDOGROUP = 60;

// The record makers; stack UNDO_UNDO or UNDO_REDO.
void undo_pushtext(W* ref, W line);             // the text in the line-buffer slot, the current column
void undo_pushcursor(W* ref, W line);           // takes what the line-buffer slot holds
void undo_pushinserted(W* ref, int stack, W first, W count);
void undo_pushdeleted(W* ref, int stack, W line);   // the vector in the line-buffer slot
void undo_pushjoined(W* ref, int stack, W line, W column);
void undo_pushsplit(W* ref, int stack, W line);
// The newest undo record (deleted lines) left one empty line in place of
// an emptied text: undoing it removes that line again.
void undo_markplaceholder(W* ref);

// Release the redo stack (any new change does).
void jedit_releaseredo(W* ref);
// Open a group: 1, or 0 when one is open already (the caller is nested and
// must not end it).
int jedit_groupbegin(W* ref);
// Close the group the caller opened: its records become one group record.
void jedit_groupend(W* ref);
// Drop the newest undo record.
void jedit_dropundo(W* ref);
// Reverse the newest record of stack (UNDO_UNDO: BK, UNDO_REDO: FD), its
// inverse going on the other: 1, or 0 with a message when the stack is empty.
int jedit_undo(W* ref, int stack);
// UA: the text of the name as it is now, and no history.
void jedit_undoall(W* ref);
// Clear the tagged block; unless quiet, the window's block mark ends too.
void jedit_untag(W* ref, int quiet);
