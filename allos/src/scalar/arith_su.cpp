// The routines behind the function descriptors: element loops over the
// cursors, whole-array loops over the run globals (vector kernels where a
// slot holds one, parallel chunks for the element-wise members), finishing
// checks, and the descriptor arrays of both float representations.
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "operators/parallel.h"
#include "scalar/elemops.h"
#include "state/aplerror.h"
#include "structural/bits.h"

// ---- element helpers ----------------------------------------------------------------------

void elemerror(int32_t msg, const char* src, int line) { aplerror(ERR_DOMAIN, msg, 0, src, line); }

uint64_t gcd32(int64_t a, int64_t b) {
    uint64_t x = uint64_t(a < 0 ? -a : a), y = uint64_t(b < 0 ? -b : b);
    if (!x) return y;
    if (!y) return x;
    int shift = __builtin_ctzll(x | y);
    x >>= __builtin_ctzll(x);
    do {
        y >>= __builtin_ctzll(y);
        if (x > y) std::swap(x, y);
        y -= x;
    } while (y);
    return x << shift;
}

// The continued-fraction approximation p/q of |x| under the comparison
// tolerance, the sign given to p.
void ratapprox(double x, double* p, double* q) {
    double a = std::fabs(x), t = a;
    double p1 = 1, q1 = 0, p2 = 0, q2 = 1, pp = 0, qq = 1;
    for (int i = 0; i < 53; i++) {
        double k = std::floor(t);
        pp = k * p1 + p2, qq = k * q1 + q2;
        p2 = p1, q2 = q1, p1 = pp, q1 = qq;
        double v = pp / qq;
        if (!std::isfinite(pp) || !std::isfinite(qq)) elemerror(0, "arith_su", 884);
        if (v == a || std::fabs(a - v) <= tolinuse * std::fmax(a, std::fabs(v))) break;
        t = 1 / (t - k);
        if (!std::isfinite(t)) break;
    }
    *p = x < 0 ? -pp : pp;
    *q = qq;
}

static double fgcd(double a, double b) {
    a = std::fabs(a), b = std::fabs(b);
    while (a != 0) {
        double c = std::fmod(b, a);
        b = a;
        a = c;
    }
    return b;
}

double dblgcd(double a, double b) {
    double p1, q1, p2, q2;
    ratapprox(a, &p1, &q1);
    ratapprox(b, &p2, &q2);
    return fgcd(p1, p2) / (q1 * q2 / fgcd(q1, q2));
}

Cx cxgcd(Cx a, Cx b) {
    const double x[4] = {a.re, a.im, b.re, b.im};
    double p[4], q[4], d = 1;
    for (int i = 0; i < 4; i++) {
        ratapprox(x[i], &p[i], &q[i]);
        d = d / fgcd(d, q[i]) * q[i];   // the least common multiple of the denominators
    }
    double n[4], big = 0, small = HUGE_VAL;
    for (int i = 0; i < 4; i++) {
        n[i] = std::round(d / q[i] * p[i]);
        double m = std::fabs(n[i]);
        if (m == 0) continue;
        big = std::fmax(big, m);
        small = std::fmin(small, m);
    }
    if (big == 0) return {0, 0};
    // beyond exact Gaussian-integer arithmetic in float64
    if (small > 1.99584e292 || big > small * 9.0072e15) aplerror(ERR_DOMAIN, 0, 0, "z", 423);
    Cx g = cmpxgcdint({n[0], n[1]}, {n[2], n[3]}, tolinuse);
    return {g.re / d, g.im / d};
}

// Euclid on integral decimals; a non-finite step gives 1.
static Dec decgcd_int(Dec a, Dec b) {
    _IDEC_flags* st = decstatus();
    while (!bid128_isZero(a)) {
        Dec c = bid128_rem(b, a, st);
        if (!bid128_isFinite(c)) return bid128_from_int32(1);
        b = a;
        a = c;
    }
    return bid128_abs(b);
}

static void decratapprox(Dec x, Dec* p, Dec* q) {
    _IDEC_flags* st = decstatus();
    Dec one = bid128_from_int32(1), t = x;
    Dec p1 = one, q1 = bid128_from_int32(0), p2 = q1, q2 = one, pp = q1, qq = one;
    for (int i = 0; i < 106; i++) {
        Dec k = bid128_round_integral_negative(t, st);
        pp = bid128_add(bid128_mul(k, p1, RND, st), p2, RND, st);
        qq = bid128_add(bid128_mul(k, q1, RND, st), q2, RND, st);
        p2 = p1, q2 = q1, p1 = pp, q1 = qq;
        if (!bid128_isFinite(pp) || !bid128_isFinite(qq)) elemerror(0, "arith_su", 923);
        if (dec_teq(bid128_div(pp, qq, RND, st), x, dectol())) break;
        Dec f = bid128_sub(t, k, RND, st);
        if (bid128_isZero(f)) break;
        t = bid128_div(one, f, RND, st);
    }
    *p = pp;
    *q = qq;
}

Dec decgcd(Dec a, Dec b) {
    _IDEC_flags* st = decstatus();
    Dec p1, q1, p2, q2;
    decratapprox(a, &p1, &q1);
    decratapprox(b, &p2, &q2);
    Dec den = bid128_div(bid128_mul(q1, q2, RND, st), decgcd_int(q1, q2), RND, st);
    return bid128_div(decgcd_int(p1, p2), den, RND, st);
}

