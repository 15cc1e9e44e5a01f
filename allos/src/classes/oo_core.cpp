// Classes, interfaces and instances at run time: class information, parts,
// the class view, base classes, fields and the constructor list.
#include "classes/oo_core.h"

#include <cstring>

#include "classes/oo_lookup.h"
#include "exec/defn.h"
#include "exec/fixfn.h"
#include "exec/names.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/triggers.h"

namespace {

constexpr int MSG_INTERNALTEXT = 124, MSG_ACCESS = 131, MSG_BASEUNRESOLVED = 254;

W* items(W* info) { return static_cast<W*>(pdata(info)); }

W* viewspace() {
    W v = stateentry(SE_CURINST);
    return isref(v) ? oons(v) : nullptr;
}

// The current namespace can take a class view: it has a class item, or is a
// class or an interface.  NONCE ERROR otherwise.
bool canview(W* ns) { return ns && (ooinstclass(ns) || (ns[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE))); }

W* viewable() {
    W* ns = curns();
    if (!canview(ns)) APLERR(ERR_NONCE);
    return ns;
}

// The part of the current namespace for view cls (NONCE ERROR when it has none).
W* viewpart(W* cls) {
    viewable();
    W* part = ooinstpart(cls);
    if (!part) APLERR(ERR_NONCE);
    return part;
}

// The part's symbol table and system variables come in force.
void activate(W* part) {
    if (isref(part[IP_TREE])) oostore(&stateentry(SE_CURTREE), part[IP_TREE]);
    if (isref(part[IP_SYSVARS])) nssysvarset(P(part[IP_SYSVARS]));
}

void thischeckhook(W*) { oothischeck(); }

// The characters of a simple character vector as 16-bit text in buf (room
// for cap units); false when it is not one, is too long or holds a character
// above U+FFFF.
bool nametext(W* v, char16_t* buf, UW cap, UW* n) {
    if (pkind(v) != PK_SIMPLE || prank(v) > 1 || !(typeinfo[ptype(v)].flags & TF_CHAR)) return false;
    *n = pocketcount(v);
    if (*n >= cap) return false;
    for (UW i = 0; i < *n; i++) {
        uint32_t c = ptype(v) == ET_WCHAR32   ? static_cast<const uint32_t*>(pdata(v))[i]
                     : ptype(v) == ET_WCHAR16 ? static_cast<const char16_t*>(pdata(v))[i]
                                              : static_cast<const uint8_t*>(pdata(v))[i];
        if (c > 0xFFFF) return false;
        buf[i] = char16_t(c);
    }
    return true;
}

// Resolve the base-class name in the class information of the space held in
// slot against its parent namespace: a class found there replaces the name.
// The caller brackets the change of namespace.
void oobaseresolve(W* slot) {
    W* parent = nsparent(P(*slot));
    char16_t buf[1024];
    UW n;
    if (!parent || !nametext(P(ooinfoitem(P(*slot), CI_BASE)), buf, 1024, &n)) return;
    nssetcur(parent);
    W* node = nslookup16(buf, n);
    W* found = node && isref(symget(node)) ? oons(symget(node)) : nullptr;
    if (!found || !(found[NS_FLAGS] & OOF_CLASS)) return;
    // A class found among its own bases would close a ring that every walk up
    // the bases then follows for ever: the name stays unresolved.
    for (W* c = found; c; ) {
        if (c == P(*slot)) return;
        W b = ooinfoitem(c, CI_BASE);
        c = isref(b) ? oons(b) : nullptr;
    }
    ooinfoset(P(*slot), CI_BASE, A(found));
}

}  // namespace

void oostore(W* w, W v) {
    W old = *w;
    *w = si_ref(v);
    if (isref(old)) _relpref(&old);
}

// ---- tests -------------------------------------------------------------------------------------

W* oons(W v) {
    if (!isref(v)) return nullptr;
    W* p = P(v);
    // the usual case, a namespace record itself, without the general tests
    if (pkind(p) == PK_FRAME && ptag(p) == TAG_NAMESPACE) return p[NS_FLAGS] & NSF_OBJREP ? nullptr : p;
    if (isresource(v, SUB_WRAPPER)) return oons(p[WRAP_REF]);
    if (!isnsref(v)) return nullptr;
    p = nsderef(p);
    return p && isnamespace(p) ? p : nullptr;
}

