// Singular value decomposition (I-beam 8415).
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "numeric/bid.h"
#include "numeric/z.h"

// W = U+.×W'+.×⍉V (the conjugate transpose for complex) for W of m × n row
// after row, in place: U (m × m) and V (n × n) are overwritten with unitary
// matrices and W ends diagonal.  work: SVDWORK bytes for each of max(m, n)
// rows or columns.  False when the sweeps did not settle within
// (min(m,n)+10)×30; the three matrices then stand as left, W not diagonal.
constexpr UW SVDWORK = 48;
bool dsvd(double* u, double* w, double* v, UW m, UW n, void* work);
bool zsvd(Cmpx* u, Cmpx* w, Cmpx* v, UW m, UW n, void* work);
bool decsvd(BID_UINT128* u, BID_UINT128* w, BID_UINT128* v, UW m, UW n, void* work);

// 8415⌶⍵: U, S (⍵'s shape), V and the convergence flag.
void ibeam8415(int32_t);
