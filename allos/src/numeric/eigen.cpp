// Eigenvalues and eigenvectors (I-beam 8417), in complex arithmetic: the
// matrix balanced by a row order, reduced to upper Hessenberg form by
// stabilised elementary similarities, brought to triangular form by shifted
// QR steps with plane rotations, and the eigenvectors found by back
// substitution on the triangle and carried back.
#include "numeric/eigen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/fpround.h"
#include "numeric/matalg.h"
#include "numeric/matalg_template.h"
#include "search/hashtab.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

using Z = Cmpx;
using matalg::ZOps;

Z add(Z a, Z b) { return ZOps::add(a, b); }
Z sub(Z a, Z b) { return ZOps::sub(a, b); }
Z mul(Z a, Z b) { return ZOps::mul(a, b); }
Z dvd(Z a, Z b) { return ZOps::div(a, b); }
Z conj(Z a) { return ZOps::conj(a); }
double mag(Z a) { return ZOps::mag(a); }
bool iszero(Z a) { return ZOps::zero(a); }
Z scale(Z a, double k) { return {a.re * k, a.im * k}; }

void poll(int line) {
    if (strongintr_pending && strongintr_enabled) {
        strongintr_pending = false;
        aplerror(ERR_INTERRUPT, 0, 0, "darith", line);
    }
}

// Z = X+.×Y for n × n matrices.
void matmul(Z* z, const Z* x, const Z* y, UW n) {
    for (UW i = 0; i < n; i++)
        for (UW j = 0; j < n; j++) {
            Z s{0, 0};
            for (UW k = 0; k < n; k++) s = add(s, mul(x[i * n + k], y[k * n + j]));
            z[i * n + j] = s;
        }
}

}  // namespace

void zqrgivens(Z* q, Z* a, UW rows, UW cols) {
    for (UW i = 0; i < rows; i++)
        for (UW j = 0; j < rows; j++) q[i * rows + j] = {i == j ? 1.0 : 0.0, 0};
    for (UW j = 0; j < cols && j < rows; j++)
        for (UW i = j + 1; i < rows; i++) {
            Z y = a[i * cols + j];
            if (iszero(y)) continue;
            Z x = a[j * cols + j];
            double r = std::hypot(mag(x), mag(y));
            Z c = scale(x, 1 / r), s = scale(y, 1 / r);
            Z cc = conj(c), sc = conj(s);
            for (UW k = 0; k < cols; k++) {
                Z u = a[j * cols + k], v = a[i * cols + k];
                a[j * cols + k] = add(mul(cc, u), mul(sc, v));
                a[i * cols + k] = sub(mul(c, v), mul(s, u));
            }
            a[i * cols + j] = {0, 0};
            for (UW k = 0; k < rows; k++) {
                Z u = q[k * rows + j], v = q[k * rows + i];
                q[k * rows + j] = add(mul(c, u), mul(s, v));
                q[k * rows + i] = sub(mul(cc, v), mul(sc, u));
            }
        }
}

