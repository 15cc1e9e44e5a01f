// State-indicator frames: pushing and popping function calls, contexts,
// localisations and value frames, the queries over the chain, the error
// location record, and the cut-back that ends activities after an error.
//
// Anything that can allocate may move every frame: after such a call the head
// is read again from the root, and frames held across one sit in a protected
// local.
#include "state/stack.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "memory/collect.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/guard.h"
#include "state/dmxrestore.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/symtab.h"
#include "state/util.h"

uint8_t execflags[EXECFLAGBYTES];
SiHooks sihooks;
W si_nlocal;

void saveflags(W* to) { std::memcpy(to, execflags, EXECFLAGBYTES); }
void restoreflags(const W* from, bool keepbyte0) {
    uint8_t b0 = execflags[0], b14 = execflags[14], b18 = execflags[18];
    std::memcpy(execflags, from, EXECFLAGBYTES);
    execflags[14] |= b14;
    execflags[18] |= b18;
    if (keepbyte0) execflags[0] = b0;
}

void si_drop(W* w) {
    if (isref(*w)) _relpref(w);
    else *w = 0;
}

namespace {

void drop(W* w) { si_drop(w); }

// A frame's reference to the current namespace, which something else still
// holds too: its release could free nothing (the current namespace and its
// ancestors stay), so only the count goes down.
void dropns(W* w) {
    if (*w == stateentry(SE_CURNS) && isref(*w) && pcount(P(*w)) > 1) {
        pcount(P(*w))--;
        *w = 0;
        return;
    }
    drop(w);
}

// A frame whose references are all gone goes back to the heap in place, or
// loses the chain's reference when somebody else still holds it; a function
// or localisation frame that nothing else holds is kept on its chain of
// spares while that holds fewer than SPARES (the next call takes it without
// allocating; a recursion that returns through many calls gives them all
// back).  The head's word 5, a line number or a namespace word elsewhere,
// counts the chain: a number below 512, which no walk takes for a pocket.
constexpr W SPARES = 32, SP_COUNT = 5;
void framefree(W* f, int chain = -1) {
    if (pcount(f) > 1) {
        pcount(f)--;
        return;
    }
    W head = chain >= 0 ? stateentry(chain) : 0;
    W n = isref(head) ? P(head)[SP_COUNT] : 0;
    // Only the workspace's own frames: another space's heap is not this one.
    if (chain < 0 || n >= SPARES || f < heapstart || f >= heapend) return freespace(f);
    f[F_LINK] = head;
    f[SP_COUNT] = n + 1;
    stateentry(chain) = A(f);
}

bool isdfn(W* f) { return hastag(f, TAG_DFN); }
bool dfnsuspended(W* f) { return isdfn(f) && (f[DF_FLAGS] & DFF_SUSPENDED); }
bool isfn(W* f, uint32_t sub) { return pclass(f) == FC_FUNCTION && fsubkind(f) == sub; }

// Make namespace ns and instance inst current (inst a pocket, a code or 0).
void setnsinst(W ns, W inst) {
    if (!isref(ns)) return;
    nssetcurthis(P(ns), reinterpret_cast<W*>(inst));
}

void release_pending() { drop(&rootarea[RW_PENDING]); }

// ---- dfn code: statement markers ----------------------------------------------------------
// A marker is the byte 'o' after its kind byte; the two bytes before the kind
// byte link (high byte first) to the kind byte of the previous marker.
constexpr uint8_t MARKER = 'o';
constexpr int KIND_STMT = 27, KIND_GUARD = 35;

bool isseparator(int k) { return k >= 30 && k <= 32; }

struct DfnCode {
    const uint8_t* b;
    W n;
    // The kind of the marker at t, or -1 when t holds none.
    int kind(W t) const { return t >= 0 && t + 1 < n && b[t + 1] == MARKER ? b[t] : -1; }
    // The marker linked from the one at t, or -1.
    W link(W t) const { return t >= 2 && t < n ? W(b[t - 2]) << 8 | b[t - 1] : -1; }
};

bool dfncode(W* dfn, DfnCode* c) {
    W v = dfn[DF_CODE];
    if (!isref(v)) return false;
    c->b = reinterpret_cast<const uint8_t*>(P(v));
    c->n = pwords(P(v)) * W(sizeof(W));
    return true;
}

// Follow the links from the dfn's entry position to the first marker whose
// kind stop accepts; its position, or -1 when a link leaves the markers, or
// -2 when the links come back to where they started.
template <class Stop>
W dfnwalk(W* dfn, Stop stop) {
    DfnCode c;
    if (!dfncode(dfn, &c)) return -1;
    W start = dfn[DF_ENTRY];
    W t = start;
    for (W steps = 0; steps <= c.n; steps++) {
        t = c.link(t);
        if (t == start) return -2;
        int k = c.kind(t);
        if (k < 0) return -1;
        if (stop(k)) return t;
    }
    return -2;
}

W dfnstart(W* dfn, bool separator) {
    W t = dfnwalk(dfn, [separator](int k) { return separator ? isseparator(k) : k == KIND_STMT; });
    if (t < 0) aplerror(ERR_SYNTAX, 84, 0, __FILE_NAME__, __LINE__);
    return t;
}

// A dfn becomes the suspension only in a statement that holds a guard.
bool dfnsuspendable(W* dfn) {
    int guards = 0;
    W t = dfnwalk(dfn, [&guards](int k) {
        if (k == KIND_GUARD) guards++;
        return isseparator(k);
    });
    return t >= 0 && guards > 0;
}

// Whether the tokens of the compiled function or dfn of frame f would stop
// there: a traditional function's always, a dfn's only where it would be
// suspended (made the executor's call, any other would only be popped: a
// dfn recursing without end would be made so at every depth).
static bool bcstops(W* f) {
    W* fn = isref(f[BC_FN]) ? P(f[BC_FN]) : nullptr;
    return !fn || !hastag(fn, TAG_DFN) || (!(fn[DF_FLAGS] & DFF_HIDDEN) && dfnsuspendable(fn));
}

// The running function or dfn at the head stops there: it becomes suspended.
void suspend(W* f, int flag, int tracer) {
    kindword(f) = (kindword(f) & ~FFK_STOPPED) | (flag & 1 ? FFK_STOPPED : 0);
    if (tracer && sihooks.tracerepaint) sihooks.tracerepaint(tracer);
    bool held = isref(reg(REG_LINE).pocket);
    slotrelease(&reg(REG_LINE).pocket);
    if (held) namescache_free();
}

// ---- localisation ----------------------------------------------------------------------

W* sysnode(int i) {
    W v = rootarea[RW_SYSVARS];
    if (!isref(v)) return nullptr;
    W n = P(v)[3 + i];
    return isref(n) ? P(n) : nullptr;
}

// The slot of system variable i, as a name of that variable reads it.
W* qvslot(int i) {
    W* n = sysnode(i);
    return n ? symvalslot(n) : nullptr;
}

int sysnum(W* node) { return symclass(node) == NC_SYS ? int(symsysnum(node)) : -1; }

bool nsscoped(int i) {
    if (sihooks.quadvarscope) return sihooks.quadvarscope(i) == 2;
    return nssysvarslot(i, 0) != nullptr;
}

// Give entry i of the head frame's node its saved value, class and flags back.
void restoreentry(W i) {
    W* e = lentry(sitop(), i);
    W* node = P(e[LE_NODE]);
    int sv = sysnum(node);
    if (sv == QV_TRAP && sihooks.traprestore) {
        if (isref(e[LE_SAVED])) sihooks.traprestore(&e[LE_SAVED]);
    } else if (sv == QV_SM && sihooks.smrestore) {
        sihooks.smrestore(&e[LE_SAVED]);
    } else if (sv == QV_DMX) {
        dmx_restore(&e[LE_SAVED]);
    } else {
        W* slot = shadowslot(node);   // may allocate
        e = lentry(sitop(), i);
        node = P(e[LE_NODE]);
        symsetclass(node, 0);
        drop(slot);
        *slot = e[LE_SAVED];
        e[LE_SAVED] = 0;
        if (sv == QV_USING && sihooks.usingreset) sihooks.usingreset(curns());
        if (sv == QV_FR && setfr_hook) setfr_hook(curfr());
        e = lentry(sitop(), i);
        node = P(e[LE_NODE]);
        if (uint32_t w = (kindword(node) & SYMK_WINDOW) >> 16) {
            kindword(node) &= ~SYMK_WINDOW;
            if (sihooks.editmode) sihooks.editmode(int(w), 0);
        }
    }
    e = lentry(sitop(), i);
    node = P(e[LE_NODE]);
    W s = e[LE_STATE];
    symsetclass(node, uint32_t(s & LS_CLASS));
    kindword(node) = (kindword(node) & ~(SYMK_LINKATTR | SYMK_NET)) |
                     (s & LS_SHADOWED ? SYMK_LINKATTR : 0) | (s & LS_NODEBIT30 ? SYMK_NET : 0);
    if (uint32_t w = uint32_t((s & LS_WINDOW) >> 4)) {
        kindword(node) = (kindword(node) & ~SYMK_WINDOW) | w << 16;
        if (sihooks.editmode) sihooks.editmode(int(w), 2);
    }
    e[LE_STATE] = 0;
    drop(&e[LE_NODE]);
}

// Entry e restored where nothing can run or move: a name of the workspace's
// own (no system variable, no window open on it) whose value is no array
// of references (its release frees at most itself).  False, nothing
// changed, for any other.
bool restoreplain(W* e) {
    W* node = P(e[LE_NODE]);
    W s = e[LE_STATE];
    W v = node[SYM_VALUE];
    if (symclass(node) == NC_SYS || (kindword(node) & SYMK_WINDOW) || (s & LS_WINDOW) ||
        (isref(v) && pkind(P(v)) != PK_SIMPLE))
        return false;
    if (isref(v)) _relpref(&node[SYM_VALUE]);
    node[SYM_VALUE] = e[LE_SAVED];
    e[LE_SAVED] = 0;
    kindword(node) = (kindword(node) & ~(SYMK_CLASS | SYMK_LINKATTR | SYMK_NET)) | uint32_t(s & LS_CLASS) << 12 |
                     (s & LS_SHADOWED ? SYMK_LINKATTR : 0) | (s & LS_NODEBIT30 ? SYMK_NET : 0);
    e[LE_STATE] = 0;
    drop(&e[LE_NODE]);
    return true;
}

// Exchange entry e's saved value and state with its node's.
void swapentry(W* f, W* e) {
    W* node = P(e[LE_NODE]);
    if ((e[LE_STATE] & LS_CLASS) == NC_SYS) {
        if (f[LF_NS] != stateentry(SE_CURNS) || f[LF_INST] != stateentry(SE_CURINST))
            setnsinst(f[LF_NS], f[LF_INST]);
        W* slot = symvalslot(node);
        if (sysnum(node) != QV_DMX && slot >= heapstart && slot < heapend) {
            W v = *slot;
            *slot = e[LE_SAVED];
            e[LE_SAVED] = v;
        }
        return;
    }
    W v = node[SYM_VALUE];
    node[SYM_VALUE] = e[LE_SAVED];
    e[LE_SAVED] = v;
    constexpr uint32_t NODEBITS = SYMK_CLASS | SYMK_WINDOW | SYMK_LINKATTR | SYMK_NET;
    uint32_t kw = kindword(node);
    W s = e[LE_STATE];
    uint32_t fromentry = uint32_t(s & LS_CLASS) << 12 | uint32_t((s & LS_WINDOW) >> 4) << 16 |
                         (s & LS_SHADOWED ? SYMK_LINKATTR : 0) | (s & LS_NODEBIT30 ? SYMK_NET : 0);
    W fromnode = W((kw & SYMK_CLASS) >> 12) | W((kw & SYMK_WINDOW) >> 16) << 4 |
                 (kw & SYMK_LINKATTR ? LS_SHADOWED : 0) | (kw & SYMK_NET ? LS_NODEBIT30 : 0);
    kindword(node) = (kw & ~NODEBITS) | fromentry;
    e[LE_STATE] = (s & ~(LS_CLASS | LS_WINDOW | LS_SHADOWED | LS_NODEBIT30)) | fromnode;
}

void reverseentries(W* f) {
    for (W i = 0, j = f[LF_COUNT] - 1; i < j; i++, j--) {
        W* a = lentry(f, i);
        W* b = lentry(f, j);
        for (int k = 0; k < LE_WORDS; k++) {
            W t = a[k];
            a[k] = b[k];
            b[k] = t;
        }
    }
}

// Reverse the chain from the head down (every frame still referenced once).
void reversechain() {
    W prev = 0, v = rootarea[RW_SIHEAD];
    while (isref(v)) {
        W next = P(v)[F_LINK];
        P(v)[F_LINK] = prev;
        prev = v;
        v = next;
    }
    rootarea[RW_SIHEAD] = prev;
}

// ---- the error handler's steps -------------------------------------------------------------

int eh_cutsusp(uint32_t) {
    si_cutsusp(0);
    return 0;
}

int eh_cutback(uint32_t) {
    si_cutback(si_findsusp());
    si_cuttobase();
    return 0;
}

int eh_errlocation(uint32_t) {
    si_errlocation();
    return 0;
}

// APL code is running: the line register holds a code pocket.
int eh_executing(uint32_t) { return isref(reg(REG_LINE).pocket); }

int eh_callbackhead(uint32_t) {
    W* f = sitop();
    return f && fnframesubkind(f) != 0;
}

int eh_reentry(uint32_t) {
    W* f = sitop();
    return f && si_reentryflags(f) != 0;
}

// The head is being traced: a function frame whose saved flags step into it,
// or a dfn frame with a tracer window.
int eh_tracedhead(uint32_t) {
    W* f = sitop();
    if (!f) return 0;
    if (pclass(f) == FC_FUNCTION && pwords(f) == FNFRAMEWORDS)
        return reinterpret_cast<uint8_t*>(f + FF_FLAGS)[12] != 0;
    return isdfn(f) && dfntracer(f) != 0;
}

}  // namespace

