// The compiled-pattern cache of ⎕R and ⎕S: what it keeps, what it drops,
// and that a run keeps its patterns while a transformation function's own
// runs push them out (plain patterns are made to use the library with
// Optimise 0).  Then the binding of match information to names.
#include <gtest/gtest.h>

#include <string>

#include "format/qrx.h"
#include "format/rxlib.h"
#include "runline.h"
#include "state/dmx.h"
#include "threadfixture.h"

namespace {

class QrxCache : public ThreadWs {
protected:
    void SetUp() override {
        ThreadWs::SetUp();
        dmx_init();
        qrx_cacheclear();
    }
    void TearDown() override {
        qrx_cacheclear();
        runline_reset();
        ThreadWs::TearDown();
    }
    static double number(const char16_t* name) {
        W* n = find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, nullptr, nullptr);
        return n && isref(symget(n)) ? pock_realat(P(symget(n)), 0, -1) : -1;
    }
    // Patterns p1 ... pn as an APL list.
    static std::u32string patterns(int from, int to) {
        std::u32string s = U"(";
        for (int i = from; i <= to; i++) {
            std::string p = " 'p" + std::to_string(i) + "'";
            s += std::u32string(p.begin(), p.end());
        }
        return s + U")";
    }
};

TEST_F(QrxCache, SeventeenthPatternDropsTheLeastRecentlyUsed) {
    ASSERT_EQ(runquiet((U"z←(" + patterns(1, 17) + U" ⎕S 3 ⍠ 'Optimise' 0)'p5'").c_str()), 0u);
    EXPECT_EQ(qrx_cachecount(), 16);
    EXPECT_FALSE(qrx_cached("p1", 0));
    EXPECT_TRUE(qrx_cached("p2", 0));
    EXPECT_TRUE(qrx_cached("p17", 0));
    // the patterns still give their numbers
    ASSERT_EQ(runquiet(U"n←+/z"), 0u);
    EXPECT_EQ(number(u"n"), 4);
    // a use moves an entry to the front: p2 survives the next new pattern
    ASSERT_EQ(runquiet(U"z←('p2' ⎕S 0 ⍠ 'Optimise' 0)'p2'"), 0u);
    ASSERT_EQ(runquiet(U"z←('q' ⎕S 0 ⍠ 'Optimise' 0)'q'"), 0u);
    EXPECT_TRUE(qrx_cached("p2", 0));
    EXPECT_FALSE(qrx_cached("p3", 0));
}

TEST_F(QrxCache, OptionsMakeSeparateEntries) {
    ASSERT_EQ(runquiet(U"z←('a' ⎕S 0 ⍠ 'Optimise' 0) 'a'"), 0u);
    ASSERT_EQ(runquiet(U"z←('a' ⎕S 0 ⍠ 'IC' 1) 'A'"), 0u);
    EXPECT_EQ(qrx_cachecount(), 2);
    EXPECT_TRUE(qrx_cached("a", 0));
    EXPECT_TRUE(qrx_cached("a", RXC_CASELESS));
}

