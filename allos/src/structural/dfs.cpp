// Replacing deferred items inside nested values.
#include "structural/dfs.h"

#include <algorithm>

#include "classes/placeholder.h"
#include "exec/deferred.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/quadvar.h"

// The register that holds the item the resolving walk is at.
constexpr int REG_TRAV = 10;
constexpr W RESOLVEMASK = (1 << PK_NESTED) | (1 << PK_DERIVED);

// The slot of the value being resolved: the given one, or the value slot of
// the name in the left register (a system variable's own slot).  Found again
// after the walk, since names' pockets move.
static W* originslot(W* origin) {
    if (origin) return origin;
    W* node = P(reg(REG_LEFT).pocket);
    return symclass(node) == NC_SYS ? quadvarslot(int(symsysnum(node))) : symvalslot(node);
}

W resolvenested(TravFn item, W* origin, W code, int resume, W extra) {
    if (!resume) {
        W v = *originslot(origin);
        if (isref(v) && pkind(P(v)) == PK_SIMPLE) return 15;
        reg(REG_TRAV) = {si_ref(v), 0, 0};
        si_pushval(W(origin));
        si_pushval(code);
    }
    traverse(item, resolvesimplify, &reg(REG_TRAV).pocket, RESOLVEMASK | (resume ? TRAV_RESUME : 0), extra);
    si_takeval();
    W* slot = originslot(reinterpret_cast<W*>(si_takeval()));
    W old = *slot;
    *slot = reg(REG_TRAV).pocket;
    reg(REG_TRAV) = {0, 0, 0};
    if (isref(old)) _relpref(&old);
    return *slot;
}

W resolveitem(W* slot, W depth, W flags, W extra) {
    W v = *slot;
    if (!isref(v) || pkind(P(v)) != PK_RESOURCE) return flags;
    uint32_t sub = (kindword(P(v)) >> 4) & 0xFFF;
    if (sub == 14) siunshare(depth);
    if (sub != 24 || !(flags & TRAV_RESUME)) {
        vref_get(slot, 57, 0);
        pocketunshare(slot);
    }
    return flags;
}

W resolvesimplify(W* slot, W, W, W extra) {
    if (isref(*slot) && pkind(P(*slot)) == PK_NESTED) pocketsimplify(slot);
    return extra;
}

void siunshare(W n) {
    for (W v = rootarea[RW_SIHEAD]; n > 0 && isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if ((kindword(f) & 0xFFFF) != TAG_TRAVFRAME) continue;
        n--;
        if (pcount(P(f[TF_POCKET])) < 2) continue;
        // The frame is held while its container is copied (which may move it).
        ProtectedLocal keep;
        protpush(&keep, si_ref(v));
        ProtectedLocal box;
        protpush(&box, P(keep.pocket)[TF_POCKET]);
        P(keep.pocket)[TF_POCKET] = 0;
        pocketunshare(&box.pocket);
        P(keep.pocket)[TF_POCKET] = box.pocket;
        box.pocket = 0;
        protdrop(&box);
        v = keep.pocket;
        pcount(P(v))--;
        keep.pocket = 0;
        protdrop(&keep);
    }
}

W* scalaru64(UW n) { return mkuint(n); }

// ---- walks that borrow the pockets' own words ----------------------------------------

