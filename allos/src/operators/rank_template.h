// Kernels of ⍺ ⌷⍤k ⍵ with scalar cells of ⍺: item i of ⍺ picks one slice (a
// major cell) of cell i of ⍵.  Written once per index type and slice width.
// The indices have been range-checked by the caller.
#pragma once

#include <cstdint>
#include <cstring>

#include "memory/pocket.h"
#include "state/stack.h"
#include "structural/bits.h"

namespace ranksq {

// Item i of ⍺ less ⎕IO; boolean indices are read as bits.
template <class I>
inline UW index(const void* ix, UW i, int io) {
    return UW(int64_t(static_cast<const I*>(ix)[i]) - io);
}
template <>
inline UW index<bool>(const void* ix, UW i, int io) {
    const uint8_t* b = static_cast<const uint8_t*>(ix);
    return UW(int64_t((b[i / 8] >> (7 - i % 8)) & 1) - io);
}

// Slices of one unit of T.
template <class I, class T>
void words(const void* ix, const uint8_t* src, uint8_t* dst, UW na, UW D, int io) {
    for (UW i = 0; i < na; i++) {
        T v;
        std::memcpy(&v, src + (i * D + index<I>(ix, i, io)) * sizeof(T), sizeof(T));
        std::memcpy(dst + i * sizeof(T), &v, sizeof(T));
    }
}

// Slices of any other whole number of bytes.
template <class I>
void bytes(const void* ix, const uint8_t* src, uint8_t* dst, UW na, UW D, UW width, int io) {
    for (UW i = 0; i < na; i++) std::memcpy(dst + i * width, src + (i * D + index<I>(ix, i, io)) * width, width);
}

// Boolean slices of s bits that are not whole bytes.
template <class I>
void bits(const void* ix, const uint8_t* src, uint8_t* dst, UW na, UW D, UW s, int io) {
    for (UW i = 0; i < na; i++) bitcopy(dst, i * s, src, (i * D + index<I>(ix, i, io)) * s, s);
}

template <class I>
void byindex(W* a, W* w, W* z, UW na, UW D, UW s, int io) {
    const void* ix = pdata(a);
    const uint8_t* src = static_cast<const uint8_t*>(pdata(w));
    uint8_t* dst = static_cast<uint8_t*>(pdata(z));
    uint32_t t = ptype(w);
    if (t == ET_BOOL && s % 8) {
        std::memset(dst, 0, (na * s + 7) / 8);
        return bits<I>(ix, src, dst, na, D, s, io);
    }
    UW width = t == ET_BOOL ? s / 8 : s * typeinfo[t].bytes;
    switch (width) {
    case 1: words<I, uint8_t>(ix, src, dst, na, D, io); break;
    case 2: words<I, uint16_t>(ix, src, dst, na, D, io); break;
    case 4: words<I, uint32_t>(ix, src, dst, na, D, io); break;
    case 8: words<I, uint64_t>(ix, src, dst, na, D, io); break;
    default: bytes<I>(ix, src, dst, na, D, width, io); break;
    }
    if (t == ET_NESTED) {
        W* items = reinterpret_cast<W*>(dst);
        for (UW i = 0; i < na * s; i++) si_ref(items[i]);
    }
}

}  // namespace ranksq

// The slices of ⍵ (D of s elements in each cell) that the na items of ⍺
// (boolean, 1-, 2- or 4-byte integers) pick, into z in order.
inline void squadcells(W* a, W* w, W* z, UW na, UW D, UW s, int io) {
    switch (ptype(a)) {
    case ET_BOOL: return ranksq::byindex<bool>(a, w, z, na, D, s, io);
    case ET_INT8: return ranksq::byindex<int8_t>(a, w, z, na, D, s, io);
    case ET_INT16: return ranksq::byindex<int16_t>(a, w, z, na, D, s, io);
    default: return ranksq::byindex<int32_t>(a, w, z, na, D, s, io);
    }
}
