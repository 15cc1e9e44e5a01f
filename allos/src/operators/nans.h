// The typed reductions: +/ × ⌈ ⌊ on simple integer and float64 arrays by
// direct loops over the data, and the exact sum of a run of numbers.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// f/ along axis of the simple array in the right register for the cases a
// direct loop serves best: + on integers along the last axis, and + × ⌈ ⌊
// along any axis when the result has more than one element.  True when the
// result is in the result register; false leaves the registers as they were
// (a complex argument may have become float64).
bool reducefast(W c, int axis);

// The sum of n elements of type t at data into cell (16 bytes): integers
// exactly, booleans counted, floats first to last in the float representation
// in force.  The sum's type: 4 int32, 5 float64, 10 complex, 14 decimal128,
// or 0 for a type that is not summed (nothing written).
uint32_t vecsum(uint32_t t, UW n, const void* data, void* cell);

// Vector kernel thresholds: a kernel is used for runs longer than its
// threshold; a threshold not set is never passed.  Set once at start-up.
struct SumThresholds {
    UW i8sum, i16sum, i32sum;
    uint64_t* (*i32kernel)(uint64_t*, const void*, uint64_t);   // the widest int32 sum the processor runs
};
extern SumThresholds sumthresholds;
void reducefast_init();

// The fast reductions of the function records (a whole vector to one value)
// of + × ⌈ ⌊, into both record sets.
void redfastinstall(struct FunctionRecord* floatrec, struct FunctionRecord* decrec);
