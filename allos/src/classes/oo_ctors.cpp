// Making instances: the instance namespace, its parts and their symbol tables.
#include "classes/oo_ctors.h"

#include <cstring>

#include "classes/oo_core.h"
#include "classes/oo_fix.h"
#include "classes/oo_lookup.h"
#include "classes/oo_override.h"
#include "exec/apply.h"
#include "exec/defn.h"
#include "exec/fixfn.h"
#include "exec/parse.h"
#include "exec/startup.h"
#include "exec/tokenise.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/execute.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

// Item i of a 2-item list node (borrowed).
W nodeitem(W* v, int i) { return static_cast<W*>(pdata(v))[i]; }

// A copy of the member record (a field or a property type) in *slot for an
// instance, each reference counted again; its own symbol is left for the caller.
W* memberrecord(W* slot) {
    W n = pwords(P(*slot));
    W* r = getspace(n);
    W* src = P(*slot);
    pcount(r) = 1;
    kindword(r) = kindword(src);
    std::memcpy(r + 3, src + 3, (n - 3) * sizeof(W));
    r[MEM_SYMBOL] = 0;
    W h = A(r);
    visitrefs([](W* w, void*) { si_ref(*w); }, &h, 0, nullptr);
    return r;
}

// Instance members get records of their own; shared ones, functions,
// variables and nested classes are the class's own objects.
bool ownrecord(W v) {
    if (isresource(v, SUB_FIELD)) return !(P(v)[FLD_ATTR] & FA_SHARED);
    if (isresource(v, SUB_PROPTYPE)) return !(P(v)[PT_ATTR] & FA_SHARED);
    return false;
}

constexpr int CODE_NEW = 203;
constexpr int MSG_NOCTOR = 133, MSG_UNFIXED = 253;

// The constructor frame: the instance being made and the executor flags of
// ⎕NEW's call, which the constructor's return puts back.
enum : int { CT_INST = 5, CT_FLAGS = 6, CT_WORDS = 1 + 3 };

// Call constructor fn of class owner on the current instance with the
// argument in *arg (0 for none), under the frame pushed last; the slots are
// emptied and dropped, with *held (pushed before them) when given.
[[noreturn]] void ctorcall(ProtectedLocal* arg, ProtectedLocal* fn, ProtectedLocal* owner, ProtectedLocal* held) {
    ooinstset(P(owner->pocket));
    execflags[XF_NEEDRESULT] = 0;
    slotrelease(&reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_LEFT).pocket);
    si_drop(&fnreg());
    reg(REG_RIGHT).pocket = arg->pocket;
    arg->pocket = 0;
    // a niladic function comes back through a context frame of its own
    if (isniladicfn(fn->pocket)) si_pushctx(0);
    fnreg() = fn->pocket;
    fn->pocket = 0;
    for (ProtectedLocal* k : {owner, fn, arg}) protdrop(k);
    if (held) protdrop(held);
    callfn();
}

// The base-constructor frame: the class view of the constructor whose
// :Base clause runs, the base class whose constructors apply, the executor
// flags of the clause's statement, the step (0 while the clause's argument
// is computed, 1 while the base constructor runs).
enum : int { BC_VIEW = 5, BC_BASE = 6, BC_FLAGS = 7, BC_STEP = 10, BC_WORDS = 2 + 3 + 1 };

// The base constructor for the argument in *arg (0 for none), run under
// the frame at the head; back here when none is to run (DOMAIN ERROR when
// an argument is left that none takes).
void basectorcall(ProtectedLocal* arg) {
    W* f = sitop();
    f[BC_STEP] = 1;
    ProtectedLocal fn, owner;
    protpush(&fn);
    protpush(&owner);
    if (isref(f[BC_BASE])) {
        bool defined;
        W* own;
        fn.pocket = si_ref(ooctorfind(P(f[BC_BASE]), arg->pocket, &defined, &own));
        owner.pocket = si_ref(A(own));
    }
    if (isref(fn.pocket)) ctorcall(arg, &fn, &owner, nullptr);
    if (isref(arg->pocket)) APLERR(ERR_DOMAIN);
    protdrop(&owner);
    protdrop(&fn);
}

