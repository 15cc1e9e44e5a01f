// Namespaces, their references and the current namespace.
#include "state/space.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "appshell/provider.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "classes/oo_lookup.h"
#include "operators/op.h"
#include "exec/token.h"
#include "state/stack.h"
#include "state/aplerror.h"
#include "state/symtab.h"
#include "state/util.h"

void (*oothischeck_hook)(W* instslot);
W* (*sysvarhome_hook)();
void (*sysvarstore_hook)(W vector);
void (*nsobjdestroy_hook)(W* ns);
UW (*nsguirefs_hook)(W* p);
void (*nsweakdrop_hook)(W* ns);
void (*setfr_hook)(int fr);

constexpr uint32_t SUB_NSREF = 0x0F, SUB_NAMESPACE = 0x8D, SUB_SPACECTX = 0x8A;
constexpr uint32_t SUB_FIELDREF = 0x11;
constexpr W NSBOUND = 69, INSTBOUND = 183;   // word 4 of namespace-bound records
constexpr W BOUNDWORDS = 6;

static W counted(W v) {
    if (isref(v)) pcount(P(v))++;
    return v;
}

// Store v (with a reference of its own) into word w, releasing what was there.
static void setword(W* w, W v) {
    if (*w == v) return;   // the same pocket: its count would only rise and fall back
    counted(v);
    W old = *w;
    *w = v;
    if (isref(old)) _relpref(&old);
}

// ---- tests and relations ------------------------------------------------------------------------

bool isnamespace(W* p) { return pkind(p) == PK_FRAME && ptag(p) == TAG_NAMESPACE; }

W nsderefw(W v) {
    if (!isref(v)) return v;
    W* p = nsderef(P(v));
    return p ? A(p) : 0;
}

bool isnsref(W v) {
    if (!isref(v)) return false;
    W* p = P(v);
    if (pkind(p) != PK_FRAME) return false;
    if (ptag(p) == TAG_NSREF) return true;
    return ptag(p) == TAG_NAMESPACE && !(p[NS_FLAGS] & NSF_OBJREP);
}

bool nsflag100(W v) {
    if (!isref(v)) return false;
    W* ns = nsderef(P(v));
    return ns && isnamespace(ns) && (ns[NS_FLAGS] & NSF_VARIABLE);
}

bool nssame(W a, W b) {
    if (a == b) return true;
    W* x = isref(a) ? nsderef(P(a)) : nullptr;
    W* y = isref(b) ? nsderef(P(b)) : nullptr;
    if (x && x == y && isnamespace(x)) return true;
    return nsflag100(a) && nsflag100(b);
}

W* nsparent(W* ns) {
    W r = ns[NS_PARENT];
    if (!isref(r)) return nullptr;
    W* p = nsderef(P(r));
    return p && isnamespace(p) ? p : nullptr;
}

bool nswithin(W* p, W* q) {
    for (int k = 0; p && k <= NSMAXDEPTH + 1; k++, p = nsparent(p))
        if (p == q) return true;
    return false;
}

bool nsincur(W* ns) { return !ns || nswithin(curns(), ns); }

bool nscurisclass() {
    W* ns = curns();
    return ns && (ns[NS_FLAGS] & NSF_CLASSSCRIPT);
}

W nsstackns(int k) {
    W f = rootarea[RW_SIHEAD];
    for (int i = 0; i < k && isref(f); i++) f = P(f)[3];
    return isref(f) ? P(f)[CTX_NS] : 0;
}

// ---- the current namespace -------------------------------------------------------------------------

static W curinst() { return stateentry(SE_CURINST); }

void nssysvarset(W* vector) {
    setword(&stateentry(SE_SYSVARS), A(vector));
    if (!vector || pkind(vector) != PK_NESTED || pocketcount(vector) != NSVITEMS) return;
    if (isref(static_cast<W*>(pdata(vector))[SV_FR]) && setfr_hook) setfr_hook(curfr());
}

// The namespace x stands for (DOMAIN ERROR when none).
static W* spaceof(W* x) {
    W* ns = nsderef(x);
    if (!ns || !isnamespace(ns)) APLERR(ERR_DOMAIN);
    return ns;
}

