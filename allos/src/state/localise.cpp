// Shadowing the header names of a defined function in its localisation frame,
// binding the call's values to them, and converting localisation frames of
// older layouts after a load.
#include "state/localise.h"

#include <cstring>

#include "exec/vref.h"
#include "files/xvar.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"

LocaliseHooks lochooks;

namespace {

constexpr uint32_t TAG_DMXRECORD = frametag(FC_MARKER, MK_DMX);
constexpr int DMX_SHARES = 18;   // diagnostic record: frames that share it
constexpr uint32_t KW_WRAPPED = PK_DERIVED | 0x80;
constexpr W WRAPWORDS = 6;

void drop(W* w) {
    if (isref(*w)) _relpref(w);
    else *w = 0;
}

// The function pocket behind the function register (the operator of a
// derived function), or null.
W* calledfn() {
    W v = rootarea[RW_FNREG];
    if (!isref(v)) return nullptr;
    if (pkind(P(v)) == PK_DERIVED) v = P(v)[4];
    return isref(v) && pkind(P(v)) == PK_FUNCTION ? P(v) : nullptr;
}

W operand(int word) {
    W v = rootarea[RW_FNREG];
    return isref(v) && pkind(P(v)) == PK_DERIVED ? P(v)[word] : 0;
}

W* templ() {
    W* fn = calledfn();
    return fn && isref(fn[FP_TEMPLATE]) ? P(fn[FP_TEMPLATE]) : nullptr;
}

// The node of entry i of template t: an entry made during a re-fix may
// instead name an entry of a localisation frame on the state indicator.
W templnode(W* t, W i) {
    W* te = lentry(t, i);
    W v = te[LE_NODE];
    if (isref(v) && pkind(P(v)) == PK_FRAME && pclass(P(v)) == FC_LOCALS) {
        W* f = P(v);
        W k = te[LE_STATE];
        v = k >= 0 && k < f[LF_COUNT] ? lentry(f, k)[LE_NODE] : 0;
    }
    return isref(v) && pkind(P(v)) == PK_SYMBOL ? v : 0;
}

W bindkind(W* t, W i) {
    W* te = lentry(t, i);
    W v = te[LE_NODE];
    if (isref(v) && pkind(P(v)) == PK_FRAME) return BK_LOCAL;   // an indirect entry localises only
    return te[LE_STATE];
}


// The argument register's value moves into slot; its class for a name.
uint32_t takearg(int k, W* slot) {
    // an external variable's value, not its reference: the argument's name
    // is the function's own, and its assignments must not reach the file
    if (xv_is(reg(k).pocket)) vref_get(&reg(k).pocket, 0, 1);
    RegisterSlot& r = reg(k);
    *slot = r.pocket;
    r = RegisterSlot{};
    return uint32_t(objclass(*slot, 1));
}

}  // namespace

void currentnode(W* slot) {
    if (symclass(P(*slot)) == NC_SYS || nodeincurrent(P(*slot))) return;
    W* n = sym_findlike(sym_insert, P(*slot));
    W old = *slot;
    *slot = si_ref(A(n));
    _relpref(&old);
}

bool si_localised(W* node) {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (pclass(f) == FC_LOCALS)
            for (W i = 0; i < f[LF_COUNT]; i++)
                if (lentry(f, i)[LE_NODE] == A(node)) return true;
    return false;
}

W* shadowslot(W* node) {
    if (symclass(node) != NC_SYS) return &node[SYM_VALUE];
    int i = int(symsysnum(node));
    if (sysvarslot_hook) return sysvarslot_hook(i, 1);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(node)));
    W* s = nssysvarslot(i, 1);
    node = P(keep.pocket);
    protdrop(&keep);
    return s ? s : &node[SYM_VALUE];
}