// The :Base clause is done: its constructor's body goes on after it.
[[noreturn]] void basectorend() {
    W* f = sitop();
    restoreflags(f + BC_FLAGS, false);
    if (isref(f[BC_VIEW])) ooinstset(P(f[BC_VIEW]));
    si_pop();
    slotrelease(&reg(REG_RESULT).pocket);   // what a constructor gives is not kept
    itemreg() = 0;
    execflags[XF_TARGET] = 0;
    segmentreset();
    statejump(PS_READ);
}

}  // namespace

void ooctorrun(ProtectedLocal* inst, ProtectedLocal* arg, ProtectedLocal* fn, ProtectedLocal* owner) {
    // Until the constructor has returned no destructor may run: a failed
    // construction leaves the mark.
    P(inst->pocket)[NS_FLAGS] |= OOF_DTORDONE;
    nspush();
    nssetcur(P(inst->pocket));
    W* f = si_pushframe(MK_CTOR, CT_WORDS, 1);
    f[CT_INST] = inst->pocket;
    inst->pocket = 0;
    saveflags(f + CT_FLAGS);
    ctorcall(arg, fn, owner, inst);
}

W* ooparttable(W* instance, W* cls, int tmpl) {
    ProtectedLocal keep[4];   // the class, the new tree, the node walked, the instance
    protpushn(keep, 4);
    keep[0].pocket = si_ref(A(cls));
    keep[3].pocket = si_ref(A(instance));
    W* tree = symtab_new();
    pcount(tree) = 1;
    keep[1].pocket = A(tree);
    tree[SYM_OWNER] = si_ref(P(keep[3].pocket)[NS_SELF]);
    nspush();
    nssetcur(P(keep[3].pocket));
    oostore(&stateentry(SE_CURTREE), keep[1].pocket);
    bool iface = P(keep[0].pocket)[NS_FLAGS] & OOF_INTERFACE;
    auto source = [&] {
        W* c = P(keep[0].pocket);
        W* t = ooownsymtab(c);
        return t ? t : P(c[NS_TREE]);
    };
    for (W* s = symnext_in(source(), nullptr); s; s = symnext_in(source(), P(keep[2].pocket))) {
        oostore(&keep[2].pocket, A(s));
        uint32_t nc = symclass(s);
        W v = symget(s);
        if (nc == NC_UNDEF || nc == NC_OBJNS) continue;
        if (tmpl && isresource(v, SUB_FIELD) && (P(v)[FLD_ATTR] & FA_PUBLIC) && !isref(P(v)[FLD_TRIGGERS])) continue;
        W* node = sym_findlike(sym_insert, P(keep[2].pocket));
        ProtectedLocal at;
        protpush(&at, si_ref(A(node)));
        s = P(keep[2].pocket);
        W value = si_ref(symget(s));
        if (ownrecord(symget(s))) {
            ProtectedLocal src;
            protpush(&src, value);
            W* r = memberrecord(&src.pocket);
            r[MEM_SYMBOL] = si_ref(at.pocket);
            value = A(r);
            protdrop(&src);
        }
        node = P(at.pocket);
        s = P(keep[2].pocket);
        uint32_t pub = iface ? SYMK_PUBLIC : kindword(s) & SYMK_PUBLIC;
        kindword(node) = (kindword(node) & ~(SYMK_PUBLIC | SYMK_SHARED)) | pub | (kindword(s) & SYMK_SHARED);
        symset(node, value, symclass(s));
        protdrop(&at);
    }
    nspop();
    tree = P(keep[1].pocket);
    pcount(tree)--;   // the caller counts its holder
    keep[1].pocket = 0;
    for (ProtectedLocal& k : keep) protdrop(&k);
    return tree;
}

W* oopartnew(W* instance, W* cls, int tmpl) {
    ProtectedLocal keep[3];
    protpushn(keep, 3);
    keep[0].pocket = si_ref(A(instance));
    keep[1].pocket = si_ref(A(cls));
    W* tree = ooparttable(instance, cls, tmpl);
    pcount(tree)++;
    keep[2].pocket = A(tree);
    W* part = si_newframe(MK_INSTPART, 4, 4);
    cls = P(keep[1].pocket);
    part[IP_CLASS] = si_ref(A(cls));
    part[IP_TREE] = keep[2].pocket;
    keep[2].pocket = 0;
    W own = 0;
    for (W p = ooinfoitem(cls, CI_PARTS); isref(p) && !own; p = P(p)[IP_NEXT])
        if (oons(P(p)[IP_CLASS]) == cls) own = p;
    part[IP_SYSVARS] = si_ref(own ? P(own)[IP_SYSVARS] : cls[NS_SYSVARS]);
    part[IP_EXTRA] = own ? si_ref(P(own)[IP_EXTRA]) : 0;
    for (ProtectedLocal& k : keep) protdrop(&k);
    return part;
}