void si_init() {
    errhook_set(EH_CUTSUSP, eh_cutsusp);
    errhook_set(EH_CUTBACK, eh_cutback);
    errhook_set(EH_EXECUTING, eh_executing);
    errhook_set(EH_ERRLOCATION, eh_errlocation);
    errhook_set(EH_CALLBACKHEAD, eh_callbackhead);
    errhook_set(EH_REENTRY, eh_reentry);
    errhook_set(EH_TRACEDHEAD, eh_tracedhead);
}

// ---- frames ----------------------------------------------------------------------------------

void si_pushbase() {
    W* f = getspace(4);
    pcount(f) = 1;
    kindword(f) = frametag(FC_BASE, 0);
    si_link(f);
}

// ---- function-call frames --------------------------------------------------------------------

W* si_takespare(int chain, W words) {
    // The first few are looked at: a call usually needs what the last left.
    constexpr int LOOK = 4;
    W* prev = nullptr;
    int k = 0;
    for (W v = stateentry(chain); isref(v) && k < LOOK; v = P(v)[F_LINK], k++) {
        W* f = P(v);
        if (pwords(f) != words || f < heapstart || f >= heapend) {
            prev = f;
            continue;
        }
        (prev ? prev[F_LINK] : stateentry(chain)) = f[F_LINK];
        f[F_LINK] = f[SP_COUNT] = 0;
        return f;
    }
    W* f = getspace(words);
    pcount(f) = 1;
    return f;
}

