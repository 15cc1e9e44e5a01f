// Which development windows may take the focus: the kinds' activation
// checks that the window manager asks before it shows a window, and when
// Tab and Back-Tab look for the next one.  0 the window may take it, -1 it
// is skipped.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The window of the edit object can take no focus: it has no handle yet, or
// it is minimised or disabled.
bool jwm_unreachable(W* ref);
// The session: refused while a ⎕ED waits.
int32_t jwm_sessionactivate(W* ref);
// An editor: refused while a ⎕ED waits unless that ⎕ED opened it, and when
// its window can take no focus.
int32_t jedit_canactivate(W* ref);
