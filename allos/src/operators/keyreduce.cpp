// Group-wise reductions of the key operator: ⍺ {f/⍵}⌸ ⍵ and its forms
// reduce the value cells of each group into the group's result cell in one
// pass over ⍵, with no grade, no partition and no call of f per group.
#include <cstring>

#include "exec/deferred.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/bid.h"
#include "numeric/fpround.h"
#include "operators/key.h"
#include "operators/key_template.h"
#include "operators/op.h"
#include "search/hashtab.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }
W& result() { return reg(REG_RESULT).pocket; }
W& work() { return reg(REG_WORK).pocket; }

// Function codes of the reductions that have kernels.
enum : int { F_PLUS = 2, F_MAX = 6, F_MIN = 7, F_OR = 15, F_AND = 16, F_EQ = 21, F_NE = 24 };

// Fold every value cell into its group's cell through the work register:
// a direct table by the key's bytes, filled as the keys come, or the group
// vector.  The number of result items used.
template <class Op, class Z, class Values, class E>
UW foldby(UW n, UW rc, UW kb, Z* z, const Values& v, E* e) {
    const uint8_t* k = static_cast<const uint8_t*>(pdata(P(left())));
    auto direct = [&](const auto& key) {
        return rc == 1 ? keyfolddirect<true, Op>(n, rc, z, v, e, key) : keyfolddirect<false, Op>(n, rc, z, v, e, key);
    };
    if (kb == 1) return direct([&](UW i) { return k[i]; });
    if (kb == 2) return direct([&](UW i) { return keycellvalue(k, i, 2); });
    keyfold<Op>(n, rc, z, v, [&](UW i) { return UW(e[i]) * rc; });
    return pocketcount(P(result()));
}

template <class Op, class Z, class Values>
UW fold(UW n, UW rc, UW kb, Z* z, const Values& v) {
    void* e = pdata(P(work()));
    UW used = ptype(P(work())) == ET_INT64 ? foldby<Op>(n, rc, kb, z, v, static_cast<int64_t*>(e))
                                          : foldby<Op>(n, rc, kb, z, v, static_cast<int32_t*>(e));
    slotrelease(&work());
    return used;
}

// The result register's array cut to its first used items.
void cutresult(UW used, UW rc) {
    W* z = P(result());
    if (used == pocketcount(z)) return;
    pshape(z)[0] = used / rc;
    trimarray(z);
}

// A result of type t shaped like ⍵ with items ÷ rc cells.
W* shapedresult(uint32_t t, UW items, UW rc) {
    W* w = P(right());
    uint32_t rank = prank(w);
    W* z = getarray(t, rank, items);
    w = P(right());
    std::memcpy(pshape(z), pshape(w), rank * sizeof(UW));
    pshape(z)[0] = items / rc;
    result() = A(z);
    return z;
}

// The same with every item init.
template <class Z>
Z* newresult(uint32_t t, UW items, UW rc, Z init) {
    Z* d = static_cast<Z*>(pdata(shapedresult(t, items, rc)));
    for (UW j = 0; j < items; j++) d[j] = init;
    return d;
}

// The numeric kernels: sums in float64, maxima and minima in the value type.
template <class Op, class V, class Z>
void numkernel(UW n, UW rc, UW kb, uint32_t zt, Z init) {
    UW items = keyoffsets(n, rc, kb);
    Z* z = newresult(zt, items, rc, init);
    bool checked = zt == ET_FLOAT;
    if (checked) fpcheck();
    cutresult(fold<Op>(n, rc, kb, z, static_cast<const V*>(pdata(P(right())))), rc);
    if (!checked) return;
    if (fpcheck() & 0xD) aplerror(ERR_DOMAIN, 0, 0, "key_template", 57);
    squeeze_array(P(result()));
}

// The boolean kernels: one byte per result item during the pass, packed
// into bits after it.
template <class Op>
void boolkernel(UW n, UW rc, UW kb, uint8_t init) {
    UW items = keyoffsets(n, rc, kb);
    W* bytes = getarray(ET_INT8, 1, items);
    result() = A(bytes);
    std::memset(pdata(bytes), init, items);
    items = fold<Op>(n, rc, kb, static_cast<uint8_t*>(pdata(P(result()))), BitReader{static_cast<const uint8_t*>(pdata(P(right())))});
    ProtectedLocal keep;
    protpush(&keep, result());
    result() = 0;
    uint8_t* bits = static_cast<uint8_t*>(pdata(shapedresult(ET_BOOL, items, rc)));
    std::memset(bits, 0, (items + 7) / 8);
    const uint8_t* b = static_cast<const uint8_t*>(pdata(P(keep.pocket)));
    for (UW j = 0; j < items; j++) bits[j >> 3] |= uint8_t(b[j] << (7 - (j & 7)));
    protdrop(&keep);
}

// Boolean values summed into int32 counts.
void boolsum(UW n, UW rc, UW kb) {
    UW items = keyoffsets(n, rc, kb);
    int32_t* z = newresult<int32_t>(ET_INT32, items, rc, 0);
    cutresult(fold<KeySum>(n, rc, kb, z, BitReader{static_cast<const uint8_t*>(pdata(P(right())))}), rc);
}

template <class Op, class V>
void intkernel(UW n, UW rc, UW kb, uint32_t t, V init) {
    numkernel<Op, V, V>(n, rc, kb, t, init);
}

