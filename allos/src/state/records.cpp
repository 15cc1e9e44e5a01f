// Small tagged records and the link records attached to objects.
#include "state/records.h"

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "structural/match.h"
#include "sysfns/quadvar.h"

namespace {

// Subkinds of the records' tags (class 5).
constexpr uint32_t SUB_FOURSLOT = 0xBC, SUB_PAIRS = 0x3B, SUB_TRIPLE = 0x40, SUB_LINK = 0x57;

constexpr int FR_LINK = 11;   // link slot of a function record
constexpr int DR_LINK = 19;   // of a dfn record
constexpr int CR_LINK = 6;    // of a namespace's class record
constexpr int FR_ATTACH = 8;  // attachment word of a flagged function record

// Store v (one more reference) in word w, releasing what it held.
void replace(W* w, W v) {
    W old = *w;
    *w = si_ref(v);
    if (isref(old)) _relpref(&old);
}

bool sameslot(W a, W b) {
    if (!isref(a) || !isref(b)) return a == b;
    return a == b || arrmatch(a, b);
}

// The value of symbol node: for a system name, the system variable's value.
W nodevalue(W* node) {
    if (symclass(node) != NC_SYS) return symget(node);
    W* slot = quadvarslot_try(int(symsysnum(node)));
    return slot ? *slot : 0;
}

}  // namespace

W* si_newtag() { return si_newframe(SUB_FOURSLOT, 6, 4); }

W* si_newpairs(W m) { return si_newframe(SUB_PAIRS, 3 * m, 2 * m); }

W* newtriple() { return si_newframe(SUB_TRIPLE, 3, 3); }

W* tripleintern(W* list, W* r) {
    for (W v = *list; isref(v); v = P(v)[F_LINK]) {
        W* t = P(v);
        if (t != r && sameslot(t[5], r[5]) && sameslot(t[6], r[6]) && sameslot(t[7], r[7])) return t;
    }
    pcount(r)++;
    r[F_LINK] = *list;
    *list = A(r);
    return r;
}

W* symsysvalptr(W* node) {
    if (symclass(node) != NC_FN && symclass(node) != NC_SYS) return nullptr;
    W v = nodevalue(node);
    if (!isref(v) || pkind(P(v)) != PK_FUNCTION || !(kindword(P(v)) & KW_ATTACHED)) return nullptr;
    return &P(v)[FR_ATTACH];
}

W attachget(W* node) {
    W* w = symsysvalptr(node);
    return w ? *w : 0;
}

void attachset(W* node, W* slot) {
    if (W* w = symsysvalptr(node)) replace(w, *slot);
}

W* linkslot(W* obj) {
    if (pkind(obj) == PK_FUNCTION) return &obj[FR_LINK];
    if (pkind(obj) != PK_FRAME) return nullptr;
    if (ptag(obj) == TAG_DFN) return &obj[DR_LINK];
    if (ptag(obj) == TAG_NAMESPACE && isref(obj[NS_CLASS])) return &P(obj[NS_CLASS])[CR_LINK];
    return nullptr;
}

bool linkpresent(W* obj) {
    W* s = linkslot(obj);
    return s && isref(*s);
}

void linkclear(W* obj) {
    W* s = linkslot(obj);
    if (s && isref(*s)) _relpref(s);
}

void linkcopy(W* from, W* to) {
    W* f = linkslot(from);
    W* t = linkslot(to);
    if (t) replace(t, f ? *f : 0);
}

W* newlink(W* slot, W a, W b) {
    W* r = si_newframe(SUB_LINK, 3, 1);   // the object is read after the allocation
    r[LR_OBJECT] = si_ref(*slot);
    r[LR_A] = a;
    r[LR_B] = b;
    return r;
}

void linkset(W* node, W* slot, W a, W b) {
    ProtectedLocal n, rec;
    protpush(&n, si_ref(A(node)));
    protpush(&rec, A(newlink(slot, a, b)));
    W v = nodevalue(P(n.pocket));   // the node as it lies after the allocation
    W* s = isref(v) ? linkslot(P(v)) : nullptr;
    if (s) replace(s, rec.pocket);
    protdrop(&rec);
    protdrop(&n);
}

int linkitems(W* v, int32_t* first, int32_t* last) {
    if (pkind(v) != PK_NESTED || pocketcount(v) < 5) return 0;
    const W* items = static_cast<const W*>(pdata(v));
    *first = pock_scalarint(P(items[3]), 0);
    *last = pock_scalarint(P(items[4]), 0);
    return 1;
}

void linkvalset(W* v, W* slot) {
    if (pkind(v) == PK_NESTED && pocketcount(v) > 3) replace(&static_cast<W*>(pdata(v))[2], *slot);
    if (isref(*slot)) _relpref(slot);
    *slot = 0;
}
