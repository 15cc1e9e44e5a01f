// The rank operator f⍤k.  rankop reads the rank specification, then either
// computes the result on whole arrays (a primitive operand, or a reduction or
// scan along an axis) or takes the general method: the cells are enclosed,
// the record becomes f¨ and is applied under a frame of code 85, and the
// results are mixed when that application completes.
#include "operators/rank.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "classes/placeholder.h"
#include "exec/apply.h"
#include "exec/deferred.h"
#include "exec/ideval.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/argregs.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/rank_template.h"
#include "scalar/scalfast.h"
#include "scalar/scalm.h"
#include "sort/grade.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/bitio.h"
#include "structural/bits.h"
#include "structural/cat.h"
#include "structural/index.h"
#include "structural/match.h"
#include "structural/mixed.h"
#include "structural/mixedint.h"
#include "structural/replicate.h"
#include "structural/rotate.h"
#include "structural/takedrop.h"
#include "structural/transpose.h"

RankTriple ranktriple;

namespace {

constexpr W CODE_RANK = 85, CODE_EACH = 71;
constexpr W CODE_REDUCE = 64, CODE_REDUCEFIRST = 65, CODE_SCAN = 66, CODE_SCANFIRST = 67;
constexpr int MSG_NEEDLEFT = 23;
constexpr int MSG_FRAMES = 52;
constexpr int MSG_SHAPES = 82;
constexpr int MSG_RANKS = 86;

[[noreturn]] void rankerr(uint32_t en, int msg, int line) { aplerror(en, msg, 0, "rank", line); }

// A primitive's work whose result may have fills of instances: they wait
// for rankop, which makes them through the executor.
template <class F>
void fillslater(F work) {
    protofillsdefer(FILLS_ANY);
    work();
    fillresumecode = 0;
}

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }
W& result() { return reg(REG_RESULT).pocket; }

bool arrayval(W v) { return isref(v) && isarray(P(v)); }
uint32_t rankof(W v) { return arrayval(v) ? prank(P(v)) : 0; }

// The cell rank that k asks for, against an argument of rank n.
int32_t effective(int32_t k, uint32_t n) {
    if (k >= 0) return std::min(k, int32_t(n));
    return std::max(int32_t(n) + k, 0);
}

// A simple array of boolean, 1-, 2-, 4-byte integer or float64 elements.
bool plainnumeric(W v) {
    if (!arrayval(v) || pkind(P(v)) != PK_SIMPLE) return false;
    uint32_t t = ptype(P(v));
    return t >= ET_BOOL && t <= ET_FLOAT;
}

// Every one of the last c axes of p has length 1.
bool unitcell(W* p, uint32_t c) {
    for (uint32_t i = prank(p) - c; i < prank(p); i++)
        if (pshape(p)[i] != 1) return false;
    return true;
}

// Swap two register pockets (cursors are not open across these moves).
void swapregs(int a, int b) {
    std::swap(reg(a).pocket, reg(b).pocket);
    reg(a).data = reg(a).cursor = reg(b).data = reg(b).cursor = 0;
}

// The right register's array reshaped to rank n and shape s (s outside the heap).
void reshapeto(uint32_t n, const UW* s) {
    reshape(n, s, shapecount(n, s));
    ztow();
}

// ---- dyadic scalar functions -------------------------------------------------------------

// 9 11○⍤1 0 of a complex array: its real and imaginary parts along a new last
// axis, read from its own data.
bool complexparts() {
    W* a = P(left());
    if (prank(a) != 1 || pshape(a)[0] != 2) return false;
    const int8_t* d = static_cast<const int8_t*>(pdata(a));
    if (d[0] != 9 || d[1] != 11) return false;
    W* w = P(right());
    uint32_t m = prank(w);
    if (m + 1 > MAXRANK) rankerr(ERR_LIMIT, MSG_RANKLIMIT, 365);
    UW s[MAXRANK];
    std::memcpy(s, pshape(w), m * sizeof(UW));
    s[m] = 1;
    reshapesame(m + 1, s, pocketcount(w));
    W* z = P(result());
    kindword(z) = (kindword(z) & ~(0xF00u | KW_NARROWEST)) | (ET_FLOAT << 8);
    pshape(z)[m] = 2;
    return true;
}

