// The hashes of the cell, row and inverted-table searches: CRC-32C on
// processors with the CRC32 instruction, and a byte hash (each byte times one
// of 64 odd multipliers by its position, xored in) on the others or when a
// caller asks for it.  Both start from the same seed.  The I-beams of the
// search kernels show hashes and slot positions, so each hash is exactly
// the one named: no substitute stands in for the instruction.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr uint32_t HASHSEED = 1999999973u;
extern const uint32_t hashmult[64];

// Hash mode 0 or 1: CRC-32C when the processor has it; 2: the byte hash.
bool usecrc(int mode);

// CRC-32C steps as the CRC32 instruction takes them (no inversions); only
// where usecrc said yes.
uint32_t crc_word(uint32_t h, uint32_t w);
uint32_t crc_byte(uint32_t h, uint8_t b);
// n bytes as whole 32-bit words, the last 1 to 3 bytes as one word
// zero-extended.
uint32_t crc_bytes(uint32_t h, UW n, const uint8_t* d);
// The byte hash: h ^= M[j mod 64] × byte j.
uint32_t hash_bytes(uint32_t h, UW n, const uint8_t* d);
// One hash of n bytes by mode: CRC or the byte hash.
inline uint32_t hashrun(bool crc, uint32_t h, UW n, const uint8_t* d) {
    return crc ? crc_bytes(h, n, d) : hash_bytes(h, n, d);
}
// The slots of a table for c cells: twice the next power of two above
// max(c-1, 64), so at most half full and 256 at least.
UW cellslots(UW c);
