// Two-way cell choice: cells of 1, 2, 4 or 8 bytes chosen by the bits of a
// boolean index, eight bits per step through the bit-to-byte table.
#pragma once

#include <array>
#include <cstdint>

#include "memory/pocket.h"

// Entry b: the eight bits of b as bytes 0 or 1, the high bit first.
extern const std::array<uint64_t, 256> bittobyte;

// For each of the n bits at bits (high bit first), writes cell 0 XOR (bit AND
// (cell 0 XOR cell 1)) to dst.  Reads the bytes holding the n bits only.
using CellPick = void (*)(void* dst, const uint8_t* bits, const void* cell0, const void* cell1, UW n);
// By cell size 1, 2, 4 and 8 bytes.
extern const CellPick MajorCellKernelTable[4];