void rankscalar(int code) {
    W l = left(), r = right();
    if (!arrayval(l) || !arrayval(r) || prank(P(l)) == 0 || prank(P(r)) == 0) return scalardyadic(code);
    int32_t c = ranktriple.left, d = ranktriple.right;
    if (code == 12 && d == 0 && ptype(P(r)) == ET_CMPX) {
        retype(&left(), ET_INT8);
        if (c == 1 && complexparts()) return;
    }
    W* a = P(left());
    W* w = P(right());
    uint32_t n = prank(a), m = prank(w);
    uint32_t lf = n - uint32_t(c), rf = m - uint32_t(d);
    bool lu = unitcell(a, uint32_t(c)), ru = unitcell(w, uint32_t(d));
    if (lu && ru) {
        if ((lf == 0 && c <= d) || (rf == 0 && d <= c)) return scalardyadic(code);
    } else if (ru) {
        d = 0;
        if (rf == 0) return scalardyadic(code);
    } else if (lu) {
        c = 0;
        if (lf == 0) return scalardyadic(code);
    } else {
        if (c != d) rankerr(ERR_RANK, MSG_RANKS, 386);
        if (std::memcmp(pshape(a) + lf, pshape(w) + rf, uint32_t(c) * sizeof(UW)) != 0)
            rankerr(ERR_LENGTH, MSG_SHAPES, 387);
    }
    uint32_t cr = uint32_t(std::max(c, d));
    uint32_t zr = std::max(lf, rf) + cr;
    if (zr > MAXRANK) rankerr(ERR_LIMIT, MSG_RANKLIMIT, 394);
    UW s[MAXRANK];
    W* fr = rf < lf ? a : w;
    std::memcpy(s, pshape(fr), std::max(lf, rf) * sizeof(UW));
    W* cs = c < d ? w : a;
    std::memcpy(s + std::max(lf, rf), pshape(cs) + prank(cs) - cr, cr * sizeof(UW));
    UW p = shapecount(cr, s + std::max(lf, rf));
    ProtectedLocal other;
    protpush(&other);
    if (c != d && p > 1) {
        // The side with the smaller cells repeats each element p times.
        if (c < d) swapregs(REG_LEFT, REG_RIGHT);
        other.pocket = left();
        left() = 0;
        left() = p > 2147483647 ? A(mkfloat(double(p))) : A(mkint(int32_t(p)));
        replicate(int(rankof(right())) - 1, 1, 0, 0);
        slotrelease(&left());
        ztow();
        left() = other.pocket;
        other.pocket = 0;
        if (c < d) swapregs(REG_LEFT, REG_RIGHT);
    }
    reshapeto(zr, s);
    swapregs(REG_LEFT, REG_RIGHT);
    reshapeto(zr, s);
    swapregs(REG_LEFT, REG_RIGHT);
    protdrop(&other);
    scalardyadic(code);
}

// ---- match -----------------------------------------------------------------------------

template <class T, bool LS, bool RS>
void matchloop(UW count, const uint8_t* l, const uint8_t* r, uint8_t* bits) {
    auto at = [](const uint8_t* p, UW i) {
        T v;
        std::memcpy(&v, p + i * sizeof(T), sizeof(T));
        return v;
    };
    for (UW i = 0; i < count; i += 8) {
        UW stop = std::min(count, i + 8);
        uint8_t b = 0;
        for (UW j = i; j < stop; j++)
            if (at(l, LS ? 0 : j) == at(r, RS ? 0 : j)) b |= uint8_t(0x80 >> (j - i));
        bits[i / 8] = b;
    }
}

template <bool LS, bool RS>
void matchbytes(UW count, UW size, const uint8_t* l, const uint8_t* r, uint8_t* bits) {
    for (UW i = 0; i < count; i += 8) {
        UW stop = std::min(count, i + 8);
        uint8_t b = 0;
        for (UW j = i; j < stop; j++)
            if (std::memcmp(l + (LS ? 0 : j * size), r + (RS ? 0 : j * size), size) == 0)
                b |= uint8_t(0x80 >> (j - i));
        bits[i / 8] = b;
    }
}

template <class T>
void matchwidth(UW count, int ls, int rs, const uint8_t* l, const uint8_t* r, uint8_t* bits) {
    if (ls) matchloop<T, true, false>(count, l, r, bits);
    else if (rs) matchloop<T, false, true>(count, l, r, bits);
    else matchloop<T, false, false>(count, l, r, bits);
}

// Cell i (e elements over the last c axes of the array in slot) as a new
// array that keeps its element type.
W cellof(W* slot, UW i, uint32_t c, UW e) {
    W* src = P(*slot);
    uint32_t t = ptype(src);
    W* q = getarray(t, c, e);
    src = P(*slot);
    setshape(q, c, pshape(src) + prank(src) - c);
    if (t == ET_BOOL) {
        if (e) static_cast<uint8_t*>(pdata(q))[(e - 1) / 8] = 0;
        bitcopy(pdata(q), 0, pdata(src), i * e, e);
    } else {
        std::memcpy(pdata(q), static_cast<uint8_t*>(pdata(src)) + databytes(t, i * e), databytes(t, e));
    }
    kindword(q) |= KW_KEEPTYPE;
    return A(q);
}

