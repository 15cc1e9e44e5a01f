// Residue of one float64 or decimal128 pair.
#include "scalar/resid.h"

#include <cmath>

#include "numeric/fpround.h"
#include "state/aplerror.h"
#include "state/util.h"

double resid_dbl(double a, double b, double t) {
    if (a == 0) return b;
    double q = b / a;
    if (!std::isfinite(q)) {
        fpcheck();   // the overflow of the quotient is no error
        return 0;
    }
    if (t != 0) {
        double k = roundnear(q);
        if (k == 0 ? std::fabs(q) < t : q == k || std::fabs(q - k) <= t * std::fmax(std::fabs(q), std::fabs(k)))
            return 0;
    }
    double r = b - floorfp(q) * a;
    if (!std::isfinite(r)) aplerror(ERR_DOMAIN, 0, 0, "arith_su", 1168);
    if (r == a || (r < 0) != (a < 0)) return 0;
    return r;
}

BID_UINT128 resid_dec(BID_UINT128 a, BID_UINT128 b, BID_UINT128 t) {
    _IDEC_flags* st = decstatus();
    BID_UINT128 zero = bid128_from_int32(0);
    if (bid128_isZero(a)) return b;
    BID_UINT128 q = bid128_div(b, a, BID_ROUNDING_TO_NEAREST, st);
    if (!bid128_isFinite(q)) {
        *st = 0;
        return zero;
    }
    if (!bid128_isZero(t)) {
        BID_UINT128 k = bid128_round_integral_nearest_even(q, st);
        if (bid128_isZero(k) ? bid128_quiet_less(bid128_abs(q), t, st) : dec_teq(q, k, t)) return zero;
    }
    BID_UINT128 f = bid128_round_integral_negative(q, st);
    BID_UINT128 r = bid128_sub(b, bid128_mul(f, a, BID_ROUNDING_TO_NEAREST, st), BID_ROUNDING_TO_NEAREST, st);
    if (!bid128_isFinite(r)) aplerror(ERR_DOMAIN, 0, 0, "arith_su", 1217);
    auto neg = [](BID_UINT128 x) { return bid128_isSigned(x) && !bid128_isZero(x); };
    if (bid128_quiet_equal(r, a, st) || neg(r) != neg(a)) return zero;
    return r;
}
