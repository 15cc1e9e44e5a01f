// Properties at run time: accessors called where a property is read or
// assigned, with their PropertyArguments namespace.
#include "classes/oo_props.h"

#include <cstring>

#include "classes/oo_core.h"
#include "classes/oo_lookup.h"
#include "exec/apply.h"
#include "exec/fixfn.h"
#include "exec/ideval.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/tokenise.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/util.h"
#include "state/symtab.h"
#include "structural/iass.h"
#include "structural/index.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "sysfns/isolates.h"

namespace {

// The accessor's marker: the function (whose header says what its value
// is), the bracket's items of P[I]←V on a property that is not indexed or of
// P[I] f← B on one that is (0 otherwise), the bracket's items to set at (0
// but for AC_MODINDEXED after P[I] f← B on an indexed property), and what
// the accessor does.
enum : int { PC_FN = 5, PC_ITEMS = 6, PC_SETAT = 7, PC_SET = 8, PC_WORDS = 4, PC_SLOTS = 3 };

constexpr W INDEXED = PA_KEYED | PA_NUMBERED;

// Variable name (len units) of the current namespace set to the value in
// *slot (one more reference; a namespace has name class 9).
void defvar(const char16_t* name, UW len, W* slot) {
    W* node = find_symbol(name, len, ET_WCHAR16, sym_insert, nullptr);
    symset(node, si_ref(*slot), oons(*slot) ? NC_NS : NC_VAR);
}

// Indexers (the n index items in ix, an elided axis given as an empty
// vector) and IndexersSpecified (1 where an index was given) in the current
// namespace.
void defindexers(ProtectedLocal* ix, int n) {
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_NESTED, 1, n)));
    W* d = static_cast<W*>(pdata(P(v.pocket)));
    for (int i = 0; i < n; i++) d[i] = si_ref(ix[i].pocket ? ix[i].pocket : rootarea[RW_ZILDE]);
    pocketsimplify(&v.pocket);
    defvar(u"Indexers", 8, &v.pocket);
    slotrelease(&v.pocket);
    v.pocket = A(getarray(ET_INT8, 1, n));
    for (int i = 0; i < n; i++) static_cast<int8_t*>(pdata(P(v.pocket)))[i] = ix[i].pocket != 0;
    squeeze_array(P(v.pocket));
    defvar(u"IndexersSpecified", 17, &v.pocket);
    protdrop(&v);
}

// A new PropertyArguments namespace (a child of the root) for the property
// whose symbol is in *sym, with NewValue from *value when given and the n
// indexes in ix, is left (its reference) in *out.
void propargs(W* sym, W* value, W* out, ProtectedLocal* ix = nullptr, int n = 0) {
    nspush();
    nssetcur(rootns());
    ProtectedLocal keep[2];   // the namespace, a value being defined
    protpushn(keep, 2);
    keep[1].pocket = A(nsnew());   // the caller's count
    nssetcur(P(keep[1].pocket));
    keep[0].pocket = A(mknamestrat(sym));
    defvar(u"Name", 4, &keep[0].pocket);
    if (value) defvar(u"NewValue", 8, value);
    if (n) defindexers(ix, n);
    nspop();
    *out = si_ref(P(keep[1].pocket)[NS_SELF]);
    for (ProtectedLocal& k : keep) protdrop(&k);
}

// A KEYED property's new value against its indexes: each given index
// contributes its shape, an elided axis any length.  A namespace, a scalar
// and a single element go to every position.
void shapecheck(W value, ProtectedLocal* ix, int n) {
    W* v = P(value);
    if (!isarray(v) || prank(v) == 0 || pocketcount(v) == 1) return;
    uint32_t rank = 0;
    for (int i = 0; i < n; i++) rank += ix[i].pocket ? prank(P(ix[i].pocket)) : 1;
    if (rank != prank(v)) APLERR(ERR_RANK);
    for (int i = 0, axis = 0; i < n; i++) {
        if (!ix[i].pocket) {
            axis++;
            continue;
        }
        W* x = P(ix[i].pocket);
        for (uint32_t k = 0; k < prank(x); k++, axis++)
            if (pshape(x)[k] != pshape(v)[axis]) APLERR(ERR_LENGTH);
    }
}

// Call accessor k[0] with the arguments namespace in k[1], in namespace
// k[2] under the view of class k[3]; the caller's registers wait in a
// context frame below the marker.  Every protected local from the head down
// to k[3] is released.
// What the accessor does (word PC_SET): read, set, set P[I]←V, read the
// whole value that P[I]←V then changes and sets, or read the value that
// P f← B changes, or read the whole value that P[I] f← B changes, or read
// the values at I that P[I] f← B on an indexed property changes;
// AC_MODAPPLY and AC_MODINDEXED mark f being applied.
enum : int { AC_GET, AC_SET, AC_INDEXSET, AC_MODIFY, AC_MODWHOLE, AC_MODAPPLY, AC_MODSELECT, AC_MODINDEXED,
              AC_STRAND, AC_STRANDITEM, AC_MODAT };