bool rankmatch() {
    if (!arrayval(left()) || !arrayval(right())) return false;
    W* a = P(left());
    W* w = P(right());
    uint32_t c = uint32_t(ranktriple.left), d = uint32_t(ranktriple.right);
    uint32_t lf = prank(a) - c, rf = prank(w) - d;
    if (lf == 0 && rf == 0) {
        result() = si_ref(rootarea[arrmatch(left(), right()) ? RW_ONE : RW_ZERO]);
        return true;
    }
    UW e = c ? shapecount(c, pshape(a) + lf) : shapecount(d, pshape(w) + rf);
    uint32_t at = ptype(a), wt = ptype(w);
    if (at == ET_NESTED || wt == ET_NESTED) return false;
    if ((at == ET_BOOL || wt == ET_BOOL) && e % 8) return false;
    W* fw = lf > rf ? a : w;
    uint32_t fn = std::max(lf, rf);
    UW s[MAXRANK];
    std::memcpy(s, pshape(fw), fn * sizeof(UW));
    UW N = shapecount(fn, s);
    W* z = getarray(ET_BOOL, fn, N);
    setshape(z, fn, s);
    result() = A(z);
    uint8_t* bits = static_cast<uint8_t*>(pdata(z));
    std::memset(bits, 0, (N + 7) / 8);
    a = P(left());
    w = P(right());
    if (N == 0 || c != d || std::memcmp(pshape(a) + lf, pshape(w) + rf, c * sizeof(UW)) != 0) return true;
    bool bytewise = at == wt && (at != ET_FLOAT && at != ET_CMPX && at != ET_INT64 && at != ET_DECF_BID &&
                                 at != ET_DECF_DPD && at != ET_RATS);
    if (bytewise) {
        matchcells(N, at == ET_BOOL ? e / 8 : e * typeinfo[at].bytes, lf == 0, rf == 0,
                   static_cast<const uint8_t*>(pdata(a)), static_cast<const uint8_t*>(pdata(w)), bits);
        return true;
    }
    ProtectedLocal cl, cr;
    protpush(&cl);
    protpush(&cr);
    for (UW i = 0; i < N; i++) {
        if (lf) cl.pocket = cellof(&left(), i, c, e);
        else cl.pocket = si_ref(left());
        if (rf) cr.pocket = cellof(&right(), i, d, e);
        else cr.pocket = si_ref(right());
        if (arrmatch(cl.pocket, cr.pocket))
            static_cast<uint8_t*>(pdata(P(result())))[i / 8] |= uint8_t(0x80 >> (i % 8));
        slotrelease(&cl.pocket);
        slotrelease(&cr.pocket);
    }
    protdrop(&cr);
    protdrop(&cl);
    return true;
}

// The boolean complement of the match result.
void complementresult() {
    W* z = P(result());
    if (prank(z) == 0) {
        bool one = result() == rootarea[RW_ONE];
        _relpref(&result());
        result() = si_ref(rootarea[one ? RW_ZERO : RW_ONE]);
        return;
    }
    UW n = pocketcount(z);
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    for (UW i = 0; i < (n + 7) / 8; i++) d[i] = uint8_t(~d[i]);
    clearpad(d, n);
}

// ---- index-of in rows ------------------------------------------------------------------

// The result of rankiota: positions below L + ⎕IO in the narrowest integer
// type that holds L + ⎕IO, float64 beyond that (squeezed at the end).
struct IotaResult {
    uint32_t type;
    void* data;
    void put(UW j, UW v) const {
        switch (type) {
        case ET_INT8: static_cast<int8_t*>(data)[j] = int8_t(v); break;
        case ET_INT16: static_cast<int16_t*>(data)[j] = int16_t(v); break;
        case ET_INT32: static_cast<int32_t*>(data)[j] = int32_t(v); break;
        default: static_cast<double*>(data)[j] = double(v); break;
        }
    }
};

// The result array of shape ⍺'s shape less its last axis.
IotaResult iotaresult(UW L, int io) {
    UW top = L + UW(io);
    uint32_t t = top <= 127 ? ET_INT8 : top <= 32767 ? ET_INT16 : top <= 2147483647 ? ET_INT32 : ET_FLOAT;
    W* a = P(left());
    uint32_t n = prank(a) - 1;
    UW s[MAXRANK];
    std::memcpy(s, pshape(a), n * sizeof(UW));
    W* z = getarray(t, n, shapecount(n, s));
    setshape(z, n, s);
    result() = A(z);
    return {t, pdata(z)};
}

template <class T, class Eq>
void iotarows(IotaResult z, UW rows, UW L, int io, bool wscalar, Eq eq) {
    const T* a = static_cast<const T*>(pdata(P(left())));
    const T* w = static_cast<const T*>(pdata(P(right())));
    for (UW j = 0; j < rows; j++) {
        T x = w[wscalar ? 0 : j];
        const T* row = a + j * L;
        UW k = 0;
        while (k < L && !eq(row[k], x)) k++;
        z.put(j, k + UW(io));
    }
}

template <class T>
void iotaexact(IotaResult z, UW rows, UW L, int io, bool ws) {
    iotarows<T>(z, rows, L, io, ws, [](T x, T y) { return x == y; });
}

bool rankiotabits(UW rows, UW L, int io) {
    W w = right();
    if (rows && w != rootarea[RW_ZERO] && w != rootarea[RW_ONE]) return false;
    int v = w == rootarea[RW_ONE];
    IotaResult z = iotaresult(L, io);
    const uint8_t* bits = static_cast<const uint8_t*>(pdata(P(left())));
    uint8_t skip = v ? 0x00 : 0xFF;   // a whole byte without the bit sought
    for (UW j = 0; j < rows; j++) {
        UW k = j * L, end = k + L;
        while (k < end) {
            if (k % 8 == 0 && end - k >= 8 && bits[k / 8] == skip) {
                k += 8;
                continue;
            }
            if (bitat(bits, k) == unsigned(v)) break;
            k++;
        }
        z.put(j, k - j * L + UW(io));
    }
    return true;
}

