// The conversion memo.  Lookups and insertions allocate nothing, so entries
// are addressed directly while the trees change; addresses keep their order
// when the heap is compacted, so the trees by address stay ordered.
#include "memory/memo.h"

#include <cstring>
#include <initializer_list>

#include "memory/collect.h"
#include "memory/memory.h"

namespace {

// The words of one of the three trees in an entry: children, balance, key.
struct Tree {
    int left, right, bal, key;
};
constexpr Tree BYSRC{4, 5, 7, ME_SOURCE}, BYCONV{8, 9, 11, ME_CONVERTED}, BYORD{12, 13, 15, ME_ORDINAL};

UW key(W* e, const Tree& t) { return UW(e[t.key]); }
// Balances are kept in the low two bits: -1, 0 or +1.
int balance(W* e, const Tree& t) { return (e[t.bal] & 3) == 3 ? -1 : int(e[t.bal] & 3); }
void setbalance(W* e, const Tree& t, int b) { e[t.bal] = (e[t.bal] & ~W(3)) | (b & 3); }

W* newrecord() {
    W* p = getspace(MEMOWORDS);
    std::memset(p + 1, 0, (MEMOWORDS - 1) * sizeof(W));
    pcount(p) = 1;
    kindword(p) = MEMOTAG;
    return p;
}

W* memo() {
    W m = stateentry(SE_MEMO);
    return isref(m) ? P(m) : nullptr;
}

W* find(W root, UW k, const Tree& t) {
    while (isref(root)) {
        W* e = P(root);
        if (key(e, t) == k) return e;
        root = e[k < key(e, t) ? t.left : t.right];
    }
    return nullptr;
}

// Rotate the subtree in *root so that its child on side dir comes up.
void rotate(W* root, const Tree& t, bool dir) {
    W* n = P(*root);
    int near = dir ? t.right : t.left, far = dir ? t.left : t.right;
    W c = n[near];
    n[near] = P(c)[far];
    P(c)[far] = *root;
    *root = c;
}

// The node in *root leans two levels to side s (1 right, -1 left): rotate it
// back; true when the subtree ends one level lower than before the rotation
// (always, except after a single rotation over a balanced child, which only a
// deletion makes).
bool rebalance(W* root, const Tree& t, int s) {
    W* n = P(*root);
    bool right = s > 0;
    W* c = P(n[right ? t.right : t.left]);
    int cb = balance(c, t);
    if (cb != -s) {
        // Single rotation: the child leans the same way, or not at all.
        rotate(root, t, right);
        setbalance(n, t, cb == 0 ? s : 0);
        setbalance(c, t, cb == 0 ? -s : 0);
        return cb != 0;
    }
    // Double rotation through the grandchild.
    W* g = P(c[right ? t.left : t.right]);
    int gb = balance(g, t);
    rotate(&n[right ? t.right : t.left], t, !right);
    rotate(root, t, right);
    setbalance(n, t, gb == s ? -s : 0);
    setbalance(c, t, gb == -s ? s : 0);
    setbalance(g, t, 0);
    return true;
}

// Insert e below the root word; true when the subtree grew higher.  Links
// move between words without changing counts; only the new leaf gains one.
bool insert(W* root, W* e, const Tree& t) {
    if (!isref(*root)) {
        *root = A(e);
        pcount(e)++;
        setbalance(e, t, 0);
        return true;
    }
    W* n = P(*root);
    bool right = key(e, t) > key(n, t);
    if (!insert(&n[right ? t.right : t.left], e, t)) return false;
    int s = right ? 1 : -1;
    int b = balance(n, t) + s;
    if (b != 2 * s) {
        setbalance(n, t, b);
        return b != 0;
    }
    rebalance(root, t, s);
    return false;
}

// The subtree in *root got lower on one side: update the node's balance and
// rebalance; true when the whole subtree got lower.
bool shrunk(W* root, const Tree& t, bool leftside) {
    W* n = P(*root);
    int s = leftside ? 1 : -1;   // the side that is now the heavier one
    int b = balance(n, t) + s;
    if (b != 2 * s) {
        setbalance(n, t, b);
        return b == 0;
    }
    return rebalance(root, t, s);
}

// Unlink the rightmost entry of the subtree in *root into *out, which takes
// over the reference the tree held on it; true when the subtree got lower.
bool detachmax(W* root, W** out, const Tree& t) {
    W* n = P(*root);
    if (isref(n[t.right])) return detachmax(&n[t.right], out, t) && shrunk(root, t, false);
    *out = n;
    *root = n[t.left];
    n[t.left] = 0;
    return true;
}

// Unlink e from the subtree in *root (e's own words are cleared and the
// reference the tree held on it is dropped); true when the subtree got lower.
bool remove(W* root, W* e, const Tree& t) {
    W* n = P(*root);
    if (n != e) {
        bool right = key(e, t) > key(n, t);
        return remove(&n[right ? t.right : t.left], e, t) && shrunk(root, t, !right);
    }
    bool lower = true;
    if (!isref(e[t.left]) || !isref(e[t.right])) {
        *root = isref(e[t.left]) ? e[t.left] : e[t.right];
    } else {
        // The in-order predecessor takes e's place.
        W* p;
        lower = detachmax(&e[t.left], &p, t);
        p[t.left] = e[t.left];
        p[t.right] = e[t.right];
        setbalance(p, t, balance(e, t));
        *root = A(p);
        lower = lower && shrunk(root, t, true);
    }
    e[t.left] = e[t.right] = 0;
    setbalance(e, t, 0);
    pcount(e)--;
    return lower;
}

// v with one more reference when it is a pocket.
W counted(W v) {
    if (isref(v)) pcount(P(v))++;
    return v;
}

void drop(W* w) {
    if (isref(*w)) _relpref(w);
    *w = 0;
}
}  // namespace

