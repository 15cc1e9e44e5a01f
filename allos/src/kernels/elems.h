// Element access and the tolerant relations shared by the plain kernels of
// the scalar functions: element i of data of one element type (a boolean is
// bit 7 - i mod 8 of byte i / 8), and whether a relation holds between two
// values under a comparison tolerance.
#pragma once

#include <cmath>
#include <cstdint>

#include "kernels/firsthit.h"
#include "memory/pocket.h"

namespace kern {

template <uint32_t T> struct Elem;
template <> struct Elem<ET_BOOL> {
    static int at(const void* p, UW i) { return (static_cast<const uint8_t*>(p)[i >> 3] >> (7 - (i & 7))) & 1; }
};
template <> struct Elem<ET_INT8> {
    static int8_t at(const void* p, UW i) { return static_cast<const int8_t*>(p)[i]; }
};
template <> struct Elem<ET_INT16> {
    static int16_t at(const void* p, UW i) { return static_cast<const int16_t*>(p)[i]; }
};
template <> struct Elem<ET_INT32> {
    static int32_t at(const void* p, UW i) { return static_cast<const int32_t*>(p)[i]; }
};
template <> struct Elem<ET_FLOAT> {
    static double at(const void* p, UW i) { return static_cast<const double*>(p)[i]; }
};

// Whether a rel b holds; with Tol, equality within t times the larger
// magnitude, and under a nonzero tolerance every relation ordered (a NaN is
// unequal to anything only exactly).
template <int Rel, bool Tol, class X>
bool holds(X a, X b, double t) {
    bool eq = a == b;
    if constexpr (Tol) eq = eq || (t != 0 && std::fabs(a - b) <= t * std::fmax(std::fabs(a), std::fabs(b)));
    switch (Rel) {
    case REL_LT: return a < b && !eq;
    case REL_LE: return a <= b || eq;
    case REL_EQ: return eq;
    case REL_GE: return a >= b || eq;
    case REL_GT: return a > b && !eq;
    default:
        if constexpr (Tol) return !eq && (t == 0 || (a == a && b == b));
        else return !eq;
    }
}

}  // namespace kern
