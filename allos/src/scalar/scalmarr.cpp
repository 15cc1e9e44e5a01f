// The array handlers of the monadic scalar functions: negate, magnitude,
// floor, ceiling, round, direction, reciprocal, not, exponential, logarithm,
// pi times and e to the pi times.  Each chooses the result type from the
// argument's type, its extremes where they decide it, and the float
// representation, then runs one element loop through monres, which reuses an
// unshared argument whenever the type does not change.
#include <cmath>
#include <cstring>
#include <numbers>

#include "exec/aplio.h"
#include "kernels/elems.h"
#include "memory/eltype.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "numeric/decelem.h"
#include "numeric/fpround.h"
#include "scalar/dispatch.h"
#include "scalar/monops.h"
#include "scalar/scalm.h"
#include "scalar/ssread.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/match.h"

namespace {

using kern::Elem;
using monops::Rounding;
using ss::isdec;
using ss::isint;

constexpr int MSG_DIVZERO = 1;

[[noreturn]] void domain(int line, int msg = 0, const char* src = "scalm") {
    aplerror(ERR_DOMAIN, msg, 0, src, line);
}

W* arg() { return P(reg(REG_RIGHT).pocket); }
W* res() { return P(reg(REG_RESULT).pocket); }

// Element i as a float64, a decimal128 or a complex number, by element type.
// A decimal beyond the float64 range is no float64.
double dectodbl(BID_UINT128 d) {
    double x = bid128_to_binary64(d, BID_ROUNDING_TO_NEAREST, decstatus());
    if (std::isinf(x)) domain(61);
    return x;
}
BID_UINT128 decat(const void* p, UW i) { return static_cast<const BID_UINT128*>(p)[i]; }
Cmpx cxat(const void* p, UW i) { return static_cast<const Cmpx*>(p)[i]; }
// |z| without intermediate overflow; an infinite one is no result.
double cxmag(const void* p, UW i) {
    double m = std::hypot(cxat(p, i).re, cxat(p, i).im);
    if (std::isinf(m)) aplerror(ERR_DOMAIN, 0, 0, "z", 246);
    return m;
}

template <uint32_t T>
double dblof(const void* p, UW i) {
    if constexpr (isdec(T)) return dectodbl(decat(p, i));
    else return double(Elem<T>::at(p, i));
}
template <uint32_t T>
BID_UINT128 decof(const void* p, UW i) {
    if constexpr (isdec(T)) return decat(p, i);
    else if constexpr (T == ET_FLOAT) return dbltodec(Elem<T>::at(p, i));
    else return bid128_from_int32(Elem<T>::at(p, i));
}

// Write f(i) for every element: the loop of most handlers.  Element i is read
// before it is written, so the result may be the argument itself.
template <uint32_t Z, class F>
int each(void* z, UW n, F f) {
    auto* d = static_cast<eltype<Z>*>(z);
    for (UW i = 0; i < n; i++) d[i] = f(i);
    return 1;
}

// Pack one bit per element, the first in the high bit; spare bits 0.
template <class F>
int packbits(void* z, UW n, F bit) {
    uint8_t* d = static_cast<uint8_t*>(z);
    for (UW k = 0; k < (n + 7) / 8; k++) {
        unsigned byte = 0;
        for (UW i = 8 * k; i < 8 * k + 8 && i < n; i++) byte |= unsigned(bit(i)) << (7 - (i & 7));
        d[k] = uint8_t(byte);
    }
    return 1;
}

// Two constants by bit: element i is v[bit i].
template <uint32_t Z>
int twoconsts(void* z, const void* x, UW n, const eltype<Z> (&v)[2]) {
    return each<Z>(z, n, [&](UW i) { return v[Elem<ET_BOOL>::at(x, i)]; });
}

// Every element type's loop is the instance for its class: the decimal types
// share one (type 12 is read as type 14).
template <template <uint32_t> class K>
MonLoop byclass(uint32_t t) {
    switch (t) {
    case ET_BOOL: return K<ET_BOOL>::run;
    case ET_INT8: return K<ET_INT8>::run;
    case ET_INT16: return K<ET_INT16>::run;
    case ET_INT32: return K<ET_INT32>::run;
    case ET_FLOAT: return K<ET_FLOAT>::run;
    case ET_CMPX: return K<ET_CMPX>::run;
    default: return K<ET_DECF_BID>::run;
    }
}

constexpr uint32_t wider(uint32_t t) { return t == ET_INT32 ? ET_FLOAT : t + 1; }
constexpr int32_t lowest(uint32_t t) {
    return t == ET_INT8 ? -128 : t == ET_INT16 ? -32768 : INT32_MIN;
}

void clearstatus() {
    fpcheck();
    decflagsread();
}
// DOMAIN ERROR for a fault left by the loop: the processor's flags for a
// binary or complex result, the decimal flags for a decimal one.
void statuscheck(uint32_t z) {
    if (z == ET_DECF_BID) {
        if (decflagsread() & DEC_FAULTS) domain(49, 0, "nans");
    } else if (fpcheck() & FP_FAULTS) {
        domain(11, 0, "nans");
    }
}

// ---- negate and magnitude -------------------------------------------------------------------

// 0 − x through the subtraction kernel with a scalar left operand, into the
// argument's type or (Widen) the next wider one.
template <uint32_t T, bool Widen>
int subfromzero(void* z, const void* x, UW n) {
    static const int8_t zero = 0;
    auto k = reinterpret_cast<ArithKernel>(blockb(slot_arith_sa(1, ET_INT8, T, Widen)));
    k(z, &zero, x, n);
    return 1;
}

template <bool Mag, uint32_t Z>
struct NegMag {
    template <uint32_t T>
    struct K {
        static int run(void* z, const void* x, UW n) {
            if constexpr (T == ET_BOOL) {
                if constexpr (Z == ET_INT8 && !Mag)
                    return each<Z>(z, n, [x](UW i) { return int8_t(-Elem<ET_BOOL>::at(x, i)); });
                else return 0;
            } else if constexpr (T == ET_CMPX) {
                if constexpr (!Mag && Z == ET_CMPX) return subfromzero<ET_FLOAT, false>(z, x, 2 * n);   // both parts
                else if constexpr (Mag && Z == ET_FLOAT) return each<Z>(z, n, [x](UW i) { return cxmag(x, i); });
                else if constexpr (Mag && Z == ET_DECF_BID)
                    return each<Z>(z, n, [x](UW i) { return dbltodec(cxmag(x, i)); });
                else return 0;
            } else if constexpr (Z == ET_DECF_BID) {
                return each<Z>(z, n, [x](UW i) {
                    BID_UINT128 d = decof<T>(x, i);
                    return Mag ? bid128_abs(d) : bid128_negate(d);
                });
            } else if constexpr (isdec(T)) {
                if constexpr (Z == ET_FLOAT)
                    return each<Z>(z, n, [x](UW i) {
                        double v = dectodbl(decat(x, i));
                        return Mag ? std::fabs(v) : -v;
                    });
                else return 0;
            } else if constexpr (Z == ET_CMPX) {
                return 0;
            } else if constexpr (!Mag) {
                return subfromzero<T, Z != T>(z, x, n);
            } else if constexpr (T == ET_FLOAT) {
                if constexpr (Z == ET_FLOAT) return each<Z>(z, n, [x](UW i) { return std::fabs(Elem<T>::at(x, i)); });
                else return 0;
            } else {
                return each<Z>(z, n, [x](UW i) {
                    int64_t v = Elem<T>::at(x, i);
                    return eltype<Z>(v < 0 ? -v : v);
                });
            }
        }
    };
};

template <bool Mag>
MonLoop negmagloop(uint32_t z, uint32_t t) {
    switch (z) {
    case ET_INT8: return byclass<NegMag<Mag, ET_INT8>::template K>(t);
    case ET_INT16: return byclass<NegMag<Mag, ET_INT16>::template K>(t);
    case ET_INT32: return byclass<NegMag<Mag, ET_INT32>::template K>(t);
    case ET_FLOAT: return byclass<NegMag<Mag, ET_FLOAT>::template K>(t);
    case ET_CMPX: return byclass<NegMag<Mag, ET_CMPX>::template K>(t);
    default: return byclass<NegMag<Mag, ET_DECF_BID>::template K>(t);
    }
}

}  // namespace

