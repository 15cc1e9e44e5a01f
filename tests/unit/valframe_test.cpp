// Value frames: holding values, registers, markers and destructor records on
// the state indicator across compactions and errors, and the queries for
// callback and re-entry frames.
#include <cstring>
#include <vector>

#include "memory/acc.h"
#include "sifixture.h"

namespace {

class ValFrame : public SiFixture {};

// A fresh int32 vector 0 1 ... n-1 + base.
W* intvec(int n, int base) {
    W* v = getarray(ET_INT32, 1, UW(n));
    int32_t* d = static_cast<int32_t*>(pdata(v));
    for (int i = 0; i < n; i++) d[i] = base + i;
    kindword(v) |= KW_KEEPTYPE;
    return v;
}
int32_t item(W v, int i) { return static_cast<int32_t*>(pdata(P(v)))[i]; }

TEST_F(ValFrame, KeptValuesSurviveCompactionAndPopInOrder) {
    for (int k = 0; k < 3; k++) {
        reg(8).pocket = A(intvec(50, 100 * k));
        si_pushkeep(&reg(8).pocket);
        slotrelease(&reg(8).pocket);   // the frame alone holds it now
    }
    compact(0, -1);
    EXPECT_TRUE(sound());
    for (int k = 2; k >= 0; k--) {
        EXPECT_EQ(fsubkind(sitop()), uint32_t(MK_VALUE));
        si_popval(&reg(8).pocket);
        ASSERT_TRUE(isref(reg(8).pocket));
        EXPECT_EQ(pcount(P(reg(8).pocket)), 1u);
        EXPECT_EQ(item(reg(8).pocket, 0), 100 * k);
        EXPECT_EQ(item(reg(8).pocket, 49), 100 * k + 49);
        slotrelease(&reg(8).pocket);
    }
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(sound());
}

TEST_F(ValFrame, PopvalReplacesWhatTheSlotHeldMeanwhile) {
    reg(8).pocket = A(intvec(4, 7));
    si_pushkeep(&reg(8).pocket);
    EXPECT_EQ(pcount(P(reg(8).pocket)), 2u);
    W* other = intvec(2, 0);
    slotrelease(&reg(8).pocket);
    reg(8).pocket = A(other);
    si_popval(&reg(8).pocket);
    EXPECT_EQ(item(reg(8).pocket, 0), 7);
    EXPECT_EQ(pcount(P(reg(8).pocket)), 1u);
    EXPECT_TRUE(sound());
}

TEST_F(ValFrame, KeepOfAnEmptySlotGivesBackAnEmptySlot) {
    si_pushkeep(&reg(8).pocket);
    EXPECT_EQ(sitop()[5], 0);
    si_popval(&reg(8).pocket);
    EXPECT_EQ(reg(8).pocket, 0);
    EXPECT_EQ(depth(), 1);
}

TEST_F(ValFrame, TakeMovesTheValueOutOfItsSlot) {
    reg(8).pocket = A(intvec(3, 1));
    reg(8).data = reg(8).pocket + 32;
    W got = si_pushtake(&reg(8).pocket);
    EXPECT_EQ(reg(8).pocket, 0);
    EXPECT_EQ(reg(8).data, 0);
    EXPECT_EQ(got, sitop()[5]);
    EXPECT_EQ(fsubkind(sitop()), uint32_t(MK_TAKE));
    EXPECT_EQ(pcount(P(got)), 1u);
    EXPECT_TRUE(sound());
    si_popval(&reg(8).pocket);
    EXPECT_EQ(item(reg(8).pocket, 2), 3);
}

TEST_F(ValFrame, PopdropLeavesTheSlotEmpty) {
    ProtectedLocal keep;
    protpush(&keep, A(intvec(3, 1)));
    pcount(P(keep.pocket))++;   // a second holder to watch the count
    reg(8).pocket = keep.pocket;
    si_pushtake(&reg(8).pocket);
    si_popdrop(&reg(8).pocket);
    EXPECT_EQ(reg(8).pocket, 0);
    EXPECT_EQ(pcount(P(keep.pocket)), 1u);
    protdrop(&keep);
    EXPECT_TRUE(sound());
}

TEST_F(ValFrame, ErrorCutsBackValueFramesWithoutLeaks) {
    si_init();
    aplstarted = true;
    reg(8).pocket = A(intvec(8, 0));
    si_pushfn(FN_SUSPENDED);
    si_pushkeep(&reg(8).pocket);
    si_pushtake(&reg(8).pocket);
    si_pushmark();
    if (fast_setjmp(toplevel_jmp) == 0) APLERR(ERR_DOMAIN);
    EXPECT_EQ(depth(), 2);   // down to the suspended function
    EXPECT_EQ(fsubkind(sitop()), uint32_t(FN_SUSPENDED));
    EXPECT_TRUE(sound());   // both values went with their frames
}

TEST_F(ValFrame, PopmarkCutsBackToTheNewestMarker) {
    setvar(u"A", 1);
    symvec({u"A"});
    si_pushmark();
    si_pushfn(FN_RUNNING);
    EXPECT_EQ(si_pushmark(), 1);
    si_pushlocals(1);
    localise(112, 2);
    si_pushval(5);
    si_popmark();
    EXPECT_EQ(depth(), 3);
    EXPECT_EQ(valueof(u"A"), 1);
    EXPECT_EQ(fsubkind(sitop()), uint32_t(FN_RUNNING));
    si_popfn();
    si_popmark();
    EXPECT_EQ(depth(), 1);
    si_popmark();   // none left: nothing happens
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(sound());
}

TEST_F(ValFrame, SavedRegistersComeBackAfterACompaction) {
    static AccCursor cursors[10];
    for (int k = 2; k <= 11; k++) {
        reg(k).pocket = A(intvec(20, 1000 * k));
        W* p = P(reg(k).pocket);
        reg(k).data = A(p) + 8 * (3 + k);
        acc_open(&cursors[k - 2], &reg(k).pocket, 0);
        acc_as(&cursors[k - 2], &reg(k).pocket, ET_INT32, 0);
        for (int s = 0; s < k; s++) acc_step(&cursors[k - 2]);
    }
    W offsets[10];
    for (int k = 2; k <= 11; k++) offsets[k - 2] = reg(k).data - reg(k).pocket;
    si_pushregs(1, 10);
    for (int k = 2; k <= 11; k++) {
        EXPECT_EQ(reg(k).pocket, 0);
        EXPECT_EQ(reg(k).cursor, 0);
    }
    reg(5).pocket = A(intvec(2, 0));   // something for the pop to release
    compact(0, -1);
    si_pushval(0);   // the stress mode moves the heap under this allocation
    si_takeval();
    si_popregs(1, 10);
    for (int k = 2; k <= 11; k++) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(isref(reg(k).pocket));
        EXPECT_EQ(item(reg(k).pocket, 0), 1000 * k);
        EXPECT_EQ(reg(k).data - reg(k).pocket, offsets[k - 2]);
        ASSERT_EQ(reg(k).cursor, reinterpret_cast<W>(&cursors[k - 2]));
        acc_step(&cursors[k - 2]);
        EXPECT_EQ(cursors[k - 2].value.i32, 1000 * k + k);   // the next element of the moved pocket
    }
    EXPECT_EQ(depth(), 1);
    clearargregs();
    EXPECT_TRUE(sound());
}

