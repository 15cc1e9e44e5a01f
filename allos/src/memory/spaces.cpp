// Memory spaces, the root area's registers and protected locals, obtaining the
// workspace and growing its heap, and the segments that back the spaces.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <initializer_list>

#include "exec/options.h"
#include "exec/startparm.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "platform/pmem.h"
#include "platform/pposix.h"
#include "state/symtab.h"
#include "state/aplerror.h"

W rootarea[ROOTWORDS];

// A space that must never run out of room.
static void nospace(W) { syserror(196, "code: %i ", errno); }

// Root save areas of spaces 4 to 15: the root area, then the protected-locals
// head and the default mark.
constexpr int SAVE_PROTHEAD = ROOTWORDS;
constexpr int SAVE_PROTMARK = ROOTWORDS + 1;
static W rootsaves[NSPACES - MAINSPACE][ROOTSAVEWORDS];

#define HEAPSPACE {SEG_HEAP, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nospace, -128, 127}
#define VIRTSPACE(i, cb) {SEG_VIRTUAL, rootsaves[(i) - MAINSPACE], 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, cb, -128, 127}
MemorySpace memspace[NSPACES] = {
    HEAPSPACE, HEAPSPACE, HEAPSPACE, HEAPSPACE,
    VIRTSPACE(4, wscollect), VIRTSPACE(5, nospace), VIRTSPACE(6, nospace), VIRTSPACE(7, nospace),
    VIRTSPACE(8, nospace), VIRTSPACE(9, nospace), VIRTSPACE(10, nospace), VIRTSPACE(11, nospace),
    VIRTSPACE(12, nospace), VIRTSPACE(13, nospace), VIRTSPACE(14, nospace), VIRTSPACE(15, nospace),
};
#undef HEAPSPACE
#undef VIRTSPACE

MemorySpace* spacetab[NSPACESLOTS] = {
    &memspace[0], &memspace[1], &memspace[2], &memspace[3], &memspace[4], &memspace[5],
    &memspace[6], &memspace[7], &memspace[8], &memspace[9], &memspace[10], &memspace[11],
    &memspace[12], &memspace[13], &memspace[14], &memspace[15],
};

static int cursp = MAINSPACE;
int rootowner = MAINSPACE;

ProtectedLocal* prothead;
ProtectedLocal* protmark;
MemoryHooks memhooks;

W wslimit;
W wsminimum;
W* wshigh;

// ---- switching -----------------------------------------------------------------

static void badspace() { syserror(86, "code: %i ", errno); }

static void saveheapstate(MemorySpace& r) {
    r.roving = roving;
    r.freehint = freehint;
    r.oospace = oospace;
    r.start = heapstart;
    r.limit = heapend ? heapend + 1 : nullptr;
}

static void rootout() {
    W* a = memspace[rootowner].rootsave;
    memcpy(a, rootarea, sizeof rootarea);
    a[SAVE_PROTHEAD] = A(reinterpret_cast<W*>(prothead));
    a[SAVE_PROTMARK] = A(reinterpret_cast<W*>(protmark));
}

int setspace(int i) {
    if (unsigned(cursp) >= NSPACES || unsigned(i) >= NSPACES) badspace();
    MemorySpace& c = memspace[cursp];
    saveheapstate(c);
    c.intlo = intcache_lo;
    c.inthi = intcache_hi;
    MemorySpace& r = memspace[i];
    if (r.rootsave && i != rootowner) {
        rootout();
        memcpy(rootarea, r.rootsave, sizeof rootarea);
        prothead = reinterpret_cast<ProtectedLocal*>(r.rootsave[SAVE_PROTHEAD]);
        protmark = reinterpret_cast<ProtectedLocal*>(r.rootsave[SAVE_PROTMARK]);
        rootowner = i;
    }
    heapstart = r.start;
    heapend = r.limit ? r.limit - 1 : nullptr;
    roving = r.roving;
    freehint = r.freehint;
    oospace = r.oospace;
    intcache_lo = r.intlo;
    intcache_hi = r.inthi;
    int prev = cursp;
    cursp = i;
    return prev;
}