void si_dropspares() {
    for (int chain : {SE_FNSPARE, SE_LOCSPARE}) drop(&stateentry(chain));
}

void si_pushfn(uint32_t subkind) {
    W* f = si_takespare(SE_FNSPARE, FNFRAMEWORDS);
    kindword(f) = frametag(FC_FUNCTION, subkind) | FFK_PUSHED;
    std::memset(f + 3, 0, (FNFRAMEWORDS - 3) * sizeof(W));
    si_link(f);

    RegisterSlot& line = reg(REG_LINE);
    f[FF_TOKOFF] = line.data - line.pocket;
    saveflags(f + FF_FLAGS);
    f[FF_NAMES] = rootarea[RW_NAMESCACHE];
    rootarea[RW_NAMESCACHE] = 0;
    f[FF_CODE] = line.pocket;
    line = RegisterSlot{};
    f[FF_PENDING] = rootarea[RW_PENDING];
    rootarea[RW_PENDING] = 0;
    f[FF_NS] = si_ref(stateentry(SE_CURNS));
    f[FF_INST] = si_ref(stateentry(SE_CURINST));
    f[FF_TOKEN] = stateentry(SE_TOKEN);
    execflags[13] = 0;
}

W si_popfn(int flag) {
    W* f = sitop();
    if (!f || pclass(f) != FC_FUNCTION) syserrcode(6);
    drop(&f[FF_ASIDE]);
    f = sitop();
    uint32_t sub = fsubkind(f);
    if ((sub == FN_SUSPENDED || sub == FN_RUNNING) && sihooks.profleave) sihooks.profleave(f);

    // What the frame owns goes while it is still on the chain.
    for (int w : {FF_FN, FF_NS, FF_INST, FF_OWNNAMES}) dropns(&sitop()[w]);
    f = sitop();
    if (isref(f[FF_CTRL])) {
        if (sihooks.dispose) sihooks.dispose(f[FF_CTRL]);
        drop(&sitop()[FF_CTRL]);
    }

    // The caller's registers come back.
    drop(&rootarea[RW_NAMESCACHE]);
    slotrelease(&reg(REG_LINE).pocket);
    drop(&rootarea[RW_PENDING]);
    f = si_unlink();
    RegisterSlot& line = reg(REG_LINE);
    rootarea[RW_NAMESCACHE] = f[FF_NAMES];
    line.pocket = f[FF_CODE];
    line.data = f[FF_CODE] + f[FF_TOKOFF];
    rootarea[RW_PENDING] = f[FF_PENDING];
    stateentry(SE_TOKEN) = f[FF_TOKEN];
    restoreflags(f + FF_FLAGS, false);
    execflags[16] = 0;
    f[FF_NAMES] = f[FF_CODE] = f[FF_PENDING] = 0;

    W size = pwords(f);
    int tracer = int(f[FF_TRACER]);
    framefree(f, size == FNFRAMEWORDS ? SE_FNSPARE : -1);
    if (tracer && sihooks.tracefollow) return sihooks.tracefollow(tracer, flag);
    return size;
}

void si_evalinput(int mode) {
    if (mode == 0) {
        W head = rootarea[RW_SIHEAD];
        si_cutback(si_findsusp());
        if (rootarea[RW_SIHEAD] != head) aplerror(ERR_VALUE, 0, 0, "stack", 1450);
        if (isref(rootarea[RW_PENDING])) drop(&rootarea[RW_PENDING]);
        rootarea[RW_PENDING] = 0;
        si_pushctx(0);
        si_pushfn(FN_EVALINPUT);
        execflags[1] = execflags[0];
        abort_toplevel(-1);
    }
    si_restorens(sitop());
    si_popfn(1);
    si_popctx();
    if (execflags[0] && !isref(reg(REG_RESULT).pocket)) aplerror(ERR_VALUE, 0, 0, "stack", 1472);
    execflags[2] = 1;
}

