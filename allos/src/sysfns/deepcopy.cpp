// Deep and detached copies of values through the generic traversal.
#include "sysfns/deepcopy.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "classes/oo_cast.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "classes/oo_lookup.h"
#include "exec/startup.h"
#include "files/xvar.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memo.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/pool.h"
#include "memory/traverse.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "search/hashedarray.h"
#include "search/same.h"
#include "session/quadfx.h"
#include "state/aplerror.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/apfns.h"
#include "sysfns/quadavu.h"
#include "wsimage/externalise.h"

namespace {

constexpr uint32_t SUB_NSREF = 0x0F, SUB_NAMESPACE = 0x8D;
constexpr uint32_t SUB_FUTURE = 24;
// Namespaces that bound what lies inside a detached copy: placeholders, the
// root, class scripts, variables' namespaces and those with flag 0x800.
constexpr W NSF_BOUNDARY = 0x907;
// A namespace that the copier binds to a name of its own (copy_marknew): a
// mark on the source alone, which its copy does not keep.
constexpr W NSF_COPIEDNAME = 0x200;

// Kinds the walk descends into: reference vectors, functions, four-reference
// records, records, subtyped records, nested arrays, foreign records, derived
// functions and the deferred values it copies; symbol nodes only inside a
// namespace's tree.
constexpr W COPYWALK = 0x7EC;
// The walk's own mark on a namespace whose context it pushed: copy_fixup pops it.
constexpr W NSPUSHED = W(1) << 40;

enum CopyMode : int { CM_SPACE, CM_DETACH };

// The copy under way (one at a time, on the interpreter thread): its mode and,
// for a detached copy, the namespace at its top (held by the driver).
struct CopyState {
    int mode;
    ProtectedLocal* root;
    CopySet* set;   // copies between spaces: the set of values copied together
    bool remake;    // classes are made again (copies into the main space)
    bool bases;     // classes met take their bases along (an instance's class)
};

// A GUI object pocket (reached through its namespace's object word).
bool isobjpocket(W* p) { return pkind(p) == PK_FRAME && ptag(p) == TAG_GUIOBJ; }
CopyState cs;

// The Session object, or an object under it: the objects that go with the
// session when it is set aside.
bool insession(W* p) {
    for (int k = 0; k <= NSMAXDEPTH && isobjpocket(p); k++) {
        if (guirec_of(p)[RB_CLASS] == GC_SESSION) return true;
        if (!isref(p[GO_PARENT])) return false;
        p = P(p[GO_PARENT]);
    }
    return false;
}

// The words of the GUI object in slot that go with it, each walked by step
// and fix and stored back: its namespace's reference, its store, its events
// and class slots.  Its tree links are not followed: a copy's are made from
// the copies of the objects they name once the walk is done.
void objectfields(W* slot, TravFn step, TravFn fix) {
    ProtectedLocal field;
    protpush(&field);
    for (W w = GO_NS; w <= 4 + P(*slot)[GO_NSLOTS]; w++) {
        if (w == GO_PARENT || w == GO_CHILD || !isref(P(*slot)[w])) continue;
        field.pocket = si_ref(P(*slot)[w]);
        traverse(step, fix, &field.pocket, COPYWALK, 0);
        W* q = P(*slot);
        W old = q[w];
        q[w] = field.pocket;
        field.pocket = 0;
        _relpref(&old);
    }
    protdrop(&field);
}

// The list of classes to make again, or null when they are not.
ProtectedLocal* classlist() { return cs.set && cs.remake ? &cs.set->classes : nullptr; }

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "qsys", line); }

void take(W* slot, W v) {
    W old = *slot;
    *slot = si_ref(v);
    if (isref(old)) _relpref(&old);
}

void clearword(W* w) {
    if (isref(*w)) _relpref(w);
    *w = 0;
}

W* items(W* v) { return static_cast<W*>(pdata(v)); }

bool isnsrecord(W* p) { return pkind(p) == PK_FRAME && ptag(p) == TAG_NAMESPACE; }

// ns lies inside the detached copy's top namespace: its parents reach it
// before the root, the session namespace or another boundary.
bool inside(W* ns) {
    if (!cs.root || !isref(cs.root->pocket)) return false;
    W* top = P(cs.root->pocket);
    W* se = sessionns();
    for (int k = 0; ns && k <= NSMAXDEPTH; k++, ns = nsparent(ns)) {
        if (ns == top) return true;
        if (ns == se || (ns[NS_FLAGS] & NSF_BOUNDARY)) return false;
    }
    return false;
}

// 1-byte characters of the older set become 2-byte ones through the snapshot.
void widenchar8(W* slot) {
    W* p = P(*slot);
    UW n = pocketcount(p);
    W* q = getarray(ET_WCHAR16, prank(p), n);
    p = P(*slot);
    for (uint32_t i = 0; i < prank(p); i++) pshape(q)[i] = pshape(p)[i];
    const AvuSnapshot* s = avustack(AVU_TOP);
    const uint8_t* from = static_cast<const uint8_t*>(pdata(p));
    char16_t* to = static_cast<char16_t*>(pdata(q));
    for (UW i = 0; i < n; i++) to[i] = char16_t(s ? s->codes[from[i]] : avu_default[from[i]]);
    W old = *slot;
    *slot = A(q);
    _relpref(&old);
}

void copyarray(W* slot) {
    if (ptype(P(*slot)) == ET_CHAR8) widenchar8(slot);
    else pocketcopy(slot);
}

// A namespace's copy: its back links (parent, name, own reference) are not
// followed; the parent becomes the current namespace, the name goes until the
// walk ends, and a new reference of its own is made.
void copynamespace(W* slot) {
    pocketcopy(slot);
    W* ns = P(*slot);
    wsreserve(NSREFWORDS);
    W* ref = si_newframe(SUB_NSREF, NSREFWORDS - 5, 0);
    wsreserveend();
    ns = P(*slot);
    ref[3] = A(ns);
    pcount(ns)++;
    W oldself = ns[NS_SELF];
    ns[NS_SELF] = A(ref);
    if (isref(oldself)) _relpref(&oldself);
    ns = P(*slot);
    take(&ns[NS_PARENT], curns()[NS_SELF]);
    ns = P(*slot);
    clearword(&ns[NS_NAME]);
    ns = P(*slot);
    clearword(&ns[NS_CHAIN]);
    P(*slot)[NS_FLAGS] &= ~(NSF_ROOT | NSF_QUEUED | NSF_WEAK | NSF_COPIEDNAME);
}

// The copy of ns, made by a walk of its own when the memo has none.
W copiedns(W* ns) {
    if (W* e = memofindorig(A(ns))) return e[ME_CONVERTED];
    ProtectedLocal held;
    protpush(&held, si_ref(A(ns)));
    traverse(copy_pocket, copy_fixup, &held.pocket, COPYWALK, 0);
    W r = held.pocket;
    held.pocket = 0;
    protdrop(&held);
    pcount(P(r))--;   // the memo holds it
    return r;
}

W copyrecord(W* slot, W flags);

// A shared constant's entry of another space: the target's entry for a copy
// of its array, made there when missing.
void poolentry(W* slot) {
    ProtectedLocal keep;
    protpush(&keep, si_ref(P(*slot)[5]));
    traverse(copy_pocket, copy_fixup, &keep.pocket, COPYWALK, 0);
    W* node = poolintern(POOL_INSERT, P(keep.pocket));
    take(slot, A(node));
    protdrop(&keep);
}

