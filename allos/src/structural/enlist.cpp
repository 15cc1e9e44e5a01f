// Enlist: one walk counts the leaf elements and their types, the result is
// allocated once in its final type, and a second walk copies.
#include "structural/enlist.h"

#include "classes/placeholder.h"
#include "exec/deferred.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/traverse.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "structural/dfs.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "sysfns/quadvar.h"

namespace {

struct LeafTally {
    UW count;
    uint32_t typeset;   // bit t: a leaf of element type t; bit 6 a leaf that is not an array
    uint8_t deferred;
    uint8_t overflow;
};

[[noreturn]] void enlisterr(uint32_t en, int line) { aplerror(en, 0, 0, "enlist", line); }

bool isnestedv(W v) { return isref(v) && pkind(P(v)) == PK_NESTED; }

int enlist_countleaf(W leaf, void* user) {
    auto* t = static_cast<LeafTally*>(user);
    W* p = P(leaf);
    if (isref(leaf) && pkind(p) == PK_RESOURCE && !isplaceholder(leaf)) {
        t->deferred = 1;
        return 1;
    }
    if (isref(leaf) && pkind(p) == PK_SIMPLE) {
        UW n = pocketcount(p);
        if (n == 0) return 0;
        t->count += n;
        if (t->count < n) {
            t->overflow = 1;
            return 1;
        }
        uint32_t type = ptype(p);
        // A lone int8 0 or 1 joins booleans without widening them.
        if (n == 1 && type == ET_INT8 && *static_cast<uint8_t*>(pdata(p)) <= 1) type = ET_BOOL;
        t->typeset |= 1u << type;
        return 0;
    }
    if (++t->count == 0) {
        t->overflow = 1;
        return 1;
    }
    t->typeset |= 1u << ET_NESTED;
    return 0;
}

// Take the tally of the right register's value; LIMIT ERROR on overflow.
void tally(LeafTally* t, int line) {
    *t = {};
    dfs_walk(P(reg(REG_RIGHT).pocket), enlist_countleaf, t, 0);
    if (t->overflow) enlisterr(ERR_LIMIT, line);
}

// The read cursor over the simple leaf being copied.
AccCursor leafcur;

int enlist_copyleaf(W leaf, void*) {
    AccCursor& out = acc_result;
    W* p = P(leaf);
    if (!isref(leaf) || pkind(p) != PK_SIMPLE) {
        if (isref(leaf)) pcount(p)++;
        *reinterpret_cast<W*>(out.cur) = leaf;
        out.cur += sizeof(W);
        return 0;
    }
    UW n = pocketcount(p);
    if (n == 0) return 0;
    leafcur.cur = static_cast<uint8_t*>(pdata(p));
    leafcur.mask = 128;
    leafcur.type = int32_t(ptype(p));
    acc_moves[ptype(p)][out.want](&out, &leafcur, n);
    return 0;
}

// The copy over the generic traversal, for copies that allocate: the leaf
// is in the slot, whose cursor word keeps leafcur relocated with it.
W enlist_copyvisit(W* slot, W, W mask, W) {
    W v = *slot;
    if (isnestedv(v)) {
        W* p = P(v);
        for (uint32_t i = 0; i < prank(p); i++)
            if (pshape(p)[i] == 0) return 0;
        return mask;
    }
    if (isref(v) && pkind(P(v)) == PK_SIMPLE) {
        acc_open(&leafcur, slot, 0);
        leafcur.cur = leafcur.start;
        leafcur.mask = 128;
    }
    enlist_copyleaf(v, nullptr);
    slot[2] = 0;
    return mask;
}

// No leaf elements: the first items down to a simple array or a leaf decide.
void enlistempty() {
    W v = reg(REG_RIGHT).pocket;
    while (isnestedv(v)) v = *static_cast<W*>(pdata(P(v)));
    if (isref(v) && pkind(P(v)) == PK_SIMPLE) {
        bool chars = typeinfo[ptype(P(v))].flags & TF_CHAR;
        reg(REG_RESULT).pocket = si_ref(rootarea[chars ? RW_EMPTYSTR : RW_ZILDE]);
        return;
    }
    ProtectedLocal proto;
    protpush(&proto, si_ref(v));
    reg(REG_RESULT).pocket = A(vecofheld(&proto, 0));
}

// ---- paths of a selection ----------------------------------------------------------
// Under selective assignment ∊ of a selection reference makes the list of
// paths to its leaf elements: component j of a path is the position (from
// 1, in ravel order) of the item taken at depth j, and a path into a simple
// array ends in the element's position.  The path being built is register 5;
// the paths go into the result through acc_result, which grows by doubling.

constexpr int REG_PATH = 5;
// Leading components that come from the selection's recorded position.
UW pathbase;

int64_t* pathdata() { return static_cast<int64_t*>(pdata(P(reg(REG_PATH).pocket))); }
UW pathlength() { return UW(P(reg(REG_PATH).pocket)[3]); }

void enlist_pathgrow(UW n) {
    if (pathlength() < n) growvector(&reg(REG_PATH).pocket, n - pathlength());
}

// Set component i (from 0) of the path, copying it first when a stored
// path shares it.
void pathset(UW i, int64_t v) {
    pocketunshare(&reg(REG_PATH).pocket);
    pathdata()[i] = v;
}

// Append the first n components of the path to the result.
void enlist_putpath(UW n) {
    if (pathlength() != n) {
        pocketunshare(&reg(REG_PATH).pocket);
        truncarray(P(reg(REG_PATH).pocket), n);
    }
    AccCursor& out = acc_result;
    if (UW(out.cur - out.start) / sizeof(W) == out.count) {
        UW grow = out.count;
        growvector(&reg(REG_RESULT).pocket, grow);
        out.count += grow;
    }
    *reinterpret_cast<W*>(out.cur) = si_ref(reg(REG_PATH).pocket);
    out.cur += sizeof(W);
}

W enlist_pathvisit(W* slot, W depth, W mask, W) {
    UW r = pathbase + UW(depth);
    if (depth > 0) pathset(r - 1, pathdata()[r - 1] + 1);
    if (isref(*slot) && pkind(P(*slot)) == PK_RESOURCE) vref_get(slot, 0, 1);
    W v = *slot;
    if (isnestedv(v)) {
        for (uint32_t i = 0; i < prank(P(v)); i++)
            if (pshape(P(v))[i] == 0) return 0;
        enlist_pathgrow(r + 1);
        pathset(r, 0);
        return mask;
    }
    if (isref(v) && pkind(P(v)) == PK_SIMPLE && prank(P(v)) >= 1) {
        enlist_pathgrow(r + 1);
        UW n = pocketcount(P(*slot));
        for (UW i = 1; i <= n; i++) {
            pathset(r, int64_t(i));
            enlist_putpath(r + 1);
        }
        return mask;
    }
    enlist_putpath(r);
    return mask;
}

// A fresh empty path in register 5.
void newpath(UW n) {
    slotrelease(&reg(REG_PATH).pocket);
    W* p = getarray(ET_INT64, 1, n);
    kindword(p) |= KW_KEEPTYPE;
    reg(REG_PATH).pocket = A(p);
}

// Each position (in register 2) gives the paths of the elements it reaches:
// its own components followed by their paths within the item it names.
W enlist_posvisit(W* slot, W, W mask, W extra) {
    W v = *slot;
    if (isnestedv(v)) {
        for (uint32_t i = 0; i < prank(P(v)); i++)
            if (pshape(P(v))[i] == 0) return 0;
        return mask;
    }
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE) return mask;
    AccCursor c;
    acc_openas(&c, slot, ET_INT64);
    UW n = c.count;
    newpath(n);
    for (UW i = 0; i < n; i++) {
        acc_step(&c);
        pathdata()[i] = c.value.i64;
    }
    slot[2] = 0;
    pathbase = n;
    ProtectedLocal sub;
    protpush(&sub, si_ref(P(reinterpret_cast<ProtectedLocal*>(extra)->pocket)[SR_VALUE]));
    bool whole = true;
    for (UW i = 0; i < n; i++) {
        int64_t k = pathdata()[i];
        if (k == 0) {
            enlist_putpath(n);
            whole = false;
            break;
        }
        // Positions come from the selection functions; one outside the value
        // is a fault of theirs, never followed.
        W cur = sub.pocket;
        if (!isref(cur) || !isarray(P(cur)) || k < 0 || UW(k) > pocketcount(P(cur)))
            aplerror(ERR_INTERNAL, 0, 0, "enlist", 600);
        W item = 0;
        acc_item(&item, P(cur), UW(k - 1));
        slotrelease(&sub.pocket);
        sub.pocket = item;
    }
    if (whole) traverse(enlist_pathvisit, nullptr, &sub.pocket, TRAV_NESTED, 0);
    protdrop(&sub);
    slotrelease(&reg(REG_PATH).pocket);
    return mask;
}

