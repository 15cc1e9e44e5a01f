// The settle list while objects are made: a settle that comes during a
// creation (a callback that a window procedure runs, say) shows none of
// the objects, which show at the first settle after it; an error that
// unwinds a creation lets the settle go again.
#include <vector>

#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guicreate.h"
#include "guiobj/guisettle.h"
#include "guiobj/guisvc.h"
#include "state/aplerror.h"

namespace {

std::vector<int32_t> shown;   // the objects settled, in order
std::vector<int32_t> made;    // the objects the creation routine made
bool heldinside;              // whether the settle was held inside the creation routine

// A Locator made the way a window is: queued for showing, then a settle
// such as a callback run during the creation would ask for.
void makequeued(GuiCreateResult* r, int32_t n, int) {
    heldinside = gui_settleheld();
    made.push_back(n);
    gui_queuesettle(n);
    gui_settle(1);
    *r = gui_created(n);
}

// One that signals an error half way through.
void makefailing(GuiCreateResult*, int32_t n, int) {
    gui_queuesettle(n);
    APLERR(ERR_DOMAIN);
}

class GuiSettle : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        guisvc.syncvisible = [](int32_t n) { shown.push_back(n); };
        guisvc.create[GC_LOCATOR] = makequeued;
        gui_settle(0);
        shown.clear();
        made.clear();
    }
    void TearDown() override {
        gui_settle(0);
        guisvc = saved;
        GuiFixture::TearDown();
    }
    GuiServices saved;
};

TEST_F(GuiSettle, ObjectsMadeShowAtTheSettleAfterTheirCreationNotDuringIt) {
    run(U"'L1'⎕WC'Locator' ⋄ 'L2'⎕WC'Locator'");
    EXPECT_TRUE(heldinside);
    EXPECT_TRUE(shown.empty()) << "a settle inside a creation shows nothing";
    EXPECT_EQ(gui_settlecount(), 2) << "and keeps the list";
    EXPECT_FALSE(gui_settleheld());
    ASSERT_EQ(made.size(), 2u);
    gui_settle(1);
    EXPECT_EQ(shown, (std::vector<int32_t>{made[1], made[0]})) << "the last made first";
    EXPECT_EQ(gui_settlecount(), 0);
}

TEST_F(GuiSettle, AnErrorThatUnwindsACreationLetsTheSettleGo) {
    guisvc.create[GC_LOCATOR] = makefailing;
    EXPECT_EQ(runquiet(U"'L'⎕WC'Locator'"), uint32_t(ERR_DOMAIN));
    EXPECT_FALSE(gui_settleheld());
    EXPECT_EQ(runquiet(U"⎕NC'L'"), 0u) << "no object is left";
    // the entry of the object that went is passed over
    guisvc.create[GC_LOCATOR] = makequeued;
    run(U"'K'⎕WC'Locator'");
    gui_settle(1);
    EXPECT_EQ(shown, made);
}

TEST_F(GuiSettle, HoldsNestAndTheOutermostLetsGo) {
    SettleHold outer, inner;
    gui_holdsettle(&outer);
    gui_queuesettle(1);
    gui_holdsettle(&inner);
    gui_releasesettle(&inner);
    EXPECT_TRUE(gui_settleheld()) << "the outer hold is still in force";
    gui_settle(1);
    EXPECT_TRUE(shown.empty());
    gui_releasesettle(&outer);
    EXPECT_FALSE(gui_settleheld());
    gui_settle(1);
    EXPECT_EQ(shown, (std::vector<int32_t>{1}));
}

}  // namespace
