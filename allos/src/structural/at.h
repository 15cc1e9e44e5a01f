// The at operator ⍺⍺@⍵⍵.
#pragma once

#include "memory/pocket.h"

constexpr W CODE_AT = 93;

// Apply the derived function ⍺⍺@⍵⍵ in the function register to ⍵ (right
// register) and ⍺ (left register, when given).  resume 1 continues after a
// defined selection function has returned its mask to the result register.
// The replacement runs as an APL-coded definition: never returns.
[[noreturn]] void atoper(int resume);