namespace {

// Entry e takes the node (its reference moving in) and the value that cell
// holds for it, and the node's class and flags; the name takes v (moving
// in) and class cls, and is marked shadowed.
void shadow(W* e, W nodeword, W* cell, W v, uint32_t cls) {
    W* node = P(nodeword);
    e[LE_NODE] = nodeword;
    e[LE_SAVED] = *cell;
    *cell = v;
    uint32_t kw = kindword(node);
    W state = symclass(node);
    symsetclass(node, cls);
    if (uint32_t w = (kw & SYMK_WINDOW) >> 16; w && sihooks.editmode) {
        state |= W(w) << 4;
        kindword(node) &= ~SYMK_WINDOW;
        sihooks.editmode(int(w), 1);
    }
    if (kw & SYMK_LINKATTR) state |= LS_SHADOWED;
    if (kw & SYMK_NET) state |= LS_NODEBIT30;
    kindword(node) |= SYMK_LINKATTR;
    e[LE_STATE] = state;
}

// Entry i of template t bound at once where nothing can allocate: a local,
// the result or an argument (not an item of a strand) whose node belongs
// to the current namespace and is no system variable, and whose value is
// an array, a namespace or a function (no reference to a value kept
// elsewhere, no symbol node).  False, nothing changed, for any other.
bool bindplain(W* t, W i, bool strand) {
    // (an indirect entry, which only localises, names a frame: never plain)
    W node = lentry(t, i)[LE_NODE];
    if (!isref(node) || pkind(P(node)) != PK_SYMBOL) return false;
    W kind = lentry(t, i)[LE_STATE];
    int k = kind == BK_LEFT ? REG_LEFT : kind == BK_RIGHT && !strand ? REG_RIGHT : 0;
    if ((!k && kind != BK_LOCAL && kind != BK_RESULT) || symclass(P(node)) == NC_SYS || !nodeincurrent(P(node)))
        return false;
    W v = k ? reg(k).pocket : 0;
    if (v && (!isref(v) || isvref(v) || pkind(P(v)) == PK_SYMBOL)) return false;
    uint32_t cls = !isref(v) ? NC_UNDEF : isarray(P(v)) ? NC_VAR : uint32_t(objclass(v, 1));
    if (k) reg(k) = RegisterSlot{};
    shadow(lentry(sitop(), i), si_ref(node), &P(node)[SYM_VALUE], v, cls);
    si_nlocal = i + 1;
    return true;
}

}  // namespace

void si_shadowentry(W i, W* nodeslot, W* valueslot, uint32_t cls) {
    W* cell = shadowslot(P(*nodeslot));   // the only allocation: nothing has changed yet
    W* e = lentry(sitop(), i);
    W* node = P(*nodeslot);
    W v = *valueslot;
    *valueslot = 0;
    shadow(e, *nodeslot, cell, v, cls);
    *nodeslot = 0;

    // A diagnostic record saved here is shared: errors fill a new one meanwhile.
    W saved = e[LE_SAVED];
    if (cls == NC_SYS && symsysnum(node) == QV_DMX && isref(saved) && hastag(P(saved), TAG_DMXRECORD))
        P(saved)[DMX_SHARES]++;

    // A variable bound to a symbol node keeps the value it had.
    if (cls == NC_VAR && isref(v) && pkind(P(v)) == PK_SYMBOL) {
        drop(cell);
        *cell = si_ref(saved);
        if (!isref(saved)) symsetclass(node, NC_UNDEF);
        if (lochooks.deferred && lochooks.deferred() && lochooks.resolvenested) lochooks.resolvenested(cell);
    }
}

void si_bindoperand(W i, W* nodeslot, W op) {
    if (!op) APLERR(ERR_SYNTAX);
    ProtectedLocal val;
    protpush(&val, si_ref(op));
    if (!isref(op)) {
        W* d = getspace(WRAPWORDS);
        pcount(d) = 1;
        kindword(d) = KW_WRAPPED;
        std::memset(d + 3, 0, (WRAPWORDS - 3) * sizeof(W));
        d[3] = op;
        val.pocket = A(d);
    }
    si_shadowentry(i, nodeslot, &val.pocket, uint32_t(objclass(val.pocket, 0)));
    protdrop(&val);
}