// The marker of what an accessor does (set) over a context that holds the
// caller's registers, in the namespace and under the class view of k (as
// for accessorcall); *items (when given) moves into it.
W* pushmarker(ProtectedLocal* k, int set, W* items) {
    si_pushctx(0);
    nspush();   // popped by the continuation when the accessor has returned
    if (P(k[2].pocket) != curns()) nssetcur(P(k[2].pocket));
    ooinstset(P(k[3].pocket));
    W* f = si_pushframe(MK_PROPCALL, PC_WORDS, PC_SLOTS);
    f[PC_ITEMS] = items ? *items : 0;
    if (items) *items = 0;
    f[PC_SET] = set;
    return f;
}

// The items of AC_MODIFY's bracket go in *items.
[[noreturn]] void accessorcall(ProtectedLocal* k, int set, W* items = nullptr) {
    W* f = pushmarker(k, set, items);
    f[PC_FN] = si_ref(k[0].pocket);
    reg(REG_RIGHT).pocket = k[1].pocket;
    k[1].pocket = 0;
    // a niladic get function comes back through a context frame
    if (fnhdrflags(P(k[0].pocket)) & HF_RIGHT) execflags[XF_NEEDRESULT] = set == AC_GET || set == AC_MODIFY || set == AC_MODWHOLE || set == AC_MODSELECT || set == AC_MODAT;
    else si_pushctx(0);
    fnreg() = k[0].pocket;
    k[0].pocket = 0;
    prot_cutback(&k[3]);
    callfn();
}

[[noreturn]] void numberedcall(ProtectedLocal* k, W* sym, ProtectedLocal* ix, int n, W* value, int ending = AC_SET);

// Accessor fn of the property whose symbol is node, with where it runs, in
// k as for accessorcall: a shared accessor runs in the class, any other in
// the instance that holds the property.
void accessorhome(W* node, W fn, ProtectedLocal* k) {
    W* owner = oomemberclass(node);
    W* ns = (fnattrs(fn) & FA_SHARED) && owner ? owner : oons(node[SYM_OWNER]);
    if (!ns || !owner) APLERR(ERR_VALUE);
    if (!(fnattrs(fn) & FA_SHARED) && !(ns[NS_FLAGS] & OOF_INSTANCE)) APLERR(ERR_VALUE);
    k[0].pocket = si_ref(fn);
    k[2].pocket = si_ref(A(ns));
    k[3].pocket = si_ref(A(owner));
}

// The set accessor of the property whose symbol is in the left register is
// called with the right register's value (or *value) as NewValue and the n
// indexes in ix (pushed after k, which holds the accessor's four slots); its
// ending is P[I]←V's when ending is AC_INDEXSET or there are indexes.
[[noreturn]] void setcall(ProtectedLocal* k, ProtectedLocal* ix, int n, W* value = nullptr, int ending = AC_SET) {
    W* node = P(reg(REG_LEFT).pocket);
    // what ran before (a get function, f) may have let the instance go
    if (!isresource(symget(node), SUB_PROPTYPE)) APLERR(ERR_VALUE);
    W* type = P(symget(node));
    W fn = type[PT_SET];
    if (!isref(fn) || !(fnhdrflags(P(fn)) & HF_RIGHT)) APLERR(ERR_SYNTAX);
    W* nv = value ? value : &reg(REG_RIGHT).pocket;
    // a KEYED property is only ever set at indexes; a NUMBERED one assigned
    // whole sets every element
    if (!n && (type[PT_ATTR] & PA_KEYED)) APLERR(ERR_NONCE);
    else if (type[PT_ATTR] & PA_KEYED) shapecheck(*nv, ix, n);
    bool numbered = type[PT_ATTR] & PA_NUMBERED;
    accessorhome(node, fn, k);
    // a NUMBERED property is set element by element, after its shape function
    if (numbered) numberedcall(k, &reg(REG_LEFT).pocket, ix, n, nv, ending);
    propargs(&reg(REG_LEFT).pocket, nv, &k[1].pocket, ix, n);
    accessorcall(k, n ? AC_INDEXSET : ending);
}

// The get function of the property whose symbol is in the left register
// gives its whole value for an assignment that changes it and hands the
// result to the set function (what: AC_MODIFY, AC_MODWHOLE or AC_MODSELECT;
// *items as for accessorcall).  k as for setcall.
[[noreturn]] void getthenset(ProtectedLocal* k, int what, W* items) {
    W* node = P(reg(REG_LEFT).pocket);
    W* type = P(symget(node));
    W get = type[PT_GET], set = type[PT_SET];
    if (!isref(get) || !isref(set) || !(fnhdrflags(P(set)) & HF_RIGHT)) APLERR(ERR_SYNTAX);
    accessorhome(node, get, k);
    if (fnhdrflags(P(k[0].pocket)) & HF_RIGHT) propargs(&reg(REG_LEFT).pocket, nullptr, &k[1].pocket);
    accessorcall(k, what, items);
}

