// The selectors of the function records: the integer-exponent power
// descriptors, = and ≠ on complex arguments that are real, the mixed
// character-number comparisons, and the functions the operator cores leave
// alone.
#include "scalar/selectors.h"

#include <cstring>
#include <initializer_list>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "operators/nans.h"
#include "scalar/dispatch.h"

namespace {

bool ischar(uint32_t t) { return t == ET_CHAR8 || (t >= ET_WCHAR8 && t <= ET_WCHAR32); }

// * with an integer exponent: the integer-exponent descriptor, two before the chain's end.
int powersel(int) { return uint32_t(acc_left.type) <= ET_FLOAT && uint32_t(acc_right.type) <= ET_INT32 ? 2 : 0; }
int decpowersel(int) {
    uint32_t l = uint32_t(acc_left.type), r = uint32_t(acc_right.type);
    return l <= ET_DECF_BID && l != ET_CMPX && r <= ET_INT32 ? 2 : 0;
}

// = and ≠: complex arguments that are real compare as float64.
int equalsel(int) {
    cmpxdemote(&reg(REG_LEFT).pocket);
    cmpxdemote(&reg(REG_RIGHT).pocket);
    acc_open(&acc_left, &reg(REG_LEFT).pocket, 0);
    acc_open(&acc_right, &reg(REG_RIGHT).pocket, 0);
    return 0;
}

// A character against a number: the constant descriptor (type 6).
int mixedsel(int, int lt, int rt) { return ischar(uint32_t(lt)) != ischar(uint32_t(rt)) ? 6 : 0; }

int notforoperators(int, int, int) { return 1; }

}  // namespace

void cmpxdemote(W* slot) {
    W v = *slot;
    if (!isref(v)) return;
    W* p = P(v);
    if (pkind(p) != PK_SIMPLE || ptype(p) != ET_CMPX) return;
    UW n = pocketcount(p);
    const double* d = static_cast<const double*>(pdata(p));
    for (UW i = 0; i < n; i++)
        if (!(d[2 * i + 1] == 0.0)) return;   // a NaN stops it too
    uint32_t rank = prank(p);
    if (pcount(p) == 1 && !(kindword(p) & (KW_MAPPED | KW_KEEPTYPE))) {
        double* x = static_cast<double*>(pdata(p));
        for (UW i = 0; i < n; i++) x[i] = x[2 * i];
        kindword(p) = (kindword(p) & ~0xF00u) | ET_FLOAT << 8;
        trimarray(p);
        return;
    }
    // Shared, mapped or kept complex: the float64 copy takes its place.
    W* q = getarray(ET_FLOAT, rank, n);
    p = P(*slot);
    std::memcpy(pshape(q), pshape(p), rank * sizeof(W));
    const double* s = static_cast<const double*>(pdata(p));
    double* x = static_cast<double*>(pdata(q));
    for (UW i = 0; i < n; i++) x[i] = s[2 * i];
    slotrelease(slot);
    *slot = A(q);
}

void selinstall(FunctionRecord* floatrec, FunctionRecord* decrec) {
    for (FunctionRecord* rec : {floatrec, decrec}) {
        rec[21].sel = rec[24].sel = equalsel;
        rec[21].opsel = rec[24].opsel = mixedsel;
        for (int c : {8, 9, 11, 14}) rec[c].opsel = notforoperators;
    }
    floatrec[8].sel = powersel;
    decrec[8].sel = decpowersel;
    redfastinstall(floatrec, decrec);
}