int curspace() { return cursp; }

void savespace() {
    if (unsigned(cursp) >= NSPACES) badspace();
    saveheapstate(memspace[cursp]);
    rootout();
}

static bool inroot(const void* p) {
    const W* w = static_cast<const W*>(p);
    return w >= rootarea && w < rootarea + ROOTWORDS;
}

static bool onchain(ProtectedLocal* head, const void* p) {
    for (ProtectedLocal* l = head; l; l = l->next)
        if (l == p) return true;
    return false;
}

static bool inheap(const void* p) {
    const W* w = static_cast<const W*>(p);
    return heapstart && w >= heapstart && w <= heapend;
}

static bool inrange(const MemorySpace& r, const void* p) {
    const W* w = static_cast<const W*>(p);
    return r.start && w >= r.start && w < r.limit;
}

int spaceof(const void* p) {
    if (inheap(p)) return cursp;
    if (inroot(p) || onchain(prothead, p)) return rootowner;
    for (int i = NSPACESLOTS - 1; i >= 0; i--) {
        MemorySpace* r = spacetab[i];
        if (!r || i == cursp) continue;
        if (inrange(*r, p)) return i;
        if (i != rootowner && r->rootsave &&
            onchain(reinterpret_cast<ProtectedLocal*>(r->rootsave[SAVE_PROTHEAD]), p))
            return i;
    }
    W* w = const_cast<W*>(static_cast<const W*>(p));
    if (!w || w[0] > 0) return NOSPACE;
    // a mapped array lies outside every heap and counts as the workspace's
    return pkind(w) == PK_SIMPLE && (kindword(w) & KW_MAPPED) ? MAINSPACE : NOSPACE;
}

bool samespace(const void* p, const void* q) {
    const W* a = static_cast<const W*>(p);
    const W* b = static_cast<const W*>(q);
    bool pin = a > rootarea && a < rootarea + ROOTWORDS;
    bool qin = b > rootarea && b < rootarea + ROOTWORDS;
    if (pin && qin) return true;
    if (pin) return inheap(q);
    if (qin) return inheap(p);
    return spaceof(p) == spaceof(q);
}

bool isspaceptr(const void* p) {
    if (inheap(p) || inroot(p) || onchain(prothead, p)) return true;
    for (int i = NSPACESLOTS - 1; i >= 0; i--) {
        MemorySpace* r = spacetab[i];
        if (!r || i == cursp) continue;
        if (inrange(*r, p)) return true;
        if (i < MAINSPACE || i == rootowner || !r->rootsave) continue;
        const W* w = static_cast<const W*>(p);
        if (w >= r->rootsave && w < r->rootsave + ROOTWORDS) return true;
        if (onchain(reinterpret_cast<ProtectedLocal*>(r->rootsave[SAVE_PROTHEAD]), p)) return true;
    }
    return false;
}

// ---- registers and protected locals ------------------------------------------------

static inline AccCursor* nestedcursor(W cursor) {
    AccCursor* c = reinterpret_cast<AccCursor*>(cursor);
    return c && c->want == ET_NESTED ? c : nullptr;
}

int reghold(W p) {
    int n = 0;
    for (int k = 1; k <= 11; k++) {
        RegisterSlot& r = reg(k);
        if (r.pocket == p) n++;
        if (AccCursor* c = nestedcursor(r.cursor); c && c->value.p == p) n++;
    }
    return n + (rootarea[42] == p) + (stateentry(21) == p);
}

// Drop whatever a word holds: a reference is released, a code just cleared.
static void relword(W* w) {
    if (isref(*w)) _relpref(w);
    else *w = 0;
}

void slotrelease(W* slot) {
    slot[1] = 0;
    slot[2] = 0;
    relword(slot);
}

