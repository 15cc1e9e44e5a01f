// Squad and major-cell selection.
#pragma once

#include "memory/pocket.h"

// Monadic ⌷: ⍵ itself; a selection reference gets its positions first.
void squadmonadic();

// Major cells of A (left register, rank >= 1, at least two major cells of
// cellsize elements) chosen by the boolean array B (right register): a 0
// picks the first, a 1 the second.  The result, of shape (⍴B),1↓⍴A, goes to
// the result register; major cells after the second are never read.
void indexmajor(UW cellsize);
