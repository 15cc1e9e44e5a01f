// Tolerant index-of on major cells of float64 or complex numbers.  Tolerant
// equality has no hash, but it has class keys: every cell of both arguments
// gets a key such that tolerantly equal cells share it.  Graded by key (and
// by cell number within a key), the cells fall into runs in which the table
// cells come first; a lookup cell is compared only with the table cells of
// its own run, in order, so the first match is the first occurrence.
#include <cmath>
#include <cstring>

#include "memory/argregs.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "search/ix.h"
#include "search/same.h"
#include "search/same_template.h"
#include "search/tolcells.h"
#include "search/tolkeys.h"
#include "sort/grade.h"
#include "state/util.h"

using same::V;

namespace {

int64_t intat(W* p, UW i) {
    const void* d = pdata(p);
    switch (ptype(p)) {
    case ET_BOOL: return V<ET_BOOL>::at(d, i);
    case ET_INT8: return V<ET_INT8>::at(d, i);
    case ET_INT16: return V<ET_INT16>::at(d, i);
    default: return V<ET_INT32>::at(d, i);
    }
}

// The runs of grade g over keys: the answer of every lookup cell (numbers
// E and up, origin 0) into the result of index type Z.
template <class T, class Z>
void runs(W* g, W* keys, UW E, UW N, UW f, int io, double t, const T* a, const T* w, Z* z) {
    UW total = E + N;
    for (UW s = 0; s < total;) {
        int64_t k = intat(keys, UW(intat(g, s) - io));
        UW b = s;
        while (b < total && UW(intat(g, b) - io) < E && intat(keys, UW(intat(g, b) - io)) == k) b++;
        UW e = b;
        while (e < total && intat(keys, UW(intat(g, e) - io)) == k) e++;
        for (UW q = b; q < e; q++) {
            UW j = UW(intat(g, q) - io) - E;
            UW hit = E;
            for (UW p = s; p < b && hit == E; p++) {
                UW i = UW(intat(g, p) - io);
                if (cellteq(a + i * f, w + j * f, f, t)) hit = i;
            }
            z[j] = Z(double(hit) + io);
        }
        s = e;
    }
}

}  // namespace

void classify01(double t, uint32_t type, UW n, int8_t* out, const void* in) {
    if (type == ET_FLOAT) {
        const double* x = static_cast<const double*>(in);
        for (UW i = 0; i < n; i++)
            out[i] = int8_t(x[i] == 0 ? 0 : x[i] == 1 || std::fabs(1 - x[i]) <= t * std::fmax(1, std::fabs(x[i])) ? 1 : 2);
    } else {
        const Cmpx* x = static_cast<const Cmpx*>(in);
        const double one[2] = {1, 0};
        for (UW i = 0; i < n; i++)
            out[i] = int8_t(x[i].re == 0 && x[i].im == 0 ? 0 : cmpxeq(&x[i].re, one, t) ? 1 : 2);
    }
}

int tolboolsearch() {
    uint32_t lt = ptype(arg(REG_LEFT)), rt = ptype(arg(REG_RIGHT));
    if (srch.tol == 0 || (lt == ET_BOOL) == (rt == ET_BOOL)) return 0;
    int k = lt == ET_BOOL ? REG_RIGHT : REG_LEFT;
    uint32_t xt = k == REG_LEFT ? lt : rt;
    if (xt != ET_FLOAT && xt != ET_CMPX) return 0;
    double t = srch.tol;
    W* x = arg(k);
    W* z = getarray(ET_INT8, prank(x), pocketcount(x));
    x = arg(k);
    std::memcpy(pshape(z), pshape(x), prank(x) * sizeof(UW));
    classify01(t, xt, pocketcount(x), static_cast<int8_t*>(pdata(z)), pdata(x));
    slotrelease(&reg(k).pocket);
    reg(k).pocket = A(z);
    retype(&reg(k == REG_LEFT ? REG_RIGHT : REG_LEFT).pocket, ET_INT8);
    return 1;
}

int tolcellsearch(UW E, UW N, UW f) {
    uint32_t et = ptype(arg(REG_LEFT));
    double t = srch.tol;
    if ((et != ET_FLOAT && et != ET_CMPX) || t == 0) return 0;
    if (E <= 1 || N <= 1 || E + N < 10) return 0;
    int io = curio();
    if (E + N + UW(io) > 2147483647) aplerror(ERR_NONCE, 0, 0, "same", 3345);
    // The arguments and the result outlive the keys and their grade, which
    // use the registers.
    ProtectedLocal keep[4]{};
    protpushn(keep, 4);
    keep[3].pocket = addref(&reg(REG_LEFT).pocket);
    keep[2].pocket = addref(&reg(REG_RIGHT).pocket);
    keep[1].pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    tolcellkeys(et, E, f, et, N);
    releaseargs();
    keep[0].pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    reg(REG_RIGHT).pocket = addref(&keep[0].pocket);
    gradedir = 1;
    gradecells();
    slotrelease(&reg(REG_RIGHT).pocket);
    W* g = P(reg(REG_RESULT).pocket);
    W* keys = P(keep[0].pocket);
    W* z = P(keep[1].pocket);
    const void* a = pdata(P(keep[3].pocket));
    const void* w = pdata(P(keep[2].pocket));
    byindextype(ptype(z), [&](auto zt) {
        using Z = decltype(zt);
        if (et == ET_FLOAT)
            runs(g, keys, E, N, f, io, t, static_cast<const double*>(a), static_cast<const double*>(w),
                 static_cast<Z*>(pdata(z)));
        else
            runs(g, keys, E, N, f, io, t, static_cast<const Cmpx*>(a), static_cast<const Cmpx*>(w),
                 static_cast<Z*>(pdata(z)));
    });
    slotrelease(&reg(REG_RESULT).pocket);
    // The arguments back where the caller left them, and the result.
    reg(REG_LEFT).pocket = keep[3].pocket;
    reg(REG_RIGHT).pocket = keep[2].pocket;
    reg(REG_RESULT).pocket = keep[1].pocket;
    keep[3].pocket = keep[2].pocket = keep[1].pocket = 0;
    prot_cutback(&keep[3]);
    return 1;
}
