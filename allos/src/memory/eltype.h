// The C++ type of one element of each element type (a boolean's: the byte
// that holds it, 0 or 1 where one element stands alone).
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "numeric/bid.h"
#include "numeric/z.h"

template <uint32_t T> struct ElTy;
template <> struct ElTy<ET_BOOL> { using T = uint8_t; };
template <> struct ElTy<ET_INT8> { using T = int8_t; };
template <> struct ElTy<ET_INT16> { using T = int16_t; };
template <> struct ElTy<ET_INT32> { using T = int32_t; };
template <> struct ElTy<ET_FLOAT> { using T = double; };
template <> struct ElTy<ET_CMPX> { using T = Cmpx; };
template <> struct ElTy<ET_DECF_BID> { using T = BID_UINT128; };
template <> struct ElTy<ET_DECF_DPD> { using T = BID_UINT128; };
template <> struct ElTy<ET_WCHAR8> { using T = uint8_t; };
template <> struct ElTy<ET_WCHAR16> { using T = uint16_t; };
template <> struct ElTy<ET_WCHAR32> { using T = uint32_t; };
template <uint32_t T> using eltype = typename ElTy<T>::T;

// Whether elements of type t are whole numbers held exactly (boolean to int64).
inline bool wholetype(uint32_t t) {
    return t == ET_BOOL || t == ET_INT8 || t == ET_INT16 || t == ET_INT32 || t == ET_INT64;
}

// Element i of data d of a whole-number type t.
inline int64_t wholeat(const void* d, uint32_t t, UW i) {
    switch (t) {
    case ET_BOOL: return static_cast<const uint8_t*>(d)[i >> 3] >> (7 - (i & 7)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    case ET_INT32: return static_cast<const int32_t*>(d)[i];
    default: return static_cast<const int64_t*>(d)[i];
    }
}
