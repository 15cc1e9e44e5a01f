// The element operations of the dyadic scalar functions, one struct per
// member (function and operand type), shared by the element loops, the
// whole-array loops and the parallel chunks so that every path computes the
// same values and reports the same errors.
//
// A member M has OT (operand type), RT (result type) and
//   static Ty<RT>::T op(Ty<OT>::T a, Ty<OT>::T b)
// with a the left and b the right element.  Boolean results are 0 or 1.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernels/firsthit.h"
#include "memory/acc.h"
#include "memory/pocket.h"
#include "numeric/bid.h"
#include "numeric/darith.h"
#include "numeric/factor.h"
#include "numeric/fpround.h"
#include "numeric/z.h"
#include "scalar/arith.h"
#include "scalar/resid.h"
#include "state/util.h"

using Cx = Cmpx;
using Dec = BID_UINT128;

// The C++ type of an operand or result type, and its place in a cursor's value.
template <int E> struct Ty;
#define TY(E, TYPE, FIELD)                                            \
    template <> struct Ty<E> {                                        \
        using T = TYPE;                                               \
        static T get(const AccValue& v) { return v.FIELD; }           \
        static void put(AccValue& v, T x) { v.FIELD = x; }            \
    };
TY(ET_BOOL, uint8_t, b[0])
TY(ET_INT8, int8_t, i8)
TY(ET_INT16, int16_t, i16)
TY(ET_INT32, int32_t, i32)
TY(ET_FLOAT, double, d)
TY(ET_WCHAR8, uint8_t, b[0])
TY(ET_WCHAR16, uint16_t, u16)
TY(ET_WCHAR32, uint32_t, u32)
#undef TY
template <> struct Ty<ET_CMPX> {
    using T = Cx;
    static T get(const AccValue& v) { return {v.c[0], v.c[1]}; }
    static void put(AccValue& v, T x) { v.c[0] = x.re, v.c[1] = x.im; }
};
template <> struct Ty<ET_DECF_BID> {
    using T = Dec;
    static T get(const AccValue& v) {
        Dec d;
        std::memcpy(&d, v.dec, sizeof d);
        return d;
    }
    static void put(AccValue& v, T x) { std::memcpy(v.dec, &x, sizeof x); }
};
// The nested operand of the constant members: nothing is read.
template <> struct Ty<ET_NESTED> {
    using T = uint8_t;
    static T get(const AccValue&) { return 0; }
};

// An error of an element operation: a DOMAIN ERROR with its message and place.
[[noreturn]] void elemerror(int32_t msg, const char* src, int line);

inline Dec dectol() {
    Dec t;
    std::memcpy(&t, dectolinuse, sizeof t);
    return t;
}
constexpr int RND = BID_ROUNDING_TO_NEAREST;

