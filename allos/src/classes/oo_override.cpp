// Overrides and interface members: the pairings of a class's functions with
// the members of base classes and interfaces, their check and their
// bindings in instances.
#include "classes/oo_override.h"

#include "classes/oo_cast.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "classes/oo_lookup.h"
#include "exec/bind.h"
#include "exec/defn.h"
#include "exec/fixfn.h"
#include "exec/tokenise.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "operators/op.h"
#include "state/localise.h"
#include "state/space.h"
#include "sysfns/qsym.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

constexpr int32_t MSG_NOTIMPLEMENTED = 130 + 110;
enum : int { OR_NEXT = 0, OR_CLASS = 1, OR_MEMBER = 2, OR_FN = 3, OR_ITEMS = 4 };

W item(W v, int i) { return static_cast<W*>(pdata(P(v)))[i]; }

W* baseof(W* cls) {
    W v = ooclassof(cls, OOB_NONE);
    return isref(v) ? oons(v) : nullptr;
}

W* owntable(W* cls) {
    W* t = ooownsymtab(cls);
    return t ? t : P(cls[NS_TREE]);
}

// The symbol in tree named as node, or null.
W* memberlike(W* tree, W* node) { return find_symbol_in(tree, symname(node), symnamelen(node), ET_WCHAR16, 1); }

bool istrad(W v) { return isref(v) && pkind(P(v)) == PK_FUNCTION; }

// Functions of the same syntax: arguments, result and their strands.
bool samesyntax(W a, W b) {
    constexpr uint32_t SYNTAX = HF_RIGHT | HF_LEFT | HF_RESULT | HF_RIGHTLIST | HF_RESULTLIST;
    return istrad(a) && istrad(b) && !((fnhdrflags(P(a)) ^ fnhdrflags(P(b))) & SYNTAX) && classcount(a) == classcount(b);
}

// A record {next, k[0], k[1], k[2]} at the front of the current class's overriding list.
void addrecord(ProtectedLocal* k) {
    W* r = getarray(ET_NESTED, 1, OR_ITEMS);
    W* v = static_cast<W*>(pdata(r));
    v[OR_NEXT] = si_ref(ooinfoitem(curns(), CI_OVERRIDES));
    for (int i = 0; i < 3; i++) v[OR_CLASS + i] = si_ref(k[i].pocket);
    ProtectedLocal rec;
    protpush(&rec, A(r));
    ooinfoset(curns(), CI_OVERRIDES, rec.pocket);
    protdrop(&rec);
}

// Whether the current class pairs fn with member of cls already.
bool paired(W* cls, W* member, W fn) {
    for (W r = ooinfoitem(curns(), CI_OVERRIDES); isref(r); r = item(r, OR_NEXT))
        if (oons(item(r, OR_CLASS)) == cls && P(item(r, OR_MEMBER)) == member && item(r, OR_FN) == fn) return true;
    return false;
}

// Whether cls or a base class pairs a member of iface named as member.
bool implemented(W* cls, W* iface, W* member) {
    for (; cls; cls = baseof(cls))
        for (W r = ooinfoitem(cls, CI_OVERRIDES); isref(r); r = item(r, OR_NEXT))
            if (oons(item(r, OR_CLASS)) == iface && oosamename(P(item(r, OR_MEMBER)), member)) return true;
    return false;
}

}  // namespace

void oomapoverrides(ProtectedLocal* node) {
    ProtectedLocal k[3];   // the class walked, its member, the function
    protpushn(k, 3);
    k[2].pocket = si_ref(symget(P(node->pocket)));
    for (W* c = baseof(curns()); c; c = baseof(oons(k[0].pocket))) {
        oostore(&k[0].pocket, A(c));
        W* m = memberlike(owntable(c), P(node->pocket));
        if (!m || symclass(m) != NC_FN || !(fnattrs(symget(m)) & FA_OVERRIDABLE) || !samesyntax(symget(m), k[2].pocket) ||
            paired(c, m, k[2].pocket))
            continue;
        oostore(&k[1].pocket, A(m));
        addrecord(k);
    }
    // the bases past a name are paired when it is resolved
    W rest = ooclassof(isref(k[0].pocket) ? oons(k[0].pocket) : curns(), OOB_NAME);
    if (isref(rest) && !oons(rest)) curns()[NS_FLAGS] |= OOF_UNPAIRED;
    prot_cutback(&k[2]);
}

