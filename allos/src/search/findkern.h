// The row searches of find (⍺⍷⍵): for short patterns of exact elements of
// 1-8 bytes, a filter on their first and last elements sixteen bytes at a
// time; Boyer-Moore with the strong good-suffix rule and Galil's rule for
// longer ones and other exact equalities, a bad-character table as well for
// bytes; a window scan for tolerant equalities (which are not transitive, so
// shifts learnt from the pattern against itself could step over a match);
// booleans 64 positions at a time.  Each marks, in a boolean row of high-bit-first bits, every
// position of the row at which a copy of the pattern begins.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "memory/pocket.h"
#include "structural/bitio.h"

inline void findsetbit(uint8_t* z, UW i) { z[i >> 3] |= uint8_t(0x80 >> (i & 7)); }

// The good-suffix shifts of a pattern of m elements (shift has m+1 entries,
// border m+1 of scratch): shift[j] for a mismatch at pattern index j-1 after
// p[j…m-1] matched, shift[0] the pattern's period (the move after a match).
template <class Eq>
void findgoodsuffix(UW m, int64_t* shift, int64_t* border, Eq eqpp) {
    for (UW j = 0; j <= m; j++) shift[j] = 0;
    int64_t i = int64_t(m), j = int64_t(m) + 1;
    border[i] = j;
    while (i > 0) {
        while (j <= int64_t(m) && !eqpp(UW(i - 1), UW(j - 1))) {
            if (shift[j] == 0) shift[j] = j - i;
            j = border[j];
        }
        i--, j--;
        border[i] = j;
    }
    j = border[0];
    for (i = 0; i <= int64_t(m); i++) {
        if (shift[i] == 0) shift[i] = j;
        if (i == j) j = border[j];
    }
}

// One row of n elements: eqpt(k, x) compares pattern element k with row
// element x; a match at x sets bit base + x of z.
template <class Eq>
void findbm(UW m, UW n, const int64_t* shift, Eq eqpt, uint8_t* z, UW base) {
    if (n < m) return;
    UW per = UW(shift[0]);
    UW g = 0;   // pattern elements below g are known to match (Galil)
    for (UW s = 0; s <= n - m;) {
        UW j = m;
        while (j > g && eqpt(j - 1, s + j - 1)) j--;
        if (j == g) {
            findsetbit(z, base + s);
            s += per;
            g = m - per;
        } else {
            s += UW(shift[j]);
            g = 0;
        }
    }
}

// Bytes: the good-suffix rule joined with a bad-character table.
inline void findbmbytes(const uint8_t* p, UW m, const uint8_t* t, UW n, const int64_t* shift, uint8_t* z,
                        UW base) {
    if (n < m) return;
    // skip[b]: how far the window moves when its last byte is b and that is
    // not the pattern's last byte; last[b]: the last pattern index of b.
    UW skip[256];
    int64_t last[256];
    for (int b = 0; b < 256; b++) skip[b] = m, last[b] = -1;
    for (UW a = 0; a < m; a++) last[p[a]] = int64_t(a);
    for (UW a = 0; a + 1 < m; a++) skip[p[a]] = m - 1 - a;
    const uint8_t pl = p[m - 1];
    UW per = UW(shift[0]);
    UW g = 0;
    for (UW s = 0; s <= n - m;) {
        uint8_t b = t[s + m - 1];
        if (b != pl) {
            s += skip[b];
            g = 0;
            continue;
        }
        UW j = m - 1;
        while (j > g && p[j - 1] == t[s + j - 1]) j--;
        if (j == g) {
            findsetbit(z, base + s);
            s += per;
            g = m - per;
        } else {
            int64_t bc = int64_t(j - 1) - last[t[s + j - 1]];
            UW gs = UW(shift[j]);
            s += bc > int64_t(gs) ? UW(bc) : gs;
            g = 0;
        }
    }
}

// Every window of the row in turn, for tolerant equalities.
template <class Eq>
void findscan(UW m, UW n, Eq eqpt, uint8_t* z, UW base) {
    if (n < m) return;
    for (UW s = 0; s <= n - m; s++) {
        UW j = 0;
        while (j < m && eqpt(j, s + j)) j++;
        if (j == m) findsetbit(z, base + s);
    }
}

// The longest pattern the first-and-last filter takes: a candidate costs at
// most this many comparisons, where Boyer-Moore bounds the whole search.
constexpr UW FINDENDSMAX = 32;