// ---- context frames ---------------------------------------------------------------------------

bool parse_inproduct() {
    for (W v = rootarea[RW_SIHEAD]; isframe(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if (hastag(f, frametag(FC_CONTEXT, 2))) {
            W fn = f[CF_FNREG];
            return fn == 298 || (isref(fn) && pkind(P(fn)) == PK_DERIVED && P(fn)[4] == 58);
        }
        if (hastag(f, frametag(FC_MARKER, MK_SPACEMARK)) && pwords(f) != f[4] + 10) return false;
    }
    return false;
}

void si_pushctx(uint32_t subkind) {
    W* f = getspace(CTXFRAMEWORDS);
    pcount(f) = 1;
    kindword(f) = frametag(FC_CONTEXT, subkind);
    std::memset(f + 3, 0, (CTXFRAMEWORDS - 3) * sizeof(W));
    si_link(f);
    // A data pointer or cursor left behind would not follow its pocket.
    f[CF_LEFT] = reg(REG_LEFT).pocket;
    f[CF_RIGHT] = reg(REG_RIGHT).pocket;
    reg(REG_LEFT) = RegisterSlot{};
    reg(REG_RIGHT) = RegisterSlot{};
    f[CF_FNREG] = rootarea[RW_FNREG];
    rootarea[RW_FNREG] = 0;
    f[CF_TOKEN] = stateentry(SE_TOKEN);
    saveflags(f + CF_FLAGS);
    execflags[11] = 0;
}

void si_popctx() {
    // Whatever the registers still hold would be lost: it is released.
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    drop(&rootarea[RW_FNREG]);
    W* f = si_unlink();
    reg(REG_LEFT).pocket = f[CF_LEFT];
    reg(REG_RIGHT).pocket = f[CF_RIGHT];
    rootarea[RW_FNREG] = f[CF_FNREG];
    stateentry(SE_TOKEN) = f[CF_TOKEN];
    restoreflags(f + CF_FLAGS, true);
    f[CF_LEFT] = f[CF_RIGHT] = f[CF_FNREG] = 0;
    framefree(f);
}

// ---- localisation ------------------------------------------------------------------------------

bool si_savedsound(int sv, bool (*sound)(W saved)) {
    W* node = sysnode(sv);
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0 || pkind(p) != PK_FRAME || pclass(p) != FC_LOCALS) continue;
        for (W i = 0; i < p[LF_COUNT]; i++) {
            W* e = lentry(p, i);
            if (isref(e[LE_NODE]) && P(e[LE_NODE]) == node && !sound(e[LE_SAVED])) return false;
        }
    }
    return true;
}

void si_localise(int token, W value, uint32_t cls, W* symvec) {
    ProtectedLocal keep[2];   // the value and the node
    protpushn(keep, 2);
    keep[0].pocket = value;
    keep[1].pocket = si_ref(symvec[3 + token - 112]);
    if (cls != NC_SYS && !nodeincurrent(P(keep[1].pocket))) {
        W* f = sitop();
        for (W i = si_nlocal; i < f[LF_COUNT]; i++) {
            W* e = lentry(f, i);
            drop(&e[LE_NODE]);
            drop(&e[LE_SAVED]);
            e[LE_STATE] = 0;
        }
        W* n = sym_findlike(sym_insert, P(keep[1].pocket));
        W old = keep[1].pocket;
        keep[1].pocket = si_ref(A(n));
        _relpref(&old);
    }
    if (si_nlocal >= sitop()[LF_COUNT]) {
        protdrop(&keep[0]);
        protdrop(&keep[1]);
        APLERR(ERR_LIMIT);
    }
    si_shadowentry(si_nlocal, &keep[1].pocket, &keep[0].pocket, cls);
    si_nlocal++;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}

// ---- plain value frames ------------------------------------------------------------------------

void si_pushval(W value) { si_pushframe(MK_VALUE, 1, 0)[VF_VALUE] = value; }

W si_takeval() {
    W v = sitop()[VF_VALUE];
    si_pop();
    return v;
}

// ---- queries ------------------------------------------------------------------------------------

void si_restorens(W* frame) { setnsinst(frame[FF_NS], frame[FF_INST]); }

int si_topkind(W* frame) {
    for (W* f = frame; f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        uint32_t c = pclass(f);
        if (c == FC_BASE) return 0;
        if (c == FC_FUNCTION) {
            switch (fsubkind(f)) {
            case FN_SUSPENDED: return 0;
            case FN_EVALINPUT: return 1;
            case FN_EXECUTE:
                if (!isref(f[FF_ASIDE])) return 2;
                break;
            case FN_RUNNING: return 3;
            default: break;
            }
        } else if (isdfn(f)) {
            return dfnsuspended(f) ? 0 : 3;
        }
    }
    return 0;
}

W* si_findfn(W* frame) {
    for (W* f = frame; f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (pclass(f) == FC_BASE || isfn(f, FN_EVALINPUT)) return nullptr;
        if (isdfn(f) || isfn(f, FN_SUSPENDED) || isfn(f, FN_RUNNING)) return f;
    }
    return nullptr;
}

void si_swaptop() {
    W a = rootarea[RW_SIHEAD];
    if (!isref(a) || !isref(P(a)[F_LINK])) return;
    W b = P(a)[F_LINK];
    P(a)[F_LINK] = P(b)[F_LINK];
    P(b)[F_LINK] = a;
    rootarea[RW_SIHEAD] = b;
}

W* si_fnname(W* x) {
    if (!isdfn(x)) return sihooks.fnnamesym ? sihooks.fnnamesym(A(x)) : nullptr;
    if (isref(x[DF_NAME])) return P(x[DF_NAME]);
    if (!sihooks.curfn) return nullptr;
    // A frame that is not on the chain is linked for the walk.
    bool linked = isref(x[F_LINK]) || rootarea[RW_SIHEAD] == A(x);
    if (linked) return sihooks.curfn(x);
    pcount(x)++;
    si_link(x);
    W* n = sihooks.curfn(x);
    x = si_unlink();
    pcount(x)--;
    return n;
}

