// Choose and reach indexing (A[I] with a nested I) and pick (⍺⊃⍵): selections
// that follow points and paths rather than whole axes.
#include <cstring>
#include <utility>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/index.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "structural/transpose.h"

namespace {

[[noreturn]] void ixerr(uint32_t en, int line) { aplerror(en, 0, 0, "index", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

bool simplearray(W v) { return isref(v) && pkind(P(v)) == PK_SIMPLE; }

// Whether v can be a point of array x: a simple scalar or vector of rank x
// coordinates (a scalar counts as one).
bool pointfits(W* x, W v) {
    if (!simplearray(v)) return false;
    W* p = P(v);
    return prank(p) <= 1 && pocketcount(p) == prank(x);
}

// The ravel position, in an array of the given shape, of the point in slot ps
// (which pointfits accepted): INDEX ERROR for a coordinate out of range.
UW pointpos(uint32_t rank, const UW* shape, W* ps) {
    AccCursor c;
    acc_openas_msg(&c, ps, AW_INDEX64, 0);
    UW origin = UW(curio()), pos = 0;
    for (uint32_t k = 0; k < rank; k++) {
        acc_step(&c);
        UW v = c.value.u64 - origin;
        if (v >= shape[k]) ixerr(ERR_INDEX, 1715);
        pos = pos * shape[k] + v;
    }
    ps[1] = ps[2] = 0;
    return pos;
}

// The point in slot ps within the array in slot xs.
UW pointin(W* xs, W* ps) {
    UW shape[15];
    uint32_t rank = prank(P(*xs));
    std::memcpy(shape, pshape(P(*xs)), rank * sizeof(UW));
    return pointpos(rank, shape, ps);
}

// The array a step of pick works on: a selection's positions or value.
W pickfrom(W x, bool selecting) {
    if (!selecting) return x;
    W* r = P(x);
    return r[SR_POSITIONS] ? r[SR_POSITIONS] : r[SR_VALUE];
}

// z's elements: those of a at the 1-based ravel positions pos[0 .. n-1]; the
// items of a nested result gain a reference each.
void gatherkernel(W* z, W* a, const int64_t* pos, UW n) {
    uint32_t t = ptype(a);
    const uint8_t* s = static_cast<const uint8_t*>(pdata(a));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    if (t == ET_BOOL) {
        for (UW i = 0; i < n; i++) bitcopy(d, i, s, UW(pos[i] - 1), 1);
        clearpadbits(z);
        return;
    }
    UW size = typeinfo[t].bytes;
    for (UW i = 0; i < n; i++) std::memcpy(d + i * size, s + UW(pos[i] - 1) * size, size);
    if (t == ET_NESTED) {
        W* items = static_cast<W*>(pdata(z));
        for (UW i = 0; i < n; i++)
            if (isref(items[i])) pcount(P(items[i]))++;
    }
}

// An empty nested result in the result register takes A's prototype.
void nestedproto() {
    W proto = leftproto();
    reg(REG_RESULT).pocket = reg(5).pocket;
    reg(5).pocket = 0;
    static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[0] = proto;
}

// Allocate the result shaped like I (right register) into scratch register 5.
W* shapedlikeright(uint32_t type) {
    W* z = getarray(type, prank(P(right())), pocketcount(P(right())));
    std::memcpy(pshape(z), pshape(P(right())), prank(z) * sizeof(UW));
    reg(5).pocket = A(z);
    return z;
}

void moveresult() {
    reg(REG_RESULT).pocket = reg(5).pocket;
    reg(5).pocket = 0;
}

}  // namespace

int indexchoose(int mode) {
    W* a = P(left());
    W* ix = P(right());
    UW n = pocketcount(ix);
    if (n == 0) {
        W proto = static_cast<W*>(pdata(ix))[0];
        if (!isref(proto) || pkind(P(proto)) == PK_NESTED) return 0;
        if (prank(P(proto)) != 1) ixerr(ERR_INDEX, 1499);
        if (pocketcount(P(proto)) != prank(a)) return 0;
        W* z = shapedlikeright(mode == IX_POSITIONS ? uint32_t(ET_INT64) : ptype(a));
        if (ptype(z) == ET_NESTED) return nestedproto(), 1;
        moveresult();
        return 1;
    }
    // Every point is checked before anything is built.
    for (UW i = 0; i < n; i++) {
        W v = static_cast<W*>(pdata(P(right())))[i];
        if (isref(v) && pkind(P(v)) == PK_NESTED) {
            if (allsimplescalars(P(v)) && prank(P(v)) <= 1 && pocketcount(P(v)) == prank(P(left())))
                ixerr(ERR_DOMAIN, 1479);
            return 0;
        }
        if (!pointfits(P(left()), v)) return 0;
    }
    ProtectedLocal pos, pt;
    protpush(&pos, A(getarray(ET_INT64, 1, n)));
    protpush(&pt);
    for (UW i = 0; i < n; i++) {
        pt.pocket = static_cast<W*>(pdata(P(right())))[i];
        pcount(P(pt.pocket))++;
        UW p = pointin(&left(), &pt.pocket);
        slotrelease(&pt.pocket);
        static_cast<int64_t*>(pdata(P(pos.pocket)))[i] = int64_t(p + 1);
    }
    protdrop(&pt);
    W* z = shapedlikeright(mode == IX_POSITIONS ? uint32_t(ET_INT64) : ptype(P(left())));
    const int64_t* pd = static_cast<const int64_t*>(pdata(P(pos.pocket)));
    if (mode == IX_POSITIONS) {
        int64_t* d = static_cast<int64_t*>(pdata(z));
        std::memcpy(d, pd, n * sizeof(int64_t));
        kindword(z) |= KW_KEEPTYPE;
    } else {
        gatherkernel(z, P(left()), pd, n);
    }
    protdrop(&pos);
    moveresult();
    return 1;
}

void indexreach(int mode) {
    UW n = pocketcount(P(right()));
    if (n == 0) {
        shapedlikeright(ET_NESTED);
        return nestedproto();
    }
    shapedlikeright(ET_NESTED);
    ProtectedLocal x, path, pt, pos;
    protpush(&x);
    protpush(&path);
    protpush(&pt);
    protpush(&pos);
    for (UW i = 0; i < n; i++) {
        acc_item(&path.pocket, P(right()), i);
        W* p = P(path.pocket);
        if (!isarray(p)) ixerr(ERR_DOMAIN, 1546);
        if (prank(p) > 1) ixerr(ERR_RANK, 1539);
        UW m = pocketcount(p);
        W* q = getarray(ET_INT64, prank(P(path.pocket)), m);
        std::memcpy(pshape(q), pshape(P(path.pocket)), prank(q) * sizeof(UW));
        kindword(q) |= KW_KEEPTYPE;
        pos.pocket = A(q);
        x.pocket = left();
        pcount(P(x.pocket))++;
        for (UW j = 0; j < m; j++) {
            acc_item(&pt.pocket, P(path.pocket), j);
            if (!simplearray(pt.pocket)) ixerr(ERR_DOMAIN, 1546);
            if (!isarray(P(x.pocket)) || !pointfits(P(x.pocket), pt.pocket)) ixerr(ERR_RANK, 1550);
            UW v = pointin(&x.pocket, &pt.pocket);
            slotrelease(&pt.pocket);
            static_cast<int64_t*>(pdata(P(pos.pocket)))[j] = int64_t(v + 1);
            ProtectedLocal next;
            protpush(&next);
            acc_item(&next.pocket, P(x.pocket), v);
            std::swap(next.pocket, x.pocket);
            protdrop(&next);
        }
        W& slot = static_cast<W*>(pdata(P(reg(5).pocket)))[i];
        W& from = mode == IX_POSITIONS ? pos.pocket : x.pocket;
        slot = from;
        from = 0;
        slotrelease(&x.pocket);
        slotrelease(&pos.pocket);
        slotrelease(&path.pocket);
    }
    protdrop(&pos);
    protdrop(&pt);
    protdrop(&path);
    protdrop(&x);
    moveresult();
}

void pick() {
    W l = left();
    if (!isref(l) || !isarray(P(l))) ixerr(ERR_DOMAIN, 1600);
    if (prank(P(l)) > 1) ixerr(ERR_RANK, pkind(P(l)) == PK_NESTED ? 1639 : 1605);
    bool selecting = isselref(right());
    bool nested = pkind(P(l)) == PK_NESTED;
    UW n = pocketcount(P(l));
    ProtectedLocal x, pt;
    protpush(&x, right());
    right() = 0;
    protpush(&pt);
    for (UW k = 0; k < n; k++) {
        acc_item(&pt.pocket, P(left()), k);
        W from = pickfrom(x.pocket, selecting);
        int line = nested ? 1672 : 1614;
        if (!isref(from) || !isarray(P(from)) || (!nested && prank(P(from)) != 1)) ixerr(ERR_RANK, line);
        if (!pointfits(P(from), pt.pocket)) ixerr(ERR_RANK, line);
        UW shape[15];
        uint32_t rank = prank(P(from));
        std::memcpy(shape, pshape(P(from)), rank * sizeof(UW));
        UW v = pointpos(rank, shape, &pt.pocket);
        slotrelease(&pt.pocket);
        if (selecting) {
            selassipickitem(&x.pocket, v, 0);
        } else {
            ProtectedLocal next;
            protpush(&next);
            acc_item(&next.pocket, P(x.pocket), v);
            std::swap(next.pocket, x.pocket);
            protdrop(&next);
        }
    }
    protdrop(&pt);
    reg(REG_RESULT).pocket = x.pocket;
    x.pocket = 0;
    protdrop(&x);
}

void gatherpos(ProtectedLocal* a, ProtectedLocal* positions) {
    W* q = P(positions->pocket);
    W* z = getarray(ptype(P(a->pocket)), prank(q), pocketcount(q));
    q = P(positions->pocket);
    std::memcpy(pshape(z), pshape(q), prank(q) * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    gatherkernel(z, P(a->pocket), static_cast<const int64_t*>(pdata(q)), pocketcount(q));
}
