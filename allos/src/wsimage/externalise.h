// Externalised values (I-beam 8674): arrays copied into blocks of their own
// outside the workspace heap, each stood for by a value reference of subkind
// 27 on the list in root slot 56, saved with the workspace as pocket areas.
#pragma once

#include <cstdint>

#include "exec/vref.h"
#include "memory/pocket.h"

constexpr int XV_LIST = 56;      // root slot: the references in use, newest first
constexpr int XV_TAKEBACK = 59;  // root slot: references whose blocks go back into the workspace (57 holds triggers)

// The descriptor of one block: process-heap memory holding a small heap
// (pockets, then a zero word) from begin to end.
struct ExtBlock {
    void* mem;      // as allocated
    W* begin;
    W* end;         // the zero word
    int storage;    // 1: process-heap memory
};

void ibeam8674();

// Whether v is a reference into any block in use.
bool extvalue_holds(W v);
// The block of the reference p on the list (its word 5), or null.
inline ExtBlock* extvalue_block(W* p) { return reinterpret_cast<ExtBlock*>(p[5]); }
// Take the blocks of the slot-57 list back into the workspace (references
// into them become the workspace's own copies) and free them; false when
// the workspace has no room for the copies (they stay listed).
bool extvalue_takeback();
// A block of bytes bytes (a multiple of 8) for an area read from an image;
// null when no memory can be had.
ExtBlock* extvalue_newblock(UW bytes);
void extvalue_freeblock(ExtBlock* b);
// The references on the slot-56 list, each attached to the block whose old
// range [old, old + bytes) holds its word 6 (which then becomes the block's
// first record).  Every block is attached exactly once, every reference of
// subkind 27 in the heap is on the list: else false, and the blocks not
// attached are freed.
bool extvalue_attach(ExtBlock** blocks, const UW* olds, int n);

// The externalised value in slot (a copy's own: a deep copy, or a name
// brought by )COPY) replaced by a new one standing for a copy of its array
// in a block of its own.
void extvalue_copyslot(W* slot);
// Free the blocks that no reference of the workspace's lists holds (those
// of an image read into the copy space); nothing while another space is
// current.
void extvalue_dropunlisted();
// The blocks allocated, attached or not.
int extvalue_blocks();

void extvalue_init();
