// The screen manager's translation lookup in the format table, its key
// labels (⎕KL), and two character tests of text selection and search.
#pragma once

#include <cstdint>

// The translation of code through the format table read at start (its
// sections of day names, month names, formats and empty-date texts): the
// length of the first entry whose key, as an unsigned 16-bit number, is
// code; 0 when none is or no table is loaded.
uint16_t xlt_lookup(uint16_t code);

// Compare the first n (at least 1) characters of a and b with a to z folded
// to upper case: -1, 0 or 1 by the first pair that differs.
int strnicmp32(const char32_t* a, const char32_t* b, int n);

// Whether c may stand in a name: digits, letters, circled capitals and the
// name characters of the list from position pos on (0 includes the full
// stop, 1 leaves it out).
bool isnamechar(char32_t c, int pos);

// Install the handler of ⎕KL.
void xlt_init();