bool si_bindheader() {
    W* t = templ();
    if (!t) return false;
    W n = t[LF_COUNT];
    W nstrand = 0;
    for (W i = 0; i < n; i++)
        if (bindkind(t, i) == BK_RIGHT) nstrand++;
    bool strand = nstrand > 1;
    if (strand) {
        W r = reg(REG_RIGHT).pocket;
        if (!isref(r) || !isarray(P(r)) || prank(P(r)) != 1)
            aplerror(ERR_RANK, MSG_STRANDARG, 0, __FILE_NAME__, __LINE__);
        if (pocketcount(P(r)) != UW(nstrand)) aplerror(ERR_LENGTH, MSG_STRANDARG, 0, __FILE_NAME__, __LINE__);
    }

    si_pushlocals(n);
    // Plain entries first: nothing allocates, so nothing needs protecting.
    W i = 0;
    for (t = templ(); i < n && bindplain(t, i, strand); i++) {}
    if (i == n) return false;
    ProtectedLocal keep[2];   // the node and the value being bound
    protpushn(keep, 2);
    UW item = 0;   // no item of a strand is bound plain
    bool elsewhere = false;
    for (; i < n; i++) {
        t = templ();   // read again: binding the entry before may have allocated
        if (bindplain(t, i, strand)) continue;
        W kind = bindkind(t, i);
        W node = templnode(t, i);
        if (!node) continue;
        keep[0].pocket = si_ref(node);
        if (kind != BK_SYSVAR) currentnode(&keep[0].pocket);
        elsewhere |= keep[0].pocket != node;
        uint32_t cls = NC_UNDEF;
        switch (kind) {
        case BK_LOCAL:
        case BK_RESULT:
            break;
        case BK_LABEL:
            keep[1].pocket = si_ref(lentry(templ(), i)[LE_SAVED]);   // the node's search may have moved it
            cls = NC_LABEL;
            break;
        case BK_LEFT:
            if (isref(reg(REG_LEFT).pocket)) cls = takearg(REG_LEFT, &keep[1].pocket);
            break;
        case BK_RIGHT:
            if (strand) {
                acc_item(&keep[1].pocket, P(reg(REG_RIGHT).pocket), item++);
                cls = uint32_t(objclass(keep[1].pocket, 1));
            } else if (isref(reg(REG_RIGHT).pocket)) {
                cls = takearg(REG_RIGHT, &keep[1].pocket);
            }
            break;
        case BK_LOPERAND:
        case BK_ROPERAND:
            si_bindoperand(i, &keep[0].pocket, operand(kind == BK_LOPERAND ? 3 : 5));
            si_nlocal = i + 1;
            continue;
        case BK_SYSVAR:
            keep[1].pocket = quadvar_ref(int(symsysnum(P(keep[0].pocket))));
            cls = NC_SYS;
            break;
        default:   // nothing is bound
            drop(&keep[0].pocket);
            continue;
        }
        si_shadowentry(i, &keep[0].pocket, &keep[1].pocket, cls);
        si_nlocal = i + 1;
    }
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    if (strand) slotrelease(&reg(REG_RIGHT).pocket);
    return elsewhere;
}

// ---- older layouts ------------------------------------------------------------------------------

namespace {

bool oldframe(W* p, uint32_t version) {
    return pkind(p) == PK_FRAME && pclass(p) == FC_LOCALS && kindword(p) >> 28 == version;
}

struct Upgrade {
    uint32_t from;
    W words;   // room the replacements need
};

W* countold(W* p, void* data) {
    Upgrade* u = static_cast<Upgrade*>(data);
    if (oldframe(p, u->from)) u->words += pwords(p) + 1;
    return p;
}

// The replacement: one word longer, the new word (the namespace of layout 1,
// the instance of layout 2) zero, the entries one word later.
W* replace(W* p, void* data) {
    Upgrade* u = static_cast<Upgrade*>(data);
    if (!oldframe(p, u->from)) return p;
    W n = pwords(p);
    W* q = getspace(n + 1);
    W first = u->from == 0 ? 5 : 6;   // the entries' first word in the old layout
    kindword(q) = (kindword(p) & 0x0FFFFFFFu) | (u->from + 1) << 28;
    q[F_LINK] = p[F_LINK];   // the link's reference moves
    q[LF_COUNT] = p[LF_COUNT];
    if (u->from == 1) q[LF_NS] = p[LF_NS];
    q[first] = 0;
    std::memcpy(q + first + 1, p + first, (n - first) * sizeof(W));
    std::memset(p + 5, 0, (n - 5) * sizeof(W));
    pcount(q) = 1;   // the old frame's link
    p[F_LINK] = A(q);
    return p;
}

void redirect(W* slot, void* data) {
    W v = *slot;
    if (!isref(v) || !oldframe(P(v), *static_cast<uint32_t*>(data))) return;
    W q = P(v)[F_LINK];
    pcount(P(q))++;
    *slot = q;
    _relpref(&v);
}

void upgrade(uint32_t from) {
    Upgrade u{from, 0};
    heapwalkdata(countold, &u);
    if (!u.words) return;
    wsreserve(u.words);
    heapwalkdata(replace, &u);
    wsreserveend();
    walkall(redirect, &from);
}

}  // namespace

void si_upgradeframes1() { upgrade(0); }
void si_upgradeframes2() { upgrade(1); }