void oopairlate(W* cls) {
    if (!(cls[NS_FLAGS] & OOF_UNPAIRED)) return;
    cls[NS_FLAGS] &= ~OOF_UNPAIRED;
    ProtectedLocal walk;
    protpush(&walk, si_ref(A(cls)));
    nspush();
    nssetcur(P(walk.pocket));
    for (W* s = symnext_in(owntable(curns()), nullptr); s; s = symnext_in(owntable(curns()), P(walk.pocket))) {
        oostore(&walk.pocket, A(s));
        if (symclass(s) == NC_FN && (fnattrs(symget(s)) & FA_OVERRIDE)) oomapoverrides(&walk);
    }
    nspop();
    protdrop(&walk);
}

void oooverridesdrop(W* node) {
    ProtectedLocal k[3];   // the symbol, the record before the one walked, the record walked
    protpushn(k, 3);
    k[0].pocket = si_ref(A(node));
    for (oostore(&k[2].pocket, ooinfoitem(curns(), CI_OVERRIDES)); isref(k[2].pocket);) {
        W next = item(k[2].pocket, OR_NEXT);
        W* named = fnnamesym(item(k[2].pocket, OR_FN));
        if (!named || !oosamename(named, P(k[0].pocket))) {
            oostore(&k[1].pocket, k[2].pocket);
        } else if (isref(k[1].pocket)) {
            oostore(&static_cast<W*>(pdata(P(k[1].pocket)))[OR_NEXT], next);
        } else {
            ooinfoset(curns(), CI_OVERRIDES, next);
        }
        oostore(&k[2].pocket, item(k[2].pocket, OR_NEXT));
    }
    prot_cutback(&k[2]);
}

namespace {

// The class that owns the symbol node, or null.
W* ownerclass(W* node) {
    W* ns = (kindword(node) & SYMK_OWNED) && isref(node[SYM_OWNER]) ? oons(node[SYM_OWNER]) : nullptr;
    return ns && (ns[NS_FLAGS] & (OOF_CLASS | OOF_INSTANCE)) == OOF_CLASS ? ns : nullptr;
}

bool isbinding(W v) { return isrecord(v) && P(v)[DR_OP] == CODE_VIEWCALL && !isrecord(P(v)[DR_LEFT]); }

// The current instance's parts take the function of the symbol in k[0],
// which class k[1] holds: its own part (where another class's override
// binding stands, that stays), or with SPREAD_ERASE lose it; and with
// SPREAD_REBIND or SPREAD_ERASE, every part that binds the name to the
// class's overriding function goes back to its own function; then the
// overrides bind again.
void spreadone(ProtectedLocal* k, Spread mode) {
    for (oostore(&k[3].pocket, ooinfoitem(curns(), CI_PARTS)); isref(k[3].pocket);
         oostore(&k[3].pocket, P(k[3].pocket)[IP_NEXT])) {
        W* part = P(k[3].pocket);
        W* pc = oons(part[IP_CLASS]);
        if (!isref(part[IP_TREE]) || !pc || (pc[NS_FLAGS] & OOF_INTERFACE)) continue;
        W* node = P(k[0].pocket);
        W* cls = oons(k[1].pocket);
        W* s = memberlike(P(part[IP_TREE]), node);
        if (pc == cls) {
            if (s && isbinding(symget(s))) continue;
            if (mode == SPREAD_ERASE) {
                if (s) symexpunge(s);
                continue;
            }
            if (!s) {
                oostore(&stateentry(SE_CURTREE), part[IP_TREE]);
                s = sym_findlike(sym_insert, node);
                node = P(k[0].pocket);
            }
            kindword(s) = (kindword(s) & ~(SYMK_PUBLIC | SYMK_SHARED)) | (kindword(node) & (SYMK_PUBLIC | SYMK_SHARED));
            symset(s, si_ref(symget(node)), symclass(node));
        } else if (mode != SPREAD_SET && s && isbinding(symget(s)) && oons(P(symget(s))[DR_RIGHT]) == cls) {
            W* own = memberlike(owntable(pc), node);
            if (own) symset(s, si_ref(symget(own)), symclass(own));
            else symexpunge(s);
        }
    }
    // overrides paired now (or standing once the one above has gone) bind as in a new instance
    oooverridebind(curns());
}

}  // namespace

