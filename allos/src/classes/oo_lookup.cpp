// Member lookup: names of instances and classes found in their parts and
// base classes, fields read and assigned, methods bound to their class view.
#include "classes/oo_lookup.h"

#include <cstring>

#include "classes/oo_core.h"
#include "classes/oo_props.h"
#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/defn.h"
#include "exec/fixfn.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/callfn.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

bool oobaseflag;
bool oobasehead;
const ForeignMembers* foreignmembers;

namespace {

constexpr int MSG_ACCESS = 131;
// The niladic method's frame keeps the method, whose header says what its value is.
constexpr int NM_FN = 5;
constexpr UW NAMECAP = 1024;

struct Name {
    char16_t text[NAMECAP];
    UW len;
};

// The node's name copied out of the heap (searches allocate nothing, but
// the errors they raise may).
bool nameof(W* node, Name* n) {
    n->len = symnamelen(node);
    if (n->len >= NAMECAP) return false;
    std::memcpy(n->text, symname(node), n->len * sizeof(char16_t));
    return true;
}

bool isinitresult(const Name& n) {
    static const char16_t r[] = u"__field_initialize_result__";
    return n.len == sizeof r / sizeof r[0] - 1 && std::memcmp(n.text, r, n.len * sizeof(char16_t)) == 0;
}

W* nextpart(W* part) { return isref(part[IP_NEXT]) ? oofirstpart(P(part[IP_NEXT])) : nullptr; }

W* findin(W* tree, const Name& n) { return tree ? find_symbol_in(tree, n.text, n.len, ET_WCHAR16, 1) : nullptr; }

// Symbol s, found in one table, under the visibility rules for a use in
// namespace here (reached through a period when dotted): s, or null.
W* visible(W* s, int first, W* here, bool dotted) {
    if (!s || symclass(s) == NC_UNDEF) return nullptr;
    if (kindword(s) & SYMK_PUBLIC) return s;
    if ((kindword(s) & SYMK_SHARED) && (first || fnhomeclass(dotted ? nullptr : here) == here)) return s;
    return nullptr;
}

W* lookupone(W* tree, const Name& n, int first, W* here, bool dotted) { return visible(findin(tree, n), first, here, dotted); }

W* parttable(W* part) { return isref(part[IP_TREE]) ? P(part[IP_TREE]) : nullptr; }

// A walk of the parts remembered: from the part start the name was found
// skip parts on, and no table before that held a node of the name.  That
// holds while no table gains a node of a name like it or is made (the
// symbol tables' growth counts), the heap neither moves (its compactions)
// nor is loaded afresh, so the next walk from start searches that part's
// table alone.  Names up to WALKNAME long are kept.
constexpr UW WALKNAME = 24, WALKS = 64;
struct PartWalk {
    W* start;
    W* heap;
    W growth, namegrowth, moves;
    UW skip, len;
    char16_t text[WALKNAME];
};
PartWalk walks[WALKS];

PartWalk* walkof(W* start, const Name& n) {
    if (n.len > WALKNAME) return nullptr;
    UW h = reinterpret_cast<UW>(start) >> 4;
    for (UW i = 0; i < n.len; i++) h = h * 31 + n.text[i];
    return &walks[h % WALKS];
}

bool walkholds(const PartWalk* w, W* start, const Name& n) {
    return w->start == start && w->growth == symgrowth && w->namegrowth == symgrowths[symgrowthslot(n.text, n.len)] &&
           w->moves == W(gccounters.runs) && w->heap == heapstart && w->len == n.len &&
           std::memcmp(w->text, n.text, n.len * sizeof(char16_t)) == 0;
}

// A workspace loaded or cleared may hold other tables where the old ones were.
int forgetwalks(int code) {
    if (code == EV_RESETHOOKS || code == EV_FRESHWS || code == EV_CLEAR || (code >= EV_LOAD1 && code <= EV_LOAD3)) symgrowth++;
    return 0;
}

// The parts from part on searched in turn: the symbol, and in *owner the
// class of the part that holds it.
W* partsearch(W* part, const Name& n, W* here, bool dotted, W** owner) {
    W* start = part;
    PartWalk* w = walkof(start, n);
    if (w && walkholds(w, start, n)) {
        UW k = w->skip;
        for (; k && part; k--) part = nextpart(part);
        if (W* found = part ? lookupone(parttable(part), n, 0, here, dotted) : nullptr) {
            *owner = oons(part[IP_CLASS]);
            return found;
        }
        part = start;   // no longer visible there: the whole walk
    }
    bool clean = true;   // no table so far held a node of the name
    for (UW skip = 0; part; part = nextpart(part), skip++) {
        W* s = findin(parttable(part), n);
        if (W* found = visible(s, 0, here, dotted)) {
            *owner = oons(part[IP_CLASS]);
            if (w && clean && skip) {
                *w = PartWalk{start, heapstart, symgrowth, symgrowths[symgrowthslot(n.text, n.len)],
                              W(gccounters.runs), skip, n.len, {}};
                std::memcpy(w->text, n.text, n.len * sizeof(char16_t));
            }
            return found;
        }
        clean = clean && !s;
    }
    return nullptr;
}

W* firstpart(W* inst) {
    W first = ooinfoitem(inst, CI_PARTS);
    return isref(first) ? oofirstpart(P(first)) : nullptr;
}

}  // namespace

