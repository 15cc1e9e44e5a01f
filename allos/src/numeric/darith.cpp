// Logarithm to a base and the circular functions of real numbers.
#include "numeric/darith.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>

#include "exec/aplio.h"
#include "memory/acc.h"
#include "numeric/decelem.h"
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

// The sign of a real power of a negative base, for the exponent e ≥ 0 read
// as N/q with q odd, up to 256, within 1e-14: 1 when N is odd, 0 when even,
// -1 when no such fraction lies near.  An even q is DOMAIN ERROR (evenline),
// and so is N beyond 32 bits.
int oddnumerator(double e, int evenline) {
    double w = floorfp(e), f = e - w, p = 0, q = 1;
    while (std::fabs(f - p / q) > 1e-14) {
        if (f > p / q) {
            p++;
        } else {
            p--;
            if (++q > 256) return -1;
        }
    }
    if (std::fmod(q, 2) == 0) domain(evenline);
    double N = q * w + p;
    int32_t k = N < 2147483648.0 ? int32_t(N) : -1;
    if (k < 0 || double(uint32_t(k)) != N) domain(120);
    return k % 2;
}

double negroot(double a, double b) {
    double c = std::pow(-a, b);
    if (!std::isfinite(c)) domain(140);
    double e = std::fabs(b);
    if (e < 4.656612875245797e-10) {
        if (e == 0) return 1;
        domain(95);
    }
    return oddnumerator(e, 116) ? -c : c;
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
    double r;
    if (a == c.base && n == c.n) return c.result;
    // a neighbour of the cached power is one product or quotient of finite
    // numbers: it can fault only by overflowing, which the result shows
    if (a == c.base && int64_t(n) == int64_t(c.n) + 1) {
        r = c.result * a;
    } else if (a == c.base && int64_t(n) == int64_t(c.n) - 1) {
        r = c.result / a;
    } else {
        fpcheck();   // stale flags are not this power's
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
        if (fpcheck()) domain(268);
    }
    if (!std::isfinite(r)) {
        fpcheck();   // the overflow leaves no flag behind for later operations
        domain(268);
    }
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
    default: break;
    }
    static Decimal128 (*const fns[15])(Decimal128) = {
        decatanh, decacosh, decasinh, nullptr, decatan, decacos, decasin, nullptr,
        decsin,   deccos,   dectan,   nullptr, decsinh, deccosh, dectanh};
    errno = 0;
    BID_UINT128 r = fns[k + 7](x);
    // outside the real domain: redone in complex
    if (errno == ERANGE || errno == EDOM) {
        decflagsread();
        kernelabort();
    }
    return r;
}

