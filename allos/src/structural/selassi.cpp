// Selection references: positions, the protocol of selection primitives, pick paths.
#include "structural/selassi.h"

#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "structural/mixed.h"

W selrefnew(ProtectedLocal* target, ProtectedLocal* value) {
    W* r = getspace(SELREFWORDS);
    pcount(r) = 1;
    kindword(r) = PK_FOURREF;
    r[SR_TARGET] = target->pocket;
    r[SR_VALUE] = value->pocket;
    r[SR_POSITIONS] = r[SR_PATH] = 0;
    target->pocket = value->pocket = 0;
    return A(r);
}

namespace {

// 1 .. n in ravel order as int64 positions, shaped like the array v (a scalar
// for anything else); the new array.
W* iotaof(W v) {
    uint32_t rank = 0;
    UW shape[MAXRANK] = {};
    if (isref(v) && isarray(P(v))) {
        rank = prank(P(v));
        for (uint32_t i = 0; i < rank; i++) shape[i] = pshape(P(v))[i];
    } else if (isref(v) && pkind(P(v)) == PK_RESOURCE && ((kindword(P(v)) >> 4) & 0xFFF) == 12) {
        aplerror(ERR_NONCE, 0, 0, "selassi", __LINE__);
    }
    UW n = shapecount(rank, shape);
    W* z = getarray(ET_INT64, rank, n);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = shape[i];
    int64_t* d = static_cast<int64_t*>(pdata(z));
    for (UW i = 0; i < n; i++) d[i] = int64_t(i + 1);
    kindword(z) |= KW_KEEPTYPE;
    return z;
}

}  // namespace

void selassipositions() {
    W* ref = P(reg(REG_RIGHT).pocket);
    if (ref[SR_POSITIONS]) return;
    W* z = iotaof(ref[SR_VALUE]);
    P(reg(REG_RIGHT).pocket)[SR_POSITIONS] = A(z);
}

