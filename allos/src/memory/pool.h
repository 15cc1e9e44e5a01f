// The shared-constant pool: equal constant arrays share one pocket, reached
// through one pool node of an AVL tree kept in the workspace itself (anchor in
// root word 54), so that the pool is saved and loaded with the workspace.
//
// A pool node is a 6-word kind-1 pocket: word 3 the left child, word 4 the
// right child, word 5 the interned array.  Every child link is a counted
// reference, so a node's count is 1 for its parent link plus one per user.
// Kind-word bits 25-26 hold the node's state: its AVL balance (0, 1 right side
// higher, 3 left side higher) or 2 when the node is in list form, outside the
// tree.  When the last user lets go (count below 2) the node leaves the tree.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr W POOLNODEWORDS = 6;
constexpr uint32_t POOLNODEKIND = PK_SYMBOL | 0xC000;   // kind 1, bits 14 and 15
constexpr uint32_t POOLANCHORKIND = PK_SYMBOL | (2u << 25);
constexpr int POOL_LISTED = 2;   // node state: not in the tree

inline int poolstate(W* n) { return (kindword(n) >> 25) & 3; }

enum PoolMode : int { POOL_LOOKUP = 0, POOL_INSERT = 1 };

// Make the empty tree's anchor in root word 54 and install the release hook
// of pool nodes.
void poolinit();

// Prepare array a (narrow it, clear its unused tail) and find the node whose
// array equals it; in insert mode a missing one is added.  Lookup mode gives
// null for a missing array.  The caller takes its own reference to the node.
W* poolintern(int mode, W* a);

// 1 when array a is the very array a node of the pool holds (a has been
// prepared when it was interned, so it is not touched here).
int poolholds(W* a);

// The pool's ordering: null first, then by number of words, then word by word
// from the kind word on as unsigned numbers.  -1, 0 or 1.
int pool_compare(W* a, W* b);

// Zero every unused bit after the data of simple array a, so that equal arrays
// have equal words.
void pool_cleartail(W* a);

// Release hook of 6-word kind-1 pockets whose count fell below 2: a node in the
// tree leaves it and is freed; a listed node is freed when nobody holds it; the
// anchor frees the whole pool.  Always keeps the pocket from the generic release.
int pool_release(W* node);

// 1 unless a is an array in a form interning cannot leave it in: a flag but the
// keep-type, narrowest and mapped ones, or a simple array that a narrowing
// would change.  Any other constant could change in place (and so its place
// in the tree), or compare unequal to its equals.
int poolsettled(W* a);

// After a load: sort the nodes anew, set duplicates aside in list form, rebuild
// a balanced tree and re-intern the constant pool's entries.
void poolrebuild();

// Fatal error 169 unless an in-order walk gives strictly increasing arrays.
void pool_check();

// Bytes taken by the pool's nodes, anchor included.
UW pool_bytes();
