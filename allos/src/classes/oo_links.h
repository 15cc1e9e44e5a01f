// Objects linked to the files they were fixed from, as the I-beams see them:
// listed by file (5174), by link record (5176) or by object (5177, 5179),
// unlinked (5178), and the kind of code a text holds (5175).
#pragma once

#include <cstdint>

// 5174⌶: the spaces, functions and operators linked to the file that ⍵ names
// (made absolute, compared without regard to case); DOMAIN ERROR when the
// name cannot be made absolute.
void ibeam5174(int32_t);
// 5175⌶: of the nested vector of lines ⍵: 1 when a line decides what it
// holds, the kind of code and its form.
void ibeam5175(int32_t);
// 5176⌶: every file record: its name, encoding, check value, line end and 0.
void ibeam5176(int32_t);
// 5177⌶: every linked object as its eight facts (ibeam5179).
void ibeam5177(int32_t);
// 5178⌶: the link of the space, function or operator ⍵ (a reference or a
// name) is dropped: 1, or 0 when it had none.
void ibeam5178(int32_t);
// 5179⌶: the object ⍵ (a reference, or a name in the current namespace) as
// {the space or the function's name, the space holding it, 9 (3 a function,
// 4 an operator), file name, first line, line count, check value, time
// stamp}; a vector of defaults when it is not linked.
void ibeam5179(int32_t);
