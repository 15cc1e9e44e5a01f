// APL-coded definitions: primitives whose work is partly a dfn written in
// APL.  The dfn of each text is fixed once (in the root namespace) and kept in
// a cache in state entry 51, keyed by the address of the text.
#pragma once

#include "exec/deferred.h"

// The definition cache: a 5 + 2n word frame-shaped pocket, word 4 the number
// of entries n, words 5 to 4+n the fixed dfns (0 until fixed), words 5+n to
// 4+2n the addresses of their texts.
constexpr int SE_APLDEFNS = 51;
constexpr int AD_COUNT = 4, AD_FIRST = 5;

// Apply the left operand of the derived function in the function register
// (operator word 10, which an APL-coded definition's ⍺⍺ or ⍵⍵ makes of a
// function operand that reads names) where the primitive was called: the
// definition's levels are lifted off the state indicator while it runs
// (resume 0); when it has returned (resume 1, or at once when it ran
// natively) they come back.
void apldefn_operand(int resume);