TEST_F(QrxCache, AnyErrorEmptiesTheCache) {
    ASSERT_EQ(runquiet(U"z←((,'a')(,'b') ⎕S 0 ⍠ 'Optimise' 0) 'ab'"), 0u);
    EXPECT_EQ(qrx_cachecount(), 2);
    EXPECT_EQ(runquiet(U"z←'a' ⎕R '\\(99)' ⊢'a'"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(qrx_cachecount(), 0);
    ASSERT_EQ(runquiet(U"z←('a' ⎕S 0 ⍠ 'Optimise' 0) 'a'"), 0u);
    EXPECT_EQ(runquiet(U"z←'a(' ⎕S 0 ⊢'a'"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(qrx_cachecount(), 0);
}

// The inner runs compile sixteen new patterns while the outer one still
// searches with its own, which leave the cache but stay usable.
TEST_F(QrxCache, OuterRunKeepsPatternsTheInnerRunsDrop) {
    std::u32string inner = U"(" + patterns(1, 16) + U" ⎕S 3 ⍠ 'Optimise' 0)'p9'";
    std::u32string line = U"z←'x' ⎕R {'0123456789'[1+⊃" + inner + U"]} ⊢'axbxc'";
    ASSERT_EQ(runquiet(line.c_str()), 0u);
    EXPECT_FALSE(qrx_cached("x", 0));
    ASSERT_EQ(runquiet(U"n←'a8b8c'≡z"), 0u);
    EXPECT_EQ(number(u"n"), 1);
}

// Plain words are found without compiling anything.
TEST_F(QrxCache, TheLiteralPathLeavesTheCacheAlone) {
    ASSERT_EQ(runquiet(U"z←'a+' ⎕S 0 ⊢'aa'"), 0u);
    ASSERT_EQ(runquiet(U"z←(,'p')(,'q') ⎕R 'x' ⊢'pq'"), 0u);
    ASSERT_EQ(runquiet(U"z←('p' ⎕S 0 ⍠ 'Mode' 'D') 'p'"), 0u);
    EXPECT_EQ(qrx_cachecount(), 1);
    EXPECT_FALSE(qrx_cached("p", 0));
    EXPECT_TRUE(qrx_cached("a+", 0));
}

class MatchInfo : public ThreadWs {
protected:
    ProtectedLocal vec;
    void SetUp() override {
        ThreadWs::SetUp();
        protpush(&vec);
        ASSERT_EQ(runquiet(U"v←(1 2 3)'ab' #"), 0u);
        vec.pocket = si_ref(symget(node(u"v")));
    }
    void TearDown() override {
        protdrop(&vec);
        runline_reset();
        ThreadWs::TearDown();
    }
    static W* node(const char16_t* name) {
        return find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, nullptr, nullptr);
    }
    W item(UW n) { return static_cast<W*>(pdata(P(vec.pocket)))[n - 1]; }
};

TEST_F(MatchInfo, ANewNameTakesTheItemAndOneReference) {
    UW before = pcount(P(item(2)));
    assignitem(u"Match", &vec.pocket, 2);
    W* n = node(u"Match");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(symget(n), item(2));
    EXPECT_EQ(symclass(n), uint32_t(NC_VAR));
    EXPECT_EQ(pcount(P(item(2))), before + 1);
}

TEST_F(MatchInfo, AReassignedNameReleasesItsOldValue) {
    UW one = pcount(P(item(1))), two = pcount(P(item(2)));
    assignitem(u"Block", &vec.pocket, 1);
    assignitem(u"Block", &vec.pocket, 2);
    EXPECT_EQ(symget(node(u"Block")), item(2));
    EXPECT_EQ(pcount(P(item(1))), one);
    EXPECT_EQ(pcount(P(item(2))), two + 1);
}

TEST_F(MatchInfo, ANamespaceItemGivesANamespaceNameAndAnArrayAVariableAgain) {
    assignitem(u"Names", &vec.pocket, 3);
    EXPECT_EQ(symclass(node(u"Names")), uint32_t(NC_NS));
    assignitem(u"Names", &vec.pocket, 1);
    EXPECT_EQ(symclass(node(u"Names")), uint32_t(NC_VAR));
    EXPECT_EQ(symget(node(u"Names")), item(1));
}

TEST_F(MatchInfo, ACodeHeldByTheNameIsDroppedWithoutARelease) {
    assignitem(u"TextOnly", &vec.pocket, 2);
    W* n = node(u"TextOnly");
    // a primitive's code in the value slot, as a name may hold
    W old = n[SYM_VALUE];
    n[SYM_VALUE] = 5;
    _relpref(&old);
    UW before = pcount(P(item(1)));
    assignitem(u"TextOnly", &vec.pocket, 1);
    EXPECT_EQ(symget(node(u"TextOnly")), item(1));
    EXPECT_EQ(pcount(P(item(1))), before + 1);
}

}  // namespace
