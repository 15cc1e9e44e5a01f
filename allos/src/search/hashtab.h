// The hash sets of the search functions and of deal: a vector of slots, each
// empty or the position of an item already placed, kept in the work register
// (slot 5) so that an error releases it with the other registers.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr int REG_WORK = 5;

// n slots of Pos (int32_t or int64_t), all fill, flagged so that they are
// never narrowed, into the work register (whatever it held is released); the
// first slot is returned.
template <class Pos>
Pos* worktable_new(UW n, Pos fill);
// n int64 slots, all -1.
int64_t* hashtable_new(UW n);
