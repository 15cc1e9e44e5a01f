// The ∇ line editor of the console session.
#pragma once

#include "memory/pocket.h"

// Edit the function that the ∇ line (len characters) names, reading lines
// until one ends in ∇ or the input ends, then fix it.  False for a ∇ line
// that names nothing (nothing is done).
bool deledit(const char32_t* text, UW len);