// Namespace ns current with the given symbol table and system variables.
static void setcurrent(W* ns, W tree, W sysvars) {
    bool other = ns != curns();
    if (other && isref(curinst())) _relpref(&stateentry(SE_CURINST));
    setword(&stateentry(SE_CURTREE), tree);
    nssysvarset(isref(sysvars) ? P(sysvars) : nullptr);
    if (other) setword(&stateentry(SE_CURNS), A(ns));
}

void nssetcurwith(W* x, W tree, W sysvars) { setcurrent(spaceof(x), tree, sysvars); }

void nssetcur(W* x) {
    W* ns = spaceof(x);
    setcurrent(ns, ns[NS_TREE], ns[NS_SYSVARS]);
}

static void oothischeck() {
    if (oothischeck_hook) oothischeck_hook(&stateentry(SE_CURINST));
}

void nssetcurthis(W* ns, W* instance) {
    nssetcur(ns);
    setword(&stateentry(SE_CURINST), A(instance));
    oothischeck();
}

void nspush() {
    W* f = si_pushframe(SUB_SPACECTX, CTXWORDS - 5, 2);
    f[CTX_NS] = counted(stateentry(SE_CURNS));
    f[CTX_INST] = counted(curinst());
}

static bool isctx(W v) { return isref(v) && pkind(P(v)) == PK_FRAME && ptag(P(v)) == TAG_SPACECTX; }

void nsrestore(W* frame) {
    if (!frame || !isctx(A(frame))) APLERR(ERR_NONCE);
    if (isref(frame[CTX_NS])) nssetcur(P(frame[CTX_NS]));
    setword(&stateentry(SE_CURINST), frame[CTX_INST]);
    oothischeck();
}

void nspop() {
    W h = rootarea[RW_SIHEAD];
    if (!isctx(h)) APLERR(ERR_NONCE);
    nsrestore(P(h));
    si_pop();
}

void nsframerestore(W* saved) {
    if (isref(saved[0])) nssetcur(P(saved[0]));
    setword(&stateentry(SE_CURINST), saved[1]);
    oothischeck();
    for (int i = 0; i < 2; i++)
        if (isref(saved[i])) _relpref(&saved[i]);
}

void nsexchange(W* ctx) {
    W saved[2] = {ctx[CTX_NS], ctx[CTX_INST]};
    ctx[CTX_NS] = counted(stateentry(SE_CURNS));
    ctx[CTX_INST] = counted(curinst());
    nsframerestore(saved);
}

// A namespace-bound record holding what state entry e holds, pushed onto the
// chain in slot.
static void boundpush(W* slot, W code, int e) {
    W* r = getspace(BOUNDWORDS);
    pcount(r) = 1;
    kindword(r) = PK_DERIVED;
    std::memset(r + 3, 0, (BOUNDWORDS - 3) * sizeof(W));
    r[3] = *slot;   // the slot's reference moves into the chain
    r[4] = code;
    r[5] = counted(stateentry(e));
    *slot = A(r);
}

void nscallinst(W* slot) {
    if (isref(curinst())) boundpush(slot, INSTBOUND, SE_CURINST);
}

void nscallpush(W* slot) {
    boundpush(slot, NSBOUND, SE_CURNS);
    nscallinst(slot);
}

// ---- system-variable vectors -------------------------------------------------------------------

// Item of the vector for the namespace-scoped system variable number i, or -1.
static int svitem(int i) {
    switch (i) {
    case 0: return SV_CT;
    case 1: return SV_DIV;
    case 2: return SV_IO;
    case 21: return SV_FR;
    case 22: return SV_DCT;
    default: return -1;
    }
}

static W* homeword() { return sysvarhome_hook ? sysvarhome_hook() : &curns()[NS_SYSVARS]; }

W* nssysvarslot(int i, int forwrite) {
    int k = svitem(i);
    W v = stateentry(SE_SYSVARS);
    if (k < 0 || !isref(v) || pkind(P(v)) != PK_NESTED || pocketcount(P(v)) != NSVITEMS) return nullptr;
    // held by the current-vector entry and its home word alone: its own
    if (forwrite && curns() && (pcount(P(v)) > 2 || *homeword() != v)) {
        pocketunshare(&stateentry(SE_SYSVARS));
        // the home is looked up again: the heap may have moved
        if (sysvarstore_hook) sysvarstore_hook(stateentry(SE_SYSVARS));
        else setword(homeword(), stateentry(SE_SYSVARS));
        v = stateentry(SE_SYSVARS);
    }
    return static_cast<W*>(pdata(P(v))) + k;
}

