// The monadic kernels of one simple scalar: − × ÷ ⌈ ⌊ | ○ ~ and round, one
// kernel per element type.  A zero or non-finite reciprocal and the not of a
// non-integer are left to the array handlers, which decide them for arrays too.
#include <cmath>
#include <numbers>

#include "memory/collect.h"
#include "scalar/monops.h"
#include "scalar/scalm.h"
#include "scalar/scalres.h"
#include "scalar/ssread.h"
#include "scalar/tolfloor.h"
#include "state/util.h"

namespace {

using namespace ss;

// The general path of the array handlers, for one element.
void handover(int code) {
    W* p = right();
    monadic_arrayhandlers[code](1, curfr() == 1287, ptype(p), prank(p));
}

// A kernel table of the non-numeric types: DOMAIN ERROR.
template <uint32_t T, class F>
void numeric(F f) {
    if constexpr (!isnum(T)) ss_domainm();
    else f();
}

template <uint32_t T>
struct Negate {
    static void run() {
        numeric<T>([] {
            W* p = right();
            if constexpr (T == ET_INT32) scalres_i64(-int64_t(getint<T>(p)));
            else if constexpr (isint(T)) scalres_int(-getint<T>(p));
            else if constexpr (T == ET_FLOAT) scalres_dbl(-getdbl(p));
            else if constexpr (T == ET_CMPX) scalres_cmpx(-getdbl(p), -getim(p));
            else scalres_dec(bid128_negate(getdec(p)));
        });
    }
};

template <uint32_t T>
struct Direction {
    static void run() {
        numeric<T>([] {
            W* p = right();
            if constexpr (T == ET_BOOL) {
                wtoz();
            } else if constexpr (isint(T)) {
                int32_t v = getint<T>(p);
                scalres_int((v > 0) - (v < 0));
            } else if constexpr (T == ET_FLOAT) {
                double x = getdbl(p);
                scalres_int(x == 0 ? 0 : x < 0 ? -1 : 1);
            } else if constexpr (T == ET_CMPX) {
                Cmpx z = cmpxdir(getcx(p));
                scalres_cmpx(z.re, z.im);
            } else {
                BID_UINT128 d = getdec(p);
                scalres_int(bid128_isZero(d) ? 0 : bid128_isSigned(d) ? -1 : 1);
            }
        });
    }
};

// 1 ÷ x of a real x in the domain ⎕FR (already read as fr) selects.
template <uint32_t T>
void recipreal(int fr) {
    W* p = right();
    if constexpr (isint(T)) {
        if (getint<T>(p) == 0) return handover(5);
    }
    if (fr == 645) {
        double q = 1 / asdbl<T>(p);
        if (!std::isfinite(q)) return handover(5);
        return scalres_dbl(q);
    }
    BID_UINT128 q = decdiv(bid128_from_int32(1), asdec<T>(p));
    if (!bid128_isFinite(q)) return handover(5);
    scalres_dec(q);
}

template <uint32_t T>
struct Reciprocal {
    static void run() {
        numeric<T>([] {
            W* p = right();
            if constexpr (T == ET_CMPX) {
                if (!cxpath<T>(p)) return recipreal<ET_FLOAT>(curfr());
                double a = getdbl(p), b = getim(p);
                double re, im;
                if (std::fabs(b) > std::fabs(a)) {
                    double r = a / b, g = 1 / (a * r + b);
                    re = g * r;
                    im = -g;
                } else if (a != 0) {
                    double r = b / a, g = 1 / (b * r + a);
                    re = g;
                    im = -(g * r);
                } else {
                    // Only a NaN imaginary part comes here.
                    if (!curdiv()) aplerror(ERR_DOMAIN, 0, 0, "z", 86);
                    return scalres_int(0);
                }
                // As for arrays: an infinite part is no result.
                if (std::isinf(re) || std::isinf(im)) domain(38);
                scalres_cmpx(re, im);
            } else {
                recipreal<T>(curfr());
            }
        });
    }
};

// Floor, ceiling or round of one scalar (Dir as in monops::Rounding).
template <int Dir>
struct Rounding : monops::Rounding<Dir> {
    using monops::Rounding<Dir>::dbl;
    using monops::Rounding<Dir>::dec;
    using monops::Rounding<Dir>::cx;
    template <uint32_t T>
    struct K {
        static void run() {
            numeric<T>([] {
                W* p = right();
                if constexpr (isint(T)) {
                    wtoz();
                } else if constexpr (T == ET_CMPX) {
                    Cmpx z = cx(getcx(p), curct());
                    scalres_cmpx(z.re, z.im);
                } else if (curfr() == 645) {
                    scalres_whole(dbl(asdbl<T>(p), curct()));
                } else {
                    scalres_dec(dec(asdec<T>(p), curdct()));
                }
            });
        }
    };
};

template <uint32_t T>
struct Magnitude {
    static void run() {
        numeric<T>([] {
            W* p = right();
            if constexpr (T == ET_BOOL) {
                wtoz();
            } else if constexpr (T == ET_INT32) {
                scalres_i64(std::abs(int64_t(getint<T>(p))));
            } else if constexpr (isint(T)) {
                scalres_int(std::abs(getint<T>(p)));
            } else if constexpr (T == ET_FLOAT) {
                scalres_dbl(std::fabs(getdbl(p)));
            } else if constexpr (T == ET_CMPX) {
                double m = std::hypot(getdbl(p), getim(p));
                if (std::isinf(m)) aplerror(ERR_DOMAIN, 0, 0, "z", 246);
                scalres_dbl(m);
            } else {
                scalres_dec(bid128_abs(getdec(p)));
            }
        });
    }
};

template <uint32_t T>
struct PiTimes {
    static void run() {
        numeric<T>([] {
            W* p = right();
            if constexpr (T == ET_CMPX) {
                if (cxpath<T>(p)) {
                    double re = getdbl(p) * std::numbers::pi, im = getim(p) * std::numbers::pi;
                    if (std::isinf(re) || std::isinf(im)) domain(38);
                    return scalres_cmpx(re, im);
                }
            }
            if (curfr() == 645) {
                double v = asdbl<T>(p) * std::numbers::pi;
                return scalres_dbl(isint(T) ? v : chkinf(v));
            }
            BID_UINT128 v = decmul(asdec<T>(p), monops::decpi());
            if (!isint(T) && bid128_isInf(v)) domain(42);
            scalres_dec(v);
        });
    }
};

void giveshared(int b) {
    W v = rootarea[b ? RW_ONE : RW_ZERO];
    pcount(P(v))++;
    reg(REG_RESULT).pocket = v;
}

template <uint32_t T>
struct Not {
    static void run() {
        numeric<T>([] {
            if constexpr (isint(T)) {
                int32_t v = getint<T>(right());
                if (v != 0 && v != 1) domain(377);
                giveshared(!v);
            } else {
                handover(14);
            }
        });
    }
};

constexpr TypeTable<Negate, SsKernel> negate;
constexpr TypeTable<Direction, SsKernel> direction;
constexpr TypeTable<Reciprocal, SsKernel> reciprocal;
constexpr TypeTable<Rounding<1>::K, SsKernel> ceiling;
constexpr TypeTable<Rounding<-1>::K, SsKernel> floor_;
constexpr TypeTable<Rounding<0>::K, SsKernel> round_;
constexpr TypeTable<Magnitude, SsKernel> magnitude;
constexpr TypeTable<PiTimes, SsKernel> pitimes;
constexpr TypeTable<Not, SsKernel> not_;

void entry(const SsKernel* table) { table[ptype(right())](); }

}  // namespace

void ss_negate() { entry(negate.k); }
void ss_direction() { entry(direction.k); }
void ss_reciprocal() { entry(reciprocal.k); }
void ss_ceiling() { entry(ceiling.k); }
void ss_floor() { entry(floor_.k); }
void ss_magnitude() { entry(magnitude.k); }
void ss_pitimes() { entry(pitimes.k); }
void ss_round() { entry(round_.k); }

void ss_not() {
    W r = reg(REG_RIGHT).pocket;
    if (r == rootarea[RW_ZERO] || r == rootarea[RW_ONE]) return giveshared(r == rootarea[RW_ZERO]);
    entry(not_.k);
}
