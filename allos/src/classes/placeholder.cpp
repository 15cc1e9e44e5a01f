// Class placeholders in prototypes.
#include "classes/placeholder.h"

#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "exec/apply.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/runnow.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/space.h"
#include "state/stack.h"
#include "memory/traverse.h"
#include "structural/dfs.h"
#include "sysfns/deepcopy.h"

namespace {

// A namespace of no class (neither a class, an interface nor an instance):
// what stands for one of its kind is a copy of it.
bool classless(W v) {
    W* ns = isref(v) ? nsderef(P(v)) : nullptr;
    return ns && isnamespace(ns) && !(ns[NS_FLAGS] & (OOF_CLASS | OOF_EXTCLASS | OOF_INTERFACE | OOF_INSTANCE));
}

}  // namespace

void classplaceholder(W* slot) {
    W* ph = getspace(6);
    pcount(ph) = 1;
    kindword(ph) = KW_PLACEHOLDER;
    ph[4] = ph[5] = 0;
    W v = *slot;
    W* cls = nsflag100(v) ? nullptr : ooinstclass(nsderef(P(v)));
    W held = nsflag100(v) || classless(v) ? v : cls ? A(cls) : 0;
    ph[3] = isref(held) ? (pcount(P(held))++, held) : 0;
    _relpref(slot);
    *slot = A(ph);
}

namespace {

// The walk that makes placeholders real: keep[0] the value for the next
// placeholder met (none: one is made for it), keep[2] and keep[3] the
// constructor still to run for it and its class (keep[1], its argument,
// stays empty: the four are what ooctorrun takes).
ProtectedLocal* walkkeep;
bool walkstopped;

// The instance namespace in slot replaced by the reference that stands for it.
void selfref(W* slot) {
    W* ns = P(*slot);
    W ref = si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns));
    _relpref(slot);
    *slot = ref;
}

// A placeholder met: the shared empty namespace for a namespace classified
// as a variable, a new instance as ⎕NEW makes one without an argument (its
// errors too).  When a constructor is to run for it the walk stops there.
W fillitem(W* slot, W depth, W flags, W) {
    if (walkstopped || !isplaceholder(*slot)) return flags;
    ProtectedLocal* k = walkkeep;
    if (!isref(k[0].pocket)) {
        W held = P(*slot)[3];
        if (isref(held) && nsflag100(held)) {
            k[0].pocket = sharedconst(PC_EMPTYNS);
        } else if (classless(held)) {
            k[0].pocket = si_ref(held);
            detach_ns(&k[0].pocket);
        } else {
            W* cls = isref(held) ? oons(held) : nullptr;
            if (!cls || !ooisclass(cls)) aplerror(ERR_NONCE, 0, 0, "placeholder", __LINE__);
            k[0].pocket = si_ref(held);
            oonewprepare(&k[0].pocket, 0, &k[2].pocket, &k[3].pocket);
            if (isref(k[2].pocket)) {
                walkstopped = true;
                return flags;
            }
            slotrelease(&k[3].pocket);
            selfref(&k[0].pocket);
        }
    }
    siunshare(depth);
    W old = *slot;
    *slot = k[0].pocket;
    k[0].pocket = 0;
    _relpref(&old);
    return flags;
}

// Walk the value in slot, each placeholder replaced up to the first whose
// constructor is to run (keep as for walkkeep): whether one waits for it.
bool fillwalk(W* slot, ProtectedLocal* keep) {
    walkkeep = keep;
    walkstopped = false;
    traverse(fillitem, nullptr, slot, (1 << PK_NESTED) | (1 << PK_DERIVED), 0);
    return walkstopped;
}

// The constructor in keep run at once as a run-now call, keep[0] then the
// instance made.  An error suspends the constructor, reported there once;
// resumed, it returns here.
void ctornested(ProtectedLocal* keep) {
    // no destructor runs for it until it is made
    P(keep[0].pocket)[NS_FLAGS] |= OOF_DTORDONE;
    nspush();
    nssetcur(P(keep[0].pocket));
    ooinstset(P(keep[3].pocket));
    bool quiet = quieterror;
    quieterror = true;
    // the work registers past the arguments' (a traversal's among them) are
    // the caller's: lines run while the constructor is suspended use them
    si_pushregs(REG_RESULT, 7);
    uint32_t e = runnow_fn(u"constructor", nullptr, nullptr, &keep[2].pocket, nullptr);
    if (!e || !quieterror || e == RUNNOW_CLEARED) quieterror = quiet;
    // cleared away (→, )RESET): the frames went with it
    if (e == RUNNOW_CLEARED) aplerror(ERR_QUIET, 0, 0, "placeholder", __LINE__);
    si_popregs(REG_RESULT, 7);
    nspop();
    if (e) aplerror(e, dmx_hasargs(lasterr.msgno) ? 0 : lasterr.msgno, 0, "placeholder", __LINE__);
    P(keep[0].pocket)[NS_FLAGS] &= ~OOF_DTORDONE;
    slotrelease(&keep[2].pocket);
    slotrelease(&keep[3].pocket);
    selfref(&keep[0].pocket);
}

