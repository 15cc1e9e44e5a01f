// Reference counting: dropping references, the release rules by kind, and the
// per-kind reference visitors that every traversal of the heap goes through.
#include <cerrno>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/acc.h"
#include "memory/tlibtags.h"
#include "state/aplerror.h"

// ---- release hooks ------------------------------------------------------------

RelHook relhook_symnode;
RelHook relhook_poolnode;
RelHook relhook_namespace;
RelHook relhook_foreign;
void (*relhook_tlib)(W* p);
Destructor destructors[NDESTRUCTORS];

// Symbol nodes are never freed here: their owners decide.
static int symnodehook(W* p) {
    if (pwords(p) != 6) {
        if (relhook_symnode) relhook_symnode(p);
    } else if (pcount(p) < 2) {
        if (relhook_poolnode) relhook_poolnode(p);
    }
    return 1;
}

static void calldestructor(W* r) {
    W n = r[4];
    W sel = r[5 + n];
    if (sel < 0 || sel >= NDESTRUCTORS || !destructors[sel]) return;
    destructors[sel](n - 1, pwords(r) - 6 - n, r + 6, r + 6 + n);
}

void rundestructor(W* record) { calldestructor(record); }

constexpr uint32_t SUB_NSREF = 0x0F;
constexpr uint32_t SUB_DESTRUCTOR = 0x25;
constexpr uint32_t SUB_BACKLINK = 0x8B;
constexpr uint32_t SUB_NAMESPACE = 0x8D;

// State-indicator frames and tagged records; the count is already lowered.
static int framehook(W* p) {
    UW c = pcount(p);
    if (c == 0) {
        if (relhook_tlib && istlibobj(p)) relhook_tlib(p);
        return 0;
    }
    if (pclass(p) != 5) return 1;   // frames are freed by the frame routines
    uint32_t sub = (kindword(p) >> 4) & 0xFF;
    switch (sub) {
    case SUB_NSREF:
        // let the namespace's own hook see the drop
        if (isref(p[3])) {
            W ns = p[3];
            pcount(P(ns))++;
            _relpref(&ns);
        }
        return 1;
    case SUB_DESTRUCTOR:
        if (c != 1) return 1;
        if (p[4] >= 1 && isref(p[5])) {
            freespace(P(p[5]));
            p[5] = 0;
        }
        pcount(p) = 0;
        calldestructor(p);
        return 0;
    case SUB_BACKLINK:
        if (c == 1 && p[4] != 3 && isref(p[8]) && P(p[8])[3] == A(p)) {
            W* o = P(p[8]);
            o[3] = 0;
            p[8] = 0;
            pcount(p) = 0;
            if (--pcount(o) == 0) freespace(o);
            return 0;
        }
        return 1;
    case SUB_NAMESPACE:
        return relhook_namespace ? relhook_namespace(p) : 1;
    default:
        return 1;
    }
}

// Without an installed hook a record is kept while it is referenced at all.
static int foreignhook(W* p) {
    return relhook_foreign ? relhook_foreign(p) : pcount(p) != 0;
}

static int neverrelease(W*) {
    syserror(69, "code: %i ", errno);
}

RelRow resreltable[NRESKINDS] = {
    {0, nullptr},      // 0 tied component file
    {0, neverrelease}, // 1
    {1, nullptr},      // 2 shared variable
    {0, nullptr},      // 3 shared-variable conversation
    {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr},
    {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr},
    {0, nullptr},
    {0, neverrelease}, // 15
    {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr},
    {0, nullptr},      // 20 TCP socket
    {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr},
    {1, nullptr},      // 26 data binding
    {1, nullptr},      // 27 externalised variable
    {0, nullptr}, {0, nullptr},
};

void setreshook(int subkind, RelHook hook) {
    if (subkind >= 0 && subkind < NRESKINDS) resreltable[subkind].hook = hook;
}

static int resourcehook(W* p) {
    uint32_t sub = (kindword(p) >> 4) & 0xFFF;
    if (sub >= NRESKINDS) return pcount(p) != 0;
    const RelRow& r = resreltable[sub];
    if (pcount(p) > r.threshold) return 1;
    if (r.hook) return r.hook(p);
    return pcount(p) != 0;
}

