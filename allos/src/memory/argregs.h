// The argument registers as a pair: primitives and operators that serve both
// ⍺ f ⍵ and ⍵ f ⍺ exchange them, and handlers that are done with their
// arguments release both.
#pragma once

#include <utility>

#include "memory/memory.h"
#include "memory/pocket.h"

// Exchange the left and right registers (pocket, data pointer and cursor).
inline void swapargs() { std::swap(reg(REG_LEFT), reg(REG_RIGHT)); }

// Release what the left and right registers hold.
inline void releaseargs() {
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
}
