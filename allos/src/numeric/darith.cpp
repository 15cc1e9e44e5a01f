// Logarithm to a base and the circular functions of real numbers.
#include "numeric/darith.h"

#include <cmath>
#include <numbers>

#include "exec/aplio.h"
#include "memory/acc.h"
#include "numeric/fpround.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "scalar/arith.h"
#include "scalar/monops.h"
#include "state/aplerror.h"

namespace {

[[noreturn]] void domain(int line) { aplerror(ERR_DOMAIN, 0, 0, "darith", line); }

// A result that is not real: DOMAIN ERROR when complex results are refused,
// else the run is redone in complex numbers.
[[noreturn]] void needcmpx() {
    if (complexv12) domain(65);
    kernelabort();
}

// ¯4○x: (x + 1) × √((x − 1) ÷ (x + 1)), with the sign of x; |x| under real-only
// results.  Between ¯1 and 1 the result is complex.
double dcirc_m4(double x) {
    double a = std::fabs(x);
    if (a < 1) kernelabort();
    if (complexv12) return a >= 1e10 ? a : std::sqrt(x * x - 1);
    if (a >= 1e10) return x;
    if (x == -1) return 0;
    return (x + 1) * std::sqrt((x - 1) / (x + 1));
}

constexpr int RN = BID_ROUNDING_TO_NEAREST;

BID_UINT128 decint(int v) { return bid128_from_int32(v); }

// Beyond it the 1 under the square roots of 4○ and ¯4○ is lost.
const BID_UINT128& decbig() {
    static const BID_UINT128 big = monops::decconst("1E20");
    return big;
}

}  // namespace

namespace {

double negroot(double a, double b) {
    double c = std::pow(-a, b);
    if (!std::isfinite(c)) domain(140);
    double e = std::fabs(b), w = floorfp(e);
    if (e < 4.656612875245797e-10) {
        if (e == 0) return 1;
        domain(95);
    }
    // The exponent's fraction as p/q, q odd, for a real root of a negative number.
    double f = e - w, p = 0, q = 1;
    while (std::fabs(f - p / q) > 1e-14) {
        if (f > p / q) {
            p++;
        } else {
            p--;
            if (++q > 256) return -c;
        }
    }
    if (std::fmod(q, 2) == 0) domain(116);
    double N = q * w + p;
    int32_t k = N < 2147483648.0 ? int32_t(N) : -1;
    if (k < 0 || double(uint32_t(k)) != N) domain(120);
    return k % 2 ? -c : c;
}

}  // namespace

double negpower(double a, double b) {
    fpcheck();
    if (!complexv12) kernelabort();
    return negroot(a, b);
}

namespace {

// The last integer power computed outside the fixed chains, one per thread
// (the element loops also run on the parallel workers).
struct PowCache {
    int32_t n;
    double base, result;
};
thread_local PowCache powcache;

// ⍺*n for n from 2 to 16 by fixed products, each left operand first.
double powchain(double a, int32_t n) {
    double s = a * a, t = s * a, q = s * s;
    switch (n) {
    case 2: return s;
    case 3: return t;
    case 4: return q;
    case 5: return t * s;
    case 6: return t * t;
    case 7: return (t * a) * t;
    case 8: return q * q;
    case 9: return (q * a) * q;
    case 10: { double f = s * t; return f * f; }
    case 11: { double f = s * t; return (f * a) * f; }
    case 12: { double h = s * q; return h * h; }
    case 13: { double h = s * q; return (h * a) * h; }
    case 14: { double g = t * (t * a); return g * g; }
    case 15: { double f = s * t; return (f * f) * f; }
    default: { double o = q * q; return o * o; }
    }
}

}  // namespace

double dipower(double a, int32_t n) {
    if (n == 0) return 1;
    if (n == 1) return a;
    if (n == INT32_MIN) return std::pow(a, double(n));
    if (n >= 2 && n <= 16) return powchain(a, n);
    PowCache& c = powcache;
    fpcheck();   // stale flags are not this power's
    double r;
    if (a == c.base && n == c.n) return c.result;
    if (a == c.base && int64_t(n) == int64_t(c.n) + 1) {
        r = c.result * a;
    } else if (a == c.base && int64_t(n) == int64_t(c.n) - 1) {
        r = c.result / a;
    } else {
        uint32_t k = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
        double y = a;
        r = 1;
        while (k) {
            if (k & 1) {
                r *= y;
                k--;
            } else {
                y *= y;
                k >>= 1;
            }
        }
        if (n < 0) {
            if (fpcheck()) {
                // the positive power overflowed: the library's power may still be finite
                r = std::pow(a, double(n));
                if (fpcheck()) domain(254);
            } else {
                r = 1 / r;
            }
        }
    }
    if (fpcheck()) domain(268);
    if (r > 1e-307) c = {n, a, r};
    return r;
}

