// Class placeholders: what stands for an instance or namespace in a
// prototype until a fill item is made real.
//
// A placeholder is a deferred value (pocket kind 10, sub-kind 16) of 5 words:
// word 3 holds the namespace itself when it is classified as a variable
// (flag bit 8), otherwise the instance's class (0 when it has none).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr uint32_t SUB_PLACEHOLDER = 16;
constexpr uint32_t KW_PLACEHOLDER = PK_RESOURCE | SUB_PLACEHOLDER << 4;

inline bool isplaceholder(W v) { return isref(v) && (kindword(P(v)) & 0xFFFF) == KW_PLACEHOLDER; }

// Replace the instance or namespace reference in slot by a new placeholder.
void classplaceholder(W* slot);
// Replace every placeholder in the value in slot, the value itself included,
// by a real value: the shared empty namespace for a namespace classified as a
// variable, a new instance of the class for an instance; NONCE ERROR for an
// instance without a class, or whose class has a constructor to run.
void protomaterialise(W* slot, int code, int flag);
// The item in slot was taken from the operator argument arg: when arg is
// empty it is the argument's fill, on which the operand runs once, so an
// instance there is made real.
void fillmaterialise(W* slot, W arg);
// After classes are fixed again: every placeholder of a replaced class (for
// which newof gives the new one) stands for the new class, in one walk of the
// heap.  The caller holds the old classes meanwhile.
void placeholdersmove(W* (*newof)(W*));