// A system name from another space: this space's node of the same number.
// Code finds a system variable's node by its number, which a loaded image's
// checks hold to the node; its name there is text that nothing checks.
W copysysname(W* slot) {
    take(slot, P(rootarea[RW_SYSVARS])[3 + symsysnum(P(*slot))]);
    return 0;
}

// A symbol node: inside a tree being copied the node itself is copied and
// owned by the current namespace; anywhere else it stands for its name, bound
// again in the current namespace.
W copysymbol(W* slot, W flags) {
    W* n = P(*slot);
    if (pwords(n) <= 6) {   // a shared constant's entry
        if (cs.mode == CM_SPACE) poolentry(slot);
        return 0;
    }
    if (flags & TRAV_SYMTREE) {
        pocketcopy(slot);
        n = P(*slot);
        if (kindword(n) & SYMK_OWNED) take(&n[SYM_OWNER], curns()[NS_SELF]);
        n = P(*slot);
        kindword(n) &= ~SYMK_WINDOW;
        if (symclass(n) == NC_LABEL) symsetclass(n, NC_VAR);
        // a name standing for a member of an object left behind has no value
        // here: the name's lookup makes it again for an object it finds
        if (cs.set && cs.set->objects && foreignmembers && foreignmembers->owns(symget(n))) symset(n, 0, NC_UNDEF);
        return flags;
    }
    if (symclass(n) == NC_SYS) return cs.mode == CM_SPACE ? copysysname(slot) : 0;
    if (symname(n)[0] == 0xFFFF && cs.mode == CM_SPACE) {
        // an unnamed entry goes with the copy, owned where it is copied to
        memoconvert(pocketcopy, slot);
        n = P(*slot);
        if (kindword(n) & SYMK_OWNED) take(&n[SYM_OWNER], curns()[NS_SELF]);
        return 0;
    }
    if (symname(n)[0] == 0xFFFF) return 0;
    W* t = sym_findlike(sym_insert, n);
    take(slot, A(t));
    return 0;
}

// ns is bound to its name in its parent's tree.
bool namedinparent(W* ns) {
    W* up = nsparent(ns);
    W name = ns[NS_NAME];
    if (!up || !isref(name) || !isref(up[NS_TREE])) return false;
    W* t = find_symbol_in(P(up[NS_TREE]), symname(P(name)), symnamelen(P(name)), ET_WCHAR16, 1);
    return t && isref(t[SYM_VALUE]) && pkind(P(t[SYM_VALUE])) == PK_FRAME && nsderef(P(t[SYM_VALUE])) == ns;
}

// ns is reached from its space's root or session namespace by its full name.
bool reachable(W* ns) {
    for (int k = 0; ns && k <= NSMAXDEPTH; k++, ns = nsparent(ns)) {
        if (ns[NS_FLAGS] & NSF_ROOT || !nsparent(ns)) return true;
        if (!namedinparent(ns)) return false;
    }
    return false;
}

// The line that reports src, copied without the name it had: its own full
// name, or that of its nearest ancestor reached by name; NUL-terminated in
// line (room for REPORTROOM), its length with the NUL, 0 when none fits.
constexpr UW REPORTROOM = 2048;
UW unnamedline(W* src, bool isclass, char16_t* line) {
    W* named = src;
    while (named && !reachable(named)) named = nsparent(named);
    if (!named) return 0;
    static const char16_t lead[] = u"Copied object created an unnamed copy of a ";
    static const char16_t within[] = u"contained within ";
    const char16_t* kind = isclass ? u"class " : u"namespace ";
    UW n = std::size(lead) - 1, k = isclass ? 6 : 10, w = named == src ? 0 : std::size(within) - 1;
    UW path = nspathput(named, nullptr);
    if (n + k + w + path + 2 > REPORTROOM) return 0;
    std::copy(lead, lead + n, line);
    std::copy(kind, kind + k, line + n);
    std::copy(within, within + w, line + n + k);
    n += k + w + path;
    nspathput(named, line + n);
    line[n++] = u'\n';
    line[n++] = 0;
    return n;
}

// src is to be reported when its copy has no name: it had one and the
// copier does not bind it.
bool toreport(W* src) {
    return copy_unnamedhook && !(src[NS_FLAGS] & (NSF_COPIEDNAME | NSF_OBJCLASS)) && namedinparent(src);
}

// ---- classes --------------------------------------------------------------------------------
// A class is not copied record by record: once the walk is done it is fixed
// again from its source lines, in the copy of the namespace it was met in.
// Until then a stand-in holds its places: its entry in the list of classes
// to make, where the class itself was held, and the entry's name vector (a
// pocket of its own), where a reference to it was.
// A base class that the copy makes too has its entry in CE_BASE, before the
// derived class's.  An instance has an entry too, made after its class's:
// CE_OF holds the class's entry, CE_FIELDS one list of field values per
// instance part.
// A cast view has an entry after its instance's (CE_OF) and after the entry
// of the class it views the instance as (CE_VIEW).
// A class's interfaces that the copy makes too have their entries in
// CE_IFACES, before the class's; the namespaces it includes that the copy
// brings along have entries (their names, their copies in CE_CLASS, not on
// the list) in CE_INCLUDES.
// A class nested in a class is made by its outer class's fix: its entry,
// after the outer class's, holds that entry in CE_IN and is found by name in
// the outer class's copy.
enum : int {
    CE_NAME, CE_LINES, CE_PARENT, CE_CLASS, CE_FIELDS, CE_REPORT, CE_OF, CE_BASE, CE_VIEW, CE_IFACES, CE_INCLUDES,
    CE_IN, CE_ITEMS
};

// The source lines in slot, copied into the current space (the list that
// holds them may be made here already, its lines not).
void copylines(W* slot) {
    if (spaceof(P(*slot)) != curspace()) return void(traverse(copy_pocket, copy_fixup, slot, COPYWALK, 0));
    ProtectedLocal line;
    protpush(&line);
    for (UW i = 0; i < pocketcount(P(*slot)); i++) {
        oostore(&line.pocket, items(P(*slot))[i]);
        traverse(copy_pocket, copy_fixup, &line.pocket, COPYWALK, 0);
        W* v = P(*slot);
        W old = items(v)[i];
        items(v)[i] = si_ref(line.pocket);
        if (isref(old)) _relpref(&old);
    }
    protdrop(&line);
}

// A symbol's name as a 2-byte character vector.
W* nametext(W* node) {
    UW n = node ? symnamelen(node) : 0;
    ProtectedLocal keep;
    protpush(&keep, n ? si_ref(A(node)) : 0);
    W* text = getarray(ET_WCHAR16, 1, n);
    kindword(text) |= KW_KEEPTYPE;   // read as 2-byte characters
    if (n) std::memcpy(pdata(text), symname(P(keep.pocket)), n * sizeof(char16_t));
    prot_cutback(&keep);
    return text;
}

// A field of ns's own: a field record holding a value.
bool isfieldnode(W* t) {
    return symclass(t) == NC_PROP && isresource(symget(t), SUB_FIELD) && isref(P(symget(t))[FLD_VALUE]);
}

