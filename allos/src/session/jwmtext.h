// The text that name completion works on: the name, command argument or user
// command that ends at the caret of a line, as the development windows take it.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The start of the completion text of line (limit characters) for a caret at
// *position: *start is where the text begins (it ends at *position), or
// NOTEXT when there is none.  A name is looked for in the expression before
// the caret: when that is normalised (brackets and blanks cut out), it
// replaces the beginning of line and *position moves to its end.  The flags
// for the caller: the classification of the line's start combined with flags
// (bit 0 alone when the caret is inside a word).
constexpr UW NOTEXT = ~UW(0);
uint32_t jwm_textpos(char32_t* line, UW limit, UW* position, UW* start, uint32_t flags);

// The classification of the line's start at *cursor (count characters to the
// end considered): a user command 0x1000, a keyword 1 or 0x81, a system
// command word's flags (2 and 4: its argument is the text; the cursor then
// moves to the argument), 0x41 for an unknown command word under flag 0x100,
// else 1.
uint32_t jwm_cmdword(const char32_t* line, UW* cursor, UW count, uint32_t flags);