// The get function of P[I]←V or P[I] f← B has given the whole value (result
// register), under its frame: the frame goes, *value takes the value and
// the result register the positions I selects in it, or every position in
// order when every (the values read at I of an indexed property), and
// *items the bracket's items.  The registers are as the assignment left
// them: the property's symbol, V, the assignment.
void wholepositions(ProtectedLocal* value, ProtectedLocal* items, bool every) {
    ProtectedLocal ix[MAXRANK];
    protpushn(ix, MAXRANK);
    ProtectedLocal sym;
    protpush(&sym);
    value->pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    items->pocket = sitop()[PC_ITEMS];
    sitop()[PC_ITEMS] = 0;
    si_pop();
    nspop();
    si_popctx();
    if (!isref(value->pocket)) APLERR(ERR_VALUE);
    W* v = P(value->pocket);
    int n = every ? (isarray(v) ? int(prank(v)) : 0) : int(pocketcount(P(items->pocket)));
    for (int i = 0; !every && i < n; i++) ix[i].pocket = si_ref(static_cast<W*>(pdata(P(items->pocket)))[i]);
    sym.pocket = reg(REG_LEFT).pocket;
    reg(REG_LEFT).pocket = value->pocket;
    value->pocket = 0;
    indexcore(ix, n, IX_POSITIONS, UW(curio()));
    value->pocket = reg(REG_LEFT).pocket;
    reg(REG_LEFT).pocket = sym.pocket;
    sym.pocket = 0;
    prot_cutback(&ix[MAXRANK - 1]);
}

// The n items of I in ix (an elided axis 0) move into a new nested vector in *items.
void bracketvector(ProtectedLocal* ix, int n, W* items) {
    *items = A(getarray(ET_NESTED, 1, UW(n)));
    for (int i = 0; i < n; i++) static_cast<W*>(pdata(P(*items)))[i] = ix[i].pocket, ix[i].pocket = 0;
}

// P[I]←V (what AC_MODIFY) or P[I] f←V (AC_MODSELECT) on a property that is
// not indexed (its symbol in the left register, the n items of I in ix):
// the get function gives the whole value first (modifydone or modselect
// goes on).  k as for setcall.
[[noreturn]] void modifycall(ProtectedLocal* k, ProtectedLocal* ix, int n, int what) {
    ProtectedLocal items;
    protpush(&items);
    bracketvector(ix, n, &items.pocket);
    getthenset(k, what, &items.pocket);
}

// P[I] f← B on a KEYED or NUMBERED property (its symbol in the left
// register, the n items of I in ix): its get function reads the values at
// I (modselect goes on, which changes them and has them set at I).  k as
// for setcall.
[[noreturn]] void modifyat(ProtectedLocal* k, ProtectedLocal* ix, int n) {
    W* node = P(reg(REG_LEFT).pocket);
    W* type = P(symget(node));
    W get = type[PT_GET], set = type[PT_SET];
    if (!isref(get) || !isref(set) || !(fnhdrflags(P(get)) & HF_RIGHT) || !(fnhdrflags(P(set)) & HF_RIGHT))
        APLERR(ERR_SYNTAX);
    accessorhome(node, get, k);
    ProtectedLocal items, sym;
    protpush(&items);
    protpush(&sym, si_ref(reg(REG_LEFT).pocket));
    if (type[PT_ATTR] & PA_KEYED) {
        propargs(&sym.pocket, nullptr, &k[1].pocket, ix, n);
        bracketvector(ix, n, &items.pocket);
        accessorcall(k, AC_MODAT, &items.pocket);
    }
    // a NUMBERED property is read element by element under the marker, which
    // keeps a copy of the bracket's items
    items.pocket = A(getarray(ET_NESTED, 1, UW(n)));
    for (int i = 0; i < n; i++) static_cast<W*>(pdata(P(items.pocket)))[i] = si_ref(ix[i].pocket);
    pushmarker(k, AC_MODAT, &items.pocket);
    numberedcall(k, &sym.pocket, ix, n, nullptr);
}

// The get function of P[I] f← B has given the whole value, or the values
// at I of an indexed property when at (result register), under its frame:
// the value goes to a name of a namespace of its own, and the modified
// assignment of that name at I (at every position) runs through the
// executor, which comes back to a marker holding the name (modselectset
// goes on).
[[noreturn]] void modselect(bool at) {
    // the value, the namespace, the name (twice: one goes into the
    // selection), the selection, f's record, B, the bracket's items
    enum { VAL, NS, NAME, TARGET, SEL, FN, B, ITEMS, HELD };
    ProtectedLocal h[HELD];
    protpushn(h, HELD);
    wholepositions(&h[VAL], &h[ITEMS], at);
    nspush();
    nssetcur(rootns());
    h[NS].pocket = A(nsnew());   // the caller's count
    nssetcur(P(h[NS].pocket));
    W* node = find_symbol(u"v", 1, ET_WCHAR16, sym_insert, nullptr);
    symset(node, si_ref(h[VAL].pocket), NC_VAR);
    nspop();
    h[NAME].pocket = si_ref(A(node));
    h[TARGET].pocket = si_ref(h[NAME].pocket);
    h[SEL].pocket = selrefnew(&h[TARGET], &h[VAL]);   // both move into it
    P(h[SEL].pocket)[SR_POSITIONS] = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    h[FN].pocket = si_ref(fnreg());
    h[B].pocket = si_ref(reg(REG_RIGHT).pocket);
    si_pushctx(0);
    W* f = si_pushframe(MK_PROPCALL, PC_WORDS, PC_SLOTS);
    f[PC_FN] = h[NAME].pocket;
    f[PC_ITEMS] = h[NS].pocket;
    f[PC_SETAT] = at ? h[ITEMS].pocket : 0;
    if (!at) slotrelease(&h[ITEMS].pocket);   // a whole value is set whole
    f[PC_SET] = AC_MODINDEXED;
    reg(REG_LEFT).pocket = h[SEL].pocket;
    reg(REG_RIGHT).pocket = h[B].pocket;
    fnreg() = h[FN].pocket;
    for (ProtectedLocal& x : h) x.pocket = 0;
    prot_cutback(&h[HELD - 1]);
    execflags[XF_NEEDRESULT] = 0;   // what the modified assignment gives is not kept
    applyfn(0);
    statejump(PS_RETURNED);   // a modification by primitives returns here
}

