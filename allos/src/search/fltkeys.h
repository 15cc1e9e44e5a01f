// The keys and slots of the float64 and complex hash tables: a table of S
// slots (an odd prime from the size table, at least twice the items from 512
// items on), keys made of the value's bit pattern, masked under a tolerance so
// that tolerantly equal values share a key or one of a few neighbouring keys.
#pragma once

#include <cstdint>
#include <cstring>

#include "memory/pocket.h"

inline uint64_t fltbits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}

// The slots of a table for n items: the smallest prime above 2^max(10, k),
// k = 0 for n = 0, else floor(log2 n) + 2.
UW tablesize(UW n);
// The byte mask of the leading bytes of x's pattern that stay the same over
// x ± d (bytes of the high half, or all of it and bytes of the low half).
uint64_t tolbytemask(double x, double d);

// The slot of a real key, and of a complex key pair (a real value is the
// complex value with imaginary key 0).
inline UW realslot(uint64_t k, UW S) { return UW((k & 0xFFFFFFFFu) * 17 + (k >> 32) * 0x88CA6C2Dull) % S; }
inline UW cmpxslot(uint64_t kr, uint64_t ki, UW S) {
    return UW((kr & 0xFFFFFFFFu) * 17 + (kr >> 32) * 0x88CA6C2Dull + (ki & 0xFFFFFFFFu) * 43 +
              (ki >> 32) * 0x8EC04D43ull) % S;
}
