// What lies under a point of a Grid window: cells in Values coordinates
// (through scrolling and locks), the title strips and the corner, the
// counts past the last line, cells outside the view, borders that can be
// dragged, the edge of the selected block, and presses counted as titles.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcursor.h"
#include "grid/gridhit.h"
#include "grid/gridlock.h"
#include "grid/gridresize.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"
#include "guiobj/guitable.h"

namespace {

class GridHit : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // titles 100 wide and 19 high, cells 100 by 21, a client area of 500 by 300
        measures(13, 500, 300);
        setslot(GSL_VALUES, U"8 3⍴0");
    }
    void TearDown() override {
        grid_celleditorok = nullptr;
        GridFixture::TearDown();
    }
};

struct PointCase {
    const char* what;
    int32_t x, y;
    int32_t left, top;   // the scrolled corner
    int64_t lockcol;     // real column locked at position 0, or -1
    int64_t c, r;
    bool inside;
};
const PointCase pointcases[] = {
    {"the corner", 50, 10, 0, 0, -1, -1, -1, true},
    {"the column-title strip", 150, 10, 0, 0, -1, 0, -1, true},
    {"the row-title strip", 50, 30, 0, 0, -1, -1, 0, true},
    {"a cell", 250, 45, 0, 0, -1, 1, 1, true},
    {"the first pixel of a cell", 200, 40, 0, 0, -1, 1, 1, true},
    {"the last pixel before it", 199, 39, 0, 0, -1, 0, 0, true},
    {"below the last row is the row count", 150, 200, 0, 0, -1, 0, 8, false},
    {"right of the last column is the column count", 450, 30, 0, 0, -1, 3, 0, false},
    {"a scrolled grid counts from its corner", 150, 30, 1, 2, -1, 1, 2, true},
    {"a locked column is found where it is shown", 150, 30, 0, 0, 2, 2, 0, true},
    {"the column shown after the locked one", 250, 30, 0, 0, 2, 0, 0, true},
};

class GridPoint : public GridHit, public testing::WithParamInterface<PointCase> {};

TEST_P(GridPoint, ThePointFindsItsCell) {
    const PointCase& k = GetParam();
    grid_setstateword(g, GST_LEFTCOL, k.left);
    grid_setstateword(g, GST_TOPROW, k.top);
    if (k.lockcol >= 0) grid_lockline(g, k.lockcol, 0, true);
    int64_t c = 99, r = 99;
    EXPECT_EQ(grid_cellfrompoint(g, k.x, k.y, &c, &r), k.inside) << k.what;
    EXPECT_EQ(c, k.c) << k.what;
    EXPECT_EQ(r, k.r) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridPoint, testing::ValuesIn(pointcases),
                         [](const testing::TestParamInfo<PointCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridHit, NearPointCountsBackwardsLeftOfTheView) {
    setslot(GSL_VALUES, U"8 9⍴0");
    grid_setstateword(g, GST_LEFTCOL, 5);
    int64_t c, r;
    grid_cellnearpoint(g, 50, 30, &c, &r);
    EXPECT_EQ(c, 4) << "the column left of the first displayed one";
    EXPECT_EQ(r, 0);
    grid_cellnearpoint(g, -150, 30, &c, &r);
    EXPECT_EQ(c, 2);
    grid_cellnearpoint(g, -1000, 30, &c, &r);
    EXPECT_EQ(c, -1) << "before the first column";
    grid_cellnearpoint(g, 480, 290, &c, &r);
    EXPECT_EQ(c, 8);
    EXPECT_EQ(r, -1) << "below the last row";
}

struct BorderCase {
    const char* what;
    int32_t x, y;
    int kind;
    int64_t index;
};
const BorderCase bordercases[] = {
    {"the right edge of column 0", 199, 10, 1, 0},
    {"3 pixels past it", 202, 10, 1, 0},
    {"too far inside the column", 150, 10, -1, -1},
    {"the right edge of column 1", 298, 10, 1, 1},
    {"the bottom edge of row 0", 50, 39, 0, 0},
    {"the bottom edge of row 2 from above", 50, 78, 0, 2},
    {"inside a cell is no border", 250, 39, -1, -1},
    {"the title strip's own height", 50, 18, 0, -1},
    {"the row titles' own width", 99, 5, 1, -1},
};

class GridBorder : public GridHit, public testing::WithParamInterface<BorderCase> {};

TEST_P(GridBorder, BordersThatCanBeDraggedAreFound) {
    const BorderCase& k = GetParam();
    grid_setlineitem(g, GLI_RESIZECOLS, si_ref(A(value(U"3⍴1"))));
    grid_setlineitem(g, GLI_RESIZEROWS, si_ref(A(value(U"8⍴1"))));
    guirec(g)[GRB_RESIZECOLTITLES] = 1;
    guirec(g)[GRB_RESIZEROWTITLES] = 1;
    int64_t index = 99;
    EXPECT_EQ(grid_resizehit(g, k.x, k.y, &index), k.kind) << k.what;
    EXPECT_EQ(index, k.index) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridBorder, testing::ValuesIn(bordercases),
                         [](const testing::TestParamInfo<BorderCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridHit, OnlyResizableLinesAndTitlesHaveBorders) {
    grid_setlineitem(g, GLI_RESIZECOLS, si_ref(A(value(U"1 0 1"))));
    int64_t index;
    EXPECT_EQ(grid_resizehit(g, 298, 10, &index), -1) << "column 1 is not resizable";
    EXPECT_EQ(grid_resizehit(g, 199, 10, &index), 1);
    EXPECT_EQ(grid_resizehit(g, 50, 18, &index), -1) << "ResizeColTitles is 0";
    EXPECT_EQ(grid_resizehit(g, 50, 39, &index), -1) << "no row is resizable";
}

TEST_F(GridHit, TheEdgeOfTheSelectedBlockMovesIt) {
    PixRect block{100, 100, 200, 200};
    EXPECT_TRUE(grid_movehit(g, 101, 150, &block));
    EXPECT_TRUE(grid_movehit(g, 150, 197, &block));
    EXPECT_FALSE(grid_movehit(g, 150, 150, &block)) << "inside the block";
    EXPECT_FALSE(grid_movehit(g, 50, 50, &block)) << "outside it";
    EXPECT_FALSE(grid_movehit(g, 101, 150, nullptr)) << "no single block";
}

TEST_F(GridHit, APressOnALockedCellThatCannotBeEnteredIsOneOnATitle) {
    EXPECT_TRUE(grid_titlelike(g, -1, 3));
    EXPECT_TRUE(grid_titlelike(g, 2, -1));
    EXPECT_FALSE(grid_titlelike(g, 1, 1));
    grid_celleditorok = [](int32_t, int64_t, int64_t) { return false; };
    uint8_t* rec = guirec(g);
    recsetflags(rec, recflags(rec) & ~GRF_ENTERREADONLY);
    EXPECT_FALSE(grid_titlelike(g, 1, 1)) << "not locked";
    grid_lockline(g, 1, 0, true);
    EXPECT_TRUE(grid_titlelike(g, 1, 1));
    rec = guirec(g);   // the lock entry's allocation moved it
    recsetflags(rec, recflags(rec) | GRF_ENTERREADONLY);
    EXPECT_FALSE(grid_titlelike(g, 1, 1)) << "read-only cells are entered";
}

}  // namespace
