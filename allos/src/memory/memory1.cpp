// The workspace heap allocator: first fit from a roving pointer over the heap of
// the current memory space, with count-0 temporaries reclaimed by the search
// itself and the space's out-of-space callback as the last resort.
#include <cerrno>
#include <climits>
#include <cstring>

#include "exec/options.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"

W* heapstart;
W* heapend;
W* roving;
W* freehint;
OutOfSpaceFn oospace = wscollect;
int32_t intcache_lo = -128, intcache_hi = 127;
W reservecount;
volatile bool strongintr_enabled;
volatile bool strongintr_pending;

void wscollect(W want) { compact(want, -1); }

static inline bool ismapped(W* p) {
    return pkind(p) == PK_SIMPLE && (kindword(p) & KW_MAPPED);
}

// A roving pointer or free hint of space sp that points at from moves to to.
static void movehints(int sp, W* from, W* to) {
    if (sp == curspace()) {
        if (roving == from) roving = to;
        if (freehint == from) freehint = to;
    } else if (sp < NSPACES) {
        MemorySpace& r = memspace[sp];
        if (r.roving == from) r.roving = to;
        if (r.freehint == from) r.freehint = to;
    }
}

// ---- relocation stress ------------------------------------------------------------

// Spaces 0 to 3 must never refer into the main workspace.
static void refinto4(W* slot, void*) {
    W v = *slot;
    if (isref(v) && P(v) >= heapstart && P(v) < heapend) syserror(68, "code: %i ", errno);
}

static void checklowspaces() {
    for (int s = 0; s < MAINSPACE; s++) {
        MemorySpace& r = memspace[s];
        if (!r.start || !r.limit) continue;
        for (W* b = r.start; b < r.limit - 1 && *b; b += pwords(b)) {
            if (*b > 0 || pkind(b) == PK_ROOT) continue;
            W h = A(b);
            visitrefs(refinto4, &h, 0, nullptr);
        }
    }
}

// A free block at b takes in the free block after it: false when none follows.
static bool mergenext(W* b) {
    W* nx = b + b[0];
    if (nx[0] <= 0) return false;
    b[0] += nx[0];
    if (roving == nx) roving = b;
    if (freehint == nx) freehint = b;
    return true;
}

// Blocks freed far behind the roving pointer stay apart until a search passes
// over them; the stress mode walks every block at every allocation, so it
// joins them first, or its cost would grow with every pocket ever freed.
static void joinfree() {
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b > 0)
            while (mergenext(b)) {}
}

// Move pockets under every allocation, so that a raw address kept across an
// allocation shows up at once.  wsreserve grants a run of words without it; an
// allocation beyond what is left of the run may collect in a normal run, so it
// moves pockets like any other and ends the reserve.
static void relocstress(W n) {
    if (reservecount >= n) {
        reservecount -= n;
        return;
    }
    reservecount = 0;
    if (!rootarea[RW_SIHEAD]) return;
    checklowspaces();
    joinfree();
    heapshift(P(rootarea[RW_SIHEAD]));
    gcfirstpass();
    wscheck(17);
}

// ---- getspace ---------------------------------------------------------------------

// A whole pass, from the roving pointer round to it again, found no block of n
// words: reclaim temporaries on the way, then ask the space's callback.
[[gnu::noinline]] static W* search(W n) {
    W* b = roving;
    bool wrapped = false;
    int released = 0;
    for (;;) {
        W s = b[0];
        if (s >= n) return b;
        if (s < 0) {
            // a temporary nobody adopted and no register holds
            if (pcount(b) == 0 && reghold(A(b)) == 0) {
                pcount(b) = 1;
                W t = A(b);
                _relpref(&t);
                released++;
            }
            b -= s;
        } else if (s > 0) {
            if (!mergenext(b)) b += s;
        } else if (!wrapped) {
            b = freehint;
            wrapped = true;
        } else {
            roving = freehint;
            int reclaimed = memhooks.reclaim ? memhooks.reclaim() : 0;
            if (reclaimed || released) {
                released = 0;
            } else {
                oospace(n);
            }
            b = freehint;
        }
    }
}

W* getspace(W n) {
    if (n < 3) APLERR(ERR_LIMIT);
    if ((DFLAGS & DF_STRESS) && curspace() == MAINSPACE) relocstress(n);
    if (strongintr_pending && strongintr_enabled) {
        strongintr_pending = false;
        APLERR(ERR_INTERRUPT);
    }
    W* b = roving;
    W s = b[0];
    if (s < n) {
        b = search(n);
        s = b[0];
    }
    b[2] = 0;
    b[n - 1] = 0;
    if (s > n) b[n] = s - n;
    b[0] = -n;
    roving = b + n;
    return b;
}

