// Triggers: a namespace's watch on its names, the queue of assignments, and
// the trigger functions run at the executor's safe points.  Tables are made
// here as the script fixer will make them.
#include <gtest/gtest.h>

#include <string>

#include "exec/apply.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/space.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/triggers.h"
#include "sysfns/qsym.h"
#include "threadfixture.h"

namespace {

class Triggers : public ThreadWs {
protected:
    ProtectedLocal table{};
    void SetUp() override {
        ThreadWs::SetUp();
        dmx_init();
        apply_init();
        qsym_init();
        thr_setslice(0);
        aplstarted = true;
        protpush(&table, 0);
    }
    void TearDown() override {
        protdrop(&table);
        aplstarted = false;
        ThreadWs::TearDown();
    }
    static W* node(const char16_t* name) {
        return find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, sym_insert, nullptr);
    }
    static W value(const char16_t* name) { return symget(node(name)); }
    // The root watches the names in the variable names (a nested vector of
    // texts) with the function fn; the test keeps a reference to the table.
    void watch(const char16_t* fn, const char16_t* names) {
        ProtectedLocal k[2];
        protpushn(k, 2);
        k[0].pocket = si_ref(value(fn));
        k[1].pocket = si_ref(value(names));
        table.pocket = A(getarray(ET_NESTED, 1, 1));
        W pair = A(getarray(ET_NESTED, 1, 2));
        static_cast<W*>(pdata(P(table.pocket)))[0] = pair;
        W* two = static_cast<W*>(pdata(P(pair)));
        two[0] = k[0].pocket;
        two[1] = k[1].pocket;
        k[0].pocket = k[1].pocket = 0;
        for (auto& p : k) protdrop(&p);
        trig_watch(&table.pocket);
    }
    // Fix the trigger function (fix), set the variables (vars: names among
    // them) and watch names with the function fn.
    void watching(const char32_t* fix, const char32_t* vars, const char16_t* fn) {
        ASSERT_EQ(runquiet(fix), 0u);
        ASSERT_EQ(runquiet(vars), 0u);
        watch(fn, u"names");
    }
    static bool matches(const char32_t* expr) {
        std::u32string line = std::u32string(U"ok←") + expr;
        if (runquiet(line.c_str()) != 0) return false;
        return pock_realat(P(value(u"ok")), 0, -1) == 1;
    }
    // What the session's safe point does.
    static void runpending() {
        aplstarted = true;
        trig_runpending(THS_SUSPENDED, false);
        aplstarted = false;
    }
    static bool nonepending() { return !isref(stateentry(SE_TRIGGERS)); }
};

TEST_F(Triggers, TwoQueuedRunNewestFirst) {
    watching(U"⎕FX 'tf args' 'log,←⊂args.Name'", U"log←⍬ ⋄ names←'one' 'two'", u"tf");
    ASSERT_EQ(runquiet(U"one←1 ⋄ two←2 ⋄ three←3"), 0u);
    EXPECT_FALSE(nonepending());
    runpending();
    EXPECT_TRUE(nonepending());
    EXPECT_TRUE(matches(U"log≡'two' 'one'"));
    // The same name twice: two runs.
    ASSERT_EQ(runquiet(U"log←⍬ ⋄ one←1 ⋄ one←2"), 0u);
    runpending();
    EXPECT_TRUE(matches(U"log≡'one' 'one'"));
}

TEST_F(Triggers, NoneQueuedOrRunWhileOff) {
    watching(U"⎕FX 'tf args' 'log,←⊂args.Name'", U"log←⍬ ⋄ names←,⊂'one'", u"tf");
    ASSERT_EQ(runquiet(U"was←2007⌶1 ⋄ one←1"), 0u);
    EXPECT_TRUE(nonepending());
    EXPECT_TRUE(matches(U"was≡0"));
    // Queued while on, held back while off, run once on again.
    ASSERT_EQ(runquiet(U"was←2007⌶0 ⋄ one←2 ⋄ was,←2007⌶1"), 0u);
    EXPECT_TRUE(matches(U"was≡1 0"));
    runpending();
    EXPECT_FALSE(nonepending());
    ASSERT_EQ(runquiet(U"was←2007⌶0"), 0u);
    runpending();
    EXPECT_TRUE(nonepending());
    EXPECT_TRUE(matches(U"log≡,⊂'one'"));
}

TEST_F(Triggers, TheSwitchTakesOnlyZeroOrOne) {
    for (const char32_t* bad : {U"2007⌶2", U"2007⌶¯1", U"2007⌶0.5"}) EXPECT_EQ(runquiet(bad), ERR_DOMAIN);
}

TEST_F(Triggers, TheArgumentsNameTheVariableAndItsValue) {
    watching(U"⎕FX 'tf args' 'seen←args.(Name NewValue)'", U"names←,⊂'price'", u"tf");
    ASSERT_EQ(runquiet(U"price←2 3⍴⍳6"), 0u);
    runpending();
    EXPECT_TRUE(matches(U"seen≡'price'(2 3⍴⍳6)"));
}

// Indexed, modified and selective assignments queue the trigger too, and
// Indexers lists the ravel positions stored, in the index origin of the
// namespace the trigger runs in; a plain assignment gives none.
struct IndexedCase {
    const char32_t* store;
    const char32_t* expect;
};
class TriggerIndexers : public Triggers, public testing::WithParamInterface<IndexedCase> {};