// ---- making namespaces --------------------------------------------------------------------------

// Hold p in rec with one more count; unhold gives the count back without a
// release, give hands it to the caller.
static void hold(ProtectedLocal* rec, W* p) {
    protpush(rec, counted(A(p)));
}
static W* give(ProtectedLocal* rec) {
    W* p = isref(rec->pocket) ? P(rec->pocket) : nullptr;
    rec->pocket = 0;
    prothead = rec->next;
    return p;
}
static W* unhold(ProtectedLocal* rec) {
    W* p = give(rec);
    if (p) pcount(p)--;
    return p;
}

// The system-variable vector a new namespace starts with.
W* sessionns() {
    W s = stateentry(SE_SESSION);
    if (!isref(s) || pkind(P(s)) != PK_NESTED || pocketcount(P(s)) < 2) return nullptr;
    W se = static_cast<W*>(pdata(P(s)))[1];
    W* ns = isref(se) ? nsderef(P(se)) : nullptr;
    return ns && isnamespace(ns) ? ns : nullptr;
}

static W inheritedsysvars() {
    W sv = stateentry(SE_SYSVARS);
    if (isref(sv)) return sv;
    W* sens = sessionns();
    if (sens && isref(sens[NS_SYSVARS])) return sens[NS_SYSVARS];
    if (aplstarted) syserror(202, "code: %i ", errno);
    return 0;
}

W* nsnew(W* name) {
    int depth = 0;
    for (W* ns = curns(); ns && (ns = nsparent(ns));)
        if (++depth >= NSMAXDEPTH) APLERR(ERR_LIMIT);
    ProtectedLocal keep;
    hold(&keep, name);
    // nothing may move while the three records are tied together
    wsreserve(SYMHEADERWORDS + NSREFWORDS + NSWORDS);
    W* tree = symtab_new();
    W* ref = si_newframe(SUB_NSREF, NSREFWORDS - 5, 0);
    W* ns = si_newframe(SUB_NAMESPACE, NSWORDS - 5, 8);
    ns[NS_SELF] = A(ref);
    ref[3] = A(ns);
    pcount(ns) = 2;   // its reference and the caller
    tree[SYM_OWNER] = A(ref);
    pcount(ref) = 2;   // the namespace and the tree's owner word
    ns[NS_TREE] = A(tree);
    pcount(tree) = 1;
    if (W* cur = curns()) ns[NS_PARENT] = counted(cur[NS_SELF]);
    ns[NS_SYSVARS] = counted(inheritedsysvars());
    wsreserveend();
    name = unhold(&keep);
    if (name) {
        hold(&keep, ns);
        pcount(ns)--;   // the caller's count lives in keep meanwhile
        nsbindname(ns, name, 1);
        ns = give(&keep);
    }
    return ns;
}

static bool isfieldref(W v) {
    return isref(v) && pkind(P(v)) == PK_RESOURCE && ((kindword(P(v)) >> 4) & 0xFFF) == SUB_FIELDREF;
}

constexpr int SYSVAR_SE = 13;

// The word a binding of node writes.
static W* bindslot(W* node) {
    W v = node[SYM_VALUE];
    return isfieldref(v) && symclass(node) != NC_SYS ? &P(v)[3] : &node[SYM_VALUE];
}

void nsbindname(W* ns, W* node, int bind) {
    ProtectedLocal keep[2];
    hold(&keep[0], ns);
    hold(&keep[1], node);
    W* found;
    if (symclass(node) == NC_SYS && symsysnum(node) == SYSVAR_SE) {
        found = node;
    } else {
        nspush();
        nssetcur(P(keep[0].pocket));
        found = sym_findlike(sym_insert, P(keep[1].pocket));
        node = P(keep[1].pocket);
        kindword(found) = (kindword(found) & ~(SYMK_NET | SYMK_ATTR28)) | (kindword(node) & (SYMK_NET | SYMK_ATTR28));
        nspop();
    }
    ns = P(keep[0].pocket);
    node = P(keep[1].pocket);
    setword(&ns[NS_NAME], A(found));
    if (bind) {
        W* slot = bindslot(node);
        if (slot != &node[SYM_VALUE]) setword(slot, A(ns));
        else symset(node, counted(A(ns)), NC_NS);
    }
    unhold(&keep[1]);
    unhold(&keep[0]);
}

