// Replicate, compress and expand.  The driver measures and conforms the left
// argument, disposes of the cases that need no copying (the argument itself,
// w/Y for an axis of length 1, a reshape), sizes the result, chooses the unit
// of one cell along the axis and hands the copying to a kernel: compress by a
// boolean mask, expand by a boolean mask with fills, or the general kernel.
#include "structural/replicate.h"

#include <cstring>

#include "kernels/vshuffle.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/eltype.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/cpufeat.h"
#include "state/aplerror.h"
#include "structural/bitio.h"
#include "structural/bits.h"
#include "structural/cat.h"
#include "structural/mixed.h"
#include "structural/replkernels.h"
#include "structural/selassi.h"
#include "structural/transpose.h"

namespace {

[[noreturn]] void err(uint32_t en, int line) { aplerror(en, 0, 0, "replicate", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

UW addchk(UW a, UW b, int line) {
    UW s;
    if (__builtin_add_overflow(a, b, &s)) err(ERR_LIMIT, line);
    return s;
}

// The unit of one cell along the axis (see replkernels.h) for post elements
// of 2^x bits: the kernel index and the cell size (bits for t 1, bytes for 2).
struct Unit {
    int t;
    UW I;
};
Unit unitof(UW post, uint32_t x) {
    if (post == 1) return {int(x), 1};
    UW bits = post << x;
    if (bits % 8) return {1, post};
    UW b = bits / 8;
    if (b <= 16 && (b & (b - 1)) == 0) return {3 + __builtin_ctzll(b), 1};
    return {2, b};
}

// The mask repeated to `bits` bits: copied once, then doubled.
// The mask is the left argument.
W* maskrepeat(UW n, UW bits) {
    W* z = getarray(ET_BOOL, 1, bits);
    std::memset(pdata(z), 0, (pwords(z) - 4) * sizeof(W));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    bitcopy(d, 0, pdata(P(left())), 0, n);
    for (UW have = n; have < bits; have *= 2) bitcopy(d, have, d, 0, have * 2 <= bits ? have : bits - have);
    return z;
}

// Choose the fill writer and fill element for a result of type t whose cells
// are bits (t 0 or 1) or bytes.
void setfill(uint32_t type, int t, bool needed, W fillitem) {
    ReplState& s = replstate;
    std::memset(s.fillel, 0, sizeof s.fillel);
    s.fillsize = 1;
    if (!needed) {
        s.fill = fillnone;
    } else if (t <= 1) {
        s.fill = fillbits;
    } else if (type == ET_NESTED) {
        s.fill = fillpattern;
        s.fillsize = 8;
        std::memcpy(s.fillel, &fillitem, 8);
    } else if (type == ET_WCHAR16 || type == ET_WCHAR32 || type == ET_CHAR8) {
        s.fill = fillpattern;
        s.fillsize = typeinfo[type].bytes;
        s.fillel[0] = ' ';
    } else {
        s.fill = fillbyte;
        s.fillel[0] = typeinfo[type].flags & TF_CHAR ? ' ' : 0;
    }
}

struct Measures {
    UW L, pos, neg, w;
    int64_t one;   // the element, when there is only one
};

void core(int axis, int last, int expand, int fillmode);

// The one element of a one-element left argument, for the kernels.
int64_t onevalue;

// Compress (no fill) or expand (fills) by the boolean mask in the left
// register: the run estimate, the repeated mask for bit cells, the kernel.
void boolkernel(bool compress, UW pre, UW n, UW L, UW pos, Unit u, bool inplace) {
    UW len = compress ? n : L;
    if (len > 128 && u.t > 2) {
        UW d = len >> (9 - u.t);
        if (bitchanges(pdata(P(left())), len - 1, d) < d) u = {2, UW(1) << (u.t - 3)};
    }
    ProtectedLocal rep;
    protpush(&rep);
    if (u.t == 0 && pre >= 2) {
        UW g = UW(1) << (__builtin_ctzll(len | 64));
        UW c = pre < 64 / g ? pre : 64 / g;
        if (c > 1) rep.pocket = A(maskrepeat(len, c * len));
    }
    replstate.pos = pos;
    uint8_t* z = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
    const uint8_t* s = inplace ? z : static_cast<const uint8_t*>(pdata(P(right())));
    const uint8_t* m = static_cast<const uint8_t*>(pdata(P(rep.pocket ? rep.pocket : left())));
    if (compress) compresswhere.compress[u.t](z, s, m, pre, n, u.I);
    else (n != 1 ? replexpand : replexpandone)[u.t](z, s, m, pre, L, pos, u.I);
    protdrop(&rep);
}

// Rows of at most 16 bytes before and after, with SSSE3: one byte shuffle
// per group of rows, the pattern naming a source byte or 0x80 for a zero
// fill.  left(i) gives element i of the left argument.  False when the rows
// are too long.
template <class Left>
bool shortrows(const Measures& m, UW pre, UW n, Unit u, int expand, bool fill, bool single, Left left, bool inplace) {
    UW z = u.t == 2 ? u.I : UW(1) << (u.t - 3);
    if ((m.w > m.L ? m.w : m.L) * z > 16) return false;
    uint8_t pat[16];
    UW k = 0;
    auto put = [&](UW count, UW item, bool isfill) {
        for (UW j = 0; j < count; j++)
            for (UW b = 0; b < z; b++) pat[k++] = isfill ? 0x80 : uint8_t(item * z + b);
    };
    UW rows = pre, srclen;
    if (n < (expand ? m.pos : m.L)) {
        // One item along the axis serves every element.
        for (UW i = 0; i < m.L; i++) {
            int64_t v = left(i);
            put(v > 0 ? UW(v) : v < 0 ? UW(0) - UW(v) : UW(expand), 0, v <= 0);
        }
        srclen = z;
    } else if (single && !fill) {
        put(UW(m.one), 0, false);
        rows = pre * n;
        srclen = z;
    } else {
        UW item = 0;
        for (UW i = 0; i < m.L; i++) {
            int64_t v = left(i);
            put(v > 0 ? UW(v) : v < 0 ? UW(0) - UW(v) : UW(expand), item, v <= 0);
            if (!expand || v > 0) item++;
        }
        srclen = (expand ? m.pos : m.L) * z;
    }
    uint8_t* d = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
    const uint8_t* s = inplace ? d : static_cast<const uint8_t*>(pdata(P(right())));
    shufrows(d, pat, k, s, srclen, rows);
    return true;
}

void core(int axis, int last, int expand, int fillmode) {
    nsasitem(&right());
    uint32_t k = axis >= 0 ? uint32_t(axis) : uint32_t(axisarg(last));
    W l = left();
    if (isref(l) && pkind(P(l)) == PK_SIMPLE) squeeze_array(P(l));
    acc_openas(&acc_left, &left(), AW_SINT64);
    if (!isref(right()) || !isarray(P(right()))) err(ERR_DOMAIN, 1033);
    if (acc_left.rank > 1) err(ERR_RANK, 1034);
    W* r = P(right());
    uint32_t rank = prank(r);
    UW pre = 1, n = 1, post = 1;
    for (uint32_t i = 0; i < rank; i++) {
        UW d = pshape(r)[i];
        if (i < k) pre *= d;
        else if (i == k) n = d;
        else post *= d;
    }

    // Measure the left argument.
    Measures m{acc_left.count, 0, 0, 0, 0};
    bool boolleft = ptype(P(left())) == ET_BOOL && m.L > 1;
    if (m.L == 1) {
        m.one = acc_left.value.i64;
        UW a = m.one < 0 ? UW(0) - UW(m.one) : UW(m.one);
        m.w = a;
        m.pos = m.one > 0;
        m.neg = m.one < 0;
    } else if (boolleft) {
        m.w = m.pos = popcnt_range(pdata(P(left())), 0, m.L, 0);
    } else {
        for (UW i = 0; i < m.L; i++) {
            acc_step(&acc_left);
            int64_t v = acc_left.value.i64;
            m.pos += v > 0;
            m.neg += v < 0;
            m.w = addchk(m.w, v < 0 ? UW(0) - UW(v) : UW(v), 1061);
        }
    }

    // Conform the left argument to the axis.
    if (n != 1 && m.L == 1 && !expand) {
        UW w;
        if (__builtin_mul_overflow(m.w, n, &w)) err(ERR_LIMIT, 1061);
        m.L = n;
        m.w = w;
        m.pos *= n;
        m.neg *= n;
    } else if (n != 1 && n != (expand ? m.pos : m.L)) {
        err(ERR_LENGTH, 1079);
    }
    bool single = acc_left.count == 1;

    // Every element 1: the argument itself.
    if (m.pos == m.L && m.w == m.L && (single || n > 1)) {
        if (rank == 0) {
            UW one = 1;
            reshapesame(1, &one, 1);
        } else {
            handover();
        }
        return;
    }
    bool fill = m.neg > 0 || (expand && m.pos < m.L);
    if (!fill && n == 1 && m.L > 1) {
        // X/Y along an axis of length 1 is (+/|X)/Y.
        slotrelease(&left());
        left() = A(mkuint(m.w));
        return core(int(k), last, 0, fillmode);
    }
    if (expand && fill) m.w = addchk(m.w, m.L - m.neg - m.pos, 1107);

    // A right argument of one element: a 0 or 1 gives a boolean result.
    if (pocketcount(P(right())) == 1 && pkind(P(right())) == PK_SIMPLE) {
        if (m.w > 1) squeeze_array(P(right()));
        W* y = P(right());
        if (ptype(y) == ET_INT8 && *static_cast<int8_t*>(pdata(y)) == 0) {
            retype(&right(), ET_BOOL);
            fill = false;
        } else if (ptype(y) == ET_INT8 && *static_cast<int8_t*>(pdata(y)) == 1) {
            if (boolleft && expand) {
                // The mask itself is the result, shaped like Y with L along the axis.
                UW shape[15];
                uint32_t zr = rank ? rank : 1;
                for (uint32_t i = 0; i < zr; i++) shape[i] = rank ? pshape(y)[i] : 1;
                shape[k] = m.L;
                slotrelease(&right());
                right() = left();
                left() = 0;
                reshapesame(zr, shape, m.L);
                return;
            }
            retype(&right(), ET_BOOL);
        }
    }

    r = P(right());
    uint32_t zr = rank ? rank : 1;
    UW shape[15];
    for (uint32_t i = 0; i < zr; i++) shape[i] = rank ? pshape(r)[i] : 1;
    shape[k] = m.w;
    UW total = mulchk(mulchk(pre, post), m.w);
    if (total == 0 || n == 0 || (pre * n == 1 && !fill)) {
        firstfill(reshape(zr, shape, total), fillmode);
        return;
    }

    uint32_t type = ptype(r);
    ProtectedLocal fillitem, values;
    protpush(&fillitem);
    protpush(&values);
    uint8_t instance = 0;
    if (fill && type == ET_NESTED) {
        instance = arrproto();
        fillitem.pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
    }
    // The left argument's values for the general kernel.
    if (!boolleft && !single) {
        W* v = getarray(ET_INT64, 1, m.L);
        values.pocket = A(v);
        acc_as(&acc_left, &left(), AW_SINT64, 0);
        int64_t* d = static_cast<int64_t*>(pdata(v));
        for (UW i = 0; i < m.L; i++) {
            acc_step(&acc_left);
            d[i] = acc_left.value.i64;
        }
    }

    bool inplace = reusable(r) && type != ET_NESTED && boolleft && !fill;
    if (inplace) {
        handover();
        kindword(P(reg(REG_RESULT).pocket)) &= ~KW_NARROWEST;
    } else {
        W* z = getarray(type, zr, total);
        std::memcpy(pshape(z), shape, zr * sizeof(UW));
        reg(REG_RESULT).pocket = A(z);
    }
    Unit u = unitof(post, typeinfo[type].log2bits);
    setfill(type, u.t, fill, fillitem.pocket);

    onevalue = m.one;
    replstate.one = single;
    replstate.lv = single || boolleft ? &onevalue : static_cast<const int64_t*>(pdata(P(values.pocket)));
    const uint8_t* mask = static_cast<const uint8_t*>(pdata(P(left())));
    auto leftvalue = [&](UW i) -> int64_t {
        return boolleft ? int64_t(bitat(mask, i)) : replstate.lv[replstate.one ? 0 : i];
    };
    bool shuffled = has_ssse3() && u.t >= 2 && (!fill || (typeinfo[type].flags & TF_NUMERIC)) &&
                    shortrows(m, pre, n, u, expand, fill, single, leftvalue, inplace);
    if (!shuffled && boolleft) {
        boolkernel(!fill, pre, n, m.L, m.pos, u, inplace);
    } else if (!shuffled) {
        uint8_t* z = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
        replgeneral[u.t](z, static_cast<const uint8_t*>(pdata(P(right()))), pre, m.L, u.I, expand, n != 1, pre * m.w);
    }

    W* z = P(reg(REG_RESULT).pocket);
    if (inplace) {
        std::memcpy(pshape(z), shape, zr * sizeof(UW));
        trimarray(z);
    }
    if (type == ET_BOOL) clearpadbits(z);
    if (type == ET_NESTED) addrefitems(z);
    protdrop(&values);
    protdrop(&fillitem);
    if (type == ET_NESTED) {
        firstfill(instance, fillmode);
        pocketsimplify(&reg(REG_RESULT).pocket);
    }
}

}  // namespace

namespace {

// L/[k]A or L\[k]A on a selection that stands for the whole array A in the
// right register: the positions of what it selects, made from A's shape and
// the counts alone (a count c > 0 takes c copies of the next cell along the
// axis, a negative count -c fills, and expand's 0 one fill).  False, with
// nothing made, unless the left argument is a simple vector or scalar of
// whole numbers that fits the axis as it stands: one count or one per cell
// for compress, one positive count per cell for expand.
bool replwhole(uint32_t k, int expand) {
    W* v = P(right());
    W l = left();
    if (!isref(l) || pkind(P(l)) != PK_SIMPLE || prank(P(l)) > 1 || !wholetype(ptype(P(l)))) return false;
    uint32_t r = prank(v), lt = ptype(P(l));
    UW n = pshape(v)[k], m = pocketcount(P(l));
    auto count = [](int64_t c) { return c < 0 ? UW(0) - UW(c) : UW(c); };
    UW total = 0, cells = 0;
    for (UW i = 0; i < m; i++) {
        int64_t c = wholeat(pdata(P(l)), lt, i);
        cells += c > 0;
        total = addchk(total, expand && c == 0 ? 1 : count(c), __LINE__);
    }
    if (expand ? n == 1 || cells != n : m != n && (m != 1 || n == 1)) return false;
    if (!expand && m == 1 && __builtin_mul_overflow(total, n, &total)) err(ERR_LIMIT, __LINE__);
    SelAxes a;
    selassishape(&a, r, pshape(v));
    a.len[k] = total;
    a.tabled = 1u << k;
    ProtectedLocal maps;
    int64_t* d = selassimaps(&maps, a);
    if (!d) return false;
    // The cells along the axis in turn, each count's copies or fills.
    const void* ld = pdata(P(left()));
    for (UW i = 0, cell = 0; i < (m == 1 ? n : m); i++) {
        int64_t c = wholeat(ld, lt, m == 1 ? 0 : i);
        for (UW e = expand && c == 0 ? 1 : count(c); e-- > 0;) *d++ = c > 0 ? int64_t(cell) * a.step[k] : -1;
        cell += c > 0 || !expand;
    }
    selassiwalk(&maps, a);
    return true;
}

}  // namespace

namespace {

// b/y without an axis, b a simple scalar 0 or 1 and y a simple scalar (the
// compression of a branch line): y as a one-item vector, or the empty vector
// of y's kind, as the general path makes them.  False for anything else.
bool scalarcompress(int axis, int expand) {
    W l = left(), r = right();
    if (axis >= 0 || expand || reg(REG_AXIS).pocket || !isref(l) || !isref(r)) return false;
    W* a = P(l);
    W* y = P(r);
    if (pkind(a) != PK_SIMPLE || prank(a) != 0 || !wholetype(ptype(a)) || pkind(y) != PK_SIMPLE || prank(y) != 0)
        return false;
    int64_t b = wholeat(pdata(a), ptype(a), 0);
    if (b != 0 && b != 1) return false;
    UW n = UW(b);
    if (b) reshapesame(1, &n, 1);
    else reshape(1, &n, 0);   // a simple fill: nothing to make
    return true;
}

}  // namespace

void replicate(int axis, int last, int expand, int fillmode) {
    if (scalarcompress(axis, expand)) return;
    ProtectedLocal sel;
    // A selection of the whole array makes its positions from the counts.
    int selref = selassibegin(&sel, 1);
    if (selref == 2) {
        if (axis < 0) axis = int(axisarg(last));
        if (!replwhole(uint32_t(axis), expand)) selassiiota();
    }
    if (selref != 2 || !reg(REG_RESULT).pocket) core(axis, last, expand, fillmode);
    if (selref) selassiend(&sel);
}

void replicatelast() { replicate(-1, 1, 0, 2); }
void replicatefirst() { replicate(-1, 0, 0, 2); }
void expandlast() { replicate(-1, 1, 1, 2); }
void expandfirst() { replicate(-1, 0, 1, 2); }
