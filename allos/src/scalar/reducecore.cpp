// The reduction core: the slices of the reduced axis are gathered one after
// another into contiguous buffers and combined with the result so far by the
// descriptor's whole-array routine, from the last slice towards the first.
#include "scalar/reducecore.h"

#include <cstring>
#include <initializer_list>

#include "kernels/boolaxis.h"
#include "kernels/boolreduce.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "scalar/arith.h"
#include "scalar/convtable.h"
#include "state/util.h"
#include "structural/mixed.h"

int opretry;

namespace {

// Data words of n elements of type t.
UW datawords(uint32_t t, UW n) { return UW(arraywords(t, 0, n)) - 3; }

// A source cursor over n elements of type t at data, for the slice and
// conversion routines.
AccCursor srcof(void* data, uint32_t t, UW n) {
    AccCursor c{};
    c.cur = c.start = static_cast<uint8_t*>(data);
    c.mask = 128;
    c.type = c.want = int32_t(t);
    c.count = n;
    return c;
}

// n elements of type from at src into type to at dst: converted, or copied.
void moveas(void* dst, uint32_t to, void* src, uint32_t from, UW n) {
    if (from == to) {
        std::memcpy(dst, src, datawords(to, n) * 8);
        return;
    }
    AccCursor c = srcof(src, from, n);
    convtable(from, to)(dst, &c);
}

}  // namespace

W* reduceidentity(const FunctionDescriptor* d) {
    NumRec r{};
    switch (d->identity) {
    case 0:
    case 1: {
        W v = rootarea[d->identity ? RW_ONE : RW_ZERO];
        pcount(P(v))++;
        return P(v);
    }
    case 2: return mkfloat(1.7976931348623157e308);
    case 3: return mkfloat(-1.7976931348623157e308);
    case 4:
    case 5: {
        // coefficient 10^34-1, exponent 6111; the sign bit for 5
        const UW w[2] = {0x378D8E63FFFFFFFF, 0x5FFFED09BEAD87C0 | (d->identity == 5 ? UW(1) << 63 : 0)};
        r.type = ET_DECF_BID;
        std::memcpy(r.value, w, 16);
        return mknumrec(&r);
    }
    default: aplerror(ERR_DOMAIN, 0, 0, "arith", 854);
    }
}