bool ooisclass(W* ns) { return ns && (ns[NS_FLAGS] & (OOF_CLASS | OOF_EXTCLASS)); }

W* ooinfo(W* ns) {
    if (!ns || !isref(ns[NS_CLASS])) return nullptr;
    W* v = P(ns[NS_CLASS]);
    return pkind(v) == PK_NESTED && prank(v) == 1 ? v : nullptr;
}

W ooinfoitem(W* ns, int i) {
    W* info = ooinfo(ns);
    return info && UW(i) < pocketcount(info) ? items(info)[i] : 0;
}

W* ooinstclass(W* ns) { return oons(ooinfoitem(ns, CI_CLASS)); }

W fnattrs(W fn) {
    if (!isref(fn) || pkind(P(fn)) != PK_FUNCTION) return 0;
    W r = P(fn)[FP_ATTR];
    return isref(r) && pkind(P(r)) == PK_FRAME ? P(r)[AR_WORD] : 0;
}

// ---- records ----------------------------------------------------------------------------------

W* ooinfonew() { return getarray(ET_NESTED, 1, CI_ITEMS); }

void ooinfoensure(W* ns) {
    if (ooinfo(ns)) return;
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(ns)));
    W* info = ooinfonew();
    ns = P(keep.pocket);
    W old = ns[NS_CLASS];
    ns[NS_CLASS] = A(info);
    if (isref(old)) _relpref(&old);
    protdrop(&keep);
}

void ooinfoset(W* ns, int i, W v) { oostore(&items(ooinfo(ns))[i], v); }

void ooinfoupgrade(W* space) {
    W* old = ooinfo(space);
    if (!old || pocketcount(old) >= CI_ITEMS) return;
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(space)));
    W* info = ooinfonew();
    space = P(keep.pocket);
    old = ooinfo(space);
    UW n = pocketcount(old);
    // the items move over: the old vector gives up its references
    std::memcpy(items(info), items(old), n * sizeof(W));
    std::memset(items(old), 0, n * sizeof(W));
    W prev = space[NS_CLASS];
    space[NS_CLASS] = A(info);
    _relpref(&prev);
    protdrop(&keep);
}

// ---- the class view ------------------------------------------------------------------------------

void nsenter(W* space) {
    W* ns = oons(A(space));
    if (!ns) APLERR(ERR_DOMAIN);
    nssetcur(ns);
    if (ns[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE)) ooinstset(ns);
}

void oowithin(W* space, W* arg, void (*fn)(W* arg)) {
    ProtectedLocal keep[2];   // the argument, the space
    protpushn(keep, 2);
    keep[0].pocket = si_ref(A(arg));
    keep[1].pocket = si_ref(A(space));
    nspush();
    nssetcur(P(keep[1].pocket));
    fn(P(keep[0].pocket));
    nspop();
    prot_cutback(&keep[1]);
}

namespace {
W* partin(W* ns, W* cls) {
    for (W p = ooinfoitem(ns, CI_PARTS); isref(p); p = P(p)[IP_NEXT])
        if (oons(P(p)[IP_CLASS]) == cls) return P(p);
    return nullptr;
}
}  // namespace

W* ooinstpart(W* cls) { return partin(curns(), cls); }

void ooinstset(W* cls) {
    W* part = viewpart(cls);
    oostore(&stateentry(SE_CURINST), A(cls));
    // the view's part, found once: the instance is current and holds it
    activate(part);
}

void ooenterview(W* ns, W* cls) {
    if (ns && ns == curns()) return ooinstset(cls);
    if (!ns || !isnamespace(ns)) APLERR(ERR_DOMAIN);
    W* part = canview(ns) ? partin(ns, cls) : nullptr;
    if (!part) APLERR(ERR_NONCE);
    // the part's table and system variables in force at once, not the instance's first
    nssetcurwith(ns, isref(part[IP_TREE]) ? part[IP_TREE] : ns[NS_TREE],
                 isref(part[IP_SYSVARS]) ? part[IP_SYSVARS] : ns[NS_SYSVARS]);
    oostore(&stateentry(SE_CURINST), A(cls));
}