// The fields of a symbol table with the values they hold (a shared field's
// value, an instance field's default), copied: name, value, name, value...
// The table is the one held (or, when nstree, the held namespace's); the
// copy's walks may move it and its nodes, so both are held.
W fieldvalues(ProtectedLocal* held, bool nstree) {
    ProtectedLocal k[3];   // the list, one item, the node walked
    protpushn(k, 3);
    auto tree = [&]() -> W* {
        W* t = P(held->pocket);
        if (!nstree) return t;
        return isref(t[NS_TREE]) ? P(t[NS_TREE]) : nullptr;
    };
    UW n = 0;
    for (W* t = symnext_in(tree(), nullptr); t; t = symnext_in(tree(), t)) n += isfieldnode(t);
    W* list = getarray(ET_NESTED, 1, 2 * n);
    for (UW i = 0; i < 2 * n; i++) items(list)[i] = 0;
    k[0].pocket = A(list);
    UW i = 0;
    for (W* t = symnext_in(tree(), nullptr); t && i < 2 * n; t = symnext_in(tree(), t)) {
        if (!isfieldnode(t)) continue;
        take(&k[2].pocket, A(t));
        k[1].pocket = si_ref(P(symget(t))[FLD_VALUE]);
        W* text = nametext(t);
        items(P(k[0].pocket))[i] = A(text);
        traverse(copy_pocket, copy_fixup, &k[1].pocket, COPYWALK, 0);
        items(P(k[0].pocket))[i + 1] = k[1].pocket;
        k[1].pocket = 0;
        i += 2;
        t = P(k[2].pocket);
    }
    W r = k[0].pocket;
    k[0].pocket = 0;
    prot_cutback(&k[2]);
    return r;
}

// Entry e joins the list of classes to make.
void listadd(W* slot) {
    UW was = isref(classlist()->pocket) ? pocketcount(P(classlist()->pocket)) : 0;
    W* list = getarray(ET_NESTED, 1, was + 1);
    for (UW i = 0; i < was; i++) items(list)[i] = si_ref(items(P(classlist()->pocket))[i]);
    items(list)[was] = si_ref(*slot);
    W old = classlist()->pocket;
    classlist()->pocket = A(list);
    if (isref(old)) _relpref(&old);
}

// A new list entry, its name vector the text of node (empty when null).
W* newentry(W* node) {
    ProtectedLocal k[2];   // the entry, the node
    protpushn(k, 2);
    k[1].pocket = node ? si_ref(A(node)) : 0;
    W* e = getarray(ET_NESTED, 1, CE_ITEMS);
    for (int i = 0; i < CE_ITEMS; i++) items(e)[i] = 0;
    k[0].pocket = A(e);
    W* text = nametext(node ? P(k[1].pocket) : nullptr);
    items(P(k[0].pocket))[CE_NAME] = A(text);
    e = P(k[0].pocket);
    k[0].pocket = 0;   // the caller's count
    prot_cutback(&k[1]);
    return e;
}

W classstandin(W* ns);

// The interface (or, with plain, the namespace that is no class) ns (a
// source's) is one the target's current namespace has by its name.
bool targethas(W* ns, bool plain) {
    W name = ns[NS_NAME];
    if (!isref(name) || !isref(curns()[NS_TREE])) return false;
    W* n = P(name);
    W* t = find_symbol_in(P(curns()[NS_TREE]), symname(n), symnamelen(n), ET_WCHAR16, 1);
    W* v = t && symclass(t) == NC_NS ? oons(symget(t)) : nullptr;
    if (!v) return false;
    return plain ? !(v[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE | OOF_INSTANCE)) : (v[NS_FLAGS] & OOF_INTERFACE) != 0;
}

// The namespace that the class's own include node in slot names, a plain
// one the target lacks by its name: its entry, its copy held there.
W includecopy(W* slot) {
    W* ns = oons(items(P(*slot))[1]);
    if (!ns || (ns[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE | OOF_INSTANCE)) || targethas(ns, true)) return 0;
    ProtectedLocal k[2];   // the entry, the namespace
    protpushn(k, 2);
    k[1].pocket = si_ref(A(ns));
    W name = ns[NS_NAME];
    k[0].pocket = A(newentry(isref(name) ? P(name) : nullptr));
    traverse(copy_pocket, copy_fixup, &k[1].pocket, COPYWALK, 0);
    items(P(k[0].pocket))[CE_CLASS] = k[1].pocket;
    k[1].pocket = 0;
    W r = k[0].pocket;
    k[0].pocket = 0;
    prot_cutback(&k[1]);
    return r;
}

// The interfaces that the class implements: the entries of those the
// target lacks, made first.
W ifacestandin(W* slot) {
    W* iface = oons(items(P(*slot))[1]);
    return !iface || targethas(iface, false) ? 0 : si_ref(classstandin(iface));
}

// The entries that each node of the list of 2-item nodes in first gives
// (made by entry, 0 for none) for the class in slot: a nested vector, in
// the list's order, or 0 when there are none.
W nodeentries(W* slot, W (*first)(W*), W (*entry)(W*)) {
    ProtectedLocal k[3];   // the class, the node walked, the entries
    protpushn(k, 3);
    k[0].pocket = si_ref(*slot);
    for (oostore(&k[1].pocket, first(P(k[0].pocket))); isref(k[1].pocket);
         oostore(&k[1].pocket, items(P(k[1].pocket))[0])) {
        W e = entry(&k[1].pocket);
        if (!e) continue;
        UW n = isref(k[2].pocket) ? pocketcount(P(k[2].pocket)) : 0;
        ProtectedLocal one;
        protpush(&one, e);
        W* list = getarray(ET_NESTED, 1, n + 1);
        for (UW i = 0; i < n; i++) items(list)[i] = si_ref(items(P(k[2].pocket))[i]);
        items(list)[n] = one.pocket;
        one.pocket = 0;
        protdrop(&one);
        W old = k[2].pocket;
        k[2].pocket = A(list);
        if (isref(old)) _relpref(&old);
    }
    W r = k[2].pocket;
    k[2].pocket = 0;
    prot_cutback(&k[2]);
    return r;
}

W classifaces(W* cls) { return ooinfoitem(cls, CI_IFACES); }

// The include list of the class's own part.
W classincludes(W* cls) {
    for (W p = ooinfoitem(cls, CI_PARTS); isref(p); p = P(p)[IP_NEXT])
        if (oons(P(p)[IP_CLASS]) == cls) return P(p)[IP_EXTRA];
    return 0;
}