W oomethod(W fn, W* owner, W* here) {
    W attrs = fnattrs(fn);
    if (attrs & (FA_CTOR | FA_DTOR)) APLERR(ERR_SYNTAX);
    W* ns = (attrs & FA_SHARED) ? owner : here ? here : curns();
    if (!(attrs & FA_SHARED) && !(ns[NS_FLAGS] & OOF_INSTANCE)) APLERR(ERR_VALUE);
    ProtectedLocal keep[3];   // the function, the namespace, the owner
    protpushn(keep, 3);
    keep[0].pocket = si_ref(fn);
    keep[1].pocket = si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns));
    keep[2].pocket = si_ref(A(owner));
    keep[0].pocket = oorecord(CODE_NSFN, &keep[0].pocket, &keep[1].pocket);
    W r = oorecord(CODE_VIEWCALL, &keep[0].pocket, &keep[2].pocket);
    for (ProtectedLocal& k : keep) protdrop(&k);
    return r;
}

W oorecord(W code, W* left, W* right) {
    W* r = mkderived(code);
    kindword(r) |= DR_CLOSED;
    r[DR_LEFT] = *left;
    r[DR_RIGHT] = *right;
    *left = *right = 0;
    return A(r);
}

namespace {

// What a member symbol found in owner yields (see oolookup), for a use in
// namespace here (null: the current one).
int memberuse(W* node, W* owner, int assigning, W* out, W* here) {
    W v = symget(node);
    switch (symclass(node)) {
    case NC_VAR:
    case NC_NS:
        *out = si_ref(assigning || !oons(v) ? v : A(oons(v)));
        return 1;
    case NC_FN:
    case NC_OP:
    case NC_METHOD:
        // an override binding runs its function under the overriding class
        if (isrecord(v) && P(v)[DR_OP] == CODE_VIEWCALL && !isrecord(P(v)[DR_LEFT]))
            owner = oons(P(v)[DR_RIGHT]), v = P(v)[DR_LEFT];
        *out = oomethod(v, owner, here);
        return 2;
    case NC_PROP:
        if (isresource(v, SUB_PROPTYPE)) {
            if (!isref(P(v)[assigning ? PT_SET : PT_GET])) APLERR(ERR_SYNTAX);
            // private accessors are refused before anything runs
            if (!(oomemberattrs(node, assigning) & FA_PUBLIC))
                aplerror(ERR_VALUE, MSG_ACCESS, 0, __FILE_NAME__, __LINE__, u"Cannot access a private property accessor");
        }
        if (assigning) {
            *out = si_ref(A(node));
            return 1;
        }
        if (isresource(v, SUB_PROPTYPE)) return oopropread(node, owner, out, here);
        return oomemberread(node, out);
    default:
        return -1;
    }
}

}  // namespace

void oodirectcall(W fn) {
    W* ns = curns();
    if (!ns || !(ns[NS_FLAGS] & (OOF_CLASS | OOF_INSTANCE))) return;
    W attrs = fnattrs(fn);
    if (attrs & (FA_CTOR | FA_DTOR)) APLERR(ERR_SYNTAX);
    if (!(ns[NS_FLAGS] & OOF_INSTANCE) && !(attrs & FA_SHARED)) APLERR(ERR_VALUE);
}

W oomemberattrs(W* node, int assigning) {
    W v = symget(node);
    switch (symclass(node)) {
    case NC_UNDEF: case NC_LABEL: case NC_VAR: return FA_PRIVATE | FA_INSTANCE;
    case NC_FN: case NC_OP: return fnattrs(v);
    case NC_PROP:
        if (isresource(v, SUB_FIELD)) return P(v)[FLD_ATTR];
        if (isresource(v, SUB_PROPTYPE)) {
            W fn = P(v)[assigning ? PT_SET : PT_GET];
            return isref(fn) && pkind(P(fn)) == PK_FUNCTION && isref(P(fn)[FP_ATTR]) ? fnattrs(fn)
                                                                                   : FA_PRIVATE | FA_INSTANCE;
        }
        return 0;
    default: return FA_PRIVATE | FA_INSTANCE;
    }
}