void ibeam2050(int32_t) {
    W w = reg(REG_RIGHT).pocket;
    if (!isref(w) || !isarray(P(w))) domain(51);
    if (pocketcount(P(w)) != 1) aplerror(ERR_LENGTH, 0, 0, "darith", 52);
    int32_t v = pock_scalarint(P(w), 0);
    if (v != 0 && v != 1) domain(53);
    reg(REG_RESULT).pocket = A(mkint(complexv12));
    complexv12 = v;
}

double dlogbase(double a, double b) {
    if (a == b) return 1;
    if (b == 1) return 0;
    if (a == 1) domain(967);
    if (a <= 0 || b <= 0) needcmpx();
    return std::log(b) / std::log(a);
}

double dcircle(double a, double x) {
    int32_t k = dtoi32(a, nullptr);
    if (k < -12 || k > 12) domain(595);
    double r;
    switch (k) {
    case -10: case -9: case 9: return x;
    case -7: r = std::atanh(x); break;
    case -6: r = std::acosh(x); break;
    case -5: r = std::asinh(x); break;
    case -4: r = dcirc_m4(x); break;
    case -3: r = std::atan(x); break;
    case -2: r = std::acos(x); break;
    case -1: r = std::asin(x); break;
    case 0: r = std::sqrt((1 - x) * (x + 1)); break;
    case 1: r = std::sin(x); break;
    case 2: r = std::cos(x); break;
    case 3: r = std::tan(x); break;
    case 4: r = std::fabs(x) >= 1e10 ? std::fabs(x) : std::sqrt(x * x + 1); break;
    case 5: r = std::sinh(x); break;
    case 6: r = std::cosh(x); break;
    case 7: r = std::tanh(x); break;
    case 10: return std::fabs(x);
    case 11: return 0;
    case 12: return x >= 0 ? 0 : std::numbers::pi;
    default: kernelabort();   // ¯12 ¯11 ¯8 8: complex whatever ⍵
    }
    if (!std::isfinite(r)) kernelabort();
    return r;
}

namespace {

// The function number of a decimal left argument.
int32_t deccirclefn(BID_UINT128 a) {
    _IDEC_flags* st = decstatus();
    BID_UINT128 r = bid128_round_integral_nearest_even(a, st);
    if (!bid128_quiet_equal(r, a, st)) {
        static const BID_UINT128 eps = monops::decconst("1E-14");
        if (bid128_quiet_less(r, bid128_sub(a, eps, RN, st), st) ||
            bid128_quiet_greater(r, bid128_add(a, eps, RN, st), st))
            domain(757);
    }
    // beyond ±2^31 the conversion is inexact or invalid: the round trip shows it
    int32_t k = bid128_to_int32_int(r, st);
    if (!bid128_quiet_equal(bid128_from_int32(k), r, st)) domain(763);
    if (k < -12 || k > 12) domain(774);
    return k;
}

}  // namespace

// The decimal functions built on square roots alone; the transcendental ones
// (circular, hyperbolic and their inverses) are not available in decimal yet.
BID_UINT128 deccircle(BID_UINT128 fa, BID_UINT128 x) {
    int32_t k = deccirclefn(fa);
    _IDEC_flags* st = decstatus();
    BID_UINT128 a = bid128_abs(x), one = decint(1);
    switch (k) {
    case -10: case -9: case 9: return x;
    case 10: return a;
    case 11: return decint(0);
    case 12: return bid128_isSigned(x) && !bid128_isZero(x) ? monops::decpi() : decint(0);
    case 0: {
        BID_UINT128 p = bid128_mul(bid128_add(one, x, RN, st), bid128_sub(one, x, RN, st), RN, st);
        if (bid128_isSigned(p) && !bid128_isZero(p)) kernelabort();
        return bid128_sqrt(p, RN, st);
    }
    case 4: {
        if (bid128_quiet_greater_equal(a, decbig(), st)) return a;
        return bid128_sqrt(bid128_add(bid128_mul(a, a, RN, st), one, RN, st), RN, st);
    }
    case -4: {
        if (bid128_quiet_less(a, one, st)) kernelabort();
        if (bid128_quiet_greater_equal(a, decbig(), st)) return complexv12 ? a : x;
        BID_UINT128 r = bid128_sqrt(bid128_sub(bid128_mul(x, x, RN, st), one, RN, st), RN, st);
        return complexv12 || !bid128_isSigned(x) ? r : bid128_negate(r);
    }
    case -12: case -11: case -8: case 8: kernelabort();
    default: aplerror(ERR_NONCE, 0, 0, "darith", 1);
    }
}
