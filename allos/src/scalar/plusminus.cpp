// Scalar + and - of two simple numeric scalars: one kernel per pair of element
// types, instantiated from one template per rule and operation.
#include <cmath>
#include <cstring>
#include <utility>

#include "memory/memory.h"
#include "numeric/decconv.h"
#include "scalar/scalfast.h"
#include "scalar/scalres.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

constexpr bool isint(uint32_t t) { return t >= ET_BOOL && t <= ET_INT32; }
constexpr bool isdec(uint32_t t) { return t == ET_DECF_BID || t == ET_DECF_DPD; }
constexpr bool isnum(uint32_t t) { return isint(t) || t == ET_FLOAT || t == ET_CMPX || isdec(t); }

[[noreturn]] void domain(int line) { aplerror(ERR_DOMAIN, 0, 0, "scalarscalar", line); }

template <uint32_t T>
int32_t getint(W* p) {
    const void* d = pdata(p);
    if constexpr (T == ET_BOOL) return *static_cast<const uint8_t*>(d) >> 7;
    if constexpr (T == ET_INT8) return *static_cast<const int8_t*>(d);
    if constexpr (T == ET_INT16) return *static_cast<const int16_t*>(d);
    if constexpr (T == ET_INT32) return *static_cast<const int32_t*>(d);
    return 0;
}

double getdbl(W* p) { return *static_cast<const double*>(pdata(p)); }

BID_UINT128 getdec(W* p) {
    BID_UINT128 d;
    std::memcpy(&d, pdata(p), sizeof d);
    return d;
}

// A decimal operand on a binary path; an infinity is refused.
double dectodbl(const BID_UINT128& d) {
    double x = bid128_to_binary64(d, BID_ROUNDING_TO_NEAREST, decstatus());
    if (std::isinf(x)) domain(34);
    return x;
}

// A real operand (integer, float64 or decimal; a complex operand stands for
// its real part) as a binary64.
template <uint32_t T>
double asdbl(W* p) {
    if constexpr (isint(T)) return getint<T>(p);
    if constexpr (isdec(T)) return dectodbl(getdec(p));
    return getdbl(p);
}

// The same as a decimal128: integers exactly, float64 through its shortest digits.
template <uint32_t T>
BID_UINT128 asdec(W* p) {
    if constexpr (isint(T)) return bid128_from_int32(getint<T>(p));
    if constexpr (isdec(T)) return getdec(p);
    return dbltodec(getdbl(p));
}

template <bool Minus>
struct Op {
    static int64_t i(int64_t a, int64_t b) { return Minus ? a - b : a + b; }
    static double d(double a, double b) { return Minus ? a - b : a + b; }
    static BID_UINT128 dec(BID_UINT128 a, BID_UINT128 b) {
        return Minus ? bid128_sub(a, b, BID_ROUNDING_TO_NEAREST, decstatus())
                     : bid128_add(a, b, BID_ROUNDING_TO_NEAREST, decstatus());
    }
};

// Rule R: no complex operand (or one whose imaginary part is 0, read as its
// real part), at least one float64 or decimal.  The value is tested only when
// neither operand is an integer; under ⎕FR 1287 always.
template <uint32_t TL, uint32_t TR, bool Minus>
void ruleR() {
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    if (curfr() == 645) {
        double a = asdbl<TL>(l);
        double b = asdbl<TR>(r);
        double v = Op<Minus>::d(a, b);
        if constexpr (!isint(TL) && !isint(TR)) v = chkinf(v);
        return scalres_dbl(v);
    }
    // Every decimal result is tested, whatever the operands' encodings.
    BID_UINT128 v = Op<Minus>::dec(asdec<TL>(l), asdec<TR>(r));
    if (bid128_isInf(v)) domain(42);
    scalres_dec(v);
}

// Rule CX: at least one complex operand.
template <uint32_t TL, uint32_t TR, bool Minus>
void ruleCX() {
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    double li = TL == ET_CMPX ? static_cast<double*>(pdata(l))[1] : 0.0;
    double ri = TR == ET_CMPX ? static_cast<double*>(pdata(r))[1] : 0.0;
    constexpr uint32_t RL = TL == ET_CMPX ? ET_FLOAT : TL;
    constexpr uint32_t RR = TR == ET_CMPX ? ET_FLOAT : TR;
    if (li == 0.0 && ri == 0.0) return ruleR<RL, RR, Minus>();   // NaN is not 0
    double a = asdbl<RL>(l), b = asdbl<RR>(r);
    double re = Op<Minus>::d(a, b), im = Op<Minus>::d(li, ri);
    if constexpr (!isint(TL) && !isint(TR)) {
        if (std::isinf(re) || std::isinf(im)) domain(38);
    }
    scalres_cmpx(re, im);
}

template <uint32_t TL, uint32_t TR, bool Minus>
void kernel() {
    if constexpr (!isnum(TL) || !isnum(TR)) {
        ss_domaind();
    } else if constexpr (isint(TL) && isint(TR)) {
        int32_t a = getint<TL>(P(reg(REG_LEFT).pocket));
        int32_t b = getint<TR>(P(reg(REG_RIGHT).pocket));
        if constexpr (TL != ET_INT32 && TR != ET_INT32)
            scalres_int(int32_t(Op<Minus>::i(a, b)));   // cannot leave 32 bits
        else
            scalres_i64(Op<Minus>::i(a, b));
    } else if constexpr (TL == ET_CMPX || TR == ET_CMPX) {
        ruleCX<TL, TR, Minus>();
    } else {
        ruleR<TL, TR, Minus>();
    }
}

template <bool Minus, uint32_t TL, uint32_t... TR>
constexpr void fillrow(SsKernel* row, std::integer_sequence<uint32_t, TR...>) {
    ((row[TR] = &kernel<TL, TR, Minus>), ...);
}

template <bool Minus, uint32_t... TL>
constexpr void filltable(SsKernel* t, std::integer_sequence<uint32_t, TL...>) {
    (fillrow<Minus, TL>(t + SSCOLS * TL, std::make_integer_sequence<uint32_t, SSCOLS>{}), ...);
}

template <bool Minus>
struct Table {
    SsKernel k[SSROWS * SSCOLS]{};
    constexpr Table() { filltable<Minus>(k, std::make_integer_sequence<uint32_t, SSROWS>{}); }
};

constexpr Table<false> plus;
constexpr Table<true> minus;

}  // namespace

const SsKernel* const ss_plustable = plus.k;
const SsKernel* const ss_minustable = minus.k;
