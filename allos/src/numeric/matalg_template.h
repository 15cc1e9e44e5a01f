// The square solver of matrix divide and inverse, written once over the
// number type: float64 (d), complex (z) and decimal128 (dec).  A system
// [A | B] of n rows and L = n+p columns, stored row after row, is solved in
// place for X with A+.×X = B; X ends in the first n×p elements.  False for a
// singular or ill-conditioned A.  Nothing is allocated.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "memory/memory.h"
#include "numeric/bid.h"
#include "numeric/z.h"
#include "state/aplerror.h"

namespace matalg {

// Numbers of one instance: T the element, R its magnitude and the scales.
struct DOps {
    using T = double;
    using R = double;
    static R mag(T x) { return std::fabs(x); }
    static bool zero(T x) { return x == 0; }
    static T sub(T a, T b) { return a - b; }
    static T mul(T a, T b) { return a * b; }
    static T div(T a, T b) { return a / b; }
    static T conj(T a) { return a; }
    static T add(T a, T b) { return a + b; }
    static T fromint(int v) { return v; }
    static R rsqrt(R x) { return std::sqrt(x); }
    static R rdiv(R a, R b) { return a / b; }
    static R rmul(R a, R b) { return a * b; }
    static R radd(R a, R b) { return a + b; }
    static R rsub(R a, R b) { return a - b; }
    static T lift(R a) { return a; }
    static bool rless(R a, R b) { return a < b; }
    static R rint(int v) { return v; }
    static R largest() { return 1.7976931348623157e308; }
    static R smallscale() { return 5.562684646268003e-309; }
    static R eps() { return 2.220446049250313e-14; }
    static R ratiotol() { return 1e-14; }
};

struct ZOps : DOps {
    using T = Cmpx;
    static R mag(T x) {
        R m = std::hypot(x.re, x.im);
        if (std::isinf(m)) aplerror(ERR_DOMAIN, 0, 0, "z", 246);
        return m;
    }
    static bool zero(T x) { return x.re == 0 && x.im == 0; }
    static T sub(T a, T b) { return {a.re - b.re, a.im - b.im}; }
    static T add(T a, T b) { return {a.re + b.re, a.im + b.im}; }
    static T mul(T a, T b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
    static T div(T a, T b) { return cmpxdiv(a, b, 1); }
    static T conj(T a) { return {a.re, -a.im}; }
    static T fromint(int v) { return {double(v), 0}; }
    static T lift(R a) { return {a, 0}; }
};

struct DecOps {
    using T = BID_UINT128;
    using R = BID_UINT128;
    static constexpr int RN = BID_ROUNDING_TO_NEAREST;
    static R mag(T x) { return bid128_abs(x); }
    static bool zero(T x) { return bid128_isZero(x); }
    static T sub(T a, T b) { return bid128_sub(a, b, RN, decstatus()); }
    static T add(T a, T b) { return bid128_add(a, b, RN, decstatus()); }
    static T mul(T a, T b) { return bid128_mul(a, b, RN, decstatus()); }
    static T div(T a, T b) { return bid128_div(a, b, RN, decstatus()); }
    static T conj(T a) { return a; }
    static T fromint(int v) { return bid128_from_int32(v); }
    static R rsqrt(R x) { return bid128_sqrt(x, RN, decstatus()); }
    static R rdiv(R a, R b) { return div(a, b); }
    static R rmul(R a, R b) { return mul(a, b); }
    static R radd(R a, R b) { return add(a, b); }
    static R rsub(R a, R b) { return sub(a, b); }
    static T lift(R a) { return a; }
    static bool rless(R a, R b) { return bid128_quiet_less(a, b, decstatus()); }
    static R rint(int v) { return fromint(v); }
    static R text(const char* s) { return bid128_from_string(const_cast<char*>(s), RN, decstatus()); }
    static R largest() {
        static const R m = text("9999999999999999999999999999999999E6111");
        return m;
    }
    static R smallscale() {
        static const R s = rdiv(rint(1), largest());
        return s;
    }
    static R eps() {
        static const R e = text("1E-31");
        return e;
    }
    static R ratiotol() {
        static const R t = text("1E-14");
        return t;
    }
};

// An interrupt waiting while interrupts are enabled ends the solve.
inline void poll(int line) {
    if (strongintr_pending && strongintr_enabled) {
        strongintr_pending = false;
        aplerror(ERR_INTERRUPT, 0, 0, "matalg_template", line);
    }
}

template <class O>
typename O::R rmax(typename O::R a, typename O::R b) {
    return O::rless(a, b) ? b : a;
}

// The B part, rows of p from column n, moved to the front.
template <class O>
void bfront(typename O::T* a, UW n, UW L) {
    UW p = L - n;
    for (UW i = 0; i < n; i++)
        for (UW c = 0; c < p; c++) a[i * p + c] = a[i * L + n + c];
}

// The fast path for a lower-triangular A.  Every diagonal element is
// tested before any row is divided, so that a refusal leaves the system as
// it came for the general path.
template <class O>
bool trisolve(typename O::T* a, UW n, UW L) {
    using R = typename O::R;
    if (n == 0) return true;
    for (UW i = 0; i < n; i++)
        for (UW j = i + 1; j < n; j++)
            if (!O::zero(a[i * L + j])) return false;
    R lo = O::mag(a[0]), hi = lo;
    for (UW i = 0; i < n; i++) {
        poll(55);
        const typename O::T& d = a[i * L + i];
        if (O::zero(d)) return false;
        R m = O::mag(d);
        if (O::rless(m, lo)) lo = m;
        if (O::rless(hi, m)) hi = m;
    }
    if (O::rless(lo, O::rmul(O::eps(), hi))) return false;
    for (UW i = 0; i < n; i++) {
        typename O::T* row = a + i * L;
        typename O::T d = row[i];
        for (UW j = 0; j < i; j++) row[j] = O::div(row[j], d);
        for (UW j = n; j < L; j++) row[j] = O::div(row[j], d);
    }
    for (UW i = 0; i + 1 < n; i++) {
        poll(89);
        for (UW c = n; c < L; c++) {
            typename O::T v = a[i * L + c];
            if (O::zero(v)) continue;
            for (UW r = i + 1; r < n; r++) a[r * L + c] = O::sub(a[r * L + c], O::mul(v, a[r * L + i]));
        }
    }
    bfront<O>(a, n, L);
    return true;
}

// Gaussian elimination with scaled partial pivoting; scale holds n values of
// R whose contents on entry do not matter.
template <class O>
bool gausssolve(typename O::T* a, UW n, UW L, typename O::R* scale) {
    using T = typename O::T;
    using R = typename O::R;
    if (trisolve<O>(a, n, L)) return true;
    const R zero = O::rint(0), one = O::rint(1);
    R G = zero;
    for (UW i = 0; i < n; i++)
        for (UW j = 0; j < n; j++) G = rmax<O>(G, O::mag(a[i * L + j]));
    bool sqrtscale = !O::rless(G, O::rdiv(O::rsqrt(O::largest()), O::rint(int(n))));
    for (UW i = 0; i < n; i++) {
        poll(173);
        const T* row = a + i * L;
        R s = zero;
        if (!sqrtscale) {
            for (UW j = 0; j < n; j++) {
                R m = O::mag(row[j]);
                s = O::radd(s, O::rmul(m, m));
            }
            scale[i] = rmax<O>(O::rsqrt(s), O::smallscale());
        } else {
            R mi = zero;
            for (UW j = 0; j < n; j++) mi = rmax<O>(mi, O::mag(row[j]));
            if (!O::rless(zero, mi)) {
                scale[i] = O::rsqrt(O::smallscale());
                continue;
            }
            for (UW j = 0; j < n; j++) {
                R m = O::rdiv(O::mag(row[j]), mi);
                s = O::radd(s, O::rmul(m, m));
            }
            scale[i] = rmax<O>(O::rmul(O::rsqrt(O::rsqrt(s)), O::rsqrt(mi)), O::rsqrt(O::smallscale()));
        }
    }
    auto ratio = [&](UW k, UW j) {
        R r = O::rdiv(O::mag(a[k * L + j]), scale[k]);
        return sqrtscale ? O::rdiv(r, scale[k]) : r;
    };
    R lo = zero, hi = zero;
    for (UW j = 0; j < n; j++) {
        poll(216);
        UW piv = j;
        R f = ratio(j, j);
        for (UW k = j + 1; k < n; k++) {
            R r = ratio(k, j);
            if (O::rless(f, r)) f = r, piv = k;
        }
        R o = zero;
        for (UW k = 0; k < j; k++) o = rmax<O>(o, ratio(k, j));
        if (!O::rless(zero, f)) return false;
        if (O::rless(zero, o) && O::rless(O::rdiv(f, o), O::ratiotol())) return false;
        if (piv != j) {
            for (UW c = j; c < L; c++) std::swap(a[j * L + c], a[piv * L + c]);
            std::swap(scale[j], scale[piv]);
        }
        T* prow = a + j * L;
        T p = prow[j];
        R t = O::mag(p);
        if (j == 0 || O::rless(t, lo)) lo = t;
        if (O::rless(hi, t)) hi = t;
        scale[j] = rmax<O>(O::rdiv(scale[j], sqrtscale ? O::rsqrt(t) : t), one);
        for (UW c = j; c < L; c++) prow[c] = O::div(prow[c], p);
        for (UW m = j + 1; m < n; m++) {
            T* row = a + m * L;
            T x = row[j];
            if (O::zero(x)) continue;
            for (UW c = j + 1; c < L; c++) row[c] = O::sub(row[c], O::mul(x, prow[c]));
        }
    }
    if (O::rless(lo, O::rmul(O::eps(), hi))) return false;
    for (UW f = n; f-- > 0;) {
        poll(328);
        for (UW c = n; c < L; c++) {
            T x = a[f * L + c];
            if (O::zero(x)) continue;
            for (UW r = 0; r < f; r++) a[r * L + c] = O::sub(a[r * L + c], O::mul(x, a[r * L + f]));
        }
    }
    bfront<O>(a, n, L);
    return true;
}

}  // namespace matalg
