// Tolerant floor and ceiling of one value.
#include "scalar/tolfloor.h"

#include <cmath>

#include "numeric/fpround.h"

double tolfloor_dbl(double x, double t) {
    double c = roundnear(x);
    return c - x > t * std::fmax(1.0, std::fmax(c, -x)) ? c - 1 : c;
}

double tolceil_dbl(double x, double t) {
    double c = roundnear(x);
    return x - c > t * std::fmax(1.0, std::fmax(x, -c)) ? c + 1 : c;
}

namespace {

// x rounded to the nearest integer moved one step by dir (¯1 floor, 1 ceiling)
// unless x lies tolerantly close to it.
void tolstep(BID_UINT128* out, BID_UINT128 x, BID_UINT128 t, int dir) {
    _IDEC_flags* st = decstatus();
    BID_UINT128 p = bid128_round_integral_nearest_even(x, st);
    bool beyond = dir > 0 ? bid128_quiet_greater_equal(p, x, st) : bid128_quiet_less_equal(p, x, st);
    BID_UINT128 step = bid128_from_int32(dir);
    if (beyond) {
        *out = p;
    } else if (bid128_isZero(p)) {
        // Near zero the tolerance is absolute.
        BID_UINT128 lim = dir > 0 ? t : bid128_negate(t);
        bool out1 = dir > 0 ? bid128_quiet_greater(x, lim, st) : bid128_quiet_less(x, lim, st);
        *out = out1 ? step : p;
    } else {
        BID_UINT128 gap = bid128_abs(bid128_sub(x, p, BID_ROUNDING_TO_NEAREST, st));
        BID_UINT128 mag = bid128_maxnum_mag(x, p, st);
        BID_UINT128 lim = bid128_mul(t, bid128_abs(mag), BID_ROUNDING_TO_NEAREST, st);
        *out = bid128_quiet_greater(gap, lim, st) ? bid128_add(p, step, BID_ROUNDING_TO_NEAREST, st) : p;
    }
}

}  // namespace

void tolfloor_dec(BID_UINT128* out, BID_UINT128 x, BID_UINT128 t) { tolstep(out, x, t, -1); }
void tolceil_dec(BID_UINT128* out, BID_UINT128 x, BID_UINT128 t) { tolstep(out, x, t, 1); }
