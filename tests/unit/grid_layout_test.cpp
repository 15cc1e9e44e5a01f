// The Grid's geometry: line sizes from CellWidths, CellHeights, grid lines
// and hidden rows, the title strips, positions from the scrolled corner,
// the visible counts with and without ClipCells, cell and editor rectangles.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "gridfixture.h"

namespace {

class GridLayout : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // text 13 pixels high: rows of 21, titles of 19
        measures(13, 500, 300);
        setslot(GSL_VALUES, U"8 5⍴0");
    }
    void noclip(bool on) {
        uint8_t* r = guirec(g);
        recsetflags(r, on ? recflags(r) | GRF_NOCLIP : recflags(r) & ~GRF_NOCLIP);
    }
};

struct WidthCase {
    const char* what;
    const char32_t* widths;      // CellWidths, or null
    const char32_t* linewidth;   // GridLineWidth, or null
    const char32_t* coltypes;    // ColLineTypes, or null
    int64_t column;
    int32_t width;
};
const WidthCase widthcases[] = {
    {"no widths give the default", nullptr, nullptr, nullptr, 2, 100},
    {"one width is every column's", U"40", nullptr, nullptr, 4, 40},
    {"a negative width is the default", U"50 ¯1 70", nullptr, nullptr, 1, 100},
    {"beyond a longer vector the default", U"50 60", nullptr, nullptr, 3, 100},
    {"a width of 0", U"50 0 70", nullptr, nullptr, 1, 0},
    {"a line of 3 adds 2", U"50 60", U"3", nullptr, 1, 62},
    {"a line of 1 adds nothing", U"50 60", U"1", nullptr, 0, 50},
    {"a line below 1 counts as 1", U"50", U"0", nullptr, 0, 50},
    {"the line type picks the width", U"50", U"1 4", U"1 2 1", 1, 53},
    {"type 0 is type 1", U"50", U"2 4", U"0 2", 0, 51},
    {"a type without a width takes the first", U"50", U"3 4", U"5", 2, 52},
    {"a column beyond the line types is type 1", U"50", U"3 4", U"2 2", 4, 52},
};

class GridWidths : public GridLayout, public testing::WithParamInterface<WidthCase> {};

TEST_P(GridWidths, AColumnIsItsCellWidthPlusItsLine) {
    const WidthCase& c = GetParam();
    if (c.widths) setslot(GSL_CELLWIDTHS, c.widths);
    if (c.linewidth) setslot(GSL_GRIDLINEWIDTH, c.linewidth);
    if (c.coltypes) setslot(GSL_COLLINETYPES, c.coltypes);
    EXPECT_EQ(grid_realcolwidth(g, c.column), c.width) << c.what;
    EXPECT_EQ(grid_colwidth(g, c.column), c.width) << c.what << ": no locks, shown where it is";
}