// The class in slot becomes its stand-in, the class's entry put on the list.
// Its base class, when the copy takes it by name too or has met it, or when
// an instance of the class is copied, is made first and becomes the copy's
// base (its name may be bound only later, or never); otherwise the copy
// keeps its base by name, found at its first use.
void nestedstandin(W* slot);
W* outerclass(W* cls);
void standin(W* slot) {
    if (outerclass(P(*slot))) return nestedstandin(slot);
    ProtectedLocal k[5];   // the entry, the lines, the base's entry, the interfaces', the includes'
    protpushn(k, 5);
    W* base = oons(ooinfoitem(P(*slot), CI_BASE));
    if (base && ooisclass(base) && (cs.bases || (base[NS_FLAGS] & NSF_COPIEDNAME) || memofindorig(A(base))))
        k[2].pocket = si_ref(classstandin(base));
    k[3].pocket = nodeentries(slot, classifaces, ifacestandin);
    k[4].pocket = nodeentries(slot, classincludes, includecopy);
    k[1].pocket = scriptsrc(P(*slot), true);
    if (!isref(k[1].pocket)) fail(ERR_NONCE, 0, __LINE__);
    copylines(&k[1].pocket);
    W name = P(*slot)[NS_NAME];
    k[0].pocket = A(newentry(isref(name) ? P(name) : nullptr));
    W* e = P(k[0].pocket);
    items(e)[CE_LINES] = k[1].pocket;
    k[1].pocket = 0;
    items(e)[CE_PARENT] = si_ref(curns()[NS_SELF]);
    items(e)[CE_BASE] = k[2].pocket;
    items(e)[CE_IFACES] = k[3].pocket;
    items(e)[CE_INCLUDES] = k[4].pocket;
    k[2].pocket = k[3].pocket = k[4].pocket = 0;
    listadd(&k[0].pocket);
    take(slot, k[0].pocket);
    prot_cutback(&k[4]);
}

// The line that reports class ns (held) if it arrives without its name,
// into item CE_REPORT of the entry held in e.
void reportline(ProtectedLocal* ns, ProtectedLocal* e) {
    char16_t line[REPORTROOM];
    UW n = toreport(P(ns->pocket)) ? unnamedline(P(ns->pocket), true, line) : 0;
    if (!n) return;
    W* text = getarray(ET_WCHAR16, 1, n);
    kindword(text) |= KW_KEEPTYPE;
    std::copy(line, line + n, static_cast<char16_t*>(pdata(text)));
    items(P(e->pocket))[CE_REPORT] = A(text);
}

// The classes nested in the class held in cls take stand-ins after its
// own, so that their fields keep their values.
void nestedstandins(ProtectedLocal* cls) {
    ProtectedLocal node;
    protpush(&node);
    auto tree = [&]() -> W* {
        W* t = P(cls->pocket);
        return isref(t[NS_TREE]) ? P(t[NS_TREE]) : nullptr;
    };
    for (W* t = symnext_in(tree(), nullptr); t; t = symnext_in(tree(), t)) {
        W* c = symclass(t) == NC_NS ? oons(symget(t)) : nullptr;
        if (!ooisclass(c) || outerclass(c) != P(cls->pocket)) continue;
        take(&node.pocket, A(t));
        classstandin(c);
        t = P(node.pocket);
    }
    protdrop(&node);
}

// The stand-in of class ns, made when the memo has none.
W classstandin(W* ns) {
    if (W* e = memofindorig(A(ns))) return e[ME_CONVERTED];
    if (!classlist()) fail(ERR_NONCE, 0, __LINE__);
    ProtectedLocal held[2];   // the stand-in, the class
    protpushn(held, 2);
    held[1].pocket = si_ref(A(ns));
    // a nested class comes after its outer class, whose fields may hold it
    if (W* outer = outerclass(ns)) {
        classstandin(outer);
        if (W* e = memofindorig(held[1].pocket)) {
            W r = e[ME_CONVERTED];
            prot_cutback(&held[1]);
            return r;
        }
    }
    held[0].pocket = si_ref(held[1].pocket);
    memoconvert(standin, &held[0].pocket);
    // with the stand-in known, a field may hold its own class
    W fields = fieldvalues(&held[1], true);
    items(P(held[0].pocket))[CE_FIELDS] = fields;
    reportline(&held[1], &held[0]);
    nestedstandins(&held[1]);
    W r = held[0].pocket;
    prot_cutback(&held[1]);   // the memo holds it
    return r;
}

// The object in slot becomes its stand-in: an entry after the entry of what
// of gives for it (in item at) and, when view is given, of what view gives
// (CE_VIEW).  A named entry takes the object's name.
void entryafter(W* slot, W* (*of)(W*), W* (*view)(W*), int at = CE_OF, bool named = false) {
    W name = named ? P(*slot)[NS_NAME] : 0;
    ProtectedLocal e;
    protpush(&e, A(newentry(isref(name) ? P(name) : nullptr)));
    items(P(e.pocket))[at] = si_ref(memofindorig(A(of(P(*slot))))[ME_CONVERTED]);
    if (view) items(P(e.pocket))[CE_VIEW] = si_ref(memofindorig(A(view(P(*slot))))[ME_CONVERTED]);
    listadd(&e.pocket);
    take(slot, e.pocket);
    protdrop(&e);
}

// The instance in slot becomes its stand-in: an entry after its class's.
void inststandinof(W* slot) { entryafter(slot, ooinstclass, nullptr); }

// The class that holds class cls, or null.
W* outerclass(W* cls) {
    W* up = nsparent(cls);
    return up && ooisclass(up) ? up : nullptr;
}

// The nested class in slot becomes its stand-in: a named entry after its
// outer class's.
void nestedstandin(W* slot) { entryafter(slot, outerclass, nullptr, CE_IN, true); }

// The stand-in of instance ns, made when the memo has none: the instance is
// made again from the copy of its class, without a constructor, and its
// fields take the values they held.
W inststandin(W* ns) {
    if (W* e = memofindorig(A(ns))) return e[ME_CONVERTED];
    W* cls = ooinstclass(ns);
    if (!cls || !classlist()) fail(ERR_NONCE, MSG_USEINSTANCE, __LINE__);
    ProtectedLocal held[4];   // the stand-in, the instance, a part, its fields
    protpushn(held, 4);
    held[2].pocket = si_ref(A(ns));
    bool bases = std::exchange(cs.bases, true);
    classstandin(cls);
    cs.bases = bases;
    // the class's fields may hold this instance
    if (W* e = memofindorig(held[2].pocket)) {
        W r = e[ME_CONVERTED];
        prot_cutback(&held[3]);
        return r;
    }
    held[3].pocket = si_ref(held[2].pocket);
    memoconvert(inststandinof, &held[3].pocket);
    UW parts = 0;
    for (W p = ooinfoitem(P(held[2].pocket), CI_PARTS); isref(p); p = P(p)[IP_NEXT]) parts++;
    W* list = getarray(ET_NESTED, 1, parts);
    for (UW i = 0; i < parts; i++) items(list)[i] = 0;
    items(P(held[3].pocket))[CE_FIELDS] = A(list);
    held[1].pocket = si_ref(ooinfoitem(P(held[2].pocket), CI_PARTS));
    for (UW i = 0; i < parts && isref(held[1].pocket); i++) {
        held[0].pocket = si_ref(P(held[1].pocket)[IP_TREE]);
        W fields = isref(held[0].pocket) ? fieldvalues(&held[0], false) : 0;
        slotrelease(&held[0].pocket);
        items(P(items(P(held[3].pocket))[CE_FIELDS]))[i] = fields;
        take(&held[1].pocket, P(held[1].pocket)[IP_NEXT]);
    }
    W r = held[3].pocket;
    prot_cutback(&held[3]);   // the memo holds it
    return r;
}

// The instance a cast view views and the class it views it as.
W* viewedinstance(W* view) { return nsderef(P(P(ooinfoitem(view, CI_CAST))[DR_RIGHT])); }
W* viewclass(W* view) { return oons(P(ooinfoitem(view, CI_CAST))[DR_LEFT]); }