W* oovisible(W* node, W* ns) {
    if (!node) return nullptr;
    if (!(kindword(node) & SYMK_SHARED) && ns && (ns[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE))) return nullptr;
    if (symclass(node) == NC_FN && (fnattrs(symget(node)) & FA_HIDDEN)) return nullptr;
    return node;
}

bool ooprivatemember(W* node, W* ns) {
    return (ns[NS_FLAGS] & (OOF_CLASS | OOF_INTERFACE)) && symclass(node) != NC_UNDEF && !(kindword(node) & SYMK_PUBLIC) &&
           fnhomeclass(nullptr) != ns;
}

W* fnhomeclass(W* dflt) {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (pclass(f) == FC_BASE || ptag(f) == frametag(FC_MARKER, MK_OUTSIDE)) return dflt;
        W fn = hastag(f, TAG_DFN) ? A(f) : pclass(f) == FC_FUNCTION && fsubkind(f) == FN_RUNNING ? f[FF_FN] : 0;
        if (!fn) continue;
        W* name = fnnamesym(fn);
        W* home = name && isref(name[SYM_OWNER]) ? oons(name[SYM_OWNER]) : nullptr;
        return home ? home : curns();
    }
    return dflt;
}

W* oomemberclass(W* member) {
    W* ns = isref(member[SYM_OWNER]) ? oons(member[SYM_OWNER]) : curns();
    for (W p = ooinfoitem(ns, CI_PARTS); isref(p); p = P(p)[IP_NEXT])
        if (isref(P(p)[IP_TREE]) && find_symbol_in(P(P(p)[IP_TREE]), symname(member), symnamelen(member), ET_WCHAR16, 1) == member)
            return oons(P(p)[IP_CLASS]);
    return nullptr;
}

namespace {

// A member of the table that is public, or none.
W* publicin(W* tree, const void* text, UW len, uint32_t type) {
    W* s = tree ? find_symbol_in(tree, text, len, int(type), 1) : nullptr;
    return s && symclass(s) != NC_UNDEF && (kindword(s) & SYMK_PUBLIC) ? s : nullptr;
}

}  // namespace

W* oonamesearch(W* ns, const void* text, UW len, uint32_t type) {
    W* view = nullptr;
    if ((ns[NS_FLAGS] & OOF_CAST) && isref(ooinfoitem(ns, CI_CAST))) {
        W* cast = P(ooinfoitem(ns, CI_CAST));
        view = oons(cast[DR_LEFT]);
        ns = oons(cast[DR_RIGHT]);
    } else if (ns == curns() && isref(stateentry(SE_CURINST))) {
        view = oons(stateentry(SE_CURINST));
    }
    if (!ns) return nullptr;
    W* found = nullptr;
    if (ns[NS_FLAGS] & OOF_INSTANCE) {
        W* part = firstpart(ns);
        for (W p = ooinfoitem(ns, CI_PARTS); view && isref(p); p = P(p)[IP_NEXT])
            if (oons(P(p)[IP_CLASS]) == view) part = P(p);
        for (; part && !found; part = nextpart(part))
            found = publicin(isref(part[IP_TREE]) ? P(part[IP_TREE]) : nullptr, text, len, type);
    } else if (ns[NS_FLAGS] & OOF_CLASS) {
        // a base still kept by its name ends the search: resolving it could move the text
        for (W* cls = ns; cls && !found; cls = oons(ooclassof(cls, OOB_NONE)))
            found = publicin(ooownsymtab(cls), text, len, type);
    }
    return oovisible(found, ns);
}

int oomemberread(W* node, W* out) {
    W v = symget(node);
    if (foreignmembers && foreignmembers->owns(v)) return foreignmembers->read(node, out);
    if (isresource(v, SUB_PROPTYPE)) return oopropread(node, nullptr, out);
    // an event is called through the function that stands for it: none here
    if (isresource(v, SUB_EVENT)) APLERR(ERR_VALUE);
    if (isresource(v, SUB_FIELD)) {
        W slot = v;
        v = oofieldget(&slot);
        if (!isref(v)) APLERR(ERR_VALUE);
    }
    *out = si_ref(v);
    return 1;
}

