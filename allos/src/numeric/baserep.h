// Decode (⍺⊥⍵) and encode (⍺⊤⍵): values in a mixed radix and their digits.
#pragma once

#include "memory/pocket.h"

// Dyadic ⊥ and ⊤ on the argument registers, result in the result register.
// No comparison tolerance takes part: floors and residues are exact.
void basedecode();
void baseencode();

// ⍵⊥⍵ for one boolean vector in the right register: its trailing ones.
W trailones();
