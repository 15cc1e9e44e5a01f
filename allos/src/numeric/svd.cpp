// Singular value decomposition by plane rotations, written once over the
// number type.  The rows and then the columns of ⍵ are put in order of
// decreasing norm; ⍵ is reduced to an upper bidiagonal block by plane
// reflections from the left and the right (a wide ⍵ first to a lower
// triangle from the right); shifted sweeps then chase the
// super-diagonal down until each of its elements is negligible, splitting
// the block where one is, and a last 2 × 2 block is made diagonal
// directly.  Every reflection is applied to whole rows or columns of W and
// carried into U or V, so ⍵ = U·W·Vᴴ holds throughout.
#include "numeric/svd.h"

#include <algorithm>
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

// One row's or column's record in the work area: its norm, the index it
// came from, and (by position, not moved by the sort) where each original
// now lies and which original lies at each place.
template <class R>
struct NormRec {
    R norm;
    UW from, pos, who;
};

template <class O>
struct Svd {
    using T = typename O::T;
    using R = typename O::R;
    T *u, *w, *v;
    UW m, n;
    NormRec<R>* rec;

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
    // (x, y) over their norm; false when both are zero.
    bool unit(T x, T y, T& cx, T& cy) {
        R r = hyp<O>(O::mag(x), O::mag(y));
        if (O::zero(O::lift(r))) return false;
        cx = O::div(x, O::lift(r)), cy = O::div(y, O::lift(r));
        return true;
    }
    // The reflection of rows p, q taking column c's pair onto (ρ, 0), and
    // that of columns p, q taking row r's pair there.
    void leftzero(UW p, UW q, UW c) {
        T cx, cy;
        if (O::zero(at(q, c)) || !unit(at(p, c), at(q, c), cx, cy)) return;
        left(p, q, O::conj(cx), O::conj(cy), cy, O::sub(O::fromint(0), cx));
        at(q, c) = O::fromint(0);
    }
    void rightzero(UW r, UW p, UW q) {
        T cx, cy;
        if (O::zero(at(r, q)) || !unit(at(r, p), at(r, q), cx, cy)) return;
        right(p, q, O::conj(cx), cy, O::conj(cy), O::sub(O::fromint(0), cx));
        at(r, q) = O::fromint(0);
    }

    // The rows (or columns) of W in order of decreasing norm, equal norms
    // in their order; the columns of U (of V) follow them.
    void order(bool rows) {
        const UW count = rows ? m : n, len = rows ? n : m;
        for (UW i = 0; i < count; i++) {
            R r = O::rint(0);
            for (UW j = 0; j < len; j++) r = hyp<O>(r, O::mag(rows ? at(i, j) : at(j, i)));
            rec[i].norm = r, rec[i].from = i;
        }
        std::stable_sort(rec, rec + count, [](const NormRec<R>& a, const NormRec<R>& b) { return O::rless(b.norm, a.norm); });
        for (UW i = 0; i < count; i++) rec[i].pos = rec[i].who = i;
        for (UW t = 0; t < count; t++) {
            const UW want = rec[t].from, at_ = rec[want].pos;
            if (at_ == t) continue;
            if (rows) {
                for (UW j = 0; j < n; j++) std::swap(at(t, j), at(at_, j));
                for (UW j = 0; j < m; j++) std::swap(u[j * m + t], u[j * m + at_]);
            } else {
                for (UW j = 0; j < m; j++) std::swap(at(j, t), at(j, at_));
                for (UW j = 0; j < n; j++) std::swap(v[j * n + t], v[j * n + at_]);
            }
            const UW there = rec[t].who;
            rec[t].who = want, rec[at_].who = there;
            rec[there].pos = at_, rec[want].pos = t;
        }
    }

    // W reduced to an upper bidiagonal k × k block, zeros elsewhere.
    void bidiagonal(UW k) {
        // Wide: a lower triangle first, so that no element is left right
        // of the block's last row.
        for (UW r = 0; m < n && r < m; r++)
            for (UW c = r + 1; c < n; c++) {
                poll(1095);
                rightzero(r, r, c);
            }
        for (UW c = 0; c < k; c++) {
            for (UW r = c + 1; r < m; r++) {
                poll(1054);
                leftzero(c, r, c);
            }
            for (UW j = c + 2; j < n; j++) {
                poll(1095);
                rightzero(c, c + 1, j);
            }
        }
    }

    // Super-diagonal element i is negligible beside its diagonal
    // neighbours: adding it changes neither.
    bool negligible(UW i) {
        R e = O::mag(at(i, i + 1)), a = O::mag(at(i, i)), b = O::mag(at(i + 1, i + 1));
        return O::zero(O::lift(O::rsub(O::radd(b, e), b))) && O::zero(O::lift(O::rsub(O::radd(e, a), a)));
    }

