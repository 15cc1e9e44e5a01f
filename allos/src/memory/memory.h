// The workspace heap allocator, memory spaces, registers and protected locals.
//
// Every pocket is carved from the heap of the current memory space by one
// first-fit allocator.  Space 4 is the main workspace; the others are used by
// serialisation, loading, copying and external workspaces.  All of this runs on
// the interpreter thread and takes no lock.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- heap state of the current space ------------------------------------------
using OutOfSpaceFn = void (*)(W want);

extern W* heapstart;     // first block
extern W* heapend;       // the end word (holds 0); null when there is no heap
extern W* roving;        // where the next search starts
extern W* freehint;      // no free block lies below this
extern OutOfSpaceFn oospace;   // called with the words wanted when a pass finds nothing
extern int32_t intcache_lo, intcache_hi;   // bounds of the small-integer cache

// Words that may still be allocated before the relocation stress runs again.
extern W reservecount;

// Strong interrupt: checking enabled, and a pending request.  Set by the
// top-level loop and by the interrupt sources; the allocator acts on them.
extern volatile bool strongintr_enabled;
extern volatile bool strongintr_pending;

// ---- allocation ----------------------------------------------------------------
// A pocket of n words (n >= 3) in the current space: word 0 = -n, words 2 and
// n-1 zero, word 1 untouched.  LIMIT ERROR for n < 3; never returns null.
W* getspace(W n);
// Return block p to its heap as a free block; its body is not looked at.
void freespace(W* p);
// Deferred release: a block that code walking a structure (a traversal, the
// serialiser) must not free while it walks waits on a chain (root state entry
// 58, linked through word 3, newest first) until freedeferred returns every
// waiting block to its heap with freespace (a mapped block is unmapped).  The
// chain holds plain addresses: nothing may compact the heap while it is not
// empty.
constexpr int SE_DEFERRED = 58;
void deferfree(W* p);
void freedeferred();
// Block p of the current heap has just been marked free: lower the free hint,
// and when p ends at most ROVEBACK words behind the roving pointer, start the
// next search at p, so that the memory just used is used again while it is
// still in the cache.  The window matters: a new result is usually made before
// the old one is freed, so the freed block lies one live pocket behind.
constexpr W ROVEBACK = 64;
inline void heapfreed(W* p) {
    if (p < freehint) freehint = p;
    if (p < roving && roving - (p + p[0]) <= ROVEBACK) roving = p;
}
// Like getspace, with word 3+rank on a multiple of align words (1 or 2).
W* getaligned(W n, uint32_t rank, uint32_t align);
// A fresh array: count 1, kind word from freshkind, word 3 = count, data aligned
// for the type, reference elements zeroed.
W* getarray(uint32_t type, uint32_t rank, UW count);
// Like getarray, for data the system will copy in from a file at offset
// from: the copy runs at a speed set by where the data lies in its page
// against the source.  Within 32 bytes past it the copy can take three
// times as long; at the same place, or a few lines past it, each line's
// stores and the loads that follow them fall on the same addresses within a
// page, which some processors take for a conflict.  So a long array's data
// is placed half a page and one 32-byte unit past the source's place
// (rounded down to the type's boundary).  The words skipped before it
// become a free block.
constexpr UW PLACEPAGE = 4096, PLACEAHEAD = PLACEPAGE / 2 + 32;
W* getarrayread(uint32_t type, uint32_t rank, UW count, uint64_t from);
// A fresh matrix with both shape words set; LIMIT ERROR when rows x cols overflows.
W* getmatrix(uint32_t type, UW rows, UW cols);
// Shrink vector p in place to n elements.
void truncarray(W* p, UW n);
// Give back the words of array p beyond what arraywords asks for.
void trimarray(W* p);
// Keep the first need words of pocket p; the rest becomes a free block.
void splitoff(W* p, W need);
// Cut pocket p (not mapped) after its first need words: the rest, at least
// 3 words, becomes a pocket of its own, returned with its other words as
// they were.  Two pockets from one allocation.
W* splitpocket(W* p, W need);
// Lengthen the vector held in slot by k elements (unsharing it); slot as for pocketresize.
void growvector(W* slot, UW k);
// Append k zero words to the pocket held in slot; returns the first new word.
// A shared pocket, or one with no free room after it, is replaced in the slot
// by a longer copy in the same space (a register keeps its cursor, moved onto
// the copy).  The slot must be one the collector relocates: a register slot,
// a protected local or a root word.
W* pocketresize(W* slot, W k);
// 1 when unshared array p now has room for (type, rank, count), else 0.
int growinplace(W* p, uint32_t type, uint32_t rank, UW count);
// Merge the run of free blocks after free block p; its size, or 0 when p is not free.
W freeadjacent(W* p);
// Make sure the next n words of allocation succeed without a collection.
void wsreserve(W n);
// The reserving sequence is over (an error ends it too): the rest of the reserve no
// longer spares later allocations from the relocation stress.  Reserves do not nest.
inline void wsreserveend() { reservecount = 0; }
// Call fn on each in-use pocket of the current heap in address order; fn
// returns the block (p itself, possibly freed or reshaped) after which the walk
// goes on.
void heapwalk(W* (*fn)(W* p));
// The same with a data word; stops when fn returns null.
void heapwalkdata(W* (*fn)(W* p, void* data), void* data);

