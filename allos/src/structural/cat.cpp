// Catenate and laminate.
#include "structural/cat.h"

#include <cmath>
#include <cstring>

#include "kernels/rowcopy.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "structural/bitio.h"
#include "structural/mixed.h"
#include "sysfns/quadvar.h"

namespace {

[[noreturn]] void err(uint32_t en, int msg, int line) { aplerror(en, msg, 0, "cat", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

// The result register takes over the pocket of slot.
void moveresult(W& from) {
    reg(REG_RESULT).pocket = from;
    from = 0;
}

// The element type an argument brings to the choice of the result type: the
// shared scalars 0 and 1 count as boolean.
uint32_t jointype(W v) {
    if (v == rootarea[RW_ZERO] || v == rootarea[RW_ONE]) return ET_BOOL;
    return ptype(P(v));
}

// The type an argument narrowed for the choice counts as: its narrowest type,
// where a single 0 or 1 counts as boolean.
uint32_t narrowedtype(W v) {
    W* p = P(v);
    return narrowest(ptype(p), pdata(p), pocketcount(p));
}

// The shape of an argument of rank rank in a result of rank rz, with length 1
// along axis k where it has no such axis; a scalar borrows the other's.
void expandshape(W* p, uint32_t rank, uint32_t rz, uint32_t k, UW* out) {
    const UW* s = pshape(p);
    if (rank == rz) {
        std::memcpy(out, s, rank * sizeof(UW));
        return;
    }
    for (uint32_t i = 0, j = 0; i < rz; i++) out[i] = i == k ? 1 : s[j++];
}

// The first element of an int8 array is 0 or 1.
bool bitvalue(W* p) {
    int8_t v = *static_cast<int8_t*>(pdata(p));
    return v == 0 || v == 1;
}

// One argument's part of every slice: a scalar read once and repeated, or
// elements moved (converted where the types differ).
struct Part {
    AccCursor* c;
    bool scalar;
    bool reader;   // int64 results read other types through the converting reader
    AccMove move;
};

void openpart(Part& part, AccCursor* c, W* slot, uint32_t t) {
    part.c = c;
    acc_open(c, slot, 0);
    uint32_t own = uint32_t(c->type);
    part.scalar = c->rank == 0;
    part.reader = !part.scalar && t == ET_INT64 && own != ET_INT64;
    if (part.scalar || part.reader) {
        acc_as(c, slot, int32_t(t), 0);
    } else {
        openstart(c, slot);
        part.move = acc_moves[own][t];
    }
}

void copypart(Part& part, uint32_t t, UW n) {
    if (part.scalar) {
        acc_fills[t][t](&acc_result, &part.c->value, n);
    } else if (part.reader) {
        for (UW i = 0; i < n; i++) {
            acc_step(part.c);
            std::memcpy(acc_result.cur, &part.c->value.i64, 8);
            acc_result.cur += 8;
        }
    } else {
        part.move(&acc_result, part.c, n);
    }
}

// The argument of slot reshaped to the result shape.
void catreshape(W& from, uint32_t rz, const UW* shape) {
    if (&from != &right()) {
        slotrelease(&right());
        right() = from;
        from = 0;
    }
    reshape(rz, shape, shapecount(rz, shape));
}

// Slices of E bytes from both sides, one after the other, as plain moves; a
// side whose step is 0 repeats its one slice.
template <unsigned E>
void interleaverows(uint8_t* z, const uint8_t* a, const uint8_t* b, UW len, UW sa, UW sb) {
    for (UW i = 0; i < len; i++, a += sa, b += sb, z += 2 * E) {
        std::memcpy(z, a, E);
        std::memcpy(z + E, b, E);
    }
}

// The slice of e bytes an argument gives each row: its own data, or its
// scalar repeated into buf (step 0); in a boolean join a scalar fills it
// with its bit.
const uint8_t* interleaveside(W* p, bool booljoin, unsigned e, uint8_t* buf, UW& step) {
    const uint8_t* d = static_cast<const uint8_t*>(pdata(p));
    if (prank(p)) {
        step = e;
        return d;
    }
    uint32_t t = ptype(p);
    if (booljoin) {
        // A boolean scalar, or a shared 0 or 1 (int8), counted as boolean.
        std::memset(buf, (t == ET_BOOL ? *d & 0x80 : *d) ? 0xFF : 0, e);
    } else {
        unsigned bytes = typeinfo[t].bytes;
        for (unsigned i = 0; i < e; i += bytes) std::memcpy(buf + i, d, bytes);
    }
    step = 0;
    return buf;
}

// Each copied item of a nested side gains its references: len of a scalar's
// one item at once, else one for each of the side's len × m items.
void shareitems(W* p, UW len, UW m) {
    W* items = static_cast<W*>(pdata(p));
    if (!prank(p)) {
        if (isref(items[0])) pcount(P(items[0])) += len * m;
        return;
    }
    for (UW i = 0; i < len * m; i++)
        if (isref(items[i])) pcount(P(items[i]))++;
}

// Both sides and the result of one type (not rationals, whose references
// are not single items), len > 1 slices of the same 8, 16, 32, 64 or 128
// bits: the slices are interleaved whole.
bool interleave(W* l, W* r, uint32_t type, UW len, UW m, UW n) {
    if (len < 2 || type == ET_RATS || jointype(A(l)) != type || jointype(A(r)) != type || m != n || m > 128)
        return false;
    UW bits = m << typeinfo[type].log2bits;
    if (bits < 8 || bits > 128 || (bits & (bits - 1))) return false;
    unsigned e = unsigned(bits / 8);
    alignas(16) uint8_t bufa[16], bufb[16];
    UW sa, sb;
    const uint8_t* a = interleaveside(l, type == ET_BOOL, e, bufa, sa);
    const uint8_t* b = interleaveside(r, type == ET_BOOL, e, bufb, sb);
    uint8_t* z = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
    switch (e) {
    case 1: interleaverows<1>(z, a, b, len, sa, sb); break;
    case 2: interleaverows<2>(z, a, b, len, sa, sb); break;
    case 4: interleaverows<4>(z, a, b, len, sa, sb); break;
    case 8: interleaverows<8>(z, a, b, len, sa, sb); break;
    default: interleaverows<16>(z, a, b, len, sa, sb); break;
    }
    if (type == ET_NESTED) {
        shareitems(l, len, m);
        shareitems(r, len, n);
    }
    return true;
}

}  // namespace

int bitcat(uint8_t* out, const uint8_t* A, const uint8_t* B, UW count, unsigned a, unsigned b) {
    unsigned w = a + b;
    if (!a || !b || w > 64) return 0;
    unsigned d = 64 / w;
    // Groups whose bits could not be gathered from one word at every start.
    if ((a * d >= 59 && a * d != 60) || b * d >= 59) return 0;
    BitRowsPlan pa, pb;
    spreadplan(pa, a, b, d, b);
    spreadplan(pb, b, a, d, 0);
    // Finished groups collect in acc and leave it as whole words; the last
    // word is written with zero pad bits.
    unsigned __int128 acc = 0;
    unsigned held = 0;
    UW apos = 0, bpos = 0;
    for (UW left = count; left;) {
        unsigned r = left < d ? unsigned(left) : d;
        uint64_t x = readbits(A, apos, r * a), y = readbits(B, bpos, r * b);
        apos += r * a;
        bpos += r * b;
        left -= r;
        acc = acc << (r * w) | (spreadrows(pa, x) | spreadrows(pb, y));
        held += r * w;
        if (held >= 64) {
            held -= 64;
            putbe64(out, uint64_t(acc >> held));
            out += 8;
        }
    }
    if (held) putbe64(out, uint64_t(acc << (64 - held)));
    return 1;
}

void openstart(AccCursor* c, W* slot) {
    acc_open(c, slot, 0);
    c->cur = c->start;
    c->mask = 128;
}

void newresult(uint32_t type, uint32_t rank, const UW* shape, UW count) {
    acc_result.type = acc_result.want = int32_t(type);
    acc_result.rank = int32_t(rank);
    acc_result.count = count;
    std::memcpy(acc_result.shape, shape, rank * sizeof(UW));
    acc_alloc(&acc_result, &reg(REG_RESULT).pocket);
}

void nsasitem(W* slot) {
    W v = *slot;
    if (!isref(v) || pkind(P(v)) != PK_FRAME) return;
    uint32_t tag = ptag(P(v));
    if (tag != TAG_NSREF && !(tag == TAG_NAMESPACE && !(P(v)[NS_FLAGS] & NSF_OBJREP))) return;
    W* z = getarray(ET_NESTED, 0, 1);
    *static_cast<W*>(pdata(z)) = *slot;
    *slot = A(z);
}

void catcheck() {
    nsasitem(&left());
    nsasitem(&right());
    W l = left(), r = right();
    bool larr = isref(l) && isarray(P(l));
    if (larr && isref(r) && pkind(P(r)) == PK_FOURREF) err(ERR_SYNTAX, 0, 118);
    if (!larr || !isref(r) || !isarray(P(r))) err(ERR_DOMAIN, 0, 121);
}

void catenate() {
    catcheck();
    uint32_t rank = prank(P(left()));
    if (prank(P(right())) > rank) rank = prank(P(right()));
    W& ax = reg(REG_AXIS).pocket;
    if (!ax) return catcore(rank ? rank - 1 : 0, 0);
    if (!isref(ax) || !isarray(P(ax)) || prank(P(ax)) > 1 || pocketcount(P(ax)) != 1)
        err(ERR_RANK, MSG_INVALIDAXIS, 140);
    AccCursor c;
    acc_openas(&c, &ax, ET_FLOAT);
    double h = c.value.d + 1 - sysvarint(SV_QIO, 1);
    slotrelease(&ax);
    double lo = h - 1e-14, hi = h + 1e-14;
    if (!(lo > 0 && hi < double(rank) + 1)) err(ERR_RANK, MSG_INVALIDAXIS, 147);
    double k = std::floor(lo);
    catcore(uint32_t(k), k == std::floor(hi));
}

void catenatefirst() {
    if (reg(REG_AXIS).pocket) return catenate();
    catcheck();
    catcore(0, 0);
}

namespace {
// The simple scalar in register k read as type t into element i of the result.
void putscalar(int k, uint32_t t, UW i) {
    AccCursor c;
    RegisterSlot& s = reg(k);
    acc_openas(&c, &s.pocket, int32_t(t));
    s.data = s.cursor = 0;
    uint8_t* z = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
    if (t == ET_BOOL) {
        if (c.value.b[0]) z[0] |= uint8_t(0x80 >> i);
    } else {
        UW size = typeinfo[t].bytes;
        std::memcpy(z + i * size, &c.value, size);
    }
}

// Two simple scalars joined (a,b): the result type as the general path
// chooses it for them, each element written once.  False for a nested result.
bool catscalars() {
    uint32_t tl = jointype(left()), tr = jointype(right()), type;
    if (tl == tr) type = tl == ET_INT8 && bitvalue(P(left())) && bitvalue(P(right())) ? uint32_t(ET_BOOL) : tl;
    else if ((tl == ET_BOOL && tr == ET_INT8 && bitvalue(P(right()))) ||
             (tr == ET_BOOL && tl == ET_INT8 && bitvalue(P(left()))))
        type = ET_BOOL;
    else type = mixtype(1u << tl | 1u << tr);
    if (type == ET_NESTED) return false;
    UW two = 2;
    newresult(type, 1, &two, 2);
    if (type == ET_BOOL) *static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket))) = 0;
    putscalar(REG_LEFT, type, 0);
    putscalar(REG_RIGHT, type, 1);
    return true;
}
}  // namespace

