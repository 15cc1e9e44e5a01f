// Scalar result constructors and their narrowing chains.
#include "scalar/scalres.h"

#include <cstring>

#include "memory/acc.h"
#include "memory/memory.h"
#include "state/util.h"

namespace {

// May an argument of element type x become a result of type z in place?
// Decimal data is 16-byte aligned and complex data need not be, so a complex
// pocket never becomes a decimal one.
bool reusable(uint32_t x, uint32_t z) {
    bool oneword = x >= ET_BOOL && x <= ET_FLOAT;
    bool decimal = x == ET_DECF_BID || x == ET_DECF_DPD;
    if (z == ET_CMPX) return x == ET_CMPX || decimal;
    if (z == ET_DECF_BID) return decimal;
    return oneword;
}

// The pocket of register k when it may take a result of type z.
W* takeable(int k, uint32_t z) {
    W v = reg(k).pocket;
    if (!simplescalar(v)) return nullptr;
    W* p = P(v);
    if (pcount(p) != 1 || (kindword(p) & KW_MAPPED) || !reusable(ptype(p), z)) return nullptr;
    return p;
}

// Every chain ends here: the value of width bytes as a scalar of type z.
void scalres_put(uint32_t z, const void* value, size_t width) {
    W* p = takeable(REG_RIGHT, z);
    int from = REG_RIGHT;
    if (!p) {
        p = takeable(REG_LEFT, z);
        from = REG_LEFT;
    }
    if (p) {
        reg(from).pocket = 0;
        kindword(p) = (kindword(p) & ~0xF00u) | z << 8;
    } else {
        p = getarray(z, 0, 1);
        std::memset(pdata(p), 0, width < sizeof(W) ? sizeof(W) : width);
    }
    std::memcpy(pdata(p), value, width);
    reg(REG_RESULT).pocket = A(p);
}

}  // namespace

void scalres_int(int32_t v) {
    if (v < -32768 || v > 32767) {
        scalres_put(ET_INT32, &v, 4);
    } else if (v < -128 || v > 127) {
        int16_t h = int16_t(v);
        scalres_put(ET_INT16, &h, 2);
    } else if (isref(rootarea[RW_INTCACHE]) && v >= intcache_lo && v <= intcache_hi) {
        W c = static_cast<W*>(pdata(P(rootarea[RW_INTCACHE])))[v - intcache_lo];
        pcount(P(c))++;
        reg(REG_RESULT).pocket = c;
    } else {
        int8_t b = int8_t(v);
        scalres_put(ET_INT8, &b, 1);
    }
}

static bool in32(double x) { return x >= -2147483648.0 && x <= 2147483647.0; }

void scalres_dbl(double x) {
    int32_t k;
    if (dblint32(x, &k)) return scalres_int(k);
    scalres_put(ET_FLOAT, &x, 8);
}

void scalres_whole(double x) {
    if (in32(x)) return scalres_int(int32_t(x));
    scalres_put(ET_FLOAT, &x, 8);
}

void scalres_i64(int64_t v) {
    if (v >= INT32_MIN && v <= INT32_MAX) return scalres_int(int32_t(v));
    if (curfr() == 645) {
        double x = double(v);
        scalres_put(ET_FLOAT, &x, 8);
        return;
    }
    // A decimal made from an integer never reuses an argument.
    BID_UINT128 d = bid128_from_int64(v);
    W* p = getarray(ET_DECF_BID, 0, 1);
    std::memcpy(pdata(p), &d, sizeof d);
    reg(REG_RESULT).pocket = A(p);
}

void scalres_dec(const BID_UINT128& x) {
    static const BID_UINT128 lo = bid128_from_string(const_cast<char*>("-2147483648.5"),
                                                     BID_ROUNDING_TO_NEAREST, decstatus());
    static const BID_UINT128 hi = bid128_from_string(const_cast<char*>("2147483647.5"),
                                                     BID_ROUNDING_TO_NEAREST, decstatus());
    _IDEC_flags* st = decstatus();
    _IDEC_flags saved = *st;
    BID_UINT128 r = bid128_round_integral_zero(x, st);
    bool whole = bid128_quiet_equal(x, r, st) && bid128_quiet_greater_equal(x, lo, st) &&
                 bid128_quiet_less_equal(x, hi, st);
    int32_t v = whole ? bid128_to_int32_int(x, st) : 0;
    *st = saved;   // the tests raise no fault of the value's own
    if (whole) return scalres_int(v);
    scalres_put(ET_DECF_BID, &x, 16);
}

void scalres_cmpx(double re, double im) {
    if (im == 0.0) return scalres_dbl(re);
    double z[2] = {re, im};
    scalres_put(ET_CMPX, z, 16);
}
