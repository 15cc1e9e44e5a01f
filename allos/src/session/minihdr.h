// The function-header recogniser: the name that a line defines, on the header
// line of a traditional function or operator (R←A F B, {R}←{A}(L O R)B and
// the other shapes) or on a line name←{ of a direct function.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Flags of a header's shape.
constexpr uint32_t HS_HEADER = 0x0001, HS_RIGHT = 0x0004, HS_LEFT = 0x0008, HS_LEFTOPT = 0x0010,
                   HS_RESULT = 0x0020, HS_SHY = 0x0040, HS_OPERATOR = 0x0080, HS_RESULTLIST = 0x1000;

// How the name was found.
constexpr int MINI_FNAME = 21, MINI_DFNNAME = 22;

// The name a header line names: its position and length in the text, and
// whether it is a traditional header's (MINI_FNAME) or a dfn's (MINI_DFNNAME).
struct HeaderName {
    UW pos, len;
    int cls;
};

// Analyse n characters of text (blanks and tabs, then one ∇, may lead): the
// header's flags with the name in *name, or 0 when the line is no header.
uint32_t mini_header(const char32_t* text, UW n, HeaderName* name);

// The name the first line of a function text defines, as 16-bit characters
// in a static buffer (at most 255 of them, 0-ended) with its length in *len;
// null when the line names none.
const char16_t* fnheader_name(const char32_t* text, UW n, UW* len);
