// Reversal of the pieces of every row: the kernels behind ⌽ and ⊖ and the
// half-row swap of rotate.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// (destination, source, rows, n pieces per row, unit): unit counts bits for
// class 1 and bytes for class 2 (see trpiece); revbits takes rows of n bits.
// The destination may be the source (the in-place column).
using RevKernel = void (*)(uint8_t* dst, const uint8_t* src, UW rows, UW n, UW unit);
// Slot class, or class + 8 in place.
extern const RevKernel reversekernels[16];

// Write each of rows rows of n pieces, each inner items of the element type,
// to dst with its pieces in the opposite order (dst may be src).
void reverserows(uint8_t* dst, const uint8_t* src, UW rows, UW n, UW inner, uint32_t type);