void clearregs() {
    if (memhooks.memoclear) memhooks.memoclear();
    relword(&stateentry(18));
    if (memhooks.freedeferred) memhooks.freedeferred();
    for (int k = 11; k >= 2; k--) slotrelease(&reg(k).pocket);
    for (int w : {42, 43, 46, 47}) relword(&rootarea[w]);
    for (int e : {20, 21, 13, 14}) relword(&stateentry(e));
    relword(&stateentry(14));   // releasing it may have stored another value there
    if (memhooks.execreset) memhooks.execreset();
}

void clearargregs() {
    for (int k = 2; k <= 11; k++) slotrelease(&reg(k).pocket);
}

void protpush(ProtectedLocal* rec, W pocket) {
    rec->pocket = pocket;
    rec->data = 0;
    rec->cursor = 0;
    rec->spare = 0;
    rec->next = prothead;
    prothead = rec;
}

void protnamedfn(ProtectedLocal* rec, const char16_t* name) {
    W fn = 0;
    W* node = find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, nullptr, nullptr);
    if (node && symclass(node) == NC_FN) {
        fn = symget(node);
        // A derived function with neither operator nor right operand stands for its left operand.
        if (isref(fn) && pkind(P(fn)) == PK_DERIVED && P(fn)[4] == 0 && P(fn)[5] == 0) fn = P(fn)[3];
        if (isref(fn)) pcount(P(fn))++;
        else fn = 0;
    }
    protpush(rec, fn);
}

void protpushn(ProtectedLocal* rec, int n) {
    for (int i = n - 1; i >= 0; i--) protpush(rec + i);
}

void protdrop(ProtectedLocal* rec) {
    slotrelease(&rec->pocket);
    prothead = rec->next;
}

void protpop(ProtectedLocal* rec, int index, int n) {
    for (int i = 0; i < n; i++) {
        W* slot = &reg(index + 1 + i).pocket;
        slotrelease(slot);
        *slot = rec[i].pocket;
        rec[i].pocket = 0;
        // every record moved leaves the chain, not only the first
        prothead = rec[i].next;
    }
}

void prot_cutback(ProtectedLocal* mark) {
    ProtectedLocal* target = mark ? mark->next : protmark;
    while (prothead && prothead != target) {
        ProtectedLocal* r = prothead;
        prothead = r->next;
        if (inroot(r)) {
            r->data = 0;
            r->cursor = 0;
        }
        relword(&r->pocket);
    }
}

void clearsavedprot() {
    for (int i = MAINSPACE; i <= 14; i++) {
        memspace[i].rootsave[SAVE_PROTHEAD] = 0;
        memspace[i].rootsave[SAVE_PROTMARK] = 0;
    }
}

// ---- messages ------------------------------------------------------------------------

// Message boxes are never shown on this platform: the text goes to the error stream.
void memmsg(const char* text) { fputs(text, stderr); }

// A question box where boxes are suppressed: the answer is Yes.
bool memask(const char* text) {
    fputs(text, stderr);
    fputs("Yes\n", stderr);
    return true;
}

// ---- obtaining the workspace -----------------------------------------------------------

static const char NOMEMORY[] = "There is insufficient free contiguous memory to obtain a %s workspace.\r\n";

int wsgetblock() {
    MemorySpace& r = memspace[MAINSPACE];
    UW want = MAXWS;
    UW cap = want;
    for (;;) {
        void* blk = r.segkind == SEG_HEAP ? segalloc(&r, W(cap)) : reserve_segment(&r, W(cap));
        if (blk) {
            if (cap == 0) cap = MAXWS;   // the automatic size found
            r.base = A(static_cast<W*>(blk));
            r.start = static_cast<W*>(blk);
            r.limit = r.start + cap / sizeof(W);
            break;
        }
        UW step = want / 64;
        if (cap == 0 || cap <= step || cap - step <= 524287) return 0;
        cap -= step;
    }
    if (want && cap != want) {
        char a[48], b[48], text[400];
        memsizetext(want, a, sizeof a);
        memsizetext(cap, b, sizeof b);
        int len = snprintf(text, sizeof text, NOMEMORY, a);
        snprintf(text + len, sizeof text - len, "%s can obtain a %s workspace.\r\n\r\nContinue?", "Quorel Vessa-64", b);
        if (!memask(text)) exit(1);
        MAXWS = cap;
    }
    return 1;
}

