// First-hit comparisons: the position of the first element pair for which a
// relation holds.
//
// Callers never name a kernel: they compute a slot from the relation and the
// two element types and call through firsthitslots.  The slots are those of
// the comparison block of the scalar functions: 36 x relation + k, where k is
// 4 x L + R for an array with an array (L: 0 boolean, 1 int8, 2 int16, 3 int32,
// 4 float64; R: 0 int8, 1 int16, 2 int32, 3 float64; only pairs whose left type
// is not wider than the right one) and 20 + 4 x S + A for a scalar with an
// array.  A boolean left operand is bit data (first element in the high bit).
// Kernels read exactly count elements of each operand.
#pragma once

#include <array>
#include <cstdint>

#include "memory/pocket.h"

// The comparison tolerances in use, loaded by whoever prepares a tolerant
// comparison (from ⎕CT, or ⎕DCT under ⎕FR 1287).  0 means exact comparison.
extern double tolinuse;
// The decimal one, as the 128-bit encoding (low word first).
extern UW dectolinuse[2];

// Relations in the order of their function codes (19 to 24).
enum Relation : int { REL_LT = 0, REL_LE = 1, REL_EQ = 2, REL_GE = 3, REL_GT = 4, REL_NE = 5 };

// The tolerant bounds of a value v under tolerance t: y is tolerantly equal
// to v when lo <= y <= hi; -inf (+inf) where no lower (upper) bound lies in
// the double range; lo = hi = v when t is 0.
struct TolBounds {
    double lo, hi;
};
TolBounds tolbounds(double v, double t);
// Whether v Rel y for one value v against many y, by v's bounds: the
// threshold form of the tolerant relations, one or two comparisons an
// element.  It differs from the pair form only for y within one unit in the
// last place of a bound (and for infinite y, which the pair form counts
// equal to every value).
template <int Rel>
bool holdsbounds(TolBounds b, double y) {
    switch (Rel) {
    case REL_LT: return y > b.hi;
    case REL_LE: return y >= b.lo;
    case REL_EQ: return b.lo <= y && y <= b.hi;
    case REL_GE: return y <= b.hi;
    case REL_GT: return y < b.lo;
    // Bounds apart: outside them, which a NaN is not; else exactly.
    default: return b.lo == b.hi ? !(y == b.lo) : y < b.lo || y > b.hi;
    }
}

// (left data, right data, count) -> the first i < count at which left[i]
// relation right[i] holds, or count.
using FirstHit = UW (*)(const void* left, const void* right, UW count);

constexpr int FIRSTHITSLOTS = 216;
// Writable: vector kernels replace entries at start-up.
extern std::array<FirstHit, FIRSTHITSLOTS> firsthitslots;
// The plain C++ kernels of the same slots.
extern const std::array<FirstHit, FIRSTHITSLOTS> plainfirsthit;

// The array-with-array slot of relation rel for element types lt and rt
// (boolean, int8, int16, int32 or float64, lt no wider than rt; rt not boolean).
constexpr int firsthitslot(int rel, uint32_t lt, uint32_t rt) {
    return 36 * rel + 4 * int(lt - ET_BOOL) + int(rt - ET_INT8);
}
// The scalar-with-array slot: one element of type st (int8 to float64) with
// an array of type at (int8 to float64).
constexpr int firsthitscalarslot(int rel, uint32_t st, uint32_t at) {
    return 36 * rel + 20 + 4 * int(st - ET_INT8) + int(at - ET_INT8);
}