W* ooownpartnew(W* space) {
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(space)));
    W* part = si_newframe(MK_INSTPART, 4, 4);
    space = P(keep.pocket);
    part[IP_CLASS] = si_ref(A(space));
    part[IP_TREE] = si_ref(space[NS_TREE]);
    part[IP_SYSVARS] = si_ref(space[NS_SYSVARS]);
    protdrop(&keep);
    return part;
}

void oopartadd(W* slot, W* part) {
    W* cls = oons(part[IP_CLASS]);
    W* link = &static_cast<W*>(pdata(ooinfo(P(*slot))))[CI_PARTS];
    for (; isref(*link); link = &P(*link)[IP_NEXT])
        if (oons(P(*link)[IP_CLASS]) == cls) return oostore(&P(*link)[IP_SYSVARS], part[IP_SYSVARS]);
    *link = si_ref(A(part));
}

void ooinstparts(W* instance) {
    ProtectedLocal keep[3];   // the instance, the class walked, the interface node walked
    protpushn(keep, 3);
    keep[0].pocket = si_ref(A(instance));
    keep[1].pocket = si_ref(A(ooinstclass(instance)));
    while (isref(keep[1].pocket)) {
        P(keep[1].pocket)[NS_FLAGS] &= ~OOF_NOINSTANCE;
        oostore(&keep[2].pocket, ooinfoitem(P(keep[1].pocket), CI_IFACES));
        for (; isref(keep[2].pocket); oostore(&keep[2].pocket, nodeitem(P(keep[2].pocket), 0))) {
            ProtectedLocal part;
            protpush(&part, A(oopartnew(P(keep[0].pocket), oons(nodeitem(P(keep[2].pocket), 1)), 0)));
            oopartadd(&keep[0].pocket, P(part.pocket));
            protdrop(&part);
        }
        ProtectedLocal part;
        protpush(&part, A(oopartnew(P(keep[0].pocket), P(keep[1].pocket), 0)));
        oopartadd(&keep[0].pocket, P(part.pocket));
        protdrop(&part);
        oostore(&keep[1].pocket, ooclassof(P(keep[1].pocket), OOB_ERROR | OOB_RESOLVE));
    }
    oooverridebind(P(keep[0].pocket));
    for (ProtectedLocal& k : keep) protdrop(&k);
}

void ooinstnew(W* slot) {
    W* ns = nsnew();
    ProtectedLocal keep;
    protpush(&keep, A(ns));   // the caller's count of the new namespace
    ooinfoensure(P(keep.pocket));
    W* cls = oons(*slot);
    ns = P(keep.pocket);
    ooinfoset(ns, CI_CLASS, A(cls));
    ns[NS_FLAGS] |= OOF_INSTANCE | (cls[NS_FLAGS] & OOF_HASDTOR);
    ooinstparts(ns);
    W old = *slot;
    *slot = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    if (isref(old)) _relpref(&old);
}

int classcount(W fn) {
    if (!isref(fn) || pkind(P(fn)) != PK_FUNCTION) return 0;
    uint32_t syntax = fnhdrflags(P(fn));
    if (!(syntax & HF_RIGHT)) return 0;
    if (!(syntax & HF_RIGHTLIST)) return -1;
    W* t = P(P(fn)[FP_TEMPLATE]);
    int m = 0;
    for (W i = 0; i < t[LF_COUNT]; i++) m += lentry(t, i)[LE_STATE] == BK_RIGHT;
    return m;
}