TEST_P(TriggerIndexers, NameThePositionsStored) {
    watching(U"⎕FX 'tf args' 'seen←args.(Name NewValue)' 'ix←⍬' '→(0=args.⎕NC''Indexers'')/0' 'ix←args.Indexers'",
             U"names←,⊂'price' ⋄ price←2 3⍴⍳6", u"tf");
    ASSERT_EQ(runquiet(GetParam().store), 0u);
    EXPECT_FALSE(nonepending()) << "the assignment queued the trigger";
    runpending();
    EXPECT_TRUE(matches(U"seen≡'price' price"));
    EXPECT_TRUE(matches(GetParam().expect));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, TriggerIndexers,
    testing::Values(IndexedCase{U"price[2;3]←60", U"ix≡,6"}, IndexedCase{U"price[1;]←10 20 30", U"ix≡1 2 3"},
                    IndexedCase{U"price[;1]+←100", U"ix≡1 4"}, IndexedCase{U"price[2 1;2 3]←0", U"ix≡5 6 2 3"},
                    IndexedCase{U"(2 1⌷price)←0", U"ix≡,4"},
                    IndexedCase{U"⎕IO←0 ⋄ price[1;2]←60", U"ix≡,5"},
                    IndexedCase{U"(2↑,price)←7 8", U"ix≡1 2"},
                    IndexedCase{U"price←0", U"ix≡⍬"}),
    [](const testing::TestParamInfo<IndexedCase>& i) { return "Store" + std::to_string(i.index); });

TEST_F(Triggers, ANiladicTriggerRunsWithoutArguments) {
    watching(U"⎕FX 'tn' 'count+←1'", U"count←0 ⋄ names←,⊂'one'", u"tn");
    ASSERT_EQ(runquiet(U"one←1 ⋄ one←2 ⋄ one←3"), 0u);
    runpending();
    EXPECT_TRUE(matches(U"count≡3"));
}

TEST_F(Triggers, ATriggerThatAssignsItsOwnNameRunsOnce) {
    watching(U"⎕FX 'tf args' 'one←one+1'", U"names←,⊂'one'", u"tf");
    ASSERT_EQ(runquiet(U"one←10"), 0u);
    runpending();
    EXPECT_TRUE(nonepending());
    EXPECT_TRUE(matches(U"one≡11"));
}

// An error in a trigger is an error of its function, which a trap of the
// code that assigned takes there; the triggers still queued run after it.
TEST_F(Triggers, ATrapOfTheAssigningCodeTakesATriggersError) {
    watching(U"⎕FX 'tf args' 'log,←⊂args.Name' '⍎(args.Name≡''two'')/''1 2+1 2 3'''",
             U"log←⍬ ⋄ names←'one' 'two'", u"tf");
    ASSERT_EQ(runquiet(U"⎕FX 'r←g' ':Trap 5' 'one←1 ⋄ two←2' 'r←0' ':Else' 'r←⎕EN' ':EndTrap'"), 0u);
    int head = sidepth();
    ASSERT_EQ(runquiet(U"z←g"), 0u);
    runpending();
    EXPECT_EQ(sidepth(), head);
    EXPECT_TRUE(nonepending());
    EXPECT_TRUE(matches(U"z≡5"));
    EXPECT_TRUE(matches(U"log≡'two' 'one'"));
}

// Between the lines of a function and the statements of a dfn the executor
// runs what is pending, then goes on where it was.
TEST_F(Triggers, SafePointsRunThemBeforeTheNextLine) {
    ASSERT_EQ(runquiet(U"⎕FX 'tf args' 'seen←args.NewValue'"), 0u);
    watching(U"⎕FX 'r←g x' 'one←x' 'r←seen'", U"seen←0 ⋄ names←,⊂'one'", u"tf");
    ASSERT_EQ(runquiet(U"z←g 5"), 0u);
    EXPECT_TRUE(matches(U"z≡5"));
    ASSERT_EQ(runquiet(U"⎕FX 'set x' 'one←x'"), 0u);
    ASSERT_EQ(runquiet(U"z←{set ⍵ ⋄ seen}7"), 0u);
    EXPECT_TRUE(matches(U"z≡7"));
}

// A table that only the hidden name holds watches while its function is
// still defined; defining its name afresh ends the watch.
TEST_F(Triggers, ATableOnlyTheHiddenNameHoldsEndsWithItsFunction) {
    watching(U"⎕FX 'tf args' 'log,←⊂args.Name'", U"log←⍬ ⋄ names←,⊂'one'", u"tf");
    W* header = curtree();
    EXPECT_NE(trig_find(header), nullptr);
    EXPECT_TRUE(kindword(node(u"one")) & SYMK_TREEMARK);
    slotrelease(&table.pocket);
    header = curtree();
    EXPECT_NE(trig_find(header), nullptr);
    ASSERT_EQ(runquiet(U"⎕FX 'tf args' 'log←0'"), 0u);
    header = curtree();
    EXPECT_EQ(trig_find(header), nullptr);
    EXPECT_FALSE(kindword(curtree()) & SYMK_TREEMARK);
    EXPECT_FALSE(kindword(node(u"one")) & SYMK_TREEMARK);
    EXPECT_EQ(symclass(node(u" TRIGGER")), NC_UNDEF);
    ASSERT_EQ(runquiet(U"one←1"), 0u);
    EXPECT_TRUE(nonepending());
}

TEST_F(Triggers, TheFieldInitialiserNeverQueues) {
    watching(U"⎕FX 'tf args' 'log,←⊂args.Name'", U"names←,⊂'__field_initialize_result__'", u"tf");
    ASSERT_EQ(runquiet(U"__field_initialize_result__←1"), 0u);
    EXPECT_TRUE(nonepending());
}

}  // namespace
