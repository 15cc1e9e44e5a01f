// What the scalar-pair and monadic scalar kernels share: element classes,
// readers of a simple scalar by element type, conversions to binary64 and to
// decimal128, and the filling of a table with one kernel per pair of types.
#pragma once

#include <cmath>
#include <cstring>
#include <utility>

#include "memory/memory.h"
#include "numeric/bid.h"
#include "numeric/decconv.h"
#include "numeric/z.h"
#include "scalar/scalfast.h"
#include "state/aplerror.h"

namespace ss {

constexpr bool isint(uint32_t t) { return t >= ET_BOOL && t <= ET_INT32; }
constexpr bool isdec(uint32_t t) { return t == ET_DECF_BID || t == ET_DECF_DPD; }
constexpr bool isnum(uint32_t t) { return isint(t) || t == ET_FLOAT || t == ET_CMPX || isdec(t); }
constexpr bool ischar(uint32_t t) { return t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32; }

[[noreturn]] inline void domain(int line) { aplerror(ERR_DOMAIN, 0, 0, "scalarscalar", line); }

inline W* left() { return P(reg(REG_LEFT).pocket); }
inline W* right() { return P(reg(REG_RIGHT).pocket); }

template <uint32_t T>
int32_t getint(W* p) {
    const void* d = pdata(p);
    if constexpr (T == ET_BOOL) return *static_cast<const uint8_t*>(d) >> 7;
    if constexpr (T == ET_INT8) return *static_cast<const int8_t*>(d);
    if constexpr (T == ET_INT16) return *static_cast<const int16_t*>(d);
    if constexpr (T == ET_INT32) return *static_cast<const int32_t*>(d);
    return 0;
}

// A character's code point, widened without sign.
template <uint32_t T>
uint32_t getcode(W* p) {
    const void* d = pdata(p);
    if constexpr (T == ET_WCHAR8) return *static_cast<const uint8_t*>(d);
    if constexpr (T == ET_WCHAR16) return *static_cast<const uint16_t*>(d);
    return *static_cast<const uint32_t*>(d);
}

inline double getdbl(W* p) { return *static_cast<const double*>(pdata(p)); }
inline double getim(W* p) { return static_cast<const double*>(pdata(p))[1]; }
inline Cmpx getcx(W* p) { return {getdbl(p), getim(p)}; }

inline BID_UINT128 getdec(W* p) {
    BID_UINT128 d;
    std::memcpy(&d, pdata(p), sizeof d);
    return d;
}

// A decimal operand on a binary path; an infinity is refused.
inline double dectodbl(const BID_UINT128& d) {
    double x = bid128_to_binary64(d, BID_ROUNDING_TO_NEAREST, decstatus());
    if (std::isinf(x)) domain(34);
    return x;
}

// A real operand as a binary64: integers exactly, a decimal converted (an
// infinity refused), a complex operand its real part when the imaginary part
// is negligible.
template <uint32_t T>
double asdbl(W* p) {
    if constexpr (isint(T)) return getint<T>(p);
    if constexpr (isdec(T)) return dectodbl(getdec(p));
    if constexpr (T == ET_CMPX) return cmpxreal(getdbl(p), getim(p));
    return getdbl(p);
}

// The same as a decimal128: integers exactly, float64 through its shortest digits.
template <uint32_t T>
BID_UINT128 asdec(W* p) {
    if constexpr (isint(T)) return bid128_from_int32(getint<T>(p));
    if constexpr (isdec(T)) return getdec(p);
    if constexpr (T == ET_CMPX) return dbltodec(cmpxreal(getdbl(p), getim(p)));
    return dbltodec(getdbl(p));
}

// Any numeric operand as a complex number (a decimal converted to binary64).
template <uint32_t T>
Cmpx ascx(W* p) {
    if constexpr (T == ET_CMPX) return getcx(p);
    else if constexpr (isint(T)) return {double(getint<T>(p)), 0};
    else if constexpr (isdec(T)) return {dectodbl(getdec(p)), 0};
    else return {getdbl(p), 0};
}

// The imaginary part is not exactly 0 (a NaN counts as not 0).
template <uint32_t T>
bool cxpath(W* p) {
    if constexpr (T == ET_CMPX) return !(getim(p) == 0.0);
    return false;
}

inline BID_UINT128 decmul(BID_UINT128 a, BID_UINT128 b) { return bid128_mul(a, b, BID_ROUNDING_TO_NEAREST, decstatus()); }
inline BID_UINT128 decdiv(BID_UINT128 a, BID_UINT128 b) { return bid128_div(a, b, BID_ROUNDING_TO_NEAREST, decstatus()); }
inline BID_UINT128 decadd(BID_UINT128 a, BID_UINT128 b) { return bid128_add(a, b, BID_ROUNDING_TO_NEAREST, decstatus()); }

// A table of Fn filled with &K<left type, right type>::run for every cell
// (rows 0 to 14, columns 0 to 15); K decides what a cell it does not serve holds.
template <template <uint32_t, uint32_t> class K, class Fn>
struct PairTable {
    Fn k[SSROWS * SSCOLS]{};
    template <uint32_t TL, uint32_t... TR>
    constexpr void row(std::integer_sequence<uint32_t, TR...>) {
        ((k[SSCOLS * TL + TR] = &K<TL, TR>::run), ...);
    }
    template <uint32_t... TL>
    constexpr void rows(std::integer_sequence<uint32_t, TL...>) {
        (row<TL>(std::make_integer_sequence<uint32_t, SSCOLS>{}), ...);
    }
    constexpr PairTable() { rows(std::make_integer_sequence<uint32_t, SSROWS>{}); }
};

// A table of 16 Fn, one per argument type.
template <template <uint32_t> class K, class Fn>
struct TypeTable {
    Fn k[16]{};
    template <uint32_t... T>
    constexpr void fill(std::integer_sequence<uint32_t, T...>) {
        ((k[T] = &K<T>::run), ...);
    }
    constexpr TypeTable() { fill(std::make_integer_sequence<uint32_t, 16>{}); }
};

}  // namespace ss