// Run the kernel of f on ⍵'s type: false when there is none.
bool runkernel(int f, uint32_t t, UW n, UW rc, UW kb) {
    constexpr double BIG = 1.7976931348623157e308;
    bool bits = t == ET_BOOL;
    if (bits && f != F_PLUS && f != F_MAX && f != F_MIN) {
        if (rc > 1 && rc % 8) return false;
        switch (f) {
        case F_OR: boolkernel<KeyOr>(n, rc, kb, 0); return true;
        case F_AND: boolkernel<KeyAnd>(n, rc, kb, 1); return true;
        case F_EQ: boolkernel<KeyEq>(n, rc, kb, 1); return true;
        case F_NE: boolkernel<KeyNe>(n, rc, kb, 0); return true;
        default: return false;
        }
    }
    switch (f) {
    case F_PLUS:
        switch (t) {
        case ET_BOOL:
            if (n > keycountmax) return false;
            if (rc > 1 && rc % 8) return false;
            boolsum(n, rc, kb);
            return true;
        case ET_INT8: numkernel<KeySum, int8_t, double>(n, rc, kb, ET_FLOAT, 0.0); return true;
        case ET_INT16: numkernel<KeySum, int16_t, double>(n, rc, kb, ET_FLOAT, 0.0); return true;
        case ET_INT32: numkernel<KeySum, int32_t, double>(n, rc, kb, ET_FLOAT, 0.0); return true;
        case ET_FLOAT: numkernel<KeySum, double, double>(n, rc, kb, ET_FLOAT, 0.0); return true;
        default: return false;
        }
    case F_MAX:
    case F_MIN: {
        bool mx = f == F_MAX;
        switch (t) {
        case ET_INT8:
            mx ? intkernel<KeyMax, int8_t>(n, rc, kb, t, INT8_MIN) : intkernel<KeyMin, int8_t>(n, rc, kb, t, INT8_MAX);
            return true;
        case ET_INT16:
            mx ? intkernel<KeyMax, int16_t>(n, rc, kb, t, INT16_MIN) : intkernel<KeyMin, int16_t>(n, rc, kb, t, INT16_MAX);
            return true;
        case ET_INT32:
            mx ? intkernel<KeyMax, int32_t>(n, rc, kb, t, INT32_MIN) : intkernel<KeyMin, int32_t>(n, rc, kb, t, INT32_MAX);
            return true;
        case ET_FLOAT:
            mx ? numkernel<KeyMax, double, double>(n, rc, kb, t, -BIG) : numkernel<KeyMin, double, double>(n, rc, kb, t, BIG);
            return true;
        default: return false;
        }
    }
    default: return false;
    }
}

// The keys compare tolerantly.
bool tolerantkeys(W* keys) {
    uint32_t t = ptype(keys);
    if (t == ET_FLOAT || t == ET_CMPX) return curct() != 0.0;
    if (t == ET_DECF_BID || t == ET_DECF_DPD) return !bid128_isZero(curdct());
    return false;
}

}  // namespace

UW keyoffsets(UW n, UW rc, UW kb) {
    slotrelease(&work());
    if (kb != 1 && kb != 2) {
        W m = keygroups();
        work() = result();
        result() = 0;
        return UW(m) * rc;
    }
    UW E = kb == 1 ? 256 : 65536;
    bool wide = (E - 1) * rc > keycountmax;
    W* t = getarray(wide ? ET_INT64 : ET_INT32, 1, E);
    kindword(t) |= KW_KEEPTYPE;
    work() = A(t);
    std::memset(pdata(t), 0xFF, E * (wide ? 8 : 4));
    return (n < E ? n : E) * rc;
}

int keyreduce(int form, int f) {
    W* a = P(left());
    W* w = P(right());
    KeyCell c = keycell(a);
    UW rc = shapecount(prank(w) - 1, pshape(w) + 1);
    if (c.n == 0 || c.items == 0 || rc == 0) return 0;
    if (pkind(a) == PK_SIMPLE && ptype(a) == ET_BOOL && prank(a) == 1)
        opmodel(CODE_KEY, static_cast<const uint8_t*>(pdata(a))[0] >> 7
                           ? "{ ∧/⍺:(1,⍴t)⍴t←1 ⍺⍺ ⍵ ⋄ (1 ⍺⍺   ⍺ ⌿⍵),[⎕io-0.5]0 ⍺⍺(~⍺)⌿⍵}"
                           : "{~∨/⍺:(1,⍴t)⍴t←0 ⍺⍺ ⍵ ⋄ (0 ⍺⍺ (~⍺)⌿⍵),[⎕io-0.5]1 ⍺⍺  ⍺ ⌿⍵}");
    if (pkind(w) != PK_SIMPLE || !runkernel(f, ptype(w), c.n, rc, pkind(a) == PK_NESTED ? 0 : c.bytes)) return 0;
    if (form == KF_PLAIN) return 1;
    slotrelease(&right());
    right() = result();
    result() = 0;
    static const char* const models[8] = {
        "{            (∪⍺),⍤¯1⊢⍵}", "{            (∪⍺),⍤¯1⊢⍵}",
        "{(⍺⌿⍨(⍳≢⍺)=  ⍳⍨⍺),⍤¯1⊢⍵}", "{(⍺⌿⍨(⍳≢⍺)=⍳⍨⍳⍨⍺),⍤¯1⊢⍵}",
        "{            (∪⍺){⍺⍵}⍤¯1⊢⍵}", "{            (∪⍺){⍺⍵}⍤¯1⊢⍵}",
        "{(⍺⌿⍨(⍳≢⍺)=  ⍳⍨⍺){⍺⍵}⍤¯1⊢⍵}", "{(⍺⌿⍨(⍳≢⍺)=⍳⍨⍳⍨⍺){⍺⍵}⍤¯1⊢⍵}",
    };
    a = P(left());
    opmodel(CODE_KEY, models[4 * (form == KF_STRANDED) + 2 * (prank(a) >= 2) + tolerantkeys(a)]);
}
