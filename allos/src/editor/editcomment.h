// Line-transforming commands of the editor, each one undo group: commenting
// out (AO) and uncommenting (DO) the selected lines, aligning the comments
// of a function or selection at one column (AC), and replacing every match
// of the search text by the replace text (RA).
#pragma once

#include <cstdint>

#include "editor/editobj.h"
#include "editor/edcodes.h"

// What these commands ask of the search and of a script's outline; null
// entries answer no match and no function.
struct EditLineHooks {
    // A quiet forward search from the cursor: 1 with the cursor on the match.
    int32_t (*find)(W* ref);
    // Replace the match at the cursor by the replace text: its length.
    W (*replace)(W* ref);
    // The innermost function definition of a script whose lines hold line.
    bool (*functionat)(W* ref, W line, W* first, W* last);
};
extern EditLineHooks editlinehooks;

// AO (add 1) and DO (add 0): ⍝ put at (or taken from) the start column of
// each selected line, or of the current line without a selection.
void jedit_comment(W* ref, int32_t add);
// The lines AC works on, first .. end-1: a selection's in a Function or
// script, else the whole Function or the script's function around the
// cursor.  False when there are none.
bool jedit_alignrange(W* ref, W* first, W* end);
// Whether every line first .. end-1 is blank or begins with ⍝.
bool jedit_allcomments(W* ref, W first, W end);
// AC: the comments of the range moved to column (to 0 when they stand left
// of the first tab stop).
void jedit_aligncomments(W* ref, W column);
// AC for the editor with window hwnd at a window column.
void jedit_alignat(W hwnd, W column);
// RA.  An error in the middle leaves the text as it was.
void jedit_replaceall(W* ref);
// A non-empty character value in the right-argument register becomes
// '_←' followed by its characters (4-byte characters).
void jedit_assignprefix();
