// ⎕TRAP: error trapping from APL code.
//
// A ⎕TRAP value is a nested vector of trap items, each a vector of 2 or 3
// items: the error numbers it catches (a 16-bit integer vector), the action
// (one character: C, E, N, S, or ':' for a :Trap control structure) and, for
// C, E and ':', the expression (a character vector; the :Trap continuation
// for ':').  Code 0 catches every error number below 1000, code 1000 those
// from 1000 to 1999.
//
// When ⎕TRAP is localised, or a thread is switched out, its value travels
// packed with the thread's diagnostic record as a 2×1 nested matrix, so that
// the caller gets its own ⎕DMX back with its ⎕TRAP.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The trap flags (setting TrapFlags, 2 when unset or empty): bit 0 skips the
// trap search; bit 1 refuses a trap while a suspended function lies above the
// level that set it.
constexpr uint32_t TRF_NOSEARCH = 1, TRF_SUSPENDED = 2;
extern uint32_t trapflags;

// Check and convert the value in the right-argument register as a new ⎕TRAP;
// the checked list with one reference.  A value of depth 1 or ¯2 is one trap
// item, of depth 2 or ¯3 a list of them; DOMAIN, RANK and LENGTH ERROR for
// malformed values.
W* trap_set();
// A new empty ⎕TRAP value: an empty nested vector whose prototype is
// (⍬ ' ' '') made of the shared constants.
W* trap_emptyval();
// ⎕TRAP as read, with one reference: a one-item list {codes, ':'} when the
// stored value is a single :Trap item, else the stored value.
W trapview();

// The pair {current ⎕TRAP, the thread's diagnostic record}; packing stores it
// in the ⎕TRAP slot.  The record gains a reference and a sharer.
W* trap_makepair();
// Whether the ⎕TRAP values a loaded workspace holds, set or kept by a
// localisation (packed or not), are what assigning ⎕TRAP or arming a :Trap
// leaves: the search, the :Trap continuation and the restore of a packed
// pair's diagnostic record take them unchecked.
bool trap_loadsound();
void trap_pack();
// saved holds a value that a localisation or a switch set aside (a packed
// pair, or a plain value): it becomes ⎕TRAP again, a pair's diagnostic record
// the thread's again; saved ends empty.
void trap_restore(W* saved);
// Release word 6 of a record.
void trap_clearslot(W* record);
// Every saved ⎕TRAP value in a localisation frame that is neither empty nor
// packed becomes a pair {value, nothing}.
void trap_wrapshadow(W* frame);

// Cut the state indicator back to the level that set the matching trap
// value (mode 1, a :Trap: to its statement-list frame when that lies directly
// above the function's frame).  0 when refused: a re-entry frame, a callback
// from outside or a script being fixed lies between.
int trap_cutback(int mode);
// A trap beyond a run-now call's frame took the error it was refused: the
// call's caller signals the error again on its own level.
extern bool trap_pastboundary;
// Word 6 of a run-now call's frame: the caller's code (low byte), and this
// bit when the caller handles the call's errors itself, out of reach of its
// own callers' traps.
constexpr int RE_CALLER = 6;
constexpr W RE_NOTRAPS = 0x100;
// Set once the session goes on above the call (a function of the call stopped):
// a trap's expression may then run at that session, across the frame.
constexpr W RE_INSESSION = 0x200;
// Set for a call that stands for a plain call (a trigger's): the same.
constexpr W RE_DIRECT = 0x400;

// Arm a :Trap or dfn error guard: the error numbers are in the right-argument
// register (consumed).  Pushes two localisation frames of one entry, first
// ⎕DMX (keeping the thread's record), then ⎕TRAP (packed as a header
// localises it, its pair giving the record up to the ⎕DMX frame), and sets
// ⎕TRAP to the entry (codes ':' {link, depth}).  SYNTAX ERROR without codes,
// DOMAIN ERROR when they are not simple numbers, RANK ERROR above rank 1.
void trap_arm(W link, W depth);

// trap_arm, then its two frames move from the head to directly below the
// frame they belong to (the head, or the frame under a statement-list frame
// at the head: a dfn's frame or a traditional function's), so that they end
// with it.
void trap_armbelow(W link, W depth);

// ⎕TRAP or ⎕DMX (QV_TRAP, QV_DMX) when f is a localisation frame of that one
// name alone, as armed traps leave them; -1 otherwise.
int trap_framevar(W* f);

// What a walk over the localisation frames does at a ⎕TRAP or ⎕DMX frame of
// one entry: go on, pop it (its name gets its value back), pop it and end,
// or end.
enum TrapStep { TS_PASS, TS_POP, TS_POPEND, TS_END };
// Walk the localisation frames directly below frame from, newest first,
// asking step(var, ctx) at each one-entry ⎕TRAP or ⎕DMX frame; other
// localisation frames are passed over, and the first frame that is not one
// ends the walk.
void trap_walkbelow(W* from, TrapStep (*step)(int var, void* ctx), void* ctx);

// What goes on when an error matched a ':' entry and the state indicator was
// cut back to its level: a dfn's error guard (the head is the dfn's frame),
// or the :Trap structure of a traditional function.  Neither returns; an
// empty slot lets the error go on.
// The current ⎕TRAP holds a ':' entry whose link is link.
bool trapcaught(W link);
struct TrapHooks {
    void (*dfntrapped)(W link, W depth);
    void (*ctrltrapped)(W link, W depth);
};
extern TrapHooks traphooks;

// Kind-word bit of the token line that runs a trap's expression: an error in
// that line itself is not trapped again, which would repeat it for ever.
constexpr uint32_t KW_TRAPLINE = 1u << 24;

// The error handler's step: search the current ⎕TRAP, then the values
// shadowed on the state indicator, newest first; the first matching item's
// action decides.  "S" (and a refused trap) returns to the handler with ¯1,
// "N" goes on outward.  Returns 0 when nothing took the error.
int trap_search(uint32_t code);
// Whether a trap is set: ⎕TRAP has an item, or a value a localisation on the
// state indicator set aside has one (the status bar's trap indicator).
bool trapactive();

// Read the trap flags and install the trap steps of the error handler and of
// localisation.
void trap_init();
