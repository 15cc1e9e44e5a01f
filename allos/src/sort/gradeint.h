// What the grade kernels share: the index sort and the counting and radix
// kernels.
#pragma once

#include <cstdint>
#include <utility>

#include "memory/pocket.h"

// Sort the indices s[0..n) so that x stands before y when prec(x, y); prec
// never holds both ways, so the order is fully decided.  Median-of-three
// partitioning with an explicit stack leaves ranges of five or fewer to a
// final insertion pass, whose sentinel is the first index.
template <class Prec>
void idxsort(int64_t* s, int64_t n, Prec prec) {
    if (n < 2) return;
    if (n > 4) {
        struct Range { int64_t lo, hi; } stack[63];
        int sp = 0;
        int64_t lo = 0, hi = n - 1;
        for (;;) {
            int64_t mid = (lo + hi) >> 1;
            if (prec(s[mid], s[lo])) std::swap(s[mid], s[lo]);
            if (prec(s[hi], s[mid])) {
                std::swap(s[hi], s[mid]);
                if (prec(s[mid], s[lo])) std::swap(s[mid], s[lo]);
            }
            int64_t pivot = s[mid];
            int64_t i = lo + 1, j = hi - 1;
            do {
                while (prec(s[i], pivot)) i++;
                while (prec(pivot, s[j])) j--;
                if (i > j) break;
                if (i < j) std::swap(s[i], s[j]);
                i++;
                j--;
            } while (i <= j);
            if (j - lo > 4) {
                if (hi - i <= 4) {
                    hi = j;
                } else if (j - lo <= hi - i) {
                    stack[sp++] = {i, hi};
                    hi = j;
                } else {
                    stack[sp++] = {lo, j};
                    lo = i;
                }
            } else if (hi - i > 4) {
                lo = i;
            } else if (sp) {
                --sp;
                lo = stack[sp].lo;
                hi = stack[sp].hi;
            } else {
                break;
            }
        }
    }
    int64_t best = 0, top = n - 1 < 4 ? n - 1 : 4;
    for (int64_t k = 1; k <= top; k++)
        if (prec(s[k], s[best])) best = k;
    std::swap(s[0], s[best]);
    for (int64_t k = 2; k < n; k++) {
        int64_t v = s[k], j = k;
        for (; prec(v, s[j - 1]); j--) s[j] = s[j - 1];
        s[j] = v;
    }
}

// Sort the indices by a three-way comparison of their keys (negative, 0,
// positive): keys in the direction dir, equal keys by position.
template <class Cmp>
void gradeby(int64_t* s, int64_t n, int dir, Cmp cmp) {
    if (dir > 0)
        idxsort(s, n, [&](int64_t x, int64_t y) {
            auto c = cmp(x, y);
            return c < 0 || (c == 0 && x < y);
        });
    else
        idxsort(s, n, [&](int64_t x, int64_t y) {
            auto c = cmp(x, y);
            return c > 0 || (c == 0 && x < y);
        });
}

// Three-way comparison of two plain values.
template <class T>
inline int cmp3(T a, T b) { return (a > b) - (a < b); }

// ---- counting and radix kernels --------------------------------------------------
// RadixKeyFlags: how a counting pass reads and orders its 16-bit digit.
enum RadixKeyFlags : unsigned {
    RK_DESC = 1,      // buckets from the greatest key down
    RK_SIGNED = 2,    // the major byte is two's complement
    RK_BYTES = 4,     // with RK_SIGNED: both bytes are
    RK_STRING = 8,    // the first byte in memory is the major byte
    RK_FLOAT = 16,    // the top 16 bits of an IEEE double, sign and magnitude
};

// The digits (least significant pass first) and their flags for cells of len
// bytes (2, 4 or 8) of element type t, direction dir: the number of passes.
int radixplan(uint32_t t, unsigned len, int dir, int* digits, unsigned* flags);
// The flags of one byte of element type t (direction in bit 0).
unsigned byteflags(uint32_t t, int dir);

// The grade kernels: each writes the grade in origin ⎕IO into the result
// register, with indices of the width chosen from n.
void gradebytes(int dir);
int gradesmall16(int dir, UW n, unsigned w);
// int32 vectors: counting when they span less than 2n, else, when radix
// allows it, buckets by the top bits of each cell's distance from the least
// (indices of w = 2 or 4 bytes); 0 for what the caller grades otherwise.
int gradeint32(int dir, UW n, unsigned w, bool radix);
void graderadix(int dir, unsigned len);   // 2-, 4- and 8-byte cells
// The result's element type for indices of w bytes.
uint32_t indextype(unsigned w);
// The element type of a vector of indices up to m (int8, int16, int32, float64).
uint32_t indextypefor(UW m);