// g to the integer power k: fixed chains up to 16, else repeated squaring.
void nancheck_data(const void* data, uint32_t type, UW count) {
    if (type == ET_FLOAT || type == ET_CMPX) {
        const double* d = static_cast<const double*>(data);
        UW n = type == ET_CMPX ? 2 * count : count;
        for (UW i = 0; i < n; i++)
            if (!std::isfinite(d[i])) aplerror(ERR_DOMAIN, 0, 0, "arith_su", 3260);
    } else if (type == ET_DECF_BID) {
        const Dec* d = static_cast<const Dec*>(data);
        for (UW i = 0; i < count; i++)
            if (!bid128_isFinite(d[i])) aplerror(ERR_DOMAIN, 0, 0, "arith_su", 3269);
    }
}

void nancheck(W* array, UW count) { nancheck_data(pdata(array), ptype(array), count); }

namespace {

template <class M>
using OpT = typename Ty<M::ot>::T;
template <class M>
using ResT = typename Ty<M::rt>::T;

// ---- element loops ----------------------------------------------------------------------------

template <class M>
void eloop(UW n) {
    for (UW i = 0; i < n; i++) {
        if constexpr (M::ot != ET_NESTED) {   // the constant members read nothing
            acc_step(&acc_left);
            acc_step(&acc_right);
        }
        Ty<M::rt>::put(acc_result.value,
                       M::op(Ty<M::ot>::get(acc_left.value), Ty<M::ot>::get(acc_right.value)));
        acc_step(&acc_result);
    }
}

[[noreturn]] void eloop_nonce(UW) { aplerror(ERR_NONCE, 0, 0, "arith_su", 1); }

// ---- whole-array loops ----------------------------------------------------------------------

inline void setbit(uint8_t* z, UW i, bool b) {
    uint8_t m = uint8_t(0x80 >> (i & 7));
    z[i >> 3] = uint8_t(b ? z[i >> 3] | m : z[i >> 3] & ~m);
}
inline uint8_t getbit(const uint8_t* p, UW i) { return (p[i >> 3] >> (7 - (i & 7))) & 1; }

template <class M>
concept Checked = requires { M::checked; } && M::checked;

// Elements [from, to) of a run: l and r point at element 0 of their operand
// (an extended operand is read at index 0), z at result element 0 (for bit
// results: at bit zoff of z).
// The result never overlaps an operand (it is a new block), which lets the
// loops run in vector registers.
template <class M>
void span(const OpT<M>* __restrict l, int li, const OpT<M>* __restrict r, int ri, void* z, UW zoff, UW from,
          UW to) {
    if constexpr (M::rt == ET_BOOL) {
        uint8_t* zb = static_cast<uint8_t*>(z);
        UW i = from;
        for (; i < to && ((zoff + i) & 7); i++) setbit(zb, zoff + i, M::op(l[li * i], r[ri * i]));
        for (; i + 8 <= to; i += 8) {   // whole bytes
            unsigned byte = 0;
            for (UW k = i; k < i + 8; k++) byte = byte << 1 | M::op(l[li * k], r[ri * k]);
            zb[(zoff + i) >> 3] = uint8_t(byte);
        }
        for (; i < to; i++) setbit(zb, zoff + i, M::op(l[li * i], r[ri * i]));
    } else {
        ResT<M>* __restrict zz = static_cast<ResT<M>*>(z) + zoff;
        if constexpr (Checked<M>) {
            uint32_t bad = 0;
            OpT<M> a = l[0], b = r[0];
            if (li && ri) {
                for (UW i = from; i < to; i++) zz[i] = M::opv(l[i], r[i], bad);
            } else if (ri) {
                for (UW i = from; i < to; i++) zz[i] = M::opv(a, r[i], bad);
            } else {
                for (UW i = from; i < to; i++) zz[i] = M::opv(l[i], b, bad);
            }
            if (bad) kernelabort();
        } else if (li && ri) {
            for (UW i = from; i < to; i++) zz[i] = M::op(l[i], r[i]);
        } else if (ri) {
            OpT<M> a = l[0];
            for (UW i = from; i < to; i++) zz[i] = M::op(a, r[i]);
        } else {   // only the right is extended (both are only for one element)
            OpT<M> b = r[0];
            for (UW i = from; i < to; i++) zz[i] = M::op(l[i], b);
        }
    }
}

constexpr UW bits(int t) { return t == ET_BOOL ? 1 : UW(typeinfo[t].bytes) * 8; }

// A chunk of a parallel job: its slice, forward, both operands iterating.
template <class M>
void chunk(ParallelTask* t) {
    span<M>(static_cast<const OpT<M>*>(t->l), 1, static_cast<const OpT<M>*>(t->r), 1, t->z, 0, 0, t->n);
}

template <class M>
const OpT<M>* leftstart() {
    const OpT<M>* l = static_cast<const OpT<M>*>(plan_left.data);
    return plan_left.iterate ? l + runstate.loff : l;
}

// The member's own loop; Par: element-wise members split long runs in which
// both operands iterate among the worker threads.
template <class M, bool Par = false>
void wloop() {
    const OpT<M>* l = leftstart<M>();
    const OpT<M>* r = static_cast<const OpT<M>*>(plan_right.data);
    int li = plan_left.iterate, ri = plan_right.iterate;
    UW n = runstate.n, zoff = runstate.zoff;
    if (Par && li && ri && n >= par_minlen && zoff % 64 == 0) {
        ParallelTask t{};
        t.fn = chunk<M>;
        t.l = l, t.lbits = bits(M::ot);
        t.r = r, t.rbits = bits(M::ot);
        t.zbits = bits(M::rt);
        t.z = M::rt == ET_BOOL ? static_cast<uint8_t*>(rundata) + zoff / 8
                               : static_cast<void*>(static_cast<ResT<M>*>(rundata) + zoff);
        t.n = n;
        par_run(&t);
        return;
    }
    span<M>(l, li, r, ri, rundata, zoff, 0, n);
}

// Boolean operands: 64 bits at a time from the start of the result; a
// single-element side is a mask of 0 or all ones (its plan's value buffer).
template <class M>
void wbool() {
    UW n = runstate.n;
    if (runstate.zoff % 64 || runstate.loff % 64) {
        const uint8_t* l = static_cast<const uint8_t*>(plan_left.data);
        const uint8_t* r = static_cast<const uint8_t*>(plan_right.data);
        auto* z = static_cast<uint8_t*>(rundata);
        for (UW i = 0; i < n; i++) {
            uint8_t a = plan_left.iterate ? getbit(l, runstate.loff + i) : *l & 1;
            uint8_t b = plan_right.iterate ? getbit(r, i) : *r & 1;
            setbit(z, runstate.zoff + i, M::op(a, b));
        }
        return;
    }
    const uint64_t* l = static_cast<const uint64_t*>(plan_left.data) + runstate.loff / 64;
    const uint64_t* r = static_cast<const uint64_t*>(plan_right.data);
    uint64_t* z = static_cast<uint64_t*>(rundata) + runstate.zoff / 64;
    uint64_t lm = plan_left.iterate ? 0 : uint64_t(0) - (*static_cast<const uint8_t*>(plan_left.data) & 1);
    uint64_t rm = plan_right.iterate ? 0 : uint64_t(0) - (*static_cast<const uint8_t*>(plan_right.data) & 1);
    for (UW w = 0; w < (n + 63) / 64; w++)
        z[w] = M::word(plan_left.iterate ? l[w] : lm, plan_right.iterate ? r[w] : rm);
}

// ---- kernel members -----------------------------------------------------------------------
// A run through a dispatch-block kernel when the slot holds one, else the
// member's own loop; a kernel's overflow verdict gives up the run.

// + - x (op 0, 1, 2) on int8, int16, int32, float64, widening or not.
template <class M, int Op>
void wkarith() {
    constexpr int w = tix(M::ot), widen = M::rt != M::ot;
    int li = plan_left.iterate, ri = plan_right.iterate;
    void* z = static_cast<ResT<M>*>(rundata) + runstate.zoff;
    const void* l = leftstart<M>();
    const void* r = plan_right.data;
    AnyKernel k;
    OpT<M> neg;
    if (li == ri) {
        k = widen ? blockb(608 + 3 * (4 * Op + w + 1) + w) : blocka(20 * Op + 4 * (w + 1) + w);
    } else if (Op == 1 && !ri) {   // a - s as (-s) + a
        OpT<M> s = *static_cast<const OpT<M>*>(r);
        if constexpr (M::ot == ET_FLOAT) {
            neg = -s;
        } else {
            if (s == std::numeric_limits<OpT<M>>::min()) kernelabort();
            neg = OpT<M>(-s);
        }
        k = blockb(456 + 10 * w + widen);
        r = l;
        l = &neg;
    } else {   // the single element first
        k = blockb(456 + 32 * Op + 10 * w + widen);
        if (li) std::swap(l, r);
    }
    if (!k) return wloop<M>();
    if (!reinterpret_cast<ArithKernel>(k)(z, l, r, runstate.n)) kernelabort();
}

// max (Opm 0) and min (1) on int8, int16, int32, float64.
template <class M, int Opm>
void wkmaxmin() {
    constexpr int w = tix(M::ot);
    int li = plan_left.iterate, ri = plan_right.iterate;
    const void* l = leftstart<M>();
    const void* r = plan_right.data;
    AnyKernel k = li == ri ? blocka(20 * (Opm + 4) + 4 * (w + 1) + w) : blockb(440 + 8 * Opm + w);
    if (!k) return wloop<M>();
    if (li != ri && li) std::swap(l, r);   // the single element first
    reinterpret_cast<ArithKernel>(k)(static_cast<ResT<M>*>(rundata) + runstate.zoff, l, r, runstate.n);
}

// Fast float64 division.
void wkdiv() {
    int li = plan_left.iterate, ri = plan_right.iterate;
    int kk = li == ri ? 0 : !li ? 1 : 2;
    AnyKernel k = blockb(567 + 16 * kk);
    if (!k) return wloop<DivFast>();
    reinterpret_cast<DivKernel>(k)(static_cast<double*>(rundata) + runstate.zoff, leftstart<DivFast>(),
                                   plan_right.data, runstate.n, rundiv);
}

// Comparisons into bits (Rel 0-5) on characters, int8, int16, int32, float64.
template <class M, int Rel>
void wkcmp() {
    constexpr int w = M::ot == ET_WCHAR8 ? 0 : M::ot == ET_WCHAR16 ? 1 : M::ot == ET_WCHAR32 ? 2 : tix(M::ot);
    int li = plan_left.iterate, ri = plan_right.iterate;
    const void* l = leftstart<M>();
    const void* r = plan_right.data;
    int c = Rel, kk = 1;
    if (li != ri) {
        kk = 5;
        if (!ri) std::swap(l, r), c = c == 5 ? 5 : 4 - c, std::swap(li, ri);
    }
    AnyKernel k = blockb(220 + 36 * c + 4 * (kk + w) + w);
    if (!k) return wloop<M>();
    auto kernel = reinterpret_cast<CmpKernel>(k);
    UW n = runstate.n, zoff = runstate.zoff;
    uint8_t* z = static_cast<uint8_t*>(rundata);
    // The kernels store whole units of up to 32 bits: from a word, they
    // stay within the result.
    if (zoff % 64 == 0) return void(kernel(z + zoff / 8, l, r, n));
    // A run that starts inside a word (a row of an outer product, say) goes
    // through a buffer a piece at a time and is copied into place.
    constexpr UW PIECE = 4096, SIZE = sizeof(OpT<M>);
    alignas(64) uint8_t buf[PIECE / 8 + 64];
    for (UW i = 0; i < n; i += PIECE) {
        UW m = n - i < PIECE ? n - i : PIECE;
        kernel(buf, static_cast<const uint8_t*>(l) + (li ? i * SIZE : 0), static_cast<const uint8_t*>(r) + i * SIZE, m);
        bitcopy(z, zoff + i, buf, 0, m);
    }
}

// int8, int16 and int32 residue with a single left element: 0 copies, 1 and
// -1 give zeros, 2 the lowest bits (into bits when the result is boolean),
// a power of two a mask.
template <int OT>
void wresint() {
    using A = typename Ty<OT>::T;
    if (plan_left.iterate) return wloop<ResInt<OT>>();
    A m = *static_cast<const A*>(plan_left.data);
    const A* r = static_cast<const A*>(plan_right.data);
    UW n = runstate.n;
    if (acc_result.type == ET_BOOL) {   // 2|V into bits
        auto* z = static_cast<uint8_t*>(rundata);
        for (UW i = 0; i < n; i++) setbit(z, runstate.zoff + i, r[i] & 1);
        return;
    }
    A* z = static_cast<A*>(rundata) + runstate.zoff;
    if (m > 0 && (m & (m - 1)) == 0) {
        for (UW i = 0; i < n; i++) z[i] = A(r[i] & (m - 1));
        return;
    }
    wloop<ResInt<OT>>();
}

// ---- finishing checks ---------------------------------------------------------------------

void resultnan() { nancheck(P(reg(REG_RESULT).pocket), acc_result.count); }
void resultsqueeze() { squeeze_array(P(reg(REG_RESULT).pocket)); }
uint32_t decfaults() { return decflagsread() & DEC_FAULTS; }

void chk_ferror() {
    if (fpcheck()) aplerror(ERR_DOMAIN, 0, 0, "nans", 11);
}
void chk_fnan() {
    if (fpcheck()) resultnan();
}
void chk_fretry() {
    if (fpcheck()) kernelabort();
}
void chk_fnansq() {
    if (fpcheck()) resultnan();
    resultsqueeze();
}
void chk_derror() {
    if (decfaults()) aplerror(ERR_DOMAIN, 0, 0, "nans", 49);
}
void chk_dnan() {
    if (decfaults()) resultnan();
}
void chk_dalways() {
    decflagsread();
    resultnan();
}
void chk_dretry() {
    if (decfaults()) kernelabort();
}
void chk_dnansq() {
    if (decfaults()) resultnan();
    resultsqueeze();
}

// ---- the descriptor arrays ----------------------------------------------------------------

constexpr uint8_t NOID = 255;
constexpr int I8 = ET_INT8, I16 = ET_INT16, I32 = ET_INT32, F64 = ET_FLOAT, CX = ET_CMPX, DC = ET_DECF_BID;

// A member with its element loop; the arguments are the whole-array loop,
// the finishing check, the identity, the chain link, the tolerance flag, the
// give-up flag and the continuation flag (1: the chain of the one before).
template <class M>
constexpr FunctionDescriptor DM(WholeLoop w, FinishCheck c, int id, int link, int tol, int abort, int cont) {
    return {eloop<M>, w, c, uint8_t(M::ot), uint8_t(M::rt), uint8_t(id), 0, uint8_t(link), uint8_t(tol),
            uint8_t(abort), uint8_t(cont)};
}
// A member whose element operations are not built yet: NONCE ERROR.
template <int OT, int RT>
constexpr FunctionDescriptor DN(WholeLoop w, FinishCheck c, int id, int link, int tol, int abort, int cont) {
    return {eloop_nonce, w, c, uint8_t(OT), uint8_t(RT), uint8_t(id), 0, uint8_t(link), uint8_t(tol),
            uint8_t(abort), uint8_t(cont)};
}

}  // namespace

