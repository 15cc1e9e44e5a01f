// Externalised values: an array copied out of the workspace heap into a block
// of its own, laid out as a small heap (its pockets, then a zero word), and a
// value reference of subkind 27 that stands for it:
//   word 3 the copy (one reference), word 4 the next reference on its list,
//   word 5 the block's descriptor (native), word 6 the copy again (no count).
// The collector neither moves nor counts what lies outside the heap, so a
// block stays where it is; a reference fetched out of one is an ordinary
// counted reference to a pocket in the block.
#include "wsimage/externalise.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "exec/vref.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/objsize.h"
#include "state/aplerror.h"
#include "state/event.h"

namespace {

constexpr int32_t MSG_NOREFS = 723;   // "Namespace/object references are not allowed"

// Every block allocated, attached or not: those on neither list are freed
// when the heap is made afresh.
ExtBlock** live;
int nlive, caplive;

bool remember(ExtBlock* b) {
    if (nlive == caplive) {
        int cap = caplive ? 2 * caplive : 16;
        auto* t = static_cast<ExtBlock**>(std::realloc(live, size_t(cap) * sizeof *live));
        if (!t) return false;
        live = t;
        caplive = cap;
    }
    live[nlive++] = b;
    return true;
}

bool inblock(const ExtBlock* b, W v) { return P(v) >= b->begin && P(v) < b->end; }

// ---- copying into a block -------------------------------------------------------------------------

// Words a pocket's data may need in front of it to be aligned as the
// allocator aligns it.
UW alignroom(W* p) { return pkind(p) == PK_SIMPLE ? UW(typeinfo[ptype(p)].align) : 1; }

// Nesting deeper than this is refused: the copy and its taking back walk
// one native frame per level.
constexpr int MAXDEPTH = 10000;

struct Measure {
    UW words;
    int refused;   // the line of the refusal, or 0
    int depth;
};

void measureslot(W* slot, void* data);

void measure(W* p, Measure* m) {
    uint32_t k = pkind(p);
    if (k != PK_SIMPLE && k != PK_NESTED) {
        m->refused = k == PK_FRAME ? 171 : 177;
        return;
    }
    m->words += UW(pwords(p)) + alignroom(p);
    if (k == PK_NESTED) {
        if (++m->depth > MAXDEPTH) {
            m->refused = -1;
            return;
        }
        W h = A(p);
        visitrefs(measureslot, &h, 0, m);
        m->depth--;
    }
}

void measureslot(W* slot, void* data) {
    auto* m = static_cast<Measure*>(data);
    if (!m->refused && isref(*slot)) measure(P(*slot), m);
}

// Lay the pocket p down at *at (free words in front when its data must be
// aligned), its items after it; the copy has one reference.
W* place(W* p, W** at);

void placeslot(W* slot, void* data) {
    if (isref(*slot)) *slot = A(place(P(*slot), static_cast<W**>(data)));
}

W* place(W* p, W** at) {
    W n = pwords(p);
    W* q = *at;
    if (UW align = alignroom(p); align > 1) {
        W m = W((reinterpret_cast<UW>(q) / sizeof(W) + 3 + prank(p)) % align);
        if (m) {
            q[0] = W(align) - m;   // a free block
            q += W(align) - m;
        }
    }
    std::memcpy(q, p, size_t(n) * sizeof(W));
    q[0] = -n;
    pcount(q) = 1;
    *at = q + n;
    if (pkind(q) == PK_SIMPLE) {
        kindword(q) &= ~(KW_MAPPED | KW_REGHELD);
    } else {
        W h = A(q);
        visitrefs(placeslot, &h, 0, at);
    }
    return q;
}

// ---- the lists ----------------------------------------------------------------------------------

// Take p off the list: false when it is not on it.
bool unlink(W* list, W* p) {
    W* at = list;
    while (isref(*at) && P(*at) != p) at = &P(*at)[4];
    if (!isref(*at)) return false;
    *at = p[4];   // the next one's reference moves to the link before
    p[4] = 0;
    pcount(p)--;
    return true;
}

// Whether anything outside the block holds a pocket in it: a block is laid
// down with no pocket shared inside it, so each pocket's one reference is its
// holder's in the block (the top's is the reference's word 3).
bool heldfromoutside(const ExtBlock* b) {
    for (W* q = b->begin; q < b->end && *q; q += pwords(q))
        if (*q < 0 && pcount(q) != 1) return true;
    return false;
}

// The release rule: the count has fallen to the list's own reference.  A
// block nothing outside holds goes at once; one still held (a value fetched
// out of it, even an item deep inside) goes back into the workspace at the
// next return to the top level.  A copy of a reference made elsewhere (never
// on the list) owns no block.
int releaseref(W* p) {
    ExtBlock* b = extvalue_block(p);
    if (!b || !isref(p[6]) || !unlink(&stateentry(XV_LIST), p)) return pcount(p) != 0;
    W c = p[3];
    if (!isref(c) || heldfromoutside(b)) {
        p[3] = p[6] = 0;
        if (isref(c)) pcount(P(c))--;
        p[4] = stateentry(XV_TAKEBACK);
        stateentry(XV_TAKEBACK) = A(p);
        pcount(p)++;
        return 1;
    }
    p[3] = p[5] = p[6] = 0;
    extvalue_freeblock(b);
    return pcount(p) != 0;
}

bool ontakeback(W v) {
    for (W r = stateentry(XV_TAKEBACK); isref(r); r = P(r)[4])
        if (inblock(extvalue_block(P(r)), v)) return true;
    return false;
}

// ---- taking blocks back -----------------------------------------------------------------------------

W takeout(W v);

void takeoutslot(W* slot, void*) {
    if (isref(*slot)) *slot = takeout(*slot);
}

// A pocket of a block copied into the heap with everything it holds; the
// room is reserved.
W takeout(W v) {
    W* p = P(v);
    W n = pwords(p);
    W* q = pkind(p) == PK_SIMPLE ? getaligned(n, prank(p), typeinfo[ptype(p)].align) : getspace(n);
    std::memcpy(q + 2, p + 2, size_t(n - 2) * sizeof(W));
    pcount(q) = 1;
    if (pkind(q) == PK_NESTED) {
        W h = A(q);
        visitrefs(takeoutslot, &h, 0, nullptr);
    }
    return A(q);
}

void sizeslot(W* slot, void* data) {
    if (isref(*slot) && ontakeback(*slot)) {
        Measure m{0, 0, 0};
        measure(P(*slot), &m);
        *static_cast<UW*>(data) += m.words;
    }
}

void replaceslot(W* slot, void*) {
    if (isref(*slot) && ontakeback(*slot)) *slot = takeout(*slot);
}

// Free the blocks on neither list (a clear or a load made the heap afresh).
void freeunlisted() {
    int keep = 0;
    for (int i = 0; i < nlive; i++) {
        bool listed = false;
        for (int l : {XV_LIST, XV_TAKEBACK}) {
            UW bound = UW(nlive);
            for (W r = stateentry(l); isref(r) && bound--; r = P(r)[4])
                if (extvalue_block(P(r)) == live[i]) listed = true;
        }
        if (listed) {
            live[keep++] = live[i];
        } else {
            std::free(live[i]->mem);
            std::free(live[i]);
        }
    }
    nlive = keep;
}

int xvevent(int code) {
    if (code == EV_FRESHWS) freeunlisted();
    if (code == EV_TOPLEVEL && !extvalue_takeback()) return ERR_WSFULL;
    return 0;
}

// A pocket freed inside a block needs nothing more; others go to the hook
// that was there before.
bool (*nextfree)(W* p);
bool blockfree(W* p) { return extvalue_holds(A(p)) || (nextfree && nextfree(p)); }

// A copy of the array in slot v laid down in a block of its own, stood for
// by a new reference that replaces what slot out held; the list holds the
// reference too.
void externalise(const W* v, W* out) {
    Measure m{0, 0, 0};
    if (isref(*v)) measure(P(*v), &m);
    else m.refused = 177;
    if (m.refused < 0) aplerror(ERR_LIMIT, 0, 0, "externalise", __LINE__);
    if (m.refused) aplerror(ERR_DOMAIN, MSG_NOREFS, 0, "externalise", m.refused);
    W* ref = vref_new(7, VR_EXTERNAL);
    // the reference is in place at once, so that an error leaves nothing
    W old = *out;
    *out = A(ref);
    if (isref(old)) _relpref(&old);
    ExtBlock* b = extvalue_newblock((m.words + 1) * 8);
    if (!b) aplerror(ERR_LIMIT, 0, 0, "externalise", 239);
    W* at = b->begin;
    W* copy = place(P(*v), &at);
    *at = 0;
    b->end = at;
    ref[3] = ref[6] = A(copy);
    ref[5] = reinterpret_cast<W>(b);
    ref[4] = stateentry(XV_LIST);
    stateentry(XV_LIST) = A(ref);
    pcount(ref)++;
}

}  // namespace

