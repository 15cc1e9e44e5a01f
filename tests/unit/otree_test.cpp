// The offset tree of compaction: balance, the smallest keys kept when the
// pool is full, deletion, and the order of the fold.
#include "files/otree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The height of the subtree at n, every balance checked against its
// children's heights and every key against the bounds.
int checked(const OtNode* n, uint64_t lo, uint64_t hi) {
    if (!n) return 0;
    EXPECT_GE(n->key, lo);
    EXPECT_LE(n->key, hi);
    int l = checked(n->child[0], lo, n->key - 1), r = checked(n->child[1], n->key + 1, hi);
    EXPECT_EQ(n->balance, r - l) << "at " << n->key;
    EXPECT_LE(std::abs(r - l), 1) << "at " << n->key;
    return 1 + std::max(l, r);
}

uint64_t gather(uint64_t key, uint64_t value, uint64_t acc) {
    reinterpret_cast<std::vector<uint64_t>*>(acc)->push_back(key * 1000 + value);
    return acc;
}

std::vector<uint64_t> inorder(const OtNode* root) {
    std::vector<uint64_t> v;
    otree_fold(root, gather, reinterpret_cast<uint64_t>(&v));
    return v;
}

TEST(OffsetTree, AscendingInsertionsStayBalanced) {
    std::vector<OtNode> nodes(1000);
    OtPool pool;
    otree_start(&pool, nodes.data(), nodes.size());
    OtNode* root = nullptr;
    for (uint64_t k = 1; k <= 1000; k++) {
        OtNode* n;
        bool grew;
        root = otree_insert(&pool, root, k * 8, k % 2, &n, &grew);
        ASSERT_NE(n, nullptr);
    }
    EXPECT_LE(checked(root, 0, ~uint64_t(0)), 14);   // 1.44 log2 1000
    EXPECT_EQ(otree_extreme(1, root)->key, 8000u);
    EXPECT_EQ(otree_extreme(0, root)->key, 8u);
    EXPECT_EQ(otree_find(root, 4000)->value, 0u);
    EXPECT_EQ(otree_find(root, 4004), nullptr);
    // a key given again keeps its node and value
    OtNode* again;
    bool grew;
    root = otree_insert(&pool, root, 4000, 7, &again, &grew);
    EXPECT_FALSE(grew);
    EXPECT_EQ(again->value, 0u);
}

TEST(OffsetTree, FullPoolKeepsTheSmallestKeys) {
    std::vector<OtNode> nodes(16);
    OtPool pool;
    otree_start(&pool, nodes.data(), nodes.size());
    OtNode* root = nullptr;
    std::vector<uint64_t> keys(200);
    for (size_t i = 0; i < keys.size(); i++) keys[i] = 4 * (i + 1);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    for (uint64_t k : keys) {
        root = otree_keep(&pool, root, k, 1);
        checked(root, 0, ~uint64_t(0));
    }
    std::vector<uint64_t> want;
    for (uint64_t k = 4; k <= 64; k += 4) want.push_back(k * 1000 + 1);
    EXPECT_EQ(inorder(root), want);
}

TEST(OffsetTree, DeletionsKeepOrderAndBalance) {
    std::vector<OtNode> nodes(300);
    OtPool pool;
    otree_start(&pool, nodes.data(), nodes.size());
    OtNode* root = nullptr;
    std::mt19937 g(11);
    std::vector<uint64_t> keys;
    for (uint64_t k = 1; k <= 300; k++) keys.push_back(k);
    std::shuffle(keys.begin(), keys.end(), g);
    for (uint64_t k : keys) {
        OtNode* n;
        bool grew;
        root = otree_insert(&pool, root, k, 0, &n, &grew);
    }
    std::shuffle(keys.begin(), keys.end(), g);
    std::vector<uint64_t> left;
    for (uint64_t k = 1; k <= 300; k++) left.push_back(k * 1000);
    for (size_t i = 0; i < 200; i++) {
        bool found, shrank;
        root = otree_delete(&pool, root, keys[i], &found, &shrank);
        EXPECT_TRUE(found);
        left.erase(std::find(left.begin(), left.end(), keys[i] * 1000));
        checked(root, 0, ~uint64_t(0));
        ASSERT_EQ(inorder(root), left);
    }
    bool found, shrank;
    root = otree_delete(&pool, root, keys[0], &found, &shrank);
    EXPECT_FALSE(found);
    // the node a deletion gave back serves the next insertion once the pool is spent
    OtNode* n;
    bool grew;
    root = otree_insert(&pool, root, 100000, 0, &n, &grew);
    EXPECT_NE(n, nullptr);
}

}  // namespace
