// The three instances of the factorial, gamma and binomial algorithm: float64,
// complex and decimal128.
#include "numeric/factor.h"

#include <cmath>
#include <numbers>

#include "memory/acc.h"
#include "numeric/decelem.h"
#include "numeric/factor_template.h"
#include "numeric/fpround.h"
#include "scalar/monops.h"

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
    static bool negative(T a) { return a < 0; }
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

// The series coefficients of the binary tables, to 34 digits (k = 2 … 100 and
// i = 0 … 23).
const char* const DECNEARONE[99] = {
    "0.3224670334241132182362075833230126", "-0.06735230105319809513324605383715",
    "0.02058080842778454787900092413529198", "-0.007385551028673985266273097291406834",
    "0.002890510330741523285752988298486755", "-0.001192753911703260977113935692828109",
    "0.0005096695247430424223356548135815582", "-0.0002231547584535793797614188036013401",
    "0.0000994575127818085337145958900319017", "-0.00004492623673813314170020750240635786",
    "0.00002050721277567069155316650397830591", "-0.000009439488275268395903987425104415055",
    "0.000004374866789907487804181793223952411", "-0.000002039215753801366236781900709670839",
    "0.0000009551412130407419832857179772951265", "-0.0000004492469198764566043294290331193655",
    "0.0000002120718480555466586923135901077628", "-0.0000001004322482396809960872083050053344",
    "0.0000000476981016936398056576019341724673", "-0.00000002271109460894316491031998116062124",
    "0.00000001083865921489695409107491757968159", "-0.000000005183475041970046655121248647057669",
    "0.000000002483674543802478317185008663991718", "-0.00000000119214014058609120744254820277464",
    "0.0000000005731367241678862013330194857961011", "-0.0000000002759522885124233145178149692816341",
    "0.0000000001330476437424448948149715720858008", "-6.422964563838100022082448087644648e-11",
    "3.104424774732227276239215783404066e-11", "-1.502138408075414217093301048780668e-11",
    "7.275974480239079662504549924814047e-12", "-3.527742476575915083615072228655483e-12",
    "1.711991790559617908601084114443031e-12", "-8.315385841420284819798357793954418e-13",
    "4.042200525289440065536008957032895e-13", "-1.966475631096616490411045679010286e-13",
    "9.573630387838555763782200936508615e-14", "-4.664076026428374224576492565974577e-14",
    "2.273736960065972320633279596737272e-14", "-1.109139947083452201658320007192334e-14",
    "5.413659156725363131492432328520693e-15", "-2.64388001786099499848629032099048e-15",
    "1.291895906278996729381177947164561e-15", "-6.315935504198448567677941566539249e-16",
    "3.089316266963392776050936335160769e-16", "-1.511793062810819726144117974458894e-16",
    "7.401486856952320152705144862623631e-17", "-3.625218048120653729537446968163836e-17",
    "1.776356842186163180619218277278277e-17", "-8.707631574791790910191707726015924e-18",
    "4.270088559227003815383307873470488e-18", "-2.094760424794464403246310509285628e-18",
    "1.027984282378792822911803072316561e-18", "-5.046468294792953041057513552461945e-19",
    "2.478176394593791564792695519017897e-19", "-1.217349807814763806569488653728037e-19",
    "5.981805089941245904731502579498853e-20", "-2.940209281436570461099954186334908e-20",
    "1.445602896686655621390342511223825e-20", "-7.109522442656804077863973058862691e-21",
    "3.497426362898741588732113174711265e-21", "-1.720955829355938740160747804041489e-21",
    "8.47032947258850845456046938185724e-22", "-4.170008355728413587622494326076579e-22",
    "2.053413205469873421437156666185898e-22", "-1.011382623588834193730641603217416e-22",
    "4.982546748559995320714269265368878e-23", "-2.455167963057679949864482242209945e-23",
    "1.21004706750671404974957037274031e-23", "-5.965020755313849785721507723039344e-24",
    "2.94108662241138157200584644419167e-24", "-1.450398882284963541406164594416219e-24",
    "7.15399448694577070785663824718717e-25", "-3.529303946893137281512155578938495e-25",
    "1.741432868532761947775593454071709e-25", "-8.594084286265459827734084847153532e-26",
    "4.241951859246373831983277415787698e-26", "-2.094128133045665374974586933140568e-26",
    "1.033975765691293050458888202093009e-26", "-5.106053163907606081493064759886594e-27",
    "2.521892111442166712678009657740116e-27", "-1.245753934567815782323385011053718e-27",
    "6.154617652924323000488253829328037e-28", "-3.041105193209663844856190318641203e-28",
    "1.502871752458263569811758850968822e-28", "-7.427986822494864141882761104738123e-29",
    "3.671788940665074302425925134121202e-29", "-1.815266442575991596860686972702503e-29",
    "8.975484077181291147954153540378778e-30", "-4.438426192012726182002486607676718e-30",
    "2.195091214528032988216046354964461e-30", "-1.08574404159451091759346781721409e-30",
    "5.370967865334548612856139545264536e-31", "-2.657215680744460867860457046101709e-31",
    "1.31476817536835302539104163133095e-31", "-6.506069321410406696580009684879634e-32",
    "3.219840429473517590928409406617154e-32", "-1.593658394385882441054982609106983e-32",
    "7.888609052210118073520537827660775e-33",
};
const char* const DECSTIRLING[24] = {
    "1.0", "0.08333333333333333333333333333333333",
    "0.003472222222222222222222222222222222", "-0.002681327160493827160493827160493827",
    "-0.0002294720936213991769547325102880658", "0.0007840392217200666274740348814422888",
    "0.00006972813758365857774293988285757833", "-0.0005921664373536938828648362256044012",
    "-0.00005171790908260592193370578430020588", "0.0008394987206720872799933575167649834",
    "0.00007204895416020010559085719302250151", "-0.001914438498565477526500898858328523",
    "-0.000162516262783915816898635123980271", "0.006403362833808069794823638090265796",
    "0.0005401647678926045151804675085702417", "-0.02952788094569912050544065105469382",
    "-0.002481743600264997730915658368743464", "0.1795401170612348561076994077222263",
    "0.01505611304002642441238422187713113", "-1.391801093265337481399147763542273",
    "-0.116546276599463200850734036907148", "13.39798545514258921762693043201967",
    "1.120804464289911606862639400139924", "-156.8014127040227263728236984460412",
};