// ∊ of a selection reference whose value is not simple or that has
// positions already.
void enlistselection() {
    ProtectedLocal ref;
    pocketunshare(&reg(REG_RIGHT).pocket);
    protpush(&ref, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = {0, 0, 0};
    W* r = P(ref.pocket);
    W positions = r[SR_POSITIONS];
    r[SR_POSITIONS] = 0;
    reg(REG_LEFT) = {positions, 0, 0};
    AccCursor& out = acc_result;
    if (isref(positions)) {
        if (pkind(P(positions)) == PK_SIMPLE) {
            tonested(&reg(REG_LEFT).pocket);
        }
        out.type = out.want = ET_NESTED;
        out.rank = 1;
        out.count = out.shape[0] = 16;
        acc_alloc(&out, &reg(REG_RESULT).pocket);
        traverse(enlist_posvisit, nullptr, &reg(REG_LEFT).pocket, TRAV_NESTED, W(&ref));
        slotrelease(&reg(REG_LEFT).pocket);
    } else {
        out.type = out.want = ET_NESTED;
        out.rank = 1;
        out.count = out.shape[0] = 16;
        acc_alloc(&out, &reg(REG_RESULT).pocket);
        newpath(0);
        ProtectedLocal value;
        protpush(&value, P(ref.pocket)[SR_VALUE]);
        P(ref.pocket)[SR_VALUE] = 0;
        pathbase = 0;
        traverse(enlist_pathvisit, nullptr, &value.pocket, TRAV_NESTED, 0);
        P(ref.pocket)[SR_VALUE] = value.pocket;
        value.pocket = 0;
        protdrop(&value);
        slotrelease(&reg(REG_PATH).pocket);
    }
    UW written = UW(out.cur - out.start) / sizeof(W);
    reg(REG_RESULT).cursor = 0;
    if (written) {
        truncarray(P(reg(REG_RESULT).pocket), written);
    } else {
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = si_ref(rootarea[RW_ZILDE]);
    }
    r = P(ref.pocket);
    r[SR_POSITIONS] = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {ref.pocket, 0, 0};
    ref.pocket = 0;
    protdrop(&ref);
}

}  // namespace