W nsbound(W* node) { return counted(*bindslot(node)); }

void nsassession(W* ns) {
    W parent = ns[NS_PARENT];
    ns[NS_PARENT] = 0;
    if (isref(parent)) _relpref(&parent);   // the root's reference: the root holds more
    nsbindname(ns, P(P(rootarea[RW_SYSVARS])[3 + SYSVAR_SE]), 0);
}

W* nsnewsession() {
    W* ns = nsnew();
    nsassession(ns);
    return ns;
}

void nsunbind(W* node, W old, uint32_t cls) {
    W* slot = bindslot(node);
    if (slot != &node[SYM_VALUE]) {
        W prev = *slot;
        *slot = old;
        if (isref(prev)) _relpref(&prev);
    } else {
        symset(node, old, cls);
    }
}

static void installhooks() {
    symtab_init();
    space_init();
    extfn_install();
}

W* nsrootinit() {
    installhooks();
    W* ns = nsnew(nullptr);
    ns[NS_FLAGS] |= NSF_ROOT;
    W old = stateentry(SE_ROOTNS);
    stateentry(SE_ROOTNS) = A(ns);   // the caller's count
    if (isref(old)) _relpref(&old);
    nssetcur(ns);
    W* node = find_symbol(u"#", 1, ET_WCHAR16, sym_insert, nullptr);
    setword(&rootns()[NS_NAME], A(node));
    return node;
}

// ---- release -------------------------------------------------------------------------------------

// Pockets met by the reachability test of a namespace: a table keyed by
// address (open addressing, in native memory: nothing here may allocate in the
// workspace or signal).
struct Met {
    W* p;
    UW inner;   // references from other pockets of the table
    uint32_t seen;
};
struct MetTable {
    Met* slots;
    UW mask;
    UW used;
    W** queue;   // breadth-first order of insertion
    bool failed;
};

static UW methash(W* p) { return (reinterpret_cast<UW>(p) >> 3) * 0x9E3779B97F4A7C15ull; }

static Met* metfind(MetTable* t, W* p) {
    UW i = methash(p) & t->mask;
    while (t->slots[i].p && t->slots[i].p != p) i = (i + 1) & t->mask;
    return &t->slots[i];
}

static bool metgrow(MetTable* t) {
    UW n = (t->mask + 1) * 2;
    Met* s = static_cast<Met*>(std::calloc(n, sizeof(Met)));
    W** q = static_cast<W**>(std::realloc(t->queue, n / 2 * sizeof(W*)));
    if (!s || !q) {
        std::free(s);
        if (q) t->queue = q;
        return false;
    }
    t->queue = q;
    Met* old = t->slots;
    UW oldn = t->mask + 1;
    t->slots = s;
    t->mask = n - 1;
    for (UW i = 0; i < oldn; i++)
        if (old[i].p) *metfind(t, old[i].p) = old[i];
    std::free(old);
    return true;
}

// The kinds whose references the test follows: the records of the namespace
// world, symbol nodes, reference vectors, nested arrays and field references.
static bool followed(W* p) {
    switch (pkind(p)) {
    case PK_SYMBOL: case PK_REFVEC: case PK_NESTED: return true;
    case PK_FRAME: return pclass(p) == 5;
    case PK_RESOURCE: return ((kindword(p) >> 4) & 0xFFF) == SUB_FIELDREF;
    default: return false;
    }
}

static void metadd(MetTable* t, W* p) {
    if (t->failed) return;
    if (t->used * 2 >= t->mask + 1 && !metgrow(t)) {
        t->failed = true;
        return;
    }
    Met* m = metfind(t, p);
    if (m->p) return;
    *m = Met{p, 0, 0};
    t->queue[t->used++] = p;
}

struct MetVisit {
    MetTable* t;
    W* holder;
    int phase;   // 0 gather, 1 count, 2 mark
};

// The tree links of a GUI object (next and previous sibling, parent, first
// child) lead to other objects, not into the namespace's contents; the
// references they hold, and the object table's, are counted by the hook.
static bool guilink(W* holder, W* slot) {
    if (pkind(holder) != PK_FRAME || ptag(holder) != TAG_GUIOBJ) return false;
    W k = slot - holder;
    return k == 3 || k == 5 || k == 7 || k == 9;
}