// ---- memory spaces -----------------------------------------------------------
constexpr int NSPACES = 16;
constexpr int NSPACESLOTS = 64;
constexpr int NOSPACE = 63;
constexpr int MAINSPACE = 4;
constexpr int ROOTSAVEWORDS = 260;

// Segment kinds of a space record.
constexpr W SEG_NONE = 0;
constexpr W SEG_HEAP = 1;      // a 16-byte-aligned block from the process heap
constexpr W SEG_VIRTUAL = 3;   // reserved address space committed on demand

struct MemorySpace {
    W segkind;
    W* rootsave;           // root save area (ROOTSAVEWORDS words), or null
    W base;                // the block or the reservation's base
    W reserved;            // bytes reserved (virtual), or the block's size (heap)
    W committed;           // bytes committed (virtual)
    W pagesize;
    W granularity;
    W* roving;             // saved heap state
    W* freehint;
    W* start;
    W* limit;              // one word past the end word; null when no heap
    OutOfSpaceFn oospace;
    int32_t intlo, inthi;  // bounds of the small-integer cache
};
static_assert(sizeof(MemorySpace) == 13 * sizeof(W));

extern MemorySpace memspace[NSPACES];
extern MemorySpace* spacetab[NSPACESLOTS];   // slots 16..63 empty
extern int rootowner;                        // the space whose root area is loaded

int setspace(int i);
int curspace();
void savespace();
int spaceof(const void* p);
bool samespace(const void* p, const void* q);
bool isspaceptr(const void* p);

// The default out-of-space callback of the main workspace: collect for n words.
void wscollect(W want);

// ---- registers and protected locals ------------------------------------------
// A local variable that holds a pocket across allocations and collections.
// Same first three words as a RegisterSlot.
struct ProtectedLocal {
    W pocket;
    W data;
    W cursor;
    W spare;
    ProtectedLocal* next;
};
extern ProtectedLocal* prothead;   // newest record
extern ProtectedLocal* protmark;   // where a full cut-back stops

// Link rec at the head of the chain, holding pocket (0 for none).
void protpush(ProtectedLocal* rec, W pocket = 0);
// Push rec holding, with one more reference, the function that name denotes in
// the current symbol table (nothing when it is not a function).
void protnamedfn(ProtectedLocal* rec, const char16_t* name);
// Push n consecutive empty records so that rec[0] is the newest (as protpop expects).
void protpushn(ProtectedLocal* rec, int n);
// Release rec's pocket and unlink it (rec must be the head).
void protdrop(ProtectedLocal* rec);
// Move n records (rec[0] the head) into register slots index+1 ... and unlink them.
void protpop(ProtectedLocal* rec, int index, int n);
// Release every record from the head down to, not including, mark's next (mark
// itself goes too); down to the default mark when mark is null.
void prot_cutback(ProtectedLocal* mark);
// Forget the saved protected-locals chains of spaces 4 to 14.
void clearsavedprot();

// Register slots, words 42 and 77 that refer to p.
int reghold(W p);
// Release a register slot or protected local: clear data and cursor, drop the pocket.
void slotrelease(W* slot);
void clearregs();
void clearargregs();

// Services of neighbouring subsystems that these routines call when installed.
struct MemoryHooks {
    int (*reclaim)();            // free what the GUI side no longer needs; non-zero when anything went
    bool (*mappedfree)(W* p);    // unmap a mapped pocket; false when p is not one
    void (*memoclear)();         // clear the conversion memo
    void (*freedeferred)();      // release the deferred frees
    void (*execreset)();         // clear the executor's transient flags
};
extern MemoryHooks memhooks;

// ---- workspace memory ----------------------------------------------------------
// Reserve the workspace and make an empty main heap; ends the process when no
// memory at all can be had.  The memory that the first keep bytes of the
// heap take stays with the process (a load fills them at once); the rest
// above the heap's room is given back.
void wsobtain(UW keep = 0);
// Reserve the main space's block, shrinking MAXWS when less is available; 1 when obtained.
int wsgetblock();
// Grow the current heap by at least a words (plus b headroom, -1 default);
// returns the words added, 0 when it cannot.  A space other than the main one
// grows only within the block its segment record describes.
W heapextend(W a, W b);

// State entries held outside the root area (not switched with it).
extern W wslimit;     // entry 73: size limit in bytes, 0 = the obtained size
extern W wsminimum;   // entry 74: minimum heap size in bytes
extern W* wshigh;     // entry 75: highest heap end reached

// Segments: a MemorySpace record serves as the descriptor.
void* segalloc(MemorySpace* rec, W size);
void segfree(MemorySpace* rec);
void* reserve_segment(MemorySpace* rec, W size);
void* commit_segment(MemorySpace* rec, W size);
void segfreeall();
// Space sp's own out-of-room rule back (a fatal error for a space that must
// never run out), after an owner that set another one lets the space go.
void space_ownrule(int sp);
// Decode in place the little-endian fields of a 36-byte image descriptor (8-byte
// fields at bytes 8, 16, 24, a 4-byte field at 32); 0 when the second or third is negative.
int segdecode(uint8_t* desc);

// Text of a message box; the answer of a Yes/No question (true = Yes).
void memmsg(const char* text);
bool memask(const char* text);

