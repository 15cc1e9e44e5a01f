// The namespace system functions: ⎕NS makes namespaces and copies names
// into them, ⎕CS changes the current namespace for the code that calls it,
// ⎕EXPORT sets and reads the export codes of functions, ⎕DF the display
// form of the current namespace.
#include "state/spacefns.h"

#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/localise.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/deepcopy.h"

namespace {

enum : int { CODE_NS = 138, CODE_CS = 140, CODE_EXPORT = 193, CODE_DF = 208 };

// The shared constant that stands for "no display form".
constexpr int SC_NODF = 8;

// Export codes: kind-word bits 22-23 of a function record, bits 18-19 of a
// dfn's flag word.
constexpr int EXPORTSHIFT_FN = 22, EXPORTSHIFT_DFN = 18;

constexpr uint32_t SUB_NSLINK = 0xAD;
constexpr uint32_t MK_SCRIPTFIX = 146;

bool wanted() { return execflags[XF_NEEDRESULT] == 1; }

void result(W v) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = v;
}

// The word w takes a reference to v, releasing what it held.
void holdword(W* w, W v) {
    W old = *w;
    *w = si_ref(v);
    if (isref(old)) _relpref(&old);
}

// The namespace a value stands for, or null.
W* nsof(W v) {
    if (!isref(v)) return nullptr;
    W* ns = nsderef(P(v));
    return ns && isnamespace(ns) ? ns : nullptr;
}

// The namespace a name holds, or null.
W* heldns(W* node) {
    uint32_t c = symclass(node);
    return c == NC_NS || c == NC_OBJNS ? nsof(symget(node)) : nullptr;
}

// ---- ⎕NS ----------------------------------------------------------------------------------------

// Every listed name must have a value; a namespace standing for an outside
// object cannot be copied yet.
void nsnamecheck(W* node) {
    if (symclass(node) == NC_UNDEF) APLERR(ERR_VALUE);
    if (W* ns = heldns(node); ns && isref(ns[NS_OBJECT])) APLERR(ERR_NONCE);
}

// May a name of class target take a value of class source?
bool classfits(uint32_t target, uint32_t source) {
    switch (target) {
    case NC_UNDEF: return true;
    case NC_VAR: case NC_PROP: case NC_NS: case NC_OBJNS: case 15:
        return source == NC_VAR || source == NC_NS;
    case NC_FN: case NC_OP: case NC_METHOD:
        return source == NC_FN || source == NC_OP || source == NC_METHOD;
    case NC_NET: return source == NC_NET;
    default: return false;
    }
}

// Copy the name source into the current namespace.  A namespace is re-parented
// when members is set, and copied whole otherwise.  Any other value is shared:
// values never change in place.
void nscopyname(W* source, int members) {
    if (symclass(source) == NC_UNDEF) APLERR(ERR_VALUE);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(source)));
    W* target = sym_findlike(sym_insert, source);
    source = P(keep.pocket);
    if (target != source) {
        uint32_t cls = symclass(source);
        if (!classfits(symclass(target), cls)) APLERR(ERR_DOMAIN);
        W v = symget(source);
        W* ns = nsof(v);
        if (ns && !(ns[NS_FLAGS] & (NSF_OBJREP | NSF_VARIABLE)) && !members) {
            ProtectedLocal copy;
            protpush(&copy, si_ref(v));
            detach_ns(&copy.pocket);
            target = sym_findlike(sym_insert, P(keep.pocket));
            symset(target, copy.pocket, cls);
            copy.pocket = 0;
            protdrop(&copy);
            protdrop(&keep);
            return;
        }
        if (ns && !(ns[NS_FLAGS] & (NSF_OBJREP | NSF_VARIABLE))) {
            W up = curns()[NS_SELF];
            W old = ns[NS_PARENT];
            ns[NS_PARENT] = si_ref(up);
            if (isref(old)) _relpref(&old);
        }
        symset(target, si_ref(v), cls == NC_LABEL ? NC_VAR : cls);
    }
    protdrop(&keep);
}

