// Scalar ⌈, ⌊ and | of two simple numeric scalars: one kernel per pair of
// element types.  ⌈ and ⌊ are exact; | uses ⎕CT or ⎕DCT.
#include "scalar/resid.h"
#include "scalar/scalres.h"
#include "scalar/ssread.h"
#include "state/util.h"

namespace {

using namespace ss;

// ⌈ (Max) or ⌊.  Integers compare exactly without ⎕FR; any other pair in the
// domain ⎕FR selects, the right operand converted and tested first.  Equal
// values give the right operand.
template <bool Max>
struct Extreme {
    template <uint32_t TL, uint32_t TR>
    struct K {
        static void run() {
            if constexpr (!isnum(TL) || !isnum(TR)) {
                ss_domaind();
            } else if constexpr (isint(TL) && isint(TR)) {
                int32_t a = getint<TL>(left()), b = getint<TR>(right());
                scalres_int(Max ? (a > b ? a : b) : (a < b ? a : b));
            } else if (curfr() == 645) {
                double b = asdbl<TR>(right());
                double a = asdbl<TL>(left());
                scalres_dbl(Max ? (a > b ? a : b) : (a < b ? a : b));
            } else {
                BID_UINT128 b = asdec<TR>(right());
                BID_UINT128 a = asdec<TL>(left());
                scalres_dec(Max ? bid128_maxnum(a, b, decstatus()) : bid128_minnum(a, b, decstatus()));
            }
        }
    };
};

// The integer residue: truncating remainder moved to the divisor's sign.
int32_t residint(int32_t a, int32_t b) {
    if (a == 0) return b;
    if (a == -1) return 0;   // never divides: INT32_MIN ÷ ¯1 would trap
    int32_t r = b % a;
    return r != 0 && (r < 0) != (a < 0) ? r + a : r;
}

template <uint32_t TL, uint32_t TR>
struct Residue {
    static void run() {
        if constexpr (!isnum(TL) || !isnum(TR)) {
            ss_domaind();
        } else if constexpr (isint(TL) && isint(TR)) {
            scalres_int(residint(getint<TL>(left()), getint<TR>(right())));
        } else {
            if constexpr (TL == ET_CMPX || TR == ET_CMPX) {
                if (cxpath<TL>(left()) || cxpath<TR>(right())) {
                    Cmpx a = ascx<TL>(left()), b = ascx<TR>(right());
                    Cmpx z = cmpxres(a, b, curct());
                    return scalres_cmpx(z.re, z.im);
                }
            }
            if (curfr() == 645) {
                double b = asdbl<TR>(right());
                double a = asdbl<TL>(left());
                return scalres_dbl(resid_dbl(a, b, curct()));
            }
            BID_UINT128 b = asdec<TR>(right());
            BID_UINT128 a = asdec<TL>(left());
            scalres_dec(resid_dec(a, b, curdct()));
        }
    }
};

constexpr PairTable<Extreme<true>::K, SsKernel> maxt;
constexpr PairTable<Extreme<false>::K, SsKernel> mint;
constexpr PairTable<Residue, SsKernel> residue;

}  // namespace

const SsKernel* const ss_maxtable = maxt.k;
const SsKernel* const ss_mintable = mint.k;
const SsKernel* const ss_residuetable = residue.k;
