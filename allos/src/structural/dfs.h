// Replacing the deferred items of nested values by their values, and small
// shared helpers of the nested walks.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "memory/traverse.h"

// Walk the value in origin (null: the value slot of the name in the left
// register) and replace every deferred item in it by its value, making
// private every container on the way.  code is the executor state to resume
// with when APL code ran (0 for none); resume is 1 when the executor calls
// again after such code; extra goes to the callbacks.  Returns the resolved
// value, or 15 when the value is a simple array (nothing to do).
W resolvenested(TravFn item, W* origin, W code, int resume, W extra);
// The item callback of resolvenested: a deferred item is fetched and made private.
W resolveitem(W* slot, W depth, W flags, W extra);
// The after callback: a nested array of simple scalars becomes simple.
W resolvesimplify(W* slot, W depth, W flags, W extra);
// Make private the containers of the n newest traversal frames.
void siunshare(W n);
// An unsigned count as a scalar: an integer up to 2147483647, else a float64
// flagged narrowest.
W* scalaru64(UW n);
