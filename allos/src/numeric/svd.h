// Singular value decomposition (I-beam 8415).
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "numeric/bid.h"
#include "numeric/z.h"

// W = U+.×W'+.×⍉V (the conjugate transpose for complex) for W of m × n row
// after row, in place: U (m × m) and V (n × n) are overwritten with unitary
// matrices and W ends diagonal.  False when the rotation sweeps did not settle
// within (min(m,n)+10)×30 sweeps; the three matrices then stand as left.
bool dsvd(double* u, double* w, double* v, UW m, UW n);
bool zsvd(Cmpx* u, Cmpx* w, Cmpx* v, UW m, UW n);
bool decsvd(BID_UINT128* u, BID_UINT128* w, BID_UINT128* v, UW m, UW n);

// 8415⌶⍵: U, S (⍵'s shape), V and the convergence flag.
void ibeam8415(int32_t);