void catcore(uint32_t axis, int laminate) {
    W* l = P(left());
    W* r = P(right());
    uint32_t rl = prank(l), rr = prank(r);
    if (rl == 0 && rr == 0 && pkind(l) == PK_SIMPLE && pkind(r) == PK_SIMPLE && catscalars()) return;
    uint32_t rank = rl > rr ? rl : rr;
    if (rl == 0 && rr == 0) laminate = 1;   // two scalars make a vector
    uint32_t rz = rank + uint32_t(laminate);
    if (rz > MAXRANK) err(ERR_LIMIT, MSG_RANKLIMIT, 172);
    if (rl && rr && (laminate ? rl != rr : rl + 1 < rr || rr + 1 < rl)) err(ERR_RANK, 0, 174);
    UW el[MAXRANK], er[MAXRANK], zs[MAXRANK];
    if (rl) expandshape(l, rl, rz, axis, el);
    if (rr) expandshape(r, rr, rz, axis, er);
    if (!rl) {
        if (rr) std::memcpy(el, er, rz * sizeof(UW));
        el[axis] = 1;
    }
    if (!rr) {
        std::memcpy(er, el, rz * sizeof(UW));
        er[axis] = 1;
    }
    for (uint32_t i = 0; i < rz; i++) {
        if (i != axis && el[i] != er[i]) err(ERR_LENGTH, 0, 181);
        zs[i] = el[i];
    }
    UW m = el[axis], n = er[axis];
    zs[axis] = m + n;
    if (zs[axis] < m) err(ERR_LIMIT, 0, 186);

    // One side empty along the axis: the other side is the result.
    if ((m == 0) != (n == 0)) {
        W& other = m ? left() : right();
        if (prank(P(other)) == rz) return moveresult(other);
        return catreshape(other, rz, zs);
    }
    UW len = shapecount(axis, zs), t = shapecount(rz - axis - 1, zs + axis + 1);
    UW v = shapecount(rz, zs);
    if (v == 0) {
        if (ptype(l) == ET_NESTED) return catreshape(left(), rz, zs);
        W* z = getarray(ptype(l), rz, 0);
        std::memcpy(pshape(z), zs, rz * sizeof(UW));
        reg(REG_RESULT).pocket = A(z);
        return;
    }
    m *= t;
    n *= t;

    uint32_t tl = jointype(left()), tr = jointype(right()), type;
    if (tl == tr) {
        type = tl;
        if (type == ET_INT8 && v == 2 && bitvalue(l) && bitvalue(r)) type = ET_BOOL;
    } else if ((tl == ET_BOOL && tr == ET_INT8 && (rr == 0 || (len == 1 && n == 1)) && bitvalue(r)) ||
               (tr == ET_BOOL && tl == ET_INT8 && (rl == 0 || (len == 1 && m == 1)) && bitvalue(l))) {
        // A 0 or 1 beside booleans keeps them boolean.
        type = ET_BOOL;
    } else {
        type = mixtype(1u << tl | 1u << tr);
        // Narrow a small argument rather than widen a large one.
        if (v >= 16 && type != ET_NESTED) {
            if (tl == type && (rl == 0 || m < n / 8) && squeeze_array(l)) tl = narrowedtype(left());
            else if (tr == type && (rr == 0 || n < m / 8) && squeeze_array(r)) tr = narrowedtype(right());
            type = mixtype(1u << tl | 1u << tr);
        }
    }

    Part pl, pr;
    if (len == 1 && rl == rz && ptype(l) == type && growinplace(l, type, rz, v)) {
        // The left argument grows into the result: only the right one is copied.
        std::memcpy(pshape(l), zs, rz * sizeof(UW));
        if (type == ET_INT8 && m < 2) kindword(l) &= ~KW_NARROWEST;
        moveresult(left());
        openpart(pr, &acc_right, &right(), type);
        openstart(&acc_result, &reg(REG_RESULT).pocket);
        rows_advance(&acc_result, m);
        copypart(pr, type, n);
        return;
    }
    newresult(type, rz, zs, v);
    l = P(left());
    r = P(right());
    if (interleave(l, r, type, len, m, n)) return;
    // Short boolean rows joined by bit deposit.
    if (rl && rr && type == ET_BOOL && ptype(l) == ET_BOOL && ptype(r) == ET_BOOL && m + n <= 64 &&
        bitcat(static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket))), static_cast<const uint8_t*>(pdata(l)),
               static_cast<const uint8_t*>(pdata(r)), len, unsigned(m), unsigned(n)))
        return;
    openpart(pl, &acc_left, &left(), type);
    openpart(pr, &acc_right, &right(), type);
    for (UW s = 0; s < len; s++) {
        copypart(pl, type, m);
        copypart(pr, type, n);
    }
}