// The cast view in slot becomes its stand-in: an entry after those of its
// instance and of the class it views it as.
void caststandinof(W* slot) { entryafter(slot, viewedinstance, viewclass); }

// The stand-in of cast view ns, made when the memo has none: made again as
// the view of its instance's copy as its class's copy.
W caststandin(W* ns) {
    if (W* e = memofindorig(A(ns))) return e[ME_CONVERTED];
    ProtectedLocal held;
    protpush(&held, si_ref(A(ns)));
    inststandin(viewedinstance(ns));
    classstandin(viewclass(P(held.pocket)));
    // the instance's fields may hold this view
    if (W* e = memofindorig(held.pocket)) {
        W r = e[ME_CONVERTED];
        protdrop(&held);
        return r;
    }
    memoconvert(caststandinof, &held.pocket);
    W r = held.pocket;
    protdrop(&held);   // the memo holds it
    return r;
}

// A namespace met in the walk: copied when it belongs to the copy, with its
// context pushed while its contents are copied.
W copyns(W* slot, W flags, bool asref) {
    W* ns = asref ? P(P(*slot)[3]) : P(*slot);
    if (cs.mode == CM_DETACH && !inside(ns)) return 0;
    if (cs.mode == CM_SPACE && (ns[NS_FLAGS] & NSF_ROOT)) {
        take(slot, asref ? rootns()[NS_SELF] : A(rootns()));
        return 0;
    }
    if (cs.mode == CM_SPACE && ns == cs.set->srcse) {
        W* se = sessionns();
        take(slot, !se ? 0 : asref ? se[NS_SELF] : A(se));
        return 0;
    }
    if (ns == rootns() || (ns[NS_FLAGS] & NSF_ROOT)) fail(ERR_DOMAIN, MSG_USEROOT, __LINE__);
    if (ns == sessionns()) fail(ERR_DOMAIN, MSG_USESE, __LINE__);
    // a detached copy refuses objects; a copy between spaces makes them again
    if (cs.mode == CM_DETACH && (ns[NS_FLAGS] & OOF_INTERFACE)) fail(ERR_NONCE, MSG_USEINTERFACE, __LINE__);
    if (cs.mode == CM_DETACH && (ns[NS_FLAGS] & OOF_INSTANCE)) fail(ERR_NONCE, MSG_USEINSTANCE, __LINE__);
    if ((ns[NS_FLAGS] & (NSF_CLASS | OOF_INSTANCE | OOF_INTERFACE)) && classlist()) {
        W e = ns[NS_FLAGS] & OOF_CAST       ? caststandin(ns)
              : ns[NS_FLAGS] & OOF_INSTANCE ? inststandin(ns)
                                            : classstandin(ns);
        take(slot, asref ? items(P(e))[CE_NAME] : e);
        return 0;
    }
    // Into a space of its own (the session namespace set aside) a class, an
    // instance or a cast view goes record by record, to be made again when
    // it comes back.
    if ((ns[NS_FLAGS] & (NSF_CLASS | OOF_INTERFACE)) && !isref(ooinfoitem(ns, CI_SOURCE))) fail(ERR_NONCE, 0, __LINE__);
    if (asref || memofindorig(A(ns))) {
        W c = copiedns(ns);
        take(slot, asref ? P(c)[NS_SELF] : c);
        return 0;
    }
    memoconvert(copynamespace, slot);
    nspush();
    nssetcur(P(*slot));
    return (flags & ~NSPUSHED) | NSPUSHED;
}

// Records: namespaces and their references by the rules above, anything else
// copied once.
W copyrecord(W* slot, W flags) {
    W* p = P(*slot);
    uint32_t sub = fsubkind(p);
    if (pclass(p) == 5 && sub == SUB_NAMESPACE) return copyns(slot, flags, false);
    if (pclass(p) == 5 && sub == SUB_NSREF) return isref(p[3]) ? copyns(slot, flags, true) : 0;
    memoconvert(pocketcopy, slot);
    return flags;
}

// A processor's record (kind 8) whose connection is live is one per space:
// the copy shares the target's record for the same connection, or makes one
// and puts it on the target's list, where the processor is seen as still
// held when the workspace is made afresh.  Any other such record is copied
// off every list, and a processor's then names no connection.
void linkcopy(W* slot) {
    pocketcopy(slot);
    W* q = P(*slot);
    W next = q[AP_NEXT];
    q[AP_NEXT] = stateentry(SE_APLIST);   // the list's reference moves to the copy
    stateentry(SE_APLIST) = si_ref(*slot);
    if (isref(next)) _relpref(&next);
}

void unlinkedcopy(W* slot) {
    pocketcopy(slot);
    clearword(&P(*slot)[AP_NEXT]);
    if (((kindword(P(*slot)) >> 4) & 0xF) == 0) P(*slot)[AP_CONN] = 0;
}

// A GUI object of the session set aside or brought back: a copy of its own
// with what it holds, its window handles those of the object copied.
void objectcopy(W* slot) {
    pocketcopy(slot);
    objectfields(slot, copy_pocket, copy_fixup);
}

// Once the walk is done, a copied object's tree links name the copies of the
// objects they named, or nothing where those stayed behind (the Root, its
// other children): the objects copied are a tree of their own.  A sibling
// left behind (no name reached it) is passed over, so that the ones after
// it stay in the list.
void relinkobject(W* e, void*) {
    W src = e[ME_SOURCE], cp = e[ME_CONVERTED];
    if (!isref(src) || !isref(cp) || !isobjpocket(P(src)) || P(src) == P(cp)) return;
    for (int w : {GO_NEXT, GO_PREV, GO_PARENT, GO_CHILD}) {
        W old = P(cp)[w];
        if (!isref(old) || spaceof(P(old)) == curspace()) continue;
        int along = w == GO_PREV ? GO_PREV : w == GO_PARENT ? 0 : GO_NEXT;
        W* le = memofindorig(old);
        for (W at = old; !le && along && isref(at = P(at)[along]);) le = memofindorig(at);
        P(cp)[w] = le && isref(le[ME_CONVERTED]) ? si_ref(le[ME_CONVERTED]) : 0;
        _relpref(&old);
    }
}

W copyforeign(W* slot, W flags) {
    W* p = P(*slot);
    if (!ap_live(p)) {
        memoconvert(unlinkedcopy, slot);
        return flags;
    }
    for (W r = stateentry(SE_APLIST); isref(r); r = P(r)[AP_NEXT])
        if (P(r)[AP_CONN] == p[AP_CONN]) {
            take(slot, r);
            return 0;
        }
    memoconvert(linkcopy, slot);
    return flags;
}

}  // namespace