bool extvalue_holds(W v) {
    for (int i = 0; i < nlive; i++)
        if (inblock(live[i], v)) return true;
    return false;
}

ExtBlock* extvalue_newblock(UW bytes) {
    if (bytes > UW(INT64_MAX) / 2) return nullptr;
    auto* b = static_cast<ExtBlock*>(std::malloc(sizeof(ExtBlock)));
    void* mem = b ? std::malloc(size_t(bytes) + 16) : nullptr;
    if (!mem || !remember(b)) {
        std::free(mem);
        std::free(b);
        return nullptr;
    }
    b->mem = mem;
    b->begin = reinterpret_cast<W*>((reinterpret_cast<UW>(mem) + 15) & ~UW(15));
    b->end = b->begin + bytes / 8 - 1;
    b->storage = 1;
    return b;
}

void extvalue_freeblock(ExtBlock* b) {
    for (int i = 0; i < nlive; i++)
        if (live[i] == b) live[i] = live[--nlive];
    std::free(b->mem);
    std::free(b);
}

bool extvalue_takeback() {
    if (!isref(stateentry(XV_TAKEBACK))) return true;
    UW words = 0;
    walkall(sizeslot, &words);
    if (words) {
        if (words > UW(sizelimit()) / 8) return false;
        wsreserve(W(words));
        walkall(replaceslot, nullptr);
        wsreserveend();
    }
    for (W r = stateentry(XV_TAKEBACK); isref(r); r = P(r)[4]) {
        W* p = P(r);
        extvalue_freeblock(extvalue_block(p));
        p[5] = 0;
    }
    _relpref(&stateentry(XV_TAKEBACK));
    return true;
}