RelRow reltable[16] = {
    {0, nullptr},            // 0 root
    {2, symnodehook},        // 1 symbol node
    {0, nullptr},            // 2
    {0, nullptr},            // 3
    {0, nullptr},            // 4
    {~UW(0), framehook},     // 5 frame or tagged record: the hook sees every drop
    {0, nullptr},            // 6
    {0, nullptr},            // 7
    {1, foreignhook},        // 8 foreign-function record
    {0, nullptr},            // 9
    {1, resourcehook},       // 10 resource record
    {0, nullptr},            // 11
    {0, nullptr},            // 12
    {0, nullptr},            // 13
    {0, nullptr},            // 14
    {0, nullptr},            // 15
};

// ---- dropping references --------------------------------------------------------

static bool releasing;   // a release is draining the work list
static W worklist;       // dying pockets, chained through word 1

// A simple array dies at once: no references to follow.
static void killsimple(W* p) {
    if (p >= heapstart && p < heapend) {
        p[0] = -p[0];
        heapfreed(p);
    } else if (kindword(p) & KW_MAPPED) {
        freespace(p);   // unmaps it with flushing
    } else {
        p[0] = -p[0];   // another space's heap: its hint stays as it is
    }
}

// Drop one reference during a release: pockets that die join the work list.
static void dropchild(W* slot, void*) {
    W v = *slot;
    if (!isref(v)) return;
    *slot = 0;
    W* p = P(v);
    uint32_t k = pkind(p);
    UW c = pcount(p) - 1;
    pcount(p) = c;
    const RelRow& r = reltable[k];
    if (c > r.threshold) return;
    if (k == PK_SIMPLE) {
        killsimple(p);
        return;
    }
    if (r.hook && r.hook(p)) return;
    p[1] = worklist;
    worklist = v;
}

void _relpref(W* slot) {
    W* p = P(*slot);
    uint32_t k = pkind(p);
    UW c = pcount(p) - 1;
    if (c > reltable[k].threshold) {
        pcount(p) = c;
        *slot = 0;
        return;
    }
    if (k == PK_SIMPLE) {
        killsimple(p);
        *slot = 0;
        return;
    }
    if (releasing) {   // a hook released this: the running drain frees it
        dropchild(slot, nullptr);
        return;
    }
    releasing = true;
    dropchild(slot, nullptr);
    while (worklist) {
        W d = worklist;
        worklist = P(d)[1];
        visitrefs(dropchild, &d, 0, nullptr);
        freespace(P(d));
    }
    releasing = false;
}

// ---- visitors -------------------------------------------------------------------

static inline void vw(SlotFn fn, W* w, void* data) { fn(w, data); }
// A word that may hold an immediate code instead of a reference.
static inline void vref(SlotFn fn, W* w, int all, void* data) {
    if (all || isref(*w)) fn(w, data);
}

static void visitlist(SlotFn fn, W* p, const uint8_t* words, int n, void* data) {
    for (int i = 0; i < n; i++) fn(p + words[i], data);
}
#define VISIT(...)                                                   \
    do {                                                             \
        static const uint8_t w_[] = {__VA_ARGS__};                   \
        visitlist(fn, p, w_, sizeof w_, data);                       \
    } while (0)

static inline bool nestedcursor(W cursor) {
    return cursor && reinterpret_cast<AccCursor*>(cursor)->want == ET_NESTED;
}

static void visitroot(SlotFn fn, W* h, int all, void* data) {
    W* p = P(*h);
    if (p != rootarea) syserror(212, "code: %i ", errno);
    for (int k = 11; k >= 1; k--) {
        RegisterSlot& r = reg(k);
        vw(fn, &r.pocket, data);
        if (nestedcursor(r.cursor)) vw(fn, &reinterpret_cast<AccCursor*>(r.cursor)->value.p, data);
    }
    vw(fn, p + 42, data);
    vw(fn, p + 77, data);
    for (ProtectedLocal* l = prothead; l; l = l->next) {
        vref(fn, &l->pocket, all, data);
        if (nestedcursor(l->cursor)) vw(fn, &reinterpret_cast<AccCursor*>(l->cursor)->value.p, data);
    }
    for (int i = 36; i <= 40; i++) vw(fn, p + i, data);
    vw(fn, p + 43, data);
    vw(fn, p + 44, data);
    vref(fn, p + 46, all, data);
    vref(fn, p + 47, all, data);
    for (int i = 48; i <= 59; i++) vw(fn, p + i, data);
    for (int i = 62; i >= 60; i--) vw(fn, p + i, data);
    for (int i = 70; i >= 63; i--) vw(fn, p + i, data);
    vw(fn, p + 72, data);
    vw(fn, p + 71, data);
    for (int i = 73; i <= 76; i++) vw(fn, p + i, data);
    for (int i = 78; i <= 81; i++) vw(fn, p + i, data);
    for (int i = 84; i <= 97; i++) vw(fn, p + i, data);
    for (int i = 99; i <= 127; i++) vw(fn, p + i, data);
}