// The modified assignment of P[I] f← B has changed the copy held by the
// marker's name: the set function takes its value (at I for an indexed
// property), and B arrives where the target stood.
[[noreturn]] void modselectset() {
    ProtectedLocal k[4];
    protpushn(k, 4);
    ProtectedLocal z;
    protpush(&z, si_ref(symget(P(sitop()[PC_FN]))));
    ProtectedLocal ix[MAXRANK];
    protpushn(ix, MAXRANK);
    W items = sitop()[PC_SETAT];
    int n = isref(items) ? int(pocketcount(P(items))) : 0;
    for (int i = 0; i < n; i++) ix[i].pocket = si_ref(static_cast<W*>(pdata(P(sitop()[PC_SETAT])))[i]);
    slotrelease(&reg(REG_RESULT).pocket);
    si_pop();
    si_popctx();
    setcall(k, ix, n, &z.pocket, AC_INDEXSET);
}

// The get function of P f← B has given the value (result register), under
// its frame: f is applied to it and B through the executor, which comes
// back to a marker of its own (modwholeset goes on).
[[noreturn]] void modwholeapply() {
    ProtectedLocal held[3];   // the value, f, B
    protpushn(held, 3);
    held[0].pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    si_pop();
    nspop();
    si_popctx();
    if (!isref(held[0].pocket)) APLERR(ERR_VALUE);
    // the registers as P f← B left them: the symbol, B and the assignment's record
    held[1].pocket = si_ref(P(fnreg())[DR_LEFT]);
    held[2].pocket = si_ref(reg(REG_RIGHT).pocket);
    si_pushctx(0);
    W* f = si_pushframe(MK_PROPCALL, PC_WORDS, PC_SLOTS);
    f[PC_FN] = f[PC_ITEMS] = 0;
    f[PC_SET] = AC_MODAPPLY;
    reg(REG_LEFT).pocket = held[0].pocket;
    fnreg() = held[1].pocket;
    reg(REG_RIGHT).pocket = held[2].pocket;
    held[0].pocket = held[1].pocket = held[2].pocket = 0;
    prot_cutback(&held[2]);
    execflags[XF_NEEDRESULT] = 1;
    applyfn(0);
    statejump(PS_RETURNED);   // a primitive returns here
}

// f of P f← B has given the new value (result register): the set function takes it.
[[noreturn]] void modwholeset() {
    ProtectedLocal k[4];
    protpushn(k, 4);
    ProtectedLocal z;
    protpush(&z, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    si_pop();
    si_popctx();
    if (!isref(z.pocket)) APLERR(ERR_VALUE);
    // from here it ends as P←V does
    si_drop(&fnreg());
    fnreg() = CODE_ASSIGN;
    setcall(k, nullptr, 0, &z.pocket);
}

// The get function of P[I]←V has given the whole value (result register),
// under its frame: V goes in at I, and the set function gets the result.
[[noreturn]] void modifydone() {
    ProtectedLocal k[4];
    protpushn(k, 4);
    ProtectedLocal value, items;
    protpush(&value);
    protpush(&items);
    wholepositions(&value, &items, false);
    // V stored at the positions (as A[I]←V stores)
    reg(REG_STORETARGET).pocket = value.pocket;
    value.pocket = 0;
    reg(REG_STOREPOSITIONS).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    iassstore(1);
    value.pocket = reg(REG_STORETARGET).pocket;
    reg(REG_STORETARGET).pocket = 0;
    slotrelease(&reg(REG_STOREPOSITIONS).pocket);
    setcall(k, nullptr, 0, &value.pocket, AC_INDEXSET);
}

// The default property of instance ns: its symbol, or null.  The parts are
// searched from the most derived class's.
W* defaultprop(W* ns) {
    for (W p = ooinfoitem(ns, CI_PARTS); isref(p); p = P(p)[IP_NEXT]) {
        W tree = P(p)[IP_TREE];
        if (!isref(tree)) continue;
        for (W* s = symnext_in(P(tree), nullptr); s; s = symnext_in(P(tree), s)) {
            W v = symget(s);
            if (symclass(s) == NC_PROP && isresource(v, SUB_PROPTYPE) && (P(v)[PT_ATTR] & PA_DEFAULT)) return s;
        }
    }
    return nullptr;
}

// P[I]←V has called its set functions, the registers back as they were:
// the arrow is still pending; its value arrives where the target stood.
[[noreturn]] void indexsetdone() {
    slotrelease(&reg(REG_LEFT).pocket);
    si_drop(&fnreg());
    W v = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT).pocket = 0;
    if (stmtstart(readpos()) && execflags[XF_NEEDRESULT] != 1) {
        si_drop(&v);
        statejump(PS_READ);
    }
    reg(REG_RESULT).pocket = v;
    execflags[XF_RESITEM] = 1;
    statejump(PS_VALUE);
}