void selassiiota() {
    W* z = iotaof(reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = {A(z), 0, 0};
}

int64_t* selassimaps(ProtectedLocal* maps, const SelAxes& a) {
    UW count = 1, total = 0;
    for (uint32_t j = 0; j < a.m; j++) {
        if (__builtin_mul_overflow(count, a.len[j], &count) || count > UW(INT64_MAX) / 8) return nullptr;
        if (a.tabled >> j & 1) total += a.len[j];
    }
    protpush(maps, A(getarray(ET_INT64, 1, total)));
    return static_cast<int64_t*>(pdata(P(maps->pocket)));
}

void selassiwalk(ProtectedLocal* maps, const SelAxes& a) {
    uint32_t m = a.m;
    UW count = shapecount(m, a.len);
    W* z = getarray(ET_INT64, m, count);
    std::memcpy(pshape(z), a.len, m * sizeof(UW));
    kindword(z) |= KW_KEEPTYPE;
    reg(REG_RESULT) = {A(z), 0, 0};
    int64_t* d = static_cast<int64_t*>(pdata(z));
    const int64_t* tab[MAXRANK];
    const int64_t* t = static_cast<const int64_t*>(pdata(P(maps->pocket)));
    for (uint32_t j = 0; j < m; j++)
        if (a.tabled >> j & 1) tab[j] = t, t += a.len[j];
    if (m == 0 && count) *d = 1;
    // An odometer over the outer axes, the last axis a run of its table or
    // its steps.
    UW at[MAXRANK] = {};
    uint32_t last = m - 1;
    UW n = m ? a.len[last] : 0;
    for (UW k = 0; m && k < count; k += n) {
        int64_t base = 1;
        bool fill = false;
        for (uint32_t j = 0; j < last; j++) {
            int64_t o = a.tabled >> j & 1 ? tab[j][at[j]] : a.first[j] + int64_t(at[j]) * a.step[j];
            fill = fill || o < 0;
            base += o;
        }
        if (fill) {
            std::memset(d + k, 0, n * sizeof(int64_t));
        } else if (a.tabled >> last & 1) {
            for (UW i = 0; i < n; i++) d[k + i] = tab[last][i] < 0 ? 0 : base + tab[last][i];
        } else {
            base += a.first[last];
            for (UW i = 0; i < n; i++) d[k + i] = base + int64_t(i) * a.step[last];
        }
        for (uint32_t j = last; j-- > 0;) {
            if (++at[j] < a.len[j]) break;
            at[j] = 0;
        }
    }
    protdrop(maps);
}

void selassishape(SelAxes* a, uint32_t m, const UW* shape) {
    a->m = m;
    a->tabled = 0;
    for (uint32_t j = m; j-- > 0;) {
        a->len[j] = shape[j];
        a->first[j] = 0;
        a->step[j] = j + 1 == m ? 1 : a->step[j + 1] * int64_t(shape[j + 1]);
    }
}

void selassiresh(ProtectedLocal* rec, uint32_t rank, const UW* shape) {
    W* v = P(reg(REG_RIGHT).pocket);
    if (rank == prank(v) && std::memcmp(shape, pshape(v), rank * sizeof(UW)) == 0) return;
    if (pkind(v) == PK_SIMPLE && !P(rec->pocket)[SR_PATH]) {
        // The items of a simple value are scalars whatever their type, and a
        // reshape keeps ravel order: a boolean stand-in of the new shape has
        // the same positions, so the reference stays whole and what selects
        // from it next pays for its own selection, not for the value.  (A
        // picked item kept whole would be replaced whole, in its new shape.)
        UW n = shapecount(rank, shape);
        W* s = getarray(ET_BOOL, rank, n);
        std::memcpy(pshape(s), shape, rank * sizeof(UW));
        std::memset(pdata(s), 0, (n + 7) / 8);
        W* ref = P(rec->pocket);
        W old = ref[SR_VALUE];
        ref[SR_VALUE] = A(s);
        if (isref(old)) _relpref(&old);
        return;
    }
    SelAxes a;
    selassishape(&a, rank, shape);
    ProtectedLocal maps;
    selassimaps(&maps, a);
    selassiwalk(&maps, a);
}

namespace {

// A selection primitive may not take a saved left argument of a context
// frame as its own: SYNTAX ERROR.
void selassicontext() {
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if (pkind(f) != PK_FRAME) continue;
        if ((kindword(f) & 0xFFFF) == 0x5CB5) break;
        if (pclass(f) == 2) {
            if (isref(f[4])) aplerror(ERR_SYNTAX, 0, 0, "selassi", __LINE__);
            break;
        }
    }
}

}  // namespace

int selassibegin(ProtectedLocal* rec, int whole) {
    W r = reg(REG_RIGHT).pocket;
    if (!isselref(r)) return 0;
    W v = P(r)[SR_VALUE];
    whole = whole && !P(r)[SR_POSITIONS] && isref(v) && isarray(P(v)) && prank(P(v)) > 0;
    if (!whole) selassipositions();
    selassicontext();
    pocketunshare(&reg(REG_RIGHT).pocket);
    protpush(rec, reg(REG_RIGHT).pocket);
    W* ref = P(rec->pocket);
    if (whole) {
        reg(REG_RIGHT) = {addref(&ref[SR_VALUE]), 0, 0};
        return 2;
    }
    reg(REG_RIGHT) = {ref[SR_POSITIONS], 0, 0};
    ref[SR_POSITIONS] = 0;
    return 1;
}

void selassiwhole(W* slot) {
    W* ref = P(*slot);
    if (!(kindword(ref) & SRF_WHOLE) || ref[SR_POSITIONS] || ref[SR_PATH]) return;
    W* z = iotaof(ref[SR_VALUE]);
    P(*slot)[SR_POSITIONS] = A(z);
}

void selassiend(ProtectedLocal* rec) {
    W* ref = P(rec->pocket);
    // An empty result register: the reference still stands for its whole
    // value, which a store takes item by item.
    if (!reg(REG_RESULT).pocket) kindword(ref) |= SRF_WHOLE;
    if (isref(ref[SR_POSITIONS])) _relpref(&ref[SR_POSITIONS]);
    ref[SR_POSITIONS] = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {rec->pocket, 0, 0};
    rec->pocket = 0;
    protdrop(rec);
}