W* memocreate() {
    if (W* m = memo()) return m;
    W* m = newrecord();
    stateentry(SE_MEMO) = A(m);
    return m;
}

W memoconvert(void (*fn)(W* slot), W* slot) {
    ProtectedLocal held;
    protpush(&held);
    W* m = memocreate();
    if (W* e = find(m[MEMO_BYSRC], UW(*slot), BYSRC)) {
        held.pocket = counted(A(e));
        slotrelease(slot);   // clears a register's data and cursor words too
        *slot = counted(e[ME_CONVERTED]);
        W d = m[MEMO_NEXT] - e[ME_ORDINAL] - 1;
        protdrop(&held);
        return d;
    }
    held.pocket = A(newrecord());
    P(held.pocket)[ME_SOURCE] = counted(*slot);
    fn(slot);
    W* e = P(held.pocket);
    m = memo();
    e[ME_CONVERTED] = counted(*slot);
    e[ME_ORDINAL] = m[MEMO_NEXT]++;
    e[ME_OLDER] = m[MEMO_NEWEST];
    m[MEMO_NEWEST] = counted(A(e));
    insert(&m[MEMO_BYSRC], e, BYSRC);
    insert(&m[MEMO_BYCONV], e, BYCONV);
    insert(&m[MEMO_BYORD], e, BYORD);
    protdrop(&held);
    return -1;
}

W* memoreplace(W* m, W key, W value) {
    W* e = find(m[MEMO_BYCONV], UW(key), BYCONV);
    if (!e) return nullptr;
    remove(&m[MEMO_BYCONV], e, BYCONV);
    e[ME_CONVERTED] = counted(value);
    insert(&m[MEMO_BYCONV], e, BYCONV);
    _relpref(&key);   // the entry's reference; the entry stays addressed by e
    return e;
}

W* memofindorig(W p) { return find(memocreate()[MEMO_BYSRC], UW(p), BYSRC); }
bool memoisconv(W p) { return find(memocreate()[MEMO_BYCONV], UW(p), BYCONV) != nullptr; }
W* memofindord(W k) { return find(memocreate()[MEMO_BYORD], UW(k), BYORD); }
W* memofindback(W d) { return memofindord(memocreate()[MEMO_NEXT] - d - 1); }

void memoforeach(void (*fn)(W* entry, void* data), void* data) {
    W* m = memo();
    if (!m) return;
    ProtectedLocal held;
    protpush(&held, counted(m[MEMO_NEWEST]));
    while (isref(held.pocket)) {
        fn(P(held.pocket), data);
        W older = counted(P(held.pocket)[ME_OLDER]);
        _relpref(&held.pocket);
        held.pocket = older;
    }
    protdrop(&held);
}

void memoentryfree(W* e, void*) {
    drop(&e[ME_SOURCE]);
    drop(&e[ME_CONVERTED]);
    for (int w : {4, 5, 8, 9, 12, 13}) {
        if (isref(e[w])) pcount(P(e[w]))--;
        e[w] = 0;
    }
}

void memoclear() {
    memoforeach(memoentryfree, nullptr);
    drop(&stateentry(SE_MEMO));
}
