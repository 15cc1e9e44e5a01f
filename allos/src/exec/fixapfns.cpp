// Re-fixing running functions.
//
// A suspended call's header frame lists its local names in the order of its
// function's localisation template, and the call's return reads its result
// names by that order: the call switched to a new definition gets a frame
// laid out as the new template.  Names are seen as the suspended call sees
// them: a name that a newer call localised holds the suspended call's value
// in that newer frame's entry, not in the symbol.
#include "exec/fixapfns.h"

#include <initializer_list>

#include "exec/ctrl.h"
#include "exec/dfns.h"
#include "exec/scan.h"
#include "exec/tokenise.h"
#include "exec/vref.h"
#include "exec/fixfn.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/callfn.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/thrquery.h"
#include "state/util.h"
#include "sysfns/apfns.h"
#include "sysfns/host.h"

namespace {

// What the merge holds across allocations.
enum : int { K_FRAME, K_LOCALS, K_MERGED, K_DROPPED, K_NODE, K_VALUE, K_NS, K_INST, NKEEP };

W* older(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }
W* at(ProtectedLocal* k, int i) { return isref(k[i].pocket) ? P(k[i].pocket) : nullptr; }

// The new definition's template, or null.
W* newtemplate() {
    W* fn = P(reg(REG_RIGHT).pocket);
    return isref(fn[FP_TEMPLATE]) ? P(fn[FP_TEMPLATE]) : nullptr;
}

// The newest suspended call of the definition fn, or null.
W* suspendedcall(W fn) {
    for (W* f = sitop(); f; f = older(f))
        if (pclass(f) == FC_FUNCTION && fsubkind(f) == FN_SUSPENDED && f[FF_FN] == fn) return f;
    return nullptr;
}

W* findentry(W* l, W node) {
    for (W i = 0; l && i < l[LF_COUNT]; i++)
        if (lentry(l, i)[LE_NODE] == node) return lentry(l, i);
    return nullptr;
}

// The entry that holds node's value as the call whose header frame is
// below `above` sees it: that of the oldest localisation frame from the
// head down to `above` that localises node; null when the symbol holds it.
W* visible(W* above, W node) {
    W* found = nullptr;
    for (W* f = sitop(); f; f = older(f)) {
        if (pclass(f) == FC_LOCALS)
            if (W* e = findentry(f, node)) found = e;
        if (f == above) break;
    }
    return found;
}

// The name's value as the call sees it becomes value (moved in), of class cls.
void setvisible(W* above, W node, W value, uint32_t cls) {
    if (W* e = visible(above, node)) {
        si_drop(&e[LE_SAVED]);
        e[LE_SAVED] = value;
        e[LE_STATE] = (e[LE_STATE] & ~LS_CLASS) | cls;
    } else {
        symset(P(node), value, cls);
    }
}

uint32_t visibleclass(W* above, W node) {
    W* e = visible(above, node);
    return e ? uint32_t(e[LE_STATE] & LS_CLASS) : symclass(P(node));
}

void setvisibleclass(W* above, W node, uint32_t cls) {
    if (W* e = visible(above, node)) e[LE_STATE] = (e[LE_STATE] & ~LS_CLASS) | cls;
    else symsetclass(P(node), cls);
}

// Localise template entry i's name (in K_NODE) in the merged frame now, as
// a call does: undefined, a label's line number, a system variable's own value.
void localisenow(ProtectedLocal* k, W i, W kind, W label) {
    uint32_t cls = NC_UNDEF;
    if (kind == BK_LABEL) {
        k[K_VALUE].pocket = si_ref(label);
        cls = NC_LABEL;
    } else if (symclass(P(k[K_NODE].pocket)) == NC_SYS) {
        k[K_VALUE].pocket = quadvar_ref(int(symsysnum(P(k[K_NODE].pocket))));
        cls = NC_SYS;
    }
    W* f = at(k, K_FRAME);
    if (W* e = visible(f, k[K_NODE].pocket)) {
        // A newer call localised it: that entry keeps the call's value.
        W* m = lentry(at(k, K_MERGED), i);
        m[LE_NODE] = k[K_NODE].pocket;
        k[K_NODE].pocket = 0;
        m[LE_SAVED] = e[LE_SAVED];
        m[LE_STATE] = e[LE_STATE];
        e[LE_SAVED] = k[K_VALUE].pocket;
        k[K_VALUE].pocket = 0;
        e[LE_STATE] = (e[LE_STATE] & ~LS_CLASS) | cls;
        return;
    }
    // The symbol holds it: shadow it with the merged frame standing at the head.
    W* m = at(k, K_MERGED);
    pcount(m)++;
    si_link(m);
    si_shadowentry(i, &k[K_NODE].pocket, &k[K_VALUE].pocket, cls);
    m = si_unlink();
    pcount(m)--;
}

// Names of the old header that the new one drops get their outer values
// back at once; those the symbols hold go through an ordinary pop.
void dropold(ProtectedLocal* k) {
    W* l = at(k, K_LOCALS);
    W n = 0;
    for (W j = 0; l && j < l[LF_COUNT]; j++) n += isref(lentry(l, j)[LE_NODE]);
    if (n == 0) return;
    k[K_DROPPED].pocket = A(si_newlocals(n));
    W* d = at(k, K_DROPPED);
    l = at(k, K_LOCALS);
    d[LF_NS] = si_ref(l[LF_NS]);
    d[LF_INST] = si_ref(l[LF_INST]);
    W nd = 0;
    for (W j = 0; j < l[LF_COUNT]; j++) {
        W* e = lentry(l, j);
        if (!isref(e[LE_NODE])) continue;
        if (W* v = visible(at(k, K_FRAME), e[LE_NODE])) {
            si_drop(&v[LE_SAVED]);
            v[LE_SAVED] = e[LE_SAVED];
            v[LE_STATE] = (v[LE_STATE] & ~LS_CLASS) | (e[LE_STATE] & LS_CLASS);
            e[LE_SAVED] = 0;
            si_drop(&e[LE_NODE]);
        } else {
            W* de = lentry(d, nd++);
            for (int w = 0; w < LE_WORDS; w++) de[w] = e[w], e[w] = 0;
        }
    }
    pcount(d)++;
    si_link(d);
    si_poplocals();
    si_drop(&k[K_DROPPED].pocket);
}

// The suspended call in K_FRAME, switched to the new definition: its
// header frame (K_LOCALS, or none) becomes a merged frame laid out as the
// new template, linked in its place.
void merge(ProtectedLocal* k) {
    W* t = newtemplate();
    W n = t ? t[LF_COUNT] : 0;
    k[K_MERGED].pocket = A(si_newlocals(n));
    W* m = at(k, K_MERGED);
    W* l = at(k, K_LOCALS);
    W* f = at(k, K_FRAME);
    m[LF_NS] = si_ref(l ? l[LF_NS] : f[FF_NS]);
    m[LF_INST] = si_ref(l ? l[LF_INST] : f[FF_INST]);
    for (W i = 0; i < n; i++) {
        W* te = lentry(newtemplate(), i);
        W kind = te[LE_STATE];
        if (!isref(te[LE_NODE]) || pkind(P(te[LE_NODE])) != PK_SYMBOL) continue;
        k[K_NODE].pocket = si_ref(te[LE_NODE]);
        if (kind != BK_SYSVAR) currentnode(&k[K_NODE].pocket);   // may allocate
        W node = k[K_NODE].pocket;
        W label = lentry(newtemplate(), i)[LE_SAVED];
        if (W* e = findentry(at(k, K_LOCALS), node)) {
            // Both headers localise it: the call keeps what it saved.
            W* me = lentry(at(k, K_MERGED), i);
            for (int w = 0; w < LE_WORDS; w++) me[w] = e[w], e[w] = 0;
            f = at(k, K_FRAME);
            if (kind == BK_LABEL) setvisible(f, node, si_ref(label), NC_LABEL);
            else if (visibleclass(f, node) == NC_LABEL) setvisibleclass(f, node, NC_VAR);   // keeps its value
            si_drop(&k[K_NODE].pocket);
        } else {
            localisenow(k, i, kind, label);
            si_drop(&k[K_NODE].pocket);
            si_drop(&k[K_VALUE].pocket);
        }
    }
    dropold(k);
    // The merged frame takes the header frame's place under the call.
    f = at(k, K_FRAME);
    m = at(k, K_MERGED);
    l = at(k, K_LOCALS);
    if (l) {
        // Trap frames may stand between the call and its header frame.
        W* above = f;
        while (P(above[F_LINK]) != l) above = P(above[F_LINK]);
        m[F_LINK] = l[F_LINK];
        l[F_LINK] = 0;
        pcount(l)--;   // the chain's reference: the keeper still holds one
        above[F_LINK] = A(m);
    } else {
        m[F_LINK] = f[F_LINK];
        f[F_LINK] = A(m);
    }
    k[K_MERGED].pocket = 0;   // its reference moves into the chain
}

struct Swap {
    W from, to;
};

// One pocket of the heap: a name of a function or operator, or a derived
// function, that holds the old definition takes the new one.  Nothing is
// allocated; the old definition is held by the fix, so no release frees it.
W* swapref(W* p, void* data) {
    const Swap* s = static_cast<const Swap*>(data);
    auto swap = [s](W* w) {
        if (*w != s->from) return;
        *w = si_ref(s->to);
        pcount(P(s->from))--;
    };
    if (pkind(p) == PK_SYMBOL && symclass(p) != NC_VAR && symclass(p) != NC_SYS) swap(&p[SYM_VALUE]);
    else if (pkind(p) == PK_DERIVED)
        for (int w : {int(DR_LEFT), int(DR_OP), int(DR_RIGHT)}) swap(&p[w]);
    return p;
}

}  // namespace

