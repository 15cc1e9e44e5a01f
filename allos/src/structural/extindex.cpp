// Bracket indexing of external properties: the combinations of the index
// elements walked in row-major order, one callback each, everything the walk
// needs between calls kept in its frame (the callback may run APL code,
// other indexing among it, and the heap may move under it).
#include "structural/extindex.h"

#include <utility>

#include "exec/parse.h"
#include "exec/vref.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "structural/iass.h"
#include "structural/index.h"
#include "structural/mixed.h"

ExtIndexers extindexers;

namespace {

[[noreturn]] void ixerr(uint32_t en, int line, int32_t msg = 0) { aplerror(en, msg, 0, "index", line); }

W& right() { return reg(REG_RIGHT).pocket; }

W* below(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }

// The walk's frame (the head while the walk runs).
W* walkframe() { return sitop(); }

W* items(W* f) { return static_cast<W*>(pdata(P(f[XI_ITEMS]))); }
int32_t* counters(W* f) { return static_cast<int32_t*>(pdata(P(f[XI_COUNTERS]))); }

bool isitemarray(W item) { return isref(item) && isarray(P(item)); }

// The number of elements an item steps through: one for an elided item or
// one that is no array.
UW itemcount(W item) { return isitemarray(item) ? pocketcount(P(item)) : 1; }

// The bracket's context frame below the walk's frame and the index lists;
// SYNTAX ERROR when there is none.
W* contextframe() {
    W* f = indexbaseframe();
    if (!f || ptag(f) != frametag(FC_CONTEXT, 2)) aplerror(ERR_SYNTAX, 0, 0, "parse", 7729);
    return f;
}

bool assigning(W* ctx) { return reinterpret_cast<const uint8_t*>(ctx + CF_FLAGS)[XF_TARGET]; }

// The value to store, from the context frame (SYNTAX ERROR when it has none).
W* pendingvalue() {
    W v = contextframe()[CF_RIGHT];
    if (!isref(v)) ixerr(ERR_SYNTAX, 1866);
    return P(v);
}

// Slot k of the picked vector takes element i of v (its only element when
// it has one; v itself when it is no array); nothing for an empty v.
void pick(int k, W v, UW i) {
    W& slot = static_cast<W*>(pdata(P(walkframe()[XI_PICKED])))[k];
    si_drop(&slot);
    if (!isref(v)) return;
    if (!isarray(P(v))) {
        slot = si_ref(v);
        return;
    }
    ProtectedLocal e;
    protpush(&e);
    acc_item(&e.pocket, P(v), pocketcount(P(v)) == 1 ? 0 : i);
    static_cast<W*>(pdata(P(walkframe()[XI_PICKED])))[k] = e.pocket;
    e.pocket = 0;
    protdrop(&e);
}

// The picked vector for the current combination.
void fillpicked() {
    W* f = walkframe();
    const int n = int(pocketcount(P(f[XI_ITEMS])));
    for (int k = 0; k < n; k++) {
        f = walkframe();
        pick(k, items(f)[k], UW(counters(f)[k]));
    }
    f = walkframe();
    if (int(pocketcount(P(f[XI_PICKED]))) > n) pick(n, A(pendingvalue()), UW(f[XI_DONE]));
}

// The callback's value for the current combination goes into the result
// (released in an assignment); on to the next combination.
void collect() {
    W* f = walkframe();
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    if (isref(f[XI_RESULT])) {
        if (!isref(v)) ixerr(ERR_VALUE, 2010);
        static_cast<W*>(pdata(P(f[XI_RESULT])))[f[XI_DONE]] = v;
    } else {
        si_drop(&v);
    }
    f[XI_DONE]++;
    counters(f)[f[XI_FAST]]++;
}

// Whether the counters name a combination still to do: they carry as an
// odometer's wheels, the walk ending when the first one overflows.
bool next() {
    W* f = walkframe();
    W* it = items(f);
    int32_t* c = counters(f);
    for (W k = f[XI_FAST]; UW(c[k]) >= itemcount(it[k]); k--) {
        if (k == 0) return false;
        c[k] = 0;
        c[k - 1]++;
    }
    return true;
}

// A property whose client is not there to index it.
void noindexer() { ixerr(ERR_NONCE, 2020); }

ExtElementFn callbackof(W* f) { return reinterpret_cast<ExtElementFn>(f[XI_CALLBACK]); }

void call(int resume) {
    W* f = walkframe();
    callbackof(f)(&f[XI_PICKED], f[XI_CONTEXT], resume, f);
    collect();
}

// Fresh call: the frame made from the index items, the result shape, the
// picked vector and the result array; the number of combinations.
UW begin(ExtElementFn callback, W context, bool elidedok) {
    if (!elidedok && !isref(right())) ixerr(ERR_NONCE, 1918);
    int n = 1;
    for (W* f = sitop(); f && ptag(f) == TAG_INDEXLIST; f = below(f)) n++;
    W* f = extindexframe(n);
    f[XI_CALLBACK] = reinterpret_cast<W>(callback);
    f[XI_CONTEXT] = context;
    items(f)[0] = right();
    right() = 0;
    for (int k = 1; k < n; k++) {
        // the index-list frame right below the walk's goes, its item kept
        W* top = walkframe();
        W il = top[F_LINK];
        top[F_LINK] = P(il)[F_LINK];
        P(il)[F_LINK] = 0;
        items(top)[k] = P(il)[IL_ITEM];
        P(il)[IL_ITEM] = 0;
        si_drop(&il);
        if (!elidedok && !isref(items(top)[k])) ixerr(ERR_NONCE, 1948);
    }
    UW shape[MAXRANK];
    uint32_t rank = 0;
    for (int k = 0; k < n; k++) {
        W item = items(walkframe())[k];
        if (!isitemarray(item)) continue;
        W* a = P(item);
        if (rank + prank(a) > MAXRANK) ixerr(ERR_LIMIT, 1971, MSG_RANKLIMIT);
        for (uint32_t j = 0; j < prank(a); j++) shape[rank++] = pshape(a)[j];
    }
    const bool assign = assigning(contextframe());
    W* picked = getarray(ET_NESTED, 1, UW(n) + assign);
    walkframe()[XI_PICKED] = A(picked);
    UW count = shapecount(rank, shape);
    if (assign) {
        W* v = pendingvalue();
        if (pocketcount(v) != 1) iassconformshape(rank, shape, v);
    } else {
        W* z = getarray(ET_NESTED, rank, count);
        for (uint32_t j = 0; j < rank; j++) pshape(z)[j] = shape[j];
        walkframe()[XI_RESULT] = A(z);
    }
    return count;
}

}  // namespace

