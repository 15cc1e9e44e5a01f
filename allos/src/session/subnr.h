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