void freespace(W* p) {
    p[0] = -p[0];
    if (p >= heapstart && p < heapend) {
        heapfreed(p);
        return;
    }
    for (int i = NSPACESLOTS - 1; i >= 0; i--) {
        MemorySpace* r = spacetab[i];
        if (!r || !r->start || p < r->start || p >= r->limit) continue;
        if (p < r->freehint) r->freehint = p;
        return;
    }
    if (memhooks.mappedfree && memhooks.mappedfree(p)) return;
    syserror(74, "code: %i ", errno);
}

void deferfree(W* p) {
    p[3] = stateentry(SE_DEFERRED);
    stateentry(SE_DEFERRED) = A(p);
}

void freedeferred() {
    while (W* p = P(stateentry(SE_DEFERRED))) {
        stateentry(SE_DEFERRED) = p[3];
        freespace(p);
    }
}

// n words placed skip words into a block of n + slack from getspace: the
// words before and after it become free blocks.
static W* placein(W* b, W n, W slack, W skip) {
    W* p = b + skip;
    if (skip) b[0] = skip;
    p[0] = -n;
    if (W tail = slack - skip) p[n] = tail;
    p[2] = 0;
    p[n - 1] = 0;
    return p;
}

W* getaligned(W n, uint32_t rank, uint32_t align) {
    if (align < 2) return getspace(n);
    // a size that fits in a word but never in a workspace
    if (n > LLONG_MAX - W(align - 1)) APLERR(ERR_WSFULL);
    W* b = getspace(n + W(align - 1));
    W m = W((reinterpret_cast<UW>(b) / sizeof(W) + 3 + rank) % align);
    return placein(b, n, W(align) - 1, m ? align - m : 0);
}

static W* getplaced(W n, uint32_t rank, UW phase) {
    constexpr W slack = W(PLACEPAGE / sizeof(W)) - 1;
    if (n > LLONG_MAX - slack) APLERR(ERR_WSFULL);
    W* b = getspace(n + slack);
    UW data = reinterpret_cast<UW>(b + 3 + rank);
    return placein(b, n, slack, W(((phase - data) & (PLACEPAGE - 1)) / sizeof(W)));
}

static W* fresharray(W* p, uint32_t type, uint32_t rank, UW count, W n) {
    pcount(p) = 1;
    p[2] = freshkind(type, rank);
    p[3] = W(count);
    if (typeinfo[type].flags & TF_REFS) memset(p + 3 + rank, 0, (n - 3 - rank) * sizeof(W));
    return p;
}

W* getarray(uint32_t type, uint32_t rank, UW count) {
    // A scalar of one data word, the executor's most frequent result: its
    // size is known and getspace clears its data word.
    if (rank == 0 && typeinfo[type].bytes <= sizeof(W)) {
        W* p = getspace(4);
        pcount(p) = 1;
        p[2] = freshkind(type, 0);
        return p;
    }
    W n = arraywords(type, rank, count);
    return fresharray(getaligned(n, rank, typeinfo[type].align), type, rank, count, n);
}

W* getarrayread(uint32_t type, uint32_t rank, UW count, uint64_t from) {
    // shorter copies are not worth the slack
    constexpr W PLACED = W(1) << 17;
    W n = arraywords(type, rank, count);
    if (n - 3 - W(rank) < PLACED) return getarray(type, rank, count);
    // a type on a 16-byte boundary keeps it
    UW a = UW(typeinfo[type].align) * sizeof(W);
    return fresharray(getplaced(n, rank, (UW(from) + PLACEAHEAD) & ~(a - 1)), type, rank, count, n);
}

W* getmatrix(uint32_t type, UW rows, UW cols) {
    if (rows && cols && cols > ULLONG_MAX / rows) APLERR(ERR_LIMIT);
    W* p = getarray(type, 2, rows * cols);
    p[3] = W(rows);
    p[4] = W(cols);
    return p;
}

W* splitpocket(W* p, W need) {
    W have = pwords(p);
    p[0] = -need;
    W* t = p + need;
    t[0] = -(have - need);
    return t;
}

void splitoff(W* p, W need) {
    if (need >= pwords(p) || ismapped(p)) return;
    freespace(splitpocket(p, need));
}

void truncarray(W* p, UW n) {
    splitoff(p, arraywords(ptype(p), 1, n));
    p[3] = W(n);
}

void trimarray(W* p) {
    if (!isarray(p)) return;
    splitoff(p, arraywords(ptype(p), prank(p), pocketcount(p)));
}