namespace {

constexpr W LOWBITS = 3;

bool isnested(W v) { return isref(v) && pkind(P(v)) == PK_NESTED; }
W* itemwords(W* p) { return p + 3 + prank(p); }
// Item words of a nested pocket: its items, or one prototype when it is empty.
UW nitems(W* p) {
    UW n = pocketcount(p);
    return n ? n : 1;
}
// An empty nested array, which flag 0 of dfs_walk does not enter.
bool emptynested(W* p) {
    for (uint32_t i = 0; i < prank(p); i++)
        if (pshape(p)[i] == 0) return true;
    return false;
}

// Leave in p the marks from which dfs_back finds its first word again, given
// only the position after its last item word.
void dfs_mark(W* p) {
    uint32_t r = prank(p);
    UW g = nitems(p);
    W* pos = itemwords(p) + g;
    pos[-1] |= 3;
    if (g >= 8) {
        // The distance back to the header, written one bit per word below
        // word S-2 (mark 2), most significant bit first, closed by a word
        // with bit 1 set.
        UW d = UW(pos - p) - 5;
        int m = 64 - __builtin_clzll(d);
        if (d - m + 1 < (UW(1) << (m - 1))) m--;
        UW v = d - m;
        pos[-2] |= 2;
        for (int i = 0; i < m; i++) pos[-3 - i] |= W((v >> (m - 1 - i)) & 1);
        pos[-3 - m] |= 2;
    } else if (r >= 1) {
        // Fewer than 8 items: the last shape word carries the rank and a
        // value below 8; a last length of 8 or more is parked in the nearest
        // earlier shape word below 8 (one exists: the array is empty).
        UW* sh = pshape(p);
        UW last = sh[r - 1], v = last, dist = 0;
        if (last >= 8) {
            uint32_t k = r - 2;
            while (sh[k] >= 8) k--;
            v = sh[k];
            sh[k] = last;
            dist = r - 1 - k;
        }
        sh[r - 1] = 1 + 4 * v + 32 * UW(r) + 512 * dist;
    }
    // A nested scalar needs nothing: the word before its item is the kind
    // word, whose low bits are 3.
}

// Undo the encoded shape word at q; the array's first word.
W* shapedecode(W* q) {
    UW e = UW(*q);
    UW v = (e >> 2) & 7, r = (e >> 5) & 15, dist = e >> 9;
    if (dist == 0) {
        *q = W(v);
    } else {
        *q = q[-W(dist)];
        q[-W(dist)] = W(v);
    }
    return q - (r + 2);
}

// Put the finished child h back into the parent's item word at link; the
// parent's saved link.
W reattach(W link, W* h, W** cur, W* mark) {
    W* lw = P(link);
    W saved = *lw & ~LOWBITS;
    *mark = *lw & LOWBITS;
    *lw = A(h) | *mark;
    *cur = lw;
    return saved;
}

}  // namespace

W* dfs_back(W* pos) {
    pos[-1] &= ~LOWBITS;
    W w = pos[-2];
    switch (w & LOWBITS) {
    case 3:
        return pos - 4;
    case 2: {
        pos[-2] = w & ~LOWBITS;
        UW v = 0;
        W* q = pos - 3;
        for (; !(*q & 2); q--) {
            v = 2 * v + UW(*q & 1);
            *q &= ~LOWBITS;
        }
        *q &= ~LOWBITS;
        return q - (v + 2);
    }
    case 1:
        return shapedecode(pos - 2);
    default: {
        W* q = pos - 3;
        while (!(*q & LOWBITS)) q--;
        return shapedecode(q);
    }
    }
}

W* dfs_walk(W* p, DfsLeafFn fn, void* user, int flag) {
    if (flag == 0 && emptynested(p)) return p;
    W link = 0;
    dfs_mark(p);
    W* cur = itemwords(p);
    for (;;) {
        if (intr_arrived) break;
        W w = *cur, mark = w & LOWBITS, x = w & ~LOWBITS;
        if (isnested(x)) {
            if (flag == 1 || !emptynested(P(x))) {
                *cur = link | mark;
                link = A(cur);
                dfs_mark(P(x));
                cur = itemwords(P(x));
                continue;
            }
        } else if (fn(x, user)) {
            break;
        }
        // Finish every pocket whose last item this was.
        while (mark == 3) {
            W* h = dfs_back(cur + 1);
            if (!link) return h;
            link = reattach(link, h, &cur, &mark);
        }
        cur++;
    }
    // Stopped early: close the open pockets without visiting more leaves.
    for (;;) {
        while ((*cur & LOWBITS) != 3) cur++;
        W* h = dfs_back(cur + 1);
        if (!link) break;
        W mark;
        link = reattach(link, h, &cur, &mark);
    }
    if (intr_arrived) {
        intr_arrived = 0;
        aplerror(ERR_INTERRUPT, 0, 0, "dfs", 1);
    }
    return p;
}

