// Element sizes, word rounding and element reads of kernel data in tests.
#pragma once

#include <cstdint>
#include <cstring>

#include "memory/pocket.h"

namespace kerndata {

inline UW width(uint32_t t) {
    switch (t) {
    case ET_INT8: return 1;
    case ET_INT16: case ET_WCHAR16: return 2;
    case ET_INT32: case ET_WCHAR32: return 4;
    default: return 8;
    }
}
// Bytes of the whole words that hold n elements of type t.
inline UW words(uint32_t t, UW n) { return t == ET_BOOL ? (n + 63) / 64 * 8 : (n * width(t) + 7) / 8 * 8; }
// Elements of type t in those words (the rounded count of an integer result).
inline UW lanesof(uint32_t t, UW n) { return t == ET_FLOAT ? n : words(t, n) / width(t); }

// Element i of numeric data of type t (a boolean is bit 7 - i % 8 of byte i / 8).
inline double get(uint32_t t, const void* p, UW i) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    switch (t) {
    case ET_BOOL: return (b[i / 8] >> (7 - i % 8)) & 1;
    case ET_INT8: return int8_t(b[i]);
    case ET_INT16: { int16_t x; std::memcpy(&x, b + 2 * i, 2); return x; }
    case ET_INT32: { int32_t x; std::memcpy(&x, b + 4 * i, 4); return x; }
    default: { double x; std::memcpy(&x, b + 8 * i, 8); return x; }
    }
}

}  // namespace kerndata
