// Small frames on the state indicator for native routines.
//
// A routine that holds pockets while it calls code that can allocate (and so
// move the heap) or signal an error (and so never return) puts them in a
// frame instead of a local variable: there compaction relocates them like any
// other state-indicator word, and a cut-back after an error releases them with
// the frame.  Every frame here is kind 5, class 5 (tag 0x5005 | subkind << 4)
// except the localisation frame (class 4): word 3 the link to the next older
// frame, word 4 the number n of reference slots that follow, words 5 to 4+n
// the slots (counted pockets or 0), plain words after them.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- generic frames ----------------------------------------------------------------
// 5 + w words, count 1, word 4 = n, slots zeroed, not linked.
W* si_newframe(uint32_t subkind, W w, W n);
// The same, linked as the new head.
W* si_pushframe(uint32_t subkind, W w, W n);
// Unlink the head and release it (and so its slots).
void si_pop();

// ---- value frames ---------------------------------------------------------------------
// slot is the address of a pocket word outside the heap: a register slot, a
// protected local or a root word.  A register slot or protected local that a
// value leaves has its data pointer and cursor cleared too.

// Keep the slot's pocket alive in a frame (one reference more; 0 when empty).
void si_pushkeep(W* slot);
// Move the slot's pocket into a frame (the slot ends empty); returns it.
W si_pushtake(W* slot);
// Move the head frame's value back into the slot (whose own value is
// released), then free the frame.
void si_popval(W* slot);
// si_popval, then release the value: the slot ends empty.
void si_popdrop(W* slot);

// ---- markers ------------------------------------------------------------------------------
W si_pushmark();
// Cut back to the newest marker and pop it; nothing without one.
void si_popmark();

// ---- saved registers ------------------------------------------------------------------------
// Move register slots first+1 .. first+n into a frame (their pockets and
// cursors are cleared; data pointers kept as offsets into their pockets).
void si_pushregs(int first, int n);
// Put them back, releasing what the slots held; fatal error 162 when the head
// is not a register-save frame.
void si_popregs(int first, int n);
// si_pushregs(1, 3) unless the three argument slots are empty: 1 when pushed.
int si_pushargs();

// ---- localisation frames ------------------------------------------------------------------------
// A frame for n names, words 5 and 6 zero, not linked.
W* si_newlocals(W n);
// Linked as the head, with the current namespace and instance (counted).
W* si_pushlocals(W n);

// ---- destructor records ---------------------------------------------------------------------------
// Push a record whose owner tag holds it; when the record's last outside
// reference goes, the destructor selected runs.  Writes 2 to *out when given.
void si_pushdtor(W selector, W* out = nullptr);
// The same record unlinked again, handed to its owner (who fills word 7).
W* mkdtorrec(W selector);

// ---- queries --------------------------------------------------------------------------------------
// The subkind of a callback frame (142, 143, 191, 198), else 0.
uint32_t fnframesubkind(W* p);
// The first frame at or below frame for which fnframesubkind is non-zero.
W* si_findfnframe(W* frame);
// OR over the frames at or below frame: 1, 2, 4, 8, 0x20, 0x40 for the re-entry
// tags 0x58E5, 0x58F5, 0x5135, 0x5415, 0x5BF5, 0x5C65.
int si_reentryflags(W* frame);
// The same over every thread's chain, with the external-call state bits.
int si_reentryall();