// ⍺ ⎕NS ns: a namespace that ⍺ names already takes the names of a clone of
// ns and its system variables; otherwise the clone is bound under the last
// part of ⍺, the parts before it made as needed.
void nscloneinto() {
    W* right = &reg(REG_RIGHT).pocket;
    nspush();
    bool exists = nswalk(&reg(REG_LEFT).pocket, true, NSW_FIND, __LINE__);
    nspop();
    nspush();
    ProtectedLocal target, node;
    protpush(&target);
    protpush(&node);
    if (exists) {
        nswalk(&reg(REG_LEFT).pocket, true, NSW_FIND, __LINE__);
        target.pocket = si_ref(A(curns()));
    } else {
        node.pocket = si_ref(A(nswalk(&reg(REG_LEFT).pocket, false, NSW_CREATE, __LINE__)));
        uint32_t c = symclass(P(node.pocket));
        if (c != NC_UNDEF && c != NC_NS) APLERR(ERR_DOMAIN);
    }
    detach_ns(right);
    W* clone = nsof(*right);
    if (exists) {
        // every defined name moves over; namespaces among them go under the target
        for (W* n = symnext_in(P(clone[NS_TREE]), nullptr); n;) {
            holdword(&node.pocket, A(n));
            if (symclass(n) != NC_UNDEF) nscopyname(n, 1);
            clone = nsof(*right);
            n = symnext_in(P(clone[NS_TREE]), P(node.pocket));
        }
        holdword(&P(target.pocket)[NS_SYSVARS], clone[NS_SYSVARS]);
    } else {
        nsbindname(clone, P(node.pocket), 1);
        target.pocket = si_ref(A(nsof(*right)));
    }
    nssetcur(P(target.pocket));
    if (wanted()) result(A(nscurname()));
    protdrop(&node);
    protdrop(&target);
    nspop();
    slotrelease(right);
    slotrelease(&reg(REG_LEFT).pocket);
}

void quadns() {
    W* right = &reg(REG_RIGHT).pocket;
    if (W* ns = isref(*right) && isnsvalue(*right) ? nsof(*right) : nullptr) {
        if (ns[NS_FLAGS] & (NSF_VARIABLE | NSF_ROOT | NSF_CLASSSCRIPT)) APLERR(ERR_DOMAIN);
        if (isref(reg(REG_LEFT).pocket)) return nscloneinto();
        detach_ns(right);
        execflags[XF_NEEDRESULT] = 1;   // the reference is the only way to reach it
        result(*right);
        *right = 0;
        return;
    }
    nspush();
    nsnamelist(right, nsnamecheck);
    bool left = isref(reg(REG_LEFT).pocket);
    ProtectedLocal made;
    protpush(&made);
    if (!left) {
        made.pocket = A(nsnew());   // its own reference's count and ours
        nssetcur(P(made.pocket));
        execflags[XF_NEEDRESULT] = 1;   // the reference is the only way to reach it
    } else if (!nswalk(&reg(REG_LEFT).pocket, true, NSW_CREATE, __LINE__)) {
        APLERR(ERR_DOMAIN);
    }
    for (UW i = 0; i < nslistcount(P(*right)); i++) nscopyname(P(P(*right)[3 + i]), 0);
    if (!left) result(si_ref(P(made.pocket)[NS_SELF]));
    else if (wanted()) result(A(nscurname()));
    protdrop(&made);
    nspop();
    slotrelease(&reg(REG_LEFT).pocket);
}

// ---- ⎕CS ----------------------------------------------------------------------------------------

