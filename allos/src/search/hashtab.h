// The hash sets of the search functions and of deal: an int64 vector of slots,
// each -1 (empty) or the position of an item already placed, kept in the work
// register (slot 5) so that an error releases it with the other registers.
#pragma once

#include "memory/pocket.h"

constexpr int REG_WORK = 5;

// n slots, all -1, flagged so that they are never narrowed, into the work
// register (whatever it held is released); the first slot is returned.
int64_t* hashtable_new(UW n);
