// Class queries and casting: ⎕CLASS and ⎕INSTANCES.
#include "classes/oo_cast.h"

#include "classes/oo_core.h"
#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"

namespace {

constexpr int CODE_INSTANCES = 205, CODE_CLASS = 206;

W* items(W* v) { return static_cast<W*>(pdata(v)); }

// The reference that stands for ns in an array.
W nsvalue(W* ns) { return si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns)); }

// The namespace in a register, DOMAIN ERROR for anything else.
W* nsarg(int r) {
    W* ns = oons(reg(r).pocket);
    if (!ns) APLERR(ERR_DOMAIN);
    return ns;
}

void setresult(W* v) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(v);
}

// A live instance: it and its ancestors are not being destroyed, and its
// parents lead to the root without a broken link.
bool live(W* ns) {
    for (W* p = ns;;) {
        if (p[NS_FLAGS] & OOF_DTORDONE) return false;
        W r = p[NS_PARENT];
        if (!isref(r)) return true;
        p = nsderef(P(r));
        if (!p || !isnamespace(p)) return false;
    }
}

// The instances of cls in the heap, in address order, into v (room for n);
// their number.  Nothing is allocated, so the heap stays as it is.
UW instances(W* cls, W* v, UW n) {
    UW k = 0;
    for (W* b = heapstart; *b; b += pwords(b)) {
        // cast views are views of instances counted already
        if (*b > 0 || !isnamespace(b) || (b[NS_FLAGS] & (NSF_OBJREP | OOF_CAST))) continue;
        if (!ooisclassof(b, cls) || !live(b)) continue;
        if (v && k < n) items(v)[k] = nsvalue(b);
        k++;
    }
    return k;
}

}  // namespace

bool ooisclassof(W* obj, W* cls) {
    for (W* c = ooinstclass(obj); c;) {
        if (c == cls) return true;
        for (W node = ooinfoitem(c, CI_IFACES); isref(node); node = items(P(node))[0])
            if (oons(items(P(node))[1]) == cls) return true;
        W b = ooclassof(c, OOB_NONE);
        c = isref(b) ? P(b) : nullptr;
    }
    return false;
}

W* ooclassarg() {
    W* ns = nsarg(REG_RIGHT);
    return ooisclass(ns) || (ns[NS_FLAGS] & OOF_INTERFACE) ? ns : ooinstclass(ns);
}

void quadclass() {
    W* cls = ooclassarg();
    if (!cls) APLERR(ERR_NONCE);
    ProtectedLocal keep[2];   // the class walked, the result
    protpushn(keep, 2);
    keep[0].pocket = si_ref(A(cls));
    UW n = 0;
    for (; isref(keep[0].pocket); n++) oostore(&keep[0].pocket, ooclassof(P(keep[0].pocket), OOB_ERROR | OOB_RESOLVE | OOB_USING));
    keep[1].pocket = A(getarray(ET_NESTED, 1, n));
    oostore(&keep[0].pocket, A(ooclassarg()));
    for (UW i = 0; i < n; i++) {
        UW m = 1;
        for (W node = ooinfoitem(P(keep[0].pocket), CI_IFACES); isref(node); node = items(P(node))[0]) m++;
        W* row = getarray(ET_NESTED, 1, m);
        W* c = P(keep[0].pocket);
        items(row)[0] = nsvalue(c);
        UW j = 1;
        for (W node = ooinfoitem(c, CI_IFACES); isref(node); node = items(P(node))[0])
            items(row)[j++] = nsvalue(oons(items(P(node))[1]));
        items(P(keep[1].pocket))[i] = A(row);
        oostore(&keep[0].pocket, ooclassof(P(keep[0].pocket), OOB_QUIET));
    }
    setresult(P(keep[1].pocket));
    keep[1].pocket = 0;
    for (ProtectedLocal& k : keep) protdrop(&k);
}

void quadclass2() {
    W* inst = nsarg(REG_RIGHT);
    W* cls = nsarg(REG_LEFT);
    if (!(inst[NS_FLAGS] & OOF_INSTANCE) || !(cls[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE))) APLERR(ERR_DOMAIN);
    // a view of a view is a view of its real instance
    if (inst[NS_FLAGS] & OOF_CAST) inst = nsderef(P(P(ooinfoitem(inst, CI_CAST))[DR_RIGHT]));
    if (ooinstclass(inst) == cls) return setresult(P(nsvalue(inst)));
    if (!ooisclassof(inst, cls)) APLERR(ERR_DOMAIN);
    ProtectedLocal keep[3];   // the instance, the view, its class information
    protpushn(keep, 3);
    keep[0].pocket = nsvalue(inst);
    W* view = nsnew();
    keep[1].pocket = A(view);
    keep[2].pocket = si_ref(nsderef(P(keep[0].pocket))[NS_CLASS]);
    pocketunshare(&keep[2].pocket);
    W* cast = mkderived(CODE_CAST);
    cast[DR_LEFT] = si_ref(A(oons(reg(REG_LEFT).pocket)));
    cast[DR_RIGHT] = si_ref(keep[0].pocket);
    W c = A(cast);
    oostore(&items(P(keep[2].pocket))[CI_CAST], c);
    _relpref(&c);
    view = P(keep[1].pocket);
    view[NS_FLAGS] |= OOF_INSTANCE | OOF_CAST;
    oostore(&view[NS_CLASS], keep[2].pocket);
    setresult(P(nsvalue(view)));
    for (ProtectedLocal& k : keep) protdrop(&k);
}

W ooinstancesof(ProtectedLocal* cls) {
    UW n = instances(oons(cls->pocket), nullptr, 0);
    if (n == 0) return 0;
    ProtectedLocal keep;
    protpush(&keep, A(getarray(ET_NESTED, 1, n)));
    for (UW i = 0; i < n; i++) items(P(keep.pocket))[i] = 0;
    // the allocation may have collected instances that nothing held: fewer found
    UW k = instances(oons(cls->pocket), P(keep.pocket), n);
    if (k < n) {
        W* v = k ? getarray(ET_NESTED, 1, k) : nullptr;
        for (UW i = 0; i < k; i++) {
            items(v)[i] = items(P(keep.pocket))[i];
            items(P(keep.pocket))[i] = 0;
        }
        W old = keep.pocket;
        keep.pocket = v ? A(v) : 0;
        _relpref(&old);
    }
    W r = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return r;
}

void quadinstances() {
    ProtectedLocal cls;
    protpush(&cls, si_ref(A(nsarg(REG_RIGHT))));
    W v = ooinstancesof(&cls);
    protdrop(&cls);
    setresult(P(v ? v : si_ref(rootarea[RW_ZILDE])));
}

void oocast_init() {
    static const HandlerRow rows[] = {
        {CODE_CLASS, quadclass, quadclass2}, {CODE_INSTANCES, quadinstances, nonce_handler},
    };
    sethandlers(rows);
}
