// The Grid's scroll bars as VScroll and HScroll ask: removed when all
// fits, kept disabled in mode -3, one unit per column and per shown row,
// the page one smaller while the last line is cut; written through the
// window's services with the title strips repainted when a bar comes or goes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcursor.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridscroll.h"
#include "gridfixture.h"
#include "guiobj/guitable.h"

namespace {

class GridScroll : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // 500 by 228: cells of 100 by 21 in an area of 400 by 209 right of
        // and below titles of 100 and 19
        measures(13, 500, 228);
        kept = gridwin;
    }
    void TearDown() override {
        gridwin = kept;
        GridFixture::TearDown();
    }
    void modes(int32_t h, int32_t v) {
        recset<int32_t>(guirec(g), WR_HSCROLL, h);
        recset<int32_t>(guirec(g), WR_VSCROLL, v);
    }
    GridWindowOps kept{};
};

struct BarCase {
    const char* what;
    const char32_t* values;
    const char32_t* widths;   // CellWidths or null
    const char32_t* hidden;   // RowHiddenDepth or null
    int32_t mode, top;
    bool vertical;
    GridBar want;
};
const BarCase barcases[] = {
    {"columns that do not fit need the bar, the cut last one off the page", U"8 5⍴0", nullptr, nullptr, -1, 0,
     false, {GBA_WRITE, 7, 4, 4, 0, true}},
    {"columns that fit remove the bar", U"8 3⍴0", nullptr, nullptr, -1, 0, false, {GBA_DROP, 0, 2, 3, 0, false}},
    {"one column wider than the window removes the bar", U"8 1⍴0", U"900", nullptr, -1, 0, false,
     {GBA_DROP, 0, 0, 0, 0, false}},
    {"an empty Values keeps an always-shown bar disabled", U"0 0⍴0", nullptr, nullptr, -3, 0, false,
     {GBA_WRITE, 15, 0, 0, 0, false}},
    {"an empty Values keeps the vertical bar disabled too", U"0 0⍴0", nullptr, nullptr, -3, 0, true,
     {GBA_WRITE, 15, 0, 0, 0, false}},
    {"a bar of mode 0 is left alone", U"8 5⍴0", nullptr, nullptr, 0, 0, false, {GBA_LEAVE, 0, 4, 4, 0, false}},
    {"rows that fit remove the vertical bar", U"8 5⍴0", nullptr, nullptr, -1, 0, true, {GBA_DROP, 0, 7, 8, 0, false}},
    {"the vertical bar counts only shown rows", U"30 5⍴0", nullptr, U"0 0 1 1", -1, 0, true,
     {GBA_WRITE, 7, 27, 10, 0, true}},
    {"its position counts the shown rows above the top", U"30 5⍴0", nullptr, U"0 0 1 1", -1, 5, true,
     {GBA_WRITE, 7, 27, 10, 3, true}},
    {"an always-shown bar with rows to scroll", U"30 5⍴0", nullptr, nullptr, -3, 0, true,
     {GBA_WRITE, 15, 29, 10, 0, false}},
};

class GridBars : public GridScroll, public testing::WithParamInterface<BarCase> {};

