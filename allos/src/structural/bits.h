// Bit-range counting and bit copy for boolean arrays.
//
// Element i of a boolean array is bit 7 - (i mod 8) of byte i div 8: the first
// element of each byte is its high bit.  Counting routines take 64-bit words in
// memory order; each has a body with the population-count instruction and one
// without, chosen at every call from the flag recorded at start-up.
#pragma once

#include <cstdint>

// Number of one bits of each byte value.
extern const uint8_t bytebits[256];

// One bits of w (0 to 64).
int popcnt64(uint64_t w);

// Positions s <= i < e (0 <= s < 64; bit positions count from the start of the
// first word) whose bit, exclusive-or-ed with pattern, is 1.  Reads words
// 0 .. (e-1) div 64.  An empty range counts 0.
uint64_t popcnt_range(const void* words, uint64_t s, uint64_t e, uint64_t pattern);
uint64_t popcnt_range_swar(const void* words, uint64_t s, uint64_t e, uint64_t pattern);

// x[a] - x[a+1] + x[a+2] - ... over the b bits from bit a (the value of -/).
int64_t popcnt_alt(const void* data, uint64_t a, uint64_t b);

// Positions 0 <= i < m where bit i differs from bit i + 1 (bits 0 to m are read),
// or limit when there are more than that.
uint64_t bitchanges(const void* words, uint64_t m, uint64_t limit);
uint64_t bitchanges_swar(const void* words, uint64_t m, uint64_t limit);

// Two-argument boolean functions by code: bit 2(1-x)+(1-y) of the code is f(x,y).
enum BoolFnCode : int {
    BF_AND = 1,     // x and y
    BF_ANDNOT = 2,  // x and not y
    BF_NOTAND = 4,  // not x and y
    BF_XOR = 6,     // x differs from y
    BF_NOR = 8,     // neither
};

// Ones of f(x, y) over the first k words, plus the first 64 - d elements of
// word k when d > 0.  Other codes count 0.
uint64_t popcnt_op(int code, uint64_t k, const uint64_t* x, const uint64_t* y, int d);
uint64_t popcnt_op_hw(int code, uint64_t k, const uint64_t* x, const uint64_t* y, int d);

// The same over the k words listed in idx, plus the first 64 - d elements of
// word t when d > 0.
uint64_t popcnt_op_idx(int code, uint64_t t, const uint64_t* x, const uint64_t* y, int d,
                       uint64_t k, const uint64_t* idx);
uint64_t popcnt_op_idx_hw(int code, uint64_t t, const uint64_t* x, const uint64_t* y, int d,
                          uint64_t k, const uint64_t* idx);

// Copy n bits: destination bit doff + j receives source bit soff + j.  Every
// other destination bit keeps its value.  The ranges must not overlap.
void bitcopy(void* dst, uint64_t doff, const void* src, uint64_t soff, uint64_t n);