bool rankiota() {
    if (!arrayval(right()) || !arrayval(left())) return false;
    W* a = P(left());
    W* w = P(right());
    if (ranktriple.left != 1 || prank(a) < 2 || ranktriple.right != 0) return false;
    uint32_t at = ptype(a), wt = ptype(w);
    UW L = pshape(a)[prank(a) - 1];
    UW rows = shapecount(prank(a) - 1, pshape(a));
    int io = curio();
    bool ws = prank(w) == 0;
    if (at == ET_BOOL) return rankiotabits(rows, L, io);
    if (typeinfo[at].bytes > 8 || at != wt) return false;
    switch (at) {
    case ET_CHAR8: case ET_WCHAR8: case ET_INT8:
        iotaexact<uint8_t>(iotaresult(L, io), rows, L, io, ws);
        break;
    case ET_WCHAR16: case ET_INT16:
        iotaexact<uint16_t>(iotaresult(L, io), rows, L, io, ws);
        break;
    case ET_WCHAR32: case ET_INT32:
        iotaexact<uint32_t>(iotaresult(L, io), rows, L, io, ws);
        break;
    case ET_FLOAT: {
        double ct = curct();
        IotaResult z = iotaresult(L, io);
        // Compared by value, so that ¯0 finds 0.
        if (ct == 0) iotarows<double>(z, rows, L, io, ws, [](double x, double y) { return x == y; });
        else
            iotarows<double>(z, rows, L, io, ws, [ct](double x, double y) {
                return x == y || std::fabs(x - y) <= ct * std::max(std::fabs(x), std::fabs(y));
            });
        break;
    }
    case ET_NESTED: {
        IotaResult z = iotaresult(L, io);
        // arrmatch may move the arrays: every item is read afresh.
        for (UW j = 0; j < rows; j++) {
            UW k = 0;
            for (; k < L; k++) {
                W x = static_cast<const W*>(pdata(P(right())))[ws ? 0 : j];
                W y = static_cast<const W*>(pdata(P(left())))[j * L + k];
                if (arrmatch(y, x)) break;
            }
            z.data = pdata(P(result()));
            z.put(j, k + UW(io));
        }
        break;
    }
    default:
        return false;
    }
    if (ptype(P(result())) == ET_FLOAT) squeeze_array(P(result()));
    return true;
}

// ---- squad of cells ----------------------------------------------------------------------

bool ranksquad() {
    if (!arrayval(right()) || ranktriple.left != 0 || !arrayval(left())) return false;
    W* a = P(left());
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) return false;
    W* w = P(right());
    uint32_t m = prank(w), b = uint32_t(ranktriple.right);
    int io = curio();
    if (b == m) {
        // One cell: ⍺ picks from the whole of ⍵, as (⊂⍺)⌷⍵.
        encloseslot(&left());
        squad();
        return true;
    }
    if (b == 0) rankerr(ERR_RANK, 0, 556);
    if (prank(a) == 0) {
        // A scalar ⍺ picks along the first cell axis of every cell, as ⍺⌷[axis]⍵.
        reg(REG_AXIS).pocket = A(mkint(int32_t(m - b) + io));
        squad();
        return true;
    }
    uint32_t f = m - b;
    UW D = pshape(w)[f];
    UW s = shapecount(b - 1, pshape(w) + f + 1);
    UW na = pocketcount(a);
    if (D == 0 && na != 0 && s != 0) rankerr(ERR_INDEX, 0, 564);
    UW zs[MAXRANK];
    std::memcpy(zs, pshape(w), f * sizeof(UW));
    std::memcpy(zs + f, pshape(w) + f + 1, (b - 1) * sizeof(UW));
    uint32_t wt = ptype(w);
    W* z = getarray(wt, m - 1, na * s);
    setshape(z, m - 1, zs);
    result() = A(z);
    if (na == 0 || s == 0) return true;
    a = P(left());
    uint32_t it = ptype(a);
    if (it == ET_BOOL) {
        const uint8_t* d = static_cast<const uint8_t*>(pdata(a));
        UW ones = 0;
        for (UW i = 0; i < na; i++) ones += bitat(d, i);
        if (io == 1 && ones != na) aplerror(ERR_INDEX, 0, 0, "rank_template", 12);
        if (io == 0 && D == 1 && ones != 0) aplerror(ERR_INDEX, 0, 0, "rank_template", 18);
    } else if (it == ET_INT8 || it == ET_INT16 || it == ET_INT32) {
        int32_t lo = intmin(it, na, pdata(a)), hi = intmax(it, na, pdata(a));
        if (lo < io || int64_t(hi) > int64_t(D) - 1 + io) rankerr(ERR_INDEX, 0, it == ET_INT8 ? 586 : it == ET_INT16 ? 592 : 598);
    } else {
        slotrelease(&result());
        return false;
    }
    squadcells(P(left()), P(right()), P(result()), na, D, s, io);
    if (wt == ET_NESTED) pocketsimplify(&result());
    return true;
}

// ---- structural paths ---------------------------------------------------------------------

// ,⍤k (table 0) and ⍪⍤k (table 1): ⍵ reshaped to its frame and one or two cell axes.
void rankravel(int tab) {
    if (!arrayval(right())) return ravel();
    W* w = P(right());
    uint32_t m = prank(w), c = uint32_t(ranktriple.monadic), f = m - c;
    UW s[MAXRANK + 2];
    std::memcpy(s, pshape(w), f * sizeof(UW));
    uint32_t n = f;
    const UW* cell = pshape(w) + f;
    if (tab) s[n++] = c ? cell[0] : 1;
    s[n++] = tab ? (c > 1 ? shapecount(c - 1, cell + 1) : 1) : shapecount(c, cell);
    if (n > MAXRANK) rankerr(ERR_LIMIT, MSG_RANKLIMIT, 331);
    reshapesame(n, s, pocketcount(w));
}

