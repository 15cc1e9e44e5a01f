// TL: the name under the cursor added to, or removed from, the list of
// local names in the header of the function around the cursor (a Function
// window's first line, or in a script the innermost function definition's
// first line), the list going on over following lines that begin with ";".
#pragma once

#include <cstdint>

#include "editor/editobj.h"
#include "editor/edcodes.h"


// TL: beeps when nothing can be done, the text unchanged.
void jedit_togglelocal(W* ref);
// The name that covers column col of the n characters of t: its length and
// its first column in *start; 0 when the token there is no name.
UW jedit_nameat(const char32_t* t, UW n, UW col, UW* start);
// Select the name at the cursor on the current line (nothing without one).
void jedit_selectname(W* ref);
// 0 when the n characters of name may be made local or no longer local, 1 when not.
int32_t jedit_canlocalise(const char32_t* name, UW n);
// The text of the header line of the function around the cursor (0 for
// none) and its line index.
W jedit_headerline(W* ref, W* line);