namespace {

// A row's sort record: its key and index.
struct SortRec {
    double key, index;
};

// Order by row-minus-column magnitude sums, largest first (equal keys in
// row order): a, and e the permutation, so that ⍵ = e·a·e⁻¹; the records
// in rec, t a scratch matrix.  The mean magnitude.
double order(Z* a, Z* e, Z* t, SortRec* rec, UW n) {
    double h = 0;
    for (UW i = 0; i < n; i++) rec[i] = {0, double(i)};
    for (UW i = 0; i < n; i++)
        for (UW j = 0; j < n; j++) {
            double m = mag(a[i * n + j]);
            rec[i].key += m;
            rec[j].key -= m;
            h += m;
        }
    std::sort(rec, rec + n, [](const SortRec& x, const SortRec& y) {
        return x.key > y.key || (x.key == y.key && x.index < y.index);
    });
    std::memcpy(static_cast<void*>(t), a, n * n * sizeof(Z));
    for (UW i = 0; i < n; i++)
        for (UW j = 0; j < n; j++) {
            a[i * n + j] = t[UW(rec[i].index) * n + UW(rec[j].index)];
            e[i * n + j] = {0, 0};
        }
    for (UW i = 0; i < n; i++) e[UW(rec[i].index) * n + i] = {1, 0};
    return h / double(n * n);
}

// Upper Hessenberg form by elementary similarities with row pivoting.
void hessenberg(Z* a, Z* e, UW n) {
    auto big = [](Z z) { return std::max(std::fabs(z.re), std::fabs(z.im)); };
    for (UW k = 1; k < n; k++) {
        poll(1333);
        UW c = k - 1, piv = k;
        for (UW i = k + 1; i < n; i++)
            if (big(a[i * n + c]) > big(a[piv * n + c])) piv = i;
        if (piv != k) {
            for (UW j = c; j < n; j++) std::swap(a[k * n + j], a[piv * n + j]);
            for (UW r = 0; r < n; r++) {
                std::swap(a[r * n + k], a[r * n + piv]);
                std::swap(e[r * n + k], e[r * n + piv]);
            }
        }
        Z p = a[k * n + c];
        if (iszero(p)) continue;
        for (UW l = k + 1; l < n; l++) {
            poll(1364);
            if (iszero(a[l * n + c])) continue;
            Z mu = dvd(a[l * n + c], p);
            a[l * n + c] = mu;
            for (UW j = k; j < n; j++) a[l * n + j] = sub(a[l * n + j], mul(mu, a[k * n + j]));
            for (UW r = 0; r < n; r++) {
                a[r * n + k] = add(a[r * n + k], mul(mu, a[r * n + l]));
                e[r * n + k] = add(e[r * n + k], mul(mu, e[r * n + l]));
            }
        }
    }
    for (UW i = 2; i < n; i++)
        for (UW j = 0; j + 1 < i; j++) a[i * n + j] = {0, 0};
}

Z csqrt(Z z) { return cmpxpow(z, {0.5, 0}); }

// The shift of one QR step (see qrsteps); *add when it is added after the
// step instead of subtracted before it.
Z shift(const Z* a, UW n, UW b, UW s, UW pass, UW stop, double h, bool* after) {
    *after = false;
    if (s % 10 == 9) {
        *after = true;
        double k = ((double(pass % 11) - 5) * 0.5 + (double(s % 7) - 3)) * h * double(s / 10 + 1) * std::ldexp(1.0, -40);
        return {k, 0};
    }
    UW m60 = s % 60;
    if (m60 < 20) {
        if (n - b < 2) return {0, 0};
        UW e = n - 1 - b;
        Z aa = a[(e - 1) * n + e - 1], bb = a[(e - 1) * n + e], cc = a[e * n + e - 1], dd = a[e * n + e];
        Z half = scale(add(aa, dd), 0.5), dif = scale(sub(aa, dd), 0.5);
        Z r = csqrt(add(mul(bb, cc), mul(dif, dif)));
        Z plus = add(half, r), minus = sub(half, r);
        return mag(sub(plus, dd)) < mag(sub(minus, dd)) ? plus : minus;
    }
    if (m60 < 40 && n >= 3 && stop >= 2) {
        auto at = [&](UW i, UW j) { return a[(n - 3 + i) * n + n - 3 + j]; };
        Z m = add(sub(mul(at(0, 0), at(1, 1)), mul(at(0, 1), at(1, 0))), sub(mul(at(1, 1), at(2, 2)), mul(at(1, 2), at(2, 1))));
        Z r = csqrt(sub(scale(mul(m, m), 2.25), scale(mul(m, m), 4)));
        Z x1 = scale(add(scale(m, 1.5), r), 0.5), x2 = scale(sub(scale(m, 1.5), r), 0.5);
        Z last = a[n * n - 1];
        bool first = mag(sub(x1, last)) <= mag(sub(x2, last));
        return (s % 80 < 40) == first ? x1 : x2;
    }
    return {0, 0};
}

// Shifted QR steps on the Hessenberg a until its subdiagonal vanishes: true
// when it did within 20·n passes of six steps.
bool qrsteps(Z* a, Z* e, Z* q, Z* t, UW n, double h) {
    if (n < 2) return true;
    UW b = 0, lastb = 0, s = 0, stop = n - 2;
    for (UW pass = 0; pass < 20 * n; pass++) {
        for (int step = 0; step < 6; step++) {
            poll(1395);
            s = b == lastb && (pass || step) ? s + 1 : 0;
            lastb = b;
            bool after;
            Z sg = shift(a, n, b, s, pass, stop, h, &after);
            if (!after)
                for (UW i = 0; i < n; i++) a[i * n + i] = sub(a[i * n + i], sg);
            zqrgivens(q, a, n, n);
            matmul(t, a, q, n);
            std::memcpy(static_cast<void*>(a), t, n * n * sizeof(Z));
            for (UW i = 0; i < n; i++) a[i * n + i] = add(a[i * n + i], sg);
            matmul(t, e, q, n);
            std::memcpy(static_cast<void*>(e), t, n * n * sizeof(Z));
        }
        b = 0;
        stop = 0;
        for (UW j = n - 1; j-- > 0;) {
            Z& sd = a[(j + 1) * n + j];
            double d = mag(a[(j + 1) * n + j + 1]);
            if ((mag(sd) + d) - d != 0) {
                stop = j;
                break;
            }
            sd = {0, 0};
            b++;
        }
        if (b == n - 1) return true;
    }
    return false;
}

// A part whose imaginary part is negligible beside its real part loses it.
void realish(Z* z) {
    double re[2] = {z->re, 0}, w[2] = {z->re, z->im};
    if (cmpxeq(w, re, 1e-14)) z->im = 0;
}

// The eigenvectors of the triangle t into x, carried back through e.
void vectors(Z* x, const Z* t, const Z* e, Z* w, UW n) {
    for (UW l = 0; l < n; l++) {
        poll(1553);
        for (UW j = 0; j < n; j++) x[j * n + l] = {j == l ? 1.0 : 0.0, 0};
        for (UW i = l; i-- > 0;) {
            Z s{0, 0};
            for (UW j = i + 1; j <= l; j++) s = add(s, mul(t[i * n + j], x[j * n + l]));
            Z d = sub(t[l * n + l], t[i * n + i]);
            if (mag(d) > 1e-14 * mag(t[l * n + l])) {
                x[i * n + l] = dvd(s, d);
            } else if (mag(s) < 1e-14) {
                x[i * n + l] = {1, 0};
            } else {
                for (UW r = 0; r <= l; r++) x[r * n + l] = x[r * n + i];
                break;
            }
        }
    }
    poll(1585);
    matmul(w, e, x, n);
    std::memcpy(static_cast<void*>(x), w, n * n * sizeof(Z));
    for (UW l = 0; l < n; l++) {
        poll(1599);
        UW g = 0;
        double nu = 0;
        for (UW r = 0; r < n; r++) {
            double m = mag(x[r * n + l]);
            if (m > mag(x[g * n + l])) g = r;
            nu = std::hypot(nu, m);
        }
        if (nu == 0) continue;
        Z gv = x[g * n + l];
        Z f = scale(gv, nu / mag(gv));
        for (UW r = 0; r < n; r++) {
            x[r * n + l] = dvd(x[r * n + l], f);
            realish(&x[r * n + l]);
        }
    }
}

}  // namespace