// ⍺ ↑⍤k ⍵ (drop 0) and ⍺ ↓⍤k ⍵ (drop 1) with one cell of counts.
void ranktakedrop(int drop) {
    W* w = P(right());
    uint32_t n = prank(w), c = uint32_t(ranktriple.right);
    W* a = P(left());
    UW p = prank(a) ? pshape(a)[0] : 1;
    if (c < p) rankerr(ERR_RANK, 0, 478);
    W* v = getarray(ET_FLOAT, 1, n);
    pshape(v)[0] = n;
    double* d = static_cast<double*>(pdata(v));
    w = P(right());
    ProtectedLocal counts;
    protpush(&counts, A(v));
    for (uint32_t i = 0; i < n; i++) d[i] = drop ? 0.0 : double(pshape(w)[i]);
    AccCursor cur;
    acc_openas(&cur, &left(), ET_FLOAT);
    d = static_cast<double*>(pdata(P(counts.pocket)));
    for (UW i = 0; i < p; i++) {
        acc_step(&cur);
        d[n - c + i] = cur.value.d;
    }
    slotrelease(&left());
    left() = counts.pocket;
    counts.pocket = 0;
    protdrop(&counts);
    fillslater([drop] { takedrop(drop, 2); });
}

// ⍉⍤k ⍵: the cell axes reversed behind the frame.
void ranktrans() {
    if (!arrayval(right())) return takeright();
    uint32_t n = prank(P(right())), f = n - uint32_t(ranktriple.monadic);
    uint32_t axes[MAXRANK];
    for (uint32_t i = 0; i < n; i++) axes[i] = i < f ? i : f + (n - 1 - i);
    transposeaxes(axes);
}

// ⍺ ⍉⍤k ⍵ with one cell of axes.
void rankdtrans() {
    uint32_t c = uint32_t(ranktriple.right), b = prank(P(right()));
    W* a = P(left());
    UW p = prank(a) ? pshape(a)[0] : 1;
    if (p != c) rankerr(ERR_LENGTH, 0, 525);
    retype(&left(), ET_INT32);
    const int32_t* x = static_cast<const int32_t*>(pdata(P(left())));
    int io = curio();
    uint32_t axes[MAXRANK];
    uint32_t f = b - c;
    for (uint32_t i = 0; i < f; i++) axes[i] = i;
    for (uint32_t i = 0; i < c; i++) {
        int64_t k = int64_t(x[i]) - io;
        if (k < 0 || k >= int64_t(c)) rankerr(x[i] >= 0 && x[i] <= 127 ? ERR_RANK : ERR_DOMAIN, 0, 536);
        axes[f + i] = uint32_t(k) + f;
    }
    transposeaxes(axes);
}

// The argument in register slot k reshaped to rank n and shape s.
void reshapereg(int k, uint32_t n, const UW* s) {
    if (k != REG_RIGHT) swapregs(k, REG_RIGHT);
    reshapeto(n, s);
    if (k != REG_RIGHT) swapregs(k, REG_RIGHT);
}

// The shape of p with an axis of length 1 inserted at position at.
uint32_t withunit(W* p, uint32_t at, UW* s) {
    uint32_t r = prank(p);
    std::memcpy(s, pshape(p), at * sizeof(UW));
    s[at] = 1;
    std::memcpy(s + at + 1, pshape(p) + at, (r - at) * sizeof(UW));
    return r + 1;
}

