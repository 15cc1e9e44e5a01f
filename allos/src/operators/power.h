// The power operator ⍣ (operator word 72).
#pragma once

#include "memory/pocket.h"

// A power record whose inverse kind is set goes to the inverse entry; any
// other is f⍣n (count) or f⍣g (until g holds), resumable through its frame.
void oppowerop(int resume, W code);