INSTANTIATE_TEST_SUITE_P(All, GridWidths, testing::ValuesIn(widthcases),
                         [](const testing::TestParamInfo<WidthCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridLayout, RowHeightsFollowTheFontLinesAndTheTree) {
    EXPECT_EQ(grid_realrowheight(g, 0), 21) << "text of 13 plus 8";
    setslot(GSL_CELLHEIGHTS, U"30 ¯1 15");
    setslot(GSL_GRIDLINEWIDTH, U"1 2");
    setslot(GSL_ROWLINETYPES, U"2 1 1 2");
    setslot(GSL_ROWHIDDENDEPTH, U"0 0 1 0 2");
    EXPECT_EQ(grid_realrowheight(g, 0), 31);
    EXPECT_EQ(grid_realrowheight(g, 1), 21);
    EXPECT_EQ(grid_realrowheight(g, 2), 0) << "hidden by a collapsed parent";
    EXPECT_EQ(grid_realrowheight(g, 3), 22);
    EXPECT_EQ(grid_realrowheight(g, 4), 0);
    EXPECT_EQ(grid_realrowheight(g, 5), 21) << "beyond the hidden counts: shown";
}

TEST_F(GridLayout, TheTitleStripsFollowTheFontUnlessGivenASize) {
    EXPECT_EQ(grid_titleheight(g), 19) << "the height of W plus 6";
    EXPECT_EQ(grid_titlewidth(g), 100);
    setslot(GSL_TITLEHEIGHT, U"30 40");
    setslot(GSL_TITLEWIDTH, U"60");
    EXPECT_EQ(grid_titleheight(g), 30) << "its first element";
    EXPECT_EQ(grid_titlewidth(g), 60);
    setslot(GSL_TITLEHEIGHT, U"⍬");
    EXPECT_EQ(grid_titleheight(g), 19) << "an empty value is the default again";
    measures(20, 500, 300);
    EXPECT_EQ(grid_titleheight(g), 26);
    EXPECT_EQ(grid_rowdefault(g), 28);
    guisvc.textextent = nullptr;
    EXPECT_EQ(grid_titleheight(g), 28) << "unmeasured: the default row height";
}

TEST_F(GridLayout, DefaultWidthsAreScaledWithTheDpi) {
    coordscale = CoordScale{1, 150};
    EXPECT_EQ(grid_realcolwidth(g, 0), 150);
    EXPECT_EQ(grid_titlewidth(g), 150);
    setslot(GSL_CELLWIDTHS, U"¯1 ¯1 200");
    EXPECT_EQ(grid_realcolwidth(g, 2), 200) << "a given width is pixels already";
}

TEST_F(GridLayout, CellWidthsReadAsOneWidthPerColumnInPixels) {
    setslot(GSL_VALUES, U"2 3⍴0");
    setslot(GSL_CELLWIDTHS, U"¯1 ¯1 200");
    EXPECT_TRUE(truth(U"100 100 200≡'F.G'⎕WG'CellWidths'"));
    setslot(GSL_CELLWIDTHS, U"70");
    EXPECT_TRUE(truth(U"70 70 70≡'F.G'⎕WG'CellWidths'"));
    EXPECT_TRUE(truth(U"21 21≡'F.G'⎕WG'CellHeights'"));
    EXPECT_EQ(pocketcount(grid_slot(g, GSL_CELLWIDTHS)), 3u) << "one value is made one per column";
    EXPECT_EQ(pock_intat(grid_slot(g, GSL_CELLHEIGHTS), 1, 0), -1) << "the default is kept as -1, to follow the font";
}

struct PositionCase {
    const char* what;
    int32_t left, top;   // the scrolled corner
    int64_t col, row;
    int64_t x, y;
};
// widths 50 60 70 80 90, heights 20 25 30 35 ..., titles 100 wide and 19 high
const PositionCase positions[] = {
    {"the first cell", 0, 0, 0, 0, 100, 19},
    {"sums from the corner", 0, 0, 3, 2, 280, 64},
    {"scrolled: the left column starts at the titles", 2, 1, 2, 1, 100, 19},
    {"scrolled: later ones add from it", 2, 1, 4, 3, 250, 74},
    {"before the left column: less than the titles", 2, 1, 0, 0, -10, -1},
    {"one before the left column", 2, 1, 1, 1, 40, 19},
};

class GridPositions : public GridLayout, public testing::WithParamInterface<PositionCase> {};

TEST_P(GridPositions, ALineStartsAfterThoseFromTheCorner) {
    const PositionCase& c = GetParam();
    setslot(GSL_CELLWIDTHS, U"50 60 70 80 90");
    setslot(GSL_CELLHEIGHTS, U"20 25 30 35 40 45 50 55");
    grid_setstateword(g, GST_LEFTCOL, c.left);
    grid_setstateword(g, GST_TOPROW, c.top);
    EXPECT_EQ(grid_colx(g, c.col), c.x) << c.what;
    EXPECT_EQ(grid_rowy(g, c.row), c.y) << c.what;
    int64_t x = 0, y = 0;
    bool shown = c.col >= c.left && c.row >= c.top;
    EXPECT_EQ(grid_cellxy(g, c.col, c.row, &x, &y), shown) << c.what;
    if (shown) {
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

INSTANTIATE_TEST_SUITE_P(All, GridPositions, testing::ValuesIn(positions),
                         [](const testing::TestParamInfo<PositionCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridLayout, LockedLinesArePlacedWhereTheirDisplayPositionIs) {
    setslot(GSL_CELLWIDTHS, U"50 60 70 80 90");
    grid_lockline(g, 4, 0, true);   // the 90-wide column shown first
    EXPECT_EQ(grid_colwidth(g, 0), 90);
    EXPECT_EQ(grid_colx(g, 1), 190);
    int64_t x = 0, y = 0;
    ASSERT_TRUE(grid_realcellxy(g, 0, 0, &x, &y));
    EXPECT_EQ(x, 190) << "real column 0 is shown second";
    ASSERT_TRUE(grid_realcellxy(g, 4, 0, &x, &y));
    EXPECT_EQ(x, 100);
}

TEST_F(GridLayout, ACellsSizeIsItsShownLines) {
    setslot(GSL_CELLWIDTHS, U"50 60 70 80 90");
    setslot(GSL_ROWHIDDENDEPTH, U"0 0 1");
    grid_lockline(g, 4, 0, true);
    int32_t w = 0, h = 0;
    grid_cellsize(g, 0, 1, &w, &h);
    EXPECT_EQ(w, 90) << "the locked column shown first";
    EXPECT_EQ(h, 21);
    grid_cellsize(g, 1, 2, &w, &h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 0) << "a hidden row";
}

// The rectangles grid_lockregion hands out, as "left top right bottom" texts.
std::string lockregion(int32_t g, int parts, bool all) {
    std::string s;
    grid_lockregion(g, parts, all, appendrect, &s);
    return s;
}

struct LockRegionCase {
    const char* name;
    int parts;
    bool all;
    const char* rects;
};

class GridLockRegion : public GridLayout, public testing::WithParamInterface<LockRegionCase> {};

TEST_P(GridLockRegion, TheVisibleLockedLines) {
    const LockRegionCase& c = GetParam();
    setslot(GSL_CELLWIDTHS, U"50 60 70 80 90");
    grid_lockline(g, 4, 0, true);   // shown first, away from its place
    grid_lockline(g, 2, 2, true);   // locked where it is
    grid_lockline(g, 5, 0, false);
    EXPECT_EQ(lockregion(g, c.parts, c.all), c.rects);
}

// columns shown 90 50 70 60 80 wide from x 100 below titles of 19, in a
// client of 500 by 300; rows of 21
INSTANTIATE_TEST_SUITE_P(
    , GridLockRegion,
    testing::Values(LockRegionCase{"ColumnsAway", 1, false, "100 19 190 300"},
                    LockRegionCase{"AllColumns", 1, true, "100 19 190 300, 240 19 310 300"},
                    LockRegionCase{"RowsAcrossTheClient", 2, false, "0 19 500 40"},
                    LockRegionCase{"Both", 3, false, "100 19 190 300, 0 19 500 40"},
                    LockRegionCase{"Neither", 0, true, ""}),
    [](const testing::TestParamInfo<LockRegionCase>& i) { return std::string(i.param.name); });

TEST_F(GridLayout, NoLocksNoRegion) {
    EXPECT_EQ(lockregion(g, 3, true), "");
}

struct VisibleCase {
    const char* what;
    int32_t width, height;   // client area
    bool noclip;             // ClipCells 0
    const char32_t* widths;
    int64_t cols, rows;
    int overflow;
};
// five columns, eight rows of 21 below titles of 19, right of titles of 100
const VisibleCase visibles[] = {
    {"everything fits", 700, 200, false, U"100", 5, 8, 0},
    {"a column cut off is counted with ClipCells", 550, 200, false, U"100", 5, 8, 1},
    {"a column cut off is not counted without ClipCells", 550, 200, true, U"100", 4, 8, 1},
    {"a last column one pixel past the edge is not cut off", 599, 200, true, U"100", 5, 8, 0},
    {"the last column exactly filling the area", 600, 200, true, U"100", 5, 8, 0},
    {"rows overflow", 700, 100, false, U"100", 5, 4, 2},
    {"rows cut off without ClipCells", 700, 100, true, U"100", 5, 3, 2},
    {"both overflow", 300, 100, false, U"100", 3, 4, 3},
    {"a first column wider than the area still counts", 250, 200, true, U"300", 1, 8, 1},
    {"no room at all", 50, 10, false, U"100", 1, 1, 3},
};

class GridVisible : public GridLayout, public testing::WithParamInterface<VisibleCase> {};

TEST_P(GridVisible, TheVisibleCountsFollowTheAreaAndClipCells) {
    const VisibleCase& c = GetParam();
    measures(13, c.width, c.height);
    noclip(c.noclip);
    setslot(GSL_CELLWIDTHS, c.widths);
    int64_t cols = -1, rows = -1;
    EXPECT_EQ(grid_visiblecounts(g, nullptr, &cols, &rows), c.overflow) << c.what;
    EXPECT_EQ(cols, c.cols) << c.what;
    EXPECT_EQ(rows, c.rows) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridVisible, testing::ValuesIn(visibles),
                         [](const testing::TestParamInfo<VisibleCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridLayout, AClipRectangleNarrowsTheCountAndIsCutBackToTheCells) {
    setslot(GSL_CELLWIDTHS, U"100");
    PixRect clip{250, 0, 1000, 1000};
    int64_t cols, rows;
    EXPECT_EQ(grid_visiblecounts(g, &clip, &cols, &rows), 1) << "two columns not counted";
    EXPECT_EQ(cols, 3) << "from x 250: columns of 100 up to the client's right edge";
    EXPECT_EQ(clip.right, 550) << "cut back to the end of the third";
    measures(13, 2000, 2000);
    clip = PixRect{100, 19, 1000, 1000};
    grid_visiblecounts(g, &clip, &cols, &rows);
    EXPECT_EQ(cols, 5);
    EXPECT_EQ(clip.right, 600) << "cut back to the end of the last column";
    EXPECT_EQ(clip.bottom, 19 + 8 * 21);
}

TEST_F(GridLayout, TheCellsFillTheAreaOnlyWhenTheyReachBothEdges) {
    PixRect r;
    EXPECT_FALSE(grid_cellsfill(g, &r)) << "five columns end at 600 in an area 500 wide, but rows end at 187";
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.bottom, 19 + 8 * 21);
    measures(13, 450, 150);
    EXPECT_TRUE(grid_cellsfill(g, &r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 19);
    EXPECT_EQ(r.right, 450);
    EXPECT_EQ(r.bottom, 150);
}

TEST_F(GridLayout, ACellsRectangleTakesInItsGridLine) {
    PixRect r{};
    ASSERT_TRUE(grid_cellrect(g, 1, 2, &r));
    EXPECT_EQ(r.left, 199);
    EXPECT_EQ(r.top, 19 + 42 - 1);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 19 + 63);
    EXPECT_TRUE(grid_cellrect(g, 5, 8, &r)) << "the position just past the last line is accepted";
    EXPECT_FALSE(grid_cellrect(g, 6, 0, &r));
    EXPECT_FALSE(grid_cellrect(g, 0, 9, &r));
    EXPECT_FALSE(grid_cellrect(g, -1, 0, &r));
}

TEST_F(GridLayout, TheEditorCoversTheCurrentCellLessItsLines) {
    setslot(GSL_GRIDLINEWIDTH, U"3");
    grid_setstateword(g, GST_CURCOL, 1);
    grid_setstateword(g, GST_CURROW, 2);
    PixRect r{};
    ASSERT_TRUE(grid_editorrect(g, &r));
    // columns of 102 and rows of 23 with their lines of 3
    EXPECT_EQ(r.left, 202);
    EXPECT_EQ(r.top, 19 + 46);
    EXPECT_EQ(r.right, 202 + 102 - 3);
    EXPECT_EQ(r.bottom, 19 + 46 + 23 - 3);
    grid_setstateword(g, GST_CURCOL, 4);
    EXPECT_FALSE(grid_editorrect(g, &r)) << "column 4 starts past the area";
    grid_setstateword(g, GST_CURCOL, 0);
    grid_setstateword(g, GST_LEFTCOL, 1);
    EXPECT_FALSE(grid_editorrect(g, &r)) << "left of the left column";
}

TEST_F(GridLayout, WithoutAWindowTheCellAreaIsEmpty) {
    guisvc.clientsize = nullptr;
    PixRect a;
    grid_cellarea(g, &a);
    EXPECT_EQ(a.left, 100);
    EXPECT_EQ(a.top, 19);
    EXPECT_EQ(a.right, 100);
    EXPECT_EQ(a.bottom, 19);
    int64_t cols, rows;
    grid_visiblecounts(g, nullptr, &cols, &rows);
    EXPECT_EQ(cols, 1) << "the first line starts at the edge itself";
}

}  // namespace
