// The screen manager's key translation table, looked up by code, its key
// labels (⎕KL), and two character tests of text selection and search.
#pragma once

#include <cstdint>

// A loaded key translation table: entries of three 16-bit values (the code
// looked up, one not used here, its translation), as many as the four
// section counts add up to.
struct XltTable {
    int32_t counts[4];
    const uint16_t (*entries)[3];
};
// The table in force, or null.
extern const XltTable* xlt_table;

// The translation of code: the third value of the first entry whose first
// is code; 0 when none is or no table is loaded.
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