// ⍺ ,⍤k ⍵ (first 0: along the last axis of the cells) and ⍺ ⍪⍤k ⍵ (first
// 1: along their first axis) as one catenation, the one-cell side extended
// across the other's frame and a lower-rank cell given a unit axis.
bool rankjoin(int first) {
    nsasitem(&left());
    nsasitem(&right());
    if (!arrayval(left()) || !arrayval(right())) rankerr(ERR_DOMAIN, 0, first ? 122 : 65);
    W* a = P(left());
    W* w = P(right());
    uint32_t n = prank(a), m = prank(w), c = uint32_t(ranktriple.left), d = uint32_t(ranktriple.right);
    uint32_t lf = n - c, rf = m - d, e = std::max(lf, rf), big = std::max(c, d);
    const UW* ca = pshape(a) + lf;
    const UW* cw = pshape(w) + rf;
    if (c && d) {
        if (c > d + 1 || d > c + 1) rankerr(ERR_RANK, 0, first ? 125 : 69);
        uint32_t k = c == d ? c - 1 : std::min(c, d);
        bool agree = first ? std::memcmp(ca + c - k, cw + d - k, k * sizeof(UW)) == 0
                           : std::memcmp(ca, cw, k * sizeof(UW)) == 0;
        if (!agree) rankerr(ERR_LENGTH, 0, first ? 126 : 70);
    }
    // The target shape: the non-empty frame, then the larger cell's shape.
    UW S[MAXRANK + 1], T[MAXRANK + 1];
    std::memcpy(S, lf ? pshape(a) : pshape(w), (lf ? lf : rf) * sizeof(UW));
    std::memcpy(S + (lf ? lf : rf), c >= d ? ca : cw, big * sizeof(UW));
    uint32_t sn = (lf ? lf : rf) + big;
    uint32_t x = first ? e : e + big - 1;
    uint32_t unit = first ? e : sn - 1;   // the axis a lower-rank cell gains
    bool lam = c == 0 && d == 0;
    if (lf == rf || n == 0 || m == 0) {
        if (first) {
            if (n > m + 1 || m > n + 1 || (lam && n != m)) return false;
            catcore(e, lam);
            return true;
        }
        if (lam) catcore(e, 1);
        else if (n == 0 || m == 0) catcore(x, 0);
        else if (c == 0) opmodel(CODE_RANK, "{⍵,⍨(¯1↓⍴⍵)⍴(×/¯1↓(⍴⍴⍺)↓⍴⍵)/⍺}");
        else if (d == 0) opmodel(CODE_RANK, "{⍺, (¯1↓⍴⍺)⍴(×/¯1↓(⍴⍴⍵)↓⍴⍺)/⍵}");
        else catcore(x, 0);
        return true;
    }
    if (lf == 0) {
        if (d < c) {
            if (c > 1 && d == 0) return false;
            if (m + 1 > MAXRANK) rankerr(ERR_LIMIT, MSG_RANKLIMIT, first ? 146 : 94);
            uint32_t tn = withunit(w, first ? rf : m, T);
            reshapereg(REG_RIGHT, tn, T);
            reshapereg(REG_LEFT, sn, S);
        } else {
            std::memcpy(T, S, sn * sizeof(UW));
            if (c < d) T[unit] = 1;
            reshapereg(REG_LEFT, sn, T);
        }
    } else if (c >= d) {
        std::memcpy(T, S, sn * sizeof(UW));
        if (d < c) T[unit] = 1;
        else T[unit] = first ? cw[0] : cw[d - 1];
        reshapereg(REG_RIGHT, sn, T);
    } else {
        if (c == 0 && d > 1) return false;
        if (n + 1 > MAXRANK) rankerr(ERR_LIMIT, MSG_RANKLIMIT, first ? 159 : 107);
        uint32_t tn = withunit(a, first ? lf : n, T);
        reshapereg(REG_RIGHT, sn, S);
        reshapereg(REG_LEFT, tn, T);
    }
    catcore(x, 0);
    return true;
}

// {⍵[⍋⍵]}⍤k, {⍵[⍒⍵]}⍤k (codes 299, 300: the items of vector cells) and
// {⍵[⍋⍵;]}⍤k, {⍵[⍒⍵;]}⍤k (301, 302: the rows of matrix cells): each cell
// copied out, sorted as the sort idioms sort (idiomsort) and
// copied into the result at its place.  Declines for a nested ⍵.
bool ranksort(W code) {
    W w = right();
    if (!arrayval(w) || pkind(P(w)) != PK_SIMPLE) return false;
    int32_t c = ranktriple.monadic;
    if (c != (code <= 300 ? 1 : 2)) rankerr(ERR_RANK, 0, 431);
    W* a = P(w);
    uint32_t n = prank(a), t = ptype(a);
    UW count = pocketcount(a), cell = shapecount(uint32_t(c), pshape(a) + n - uint32_t(c));
    if (count == 0 || cell <= 1) {
        takeright();
        return true;
    }
    int dir = code == 299 || code == 301 ? 1 : -1;
    ProtectedLocal keep[2];   // ⍵, the result
    protpushn(keep, 2);
    keep[1].pocket = w;
    right() = 0;
    W* z = getarray(t, n, count);
    a = P(keep[1].pocket);
    std::memcpy(pshape(z), pshape(a), n * sizeof(UW));
    keep[0].pocket = A(z);
    uint64_t bits = uint64_t(cell) << typeinfo[t].log2bits;   // of one cell
    for (UW i = 0; i < count / cell; i++) {
        W* x = getarray(t, uint32_t(c), cell);
        a = P(keep[1].pocket);
        std::memcpy(pshape(x), pshape(a) + n - uint32_t(c), uint32_t(c) * sizeof(UW));
        bitcopy(pdata(x), 0, pdata(a), i * bits, bits);
        right() = A(x);
        idiomsort(dir, true);
        bitcopy(pdata(P(keep[0].pocket)), i * bits, pdata(P(result())), 0, bits);
        for (W* r : {&result(), &left(), &right()}) slotrelease(r);
    }
    result() = keep[0].pocket;
    keep[0].pocket = 0;
    prot_cutback(&keep[1]);
    return true;
}