// P←V has called its set functions, the registers back as they were: the
// assignment's own ending, as if its handler had returned.
void setdone() {
    slotrelease(&reg(REG_LEFT).pocket);
    assignedvalue();
    fnreg() = 0;
    slotrelease(&reg(REG_RIGHT).pocket);
}

// The frame of (A B C)←V with properties among the names: the names, V,
// and the name reached.
enum : int { STR_NAMES = PC_FN, STR_VALUE = PC_ITEMS, STR_AT = PC_SET + 1 };

// The names of the strand frame on top take their items from the one
// reached: a property through its set function, after which the executor
// comes back here (AC_STRANDITEM).  At the end the assignment ends.
void strandnext() {
    for (;;) {
        W* f = sitop();
        UW i = UW(f[STR_AT]), n = pocketcount(P(f[STR_NAMES]));
        if (i == n) {
            si_pop();
            return setdone();
        }
        f[STR_AT] = W(i + 1);
        W name = static_cast<W*>(pdata(P(f[STR_NAMES])))[i];
        if (isolate_assigned(name)) continue;
        ProtectedLocal k[4];
        protpushn(k, 4);
        ProtectedLocal node, item;
        protpush(&node, si_ref(name));
        protpush(&item);
        strandvalue(&item.pocket, i);
        if (!isresource(symget(P(node.pocket)), SUB_PROPTYPE)) {
            strandname(P(node.pocket), &item.pocket);
            prot_cutback(&k[3]);
            continue;
        }
        // the names, V and the arrow wait in a context of their own
        si_pushctx(0);
        reg(REG_LEFT).pocket = node.pocket;
        node.pocket = 0;
        setcall(k, nullptr, 0, &item.pocket, AC_STRANDITEM);
    }
}

// A property among the names of the strand frame has been set: the names,
// V and the arrow are back, and the next name takes its item.
void strandresume() {
    si_popctx();
    strandnext();
}

W* instanceof(W v) {
    W* ns = isref(v) && isnsvalue(v) ? oons(v) : nullptr;
    return ns && (ns[NS_FLAGS] & OOF_INSTANCE) ? ns : nullptr;
}

// ---- NUMBERED properties ----------------------------------------------------------------------

// The frame of a NUMBERED property read or set: the get (or set) function,
// the property's symbol, the elements' indexes (a matrix, a row each), the
// values read so far, the bracket's items (0 for none; an item 0 for an
// elided axis), the new value of a set (0 for a read); the element reached,
// the stage (0 the shape function runs, 1 the accessor), the caller's index
// origin, the element count, and how a set ends (AC_STRANDITEM for a name of
// a strand assignment).
enum : int { NF_GET = 5, NF_SYM, NF_POS, NF_RESULT, NF_ITEMS, NF_VALUE, NF_K, NF_STAGE, NF_IO, NF_COUNT, NF_ENDING, NF_END };