void negmag(UW n, bool dec, int which) {
    bool mag = which == 1;
    W* a = arg();
    uint32_t t = ptype(a);
    if (t == ET_BOOL) {
        if (mag) return moveright();
        monres(ET_INT8, t, n, false, negmagloop<false>(ET_INT8, t));
        return;
    }
    uint32_t z = isdec(t) ? ET_DECF_BID : t;
    bool narrowest = false;
    if (isint(t)) {
        // One minimum scan decides the widening: no loop stops for overflow.
        narrowest = intmin(t, n, pdata(a)) == lowest(t);
        if (narrowest) z = wider(t);
    } else if (t == ET_CMPX) {
        if (mag) z = ET_FLOAT;
        else narrowest = kindword(a) & KW_NARROWEST;
    }
    if (dec && z == ET_FLOAT) z = ET_DECF_BID;
    else if (!dec && z == ET_DECF_BID) z = ET_FLOAT;
    monres(z, t, n, narrowest, mag ? negmagloop<true>(z, t) : negmagloop<false>(z, t));
}

namespace {

// ---- floor, ceiling and round ---------------------------------------------------------------

// The tolerances the rounding loops read: ⎕CT, or ⎕DCT as a float64 in
// decimal mode; the decimal loops read ⎕DCT (⎕CT as a decimal in binary mode).
double tolcell;
BID_UINT128 dectolcell;

template <int Dir, uint32_t Z>
struct Floor {
    template <uint32_t T>
    struct K {
        static int run(void* z, const void* x, UW n) {
            using R = Rounding<Dir>;
            if constexpr (T == ET_CMPX) {
                if constexpr (Z == ET_CMPX) return each<Z>(z, n, [x](UW i) { return R::cx(cxat(x, i), tolcell); });
                else return 0;
            } else if constexpr (isdec(T)) {
                if constexpr (Z == ET_DECF_BID)
                    return each<Z>(z, n, [x](UW i) { return R::dec(decat(x, i), dectolcell); });
                else if constexpr (Z == ET_FLOAT)
                    return each<Z>(z, n, [x](UW i) { return dectodbl(R::dec(decat(x, i), dectolcell)); });
                else return 0;
            } else if constexpr (T == ET_FLOAT) {
                if constexpr (Z == ET_DECF_BID)
                    return each<Z>(z, n, [x](UW i) { return dbltodec(R::dbl(Elem<T>::at(x, i), tolcell)); });
                else if constexpr (Z == ET_CMPX) return 0;
                else   // the range estimate guarantees that every value fits
                    return each<Z>(z, n, [x](UW i) { return eltype<Z>(R::dbl(Elem<T>::at(x, i), tolcell)); });
            } else {
                return 0;   // integers never reach a loop
            }
        }
    };
};

template <int Dir>
MonLoop floorloop(uint32_t z, uint32_t t) {
    switch (z) {
    case ET_INT8: return byclass<Floor<Dir, ET_INT8>::template K>(t);
    case ET_INT16: return byclass<Floor<Dir, ET_INT16>::template K>(t);
    case ET_INT32: return byclass<Floor<Dir, ET_INT32>::template K>(t);
    case ET_FLOAT: return byclass<Floor<Dir, ET_FLOAT>::template K>(t);
    case ET_CMPX: return byclass<Floor<Dir, ET_CMPX>::template K>(t);
    default: return byclass<Floor<Dir, ET_DECF_BID>::template K>(t);
    }
}

template <int Dir>
void rounding(UW n, bool dec) {
    uint32_t t = ptype(arg());
    if (isint(t)) return moveright();
    tolcell = curct();
    dectolcell = dec ? curdct() : dbltodec(tolcell);
    uint32_t z = isdec(t) ? ET_DECF_BID : t;
    if (t == ET_FLOAT) {
        // The narrowest integer type that holds the results of both extremes.
        const void* d = pdata(arg());
        double lo = Rounding<Dir>::dbl(dblmin(d, n), tolcell), hi = Rounding<Dir>::dbl(dblmax(d, n), tolcell);
        double m = std::fmax(hi, -lo - 1);
        z = std::isnan(lo) || std::isnan(hi) ? ET_FLOAT
            : m <= 127                       ? ET_INT8
            : m <= 32767                     ? ET_INT16
            : m <= 2147483647                ? ET_INT32
                                             : ET_FLOAT;
    }
    if (dec && z == ET_FLOAT) z = ET_DECF_BID;
    else if (!dec && z == ET_DECF_BID) z = ET_FLOAT;
    // An int8 result may still narrow to boolean.
    bool narrowest = t == ET_FLOAT && z != ET_INT8;
    monres(z, t, n, narrowest, floorloop<Dir>(z, t));
}

// ---- direction ------------------------------------------------------------------------------

template <uint32_t T>
struct Direction {
    static int run(void* z, const void* x, UW n) {
        if constexpr (T == ET_CMPX) {
            return each<ET_CMPX>(z, n, [x](UW i) { return cmpxdir(cxat(x, i)); });
        } else if constexpr (isdec(T)) {
            return each<ET_INT8>(z, n, [x](UW i) {
                BID_UINT128 d = decat(x, i);
                return int8_t(bid128_isZero(d) ? 0 : bid128_isSigned(d) ? -1 : 1);
            });
        } else {
            // A NaN is neither above nor below 0.
            return each<ET_INT8>(z, n, [x](UW i) {
                auto v = Elem<T>::at(x, i);
                return int8_t((v > 0) - (v < 0));
            });
        }
    }
};

}  // namespace

