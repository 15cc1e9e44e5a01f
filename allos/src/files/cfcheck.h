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
