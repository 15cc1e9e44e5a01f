// Enclose with axis, split and mix.
#include <cmath>
#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/fpround.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/mixed.h"
#include "structural/mixedint.h"
#include "structural/rotate.h"
#include "structural/selassi.h"
#include "structural/takedrop.h"
#include "structural/transpose.h"
#include "sysfns/quadvar.h"

namespace {

W* rightitems() { return static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket))); }

bool nestedarray(W v) { return isref(v) && pkind(P(v)) == PK_NESTED; }

// The type bit an item adds to a mix (the shared 0 and 1 count as boolean).
uint32_t itembit(W x) {
    if (!isref(x) || !isarray(P(x))) return 1u << ET_NESTED;
    bool shared = x == rootarea[RW_ZERO] || x == rootarea[RW_ONE];
    return 1u << (shared ? uint32_t(ET_BOOL) : ptype(P(x)));
}

// The axis register read as one float64 (or more): its cursor, not released.
void axisfloats(AccCursor* c) {
    acc_open(c, &reg(REG_AXIS).pocket, MSG_INVALIDAXIS);
    acc_as(c, &reg(REG_AXIS).pocket, ET_FLOAT, MSG_INVALIDAXIS);
}

// d is a whole number within the fixed tolerance.
bool nearwhole(double d) { return tol_eq(d, roundnear(d), 1e-14); }

}  // namespace

// ---- enclose along trailing axes --------------------------------------------------------------

void enclosetail(uint32_t k) {
    W* p = P(reg(REG_RIGHT).pocket);
    uint32_t r = prank(p), t = ptype(p);
    if (k == 0 && t != ET_NESTED) return takeright();
    if (k == r) {
        takeright();
        return encloseslot(&reg(REG_RESULT).pocket);
    }
    uint32_t n = r - k;
    UW lead[MAXRANK], tail[MAXRANK];
    std::memcpy(lead, pshape(p), n * sizeof(UW));
    std::memcpy(tail, pshape(p) + n, k * sizeof(UW));
    UW cells = shapecount(n, lead), d = shapecount(k, tail);
    if (cells == 0 || d == 0) {
        // Empty: one item made from ⍵'s fill, repeated over the leading shape.
        reshape(k, tail, d);
        ztow();
        takeright();
        encloseslot(&reg(REG_RESULT).pocket);
        ztow();
        reshape(n, lead, cells);
        return;
    }
    W* z = getarray(ET_NESTED, n, cells);
    setshape(z, n, lead);
    setresult(A(z));
    ProtectedLocal cell;
    protpush(&cell);
    uint32_t lb = typeinfo[t].log2bits;
    for (UW i = 0; i < cells; i++) {
        W* q = getarray(t, k, d);
        setshape(q, k, tail);
        cell.pocket = A(q);
        void* src = pdata(P(reg(REG_RIGHT).pocket));
        if (t == ET_BOOL) {
            static_cast<uint8_t*>(pdata(q))[(d - 1) / 8] = 0;
            bitcopy(pdata(q), 0, src, i * d, d);
        } else {
            std::memcpy(pdata(q), static_cast<uint8_t*>(src) + ((i * d) << lb) / 8, databytes(t, d));
        }
        if (t == ET_NESTED) {
            addrefs(static_cast<W*>(pdata(q)), 0, d);
            pocketsimplify(&cell.pocket);
        }
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[i] = cell.pocket;
        cell.pocket = 0;
    }
    protdrop(&cell);
    releaseright();
}

void encloseaxis() {
    W v = reg(REG_RIGHT).pocket;
    W ax = reg(REG_AXIS).pocket;
    if (isref(v) && pkind(P(v)) == PK_SIMPLE && isref(ax) && isarray(P(ax)) && pocketcount(P(ax)) == 0) {
        slotrelease(&reg(REG_AXIS).pocket);
        return takeright();
    }
    bool arr = isref(v) && isarray(P(v));
    if (!arr && !isnsref(v)) mixerr(ERR_DOMAIN, 0, __LINE__);
    uint32_t r = arr ? prank(P(v)) : 0;
    int32_t axes[MAXRANK];
    uint32_t k = uint32_t(axislist(axes, int(r)));
    uint32_t seen = 0;
    for (uint32_t j = 0; j < k; j++) {
        if (seen >> axes[j] & 1) mixerr(ERR_INDEX, MSG_REPEATEDAXIS, __LINE__);
        seen |= 1u << axes[j];
    }
    if (!arr) return takeright();
    bool inorder = true;
    for (uint32_t j = 0; j < k; j++) inorder = inorder && uint32_t(axes[j]) == r - k + j;
    if (!inorder) {
        // The chosen axes go last in the order given; the others keep theirs.
        uint32_t perm[MAXRANK], front = 0;
        for (uint32_t i = 0; i < r; i++)
            if (!(seen >> i & 1)) perm[i] = front++;
        for (uint32_t j = 0; j < k; j++) perm[axes[j]] = r - k + j;
        transposeaxes(perm);
        ztow();
    }
    enclosetail(k);
}