// The shape function has given S (result register): the elements it makes,
// selected by the bracket's items, become the rows of NF_POS, and the
// result its shape (S itself, or the items' shapes one after the other).
void numelements() {
    W* s = isref(reg(REG_RESULT).pocket) ? P(reg(REG_RESULT).pocket) : nullptr;
    if (!s || pkind(s) != PK_SIMPLE || !(typeinfo[ptype(s)].flags & TF_NUMERIC) || prank(s) > 1) APLERR(ERR_DOMAIN);
    UW r = pocketcount(s);
    if (r == 0 || r > MAXRANK) APLERR(ERR_RANK);
    int64_t d[MAXRANK];
    for (UW i = 0; i < r; i++)
        if ((d[i] = pock_intat(s, i, -1)) < 0) APLERR(ERR_DOMAIN);
    W* f = sitop();
    W* items = isref(f[NF_ITEMS]) ? P(f[NF_ITEMS]) : nullptr;
    if (items && pocketcount(items) != r) APLERR(ERR_RANK);
    int64_t io = f[NF_IO];
    // each axis: the given index (checked) or the whole axis
    UW shape[MAXRANK], rank = 0, count = 1, len[MAXRANK];
    for (UW i = 0; i < r; i++) {
        W it = items ? static_cast<W*>(pdata(items))[i] : 0;
        W* x = isref(it) ? P(it) : nullptr;
        if (x && (pkind(x) != PK_SIMPLE || (pocketcount(x) && !(typeinfo[ptype(x)].flags & TF_NUMERIC))))
            APLERR(ERR_DOMAIN);
        len[i] = x ? pocketcount(x) : UW(d[i]);
        for (UW k = 0; x && k < pocketcount(x); k++) {
            int64_t v = pock_intat(x, k, -1) - io;
            if (v < 0 || v >= d[i] || pock_realat(x, k, -1) != double(v + io)) APLERR(ERR_INDEX);
        }
        uint32_t xr = x ? prank(x) : 1;
        if (rank + xr > MAXRANK) APLERR(ERR_LIMIT);
        for (uint32_t k = 0; k < xr; k++) shape[rank++] = x ? pshape(x)[k] : UW(d[i]);
        count *= len[i];
    }
    ProtectedLocal keep[2];   // the rows, the result
    protpushn(keep, 2);
    W* pos = getarray(ET_INT32, 2, count * r);
    pshape(pos)[0] = count;
    pshape(pos)[1] = r;
    keep[0].pocket = A(pos);
    // no element selected: an empty numeric array of the selection's shape
    W* res = getarray(count ? ET_NESTED : ET_INT8, uint32_t(rank), count);
    std::memcpy(pshape(res), shape, rank * sizeof(UW));
    W* out = static_cast<W*>(pdata(res));
    for (UW k = 0; k < count; k++) out[k] = 0;
    keep[1].pocket = A(res);
    // the rows in ravel order: the last axis fastest
    f = sitop();
    items = isref(f[NF_ITEMS]) ? P(f[NF_ITEMS]) : nullptr;
    int32_t* row = static_cast<int32_t*>(pdata(P(keep[0].pocket)));
    UW at[MAXRANK] = {};
    for (UW k = 0; k < count; k++, row += r) {
        for (UW i = 0; i < r; i++) {
            W it = items ? static_cast<W*>(pdata(items))[i] : 0;
            row[i] = isref(it) ? pock_intat(P(it), at[i], 0) : int32_t(at[i] + io);
        }
        for (UW i = r; i-- > 0;) {
            if (++at[i] < len[i]) break;
            at[i] = 0;
        }
    }
    // a set's value: one element for all, or one for each, in the selection's
    // shape (as for indexed assignment of an array, LENGTH ERROR otherwise)
    W* value = isref(f[NF_VALUE]) ? P(f[NF_VALUE]) : nullptr;
    if (value && isarray(value) && pocketcount(value) != 1) {
        bool fits = prank(value) == rank;
        for (UW i = 0; fits && i < rank; i++) fits = pshape(value)[i] == shape[i];
        if (!fits) APLERR(ERR_LENGTH);
    }
    f[NF_POS] = keep[0].pocket;
    f[NF_RESULT] = keep[1].pocket;
    f[NF_COUNT] = count;
    keep[0].pocket = keep[1].pocket = 0;
    prot_cutback(&keep[1]);
    slotrelease(&reg(REG_RESULT).pocket);
}

// Call the get function for the element the frame has reached, with Name and
// the element's indexes.
[[noreturn]] void numcall() {
    W* f = sitop();
    UW r = pshape(P(f[NF_POS]))[1];
    ProtectedLocal args, sym, value;
    protpush(&args);
    protpush(&sym, si_ref(f[NF_SYM]));
    protpush(&value);
    bool set = isref(f[NF_VALUE]);
    if (set) acc_item(&value.pocket, P(f[NF_VALUE]), pocketcount(P(f[NF_VALUE])) == 1 ? 0 : UW(f[NF_K]));
    ProtectedLocal ix[MAXRANK];
    protpushn(ix, MAXRANK);
    // (the collector may have narrowed the rows since they were made)
    for (UW i = 0; i < r; i++) ix[i].pocket = A(mkint64(pock_intat(P(sitop()[NF_POS]), UW(sitop()[NF_K]) * r + i, 0)));
    propargs(&sym.pocket, set ? &value.pocket : nullptr, &args.pocket, ix, int(r));
    // what the call before left in the registers goes
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
    reg(REG_RIGHT).pocket = args.pocket;
    args.pocket = 0;
    fnreg() = si_ref(sitop()[NF_GET]);
    execflags[XF_NEEDRESULT] = !set;
    prot_cutback(&args);
    callfn();
}

