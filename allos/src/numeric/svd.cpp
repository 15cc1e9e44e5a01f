// Singular value decomposition by plane rotations, written once over the
// number type: ⍵ is first reduced to a square triangle by rotations from the
// left (more rows than columns) or the right (more columns), then each 2 × 2
// block of the triangle is made diagonal in turn (a right rotation making its
// columns orthogonal, a left one turning them onto the axes) until every
// off-diagonal pair is negligible.  Every rotation is applied to whole rows
// or columns of W and carried into U or V, so ⍵ = U·W·Vᴴ holds throughout.
#include "numeric/svd.h"

#include <cstring>
#include <type_traits>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "numeric/decelem.h"
#include "numeric/fpround.h"
#include "numeric/matalg.h"
#include "numeric/matalg_template.h"
#include "numeric/numscan.h"
#include "search/hashtab.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

using namespace matalg;

// x ← a·x + b·y, y ← c·x + d·y over count pairs, stride apart.
template <class O>
void pairmix(typename O::T* x, typename O::T* y, UW stride, UW count, typename O::T a, typename O::T b,
             typename O::T c, typename O::T d) {
    for (UW i = 0; i < count; i++) {
        typename O::T p = x[i * stride], q = y[i * stride];
        x[i * stride] = O::add(O::mul(a, p), O::mul(b, q));
        y[i * stride] = O::add(O::mul(c, p), O::mul(d, q));
    }
}

// √(a² + b²) without overflow or underflow on the way; decimals by the
// decimal functions' own.
template <class O>
typename O::R hyp(typename O::R a, typename O::R b) {
    if constexpr (std::is_same_v<typename O::R, Decimal128>) return dechypot(a, b);
    typename O::R m = rmax<O>(a, b);
    if (!O::rless(O::rint(0), m)) return m;
    typename O::R p = O::rdiv(a, m), q = O::rdiv(b, m);
    return O::rmul(m, O::rsqrt(O::radd(O::rmul(p, p), O::rmul(q, q))));
}

template <class O>
struct Svd {
    using T = typename O::T;
    using R = typename O::R;
    T *u, *w, *v;
    UW m, n;

    T& at(UW r, UW c) { return w[r * n + c]; }

    // Rows p, q of W replaced by Q·(rows p, q); U takes Qᴴ on its columns.
    void left(UW p, UW q, T a, T b, T c, T d) {
        pairmix<O>(&at(p, 0), &at(q, 0), 1, n, a, b, c, d);
        pairmix<O>(u + p, u + q, m, m, O::conj(a), O::conj(b), O::conj(c), O::conj(d));
    }
    // Columns p, q of W and of V replaced by (columns p, q)·M.
    void right(UW p, UW q, T a, T b, T c, T d) {
        pairmix<O>(&at(0, p), &at(0, q), n, m, a, c, b, d);
        pairmix<O>(v + p, v + q, n, n, a, c, b, d);
    }
    // The left rotation taking (x, y) in rows p, q onto (ρ, 0), and the one
    // taking it onto (0, ρ).  False when both are zero.
    bool lefttop(UW p, UW q, T x, T y) {
        R r = hyp<O>(O::mag(x), O::mag(y));
        if (O::zero(O::lift(r))) return false;
        T cx = O::div(x, O::lift(r)), cy = O::div(y, O::lift(r));
        left(p, q, O::conj(cx), O::conj(cy), O::sub(O::fromint(0), cy), cx);
        return true;
    }
    bool leftbottom(UW p, UW q, T x, T y) {
        R r = hyp<O>(O::mag(x), O::mag(y));
        if (O::zero(O::lift(r))) return false;
        T cx = O::div(x, O::lift(r)), cy = O::div(y, O::lift(r));
        left(p, q, O::sub(O::fromint(0), cy), cx, O::conj(cx), O::conj(cy));
        return true;
    }