// The defined function that called ⎕CS: the nearest running or suspended
// function frame; DOMAIN ERROR when an execute comes first or none is found.
W* cs_findcaller(W* frame) {
    for (W v = A(frame); isframe(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if (pclass(f) != FC_FUNCTION) continue;
        uint32_t sub = fsubkind(f);
        if (sub == FN_RUNNING || sub == FN_SUSPENDED) return f;
        if (sub == FN_EXECUTE) APLERR(ERR_DOMAIN);
    }
    APLERR(ERR_DOMAIN);
}

bool inlist(W list, W node) {
    if (!isref(list)) return false;
    W* l = P(list);
    for (UW i = 0; i < nslistcount(l); i++)
        if (l[3 + i] == node) return true;
    return false;
}

// Set a frame's saved namespace and instance words to the current ones.
void retargetword(W* f, int w, int entry) { holdword(&f[w], stateentry(entry)); }
void retargetwords(W* f, int nsword, int instword) {
    retargetword(f, nsword, SE_CURNS);
    retargetword(f, instword, SE_CURINST);
}

W* localsbelow(W* f) {
    W l = f[F_LINK];
    return isref(l) && pclass(P(l)) == FC_LOCALS ? P(l) : nullptr;
}

// The localisation frames directly below the function frame fn, newest
// first (at most max); their number.
constexpr int MAXLOCALFRAMES = 64;
int localframes(W* fn, W** out) {
    int n = 0;
    for (W* l = localsbelow(fn); l && n < MAXLOCALFRAMES; l = localsbelow(l)) out[n++] = l;
    return n;
}

// A name localised twice keeps only the entry restored last, which holds its
// outer value; the others go (nothing here allocates).
void dropduplicates(W* fn) {
    W* frames[MAXLOCALFRAMES];
    int n = localframes(fn, frames);
    // Entries in the order a return restores them: newest frame first, last entry first.
    for (int i = 0; i < n; i++) {
        for (W k = frames[i][LF_COUNT]; k-- > 0;) {
            W* e = lentry(frames[i], k);
            if (!isref(e[LE_NODE])) continue;
            bool later = false;
            for (int j = i; j < n && !later; j++)
                for (W q = (j == i ? k : frames[j][LF_COUNT]); q-- > 0 && !later;)
                    later = lentry(frames[j], q)[LE_NODE] == e[LE_NODE];
            if (!later) continue;
            si_drop(&e[LE_SAVED]);
            si_drop(&e[LE_NODE]);
            e[LE_STATE] = 0;
        }
    }
}

// Move a namespace-scoped system variable localised by entry k of the frame
// in keep from namespace from to namespace to: to gets the local value, from
// its outer value back, and the entry keeps to's outer value.
void movesysvar(ProtectedLocal* keep, W k, ProtectedLocal* from, ProtectedLocal* to) {
    int sv = int(symsysnum(P(lentry(P(keep->pocket), k)[LE_NODE])));
    if (sv == QV_DMX || !nssysvarslot(sv, 0)) return;
    // Both vectors made private first (which allocates); then no allocation.
    nssetcur(P(from->pocket));
    nssysvarslot(sv, 1);
    nssetcur(P(to->pocket));
    nssysvarslot(sv, 1);
    nssetcur(P(from->pocket));
    W* src = nssysvarslot(sv, 0);
    nssetcur(P(to->pocket));
    W* dst = nssysvarslot(sv, 0);
    W* e = lentry(P(keep->pocket), k);
    W local = *src;
    *src = e[LE_SAVED];
    e[LE_SAVED] = *dst;
    *dst = local;
    if (sv == QV_FR && setfr_hook) setfr_hook(curfr());
}

// The calling function's local names move to the new (current) namespace:
// each new node takes the local value, each old node gets its outer value
// back, and the frames hold the new nodes' outer values, so that a return
// restores both namespaces.  Names on the list stay where they are.
void cs_retargetfn(ProtectedLocal* fn, W list, ProtectedLocal* from) {
    dropduplicates(P(fn->pocket));
    ProtectedLocal keep[2];   // the frame being moved, the new namespace
    protpushn(keep, 2);
    keep[1].pocket = si_ref(stateentry(SE_CURNS));
    for (int i = 0;; i++) {
        W* l = localsbelow(P(fn->pocket));
        for (int j = 0; l && j < i; j++) l = localsbelow(l);
        if (!l || i >= MAXLOCALFRAMES) break;
        keep[0].pocket = si_ref(A(l));
        for (W k = 0; k < P(keep[0].pocket)[LF_COUNT]; k++) {
            W* e = lentry(P(keep[0].pocket), k);
            if (!isref(e[LE_NODE]) || inlist(list, e[LE_NODE])) continue;
            if (symclass(P(e[LE_NODE])) == NC_SYS) {
                movesysvar(&keep[0], k, from, &keep[1]);
                continue;
            }
            W* n = sym_findlike(sym_insert, P(e[LE_NODE]));
            e = lentry(P(keep[0].pocket), k);
            if (A(n) == e[LE_NODE]) continue;
            W old = e[LE_NODE];
            si_swapentry(P(keep[0].pocket), e);   // the old node gets its outer value back
            e[LE_NODE] = si_ref(A(n));
            si_swapentry(P(keep[0].pocket), e);   // the new node takes the local value
            _relpref(&old);
        }
        retargetwords(P(keep[0].pocket), LF_NS, LF_INST);
        slotrelease(&keep[0].pocket);
    }
    retargetwords(P(fn->pocket), FF_NS, FF_INST);
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}

// The listed names (nodes the caller saw) are reached from the new namespace
// for the rest of the call: each same-named node there that is another node
// is localised in a frame below the function's and becomes a link to the
// caller's node.
void cs_linknames(W* list) {
    UW n = nslistcount(P(*list));
    si_pushlocals(W(n));
    ProtectedLocal keep[2];   // a new node, its link record
    protpushn(keep, 2);
    for (UW i = 0; i < n; i++) {
        W* target = P(P(*list)[3 + i]);
        W* node = sym_findlike(sym_insert, target);
        if (A(node) == P(*list)[3 + i]) continue;
        keep[0].pocket = si_ref(A(node));
        W* link = si_newframe(SUB_NSLINK, 2, 2);
        target = P(P(*list)[3 + i]);
        W owner = target[SYM_OWNER];
        W* ns = isref(owner) ? nsof(owner) : nullptr;
        link[3] = ns ? si_ref(A(ns)) : 0;
        link[5] = ns ? si_ref(ns[NS_TREE]) : 0;
        link[6] = si_ref(A(target));
        keep[1].pocket = A(link);
        si_shadowentry(W(i), &keep[0].pocket, &keep[1].pocket, NC_LINK);
        si_nlocal = W(i) + 1;
    }
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    // The frame belongs to the calling function: it goes below the
    // function's own localisation frames, whose header frame stays first.
    W* l = si_unlink();
    W* at = cs_findcaller(sitop());
    while (W* below = localsbelow(at)) at = below;
    l[F_LINK] = at[F_LINK];
    at[F_LINK] = A(l);
}

// Make the change of namespace outlive ⎕CS: the contexts that would restore
// the old namespace take the new one, down to the calling function, whose
// locals move along.
void cs_retarget(W list, ProtectedLocal* from) {
    for (W v = sitop()[F_LINK]; isframe(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if (hastag(f, TAG_SPACECTX)) {
            retargetwords(f, CTX_NS, CTX_INST);
            continue;
        }
        uint32_t cls = pclass(f), sub = fsubkind(f);
        if (cls == FC_BASE || (cls == FC_MARKER && sub == MK_SCRIPTFIX)) return;
        if (cls == FC_MARKER && sub == MK_DFN) APLERR(ERR_NONCE);
        if (cls == FC_FUNCTION && (sub == FN_RUNNING || sub == FN_SUSPENDED)) {
            ProtectedLocal fn;
            protpush(&fn, si_ref(v));
            cs_retargetfn(&fn, list, from);
            protdrop(&fn);
            return;
        }
    }
}

void quadcs() {
    ProtectedLocal keep[3];   // the result, the list of names, the namespace before
    protpushn(keep, 3);
    if (wanted()) keep[0].pocket = A(nscurname());
    keep[2].pocket = si_ref(stateentry(SE_CURNS));
    nspush();   // an error restores the namespace through it
    if (isref(reg(REG_LEFT).pocket)) {
        cs_findcaller(sitop());
        keep[1].pocket = reg(REG_LEFT).pocket;
        reg(REG_LEFT) = RegisterSlot{};
        nsnamelist(&keep[1].pocket, nullptr);
    }
    W r = reg(REG_RIGHT).pocket;
    if (W* ns = isref(r) && !isarray(P(r)) ? nsof(r) : nullptr) {
        if (ns[NS_FLAGS] & (NSF_OBJREP | NSF_VARIABLE)) APLERR(ERR_DOMAIN);
        nssetcur(ns);
    } else if (!nswalk(&reg(REG_RIGHT).pocket, true, NSW_FIND, 0)) {
        APLERR(ERR_VALUE);
    }
    if (stateentry(SE_CURNS) != keep[2].pocket) {
        cs_retarget(keep[1].pocket, &keep[2]);
        if (isref(keep[1].pocket)) cs_linknames(&keep[1].pocket);
        si_pop();   // the context goes without restoring
    } else {
        nspop();
    }
    if (isref(keep[0].pocket)) {
        result(keep[0].pocket);
        keep[0].pocket = 0;
    }
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    protdrop(&keep[2]);
}

// ---- ⎕EXPORT ------------------------------------------------------------------------------------

// Where a name's value keeps its export code: the word and the shift, or null.
W* exportword(W* node, int* shift) {
    if (symclass(node) == NC_UNDEF) return nullptr;
    W v = symget(node);
    if (!isref(v)) return nullptr;
    W* p = P(v);
    // A function value stands for the function it holds.
    if (pkind(p) == PK_DERIVED && !p[DR_OP] && !p[DR_RIGHT] && isref(p[DR_LEFT])) p = P(p[DR_LEFT]);
    if (pkind(p) == PK_FUNCTION) {
        *shift = EXPORTSHIFT_FN;
        return p + 2;   // the kind word's half of word 2
    }
    if (hastag(p, TAG_DFN)) {
        *shift = EXPORTSHIFT_DFN;
        return p + DF_FLAGS;
    }
    return nullptr;
}

void quadexport() {
    W* right = &reg(REG_RIGHT).pocket;
    nsnamelist(right, nullptr);
    UW n = nslistcount(P(*right));
    W lv = reg(REG_LEFT).pocket;
    int shift;
    if (isref(lv)) {
        W* a = P(lv);
        if (!isarray(a)) APLERR(ERR_DOMAIN);
        if (prank(a) > 1) APLERR(ERR_RANK);
        UW m = pocketcount(a);
        if (m != 1 && m != n) APLERR(ERR_LENGTH);
        if (m && (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC))) APLERR(ERR_DOMAIN);
        for (UW i = 0; i < n; i++) {
            W* w = exportword(P(P(*right)[3 + i]), &shift);
            if (!w) continue;
            W code = pock_intat(a, m == 1 ? 0 : i, 0) & 3;
            *w = (*w & ~(W(3) << shift)) | code << shift;
        }
        slotrelease(&reg(REG_LEFT).pocket);
        if (!wanted()) return;
    }
    W* v = getarray(ET_INT8, 1, n);
    int8_t* d = static_cast<int8_t*>(pdata(v));
    for (UW i = 0; i < n; i++) {
        W* w = exportword(P(P(*right)[3 + i]), &shift);
        d[i] = w ? int8_t((*w >> shift) & 3) : 0;
    }
    result(A(v));
}

// ---- ⎕DF ----------------------------------------------------------------------------------------

void quaddf() {
    W nodf = sharedconst(SC_NODF);
    pcount(P(nodf))--;   // borrowed: the constant pool keeps it
    if (wanted()) {
        W df = curns()[NS_DF];
        result(si_ref(isref(df) ? df : nodf));
    }
    W r = reg(REG_RIGHT).pocket;
    W v = 0;
    if (r != nodf) {
        if (!isref(r) || pkind(P(r)) != PK_SIMPLE || !(typeinfo[ptype(P(r))].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
        v = si_ref(r);
    }
    W* ns = curns();
    W old = ns[NS_DF];
    ns[NS_DF] = v;
    if (isref(old)) _relpref(&old);
}

}  // namespace

void spacefns_init() {
    static const HandlerRow rows[] = {
        {CODE_NS, quadns, quadns}, {CODE_CS, quadcs, quadcs}, {CODE_EXPORT, quadexport, quadexport},
        {CODE_DF, quaddf, nonce_handler},
    };
    sethandlers(rows);
}