// ---- + - x --------------------------------------------------------------------------------
struct OpPlus {
    template <class T>
    static T i(T a, T b) { return a + b; }
    static double d(double a, double b) { return a + b; }
    static Cx c(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
    static Dec dec(Dec a, Dec b) { return bid128_add(a, b, RND, decstatus()); }
};
struct OpMinus {
    template <class T>
    static T i(T a, T b) { return a - b; }
    static double d(double a, double b) { return a - b; }
    static Cx c(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
    static Dec dec(Dec a, Dec b) { return bid128_sub(a, b, RND, decstatus()); }
};
struct OpTimes {
    template <class T>
    static T i(T a, T b) { return a * b; }
    static double d(double a, double b) { return a * b; }
    static Cx c(Cx a, Cx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
    static Dec dec(Dec a, Dec b) { return bid128_mul(a, b, RND, decstatus()); }
};

// Integers of OT into RT: exact when RT is wider, give up when an int32
// result leaves 32 bits; float64, complex and decimal as their type does.
template <int OT, int RT, class Op>
struct Arith {
    static constexpr int ot = OT, rt = RT;
    using A = typename Ty<OT>::T;
    using Z = typename Ty<RT>::T;
    // int32 into int32: the whole-array loop gathers the overflow verdict of
    // a run and gives up once, after it.
    static constexpr bool checked = OT == ET_INT32 && RT == ET_INT32;
    static Z opv(A a, A b, uint32_t& bad) {
        int64_t v = Op::template i<int64_t>(a, b);
        bad |= v != int32_t(v);
        return Z(v);
    }
    static Z op(A a, A b) {
        if constexpr (OT == ET_CMPX) return Op::c(a, b);
        else if constexpr (OT == ET_DECF_BID) return Op::dec(a, b);
        else if constexpr (RT == ET_FLOAT) return Op::d(double(a), double(b));
        else if constexpr (OT == ET_INT32) {
            int64_t v = Op::template i<int64_t>(a, b);
            if (v != int32_t(v)) kernelabort();
            return int32_t(v);
        } else return Z(Op::template i<int32_t>(a, b));   // int8 and int16 results fit 32 bits
    }
};

// ---- booleans -----------------------------------------------------------------------------
// Each boolean member also works on 64 bits at once.
#define BOOLOP(NAME, EXPR)                                                        \
    struct NAME {                                                                 \
        static constexpr int ot = ET_BOOL, rt = ET_BOOL;                          \
        static uint8_t op(uint8_t a, uint8_t b) { return uint8_t((EXPR) & 1); }   \
        static uint64_t word(uint64_t a, uint64_t b) { return EXPR; }             \
    };
BOOLOP(BoolOr, a | b)
BOOLOP(BoolAnd, a & b)
BOOLOP(BoolNor, ~(a | b))
BOOLOP(BoolNand, ~(a & b))
BOOLOP(BoolLt, ~a & b)
BOOLOP(BoolLe, ~a | b)
BOOLOP(BoolEq, ~(a ^ b))
BOOLOP(BoolGe, a | ~b)
BOOLOP(BoolGt, a & ~b)
BOOLOP(BoolNe, a ^ b)
#undef BOOLOP

// ---- / ------------------------------------------------------------------------------------
// int32: exact quotients only; the rest is redone in float64 or decimal.
struct DivI32 {
    static constexpr int ot = ET_INT32, rt = ET_INT32;
    static int32_t op(int32_t a, int32_t b) {
        if (b == 0) {
            if (rundiv) return 0;
            if (a == 0) return 1;
            elemerror(1, "arith_su", 584);
        }
        if (b == -1 && a == INT32_MIN) kernelabort();
        if (a % b) kernelabort();
        return a / b;
    }
};
// float64, fast: the finishing check turns any fault into a redo by DivCareful.
struct DivFast {
    static constexpr int ot = ET_FLOAT, rt = ET_FLOAT;
    static double op(double a, double b) { return a / b; }
};
// float64, careful: a divisor within 1e-14 of zero counts as zero, and so
// does such a dividend over a zero divisor.
struct DivCareful {
    static constexpr int ot = ET_FLOAT, rt = ET_FLOAT;
    static double op(double a, double b) {
        double q = a / b;
        if (std::isfinite(q)) return q;
        if (std::fabs(b) > 1e-14) elemerror(1, "arith_su", 2770);
        fpcheck();
        if (rundiv) return 0;
        if (std::fabs(a) <= 1e-14) return 1;
        elemerror(1, "arith_su", 2778);
    }
};
struct DecDivFast {
    static constexpr int ot = ET_DECF_BID, rt = ET_DECF_BID;
    static Dec op(Dec a, Dec b) { return bid128_div(a, b, RND, decstatus()); }
};
// Decimal, careful: zero divisors under mode 1 give 0, equal operands 1; any
// other quotient that is not finite (a zero divisor, an overflow) is the
// error of the float64 rule, with its message.
struct DecDivCareful {
    static constexpr int ot = ET_DECF_BID, rt = ET_DECF_BID;
    static Dec op(Dec a, Dec b) {
        if (rundiv && bid128_isZero(b)) return bid128_from_int32(0);
        if (!rundiv && bid128_quiet_equal(a, b, decstatus())) return bid128_from_int32(1);
        Dec q = bid128_div(a, b, RND, decstatus());
        if (!bid128_isFinite(q)) elemerror(1, "arith_su", bid128_isZero(b) ? 2778 : 2770);
        return q;
    }
};

// Complex: z's division with the run's division mode.
struct CxDiv {
    static constexpr int ot = ET_CMPX, rt = ET_CMPX;
    static Cx op(Cx a, Cx b) { return cmpxdiv(a, b, rundiv); }
};

// ---- max and min --------------------------------------------------------------------------
template <int OT, bool Max>
struct MaxMin {
    static constexpr int ot = OT, rt = OT;
    using A = typename Ty<OT>::T;
    static A op(A a, A b) {
        if constexpr (OT == ET_DECF_BID)
            return Max ? bid128_maxnum(a, b, decstatus()) : bid128_minnum(a, b, decstatus());
        else return Max ? (a > b ? a : b) : (a < b ? a : b);
    }
};

// ---- residue (b modulo a) -----------------------------------------------------------------
template <int OT>
struct ResInt {
    static constexpr int ot = OT, rt = OT;
    using A = typename Ty<OT>::T;
    static A op(A a, A b) {
        if (a == 0) return b;
        if (a == 1 || a == -1) return 0;
        A r = A(b % a);
        if (r != 0 && ((r < 0) != (a < 0))) r = A(r + a);
        return r;
    }
};
struct ResDbl {
    static constexpr int ot = ET_FLOAT, rt = ET_FLOAT;
    static double op(double a, double b) { return resid_dbl(a, b, tolinuse); }
};
struct ResDec {
    static constexpr int ot = ET_DECF_BID, rt = ET_DECF_BID;
    static Dec op(Dec a, Dec b) { return resid_dec(a, b, dectol()); }
};

struct ResCx {
    static constexpr int ot = ET_CMPX, rt = ET_CMPX;
    static Cx op(Cx a, Cx b) { return cmpxres(a, b, tolinuse); }
};

// A member that is one routine of the two elements, of one type.
template <int T, auto F>
struct Pure {
    static constexpr int ot = T, rt = T;
    static typename Ty<T>::T op(typename Ty<T>::T a, typename Ty<T>::T b) { return F(a, b); }
};

// ---- binomial -----------------------------------------------------------------------------
using BinomDbl = Pure<ET_FLOAT, binom_f>;
using BinomCx = Pure<ET_CMPX, binom_z>;
using BinomDec = Pure<ET_DECF_BID, binom_d>;

// ---- gcd and lcm --------------------------------------------------------------------------
// The binary gcd of |a| and |b|; 2147483648 when both are the most negative int32.
uint64_t gcd32(int64_t a, int64_t b);
double dblgcd(double a, double b);
Dec decgcd(Dec a, Dec b);
struct GcdI32 {
    static constexpr int ot = ET_INT32, rt = ET_INT32;
    static int32_t op(int32_t a, int32_t b) {
        uint64_t g = gcd32(a, b);
        if (g > INT32_MAX) kernelabort();
        return int32_t(g);
    }
};
template <int RT>
struct LcmI32 {
    static constexpr int ot = ET_INT32, rt = RT;
    using Z = typename Ty<RT>::T;
    static Z op(int32_t a, int32_t b) {
        uint64_t g = gcd32(a, b);
        if (g == 0) return 0;
        int64_t q = int64_t(b) / int64_t(g);
        if constexpr (RT == ET_FLOAT) return double(a) * double(q);
        else {
            int64_t v = int64_t(a) * q;
            if (v != int32_t(v)) kernelabort();
            return int32_t(v);
        }
    }
};
struct GcdDbl {
    static constexpr int ot = ET_FLOAT, rt = ET_FLOAT;
    static double op(double a, double b) { return dblgcd(a, b); }
};
struct LcmDbl {
    static constexpr int ot = ET_FLOAT, rt = ET_FLOAT;
    static double op(double a, double b) {
        double g = dblgcd(a, b);
        return g == 0 ? 0 : (b / g) * a;
    }
};
// The parts brought to Gaussian integers over their common denominator.
Cx cxgcd(Cx a, Cx b);
struct GcdCx {
    static constexpr int ot = ET_CMPX, rt = ET_CMPX;
    static Cx op(Cx a, Cx b) { return cxgcd(a, b); }
};
struct LcmCx {
    static constexpr int ot = ET_CMPX, rt = ET_CMPX;
    static Cx op(Cx a, Cx b) { return OpTimes::c(a, cmpxdiv(b, cxgcd(a, b), 1)); }
};
struct GcdDec {
    static constexpr int ot = ET_DECF_BID, rt = ET_DECF_BID;
    static Dec op(Dec a, Dec b) { return decgcd(a, b); }
};
struct LcmDec {
    static constexpr int ot = ET_DECF_BID, rt = ET_DECF_BID;
    static Dec op(Dec a, Dec b) {
        if (bid128_isZero(a)) return bid128_from_int32(0);
        return bid128_mul(a, bid128_div(b, decgcd(a, b), RND, decstatus()), RND, decstatus());
    }
};

// ---- comparisons --------------------------------------------------------------------------
// Relations by index: 0 < 1 <= 2 = 3 >= 4 > 5 !=.
inline bool tolle(double x, double y, double t) { return x <= y || std::fmax(x, -y) * t >= x - y; }
inline bool tollt(double x, double y, double t) { return x < y && !(std::fmax(y, -x) * t >= y - x); }
inline bool toleq(double x, double y, double t) {
    return x == y || std::fabs(x - y) <= t * std::fmax(std::fabs(x), std::fabs(y));
}
template <int Rel, class T>
inline bool relexact(T a, T b) {
    if constexpr (Rel == 0) return a < b;
    else if constexpr (Rel == 1) return a <= b;
    else if constexpr (Rel == 2) return a == b;
    else if constexpr (Rel == 3) return a >= b;
    else if constexpr (Rel == 4) return a > b;
    else return a != b;
}
template <int Rel>
inline bool reldbl(double a, double b) {
    double t = tolinuse;
    if (t == 0) return relexact<Rel>(a, b);
    if constexpr (Rel == 0) return tollt(a, b, t);
    else if constexpr (Rel == 1) return tolle(a, b, t);
    else if constexpr (Rel == 2) return toleq(a, b, t);
    else if constexpr (Rel == 3) return tolle(b, a, t);
    else if constexpr (Rel == 4) return tollt(b, a, t);
    else return !toleq(a, b, t);
}
template <int Rel>
inline bool reldec(Dec a, Dec b) {
    if constexpr (Rel == 2 || Rel == 5) return dec_teq(a, b, dectol()) == (Rel == 2);
    else {
        int c = dec_tcmp(a, b, dectol());
        if constexpr (Rel == 0) return c < 0;
        else if constexpr (Rel == 1) return c <= 0;
        else if constexpr (Rel == 3) return c >= 0;
        else return c > 0;
    }
}
template <int OT, int Rel>
struct Cmp {
    static constexpr int ot = OT, rt = ET_BOOL;
    using A = typename Ty<OT>::T;
    static uint8_t op(A a, A b) {
        if constexpr (OT == ET_FLOAT) return reldbl<Rel>(a, b);
        else if constexpr (OT == ET_DECF_BID) return reldec<Rel>(a, b);
        else if constexpr (OT == ET_CMPX) {
            double x[2] = {a.re, a.im}, y[2] = {b.re, b.im};
            return cmpxeq(x, y, tolinuse) == (Rel == 2);
        } else return relexact<Rel>(a, b);
    }
};
// The zero function and = or != between a character and a number: constant.
template <uint8_t V>
struct Const {
    static constexpr int ot = ET_NESTED, rt = ET_BOOL;
    static uint8_t op(uint8_t, uint8_t) { return V; }
};

// ---- power with an integer exponent -------------------------------------------------------
struct PowInt {
    static constexpr int ot = ET_FLOAT, rt = ET_FLOAT;
    static double op(double a, double b) { return dipower(a, int32_t(b)); }
};
// Complex power; a zero base with a negative real exponent is z's error.
struct CxPow {
    static constexpr int ot = ET_CMPX, rt = ET_CMPX;
    static Cx op(Cx a, Cx b) { return cmpxpow(a, b); }
};
// Complex logarithm of b to the base a: equal operands give 1, b = 1 gives 0,
// else ln b ÷ ln a (base 1 is a division by zero).
struct CxLog {
    static constexpr int ot = ET_CMPX, rt = ET_CMPX;
    static Cx op(Cx a, Cx b) {
        if (a.re == b.re && a.im == b.im) return {1, 0};
        if (b.re == 1 && b.im == 0) return {0, 0};
        return cmpxdiv(cmpxlog(b), cmpxlog(a), 0);
    }
};
// The general float64 power of a non-negative base; a negative base with a
// non-integral exponent is redone in complex (or real-only mode's root).
struct PowDbl {
    static constexpr int ot = ET_FLOAT, rt = ET_FLOAT;
    static double op(double a, double b) {
        if (a >= 0) {
            double v = b == 0.5 ? std::sqrt(a) : std::pow(a, b);
            if (!std::isfinite(v)) elemerror(0, "darith", 140);
            return v;
        }
        if (b != std::floor(b)) return negpower(a, b);
        return std::pow(a, b);
    }
};

// ---- logarithm to a base and the circular functions ---------------------------------------
// A non-positive argument, or a circular result that is not real, is redone
// in complex.
using LogDbl = Pure<ET_FLOAT, dlogbase>;
using CircDbl = Pure<ET_FLOAT, dcircle>;
using CircDec = Pure<ET_DECF_BID, deccircle>;
using PowIntDec = Pure<ET_DECF_BID, decipower>;
using PowDec = Pure<ET_DECF_BID, decpower>;
using LogDec = Pure<ET_DECF_BID, declogbase>;
using CircCx = Pure<ET_CMPX, cmpxcirc>;