static void metslot(W* slot, void* data) {
    MetVisit* v = static_cast<MetVisit*>(data);
    W w = *slot;
    if (!isref(w) || guilink(v->holder, slot)) return;
    W* q = P(w);
    if (v->phase == 0) {
        // a parent link leads towards the root, not into the namespace's contents
        if (slot == v->holder + NS_PARENT && isnamespace(v->holder)) return;
        if (followed(q)) metadd(v->t, q);
        return;
    }
    Met* m = metfind(v->t, q);
    if (!m->p) return;
    if (v->phase == 1) m->inner++;
    else if (!m->seen) {
        m->seen = 1;
        v->t->queue[v->t->used++] = q;
    }
}

static void metvisit(MetTable* t, W* p, int phase) {
    MetVisit v{t, p, phase};
    W h = A(p);
    visitrefs(metslot, &h, 0, &v);
}

// A class met on the walk from ns (an instance reaches its class through
// its parts) is not entered: what it holds stays outside the walk, so its
// references into the walk count as references from outside.  That can only
// find ns held where it is not (a cycle through a class is kept), never the
// other way, and it spares every release of an instance a walk of its class.
constexpr W NSF_INSTANCEBIT = 0x20000;   // an instance of a class
static bool nsboundary(W* p, W* ns) {
    return p != ns && isnamespace(p) && (p[NS_FLAGS] & (NSF_CLASS | NSF_INSTANCEBIT)) == NSF_CLASS;
}

// The table's memory is kept from one test to the next: a release test runs
// on every drop of a namespace's last outside reference, and most are small.
static thread_local MetTable metkept{};

static bool metbegin(MetTable* t) {
    if (!metkept.slots) {
        metkept.mask = 63;
        metkept.slots = static_cast<Met*>(std::calloc(64, sizeof(Met)));
        metkept.queue = static_cast<W**>(std::malloc(32 * sizeof(W*)));
        if (!metkept.slots || !metkept.queue) {
            std::free(metkept.slots);
            std::free(metkept.queue);
            metkept = MetTable{};
            return false;
        }
    }
    *t = metkept;
    t->used = 0;
    t->failed = false;
    return true;
}

// Keeps the memory of a small table, cleared, for the next test; a table
// that grew is given back.
static void metend(MetTable* t) {
    if (t->mask == 63) {
        std::memset(t->slots, 0, 64 * sizeof(Met));
        metkept = *t;
        return;
    }
    std::free(t->slots);
    std::free(t->queue);
    metkept = MetTable{};
}

// True when a root holds ns's reference: a register or protected local (as
// it stands or bound into a function record, as a member call holds it while
// it runs), or a name of the running line's symbols kept by the current
// namespace or one of its parents, which stay.  Such a hold answers the
// release test without its walk; a member called through a name (i.Add ⍵)
// leaves its instance held by that name.
constexpr int ROOTSCAN = 64;   // the newest holders looked at
static bool nsrootheld(W* ns) {
    W ref = ns[NS_SELF];
    if (!isref(ref)) return false;
    auto holds = [&](W v) {
        if (v == ref) return true;
        if (!isref(v) || pkind(P(v)) != PK_DERIVED) return false;
        W* d = P(v);
        if (d[DR_OP] == CODE_NSFN && d[DR_RIGHT] == ref) return true;
        // a method record: the function bound to its instance, under its class
        W l = d[DR_LEFT];
        return d[DR_OP] == CODE_VIEWCALL && isref(l) && pkind(P(l)) == PK_DERIVED && P(l)[DR_OP] == CODE_NSFN &&
               P(l)[DR_RIGHT] == ref;
    };
    int k = 0;
    for (ProtectedLocal* r = prothead; r && k < ROOTSCAN; r = r->next, k++)
        if (holds(r->pocket)) return true;
    for (int j = 1; j <= 11; j++)
        if (holds(reg(j).pocket)) return true;
    W vec = rootarea[RW_NAMESCACHE];
    if (!isref(vec) || pkind(P(vec)) != PK_REFVEC) return false;
    for (UW j = 0, n = symveccount(P(vec)); j < n && j < ROOTSCAN; j++) {
        W node = P(vec)[3 + j];
        if (!isref(node) || pkind(P(node)) != PK_SYMBOL) continue;
        W* x = P(node);
        if (symget(x) != ref || !(kindword(x) & SYMK_OWNED) || !isref(x[SYM_OWNER])) continue;
        W* owner = nsderef(P(x[SYM_OWNER]));
        if (owner && isnamespace(owner) && owner != ns && nsincur(owner)) return true;
    }
    return false;
}

