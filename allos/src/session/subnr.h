// Showing functions: the texts of a defined function rebuilt from its code by
// the detokeniser, as the lines of ⎕NR, the matrix of ⎕CR and the vector of
// ⎕VR.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The function in the right-argument register as a nested vector of its line
// texts (4-byte characters), in the result register; an empty register gives
// an empty vector of empty character vectors.
void sub_nr();

// ⎕CR's form of the function in the right-argument register: its lines as a
// character matrix padded with blanks.  ⎕VR's: one character vector, each
// line behind its number field "[i]" padded to six characters and followed
// by ⎕AVU[3], the header's field five blanks and ∇, five blanks and ∇ after
// the last line.  Result in the result register.
void reprcr();
void reprvr();

// Render line i of the code pocket in register slot 6 (symbol vector in
// slot 7) into a new 4-byte character vector held in slot.  level carries the
// structure depth from line to line.
void nrline(W* slot, uint32_t i, int* level);
// The same for the bytes from to to of that code; with name, its name and ←
// open the text.
void nrrange(W* slot, W from, W to, int* level, W* name);

// The three lines of ⎕DM from an error location record and the error's
// number: the message (⍎ before it for an error inside an execute), the
// line with the function's name and line number, and the caret under the
// error's position; the last two empty when no line was kept.
W* dmtext(W* loc, uint32_t en);

// The current line of a state-indicator frame for the debugger windows: a
// record (kind 5) of six reference slots, all empty for a frame that runs no
// function that may be shown: the function's home namespace, the namespace
// given (counted), the function's name symbol, the line's text, its number
// and 1 for a dfn.
enum : int { FL_HOME = 5, FL_NS, FL_NAME, FL_TEXT, FL_LINE, FL_DFN, FLWORDS = 6 };
W* framelinerec(W* frame, W ns);
