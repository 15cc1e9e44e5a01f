// Weak references.  The list record's reference column is visited like any
// class-5 record's references, but the collector leaves its targets
// uncounted and clears the entries whose targets die; the namespace release
// clears them when a namespace goes by its count.
#include "state/weak_references.h"

#include <cstring>

#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"

namespace {

constexpr W FIRSTROOM = 8;

W* list() {
    W v = stateentry(SE_WEAKREFS);
    return isref(v) ? P(v) : nullptr;
}
W& nscol(W* l, W i) { return l[5 + i]; }
W& flagcol(W* l, W i) { return l[5 + l[4] + i]; }
W& valuecol(W* l, W i) { return l[5 + 2 * l[4] + i]; }

// The namespace a value names, or null (⎕NULL and internal placeholders
// are not namespaces).
W* nsof(W v) {
    if (!isref(v) || pkind(P(v)) != PK_FRAME) return nullptr;
    W* p = P(v);
    if (ptag(p) == TAG_NSREF) return isref(p[3]) ? P(p[3]) : nullptr;
    if (ptag(p) == TAG_NAMESPACE && !(p[NS_FLAGS] & (NSF_OBJREP | NSF_VARIABLE))) return p;
    return nullptr;
}

// The index of a free entry, the list grown (doubled) when it is full.
W weakgrow() {
    W* l = list();
    W n = l ? l[4] : 0;
    for (W i = 0; i < n; i++)
        if (!(flagcol(l, i) & WR_INUSE)) return i;
    W m = n ? 2 * n : FIRSTROOM;
    W* q = getspace(5 + 3 * m);
    std::memset(q + 1, 0, (4 + 3 * m) * sizeof(W));
    pcount(q) = 1;
    kindword(q) = TAG_WEAKLIST;
    q[4] = m;
    if ((l = list())) {
        for (W i = 0; i < n; i++) {
            nscol(q, i) = nscol(l, i);
            flagcol(q, i) = flagcol(l, i);
            valuecol(q, i) = valuecol(l, i);
            nscol(l, i) = 0;   // uncounted: the old record must not release them
        }
        W old = A(l);
        _relpref(&old);
    }
    stateentry(SE_WEAKREFS) = A(q);
    return n;
}

// A new entry for the namespace that the value in slot names; the namespace
// is found again after the list grows, since growing may move it.
W enter(W* slot, W flags) {
    W i = weakgrow();
    W* l = list();
    W* ns = nsof(*slot);
    nscol(l, i) = A(ns);
    flagcol(l, i) = flags;
    valuecol(l, i) = 0;
    ns[NS_FLAGS] |= NSF_WEAK;
    return i + 1;
}

W* checked(W* slot) {
    W* ns = nsof(*slot);
    if (!ns) aplerror(ERR_DOMAIN, 0, 0, "weak_references", 71);
    return ns;
}

}  // namespace

W weakref_new(W* slot) {
    checked(slot);
    return enter(slot, WR_INUSE);
}

W weakref_pin(W* slot) {
    if (!*slot) return 0;
    W* ns = checked(slot);
    if (W* l = list())
        for (W i = 0; i < l[4]; i++)
            if (nscol(l, i) == A(ns) && (flagcol(l, i) & WR_PINNED)) return i + 1;
    return enter(slot, WR_INUSE | WR_PINNED);
}

W* weakref_get(W n) {
    W* l = list();
    if (!l || n < 1 || n > l[4]) aplerror(ERR_DOMAIN, 0, 0, "weak_references", 179);
    W v = nscol(l, n - 1);
    return isref(v) ? P(v) : nullptr;
}

W* weakref_drop(W n) {
    W* l = list();
    if (!l || n < 1 || n > l[4]) return nullptr;
    W v = nscol(l, n - 1);
    nscol(l, n - 1) = 0;
    flagcol(l, n - 1) &= ~WR_INUSE;
    return isref(v) ? P(v) : nullptr;
}

void weakref_sweep() {
    W* l = list();
    if (!l) return;
    for (W i = 0; i < l[4]; i++)
        if (flagcol(l, i) & WR_PINNED) {
            W* ns = isref(nscol(l, i)) ? P(nscol(l, i)) : nullptr;
            nscol(l, i) = 0;
            flagcol(l, i) = 0;
            if (!ns) continue;
            bool named = false;
            for (W j = 0; j < l[4]; j++) named |= nscol(l, j) == A(ns);
            if (!named) ns[NS_FLAGS] &= ~NSF_WEAK;
        }
}

void weakref_forget(W* ns) {
    W* l = list();
    if (!l) return;
    for (W i = 0; i < l[4]; i++)
        // The entry stays in use, so that its number keeps answering null
        // and is never handed to another namespace.
        if (nscol(l, i) == A(ns)) nscol(l, i) = 0;
}

bool weakref_inlist(const W* p) {
    W* l = list();
    return l && p >= l && p < l + pwords(l);
}

void weakref_list() {
    constexpr int SC_NULL = 8;   // ⎕NULL, the prototype of an empty list
    W* l = list();
    if (!l) {
        ProtectedLocal null;
        protpush(&null, sharedconst(SC_NULL));
        reg(REG_RESULT).pocket = A(vecofheld(&null, 0));
        return;
    }
    reg(REG_RESULT).pocket = itemvector(UW(l[4]), [](UW i) {
        return itemvector(4, [i](UW k) {
            W* l = list();   // afresh: making an item may move the list
            if (k == 0) return A(mkint(int32_t(i)));
            if (k == 1) return A(mkint(int32_t(flagcol(l, W(i)))));
            if (k == 2) return A(mkint(int32_t(valuecol(l, W(i)))));
            W ns = nscol(l, W(i));
            return si_ref(isref(ns) ? ns : rootarea[RW_ZILDE]);
        });
    });
}

static W* unmark(W* p, void*) {
    if (isnamespace(p)) p[NS_FLAGS] &= ~NSF_WEAK;
    return p;
}

void weakref_release() {
    W* l = list();
    if (l) {
        for (W i = 0; i < l[4]; i++) nscol(l, i) = 0;   // uncounted: not to be released with the list
        _relpref(&stateentry(SE_WEAKREFS));
        stateentry(SE_WEAKREFS) = 0;
    }
    heapwalkdata(unmark, nullptr);
}

void weakref_init() { nsweakdrop_hook = weakref_forget; }