static void visitsymbol(SlotFn fn, W* h, int, void* data) {
    W* p = P(*h);
    VISIT(3, 4, 5);
    if (kindword(p) & 0x80000000u) vw(fn, p + 6, data);
}

static void visitrefvec(SlotFn fn, W* h, int, void* data) {
    W* p = P(*h);
    W m = (kindword(p) >> 4) & 0xFFF;
    for (W i = 0; i < m; i++) vw(fn, p + 3 + i, data);
}

// A function record of an older layout (version 1 to 3 in bits 28-31) has
// words 6 and 7 with bit 21, word 8 with bit 26, word 9 from version 2 and
// word 10 from version 3 on; the loader makes it current.
static void visitfunction(SlotFn fn, W* h, int, void* data) {
    W* p = P(*h);
    uint32_t kw = kindword(p), version = kw >> 28;
    if (version >= 4) {
        VISIT(3, 4, 5, 6, 8, 9, 10, 11);
        return;
    }
    VISIT(3, 4, 5);
    if (kw & 1u << 21) vw(fn, p + 6, data);
    if (kw & 1u << 26) vw(fn, p + 8, data);
    if (version >= 2) vw(fn, p + 9, data);
    if (version >= 3) vw(fn, p + 10, data);
}

static void visitfour(SlotFn fn, W* h, int, void* data) {
    W* p = P(*h);
    VISIT(3, 4, 5, 6);
}

// Localisation frames: m entries of three words, the first two of each visited,
// last entry first.
static void visitentries(SlotFn fn, W* e, W m, void* data) {
    for (W i = m - 1; i >= 0; i--) {
        fn(e + 3 * i, data);
        fn(e + 3 * i + 1, data);
    }
}

static void visitframe(SlotFn fn, W* h, int all, void* data) {
    W* p = P(*h);
    uint32_t kw = kindword(p);
    vw(fn, p + 3, data);
    switch (pclass(p)) {
    case 2:
        vw(fn, p + 4, data);
        vw(fn, p + 5, data);
        vref(fn, p + 6, all, data);
        vw(fn, p + 7, data);
        break;
    case 3: {
        VISIT(9, 7, 6, 4, 12);
        vref(fn, p + 11, all, data);
        if (kw >> 28) vw(fn, p + 23, data);
        uint32_t s = (kw >> 4) & 0xFF;
        if (s == 5 || s == 6) {
            vw(fn, p + 18, data);
        } else if (s == 8 || s == 9) {
            vw(fn, p + 19, data);
            vw(fn, p + 18, data);
        }
        break;
    }
    case 4: {
        W m = p[4];
        uint32_t g = kw >> 28;
        if (g == 0) {
            visitentries(fn, p + 5, m, data);
        } else if (g == 1) {
            vw(fn, p + 5, data);
            visitentries(fn, p + 6, m, data);
        } else {
            vw(fn, p + 5, data);
            vw(fn, p + 6, data);
            visitentries(fn, p + 7, m, data);
        }
        break;
    }
    case 5:
    case 9:
        for (W i = 4 + p[4]; i >= 5; i--) vref(fn, p + i, all, data);
        break;
    case 7:
        vw(fn, p + 4, data);
        break;
    case 8:
        VISIT(4, 5, 6, 8, 9, 10, 12, 13);
        break;
    default:
        break;
    }
}

static void visitsubtyped(SlotFn fn, W* h, int, void* data) {
    W* p = P(*h);
    uint32_t kw = kindword(p);
    VISIT(3, 4);
    switch ((kw >> 20) & 0xF) {
    case 1:
        VISIT(5, 6);
        if (((kw >> 24) & 0xF) == 1)
            for (W i = p[8]; i >= 1; i--) vw(fn, p + 8 + i, data);
        break;
    case 2:
    case 4:
        VISIT(5, 6);
        break;
    case 3:
    case 5:
        vw(fn, p + 5, data);
        break;
    default:
        break;
    }
}

