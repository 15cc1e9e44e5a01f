// The row searches of find (⍺⍷⍵): Boyer-Moore with the strong good-suffix
// rule and Galil's rule for equalities that are exact, a bad-character table
// as well for bytes, and a window scan for tolerant equalities (which are not
// transitive, so shifts learnt from the pattern against itself could step
// over a match).  Each marks, in a boolean row of high-bit-first bits, every
// position of the row at which a copy of the pattern begins.
#pragma once

#include <cstdint>
#include <cstring>

#include "memory/pocket.h"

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