TEST_P(GridBars, TheBarShowsTheLinesThatDoNotFit) {
    const BarCase& k = GetParam();
    setslot(GSL_VALUES, k.values);
    if (k.widths) setslot(GSL_CELLWIDTHS, k.widths);
    if (k.hidden) setslot(GSL_ROWHIDDENDEPTH, k.hidden);
    grid_setstateword(g, GST_TOPROW, k.top);
    modes(k.vertical ? 0 : k.mode, k.vertical ? k.mode : 0);
    GridBar b[2];
    grid_barvalues(g, false, false, 17, 17, &b[0], &b[1]);
    const GridBar& got = b[k.vertical ? 1 : 0];
    EXPECT_EQ(got.action, k.want.action) << k.what;
    if (got.action == GBA_WRITE) {
        EXPECT_EQ(got.mask, k.want.mask) << k.what;
    }
    EXPECT_EQ(got.max, k.want.max) << k.what;
    EXPECT_EQ(got.page, k.want.page) << k.what;
    EXPECT_EQ(got.pos, k.want.pos) << k.what;
    EXPECT_EQ(got.needed, k.want.needed) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridBars, testing::ValuesIn(barcases),
                         [](const testing::TestParamInfo<BarCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridScroll, ABarPresentNowWidensTheAreaTheOtherIsMeasuredIn) {
    // 4 whole columns and a fifth cut: with a vertical bar of 17 present the
    // area is taken 17 wider, and the fifth column still does not fit
    setslot(GSL_VALUES, U"30 5⍴0");
    setslot(GSL_CELLWIDTHS, U"100 100 100 100 90");
    modes(-1, -1);
    GridBar b[2];
    grid_barvalues(g, false, false, 17, 17, &b[0], &b[1]);
    EXPECT_EQ(b[0].page, 4) << "the last column ends at 590, past 501";
    grid_barvalues(g, false, true, 17, 17, &b[0], &b[1]);
    EXPECT_EQ(b[0].page, 4);
    setslot(GSL_CELLWIDTHS, U"100 100 100 100 10");
    grid_barvalues(g, false, true, 17, 17, &b[0], &b[1]);
    EXPECT_EQ(b[0].action, GBA_DROP) << "five columns of 410 fit once the vertical bar's room is counted";
}

struct Written {
    bool horz;
    int mask;
    int32_t max, page, pos;
    int during;
};
std::vector<Written> written;
std::vector<bool> dropped;
std::vector<PixRect> repainted;
bool hbarnow, vbarnow;

TEST_F(GridScroll, SetScrollWritesTheBarsAndRepaintsATitleStripWhoseBarCame) {
    written.clear();
    dropped.clear();
    repainted.clear();
    hbarnow = vbarnow = false;
    gridwin.bars = [](int32_t, bool* h, bool* v, int32_t* hs, int32_t* vs) {
        *h = hbarnow;
        *v = vbarnow;
        *hs = *vs = 17;
        return true;
    };
    gridwin.writebar = [](int32_t, bool horz, int mask, int32_t max, int32_t page, int32_t pos) {
        written.push_back({horz, mask, max, page, pos, grid_inscrollupdate});
    };
    gridwin.dropbar = [](int32_t, bool horz) { dropped.push_back(horz); };
    gridwin.invalidate = [](int32_t, const PixRect* r) { repainted.push_back(r ? *r : PixRect{-1, -1, -1, -1}); };
    setslot(GSL_VALUES, U"30 3⍴0");
    modes(-1, -1);
    EXPECT_EQ(grid_setscroll(g), 1);
    EXPECT_EQ(grid_inscrollupdate, 0);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_FALSE(written[0].horz);
    EXPECT_EQ(written[0].mask, 7);
    EXPECT_EQ(written[0].max, 29);
    EXPECT_EQ(written[0].during, 1) << "written inside the update";
    EXPECT_EQ(dropped, std::vector<bool>{true}) << "the columns fit";
    ASSERT_EQ(repainted.size(), 1u) << "only the vertical bar came";
    EXPECT_EQ(repainted[0].right, 100) << "the row-title strip";
    EXPECT_EQ(repainted[0].bottom, 228);
    // nothing came or went
    vbarnow = true;
    repainted.clear();
    grid_setscroll(g);
    EXPECT_TRUE(repainted.empty());
}

TEST_F(GridScroll, DraggingPastTheCellsScrollsALineAndBringsThePointBack) {
    setslot(GSL_VALUES, U"30 9⍴0");
    grid_setstateword(g, GST_LEFTCOL, 3);
    grid_setstateword(g, GST_TOPROW, 3);
    int32_t x = 50, y = 100;
    int64_t c, r;
    EXPECT_EQ(grid_autoscroll(g, &x, &y, &c, &r, 3, nullptr), 3);
    EXPECT_EQ(grid_stateword(g, GST_LEFTCOL), 2) << "left of the row titles: one column back";
    EXPECT_EQ(x, 0);
    EXPECT_EQ(grid_stateword(g, GST_TOPROW), 3) << "inside the rows: no vertical scroll";
    EXPECT_EQ(r, 6) << "the row under the point";
    x = 150, y = 240;
    grid_autoscroll(g, &x, &y, &c, &r, 3, nullptr);
    EXPECT_EQ(grid_stateword(g, GST_TOPROW), 4) << "below the cells: one row on";
    EXPECT_EQ(y, 228);
    x = 150, y = 5;
    grid_autoscroll(g, &x, &y, &c, &r, 1, nullptr);
    EXPECT_EQ(grid_stateword(g, GST_TOPROW), 4) << "the vertical direction was not asked for";
}

TEST_F(GridScroll, OverALockedColumnTheDragDoesNotExtendAcross) {
    setslot(GSL_VALUES, U"30 9⍴0");
    grid_lockline(g, 6, 0, true);
    int32_t x = 150, y = 100;
    int64_t c, r;
    EXPECT_EQ(grid_autoscroll(g, &x, &y, &c, &r, 3, nullptr), 2);
    EXPECT_EQ(c, 6);
    GridCellRange sel{1, 2, 3, 4};
    EXPECT_EQ(grid_autoscroll(g, &x, &y, &c, &r, 7, &sel), 3) << "relative to the selection";
}

TEST_F(GridScroll, TheCurrentCellIsBroughtIntoViewUnlessItIsTooLargeAndFirst) {
    setslot(GSL_VALUES, U"30 9⍴0");
    grid_setstateword(g, GST_CURCOL, 6);
    grid_setstateword(g, GST_CURROW, 12);
    grid_showcurrent(g);
    EXPECT_EQ(grid_stateword(g, GST_LEFTCOL), 3);
    EXPECT_EQ(grid_stateword(g, GST_TOPROW), 4);
    setslot(GSL_CELLHEIGHTS, U"500");
    grid_setstateword(g, GST_CURROW, 4);
    grid_showcurrent(g);
    EXPECT_EQ(grid_stateword(g, GST_TOPROW), 4) << "taller than the area and the top row already";
}

TEST_F(GridScroll, CountShownSkipsHiddenRows) {
    setslot(GSL_VALUES, U"10 2⍴0");
    setslot(GSL_ROWHIDDENDEPTH, U"0 1 1 0 2");
    EXPECT_EQ(grid_countshown(g, 0, 10), 7);
    EXPECT_EQ(grid_countshown(g, 1, 5), 1);
    EXPECT_EQ(grid_countshown(g, 3, 3), 0);
}

}  // namespace