void si_restoreframe() {
    W* f = sitop();
    if (!f || pclass(f) != FC_FUNCTION || !isref(f[FF_FN])) return;
    W* fn = P(f[FF_FN]);
    W code = fn[FP_CODE];
    W names = isref(f[FF_OWNNAMES]) ? f[FF_OWNNAMES] : fn[FP_SYMVEC];
    slotrelease(&reg(REG_LINE).pocket);
    drop(&rootarea[RW_NAMESCACHE]);
    if (!isref(code)) return;
    W line = f[FF_LINE];
    uint32_t end = line >= 0 && UW(line) < codelines(P(code)) ? lineentry(P(code), uint32_t(line)) >> 16 : 0;
    reg(REG_LINE).pocket = si_ref(code);
    reg(REG_LINE).data = code + end;
    rootarea[RW_NAMESCACHE] = si_ref(names);
}

W* si_tracedframe(int window) {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (pclass(f) == FC_FUNCTION && pwords(f) == FNFRAMEWORDS && f[FF_TRACER] == window) return f;
        if (isdfn(f) && dfntracer(f) == window) return f;
    }
    return nullptr;
}

int si_fnactive(W* frame, W fn) {
    if (!isref(fn)) return 0;
    W code = hastag(P(fn), TAG_DFN) ? P(fn)[DF_CODE] : pkind(P(fn)) == PK_FUNCTION ? P(fn)[FP_CODE] : 0;
    int seen = 0;
    for (W* f = frame; f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (pclass(f) == FC_FUNCTION && f[FF_FN] == fn) {
            if (fsubkind(f) == FN_RUNNING) return 2;
            if (fsubkind(f) == FN_SUSPENDED) seen = 1;
        } else if (isdfn(f) && isref(code) && f[DF_CODE] == code) {
            if (!dfnsuspended(f)) return 2;
            seen = 1;
        }
    }
    return seen;
}

W line_start(W* dfn) { return dfnstart(dfn, false); }
W stmt_start(W* dfn) { return dfnstart(dfn, true); }

// The tracer passes over empty lines (option 1), comment lines (2) and lines
// with nothing to execute (4); a line with a mark is never passed.
W linetab_skip(W* code, W line, int options) {
    constexpr uint8_t LINEEND = 103, COMMENT = 13, LONGNAME = 95;
    W last = W(codelines(code)) - 1;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(code);
    W bytes = pwords(code) * W(sizeof(W));
    auto at = [&](W o) { return o >= 0 && o < bytes ? b[o] : 0; };
    while (line > 1 && line < last) {
        uint32_t e = lineentry(code, uint32_t(line));
        if (e & (LM_STOP | LM_TRACE | LM_MONITOR)) break;
        W end = e >> 16;
        bool skip = (options & 4) && (e & LM_EMPTY);
        if (!skip && (options & 1)) skip = at(end) == LINEEND;
        if (!skip && (options & 2) && at(end) == COMMENT) {
            W p = end - 3;
            if (at(p) == LONGNAME) p -= 3;
            skip = at(p) == LINEEND;
        }
        if (!skip) break;
        line++;
    }
    return line;
}

W linetab_find(W* code, W o) {
    W lo = 0, hi = W(codelines(code)) - 1;
    if (hi < 0) return 0;
    while (lo < hi) {
        W mid = (lo + hi) / 2;
        if (W(lineentry(code, uint32_t(mid)) >> 16) < o) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

W* si_linetable(W* fn) {
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(fn)));
    W code = fn[FP_CODE];
    W n = isref(code) ? W(codelines(P(code))) : 1;
    W* v = getarray(ET_INT16, 1, UW(n + 1));
    int16_t* d = static_cast<int16_t*>(pdata(v));
    UW k = 0;
    d[k++] = 0;
    code = P(keep.pocket)[FP_CODE];
    for (W line = 1; isref(code) && line < n - 1; line++) {
        line = linetab_skip(P(code), line, 7);
        if (line >= n - 1) break;
        d[k++] = int16_t(line);
    }
    d[k++] = int16_t(n - 1);
    truncarray(v, k);
    protdrop(&keep);
    return v;
}

void si_linemark(int which) {
    W* f = sitop();
    if (!f || pclass(f) != FC_FUNCTION || !sihooks.cputime || !sihooks.elapsed) return;
    f[which ? FF_CPU : FF_CPU0] = W(sihooks.cputime());
    f[which ? FF_ELAPSED : FF_ELAPSED0] = W(sihooks.elapsed());
}

void si_linetime() {
    W* f = sitop();
    if (!f || pclass(f) != FC_FUNCTION || !f[FF_CPU]) return;
    if (sihooks.monrecord && sihooks.cputime && sihooks.elapsed && isref(f[FF_FN])) {
        if (int64_t* r = sihooks.monrecord(P(f[FF_FN]), f[FF_LINE])) {
            r[0] += 1;
            r[1] += int64_t(sihooks.cputime()) - f[FF_CPU];
            r[2] += int64_t(sihooks.elapsed()) - f[FF_ELAPSED];
        }
    }
    f[FF_CPU] = 0;
}

// ---- the error location record --------------------------------------------------------------

namespace {

W* namer(W fn) {
    if (!isref(fn)) return nullptr;
    if (hastag(P(fn), TAG_DFN)) return sihooks.curfn ? sihooks.curfn(P(fn)) : nullptr;
    return sihooks.fnnamesym ? sihooks.fnnamesym(fn) : nullptr;
}

}  // namespace

W* si_regionlast(W* f) {
    constexpr uint32_t KW_REGIONEND = 1u << 16;
    W* above = f;
    for (W v = f[F_LINK]; isref(v); v = P(v)[F_LINK]) {
        if (kindword(P(v)) & KW_REGIONEND) return above;
        above = P(v);
    }
    return above;
}

