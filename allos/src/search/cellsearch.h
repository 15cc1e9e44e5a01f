// Index-of on major cells (⍺⍳⍵ with ⍺ of rank 2 or more).
#pragma once

// ⍺ in the left register, ⍵ in the right one, the result into the result
// register.  entry is 0 from index-of, 1 from the rows idiom.
void cellsearch(int entry);
