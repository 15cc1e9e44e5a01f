// Scalar + and - of two simple numeric scalars: one kernel per pair of element
// types, instantiated from one template per rule and operation.
#include "scalar/scalres.h"
#include "scalar/ssread.h"
#include "state/util.h"

namespace {

using namespace ss;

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
    W* l = left();
    W* r = right();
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
    W* l = left();
    W* r = right();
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

template <bool Minus>
struct Cell {
    template <uint32_t TL, uint32_t TR>
    struct K {
        static void run() {
            if constexpr (!isnum(TL) || !isnum(TR)) {
                ss_domaind();
            } else if constexpr (isint(TL) && isint(TR)) {
                int32_t a = getint<TL>(left());
                int32_t b = getint<TR>(right());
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
    };
};

constexpr PairTable<Cell<false>::K, SsKernel> plus;
constexpr PairTable<Cell<true>::K, SsKernel> minus;

}  // namespace

const SsKernel* const ss_plustable = plus.k;
const SsKernel* const ss_minustable = minus.k;