// The marker of dfn code before the statement a call runs at line `line`
// (as dfnstmtpos reads it): the first from the entry on whose statement lies
// on that line or after it, or the closing brace.
W dfnlinepos(W* code, W entry, W line) {
    const auto* b = reinterpret_cast<const uint8_t*>(code);
    W bytes = pwords(code) * W(sizeof(W));
    W p = entry;
    // Each step goes forward along the chain; the count bounds a broken one.
    for (W steps = 0; steps < bytes && p > 2 && p < bytes; steps++) {
        int id = b[p];
        if (linetab_find(code, p + 2) >= line || (id >= SID_DFNEND && id <= SID_DFNENDOP2)) return p;
        W next = kwlink(b, p);
        if (next <= p) break;
        p = next;
    }
    return entry;
}

void si_replacefn(W newfn, W oldfn) {
    if (newfn == oldfn || !isref(oldfn) || pcount(P(oldfn)) < 2) return;
    Swap s{oldfn, newfn};
    heapwalkdata(swapref, &s);
}

void si_replacedfn(W newdfn, W olddfn) {
    W oldcode = P(olddfn)[DF_CODE], newcode = P(newdfn)[DF_CODE];
    if (oldcode == newcode || !isref(oldcode) || !isref(newcode)) return;
    // Every thread's frames: the running chain (its ancestors' joined below
    // it), then each other thread's own.
    W threads = thr_count() > 1 ? thr_count() : 1;
    for (W i = 0; i < threads; i++)
        for (W* f = i == 0 ? sitop() : thr_topframe(i); f; f = older(f)) {
            if (!hastag(f, TAG_DFN) || !(f[DF_FLAGS] & DFF_SUSPENDED) || f[DF_CODE] != oldcode) continue;
            W* nd = P(newdfn);
            W line = si_frameline(f);
            W* code = P(newcode);
            W last = W(codelines(code)) - 1;
            W pos = dfnlinepos(code, nd[DF_ENTRY], line < last ? line : last);
            // Words of the definition: references move, nothing is allocated.
            for (int w : {int(DF_CODE), int(DF_SYMVEC)}) {
                W old = f[w];
                f[w] = si_ref(nd[w]);
                if (isref(old)) _relpref(&old);
            }
            f[DF_ENTRY] = nd[DF_ENTRY];
            f[DF_CURPOS] = pos;
            f[DF_FLAGS] = (f[DF_FLAGS] & ~DFF_STOPS) | (nd[DF_FLAGS] & DFF_STOPS);
        }
}