// Decimal constants are kept as text and parsed once.
template <int N>
struct DecTable {
    Decimal128 v[N];
    explicit DecTable(const char* const* s) {
        for (int i = 0; i < N; i++) v[i] = monops::decconst(s[i]);
    }
};

struct DOps {
    using T = Decimal128;
    static constexpr int TABLEN = 37, NEARONE = 99, STIRLING = 24;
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
    // Only for comparisons: a magnitude beyond float64 must not raise the
    // overflow flag that the status checks read as a fault.
    static double re(T a) {
        _IDEC_flags scratch = 0;
        return bid128_to_binary64(a, RND, &scratch);
    }
    // The sign of a factorial too small for float64.
    static bool negative(T a) { return bid128_isSigned(a) && !bid128_isZero(a); }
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
    static T nearone(int k) {
        static const DecTable<99> t(DECNEARONE);
        return t.v[k];
    }
    static T stirling(int i) {
        static const DecTable<24> t(DECSTIRLING);
        return t.v[i];
    }
    static T oneminusgamma() {
        static const T g = monops::decconst("0.4227843350984671393934879099175976");
        return g;
    }
    static T ln2pi() {
        static const T l = declog(mul(monops::decpi(), from(2)));
        return l;
    }
    static T lnx(T a) { return declog(bid128_abs(a)); }
    static T exp(T a) { return decexp(a); }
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
