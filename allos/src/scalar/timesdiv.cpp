// Scalar × and ÷ of two simple numeric scalars: one kernel per pair of
// element types.  ÷ leaves a zero divisor or a quotient that is not finite,
// untouched, to the general driver, which applies ⎕DIV.
#include "scalar/scalres.h"
#include "scalar/ssread.h"
#include "state/util.h"

namespace {

using namespace ss;

// ---- times -------------------------------------------------------------------------------------

// Rule R: binary64 or decimal by ⎕FR; the product is untested when one
// operand is boolean.
template <uint32_t TL, uint32_t TR>
void timesR() {
    constexpr bool untested = TL == ET_BOOL || TR == ET_BOOL;
    if (curfr() == 645) {
        double a = asdbl<TL>(left());
        double v = a * asdbl<TR>(right());
        return scalres_dbl(untested ? v : chkinf(v));
    }
    BID_UINT128 a = asdec<TL>(left());
    BID_UINT128 v = decmul(a, asdec<TR>(right()));
    if (!untested && bid128_isInf(v)) domain(42);
    scalres_dec(v);
}

// Rule Z: some complex operand.
template <uint32_t TL, uint32_t TR>
void timesZ() {
    if (!cxpath<TL>(left()) && !cxpath<TR>(right())) return timesR<TL, TR>();
    Cmpx a = ascx<TL>(left()), b = ascx<TR>(right());
    double re = a.re * b.re - a.im * b.im, im = a.re * b.im + a.im * b.re;
    if constexpr (TL != ET_BOOL && TR != ET_BOOL) {
        if (std::isinf(re) || std::isinf(im)) domain(38);
    }
    scalres_cmpx(re, im);
}

template <uint32_t TL, uint32_t TR>
struct Times {
    static void run() {
        if constexpr (!isnum(TL) || !isnum(TR)) {
            ss_domaind();
        } else if constexpr (TL == ET_BOOL && TR == ET_BOOL) {
            scalres_int(getint<TL>(left()) & getint<TR>(right()));
        } else if constexpr (isint(TL) && isint(TR)) {
            int64_t v = int64_t(getint<TL>(left())) * getint<TR>(right());
            if constexpr (TL != ET_INT32 && TR != ET_INT32) scalres_int(int32_t(v));
            else scalres_i64(v);   // exact beyond 32 bits under either ⎕FR
        } else if constexpr (TL == ET_CMPX || TR == ET_CMPX) {
            timesZ<TL, TR>();
        } else {
            timesR<TL, TR>();
        }
    }
};

// ---- divide --------------------------------------------------------------------------------

void handover() { scalardyadic(5); }

// Rule Q0: an integer divisor, compared with 0 before anything is converted.
template <uint32_t TL, uint32_t TR>
void divideQ0() {
    int fr = curfr();
    int32_t d = getint<TR>(right());
    if (d == 0) return handover();
    if (fr == 645) return scalres_dbl(asdbl<TL>(left()) / d);
    scalres_dec(decdiv(asdec<TL>(left()), bid128_from_int32(d)));
}

// Rule Q: a real divisor; a quotient that is not finite is handed over.
template <uint32_t TL, uint32_t TR>
void divideQ() {
    if (curfr() == 645) {
        double a = asdbl<TL>(left());
        double q = a / asdbl<TR>(right());
        if (!std::isfinite(q)) return handover();
        return scalres_dbl(q);
    }
    BID_UINT128 a = asdec<TL>(left());
    BID_UINT128 q = decdiv(a, asdec<TR>(right()));
    if (!bid128_isFinite(q)) return handover();
    scalres_dec(q);
}

template <uint32_t TL, uint32_t TR>
struct Divide {
    static void run() {
        if constexpr (!isnum(TL) || !isnum(TR)) {
            ss_domaind();
        } else {
            if constexpr (TL == ET_CMPX || TR == ET_CMPX) {
                if (cxpath<TL>(left()) || cxpath<TR>(right())) {
                    Cmpx a = ascx<TL>(left()), b = ascx<TR>(right());
                    Cmpx q = cmpxdiv(a, b, curdiv());
                    return scalres_cmpx(q.re, q.im);
                }
            }
            if constexpr (isint(TR)) divideQ0<TL, TR>();
            else divideQ<TL, TR>();
        }
    }
};

constexpr PairTable<Times, SsKernel> times;
constexpr PairTable<Divide, SsKernel> divide;

}  // namespace

const SsKernel* const ss_timestable = times.k;
const SsKernel* const ss_dividetable = divide.k;