void floorarr(UW n, bool dec, int which) {
    if (which == 0) rounding<-1>(n, dec);
    else if (which == 1) rounding<1>(n, dec);
    else rounding<0>(n, dec);
}

void directionarr(UW n) {
    W* a = arg();
    uint32_t t = ptype(a);
    if (t == ET_BOOL) return moveright();
    uint32_t z = ET_INT8;
    bool narrowest = false;
    if (isint(t)) {
        int32_t m = intmin(t, n, pdata(a));
        if (m > 0) return boolfn1(3, n);   // all ones, no element loop
        narrowest = m < 0;
    } else if (t == ET_CMPX) {
        z = ET_CMPX;
        narrowest = kindword(a) & KW_NARROWEST;
    }
    monres(z, t, n, narrowest, byclass<Direction>(t));
}

namespace {

// ---- reciprocal -----------------------------------------------------------------------------

// DOMAIN ERROR "Divide by zero" when a boolean argument holds a 0 (lines 324
// and 326 tell a whole word from the last partial one).
void allones(UW n, int msg) {
    const uint8_t* d = static_cast<const uint8_t*>(pdata(arg()));
    UW words = n / 64;
    for (UW w = 0; w < words; w++) {
        uint64_t v;
        std::memcpy(&v, d + 8 * w, 8);
        if (~v) domain(324, msg);
    }
    for (UW i = 64 * words; i < n; i++)
        if (!Elem<ET_BOOL>::at(d, i)) domain(326, msg);
}

// The division mode of the run, read once on the interpreter thread.
int recipdiv;

template <uint32_t Z>
struct Reciprocal {
    template <uint32_t T>
    struct K {
        static int run(void* z, const void* x, UW n) {
            if constexpr (T == ET_BOOL || (T == ET_CMPX) != (Z == ET_CMPX)) {
                return 0;   // booleans never reach a loop
            } else if constexpr (T == ET_CMPX) {
                return each<Z>(z, n, [x](UW i) { return cmpxdiv({1, 0}, cxat(x, i), recipdiv); });
            } else if constexpr (Z == ET_DECF_BID) {
                return each<Z>(z, n, [x](UW i) {
                    BID_UINT128 v = decof<T>(x, i);
                    BID_UINT128 q = bid128_div(bid128_from_int32(1), v, BID_ROUNDING_TO_NEAREST, decstatus());
                    if (bid128_isFinite(q)) return q;
                    decflagsread();
                    static const BID_UINT128 tiny = monops::decconst("1E-14");
                    if (!bid128_quiet_less_equal(bid128_abs(v), tiny, decstatus())) domain(350, MSG_DIVZERO);
                    if (!recipdiv) domain(352, MSG_DIVZERO);
                    return bid128_from_int32(0);
                });
            } else if constexpr (isdec(T)) {
                return each<Z>(z, n, [x](UW i) {
                    double v = dectodbl(decat(x, i)), r = 1 / v;
                    if (std::isfinite(r)) return r;
                    if (!(std::fabs(v) <= 1e-14)) domain(335, MSG_DIVZERO);
                    fpcheck();
                    if (!recipdiv) domain(337, MSG_DIVZERO);
                    return 0.0;
                });
            } else {
                static const int8_t one = 1;
                auto k = reinterpret_cast<DivKernel>(blockb(slot_div(SLOT_DIV_SA, ET_INT8, T)));
                k(static_cast<double*>(z), &one, x, n, recipdiv);
                if (!(fpcheck() & FP_FAULTS)) return 1;
                if (!recipdiv) domain(363, MSG_DIVZERO);
                double* d = static_cast<double*>(z);
                for (UW i = 0; i < n; i++)
                    if (!std::isfinite(d[i])) d[i] = 0;
                return 1;
            }
        }
    };
};

}  // namespace