namespace {

// The part of the current space whose class bears the name of class cls:
// the one that replaced it when cls was fixed again.
W* renamedpart(W* cls) {
    W n = cls[NS_NAME];
    if (!isref(n)) return nullptr;
    UW len = symnamelen(P(n));
    for (W p = ooinfoitem(curns(), CI_PARTS); isref(p); p = P(p)[IP_NEXT]) {
        W m = oons(P(p)[IP_CLASS])[NS_NAME];
        if (isref(m) && symnamelen(P(m)) == len && !std::memcmp(symname(P(n)), symname(P(m)), len * 2)) return P(p);
    }
    return nullptr;
}

}  // namespace

// Restoring a space and its view cannot fail: a view that a suspended call
// kept while its class was fixed again moves to the new class, or, with
// none of that name left, the space is seen without one.
void oothischeck() {
    W* view = viewspace();
    if (!view) return;
    W* part = nullptr;
    if (canview(curns()) && !(part = ooinstpart(view)) && (part = renamedpart(view)))
        oostore(&stateentry(SE_CURINST), part[IP_CLASS]);
    if (part) activate(part);
    else oostore(&stateentry(SE_CURINST), 0);
}

void ooviewactivate(W* cls) {
    viewable();
    if (W* part = ooinstpart(cls)) activate(part);
}

void ooviewhome(W fn) {
    W* name = fnnamesym(fn);
    W* home = name && isref(name[SYM_OWNER]) ? oons(name[SYM_OWNER]) : nullptr;
    oostore(&stateentry(SE_CURINST), A(home ? home : curns()));
}

W* oofirstpart(W* part) {
    for (; part; part = isref(part[IP_NEXT]) ? P(part[IP_NEXT]) : nullptr) {
        W* cls = oons(part[IP_CLASS]);
        if (!cls || !(cls[NS_FLAGS] & OOF_INTERFACE)) return part;
    }
    return nullptr;
}

W* ooownsymtab(W* space) {
    for (W p = ooinfoitem(space, CI_PARTS); isref(p); p = P(p)[IP_NEXT])
        if (oons(P(p)[IP_CLASS]) == space) return isref(P(p)[IP_TREE]) ? P(P(p)[IP_TREE]) : nullptr;
    return nullptr;
}

W* sysvarhome() {
    W* ns = curns();
    if (W* view = viewspace()) {
        W self = view[NS_SELF];
        for (W p = ooinfoitem(ns, CI_PARTS); isref(p); p = P(p)[IP_NEXT]) {
            W c = P(p)[IP_CLASS];
            if (c == A(view) || (isref(self) && c == self)) return &P(p)[IP_SYSVARS];
        }
    }
    return &ns[NS_SYSVARS];
}

void nssysslotset(W value) {
    W* ns = curns();
    W* home = sysvarhome();
    oostore(home, value);
    // A class's namespace and its own part keep one vector: shared methods
    // read the first, instances made later take theirs from the second.
    W* own = ns[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE) ? ooinstpart(ns) : nullptr;
    if (!own) return;
    if (home == &own[IP_SYSVARS]) oostore(&ns[NS_SYSVARS], value);
    else if (home == &ns[NS_SYSVARS]) oostore(&own[IP_SYSVARS], value);
}

// ---- base classes --------------------------------------------------------------------------------

bool oosamename(W* a, W* b) {
    UW n = symnamelen(a);
    if (n != symnamelen(b)) return false;
    for (UW i = 0; i < n; i++)
        if (symname(a)[i] != symname(b)[i]) return false;
    return true;
}

void oonamederror(W* space, int32_t msg) {
    W* name = isref(space[NS_NAME]) ? P(space[NS_NAME]) : nullptr;
    char16_t text[256] = {};
    if (name && pkind(name) == PK_SYMBOL) {
        UW n = symnamelen(name);
        if (n > 255) n = 255;
        std::memcpy(text, symname(name), n * sizeof(char16_t));
    }
    aplerror(ERR_DOMAIN, msg, 0, __FILE_NAME__, __LINE__, text);
}

