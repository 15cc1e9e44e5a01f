// The data movers of transposition: one kernel per width class, their
// in-place and diagonal forms, the bit-matrix kernels, and the drivers that
// run them over the result axes.
//
// A piece is what moves as one: a single bit (class 0), a run of unit bits
// (1), a run of unit bytes (2), or one item of 1, 2, 4, 8 or 16 bytes (3 to 7).
// Source positions, steps and spans count in the class's addressing unit:
// bits for classes 0 and 1, bytes for class 2, items for the others.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Where the next piece goes: a byte and, for the bit classes, the number of
// bits of that byte already written (the first element is the high bit).
struct TrDest {
    uint8_t* p;
    unsigned bit;
};

// Two-axis kernel: for o = start, start + ostep, ... below end, and for
// i = o, o + istep, ... below o + span, append the piece at source position i.
// Diagonal kernels append the pieces at start, start + ostep, ... below end
// (span and istep unused).  Bit-matrix kernels transpose the matrix of
// span / istep rows and istep columns whose first bit is source bit start,
// appending its columns as result rows (unit, end and ostep unused).
// In-place kernels get the argument's own data as source and destination.
using TrKernel = void (*)(TrDest* d, const uint8_t* src, UW unit, UW start, UW end, UW ostep, UW span,
                          UW istep);

// Slots of the kernel table.
constexpr int TK_BITMAT = 0;     // 3 per case (BMI2, spare, shift-and-mask); cases 0-3 by
                                 // rows mod 8 (multiple, odd, 2 mod 4, 4 mod 8), 4 square in place
constexpr int TK_GENERAL = 16;   // + class
constexpr int TK_INPLACE = 24;   // + class (none for class 0)
constexpr int TK_DIAGONAL = 32;  // + class
constexpr int TK_SMALL = 40;     // + fits in 64 bits + 2 x rows exceed columns + 4 x BMI2
extern const TrKernel transposekernels[48];

// Width class and unit of a piece of block items of an element type whose
// width is 2^e bits.
struct TrPiece {
    int cls;
    UW unit;
};
TrPiece trpiece(uint32_t e, UW block);

// Run a two-axis kernel over m (>= 2) result axes in result order; axis k
// has len[k] positions step[k] apart in the source.
void transposewalk(TrKernel k, TrDest* d, const uint8_t* src, UW unit, const UW* step, int m, const UW* len);

// Transpose the rows x cols matrix of the right argument (or, in place, of
// the result's own data) into the result's data.
void transpose2d(UW rows, UW cols, int cls, bool inplace);

// The 8 x 8 bit-block transpositions (the first row in the high byte, the
// first column in each byte's high bit).
uint64_t bitblock_pdep(uint64_t x);
uint64_t bitblock_mask(uint64_t x);