W copy_pocket(W* slot, W, W flags, W) {
    flags &= ~NSPUSHED;
    if (!isref(*slot)) return 0;
    W* p = P(*slot);
    if (cs.mode == CM_SPACE && spaceof(p) == curspace()) return 0;
    if (pkind(p) != PK_SYMBOL) {
        if (W* e = memofindorig(*slot)) {
            take(slot, e[ME_CONVERTED]);
            return 0;
        }
    }
    p = P(*slot);   // the lookup may have made the memo
    // Only the session's copy between spaces takes objects: the Session
    // object's tree, the others staying behind (their namespaces' copies hold
    // none).  Any other copy refuses them.
    if (cs.set && cs.set->objects && isobjpocket(p)) {
        if (insession(p)) memoconvert(objectcopy, slot);
        else clearword(slot);
        return 0;
    }
    // The references the source holds: the parent's copy and the slot hold one
    // more each while the first is visited.
    W refs = W(pcount(p) - 1) / 2;
    switch (pkind(p)) {
    case PK_SYMBOL:
        return copysymbol(slot, flags);
    case PK_SIMPLE:
        if (cs.mode == CM_DETACH) return 0;
        if (refs >= 4) memoconvert(copyarray, slot);
        else copyarray(slot);
        return 0;
    case PK_NESTED:
        if (refs >= 3) memoconvert(pocketcopy, slot);
        else pocketcopy(slot);
        return flags;
    case PK_FRAME:
        return copyrecord(slot, flags);
    case PK_REFVEC:
    case PK_FUNCTION:
    case PK_FOURREF:
    case PK_SUBTYPED:
        pocketcopy(slot);
        return flags;
    case PK_RESOURCE:
        if (((kindword(p) >> 4) & 0xFFF) == SUB_FUTURE) fail(ERR_DOMAIN, MSG_NOTSELFCONTAINED, __LINE__);
        if (cs.mode == CM_DETACH) return 0;
        if (isresource(*slot, SUB_FIELD) || isresource(*slot, SUB_PROPTYPE)) {
            // a class's member goes with its class; its own symbol is not followed
            pocketcopy(slot);
            clearword(&P(*slot)[MEM_SYMBOL]);
            return flags;
        }
        // an external variable goes as its file's name
        if (xv_is(*slot)) {
            pocketcopy(slot);
            xv_detach(P(*slot));
            return 0;
        }
        // an externalised value goes as one of its own
        if (isvref(*slot) && vrefkind(p) == VR_EXTERNAL) {
            memoconvert(extvalue_copyslot, slot);
            return 0;
        }
        // A hashed array goes with the array it wraps; others stand for
        // things of this process only.
        if (!ishashed(*slot)) fail(ERR_NONCE, 0, __LINE__);
        pocketcopy(slot);
        searchforget(P(*slot));
        return flags;
    case PK_FOREIGN:
        return cs.mode == CM_DETACH ? 0 : copyforeign(slot, flags);
    default:
        // derived functions and plain records are shared by a detached copy
        if (cs.mode == CM_DETACH) return 0;
        pocketcopy(slot);
        // a search table kept in a bound function is made again where it is used
        searchforget(P(*slot));
        return pkind(P(*slot)) == PK_DERIVED ? flags : 0;
    }
}

W copy_fixup(W* slot, W, W flags, W) {
    if (flags & NSPUSHED) nspop();
    // a function whose code is of an older format is fixed afresh in the
    // workspace, its names bound where it was copied to
    if (cs.mode == CM_SPACE && cs.remake && isref(*slot) && pkind(P(*slot)) == PK_FUNCTION &&
        spaceof(P(*slot)) == curspace())
        fnupgrade(slot);
    return 0;
}

