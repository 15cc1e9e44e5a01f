// Find (dyadic ⍷).
#pragma once

// ⍺ (the pattern) in the left register, ⍵ in the right one; the boolean
// result of ⍵'s shape into the result register.
void find();