    // Columns p, q of W and V turned by the rotation whose first column is
    // (x, y) over its norm; false when both are zero.
    bool rightrot(UW p, UW q, T x, T y) {
        T cx, cy;
        if (!unit(x, y, cx, cy)) return false;
        right(p, q, cx, O::sub(O::fromint(0), O::conj(cy)), cy, O::conj(cx));
        return true;
    }

    // The smaller singular value of the upper triangle [f g; 0 h] from the
    // magnitudes of its elements.
    static R smaller(R f, R g, R h) {
        const R zero = O::rint(0), one = O::rint(1);
        R mn = O::rless(f, h) ? f : h, mx = O::rless(f, h) ? h : f;
        if (O::zero(O::lift(mn))) return zero;
        R as = O::radd(one, O::rdiv(mn, mx)), at = O::rdiv(O::rsub(mx, mn), mx);
        if (O::rless(g, mx)) {
            R au = O::rdiv(g, mx);
            au = O::rmul(au, au);
            R c = O::rdiv(O::rint(2), O::radd(O::rsqrt(O::radd(O::rmul(as, as), au)),
                                               O::rsqrt(O::radd(O::rmul(at, at), au))));
            return O::rmul(mn, c);
        }
        R au = O::rdiv(mx, g);
        if (O::zero(O::lift(au))) return O::rdiv(O::rmul(mn, mx), g);
        R p = O::rmul(as, au), q = O::rmul(at, au);
        R c = O::rdiv(one, O::radd(O::rsqrt(O::radd(one, O::rmul(p, p))), O::rsqrt(O::radd(one, O::rmul(q, q)))));
        R v = O::rmul(O::rmul(mn, c), au);
        return O::radd(v, v);
    }

    // One sweep over the block lo … hi: a first rotation of columns lo and
    // lo + 1 (by the first column of WᴴW less the square of the shift, the
    // smaller singular value of the block's last 2 × 2), and the bulge
    // each reflection makes chased down and off the block's end.  Without
    // a shift, neighbouring singular values in a ratio r near 1 settle as
    // r² a sweep: a random 30 × 40 matrix would not settle in the budget.
    void sweep(UW lo, UW hi) {
        poll(785);
        R sh = smaller(O::mag(at(hi - 1, hi - 1)), O::mag(at(hi - 1, hi)), O::mag(at(hi, hi)));
        R dm = O::mag(at(lo, lo)), big = rmax<O>(rmax<O>(dm, O::mag(at(lo, lo + 1))), sh);
        T d = O::div(at(lo, lo), O::lift(big)), e = O::div(at(lo, lo + 1), O::lift(big));
        R dr = O::rdiv(dm, big), sr = O::rdiv(sh, big);
        T x = O::lift(O::rsub(O::rmul(dr, dr), O::rmul(sr, sr))), y = O::mul(O::conj(d), e);
        if (!rightrot(lo, lo + 1, x, y)) rightzero(lo, lo, lo + 1);
        for (UW i = lo; i < hi; i++) {
            poll(842);
            leftzero(i, i + 1, i);
            if (i + 1 < hi) rightzero(i, i + 1, i + 2);
        }
    }