    // Rows below the diagonal (or columns right of it) rotated away, leaving
    // a k × k triangle and zeros elsewhere.
    void triangle() {
        const T zero = O::fromint(0);
        if (m >= n) {
            for (UW c = 0; c < n; c++)
                for (UW r = c + 1; r < m; r++) {
                    poll(1054);
                    if (O::zero(at(r, c))) continue;
                    lefttop(c, r, at(c, c), at(r, c));
                    at(r, c) = zero;
                }
            return;
        }
        for (UW r = 0; r < m; r++)
            for (UW c = r + 1; c < n; c++) {
                poll(1095);
                T x = at(r, r), y = at(r, c);
                if (O::zero(y)) continue;
                R h = hyp<O>(O::mag(x), O::mag(y));
                T cx = O::div(x, O::lift(h)), cy = O::div(y, O::lift(h));
                right(r, c, O::conj(cx), O::sub(zero, cy), O::conj(cy), cx);
                at(r, c) = zero;
            }
    }

    // The 2 × 2 block at rows and columns p, q made diagonal; false when its
    // off-diagonal pair is already negligible.
    bool block(UW p, UW q, R tol) {
        const T zero = O::fromint(0);
        R dp = O::mag(at(p, p)), dq = O::mag(at(q, q));
        R off = O::radd(O::mag(at(p, q)), O::mag(at(q, p)));
        if (!O::rless(O::rmul(tol, O::radd(dp, dq)), off)) return false;
        // The coefficients from the block scaled to its largest element.
        R big = rmax<O>(rmax<O>(dp, dq), rmax<O>(O::mag(at(p, q)), O::mag(at(q, p))));
        T sc = O::lift(big);
        T a = O::div(at(p, p), sc), b = O::div(at(p, q), sc), c = O::div(at(q, p), sc), d = O::div(at(q, q), sc);
        R al = O::radd(O::rmul(O::mag(a), O::mag(a)), O::rmul(O::mag(c), O::mag(c)));
        R be = O::radd(O::rmul(O::mag(b), O::mag(b)), O::rmul(O::mag(d), O::mag(d)));
        T ga = O::add(O::mul(O::conj(a), b), O::mul(O::conj(c), d));
        R gm = O::mag(ga);
        if (O::rless(O::rint(0), gm)) {
            // Columns made orthogonal: t solves t² + 2ζt − 1 = 0, the root
            // of smaller size, with ζ = (β − α) ÷ 2|γ|.
            bool neg = O::rless(be, al);
            R z = O::rdiv(neg ? O::rsub(al, be) : O::rsub(be, al), O::rmul(O::rint(2), gm));
            R t = O::rdiv(O::rint(1), O::radd(z, hyp<O>(O::rint(1), z)));
            R cs = O::rdiv(O::rint(1), hyp<O>(O::rint(1), t)), sn = O::rmul(cs, t);
            T ph = O::conj(O::div(ga, O::lift(gm)));
            T C = O::lift(cs), S = O::lift(neg ? O::rsub(O::rint(0), sn) : sn);
            right(p, q, C, S, O::sub(zero, O::mul(S, ph)), O::mul(C, ph));
        }
        // The orthogonal columns turned onto the axes, by the larger one.
        R np = hyp<O>(O::mag(at(p, p)), O::mag(at(q, p))), nq = hyp<O>(O::mag(at(p, q)), O::mag(at(q, q)));
        if (O::rless(np, nq))
            leftbottom(p, q, at(p, q), at(q, q));
        else
            lefttop(p, q, at(p, p), at(q, p));
        at(p, q) = at(q, p) = zero;
        return true;
    }

    bool run(R tol) {
        const T zero = O::fromint(0), one = O::fromint(1);
        for (UW i = 0; i < m; i++)
            for (UW j = 0; j < m; j++) u[i * m + j] = i == j ? one : zero;
        for (UW i = 0; i < n; i++)
            for (UW j = 0; j < n; j++) v[i * n + j] = i == j ? one : zero;
        triangle();
        UW k = m < n ? m : n;
        for (UW sweep = 0; sweep < (k + 10) * 30; sweep++) {
            bool moved = false;
            for (UW p = 0; p + 1 < k; p++) {
                poll(785);
                for (UW q = p + 1; q < k; q++) moved |= block(p, q, tol);
            }
            if (!moved) {
                settle(k);
                return true;
            }
        }
        return false;
    }

