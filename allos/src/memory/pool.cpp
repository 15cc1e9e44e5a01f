// The shared-constant pool: an AVL tree of 6-word nodes ordered by pool_compare.
#include "memory/pool.h"

#include <cstdlib>

#include "memory/collect.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"

// ---- node fields --------------------------------------------------------------
static inline W*& nleft(W* n) { return reinterpret_cast<W*&>(n[3]); }
static inline W*& nright(W* n) { return reinterpret_cast<W*&>(n[4]); }
static inline W* narray(W* n) { return P(n[5]); }

static inline void setstate(W* n, int s) {
    kindword(n) = (kindword(n) & ~(3u << 25)) | (uint32_t(s & 3) << 25);
}
static inline int balance(W* n) { int s = poolstate(n); return s == 3 ? -1 : s; }
static inline void setbalance(W* n, int b) { setstate(n, b); }

static W* anchor() {
    W a = rootarea[RW_POOLANCHOR];
    return isref(a) ? P(a) : nullptr;
}

void poolinit() {
    relhook_poolnode = pool_release;
    W* h = getspace(POOLNODEWORDS);
    pcount(h) = 1;
    kindword(h) = POOLANCHORKIND;
    h[3] = h[4] = h[5] = 0;
    rootarea[RW_POOLANCHOR] = A(h);
}

// ---- ordering -------------------------------------------------------------------

