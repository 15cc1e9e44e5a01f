// RD: an editor's text rewritten in the canonical layout without fixing it.
// A function is fixed apart and its listing (indented) replaces the lines;
// a script or a Multiple Objects text goes through the script formatter.
// The whole change is one undo step; the line marks and fold depths stay
// with the lines of the same index, and the cursor in front of the same text.
#pragma once

#include <cstdint>

#include "editor/editobj.h"
#include "editor/edcodes.h"


// RD; nothing for a read-only window or one of another type.  "Can't
// Reformat" when a function's text does not fix (the text stays).
void jedit_reformat(W* ref);
// RD for the window with that handle (none: nothing).
void jedit_reformathwnd(W hwnd);
// Replace the texts of lines 0 .. count-1 by the items of the nested vector
// held in slot, then reformat.
void jedit_setlinesreformat(W hwnd, W count, W* slot);
// The texts in the result register (emptied) replace the lines, as one undo
// record of the old lines and one of the new.
void jedit_replacelines(W* ref);