void oomemberassign() {
    W* node = P(reg(REG_LEFT).pocket);
    if (foreignmembers && foreignmembers->owns(symget(node))) return foreignmembers->assign();
    if (isresource(symget(node), SUB_PROPTYPE)) oopropassign();
    if (!isresource(symget(node), SUB_FIELD)) APLERR(ERR_NONCE);
    ProtectedLocal keep;
    protpush(&keep, reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = si_ref(symget(node));
    oofieldput();
    slotrelease(&reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
}

int oolookup(W* node, int assigning, W* out, bool dotted) {
    bool base = oobaseflag;
    oobaseflag = false;
    W* ns = curns();
    if (!ns) return -1;
    if (!(ns[NS_FLAGS] & (OOF_INSTANCE | OOF_CLASS))) return foreignmembers && !base ? foreignmembers->lookup(&node, assigning, out) : -1;
    Name n;
    if (!nameof(node, &n) || isinitresult(n)) return -1;
    W* view = isref(stateentry(SE_CURINST)) ? oons(stateentry(SE_CURINST)) : nullptr;
    if (!view && (ns[NS_FLAGS] & OOF_CAST)) {
        // a cast view: its real instance under the view's class.  Both are read
        // first: leaving the view may release it (a view nothing else holds, as
        // in (B ⎕CLASS ⎕NEW D).F) and its cast record with it.
        W* cast = P(ooinfoitem(ns, CI_CAST));
        W* inst = oons(cast[DR_RIGHT]);
        view = oons(cast[DR_LEFT]);
        nssetcur(inst);
        ooinstset(view);
        ns = curns();
    }
    W* found = nullptr;
    W* owner = nullptr;
    if (ns[NS_FLAGS] & OOF_INSTANCE) {
        W* part = view ? ooinstpart(view) : firstpart(ns);
        if (base) {
            part = part ? nextpart(part) : nullptr;
            if (!part) APLERR(ERR_VALUE);
        }
        found = partsearch(part, n, ns, dotted, &owner);
    } else {
        W* cls = ns;
        if (base) {
            W b = ooclassof(view ? view : ns, OOB_ERROR | OOB_RESOLVE);
            if (!isref(b)) APLERR(ERR_VALUE);
            cls = P(b);
        }
        for (int first = view != nullptr; cls && !found; first = 0) {
            found = lookupone(ooownsymtab(cls), n, first, ns, dotted);
            owner = cls;
            if (!found) {
                W b = ooclassof(cls, OOB_ERROR | OOB_RESOLVE);
                cls = isref(b) ? P(b) : nullptr;
            }
        }
    }
    return found ? memberuse(found, owner, assigning, out, nullptr) : -1;
}

int oolookupin(W* inst, W* node, W* out) {
    Name n;
    if (oobaseflag || !(inst[NS_FLAGS] & OOF_INSTANCE) || (inst[NS_FLAGS] & OOF_CAST) || !nameof(node, &n) ||
        isinitresult(n))
        return 0;
    // a name of the instance's own table is read there
    W* own = isref(inst[NS_TREE]) ? find_symbol_in(P(inst[NS_TREE]), n.text, n.len, ET_WCHAR16, 1) : nullptr;
    if (own && (symclass(own) != NC_UNDEF || isref(symget(own)) || (kindword(own) & SYMK_LINKATTR))) return 0;
    W* owner = nullptr;
    W* found = partsearch(firstpart(inst), n, inst, true, &owner);
    if (!found) return 0;
    // only what reads the same from outside: a method run in the instance
    // itself, a variable, a field's value, a public property read; anything
    // that fails, or is bound elsewhere, is left to the lookup from inside
    W v = symget(found);
    switch (symclass(found)) {
    case NC_VAR:
    case NC_NS:
        break;
    case NC_FN:
    case NC_METHOD:
        if (isrecord(v) && P(v)[DR_OP] == CODE_VIEWCALL) return 0;   // an override binding
        if (fnattrs(v) & (FA_SHARED | FA_CTOR | FA_DTOR)) return 0;
        break;
    case NC_PROP:
        if (isresource(v, SUB_FIELD)) {
            // its check names the namespace it was made in, which must be an instance
            W sym = P(v)[FLD_SYMBOL];
            W* made = isref(sym) ? oons(P(sym)[SYM_OWNER]) : nullptr;
            if (!isref(P(v)[FLD_VALUE]) || !made || !(made[NS_FLAGS] & OOF_INSTANCE)) return 0;
            break;
        }
        if (!isresource(v, SUB_PROPTYPE) || !isref(P(v)[PT_GET]) || !(oomemberattrs(found, 0) & FA_PUBLIC)) return 0;
        break;
    default:
        return 0;
    }
    return memberuse(found, owner, 0, out, inst);
}

void opviewcall(int, W) {
    nspush();   // popped through its own continuation when the function has completed
    W inner = P(fnreg())[DR_LEFT];
    W* cls = oons(P(fnreg())[DR_RIGHT]);
    if (isrecord(inner) && P(inner)[DR_OP] == CODE_NSFN) ooenterview(nsderef(P(P(inner)[DR_RIGHT])), cls);
    else ooinstset(cls);
    opdropto(DR_LEFT, nullptr);
    if (isrecord(fnreg()) && P(fnreg())[DR_OP] == CODE_NSFN) opdropto(DR_LEFT, nullptr);
    applyfn(1);
}

bool oocallsback(W* f) {
    uint32_t sub = fsubkind(f);
    return pclass(f) == FC_MARKER && (sub == MK_CTOR || sub == MK_BASECTOR || sub == MK_DTORRUN || sub == MK_NILMETHOD || sub == MK_PROPNUM ||
                                    sub == MK_PROPCALL || sub == MK_DISTSEG);
}

bool oonilmethod(W v) {
    if (!isrecord(v)) return false;
    W code = P(v)[DR_OP];
    if (code == CODE_PROPCALL) return true;
    if (code == CODE_NSFN) return isniladicfn(P(v)[DR_LEFT]);
    if (code != CODE_VIEWCALL) return false;
    // a method record, or an override binding {function, class} run in the current namespace
    W left = P(v)[DR_LEFT];
    return isrecord(left) ? isniladicfn(P(left)[DR_LEFT]) : isniladicfn(left);
}

void oonilcall() {
    if (P(itemreg())[DR_OP] == CODE_PROPCALL) {
        // a get function that takes the arguments namespace, or any of a property read by
        // index; a niladic one runs as a niladic method
        bool indexed = P(P(itemreg())[DR_RIGHT])[PT_ATTR] & (PA_KEYED | PA_NUMBERED);
        if (indexed || !isniladicfn(P(P(P(itemreg())[DR_LEFT])[DR_LEFT])[DR_LEFT])) oopropcall(&itemreg());
        W view = si_ref(P(itemreg())[DR_LEFT]);
        si_drop(&itemreg());
        itemreg() = view;
    }
    ProtectedLocal rec;
    protpush(&rec, itemreg());
    itemreg() = 0;
    // a method record {bound function, class}, or a function bound to its namespace alone
    bool view = P(rec.pocket)[DR_OP] == CODE_VIEWCALL;
    bool bound = !view || isrecord(P(rec.pocket)[DR_LEFT]);
    auto fn = [&] {
        W* r = P(rec.pocket);
        return !bound ? r[DR_LEFT] : view ? P(r[DR_LEFT])[DR_LEFT] : r[DR_LEFT];
    };
    nspush();   // popped by the continuation when the method has returned
    W* ns = nullptr;
    if (bound) ns = nsderef(P(P(view ? P(rec.pocket)[DR_LEFT] : rec.pocket)[DR_RIGHT]));
    if (view && bound) ooenterview(ns, oons(P(rec.pocket)[DR_RIGHT]));
    else if (view) ooinstset(oons(P(rec.pocket)[DR_RIGHT]));
    else if (ns != curns()) nssetcur(ns);
    W* f = si_pushframe(MK_NILMETHOD, 1, 1);
    f[NM_FN] = si_ref(fn());
    si_pushctx(0);
    fnreg() = si_ref(fn());
    protdrop(&rec);
    callfn();
}

void oonilresume(int, W) {
    uint32_t syntax = fnhdrflags(P(sitop()[NM_FN]));
    si_pop();
    nspop();
    oomembervalue(syntax);
}

void oomembervalue(uint32_t syntax) {
    if (W* head = sitop(); head && hastag(head, frametag(FC_MARKER, MK_DISTSEG))) {
        opapply(1, MK_DISTSEG);
        statejump(PS_READ);   // (the walk goes on through its own states)
    }
    si_niladicvalue(syntax);
}

void oolookup_init() { event_addhandler(forgetwalks); }

void quadbase() {
    bool head = oobasehead;
    oobasehead = false;
    if (!head) APLERR(ERR_SYNTAX);
    W* ns = curns();
    if (!ooinstclass(ns) && !ooisclass(ns)) APLERR(ERR_DOMAIN);
    oobaseflag = true;
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns));
}
