// Scope lifting: the frames of inner levels taken off the state indicator,
// their local names undone, and put back.
#include <vector>

#include "exec/scope.h"
#include "sifixture.h"

namespace {

class Scope : public SiFixture {
protected:
    // A level: a localisation frame giving A the value v, then a function
    // frame above it (a function's locals lie below its frame).
    static void level(int32_t v) {
        si_pushlocals(1);
        localise(112, v);
        pushfn(FN_RUNNING);
    }
    // End the level at the head (its function frame, then its locals): the
    // value A has below it.
    static int64_t poplevel() {
        si_popfn(1);
        si_poplocals();
        return valueof(u"A");
    }
};

TEST_F(Scope, LiftingOneLevelShowsTheCallersNamesAndDroppingKeepsWhatChanged) {
    setvar(u"A", 1);
    symvec({u"A"});
    level(2);   // the caller
    level(3);   // the level to lift
    pushfn(FN_ISOLATE);
    int before = depth();
    ASSERT_EQ(valueof(u"A"), 3);

    scopelift(sitop(), 1);
    EXPECT_EQ(valueof(u"A"), 2);
    EXPECT_EQ(depth(), before - 2);
    EXPECT_EQ(pclass(frame(1)), uint32_t(FC_FUNCTION));   // the caller's frame stays
    EXPECT_TRUE(sound());
    setvar(u"A", 7);   // the caller's A changes while the inner level is away

    scopedrop(sitop());
    EXPECT_EQ(valueof(u"A"), 3);
    EXPECT_EQ(depth(), before);
    EXPECT_FALSE(isref(sitop()[FF_ASIDE]));
    EXPECT_TRUE(sound());
    si_popfn(1);
    EXPECT_EQ(poplevel(), 7);
    EXPECT_EQ(poplevel(), 1);
}

TEST_F(Scope, AnExecuteFrameCountsOnlyAsTheLastLevel) {
    setvar(u"A", 1);
    symvec({u"A"});
    level(2);
    pushfn(FN_EXECUTE);
    level(3);
    pushfn(FN_ISOLATE);
    int before = depth();
    // One level: the execute frame right below it is the next level and stays.
    scopelift(sitop(), 1);
    EXPECT_EQ(depth(), before - 2);
    EXPECT_EQ(fsubkind(frame(1)), uint32_t(FN_EXECUTE));
    EXPECT_EQ(valueof(u"A"), 2);
    scopedrop(sitop());
    EXPECT_EQ(valueof(u"A"), 3);
    EXPECT_EQ(depth(), before);
    // Two levels: the execute frame does not count while two remain, so the
    // walk goes past it and the caller's level.
    scopelift(sitop(), 2);
    EXPECT_EQ(depth(), before - 5);
    EXPECT_EQ(valueof(u"A"), 1);
    scopedrop(sitop());
    EXPECT_EQ(depth(), before);
    EXPECT_EQ(valueof(u"A"), 3);
    EXPECT_EQ(fsubkind(frame(3)), uint32_t(FN_EXECUTE));
    EXPECT_TRUE(sound());
}

TEST_F(Scope, TheWalkEndsAtTheBase) {
    setvar(u"A", 1);
    symvec({u"A"});
    level(3);
    pushfn(FN_ISOLATE);
    int before = depth();
    scopelift(sitop(), 1);
    EXPECT_EQ(valueof(u"A"), 1);
    EXPECT_EQ(depth(), before - 2);
    scopedrop(sitop());
    EXPECT_EQ(valueof(u"A"), 3);
    EXPECT_EQ(depth(), before);
    EXPECT_TRUE(sound());
}

// Two lifts with a level between them that localises the same name again:
// either list may go back first (an error's trap search puts back the newest
// first, a deeper one may come back first), and the names then unwind level
// by level as they were pushed.
TEST_F(Scope, NestedListsGoBackInEitherOrderUnderALevelThatLocalisesAgain) {
    for (bool deepestfirst : {true, false}) {
        SCOPED_TRACE(deepestfirst ? "deepest first" : "newest first");
        setvar(u"A", 1);
        symvec({u"A"});
        level(2);   // the outer definition
        pushfn(FN_ISOLATE);
        scopelift(sitop(), 1);
        // Frames move when the heap compacts: the outer lifting frame is found
        // again by its place from the bottom, which nothing below it changes.
        int outerplace = depth();
        auto outer = [&] { return frame(depth() - outerplace); };
        ASSERT_EQ(valueof(u"A"), 1);
        level(3);   // its operand, which localises A too
        level(4);   // the inner definition
        pushfn(FN_ISOLATE);
        scopelift(sitop(), 1);
        ASSERT_EQ(valueof(u"A"), 3);
        int lifted = depth();

        if (deepestfirst) {
            scopedrop(outer());
            EXPECT_EQ(valueof(u"A"), 3);
            scopedrop(sitop());
        } else {
            scopedrop(sitop());
            EXPECT_EQ(valueof(u"A"), 4);
            scopedrop(outer());
        }
        EXPECT_EQ(valueof(u"A"), 4);
        EXPECT_EQ(depth(), lifted + 4);
        EXPECT_TRUE(sound());
        // The inner lifting frame and level, the operand, the outer ones.
        si_popfn(1);
        EXPECT_EQ(poplevel(), 3);
        EXPECT_EQ(poplevel(), 2);
        si_popfn(1);
        EXPECT_EQ(poplevel(), 1);
    }
}

// An error's trap search puts a side list back to look at the frames and
// then sets it aside again: the same frames in the same order, and every
// level, the operand's above the lifting frame included, sees the names it
// saw before.
TEST_F(Scope, SettingAsideAgainUndoesADropExactly) {
    setvar(u"A", 1);
    symvec({u"A"});
    level(2);   // the caller
    level(3);   // the definition
    level(4);   // a level of the definition below it
    pushfn(FN_ISOLATE);
    scopelift(sitop(), 2);
    ASSERT_EQ(valueof(u"A"), 2);
    level(5);   // the operand, which localises A again
    int lifted = depth();
    // The lifting frame is the third below the head; nothing below moves it
    // from that place.
    auto lifter = [] { return frame(2); };
    // The side list, deepest first (nothing below allocates, so the
    // addresses hold).
    auto sidelist = [&] {
        std::vector<W> list;
        for (W v = lifter()[FF_ASIDE]; isframe(v); v = P(v)[F_LINK]) list.push_back(v);
        return list;
    };
    std::vector<W> side = sidelist();
    ASSERT_EQ(side.size(), 4u);
    ASSERT_EQ(valueof(u"A"), 5);

    W below = lifter()[F_LINK];
    scopedrop(lifter());
    EXPECT_EQ(valueof(u"A"), 5);
    EXPECT_EQ(depth(), lifted + 4);
    scopeaside(lifter(), below);
    EXPECT_EQ(depth(), lifted);
    EXPECT_EQ(sidelist(), side);
    EXPECT_EQ(lifter()[F_LINK], below);
    EXPECT_EQ(valueof(u"A"), 5);
    EXPECT_TRUE(sound());

    // The operand ends while the definition is aside: the caller's A shows.
    EXPECT_EQ(poplevel(), 2);
    // And the definition comes back with its own.
    scopedrop(sitop());
    EXPECT_EQ(valueof(u"A"), 4);
    EXPECT_EQ(depth(), lifted + 2);
    EXPECT_TRUE(sound());
    si_popfn(1);
    EXPECT_EQ(poplevel(), 3);
    EXPECT_EQ(poplevel(), 2);
    EXPECT_EQ(poplevel(), 1);
}

}  // namespace
