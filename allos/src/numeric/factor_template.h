// The factorial, gamma and binomial algorithm, written once over a number
// type.  A type supplies (as static members of its Ops):
//   T from(double), add, sub, mul, div(T, double), neg, zero/one tests;
//   bool integral(T), lt(T, T) and re(T) on the real part, abspart tests;
//   a signed type's negative(T), which holds for values beyond float64 too;
//   exp(T), lnabs(T, int* sign), the exact factorial table, the series
//   coefficients and the status check of its arithmetic.
// Instances live in factor.cpp only.
#pragma once

#include <cmath>
#include <cstdint>

#include "state/aplerror.h"

namespace factor {

[[noreturn]] inline void domain(int line) { aplerror(ERR_DOMAIN, 0, 0, "factor_template", line); }

// A logarithm with its sign (the complex instance keeps the phase in the
// imaginary part and its sign stays 1).
template <class T>
struct SignedLog {
    int32_t sign;
    T val;
};

constexpr int SMALLK = 150;

template <class O>
struct Algo {
    using T = typename O::T;

    static bool negint(T x) { return O::integral(x) && O::re(x) < 0; }

    static T gamma1(T x) {
        if (negint(x)) domain(277);
        T w = O::sub(x, O::from(1));
        T s = O::from(0);
        for (int k = O::NEARONE - 1; k >= 0; k--) s = O::add(O::mul(s, w), O::nearone(k));
        T e = O::add(O::sub(O::mul(O::mul(w, w), s), O::lnx(x)), O::mul(O::oneminusgamma(), w));
        return O::exp(e);
    }

    static T gammarec(T x) {
        int32_t m0 = O::rint32(x);
        if (O::integral(x) && O::re(x) == double(m0)) {
            T p = O::from(1);
            for (int32_t i = 2; i < m0; i++) p = O::mul(p, O::from(i));
            return p;
        }
        int32_t m = m0 - 1;
        T g = gamma1(O::sub(x, O::from(m)));
        if (m == 0) return g;
        if (m > 0) {
            T p = O::sub(x, O::from(1));
            for (int32_t i = 2; i <= m; i++) p = O::mul(O::sub(x, O::from(i)), p);
            return O::mul(p, g);
        }
        T q = x;
        for (int32_t i = 1; i < -m; i++) q = O::mul(O::add(x, O::from(i)), q);
        return O::divt(g, q);
    }

    static T gamma(T x) {
        if (O::integral(x) && O::re(x) < 1) domain(313);
        if (O::beyondgamma(x)) domain(314);
        return O::gammamul(x);
    }

    static T fact(T x) {
        if (O::beyondfact(x)) domain(348);
        if (O::integral(x)) {
            if (O::re(x) < 0) domain(350);
            if (O::re(x) < O::TABLEN) return O::table(int(O::re(x)));
        }
        T r = gamma(O::add(x, O::from(1)));
        if (O::status()) domain(362);
        if (!O::finite(r)) domain(364);
        return r;
    }

    static T stirlog(T x) {
        T l = O::lnx(x);
        T r = O::recip(x);
        T s = O::from(0);
        for (int i = O::STIRLING - 1; i >= 0; i--) s = O::add(O::mul(s, r), O::stirling(i));
        T half = O::mul(O::add(O::ln2pi(), l), O::from(0.5));
        return O::add(O::add(half, O::mul(O::sub(l, O::from(1)), x)), O::lnx(s));
    }

    static SignedLog<T> lfact(T x) {
        if (!O::beyondfact(x)) {
            T f = fact(x);
            int32_t sign = 1;
            if constexpr (O::SIGNED) sign = O::negative(f) ? -1 : 1;
            return {sign, O::lnx(f)};
        }
        if (O::re(x) < 0) {
            double fl = O::floorre(x);
            double d = -150 - fl;
            T e = O::add(x, O::from(std::fmod(d, 2) != 0 ? d + 1 : d));
            T one = O::from(-1);
            T v = O::sub(O::lnx(fact(e)), O::sub(stirlog(O::sub(one, x)), stirlog(O::sub(one, e))));
            return {!O::SIGNED || std::fmod(fl, 2) != 0 ? 1 : -1, v};
        }
        return {1, stirlog(x)};
    }

    static T binomk(int k, T x) {
        if (k == 0) return O::from(1);
        if (k == 1) return x;
        bool odd = O::odd(x);
        T m = odd ? O::mul(O::sub(x, O::from(1)), O::from(0.5)) : O::mul(x, O::from(0.5));
        T t[SMALLK];
        t[0] = O::from(1);
        t[1] = m;
        for (int i = 2; i <= k; i++) t[i] = O::divr(O::mul(O::sub(m, O::from(i - 1)), t[i - 1]), i);
        if (!odd) {
            T s = t[k];
            for (int i = 1; i < k - i; i++) s = O::add(O::mul(t[i], t[k - i]), s);
            s = O::add(s, s);
            if (k % 2 == 0) s = O::add(O::mul(t[k / 2], t[k / 2]), s);
            return s;
        }
        T m1 = O::add(m, O::from(1));
        T s = O::add(O::add(t[k], t[k - 1]), O::add(O::mul(m1, t[k - 1]), t[k]));
        int i = 1, j = k - 2;
        for (; i < j; i++, j = k - 1 - i)
            s = O::add(O::add(O::mul(O::add(t[j], t[j + 1]), t[i]), s), O::mul(O::add(t[i], t[i + 1]), t[j]));
        if (i == j) s = O::add(O::mul(O::add(t[i], t[i + 1]), t[j]), s);
        return s;
    }

    static T binom(T a, T b) {
        T h = O::sub(b, a);
        bool ia = O::integral(a), ib = O::integral(b), ih = O::integral(h);
        if (ih && (O::re(h) < O::re(a) || !ia)) {
            T s = a;
            a = h;
            h = s;
            ia = true;
            ih = O::integral(h);
        }
        bool negate = false;
        int sel = 4 * (ia && O::re(a) < 0) + 2 * (ib && O::re(b) < 0) + (ih && O::re(h) < 0);
        if (sel == 4 || sel == 7) return O::from(0);
        if (sel == 2) domain(463);
        if (sel == 6) {
            negate = O::odd(h);
            T one = O::from(-1);
            T na = h, nb = O::sub(one, a), nh = O::sub(one, b);
            a = na;
            b = nb;
            h = nh;
            ia = true;
        }
        T r;
        if (ia && O::re(a) >= 0 && O::re(a) < SMALLK) {
            r = binomk(int(O::re(a)), b);
        } else {
            SignedLog<T> la = lfact(a), lb = lfact(b), lh = lfact(h);
            r = O::exp(O::sub(O::sub(lb.val, la.val), lh.val));
            if (la.sign * lb.sign * lh.sign < 0) r = O::neg(r);
            if (O::status()) domain(490);
            if (!O::finite(r)) domain(493);
        }
        return negate ? O::neg(r) : r;
    }
};

}  // namespace factor
