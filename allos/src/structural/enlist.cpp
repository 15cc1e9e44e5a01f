// Enlist: one walk counts the leaf elements and their types, the result is
// allocated once in its final type, and a second walk copies.
#include "structural/enlist.h"

#include "classes/placeholder.h"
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
    W* z = getarray(ET_NESTED, 1, 0);
    pshape(z)[0] = 0;
    *static_cast<W*>(pdata(z)) = si_ref(v);
    reg(REG_RESULT).pocket = A(z);
}

}  // namespace

void enlist() {
    W w = reg(REG_RIGHT).pocket;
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
    if (sysvarint(SV_QML, 1) == 0) enlisterr(ERR_NONCE, 1);
    enlist();
}

int refenumerable(W*) { return 0; }