namespace {

// After the walk: every copied namespace goes under the copy of its source's
// parent where that was copied, named there when the parent's tree names it;
// the source's tree, which the walk left as a vine, is balanced again.
void reparent(W* e, void*) {
    // an entry of an earlier value of the set is done
    if (e[ME_USER]) return;
    e[ME_USER] = 1;
    W src = e[ME_SOURCE], cp = e[ME_CONVERTED];
    if (!isref(src) || !isref(cp) || !isnsrecord(P(src)) || !isnsrecord(P(cp)) || P(src) == P(cp)) return;
    if (isref(P(src)[NS_TREE])) sym_rebalance(P(P(src)[NS_TREE]));
    W* up = nsparent(P(src));
    W* ue = up ? memofindorig(A(up)) : nullptr;
    W name = P(src)[NS_NAME];
    if (ue && isref(name)) {
        W* ucopy = P(ue[ME_CONVERTED]);
        take(&P(cp)[NS_PARENT], ucopy[NS_SELF]);
        W* n = P(name);
        W* t = find_symbol_in(P(P(ue[ME_CONVERTED])[NS_TREE]), symname(n), symnamelen(n), ET_WCHAR16, 1);
        if (t && isref(t[SYM_VALUE]) && nsderef(P(t[SYM_VALUE])) == P(cp)) take(&P(cp)[NS_NAME], A(t));
    }
    char16_t line[REPORTROOM];
    if (!isref(P(cp)[NS_NAME]) && toreport(P(src)) && unnamedline(P(src), false, line)) copy_unnamedhook(line);
}

void unchanged(W*) {}

// ---- classes made again ----------------------------------------------------------------------

// The entry whose stand-in the slot holds, or null.
W* standinof(W v) {
    if (!isref(classlist()->pocket)) return nullptr;
    W* list = P(classlist()->pocket);
    for (UW i = 0; i < pocketcount(list); i++) {
        W* e = P(items(list)[i]);
        if (v == A(e) || v == items(e)[CE_NAME]) return e;
    }
    return nullptr;
}

// The walk that puts each class where its stand-ins are, through the copy
// (not into the root or the session namespace, nor twice into a pocket).
W placestep(W* slot, W, W flags, W) {
    if (!isref(*slot) || memofindorig(*slot)) return 0;
    if (W* e = standinof(*slot)) {
        W c = items(e)[CE_CLASS];
        take(slot, *slot == A(e) ? A(oons(c)) : c);
        return 0;
    }
    W* p = P(*slot);
    if (isnsrecord(p) && ((p[NS_FLAGS] & NSF_ROOT) || p == sessionns())) return 0;
    memoconvert(unchanged, slot);
    p = P(*slot);
    if (pkind(p) == PK_FRAME && ptag(p) == TAG_NSREF && isref(p[3])) {
        // the walk does not follow a reference to its namespace
        ProtectedLocal ns;
        protpush(&ns, si_ref(p[3]));
        traverse(placestep, nullptr, &ns.pocket, flags, 0);
        protdrop(&ns);
        return 0;
    }
    uint32_t k = pkind(P(*slot));
    if (k == PK_SYMBOL) return flags & TRAV_SYMTREE ? flags : 0;
    return k == PK_SIMPLE || k == PK_RESOURCE ? 0 : flags;
}

// 5160⌶ on: base classes named before they exist are kept by name, so that a
// class arriving before its base is resolved when first used.  The setting
// before; the registers are the caller's.
int32_t deferbases(int32_t on) {
    reg(REG_RIGHT).pocket = A(mkint(on));
    ibeam5160(0);
    slotrelease(&reg(REG_RIGHT).pocket);
    int32_t was = pock_scalarint(P(reg(REG_RESULT).pocket), 0);
    slotrelease(&reg(REG_RESULT).pocket);
    return was;
}

// What makeclasses changed for its steps, given back when an error ends
// them: the setting of 5160⌶, and the set's memo (in a protected local),
// which goes back in place of the steps' own for the copy's clean-up to
// clear with its entries.
struct MakeState {
    int32_t was;
    ProtectedLocal* memo;
};
void makeabandon(void* data) {
    auto* m = static_cast<MakeState*>(data);
    deferbases(m->was);
    memoclear();
    stateentry(SE_MEMO) = m->memo->pocket;
    m->memo->pocket = 0;
}

// Field values (name, value, ...) into the fields of the same names in tree.
void putfields(W* tree, W* f) {
    for (UW i = 0; i + 1 < pocketcount(f); i += 2) {
        W* name = P(items(f)[i]);
        W* t = find_symbol_in(tree, pdata(name), pocketcount(name), ET_WCHAR16, 1);
        if (t && symclass(t) == NC_PROP && isresource(symget(t), SUB_FIELD))
            oostore(&P(symget(t))[FLD_VALUE], items(f)[i + 1]);
    }
}

// The object made again for entry e takes its source's field values: a
// class its own, an instance each part's.
void putentryfields(W* e) {
    W* obj = oons(items(e)[CE_CLASS]);
    if (!obj || !isref(items(e)[CE_FIELDS])) return;
    W* f = P(items(e)[CE_FIELDS]);
    if (!isref(items(e)[CE_OF])) {
        if (isref(obj[NS_TREE])) putfields(P(obj[NS_TREE]), f);
        return;
    }
    W part = ooinfoitem(obj, CI_PARTS);
    for (UW i = 0; i < pocketcount(f) && isref(part); i++, part = P(part)[IP_NEXT])
        if (isref(items(f)[i]) && isref(P(part)[IP_TREE])) putfields(P(P(part)[IP_TREE]), P(items(f)[i]));
}

// The entry of the class being fixed again (a protected local).
ProtectedLocal* fixing;

// The interface or included namespace made for that class whose name is
// the last of the path of n characters at path, or null.
W* madeiface(const char32_t* path, UW n) {
    UW from = n;
    while (from > 0 && path[from - 1] != U'.') from--;
    for (int which : {CE_IFACES, CE_INCLUDES}) {
        W list = items(P(fixing->pocket))[which];
        for (UW i = 0; isref(list) && i < pocketcount(P(list)); i++) {
            W* e = P(items(P(list))[i]);
            W* name = P(items(e)[CE_NAME]);
            const char16_t* t = static_cast<const char16_t*>(pdata(name));
            bool same = pocketcount(name) == n - from;
            for (UW j = 0; same && j < n - from; j++) same = char32_t(t[j]) == path[from + j];
            if (same) return oons(items(e)[CE_CLASS]);
        }
    }
    return nullptr;
}

// Entry e's object: a class fixed from its lines in the copy of the
// namespace it was met in, or an instance made from its class's copy.
void makeentry(ProtectedLocal* e) {
    if (W as = items(P(e->pocket))[CE_VIEW]; isref(as)) {
        ProtectedLocal left;   // the caller's left argument
        protpush(&left, reg(REG_LEFT).pocket);
        reg(REG_LEFT) = RegisterSlot{0, 0, 0};
        reg(REG_LEFT).pocket = si_ref(items(P(as))[CE_CLASS]);
        reg(REG_RIGHT).pocket = si_ref(items(P(items(P(e->pocket))[CE_OF]))[CE_CLASS]);
        quadclass2();
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_LEFT).pocket = left.pocket;
        left.pocket = 0;
        protdrop(&left);
        items(P(e->pocket))[CE_CLASS] = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{0, 0, 0};
        return;
    }
    if (W in = items(P(e->pocket))[CE_IN]; isref(in)) {
        W* outer = oons(items(P(in))[CE_CLASS]);
        W* name = P(items(P(e->pocket))[CE_NAME]);
        W* t = outer && isref(outer[NS_TREE])
                   ? find_symbol_in(P(outer[NS_TREE]), pdata(name), pocketcount(name), ET_WCHAR16, 1)
                   : nullptr;
        W* c = t && isref(t[SYM_VALUE]) ? oons(t[SYM_VALUE]) : nullptr;
        if (!ooisclass(c)) fail(ERR_NONCE, 0, __LINE__);
        items(P(e->pocket))[CE_PARENT] = si_ref(outer[NS_SELF]);
        items(P(e->pocket))[CE_CLASS] = si_ref(c[NS_SELF]);
        return;
    }
    if (W of = items(P(e->pocket))[CE_OF]; isref(of)) {
        ProtectedLocal inst;
        protpush(&inst, si_ref(items(P(of))[CE_CLASS]));
        if (!oons(inst.pocket)) fail(ERR_NONCE, MSG_USEINSTANCE, __LINE__);
        ooresolve(oons(inst.pocket));
        ooinstnew(&inst.pocket);
        items(P(e->pocket))[CE_CLASS] = si_ref(P(inst.pocket)[NS_SELF]);
        protdrop(&inst);
        return;
    }
    nspush();
    nssetcur(oons(items(P(e->pocket))[CE_PARENT]));
    reg(REG_RIGHT).pocket = si_ref(items(P(e->pocket))[CE_LINES]);
    Status st;
    // the interfaces made for the class are found by their names
    fixing = e;
    oofix_copiedspace = madeiface;
    ErrorCleanup guard;
    errclean_push(&guard, [](void*) { oofix_copiedspace = nullptr; }, nullptr);
    fixscript(&st, 0, 0, FK_SCRIPT, FO_QUIET | FO_NOINSTALL);
    errclean_pop(&guard);
    oofix_copiedspace = nullptr;
    nspop();
    if (st.en) raisestatus(&st);
    items(P(e->pocket))[CE_CLASS] = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    W* c = oons(items(P(e->pocket))[CE_CLASS]);
    W base = items(P(e->pocket))[CE_BASE];
    if (c && isref(base) && !oons(ooinfoitem(c, CI_BASE))) ooinfoset(c, CI_BASE, items(P(base))[CE_CLASS]);
}

// The classes and instances the walk of slot met and no earlier value of the
// set did are made again; each takes the places of its stand-ins, and a
// class is named in its namespace by the name it had.  The set's memo stays
// for the values to come: these steps use one of their own.
void makeclasses(W* slot) {
    if (!isref(classlist()->pocket)) return;
    // an earlier value's objects may stand in this one too
    UW from = cs.set->made, n = pocketcount(P(classlist()->pocket));
    ProtectedLocal regs[4];   // the set's memo, an entry, the right-argument and result registers
    protpushn(regs, 4);
    regs[3].pocket = std::exchange(stateentry(SE_MEMO), 0);
    regs[2].pocket = reg(REG_RIGHT).pocket;
    regs[1].pocket = reg(REG_RESULT).pocket;
    reg(REG_RIGHT) = reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    MakeState made{deferbases(1), &regs[3]};
    ErrorCleanup guard;
    errclean_push(&guard, makeabandon, &made);
    auto entry = [](UW i) { return items(P(classlist()->pocket))[i]; };
    for (UW i = from; i < n; i++) {
        take(&regs[0].pocket, entry(i));
        makeentry(&regs[0]);
    }
    traverse(placestep, nullptr, slot, COPYWALK, 0);
    for (UW i = from; i < n; i++) {
        ProtectedLocal fields;
        protpush(&fields, si_ref(items(P(entry(i)))[CE_FIELDS]));
        traverse(placestep, nullptr, &fields.pocket, COPYWALK, 0);
        protdrop(&fields);
        putentryfields(P(entry(i)));
    }
    memoclear();
    for (UW i = from; i < n; i++) {
        W* e = P(entry(i));
        if (isref(items(e)[CE_OF])) continue;
        W* c = oons(items(e)[CE_CLASS]);
        W* name = P(items(e)[CE_NAME]);
        W* tree = P(oons(items(e)[CE_PARENT])[NS_TREE]);
        W* t = find_symbol_in(tree, pdata(name), pocketcount(name), ET_WCHAR16, 1);
        if (t && isref(t[SYM_VALUE]) && nsderef(P(t[SYM_VALUE])) == c) take(&c[NS_NAME], A(t));
        else if (copy_unnamedhook && isref(items(e)[CE_REPORT]))
            copy_unnamedhook(static_cast<const char16_t*>(pdata(P(items(e)[CE_REPORT]))));
    }
    cs.set->made = n;
    errclean_pop(&guard);
    deferbases(made.was);
    reg(REG_RIGHT).pocket = regs[2].pocket;
    reg(REG_RESULT).pocket = regs[1].pocket;
    stateentry(SE_MEMO) = regs[3].pocket;
    regs[1].pocket = regs[2].pocket = regs[3].pocket = 0;
    prot_cutback(&regs[3]);
}

