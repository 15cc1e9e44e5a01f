// Scalar comparisons of two simple scalars: the ordering test K(x, y), which
// tells whether x ≤ y, and the equality test E of the argument registers,
// both under ⎕CT (⎕FR 645) or ⎕DCT (⎕FR 1287).
#include "scalar/scalres.h"
#include "scalar/ssread.h"
#include "state/util.h"

namespace {

using namespace ss;

[[noreturn]] int charorder(W*, W*) { domain(30); }

template <uint32_t TX, uint32_t TY>
struct Order {
    static int run(W* x, W* y) {
        if constexpr (!isnum(TX) || !isnum(TY)) {
            return charorder(x, y);
        } else if constexpr (isint(TX) && isint(TY)) {
            return getint<TX>(x) <= getint<TY>(y);
        } else if (curfr() == 645) {
            double b = asdbl<TY>(y);
            double a = asdbl<TX>(x);
            return b >= a || a - b <= curct() * std::fmax(a, -b);
        } else {
            BID_UINT128 b = asdec<TY>(y);
            BID_UINT128 a = asdec<TX>(x);
            return dec_tcmp(a, b, curdct()) <= 0;
        }
    }
};

template <uint32_t TL, uint32_t TR>
struct Equal {
    static int run() {
        if constexpr (ischar(TL) && ischar(TR)) {
            return getcode<TL>(left()) == getcode<TR>(right());
        } else if constexpr (!isnum(TL) || !isnum(TR)) {
            return 0;
        } else if constexpr (isint(TL) && isint(TR)) {
            return getint<TL>(left()) == getint<TR>(right());
        } else {
            if constexpr (TL == ET_CMPX || TR == ET_CMPX) {
                // Against a decf_bid decimal a complex with imaginary part 0
                // stands for its real part; against decf_dpd it never does.
                constexpr uint32_t other = TL == ET_CMPX ? TR : TL;
                bool real = other == ET_DECF_BID && !cxpath<TL>(left()) && !cxpath<TR>(right());
                if (!real) {
                    Cmpx b = ascx<TR>(right());
                    Cmpx a = ascx<TL>(left());
                    return cmpxeq(&a.re, &b.re, curct());
                }
            }
            if (curfr() == 645) {
                double b = asdbl<TR>(right());
                double a = asdbl<TL>(left());
                return a == b || std::fabs(a - b) <= curct() * std::fmax(std::fabs(a), std::fabs(b));
            }
            BID_UINT128 b = asdec<TR>(right());
            BID_UINT128 a = asdec<TL>(left());
            return dec_teq(a, b, curdct());
        }
    }
};

constexpr PairTable<Order, SsOrder> order;
constexpr PairTable<Equal, SsEqual> equal;

}  // namespace

const SsOrder* const ss_ordertable = order.k;
const SsEqual* const ss_equaltable = equal.k;