template <class T>
__m128i findsplat(T v) {
    if constexpr (sizeof(T) == 1) return _mm_set1_epi8(char(v));
    else if constexpr (sizeof(T) == 2) return _mm_set1_epi16(short(v));
    else if constexpr (sizeof(T) == 4) return _mm_set1_epi32(int(v));
    else return _mm_set1_epi64x((long long)(v));
}
// One bit per element (its lowest byte's) where both lanes of a and b are set.
template <class T>
unsigned findlanes(__m128i a, __m128i b) {
    __m128i e = _mm_and_si128(a, b);
    if constexpr (sizeof(T) == 1) return unsigned(_mm_movemask_epi8(e));
    else if constexpr (sizeof(T) == 2) return unsigned(_mm_movemask_epi8(e)) & 0x5555;
    else if constexpr (sizeof(T) == 4) return unsigned(_mm_movemask_epi8(e)) & 0x1111;
    else {
        // 8-byte elements compared as two 4-byte halves: both must be equal
        unsigned m = unsigned(_mm_movemask_epi8(e));
        return ((m & 0xFF) == 0xFF ? 1u : 0u) | ((m >> 8) == 0xFF ? 0x100u : 0u);
    }
}
template <class T>
__m128i findeq(__m128i a, __m128i b) {
    if constexpr (sizeof(T) == 1) return _mm_cmpeq_epi8(a, b);
    else if constexpr (sizeof(T) == 2) return _mm_cmpeq_epi16(a, b);
    else return _mm_cmpeq_epi32(a, b);
}

// One row of n elements against a pattern of m (2 … FINDENDSMAX) elements of
// the same type, compared exactly: the windows whose first and last elements
// match the pattern's are found sixteen bytes at a time, then checked whole.
template <class T>
void findends(const T* p, UW m, const T* t, UW n, uint8_t* z, UW base) {
    if (n < m) return;
    constexpr UW K = 16 / sizeof(T);
    const __m128i f = findsplat(p[0]), l = findsplat(p[m - 1]);
    auto whole = [&](UW s) {
        UW k = 1;
        while (k < m - 1 && t[s + k] == p[k]) k++;
        if (k >= m - 1) findsetbit(z, base + s);
    };
    UW s = 0;
    for (; s + m - 1 + K <= n; s += K) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + s));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + s + m - 1));
        for (unsigned c = findlanes<T>(findeq<T>(a, f), findeq<T>(b, l)); c; c &= c - 1)
            whole(s + UW(__builtin_ctz(c)) / sizeof(T));
    }
    for (; s + m <= n; s++)
        if (t[s] == p[0] && t[s + m - 1] == p[m - 1]) whole(s);
}

// Booleans: the N bits t (rows of L) against pattern bits p[po … po+m-1],
// m at most 64.  Position i matches when bit i+k equals pattern bit k for
// every k: 64 positions at once, one word operation per pattern bit.  Bits
// of z from every window that would cross a row's end are cleared.
inline void findbits(const uint8_t* p, UW po, UW m, const uint8_t* t, UW N, UW L, uint8_t* z) {
    if (L < m || N < m) return;
    UW lim = (N + 7) / 8, last = N - m;   // the last position a copy may start
    // flip[k]: all ones where pattern bit k is 0, so that a bit equal to it reads 1
    uint64_t flip[64];
    for (UW k = 0; k < m; k++) flip[k] = bitat(p, po + k) ? 0 : ~uint64_t(0);
    // eight words of positions at once, each pattern bit's step over all of
    // them: a loop the compiler does in vector registers
    constexpr UW G = 8;
    for (UW i = 0; i <= last; i += 64 * G) {
        uint64_t a[G + 1], r[G];
        for (UW g = 0; g <= G; g++) a[g] = peek64(t, i + 64 * g, lim);
        for (UW g = 0; g < G; g++) r[g] = a[g] ^ flip[0];
        for (UW k = 1; k < m; k++) {
            uint64_t f = flip[k];
            for (UW g = 0; g < G; g++) r[g] &= ((a[g] << k) | (a[g + 1] >> (64 - k))) ^ f;
        }
        for (UW g = 0; g < G && i + 64 * g <= last; g++) {
            UW at = i + 64 * g;
            // no copy starts past the last position
            if (last - at < 63) r[g] &= ~uint64_t(0) << (63 - (last - at));
            UW bytes = (N - at + 7) / 8 < 8 ? (N - at + 7) / 8 : 8;
            uint8_t w[8];
            putbe64(w, r[g]);
            std::memcpy(z + at / 8, w, bytes);
        }
    }
    if (L < N)
        for (UW row = 0; row < N; row += L)
            for (UW x = L - m + 1; x < L; x++) z[(row + x) >> 3] &= uint8_t(~(0x80 >> ((row + x) & 7)));
}
