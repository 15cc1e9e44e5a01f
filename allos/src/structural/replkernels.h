// Replicate kernels: the copying of replicate, compress and expand once the
// driver has sized the result and chosen the unit of one cell along the axis,
// the positions-of-ones kernels of where, and the bit repeat.
//
// Unit index t: 0 one-bit cells, 1 cells of several bits that are not whole
// bytes (I bits), 2 byte blocks of I bytes other than 1, 2, 4, 8 or 16, 3 to 7
// cells of 1, 2, 4, 8 and 16 bytes.  Boolean data is in element order (the
// first element in the high bit of the first byte).  Kernels read and write
// bit data a 64-bit word at a time, never past the word that holds the last
// element; they never allocate.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Writes amount fill units from position at of the result: bytes, or bits
// for a boolean result with one-bit or multi-bit cells.
using ReplFill = void (*)(uint8_t* z, UW at, UW amount);

// What the driver sets before each kernel call.
struct ReplState {
    const int64_t* lv;   // the left argument's elements (one when `one`)
    bool one;            // the left argument had one element: lv[0] serves all
    UW pos;              // selected items per major cell (compress by a mask)
    ReplFill fill;       // the fill writer
    uint8_t fillel[16];  // the fill element's bytes
    UW fillsize;         // bytes in the fill element (1, 2, 4, 8 or 16)
};
extern ReplState replstate;

// Fill writers.
void fillnone(uint8_t* z, UW at, UW amount);
void fillbits(uint8_t* z, UW at, UW amount);     // clear bits
void fillbyte(uint8_t* z, UW at, UW amount);     // bytes of fillel[0]
void fillpattern(uint8_t* z, UW at, UW amount);  // copies of the fill element

// General kernel, for a left argument that is not boolean: for each of pre
// major cells and each of the L left elements v, v > 0 writes v copies of the
// current item, v <= 0 writes -v fills (one for a 0 under expand).  The source
// steps one item per element when many (n is not 1), except under expand for
// v <= 0; with n = 1 it steps one item per major cell.  total is the result's
// element count (bits for t = 0).
using GeneralKernel = void (*)(uint8_t* z, const uint8_t* s, UW pre, UW L, UW I, int expand, int many, UW total);
// Compress by a boolean mask: keep the items whose mask bit is 1 in each of
// pre cells of n items.  z may be s (compress in place).  For t = 0 the mask
// holds the repeated period the driver made (see compressbits).
using CompressKernel = void (*)(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW I);
// Expand by a boolean mask with fills: for each cell and mask bit, the next
// source item (n not 1) or the cell's one item (n = 1) for a 1, a fill for a 0.
using ExpandKernel = void (*)(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW pos, UW I);
// Where: the f indices origin + i of the ones among the first e mask bits.
using WhereKernel = void (*)(void* z, const uint8_t* mask, UW e, UW f, UW origin);

// General kernels by t (0 to 7) and the two expand families (n not 1, n = 1).
extern const GeneralKernel replgeneral[8];
extern const ExpandKernel replexpand[8];
extern const ExpandKernel replexpandone[8];

// Compress kernels by t, then the where kernels by row (0 dense, 1 sparse,
// 2 runs) and result type (0 int8, 1 int16, 2 int32, 3 float64).  Start-up
// replaces the 1- and 2-byte compress and the int8 and int16 dense where by
// byte-shuffle versions when the processor has SSSE3.
struct CompressWhereTable {
    CompressKernel compress[8];
    WhereKernel where[3][4];
};
extern CompressWhereTable compresswhere;
// The table as built, before start-up patches it.
extern const CompressWhereTable compresswhere_plain;
// Install the byte-shuffle kernels when the processor has SSSE3.
void replkernels_init();

// The run-copying compress kernels for t = 2 and 1, also chosen by the
// driver for long masks with few runs.
void compressruns(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW I);
void compressruns_bits(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW I);

// The m source bits, each repeated k (>= 1) times, into the result words.
void bitrepeat(uint8_t* z, const uint8_t* src, UW m, UW k);
// The two bodies for 2 <= k <= 32 (with and without bit deposit).
void bitrepeat_pdep(uint8_t* z, const uint8_t* src, UW m, UW k);
void bitrepeat_shift(uint8_t* z, const uint8_t* src, UW m, UW k);
