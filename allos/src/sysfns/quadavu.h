// ⎕AVU: the Unicode code point of each of the 256 positions of ⎕AV, and the
// translation between 1-byte characters of the 8-bit edition and Unicode.
//
// A namespace's ⎕AVU (item 9 of its system-variable vector) is a two-item
// vector: the 256 code points (4-byte integers, keep-type) and the positions
// 0 to 255 ordered by code point (1-byte integers read unsigned, keep-type),
// the index that translation searches.  Code that translates works on a
// snapshot taken from the process heap, so that APL code that changes ⎕AVU
// meanwhile cannot disturb an operation under way.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr uint32_t ERR_TRANSLATION = 92;
constexpr int AVUSIZE = 256;
// Catalogue messages raised here.
constexpr int32_t MSG_OUTOFMEMORY = 3;
constexpr int32_t MSG_NOTINAVU = 36;

// The mapping in force when ⎕AVU is given no value.
extern const uint16_t avu_default[AVUSIZE];

// A snapshot on the save stack, newest first.
struct AvuSnapshot {
    AvuSnapshot* next;
    uint32_t codes[AVUSIZE];
    uint8_t order[AVUSIZE];   // positions by increasing code point
};

// Check the value in the right-argument register as a new ⎕AVU (the default
// mapping when the register is empty) and return the two-item form with one
// reference.  RANK ERROR unless a vector, LENGTH ERROR unless 256 items,
// DOMAIN ERROR for an item that is not an integer from 0 to 65535 or repeats.
W* avu_assign();
// The two-item form of the code-point vector in slot (whose reference moves
// into it), with one reference.
W* avu_buildindex(W* slot);
// The current system-variable vector holds a well-formed ⎕AVU; a bare vector
// of 256 code points is first rebuilt into the two-item form (which allocates).
bool avu_valid();
// The ⎕AVU of a system-variable vector as avu_valid takes it: the two-item
// form or a bare vector of 256 code points.  With needed, a vector without
// one is unsound too.
bool avu_soundin(W vector, bool needed);
// The ⎕AVU in force (borrowed): the current vector's, else the main
// workspace's when another memory space is current; VALUE ERROR when none.
W* avu_current();
// The same, null when none.
W* avu_inforce();

// The save stack.
enum AvuStackOp : int { AVU_PUSH = 0, AVU_POP = 1, AVU_TOP = 2, AVU_OLDEST = 3, AVU_POPALL = 4 };
// 0 pushes a snapshot of the ⎕AVU in force and returns it (LIMIT ERROR when
// the process heap is exhausted); 1 pops the newest and returns the one
// below; 3 the oldest; 4 pops all; any other op the newest.  Null when empty.
AvuSnapshot* avustack(int op);
// The position of a code point: TRANSLATION ERROR when the mapping lacks it.
int avu_translate(const AvuSnapshot* s, uint32_t cp);
// The code point at a position under the ⎕AVU in force.
uint32_t avu_code(int pos);

// Upgrade of older images: the ⎕AVU built from the right-argument register
// (or the default) goes to every namespace and instance part of the current
// space.
void avu_setall();
// The setting FORCE_AVU3 names a code point that every namespace's ⎕AVU must
// hold: where it is missing it replaces position 3.
void avu_forceall();

// Install the error handler's step that pops every snapshot.
void avu_init();