// A NUMBERED property read (the n items in ix from its bracket, none for the
// whole property), or set to the value in *value: its shape function runs
// first, under a frame that then calls the get or set function once for each
// element; a set ends as setcall's ending says.  k holds the accessor, (an
// empty slot), the namespace and the class, as for accessorcall; *sym the
// property's symbol.
[[noreturn]] void numberedcall(ProtectedLocal* k, W* sym, ProtectedLocal* ix, int n, W* value, int ending) {
    if (!isref(P(symget(P(*sym)))[PT_SHAPE])) APLERR(ERR_SYNTAX);
    ProtectedLocal held[2];   // the symbol and the value, out of the registers the context takes
    protpushn(held, 2);
    held[0].pocket = si_ref(*sym);
    held[1].pocket = value ? si_ref(*value) : 0;
    W io = curio();
    if (n) {
        k[1].pocket = A(getarray(ET_NESTED, 1, n));
        for (int i = 0; i < n; i++) static_cast<W*>(pdata(P(k[1].pocket)))[i] = ix[i].pocket, ix[i].pocket = 0;
    }
    si_pushctx(0);
    nspush();   // popped when every element has been read
    if (P(k[2].pocket) != curns()) nssetcur(P(k[2].pocket));
    ooinstset(P(k[3].pocket));
    W* f = si_pushframe(MK_PROPNUM, NF_END - 5, NF_K - 5);
    f[NF_GET] = k[0].pocket;
    f[NF_SYM] = si_ref(held[0].pocket);
    f[NF_ITEMS] = k[1].pocket;
    f[NF_VALUE] = held[1].pocket;
    held[1].pocket = 0;
    k[0].pocket = k[1].pocket = 0;
    f[NF_IO] = io;
    f[NF_ENDING] = ending;
    k[0].pocket = si_ref(P(symget(P(f[NF_SYM])))[PT_SHAPE]);
    if (fnhdrflags(P(k[0].pocket)) & HF_RIGHT) {
        propargs(&held[0].pocket, nullptr, &k[1].pocket);
        reg(REG_RIGHT).pocket = k[1].pocket;
        k[1].pocket = 0;
        execflags[XF_NEEDRESULT] = 1;
    } else {
        si_pushctx(0);   // a niladic function comes back through a context frame
    }
    fnreg() = k[0].pocket;
    k[0].pocket = 0;
    prot_cutback(&k[3]);
    callfn();
}

}  // namespace

void oopropnumresume(int resume, W) {
    if (!resume) APLERR(ERR_NONCE);
    W* f = sitop();
    bool set = isref(f[NF_VALUE]);
    if (f[NF_STAGE] == 0) {
        numelements();
        sitop()[NF_STAGE] = 1;
    } else if (set) {
        slotrelease(&reg(REG_RESULT).pocket);   // what a set function gives is not kept
        sitop()[NF_K]++;
    } else {
        W v = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{};
        static_cast<W*>(pdata(P(f[NF_RESULT])))[f[NF_K]++] = v;
    }
    f = sitop();
    if (UW(f[NF_K]) < UW(f[NF_COUNT])) numcall();
    if (set) {
        bool whole = !isref(f[NF_ITEMS]);
        bool strand = f[NF_ENDING] == AC_STRANDITEM;
        si_pop();
        nspop();
        si_popctx();
        if (!whole) indexsetdone();
        if (strand) return strandresume();
        setdone();
        return;
    }
    ProtectedLocal res;
    protpush(&res, f[NF_RESULT]);
    f[NF_RESULT] = 0;
    si_pop();
    nspop();
    si_popctx();
    pocketsimplify(&res.pocket);
    reg(REG_RESULT).pocket = res.pocket;
    res.pocket = 0;
    protdrop(&res);
    // read for P[I] f← B, whose marker waits below
    f = sitop();
    if (pclass(f) == FC_MARKER && fsubkind(f) == MK_PROPCALL && f[PC_SET] == AC_MODAT) modselect(true);
    oomembervalue(0);
}

int oopropread(W* node, W* owner, W* out, W* here) {
    W* type = P(symget(node));
    if (!isref(type[PT_GET])) APLERR(ERR_SYNTAX);
    ProtectedLocal keep[2];   // the property type, the accessor's method record
    protpushn(keep, 2);
    keep[1].pocket = si_ref(A(type));
    if (!owner) owner = oomemberclass(node);
    if (!owner) APLERR(ERR_VALUE);
    keep[0].pocket = oomethod(type[PT_GET], owner, here);
    *out = oorecord(CODE_PROPCALL, &keep[0].pocket, &keep[1].pocket);
    for (ProtectedLocal& k : keep) protdrop(&k);
    return 2;
}

void oopropcall(W* slot) {
    ProtectedLocal keep[4];   // the accessor, its arguments, the namespace, the class
    protpushn(keep, 4);
    ProtectedLocal sym;       // the property's symbol, for its name
    protpush(&sym);
    ProtectedLocal ix[MAXRANK];
    protpushn(ix, MAXRANK);
    W* view = P(P(*slot)[DR_LEFT]);
    keep[3].pocket = si_ref(A(oons(view[DR_RIGHT])));
    keep[2].pocket = si_ref(A(nsderef(P(P(view[DR_LEFT])[DR_RIGHT]))));
    keep[0].pocket = si_ref(P(view[DR_LEFT])[DR_LEFT]);
    sym.pocket = si_ref(P(P(*slot)[DR_RIGHT])[PT_SYMBOL]);
    W kind = P(P(*slot)[DR_RIGHT])[PT_ATTR];
    si_drop(slot);
    // a KEYED or NUMBERED property takes the bracket to its right; an error the
    // accessor signals into the line points at the read, not where the bracket began
    W at = errpos();
    int n = kind & INDEXED ? bracketitems(ix) : 0;
    errpos() = at;
    if ((kind & PA_KEYED) && !n) APLERR(ERR_NONCE);
    // its get function takes each index or element
    if ((kind & INDEXED) && !(fnhdrflags(P(keep[0].pocket)) & HF_RIGHT)) APLERR(ERR_SYNTAX);
    if (kind & PA_NUMBERED) numberedcall(keep, &sym.pocket, ix, n, nullptr);
    propargs(&sym.pocket, nullptr, &keep[1].pocket, ix, n);
    accessorcall(keep, AC_GET);
}

