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

// ---- walks that borrow the pockets' own words ----------------------------------------
// Nested values can be nested arbitrarily deep, so these walks keep their way
// back inside the pockets they pass through (the two low bits of item words,
// which hold pocket addresses, and one shape word) instead of on the machine
// stack.  They allocate nothing, and while one runs the walked pockets hold
// links and marks: a callback must neither allocate nor release.  Every word
// is put back before a walk returns or signals.

// Called for each leaf (an item that is not a nested array); non-zero stops the walk.
using DfsLeafFn = int (*)(W leaf, void* user);
// Called for each distinct nested pocket after all its nested items.
using DfsPostFn = void (*)(W* p, void* user);

// Visit the leaves under nested pocket p in order.  flag 0 does not enter
// empty nested arrays (their prototypes are not visited), flag 1 does.  An
// interrupt that arrived during the walk is signalled (INTERRUPT) once the
// value is restored.  Returns p.
W* dfs_walk(W* p, DfsLeafFn fn, void* user, int flag);
// The back-step of dfs_walk: pos is the word after the last item word of the
// array just finished; removes its marks and returns its first word.
W* dfs_back(W* pos);
// Visit each distinct nested pocket under and including p once, after its
// nested items.  Pass 0 sets each pocket's visited flag and enters only
// pockets without it; pass 1 clears it and enters only pockets with it.
void dfs_post(W* p, DfsPostFn fn, void* user, int pass);
// Visited flag and mark of dfs_post in the kind word.
constexpr uint32_t KW_VISITED = 0x4000;

// ---- depth ----------------------------------------------------------------------------
// The depth of the value in the right-argument register (which keeps it):
// 0 for a simple scalar or a namespace, 1 for other simple values, for a
// nested array one more than the greatest magnitude among its items (its
// prototype when empty), negative when the items' depths differ or one is
// negative.
int64_t depth();
// Monadic ≡: the depth, its magnitude when ⎕ML is 2 or more.
void depthprim();
// The depth of value with the ⎕ML rule of ≡ into out: 1, or 0 when an error
// (an interrupt, WS FULL) ended the computation; the registers are as before.
int depthguarded(W value, int64_t* out);
