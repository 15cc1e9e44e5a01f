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