TEST_F(ValFrame, PopregsOfAnotherFrameIsFatal) {
    si_pushmark();
    EXPECT_EXIT(si_popregs(1, 3), testing::ExitedWithCode(3), "");
}

TEST_F(ValFrame, PushargsPushesOnlyWhenAnArgumentIsHeld) {
    EXPECT_EQ(si_pushargs(), 0);
    EXPECT_EQ(depth(), 1);
    reg(REG_RESULT).pocket = A(intvec(1, 5));
    EXPECT_EQ(si_pushargs(), 1);
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
    EXPECT_EQ(sitop()[4], 3);
    si_popregs(1, 3);
    EXPECT_EQ(item(reg(REG_RESULT).pocket, 0), 5);
}

TEST_F(ValFrame, LocalisationFramesCarryTheCurrentNamespace) {
    W* f = si_pushlocals(2);
    EXPECT_EQ(kindword(f), KW_LOCALS);
    EXPECT_EQ(pwords(f), 13);
    EXPECT_EQ(f[LF_COUNT], 2);
    EXPECT_EQ(f[LF_NS], stateentry(SE_CURNS));
    EXPECT_EQ(lentry(f, 1)[LE_NODE], 0);
    EXPECT_TRUE(sound());
    si_poplocals();
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(sound());
}

// ---- destructor records -------------------------------------------------------------------------

int destroyed;
W destroyedplain;

TEST_F(ValFrame, DestructorRunsWhenItsFrameIsPopped) {
    destroyed = 0;
    destructors[3] = [](W nrefs, W, W*, W* plain) {
        destroyed++;
        destroyedplain = *plain + nrefs;
    };
    W out = 0;
    si_pushdtor(3, &out);
    EXPECT_EQ(out, 2);
    W* rec = sitop();
    EXPECT_EQ(pcount(rec), 2u);
    rec[7] = 40;
    EXPECT_TRUE(sound());
    si_pop();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(destroyedplain, 40);
    EXPECT_TRUE(sound());
    destructors[3] = nullptr;
}

TEST_F(ValFrame, DestructorRecordOfAnOwnerRunsWhenTheOwnerLetsGo) {
    destroyed = 0;
    destructors[3] = [](W, W, W*, W*) { destroyed++; };
    int d = depth();
    reg(8).pocket = A(mkdtorrec(3));
    EXPECT_EQ(depth(), d);
    EXPECT_EQ(P(reg(8).pocket)[F_LINK], 0);
    compact(0, -1);
    EXPECT_EQ(destroyed, 0);
    slotrelease(&reg(8).pocket);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(sound());
    destructors[3] = nullptr;
}

// ---- queries ------------------------------------------------------------------------------------

TEST_F(ValFrame, CallbackAndReentryFramesAreRecognisedByTag) {
    struct Case {
        uint32_t sub;
        uint32_t fnsub;
        int flag;
    };
    const Case cases[] = {
        {MK_CALLBACK1, 142, 1}, {MK_CALLBACK2, 143, 2}, {MK_REENTRY, 0, 4}, {MK_OUTSIDE, 0, 8},
        {MK_OPJUMP, 191, 0x20}, {MK_CALLBACK3, 198, 0x40}, {MK_MARK, 0, 0}, {MK_DFN, 0, 0},
    };
    int all = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        W* f = si_pushframe(c.sub, 0, 0);
        EXPECT_EQ(fnframesubkind(f), c.fnsub);
        EXPECT_EQ(si_reentryflags(f), c.flag | all);   // ORed over the frames below too
        all |= c.flag;
    }
    EXPECT_EQ(si_reentryall(), all);
    EXPECT_EQ(si_findfnframe(sitop()), frame(2));
    si_pushfn(FN_RUNNING);
    EXPECT_EQ(fnframesubkind(sitop()), 0u);   // a function frame is not a callback frame
}

TEST_F(ValFrame, ReentryFlagsCoverEveryThreadsChain) {
    si_pushframe(MK_REENTRY, 0, 0);
    sihooks.extcallstate = [] { return 0x100; };
    EXPECT_EQ(si_reentryall(), 4 | 0x100);
}

}  // namespace