W ooctorfind(W* cls, W arg, bool* defined, W** owner) {
    bool hasarg = isref(arg);
    W n = !hasarg ? 0 : isarray(P(arg)) ? W(pocketcount(P(arg))) : 1;
    bool vector = hasarg && isarray(P(arg)) && prank(P(arg)) == 1;
    *owner = cls;
    while (cls) {
        W fallback = 0;
        W list = ooinfoitem(cls, CI_CTORS);
        *defined = isref(list);
        for (; isref(list); list = static_cast<W*>(pdata(P(list)))[0]) {
            W fn = static_cast<W*>(pdata(P(list)))[1];
            int m = classcount(fn);
            if ((m == 0) == hasarg) continue;   // niladic ones only without an argument
            if (m == 0) return fn;
            if (m == -1) fallback = fn;
            else if (vector && m == n) return fn;
        }
        if (hasarg || *defined) return fallback;
        // nothing declared and no argument: the base class's niladic constructor
        W b = ooclassof(cls, OOB_QUIET);
        cls = isref(b) ? P(b) : nullptr;
        if (cls) *owner = cls;
    }
    return 0;
}

void oonewprepare(W* cls, W arg, W* fn, W* owner) {
    // only classes: GUI classes named by text need the GUI object system
    W* k = oons(*cls);
    if (!k || !ooisclass(k)) APLERR(ERR_DOMAIN);
    if (k[NS_FLAGS] & OOF_UNFIXED) aplerror(ERR_DOMAIN, MSG_UNFIXED, 0, __FILE_NAME__, __LINE__);
    ooresolve(k);
    k = oons(*cls);
    bool defined;
    W* own;
    *fn = si_ref(ooctorfind(k, arg, &defined, &own));
    *owner = si_ref(A(own));
    ooinstnew(cls);
    if (!isref(*fn) && (isref(arg) || defined)) {
        // no constructor takes the argument: the half-made instance never runs a destructor
        P(*cls)[NS_FLAGS] |= OOF_DTORDONE;
        aplerror(ERR_LENGTH, MSG_NOCTOR, 0, __FILE_NAME__, __LINE__);
    }
}

void (*oonewgui_hook)(W* cls, W* arg);

namespace {
// A class named by text: a simple character array.
bool namedclass(W v) { return isref(v) && pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & TF_CHAR); }
}  // namespace

void quadnew() {
    W r = reg(REG_RIGHT).pocket;
    ProtectedLocal cls, arg, fn, owner;
    protpush(&cls);
    protpush(&arg);
    protpush(&fn);
    protpush(&owner);
    if (oons(r)) {
        cls.pocket = si_ref(A(oons(r)));
    } else if (namedclass(r)) {
        cls.pocket = si_ref(r);
    } else {
        if (!isref(r) || pkind(P(r)) != PK_NESTED) APLERR(ERR_DOMAIN);
        if (prank(P(r)) > 1) APLERR(ERR_RANK);
        UW n = pocketcount(P(r));
        if (n > 2 || n == 0) APLERR(ERR_LENGTH);
        cls.pocket = si_ref(static_cast<W*>(pdata(P(r)))[0]);
        if (n == 2) arg.pocket = si_ref(static_cast<W*>(pdata(P(r)))[1]);
    }
    if (namedclass(cls.pocket) && oonewgui_hook) {
        oonewgui_hook(&cls.pocket, &arg.pocket);
        for (ProtectedLocal* p : {&owner, &fn, &arg, &cls}) protdrop(p);
        return;
    }
    oonewprepare(&cls.pocket, arg.pocket, &fn.pocket, &owner.pocket);
    if (isref(fn.pocket)) ooctorrun(&cls, &arg, &fn, &owner);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = si_ref(P(cls.pocket)[NS_SELF]);
    for (ProtectedLocal* p : {&owner, &fn, &arg, &cls}) protdrop(p);
}

void ooctorresume(int, W) {
    W* f = sitop();
    restoreflags(f + CT_FLAGS, false);
    slotrelease(&reg(REG_RESULT).pocket);   // what a constructor gives is not kept
    ProtectedLocal inst;
    protpush(&inst, f[CT_INST]);
    f[CT_INST] = 0;
    si_pop();
    nspop();
    P(inst.pocket)[NS_FLAGS] &= ~OOF_DTORDONE;
    reg(REG_RESULT).pocket = si_ref(P(inst.pocket)[NS_SELF]);
    protdrop(&inst);
}

