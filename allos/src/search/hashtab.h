// The hash sets of the search functions and of deal: a vector of slots, each
// empty or the position of an item already placed, kept in the work register
// (slot 5) so that an error releases it with the other registers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "memory/pocket.h"

constexpr int REG_WORK = 5;

// The empty slot of a table of positions: above every position it can hold.
template <class Pos>
constexpr Pos emptypos() { return std::numeric_limits<Pos>::max(); }

// n slots of Pos (int32_t or int64_t), all fill, flagged so that they are
// never narrowed, into the work register (whatever it held is released); the
// first slot is returned.
template <class Pos>
Pos* worktable_new(UW n, Pos fill);
// n int64 slots, all -1.
int64_t* hashtable_new(UW n);

// n copies of v from d on: the first few written one by one, then copied
// forward from the start in blocks of at most 4 KB, which the cache keeps
// close, so that a large table fills at the speed of memcpy.
template <class T>
void fillslots(T* d, UW n, T v) {
    constexpr UW BLOCK = 4096 / sizeof(T);
    UW k = std::min<UW>(n, 64 / sizeof(T));
    std::fill_n(d, k, v);
    while (k < n) {
        UW m = std::min(std::min(k, BLOCK), n - k);
        std::memcpy(d + k, d, m * sizeof(T));
        k += m;
    }
}

// Empties slot i of a linearly probed table of mask+1 slots and moves later
// entries of its probe run back into the gap, so that every remaining entry
// stays reachable from its home slot (home(position) gives it) without
// marking freed slots: probes never meet a slot that is neither empty nor a
// position.
template <class Pos, class Home>
void hashunlink(Pos* t, UW mask, UW i, Home home) {
    const Pos E = emptypos<Pos>();
    for (UW j = i;;) {
        t[i] = E;
        for (;;) {
            j = (j + 1) & mask;
            if (t[j] == E) return;
            UW h = home(t[j]) & mask;
            // The entry at j stays when its home lies cyclically in (i, j].
            if (i <= j ? (i < h && h <= j) : (i < h || h <= j)) continue;
            break;
        }
        t[i] = t[j];
        i = j;
    }
}
