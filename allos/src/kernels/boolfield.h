// Bit fields: runs of packed boolean elements that start at any bit.
//
// A field is (64-bit words, bit offset from them, length n) in the packed
// order of boolean arrays (element 0 the high bit of the first byte).  Every
// kernel keeps the destination's bits outside its field.  The kernels may read
// the whole words that hold a field's first and last bits, and no further.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// destination field := f(source field, destination field), f by BoolCode
// (null at 3, 5, 10, 12 and 15).
using BoolFieldOp = void (*)(uint64_t* d, UW doff, const uint64_t* s, UW soff, UW n);
extern const BoolFieldOp boolfieldops[16];

// destination field := g(source field), g by BoolMonadicCode: 0 zeros,
// 1 copy, 2 complement, 3 ones.  Source and destination must not overlap
// except when they are the same field.
extern const BoolFieldOp boolrowfns[4];

// The first position p < n at which f(x[p], y[p]) is 1, else n; f by
// BoolCode 1, 2, 4, 6, 8 or 9 (null elsewhere).
using BoolFirstHit = UW (*)(const uint64_t* x, UW xoff, const uint64_t* y, UW yoff, UW n);
extern const BoolFirstHit boolfirsthit[16];

// Bits [off, off+n) take the bits of pattern at their positions modulo 64:
// pattern is in element order (its bit 63 stands for positions 0 mod 64).
void boolfieldset(uint64_t* d, UW off, UW n, uint64_t pattern);
// Complement bits [off, off+n).
void boolfieldnot(uint64_t* d, UW off, UW n);

// The 64 elements from bit position pos, in element order (first element in
// bit 63); words past the one holding bit end - 1 are not read.
uint64_t boolbits(const uint64_t* w, UW pos, UW end);
// One element.
inline int boolbit(const uint64_t* w, UW pos) {
    return static_cast<const uint8_t*>(static_cast<const void*>(w))[pos / 8] >> (7 - pos % 8) & 1;
}

// Widen n bits into ⌈n÷8⌉ groups of 8 bytes: x, 1+x, 1-x, -x (0 or 255).
enum BoolWiden : int { BW_BITS, BW_PLUS1, BW_NOT, BW_NEG };
void boolwiden8(int kind, uint8_t* z, const uint8_t* bits, UW n);
