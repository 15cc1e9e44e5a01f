// What the development tools show about a name without running it: the
// memory it takes, when its function was fixed, whether it is a shared
// variable.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Bytes taken by the name whose symbol node is in slot (a slot the collector
// relocates) and its value: for a simple array (narrowed first) the node's
// and the value's blocks, for anything else everything the node reaches,
// each pocket once.  0 for an empty slot or a name without a value; -1 when
// the size could not be had (an interrupt, a record that has no size).
int64_t nameobjsize(W* slot);
// When the function that the node names was fixed (seconds from the
// system's time origin): for a dfn and for a traditional function that
// records it; 0 otherwise.
int64_t fnfixtime(W* node);
// The name of the user who fixed that function (a borrowed character
// vector), where fnfixtime finds a fixing; 0 otherwise.
W fnfixuser(W* node);
// The source text of function value fn, when it is a dfn or a traditional
// function that records its fixing: its lines joined by CR LF, written into
// buf (cap units, then a 0) as far as they fit.  buf is left as it was for
// any other value.  buf is the result.
char16_t* fnsourcetext(char16_t* buf, UW cap, W fn);
// 1 when the node is a variable whose value is a shared-variable reference.
int issharedvar(W* node);