int pool_compare(W* a, W* b) {
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    W na = pwords(a), nb = pwords(b);
    if (na != nb) return na < nb ? -1 : 1;
    for (W i = 2; i < na; i++) {
        UW x = UW(a[i]), y = UW(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void pool_cleartail(W* a) {
    if (pkind(a) != PK_SIMPLE) return;
    const TypeInfo& ti = typeinfo[ptype(a)];
    UW n = pocketcount(a);
    uint8_t* p = static_cast<uint8_t*>(pdata(a));
    uint8_t* end = reinterpret_cast<uint8_t*>(a + pwords(a));
    if (ptype(a) == ET_BOOL) {
        p += n / 8;
        if (n % 8 && p < end) {
            uint8_t used = uint8_t(0xFF00 >> (n % 8));
            if (*p & ~used) *p &= used;   // a mapped view may be read-only: write only what changes
            p++;
        }
    } else {
        p += n * ti.bytes;
    }
    for (; p < end; p++)
        if (*p) *p = 0;
}

// Narrow and clear the tail, so that equal values have equal words.
static void prepare(W* a) {
    if (pkind(a) != PK_SIMPLE) return;
    squeeze_array(a);
    pool_cleartail(a);
}

int poolsettled(W* a) {
    if (!isarray(a)) return 1;   // namespaces and the like are kept by identity
    uint32_t kw = kindword(a);
    if (kw & ~(0xFFFu | KW_KEEPTYPE | KW_NARROWEST | KW_MAPPED)) return 0;
    if (pkind(a) != PK_SIMPLE || (kw & KW_KEEPTYPE)) return 1;
    return (kw & KW_NARROWEST) && !squeezable(a);
}

// ---- insertion ------------------------------------------------------------------

// Rebalance the subtree in *link whose left side is two levels higher; returns
// true when the subtree's height dropped (always after an insertion; after a
// deletion unless the left child was balanced).
static bool fixleft(W* link) {
    W* t = P(*link);
    W* l = nleft(t);
    if (balance(l) <= 0) {
        bool shrank = balance(l) != 0;
        nleft(t) = nright(l);
        nright(l) = t;
        setbalance(t, shrank ? 0 : -1);
        setbalance(l, shrank ? 0 : 1);
        *link = A(l);
        return shrank;
    }
    W* lr = nright(l);
    nright(l) = nleft(lr);
    nleft(t) = nright(lr);
    nleft(lr) = l;
    nright(lr) = t;
    setbalance(t, balance(lr) == -1 ? 1 : 0);
    setbalance(l, balance(lr) == 1 ? -1 : 0);
    setbalance(lr, 0);
    *link = A(lr);
    return true;
}

static bool fixright(W* link) {
    W* t = P(*link);
    W* r = nright(t);
    if (balance(r) >= 0) {
        bool shrank = balance(r) != 0;
        nright(t) = nleft(r);
        nleft(r) = t;
        setbalance(t, shrank ? 0 : 1);
        setbalance(r, shrank ? 0 : -1);
        *link = A(r);
        return shrank;
    }
    W* rl = nleft(r);
    nleft(r) = nright(rl);
    nright(t) = nleft(rl);
    nright(rl) = r;
    nleft(rl) = t;
    setbalance(t, balance(rl) == 1 ? -1 : 0);
    setbalance(r, balance(rl) == -1 ? 1 : 0);
    setbalance(rl, 0);
    *link = A(rl);
    return true;
}

// Insert a into the subtree held in *link; the node holding an equal array.
// The room for a new node was reserved, so nothing moves meanwhile.
static W* insert(W* link, W* a, bool* grew) {
    if (!isref(*link)) {
        W* n = getspace(POOLNODEWORDS);
        pcount(n) = 1;   // the parent's link
        kindword(n) = POOLNODEKIND;
        n[3] = n[4] = 0;
        n[5] = A(a);
        pcount(a)++;
        *link = A(n);
        *grew = true;
        return n;
    }
    W* t = P(*link);
    int c = pool_compare(a, narray(t));
    if (c == 0) {
        *grew = false;
        return t;
    }
    W* found = insert(c < 0 ? &t[3] : &t[4], a, grew);
    if (*grew) {
        int b = balance(t) + (c < 0 ? -1 : 1);
        if (b == 0) {
            setbalance(t, 0);
            *grew = false;
        } else if (b == -2) {
            fixleft(link);
            *grew = false;
        } else if (b == 2) {
            fixright(link);
            *grew = false;
        } else {
            setbalance(t, b);
        }
    }
    return found;
}

W* poolintern(int mode, W* a) {
    prepare(a);
    if (mode == POOL_LOOKUP) {
        W* t = anchor() ? nleft(anchor()) : nullptr;
        while (t) {
            int c = pool_compare(a, narray(t));
            if (c == 0) return t;
            t = c < 0 ? nleft(t) : nright(t);
        }
        return nullptr;
    }
    // Hold a while the anchor and the node's room are made: either may collect.
    // The reference is given back by hand, not released: a may be a temporary.
    ProtectedLocal keep;
    pcount(a)++;
    protpush(&keep, A(a));
    if (!anchor()) poolinit();
    wsreserve(POOLNODEWORDS);
    a = P(keep.pocket);
    pcount(a)--;
    keep.pocket = 0;
    protdrop(&keep);
    bool grew;
    W* n = insert(&anchor()[3], a, &grew);
    wsreserveend();   // an equal constant already there took nothing
    return n;
}

int poolholds(W* a) {
    for (W* t = anchor() ? nleft(anchor()) : nullptr; t;) {
        if (narray(t) == a) return 1;
        const int c = pool_compare(a, narray(t));
        if (c == 0) return 0;
        t = c < 0 ? nleft(t) : nright(t);
    }
    return 0;
}

// ---- removal --------------------------------------------------------------------

// A node out of the tree with nobody left holding it.
static void dropnode(W* n) {
    if (isref(n[5])) _relpref(&n[5]);
    freespace(n);
}

// After the left (side < 0) or right subtree of the node in *link shrank:
// rebalance; true when this subtree shrank too.
static bool shrunk(W* link, int side) {
    W* t = P(*link);
    int b = balance(t) - side;
    if (b == 2) return fixright(link);
    if (b == -2) return fixleft(link);
    setbalance(t, b);
    return b == 0;
}

// Unhook the greatest node of the subtree in *link into *max; true when the
// subtree shrank.
static bool removemax(W* link, W** max) {
    W* t = P(*link);
    if (nright(t)) {
        if (!removemax(&t[4], max)) return false;
        return shrunk(link, 1);
    }
    *max = t;
    *link = t[3];
    return true;
}

// Remove node x from the subtree in *link; true when the subtree shrank.
static bool removenode(W* link, W* x) {
    W* t = isref(*link) ? P(*link) : nullptr;
    if (!t) syserrcode(166);
    int c = pool_compare(narray(x), narray(t));
    if (c == 0 && t != x) syserrcode(166);   // an equal array under another node
    if (c != 0) {
        if (!removenode(c < 0 ? &t[3] : &t[4], x)) return false;
        return shrunk(link, c);
    }
    // The nodes are relinked, never their arrays: users hold the nodes.
    if (!nleft(x) || !nright(x)) {
        *link = nleft(x) ? x[3] : x[4];
    } else {
        W* m;
        bool sh = removemax(&x[3], &m);
        m[3] = x[3];
        m[4] = x[4];
        setbalance(m, balance(x));
        *link = A(m);
        x[3] = x[4] = 0;
        return sh && shrunk(link, -1);
    }
    x[3] = x[4] = 0;
    return true;
}

// The anchor's release: every node loses its link; the unheld ones are freed,
// the others live on in list form.
static void freetree(W* t) {
    if (!t) return;
    W* l = nleft(t);
    W* r = nright(t);
    t[3] = t[4] = 0;
    setstate(t, POOL_LISTED);
    if (--pcount(t) == 0) dropnode(t);
    freetree(l);
    freetree(r);
}

int pool_release(W* n) {
    if (poolstate(n) == POOL_LISTED && !isref(n[5])) {
        freetree(nleft(n));
        freespace(n);
        return 1;
    }
    if (poolstate(n) == POOL_LISTED) {
        if (pcount(n) != 0) return 1;
        if (n[3] || n[4]) syserrcode(168);
        dropnode(n);
        return 1;
    }
    if (pcount(n) >= 2) return 1;
    W* h = anchor();
    if (!h) syserrcode(166);
    removenode(&h[3], n);
    if (n[3] || n[4]) syserrcode(167);
    if (pcount(n)) pcount(n)--;   // the parent's link is gone
    if (pcount(n) == 0)
        dropnode(n);
    else
        setstate(n, POOL_LISTED);
    return 1;
}

// ---- checks and sizes -------------------------------------------------------------

static void checkorder(W* t, W** prev) {
    if (!t) return;
    checkorder(nleft(t), prev);
    if (*prev && pool_compare(narray(*prev), narray(t)) >= 0) syserrcode(169);
    *prev = t;
    checkorder(nright(t), prev);
}

void pool_check() {
    W* prev = nullptr;
    if (anchor()) checkorder(nleft(anchor()), &prev);
}

static UW countnodes(W* t) { return t ? 1 + countnodes(nleft(t)) + countnodes(nright(t)) : 0; }

UW pool_bytes() {
    if (!anchor()) return 0;
    return (1 + countnodes(nleft(anchor()))) * POOLNODEWORDS * sizeof(W);
}

// ---- rebuild ----------------------------------------------------------------------

static void collect(W* t, W** v, UW* k) {
    if (!t) return;
    collect(nleft(t), v, k);
    v[(*k)++] = t;
    collect(nright(t), v, k);
}

static int bynode(const void* x, const void* y) {
    return pool_compare(narray(*static_cast<W* const*>(x)), narray(*static_cast<W* const*>(y)));
}

// A perfectly balanced tree of v[lo..hi); its height in *h.
static W* build(W** v, UW lo, UW hi, int* h) {
    if (lo >= hi) {
        *h = 0;
        return nullptr;
    }
    UW mid = lo + (hi - lo - 1) / 2;
    W* t = v[mid];
    int hl, hr;
    nleft(t) = build(v, lo, mid, &hl);
    nright(t) = build(v, mid + 1, hi, &hr);
    setbalance(t, hr - hl);
    *h = 1 + (hl > hr ? hl : hr);
    return t;
}

// Re-intern the constant pool's entries, last first, and refresh the root
// words that hold the first four constants.
static void reintern() {
    static const int constroots[4] = {RW_ZERO, RW_ONE, RW_ZILDE, RW_EMPTYSTR};
    if (!isref(rootarea[RW_POOL])) return;
    int m = int((kindword(P(rootarea[RW_POOL])) >> 4) & 0xFFF);
    for (int i = m - 1; i >= 0; i--) {
        W* e = P(P(rootarea[RW_POOL])[3 + i]);
        if (!e) continue;
        W* a = narray(e);
        // A stale keep-type or held bit from another image would give the
        // constant a different order from its equals; interning narrows it again.
        if (isarray(a)) kindword(a) &= 0xFFFu | KW_MAPPED;
        W* n = poolintern(POOL_INSERT, a);
        W* vec = P(rootarea[RW_POOL]);
        if (P(vec[3 + i]) != n) {
            pcount(n)++;
            W old = vec[3 + i];
            vec[3 + i] = A(n);
            _relpref(&old);
        }
    }
    for (int i = 0; i < 4 && i < m; i++) {
        W* e = P(P(rootarea[RW_POOL])[3 + i]);
        if (!e || rootarea[constroots[i]] == e[5]) continue;
        pcount(narray(e))++;
        W old = rootarea[constroots[i]];
        rootarea[constroots[i]] = e[5];
        if (isref(old)) _relpref(&old);
    }
}

void poolrebuild() {
    if (!anchor()) return;
    // The nodes' addresses go into a block of the process heap made before
    // anything changes: nothing allocates in the workspace from here on, so
    // they stay valid, and no heap check runs while the tree is out of order.
    UW n = countnodes(nleft(anchor()));
    auto** v = static_cast<W**>(std::malloc((n + 1) * sizeof(W*)));
    if (!v) APLERR(ERR_LIMIT);
    UW k = 0;
    collect(nleft(anchor()), v, &k);
    for (UW i = 0; i < n; i++) {
        W* t = v[i];
        t[3] = t[4] = 0;
        setstate(t, POOL_LISTED);
        W* a = narray(t);
        // flags cleared as reintern clears them, so that the tree is built
        // in the order that reintern's lookups see
        if (isarray(a)) kindword(a) &= 0xFFFu | KW_MAPPED;
        prepare(a);
    }
    std::qsort(v, n, sizeof(W*), bynode);
    // Of equal neighbours the first stays; the others leave the tree, and those
    // that nobody else holds are chained through word 3 to be freed once the
    // tree is whole again (freeing may release further nodes).
    UW kept = 0;
    W* unheld = nullptr;
    for (UW i = 0; i < n; i++) {
        W* t = v[i];
        if (kept && pool_compare(narray(v[kept - 1]), narray(t)) == 0) {
            if (--pcount(t) == 0) {
                nleft(t) = unheld;
                unheld = t;
            }
            continue;
        }
        v[kept++] = t;
    }
    int height;
    nleft(anchor()) = build(v, 0, kept, &height);
    std::free(v);
    pool_check();
    while (unheld) {
        W* t = unheld;
        unheld = nleft(t);
        t[3] = 0;
        dropnode(t);
    }
    reintern();
}