void reciprocalarr(UW n, bool dec, int div) {
    uint32_t t = ptype(arg());
    recipdiv = div;
    bool narrowest = false;
    if (t == ET_CMPX) {
        squeeze_array(arg());
        t = ptype(arg());
        narrowest = t == ET_CMPX;
    }
    if (t == ET_BOOL) {
        if (!recipdiv) allones(n, MSG_DIVZERO);
        return moveright();
    }
    uint32_t z = t == ET_CMPX ? ET_CMPX : dec ? ET_DECF_BID : ET_FLOAT;
    clearstatus();
    monres(z, t, n, narrowest,
           z == ET_CMPX          ? byclass<Reciprocal<ET_CMPX>::K>(t)
           : z == ET_DECF_BID    ? byclass<Reciprocal<ET_DECF_BID>::K>(t)
                                 : byclass<Reciprocal<ET_FLOAT>::K>(t));
    if (z == ET_CMPX && (fpcheck() & FP_FAULTS)) domain(11, 0, "nans");
    squeeze_array(res());   // ÷0.5 is the integer 2
}

namespace {

// ---- not ------------------------------------------------------------------------------------

// A value counts as 0 or 1 within 1E¯14, whatever ⎕CT.
int notof(double v) {
    if (v >= -1e-14 && v <= 1e-14) return 1;
    if (v >= 0.99999999999999 && v <= 1.00000000000001) return 0;
    domain(538);
}

template <uint32_t T>
struct Not {
    static int run(void* z, const void* x, UW n) {
        if constexpr (T == ET_CMPX) {
            return packbits(z, n, [x](UW i) {
                Cmpx c = cxat(x, i);
                double m = 1e-14 * std::fabs(c.re);
                if (!(std::fabs(c.im) <= 1e-14 || std::fabs(c.im) <= m)) domain(544);
                return notof(c.re);
            });
        } else if constexpr (T == ET_FLOAT || isdec(T)) {
            return packbits(z, n, [x](UW i) { return notof(dblof<T>(x, i)); });
        } else {
            return 0;   // booleans and integers take the bit routines
        }
    }
};

}  // namespace

