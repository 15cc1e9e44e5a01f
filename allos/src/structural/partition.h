// Partition (⍺⊆⍵) and partitioned enclose (⍺⊂⍵): ⍵ cut along one axis (the
// bracket axis, else the last) into the pieces ⍺ chooses, as the items of a
// nested result.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ⍺⊆⍵, and ⍺⊂⍵ under ⎕ML 3 or more.
void partition();
// ⍺⊂⍵ under ⎕ML below 3.
void partenclose();
// Dyadic ⊂: partitioned enclose, or partition under ⎕ML 3 or more.
void partencprim();
// Turn the n values of ⍺ (a one-item ⍺ repeats its value) into the run list
// that replaces it in the left register: +L for a piece of L positions, -L
// for L dropped positions.  The number of pieces.
UW partruns(UW n);