bool reducecore(const FunctionDescriptor* d, int k) {
    W* a = P(reg(REG_RIGHT).pocket);
    uint32_t n = prank(a);
    UW L = pshape(a)[k], nA = 1, nB = 1, shape[15];
    for (int i = 0; i < k; i++) nA *= pshape(a)[i];
    for (uint32_t i = k + 1; i < n; i++) nB *= pshape(a)[i];
    for (uint32_t i = 0, j = 0; i < n; i++)
        if (int(i) != k) shape[j++] = pshape(a)[i];
    if (L <= 1 || nA * nB == 0) {
        UW c = shapecount(n - 1, shape);
        if (L == 0 && c) {
            W* id = reduceidentity(d);
            slotrelease(&reg(REG_RIGHT).pocket);
            reg(REG_RIGHT).pocket = A(id);
        }
        reshape(n - 1, shape, c);
        return true;
    }
    if (d->check) {
        fpcheck();
        decflagsread();
    }
    UW cnt = nA * nB;
    const FunctionRecord* rec = &currecords()[d->code];
    if (cnt == 1 && rec->redfast && rec->redfast()) {
        if (d->check) d->check();
        return true;
    }
    // One boolean row: the first-hit and parity rules.
    if (cnt == 1 && ptype(a) == ET_BOOL) {
        int b = boolrowreduce(booltruth(d->code), pdata(a), L);
        if (b >= 0 && n == 1) {
            W v = rootarea[b ? RW_ONE : RW_ZERO];
            pcount(P(v))++;
            reg(REG_RESULT).pocket = v;
            return true;
        }
        if (b >= 0) {
            W* z = getarray(ET_INT8, n - 1, 1);
            for (uint32_t i = 0; i + 1 < n; i++) pshape(z)[i] = 1;
            *static_cast<int8_t*>(pdata(z)) = int8_t(b);
            reg(REG_RESULT).pocket = A(z);
            return true;
        }
    }
    // Boolean rows and columns: counts, first hits, parities and whole-row
    // combinations on packed words.
    if (ptype(a) == ET_BOOL && boolreduce(d->code, UW(k), nA, L, nB)) return true;
    // A widening member (int8 giving int16) would widen the result at every
    // step: go on to a member whose result fits its operand type.
    while (typeinfo[d->optype].order < typeinfo[d->restype].order && d[1].code == d->code) {
        d++;
        opretry++;
    }
    uint32_t at = ptype(a), ot = d->optype, rt = d->restype;
    bool conv = at != ot;
    UW e = datawords(rt, cnt), g = datawords(at, cnt), f = conv ? datawords(ot, cnt) : 0;
    auto even = [](UW w) { return (w + 1) & ~UW(1); };
    // the result area (also a source slice), then the operand buffers v and r
    // on 16-byte boundaries
    UW zw = (g > e ? g : e) + 1, vw = even(conv ? f : g), rw = even(g > f ? g : f);
    W* z = getaligned(W(n - 1 + 3 + zw + 2 + vw + rw), n - 1, 2);
    pcount(z) = 1;
    kindword(z) = freshkind(rt, n - 1);
    for (uint32_t i = 0; i + 1 < n; i++) pshape(z)[i] = shape[i];
    reg(REG_RESULT).pocket = A(z);
    a = P(reg(REG_RIGHT).pocket);
    acc_result.rank = int32_t(n - 1);
    acc_result.count = cnt;
    acc_result.type = acc_result.want = int32_t(rt);
    uint8_t* zd = static_cast<uint8_t*>(pdata(z));
    uint8_t* v = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(zd + zw * 8) + 15) & ~uintptr_t(15));
    uint8_t* r = v + vw * 8;
    plan_left = {1, 0, 0, v, 0};
    plan_right = {1, 0, 0, r, 0};
    runstate = {0, cnt, 0};
    rundata = zd;
    rundiv = curdiv();
    tolload(d->tol);
    AccCursor src = srcof(pdata(a), at, pocketcount(a));
    SliceRoutine slice = slicetable(at);
    if (at == ot && ot == rt && at != ET_BOOL) {
        // No conversion: each step is one vectorised pass without copies.  The
        // routine reads a slice where it stands when the slices are
        // contiguous whole words (else it is gathered into v), and the result
        // so far from one of two buffers while writing the other; they
        // alternate so that the last step writes the result area.  The
        // routines compute whole words, so the buffers' spare lanes are zeroed
        // first: no stale value there may look like an overflow.
        UW size = typeinfo[at].bytes, step = nB * size, last = datawords(at, cnt) - 1;
        bool direct = nA == 1 && step % 8 == 0;
        for (uint8_t* b : {zd, v, r}) reinterpret_cast<W*>(b)[last] = 0;
        uint8_t* out = (L & 1) ? r : zd;   // the first step's target
        uint8_t* acc = nullptr;            // the result so far
        for (UW s = L - 1; s-- > 0;) {
            uint8_t* base = static_cast<uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
            src = srcof(base, at, src.count);
            if (!acc) {   // the first right operand is slice L-1
                acc = out == r ? zd : r;
                if (direct) acc = base + (L - 1) * step;
                else slice(acc, L - 1, nA, L, nB, &src);
            }
            if (direct) {
                plan_left.data = base + s * step;
            } else {
                slice(v, s, nA, L, nB, &src);
                plan_left.data = v;
            }
            plan_right.data = acc;
            rundata = out;
            d->whole();
            acc = out;
            out = out == r ? zd : r;
        }
    } else {
        // The last two slices: the result area takes x[L-1], r x[L-2].
        slice(zd, L - 1, nA, L, nB, &src);
        slice(r, L - 2, nA, L, nB, &src);
        moveas(v, ot, r, at, cnt);
        moveas(r, ot, zd, at, cnt);
        d->whole();
        for (UW s = L - 2; s-- > 0;) {
            src = srcof(pdata(P(reg(REG_RIGHT).pocket)), at, src.count);
            if (conv) {
                slice(r, s, nA, L, nB, &src);
                moveas(v, ot, r, at, cnt);
            } else {
                slice(v, s, nA, L, nB, &src);
            }
            moveas(r, ot, zd, rt, cnt);   // the result so far, back in the operand type
            d->whole();
        }
    }
    trimarray(P(reg(REG_RESULT).pocket));
    if (d->check) d->check();
    return true;
}