void selassipath(W* slot, W n) {
    pocketunshare(slot);
    ProtectedLocal path;
    protpush(&path, P(*slot)[SR_PATH]);
    P(*slot)[SR_PATH] = 0;
    if (path.pocket) {
        pocketunshare(&path.pocket);
        growvector(&path.pocket, 1);
    } else {
        path.pocket = A(getarray(ET_INT64, 1, 1));
    }
    W* p = P(path.pocket);
    kindword(p) |= KW_KEEPTYPE;
    static_cast<int64_t*>(pdata(p))[p[3] - 1] = n;
    P(*slot)[SR_PATH] = path.pocket;
    path.pocket = 0;
    protdrop(&path);
}

void selassipick(W* slot, W n, int flag) {
    if (n == 0 && !flag) aplerror(ERR_INDEX, 0, 0, "selassi", __LINE__);
    selassipath(slot, n);
    W v = P(*slot)[SR_VALUE];
    if (n == 0 || !isref(v) || !isarray(P(v))) return;
    ProtectedLocal item;
    protpush(&item);
    acc_item(&item.pocket, P(v), UW(n - 1));
    W* ref = P(*slot);
    W old = ref[SR_VALUE];
    ref[SR_VALUE] = item.pocket;
    item.pocket = old;
    protdrop(&item);
}

void selassipickvec(W* slot, W* items, int flag) {
    AccCursor c;
    acc_openas(&c, items, ET_INT64);
    for (UW i = 0; i < c.count; i++) {
        acc_step(&c);
        selassipick(slot, c.value.i64, flag);
    }
    items[1] = items[2] = 0;
}

void selassipickitem(W* slot, UW k, int flag) {
    if (!isref(P(*slot)[SR_POSITIONS])) return selassipick(slot, W(k) + 1, flag);
    pocketunshare(slot);
    ProtectedLocal at, item;
    protpush(&at, P(*slot)[SR_POSITIONS]);   // the positions move out of the reference
    P(*slot)[SR_POSITIONS] = 0;
    protpush(&item);
    if (ptype(P(at.pocket)) != ET_NESTED) {
        selassipick(slot, static_cast<const int64_t*>(pdata(P(at.pocket)))[k], flag);
    } else {
        // Paths start at the whole value, which the reference holds.
        acc_item(&item.pocket, P(at.pocket), k);
        if (pkind(P(item.pocket)) == PK_NESTED) {
            P(*slot)[SR_POSITIONS] = item.pocket;
            item.pocket = 0;
        } else {
            selassipickvec(slot, &item.pocket, flag);
        }
    }
    protdrop(&item);
    protdrop(&at);
}

void selassipaths(W* slot) {
    W positions = P(*slot)[SR_POSITIONS];
    if (!isref(positions) || ptype(P(positions)) == ET_NESTED) return;
    pocketunshare(slot);
    ProtectedLocal pos, pth, z;
    protpush(&pos, P(*slot)[SR_POSITIONS]);
    protpush(&pth, P(*slot)[SR_PATH]);
    P(*slot)[SR_POSITIONS] = P(*slot)[SR_PATH] = 0;
    W* q = P(pos.pocket);
    UW n = pocketcount(q), m = isref(pth.pocket) ? pocketcount(P(pth.pocket)) : 0;
    W* r = getarray(ET_NESTED, prank(q), n);
    std::memcpy(pshape(r), pshape(P(pos.pocket)), prank(r) * sizeof(UW));
    protpush(&z, A(r));
    // An empty selection's prototype is a path through a fill, which no
    // store follows.
    for (UW i = 0; i < (n ? n : 1); i++) {
        W* one = getarray(ET_INT64, 1, m + 1);
        int64_t* d = static_cast<int64_t*>(pdata(one));
        if (m) std::memcpy(d, pdata(P(pth.pocket)), m * sizeof(int64_t));
        d[m] = n ? static_cast<const int64_t*>(pdata(P(pos.pocket)))[i] : 0;
        kindword(one) |= KW_KEEPTYPE;
        static_cast<W*>(pdata(P(z.pocket)))[i] = A(one);
    }
    P(*slot)[SR_POSITIONS] = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    protdrop(&pth);
    protdrop(&pos);
}
