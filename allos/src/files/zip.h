// Compression of byte vectors with LZ4, zlib or gzip framing, and the byte
// form of any array: I-beams 219 and 220.
//
// A compressed vector is led by an 8-byte header: its length 8, the marker
// 201, the library code, 1 when the bytes before compression are a
// serialised array (an architecture byte, then the stream), and the length
// before compression as 4 big-endian bytes.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Library codes.
enum ZipLibrary : int { ZIP_LZ4 = 1, ZIP_ZLIB = 2, ZIP_GZIP = 3 };
constexpr int ZIPHEADER = 8;
constexpr int ZIP_DEFAULTLEVEL = -1;

// Compress the int8 vector in source into an int8 vector in result (both
// relocated slots); level ZIP_DEFAULTLEVEL or 0-9 (zlib and gzip).
void zip_compress(W* result, W* source, int lib, int level);
// Decompress the int8 vector in source from byte offset start (relocated
// slots): library lib, and the exact length when expect is not negative
// (from a header when fromheader, which words the error), else growing the
// output until it fits.
void zip_decompress(W* result, W* source, UW start, int lib, W expect, bool fromheader);

// The one-vector form of a value: its serialised bytes compressed with LZ4
// behind the header, in one int8 vector kept at its type; and back (DOMAIN
// ERROR "Invalid compressed data" for a vector that is not one).
void zip_packvalue(W* result, W* value);
void zip_unpackvalue(W* result, W* packed);
// Whether v (a pocket, not moved by this) is such a vector with its header
// whole; *length the bytes before compression, *serialised whether they are
// an array's.
bool zip_packedform(W v, UW* length, bool* serialised);
// The bytes of 220⌶: the value in slot serialised into a new byte vector
// in res, led by the architecture byte; and the byte vector in slot (its
// reference taken) read back into slot by the validating reader, DOMAIN
// ERROR for bytes that hold no array.
void zip_serialise(W* res, W* slot);
void zip_unserialise(W* slot);
// The catalogue message of a compressed form that does not expand:
// "Invalid compressed data".
constexpr int32_t ZIP_MSG_BADDATA = 608;

// ⎕ services: ⍺(219⌶)⍵ compresses (⍺ 1 2 3, with a level) and decompresses
// (⍺ 0 from the header, ¯1 ¯2 ¯3 raw with the expected length); ⍺(220⌶)⍵
// turns any array into bytes (⍺ non-zero) and bytes back into the array.
void ibeam219();
void ibeam220();
