// RD in a JSON-coloured window: the text laid out as the editor lays out
// the body of a direct function, each line indented by the braces open
// before it, with the text of strings left exactly as it is (the function
// formatter would respace them).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The colouring mode of JSON text.
constexpr W CM_JSON = 2;

// Lay out the lines held in slot (a nested vector of character vectors)
// into a new nested vector of 4-byte ones in slot: each line's leading blanks and
// tabs become indent blanks per brace open before it (a line that starts
// with closing braces is counted after them), its trailing blanks go, and
// everything else stays, strings above all.  False, the slot's texts unchanged,
// when the braces outside strings do not balance or a string does not end
// on its line: such a text would not define a function either.
bool jedit_jsonlayout(W* slot, W indent);
