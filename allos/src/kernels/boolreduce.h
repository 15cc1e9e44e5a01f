// Boolean reductions: the rules every reduction of packed booleans follows
// (first hit for the and-like functions, parity for ≠ and =) and 2 f/ on a
// boolean vector.
//
// A function of two booleans is named by its truth table: bit 0 f(1,1),
// bit 1 f(1,0), bit 2 f(0,1), bit 3 f(0,0) (∧ 1, > 2, < 4, ≠ 6, ∨ 7, ⍱ 8,
// = 9, ≥ 11, ≤ 13, ⍲ 14); 0 for a scalar function whose results on booleans
// are not all booleans.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The truth table of scalar function code c on booleans, or 0.
uint32_t booltruth(W c);

// The position of the first of n packed booleans at data equal to s (n when
// none is).
UW bitfind(const void* data, UW n, int s);

// f/ of n ≥ 1 packed booleans at data for the truth table f: 0 or 1, or -1
// when f is neither and-like nor ≠ or =.
int boolrowreduce(uint32_t f, const void* data, UW n);

// 2 f/ ⍵ for the boolean vector of n elements in the right register and the
// scalar function c: the result in the result register (the argument itself,
// made shorter, when it is unshared), the right register emptied then.
// False, with nothing done, when c's results on booleans are not booleans.
bool boolpairwise(W c, UW n);

// f/¨ of the nested array in the right register whose count items are all
// boolean vectors, the longest of length L: the result, of the argument's
// shape, in the result register (the right register keeps the argument).
// Handles the functions whose results on booleans are booleans and +; false,
// with nothing done, otherwise (and for + when a sum may pass the int32 range
// while ⎕FR is 1287).
bool boolreduceeach(UW count, UW L, W c);

// Partitioned reduction of the boolean vector of n elements in the right
// register by the marks in the left register (a boolean vector of n
// elements): a partition starts at each 1 of the marks, the first at bit
// start, and runs to the next (or to n); count partitions.  c is the function
// code, or 31 for the partition lengths.  The vector of count results in the
// result register, narrowed; false, with nothing done, for a function it does
// not serve.
bool boolpartreduce(W c, UW n, UW count, UW start);