W ooclassof(W* space, int flags) {
    W base = ooinfoitem(space, CI_BASE);
    if (!isref(base)) return 0;
    if (oons(base)) return A(oons(base));
    if (!isarray(P(base)) || pkind(P(base)) != PK_SIMPLE)
        aplerror(ERR_INTERNAL, MSG_INTERNALTEXT, 0, __FILE_NAME__, __LINE__, u"expected reference");
    // No .NET bridge is loaded: resolving through ⎕USING finds no more than the plain resolution.
    if (flags & (OOB_RESOLVE | OOB_USING)) {
        ProtectedLocal keep;
        protpush(&keep, si_ref(A(space)));
        nspush();   // the pop restores the namespace and the view
        oobaseresolve(&keep.pocket);
        nspop();
        space = P(keep.pocket);
        protdrop(&keep);
        base = ooinfoitem(space, CI_BASE);
        if (oons(base)) return A(oons(base));
    }
    if (flags & OOB_NAME) return base;
    if (flags & OOB_NONE) return 0;
    if (flags & OOB_ERROR) oonamederror(space, MSG_BASEUNRESOLVED);
    aplerror(ERR_INTERNAL, MSG_INTERNALTEXT, 0, __FILE_NAME__, __LINE__, u"expected reference");
}

// ---- fields ----------------------------------------------------------------------------------------

W oofieldcheck(W* field) {
    W attrs = field[FLD_ATTR];
    if (!(attrs & FA_INSTANCE)) return attrs;
    W sym = field[FLD_SYMBOL];
    W* owner = isref(sym) && isref(P(sym)[SYM_OWNER]) ? oons(P(sym)[SYM_OWNER]) : nullptr;
    if (!owner) owner = curns();
    if (owner && !(owner[NS_FLAGS] & OOF_INSTANCE))
        aplerror(owner == curns() ? ERR_SYNTAX : ERR_VALUE, MSG_ACCESS, 0, __FILE_NAME__, __LINE__,
                 u"Cannot access instance field from within a class");
    return attrs;
}

W oofieldget(W* slot) {
    W* field = P(*slot);
    oofieldcheck(field);
    W v = field[FLD_VALUE];
    W* ns = isnsref(v) ? oons(v) : nullptr;
    return ns ? A(ns) : v;
}

void oofieldwritable(W* field) {
    W attrs = oofieldcheck(field);
    if (attrs & FA_READONLY) APLERR(ERR_SYNTAX);
}

void oofieldput() {
    oofieldwritable(P(reg(REG_LEFT).pocket));
    // the triggers are told the value being replaced
    W* field = P(reg(REG_LEFT).pocket);
    if (isref(field[FLD_TRIGGERS])) {
        ProtectedLocal old;
        protpush(&old, si_ref(field[FLD_VALUE]));
        trig_queuefield(&reg(REG_LEFT).pocket, &old.pocket, &reg(REG_RIGHT).pocket);
        protdrop(&old);
    }
    oostore(&P(reg(REG_LEFT).pocket)[FLD_VALUE], reg(REG_RIGHT).pocket);
}

W* oofieldof(W* node) {
    W v = symget(node);
    return symclass(node) == NC_PROP && isresource(v, SUB_FIELD) ? P(v) : nullptr;
}

W oostoredvalue(W* node) {
    W* field = oofieldof(node);
    return field ? field[FLD_VALUE] : symget(node);
}

// ---- constructors -----------------------------------------------------------------------------------

W* ooctorlist(W* cls) {
    ProtectedLocal keep, list;
    protpush(&keep, si_ref(A(cls)));
    protpush(&list);
    ooinfoset(cls, CI_CTORS, 0);
    W* tree = ooownsymtab(cls);
    for (W* s = symnext_in(tree, nullptr); s; s = symnext_in(ooownsymtab(P(keep.pocket)), s)) {
        W* node = unlinked(s);
        W fn = symget(node);
        if (symclass(node) != NC_FN || !(fnattrs(fn) & FA_CTOR) || fnnamesym(fn) != node) continue;
        // the walk holds s while the entry is made
        ProtectedLocal at;
        protpush(&at, si_ref(A(s)));
        W* e = getarray(ET_NESTED, 1, 2);
        s = P(at.pocket);
        items(e)[0] = list.pocket;
        items(e)[1] = si_ref(symget(unlinked(s)));
        list.pocket = A(e);
        protdrop(&at);
    }
    cls = P(keep.pocket);
    ooinfoset(cls, CI_CTORS, list.pocket);
    protdrop(&list);
    protdrop(&keep);
    return cls;
}

void ooctorlistcur() {
    ooinfoensure(curns());
    ooctorlist(curns());
}

void oo_init() {
    oothischeck_hook = thischeckhook;
    sysvarhome_hook = sysvarhome;
    sysvarstore_hook = nssysslotset;
    oolookup_init();
}