W* indexbaseframe() {
    W* f = sitop() ? below(sitop()) : nullptr;
    while (f && ptag(f) == TAG_INDEXLIST) f = below(f);
    return f;
}

W* extindexframe(int n) {
    si_pushframe(MK_EXTINDEX, 9, 4);
    W* v = getarray(ET_NESTED, 1, UW(n));
    sitop()[XI_ITEMS] = A(v);
    W* c = getarray(ET_INT32, 1, UW(n));
    kindword(c) |= KW_KEEPTYPE;
    for (int k = 0; k < n; k++) static_cast<int32_t*>(pdata(c))[k] = 0;
    W* f = sitop();
    f[XI_COUNTERS] = A(c);
    f[XI_FAST] = W(n - 1);
    return f;
}

W extindex(ExtElementFn callback, W context, bool elidedok, int resume) {
    bool more;
    if (resume) {
        call(resume);
        more = next();
    } else {
        more = begin(callback, context, elidedok) != 0;
    }
    while (more) {
        fillpicked();
        call(0);
        more = next();
    }
    W* f = walkframe();
    W ctx = f[XI_CONTEXT];
    if (isref(f[XI_RESULT])) {
        W& z = reg(REG_RESULT).pocket;
        si_drop(&z);
        if (pocketcount(P(f[XI_RESULT]))) {
            z = std::exchange(f[XI_RESULT], 0);
            pocketsimplify(&z);
        } else {
            z = si_ref(rootarea[RW_ZILDE]);
        }
    }
    si_pop();
    return ctx;
}

void (*extindexer(W left))() {
    W v = isref(left) && pkind(P(left)) == PK_SYMBOL ? P(left)[SYM_VALUE] : left;
    if (!isvref(v)) return nullptr;
    switch (vrefkind(P(v))) {
    case VR_OLEPROP: return extindexers.ole ? extindexers.ole : noindexer;
    case VR_NETPROP: return extindexers.net ? extindexers.net : noindexer;
    default: return nullptr;
    }
}