bool extvalue_attach(ExtBlock** blocks, const UW* olds, int n) {
    int attached = 0;
    // a save takes every block back first: it never writes a take-back list
    bool ok = stateentry(XV_TAKEBACK) == 0;
    UW listed = 0;
    // every reference on the list (a bounded walk: a loop is refused)
    for (W r = stateentry(XV_LIST); ok && isref(r); r = P(r)[4]) {
        W* p = P(r);
        if (pkind(p) != PK_RESOURCE || vrefkind(p) != VR_EXTERNAL || pwords(p) < 7 || listed++ > UW(n)) {
            ok = false;
            break;
        }
        // an area already attached is not attached again
        int k = 0;
        while (k < n && !(blocks[k] && UW(p[6]) >= olds[k] &&
                          UW(p[6]) - olds[k] < UW(blocks[k]->end - blocks[k]->begin) * 8))
            k++;
        if (k == n) {
            ok = false;
            break;
        }
        W* first = blocks[k]->begin;
        if (first[0] > 0) first += first[0];
        if (first >= blocks[k]->end || (isref(p[3]) && P(p[3]) != first)) ok = false;
        p[5] = reinterpret_cast<W>(blocks[k]);
        p[6] = A(first);
        blocks[k] = nullptr;
        attached++;
    }
    // a reference of this kind that is not on the list has no block
    UW found = 0;
    for (W* b = heapstart; ok && b < heapend && *b; b += pwords(b))
        if (*b < 0 && pkind(b) == PK_RESOURCE && vrefkind(b) == VR_EXTERNAL) found++;
    if (found != listed || attached != n) ok = false;
    if (!ok) {
        for (W r = stateentry(XV_LIST); isref(r) && listed--; r = P(r)[4]) P(r)[5] = P(r)[6] = 0;
        for (int k = 0; k < n; k++)
            if (blocks[k]) extvalue_freeblock(blocks[k]);
    }
    return ok;
}


void ibeam8674() {
    slotrelease(&reg(REG_RESULT).pocket);
    externalise(&reg(REG_RIGHT).pocket, &reg(REG_RESULT).pocket);
}

void extvalue_copyslot(W* slot) {
    W* old = P(*slot);
    W v = isref(old[3]) ? old[3] : old[6];
    if (!isref(v)) aplerror(ERR_VALUE, 0, 0, "externalise", __LINE__);
    // the old reference (and with it its block) stays while the copy is made
    ProtectedLocal keep;
    protpush(&keep, *slot);
    pcount(old)++;
    externalise(&v, slot);
    protdrop(&keep);
}

int extvalue_blocks() { return nlive; }

void extvalue_dropunlisted() {
    if (curspace() == MAINSPACE) freeunlisted();
}

void extvalue_init() {
    setreshook(VR_EXTERNAL, releaseref);
    if (memhooks.mappedfree != blockfree) {
        nextfree = memhooks.mappedfree;
        memhooks.mappedfree = blockfree;
    }
    static bool heard;
    if (!heard) event_addhandler(xvevent);
    heard = true;
}
