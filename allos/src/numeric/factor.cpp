// The three instances of the factorial, gamma and binomial algorithm: float64,
// complex and decimal128.
#include "numeric/factor.h"

#include <cmath>
#include <numbers>

#include "memory/acc.h"
#include "numeric/factor_template.h"
#include "numeric/fpround.h"

namespace {

using factor::Algo;

// Taylor coefficients of ln Γ(2 + w) beyond its linear term: (¯1)^k (ζ(k) − 1) ÷ k, k = 2 … 40.
constexpr double NEARONE[39] = {
    0.3224670334241132,     -0.0673523010531981,     0.020580808427784546,    -0.007385551028673986,
    0.0028905103307415234,  -0.001192753911703261,   0.0005096695247430425,   -0.00022315475845357939,
    9.945751278180853e-05,  -4.492623673813314e-05,  2.050721277567069e-05,   -9.439488275268397e-06,
    4.374866789907488e-06,  -2.039215753801366e-06,  9.55141213040742e-07,    -4.492469198764566e-07,
    2.1207184805554665e-07, -1.0043224823968099e-07, 4.7698101693639804e-08,  -2.2711094608943164e-08,
    1.0838659214896955e-08, -5.183475041970047e-09,  2.4836745438024785e-09,  -1.1921401405860912e-09,
    5.731367241678862e-10,  -2.7595228851242334e-10, 1.330476437424449e-10,   -6.4229645638381e-11,
    3.1044247747322276e-11, -1.5021384080754142e-11, 7.275974480239079e-12,   -3.527742476575915e-12,
    1.711991790559618e-12,  -8.315385841420285e-13,  4.04220052528944e-13,    -1.9664756310966165e-13,
    9.573630387838556e-14,  -4.6640760264283744e-14, 2.2737369600659724e-14,
};
// Stirling's series of x!: √(2πx) (x ÷ e)^x Σ s_i x^-i, i = 0 … 15.
constexpr double STIRLING[16] = {
    1.0,                    0.08333333333333333,    0.003472222222222222,  -0.0026813271604938273,
    -0.00022947209362139917, 0.0007840392217200666, 6.972813758365857e-05, -0.0005921664373536939,
    -5.171790908260592e-05, 0.0008394987206720873,  7.204895416020011e-05, -0.0019144384985654776,
    -0.00016251626278391583, 0.00640336283380807,   0.0005401647678926045, -0.02952788094569912,
};
constexpr double ONEMINUSGAMMA = 0.42278433509846713;
constexpr double TWOPI = 2 * std::numbers::pi;
// The largest x whose factorial is below the largest float64.
constexpr double FACTBOUND = 170.62437695630268;

// 0! to 21!, all exact in float64.
constexpr double FACTS[22] = {
    1.0, 1.0, 2.0, 6.0, 24.0, 120.0, 720.0, 5040.0, 40320.0, 362880.0, 3628800.0, 39916800.0, 479001600.0,
    6227020800.0, 87178291200.0, 1307674368000.0, 20922789888000.0, 355687428096000.0, 6402373705728000.0,
    121645100408832000.0, 2432902008176640000.0, 51090942171709440000.0,
};

bool intpart(double x) { return x == floorfp(x); }

struct FOps {
    using T = double;
    static constexpr int TABLEN = 22, NEARONE = 39, STIRLING = 16;
    static constexpr bool SIGNED = true;
    static T from(double v) { return v; }
    static T add(T a, T b) { return a + b; }
    static T sub(T a, T b) { return a - b; }
    static T mul(T a, T b) { return a * b; }
    static T divr(T a, int i) { return a / i; }
    static T divt(T a, T b) { return a / b; }
    static T neg(T a) { return -a; }
    static T recip(T a) { return 1 / a; }
    static double re(T a) { return a; }
    static double floorre(T a) { return floorfp(a); }
    static bool integral(T a) { return intpart(a); }
    static bool odd(T a) { return intpart(a) && std::fmod(a, 2) != 0; }
    static int32_t rint32(T a) { return int32_t(roundnear(a)); }
    static bool finite(T a) { return std::isfinite(a); }
    static bool beyondfact(T a) { return std::fabs(a) >= FACTBOUND; }
    static bool beyondgamma(T a) { return std::fabs(a - 1) >= FACTBOUND; }
    static T gammamul(T a) { return Algo<FOps>::gammarec(a); }
    static T table(int i) { return FACTS[i]; }
    static T nearone(int k) { return ::NEARONE[k]; }
    static T stirling(int i) { return ::STIRLING[i]; }
    static T oneminusgamma() { return ONEMINUSGAMMA; }
    static T ln2pi() { return std::log(TWOPI); }
    static T lnx(T a) { return std::log(std::fabs(a)); }
    static T exp(T a) { return std::exp(a); }
    static bool status() { return fpcheck() != 0; }
};

Cmpx cmul(Cmpx a, Cmpx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

struct ZOps {
    using T = Cmpx;
    static constexpr int TABLEN = 22, NEARONE = 39, STIRLING = 16;
    static constexpr bool SIGNED = false;
    static T from(double v) { return {v, 0}; }
    static T add(T a, T b) { return {a.re + b.re, a.im + b.im}; }
    static T sub(T a, T b) { return {a.re - b.re, a.im - b.im}; }
    static T mul(T a, T b) { return cmul(a, b); }
    static T divr(T a, int i) { return cmpxdiv(a, {double(i), 0}, 0); }
    static T divt(T a, T b) { return cmpxdiv(a, b, 0); }
    static T neg(T a) { return {-a.re, -a.im}; }
    static T recip(T a) { return cmpxdiv({1, 0}, a, 0); }
    static double re(T a) { return a.re; }
    static double floorre(T a) { return floorfp(a.re); }
    static bool integral(T a) { return a.im == 0 && intpart(a.re); }
    static bool odd(T a) { return integral(a) && std::fmod(a.re, 2) != 0; }
    static int32_t rint32(T a) { return int32_t(std::rint(a.re)); }
    static bool finite(T a) { return std::isfinite(a.re) || std::isfinite(a.im); }
    static bool beyondfact(T a) { return std::fabs(a.re) >= FACTBOUND || std::fabs(a.im) >= FACTBOUND; }
    static bool beyondgamma(T a) { return std::fabs(a.re - 1) >= FACTBOUND || std::fabs(a.im - 1) >= FACTBOUND; }
    // Gauss's multiplication formula with n factors, each with an imaginary
    // part of at most one half, where the series converges well.
    static T gammamul(T x) {
        int32_t n = int32_t(ceilfp(std::fabs(2 * x.im)));
        if (n <= 1) return Algo<ZOps>::gammarec(x);
        T w = cmpxdiv(x, {double(n), 0}, 0);
        T a = cmul(cmpxpow({double(n), 0}, w), {1 / std::sqrt(TWOPI), 0});
        T p{1, 0};
        for (int32_t j = 0; j < n; j++) p = cmul(cmul(a, Algo<ZOps>::gammarec({w.re + double(j) / n, w.im})), p);
        return cmul({std::sqrt(TWOPI / n), 0}, p);
    }
    static T table(int i) { return {FACTS[i], 0}; }
    static T nearone(int k) { return {::NEARONE[k], 0}; }
    static T stirling(int i) { return {::STIRLING[i], 0}; }
    static T oneminusgamma() { return {ONEMINUSGAMMA, 0}; }
    static T ln2pi() { return {std::log(TWOPI), 0}; }
    static T lnx(T a) { return cmpxlog(a); }
    static T exp(T a) { return cmpxexp(a); }
    static bool status() { return fpcheck() != 0; }
};

// ---- decimal128 ----

constexpr auto RND = BID_ROUNDING_TO_NEAREST;
// The largest x whose factorial is below the largest decimal128.
constexpr double DECFACTBOUND = 2123.549956662463;

struct DecFacts {
    Decimal128 v[37];
    DecFacts() {
        v[0] = bid128_from_int32(1);
        for (int i = 1; i < 37; i++) v[i] = bid128_mul(v[i - 1], bid128_from_int32(i), RND, decstatus());
    }
};

[[noreturn]] void decnonce() { aplerror(ERR_NONCE, 0, 0, "factor_template", 1); }

struct DOps {
    using T = Decimal128;
    static constexpr int TABLEN = 37, NEARONE = 0, STIRLING = 0;
    static constexpr bool SIGNED = true;
    // Integers and one half, exactly.
    static T from(double v) { return binary64_to_bid128(v, RND, decstatus()); }
    static T add(T a, T b) { return bid128_add(a, b, RND, decstatus()); }
    static T sub(T a, T b) { return bid128_sub(a, b, RND, decstatus()); }
    static T mul(T a, T b) { return bid128_mul(a, b, RND, decstatus()); }
    static T divr(T a, int i) { return bid128_div(a, bid128_from_int32(i), RND, decstatus()); }
    static T divt(T a, T b) { return bid128_div(a, b, RND, decstatus()); }
    static T neg(T a) { return bid128_negate(a); }
    static T recip(T a) { return divt(bid128_from_int32(1), a); }
    static double re(T a) { return bid128_to_binary64(a, RND, decstatus()); }
    static double floorre(T a) { return re(bid128_round_integral_negative(a, decstatus())); }
    static bool integral(T a) {
        return bid128_isFinite(a) && bid128_quiet_equal(a, bid128_round_integral_negative(a, decstatus()), decstatus());
    }
    static bool odd(T a) {
        return integral(a) && !bid128_isZero(bid128_rem(a, bid128_from_int32(2), decstatus()));
    }
    static int32_t rint32(T a) { return bid128_to_int32_rnint(a, decstatus()); }
    static bool finite(T a) { return bid128_isFinite(a); }
    static bool beyondfact(T a) { return std::fabs(re(a)) >= DECFACTBOUND; }
    static bool beyondgamma(T a) { return std::fabs(re(a) - 1) >= DECFACTBOUND; }
    static T gammamul(T a) { return Algo<DOps>::gammarec(a); }
    static T table(int i) {
        static const DecFacts facts;
        return facts.v[i];
    }
    // The series need the decimal logarithm and exponential.
    static T nearone(int) { decnonce(); }
    static T stirling(int) { decnonce(); }
    static T oneminusgamma() { decnonce(); }
    static T ln2pi() { decnonce(); }
    static T lnx(T) { decnonce(); }
    static T exp(T) { decnonce(); }
    static bool status() { return (decflagsread() & DEC_FAULTS) != 0; }
};

}  // namespace

double fact_f(double x) { return Algo<FOps>::fact(x); }
Cmpx fact_z(Cmpx x) { return x.im == 0 ? Cmpx{fact_f(x.re), 0} : Algo<ZOps>::fact(x); }
Decimal128 fact_d(Decimal128 x) { return Algo<DOps>::fact(x); }

double binom_f(double a, double b) { return Algo<FOps>::binom(a, b); }
Cmpx binom_z(Cmpx a, Cmpx b) {
    if (a.im == 0 && b.im == 0) return {binom_f(a.re, b.re), 0};
    return Algo<ZOps>::binom(a, b);
}
Decimal128 binom_d(Decimal128 a, Decimal128 b) { return Algo<DOps>::binom(a, b); }

double gamma_f(double x) { return Algo<FOps>::gamma(x); }
Cmpx gamma_z(Cmpx x) { return Algo<ZOps>::gamma(x); }

void binom_fetchloop(UW n) {
    double* z = reinterpret_cast<double*>(acc_result.cur);
    for (UW i = 0; i < n; i++) {
        acc_step(&acc_left);
        acc_step(&acc_right);
        z[i] = binom_f(acc_left.value.d, acc_right.value.d);
    }
    acc_result.cur = reinterpret_cast<uint8_t*>(z + n);
}
