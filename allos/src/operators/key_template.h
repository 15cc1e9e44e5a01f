// The one-pass group-wise reduction of the key operator, written once over
// the value type, the result type and the combining function.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Combining functions: a is the result item, v the value folded into it.
struct KeySum {
    template <class Z, class V> static void step(Z& a, V v) { a += Z(v); }
};
struct KeyMax {
    template <class Z, class V> static void step(Z& a, V v) { a = a > v ? a : Z(v); }
};
struct KeyMin {
    template <class Z, class V> static void step(Z& a, V v) { a = a < v ? a : Z(v); }
};
struct KeyOr {
    template <class Z, class V> static void step(Z& a, V v) { a = Z(a | v); }
};
struct KeyAnd {
    template <class Z, class V> static void step(Z& a, V v) { a = Z(a & v); }
};
struct KeyEq {
    template <class Z, class V> static void step(Z& a, V v) { a = Z(!(a ^ v)); }
};
struct KeyNe {
    template <class Z, class V> static void step(Z& a, V v) { a = Z(a ^ v); }
};

// Value j of a boolean array: the first in the high bit of each byte.
struct BitReader {
    const uint8_t* d;
    uint8_t operator[](UW j) const { return (d[j >> 3] >> (7 - (j & 7))) & 1; }
};

// Fold value cell i (rc items, read through v) into the result cell at
// off(i), for every key i in order.
template <class Op, class Z, class Values, class Offset>
void keyfold(UW n, UW rc, Z* z, const Values& v, const Offset& off) {
    if (rc == 1) {
        for (UW i = 0; i < n; i++) Op::step(z[off(i)], v[i]);
        return;
    }
    for (UW i = 0; i < n; i++) {
        Z* c = z + off(i);
        for (UW j = 0; j < rc; j++) Op::step(c[j], v[i * rc + j]);
    }
}

// Fold with a direct table e indexed by each key's value key(i), -1 for a
// value not met yet: a value's first occurrence takes the next result cell.
// The number of result items used.
template <bool One, class Op, class Z, class Values, class E, class Key>
UW keyfolddirect(UW n, UW rc, Z* z, const Values& v, E* e, const Key& key) {
    UW s = 0;
    for (UW i = 0; i < n; i++) {
        E& o = e[key(i)];
        if (o < 0) {
            o = E(s);
            s += rc;
        }
        if (One) {
            Op::step(z[o], v[i]);
        } else {
            Z* c = z + o;
            for (UW j = 0; j < rc; j++) Op::step(c[j], v[i * rc + j]);
        }
    }
    return s;
}