void si_errlocation() {
    // The record first: nothing below allocates, so frames stay where they are.
    ProtectedLocal keep;
    protpush(&keep, A(getspace(FNFRAMEWORDS)));
    W* r = P(keep.pocket);
    pcount(r) = 1;
    kindword(r) = frametag(FC_FUNCTION, 0);
    std::memset(r + 3, 0, (FNFRAMEWORDS - 3) * sizeof(W));

    W t = si_findsusp();
    W L = reg(REG_LINE).pocket, N = rootarea[RW_NAMESCACHE], o = stateentry(SE_TOKEN);
    for (W v = rootarea[RW_SIHEAD]; isref(v) && v != t; v = P(v)[F_LINK]) {
        W* f = P(v);
        if (pclass(f) == FC_FUNCTION) {
            L = f[FF_CODE], N = f[FF_NAMES], o = f[FF_TOKEN];
        } else if (isdfn(f)) {
            if (f[DF_FLAGS] & DFF_REGION) {
                f = si_regionlast(f);
                v = A(f);
            }
            L = f[DF_LINEPOCKET], N = f[DF_LINENAMES], o = f[DF_TOKEN];
        } else if (hastag(f, TAG_BYTECODE)) {
            L = f[BC_LINE], N = f[BC_NAMES], o = f[BC_LINE + f[4]];
        }
    }
    if (!isref(L) || !isref(N)) {
        protdrop(&keep);
        return;
    }

    uint32_t sub = 0;
    for (W v = t; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        uint32_t c = pclass(f), s = fsubkind(f);
        if (c == FC_BASE || (c == FC_FUNCTION && (s == 0 || s == FN_EVALINPUT || s == FN_SUSPENDED))) {
            if (!sub) sub = s;
            break;
        }
        if (c == FC_FUNCTION && s == FN_EXECUTE) {
            sub = FN_EXECUTE;
            continue;
        }
        if (c == FC_FUNCTION && s == FN_RUNNING) {
            r[FF_FN] = A(namer(f[FF_FN]));
            r[FF_LINE] = f[FF_LINE];
            if (!sub) sub = FN_RUNNING;
            break;
        }
        if (isdfn(f)) {
            r[FF_FN] = A(sihooks.curfn ? sihooks.curfn(f) : nullptr);
            r[FF_LINE] = sihooks.frameline ? sihooks.frameline(f) : 0;
            break;
        }
        if (hastag(f, TAG_BYTECODE)) {
            W fn = f[BC_FN];
            r[FF_FN] = A(namer(fn));
            r[FF_LINE] = 0;
            uint32_t word = 0;
            if (o >= 0 && o + 4 <= pwords(P(L)) * W(sizeof(W)))
                std::memcpy(&word, reinterpret_cast<uint8_t*>(P(L)) + o, sizeof word);
            if ((word & 0x1F) == 0x11 && isref(fn)) {
                W code = hastag(P(fn), TAG_DFN) ? P(fn)[DF_CODE] : P(fn)[FP_CODE];
                if (isref(code)) {
                    L = code;
                    o = word >> 8;
                    if (pkind(P(code)) == PK_DATA) r[FF_LINE] = linetab_find(P(code), o);
                }
            }
            break;
        }
    }
    kindword(r) |= sub << 4;
    si_ref(r[FF_FN]);
    r[FF_TOKOFF] = o < 1 ? 1 : o;
    r[FF_CODE] = si_ref(L);
    r[FF_NAMES] = si_ref(N);
    if (isref(stateentry(SE_PENDINGERR))) {
        r[F_LINK] = stateentry(SE_PENDINGERR);
        stateentry(SE_PENDINGERR) = 0;
    }
    drop(&stateentry(SE_ERRLOC));
    stateentry(SE_ERRLOC) = keep.pocket;   // the held reference moves
    keep.pocket = 0;
    protdrop(&keep);
}

// ---- cut-back ------------------------------------------------------------------------------------

W si_cutback(W target) {
    ProtectedLocal keep;
    protpush(&keep, isref(target) ? si_ref(target) : 0);
    bool stop = false;   // stop at a suspension: only after a function went
    for (;;) {
        W h = rootarea[RW_SIHEAD];
        if (!isref(h) || (isref(target) && h == keep.pocket)) break;
        W* f = P(h);
        uint32_t c = pclass(f);
        if (c == FC_BASE) break;
        if (c == FC_FUNCTION) {
            uint32_t sub = fsubkind(f);
            if ((sub == FN_EXECUTE || sub == FN_ISOLATE) && isref(f[FF_ASIDE]) && sihooks.putback) {
                sihooks.putback(f);
                f = sitop();
            }
            if (stop && fsubkind(f) == FN_SUSPENDED) break;
            si_linetime();
            si_popfn(target != 1);
            release_pending();
            stop = true;
        } else if (c == FC_LOCALS) {
            si_poplocals();
        } else if (c == FC_MARKER) {
            if (isdfn(f)) {
                if (sihooks.profleave) sihooks.profleave(f);
                f = sitop();
                if (stop && dfnsuspended(f)) break;
                stop = !(f[DF_FLAGS] & DFF_HIDDEN);
            }
            si_popmarker();
        } else {
            si_pop();
        }
        if (target != 0) stop = false;
    }
    W* l = threadlist();
    if (l && l[4] > 1 && sihooks.thrdepths) sihooks.thrdepths();
    W result = isref(target) ? keep.pocket : target;
    protdrop(&keep);
    return result;
}

void si_popmarker() {
    W* f = sitop();
    switch (fsubkind(f)) {
    case MK_GUI6:
    case MK_GUI9:
        if (sihooks.guipop) return sihooks.guipop();
        break;
    case MK_DFN:
        if (sihooks.dfnpop) sihooks.dfnpop(0);
        else si_pop();
        return release_pending();
    case MK_SYS23:
    case MK_SYS181:
        if (sihooks.sysmarkerpop) return sihooks.sysmarkerpop();
        break;
    case MK_SPACEMARK: {
        W next = f[F_LINK];
        if (isref(next) && hastag(P(next), TAG_SPACECTX) && isref(P(next)[CTX_NS]))
            nssetcur(P(P(next)[CTX_NS]));
        break;
    }
    case MK_THREAD:
        if (sihooks.thrpopbase) sihooks.thrpopbase();
        else si_pop();
        return release_pending();
    case MK_SPACECTX:
        return nspop();
    case MK_CALLBACK1:
    case MK_CALLBACK2:
        if (sihooks.callbackpop) return sihooks.callbackpop(2);
        break;
    case MK_NATIVE: {
        JmpBuf* b = reinterpret_cast<JmpBuf*>(f[5]);
        prot_cutback(nullptr);
        fast_longjmp(*b, -1);
    }
    case MK_OPJUMP:
        if (sihooks.opjumpframe) return sihooks.opjumpframe(1);
        break;
    case MK_BYTECODE:
        if (sihooks.bcpopframe) sihooks.bcpopframe();
        else si_pop();
        return release_pending();
    default:
        break;
    }
    si_pop();
}

