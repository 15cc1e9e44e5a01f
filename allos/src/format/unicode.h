// The ⎕AV to Unicode table of the terminal translation, the GUI and foreign
// calls, its reverse lookup, and the private-use characters that stand for
// the session's negative key codes.
#pragma once

#include <cstdint>

// The Unicode character of each ⎕AV position (starts as ⎕AVU's default).
const uint16_t* avtouni();
// The ⎕AV position of a code point, 0 when no position holds it.
int unitoav(uint32_t cp);
// The negative key code a private-use character stands for, or 0.
int32_t chartokey(uint32_t c);
// The GUI method SetUnicodeTable on the value in register slot 5: an absent
// or empty value leaves the table; otherwise a vector of 256 distinct
// integers from 0 to 65534 replaces it (RANK, LENGTH, DOMAIN ERROR, the table
// unchanged).  The slot ends holding the table in force before, 256 int32.
void setunicodetable();