void oopropassign() {
    ProtectedLocal keep[4];   // the accessor, its arguments, the namespace, the class
    protpushn(keep, 4);
    setcall(keep, nullptr, 0);
}

bool oopropstrandable(W* node) {
    W v = symget(node);
    if (!isresource(v, SUB_PROPTYPE)) return false;
    if (P(v)[PT_ATTR] & PA_KEYED) APLERR(ERR_NONCE);   // set an index at a time
    return true;
}

void oopropstrand() {
    W* f = si_pushframe(MK_PROPCALL, PC_WORDS + 1, PC_SLOTS);
    f[STR_NAMES] = si_ref(reg(REG_LEFT).pocket);
    f[STR_VALUE] = si_ref(reg(REG_RIGHT).pocket);
    f[PC_SET] = AC_STRAND;
    f[STR_AT] = 0;
    strandnext();
    APLERR(ERR_NONCE);   // not met: a property among the names goes through the executor
}

void oopropmodify() {
    ProtectedLocal keep[4];
    protpushn(keep, 4);
    W attr = P(symget(P(reg(REG_LEFT).pocket)))[PT_ATTR];
    if (attr & INDEXED) APLERR(ERR_NONCE);   // changed an index or element at a time
    getthenset(keep, AC_MODWHOLE, nullptr);
}

void oopropindex() {
    W r = reg(REG_RESULT).pocket;
    if (!isref(r)) return;
    W* node = pkind(P(r)) == PK_SYMBOL ? P(r) : nullptr;
    bool prop = node && symclass(node) == NC_PROP && isresource(symget(node), SUB_PROPTYPE);
    W* inst = prop ? nullptr : instanceof(node ? symget(node) : r);
    W* dflt = inst ? defaultprop(inst) : nullptr;
    if (!prop && !dflt) return;
    // P[I]←V through get and set, the instance's own bracket as the property's
    bool whole = !(P(symget(prop ? node : dflt))[PT_ATTR] & INDEXED);
    if (!node) {
        // inst[I]: the default property read where the instance stands
        // straight into its register: the releases below may run a destructor
        oowithin(inst, dflt, [](W* prop) { oopropread(prop, nullptr, &itemreg()); });
        slotrelease(&reg(REG_RESULT).pocket);
        oonilcall();
    }
    // P[I]←V or inst[I]←V: the set accessor with the indexes
    ProtectedLocal keep[4];
    protpushn(keep, 4);
    ProtectedLocal ix[MAXRANK];
    protpushn(ix, MAXRANK);
    // held while the value and the bracket go (a release may run a destructor)
    keep[0].pocket = si_ref(A(prop ? node : dflt));
    slotrelease(&reg(REG_RESULT).pocket);
    int n = bracketitems(ix);
    // P[I],←B comes as the append idiom; none stranded
    appendasmodified();
    W fn = fnreg();
    bool modified = isref(fn) && pkind(P(fn)) == PK_DERIVED && P(fn)[DR_OP] == CODE_ASSIGN;
    if ((fn != CODE_ASSIGN && !modified) || reg(REG_LEFT).pocket) APLERR(ERR_NONCE);
    reg(REG_LEFT).pocket = keep[0].pocket;
    keep[0].pocket = 0;
    if (whole) modifycall(keep, ix, n, modified ? AC_MODSELECT : AC_MODIFY);
    if (modified) modifyat(keep, ix, n);
    setcall(keep, ix, n);
}

void oopropresume(int resume, W) {
    if (!resume) APLERR(ERR_NONCE);   // a call record is called where it is read, never applied
    W* f = sitop();
    int set = int(f[PC_SET]);
    if (set == AC_MODIFY) modifydone();
    if (set == AC_MODWHOLE) modwholeapply();
    if (set == AC_MODAPPLY) modwholeset();
    if (set == AC_MODSELECT || set == AC_MODAT) modselect(set == AC_MODAT);
    if (set == AC_MODINDEXED) modselectset();
    uint32_t syntax = fnhdrflags(P(f[PC_FN]));
    if (set) slotrelease(&reg(REG_RESULT).pocket);   // what a set function gives is not kept
    si_pop();
    nspop();
    si_popctx();
    if (set == AC_GET) oomembervalue(syntax);
    if (set == AC_INDEXSET) indexsetdone();
    if (set == AC_STRANDITEM) return strandresume();
    setdone();
}