void enlist() {
    W w = reg(REG_RIGHT).pocket;
    if (isselref(w)) {
        W* r = P(w);
        W value = r[SR_VALUE];
        if (isref(r[SR_POSITIONS]) || isnestedv(value)) return enlistselection();
    }
    if (!isnestedv(w)) {
        ravel();
        return;
    }
    LeafTally t;
    tally(&t, 294);
    if (t.deferred) {
        resolvenested(resolveitem, &reg(REG_RIGHT).pocket, 0, 0, 0);
        tally(&t, 301);
        // A deferred item that survives resolution would leave the count
        // short of what the copy writes.
        if (t.deferred) enlisterr(ERR_NONCE, 303);
    }
    if (t.count == 0) {
        enlistempty();
        return;
    }
    uint32_t type = mixtype(t.typeset);
    // Every conversion is tested before the copy walk borrows the value's
    // words: a failing one must not leave them holding links.
    for (uint32_t s = 0; s < NTYPES; s++)
        if (t.typeset >> s & 1 && s != ET_NESTED)
            if (uint32_t en = acc_moveerror(s, type)) enlisterr(en, 320);
    AccCursor& out = acc_result;
    out.type = out.want = int32_t(type);
    out.rank = 1;
    out.count = out.shape[0] = t.count;
    acc_alloc(&out, &reg(REG_RESULT).pocket);
    constexpr uint32_t CMPXDEC = 1u << ET_CMPX | 1u << ET_DECF_BID;
    if ((type == ET_NESTED && t.typeset != 1u << ET_NESTED) || (t.typeset & CMPXDEC) == CMPXDEC) {
        leafcur.value.dec[0] = 0;
        traverse(enlist_copyvisit, nullptr, &reg(REG_RIGHT).pocket, TRAV_NESTED, 0);
    } else {
        dfs_walk(P(reg(REG_RIGHT).pocket), enlist_copyleaf, nullptr, 0);
    }
    reg(REG_RESULT).cursor = 0;
}

void enlistprim() {
    if (sysvarint(SV_QML, 1) == 0) return typeprim();
    enlist();
}

int refenumerable(W*) { return 0; }