void oomemberspread(W* node, Spread mode) {
    W* cls = ownerclass(node);
    // a localised value is that call's own, which instances do not take
    if (!cls || (symclass(node) != NC_FN && symclass(node) != NC_OP) || si_localised(node)) return;
    if (cls[NS_FLAGS] & OOF_NOINSTANCE) return;   // no instance to walk the heap for
    ProtectedLocal k[4];   // the symbol, its class, the class's instances, the part walked
    protpushn(k, 4);
    k[0].pocket = si_ref(A(node));
    k[1].pocket = si_ref(A(cls));
    k[2].pocket = ooinstancesof(&k[1]);
    nspush();
    for (UW i = 0; isref(k[2].pocket) && i < pocketcount(P(k[2].pocket)); i++) {
        W* inst = oons(item(k[2].pocket, i));
        if (!inst) continue;
        nssetcur(inst);
        spreadone(k, mode);
    }
    nspop();
    prot_cutback(&k[3]);
}

void oofnassigned(W* node) {
    W* ns = ownerclass(node);
    if (!ns) return;
    ProtectedLocal keep;   // the symbol: dropping the pairings may move it
    protpush(&keep, si_ref(A(node)));
    if (isref(ooinfoitem(ns, CI_OVERRIDES))) oowithin(ns, node, oooverridesdrop);
    oomemberspread(P(keep.pocket), SPREAD_REBIND);
    protdrop(&keep);
}

W* oofnerasing(W* node) {
    ProtectedLocal keep;   // the symbol: the instances' steps may move it
    protpush(&keep, si_ref(A(node)));
    if (W* ns = ownerclass(node)) {
        if (isref(ooinfoitem(ns, CI_OVERRIDES))) oowithin(ns, node, oooverridesdrop);
        oomemberspread(P(keep.pocket), SPREAD_ERASE);
    }
    W* r = P(keep.pocket);
    protdrop(&keep);
    return r;
}

bool ooimplmap(ProtectedLocal* node, W* iface, const char32_t* member, UW n) {
    char16_t name[256];
    if (!iface || n == 0 || n >= 256) return false;
    for (UW i = 0; i < n; i++) name[i] = char16_t(member[i]);
    W* m = find_symbol_in(owntable(iface), name, n, ET_WCHAR16, 1);
    if (!m || symclass(m) != NC_FN) return false;
    ProtectedLocal k[3];   // the interface, its member, the function
    protpushn(k, 3);
    k[0].pocket = si_ref(A(iface));
    k[1].pocket = si_ref(A(m));
    k[2].pocket = si_ref(symget(P(node->pocket)));
    addrecord(k);
    prot_cutback(&k[2]);
    return true;
}

