// Enlist (monadic ∊ under ⎕ML 1 or more): the vector of every simple element
// of a nested value, in order; and the enumerator of a collection reference.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Monadic ∊ with ⎕ML 1 or more.
void enlist();
// Monadic ∊: enlist, or under ⎕ML 0 the type function (not built: NONCE ERROR).
void enlistprim();
// Replace the reference in slot by a reference to its enumerator: 1 when
// done.  No reference here stands for a collection with an enumerator, so
// the answer is 0 and the slot keeps its value.
int refenumerable(W* slot);