void notarr(UW n) {
    uint32_t t = ptype(arg());
    if (t == ET_BOOL) {
        boolnot();
    } else if (isint(t)) {
        // Converted and complemented in one pass, in place when the argument
        // is unshared; the words the bits no longer need go back to the heap.
        W* a = arg();
        W* z;
        if (pcount(a) <= 1 && !(kindword(a) & KW_MAPPED)) {
            moveright();
            z = a;
        } else {
            uint32_t rank = prank(a);
            z = getarray(ET_BOOL, rank, n);
            a = arg();
            std::memcpy(pshape(z), pshape(a), rank * sizeof(W));
            reg(REG_RESULT).pocket = A(z);
        }
        auto k = reinterpret_cast<NotKernel>(blockb(SLOT_NOT + tix(t)));
        if (!k(static_cast<uint8_t*>(pdata(z)), pdata(a), n)) domain(1031);
        kindword(z) = (kindword(z) & ~0xF00u) | ET_BOOL << 8 | KW_NARROWEST;
        if (z == a) trimarray(z);
    } else {
        monres(ET_BOOL, t, n, true, byclass<Not>(t));
    }
    bool1fix(n);
}

namespace {

// ---- exponential, logarithm, pi times ---------------------------------------------------------

constexpr double EXPMAX = 709.782712893384;

template <uint32_t Z>
struct Exp {
    template <uint32_t T>
    struct K {
        static int run(void* z, const void* x, UW n) {
            if constexpr ((T == ET_CMPX) != (Z == ET_CMPX)) {
                return 0;
            } else if constexpr (T == ET_BOOL && Z == ET_DECF_BID) {
                const BID_UINT128 v[2] = {bid128_from_int32(1), monops::dece()};
                return twoconsts<Z>(z, x, n, v);
            } else if constexpr (T == ET_BOOL) {
                return twoconsts<Z>(z, x, n, {1.0, std::numbers::e});
            } else if constexpr (T == ET_CMPX) {
                return each<Z>(z, n, [x](UW i) { return cmpxexp(cxat(x, i)); });
            } else if constexpr (Z == ET_FLOAT) {
                return each<Z>(z, n, [x](UW i) {
                    double v = dblof<T>(x, i);
                    if (!(v <= EXPMAX)) domain(449);
                    return std::exp(v);
                });
            } else {
                return each<Z>(z, n, [x](UW i) { return decexp(decof<T>(x, i)); });
            }
        }
    };
};

template <uint32_t Z>
MonLoop exploop(uint32_t t) {
    return byclass<Exp<Z>::template K>(t);
}

// The common first step: a complex argument is squeezed; its type after it.
uint32_t squeezedtype(uint32_t t) {
    if (t != ET_CMPX) return t;
    squeeze_array(arg());
    return ptype(arg());
}

// The narrowest bit of e^x and πx: a narrowest integer array holds an
// integer other than 0 and 1, which gives no integer when the argument's type
// is at most widest (e^x of an int16 can vanish to 0).
bool nonintegral(uint32_t t, UW n, uint32_t widest) {
    return t >= ET_INT8 && t <= widest && n != 1 && (kindword(arg()) & KW_NARROWEST);
}

}  // namespace