bool zeigen(Z* vec, Z* a, Z* s1, Z* s2, UW n) {
    if (n == 0) return true;
    // s1 holds the transformation, s2 the products; vec the sort records and
    // each step's rotations until the vectors take it.
    static_assert(sizeof(SortRec) == sizeof(Z));
    double h = order(a, s1, s2, reinterpret_cast<SortRec*>(vec), n);
    hessenberg(a, s1, n);
    bool ok = qrsteps(a, s1, vec, s2, n, h);
    vectors(vec, a, s1, s2, n);
    for (UW i = 0; i < n; i++) {
        a[i] = a[i * n + i];
        realish(&a[i]);
    }
    return ok;
}

void ibeam8417(int32_t) {
    fpcheck();
    UW rows, cols;
    W* w = matrixview(reg(REG_RIGHT).pocket, &rows, &cols, 1640, 1644);
    uint32_t r = prank(w);
    if (r == 2 && rows != cols) aplerror(ERR_DOMAIN, 0, 0, "darith", 1646);
    UW n = r == 2 ? rows : 1;
    if (r == 1 && rows > 1) aplerror(ERR_DOMAIN, 0, 0, "darith", 1649);
    bool empty = r == 1 && pshape(w)[0] == 0;
    if (!empty) retype(&reg(REG_RIGHT).pocket, ET_CMPX);
    UW nn = empty ? 0 : mulchk(n, n);
    // The items are made first and the result last, so that no allocation
    // meets a nested array with items still unset.
    ProtectedLocal part[2];
    protpushn(part, 2);
    ProtectedLocal &vals = part[1], &vecs = part[0];
    vals.pocket = A(getarray(ET_CMPX, 1, nn));
    std::memcpy(pdata(P(vals.pocket)), pdata(P(reg(REG_RIGHT).pocket)), nn * sizeof(Z));
    vecs.pocket = A(getmatrix(ET_CMPX, empty ? 0 : n, empty ? 0 : n));
    bool ok = true;
    if (!empty) {
        slotrelease(&reg(REG_WORK).pocket);
        reg(REG_WORK).pocket = A(getarray(ET_CMPX, 1, mulchk(nn, 2)));
        Z* sc = static_cast<Z*>(pdata(P(reg(REG_WORK).pocket)));
        ok = zeigen(static_cast<Z*>(pdata(P(vecs.pocket))), static_cast<Z*>(pdata(P(vals.pocket))), sc, sc + nn, n);
        slotrelease(&reg(REG_WORK).pocket);
        truncarray(P(vals.pocket), n);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    W* z = getarray(ET_NESTED, 1, empty ? 2 : 3);
    W* items = static_cast<W*>(pdata(z));
    items[0] = vals.pocket;
    items[1] = vecs.pocket;
    vals.pocket = vecs.pocket = 0;
    if (!empty) items[2] = si_ref(rootarea[ok ? RW_ONE : RW_ZERO]);
    prot_cutback(&part[1]);
    reg(REG_RESULT).pocket = A(z);
    if (fpcheck()) aplerror(ERR_DOMAIN, 0, 0, "nans", 11);
}
