// The offset tree of compaction.
#include "files/otree.h"

void otree_start(OtPool* pool, OtNode* nodes, uint64_t count) { *pool = {nodes, nodes + count, nullptr}; }

OtNode* otree_find(OtNode* root, uint64_t key) {
    while (root && root->key != key) root = root->child[key > root->key];
    return root;
}

OtNode* otree_extreme(int dir, OtNode* n) {
    int d = dir == 1 ? 1 : 0;
    while (n && n->child[d]) n = n->child[d];
    return n;
}

namespace {

OtNode* take(OtPool* pool) {
    if (pool->next < pool->end) return pool->next++;
    OtNode* n = pool->recycled;
    pool->recycled = nullptr;
    return n;
}

// Single rotation: n's child on side d rises.
OtNode* rotate1(OtNode* n, int d) {
    OtNode* c = n->child[d];
    n->child[d] = c->child[1 - d];
    c->child[1 - d] = n;
    return c;
}

// The subtree at n after its balance moved by dir (+1 right, -1 left),
// rotated back when it reached ±2; *changed: its height changed by the
// same move (grew on insertion, or for a deletion that shortened a side,
// whether the subtree shrank).
OtNode* rebalance(OtNode* n, int dir, bool insertion, bool* changed) {
    int before = n->balance;
    n->balance += dir;
    if (n->balance == 0) {
        *changed = !insertion;
        return n;
    }
    if (n->balance == 1 || n->balance == -1) {
        *changed = insertion && before == 0;
        return n;
    }
    int d = n->balance > 0 ? 1 : 0, s = n->balance > 0 ? 1 : -1;
    OtNode* c = n->child[d];
    if (c->balance == -s) {
        // double rotation: c's inner child g rises over both
        OtNode* g = c->child[1 - d];
        n->child[d] = rotate1(c, 1 - d);
        OtNode* top = rotate1(n, d);
        n->balance = g->balance == s ? -s : 0;
        c->balance = g->balance == -s ? s : 0;
        g->balance = 0;
        *changed = !insertion;
        return top;
    }
    bool even = c->balance == 0;
    OtNode* top = rotate1(n, d);
    n->balance = even ? s : 0;
    c->balance = even ? -s : 0;
    // an insertion never leaves c even here; a deletion shortens unless it was
    *changed = !insertion && !even;
    return top;
}

OtNode* detachmax(OtNode* n, OtNode** out, bool* shrank) {
    if (!n->child[1]) {
        *out = n;
        *shrank = true;
        return n->child[0];
    }
    n->child[1] = detachmax(n->child[1], out, shrank);
    return *shrank ? rebalance(n, -1, false, shrank) : n;
}

}  // namespace

OtNode* otree_insert(OtPool* pool, OtNode* root, uint64_t key, uint64_t value, OtNode** out, bool* grew) {
    if (!root) {
        OtNode* n = take(pool);
        *out = n;
        *grew = n != nullptr;
        if (n) *n = {key, value, {nullptr, nullptr}, 0};
        return n;
    }
    if (root->key == key) {
        *out = root;
        *grew = false;
        return root;
    }
    int d = key > root->key;
    root->child[d] = otree_insert(pool, root->child[d], key, value, out, grew);
    return *grew ? rebalance(root, d ? 1 : -1, true, grew) : root;
}

OtNode* otree_delete(OtPool* pool, OtNode* root, uint64_t key, bool* found, bool* shrank) {
    if (!root) {
        *found = *shrank = false;
        return nullptr;
    }
    if (root->key != key) {
        int d = key > root->key;
        root->child[d] = otree_delete(pool, root->child[d], key, found, shrank);
        return *shrank ? rebalance(root, d ? -1 : 1, false, shrank) : root;
    }
    *found = true;
    pool->recycled = root;
    if (!root->child[0] || !root->child[1]) {
        *shrank = true;
        return root->child[0] ? root->child[0] : root->child[1];
    }
    // the largest node of the left subtree takes root's place
    OtNode* m;
    OtNode* left = detachmax(root->child[0], &m, shrank);
    m->child[0] = left;
    m->child[1] = root->child[1];
    m->balance = root->balance;
    return *shrank ? rebalance(m, 1, false, shrank) : m;
}

OtNode* otree_keep(OtPool* pool, OtNode* root, uint64_t key, uint64_t value) {
    OtNode* n;
    bool grew, found, shrank;
    if (otree_find(root, key)) return root;
    root = otree_insert(pool, root, key, value, &n, &grew);
    if (n) return root;
    OtNode* largest = otree_extreme(1, root);
    if (!largest || largest->key < key) return root;
    root = otree_delete(pool, root, largest->key, &found, &shrank);
    return otree_insert(pool, root, key, value, &n, &grew);
}

uint64_t otree_fold(const OtNode* root, uint64_t (*f)(uint64_t, uint64_t, uint64_t), uint64_t acc) {
    if (!root) return acc;
    acc = otree_fold(root->child[0], f, acc);
    acc = f(root->key, root->value, acc);
    return otree_fold(root->child[1], f, acc);
}