// ⌹⍤k when some frame axis is empty: the empty result of the shape the
// divisions would have given, nothing divided.
bool rankdomino() {
    W l = left();
    auto numeric = [](W v) {
        return arrayval(v) && pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & TF_NUMERIC);
    };
    if (!numeric(right()) || (l && !numeric(l))) rankerr(ERR_DOMAIN, 0, 175);
    W* w = P(right());
    uint32_t d = uint32_t(l ? ranktriple.right : ranktriple.monadic), wf = prank(w) - d;
    uint32_t f = 2, lfr = 0;
    UW rows = d ? pshape(w)[wf] : 1, lrows = rows, cols = d == 2 ? pshape(w)[wf + 1] : 1, lcols = rows;
    W* a = nullptr;
    if (l) {
        a = P(l);
        f = uint32_t(ranktriple.left);
        lfr = prank(a) - f;
        lrows = f ? pshape(a)[lfr] : 1;
        lcols = f == 2 ? pshape(a)[lfr + 1] : 1;
    }
    bool empty = shapecount(wf, pshape(w)) == 0 || (a && shapecount(lfr, pshape(a)) == 0);
    if (!empty) return false;
    if (f > 2 || d > 2) rankerr(ERR_RANK, 0, 185);
    if (rows != lrows) rankerr(ERR_LENGTH, 0, 186);
    if (rows < cols) rankerr(ERR_LENGTH, 0, 187);
    W* fr = a && lfr ? a : w;
    uint32_t fl = a && lfr ? lfr : wf;
    uint32_t zr = fl + (l ? (f ? f - 1 : 0) + (d ? d - 1 : 0) : d);
    if (zr > MAXRANK) rankerr(ERR_LIMIT, MSG_RANKLIMIT, 190);
    UW s[MAXRANK];
    std::memcpy(s, pshape(fr), fl * sizeof(UW));
    uint32_t k = fl;
    if (d == 2) s[k++] = cols;
    if (f == 2 && (l || d)) s[k++] = lcols;
    reshape(k, s, shapecount(k, s));
    return true;
}

// The registers become ⍺'s and ⍵'s cells enclosed, left and right.
void enclosepairs() {
    int32_t lc = ranktriple.left;
    rankcells(ranktriple.right);
    swapregs(REG_LEFT, REG_RIGHT);
    left() = result();
    result() = 0;
    rankcells(lc);
    swapregs(REG_LEFT, REG_RESULT);
    right() = result();
    result() = 0;
}

// ⍺ {⍺⍵}⍤k ⍵: each pair of cells side by side along a new axis after the frame.
void rankpair() {
    enclosepairs();
    uint32_t at = rankof(left()) ? rankof(left()) : rankof(right());
    catcore(at, 1);
}

// f⌿⍤k or f⍀⍤k with a scalar f: the record becomes f/[axis] or f\[axis]
// and is applied; it does not come back here.
[[noreturn]] void rankalong(W code, uint32_t axis) {
    pocketunshare(&fnreg());
    W* rec = P(fnreg());
    W inner = P(rec[DR_LEFT])[DR_LEFT];
    _relpref(&rec[DR_LEFT]);
    rec[DR_LEFT] = inner;
    _relpref(&rec[DR_RIGHT]);
    rec[DR_RIGHT] = 0;
    rec[DR_OP] = code;
    reg(REG_AXIS).pocket = A(mkint(int32_t(axis) + curio()));
    applyfn(0);
    __builtin_unreachable();
}

bool dyadicscalarcode(W c) { return (c >= 2 && c <= 12) || (c >= 15 && c <= 24); }

// The whole-array path for the operand code, or false for the general method.
bool rankfast(W code, W inner) {
    W l = left();
    uint32_t m = rankof(right());
    if (l) {
        uint32_t n = rankof(l);
        bool onecell = plainnumeric(l) && n <= 1 && int32_t(n) == ranktriple.left;
        int32_t rc = ranktriple.right;
        switch (code) {
        case 30: return rankmatch();
        case 31:
            if (!rankmatch()) return false;
            complementresult();
            return true;
        case 55: return ranksquad();
        case 263:
            rankpair();
            return true;
        case 33: case 34: return rankjoin(code == 34);
        case 49: return rankdomino();
        case 35: return rankiota();
        case 36: case 37:
            if (!onecell || rc == 0) return false;
            ranktakedrop(code == 37);
            return true;
        case 41:
            if (!onecell) return false;
            rankdtrans();
            return true;
        case CODE_REDUCE:
            if (!onecell || inner || rc != 1) return false;
            fillslater([m] { replicate(int(m) - 1, 1, 0, 2); });
            return true;
        case CODE_REDUCEFIRST:
            if (!onecell || inner || rc == 0) return false;
            fillslater([m, rc] { replicate(int(m) - rc, 0, 0, 2); });
            return true;
        default:
            if (!dyadicscalarcode(code)) return false;
            rankscalar(int(code));
            return true;
        }
    }
    int32_t c = ranktriple.monadic;
    switch (code) {
    case 299: case 300: case 301: case 302: return ranksort(code);
    case 33: case 34:
        rankravel(code == 34);
        return true;
    case 50: return rankcells(c);
    case 49: return rankdomino();
    case 41:
        ranktrans();
        return true;
    case CODE_REDUCE:
        if (!inner) rankerr(ERR_SYNTAX, MSG_NEEDLEFT, 899);
        return false;
    case CODE_SCAN:
        if (!inner) rankerr(ERR_SYNTAX, MSG_NEEDLEFT, 900);
        return false;
    case CODE_REDUCEFIRST:
    case CODE_SCANFIRST: {
        if (!inner) rankerr(ERR_SYNTAX, MSG_NEEDLEFT, code == CODE_REDUCEFIRST ? 901 : 902);
        W r = right();
        if (c == 0 || !dyadicscalarcode(inner) || !plainnumeric(r)) return false;
        rankalong(code == CODE_REDUCEFIRST ? CODE_REDUCE : CODE_SCAN, m - uint32_t(c));
    }
    case 43:
        if (c == 0) takeright();
        else reverse(int(m) - c, 0);
        return true;
    case 82: case 83:
        takeright();
        return true;
    default:
        if ((code >= 2 && code <= 24) || code == 38) {
            monadicbycode(int(code));
            return true;
        }
        return false;
    }
}