    // The 2 × 2 block at rows and columns p, q made diagonal: its columns
    // made orthogonal by a rotation from the right, then turned onto the
    // axes from the left.
    void block(UW p, UW q) {
        const T zero = O::fromint(0);
        R dp = O::mag(at(p, p)), dq = O::mag(at(q, q));
        // The coefficients from the block scaled to its largest element.
        R big = rmax<O>(rmax<O>(dp, dq), rmax<O>(O::mag(at(p, q)), O::mag(at(q, p))));
        if (O::zero(O::lift(big))) return;
        T sc = O::lift(big);
        T a = O::div(at(p, p), sc), b = O::div(at(p, q), sc), c = O::div(at(q, p), sc), d = O::div(at(q, q), sc);
        R al = O::radd(O::rmul(O::mag(a), O::mag(a)), O::rmul(O::mag(c), O::mag(c)));
        R be = O::radd(O::rmul(O::mag(b), O::mag(b)), O::rmul(O::mag(d), O::mag(d)));
        T ga = O::add(O::mul(O::conj(a), b), O::mul(O::conj(c), d));
        R gm = O::mag(ga);
        if (O::rless(O::rint(0), gm)) {
            // t solves t² + 2ζt − 1 = 0, the root of smaller size, with
            // ζ = (β − α) ÷ 2|γ|.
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
        T cx, cy;
        if (O::rless(np, nq) ? unit(at(p, q), at(q, q), cx, cy) : unit(at(p, p), at(q, p), cx, cy)) {
            if (O::rless(np, nq))
                left(p, q, O::sub(zero, cy), cx, O::conj(cx), O::conj(cy));
            else
                left(p, q, O::conj(cx), O::conj(cy), O::sub(zero, cy), cx);
        }
        at(p, q) = at(q, p) = zero;
    }

    // The sweeps over the bidiagonal k × k block, the active block found
    // from the bottom; false when they have not settled within the budget.
    bool settleblock(UW k) {
        const UW budget = (k + 10) * 30;
        UW sweeps = 0;
        for (UW hi = k ? k - 1 : 0; hi > 0;) {
            if (negligible(hi - 1)) {
                at(hi - 1, hi) = O::fromint(0);
                hi--;
                continue;
            }
            UW lo = hi - 1;
            while (lo > 0 && !negligible(lo - 1)) lo--;
            if (lo > 0) at(lo - 1, lo) = O::fromint(0);
            if (hi - lo == 1) {
                block(lo, hi);
                continue;
            }
            if (sweeps++ == budget) return false;
            sweep(lo, hi);
        }
        return true;
    }

    bool run() {
        const T zero = O::fromint(0), one = O::fromint(1);
        for (UW i = 0; i < m; i++)
            for (UW j = 0; j < m; j++) u[i * m + j] = i == j ? one : zero;
        for (UW i = 0; i < n; i++)
            for (UW j = 0; j < n; j++) v[i * n + j] = i == j ? one : zero;
        const UW k = m < n ? m : n;
        if (m == 1 && n == 1) return true;
        order(true);
        order(false);
        bidiagonal(k);
        if (!settleblock(k)) return false;
        settle(k);
        return true;
    }

    // Each diagonal element made its magnitude, its phase carried into V.
    void settle(UW k) {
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

static_assert(sizeof(NormRec<Decimal128>) <= SVDWORK && sizeof(NormRec<double>) <= SVDWORK);

bool dsvd(double* u, double* w, double* v, UW m, UW n, void* work) {
    return Svd<DOps>{u, w, v, m, n, static_cast<NormRec<double>*>(work)}.run();
}

bool zsvd(Cmpx* u, Cmpx* w, Cmpx* v, UW m, UW n, void* work) {
    return Svd<ZOps>{u, w, v, m, n, static_cast<NormRec<double>*>(work)}.run();
}

bool decsvd(BID_UINT128* u, BID_UINT128* w, BID_UINT128* v, UW m, UW n, void* work) {
    return Svd<DecOps>{u, w, v, m, n, static_cast<NormRec<Decimal128>*>(work)}.run();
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
    ProtectedLocal part[4];
    protpushn(part, 4);
    ProtectedLocal &pu = part[3], &ps = part[2], &pv = part[1], &pw = part[0];
    pu.pocket = A(getmatrix(t, m, m));
    W* s = getarray(t, rank, count);
    std::memcpy(pshape(s), pshape(P(reg(REG_RIGHT).pocket)), rank * sizeof(UW));
    std::memcpy(pdata(s), pdata(P(reg(REG_RIGHT).pocket)), count * typeinfo[t].bytes);
    ps.pocket = A(s);
    pv.pocket = A(getmatrix(t, n, n));
    // The work area's records, 16-byte aligned for decimals.
    pw.pocket = A(getarray(ET_INT8, 1, (m > n ? m : n) * SVDWORK + 16));
    slotrelease(&reg(REG_RIGHT).pocket);
    void* du = pdata(P(pu.pocket));
    void* ds = pdata(P(ps.pocket));
    void* dv = pdata(P(pv.pocket));
    void* dw = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(pdata(P(pw.pocket))) + 15) & ~uintptr_t(15));
    bool ok = t == ET_CMPX ? zsvd(static_cast<Cmpx*>(du), static_cast<Cmpx*>(ds), static_cast<Cmpx*>(dv), m, n, dw)
              : t == ET_FLOAT
                  ? dsvd(static_cast<double*>(du), static_cast<double*>(ds), static_cast<double*>(dv), m, n, dw)
                  : decsvd(static_cast<BID_UINT128*>(du), static_cast<BID_UINT128*>(ds),
                           static_cast<BID_UINT128*>(dv), m, n, dw);
    W* z = getarray(ET_NESTED, 1, 4);
    W* items = static_cast<W*>(pdata(z));
    items[0] = pu.pocket;
    items[1] = ps.pocket;
    items[2] = pv.pocket;
    items[3] = si_ref(rootarea[ok ? RW_ONE : RW_ZERO]);
    pu.pocket = ps.pocket = pv.pocket = 0;
    prot_cutback(&part[3]);
    reg(REG_RESULT).pocket = A(z);
    if (t == ET_DECF_BID) {
        if (decflagsread() & DEC_FAULTS) aplerror(ERR_DOMAIN, 0, 0, "nans", 49);
    } else if (fpcheck()) {
        aplerror(ERR_DOMAIN, 0, 0, "nans", 11);
    }
}