namespace {

// Switch every suspended call of the old definition (result register) on the
// running state indicator to the new one (right-argument register).
void refixchain(void* data) {
    ProtectedLocal* k = static_cast<ProtectedLocal*>(data);
    while (W* f = suspendedcall(reg(REG_RESULT).pocket)) {
        k[K_FRAME].pocket = si_ref(A(f));
        W* l = si_headerframe(f);
        k[K_LOCALS].pocket = l ? si_ref(A(l)) : 0;
        // The call goes on in the new code, its names resolved where it runs.
        W* fn = P(reg(REG_RIGHT).pocket);
        si_drop(&f[FF_FN]);
        f[FF_FN] = si_ref(A(fn));
        si_drop(&f[FF_OWNNAMES]);
        f[FF_OWNNAMES] = si_ref(fn[FP_SYMVEC]);
        if (isref(f[FF_NS])) nssetcurthis(P(f[FF_NS]), reinterpret_cast<W*>(f[FF_INST]));
        merge(k);
        for (int i : {K_FRAME, K_LOCALS}) si_drop(&k[i].pocket);
    }
}

}  // namespace

void refix_frames() {
    W oldfn = reg(REG_RESULT).pocket, newfn = reg(REG_RIGHT).pocket;
    if (!isref(oldfn) || !isref(newfn) || pkind(P(oldfn)) != PK_FUNCTION || pkind(P(newfn)) != PK_FUNCTION ||
        oldfn == newfn)
        return;
    ProtectedLocal k[NKEEP];
    protpushn(k, NKEEP);
    k[K_NS].pocket = si_ref(stateentry(SE_CURNS));
    k[K_INST].pocket = si_ref(stateentry(SE_CURINST));
    // The running chain holds the calls of the running thread and of its
    // ancestors; every other thread's calls are switched on its own frames.
    refixchain(k);
    for (W i = 1; i < thr_count(); i++) thr_onframes(i, refixchain, k);
    nssetcurthis(P(k[K_NS].pocket), reinterpret_cast<W*>(k[K_INST].pocket));
    for (int i = 0; i < NKEEP; i++) protdrop(&k[i]);
}

