// Small tagged records and the link records attached to objects.
#include "state/records.h"

#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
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
    // Matching may allocate: the records are held where compaction finds them.
    ProtectedLocal rec, at;
    protpush(&rec, si_ref(A(r)));
    protpush(&at, si_ref(*list));
    while (isref(at.pocket)) {
        bool same = at.pocket != rec.pocket;
        for (int i = 5; same && i < 8; i++) same = sameslot(P(at.pocket)[i], P(rec.pocket)[i]);
        if (same) break;
        W next = si_ref(P(at.pocket)[F_LINK]);
        slotrelease(&at.pocket);
        at.pocket = next;
    }
    W found = at.pocket;
    if (!isref(found)) {
        found = rec.pocket;
        pcount(P(found))++;
        P(found)[F_LINK] = *list;
        *list = found;
    }
    protdrop(&at);
    protdrop(&rec);
    return P(found);
}

W* sharedtriple(W* node) {
    W* w = symsysvalptr(node);
    if (!w || !isref(*w) || pwords(P(*w)) <= 6) return nullptr;
    if (isref(P(*w)[6])) return P(P(*w)[6]);
    ProtectedLocal n;
    protpush(&n, si_ref(A(node)));
    W* r = newtriple();
    // The chain takes the record's own reference.
    P(*symsysvalptr(P(n.pocket)))[6] = A(r);
    protdrop(&n);
    return r;
}

void convwrap(W* r) {
    W s = pkind(r) == PK_FUNCTION && (kindword(r) & KW_ATTACHED) ? r[FR_ATTACH] : 0;
    if (!isref(s) || pwords(P(s)) <= 7) return;
    W pairs = P(s)[6];
    if (!isref(pairs) || ptag(P(pairs)) != TAG_PAIRS) return;
    ProtectedLocal keep;
    protpush(&keep, si_ref(s));
    W* t = newtriple();
    W* sp = P(keep.pocket);
    // Both references move into the new record.
    t[5] = sp[5];
    t[6] = sp[6];
    sp[5] = 0;
    sp[6] = A(t);
    if (isref(sp[7])) _relpref(&sp[7]);
    sp[7] = 0;
    protdrop(&keep);
}

void convnslink(W* ns) {
    if (ptag(ns) != TAG_NAMESPACE || !isref(ns[NS_CLASS])) return;
    W* c = P(ns[NS_CLASS]);
    // (a class's information vector is no class record: its item there is the script's source)
    if (pkind(c) != PK_FRAME || pwords(c) <= CR_LINK || !isref(c[CR_LINK]) || pkind(P(c[CR_LINK])) != PK_NESTED) return;
    ProtectedLocal keep, arr;
    protpush(&keep, si_ref(A(ns)));
    protpush(&arr, si_ref(c[CR_LINK]));
    W* rec = newlink(&arr.pocket, 0, 0);
    replace(&P(P(keep.pocket)[NS_CLASS])[CR_LINK], A(rec));
    pcount(rec)--;   // replace took one more
    protdrop(&arr);
    protdrop(&keep);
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
    if (!t) return;
    W rec = f ? *f : 0;
    replace(t, rec);
    if (!hastag(to, TAG_DFN)) return;
    // The running copies of the same dfn, on every thread's stack, take the
    // link too.  Nothing here allocates: the frames stay where they are.
    W code = to[DF_CODE], n = thr_count();
    for (W i = 0; i < (n ? n : 1); i++) {
        W head = i == 0 ? rootarea[RW_SIHEAD] : thr_at(i)[THR_SIHEAD];
        for (W* fr = isref(head) ? P(head) : nullptr; fr; fr = isref(fr[F_LINK]) ? P(fr[F_LINK]) : nullptr)
            if (fr != to && hastag(fr, TAG_DFN) && fr[DF_CODE] == code) replace(&fr[DR_LINK], rec);
    }
}

namespace {

// The linked vector of link record p when it holds a cached item (item 1).
W* cachedlink(W* p) {
    if (!hastag(p, TAG_LINK) || !isref(p[LR_OBJECT])) return nullptr;
    W* v = P(p[LR_OBJECT]);
    return pkind(v) == PK_NESTED && prank(v) == 1 && pocketcount(v) >= 2 && isref(v[5]) ? v : nullptr;
}

}  // namespace

void linkobjclear() {
    W n = 0;
    heapwalkdata([](W* p, void* d) { return *static_cast<W*>(d) += cachedlink(p) != nullptr, p; }, &n);
    if (!n) return;
    // The items go into a vector of their own, released after the walk: a
    // release within it could free the block the walk stands on.
    ProtectedLocal held;
    protpush(&held, A(getarray(ET_NESTED, 1, UW(n))));
    W* at = static_cast<W*>(pdata(P(held.pocket)));
    std::memset(at, 0, size_t(n) * sizeof(W));
    heapwalkdata([](W* p, void* d) {
        if (W* v = cachedlink(p)) {
            W*& to = *static_cast<W**>(d);
            *to++ = v[5];
            v[5] = si_ref(rootarea[RW_ZILDE]);   // the vector keeps its items
        }
        return p;
    }, &at);
    protdrop(&held);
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