void si_poplocals() {
    W* f = sitop();
    if (fsubkind(f) == 3 && sihooks.guipop) return sihooks.guipop();
    // A namespace-scoped system variable is restored in the namespace that
    // localised it: switch there once for the frame, and back at the end.
    ProtectedLocal saved[2];
    bool switched = false;
    for (W i = f[LF_COUNT] - 1; i >= 0; i--) {
        f = sitop();
        W* e = lentry(f, i);
        if (!isref(e[LE_NODE]) || restoreplain(e)) continue;
        int sv = sysnum(P(e[LE_NODE]));
        if (!switched && (e[LE_STATE] & LS_CLASS) == NC_SYS && sv >= 0 && nsscoped(sv) && isref(f[LF_NS]) &&
            (f[LF_NS] != stateentry(SE_CURNS) || f[LF_INST] != stateentry(SE_CURINST))) {
            protpushn(saved, 2);
            saved[0].pocket = si_ref(stateentry(SE_CURNS));
            saved[1].pocket = si_ref(stateentry(SE_CURINST));
            switched = true;
            f = sitop();
            setnsinst(f[LF_NS], f[LF_INST]);
        }
        restoreentry(i);
    }
    if (sihooks.svflush) sihooks.svflush();
    dropns(&sitop()[LF_NS]);
    dropns(&sitop()[LF_INST]);
    f = si_unlink();
    if (pcount(f) == 1) f[LF_COUNT] = 0;   // a spare's entries are none
    framefree(f, kindword(f) == KW_LOCALS ? SE_LOCSPARE : -1);
    if (switched) {
        setnsinst(saved[0].pocket, saved[1].pocket);
        protdrop(&saved[0]);
        protdrop(&saved[1]);
    }
}

void si_sinklocals() {
    W* m = sitop();
    W* owner = isref(m[F_LINK]) ? si_findfn(P(m[F_LINK])) : nullptr;
    bool running = owner && (isfn(owner, FN_RUNNING) || (isdfn(owner) && !(owner[DF_FLAGS] & DFF_SUSPENDED)));
    if (!running) return si_poplocals();
    // Below the owner's own localisation frames, so that its header frame
    // stays the first; the head's reference to the frame moves into a link.
    W* at = owner;
    while (isref(at[F_LINK]) && pclass(P(at[F_LINK])) == FC_LOCALS) at = P(at[F_LINK]);
    si_unlink();
    m[F_LINK] = at[F_LINK];
    at[F_LINK] = A(m);
}

void si_cutsusp(int flag) {
    for (;;) {
        W* f = sitop();
        if (!f || pclass(f) == FC_BASE || sessionbase(f)) return;
        switch (pclass(f)) {
        case FC_FUNCTION: {
            uint32_t sub = fsubkind(f);
            if (sub == FN_EVALINPUT || sub == FN_SUSPENDED) return;
            if (sub == FN_RUNNING) {
                kindword(f) = (kindword(f) & ~0xFF0u) | FN_SUSPENDED << 4;
                return suspend(f, flag, int(f[FF_TRACER]));
            }
            si_popfn(1);
            release_pending();
            break;
        }
        case FC_LOCALS:
            si_poplocals();
            break;
        case FC_MARKER: {
            uint32_t sub = fsubkind(f);
            if (sub == MK_REENTRY || sub == MK_CALLBACK1 || sub == MK_CALLBACK2) return;
            if (isdfn(f) && !(f[DF_FLAGS] & DFF_HIDDEN) && dfnsuspendable(f)) {
                f[DF_FLAGS] |= DFF_SUSPENDED;
                return suspend(f, flag, dfntracer(f));
            }
            // A compiled function or dfn goes on as the executor's call of it,
            // where its tokens would stop.
            if (hastag(f, TAG_BYTECODE) && bcstops(f) && sihooks.bcsuspend && sihooks.bcsuspend()) break;
            si_popmarker();
            break;
        }
        default:
            si_pop();
            break;
        }
    }
}

namespace {

// A frame the session can stand at: the base, a suspended function or dfn.
bool atsuspension(W* f) {
    uint32_t c = pclass(f), sub = fsubkind(f);
    return ((c == FC_BASE || c == FC_FUNCTION) && (sub == 0 || sub == FN_SUSPENDED)) || dfnsuspended(f) ||
           sessionbase(f);
}

}  // namespace

W si_findsusp() {
    W* last = nullptr;   // the oldest running function that may not be suspended
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if (pclass(f) == FC_FUNCTION && fsubkind(f) == FN_RUNNING && isref(f[FF_FN])) {
            uint32_t kw = kindword(P(f[FF_FN]));
            if ((kw & FPK_LOCKED) && !(kw & FPK_UNLOCK)) last = f;
        }
        if (atsuspension(f)) break;
    }
    if (!last) return rootarea[RW_SIHEAD];
    W v = last[F_LINK];
    while (isref(v) && pclass(P(v)) == FC_LOCALS) v = P(v)[F_LINK];
    return v;
}

void si_cuttosusp() { si_cutback(si_findsusp()); }

void si_cutrunning() {
    W v = rootarea[RW_SIHEAD];
    while (isref(v) && !atsuspension(P(v))) v = P(v)[F_LINK];
    si_cutback(isref(v) ? v : 1);
}

int si_isbase(W* f) {
    switch (pclass(f)) {
    case FC_BASE:
    case FC_FUNCTION:
    case FC_STMTLIST:
        return 1;
    case FC_MARKER:
        switch (fsubkind(f)) {
        case MK_REENTRY: case MK_DFN: case MK_CALLBACK1: case MK_CALLBACK2: case MK_OPJUMP: case MK_CALLBACK3:
            return 1;
        default:
            return sessionbase(f);
        }
    default:
        return 0;
    }
}

void si_cuttobase() {
    W v = rootarea[RW_SIHEAD];
    while (isref(v) && !si_isbase(P(v))) {
        // A compiled function stops where the error is, as its tokens would.
        if (hastag(P(v), TAG_BYTECODE) && sihooks.bcsuspend) {
            si_cutback(v);
            if (sihooks.bcsuspend()) return;
            v = rootarea[RW_SIHEAD];
        }
        v = P(v)[F_LINK];
    }
    si_cutback(isref(v) ? v : 1);
}

