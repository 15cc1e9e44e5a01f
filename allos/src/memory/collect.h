// Reference counting, release, the per-kind reference visitors, the
// reachability walk, compaction and garbage collection of the workspace heap.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- release ------------------------------------------------------------------

// Drop the reference held in slot (a value >= 512) and clear the slot.  Pockets
// that die are freed through a work list chained in their own word 1, so a deep
// or long structure is released without recursion.
void _relpref(W* slot);

// Release hook: called with the pocket after its count was lowered; a non-zero
// result means the hook dealt with the pocket and it is kept.
using RelHook = int (*)(W* p);

// One row per pocket kind (and per resource subkind): the count is compared,
// unsigned, with threshold after lowering; above it the pocket is simply kept.
struct RelRow {
    UW threshold;
    RelHook hook;
};
constexpr int NRESKINDS = 30;
extern RelRow reltable[16];            // by PocketKind
extern RelRow resreltable[NRESKINDS];  // kind 10, by subkind (kind-word bits 4-15)

// Install the hook of a resource subkind (0 component file, 2 and 3 shared
// variables, 20 sockets, 26 data binding, 27 externalised variable, ...).
void setreshook(int subkind, RelHook hook);

// Hooks that the owners of the structures install; a null hook keeps the pocket.
extern RelHook relhook_symnode;   // symbol table's node release (nodes not 6 words)
extern RelHook relhook_poolnode;  // removal from the shared-constant tree (6-word nodes, count < 2)
extern RelHook relhook_namespace; // namespace records (subkind 0x8D)
extern RelHook relhook_foreign;   // foreign-function records (kind 8), count <= 1

// Destructor records (tag 0x5255, subkind 0x25): word 4 = n references from word 5,
// word 5+n selects the destructor; called with (n - 1, plain words - 1,
// address of word 6, address of word 6 + n).
using Destructor = void (*)(W nrefs, W nplain, W* refs, W* plain);
constexpr uint32_t TAG_DESTRUCTOR = 0x5255;
// Back links (tag 0x58B5, subkind 0x8B), which also let go with one reference left.
constexpr uint32_t TAG_BACKLINK = 0x58B5;
constexpr int NDESTRUCTORS = 4;  // 0 component file, 1 .NET object, 2 OLE client, 3 HTML renderer
extern Destructor destructors[NDESTRUCTORS];

// Run a destructor record's destructor without freeing anything.
void rundestructor(W* record);

// ---- visitors -----------------------------------------------------------------

// fn is called with the address of each reference word; it may rewrite or clear
// the word.  Words that may hold immediate codes are offered only when they
// hold a value >= 512, unless all is non-zero; every other listed word is always
// offered, so fn tests for a reference itself.
using SlotFn = void (*)(W* slot, void* data);
using Visitor = void (*)(SlotFn fn, W* holder, int all, void* data);

// Entry k visits the references of a pocket of kind k; holder is the address
// of a word holding the pocket.  Records of an older layout read from an
// image get their current kind words before anything visits them.
extern Visitor pocketvisitors[16];

// Visit the references of the pocket held in *holder through its kind's entry.
inline void visitrefs(SlotFn fn, W* holder, int all, void* data) {
    pocketvisitors[kindword(P(*holder)) & KW_KIND](fn, holder, all, data);
}

// The element words of a nested array, the prototype of an empty one included.
inline W* nestedwords(W* p, UW* n) {
    UW c = pocketcount(p);
    *n = c ? c : 1;
    return static_cast<W*>(pdata(p));
}

// Visit the root pocket, then every in-use pocket of the current heap in
// address order.
void walkall(SlotFn fn, void* data);

// ---- reachability walk ----------------------------------------------------------

// Accepts (non-zero) or refuses (0) a pocket offered by the walk.  It may clear
// bit 62 of the pocket's size word to flag it and set bit 1 of the pocket's
// reference words to keep the walk from following them.  It must not allocate,
// release or signal.
using WalkFn = int (*)(W* p);
// Receives the chain of referrers in path mode; 0 ends the reporting.
using PathFn = int (*)(W* p);