void split() {
    W v = reg(REG_RIGHT).pocket;
    if (isselref(v)) mixerr(ERR_SYNTAX, 0, __LINE__);
    bool arr = isref(v) && isarray(P(v));
    if (!arr && !isnsref(v)) mixerr(ERR_DOMAIN, 0, __LINE__);
    uint32_t r = arr ? prank(P(v)) : 0;
    if (r == 0) {
        slotrelease(&reg(REG_AXIS).pocket);
        takeright();
        return encloseslot(&reg(REG_RESULT).pocket);
    }
    UW a = axisarg(1);
    if (a != r - 1) {
        moveaxes(uint32_t(a), 1);
        ztow();
    }
    enclosetail(1);
}

// ---- mix ------------------------------------------------------------------------------------------

// The transposition that the mix axis asks for, for ⍵ of rank r and items of
// rank m: perm[i] is the result axis of axis i of the untransposed result
// (⍵'s axes, then the items').  false when none is needed.
static bool mixaxis(uint32_t r, uint32_t m, uint32_t* perm) {
    AccCursor c;
    axisfloats(&c);
    if (c.rank > 1) mixerr(ERR_RANK, MSG_INVALIDAXIS, __LINE__);
    int32_t io = sysvarint(SV_QIO, 1), ml = sysvarint(SV_QML, 1);
    if (c.count == 1) {
        acc_step(&c);
        double d = c.value.d - io;
        slotrelease(&reg(REG_AXIS).pocket);
        double pos;
        if (nearwhole(d)) {
            if (ml < 2) mixerr(ERR_INDEX, MSG_INVALIDAXIS, __LINE__);
            pos = roundnear(d);
        } else {
            pos = std::ceil(d);
        }
        if (pos == double(r)) return false;
        if (!(pos >= 0 && pos < double(r))) mixerr(ERR_INDEX, MSG_INVALIDAXIS, __LINE__);
        uint32_t p = uint32_t(pos);
        for (uint32_t i = 0; i < r + m; i++) perm[i] = i < p ? i : i < r ? i + m : p + (i - r);
        return true;
    }
    if (ml < 2 || c.count != m) mixerr(ERR_LENGTH, MSG_INVALIDAXIS, __LINE__);
    uint32_t used = 0;
    for (uint32_t j = 0; j < m; j++) {
        acc_step(&c);
        double d = c.value.d - io;
        if (!nearwhole(d) || !(d > -0.5 && d < r + m - 0.5)) mixerr(ERR_INDEX, MSG_INVALIDAXIS, __LINE__);
        uint32_t a = uint32_t(roundnear(d));
        if (used >> a & 1) mixerr(ERR_INDEX, MSG_INVALIDAXIS, __LINE__);
        used |= 1u << a;
        perm[r + j] = a;
    }
    slotrelease(&reg(REG_AXIS).pocket);
    uint32_t next = 0;
    for (uint32_t i = 0; i < r; i++) {
        while (used >> next & 1) next++;
        perm[i] = next++;
    }
    return true;
}