namespace {

[[noreturn]] void badap(int line) { aplerror(ERR_DOMAIN, 0, 0, "fixapfns", line); }

// A plain function's syntax: no operands, a left argument only beside a
// right one, an optional left only beside a left, a shy result only beside
// a result.
bool plainsyntax(uint32_t s) {
    if (s & (0x1 | 0x2 | ~0x7Fu)) return false;
    if ((s & HF_LEFT) && !(s & HF_RIGHT)) return false;
    if ((s & HF_OPTLEFT) && !(s & HF_LEFT)) return false;
    return !(s & HF_SHY) || (s & HF_RESULT);
}

}  // namespace

void fixapfns(W* names, W* fns) {
    UW n = pocketcount(P(*fns));
    for (UW i = 0; i < n; i++) {
        ProtectedLocal name;
        protpush(&name, si_ref(static_cast<W*>(pdata(P(*names)))[i]));
        if (isref(name.pocket) && pkind(P(name.pocket)) == PK_RESOURCE) vref_get(&name.pocket, 0, 1);
        W* a = isref(name.pocket) ? P(name.pocket) : nullptr;
        if (!a || !isarray(a) || prank(a) > 1 || !(typeinfo[ptype(a)].flags & TF_CHAR)) badap(__LINE__);
        char32_t text[256], struck[256];
        UW len = pocketcount(a);
        if (len == 0 || len > 255) badap(__LINE__);
        arrtostr32(a, text, len);
        text[len] = 0;
        len = overstrike(text, struck, 256);
        if (len == 0 || len > 255 || namelen(struck, ET_WCHAR32, len) != len) badap(__LINE__);
        W* fn = P(static_cast<W*>(pdata(P(*fns)))[i]);
        if (!isextfn(A(fn)) || !plainsyntax(extsyntax(fn))) badap(__LINE__);
        W* node = find_symbol(struck, len, 9, sym_insert, nullptr);
        if (!node) badap(__LINE__);
        fn = P(static_cast<W*>(pdata(P(*fns)))[i]);
        symset(node, si_ref(A(fn)), NC_FN);
        si_drop(&fn[XF_SYMBOL]);
        fn[XF_SYMBOL] = si_ref(A(node));
        protdrop(&name);
    }
}
