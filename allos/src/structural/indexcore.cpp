// Bracket indexing A[I;J;...], dyadic ⌷ and the index kernels.
//
// The index list is analysed axis by axis: scalar indices fold into a base
// offset, elided axes next to each other merge into one group, and a trailing
// elided group becomes the block that every kernel step moves, so A[I;;] is
// one copy per index element and A[;;] one copy in all.  The kernels are
// instantiated once per index width and cell size; index arrays of 1, 2 and 4
// bytes are range-checked with one scan and used as they are.
#include <cstring>
#include <type_traits>

#include "classes/oo_core.h"
#include "exec/vref.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "search/hashedarray.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/perfmon.h"
#include "structural/bits.h"
#include "structural/extindex.h"
#include "structural/index.h"
#include "structural/match.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "structural/transpose.h"
#include "sysfns/quadvar.h"
#include "files/xvar.h"
#include "sysfns/isolates.h"

namespace {

[[noreturn]] void ixerr(uint32_t en, int line, int32_t msg = 0) { aplerror(en, msg, 0, "index", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

// One loop of the walk: an index array (itype 0-3: 1, 2, 4 or 8 bytes per
// index) or an elided group (itype 4), and the cells that one step moves.
constexpr int IT_ELIDED = 4;
struct Loop {
    int slot;        // the item's protected local, -1 for an elided group
    int itype;
    UW count;
    UW stride;       // in cells
};

struct Walk {
    Loop loop[MAXRANK];
    const void* data[MAXRANK];
    int n;
    UW base;         // in cells
    UW origin;
};


template <class I, class Op>
void inner(const Walk& w, int level, UW src, Op& op);

template <class Op>
void step(const Walk& w, int level, UW src, Op& op) {
    switch (w.loop[level].itype) {
    case 0: return inner<int8_t>(w, level, src, op);
    case 1: return inner<int16_t>(w, level, src, op);
    case 2: return inner<int32_t>(w, level, src, op);
    case 3: return inner<int64_t>(w, level, src, op);
    default: return inner<void>(w, level, src, op);
    }
}

template <class I, class Op>
void inner(const Walk& w, int level, UW src, Op& op) {
    const Loop& l = w.loop[level];
    auto at = [d = static_cast<const I*>(w.data[level]), origin = w.origin](UW k) {
        if constexpr (std::is_void_v<I>)
            return k;
        else
            return UW(d[k]) - origin;
    };
    if (level < w.n - 1) {
        for (UW k = 0; k < l.count; k++) step(w, level + 1, src + at(k) * l.stride, op);
    } else if (l.stride == 1) {
        // The innermost loop of a plain gather: a load and a store per index,
        // with the operation's pointers in registers: held in the caller's
        // record, each store through them would have to be taken as a store
        // into the record, and every step would wait for the last.
        Op o = op;
        for (UW k = 0, n = l.count; k < n; k++) o(src + at(k));
        op = o;
    } else {
        for (UW k = 0; k < l.count; k++) op(src + at(k) * l.stride);
    }
}

struct Cell16 {
    uint64_t lo, hi;
};

// Gather cells of one of the sizes a load and a store move.
template <class T>
struct GatherOp {
    T* dst;
    const T* src;
    void operator()(UW s) { *dst++ = src[s]; }
};
struct BytesOp {
    uint8_t* dst;
    const uint8_t* src;
    UW size;
    void operator()(UW s) {
        std::memcpy(dst, src + s * size, size);
        dst += size;
    }
};
struct BitsOp {
    uint8_t* dst;
    const uint8_t* src;
    UW bits, at;
    void operator()(UW s) {
        bitcopy(dst, at, src, s * bits, bits);
        at += bits;
    }
};
// The 1-based ravel positions of the cells' elements.
struct PositionsOp {
    int64_t* dst;
    UW block;
    void operator()(UW s) {
        for (UW j = 0; j < block; j++) *dst++ = int64_t(s * block + j + 1);
    }
};

template <class Op>
void run(const Walk& w, Op op) {
    if (w.n == 0)
        op(w.base);
    else
        step(w, 0, w.base, op);
}

// Check an index array against an axis of length len and bring it to an
// integer type the kernels read; returns its itype.
int indexcheck(ProtectedLocal* item, UW len, UW origin) {
    W* p = P(item->pocket);
    if (pkind(p) != PK_SIMPLE) ixerr(ERR_DOMAIN, 1145);
    UW n = pocketcount(p);
    if (n == 0) return 0;
    squeeze_array(p);
    uint32_t t = ptype(p);
    switch (t) {
    case ET_INT8: case ET_INT16: case ET_INT32: {
        int64_t lo, hi;
        if (t == ET_INT8) {
            int8_t a, b;
            rangescan(t, n, pdata(p), &a, &b);
            lo = a, hi = b;
        } else if (t == ET_INT16) {
            int16_t a, b;
            rangescan(t, n, pdata(p), &a, &b);
            lo = a, hi = b;
        } else {
            int32_t a, b;
            rangescan(t, n, pdata(p), &a, &b);
            lo = a, hi = b;
        }
        if (lo < int64_t(origin) || UW(hi) - origin >= len) ixerr(ERR_INDEX, 565);
        return int(t - ET_INT8);
    }
    case ET_BOOL: {
        // Every bit must be a valid index before the bytes are made.
        const uint8_t* b = static_cast<const uint8_t*>(pdata(p));
        for (UW i = 0; i < n; i++)
            if (UW((b[i >> 3] >> (7 - (i & 7))) & 1) - origin >= len) ixerr(ERR_INDEX, 593);
        W* z = getarray(ET_INT8, prank(p), n);
        b = static_cast<const uint8_t*>(pdata(P(item->pocket)));
        std::memcpy(pshape(z), pshape(P(item->pocket)), prank(z) * sizeof(UW));
        int8_t* d = static_cast<int8_t*>(pdata(z));
        for (UW i = 0; i < n; i++) d[i] = int8_t((b[i >> 3] >> (7 - (i & 7))) & 1);
        kindword(z) |= KW_KEEPTYPE;
        slotrelease(&item->pocket);
        item->pocket = A(z);
        return 0;
    }
    case ET_CHAR8: case ET_WCHAR8: case ET_WCHAR16: case ET_WCHAR32:
        ixerr(ERR_DOMAIN, 607);
    default: {
        // Floats within the fixed tolerance of a whole number, complex numbers
        // near the real axis, decimals and 64-bit integers: int64 indices.
        ProtectedLocal out;
        protpush(&out, A(getarray(ET_INT64, prank(p), n)));
        W* z = P(out.pocket);
        std::memcpy(pshape(z), pshape(P(item->pocket)), prank(z) * sizeof(UW));
        kindword(z) |= KW_KEEPTYPE;
        AccCursor c;
        acc_openas_msg(&c, &item->pocket, AW_INDEX64, 0);
        int64_t* d = static_cast<int64_t*>(pdata(P(out.pocket)));
        for (UW i = 0; i < n; i++) {
            acc_step(&c);
            if (c.value.u64 - origin >= len) ixerr(ERR_INDEX, 603);
            d[i] = int64_t(c.value.u64);
        }
        slotrelease(&item->pocket);
        item->pocket = out.pocket;
        out.pocket = 0;
        protdrop(&out);
        return 3;
    }
    }
}

// A one-element index: its value less the origin, below len.
UW scalarindex(ProtectedLocal* item, UW len, UW origin) {
    if (pkind(P(item->pocket)) != PK_SIMPLE) ixerr(ERR_DOMAIN, 1145);
    AccCursor c;
    acc_openas_msg(&c, &item->pocket, AW_INDEX64, 0);
    item->data = item->cursor = 0;
    UW v = c.value.u64 - origin;
    if (v >= len) ixerr(ERR_INDEX, 1156);
    return v;
}

// The position of the one element that simple scalar indices, one per axis,
// select (A[i]← and A[i;j]←): no walk is planned.  False when an index is no
// simple scalar.
bool oneposition(ProtectedLocal* items, int n, UW origin) {
    for (int i = 0; i < n; i++) {
        W item = items[i].pocket;
        if (!isref(item) || pkind(P(item)) != PK_SIMPLE || prank(P(item)) != 0) return false;
    }
    UW stride = pocketcount(P(left())), base = 0;
    for (int i = 0; i < n; i++) {
        UW len = pshape(P(left()))[i];
        stride = len ? stride / len : 0;
        base += scalarindex(&items[i], len, origin) * stride;
    }
    W* z = getarray(ET_INT64, 0, 1);
    kindword(z) |= KW_KEEPTYPE;
    *static_cast<int64_t*>(pdata(z)) = int64_t(base + 1);
    reg(REG_RESULT).pocket = A(z);
    return true;
}

// Boolean major-cell choice: origin 0, a boolean first index, every other
// axis elided, A simple with at least two major cells.
bool majorshortcut(ProtectedLocal* items, int n, int mode, UW origin) {
    W* a = P(left());
    W first = items[0].pocket;
    if (mode != IX_SELECT || origin != 0 || !isref(first) || pkind(P(first)) != PK_SIMPLE ||
        ptype(P(first)) != ET_BOOL || pkind(a) != PK_SIMPLE || prank(a) == 0 || pshape(a)[0] < 2)
        return false;
    for (int i = 1; i < n; i++)
        if (items[i].pocket) return false;
    UW cellsize = 1;
    for (uint32_t i = 1; i < prank(a); i++) cellsize *= pshape(a)[i];
    if (cellsize == 0) return false;
    if (UW(n) != prank(a)) ixerr(ERR_RANK, 1085);
    slotrelease(&right());
    right() = items[0].pocket;
    items[0].pocket = 0;
    indexmajor(cellsize);
    slotrelease(&right());
    return true;
}

}  // namespace

W leftproto() {
    // A sits in both argument registers meanwhile, with a reference for each.
    ProtectedLocal keep;
    protpush(&keep, right());
    right() = left();
    pcount(P(right()))++;
    arrproto();
    slotrelease(&right());
    right() = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    W proto = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    return proto;
}

void indexcore(ProtectedLocal* items, int n, int mode, UW origin) {
    W* a = P(left());
    uint32_t rank = prank(a);
    if (UW(n) != rank) ixerr(ERR_RANK, n > int(rank) ? 1126 : 1195);
    if (mode == IX_POSITIONS && oneposition(items, n, origin)) return;
    if (majorshortcut(items, n, mode, origin)) return;
    // Per-axis analysis.  Strides are in elements until the block is known.
    Walk w{};
    w.origin = origin;
    uint32_t zr = 0;
    UW zshape[MAXRANK];
    UW stride = pocketcount(a);
    for (int i = 0; i < n; i++) {
        UW len = pshape(P(left()))[i];
        stride = len ? stride / len : 0;
        W item = items[i].pocket;
        uint32_t r = item ? (isref(item) && isarray(P(item)) ? prank(P(item)) : 0) : 1;
        if (zr + r > MAXRANK) ixerr(ERR_LIMIT, 1141, MSG_RANKLIMIT);
        if (!item) {
            zshape[zr++] = len;
            if (len == 1) continue;
            Loop* prev = w.n ? &w.loop[w.n - 1] : nullptr;
            if (prev && prev->itype == IT_ELIDED && prev->stride == len * stride) {
                prev->count *= len;
                prev->stride = stride;
            } else {
                w.loop[w.n++] = Loop{-1, IT_ELIDED, len, stride};
            }
            continue;
        }
        if (!isref(item) || !isarray(P(item)) || pkind(P(item)) != PK_SIMPLE) ixerr(ERR_DOMAIN, 1145);
        W* q = P(item);
        for (uint32_t k = 0; k < r; k++) zshape[zr++] = pshape(q)[k];
        UW c = pocketcount(q);
        if (c == 1) {
            w.base += scalarindex(&items[i], len, origin) * stride;
            continue;
        }
        int t = indexcheck(&items[i], len, origin);
        w.loop[w.n++] = Loop{i, c == 0 ? 0 : t, c, stride};
    }
    a = P(left());
    uint32_t type = ptype(a);
    UW count = shapecount(zr, zshape);
    // A trailing elided group is the block every step moves.
    UW block = 1;
    if (w.n && w.loop[w.n - 1].itype == IT_ELIDED && w.loop[w.n - 1].stride == 1) {
        block = w.loop[--w.n].count;
        for (int i = 0; i < w.n; i++) w.loop[i].stride /= block;
        w.base /= block;
    }
    uint32_t ztype = mode == IX_POSITIONS ? uint32_t(ET_INT64) : type;
    ProtectedLocal proto;
    protpush(&proto);
    if (count == 0 && ztype == ET_NESTED) {
        proto.pocket = leftproto();
    }
    W* z = getarray(ztype, zr, count);
    std::memcpy(pshape(z), zshape, zr * sizeof(UW));
    if (mode == IX_POSITIONS) kindword(z) |= KW_KEEPTYPE;
    reg(REG_RESULT).pocket = A(z);
    if (count == 0) {
        if (ztype == ET_NESTED) {
            static_cast<W*>(pdata(z))[0] = proto.pocket;
            proto.pocket = 0;
        }
        protdrop(&proto);
        return;
    }
    protdrop(&proto);
    a = P(left());
    for (int i = 0; i < w.n; i++)
        w.data[i] = w.loop[i].slot < 0 ? nullptr : pdata(P(items[w.loop[i].slot].pocket));
    void* zd = pdata(z);
    if (mode == IX_POSITIONS) return run(w, PositionsOp{static_cast<int64_t*>(zd), block});
    const uint8_t* ad = static_cast<const uint8_t*>(pdata(a));
    UW bits = block << typeinfo[type].log2bits;
    if (bits % 8) return run(w, BitsOp{static_cast<uint8_t*>(zd), ad, bits, 0});
    switch (bits / 8) {
    case 1: run(w, GatherOp<uint8_t>{static_cast<uint8_t*>(zd), ad}); break;
    case 2: run(w, GatherOp<uint16_t>{static_cast<uint16_t*>(zd), reinterpret_cast<const uint16_t*>(ad)}); break;
    case 4: run(w, GatherOp<uint32_t>{static_cast<uint32_t*>(zd), reinterpret_cast<const uint32_t*>(ad)}); break;
    case 8: run(w, GatherOp<uint64_t>{static_cast<uint64_t*>(zd), reinterpret_cast<const uint64_t*>(ad)}); break;
    case 16: run(w, GatherOp<Cell16>{static_cast<Cell16*>(zd), reinterpret_cast<const Cell16*>(ad)}); break;
    default: run(w, BytesOp{static_cast<uint8_t*>(zd), ad, bits / 8}); break;
    }
    if (type == ET_NESTED) {
        W* d = static_cast<W*>(zd);
        for (UW i = 0; i < count; i++)
            if (isref(d[i])) pcount(P(d[i]))++;
    } else if (type == ET_BOOL) {
        clearpadbits(z);
    }
}

namespace {

// The number of index items of a bracket: the first in the right register,
// one more in each index-list frame above the bracket's context frame.
int countitems() {
    int n = 1;
    for (W* f = sitop(); f && ptag(f) == TAG_INDEXLIST; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (++n > int(MAXRANK) + 1) ixerr(ERR_RANK, 1126);
    return n;
}

// Take the n index items into items, second axis's frame on top.
void takeitems(ProtectedLocal* items, int n) {
    items[0].pocket = right();
    right() = 0;
    for (int i = 1; i < n; i++) {
        W* f = sitop();
        items[i].pocket = f[IL_ITEM];
        f[IL_ITEM] = 0;
        si_pop();
    }
}

void dropitems(ProtectedLocal* items, int n) {
    for (int i = 0; i < n; i++) protdrop(&items[i]);
}

// The target of an indexed assignment: a selection reference to the name in
// the left register, whose value the index works on.
void assigntarget(ProtectedLocal* ref) {
    W* node = P(left());
    W v = symclass(node) == NC_SYS ? quadvarget(int(symsysnum(node))) : oostoredvalue(node);
    if (!isref(v)) symundefined(node, "parse", 2745);
    v = hashedvalue(v);
    if (symclass(node) != NC_SYS) pcount(P(v))++;
    ProtectedLocal target;
    protpush(&target, left());
    left() = 0;
    ref->pocket = v;
    W r = selrefnew(&target, ref);
    ref->pocket = r;
    protdrop(&target);
}

// The selection of bracket indexing from the value in the left register, or
// the positions it selects for an indexed assignment through ref.
void selectvalue(ProtectedLocal* items, int n, int assigning, ProtectedLocal* ref) {
    // A deferred value (a hashed array among them) is read as its value.
    // An externalised value is stored into as the array it stands for.
    // An isolate's proxy, and an external variable, are read for the
    // positions; the member, or the file, is assigned.
    // (p[i])←v selects from the member's value the proxy p keeps for it.
    const bool nested = isref(items[0].pocket) && pkind(P(items[0].pocket)) == PK_NESTED;
    if (W held = assigning ? isolate_heldvalue(left()) : 0) {
        W proxy = left();
        left() = si_ref(held);
        si_drop(&proxy);
    } else if (isvref(left()) &&
        (!assigning || vrefkind(P(left())) == VR_EXTERNAL || isolate_isproxy(left()) || xv_is(left()))) {
        // an external variable's positions are found in its shape, its file left unread
        if (!assigning || nested || !xv_is(left()) || !xv_shapeof(&left())) vref_get(&left(), 0, 1);
    }
    if (!isref(left()) || !isarray(P(left()))) ixerr(ERR_DOMAIN, 176);
    UW origin = UW(curio());
    W first = items[0].pocket;
    // Timed as simple or reach indexing while the monitor is on.
    const uint32_t timed = monactive && !assigning ? monstart(left(), 0, nested ? MON_REACHINDEX : MON_INDEX, 0, first) : 0;
    if (nested) {
        if (n > 1) ixerr(ERR_SYNTAX, 384);
        right() = first;
        items[0].pocket = 0;
        int mode = assigning && !P(ref->pocket)[SR_POSITIONS] ? IX_POSITIONS : IX_SELECT;
        if (!assigning || mode == IX_POSITIONS) {
            if (!indexchoose(mode)) indexreach(mode);
        } else {
            // Choose among positions already selected.
            if (!indexchoose(IX_SELECT)) ixerr(ERR_NONCE, 396);
        }
        slotrelease(&right());
    } else {
        int mode = assigning && !P(ref->pocket)[SR_POSITIONS] ? IX_POSITIONS : IX_SELECT;
        indexcore(items, n, mode, origin);
    }
    if (timed) monstop(timed);
}

}  // namespace

void bracketindex() {
    // an external property's client walks the index list itself
    if (auto indexer = extindexer(left())) return indexer();
    ProtectedLocal ref;
    protpush(&ref);
    ProtectedLocal items[MAXRANK + 1];
    int n = countitems();
    protpushn(items, n);
    takeitems(items, n);
    // an index that is a deferred value is read as its value
    for (int i = 0; i < n; i++)
        if (isvref(items[i].pocket)) vref_get(&items[i].pocket, 0, 1);
    W l = left();
    if (!l) ixerr(ERR_SYNTAX, 169);
    int assigning = 0;
    if (pkind(P(l)) == PK_SYMBOL) {
        assigntarget(&ref);
        assigning = 1;
    } else if (isselref(l)) {
        ref.pocket = l;
        left() = 0;
        assigning = 1;
    }
    if (assigning) {
        // The positions of the selection so far, or the value itself.
        pocketunshare(&ref.pocket);
        W* r = P(ref.pocket);
        W& from = r[SR_POSITIONS] ? r[SR_POSITIONS] : r[SR_VALUE];
        left() = from;
        if (&from == &r[SR_VALUE]) pcount(P(from))++;
        else from = 0;
    }
    // A selection from an external variable reads only what it needs of its file.
    if (assigning || !xv_is(left()) || !xv_selectindex(items, n)) selectvalue(items, n, assigning, &ref);
    slotrelease(&left());
    dropitems(items, n);
    if (assigning) {
        W* r = P(ref.pocket);
        if (isref(r[SR_POSITIONS])) _relpref(&r[SR_POSITIONS]);
        r[SR_POSITIONS] = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = ref.pocket;
        ref.pocket = 0;
    } else {
        pocketsimplify(&reg(REG_RESULT).pocket);
    }
    protdrop(&ref);
}

void squad() {
    ProtectedLocal sel;
    // A selection of the whole value indexes it for its positions.
    int selecting = selassibegin(&sel, 1);
    W* w = P(right());
    if (!isarray(w)) ixerr(ERR_DOMAIN, 1760);
    if (!isref(left()) || !isarray(P(left()))) ixerr(ERR_DOMAIN, 1765);
    W* a = P(left());
    if (prank(a) > 1) ixerr(ERR_RANK, 1767);
    uint32_t rank = prank(w);
    UW na = pocketcount(a);
    int32_t map[MAXRANK];
    for (uint32_t i = 0; i < rank; i++) map[i] = -1;
    if (isref(reg(REG_AXIS).pocket)) {
        int32_t ax[MAXRANK];
        int k = axislist(ax, rank);
        if (UW(k) != na) aplerror(ERR_LENGTH, MSG_INVALIDAXIS, 0, "index", 1782);
        for (int j = k - 1; j >= 0; j--) {
            if (map[ax[j]] >= 0) aplerror(ERR_INDEX, MSG_REPEATEDAXIS, 0, "index", 1787);
            map[ax[j]] = j;
        }
    } else {
        if (na > rank) ixerr(ERR_LENGTH, 1793);
        for (UW i = 0; i < na; i++) map[i] = int32_t(i);
    }
    if (rank == 0) {
        slotrelease(&left());
        if (selecting) {
            reg(REG_RESULT).pocket = right();
            right() = 0;
            return selassiend(&sel);
        }
        return handover();
    }
    ProtectedLocal items[MAXRANK];
    protpushn(items, MAXRANK);
    for (uint32_t i = 0; i < rank; i++)
        if (map[i] >= 0) acc_item(&items[i].pocket, P(left()), UW(map[i]));
    slotrelease(&left());
    left() = right();
    right() = 0;
    indexcore(items, int(rank), selecting == 2 ? IX_POSITIONS : IX_SELECT, UW(curio()));
    dropitems(items, MAXRANK);
    // The right register's pocket is released by the caller: put ⍵ back there.
    right() = left();
    left() = 0;
    if (selecting) return selassiend(&sel);
    pocketsimplify(&reg(REG_RESULT).pocket);
}

void squadio(int origin) {
    W* a = P(left());
    int n = isarray(a) ? int(prank(a)) : 0;
    if (n == 0) ixerr(ERR_RANK, 1126);
    ProtectedLocal items[MAXRANK];
    protpushn(items, MAXRANK);
    items[0].pocket = right();
    right() = 0;
    indexcore(items, n, IX_SELECT, UW(origin));
    dropitems(items, MAXRANK);
    pocketsimplify(&reg(REG_RESULT).pocket);
}