static void visitnested(SlotFn fn, W* h, int, void* data) {
    UW n;
    W* d = nestedwords(P(*h), &n);
    for (UW i = 0; i < n; i++) fn(d + i, data);
}

static void visitforeign(SlotFn fn, W* h, int, void* data) {
    W* p = P(*h);
    switch ((kindword(p) >> 4) & 0xF) {
    case 0:
    case 1:
        VISIT(3, 4);
        break;
    case 2:
        VISIT(3, 4, 5);
        break;
    case 3:
        vw(fn, p + 3, data);
        break;
    default:
        break;
    }
}

static void visitderived(SlotFn fn, W* h, int all, void* data) {
    W* p = P(*h);
    vref(fn, p + 3, all, data);
    vref(fn, p + 4, all, data);
    vref(fn, p + 5, all, data);
}

static void visitresource(SlotFn fn, W* h, int, void* data) {
    W* p = P(*h);
    uint32_t kw = kindword(p);
    vw(fn, p + 3, data);
    switch ((kw >> 4) & 0xFFF) {
    case 2: case 9: case 10: case 11: case 14: case 15: case 19: case 23:
        VISIT(4, 5, 6);
        break;
    case 4: case 5: case 6: case 7: case 8: case 18:
        VISIT(5, 4);
        break;
    case 12:
        VISIT(5, 4, 6, 8);
        if ((kw >> 16) & 0xFF) VISIT(9, 10, 11, 12);
        break;
    case 13:
        VISIT(4, 5);
        break;
    case 16: case 20: case 27: case 28:
        vw(fn, p + 4, data);
        break;
    case 17:
        VISIT(8, 4, 5, 6);
        break;
    case 22:
        vw(fn, p + 5, data);
        break;
    case 24:
        VISIT(6, 7, 9, 10);
        break;
    case 25:
        VISIT(4, 7);
        break;
    case 26:
        VISIT(8, 9, 10, 11, 12);
        break;
    case 29:
        VISIT(6, 7);
        break;
    default:
        break;
    }
}

static void visitnone(SlotFn, W*, int, void*) {}

static void visitpairs(SlotFn fn, W* h, int, void* data) {
    W* p = P(*h);
    if (((kindword(p) >> 8) & 0xFF) != 6) return;
    W m = p[3] + 2;
    for (W i = 3 + 2 * m; i >= 5; i -= 2) vw(fn, p + i, data);
}

static void visitentrytable(SlotFn fn, W* h, int, void* data) {
    W* p = P(*h);
    uint32_t kw = kindword(p);
    W r = kw >> 16;
    W e = p[3] & 0xFFFF;
    W width, typeat, refat;
    switch ((kw >> 12) & 0xF) {
    case 0: width = 40; typeat = 48; refat = 56; break;
    case 3: width = 40; typeat = 56; refat = 64; break;
    case 1: case 2: case 4: width = 48; typeat = 56; refat = 64; break;
    default: return;
    }
    char* b = reinterpret_cast<char*>(p);
    for (W i = e - 1; i >= 0 && r > 0; i--) {
        if ((*reinterpret_cast<uint32_t*>(b + typeat + width * i) & 0xF) != 6) continue;
        fn(reinterpret_cast<W*>(b + refat + width * i), data);
        r--;
    }
}

Visitor pocketvisitors[16] = {
    visitroot,       // 0
    visitsymbol,     // 1
    visitrefvec,     // 2
    visitfunction,   // 3
    visitfour,       // 4
    visitframe,      // 5
    visitsubtyped,   // 6
    visitnested,     // 7
    visitforeign,    // 8
    visitderived,    // 9
    visitresource,   // 10
    visitnone,       // 11
    visitpairs,      // 12
    visitentrytable, // 13
    visitnone,       // 14
    visitnone,       // 15
};

void walkall(SlotFn fn, void* data) {
    W h = A(rootarea);
    visitrefs(fn, &h, 0, data);
    if (!heapstart) return;
    for (W* b = heapstart; b < heapend && *b; b += pwords(b)) {
        if (*b > 0) continue;
        h = A(b);
        visitrefs(fn, &h, 0, data);
    }
}