void dfs_post(W* p, DfsPostFn fn, void* user, int pass) {
    const uint32_t want = pass ? KW_VISITED : 0;
    auto enterable = [want](W x) { return isnested(x) && (kindword(P(x)) & KW_VISITED) == want; };
    W link = 0;
    W* cur = nullptr;
    UW g;
enter:
    kindword(p) ^= KW_VISITED;
    g = nitems(p);
    if (g == 1) {
        // One item word: the link goes into it and points back at the kind word.
        W* d = itemwords(p);
        if (enterable(*d)) {
            W x = *d;
            *d = link;
            link = A(p + 2);
            p = P(x);
            goto enter;
        }
        goto finish;
    }
    // The shape words (counted above) are marked with low bits 01.
    for (uint32_t i = 0; i < prank(p); i++) pshape(p)[i] = pshape(p)[i] * 4 + 1;
    cur = itemwords(p) + g;
scan:
    // Items from the last to the first; the encoded shape words end the scan.
    for (;;) {
        W w = *--cur;
        if (w & LOWBITS) {
            while ((*cur & LOWBITS) == 1) *cur-- >>= 2;
            p = cur - 2;
            break;
        }
        if (enterable(w)) {
            *cur = link;
            link = A(cur);
            p = P(w);
            goto enter;
        }
    }
finish:
    fn(p, user);
    if (!link) return;
    {
        W* lw = P(link);
        if (*lw & LOWBITS) {
            // The kind word of a one-item parent, which is finished in turn.
            W* q = lw - 2;
            W* d = itemwords(q);
            link = *d;
            *d = A(p);
            p = q;
            goto finish;
        }
        link = *lw;
        *lw = A(p);
        cur = lw;
    }
    goto scan;
}

// ---- depth ----------------------------------------------------------------------------

namespace {

struct DepthState {
    bool deferred;   // a deferred item was met: resolve and start again
    bool nomemo;     // a pocket's count word had no room for its depth
};

// A nested pocket's depth lives in the upper half of its count word while
// the walk runs.
constexpr int MEMOSHIFT = 32;

int64_t depthof(W v) {
    if (!isref(v)) return 1;
    W* p = P(v);
    switch (pkind(p)) {
    case PK_NESTED: return int32_t(pcount(p) >> MEMOSHIFT);
    case PK_SIMPLE: return prank(p) ? 1 : 0;
    case PK_FRAME: return ptag(p) == TAG_NAMESPACE || ptag(p) == TAG_NSREF ? 0 : 1;
    default: return isplaceholder(v) ? 0 : 1;
    }
}

bool deferreditem(W v) { return isref(v) && pkind(P(v)) == PK_RESOURCE && !isplaceholder(v); }

void depthpass(W* p, void* user) {
    auto* st = static_cast<DepthState*>(user);
    W* d = itemwords(p);
    UW g = nitems(p);
    int64_t first = 0, most = 0;
    bool uneven = false;
    for (UW i = 0; i < g; i++) {
        if (deferreditem(d[i])) {
            st->deferred = true;
            return;
        }
        int64_t x = depthof(d[i]);
        if (i == 0) first = x;
        uneven |= x < 0 || x != first;
        most = std::max(most, x < 0 ? -x : x);
    }
    int64_t r = uneven ? -(most + 1) : most + 1;
    if (pcount(p) >> MEMOSHIFT) {
        st->nomemo = true;
        return;
    }
    pcount(p) |= UW(uint32_t(int32_t(r))) << MEMOSHIFT;
}

void depthclear(W* p, void*) { pcount(p) &= (UW(1) << MEMOSHIFT) - 1; }

}  // namespace

int64_t depth() {
    for (;;) {
        W v = reg(REG_RIGHT).pocket;
        if (!isnested(v)) return depthof(v);
        DepthState st{};
        dfs_post(P(v), depthpass, &st, 0);
        int64_t d = depthof(v);
        dfs_post(P(v), depthclear, nullptr, 1);
        // A count word that holds 2^32 references or more cannot occur in a
        // workspace, whose words would not hold them.
        if (st.nomemo) aplerror(ERR_LIMIT, 0, 0, "dfs", 2);
        if (!st.deferred) return d;
        resolvenested(resolveitem, &reg(REG_RIGHT).pocket, 0, 0, 0);
    }
}

void depthprim() {
    int64_t d = depth();
    if (sysvarint(SV_QML, 1) >= 2 && d < 0) d = -d;
    reg(REG_RESULT).pocket = A(mkint(int32_t(d)));
}

int depthguarded(W value, int64_t* out) {
    ProtectedLocal keep;
    protpush(&keep, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = {value, 0, 0};
    if (isref(value)) pcount(P(value))++;
    bool ok = guarded([out] {
        int64_t d = depth();
        *out = sysvarint(SV_QML, 1) >= 2 && d < 0 ? -d : d;
    });
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return ok;
}