namespace {

bool deceq(BID_UINT128 a, BID_UINT128 b) { return bid128_quiet_equal(a, b, decstatus()); }
BID_UINT128 decmul(BID_UINT128 a, BID_UINT128 b) { return bid128_mul(a, b, RN, decstatus()); }
BID_UINT128 decinv(BID_UINT128 a) { return bid128_div(decint(1), a, RN, decstatus()); }

// ⍺*n for n from 2 to 16 by fixed products.
BID_UINT128 decchain(BID_UINT128 a, int32_t n) {
    BID_UINT128 x2 = decmul(a, a);
    auto x3 = [&] { return decmul(x2, a); };
    auto x4 = [&] { return decmul(x2, x2); };
    auto x5 = [&] { return decmul(x4(), a); };
    auto x6 = [&] { BID_UINT128 t = x3(); return decmul(t, t); };
    auto x8 = [&] { BID_UINT128 t = x4(); return decmul(t, t); };
    auto x10 = [&] { BID_UINT128 t = x5(); return decmul(t, t); };
    switch (n) {
    case 2: return x2;
    case 3: return x3();
    case 4: return x4();
    case 5: return x5();
    case 6: return x6();
    case 7: return decmul(x6(), a);
    case 8: return x8();
    case 9: return decmul(x8(), a);
    case 10: return x10();
    case 11: return decmul(a, x10());
    case 12: { BID_UINT128 t = x6(); return decmul(t, t); }
    case 13: { BID_UINT128 t = x6(); return decmul(a, decmul(t, t)); }
    case 14: { BID_UINT128 t = decmul(x6(), a); return decmul(t, t); }
    case 15: { BID_UINT128 t = x5(); return decmul(t, decmul(t, t)); }
    default: { BID_UINT128 t = x8(); return decmul(t, t); }
    }
}

// The last decimal integer power outside the fixed chains, one per thread.
struct DecPowCache {
    int32_t n;
    BID_UINT128 base, result;
};
thread_local DecPowCache decpowcache;

bool samebits(const BID_UINT128& a, const BID_UINT128& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

BID_UINT128 decpower(BID_UINT128 a, BID_UINT128 b) {
    _IDEC_flags* st = decstatus();
    BID_UINT128 one = decint(1);
    static const BID_UINT128 limit = decint(1 << 30);
    if (deceq(bid128_round_integral_nearest_even(b, st), b) && bid128_quiet_less_equal(bid128_abs(b), limit, st)) {
        int32_t d = bid128_to_int32_int(b, st);
        if (d < 0) {
            a = decinv(a);
            d = -d;
        }
        if (d == 0) return one;
        while (d % 2 == 0) {
            a = decmul(a, a);
            d /= 2;
        }
        BID_UINT128 c = a;
        for (int32_t e = d >> 1; e; e >>= 1) {
            a = decmul(a, a);
            if (e & 1) c = decmul(c, a);
        }
        if (*st & DEC_FAULTS) domain(305);
        return c;
    }
    if (!bid128_isSigned(a) || bid128_isZero(a)) {
        if (deceq(b, monops::dechalf())) return bid128_sqrt(a, RN, st);
        BID_UINT128 r = decpowlog(a, b);
        if (bid128_isFinite(r)) return r;
        if (bid128_isSigned(b)) {
            if (bid128_quiet_greater(a, one, st)) return decint(0);
            domain(332);
        }
        if (bid128_quiet_less(a, one, st)) return decint(0);
        domain(339);
    }
    decflagsread();
    if (!complexv12) kernelabort();
    // real-only mode: |⍺|*⍵, negative for an odd numerator
    int odd = oddnumerator(std::fabs(bid128_to_binary64(b, RN, st)), 279);
    BID_UINT128 r = decpower(bid128_negate(a), b);
    return odd ? bid128_negate(r) : r;
}

BID_UINT128 decipower(BID_UINT128 a, BID_UINT128 b) {
    _IDEC_flags* st = decstatus();
    int32_t n = bid128_to_int32_int(b, st);
    if (n == 0) return decint(1);
    if (n == 1) return a;
    if (n == INT32_MIN) return decpower(a, b);
    if (n >= 2 && n <= 16) return decchain(a, n);
    DecPowCache& c = decpowcache;
    BID_UINT128 r;
    if (samebits(a, c.base) && n == c.n) return c.result;
    if (samebits(a, c.base) && int64_t(n) == int64_t(c.n) + 1) {
        r = decmul(c.result, a);
    } else if (samebits(a, c.base) && int64_t(n) == int64_t(c.n) - 1) {
        r = bid128_div(c.result, a, RN, st);
    } else {
        uint32_t k = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
        BID_UINT128 y = a;
        r = decint(1);
        while (k) {
            if (k & 1) {
                r = decmul(r, y);
                k--;
            } else {
                y = decmul(y, y);
                k >>= 1;
            }
        }
        if (n < 0) {
            if (bid128_isFinite(r)) {
                r = decinv(r);
            } else {
                // the positive power overflowed: the general power may still be finite
                decflagsread();
                r = decpower(a, b);
                if (decflagsread() & DEC_FAULTS) domain(462);
            }
        }
    }
    if (!bid128_isFinite(r)) domain(476);
    static const BID_UINT128 tiny = monops::decconst("1E-6143");
    if (bid128_quiet_greater(r, tiny, st)) c = {n, a, r};
    return r;
}

BID_UINT128 declogbase(BID_UINT128 a, BID_UINT128 b) {
    _IDEC_flags* st = decstatus();
    BID_UINT128 one = decint(1);
    if (deceq(a, b)) return one;
    if (deceq(b, one)) return decint(0);
    if (deceq(a, one)) domain(985);
    if (bid128_isSigned(a) || bid128_isZero(a) || bid128_isSigned(b) || bid128_isZero(b)) needcmpx();
    return bid128_div(declog(b), declog(a), RN, st);
}