// One chain per scalar code, in code order, narrowest operand type first.
const FunctionDescriptor floatdescinit[NFLOATDESC] = {
    // 0
    DM<Const<0>>(nullptr, nullptr, 0, 0, 0, 0, 0),
    // +
    DM<Arith<I8, I16, OpPlus>>(wkarith<Arith<I8, I16, OpPlus>, 0>, nullptr, 0, 0, 0, 0, 0),
    DM<Arith<I16, I32, OpPlus>>(wkarith<Arith<I16, I32, OpPlus>, 0>, nullptr, 0, 1, 0, 0, 1),
    DM<Arith<I32, I32, OpPlus>>(wkarith<Arith<I32, I32, OpPlus>, 0>, nullptr, 0, 2, 0, 1, 1),
    DM<Arith<I32, F64, OpPlus>>(wkarith<Arith<I32, F64, OpPlus>, 0>, nullptr, 0, 1, 0, 0, 1),
    DM<Arith<F64, F64, OpPlus>>(wkarith<Arith<F64, F64, OpPlus>, 0>, chk_ferror, 0, 1, 0, 0, 1),
    DM<Arith<CX, CX, OpPlus>>(wloop<Arith<CX, CX, OpPlus>, true>, chk_ferror, 0, 1, 0, 0, 1),
    // -
    DM<Arith<I8, I16, OpMinus>>(wkarith<Arith<I8, I16, OpMinus>, 1>, nullptr, 0, 0, 0, 0, 0),
    DM<Arith<I16, I32, OpMinus>>(wkarith<Arith<I16, I32, OpMinus>, 1>, nullptr, 0, 1, 0, 0, 1),
    DM<Arith<I32, I32, OpMinus>>(wkarith<Arith<I32, I32, OpMinus>, 1>, nullptr, 0, 2, 0, 1, 1),
    DM<Arith<I32, F64, OpMinus>>(wkarith<Arith<I32, F64, OpMinus>, 1>, nullptr, 0, 1, 0, 0, 1),
    DM<Arith<F64, F64, OpMinus>>(wkarith<Arith<F64, F64, OpMinus>, 1>, chk_ferror, 0, 1, 0, 0, 1),
    DM<Arith<CX, CX, OpMinus>>(wloop<Arith<CX, CX, OpMinus>, true>, chk_ferror, 0, 1, 0, 0, 1),
    // ×
    DM<BoolAnd>(wbool<BoolAnd>, nullptr, 1, 0, 0, 0, 0),
    DM<Arith<I8, I16, OpTimes>>(wkarith<Arith<I8, I16, OpTimes>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Arith<I16, I32, OpTimes>>(wkarith<Arith<I16, I32, OpTimes>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Arith<I32, I32, OpTimes>>(wkarith<Arith<I32, I32, OpTimes>, 2>, nullptr, 1, 1, 0, 1, 1),
    DM<Arith<I32, F64, OpTimes>>(wkarith<Arith<I32, F64, OpTimes>, 2>, nullptr, 1, 2, 0, 0, 1),
    DM<Arith<F64, F64, OpTimes>>(wkarith<Arith<F64, F64, OpTimes>, 2>, chk_ferror, 1, 1, 0, 0, 1),
    DM<Arith<CX, CX, OpTimes>>(wloop<Arith<CX, CX, OpTimes>, true>, chk_ferror, 1, 1, 0, 0, 1),
    // ÷
    DM<DivI32>(wloop<DivI32>, nullptr, 1, 0, 0, 1, 0),
    DM<DivFast>(wkdiv, chk_fretry, 1, 2, 0, 1, 1),
    DM<DivCareful>(wloop<DivCareful, true>, chk_fnan, 1, 2, 0, 0, 1),
    DM<CxDiv>(wloop<CxDiv, true>, chk_fnan, 1, 1, 0, 0, 1),
    // ⌈
    DM<BoolOr>(wbool<BoolOr>, nullptr, 3, 0, 0, 0, 0),
    DM<MaxMin<I8, true>>(wkmaxmin<MaxMin<I8, true>, 0>, nullptr, 3, 1, 0, 0, 1),
    DM<MaxMin<I16, true>>(wkmaxmin<MaxMin<I16, true>, 0>, nullptr, 3, 1, 0, 0, 1),
    DM<MaxMin<I32, true>>(wkmaxmin<MaxMin<I32, true>, 0>, nullptr, 3, 1, 0, 0, 1),
    DM<MaxMin<F64, true>>(wkmaxmin<MaxMin<F64, true>, 0>, nullptr, 3, 1, 0, 0, 1),
    // ⌊
    DM<BoolAnd>(wbool<BoolAnd>, nullptr, 2, 0, 0, 0, 0),
    DM<MaxMin<I8, false>>(wkmaxmin<MaxMin<I8, false>, 1>, nullptr, 2, 1, 0, 0, 1),
    DM<MaxMin<I16, false>>(wkmaxmin<MaxMin<I16, false>, 1>, nullptr, 2, 1, 0, 0, 1),
    DM<MaxMin<I32, false>>(wkmaxmin<MaxMin<I32, false>, 1>, nullptr, 2, 1, 0, 0, 1),
    DM<MaxMin<F64, false>>(wkmaxmin<MaxMin<F64, false>, 1>, nullptr, 2, 1, 0, 0, 1),
    // *
    DM<PowInt>(wloop<PowInt>, chk_fnansq, NOID, 0, 0, 1, 0),
    DM<PowDbl>(wloop<PowDbl, true>, chk_fnansq, NOID, 0, 0, 1, 1),
    DM<CxPow>(wloop<CxPow, true>, chk_ferror, NOID, 1, 0, 0, 1),
    // ⍟
    DM<LogDbl>(wloop<LogDbl, true>, nullptr, NOID, 0, 0, 1, 0),
    DM<CxLog>(wloop<CxLog, true>, chk_ferror, NOID, 1, 0, 0, 1),
    // |
    DM<BoolLt>(wbool<BoolLt>, nullptr, 0, 0, 0, 0, 0),
    DM<ResInt<I8>>(wresint<I8>, nullptr, 0, 1, 0, 0, 1),
    DM<ResInt<I16>>(wresint<I16>, nullptr, 0, 1, 0, 0, 1),
    DM<ResInt<I32>>(wresint<I32>, nullptr, 0, 1, 0, 0, 1),
    DM<ResDbl>(wloop<ResDbl, true>, chk_ferror, 0, 1, 1, 0, 1),
    DM<ResCx>(wloop<ResCx, true>, chk_ferror, 0, 1, 1, 0, 1),
    // !
    DM<BinomDbl>(wloop<BinomDbl, true>, chk_ferror, NOID, 0, 0, 0, 0),
    DM<BinomCx>(wloop<BinomCx, true>, chk_ferror, NOID, 1, 0, 0, 1),
    // ○
    DM<CircDbl>(wloop<CircDbl, true>, chk_fnan, 255, 0, 0, 1, 0),
    DM<CircCx>(wloop<CircCx, true>, chk_fnansq, 255, 1, 0, 0, 1),
    // 13
    DN<CX, CX>(nullptr, chk_fnansq, 0, 0, 0, 0, 0),
    // ∨
    DM<BoolOr>(wbool<BoolOr>, nullptr, 0, 0, 0, 0, 0),
    DM<GcdI32>(wloop<GcdI32>, nullptr, 0, 1, 0, 1, 1),
    DM<GcdDbl>(wloop<GcdDbl, true>, nullptr, 0, 1, 1, 0, 1),
    DM<GcdCx>(wloop<GcdCx, true>, nullptr, 0, 1, 1, 0, 1),
    // ∧
    DM<BoolAnd>(wbool<BoolAnd>, nullptr, 1, 0, 0, 0, 0),
    DM<LcmI32<I32>>(wloop<LcmI32<I32>>, nullptr, 1, 1, 0, 1, 1),
    DM<LcmI32<F64>>(wloop<LcmI32<F64>>, nullptr, 1, 1, 0, 0, 1),
    DM<LcmDbl>(wloop<LcmDbl, true>, chk_ferror, 1, 1, 1, 0, 1),
    DM<LcmCx>(wloop<LcmCx, true>, chk_ferror, 1, 1, 1, 0, 1),
    // ⍱
    DM<BoolNor>(wbool<BoolNor>, nullptr, NOID, 0, 0, 0, 0),
    // ⍲
    DM<BoolNand>(wbool<BoolNand>, nullptr, NOID, 0, 0, 0, 0),
    // <
    DM<BoolLt>(wbool<BoolLt>, nullptr, 0, 0, 0, 0, 0),
    DM<Cmp<I8, 0>>(wkcmp<Cmp<I8, 0>, 0>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I16, 0>>(wkcmp<Cmp<I16, 0>, 0>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I32, 0>>(wkcmp<Cmp<I32, 0>, 0>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<F64, 0>>(wkcmp<Cmp<F64, 0>, 0>, nullptr, 0, 1, 1, 0, 1),
    // ≤
    DM<BoolLe>(wbool<BoolLe>, nullptr, 1, 0, 0, 0, 0),
    DM<Cmp<I8, 1>>(wkcmp<Cmp<I8, 1>, 1>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I16, 1>>(wkcmp<Cmp<I16, 1>, 1>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I32, 1>>(wkcmp<Cmp<I32, 1>, 1>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<F64, 1>>(wkcmp<Cmp<F64, 1>, 1>, nullptr, 1, 1, 1, 0, 1),
    // =
    DM<Cmp<ET_WCHAR8, 2>>(wkcmp<Cmp<ET_WCHAR8, 2>, 2>, nullptr, 1, 0, 0, 0, 0),
    DM<Cmp<ET_WCHAR16, 2>>(wkcmp<Cmp<ET_WCHAR16, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<ET_WCHAR32, 2>>(wkcmp<Cmp<ET_WCHAR32, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Const<0>>(nullptr, nullptr, 1, 1, 0, 0, 1),
    DM<BoolEq>(wbool<BoolEq>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I8, 2>>(wkcmp<Cmp<I8, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I16, 2>>(wkcmp<Cmp<I16, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I32, 2>>(wkcmp<Cmp<I32, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<F64, 2>>(wkcmp<Cmp<F64, 2>, 2>, nullptr, 1, 1, 1, 0, 1),
    DM<Cmp<CX, 2>>(wloop<Cmp<CX, 2>, true>, nullptr, 1, 1, 1, 0, 1),
    // ≥
    DM<BoolGe>(wbool<BoolGe>, nullptr, 1, 0, 0, 0, 0),
    DM<Cmp<I8, 3>>(wkcmp<Cmp<I8, 3>, 3>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I16, 3>>(wkcmp<Cmp<I16, 3>, 3>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I32, 3>>(wkcmp<Cmp<I32, 3>, 3>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<F64, 3>>(wkcmp<Cmp<F64, 3>, 3>, nullptr, 1, 1, 1, 0, 1),
    // >
    DM<BoolGt>(wbool<BoolGt>, nullptr, 0, 0, 0, 0, 0),
    DM<Cmp<I8, 4>>(wkcmp<Cmp<I8, 4>, 4>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I16, 4>>(wkcmp<Cmp<I16, 4>, 4>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I32, 4>>(wkcmp<Cmp<I32, 4>, 4>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<F64, 4>>(wkcmp<Cmp<F64, 4>, 4>, nullptr, 0, 1, 1, 0, 1),
    // ≠
    DM<Cmp<ET_WCHAR8, 5>>(wkcmp<Cmp<ET_WCHAR8, 5>, 5>, nullptr, 0, 0, 0, 0, 0),
    DM<Cmp<ET_WCHAR16, 5>>(wkcmp<Cmp<ET_WCHAR16, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<ET_WCHAR32, 5>>(wkcmp<Cmp<ET_WCHAR32, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Const<1>>(nullptr, nullptr, 0, 1, 0, 0, 1),
    DM<BoolNe>(wbool<BoolNe>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I8, 5>>(wkcmp<Cmp<I8, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I16, 5>>(wkcmp<Cmp<I16, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I32, 5>>(wkcmp<Cmp<I32, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<F64, 5>>(wkcmp<Cmp<F64, 5>, 5>, nullptr, 0, 1, 1, 0, 1),
    DM<Cmp<CX, 5>>(wloop<Cmp<CX, 5>, true>, nullptr, 0, 1, 1, 0, 1),
};

const FunctionDescriptor decdescinit[NDECDESC] = {
    // 0
    DM<Const<0>>(nullptr, nullptr, 0, 0, 0, 0, 0),
    // +
    DM<Arith<I8, I16, OpPlus>>(wkarith<Arith<I8, I16, OpPlus>, 0>, nullptr, 0, 0, 0, 0, 0),
    DM<Arith<I16, I32, OpPlus>>(wkarith<Arith<I16, I32, OpPlus>, 0>, nullptr, 0, 1, 0, 0, 1),
    DM<Arith<I32, I32, OpPlus>>(wkarith<Arith<I32, I32, OpPlus>, 0>, nullptr, 0, 2, 0, 1, 1),
    DM<Arith<DC, DC, OpPlus>>(wloop<Arith<DC, DC, OpPlus>, true>, chk_derror, 0, 1, 0, 0, 1),
    DM<Arith<CX, CX, OpPlus>>(wloop<Arith<CX, CX, OpPlus>, true>, chk_ferror, 0, 1, 0, 0, 1),
    // -
    DM<Arith<I8, I16, OpMinus>>(wkarith<Arith<I8, I16, OpMinus>, 1>, nullptr, 0, 0, 0, 0, 0),
    DM<Arith<I16, I32, OpMinus>>(wkarith<Arith<I16, I32, OpMinus>, 1>, nullptr, 0, 1, 0, 0, 1),
    DM<Arith<I32, I32, OpMinus>>(wkarith<Arith<I32, I32, OpMinus>, 1>, nullptr, 0, 2, 0, 1, 1),
    DM<Arith<DC, DC, OpMinus>>(wloop<Arith<DC, DC, OpMinus>, true>, chk_derror, 0, 1, 0, 0, 1),
    DM<Arith<CX, CX, OpMinus>>(wloop<Arith<CX, CX, OpMinus>, true>, chk_ferror, 0, 1, 0, 0, 1),
    // ×
    DM<BoolAnd>(wbool<BoolAnd>, nullptr, 1, 0, 0, 0, 0),
    DM<Arith<I8, I16, OpTimes>>(wkarith<Arith<I8, I16, OpTimes>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Arith<I16, I32, OpTimes>>(wkarith<Arith<I16, I32, OpTimes>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Arith<I32, I32, OpTimes>>(wkarith<Arith<I32, I32, OpTimes>, 2>, nullptr, 1, 1, 0, 1, 1),
    DM<Arith<DC, DC, OpTimes>>(wloop<Arith<DC, DC, OpTimes>, true>, chk_derror, 1, 1, 0, 0, 1),
    DM<Arith<CX, CX, OpTimes>>(wloop<Arith<CX, CX, OpTimes>, true>, chk_ferror, 1, 1, 0, 0, 1),
    // ÷
    DM<DivI32>(wloop<DivI32>, nullptr, 1, 0, 0, 1, 0),
    DM<DecDivFast>(wloop<DecDivFast, true>, chk_dretry, 1, 2, 0, 1, 1),
    DM<DecDivCareful>(wloop<DecDivCareful, true>, chk_dnan, 1, 2, 0, 0, 1),
    DM<CxDiv>(wloop<CxDiv, true>, chk_fnan, 1, 1, 0, 0, 1),
    // ⌈
    DM<BoolOr>(wbool<BoolOr>, nullptr, 5, 0, 0, 0, 0),
    DM<MaxMin<I8, true>>(wkmaxmin<MaxMin<I8, true>, 0>, nullptr, 5, 1, 0, 0, 1),
    DM<MaxMin<I16, true>>(wkmaxmin<MaxMin<I16, true>, 0>, nullptr, 5, 1, 0, 0, 1),
    DM<MaxMin<I32, true>>(wkmaxmin<MaxMin<I32, true>, 0>, nullptr, 5, 1, 0, 0, 1),
    DM<MaxMin<DC, true>>(wloop<MaxMin<DC, true>, true>, nullptr, 5, 1, 0, 0, 1),
    // ⌊
    DM<BoolAnd>(wbool<BoolAnd>, nullptr, 4, 0, 0, 0, 0),
    DM<MaxMin<I8, false>>(wkmaxmin<MaxMin<I8, false>, 1>, nullptr, 4, 1, 0, 0, 1),
    DM<MaxMin<I16, false>>(wkmaxmin<MaxMin<I16, false>, 1>, nullptr, 4, 1, 0, 0, 1),
    DM<MaxMin<I32, false>>(wkmaxmin<MaxMin<I32, false>, 1>, nullptr, 4, 1, 0, 0, 1),
    DM<MaxMin<DC, false>>(wloop<MaxMin<DC, false>, true>, nullptr, 4, 1, 0, 0, 1),
    // *
    DM<PowIntDec>(wloop<PowIntDec>, chk_dnansq, NOID, 0, 0, 1, 0),
    DM<PowDec>(wloop<PowDec, true>, chk_dnansq, NOID, 0, 0, 1, 1),
    DM<CxPow>(wloop<CxPow, true>, chk_ferror, NOID, 1, 0, 0, 1),
    // ⍟
    DM<LogDec>(wloop<LogDec, true>, nullptr, NOID, 0, 0, 1, 0),
    DM<CxLog>(wloop<CxLog, true>, chk_ferror, NOID, 1, 0, 0, 1),
    // |
    DM<BoolLt>(wbool<BoolLt>, nullptr, 0, 0, 0, 0, 0),
    DM<ResInt<I8>>(wresint<I8>, nullptr, 0, 1, 0, 0, 1),
    DM<ResInt<I16>>(wresint<I16>, nullptr, 0, 1, 0, 0, 1),
    DM<ResInt<I32>>(wresint<I32>, nullptr, 0, 1, 0, 0, 1),
    DM<ResDec>(wloop<ResDec, true>, chk_derror, 0, 1, 1, 0, 1),
    DM<ResCx>(wloop<ResCx, true>, chk_ferror, 0, 1, 1, 0, 1),
    // !
    DM<BinomDec>(wloop<BinomDec, true>, chk_derror, NOID, 0, 0, 0, 0),
    DM<BinomCx>(wloop<BinomCx, true>, chk_ferror, NOID, 1, 0, 0, 1),
    // ○
    DM<CircDec>(wloop<CircDec, true>, chk_dalways, 255, 0, 0, 1, 0),
    DM<CircCx>(wloop<CircCx, true>, chk_fnansq, 255, 1, 0, 0, 1),
    // 13
    DN<DC, DC>(nullptr, chk_dnan, 0, 0, 0, 1, 0),
    DN<CX, CX>(nullptr, chk_fnansq, 0, 1, 0, 0, 1),
    // ∨
    DM<BoolOr>(wbool<BoolOr>, nullptr, 0, 0, 0, 0, 0),
    DM<GcdI32>(wloop<GcdI32>, nullptr, 0, 1, 0, 1, 1),
    DM<GcdDec>(wloop<GcdDec, true>, nullptr, 0, 1, 1, 0, 1),
    DM<GcdCx>(wloop<GcdCx, true>, nullptr, 0, 1, 1, 0, 1),
    // ∧
    DM<BoolAnd>(wbool<BoolAnd>, nullptr, 1, 0, 0, 0, 0),
    DM<LcmI32<I32>>(wloop<LcmI32<I32>>, nullptr, 1, 1, 0, 1, 1),
    DM<LcmI32<F64>>(wloop<LcmI32<F64>>, nullptr, 1, 1, 0, 0, 1),
    DM<LcmDec>(wloop<LcmDec, true>, chk_derror, 1, 1, 1, 0, 1),
    DM<LcmCx>(wloop<LcmCx, true>, chk_ferror, 1, 1, 1, 0, 1),
    // ⍱
    DM<BoolNor>(wbool<BoolNor>, nullptr, NOID, 0, 0, 0, 0),
    // ⍲
    DM<BoolNand>(wbool<BoolNand>, nullptr, NOID, 0, 0, 0, 0),
    // <
    DM<BoolLt>(wbool<BoolLt>, nullptr, 0, 0, 0, 0, 0),
    DM<Cmp<I8, 0>>(wkcmp<Cmp<I8, 0>, 0>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I16, 0>>(wkcmp<Cmp<I16, 0>, 0>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I32, 0>>(wkcmp<Cmp<I32, 0>, 0>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<DC, 0>>(wloop<Cmp<DC, 0>, true>, nullptr, 0, 1, 1, 0, 1),
    // ≤
    DM<BoolLe>(wbool<BoolLe>, nullptr, 1, 0, 0, 0, 0),
    DM<Cmp<I8, 1>>(wkcmp<Cmp<I8, 1>, 1>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I16, 1>>(wkcmp<Cmp<I16, 1>, 1>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I32, 1>>(wkcmp<Cmp<I32, 1>, 1>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<DC, 1>>(wloop<Cmp<DC, 1>, true>, nullptr, 1, 1, 1, 0, 1),
    // =
    DM<Cmp<ET_WCHAR8, 2>>(wkcmp<Cmp<ET_WCHAR8, 2>, 2>, nullptr, 1, 0, 0, 0, 0),
    DM<Cmp<ET_WCHAR16, 2>>(wkcmp<Cmp<ET_WCHAR16, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<ET_WCHAR32, 2>>(wkcmp<Cmp<ET_WCHAR32, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Const<0>>(nullptr, nullptr, 1, 1, 0, 0, 1),
    DM<BoolEq>(wbool<BoolEq>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I8, 2>>(wkcmp<Cmp<I8, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I16, 2>>(wkcmp<Cmp<I16, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I32, 2>>(wkcmp<Cmp<I32, 2>, 2>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<DC, 2>>(wloop<Cmp<DC, 2>, true>, nullptr, 1, 1, 1, 0, 1),
    DM<Cmp<CX, 2>>(wloop<Cmp<CX, 2>, true>, nullptr, 1, 1, 1, 0, 1),
    // ≥
    DM<BoolGe>(wbool<BoolGe>, nullptr, 1, 0, 0, 0, 0),
    DM<Cmp<I8, 3>>(wkcmp<Cmp<I8, 3>, 3>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I16, 3>>(wkcmp<Cmp<I16, 3>, 3>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<I32, 3>>(wkcmp<Cmp<I32, 3>, 3>, nullptr, 1, 1, 0, 0, 1),
    DM<Cmp<DC, 3>>(wloop<Cmp<DC, 3>, true>, nullptr, 1, 1, 1, 0, 1),
    // >
    DM<BoolGt>(wbool<BoolGt>, nullptr, 0, 0, 0, 0, 0),
    DM<Cmp<I8, 4>>(wkcmp<Cmp<I8, 4>, 4>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I16, 4>>(wkcmp<Cmp<I16, 4>, 4>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I32, 4>>(wkcmp<Cmp<I32, 4>, 4>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<DC, 4>>(wloop<Cmp<DC, 4>, true>, nullptr, 0, 1, 1, 0, 1),
    // ≠
    DM<Cmp<ET_WCHAR8, 5>>(wkcmp<Cmp<ET_WCHAR8, 5>, 5>, nullptr, 0, 0, 0, 0, 0),
    DM<Cmp<ET_WCHAR16, 5>>(wkcmp<Cmp<ET_WCHAR16, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<ET_WCHAR32, 5>>(wkcmp<Cmp<ET_WCHAR32, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Const<1>>(nullptr, nullptr, 0, 1, 0, 0, 1),
    DM<BoolNe>(wbool<BoolNe>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I8, 5>>(wkcmp<Cmp<I8, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I16, 5>>(wkcmp<Cmp<I16, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<I32, 5>>(wkcmp<Cmp<I32, 5>, 5>, nullptr, 0, 1, 0, 0, 1),
    DM<Cmp<DC, 5>>(wloop<Cmp<DC, 5>, true>, nullptr, 0, 1, 1, 0, 1),
    DM<Cmp<CX, 5>>(wloop<Cmp<CX, 5>, true>, nullptr, 0, 1, 1, 0, 1),
};
