// Removing an entry from a linearly probed table of positions: every entry
// left stays reachable from its home slot, the removed one is gone, and no
// slot is left holding anything but a position or the empty marker.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "search/hashtab.h"

namespace {

constexpr int32_t E = emptypos<int32_t>();

// A table of `size` slots with position p entered at the first free slot
// from homes[p], in order.
std::vector<int32_t> build(const std::vector<UW>& homes, UW size) {
    std::vector<int32_t> t(size, E);
    for (UW p = 0; p < homes.size(); p++) {
        UW i = homes[p] % size;
        while (t[i] != E) i = (i + 1) % size;
        t[i] = int32_t(p);
    }
    return t;
}

// Whether the probe from p's home meets p before an empty slot.
bool reachable(const std::vector<int32_t>& t, const std::vector<UW>& homes, int32_t p) {
    UW size = t.size();
    for (UW i = homes[UW(p)] % size, n = 0; n < size; i = (i + 1) % size, n++) {
        if (t[i] == p) return true;
        if (t[i] == E) return false;
    }
    return false;
}

// Removes position `gone` and checks what is left against the entries.
void removeandcheck(const std::vector<UW>& homes, UW size, int32_t gone) {
    std::vector<int32_t> t = build(homes, size);
    UW at = 0;
    while (t[at] != gone) at++;
    hashunlink(t.data(), size - 1, at, [&](int32_t q) { return homes[UW(q)]; });
    UW entries = 0;
    for (int32_t v : t) {
        ASSERT_TRUE(v == E || (v >= 0 && UW(v) < homes.size())) << "slot holds " << v;
        entries += v != E;
        EXPECT_NE(v, gone);
    }
    EXPECT_EQ(entries, homes.size() - 1);
    for (int32_t p = 0; p < int32_t(homes.size()); p++)
        if (p != gone) EXPECT_TRUE(reachable(t, homes, p)) << "position " << p << " lost after removing " << gone;
}

struct Case {
    const char* name;
    std::vector<UW> homes;   // home slot of positions 0, 1, …
    int32_t gone;
};

class HashUnlink : public ::testing::TestWithParam<Case> {};

TEST_P(HashUnlink, LeavesEveryOtherEntryReachable) {
    const Case& c = GetParam();
    removeandcheck(c.homes, 8, c.gone);
}

// Runs of one home and of several, an entry displaced past the gap, a run
// wrapping round the end of the table, entries that must stay where they are.
INSTANTIATE_TEST_SUITE_P(
    Runs, HashUnlink,
    ::testing::Values(Case{"alone", {3}, 0}, Case{"headofonehome", {2, 2, 2}, 0}, Case{"middleofonehome", {2, 2, 2}, 1},
                      Case{"tailofonehome", {2, 2, 2}, 2}, Case{"displacedbyanother", {2, 3, 2}, 0},
                      Case{"ownhomeafterthegap", {2, 3, 3}, 0}, Case{"wrapsround", {6, 6, 7, 6}, 0},
                      Case{"wrapsroundfromthestart", {7, 0, 7, 0}, 2}, Case{"homeinsidethegap", {5, 5, 6, 1, 6}, 1},
                      Case{"staysbeforethegap", {4, 5, 4, 6}, 1}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(HashUnlinkRandom, EveryEntryOfCrowdedTablesInTurn) {
    std::mt19937 gen(20261214);
    for (int round = 0; round < 300; round++) {
        UW size = UW(1) << (2 + round % 3);
        UW n = 1 + gen() % (size - 1);
        std::vector<UW> homes(n);
        for (UW& h : homes) h = gen() % size;
        for (int32_t g = 0; g < int32_t(n); g++) removeandcheck(homes, size, g);
    }
}

}  // namespace