void oobasector() {
    W* rf = si_runningfn();
    if (!rf) APLERR(ERR_SYNTAX);
    W fn = rf[FF_FN];
    // only a constructor with a :Base clause, run on an instance
    if ((fnattrs(fn) & (FA_CTOR | FA_INSTANCE)) != (FA_CTOR | FA_INSTANCE) || !(curns()[NS_FLAGS] & OOF_INSTANCE))
        return;
    W text = P(P(fn)[FP_ATTR])[AR_BASEARG];
    if (!isref(text)) return;
    W* name = fnnamesym(fn);
    W* home = name && isref(name[SYM_OWNER]) ? oons(name[SYM_OWNER]) : nullptr;
    ProtectedLocal k[2];   // the clause's text, the base class
    protpushn(k, 2);
    k[0].pocket = si_ref(text);
    if (home) k[1].pocket = si_ref(ooclassof(home, OOB_ERROR | OOB_RESOLVE));
    W* f = si_pushframe(MK_BASECTOR, BC_WORDS, 2);
    f[BC_VIEW] = si_ref(stateentry(SE_CURINST));
    f[BC_BASE] = k[1].pocket;
    k[1].pocket = 0;
    saveflags(f + BC_FLAGS);
    bool none = pocketcount(P(k[0].pocket)) == 0;
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = k[0].pocket;
    k[0].pocket = 0;
    for (ProtectedLocal& p : k) protdrop(&p);
    if (none) {
        ProtectedLocal arg;
        protpush(&arg);
        slotrelease(&reg(REG_RIGHT).pocket);
        basectorcall(&arg);
        protdrop(&arg);
        basectorend();
    }
    // its value comes back through oobasectorresume
    execflags[XF_NEEDRESULT] = 1;
    si_execute(0);
}

