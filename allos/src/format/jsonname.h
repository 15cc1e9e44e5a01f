// JSON member names and APL names: a member name that is no usable APL name is
// written as "⍙" followed by its characters, each one that may not stand in
// a name replaced by a group "⍙", its code point in decimal, "⍙".
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The APL name for the JSON member name (a character vector) in slot; the
// slot keeps its array when the name is usable as it is.
void jsonmangle(W* slot);
// The JSON member name for the APL name (a character vector of n > 0
// characters) in slot; the slot keeps its array when nothing changes.
void jsondemangle(W* slot, UW n);
// 7162⌶: 0 mangles ⍵, 1 demangles it.
void ibeam7162(int32_t);
