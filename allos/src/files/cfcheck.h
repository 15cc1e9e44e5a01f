// ⎕FCHK's walk of a tied component file: every structure visited, every
// block verified that can be, and a map of the blocks that must tile the file.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

struct FchkOptions {
    int32_t force, repair, rebuild, map, concurrent, debugopt, taskscan, repairvalue, forcevalue;
    int64_t mtime;   // a concurrent check: the file's modification time at the start
};

// What a walk found.
enum FchkFound { FCHK_SOUND, FCHK_DAMAGED, FCHK_REBUILD };
// Walk the current tie's file.  FCHK_REBUILD (nothing built) when repair is
// asked and damage was found; otherwise the result, the damage list or the
// block map, into slot.
int fchk_walk(const FchkOptions* o, bool repair, W* slot);
// Make the current tie's index and free space anew from the blocks a scan
// of the file finds sound: the newest of each component is kept, and a
// component not found becomes a placeholder (which reads as unrecoverable).
// The file must be large-span and checksummed, and tied exclusively.
void fchk_rebuild();