void wsobtain(UW keep) {
    MemorySpace& r = memspace[MAINSPACE];
    if (!r.start && !wsgetblock()) {
        char a[48], text[200];
        memsizetext(MAXWS, a, sizeof a);
        int len = snprintf(text, sizeof text, NOMEMORY, a);
        snprintf(text + len, sizeof text - len, "\r\n");
        memmsg(text);
        exit(1);
    }
    UW s = reinterpret_cast<UW>(r.start);
    if (s < 256) syserror(101, "code: %i ", errno);
    if (s % 4) syserror(102, "code: %i ", errno);
    memset(rootarea, 0, sizeof rootarea);
    rootarea[0] = -128;
    heapstart = roving = freehint = heapend = r.start;
    if (cursp == MAINSPACE) wshigh = r.start;
    heapextend(W(keep / sizeof(W)), -1);
    heapend = heapstart;
    *heapstart = 0;
}

// Capacity in bytes of the current space: the workspace size for the main one
// (never beyond its reservation), the block's size for the others.
static UW capacity() {
    MemorySpace& r = memspace[cursp];
    UW held = 0;
    if (r.base && r.reserved) held = UW(r.reserved) - (reinterpret_cast<UW>(heapstart) - UW(r.base));
    if (cursp != MAINSPACE) return held;
    return held && held < MAXWS ? held : MAXWS;
}

W heapextend(W a, W b) {
    if (a == 0 && b == 0) return 0;
    MemorySpace& r = memspace[cursp];
    UW capbytes = capacity();
    // All in words from the heap start: a request larger than the space is
    // refused here, before any address is formed from it.
    W end = heapend - heapstart;
    W cap = W(capbytes / sizeof(W));
    W h = cap > 0 ? cap - 1 : end;
    if (h < end) h = end;
    if (a < 0) a = 0;
    if (a > h - end) return 0;
    if (b < 0) {
        UW base = cursp == 6 ? capbytes : MAXWS;
        UW below = UW(roving - heapstart) + UW(a);
        b = W((below < base / 128 ? base / 64 : base / 16) / sizeof(W));
    }
    if (b > h) b = h;
    W e = end + a;
    W p = e + b;
    if (cursp == MAINSPACE) {
        if (wsminimum > 0) {
            W m = W((UW(wsminimum) + 7) / sizeof(W));
            if (p < m) p = m;
            if (e < m) e = m;
        }
        if (wslimit > 0) {
            W l = W(UW(wslimit) / sizeof(W));
            if (l < e) return 0;
            if (p > l) p = l;
        }
    }
    if (p < end || p > h) {
        p = h;
        if (e < end || e > h) e = h;
    }
    if (cursp == MAINSPACE) {
        if (r.segkind == SEG_VIRTUAL && r.base) {
            W off = heapstart - P(r.base);
            if (!commit_segment(&r, (off + p + 1) * W(sizeof(W)))) {
                if (!commit_segment(&r, (off + e + 1) * W(sizeof(W)))) return 0;
                p = e;
            }
        }
        if (!wshigh || heapstart + p > wshigh) wshigh = heapstart + p;
    }
    W added = p - end;
    if (added > 0) {
        heapend[0] = added;
        heapend += added;
        heapend[0] = 0;
    }
    return added;
}

// ---- segments ---------------------------------------------------------------------------

static W roundup(W v, W unit) { return (v + unit - 1) / unit * unit; }