void growvector(W* slot, UW k) {
    W* p = P(*slot);
    uint32_t t = ptype(p);
    UW len = UW(p[3]);
    if (k > ULLONG_MAX - len) APLERR(ERR_LIMIT);
    W d = arraywords(t, 1, len + k) - arraywords(t, 1, len);
    if (d > 0 || pcount(p) != 1) pocketresize(slot, d);
    P(*slot)[3] = W(len + k);
}

static void addref(W* slot, void*) {
    if (isref(*slot)) pcount(P(*slot))++;
}

// The register slot whose first word is slot, or 0.
static int regslotof(W* slot) {
    W i = slot - rootarea;
    if (i < 3 || i > 33 || i % 3) return 0;
    return int(i / 3);
}

// Copy the pocket in slot into a new one k words longer, in the same space.
static W* resizecopy(W* slot, W k) {
    W* p = P(*slot);
    W sz = pwords(p);
    if (k > LLONG_MAX - sz) APLERR(ERR_WSFULL);
    W n = sz + k;
    int sp = spaceof(p);
    int prev = -1;
    if (sp < NSPACES && sp != curspace()) prev = setspace(sp);
    W* q = pkind(p) == PK_SIMPLE ? getaligned(n, prank(p), typeinfo[ptype(p)].align) : getspace(n);
    p = P(*slot);   // the allocation may have moved it
    memcpy(q + 1, p + 1, (sz - 1) * sizeof(W));
    memset(q + sz, 0, k * sizeof(W));
    if (pkind(q) == PK_SIMPLE) kindword(q) &= ~(KW_MAPPED | KW_REGHELD);
    W hq = A(q);
    visitrefs(addref, &hq, 0, nullptr);
    // A register keeps its cursor, moved onto the copy; its data pointer is cleared.
    W cursor = 0;
    if (regslotof(slot)) {
        cursor = slot[2];
        slot[1] = 0;
        slot[2] = 0;
    }
    _relpref(slot);
    *slot = A(q);
    pcount(q) = 1;
    if (cursor) {
        AccCursor* c = reinterpret_cast<AccCursor*>(cursor);
        W dist = (q - p) * W(sizeof(W));
        if (c->cur) c->cur += dist;
        if (c->start) c->start += dist;
        slot[2] = cursor;
    }
    if (prev >= 0) setspace(prev);
    return q + sz;
}

W* pocketresize(W* slot, W k) {
    if (k < 0) APLERR(ERR_LIMIT);
    W* p = P(*slot);
    if (pcount(p) == 1 && !ismapped(p)) {
        W* f = p + pwords(p);
        W fs = freeadjacent(f);
        if (fs > k) {
            movehints(spaceof(p), f, f + k);
            f[k] = fs - k;
            memset(f, 0, k * sizeof(W));
            p[0] -= k;
            return f;
        }
    }
    return resizecopy(slot, k);
}

int growinplace(W* p, uint32_t type, uint32_t rank, UW count) {
    if (pcount(p) > 1 || ismapped(p)) return 0;
    W w = arraywords(type, rank, count);
    W have = pwords(p);
    if (have >= w) return 1;
    // the data of a 16-byte type must stay on its boundary
    uint32_t align = typeinfo[type].align;
    if ((reinterpret_cast<UW>(p) / sizeof(W) + 3 + rank) % align) return 0;
    W* f = p + have;
    W fs = freeadjacent(f);
    if (fs < w - have) return 0;
    W take = w - have;
    movehints(spaceof(p), f, f + take);
    if (fs > take) f[take] = fs - take;
    if (type == ET_NESTED) memset(f, 0, take * sizeof(W));
    p[0] = -w;
    return 1;
}

W freeadjacent(W* p) {
    if (p[0] <= 0) return 0;
    W* q = p + p[0];
    if (q[0] <= 0) return p[0];
    int sp = spaceof(p);
    do {
        movehints(sp, q, p);
        p[0] += q[0];
        q = p + p[0];
    } while (q[0] > 0);
    return p[0];
}

void wsreserve(W n) {
    W* b = getspace(n);
    b[0] = n;
    roving = b;
    reservecount = n;
}

void heapwalk(W* (*fn)(W* p)) {
    for (W* b = heapstart; *b;) {
        if (*b < 0) b = fn(b);
        b += pwords(b);
    }
}

void heapwalkdata(W* (*fn)(W* p, void* data), void* data) {
    for (W* b = heapstart; *b;) {
        if (*b < 0) {
            b = fn(b, data);
            if (!b) return;
        }
        b += pwords(b);
    }
}