// ---- exchanging localised values -------------------------------------------------------------------

namespace {

bool isnested(W v, uint32_t rank) {
    return isref(v) && pkind(P(v)) == PK_NESTED && prank(P(v)) == rank;
}
bool ispair(W v) { return isnested(v, 1) && pocketcount(P(v)) == 2; }
bool istrappair(W v) { return isnested(v, 2) && pshape(P(v))[0] == 2 && pshape(P(v))[1] == 1; }
bool ismatrix(W v) { return isref(v) && isarray(P(v)) && prank(P(v)) == 2; }

W* globalvars() {
    W v = stateentry(SE_GLOBALVARS);
    return isref(v) ? P(v) : nullptr;
}

}  // namespace

void si_smpack() {
    if (!qvslot(QV_SM)) return;
    W* pair = getarray(ET_NESTED, 1, 2);
    W* slot = qvslot(QV_SM);
    W* g = globalvars();
    W* items = static_cast<W*>(pdata(pair));
    items[0] = *slot;
    items[1] = g ? g[GV_SMPAIR] : 0;
    *slot = A(pair);
    if (g) g[GV_SMPAIR] = 0;
}

void si_smunpack() {
    W* slot = qvslot(QV_SM);
    if (!slot || !ispair(*slot)) return;
    W pair = *slot;
    W* items = static_cast<W*>(pdata(P(pair)));
    *slot = items[0];
    items[0] = 0;
    if (W* g = globalvars()) {
        drop(&g[GV_SMPAIR]);
        g[GV_SMPAIR] = items[1];
        items[1] = 0;
    }
    _relpref(&pair);
}

void si_swaplocals(int flag) {
    if (!sitop()) return;
    W* sm = qvslot(QV_SM);
    bool smpacked = sm && ismatrix(*sm);
    if (smpacked) si_smpack();
    W* trap = qvslot(QV_TRAP);
    bool trappacked = trap && sihooks.trappack && isnested(*trap, 1);
    if (trappacked) sihooks.trappack();

    ProtectedLocal held[3];
    protpushn(held, 3);
    held[0].pocket = si_ref(stateentry(SE_CURNS));
    held[1].pocket = si_ref(stateentry(SE_CURINST));
    if (flag == 1) reversechain();
    // held[2] follows the walk, so that a hook that allocates cannot lose it.
    held[2].pocket = si_ref(rootarea[RW_SIHEAD]);
    while (isref(held[2].pocket)) {
        W* f = P(held[2].pocket);
        if (pclass(f) == FC_LOCALS) {
            for (W i = f[LF_COUNT] - 1; i >= 0; i--) {
                f = P(held[2].pocket);
                W* e = lentry(f, i);
                if (isref(e[LE_NODE])) swapentry(f, e);
            }
            reverseentries(P(held[2].pocket));
        } else if (hastag(f, TAG_BYTECODE) && sihooks.bcswaplocals) {
            sihooks.bcswaplocals(f);
        }
        W next = si_ref(P(held[2].pocket)[F_LINK]);
        drop(&held[2].pocket);
        held[2].pocket = next;
    }
    if (flag == 1) reversechain();
    setnsinst(held[0].pocket, held[1].pocket);
    protdrop(&held[0]);
    protdrop(&held[1]);
    protdrop(&held[2]);

    if (!smpacked) si_smunpack();
    if (!trappacked) si_trapunpack();
}

bool si_tryglobalview() {
    W* sm = qvslot(QV_SM);
    const bool smmatrix = sm && ismatrix(*sm);
    if (guarded([] { si_swaplocals(0); })) return true;
    // ⎕TRAP's packing failed after ⎕SM's: unpack that one again
    sm = qvslot(QV_SM);
    if (smmatrix && sm && ispair(*sm)) si_smunpack();
    return false;
}

void si_trapunpack() {
    W* trap = qvslot(QV_TRAP);
    if (!trap || !istrappair(*trap) || !sihooks.traprestore) return;
    ProtectedLocal pair;
    protpush(&pair, *trap);
    *trap = 0;
    sihooks.traprestore(&pair.pocket);
    protdrop(&pair);
}

void si_pushnative(JmpBuf* buf) { si_pushframe(MK_NATIVE, 1, 0)[5] = reinterpret_cast<W>(buf); }

void si_swapentry(W* f, W* e) { swapentry(f, e); }

namespace {

// The entry of the localisation frame nearest above `under` in the running
// chain that localises e's name again (a system variable in the same
// namespace and instance as f), or null.
W* relocalised(W* under, W* f, W* e) {
    bool sys = (e[LE_STATE] & LS_CLASS) == NC_SYS;
    W* found = nullptr;
    for (W* g = sitop(); g && g != under; g = isframe(g[F_LINK]) ? P(g[F_LINK]) : nullptr) {
        if (pclass(g) != FC_LOCALS || (sys && (g[LF_NS] != f[LF_NS] || g[LF_INST] != f[LF_INST]))) continue;
        for (W i = 0; i < g[LF_COUNT]; i++)
            if (lentry(g, i)[LE_NODE] == e[LE_NODE]) found = lentry(g, i);
    }
    return found;
}

}  // namespace

void si_exchangelocals(W* f, W* under) {
    W ns = stateentry(SE_CURNS), inst = stateentry(SE_CURINST);
    for (W i = f[LF_COUNT] - 1; i >= 0; i--) {
        W* e = lentry(f, i);
        if (!isref(e[LE_NODE])) continue;
        // The value the name has right above f is the one a later frame saved.
        W* x = relocalised(under, f, e);
        if (!x) {
            swapentry(f, e);
            continue;
        }
        std::swap(e[LE_SAVED], x[LE_SAVED]);
        if ((e[LE_STATE] & LS_CLASS) == NC_SYS) continue;
        constexpr W VALUEBITS = LS_CLASS | LS_WINDOW | LS_SHADOWED | LS_NODEBIT30;
        W s = e[LE_STATE];
        e[LE_STATE] = (s & ~VALUEBITS) | (x[LE_STATE] & VALUEBITS);
        x[LE_STATE] = (x[LE_STATE] & ~VALUEBITS) | (s & VALUEBITS);
    }
    // A system variable's entry is exchanged in the frame's namespace.
    if (stateentry(SE_CURNS) != ns || stateentry(SE_CURINST) != inst) setnsinst(ns, inst);
}