void exparr(UW n, bool dec) {
    uint32_t t = squeezedtype(ptype(arg()));
    uint32_t z = t == ET_CMPX ? ET_CMPX : dec ? ET_DECF_BID : ET_FLOAT;
    clearstatus();
    monres(z, t, n, nonintegral(t, n, ET_INT8),
           z == ET_CMPX ? exploop<ET_CMPX>(t) : z == ET_FLOAT ? exploop<ET_FLOAT>(t) : exploop<ET_DECF_BID>(t));
    // Real binary results check their bound element by element.
    if (z != ET_FLOAT) statuscheck(z);
}

namespace {

template <uint32_t Z>
struct Ln {
    template <uint32_t T>
    struct K {
        static int run(void* z, const void* x, UW n) {
            if constexpr (T == ET_CMPX) {
                if constexpr (Z == ET_CMPX) return each<Z>(z, n, [x](UW i) { return cmpxlog(cxat(x, i)); });
                else return 0;
            } else if constexpr (T == ET_BOOL) {
                return 0;   // booleans take the check alone
            } else if constexpr (Z == ET_CMPX) {
                return each<Z>(z, n, [x](UW i) { return cmpxlog({dblof<T>(x, i), 0}); });
            } else if constexpr (Z == ET_FLOAT) {
                return each<Z>(z, n, [x](UW i) { return std::log(dblof<T>(x, i)); });
            } else {
                return each<Z>(z, n, [x](UW i) { return declog(decof<T>(x, i)); });
            }
        }
    };
};

// A complex logarithm is needed for a negative element (a decimal −0 or 0 too).
bool lncomplex(uint32_t t, UW n) {
    const void* d = pdata(arg());
    if (t == ET_CMPX) return true;
    if (isint(t)) {
        int32_t m = intmin(t, n, d);
        if (m == 0) domain(887);
        return m < 0;
    }
    if (t == ET_FLOAT) {
        double m = dblmin(d, n);
        if (m == 0) domain(893);
        return m < 0;
    }
    for (UW i = 0; i < n; i++) {
        BID_UINT128 v = decat(d, i);
        if (bid128_isSigned(v) || bid128_isZero(v)) return true;
    }
    return false;
}

}  // namespace