void ooimplcheckall() {
    ProtectedLocal k[2];   // the interface node walked, the member walked
    protpushn(k, 2);
    for (oostore(&k[0].pocket, ooinfoitem(curns(), CI_IFACES)); isref(k[0].pocket);
         oostore(&k[0].pocket, item(k[0].pocket, 0))) {
        auto iface = [&] { return oons(item(k[0].pocket, 1)); };
        for (W* s = symnext_in(owntable(iface()), nullptr); s; s = symnext_in(owntable(iface()), P(k[1].pocket))) {
            oostore(&k[1].pocket, A(s));
            if (symclass(s) != NC_FN || implemented(curns(), iface(), s)) continue;
            // the warning names I.M
            char16_t text[520];
            UW t = 0;
            W nm = iface()[NS_NAME];
            for (UW i = 0; isref(nm) && i < symnamelen(P(nm)) && t < 255; i++) text[t++] = symname(P(nm))[i];
            text[t++] = u'.';
            for (UW i = 0; i < symnamelen(s) && t < 518; i++) text[t++] = symname(s)[i];
            text[t] = 0;
            fixwarn(MSG_NOTIMPLEMENTED, text);
        }
    }
    prot_cutback(&k[1]);
}

void oooverridebind(W* instance) {
    ProtectedLocal k[5];   // the instance, the part, the class walked, the record walked, the binding
    protpushn(k, 5);
    k[0].pocket = si_ref(A(instance));
    for (oostore(&k[1].pocket, ooinfoitem(instance, CI_PARTS)); isref(k[1].pocket);
         oostore(&k[1].pocket, P(k[1].pocket)[IP_NEXT])) {
        W* part = oons(P(k[1].pocket)[IP_CLASS]);
        for (W* c = ooinstclass(oons(k[0].pocket)); c && c != part; c = baseof(oons(k[2].pocket))) {
            oostore(&k[2].pocket, A(c));
            for (oostore(&k[3].pocket, ooinfoitem(c, CI_OVERRIDES)); isref(k[3].pocket);
                 oostore(&k[3].pocket, item(k[3].pocket, OR_NEXT))) {
                part = oons(P(k[1].pocket)[IP_CLASS]);
                W tree = P(k[1].pocket)[IP_TREE];
                if (oons(item(k[3].pocket, OR_CLASS)) != part || !isref(tree)) continue;
                W* s = memberlike(P(tree), P(item(k[3].pocket, OR_MEMBER)));
                // the most derived class's binding, made first, stands
                if (!s || symclass(s) != NC_FN || !(fnattrs(symget(s)) & FA_OVERRIDABLE)) continue;
                ProtectedLocal fn, cls;
                protpush(&fn, si_ref(item(k[3].pocket, OR_FN)));
                protpush(&cls, si_ref(k[2].pocket));
                k[4].pocket = oorecord(CODE_VIEWCALL, &fn.pocket, &cls.pocket);
                protdrop(&cls);
                protdrop(&fn);
                s = memberlike(P(P(k[1].pocket)[IP_TREE]), P(item(k[3].pocket, OR_MEMBER)));
                symset(s, k[4].pocket, NC_FN);
                k[4].pocket = 0;
            }
            part = oons(P(k[1].pocket)[IP_CLASS]);
        }
    }
    prot_cutback(&k[4]);
}

void oooverridesmove(W* cls, W* (*newof)(W* old)) {
    ProtectedLocal rec;
    protpush(&rec);
    for (oostore(&rec.pocket, ooinfoitem(cls, CI_OVERRIDES)); isref(rec.pocket);
         oostore(&rec.pocket, item(rec.pocket, OR_NEXT))) {
        W* r = static_cast<W*>(pdata(P(rec.pocket)));
        W* neu = oons(r[OR_CLASS]) ? newof(oons(r[OR_CLASS])) : nullptr;
        if (!neu) continue;
        W* m = memberlike(owntable(neu), P(r[OR_MEMBER]));
        bool keep = m && symclass(m) == NC_FN && (fnattrs(symget(m)) & FA_OVERRIDABLE) && samesyntax(symget(m), r[OR_FN]);
        oostore(&r[OR_CLASS], keep ? A(neu) : 0);
        if (keep) oostore(&r[OR_MEMBER], A(m));
    }
    protdrop(&rec);
}
