// Bracket indexing of an external property (an OLE or a .NET property
// value): no array holds its elements, so every combination of index
// elements goes to the object through a callback of its client, and the
// values come back as one array.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The sub-kinds of the deferred values that stand for such properties.
constexpr uint32_t VR_OLEPROP = 0x120, VR_NETPROP = 0x130;

// The indexers that the OLE client and the .NET code install: each takes
// the registers and index-list frames of bracket indexing (the property in
// the left register, or its name's node for an indexed assignment) and
// runs extindex with its own callback.  An empty entry is NONCE ERROR.
struct ExtIndexers {
    void (*ole)();
    void (*net)();
};
extern ExtIndexers extindexers;

// Whether the left value of bracket indexing (a property, or a name's node
// whose value is one) is an external property: its indexer, else null.
void (*extindexer(W left))();

// The walk's frame: the result under construction (a nested array of the
// result shape; none in an assignment), the index items (an elided one
// empty), the picked vector handed to the callback, the counters (int32,
// one per item), the combinations done, the position of the fastest
// counter, the callback and its context.
constexpr uint32_t MK_EXTINDEX = 0xAE;
enum : int {
    XI_RESULT = 5,
    XI_ITEMS = 6,
    XI_PICKED = 7,
    XI_COUNTERS = 8,
    XI_DONE = 9,
    XI_FAST = 10,
    XI_CALLBACK = 12,
    XI_CONTEXT = 13,
};

// One combination: the word of the frame holding the picked vector (item k
// the scalar of index item k, the item itself when it is no array, empty for
// an elided one; in an assignment one item more, the element to store), the
// context, the resume state (0 but when the executor comes back to the
// walk after APL code that the callback started) and the frame; both
// addresses hold only until the callback allocates.  The callback leaves
// the value it reads in the result register (in an assignment what it
// leaves goes).
using ExtElementFn = void (*)(W* picked, W context, int resume, W* frame);

// A[I;J;...] of an external property: the first index item in the right
// register, the further ones in index-list frames, the bracket's context
// frame below them.  The callback runs once per combination in row-major
// order; the values, shaped as the index items' shapes joined, go to the
// result register (simplified; the shared empty vector when there are
// none).  elidedok: whether an elided item is allowed (else NONCE ERROR).
// With resume not 0 the walk's frame is already at the head and goes on
// with its current combination, through the callback and context it keeps.
// Returns the context.
W extindex(ExtElementFn callback, W context, bool elidedok, int resume);

// Push the walk's frame for n index items, its counters all 0.
W* extindexframe(int n);

// The first frame below the head that is not an index-list frame.
W* indexbaseframe();
