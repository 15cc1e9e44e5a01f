// Scalar functions of two boolean arrays, 64 elements a word at a time.
//
// A boolean function of two arguments is named by its truth table, a BoolCode:
// bit 0 f(1,1), bit 1 f(1,0), bit 2 f(0,1), bit 3 f(0,0).  So ∧ 1, > 2, < 4,
// ≠ 6, ∨ 7, ⍱ 8, = 9, ≥ 11, ≤ 13, ⍲ 14.  Swapping bits 1 and 2 commutes the
// function; the low pair is f(1,·) and the high pair f(0,·), each a
// BoolMonadicCode (bit 0 g(1), bit 1 g(0): 0 zeros, 1 identity, 2 not, 3 ones).
//
// Packed order: element 0 of an array is the high bit of its first byte; a
// word loaded from memory is byte-reversed before any shift that must keep
// element order.  The bits after an array's last element are undefined: the
// kernels never read them as data and may overwrite them.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Codes above 15 that need their own handling.
constexpr uint32_t BC_PLUS = 16, BC_MINUS = 17, BC_DIVIDE = 18, BC_LOG = 19, BC_CIRCLE = 20;

// BoolCode (or one of the markers above) by scalar function code 0 to 29.
extern const uint32_t boolcodes[30];
inline uint32_t boolcode(W code) { return code < 30 ? boolcodes[code] : 0; }
// The commuted function f(⍵,⍺).
constexpr uint32_t boolcommute(uint32_t c) { return (c & 9) | (c & 2) << 1 | (c & 4) >> 1; }

// f(l, r) on 64 elements at once, f by BoolCode.
template <int C>
constexpr uint64_t boolword(uint64_t l, uint64_t r) {
    if constexpr (C == 0) return 0;
    else if constexpr (C == 1) return l & r;
    else if constexpr (C == 2) return l & ~r;
    else if constexpr (C == 4) return ~l & r;
    else if constexpr (C == 6) return l ^ r;
    else if constexpr (C == 7) return l | r;
    else if constexpr (C == 8) return ~(l | r);
    else if constexpr (C == 9) return ~(l ^ r);
    else if constexpr (C == 11) return l | ~r;
    else if constexpr (C == 13) return ~l | r;
    else if constexpr (C == 14) return ~(l & r);
    else return ~uint64_t{0};
}

// result := f(left, right) on ⌈n÷64⌉ whole words; the result may be either
// argument's memory.  Null at the codes no table entry produces (3 5 10 12).
using BoolPairKernel = bool (*)(uint64_t* z, const uint64_t* l, const uint64_t* r, UW n);
extern const BoolPairKernel boolpairkernels[16];

// The words of n packed elements, and the mask of the valid elements of the
// last word as loaded from memory (all ones when n is a multiple of 64).
constexpr UW boolwords(UW n) { return (n + 63) / 64; }
uint64_t booltailmask(UW n);

// Apply the scalar function code (2 to 24, not ~) to the boolean left and right
// registers, result into the result register.  mode 1: the left holds the n
// elements and the right is one of the shared scalars 0 or 1; mode 2 the other
// way round; mode 3: both hold n elements of one shape.  DOMAIN ERROR for ÷
// under ⎕DIV 0 and for ⍟ when some pair is 1 and 0.
void booldyadic(W code, UW n, int mode);

// No pair of the two registers (arranged as in booldyadic) has 1 on the left
// and 0 on the right.
bool boolnodivzero(UW n, int mode);