// The fill frame: the values whose placeholders are made real while their
// constructors run through the executor, in order: a primitive's result;
// the prototype of an empty array of namespaces (PF_DIST); or an operand's
// left and right arguments and the operand, applied to them once they are
// made (PF_APPLY).
enum : int { PF_VALUE = 5, PF_LEFT = 6, PF_FN = 7, PF_MODE = 8, PF_WORDS = 4 };
// What follows once the values are made: the primitive's return (0), the
// operand applied (PF_APPLY), the walk of a chain of names over an empty
// array of namespaces in its prototype (PF_DIST).
constexpr W PF_APPLY = 1, PF_DIST = 2;

// Go on with the values of the fill frame at the head, made the value for
// their first placeholder (or none): the next constructor starts, or the
// frame goes and its values are in the registers, the result register for a
// primitive's result, the argument registers (the operand applied to them)
// for an operand's.
void fillstep(W made) {
    ProtectedLocal keep[4];   // as for walkkeep, pushed in ooctorrun's order
    for (ProtectedLocal& k : keep) protpush(&k);
    keep[0].pocket = made;
    for (int w : {PF_LEFT, PF_VALUE}) {
        if (!isref(sitop()[w])) continue;
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = sitop()[w];
        sitop()[w] = 0;
        bool waits = fillwalk(&reg(REG_RESULT).pocket, keep);
        sitop()[w] = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{0, 0, 0};
        if (waits) ooctorrun(&keep[0], &keep[1], &keep[2], &keep[3]);
    }
    W* f = sitop();
    if (f[PF_MODE] == PF_DIST) {
        W proto = f[PF_VALUE];
        f[PF_VALUE] = 0;
        si_pop();
        for (int i = 3; i >= 0; i--) protdrop(&keep[i]);
        return distprotomade(proto);
    }
    bool apply = f[PF_MODE] == PF_APPLY;
    reg(apply ? REG_RIGHT : REG_RESULT).pocket = f[PF_VALUE];
    if (apply) {
        reg(REG_LEFT).pocket = f[PF_LEFT];
        fnreg() = f[PF_FN];
    }
    f[PF_VALUE] = f[PF_LEFT] = f[PF_FN] = 0;
    si_pop();
    for (int i = 3; i >= 0; i--) protdrop(&keep[i]);
    if (apply) applyfn(APPLY_FILLS);
}

// A fill frame for the values: those of its slots given take them from the
// registers named.
void fillpush(int value, int left, W mode) {
    W* f = si_pushframe(MK_PROTOFILL, PF_WORDS, 3);
    f[PF_MODE] = mode;
    f[PF_VALUE] = reg(value).pocket;
    reg(value) = RegisterSlot{0, 0, 0};
    if (left) {
        f[PF_LEFT] = reg(left).pocket;
        reg(left) = RegisterSlot{0, 0, 0};
    }
}

}  // namespace

void protomaterialise(W* slot, int, int) {
    if (!isref(*slot) || (!isplaceholder(*slot) && pkind(P(*slot)) != PK_NESTED)) return;
    ProtectedLocal keep[4];
    protpushn(keep, 4);
    while (fillwalk(slot, keep)) ctornested(keep);
    for (ProtectedLocal& k : keep) protdrop(&k);
}

W fillresumecode;
bool fillpending;

void protofillrun() {
    fillpending = false;
    fillpush(REG_RESULT, 0, 0);
    fillstep(0);
}

void protofillsdefer(W code) {
    fillresumecode = code;
    fillpending = false;
}

void protofillsmade() {
    fillresumecode = 0;
    if (fillpending) protofillrun();
}

void protofillapply(W larg, W rarg) {
    bool empty = pocketcount(P(rarg)) == 0 || (larg && pocketcount(P(larg)) == 0);
    if (!empty) return applyfn(APPLY_FILLS);
    fillpush(REG_RIGHT, REG_LEFT, PF_APPLY);
    sitop()[PF_FN] = fnreg();
    fnreg() = 0;
    fillstep(0);
}

void protofilldist(ProtectedLocal* proto) {
    W* f = si_pushframe(MK_PROTOFILL, PF_WORDS, 3);
    f[PF_MODE] = PF_DIST;
    f[PF_VALUE] = proto->pocket;
    proto->pocket = 0;
    // a constructor's call leaves no protected local of ours behind
    protdrop(proto);
    fillstep(0);
}

void protofillresume(int, W) {
    bool dist = sitop()[PF_MODE] == PF_DIST;
    W made = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    fillstep(made);
    // the walk of the names goes on reading the statement
    if (dist) statejump(PS_READ);
}

void placeholdersmove(W* (*newof)(W*)) {
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0 || (kindword(b) & 0xFFFF) != KW_PLACEHOLDER || !isref(b[3]) || nsflag100(b[3])) continue;
        W* to = newof(oons(b[3]));
        if (!to) continue;
        // the caller's hold keeps the old class: nothing is freed during the walk
        pcount(P(b[3]))--;
        pcount(to)++;
        b[3] = A(to);
    }
}
