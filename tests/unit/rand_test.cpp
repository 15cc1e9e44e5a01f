// The 64-bit Mersenne Twister, the generators' draws and the stored forms of
// the random link.
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/rand.h"
#include "sysfns/quadvar.h"
#include "sysvarfixture.h"

namespace {

TEST(MersenneTwister, FirstDrawAfterSeedingIsTheTemperedSeed) {
    mt_seed(1);
    EXPECT_EQ(mt_next(), 18014535948568577u);
}

TEST(MersenneTwister, TheFirstTwistComesWithThe313thDraw) {
    // The reference generator twists before its first draw; this one after
    // handing out the 312 seeding words.
    for (uint64_t s : {uint64_t(5489), uint64_t(42), ~uint64_t(0)}) {
        mt_seed(s);
        for (int i = 0; i < 312; i++) mt_next();
        std::mt19937_64 ref(s);
        for (int i = 0; i < 1000; i++) ASSERT_EQ(mt_next(), ref()) << s << " draw " << i;
    }
}

TEST(MersenneTwister, NeverSeededSeedsWith5489) {
    mtstate.mti = 313;
    uint64_t first = mt_next();
    std::mt19937_64 ref(5489);
    EXPECT_EQ(first, ref());
}

using RandomLink = SysVarFixture;

// Items of a test value: an integer scalar, a character scalar, a 625-element
// state with its position, an int32 vector of that length, ⍬.
struct Item {
    char kind;
    int32_t v;
};
W* item(Item it) {
    switch (it.kind) {
    case 'i': return mkint(it.v);
    case 'c': {
        W* p = getarray(ET_WCHAR8, 0, 1);
        *static_cast<uint8_t*>(pdata(p)) = uint8_t(it.v);
        return p;
    }
    case 's': {
        W* p = getarray(ET_INT32, 1, 625);
        int32_t* d = static_cast<int32_t*>(pdata(p));
        for (int i = 0; i < 625; i++) d[i] = i;
        d[0] = it.v;
        return p;
    }
    case 'v': return getarray(ET_INT32, 1, UW(it.v));
    default: return P(si_ref(rootarea[RW_ZILDE]));
    }
}
// A nested vector of those items; each is made while the vector is held
// where the collector moves it with the heap.
W* nested(std::initializer_list<Item> items) {
    ProtectedLocal h;
    protpush(&h, A(getarray(ET_NESTED, 1, items.size())));
    UW i = 0;
    for (Item it : items) {
        W made = A(item(it));
        static_cast<W*>(pdata(P(h.pocket)))[i++] = made;
    }
    W v = h.pocket;
    h.pocket = 0;
    protdrop(&h);
    return P(v);
}
void store(W* v) {
    ProtectedLocal h;
    protpush(&h, A(v));
    W* s = quadvarslot_write(SV_QRL);
    W old = *s;
    *s = h.pocket;
    h.pocket = 0;
    protdrop(&h);
    if (isref(old)) _relpref(&old);
}
uint32_t assign(W* v) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(v);
    ProtectedLocal* mark = prothead;
    uint32_t e = apl_catch([] { quadvarassign(SV_QRL); });
    while (prothead != mark) protdrop(prothead);
    slotrelease(&reg(REG_RIGHT).pocket);
    return e;
}
int generator() { return pock_scalarint(P(rl_item(0)), 0); }

// Stored values that the draws cannot use count as unset: the next use builds
// the default, generator 1 seeded from the system.
struct StoredCase {
    const char* what;
    W* (*make)();
};
const StoredCase unusable[] = {
    {"three items with generator 5", [] { return nested({{'i', 5}, {'i', 7}, {'c', 'N'}}); }},
    {"generator 1 with a 624-element state",
     [] { return nested({{'i', 1}, {'v', 624}, {'c', 'N'}}); }},
    {"generator 1 with a 10-element state",
     [] { return nested({{'i', 1}, {'v', 10}, {'c', 'N'}}); }},
    {"a negative state position", [] { return nested({{'i', 1}, {'s', -3}, {'c', 'N'}}); }},
    {"a state position beyond 313", [] { return nested({{'i', 1}, {'s', 400}, {'c', 'N'}}); }},
    {"generator 0 with seed 0", [] { return nested({{'i', 0}, {'i', 0}, {'c', 'N'}}); }},
    {"an old vector of generator 1 without its seed", [] { return nested({{'i', 1}, {'i', 5}}); }},
    {"an old vector of generator 7", [] { return nested({{'i', 7}, {'i', 5}, {'i', 5}, {'i', 5}}); }},
    {"a character scalar", [] { return item({'c', 'x'}); }},
};

