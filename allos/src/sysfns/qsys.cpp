// The conditions checked before a load, save, copy or clear, in their order.
#include "sysfns/qsys.h"

#include <cstring>

#include "exec/runnow.h"
#include "exec/token.h"
#include "exec/vref.h"
#include "memory/collect.h"
#include "memory/memo.h"
#include "memory/traverse.h"
#include "memory/memory.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "sysfns/quadmap.h"
#include "wsimage/extws.h"

namespace {

// Whether ns is the session namespace or lies inside it.
bool insession(W* ns) {
    W* se = sessionns();
    for (int k = 0; se && ns && k < 4096; k++, ns = nsparent(ns))
        if (ns == se) return true;
    return false;
}

bool fromsession(char*) { return insession(curns()); }

// A function frame that left the session namespace current for its caller.
bool sessionframes(char*) {
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if (pclass(f) == FC_FUNCTION && isref(f[FF_NS]) && insession(P(f[FF_NS]))) return true;
    }
    return false;
}

bool threadsrunning(char*) {
    W* l = threadlist();
    return l && l[4] > 1;
}

bool mappedfiles(char*) {
    W* v = mappednames();   // a 1-item vector holding the list of names
    W list = static_cast<W*>(pdata(v))[0];
    bool any = isref(list) && pocketcount(P(list)) > 0;
    W held = A(v);
    _relpref(&held);
    return any;
}

// Whether a walk from one namespace meets another (or a reference to it):
// every pocket is entered once, through the memo; symbol nodes only inside
// the trees of namespaces met (the walk turns them on there).
constexpr W REACHWALK = 0x7E0 | (W(1) << PK_FUNCTION);
W* reachtarget;   // the slot of a protected local: the namespace moves when the heap compacts
bool reached;

void same(W*) {}

W reachstep(W* slot, W, W flags, W) {
    if (reached || !isref(*slot) || memofindorig(*slot)) return 0;
    W* p = P(*slot);
    // an externalised value's array lies outside the heap, and holds no namespace
    if (isvref(*slot) && vrefkind(p) == VR_EXTERNAL) return 0;
    if (nsderef(p) == P(*reachtarget)) {
        reached = true;
        return 0;
    }
    memoconvert(same, slot);
    return flags;
}

bool reaches(W* from, W* to) {
    if (!from || !to) return false;
    ProtectedLocal held, target;
    protpush(&held, si_ref(A(from)));
    protpush(&target, si_ref(A(to)));
    reachtarget = &target.pocket;
    reached = false;
    memoclear();
    memocreate();
    traverse(reachstep, nullptr, &held.pocket, REACHWALK, 0);
    memoclear();
    protdrop(&target);
    protdrop(&held);
    return reached;
}

bool rootfromsession(char*) { return reaches(sessionns(), rootns()); }
bool sessionfromroot(char*) { return reaches(rootns(), sessionns()); }

// A symbol node made in the session namespace or in a namespace inside it.
bool sessionnode(W v) {
    if (!isref(v) || pkind(P(v)) != PK_SYMBOL) return false;
    W* n = P(v);
    return (kindword(n) & SYMK_OWNED) && isref(n[SYM_OWNER]) && insession(nsderef(P(n[SYM_OWNER])));
}

// The error record that ⎕DM is made from when asked names a function or a
// line of the session namespace (once expanded, ⎕DM is text only).
bool dmfromsession(char*) {
    W loc = stateentry(SE_ERRLOC);
    if (!isref(loc) || isarray(P(loc))) return false;
    W* r = P(loc);
    if (sessionnode(r[FF_FN])) return true;
    if (!isref(r[FF_NAMES])) return false;
    W* names = P(r[FF_NAMES]);
    for (UW i = 0; i < symveccount(names); i++)
        if (sessionnode(names[3 + i])) return true;
    return false;
}

bool callbackswaiting(char*) { return runnow_waiting() && !runnow_canleave(); }

// A chain of frames that holds a compiled call, also among the frames an
// APL-coded definition's operand lifted aside while it runs.  A compiled call
// on a state indicator is always pendent: an error converts the call it
// stops to the token executor's before it suspends.
bool compiledin(W v) {
    for (; isframe(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if (hastag(f, TAG_BYTECODE)) return true;
        if (pclass(f) == FC_FUNCTION && isframe(f[FF_ASIDE]) && compiledin(f[FF_ASIDE])) return true;
    }
    return false;
}

// The running thread's chain is at the head; every other thread keeps its
// own in its record.
bool compiledpendent(char*) {
    if (compiledin(rootarea[RW_SIHEAD])) return true;
    for (W i = 1; i < thr_count(); i++)
        if (compiledin(thr_at(i)[THR_SIHEAD])) return true;
    return false;
}

bool extwsmapped(char*) { return extws_mapped(); }

}  // namespace

// Rows whose conditions belong to subsystems that are not built (development
// windows, shared variables, OLE, external calls) stay empty.  Externalised
// values (-720) are refused where an image is written or read, as the
// workspace image holds them.
RefusalRow refusals[LSR_ROWS] = {
    {nullptr, 679}, {extwsmapped, 691},     {nullptr, 680},        {nullptr, 681},     {fromsession, 682},
    {sessionframes, 683}, {nullptr, 684},   {threadsrunning, 685}, {mappedfiles, 686}, {rootfromsession, 687},
    {sessionfromroot, 688}, {dmfromsession, 708}, {callbackswaiting, 689}, {compiledpendent, 690},
};

int32_t loadsave_refused(uint32_t skip, char* detail) {
    if (detail) std::memset(detail, 0, LSR_DETAIL);
    for (int r = 0; r < LSR_ROWS; r++)
        if (!((skip >> r) & 1) && refusals[r].check && refusals[r].check(detail)) return refusals[r].msg;
    return 0;
}
