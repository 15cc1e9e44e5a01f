// The clear workspace: what every workspace holds before anything is loaded
// or defined, and the small-integer cache.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Number of system variables, and of the constants in the constant pool.
constexpr int NSYSVARS = 26;
constexpr int NPOOLCONSTS = 15;

// Entries of the constant pool that primitives hand out instead of allocating.
enum PoolConst : int {
    PC_ZERO = 0,         // int8 scalar 0
    PC_ONE = 1,          // int8 scalar 1
    PC_ZILDE = 2,        // ⍬
    PC_EMPTYSTR = 3,     // ''
    PC_VEC0 = 4,         // ,0 (then ,1 and ,2)
    PC_BLANK = 7,        // ' '
    PC_EMPTYNS = 8,      // the empty namespace classified as a variable
    PC_ENCEMPTYSTR = 9,  // ⊂''
    PC_ENCZILDE = 10,    // ⊂⍬
};
// Pool constant i with one more reference.
W sharedconst(int i);

// Build a clear workspace on the obtained memory (everything held before is
// dropped without being released).
void wsinit();
// The records of a clear workspace (symbol anchor, system names, state
// vectors, shared constants, small-integer cache, root namespace, state
// indicator base, thread system) made in the current space, whose heap and
// root area are empty; system variables keep no values.
void wsbasics();

// The vector of system-variable nodes (root word 53) of an older image with
// fewer than NSYSVARS of them: the missing nodes are made, without values.
void sysvars_complete();

// Set while )CLEAR replaces the workspace: what shows the workspace's state
// waits for the clear one.
extern bool wsclearing;
// A clear workspace for start-up, load and )CLEAR: wsinit, reset ⎕SE, collect,
// tell the other subsystems, zero the collection counters.  A pending strong
// interrupt waits until it is done.
void wsfresh();

// After a load: take the small-integer cache's bounds from its first and last
// items, or rebuild it for -128 to 127 when it is missing or empty (or, with
// flag, when both bounds read as 1).
void smallintreload(int flag);
// Whether an image's small-integer cache (when it is a vector, else it is
// rebuilt) holds integer scalars counting up by one from its first item, the
// values that the cache gives for its bounds and everything between.
bool intcache_sound();

// After a load: complete a constant pool that stops after entry 4, 9, 11, 12
// or 13; any other short length is fatal error 251.
void poolcomplete();

// Resets system variable i to its default; installed by the system-variable
// code.  The clear workspace resets 23 down to 0 but 13, wsfresh then 13.
extern void (*sysvar_reset)(int i);