// The copy under way when an error ends it: the space it copies into, the
// slot it copies, the state indicator's head when it began (held by a
// protected local, which also marks the protected locals of its steps) and
// the copy state before it.
struct CopyGuard {
    int space;
    W* slot;
    ProtectedLocal base;
    CopyState was;
};

// An error ends the copy while both spaces are still there: what the walk
// holds (its frames, the namespaces it entered, its memo, the protected
// locals of its steps and the value in the slot, source or part copied) is
// released now, so that the caller may free the space copied from and a
// later copy starts clean.
// The error handler has gone back to the main workspace by now: the walk's
// frames and protected locals are those of the space it copied into.
// A copy into a space of its own (the session namespace set aside) that
// fails leaves pockets there, namespaces in cycles among them, that still
// refer to the space copied from; that space goes whole, so its references
// out are given back first, in the space they lead to.
W *outlo, *outhi;
void dropout(W* w, void*) {
    if (!isref(*w) || (P(*w) >= outlo && P(*w) < outhi)) return;
    _relpref(w);
    *w = 0;
}
void dropoutward(int sp) {
    outlo = memspace[sp].start;
    outhi = memspace[sp].limit;
    if (!outlo) return;
    for (W* b = outlo; *b; b += pwords(b)) {
        if (*b > 0) continue;
        W h = A(b);
        visitrefs(dropout, &h, 0, nullptr);
    }
}

void copyabandon(void* data) {
    CopyGuard* g = static_cast<CopyGuard*>(data);
    int was = setspace(g->space);
    while (rootarea[RW_SIHEAD] != g->base.pocket && sitop()) {
        if (ptag(sitop()) == TAG_SPACECTX) nspop();
        else si_pop();
    }
    prot_cutback(&g->base);
    memoclear();
    clearword(g->slot);
    cs = g->was;
    setspace(was);
    if (g->space != was) dropoutward(g->space);
}

// One walk over slot with the copy state now in force (the memo kept, as
// a set's is, between walks).
void walkcopy(W* slot, CopyState now) {
    CopyGuard g{curspace(), slot, {}, cs};
    protpush(&g.base, si_ref(rootarea[RW_SIHEAD]));
    ErrorCleanup guard;
    errclean_push(&guard, copyabandon, &g);
    cs = now;
    memocreate();
    traverse(copy_pocket, copy_fixup, slot, COPYWALK, 0);
    memoforeach(reparent, nullptr);
    if (cs.set && cs.set->objects) memoforeach(relinkobject, nullptr);
    if (classlist()) makeclasses(slot);
    cs = g.was;
    errclean_pop(&guard);
    protdrop(&g.base);
}

// The namespace at the top of a value to be detached, or null.
W* topns(W v) {
    if (!isref(v) || pkind(P(v)) != PK_FRAME) return nullptr;
    W* p = P(v);
    if (ptag(p) == TAG_NSREF) return isref(p[3]) ? P(p[3]) : nullptr;
    return isnsrecord(p) ? p : nullptr;
}

// The detached copy: a namespace or a reference at the top stays what it was,
// as the references inside the copy do.
void detach(W* slot) {
    ProtectedLocal root;
    protpush(&root, si_ref(A(topns(*slot))));
    memoclear();
    walkcopy(slot, CopyState{CM_DETACH, &root, nullptr, false, false});
    memoclear();
    protdrop(&root);
}

// The size walk's tally: words of the pockets met, and how many.
UW sizewords, sizecount;
bool sizeobjects;   // the objects are measured too

// The walk that measures a copy enters what the copy enters: a namespace's
// tree and the values its names hold, not the names a function refers to.
W sizestep(W* slot, W, W flags, W) {
    if (!isref(*slot) || memofindorig(*slot)) return 0;
    W* p = P(*slot);
    if (isnsrecord(p) && (p[NS_FLAGS] & NSF_ROOT)) return 0;
    bool object = isobjpocket(p);
    if (object && (!sizeobjects || !insession(p))) return 0;
    memoconvert(unchanged, slot);
    p = P(*slot);
    sizewords += UW(pwords(p));
    sizecount++;
    if (object) {
        objectfields(slot, sizestep, nullptr);
        return 0;
    }
    switch (pkind(p)) {
    case PK_SYMBOL:
        // a shared constant's entry brings a copy of its array
        if (pwords(p) <= 6 && isref(p[5])) sizewords += UW(pwords(P(p[5])));
        return flags & TRAV_SYMTREE ? flags : 0;
    case PK_SIMPLE:
    case PK_RESOURCE:
        return 0;
    default:
        return flags;
    }
}

}  // namespace

UW copy_size(W* slot, bool objects) {
    sizewords = sizecount = 0;
    sizeobjects = objects;
    memoclear();
    traverse(sizestep, nullptr, slot, COPYWALK, 0);
    memoclear();
    return (sizewords + sizecount * MEMOWORDS) * sizeof(W);
}

void (*copy_unnamedhook)(const char16_t* line);

void copy_marknew(W v) {
    for (int k = 0; isref(v) && pkind(P(v)) == PK_FRAME && k <= NSMAXDEPTH; k++) {
        W* p = P(v);
        if (isnsrecord(p)) {
            p[NS_FLAGS] |= NSF_COPIEDNAME;
            return;
        }
        if (ptag(p) != TAG_NSREF) return;
        v = p[3];
    }
}

void copyset_open(CopySet* set, W* srcse, bool objects) {
    protpush(&set->classes);
    set->made = 0;
    set->srcse = srcse;
    set->objects = objects;
    set->remake = curspace() == MAINSPACE;   // classes are made again only in the workspace itself
    memoclear();
}

void copyset_add(CopySet* set, W* slot) {
    if (copy_unnamedhook) copy_marknew(*slot);
    walkcopy(slot, CopyState{CM_SPACE, nullptr, set, set->remake, false});
}

void copyset_close(CopySet* set) {
    memoclear();
    protdrop(&set->classes);
}

void copyset_abandon() { memoclear(); }

void copy_intospace(W* slot, W* srcse, bool objects) {
    CopySet set;
    copyset_open(&set, srcse, objects);
    copyset_add(&set, slot);
    copyset_close(&set);
}

void qsys_travguarded(W* slot) { detach(slot); }

void detach_ns(W* slot) {
    detach(slot);
    if (W* ns = topns(*slot)) ns[NS_FLAGS] &= ~NSF_OBJREP;
}