void lnarr(UW n, bool dec) {
    uint32_t t = squeezedtype(ptype(arg()));
    if (t == ET_BOOL) {
        allones(n, 0);
        return zerosof(n);
    }
    uint32_t z = ET_FLOAT;
    if (lncomplex(t, n)) {
        if (complexv12) domain(920);
        z = ET_CMPX;
    } else if (dec) {
        z = ET_DECF_BID;
    }
    clearstatus();
    monres(z, t, n, false,
           z == ET_CMPX ? byclass<Ln<ET_CMPX>::K>(t)
                        : z == ET_FLOAT ? byclass<Ln<ET_FLOAT>::K>(t) : byclass<Ln<ET_DECF_BID>::K>(t));
    if (z == ET_CMPX) statuscheck(z);
}

namespace {

template <uint32_t Z>
struct PiTimes {
    template <uint32_t T>
    struct K {
        static int run(void* z, const void* x, UW n) {
            static const double pi = std::numbers::pi;
            if constexpr ((T == ET_CMPX) != (Z == ET_CMPX)) {
                return 0;
            } else if constexpr (T == ET_BOOL && Z == ET_DECF_BID) {
                const BID_UINT128 v[2] = {bid128_from_int32(0), monops::decpi()};
                return twoconsts<Z>(z, x, n, v);
            } else if constexpr (T == ET_BOOL) {
                return twoconsts<Z>(z, x, n, {0.0, pi});
            } else if constexpr (Z == ET_DECF_BID) {
                return each<Z>(z, n, [x](UW i) {
                    return bid128_mul(decof<T>(x, i), monops::decpi(), BID_ROUNDING_TO_NEAREST, decstatus());
                });
            } else if constexpr (isdec(T)) {
                return each<Z>(z, n, [x](UW i) { return pi * dectodbl(decat(x, i)); });
            } else {
                // The multiplication kernel with a float64 scalar; complex
                // numbers as their 2n parts.
                constexpr uint32_t A = T == ET_CMPX ? ET_FLOAT : T;
                auto k = reinterpret_cast<ArithKernel>(blockb(slot_arith_sa(2, ET_FLOAT, A, 0)));
                k(z, &pi, x, T == ET_CMPX ? 2 * n : n);
                return 1;
            }
        }
    };
};

}  // namespace

void pitimesarr(UW n, bool dec) {
    uint32_t t = squeezedtype(ptype(arg()));
    uint32_t z = t == ET_CMPX ? ET_CMPX : dec ? ET_DECF_BID : ET_FLOAT;
    clearstatus();
    monres(z, t, n, nonintegral(t, n, ET_INT32),
           z == ET_CMPX       ? byclass<PiTimes<ET_CMPX>::K>(t)
           : z == ET_FLOAT    ? byclass<PiTimes<ET_FLOAT>::K>(t)
                              : byclass<PiTimes<ET_DECF_BID>::K>(t));
    statuscheck(z);
}

namespace {

// e to the power π z: exact at the multiples of i/2 on the imaginary axis.
Cmpx exppi(Cmpx c) {
    static const Cmpx quarter[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    double b2 = 2 * c.im;
    if (c.re == 0 && b2 == std::trunc(b2) && std::fabs(b2) < 9007199254740992.0)
        return quarter[int(std::fmod(std::fmod(b2, 4) + 4, 4))];
    return cmpxexp({std::numbers::pi * c.re, std::numbers::pi * c.im});
}

int exppiloop(void* z, const void* x, UW n) {
    return each<ET_CMPX>(z, n, [x](UW i) { return exppi(cxat(x, i)); });
}

}  // namespace

void exppiarr(UW n, bool dec) {
    uint32_t t = squeezedtype(ptype(arg()));
    if (t == ET_CMPX) {
        fpcheck();
        monres(ET_CMPX, ET_CMPX, n, false, exppiloop);
        if (fpcheck() & FP_FAULTS) {
            const double* d = static_cast<const double*>(pdata(res()));
            for (UW i = 0; i < 2 * n; i++)
                if (!std::isfinite(d[i])) domain(3260, 0, "arith_su");
        }
        squeeze_array(res());
        return;
    }
    pitimesarr(n, dec);
    if (reg(REG_RIGHT).pocket) slotrelease(&reg(REG_RIGHT).pocket);
    RegisterSlot& r = reg(REG_RIGHT);
    r = reg(REG_RESULT);
    r.data = r.cursor = 0;
    reg(REG_RESULT) = {};
    exparr(n, dec);
}

