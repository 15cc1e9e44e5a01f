// Matrix inverse and matrix divide (⌹): the arguments checked, an augmented
// square system built (the normal equations when ⍵ has more rows than
// columns) and solved in float64, complex or decimal128.
#include "numeric/matalg.h"

#include <cstring>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "numeric/matalg_template.h"
#include "numeric/numscan.h"
#include "search/hashtab.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

using namespace matalg;

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "darith", line); }

// The system [A | B] of n rows and n+p columns into z: ⍵ and ⍺ (or the
// identity) directly when ⍵ is square, else the normal equations
// (⍵ᴴ⍵) X = ⍵ᴴ⍺ (or ⍵ᴴ).
template <class O>
void normaleq(typename O::T* z, UW m, UW n, UW p) {
    using T = typename O::T;
    const T* w = static_cast<const T*>(pdata(P(right())));
    const T* a = left() ? static_cast<const T*>(pdata(P(left()))) : nullptr;
    UW L = n + p;
    const T zero = O::fromint(0), one = O::fromint(1);
    if (m == n) {
        for (UW i = 0; i < n; i++) {
            T* row = z + i * L;
            std::memcpy(static_cast<void*>(row), w + i * n, n * sizeof(T));
            for (UW c = 0; c < p; c++) row[n + c] = a ? a[i * p + c] : c == i ? one : zero;
        }
        return;
    }
    for (UW i = 0; i < n; i++) {
        for (UW j = i; j < n; j++) {
            T s = zero;
            for (UW k = 0; k < m; k++) s = O::add(s, O::mul(O::conj(w[k * n + i]), w[k * n + j]));
            z[i * L + j] = s;
            z[j * L + i] = O::conj(s);
        }
        for (UW c = 0; c < p; c++) {
            if (!a) {
                z[i * L + n + c] = O::conj(w[c * n + i]);
                continue;
            }
            T s = zero;
            for (UW k = 0; k < m; k++) s = O::add(s, O::mul(O::conj(w[k * n + i]), a[k * p + c]));
            z[i * L + n + c] = s;
        }
    }
}

// Build and solve the system in the work register, the scales in *scale.
template <class O>
bool solve(UW m, UW n, UW p, ProtectedLocal* scale, uint32_t rtype) {
    scale->pocket = A(getarray(rtype, 1, n));
    typename O::T* z = static_cast<typename O::T*>(pdata(P(reg(REG_WORK).pocket)));
    normaleq<O>(z, m, n, p);
    return gausssolve<O>(z, n, n + p, static_cast<typename O::R*>(pdata(P(scale->pocket))));
}

}  // namespace

W* matrixview(W v, UW* rows, UW* cols, int dline, int rline) {
    if (!isref(v) || !isarray(P(v))) fail(ERR_DOMAIN, dline);
    W* p = P(v);
    if (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, dline);
    if (prank(p) > 2) fail(ERR_RANK, rline);
    *rows = prank(p) ? pshape(p)[0] : 1;
    *cols = prank(p) == 2 ? pshape(p)[1] : 1;
    return p;
}

void domino() {
    UW m, n, mm, p;
    W* w = matrixview(right(), &m, &n, 1062, 1068);
    uint32_t wrank = prank(w), arank = 0;
    bool dyadic = left() != 0;
    if (dyadic) {
        W* a = matrixview(left(), &mm, &p, 1080, 1084);
        arank = prank(a);
    } else {
        mm = p = m;
    }
    if (mm != m || n > m) fail(ERR_LENGTH, 1099);
    bool cmpx = ptype(w) == ET_CMPX || (dyadic && ptype(P(left())) == ET_CMPX);
    uint32_t t = cmpx ? ET_CMPX : curfr() == FR_DECIMAL ? ET_DECF_BID : ET_FLOAT;
    retype(&right(), t);
    if (dyadic) retype(&left(), t);
    UW count = mulchk(n, n + p);
    slotrelease(&reg(REG_WORK).pocket);
    reg(REG_WORK).pocket = A(getarray(t, 1, count));
    ProtectedLocal scale;
    protpush(&scale);
    bool ok;
    int line;
    if (t == ET_DECF_BID) {
        decflagsread();
        ok = solve<DecOps>(m, n, p, &scale, ET_DECF_BID);
        line = 1134;
    } else {
        fpcheck();
        ok = t == ET_CMPX ? solve<ZOps>(m, n, p, &scale, ET_FLOAT) : solve<DOps>(m, n, p, &scale, ET_FLOAT);
        line = t == ET_CMPX ? 1128 : 1140;
    }
    protdrop(&scale);
    if (!ok) {
        slotrelease(&reg(REG_WORK).pocket);
        fail(ERR_DOMAIN, line);
    }
    // The shape: n when ⍵ is a matrix, then p when ⍺ is a matrix, or
    // (without ⍺) m when ⍵ is not a scalar.
    UW shape[2];
    uint32_t rank = 0;
    if (wrank == 2) shape[rank++] = n;
    if (dyadic ? arank == 2 : wrank > 0) shape[rank++] = dyadic ? p : m;
    W* z = getarray(t, rank, n * p);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = shape[i];
    std::memcpy(pdata(z), pdata(P(reg(REG_WORK).pocket)), n * p * typeinfo[t].bytes);
    slotrelease(&reg(REG_WORK).pocket);
    slotrelease(&left());
    slotrelease(&right());
    reg(REG_RESULT).pocket = A(z);
    if (t == ET_DECF_BID) {
        if (decflagsread() & DEC_FAULTS) aplerror(ERR_DOMAIN, 0, 0, "nans", 49);
    } else if (fpcheck()) {
        aplerror(ERR_DOMAIN, 0, 0, "nans", 11);
    }
}