// The general method ends: the frame goes and the results of f¨ are mixed,
// the fills that mix makes left for the executor.
void rankfinish() {
    si_pop();
    bool mixed = isref(result());
    if (mixed) {
        slotrelease(&right());
        right() = result();
        result() = 0;
        fillslater([] { mix(2); });
    }
    releaseargs();
    if (mixed) protofillsmade();
}

}  // namespace

RankTriple* rankspec(W k) {
    if (!isref(k) || objclass(k, 0) == 3) rankerr(ERR_SYNTAX, 0, 768);
    W* p = P(k);
    if (!isarray(p)) rankerr(ERR_DOMAIN, 0, 769);
    if (prank(p) > 1) rankerr(ERR_RANK, 0, 770);
    UW n = pocketcount(p);
    if (n < 1 || n > 3) rankerr(ERR_LENGTH, 0, 772);
    if (ptype(p) == ET_NESTED) rankerr(ERR_DOMAIN, 0, 773);
    int32_t v[3];
    ProtectedLocal kl;
    protpush(&kl, si_ref(k));
    AccCursor c;
    acc_openas(&c, &kl.pocket, ET_INT32);
    for (UW i = 0; i < n; i++) {
        acc_step(&c);
        v[i] = c.value.i32;
    }
    protdrop(&kl);
    int32_t t[3];
    for (UW i = 0; i < 3; i++) t[i] = i < 3 - n ? v[n - 1] : v[i - (3 - n)];
    RankTriple& r = ranktriple;
    r = {t[0], t[1], t[2]};
    W l = left(), w = right();
    uint32_t m = rankof(w);
    if (!l) {
        r.monadic = effective(r.monadic, m);
        return &r;
    }
    uint32_t nl = rankof(l);
    r.left = effective(r.left, nl);
    r.right = effective(r.right, m);
    uint32_t lf = nl - uint32_t(r.left), rf = m - uint32_t(r.right);
    if (lf == 0 || rf == 0) return &r;
    if (lf != rf) rankerr(ERR_RANK, 0, 794);
    if (std::memcmp(pshape(P(l)), pshape(P(w)), lf * sizeof(UW)) != 0) rankerr(ERR_LENGTH, MSG_FRAMES, 795);
    return &r;
}

int rankcells(int32_t r) {
    W w = right();
    if (!arrayval(w) || uint32_t(r) >= prank(P(w))) {
        takeright();
        encloseslot(&result());
    } else {
        enclosetail(uint32_t(r));
    }
    return 1;
}

void matchcells(UW count, UW cellbytes, int leftsingle, int rightsingle, const uint8_t* left,
                const uint8_t* right, uint8_t* bits) {
    switch (cellbytes) {
    case 1: return matchwidth<uint8_t>(count, leftsingle, rightsingle, left, right, bits);
    case 2: return matchwidth<uint16_t>(count, leftsingle, rightsingle, left, right, bits);
    case 4: return matchwidth<uint32_t>(count, leftsingle, rightsingle, left, right, bits);
    case 8: return matchwidth<uint64_t>(count, leftsingle, rightsingle, left, right, bits);
    }
    if (leftsingle) matchbytes<true, false>(count, cellbytes, left, right, bits);
    else if (rightsingle) matchbytes<false, true>(count, cellbytes, left, right, bits);
    else matchbytes<false, false>(count, cellbytes, left, right, bits);
}

void rankop(int resume) {
    if (resume) return rankfinish();
    vref_resolve(&left());
    vref_resolve(&right());
    rankspec(P(fnreg())[DR_RIGHT]);
    W f = P(fnreg())[DR_LEFT];
    if (objclass(f, 0) != 3) rankerr(ERR_SYNTAX, 0, 856);
    // The operand code: a primitive's own, a derived function's operator word
    // (its left operand then the inner operand); none for anything else.
    W code = -1, inner = 0;
    if (!isref(f)) {
        code = f;
    } else if (pkind(P(f)) == PK_DERIVED && !(kindword(P(f)) & DR_TRAIN) && !isref(P(f)[DR_OP])) {
        code = P(f)[DR_OP];
        inner = P(f)[DR_LEFT];
    }
    // the whole-array paths leave their fills for the executor
    protofillsdefer(0);
    if (code >= 0 && rankfast(code, inner)) {
        W& fr = fnreg();
        if (isref(fr)) _relpref(&fr);
        fr = 0;
        releaseargs();
        return protofillsmade();
    }
    // The general method: f¨ between the enclosed cells.
    if (left()) {
        enclosepairs();
    } else {
        rankcells(ranktriple.monadic);
        ztow();
    }
    pocketunshare(&fnreg());
    W* rec = P(fnreg());
    _relpref(&rec[DR_RIGHT]);
    rec[DR_RIGHT] = 0;
    rec[DR_OP] = CODE_EACH;
    si_pushframe(uint32_t(CODE_RANK), 0, 0);
    applyfn(0);
    rankfinish();
}