// Forget the memory a record describes; its kind and root save area stay.
static void segreset(MemorySpace* rec) {
    rec->base = 0;
    rec->reserved = 0;
    rec->committed = 0;
    rec->roving = rec->freehint = rec->start = rec->limit = nullptr;
}

static void* segreserveauto(MemorySpace* rec) {
    W first = W(pmem_totalmemory());
    W step = roundup(first / 16, rec->granularity);
    W floor = 2 * rec->granularity > (W(4) << 20) ? 2 * rec->granularity : W(4) << 20;
    for (W want = roundup(first, rec->granularity); step > 0 && want >= floor; want -= step) {
        if (void* b = pmem_reserve(size_t(want), 0)) {
            rec->base = A(static_cast<W*>(b));
            rec->reserved = want;
            rec->committed = 0;
            MAXWS = UW(want);
            return b;
        }
    }
    MAXWS = UW(first / 16);
    return nullptr;
}

void* reserve_segment(MemorySpace* rec, W size) {
    rec->pagesize = W(pmem_pagesize());
    rec->granularity = W(pmem_granularity());
    if (size == 0) return segreserveauto(rec);
    if (size < 0 || size > LLONG_MAX - rec->granularity) return nullptr;
    size = roundup(size, rec->granularity);
    void* b = pmem_reserve(size_t(size), uintptr_t(WSBASEADDR));
    if (!b) return nullptr;
    rec->base = A(static_cast<W*>(b));
    rec->reserved = size;
    rec->committed = 0;
    return b;
}

void* commit_segment(MemorySpace* rec, W size) {
    uint8_t* base = reinterpret_cast<uint8_t*>(rec->base);
    if (!base || size < 0 || size > rec->reserved) return nullptr;
    W upto = roundup(size, rec->pagesize);
    if (upto > rec->reserved) upto = rec->reserved;
    if (!pmem_commit(base, size_t(upto))) return nullptr;
    if (size < rec->committed && !pmem_decommit(base + upto, size_t(rec->reserved - upto))) return nullptr;
    rec->committed = size;
    return base;
}

void* segalloc(MemorySpace* rec, W size) {
    void* b = nullptr;
    if (size > 0 && rec->segkind == SEG_HEAP) {
        b = aligned_alloc(16, size_t(roundup(size, 16)));
        if (b) {
            rec->base = A(static_cast<W*>(b));
            rec->reserved = size;
        }
    } else if (size > 0 && rec->segkind == SEG_VIRTUAL) {
        // The whole reservation, rounded up from size: a space other than
        // the main one extends its heap to its reservation without
        // committing more.
        b = reserve_segment(rec, size);
        if (b && !commit_segment(rec, rec->reserved)) {
            pmem_release(b, size_t(rec->reserved));
            b = nullptr;
        }
    }
    if (!b) segreset(rec);
    return b;
}

void segfree(MemorySpace* rec) {
    if (rec->base) {
        if (rec->segkind == SEG_HEAP) free(reinterpret_cast<void*>(rec->base));
        else if (rec->segkind == SEG_VIRTUAL) pmem_release(reinterpret_cast<void*>(rec->base), size_t(rec->reserved));
    }
    segreset(rec);
}

void space_ownrule(int sp) { memspace[sp].oospace = sp == MAINSPACE ? wscollect : nospace; }

void segfreeall() {
    for (int i = 0; i < NSPACES; i++) {
        if (i == cursp) {
            heapstart = heapend = roving = freehint = nullptr;
        }
        segfree(&memspace[i]);
    }
}

static UW lefield(const uint8_t* d, int n) {
    UW v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | d[i];
    return v;
}

int segdecode(uint8_t* desc) {
    UW f[3] = {lefield(desc + 8, 8), lefield(desc + 16, 8), lefield(desc + 24, 8)};
    uint32_t c = uint32_t(lefield(desc + 32, 4));
    memcpy(desc + 8, f, sizeof f);
    memcpy(desc + 32, &c, sizeof c);
    return W(f[1]) < 0 || W(f[2]) < 0 ? 0 : 1;
}