// Visit every pocket reachable from root exactly once, breadth first, with no
// memory beyond the pockets' own words.  flags bit 0: clear the flags again.
// Result: the mark bits (63 and 62) put back on the root, or the path
// callback's answer when the walk ends by reporting the root.
UW walkreachable(W* root, WalkFn fn, int flags);

// Path mode: report the referrers of target up towards the root during the next
// walk; target itself should be refused by the walk's fn.
void walk_setpath(PathFn cb, W* target);

// The three child routines of the walk's phases.
void walk_markchild(W* slot, void* data);
void walk_flagchild(W* slot, void* data);
void walk_restorechild(W* slot, void* data);

// ---- compaction and collection ---------------------------------------------------

// Collect and slide the main workspace.  want: words wanted (>= 0), -1 to leave
// the heap end, -2 to collect and then raise WS FULL.  headroom: words above the
// wanted room, -1 for the default.  WS FULL (1) when the room cannot be had.
void compact(W want, W headroom);

// Collect without moving anything.
void gcnomove();
// Number of unreachable pockets with a count above 0, without freeing them.
W gccount();

// The collector's first pass: flag register-held simple arrays, free count-0
// ones that nobody holds, narrow the rest.
void gcfirstpass();

// Relocation stress: slide part of the heap from block start, then relocate.
void heapshift(W* start);

// Make register and protected-local data pointers and cursors relative to their
// pockets (sign -1) or absolute again (sign +1).
void regsrelative(int sign);

// Collection counters, zeroed by a fresh workspace.
struct GcCounters {
    uint32_t runs;     // collections run
    uint32_t garbage;  // collections that found garbage
    uint32_t reserves; // reserve requests
};
extern GcCounters gccounters;
extern bool gccollecting;  // set at the start of every collection

// Hooks of other subsystems into the collector; null means nothing to do.
extern void (*gc_narrow)(W* p);           // narrowing of unflagged simple arrays
void gcsqueeze(W* p);                     // the narrowing to install there (squeeze_array)
extern void (*gc_guidestroy)(W* obj);     // destroy an unreachable GUI object
extern void (*gc_guideferred)();          // run deferred object callbacks after a collection
// Holders of references that no visitor knows (process-side list heads, link
// words of records chained in lists): the collector calls each registered
// holder with fix, and the holder calls fix on every such word it keeps.
// - While pockets move (before they move, so that words are read at the old
//   layout): fix rewrites the word to the pocket's new address, or clears it
//   and returns 0 when the pocket died (its words are still readable then).
// - While counts are rebuilt and checked: fix counts the word as a reference.
// Such references count but do not keep their pockets alive.
using FixFn = W (*)(W* word);
struct GcHolder {
    void (*fn)(FixFn fix);
    GcHolder* next;
    bool linked;
};
// Register a holder (a static record of its owner); registering again is harmless.
void gc_addholder(GcHolder* h);

// Every reference to a pocket at or above from rewritten to the address that
// the pocket's word 1 holds (its new place): the root area with the registers
// and protected locals, every pocket of the heap and the holders.  Data
// pointers and cursors are the caller's, through regsrelative.
void gcforward(W* from);

// Where pocket p moved to e would begin: e, or past it so that word 3+rank
// of a simple array falls on its type's boundary.
W* alignfor(W* e, W* p);

// Add by to the count of every pocket of the heap a protected local holds
// (the references a workspace image leaves out, taken off while it is written).
void gc_localcounts(W by);

// Consistency check over all spaces; ends in the fatal reporter on a fault.
void wscheck(int flags);
// The same for the registers' cursors once the code called from frame has
// returned: one on this thread's stack below frame lies in a frame that is
// gone, and a compaction would move positions in it.
void wscheckcursors(const void* frame);
// 0 when wscheck(2) passed, otherwise the fatal code.
int wscheckguarded();
// Every namespace reference must refer to a namespace (retries up to depth 4).
void wsorphancheck(int depth);

// Checks that the owners of symbol nodes, frames and namespaces add to wscheck:
// return 0 when the pocket is sound, else the fatal code to report.
extern int (*wscheck_pockethook)(W* p);
