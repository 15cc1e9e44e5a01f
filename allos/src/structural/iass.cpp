// Indexed, selective and path stores: A[I]←V, (sel A)←V and (I⊃A)←V write V
// through the selection reference that indexing or the selection primitives
// left on the arrow's left.
//
// Every position and every path is checked before the first element is
// written, so a failing assignment leaves the name's value as it was, also
// when the store works in place on an unshared array.
#include "structural/iass.h"

#include <cstring>

#include "classes/oo_core.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/eltype.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "search/hashedarray.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/triggers.h"
#include "state/util.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "structural/transpose.h"
#include "files/xvar.h"
#include "sysfns/isolates.h"
#include "sysfns/quadmap.h"
#include "sysfns/quadvar.h"
#include "wsimage/externalise.h"

namespace {

[[noreturn]] void iasserr(uint32_t en, int line) { aplerror(en, 0, 0, "iass", line); }

constexpr uint32_t ERR_FILEACCESS = 19;
constexpr int REG_TARGET = REG_STORETARGET, REG_POSITIONS = REG_STOREPOSITIONS, REG_WORK = 8;

W& slot(int k) { return reg(k).pocket; }

// The element type an array of type t takes when values of type v are stored
// into it.
constexpr uint8_t IassTypeTable[NTYPES][NTYPES] = {
    {9, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {6, 1, 2, 3, 4, 5, 6, 6, 6, 6, 10, 11, 14, 13, 14},
    {6, 2, 2, 3, 4, 5, 6, 6, 6, 6, 10, 11, 14, 13, 14},
    {6, 3, 3, 3, 4, 5, 6, 6, 6, 6, 10, 11, 14, 13, 14},
    {6, 4, 4, 4, 4, 5, 6, 6, 6, 6, 10, 11, 14, 13, 14},
    {6, 5, 5, 5, 5, 5, 6, 6, 6, 6, 10, 5, 14, 5, 14},
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {6, 6, 6, 6, 6, 6, 6, 7, 8, 9, 6, 6, 6, 6, 6},
    {6, 6, 6, 6, 6, 6, 6, 8, 8, 9, 6, 6, 6, 6, 6},
    {6, 6, 6, 6, 6, 6, 6, 9, 9, 9, 6, 6, 6, 6, 6},
    {6, 10, 10, 10, 10, 10, 6, 6, 6, 6, 10, 10, 10, 10, 10},
    {6, 11, 11, 11, 11, 5, 6, 6, 6, 6, 10, 11, 14, 11, 14},
    {6, 14, 14, 14, 14, 14, 6, 6, 6, 6, 10, 14, 14, 14, 14},
    {6, 13, 13, 13, 13, 5, 6, 6, 6, 6, 10, 11, 14, 13, 14},
    {6, 14, 14, 14, 14, 14, 6, 6, 6, 6, 10, 14, 14, 14, 14},
};

bool sharedbool(W v) { return v == rootarea[RW_ZERO] || v == rootarea[RW_ONE]; }

// The value's element type, squeezed first when it is above the target's,
// so that narrow values do not widen the target.
uint32_t valuetype(W* vslot, uint32_t t) {
    W v = *vslot;
    if (sharedbool(v)) return ET_BOOL;
    W* p = P(v);
    if (pkind(p) == PK_SIMPLE && ptype(p) > t && ptype(p) != ET_NESTED) squeeze_array(p);
    return ptype(P(*vslot));
}

// A private copy of the array in slot unless it has at most allowed holders
// (a mapped array is written where it lies).
void makeprivate(W* s, UW allowed) {
    W* p = P(*s);
    if (pcount(p) > allowed && !(kindword(p) & KW_MAPPED)) pocketunshare(s);
    kindword(P(*s)) &= ~KW_NARROWEST;
}

// The array in slot converted to type u (a new pocket when it changes).
void converto(W* s, uint32_t u) {
    if (ptype(P(*s)) == u) return;
    if (u == ET_NESTED) {
        tonested(s);
    } else {
        retype(s, u);
    }
}

// Store item v (a new reference) in slot i of nested data d, releasing the
// item that was there.
void putitem(void* d, UW i, W v) {
    W* items = static_cast<W*>(d);
    if (isref(v)) pcount(P(v))++;
    W old = items[i];
    items[i] = v;
    if (isref(old)) _relpref(&old);
}

// Element j of data s to element i of data d, both of type u.
void putelement(void* d, uint32_t u, UW i, const void* s, UW j) {
    if (u == ET_BOOL) {
        uint8_t* b = static_cast<uint8_t*>(d) + (i >> 3);
        uint8_t m = uint8_t(0x80 >> (i & 7));
        bool on = (static_cast<const uint8_t*>(s)[j >> 3] >> (7 - (j & 7))) & 1;
        *b = on ? uint8_t(*b | m) : uint8_t(*b & ~m);
    } else if (u == ET_NESTED) {
        putitem(d, i, static_cast<const W*>(s)[j]);
    } else {
        UW size = typeinfo[u].bytes;
        std::memcpy(static_cast<uint8_t*>(d) + i * size, static_cast<const uint8_t*>(s) + j * size, size);
    }
}

}  // namespace

bool iassholds(uint32_t t, W* vslot) {
    if (!isref(*vslot) || !isarray(P(*vslot)) || pkind(P(*vslot)) != PK_SIMPLE) return false;
    uint32_t v = valuetype(vslot, t);
    constexpr uint8_t CHAR = TF_CHAR;
    return (typeinfo[t].flags & CHAR) == (typeinfo[v].flags & CHAR) && IassTypeTable[t][v] == t;
}

namespace {

// Mapped targets keep their type: the value must fit it as it is.
void mappedcheck(W* target, W* vslot) {
    if (!iassholds(ptype(target), vslot)) iasserr(ERR_FILEACCESS, __LINE__);
}

// A simple scalar's one element as a whole number or a float64 (bool and
// integer types are whole); false for another type.
bool scalarnumber(W v, uint32_t vt, int64_t* n, double* x) {
    const void* d = pdata(P(v));
    switch (vt) {
    case ET_BOOL: *n = sharedbool(v) ? v == rootarea[RW_ONE] : *static_cast<const uint8_t*>(d) >> 7; return true;
    case ET_INT8: *n = *static_cast<const int8_t*>(d); return true;
    case ET_INT16: *n = *static_cast<const int16_t*>(d); return true;
    case ET_INT32: *n = *static_cast<const int32_t*>(d); return true;
    case ET_INT64: *n = *static_cast<const int64_t*>(d); return true;
    case ET_FLOAT: *x = *static_cast<const double*>(d); return false;
    default: return false;
    }
}

// Whether shapes a (rank i) and b (rank j) agree once every axis of length 1
// is removed from both.
bool conforms(uint32_t i, const UW* a, uint32_t j, const UW* b) {
    for (;;) {
        while (i && a[i - 1] == 1) i--;
        while (j && b[j - 1] == 1) j--;
        if (!i || !j) break;
        if (a[--i] != b[--j]) return false;
    }
    return !i && !j;
}


}  // namespace

bool putnumber(void* d, uint32_t t, UW k, bool whole, int64_t n, double x) {
    switch (t) {
    case ET_BOOL: { uint8_t b = uint8_t(n << 7); putelement(d, t, k, &b, 0); return true; }
    case ET_INT8: static_cast<int8_t*>(d)[k] = int8_t(n); return true;
    case ET_INT16: static_cast<int16_t*>(d)[k] = int16_t(n); return true;
    case ET_INT32: static_cast<int32_t*>(d)[k] = int32_t(n); return true;
    case ET_INT64: static_cast<int64_t*>(d)[k] = n; return true;
    case ET_FLOAT: static_cast<double*>(d)[k] = whole ? double(n) : x; return true;
    default: return false;
    }
}

bool iassposition(W* a, const W* index, int n, UW* k) {
    if (!isarray(a) || prank(a) != uint32_t(n)) return false;
    UW at = 0;
    for (int j = 0; j < n; j++) {
        W v = index[j];
        if (!isref(v) || pkind(P(v)) != PK_SIMPLE || prank(P(v)) != 0) return false;
        int64_t i;
        double unused;
        if (!scalarnumber(v, sharedbool(v) ? uint32_t(ET_BOOL) : ptype(P(v)), &i, &unused)) return false;
        i -= curio();
        if (i < 0 || UW(i) >= pshape(a)[j]) return false;
        at = at * pshape(a)[j] + UW(i);
    }
    *k = at;
    return true;
}

bool iasswrite(W* node, UW k, W* vslot) {
    W a = node[SYM_VALUE];
    // a watched name's trigger is told the positions by the general path,
    // which also reloads an editor showing the name
    if (symclass(node) != NC_VAR || (kindword(node) & (SYMK_TREEMARK | SYMK_WINDOW)) || !isref(a) || !isref(*vslot))
        return false;
    W* p = P(a);
    uint32_t kw = kindword(p);
    if (pcount(p) != 1 || (kw & KW_KIND) != PK_SIMPLE || (kw & KW_MAPPED)) return false;
    if (pkind(P(*vslot)) != PK_SIMPLE || prank(P(*vslot)) != 0) return false;
    uint32_t t = ptype(p), vt = valuetype(vslot, t);
    if (t == ET_NESTED || IassTypeTable[t][vt] != t) return false;
    void* d = pdata(p);
    W v = *vslot;
    if (vt == t && t != ET_BOOL) {
        UW size = typeinfo[t].bytes;
        std::memcpy(static_cast<uint8_t*>(d) + k * size, pdata(P(v)), size);
    } else {
        int64_t n = 0;
        double x = 0;
        bool whole = scalarnumber(v, vt, &n, &x);
        if (!putnumber(d, t, k, whole, n, x)) return false;
    }
    kindword(p) &= ~KW_NARROWEST;
    return true;
}

bool iassone(W* node, const W* index, int n, W* vslot) {
    W a = node[SYM_VALUE];
    UW k;
    return symclass(node) == NC_VAR && isref(a) && iassposition(P(a), index, n, &k) && iasswrite(node, k, vslot);
}

void iassconform(W* positions, W* value) { iassconformshape(prank(positions), pshape(positions), value); }

void iassconformshape(uint32_t rank, const UW* shape, W* value) {
    if (!conforms(rank, shape, prank(value), pshape(value))) iasserr(ERR_LENGTH, 1015);
}

namespace {

// The selection A[I;J...] of a simple array of rank n that only its name
// holds, through simple arrays of whole-number indices (0 for an elided
// axis): its shape, every index checked in range before anything is read or
// written.  False for anything else.
struct Selection {
    W* p;
    UW shape[MAXRANK];
    uint32_t rank;
};

bool iassselect(W* node, const W* index, int n, Selection* s) {
    W a = node[SYM_VALUE];
    if (symclass(node) != NC_VAR || !isref(a)) return false;
    W* p = P(a);
    uint32_t kw = kindword(p);
    if (pcount(p) != 1 || (kw & KW_KIND) != PK_SIMPLE || (kw & KW_MAPPED) || prank(p) != uint32_t(n)) return false;
    s->p = p;
    s->rank = 0;
    int64_t io = curio();
    for (int j = 0; j < n; j++) {
        W v = index[j];
        UW len = pshape(p)[j];
        if (!isref(v)) {
            if (v || s->rank == MAXRANK) return false;
            s->shape[s->rank++] = len;
            continue;
        }
        W* ix = P(v);
        uint32_t it = ptype(ix);
        if (pkind(ix) != PK_SIMPLE || !wholetype(it) || s->rank + prank(ix) > MAXRANK) return false;
        for (uint32_t r = 0; r < prank(ix); r++) s->shape[s->rank++] = pshape(ix)[r];
        const void* id = pdata(ix);
        for (UW i = 0, m = pocketcount(ix); i < m; i++) {
            int64_t k = wholeat(id, it, i) - io;
            if (k < 0 || UW(k) >= len) return false;
        }
    }
    return true;
}

// f(k, i) for the i-th selected element (ravel order of the selection) at
// ravel position k of the array p: an odometer over the axes, the last
// running fastest.  The selection is not empty.
template <class F>
void selwalk(W* p, const W* index, int n, F f) {
    int64_t io = curio();
    UW stride[MAXRANK], at[MAXRANK], count[MAXRANK];
    for (int j = n - 1; j >= 0; j--) {
        at[j] = 0;
        stride[j] = j == n - 1 ? 1 : stride[j + 1] * pshape(p)[j + 1];
        count[j] = isref(index[j]) ? pocketcount(P(index[j])) : pshape(p)[j];
    }
    auto offset = [&](int j) {
        W v = index[j];
        return (isref(v) ? UW(wholeat(pdata(P(v)), ptype(P(v)), at[j]) - io) : at[j]) * stride[j];
    };
    UW part[MAXRANK + 1];
    part[0] = 0;
    for (int j = 0; j < n; j++) part[j + 1] = part[j] + offset(j);
    for (UW i = 0;; i++) {
        f(part[n], i);
        int r = n - 1;
        while (r >= 0 && ++at[r] == count[r]) at[r--] = 0;
        if (r < 0) break;
        for (int q = r; q < n; q++) part[q + 1] = part[q] + offset(q);
    }
}

// Whether the whole-number indices of the simple array ix, all in 0 .. len-1
// after the origin, are distinct: at once when they rise strictly, else
// through a bit per element of the axis while the axis is short.
bool distinctindex(W* ix, UW len) {
    constexpr UW MOSTBITS = 1u << 15;
    uint32_t it = ptype(ix);
    const void* d = pdata(ix);
    UW m = pocketcount(ix);
    bool rising = true;
    for (UW i = 1; i < m && rising; i++) rising = wholeat(d, it, i) > wholeat(d, it, i - 1);
    if (rising) return true;
    if (len > MOSTBITS) return false;
    uint64_t seen[MOSTBITS / 64] = {};
    int64_t io = curio();
    for (UW i = 0; i < m; i++) {
        UW k = UW(wholeat(d, it, i) - io);
        if (seen[k >> 6] >> (k & 63) & 1) return false;
        seen[k >> 6] |= uint64_t(1) << (k & 63);
    }
    return true;
}

}  // namespace

bool iassarray(W* node, const W* index, int n, W* vslot) {
    Selection s;
    if (!isref(*vslot) || (kindword(node) & SYMK_WINDOW) || !iassselect(node, index, n, &s)) return false;
    W* p = s.p;
    W* vp = P(*vslot);
    if (pkind(vp) != PK_SIMPLE) return false;
    UW nv = pocketcount(vp);
    if (nv != 1 && !conforms(s.rank, s.shape, prank(vp), pshape(vp))) return false;
    if (shapecount(s.rank, s.shape) == 0) return true;
    uint32_t t = ptype(p), vt = valuetype(vslot, t);
    // A V of another type is taken when its elements are whole numbers and
    // A's are integers or float64.
    if (t == ET_NESTED || IassTypeTable[t][vt] != t) return false;
    if (vt != t && !(wholetype(vt) && (wholetype(t) || t == ET_FLOAT))) return false;
    void* d = pdata(p);
    const void* src = sharedbool(*vslot) ? nullptr : pdata(P(*vslot));
    bool one = *vslot == rootarea[RW_ONE];
    kindword(p) &= ~KW_NARROWEST;
    selwalk(p, index, n, [&](UW k, UW i) {
        UW j = nv == 1 ? 0 : i;
        if (vt == t && src) putelement(d, t, k, src, j);
        else putnumber(d, t, k, true, src ? wholeat(src, vt, j) : one, 0);
    });
    return true;
}

UW iassgathershape(W* node, const W* index, int n, W v, uint32_t* rank, UW* shape) {
    Selection s;
    if (!isref(v) || !iassselect(node, index, n, &s)) return 0;
    W* vp = P(v);
    if (pkind(vp) != PK_SIMPLE || ptype(s.p) == ET_NESTED) return 0;
    UW count = shapecount(s.rank, s.shape);
    if (count == 0) return 0;
    if (pocketcount(vp) != 1 &&
        (prank(vp) != s.rank || std::memcmp(pshape(vp), s.shape, s.rank * sizeof(UW)) != 0))
        return 0;
    for (int j = 0; j < n; j++)
        if (isref(index[j]) && !distinctindex(P(index[j]), pshape(s.p)[j])) return 0;
    *rank = s.rank;
    std::memcpy(shape, s.shape, s.rank * sizeof(UW));
    return count;
}

void iassgather(W* node, const W* index, int n, W* z) {
    W* p = P(node[SYM_VALUE]);
    uint32_t t = ptype(p);
    void* zd = pdata(z);
    const void* d = pdata(p);
    selwalk(p, index, n, [&](UW k, UW i) { putelement(zd, t, i, d, k); });
    if (t == ET_BOOL) clearpadbits(z);
}

void iassstore(UW allowed) {
    W& v = reg(REG_RIGHT).pocket;
    if (!isref(v) || !isarray(P(v))) iasserr(ERR_SYNTAX, __LINE__);
    W* target = P(slot(REG_TARGET));
    bool mapped = kindword(target) & KW_MAPPED;
    if (mapped) mappedcheck(target, &v);
    uint32_t t = ptype(target), vt = valuetype(&v, t);
    uint32_t u = mapped ? t : IassTypeTable[t][vt];
    // Positions as int64, each checked before anything is written.
    retype(&slot(REG_POSITIONS), ET_INT64);
    W* pos = P(slot(REG_POSITIONS));
    UW np = pocketcount(pos), nv = pocketcount(P(v));
    if (nv != 1) iassconform(pos, P(v));
    UW count = pocketcount(P(slot(REG_TARGET)));
    const int64_t* pd = static_cast<const int64_t*>(pdata(pos));
    for (UW i = 0; i < np; i++)
        if (pd[i] < 0 || UW(pd[i]) > count) iasserr(ERR_INDEX, __LINE__);
    if (np == 0) return;
    // A single value of a narrower type is read as the target's type: no
    // converted copy of it is made.
    AccValue one;
    bool single = nv == 1 && u != ET_NESTED && u != ET_BOOL && ptype(P(v)) != u;
    if (single) {
        AccCursor c;
        acc_openas(&c, &v, int32_t(u));
        reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
        one = c.value;
    } else {
        converto(&v, u);
    }
    converto(&slot(REG_TARGET), u);
    makeprivate(&slot(REG_TARGET), ptype(P(slot(REG_TARGET))) == t ? allowed : 1);
    void* d = pdata(P(slot(REG_TARGET)));
    const void* s = single ? static_cast<const void*>(&one) : pdata(P(v));
    pd = static_cast<const int64_t*>(pdata(P(slot(REG_POSITIONS))));
    for (UW i = 0; i < np; i++)
        if (pd[i]) putelement(d, u, UW(pd[i] - 1), s, nv == 1 ? 0 : i);
    if (mapped) mapdirty(P(slot(REG_TARGET)));
    if (u == ET_NESTED) pocketsimplify(&slot(REG_TARGET));
}

namespace {

// The type a simple container of type t and n elements takes when the simple
// scalar of type w is stored into it.
uint32_t leaftype(W* c, W item) {
    if (!isref(item) || pkind(P(item)) != PK_SIMPLE || prank(P(item)) != 0) return ET_NESTED;
    uint32_t w = sharedbool(item) ? uint32_t(ET_BOOL) : ptype(P(item));
    uint32_t t = ptype(c);
    if (pocketcount(c) == 1) return mixtype(1u << w | 1u << t) == t ? t : w;
    return mixtype(1u << w | 1u << t);
}

// Follow one path (int64 ravel positions, 1-based) from the target: the
// number of containers it passes through before the leaf, or -1 when a 0
// in it skips the store.  INDEX ERROR for a step out of range.
W pathcheck(W target, const int64_t* path, UW m, bool scalaritem) {
    W x = target;
    for (UW j = 0; j < m; j++) {
        int64_t p = path[j];
        if (p == 0) return -1;
        if (!isref(x) || !isarray(P(x))) iasserr(ERR_INDEX, __LINE__);
        W* q = P(x);
        if (p < 0 || UW(p) > pocketcount(q)) iasserr(ERR_INDEX, __LINE__);
        if (pkind(q) == PK_SIMPLE || j == m - 1) {
            for (UW k = j + 1; k < m; k++) {
                if (path[k] == 0) return -1;
                if (path[k] != 1 || !scalaritem) iasserr(ERR_INDEX, __LINE__);
            }
            return W(j);
        }
        x = static_cast<W*>(pdata(q))[p - 1];
    }
    return -2;   // an empty path: the value replaces the whole target
}

// Store the item in slot it at the end of the int64 path in slot path
// (checked by pathcheck, leaf container at depth leaf) in the array in slot
// top.  Containers are changed in place while nothing else holds them, else
// copied; the chain of containers is kept in a nested vector so that nothing
// relies on addresses.
void pathstore(W* top, W* path, UW leaf, W* it, UW topallowed) {
    ProtectedLocal chain;
    protpush(&chain, A(getarray(ET_NESTED, 1, leaf + 1)));
    auto links = [&] { return static_cast<W*>(pdata(P(chain.pocket))); };
    auto step = [&](UW j) { return static_cast<const int64_t*>(pdata(P(*path)))[j]; };
    links()[0] = addref(top);
    bool exclusive = pcount(P(*top)) <= topallowed + 1;
    for (UW j = 1; j <= leaf; j++) {
        W x = static_cast<W*>(pdata(P(links()[j - 1])))[step(j - 1) - 1];
        pcount(P(x))++;
        links()[j] = x;
        exclusive = exclusive && pcount(P(x)) <= 2;
    }
    // The leaf container, with the item written at its position.
    ProtectedLocal c;
    protpush(&c, links()[leaf]);
    links()[leaf] = 0;
    uint32_t u = leaftype(P(c.pocket), *it);
    if (u != ptype(P(c.pocket))) {
        converto(&c.pocket, u);
    } else if (!exclusive || pcount(P(c.pocket)) > (leaf ? 2u : topallowed + 1)) {
        pocketunshare(&c.pocket);
    }
    kindword(P(c.pocket)) &= ~KW_NARROWEST;
    if (u == ET_NESTED) {
        putitem(pdata(P(c.pocket)), UW(step(leaf) - 1), *it);
    } else {
        converto(it, u);
        putelement(pdata(P(c.pocket)), u, UW(step(leaf) - 1), pdata(P(*it)), 0);
    }
    if (u == ET_NESTED) pocketsimplify(&c.pocket);
    // Back up the chain: each container takes the new item.
    for (UW j = leaf; j-- > 0;) {
        ProtectedLocal parent;
        protpush(&parent, links()[j]);
        links()[j] = 0;
        if (!exclusive || pcount(P(parent.pocket)) > (j ? 2u : topallowed + 1)) pocketunshare(&parent.pocket);
        W* items = static_cast<W*>(pdata(P(parent.pocket)));
        W old = items[step(j) - 1];
        items[step(j) - 1] = c.pocket;
        c.pocket = 0;
        if (isref(old)) _relpref(&old);
        c.pocket = parent.pocket;
        parent.pocket = 0;
        protdrop(&parent);
    }
    // The chain's own references to the old containers go with it.
    slotrelease(top);
    *top = c.pocket;
    c.pocket = 0;
    protdrop(&c);
    protdrop(&chain);
}

// A value item that a path may end below a simple array with: a simple scalar.
bool scalaritem(W v) { return !isref(v) || (pkind(P(v)) == PK_SIMPLE && prank(P(v)) == 0); }

}  // namespace

namespace {

// One level of nested positions (in slot positions) against the values (in
// slot values: a nested array agreeing with them, or one item for all):
// pass 0 checks every path, pass 1 stores.  A nested item of the positions
// is a selection within one item of the target, which takes the matching
// value as its own values.
void pathlevel(int pass, W* positions, W* values, UW allowed) {
    UW np = pocketcount(P(*positions)), nv = pocketcount(P(*values));
    ProtectedLocal path, item;
    protpush(&path);
    protpush(&item);
    for (UW i = 0; i < np; i++) {
        acc_item(&path.pocket, P(*positions), i);
        acc_item(&item.pocket, P(*values), nv == 1 ? 0 : i);
        if (pkind(P(path.pocket)) == PK_NESTED) {
            if (!isref(item.pocket) || !isarray(P(item.pocket))) {
                encloseslot(&item.pocket);
            } else {
                if (pocketcount(P(item.pocket)) != 1) iassconform(P(path.pocket), P(item.pocket));
                tonested(&item.pocket);
            }
            pathlevel(pass, &path.pocket, &item.pocket, allowed);
        } else {
            retype(&path.pocket, ET_INT64);
            const int64_t* p = static_cast<const int64_t*>(pdata(P(path.pocket)));
            UW m = pocketcount(P(path.pocket));
            W leaf = pathcheck(slot(REG_TARGET), p, m, scalaritem(item.pocket));
            if (pass == 1 && leaf == -2) {
                slotrelease(&slot(REG_TARGET));
                slot(REG_TARGET) = item.pocket;
                item.pocket = 0;
            } else if (pass == 1 && leaf >= 0) {
                pathstore(&slot(REG_TARGET), &path.pocket, UW(leaf), &item.pocket, allowed);
            }
        }
        slotrelease(&item.pocket);
        slotrelease(&path.pocket);
    }
    protdrop(&item);
    protdrop(&path);
}

}  // namespace

void iassnested(UW allowed) {
    W& v = reg(REG_RIGHT).pocket;
    if (!isref(v) || !isarray(P(v))) iasserr(ERR_SYNTAX, __LINE__);
    if (pocketcount(P(v)) != 1) iassconform(P(slot(REG_POSITIONS)), P(v));
    tonested(&v);
    // Every path is checked against the target before the first store.
    for (int pass = 0; pass < 2; pass++) pathlevel(pass, &slot(REG_POSITIONS), &reg(REG_RIGHT).pocket, allowed);
}

void selassifinish() {
    selassiwhole(&reg(REG_LEFT).pocket);
    W* ref = P(reg(REG_LEFT).pocket);
    if (isref(ref[SR_VALUE])) _relpref(&ref[SR_VALUE]);
    W positions = ref[SR_POSITIONS], path = ref[SR_PATH];
    if (!isref(positions)) {
        // A pick: V is stored as one item at the end of the path.
        ProtectedLocal p;
        protpush(&p, isref(path) ? path : rootarea[RW_ZILDE]);
        if (!isref(path)) pcount(P(p.pocket))++;
        P(reg(REG_LEFT).pocket)[SR_PATH] = 0;
        W* z = getarray(ET_NESTED, 0, 1);
        static_cast<W*>(pdata(z))[0] = p.pocket;
        p.pocket = 0;
        protdrop(&p);
        ref = P(reg(REG_LEFT).pocket);
        ref[SR_POSITIONS] = A(z);
        kindword(ref) |= SRF_ENCLOSE;
    } else if (isref(path)) {
        // Positions within the picked item: each becomes path , position.
        selassipaths(&reg(REG_LEFT).pocket);
    }
    W t = P(reg(REG_LEFT).pocket)[SR_TARGET];
    uint32_t cls = isref(t) && pkind(P(t)) == PK_SYMBOL ? symclass(P(t)) : 99;
    if (cls != NC_VAR && cls != NC_PROP && cls != NC_NS && cls != NC_SYS) iasserr(ERR_SYNTAX, __LINE__);
}

W iasstarget(W* node, W cur) {
    bool ext = isvref(cur) && vrefkind(P(cur)) == VR_EXTERNAL;
    auto inblock = [](W v) { return pkind(P(v)) == PK_NESTED && extvalue_holds(v); };
    if (!ext && !inblock(cur)) return cur;
    // the name's node moves with the heap while the copy is made
    ProtectedLocal name;
    protpush(&name, A(node));
    pcount(node)++;
    pcount(P(cur))++;
    if (ext) vref_get(&cur, 0, 1);
    if (inblock(cur)) pocketunshare(&cur);
    symset(P(name.pocket), cur, NC_VAR);
    protdrop(&name);
    return cur;
}

namespace {

// A[I]←V of an external variable A (simple positions, V stored as it is, no
// trigger to tell): only the blocks of the positions are written, the
// variable's value is never read whole.  False, the selection reference as
// it was, for the general store.
bool xvstore() {
    W* ref = P(reg(REG_LEFT).pocket);
    W t = ref[SR_TARGET], pos = ref[SR_POSITIONS];
    if (!isref(t) || pkind(P(t)) != PK_SYMBOL || symclass(P(t)) == NC_SYS || !xv_is(symget(P(t))) ||
        (kindword(ref) & SRF_ENCLOSE) || (kindword(P(t)) & SYMK_TREEMARK) || !isref(pos) ||
        pkind(P(pos)) != PK_SIMPLE)
        return false;
    ProtectedLocal xv;
    protpush(&xv, si_ref(symget(P(t))));
    slot(REG_POSITIONS) = pos;
    ref[SR_POSITIONS] = 0;
    bool done = xv_assignpositions(&xv.pocket, &slot(REG_POSITIONS), &reg(REG_RIGHT).pocket);
    if (done) slotrelease(&slot(REG_POSITIONS));
    else P(reg(REG_LEFT).pocket)[SR_POSITIONS] = slot(REG_POSITIONS), slot(REG_POSITIONS) = 0;
    protdrop(&xv);
    if (done) slotrelease(&reg(REG_LEFT).pocket);
    return done;
}

}  // namespace

void iassign() {
    bool later = isolate_setlater;   // the run loop's selective assignment through a proxy
    isolate_setlater = false;
    if (isolate_proxies) isolate_fetchregs(REG_RIGHT, REG_RIGHT);   // V the value a proxy stands for
    selassifinish();
    if (xvstore()) return;
    // A name that holds an isolate's proxy: the member's value is stored
    // into, and the member assigned the result.  So is an external
    // variable's, whose file takes the result.
    ProtectedLocal proxy, fetched;
    protpush(&proxy);
    protpush(&fetched);
    if (W t = P(reg(REG_LEFT).pocket)[SR_TARGET];
        isref(t) && pkind(P(t)) == PK_SYMBOL && symclass(P(t)) != NC_SYS &&
        ((isolate_proxies && isolate_isproxy(symget(P(t)))) || xv_is(symget(P(t))))) {
        proxy.pocket = si_ref(symget(P(t)));
        // the member's value that the selection was made from
        W held = later ? isolate_selectedvalue(proxy.pocket) : 0;
        fetched.pocket = si_ref(held ? held : proxy.pocket);
        vref_get(&fetched.pocket, 0, 1);
    }
    W* ref = P(reg(REG_LEFT).pocket);
    bool enclosed = kindword(ref) & SRF_ENCLOSE;
    ProtectedLocal value;
    protpush(&value, reg(REG_RIGHT).pocket);
    pcount(P(value.pocket))++;
    if (enclosed) encloseslot(&reg(REG_RIGHT).pocket);
    ref = P(reg(REG_LEFT).pocket);
    slot(REG_POSITIONS) = ref[SR_POSITIONS];
    ref[SR_POSITIONS] = 0;
    W* node = P(ref[SR_TARGET]);
    bool sys = symclass(node) == NC_SYS;
    // a field of an object takes the stored value as its own
    W* field = sys ? nullptr : oofieldof(node);
    W cur = sys ? quadvarget(int(symsysnum(node))) : proxy.pocket ? fetched.pocket : oostoredvalue(node);
    if (!isref(cur)) symundefined(node, "iass", __LINE__);
    // a field's triggers are told its value before the store
    ProtectedLocal before;
    protpush(&before, field && isref(field[FLD_TRIGGERS]) ? si_ref(cur) : 0);
    if (field) oofieldwritable(field);
    else if (!sys) cur = iasstarget(node, cur);
    // A hashed array stays hashed; the store goes to the array it wraps.
    bool hashed = !sys && !field && ishashed(cur);
    if (hashed) {
        cur = hashedown(&reg(REG_LEFT).pocket, SR_TARGET);
        node = P(P(reg(REG_LEFT).pocket)[SR_TARGET]);
    }
    if (!sys) pcount(P(cur))++;
    slot(REG_TARGET) = cur;
    // The name's own reference and the target register's do not count.
    UW allowed = sys ? 1 : 2;
    if (pkind(P(slot(REG_POSITIONS))) == PK_SIMPLE) {
        iassstore(allowed);
    } else {
        iassnested(allowed);
    }
    // A watched name's trigger learns the positions stored.
    ProtectedLocal watch[2];   // the node, the positions
    protpushn(watch, 2);
    if ((kindword(P(P(reg(REG_LEFT).pocket)[SR_TARGET])) & SYMK_TREEMARK) || before.pocket) {
        watch[0].pocket = si_ref(P(reg(REG_LEFT).pocket)[SR_TARGET]);
        watch[1].pocket = slot(REG_POSITIONS);
        slot(REG_POSITIONS) = 0;
    }
    slotrelease(&slot(REG_POSITIONS));
    // Bind: the updated array becomes the name's value.
    W* r = P(reg(REG_LEFT).pocket);
    node = P(r[SR_TARGET]);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = slot(REG_TARGET);
    slot(REG_TARGET) = 0;
    if (symclass(node) == NC_SYS) {
        quadvarassign(int(symsysnum(node)));
        slotrelease(&reg(REG_RIGHT).pocket);
    } else if (xv_is(proxy.pocket)) {
        vref_set(P(proxy.pocket), 0);
        slotrelease(&reg(REG_RIGHT).pocket);
    } else if (proxy.pocket) {
        // the member's new value, assigned once the assignment is done here
        slotrelease(&fetched.pocket);
        fetched.pocket = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = 0;
        if (!later) isolate_assignthrough(proxy.pocket, &fetched.pocket);
    } else if (W* f = oofieldof(node)) {
        if (before.pocket) {
            ProtectedLocal fld;
            protpush(&fld, si_ref(A(f)));
            trig_queuefield(&fld.pocket, &before.pocket, &reg(REG_RIGHT).pocket, &watch[1].pocket);
            f = P(fld.pocket);
            protdrop(&fld);
        }
        W old = f[FLD_VALUE];
        f[FLD_VALUE] = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = 0;
        if (isref(old)) _relpref(&old);
    } else if (hashed) {
        W h = symget(node);
        _relpref(&P(h)[VR_VALUE]);
        P(h)[VR_VALUE] = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = 0;
        pcount(P(h))++;
        symset(node, h, NC_VAR);
    } else {
        symset(node, reg(REG_RIGHT).pocket, NC_VAR);
        reg(REG_RIGHT).pocket = 0;
        // an editor open on the name shows its new value
        if (uint32_t w = (kindword(node) & SYMK_WINDOW) >> 16; w && sihooks.editreload) sihooks.editreload(int(w), NC_VAR);
    }
    if (watch[0].pocket && symclass(P(watch[0].pocket)) == NC_VAR) trig_queuename(&watch[0].pocket, &watch[1].pocket);
    protdrop(&watch[0]);
    protdrop(&watch[1]);
    protdrop(&before);
    // The assignment's value is V as written.
    reg(REG_RIGHT).pocket = value.pocket;
    value.pocket = 0;
    protdrop(&value);
    slotrelease(&reg(REG_LEFT).pocket);
    if (later && isolate_isproxy(proxy.pocket)) isolate_assignrequest(&proxy, &fetched);
    protdrop(&fetched);
    protdrop(&proxy);
}
