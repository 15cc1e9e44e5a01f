// The offset tree: a height-balanced search tree of block offsets, each with
// a value, whose nodes come from a pool the caller gives (collecting never
// allocates).  Compaction keeps the used blocks it is to move in one, with
// the offset of the block that refers to each.
#pragma once

#include <cstdint>

struct OtNode {
    uint64_t key, value;
    OtNode* child[2];   // smaller keys left
    int32_t balance;    // height of the right subtree less that of the left
};

// The pool: nodes not yet taken, and the one a deletion gave back.
struct OtPool {
    OtNode *next, *end, *recycled;
};

void otree_start(OtPool* pool, OtNode* nodes, uint64_t count);
// The node of key, or null.
OtNode* otree_find(OtNode* root, uint64_t key);
// The last node reached from n by its right (dir 1) or left children; null
// for an empty tree.
OtNode* otree_extreme(int dir, OtNode* n);
// Insert key with value when the pool has a node for it (an existing key
// keeps its value); *out the key's node, null when none could be had.
// Returns the new root; *grew when the tree grew taller.
OtNode* otree_insert(OtPool* pool, OtNode* root, uint64_t key, uint64_t value, OtNode** out, bool* grew);
// Delete key; *found whether it was there.  Returns the new root; *shrank
// when the tree became shorter.
OtNode* otree_delete(OtPool* pool, OtNode* root, uint64_t key, bool* found, bool* shrank);
// Keep key with value among the smallest keys the pool can hold: when the
// pool is full, a key below the largest kept takes its place.
OtNode* otree_keep(OtPool* pool, OtNode* root, uint64_t key, uint64_t value);
// Call f(key, value, acc) on every node in ascending order of keys, each
// result the next acc; the last one.
uint64_t otree_fold(const OtNode* root, uint64_t (*f)(uint64_t, uint64_t, uint64_t), uint64_t acc);
