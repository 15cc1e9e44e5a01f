// The reachability walk: every pocket reachable from a root, once, breadth
// first, with its queue in the count words, its marks in the top bits of the
// size words and what it displaced parked in the referring words themselves.
#include <cerrno>

#include "memory/collect.h"
#include "state/aplerror.h"

constexpr UW BIT63 = UW(1) << 63;
constexpr UW BIT62 = UW(1) << 62;

static inline UW& sizebits(W* p) { return reinterpret_cast<UW*>(p)[0]; }
static inline bool visited(W* p) { return !(sizebits(p) & BIT63); }
static inline bool flagged(W* p) { return !(sizebits(p) & BIT62); }
// A parked word: the displaced count doubled, plus 1, with bit 63 set so that
// visitors still offer it.
static inline bool parked(W v) { return (static_cast<UW>(v) & (BIT63 | 1)) == (BIT63 | 1); }

struct WalkState {
    WalkFn visitor;
    bool again;
    UW restoremask;
    W* scan;
    W* tail;
    W added;
    W* replay;
    W* rscan;
    PathFn path;
    W* pathtarget;
    W* prevtarget;
};
static WalkState ws;

void walk_setpath(PathFn cb, W* target) {
    ws.path = cb;
    ws.prevtarget = target;
    ws.pathtarget = nullptr;
}

static inline void flagscan() {
    if (!flagged(ws.scan)) {
        sizebits(ws.scan) &= ~BIT62;
        ws.again = true;
    }
}

void walk_markchild(W* slot, void*) {
    W v = *slot;
    if (!isref(v)) return;   // an immediate code, never a pocket
    if (v & 2) {             // masked: not followed
        *slot = v & ~W(2);
        return;
    }
    W* q = P(v);
    if (!visited(q)) {
        int take = ws.visitor(q);
        // a flag the visitor put on the pocket must reach its referrers
        if (flagged(q)) flagscan();
        if (!take) return;
        *slot = static_cast<W>((static_cast<UW>(q[1]) << 1) | 1 | BIT63);
        ws.tail[1] = v;
        ws.tail = q;
        sizebits(q) &= ~BIT63;
        ws.added++;
        return;
    }
    if (flagged(q)) flagscan();
}

void walk_flagchild(W* slot, void*) {
    W v = *slot;
    if (parked(v)) {
        v = A(ws.replay);
        ws.replay = P(ws.replay[1]);
    }
    if (!isref(v) || !flagged(P(v))) return;
    flagscan();
}

void walk_restorechild(W* slot, void*) {
    W v = *slot;
    if (parked(v)) {
        W* r = ws.replay;
        W next = r[1];
        r[1] = static_cast<W>((static_cast<UW>(v) >> 1) & ~(BIT63 | BIT62));
        *slot = A(r);
        sizebits(r) |= ws.restoremask;
        ws.replay = P(next);
        if (!ws.path) return;
        if (r == ws.pathtarget) {
            if (!ws.path(r)) {
                ws.path = nullptr;
                return;
            }
            ws.prevtarget = r;
            ws.pathtarget = ws.rscan;
        }
    }
    if (ws.path && *slot == A(ws.prevtarget)) ws.pathtarget = ws.rscan;
}

// Scan the chain from first to the root with fn, the replay cursor starting at
// the chain's head: the parked words met must lead exactly through the chain.
static void scanchain(W* head, W* first, W* root, SlotFn fn) {
    ws.replay = head;
    for (W* q = first;;) {
        ws.scan = ws.rscan = q;
        W h = A(q);
        W next = q[1];
        visitrefs(fn, &h, 0, nullptr);
        if (q == root) break;
        q = P(next);
    }
    if (ws.replay != root) syserror(280, "code: %i ", errno);
}

UW walkreachable(W* root, WalkFn fn, int flags) {
    ws.visitor = fn;
    ws.again = false;
    ws.restoremask = (flags & 1) ? (BIT63 | BIT62) : BIT63;
    if (!fn(root)) {
        ws.path = nullptr;
        return 0;
    }
    W rootcount = root[1];
    sizebits(root) &= ~BIT63;
    ws.tail = root;

    // Mark, level by level; the last pocket of each level then points back to
    // the first of the level before, so the visited pockets form one chain from
    // the deepest level down to the root.
    W* start = root;
    W* prevstart = nullptr;
    for (;;) {
        W* end = ws.tail;
        ws.added = 0;
        for (W* q = start;; q = P(q[1])) {
            ws.scan = q;
            W h = A(q);
            visitrefs(walk_markchild, &h, 0, nullptr);
            if (q == end) break;
        }
        W* next = ws.added ? P(end[1]) : nullptr;
        end[1] = A(prevstart);
        if (!ws.added) break;
        prevstart = start;
        start = next;
    }
    W* head = start;   // the first pocket of the deepest level

    while (ws.again) {
        ws.again = false;
        scanchain(head, head, root, walk_flagchild);
    }

    // The deepest level holds no parked word; path mode must still see its
    // references to the target.
    scanchain(head, ws.path || !prevstart ? head : prevstart, root, walk_restorechild);
    root[1] = rootcount;
    sizebits(root) |= ws.restoremask;
    UW result = sizebits(root) & (BIT63 | BIT62);
    if (ws.path && ws.pathtarget == root) result = static_cast<UW>(ws.path(root));
    ws.path = nullptr;
    return result;
}