// ↑[k]⍵ with k between ⎕IO-1 and ⎕IO: equal simple items of 1, 2, 4 or 8
// byte elements laminated before the first axis.  1 when it answered.
static int mixlaminate() {
    W ax = reg(REG_AXIS).pocket;
    if (!isref(ax) || pkind(P(ax)) != PK_SIMPLE || ptype(P(ax)) != ET_FLOAT || prank(P(ax)) != 0) return 0;
    double d = *static_cast<double*>(pdata(P(ax))) - sysvarint(SV_QIO, 1);
    if (!(d > -1 + 1e-14 && d < -1e-14)) return 0;
    W v = reg(REG_RIGHT).pocket;
    if (!nestedarray(v)) return 0;
    W* p = P(v);
    UW n = pocketcount(p);
    if (n < 2) return 0;
    W* first = P(rightitems()[0]);
    if (!isref(rightitems()[0]) || pkind(first) != PK_SIMPLE) return 0;
    uint32_t t = ptype(first), m = prank(first), bytes = typeinfo[t].bytes;
    UW d1 = pocketcount(first);
    if (d1 == 0 || t == ET_BOOL || bytes > 8 || prank(p) + m > MAXRANK) return 0;
    for (UW j = 0; j < n; j++) {
        W x = rightitems()[j];
        if (!isref(x) || pkind(P(x)) != PK_SIMPLE || ptype(P(x)) != t || prank(P(x)) != m) return 0;
        if (std::memcmp(pshape(P(x)), pshape(first), m * sizeof(UW))) return 0;
    }
    uint32_t r = prank(p);
    W* z = getarray(t, m + r, mulchk(d1, n));
    p = P(reg(REG_RIGHT).pocket);
    std::memcpy(pshape(z), pshape(P(rightitems()[0])), m * sizeof(UW));
    std::memcpy(pshape(z) + m, pshape(p), r * sizeof(UW));
    uint8_t* out = static_cast<uint8_t*>(pdata(z));
    for (UW j = 0; j < n; j++) {
        const uint8_t* in = static_cast<const uint8_t*>(pdata(P(rightitems()[j])));
        for (UW i = 0; i < d1; i++) std::memcpy(out + (i * n + j) * bytes, in + i * bytes, bytes);
    }
    slotrelease(&reg(REG_AXIS).pocket);
    setresult(A(z));
    releaseright();
    return 1;
}

int mixuniform() {
    W v = reg(REG_RIGHT).pocket;
    if (reg(REG_AXIS).pocket || !nestedarray(v) || pocketcount(P(v)) == 0) return 0;
    UW n = pocketcount(P(v));
    W* first = P(rightitems()[0]);
    if (!isref(rightitems()[0]) || pkind(first) != PK_SIMPLE || prank(first) == 0) return 0;
    uint32_t m = prank(first), bits = 0;
    UW longest = 0;
    constexpr uint32_t uniformtypes = 1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 |
                                      1u << ET_FLOAT | 1u << ET_CHAR8 | 1u << ET_WCHAR8 | 1u << ET_WCHAR16 |
                                      1u << ET_WCHAR32;
    for (UW j = 0; j < n; j++) {
        W x = rightitems()[j];
        if (!isref(x) || pkind(P(x)) != PK_SIMPLE || prank(P(x)) != m) return 0;
        if (std::memcmp(pshape(P(x)) + 1, pshape(first) + 1, (m - 1) * sizeof(UW))) return 0;
        if (!(uniformtypes >> ptype(P(x)) & 1)) return 0;
        bits |= 1u << ptype(P(x));
        if (pshape(P(x))[0] > longest) longest = pshape(P(x))[0];
    }
    uint32_t t = mixtype(bits);
    UW rest = shapecount(m - 1, pshape(first) + 1);
    UW block = mulchk(longest, rest);
    if (block == 0 || t == ET_NESTED) return 0;
    uint32_t r = prank(P(v));
    if (r + m > MAXRANK) mixerr(ERR_LIMIT, MSG_RANKLIMIT, __LINE__);
    AccCursor dst;
    dst.type = dst.want = int32_t(t);
    dst.rank = int32_t(r + m);
    std::memcpy(dst.shape, pshape(P(v)), r * sizeof(UW));
    dst.shape[r] = longest;
    std::memcpy(dst.shape + r + 1, pshape(first) + 1, (m - 1) * sizeof(UW));
    dst.count = mulchk(n, block);
    acc_alloc(&dst, &reg(REG_RESULT).pocket);
    AccValue pad{};
    if (typeinfo[t].flags & TF_CHAR) {
        if (t == ET_WCHAR16) pad.u16 = ' ';
        else if (t == ET_WCHAR32) pad.u32 = ' ';
        else pad.b[0] = ' ';
    }
    ProtectedLocal item;
    protpush(&item);
    for (UW j = 0; j < n; j++) {
        item.pocket = si_ref(rightitems()[j]);
        AccCursor src;
        acc_openmove(&src, &item.pocket);
        acc_moves[src.type][t](&dst, &src, src.count);
        acc_fills[t][t](&dst, &pad, block - src.count);
        slotrelease(&item.pocket);
    }
    protdrop(&item);
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    releaseright();
    return 1;
}

