// Factorial on arrays: small non-negative integers from a table of int32
// factorials, everything else through the float64, complex or decimal
// factorial.
#include <cmath>
#include <cstring>

#include "memory/memory.h"
#include "memory/squeeze.h"
#include "numeric/factor.h"
#include "numeric/fpround.h"
#include "scalar/rollfact.h"
#include "scalar/scalfast.h"
#include "scalar/scalm.h"
#include "state/aplerror.h"
#include "structural/match.h"

namespace {

// 0! to 12!, the factorials below 2^31.
constexpr int32_t FACTORIALS[13] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600};

template <class A>
int tableloop(void* z, const void* x, UW n) {
    int32_t* d = static_cast<int32_t*>(z);
    const A* s = static_cast<const A*>(x);
    for (UW i = 0; i < n; i++) d[i] = FACTORIALS[s[i]];
    return 1;
}

// Ones for a boolean result, the spare bits of the last byte 0.
int onesloop(void* z, const void*, UW n) {
    uint8_t* d = static_cast<uint8_t*>(z);
    std::memset(d, 255, (n + 7) / 8);
    if (n % 8) d[(n + 7) / 8 - 1] = uint8_t(0xFF00u >> (n % 8));
    return 1;
}

template <class A>
double todbl(A v) {
    if constexpr (std::is_same_v<A, Decimal128>) return bid128_to_binary64(v, BID_ROUNDING_TO_NEAREST, decstatus());
    else return double(v);
}

template <class A>
int floatloop(void* z, const void* x, UW n) {
    double* d = static_cast<double*>(z);
    const A* s = static_cast<const A*>(x);
    for (UW i = 0; i < n; i++) d[i] = fact_f(todbl(s[i]));
    return 1;
}

int cmpxloop(void* z, const void* x, UW n) {
    Cmpx* d = static_cast<Cmpx*>(z);
    const Cmpx* s = static_cast<const Cmpx*>(x);
    for (UW i = 0; i < n; i++) d[i] = fact_z(s[i]);
    return 1;
}

template <class A>
Decimal128 todec(A v) {
    if constexpr (std::is_same_v<A, Decimal128>) return v;
    else if constexpr (std::is_same_v<A, double>) return dbltodec(v);
    else return bid128_from_int32(v);
}

template <class A>
int decloop(void* z, const void* x, UW n) {
    Decimal128* d = static_cast<Decimal128*>(z);
    const A* s = static_cast<const A*>(x);
    for (UW i = 0; i < n; i++) d[i] = fact_d(todec(s[i]));
    return 1;
}

template <template <class> class L>
MonLoop bytype(uint32_t t) {
    switch (t) {
    case ET_INT8: return L<int8_t>::f;
    case ET_INT16: return L<int16_t>::f;
    case ET_INT32: return L<int32_t>::f;
    default: return nullptr;
    }
}
template <class A> struct Table { static constexpr MonLoop f = tableloop<A>; };
template <class A> struct Flt { static constexpr MonLoop f = floatloop<A>; };
template <class A> struct Dec { static constexpr MonLoop f = decloop<A>; };

}  // namespace

void factorialarr(UW n, bool dec, uint32_t t, uint32_t) {
    uint32_t z = dec ? ET_DECF_BID : ET_FLOAT;
    if (t == ET_CMPX) {
        squeeze_array(P(reg(REG_RIGHT).pocket));
        t = ptype(P(reg(REG_RIGHT).pocket));
        if (t == ET_CMPX) z = ET_CMPX;
    }
    const void* x = pdata(P(reg(REG_RIGHT).pocket));
    MonLoop loop;
    bool isint = t == ET_INT8 || t == ET_INT16 || t == ET_INT32;
    if (t == ET_BOOL) {
        z = ET_BOOL;
        loop = onesloop;
    } else if (isint) {
        if (intmin(t, n, x) < 0) aplerror(ERR_DOMAIN, 0, 0, "scalm", 946);
        int32_t hi = intmax(t, n, x);
        if (hi > 170 && !dec) aplerror(ERR_DOMAIN, 0, 0, "scalm", 948);
        if (hi <= 12) z = ET_INT32;
        loop = z == ET_INT32 ? bytype<Table>(t) : dec ? bytype<Dec>(t) : bytype<Flt>(t);
    } else if (z == ET_CMPX) {
        loop = cmpxloop;
    } else if (t == ET_FLOAT) {
        loop = dec ? decloop<double> : floatloop<double>;
    } else {
        loop = dec ? decloop<Decimal128> : floatloop<Decimal128>;
    }
    bool decres = z == ET_DECF_BID;
    if (decres) decflagsread();
    else fpcheck();
    monres(z, t, n, (t == ET_BOOL || isint) && z != ET_INT32, loop);
    if (decres) {
        if (decflagsread() & DEC_FAULTS) aplerror(ERR_DOMAIN, 0, 0, "nans", 49);
    } else if (fpcheck()) {
        aplerror(ERR_DOMAIN, 0, 0, "nans", 11);
    }
}

void factorialfn() { scalarmonadic(11); }

void binomialfn() { scalardyadic(11); }
