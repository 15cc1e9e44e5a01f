// Element routines on complex numbers.
#include "numeric/z.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "memory/acc.h"
#include "numeric/fpround.h"
#include "state/aplerror.h"

namespace {

// Beyond this a part may overflow when squared; below TINY its square is lost.
constexpr double HUGEPART = 9.480751908109176e153;
constexpr double TINY = 1.4916681462400413e-154;

[[noreturn]] void domain(int line) { aplerror(ERR_DOMAIN, 0, 0, "z", line); }

bool iszero(Cmpx z) { return z.re == 0 && z.im == 0; }

Cmpx mul(Cmpx a, Cmpx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

double chkmod(double m) {
    if (std::isinf(m)) domain(246);
    return m;
}

// 1/z by the scaled formula; for 0, 0 in division mode 1, else DOMAIN ERROR
// at line 86.
Cmpx recip(Cmpx z, int div) {
    if (std::fabs(z.im) > std::fabs(z.re)) {
        double r = z.re / z.im, t = z.re * r + z.im;
        return {r / t, -1 / t};
    }
    if (z.re == 0) {
        if (div) return {0, 0};
        domain(86);
    }
    double r = z.im / z.re, t = z.im * r + z.re;
    return {1 / t, -(r / t)};
}

// Exponentiation by squaring; a floating fault on the way is DOMAIN ERROR
// (faults of earlier work are cleared first: they are not this power's).
Cmpx intpow(Cmpx z, int64_t n) {
    fpcheck();
    if (n < 0) {
        z = recip(z, 0);
        n = -n;
    }
    Cmpx r{1, 0};
    while (n != 0) {
        if (n & 1) r = mul(r, z);
        n >>= 1;
        if (n == 0) break;
        z = mul(z, z);
    }
    if (fpcheck()) domain(337);
    return r;
}

// One part of e^(x+iy) for x beyond the float64 range of exp, through logs.
double bigexppart(double x, double c, int line) {
    if (c == 0) return 0;
    double l = x + std::log(std::fabs(c));
    if (l > 709.782712893384) domain(line);
    return std::copysign(std::exp(l), c);
}

}  // namespace

bool cmpxeq(const double* a, const double* b, double ct) {
    if (a[0] == b[0] && a[1] == b[1]) return true;
    // Both parts on opposite sides of zero: no tolerance can join them.
    if ((a[0] < 0) != (b[0] < 0) && (a[1] < 0) != (b[1] < 0)) return false;
    double dr = std::fabs(a[0] - b[0]), di = std::fabs(a[1] - b[1]);
    if (dr > DBL_MAX || di > DBL_MAX) {
        fpcheck();   // the overflow of the difference is not an error
        return false;
    }
    double big = std::fmax(std::fmax(std::fabs(a[0]), std::fabs(a[1])), std::fmax(std::fabs(b[0]), std::fabs(b[1])));
    if (std::fmax(dr, di) > ct * 1.4142135623730951 * big) return false;
    double d = std::hypot(a[0] - b[0], a[1] - b[1]);
    double mb = std::hypot(b[0], b[1]);
    double ma = std::hypot(a[0], a[1]);
    if (std::isinf(d) || std::isinf(mb) || std::isinf(ma)) domain(246);
    return d <= ct * std::fmax(ma, mb);
}

Cmpx cmpxdiv(Cmpx x, Cmpx y, int div) {
    if (iszero(y)) {
        if (div) return {0, 0};
        if (iszero(x)) return {1, 0};
        domain(202);
    }
    double u = x.re, v = x.im, c = y.re, d = y.im;
    if (d == 0) return {u / c, v / c};
    if (c == 0) return {v / d, -(u / d)};
    double m = std::fmax(std::fabs(c), std::fabs(d));
    if (m >= TINY && m <= HUGEPART && std::fmax(std::fabs(u), std::fabs(v)) <= HUGEPART) {
        double q = c * c + d * d;
        return {(u * c + v * d) / q, (v * c - u * d) / q};
    }
    if (std::fabs(d) > std::fabs(c)) {
        double r = c / d, t = c * r + d;
        return {(u * r + v) / t, (v * r - u) / t};
    }
    double r = d / c, t = d * r + c;
    return {(v * r + u) / t, (v - u * r) / t};
}

Cmpx cmpxdir(Cmpx z) {
    if (std::fabs(z.im) > std::fabs(z.re)) {
        double r = z.re / z.im, t = std::copysign(1 / std::sqrt(r * r + 1), z.im);
        return {t * r, t};
    }
    if (z.re == 0) return {0, 0};
    double r = z.im / z.re, t = std::copysign(1 / std::sqrt(r * r + 1), z.re);
    return {t, t * r};
}

Cmpx cmpxsqrt(Cmpx z) {
    double x = z.re, y = z.im;
    if (y == 0) return x < 0 ? Cmpx{0, std::sqrt(-x)} : Cmpx{std::sqrt(x), 0};
    if (x == 0) {
        double s = std::sqrt(std::fabs(y) * 0.5);
        return {s, std::copysign(s, y)};
    }
    double m = chkmod(std::hypot(x, y));
    if (x > 0) {
        double r = std::sqrt((x + m) * 0.5);
        return {r, std::copysign(y * 0.5 / r, y)};
    }
    double s = std::sqrt((m - x) * 0.5);
    return {std::fabs(y * 0.5 / s), std::copysign(s, y)};
}

Cmpx cmpxlog(Cmpx z) {
    double x = z.re, y = z.im;
    if (y == 0) {
        if (x > 0) return {std::log(x), 0};
        if (x < 0) return {std::log(-x), std::numbers::pi};
        domain(276);
    }
    bool small = std::fabs(x) <= HUGEPART && std::fabs(y) <= HUGEPART;
    double m = chkmod(small ? std::hypot(x, y) : std::hypot(x * 0.5, y * 0.5));
    return {std::log(m) + (small ? 0 : 0.6931471805599453), std::atan2(y, x)};
}

Cmpx cmpxexp(Cmpx z) {
    double x = z.re, y = z.im;
    if (x <= -745.1332191019412) return {0, 0};
    if (std::fabs(y) >= 72057594037927936.0) domain(287);
    if (x <= 709.782712893384) {
        double e = std::exp(x);
        return {e * std::cos(y), e * std::sin(y)};
    }
    double re = bigexppart(x, std::cos(y), 289);
    return {re, bigexppart(x, std::sin(y), 290)};
}

Cmpx cmpxpow(Cmpx z, Cmpx w) {
    if (iszero(z)) {
        if (w.re < 0 && w.im == 0) domain(316);
        return iszero(w) ? Cmpx{1, 0} : Cmpx{0, 0};
    }
    constexpr double LIM = 2147483647.5;
    if (w.im == 0 && w.re > -LIM && w.re < LIM && w.re == std::trunc(w.re)) return intpow(z, int64_t(w.re));
    double twice = 2 * w.re;
    if (w.im == 0 && z.im == 0 && z.re < 0 && twice > -LIM && twice < LIM && twice == std::trunc(twice))
        return intpow({0, std::sqrt(-z.re)}, int64_t(twice));
    return cmpxexp(mul(w, cmpxlog(z)));
}

double tfloorpart(double x, double ct) {
    double n = roundnear(x);
    if (x >= n) return n;
    return ct * std::fmax(n, -x) >= n - x ? n : n - 1;
}

Cmpx cmpxfloor(Cmpx z, double ct) {
    double fx = tfloorpart(z.re, ct), fy = tfloorpart(z.im, ct);
    double dx = z.re - fx, dy = z.im - fy;
    if (dx + dy >= 1) {
        if (dx >= dy) fx += 1;
        else fy += 1;
    }
    return {fx, fy};
}

Cmpx cmpxres(Cmpx a, Cmpx b, double ct) {
    if (iszero(a)) return b;
    Cmpx f = cmpxfloor(cmpxdiv(b, a, 0), ct);
    return {b.re - (a.re * f.re - a.im * f.im), b.im - (a.re * f.im + a.im * f.re)};
}

double gcdreal(double a, double b) {
    double r = std::fabs(a), s = std::fabs(b);
    while (s != 0) {
        double t = std::fmod(r, s);
        r = s;
        s = t;
    }
    return r;
}

namespace {

// Turned by i into the quadrant of non-negative parts, then onto the real
// axis when it lies on the imaginary one.
Cmpx gaussnorm(Cmpx a) {
    for (int k = 0; k < 4 && !(a.re >= 0 && a.im >= 0); k++) a = {-a.im, a.re};
    if (a.re == 0) a = {a.im, 0};
    return a;
}

double norm2(Cmpx a) { return a.re * a.re + a.im * a.im; }

}  // namespace

Cmpx cmpxgcdint(Cmpx a, Cmpx b, double ct) {
    a = gaussnorm(a);
    b = gaussnorm(b);
    double nb = norm2(b), na = norm2(a);
    if (nb > na) {
        Cmpx t = a;
        a = b;
        b = t;
        nb = na;
    }
    while (nb != 0) {
        Cmpx r = cmpxres(b, a, ct);
        double nr = norm2(r);
        if (!(nr / nb < 0.9)) domain(393);
        a = b;
        b = r;
        nb = nr;
    }
    return gaussnorm(a);
}

// ---- the circular functions ------------------------------------------------------------------

namespace {

Cmpx add(Cmpx a, Cmpx b) { return {a.re + b.re, a.im + b.im}; }
Cmpx neg(Cmpx a) { return {-a.re, -a.im}; }

Cmpx csin(Cmpx z) {
    Cmpx r{std::cosh(-z.im) * std::sin(z.re), -(std::sinh(-z.im) * std::cos(z.re))};
    if (std::isinf(r.re) || std::isinf(r.im)) domain(118);
    return r;
}

Cmpx ccos(Cmpx z) {
    Cmpx r{std::cosh(-z.im) * std::cos(z.re), std::sinh(-z.im) * std::sin(z.re)};
    if (std::isinf(r.re) || std::isinf(r.im)) domain(119);
    return r;
}

// (1 − z²), (1 + z²) or (¯1 − z²) to the power 0.5 (k 0, 4, 8).  Far from the
// origin the constant is lost and the result is ±z or ±iz on the principal
// branch.
Cmpx sqrtrule(int k, Cmpx z) {
    constexpr double BOUND = 94906265.62425156;   // √(2^53)
    double x = z.re, y = z.im;
    if (std::fabs(x) <= BOUND && std::fabs(y) <= BOUND) {
        double d = x * x - y * y, t = x * y + y * x;
        Cmpx w = k == 0 ? Cmpx{1 - d, 0 - t} : k == 4 ? Cmpx{d + 1, t + 0} : Cmpx{-1 - d, 0 - t};
        return cmpxsqrt(w);
    }
    if (k == 4) return x < 0 || (x == 0 && y < 0) ? neg(z) : z;
    return y > 0 || (y == 0 && x < 0) ? Cmpx{y, -x} : Cmpx{-y, x};
}

// The power series about 0 of arcsin, arctan, arsinh and artanh (sel ¯1 ¯3 ¯5 ¯7).
Cmpx cmpxcircser(int sel, Cmpx z) {
    Cmpx f{z.re * z.re - z.im * z.im, z.re * z.im + z.im * z.re};
    if (sel == -3 || sel == -5) f = neg(f);
    Cmpx sum = z, term = z;
    for (double g = 2;; g += 2) {
        double c = (g - 1) / (g + 1);
        if (sel == -1 || sel == -5) c *= (g - 1) / g;
        term = mul(term, f);
        term = {term.re * c, term.im * c};
        Cmpx next = add(sum, term);
        if (next.re == sum.re && next.im == sum.im) return sum;
        sum = next;
    }
}

// −i ln(√(1 − z²) + iz): one candidate for the arcsine of z.
Cmpx asincandidate(Cmpx z) {
    Cmpx s = sqrtrule(0, z);
    Cmpx t{s.re - z.im, z.re + s.im};
    if (iszero(t)) return {0, 0};
    Cmpx l = cmpxlog(t);
    return {l.im, -l.re};
}

// How far the sine of c lies from z.
double sinedistance(Cmpx c, Cmpx z) {
    Cmpx s = csin(c);
    return chkmod(std::hypot(z.re - s.re, z.im - s.im));
}

// The arcsine: the series near 0, the real function on [¯1, 1], else the
// candidate of z or the negated one of −z, whichever sine lies closer to z.
Cmpx cmpxasin(Cmpx z) {
    if (z.re * z.re + z.im * z.im < 0.04) return cmpxcircser(-1, z);
    if (z.im == 0 && z.re >= -1 && z.re <= 1) return {std::asin(z.re), 0};
    Cmpx c1 = asincandidate(z);
    double e1 = sinedistance(c1, z);
    Cmpx c2 = neg(asincandidate(neg(z)));
    double e2 = sinedistance(c2, z);
    return e1 <= e2 ? c1 : c2;
}

Cmpx cmpxatan(Cmpx z) {
    double x = z.re, y = z.im;
    if (x * x + y * y < 0.04) return cmpxcircser(-3, z);
    Cmpx g = cmpxsqrt(recip({x * x - y * y + 1, x * y + y * x + 0}, 1));
    Cmpx l = cmpxlog(mul({1 - y, x}, g));
    return {l.im, -l.re};
}

Cmpx cmpxatanh(Cmpx z) {
    double x = z.re, y = z.im;
    if (x * x + y * y < 0.04) return cmpxcircser(-7, z);
    Cmpx g = cmpxsqrt(recip({1 - (x * x - y * y), 0 - (x * y + y * x)}, 1));
    return cmpxlog(mul({1 + x, y}, g));
}

// (z + 1) × √((z − 1) ÷ (z + 1)); a zero z + 1 makes the quotient 0.
Cmpx cmpxm4(Cmpx z) {
    Cmpx p{z.re + 1, z.im};
    return mul(p, cmpxsqrt(cmpxdiv({z.re - 1, z.im}, p, 1)));
}

Cmpx cmpxtanh(Cmpx z) {
    double x = z.re, y = z.im;
    if (std::fabs(x) > 20) return {std::copysign(1.0, x), 4 * std::sin(y) * std::cos(y) / std::exp(std::fabs(2 * x))};
    double s = std::sinh(x), c = std::cos(y), d = s * s + c * c;
    return {std::cosh(x) * s / d, c * std::sin(y) / d};
}

}  // namespace

Cmpx cmpxcirc(Cmpx k, Cmpx z) {
    double q = std::fabs(k.im);
    if (q > 1e-14 && q > std::fabs(k.re) * 1e-14) aplerror(ERR_DOMAIN, 0, 0, "acc", 132);
    int32_t n = dtoi32(k.re, nullptr);
    double x = z.re, y = z.im;
    switch (n) {
    case 0: case 4: case 8: return sqrtrule(n, z);
    case 1: return csin(z);
    case 2: return ccos(z);
    case 3: {
        Cmpx c = ccos(z);
        return cmpxdiv(csin(z), c, 0);
    }
    case 5: {
        Cmpx r{std::sinh(x) * std::cos(y), std::cosh(x) * std::sin(y)};
        if (std::isinf(r.re) || std::isinf(r.im)) domain(118);
        return r;
    }
    case 6: {
        Cmpx r{std::cosh(x) * std::cos(y), std::sinh(x) * std::sin(y)};
        if (std::isinf(r.re) || std::isinf(r.im)) domain(119);
        return r;
    }
    case 7: return cmpxtanh(z);
    case 9: return {x, 0};
    case 10: return {chkmod(std::hypot(x, y)), 0};
    case 11: return {y, 0};
    case 12: return {std::atan2(y, x), 0};
    case -1: return cmpxasin(z);
    case -2: {
        Cmpx a = cmpxasin(z);
        return {1.5707963267948966 - a.re, 0 - a.im};
    }
    case -3: return cmpxatan(z);
    case -4: return cmpxm4(z);
    case -5: return x * x + y * y < 0.04 ? cmpxcircser(-5, z) : cmpxlog(add(z, sqrtrule(4, z)));
    case -6:
        // On the real segment the result is exactly i×arccos: the general
        // form leaves a rounding residue in the real part where hypot is inexact.
        if (y == 0 && !std::signbit(y) && x >= -1 && x <= 1) return {0, std::acos(x)};
        return cmpxlog(add(z, cmpxm4(z)));
    case -7: return cmpxatanh(z);
    case -8: return neg(sqrtrule(8, z));
    case -9: return z;
    case -10: return {x, -y};
    case -11: return {-y, x};
    case -12: return cmpxexp({-y, x});
    default: domain(445);
    }
}