void mix(int mode) {
    W v = reg(REG_RIGHT).pocket;
    if (isselref(v)) mixerr(ERR_SYNTAX, 0, __LINE__);
    if (mixlaminate() || mixuniform()) return;
    uint32_t perm[2 * MAXRANK];
    if (!nestedarray(v)) {
        bool arr = isref(v) && isarray(P(v));
        if (!arr && !isnsref(v)) mixerr(ERR_DOMAIN, 0, __LINE__);
        if (reg(REG_AXIS).pocket) mixaxis(arr ? prank(P(v)) : 0, 0, perm);
        return takeright();
    }
    resolveitems(1);
    W* p = P(reg(REG_RIGHT).pocket);
    uint32_t r = prank(p);
    UW n = pocketcount(p), scan = n ? n : 1;
    // Longest length per axis, counted from the last axis.
    UW longest[MAXRANK] = {};
    uint32_t lo = MAXRANK, hi = 0, bits = 0;
    for (UW i = 0; i < scan; i++) {
        W x = rightitems()[i];
        bits |= itembit(x);
        uint32_t ri = isref(x) && isarray(P(x)) ? prank(P(x)) : 0;
        for (uint32_t j = 0; j < ri; j++) {
            UW len = pshape(P(x))[ri - 1 - j];
            if (len > longest[j]) longest[j] = len;
        }
        if (ri < lo) lo = ri;
        if (ri > hi) hi = ri;
    }
    for (uint32_t j = lo; j < hi; j++)
        if (longest[j] == 0) longest[j] = 1;
    uint32_t t = mixtype(bits);
    if (r + hi > MAXRANK) mixerr(ERR_LIMIT, MSG_RANKLIMIT, __LINE__);
    bool permute = reg(REG_AXIS).pocket && mixaxis(r, hi, perm);
    UW itemshape[MAXRANK];
    for (uint32_t j = 0; j < hi; j++) itemshape[j] = longest[hi - 1 - j];
    AccCursor dst;
    dst.type = dst.want = int32_t(t);
    dst.rank = int32_t(r + hi);
    std::memcpy(dst.shape, pshape(p), r * sizeof(UW));
    std::memcpy(dst.shape + r, itemshape, hi * sizeof(UW));
    dst.count = shapecount(r + hi, dst.shape);
    // ⍵ is kept aside: the right register carries each item in turn.
    ProtectedLocal rec[2];
    protpushn(rec, 2);
    rec[1].pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = {0, 0, 0};
    acc_alloc(&dst, &rec[0].pocket);
    bool emptynested = dst.count == 0 && t == ET_NESTED;
    UW todo = dst.count ? n : emptynested;
    uint8_t fill = 0;
    for (UW i = 0; i < todo; i++) {
        reg(REG_RIGHT) = {si_ref(static_cast<W*>(pdata(P(rec[1].pocket)))[i]), 0, 0};
        rightarray();
        W* x = P(reg(REG_RIGHT).pocket);
        if (prank(x) != hi || std::memcmp(pshape(x), itemshape, hi * sizeof(UW))) {
            fill |= takedropcore(0, (1u << hi) - 1, itemshape, 0, 2);
            ztow();
        }
        if (emptynested) {
            W* z = static_cast<W*>(pdata(P(rec[0].pocket)));
            acc_item(&reg(REG_RESULT).pocket, P(reg(REG_RIGHT).pocket), 0);
            z = static_cast<W*>(pdata(P(rec[0].pocket)));
            if (isref(*z)) _relpref(z);
            *z = reg(REG_RESULT).pocket;
            reg(REG_RESULT) = {0, 0, 0};
        } else {
            AccCursor src;
            acc_openmove(&src, &reg(REG_RIGHT).pocket);
            acc_moves[src.type][t](&dst, &src, src.count);
        }
        releaseright();
    }
    reg(REG_RIGHT) = {rec[1].pocket, 0, 0};
    setresult(rec[0].pocket);
    rec[0].pocket = rec[1].pocket = 0;
    protdrop(&rec[0]);
    protdrop(&rec[1]);
    firstfill(fill, mode);
    if (emptynested) pocketsimplify(&reg(REG_RESULT).pocket);
    if (permute) {
        ztow();
        transposeaxes(perm);
    }
    releaseright();
}

void mixprim() { mix(2); }