// True when something outside the pockets reachable from ns (other than
// through parent links) holds ns or its reference, directly or through them.
static bool nsheld(W* ns) {
    if (nsrootheld(ns)) return true;
    MetTable t;
    if (!metbegin(&t)) return true;
    metadd(&t, ns);
    for (UW i = 0; i < t.used && !t.failed; i++)
        if (!nsboundary(t.queue[i], ns)) metvisit(&t, t.queue[i], 0);
    bool held = t.failed;
    if (!held) {
        UW n = t.used;
        for (UW i = 0; i < n; i++) metvisit(&t, t.queue[i], 1);
        if (nsguirefs_hook)
            for (UW i = 0; i < n; i++) metfind(&t, t.queue[i])->inner += nsguirefs_hook(t.queue[i]);
        // start from every pocket with a reference from outside and mark onwards
        t.used = 0;
        for (UW i = 0; i < n; i++) {
            Met* m = metfind(&t, t.queue[i]);
            // names held from outside do not keep their namespace: its end
            // releases their values and leaves them detached
            if (pkind(m->p) != PK_SYMBOL && pcount(m->p) > m->inner) {
                m->seen = 1;
                t.queue[t.used++] = m->p;
            }
        }
        // the queue is rebuilt in place: marked entries never outnumber the gathered ones
        for (UW i = 0; i < t.used; i++) metvisit(&t, t.queue[i], 2);
        W ref = ns[NS_SELF];
        held = metfind(&t, ns)->seen || (isref(ref) && metfind(&t, P(ref))->seen);
    }
    metend(&t);
    return held;
}

// A namespace that only its own reference holds, and that nothing outside its
// contents reaches: garbage.
static bool nsgarbage(W* ns) {
    if (pcount(ns) != 1 || (ns[NS_FLAGS] & NSF_QUEUED)) return false;
    W ref = ns[NS_SELF];
    return isref(ref) && P(ref)[3] == A(ns) && !nsheld(ns);
}

// Break the cycle between a garbage namespace and its reference: the reference
// lets go and stops counting as one.  The namespace's count is left at 1.
static void nsbreak(W* ns) {
    if (isref(ns[NS_OBJECT]) && nsobjdestroy_hook) {
        pcount(ns)++;
        nsobjdestroy_hook(ns);
        pcount(ns)--;
    }
    W* r = P(ns[NS_SELF]);
    r[3] = 0;
    kindword(r) &= ~0xFF0u;
    if ((ns[NS_FLAGS] & NSF_WEAK) && nsweakdrop_hook) nsweakdrop_hook(ns);
}

bool nsrescue(W* ns) {
    W& flags = ns[NS_FLAGS];
    if ((flags & (NSF_RESCUE | NSF_QUEUED | NSF_CLASS)) != NSF_RESCUE) return false;
    flags |= NSF_QUEUED;
    pcount(ns)++;
    ns[NS_CHAIN] = stateentry(SE_NSCHAIN);
    stateentry(SE_NSCHAIN) = A(ns);
    return true;
}

int nsrelease(W* ns) {
    // A drop may leave the namespace, or an ancestor whose contents hold it,
    // unreachable; the current namespace and its ancestors stay.
    for (W* p = ns; p; p = nsparent(p)) {
        // held by more than its own reference, it is no garbage (nsgarbage
        // would say so), and the walk up the current namespace is spared:
        // an ancestor of a current one is current too
        if (pcount(p) != 1 || (p[NS_FLAGS] & NSF_QUEUED)) continue;
        if (nsincur(p)) return 1;
        if (!nsgarbage(p)) continue;
        if (p == ns && nsrescue(ns)) return 1;
        nsbreak(p);
        if (p == ns) {
            pcount(ns) = 0;
            return 0;
        }
        W v = A(p);
        _relpref(&v);   // its contents release ns in turn
        return 1;
    }
    return 1;
}

void space_init() { relhook_namespace = nsrelease; }
