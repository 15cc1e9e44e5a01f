// What the Grid's window asks of the model: whether the shown cells leave
// part of the client area uncovered with ClipCells 0, locked axes, the
// changed mark of a cell editor, the painting settings' texts, and a grid
// saved with fewer slots brought to the current layout in its place.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcommit.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridwindow.h"
#include "gridfixture.h"
#include "gridolder.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"

namespace {

class GridWindow : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // rows of 21 below a title strip of 19, columns of 100 right of one of 100:
        // the 3 by 4 cells end at x 500 and y 82
        measures(13, 600, 200);
        setslot(GSL_VALUES, U"3 4⍴0");
    }
};

struct FitCase {
    const char* what;
    bool clip;
    int32_t width, height;
    int32_t leftcol;
    int fits;
};
const FitCase fitcases[] = {
    {"clipped cells never ask for it", true, 600, 200, 0, 0},
    {"room right and below", false, 600, 200, 0, 3},
    {"the edges themselves count", false, 500, 82, 0, 3},
    {"a pixel short on the right", false, 499, 200, 0, 2},
    {"a pixel short below", false, 600, 81, 0, 1},
    {"cells beyond both edges", false, 300, 50, 0, 0},
    {"scrolled right the cells end sooner", false, 450, 50, 1, 1},
};

class GridClipFits : public GridWindow, public testing::WithParamInterface<FitCase> {};

TEST_P(GridClipFits, BitsTellWhichEdgesTheCellsDoNotReach) {
    const FitCase& c = GetParam();
    uint8_t* r = guirec(g);
    recsetflags(r, c.clip ? recflags(r) & ~GRF_NOCLIP : recflags(r) | GRF_NOCLIP);
    clientw = c.width;
    clienth = c.height;
    grid_setstateword(g, GST_LEFTCOL, c.leftcol);
    EXPECT_EQ(grid_clipfits(g), c.fits) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, GridClipFits, testing::ValuesIn(fitcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindow, LockedAxesAreToldApart) {
    EXPECT_FALSE(grid_haslockedrows(g));
    EXPECT_FALSE(grid_haslockedcols(g));
    grid_lockline(g, 2, 0, false);
    EXPECT_TRUE(grid_haslockedrows(g));
    EXPECT_FALSE(grid_haslockedcols(g)) << "a locked row locks no column";
    grid_unlockline(g, 2, false);
    EXPECT_FALSE(grid_haslockedrows(g));
}

// The window side's marks and notices, noted.
std::string marks;
void notemark(int32_t e, bool on) { marks += "mark " + std::to_string(e) + (on ? " on " : " off "); }
void notenotify(int32_t p) { marks += "notify " + std::to_string(p) + " "; }

TEST_F(GridWindow, AChangedEditorIsMarkedAndOnlyARememberedOneIsTheLast) {
    run(U"'F.E'⎕WC'Grid'");
    int32_t e = objectnamed("F.E");
    GridCommitServices kept = gridcommitsvc;
    gridcommitsvc.mark = notemark;
    gridcommitsvc.notify = notenotify;
    marks.clear();
    grid_lastchanged = 0;
    recsetflags(guirec(e), recflags(guirec(e)) & ~GRF_EDITCHANGED);
    grid_markchanged(e, false);
    EXPECT_TRUE(recflags(guirec(e)) & GRF_EDITCHANGED);
    EXPECT_EQ(grid_lastchanged, 0);
    EXPECT_EQ(marks, "mark " + std::to_string(e) + " on notify " + std::to_string(objectnamed("F")) + " ")
        << "its window marked and its parent told";
    grid_markchanged(e, true);
    EXPECT_EQ(grid_lastchanged, e);
    gridcommitsvc = kept;
}

struct SettingCase {
    const char* what;
    const char16_t* text;
    int absent, value;
};
const SettingCase settingcases[] = {
    {"absent", nullptr, 1, 1},         {"empty is absent", u"", 0, 0},   {"a number", u"2", 0, 2},
    {"zero", u"0", 1, 0},              {"not a number", u"yes", 1, 0},   {"digits then text", u"12px", 0, 12},
    {"a negative number", u"-1", 0, -1},
};
class GridSettingTexts : public testing::TestWithParam<SettingCase> {};
TEST_P(GridSettingTexts, ATextIsReadAsADecimalInteger) {
    const SettingCase& c = GetParam();
    EXPECT_EQ(grid_settingvalue(c.text, c.absent), c.value) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, GridSettingTexts, testing::ValuesIn(settingcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

struct OlderCase {
    const char* what;
    int slots;
    int32_t treestyle;
};
const OlderCase oldercases[] = {
    {"before tree styles", 30, 3},
    {"with tree styles", 40, 2},
};
class GridOlderLayout : public GridWindow, public testing::WithParamInterface<OlderCase> {};

TEST_P(GridOlderLayout, AnOlderGridTakesTheCurrentLayoutInItsOwnPlace) {
    const OlderCase& c = GetParam();
    setslot(GSL_VALUES, U"2 3⍴⍳6");
    run(U"'F.H'⎕WC'Grid'");
    guisvc.create[GC_EDIT] = made;
    run(U"'F.G.K'⎕WC'Edit'");
    int32_t h = objectnamed("F.H"), k = objectnamed("F.G.K");
    recset<int32_t>(guirec(g), GRB_ROWTREESTYLE, 2);   // not the default, to see it kept
    grid_makeolder(g, c.slots);
    ASSERT_EQ(guiobj_at(g)[GO_NSLOTS], c.slots);
    grid_upgrade(g);
    EXPECT_EQ(guiobj_at(g)[GO_NSLOTS], GRID_SLOTS);
    EXPECT_TRUE(truth(U"(2 3⍴⍳6)≡'F.G'⎕WG'Values'")) << c.what;
    EXPECT_TRUE(truth(U"(,⊂'F.G.K')≡⎕WN'F.G'")) << "its child is still its child";
    EXPECT_EQ(guiparent(k), g);
    EXPECT_EQ(guiparent(g), objectnamed("F"));
    EXPECT_TRUE(truth(U"'F.G' 'F.H'≡⎕WN'F'")) << "it keeps its place before its sibling";
    EXPECT_EQ(guiparent(h), objectnamed("F"));
    EXPECT_EQ(recget<int32_t>(guirec(g), GRB_ROWTREESTYLE), c.treestyle);
    run(U"⎕EX'F'");
    EXPECT_EQ(wscheckguarded(), 0) << "nothing leaked or freed twice";
}
INSTANTIATE_TEST_SUITE_P(Cases, GridOlderLayout, testing::ValuesIn(oldercases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindow, ACurrentGridIsLeftAsItIs) {
    W* before = guiobj_at(g);
    grid_upgrade(g);
    EXPECT_EQ(guiobj_at(g), before);
}

}  // namespace