    // The negligible remainders off the diagonal cleared, and each diagonal
    // element made its magnitude, its phase carried into V (a 1 × 1 ⍵ keeps
    // its sign).
    void settle(UW k) {
        for (UW p = 0; p < k; p++)
            for (UW q = 0; q < k; q++)
                if (p != q) at(p, q) = O::fromint(0);
        if (m == 1 && n == 1) return;
        for (UW j = 0; j < k; j++) {
            R r = O::mag(at(j, j));
            if (O::zero(at(j, j))) continue;
            T ph = O::conj(O::div(at(j, j), O::lift(r)));
            at(j, j) = O::lift(r);
            for (UW i = 0; i < n; i++) v[i * n + j] = O::mul(v[i * n + j], ph);
        }
    }
};

}  // namespace

bool dsvd(double* u, double* w, double* v, UW m, UW n) { return Svd<DOps>{u, w, v, m, n}.run(1e-15); }

bool zsvd(Cmpx* u, Cmpx* w, Cmpx* v, UW m, UW n) { return Svd<ZOps>{u, w, v, m, n}.run(1e-15); }

bool decsvd(BID_UINT128* u, BID_UINT128* w, BID_UINT128* v, UW m, UW n) {
    static const BID_UINT128 tol = DecOps::text("1E-33");
    return Svd<DecOps>{u, w, v, m, n}.run(tol);
}

void ibeam8415(int32_t) {
    UW m, n;
    W* a = matrixview(reg(REG_RIGHT).pocket, &m, &n, 1171, 1165);
    uint32_t rank = prank(a);
    if ((m == 0) != (n == 0)) aplerror(ERR_DOMAIN, 0, 0, "darith", 1171);
    UW count = mulchk(m, n);
    mulchk(m, m);
    mulchk(n, n);
    uint32_t t = ptype(a) == ET_CMPX ? ET_CMPX : curfr() == FR_DECIMAL ? ET_DECF_BID : ET_FLOAT;
    if (t == ET_DECF_BID)
        decflagsread();
    else
        fpcheck();
    retype(&reg(REG_RIGHT).pocket, t);
    // The items are made first and the result last, so that no allocation
    // meets a nested array with items still unset.
    ProtectedLocal part[3];
    protpushn(part, 3);
    ProtectedLocal &pu = part[2], &ps = part[1], &pv = part[0];
    pu.pocket = A(getmatrix(t, m, m));
    W* s = getarray(t, rank, count);
    std::memcpy(pshape(s), pshape(P(reg(REG_RIGHT).pocket)), rank * sizeof(UW));
    std::memcpy(pdata(s), pdata(P(reg(REG_RIGHT).pocket)), count * typeinfo[t].bytes);
    ps.pocket = A(s);
    pv.pocket = A(getmatrix(t, n, n));
    slotrelease(&reg(REG_RIGHT).pocket);
    void* du = pdata(P(pu.pocket));
    void* ds = pdata(P(ps.pocket));
    void* dv = pdata(P(pv.pocket));
    bool ok = t == ET_CMPX      ? zsvd(static_cast<Cmpx*>(du), static_cast<Cmpx*>(ds), static_cast<Cmpx*>(dv), m, n)
              : t == ET_FLOAT ? dsvd(static_cast<double*>(du), static_cast<double*>(ds), static_cast<double*>(dv), m, n)
                              : decsvd(static_cast<BID_UINT128*>(du), static_cast<BID_UINT128*>(ds),
                                       static_cast<BID_UINT128*>(dv), m, n);
    W* z = getarray(ET_NESTED, 1, 4);
    W* items = static_cast<W*>(pdata(z));
    items[0] = pu.pocket;
    items[1] = ps.pocket;
    items[2] = pv.pocket;
    items[3] = si_ref(rootarea[ok ? RW_ONE : RW_ZERO]);
    pu.pocket = ps.pocket = pv.pocket = 0;
    prot_cutback(&part[2]);
    reg(REG_RESULT).pocket = A(z);
    if (t == ET_DECF_BID) {
        if (decflagsread() & DEC_FAULTS) aplerror(ERR_DOMAIN, 0, 0, "nans", 49);
    } else if (fpcheck()) {
        aplerror(ERR_DOMAIN, 0, 0, "nans", 11);
    }
}
