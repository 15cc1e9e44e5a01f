// Number text conversion: the last step of the number readers, which copy one
// number into plain 8-bit text ("-", digits, the locale's decimal point,
// "E", "-") and convert it here.
#pragma once

#include <cstdint>

#include "numeric/decconv.h"

// A list of characters that play one role in number text.
struct CharList {
    int32_t count;
    const char32_t* chars;
};

// The number readers' character roles; a null list plays no part.
struct NumericOptions {
    const CharList* minus;      // at the start of a number, its imaginary part and its exponent
    const CharList* point;      // decimal points
    const CharList* expo;       // exponent markers
    const CharList* thousands;  // skipped among the integer digits
    const CharList* complex;    // between the real and the imaginary part
};

// 1 when c is one of the list's characters (exact 32-bit comparison); 0 for a null list.
inline int32_t inchars(const CharList* list, char32_t c) {
    if (!list) return 0;
    for (int32_t i = 0; i < list->count; ++i)
        if (list->chars[i] == c) return 1;
    return 0;
}

inline int32_t numopt_isminus(const NumericOptions* opts, char32_t c) { return opts ? inchars(opts->minus, c) : 0; }
inline int32_t numopt_isdecimal(const NumericOptions* opts, char32_t c) { return opts ? inchars(opts->point, c) : 0; }

// Every "." of the 0-ended text made the locale's decimal point, which the C
// library's conversions read.
void numtext_localepoint(char* text);

// A float64 from the text.  Too large: the largest finite float of its sign,
// errno ERANGE (the processor's fault flags cleared).  A result between -1 and
// 1 clears errno: underflow is not reported.
double numtext_float(const char* text);

// The same for a 128-bit decimal, into *result: too large gives (10^34-1)E6111
// of its sign with errno ERANGE and the decimal status cleared.
Decimal128* numtext_decimal(Decimal128* result, const char* text);
