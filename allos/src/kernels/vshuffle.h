// Byte-shuffle kernels: compress by a boolean mask, positions of the ones of
// a mask, table lookup by byte indices, and the permutation of short rows.
// All need SSSE3; callers check the feature and each kernel's minimum size.
//
// Boolean masks are in element order (element 0 is the high bit of the first
// byte).  A mask is only read: its bits beyond the row length are cut in a
// register, so a shared or mapped mask is never written.
#pragma once

#include <array>
#include <cstdint>

#include "memory/pocket.h"

// Byte-shuffle controls for packing 8 selected bytes: entry m holds the
// indices 8+k .. 15 (k the ones of m) followed by the positions of the ones
// of m, ascending.  Shuffling a register whose low half is 8 new bytes and
// whose high half is the last 8 output bytes gives the last 8-k output bytes
// followed by the selected new ones.
extern const std::array<std::array<uint8_t, 8>, 256> compressshuffle;
// Byte p of row a (1 to 16) is (15 - p) div a: the whole rows of a bytes that
// lie after byte p when rows are packed against the end of 16 bytes.
extern const std::array<std::array<uint8_t, 16>, 17> rowlanetable;

// Compress: each of rows rows of rowlen elements at src (contiguous) appends
// to dst the elements whose mask bit is 1; the mask has rowlen bits and
// serves every row.  Sources are read 8 elements at a time, but never past
// the last row.  Output goes in whole 8-byte (compress8) or 16-byte
// (compress16) stores that end at the new end of the output; the 8 or 16
// bytes before dst are read and written back unchanged, so they must belong
// to the same array (its header).  Returns the new end of the output.
uint8_t* compress8_ssse3(uint8_t* dst, const uint8_t* src, const uint8_t* mask, UW rows, UW rowlen);
uint8_t* compress16_ssse3(uint8_t* dst, const uint8_t* src, const uint8_t* mask, UW rows, UW rowlen);
// Positions of ones: for every one of the nbits mask bits, at position p,
// appends (start + p) modulo 256 (where8) or 65536 (where16), with the stores
// of compress8 and compress16.
uint8_t* where8_ssse3(uint8_t* dst, const uint8_t* mask, UW nbits, UW start);
uint8_t* where16_ssse3(uint8_t* dst, const uint8_t* mask, UW nbits, UW start);

// The indexing state that the lookups read: the table length in elements
// (the row length plus ⎕IO), the source data and the result data.
struct LookupState {
    UW tablelen;
    const uint8_t* src;
    uint8_t* dst;
};
extern LookupState lookupstate;

// dst[i] = table[idx[i]] for i < n (n >= 16), the table being the tablelen
// (at most 16) bytes at base; they are loaded as the 16 bytes that end at
// base + tablelen.  An index from tablelen on, or with its top bit set, gives 0.
void lookup8_ssse3(uint8_t* dst, const uint8_t* idx, const uint8_t* base, UW n);
// The same for 2-byte elements: a table of at most 8, n >= 8.
void lookup16_ssse3(uint8_t* dst, const uint8_t* idx, const uint8_t* base, UW n);
// Bit tables: the tablelen (at most 128) bits from bit tablebit of the
// source data; result bit outbit + i of the result data is table bit idx[i].
// Result bits outside outbit .. outbit + n - 1 keep their values.
void lookupbits_ssse3(UW outbit, const uint8_t* idx, UW tablebit, UW n);

// Rows of 1 to 16 bytes: dst[r x dstlen + i] = src[r x srclen + pattern[i]]
// for r < rows and i < dstlen, a pattern byte with its top bit set giving 0.
// Loads may start up to 15 bytes before src; the 16 - (a few rows) bytes
// before dst are rewritten with their own values; nothing after the last
// destination row is touched.  dst may be src when dstlen <= srclen.
// Returns the source position after the last row.
const uint8_t* shufrows(uint8_t* dst, const uint8_t* pattern, UW dstlen, const uint8_t* src, UW srclen, UW rows);
