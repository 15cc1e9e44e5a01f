// Reduce: f/ and f⌿, with or without a bracket axis, and 2 f/ on vectors.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// f/ (token 64) or f⌿ (65) of the derived function in the function register
// applied to the argument registers; axis is the zero-based axis, or -1 for
// the bracket axis in the axis register (the last axis for /, the first for
// ⌿ without one).  The result goes to the result register; the arguments and
// the function register are released.
void opreduce(W token, int axis);

// The general loop, applying the operand pair by pair from the right under
// the reduce frame at the head.  resume 0 starts it with the eight words of
// rec (as the frame keeps them); resume 1 continues it after the run loop
// came back to the frame, the operand's result in the result register.
void reduceloop(int resume, const UW* rec);

// The scalar function with code c through its kernel descriptors along axis
// of the simple array in the right register; false when it does not apply.
bool reducekernel(W c, int axis);

// 2 f/ ⍵ for the scalar function with code c on a vector in the right
// register: adjacent pairs through the two-argument kernels; false when the
// case is not one of these.
bool reducepairs(W c);

// The operand of the derived function fn, through plain function-value
// wrappers.
W operandof(W fn);

// The result of an empty reduction by the operand of fn, rank r and shape s
// with e items: ⍵'s prototype shaped so when e is 0, else the operand's
// identity everywhere.  The registers and the function register are released.
void reduceempty(W fn, uint32_t r, const UW* s, UW e);

// The operator row of / and ⌿: a first application or the resumption of the
// frame at the head.
void onreduce(int resume, W code);
