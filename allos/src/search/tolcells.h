// Tolerant equality of two cells of f elements of one type: float64 items
// equal, or within t times the larger magnitude; complex items by the
// complex rule; decimal items under the decimal tolerance of the search.
#pragma once

#include "memory/pocket.h"
#include "numeric/decconv.h"
#include "numeric/z.h"
#include "search/same.h"
#include "search/same_template.h"
#include "state/util.h"

template <class T>
bool cellteq(const T* x, const T* y, UW f, double t);

template <>
inline bool cellteq<double>(const double* x, const double* y, UW f, double t) {
    for (UW k = 0; k < f; k++)
        if (!toleq(x[k], y[k], t)) return false;
    return true;
}
template <>
inline bool cellteq<Cmpx>(const Cmpx* x, const Cmpx* y, UW f, double t) {
    for (UW k = 0; k < f; k++)
        if (!cmpxeq(&x[k].re, &y[k].re, t)) return false;
    return true;
}
template <>
inline bool cellteq<Decimal128>(const Decimal128* x, const Decimal128* y, UW f, double) {
    for (UW k = 0; k < f; k++)
        if (!dec_teq(x[k], y[k], srch.dectol)) return false;
    return true;
}

// Index-of on major cells of one float64 or complex type under a nonzero
// tolerance, ⍺ (E cells of f items) in the left register and ⍵ (N cells) in
// the right one, into the index result already allocated: the cells grouped
// by tolerant class keys and compared within their group only.  0, with
// nothing changed, for other types, a zero tolerance and small searches.
int tolcellsearch(UW E, UW N, UW f);

// A boolean side against a float64 or complex one under a nonzero
// tolerance: a number equals a boolean only when it is exactly 0 or
// tolerantly 1, so the other side is classified (classify01: 0, 1, or 2 for
// neither) into an int8 array that replaces it, and the boolean side is
// read as int8: the caller then searches the two exactly.  0, with nothing
// changed, for other pairs.
int tolboolsearch();
void classify01(double t, uint32_t type, UW n, int8_t* out, const void* in);