namespace {

// How a scroll repaints: the whole client area, the area less the locked
// lines of the parts that moved, or the pixels moved.
std::vector<std::string> repaints;

struct RepaintCase {
    const char* name;
    const char32_t* widths;      // CellWidths or null
    const char32_t* heights;     // CellHeights or null
    const char32_t* linewidth;   // GridLineWidth or null
    int64_t lockrow, lockcol;    // -1 for none
    int64_t left, top;           // scrolled to
    const char* want;
};
const RepaintCase repaintcases[] = {
    {"NoLocksMoveThePixels", nullptr, nullptr, nullptr, -1, -1, 0, 3, "scroll 0 -63"},
    {"BothWaysRepaintsAll", nullptr, nullptr, nullptr, -1, -1, 1, 3, "all"},
    {"ALockedRowKeepsItsPixels", nullptr, nullptr, nullptr, 5, -1, 0, 3, "unlocked 2"},
    {"ALockedColumnKeepsItsPixels", nullptr, nullptr, nullptr, -1, 4, 2, 0, "unlocked 1"},
    {"ALockedRowMovesSidewaysWithTheCells", nullptr, nullptr, nullptr, 5, -1, 2, 0, "scroll -200 0"},
    {"SeveralLineWidthsRepaintAll", nullptr, nullptr, U"1 2", 5, -1, 0, 3, "all"},
    {"RowsOfTheirOwnHeightsRepaintAll", nullptr, U"30⍴25", nullptr, 5, -1, 0, 3, "all"},
    {"ColumnsOfTheirOwnWidthsLeaveARowScrollAlone", U"9⍴90", nullptr, nullptr, 5, -1, 0, 3, "unlocked 2"},
};

class GridRepaint : public GridScroll, public testing::WithParamInterface<RepaintCase> {};

}  // namespace

TEST_P(GridRepaint, ByTheLockedLinesInView) {
    const RepaintCase& c = GetParam();
    setslot(GSL_VALUES, U"30 9⍴0");
    if (c.widths) setslot(GSL_CELLWIDTHS, c.widths);
    if (c.heights) setslot(GSL_CELLHEIGHTS, c.heights);
    if (c.linewidth) setslot(GSL_GRIDLINEWIDTH, c.linewidth);
    if (c.lockrow >= 0) grid_lockline(g, c.lockrow, 0, false);
    if (c.lockcol >= 0) grid_lockline(g, c.lockcol, 0, true);
    repaints.clear();
    gridwin.invalidate = [](int32_t, const PixRect* r) { repaints.push_back(r ? "part" : "all"); };
    gridwin.invalidateunlocked = [](int32_t, int parts, const PixRect*) {
        repaints.push_back("unlocked " + std::to_string(parts));
    };
    gridwin.scroll = [](int32_t, int32_t dx, int32_t dy, const PixRect*) {
        repaints.push_back("scroll " + std::to_string(dx) + " " + std::to_string(dy));
    };
    ASSERT_EQ(grid_scrollto(g, c.left, c.top, false, false, false, false), 1);
    ASSERT_EQ(repaints.size(), 1u) << c.name;
    EXPECT_EQ(repaints[0], c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridRepaint, testing::ValuesIn(repaintcases),
                         [](const testing::TestParamInfo<RepaintCase>& i) { return std::string(i.param.name); });