class StoredForms : public RandomLink, public ::testing::WithParamInterface<StoredCase> {};
TEST_P(StoredForms, UnusableValueCountsAsUnset) {
    store(GetParam().make());
    EXPECT_EQ(apl_catch([] { rand_setup(); }), 0u);
    EXPECT_EQ(generator(), GEN_MT);
    EXPECT_EQ(rl_unseeded(), 1);
    EXPECT_GE(mtstate.mti, 0);
    EXPECT_LE(mtstate.mti, 313);
}
INSTANTIATE_TEST_SUITE_P(Rand, StoredForms, ::testing::ValuesIn(unusable),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(RandomLink, OlderFormsAreConverted) {
    store(mkint(16807));
    rand_setup();
    EXPECT_EQ(generator(), GEN_LEHMER);
    EXPECT_EQ(randwork.lehmer, 16807);
    EXPECT_EQ(rl_unseeded(), 0);

    // (generator, Lehmer seed, Mersenne state, Lehmer mode, Mersenne mode)
    store(nested({{'i', 1}, {'i', 99}, {'s', 5}, {'i', 0}, {'i', 1}}));
    rand_setup();
    EXPECT_EQ(generator(), GEN_MT);
    EXPECT_EQ(rl_unseeded(), 1);
    EXPECT_EQ(mtstate.mti, 5);
}

TEST_F(RandomLink, LehmerStepsAndStoresBack) {
    ASSERT_EQ(assign(nested({{'i', 16807}, {'i', 0}})), 0u);
    rand_setup();
    EXPECT_EQ(roll1(1000), 132 - 1 + randwork.io);
    rand_storeback();
    EXPECT_EQ(pock_scalarint(P(rl_item(1)), 0), 282475249);
}

TEST_F(RandomLink, AssignedStateReadsBackInSeededMode) {
    ASSERT_EQ(assign(nested({{'s', 313}, {'i', 1}})), 0u);
    W v = quadvarget(SV_QRL);
    W* seed = P(static_cast<W*>(pdata(P(v)))[0]);
    ASSERT_EQ(pocketcount(seed), 625u);
    const int32_t* d = static_cast<const int32_t*>(pdata(seed));
    EXPECT_EQ(d[0], 313);
    for (int i = 1; i < 625; i++) ASSERT_EQ(d[i], i);
    _relpref(&v);
}

TEST_F(RandomLink, StatePositionOutsideTheWordsIsRefused) {
    ASSERT_EQ(assign(nested({{'i', 5}, {'i', 0}})), 0u);
    for (int32_t pos : {-1, 314, 100000}) {
        EXPECT_EQ(assign(nested({{'s', pos}, {'i', 1}})), ERR_DOMAIN) << pos;
        EXPECT_EQ(generator(), GEN_LEHMER);   // unchanged
    }
}

TEST_F(RandomLink, SeedingGivesTheSameDrawsEachTime) {
    for (int g : {0, 1}) {
        uint64_t first[2][20];
        for (auto& run : first) {
            ASSERT_EQ(assign(nested({{'i', 12345}, {'i', g}})), 0u);
            rand_setup();
            for (uint64_t& x : run) x = rand_draw(1000000);
            rand_storeback();
        }
        for (int i = 0; i < 20; i++) EXPECT_EQ(first[0][i], first[1][i]) << g;
    }
}

TEST_F(RandomLink, DrawsStayInRange) {
    for (int g : {0, 1, 2}) {
        ASSERT_EQ(assign(nested({g == 2 ? Item{'z', 0} : Item{'i', 777}, {'i', g}})), 0u);
        rand_setup();
        for (uint64_t n : {1u, 2u, 3u, 6u, 1000u, 2147483647u}) {
            for (int i = 0; i < 200; i++) ASSERT_LT(rand_draw(n), n) << g;
        }
        for (int i = 0; i < 200; i++) {
            double x = rand_real();
            ASSERT_GT(x, 0.0);
            ASSERT_LT(x, 1.0);
        }
        rand_storeback();
    }
}

TEST_F(RandomLink, RollBitsLeaveTheSpareBitsClear) {
    for (int g : {0, 1, 2}) {
        ASSERT_EQ(assign(nested({g == 2 ? Item{'z', 0} : Item{'i', 31}, {'i', g}})), 0u);
        rand_setup();
        uint8_t buf[16];
        for (UW count : {1u, 7u, 13u, 64u, 77u}) {
            std::memset(buf, 0xFF, sizeof buf);
            rollbits(buf, count);
            if (count % 8) {
                EXPECT_EQ(buf[(count - 1) / 8] & (0xFF >> (count % 8)), 0) << g << " " << count;
            }
        }
        rand_storeback();
    }
}

}  // namespace