void oobasectorresume(int, W) {
    if (sitop()[BC_STEP] == 0) {
        // the clause's value is the base constructor's argument
        ProtectedLocal arg;
        protpush(&arg, reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = 0;
        basectorcall(&arg);
        protdrop(&arg);
    }
    basectorend();
}

// ---- destructors ----------------------------------------------------------------------------

namespace {

// The destructor frame: the instance whose destructors run, the class whose
// destructor runs, the executor flags of the statement's end, the activity
// that goes on once the queue is empty (DTA_TOP: the top level; DTA_GIVENUP:
// the top level after an activity was given up).
enum : int { DT_INST = 5, DT_HOME = 6, DT_FLAGS = 7, DT_THEN = 10, DT_WORDS = 2 + 3 + 1 };
enum : int { DTA_GIVENUP = -2 };

void (*dtoractivities[DTA_COUNT])();
// The activity asked for by a command that native code ran, whose
// destructors wait for the top level (DTA_TOP: none).
int dtorlater = DTA_TOP;

// The activity of a destructor frame (frames of older workspaces have none).
W& dtorthen(W* f) {
    static W none;
    none = DTA_TOP;
    return W(pwords(f)) > DT_THEN ? f[DT_THEN] : none;
}

bool isdtor(W* s) {
    return symclass(s) == NC_FN && (fnattrs(symget(s)) & FA_DTOR) && isniladicfn(symget(s));
}

// Run the first destructor from cls up on the instance of the frame at the
// head; false when there is none.
bool dtorstart(W* cls) {
    W* home = nullptr;
    W* s = cls ? oodtorget(cls, &home) : nullptr;
    if (!s) return false;
    ProtectedLocal fn;
    protpush(&fn, si_ref(symget(s)));
    W* f = sitop();
    oostore(&f[DT_HOME], A(home));
    nssetcur(P(f[DT_INST]));
    ooinstset(P(sitop()[DT_HOME]));
    execflags[XF_NEEDRESULT] = 0;
    si_pushctx(0);   // a niladic function comes back through a context frame
    fnreg() = fn.pocket;
    fn.pocket = 0;
    protdrop(&fn);
    callfn();
}

// The instance of the frame at the head is done with; the next one on the
// chain, until it is empty.
[[noreturn]] void dtorloop() {
    for (;;) {
        W* f = sitop();
        if (isref(f[DT_INST])) {
            // its destructors never run again; it goes when nothing else holds it
            P(f[DT_INST])[NS_FLAGS] &= ~(OOF_HASDTOR | OOF_DTORDONE);
            si_drop(&f[DT_INST]);
            f = sitop();
        }
        W next = stateentry(SE_NSCHAIN);
        if (!isref(next)) break;
        // the chain's reference moves into the frame
        stateentry(SE_NSCHAIN) = P(next)[NS_CHAIN];
        P(next)[NS_CHAIN] = 0;
        f[DT_INST] = next;
        dtorstart(ooinstclass(P(next)));
    }
    W then = dtorthen(sitop());
    restoreflags(sitop() + DT_FLAGS, false);
    si_pop();
    nspop();
    if (then > DTA_TOP && then < DTA_COUNT && dtoractivities[then]) dtoractivities[then]();
    // A function whose ⎕OFF was given up stops on that line, as after an error.
    if (then == DTA_GIVENUP) si_cutsusp();
    abort_toplevel(-1);
}

// Whether a destructor frame is on the state indicator.
bool dtorrunning() {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (ptag(f) == frametag(FC_MARKER, MK_DTORRUN)) return true;
    return false;
}

// Run the queue under a new destructor frame, then the activity.
[[noreturn]] void dtorqueuerun(int then) {
    // from a system command too: the destructors run as a line of the session does
    inexec = 1;
    nspush();
    W* f = si_pushframe(MK_DTORRUN, DT_WORDS, 2);
    saveflags(f + DT_FLAGS);
    f[DT_THEN] = W(then);
    dtorloop();
}

}  // namespace

W* oodtorfind(W* cls) {
    W c = ooinfoitem(cls, CI_DTOR);
    if (isref(c) && pkind(P(c)) == PK_SYMBOL && isdtor(P(c))) return P(c);
    W* t = ooownsymtab(cls);
    if (!t) t = P(cls[NS_TREE]);
    for (W* s = symnext_in(t, nullptr); s; s = symnext_in(t, s)) {
        if (isdtor(s)) {
            ooinfoset(cls, CI_DTOR, A(s));
            return s;
        }
    }
    return nullptr;
}

W* oodtorget(W* cls, W** home) {
    while (cls) {
        if (W* s = oodtorfind(cls)) {
            *home = cls;
            return s;
        }
        W b = ooclassof(cls, OOB_QUIET);
        cls = isref(b) ? P(b) : nullptr;
    }
    return nullptr;
}

void oodtorrun() {
    if (int then = dtorlater) {
        dtorlater = DTA_TOP;
        dtorqueuerun(then);
    }
    if (!isref(stateentry(SE_NSCHAIN)) || dtorrunning()) return;
    dtorqueuerun(DTA_TOP);
}

void oodtoractivity(int then, void (*fn)()) { dtoractivities[then] = fn; }

void oodtorgiveup() {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (ptag(f) == frametag(FC_MARKER, MK_DTORRUN) && dtorthen(f) != DTA_TOP) dtorthen(f) = DTA_GIVENUP;
}

namespace {

// Whether the parents of ns lead to the root namespace.
bool underroot(W* ns) {
    for (W* p = ns;;) {
        if (p == rootns()) return true;
        W r = p[NS_PARENT];
        if (!isref(r)) return false;
        p = nsderef(P(r));
        if (!p || !isnamespace(p)) return false;
    }
}

}  // namespace

bool oodtorsdue(bool rootonly) {
    for (W* b = heapstart; *b; b += pwords(b))
        // cast views are views of instances met already
        if (*b < 0 && isnamespace(b) && !(b[NS_FLAGS] & (NSF_OBJREP | OOF_CAST)) && (!rootonly || underroot(b)))
            nsrescue(b);
    return isref(stateentry(SE_NSCHAIN));
}

void oodtorall(bool rootonly, int then) {
    if (!oodtorsdue(rootonly)) return;
    // Asked for by native code: back to it first, never running a
    // destructor in its frame; the top level runs them, then the activity.
    if (syscmdnative) {
        dtorlater = then;
        abort_toplevel(-1);
    }
    // over a destructor that is suspended too: the activity replaces the
    // workspace, and the others still say goodbye first
    dtorqueuerun(then);
}

void ooreleaseq() {
    while (isref(stateentry(SE_NSCHAIN))) {
        W n = stateentry(SE_NSCHAIN);
        stateentry(SE_NSCHAIN) = P(n)[NS_CHAIN];
        P(n)[NS_CHAIN] = 0;
        si_drop(&n);   // the reference the queue held
    }
}

void oodtorresume(int, W) {
    slotrelease(&reg(REG_RESULT).pocket);   // what a destructor gives is not kept
    W b = ooclassof(P(sitop()[DT_HOME]), OOB_QUIET);
    if (isref(b)) dtorstart(P(b));
    dtorloop();
}

void ooctors_init() { sethandler(CODE_NEW, quadnew, nonce_handler); }
