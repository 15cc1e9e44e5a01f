// The Grid's current cell: moves clamped into Values, CellMove asked for
// and waited on, the keyboard's steps over hidden, narrow, read-only and
// locked lines, wrapping and AutoExpand, and scrolling by lines, pages,
// the thumb and into view.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcursor.h"
#include "grid/gridkeys.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridscroll.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"

namespace {

class GridCursor : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // rows of 21 below titles of 19, columns of 100 right of titles of 100:
        // a client area of 500 by 228 shows 4 columns and 10 rows
        measures(13, 500, 228);
        setslot(GSL_VALUES, U"8 5⍴0");
    }
    void TearDown() override {
        grid_celleditorok = nullptr;
        GridFixture::TearDown();
    }
    int64_t col() { return grid_stateword(g, GST_CURCOL); }
    int64_t row() { return grid_stateword(g, GST_CURROW); }
    int64_t top() { return grid_stateword(g, GST_TOPROW); }
    int64_t left() { return grid_stateword(g, GST_LEFTCOL); }
    void current(int64_t c, int64_t r) {
        grid_setstateword(g, GST_CURCOL, int32_t(c));
        grid_setstateword(g, GST_CURROW, int32_t(r));
    }
    void setflag(uint32_t bit, bool on) {
        uint8_t* r = guirec(g);
        recsetflags(r, on ? recflags(r) | bit : recflags(r) & ~bit);
    }
    // The events queued, in order.
    static std::vector<EventDesc> queued() {
        std::vector<EventDesc> v;
        evq_eachdesc([](EventDesc* d, void* arg) { static_cast<std::vector<EventDesc>*>(arg)->push_back(*d); }, &v);
        return v;
    }
    static int key(int32_t n, int vk, int shift = 0) { return grid_key(n, GKM_KEYDOWN, vk, shift, nullptr); }
};

// ---- moves clamped into Values -------------------------------------------------------------------

struct ClampCase {
    const char* what;
    const char32_t* values;
    int64_t c, r, wantc, wantr;
};
const ClampCase clampcases[] = {
    {"far past the end goes to the last cell", U"8 5⍴0", 99, 99, 4, 7},
    {"a negative column goes to the first", U"8 5⍴0", -3, 2, 0, 2},
    {"a cell inside stays", U"8 5⍴0", 3, 6, 3, 6},
    {"an empty Values clamps to the corner", U"0 0⍴0", 5, 5, 0, 0},
    {"a grid of one column", U"3 1⍴0", 2, 9, 0, 2},
};

class GridClamp : public GridCursor, public testing::WithParamInterface<ClampCase> {};

TEST_P(GridClamp, AMoveIsClampedIntoValues) {
    const ClampCase& k = GetParam();
    setslot(GSL_VALUES, k.values);
    EXPECT_EQ(grid_movecell(g, k.c, k.r, 0, false, false, 0, true), 1) << k.what;
    EXPECT_EQ(col(), k.wantc) << k.what;
    EXPECT_EQ(row(), k.wantr) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridClamp, testing::ValuesIn(clampcases),
                         [](const testing::TestParamInfo<ClampCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridCursor, AMoveLeavesInCellButNotThePermanentModes) {
    guirec(g)[GRB_INPUTMODE] = GIM_INCELL;
    grid_movecell(g, 1, 1, 0, false, false, 0, true);
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL);
    guirec(g)[GRB_INPUTMODE] = GIM_ALWAYSINCELL;
    grid_movecell(g, 2, 1, 0, false, false, 0, true);
    EXPECT_EQ(grid_inputmode(g), GIM_ALWAYSINCELL);
}

// ---- CellMove -------------------------------------------------------------------------------------

TEST_F(GridCursor, WithACallbackTheMoveWaitsForCellMoveWhichIsAskedOnce) {
    run(U"'F.G'⎕WS'Event'('CellMove' 1)");
    EXPECT_EQ(grid_requestmove(g, 3, 2, 1, true, -1), 0);
    EXPECT_EQ(col(), 0) << "the callback sees the old cell still current";
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(grid_requestmove(g, 3, 2, 1, false, -1), 0) << "a second request for the same cell";
    grid_requestmove(g, 1, 4, 0, false, 1);
    std::vector<EventDesc> q = queued();
    ASSERT_EQ(q.size(), 2u) << "one CellMove per cell asked for";
    EXPECT_EQ(q[0].event, EV_CELLMOVE);
    EXPECT_EQ(q[0].object, g);
    EXPECT_EQ(int64_t(q[0].arg[0]), 2) << "row first";
    EXPECT_EQ(int64_t(q[0].arg[1]), 3);
    EXPECT_EQ(int64_t(q[0].arg[2]), 1) << "scroll flag";
    EXPECT_EQ(int64_t(q[0].arg[3]), 1) << "extend flag";
    EXPECT_EQ(q[0].extra, 0) << "not a click";
    EXPECT_EQ(int64_t(q[1].arg[2]), 0) << "a click does not scroll";
    EXPECT_EQ(q[1].extra, 1) << "the click flag";
}

TEST_F(GridCursor, WithoutACallbackTheMoveHappensAtOnce) {
    EXPECT_EQ(grid_requestmove(g, 3, 2, 1, false, -1), 1);
    EXPECT_EQ(col(), 3);
    EXPECT_EQ(row(), 2);
    EXPECT_TRUE(queued().empty());
}

TEST_F(GridCursor, TheCurrentCellAndCellsThatCannotBeEnteredAskNothing) {
    run(U"'F.G'⎕WS'Event'('CellMove' 1)");
    current(1, 1);
    EXPECT_EQ(grid_requestmove(g, 1, 1, 0, false, 1), 0);
    setslot(GSL_CELLWIDTHS, U"100 100 0 100 100");
    EXPECT_EQ(grid_requestmove(g, 2, 1, 1, false, -1), 0) << "a column of width 0";
    setslot(GSL_ROWHIDDENDEPTH, U"0 0 0 1");
    EXPECT_EQ(grid_requestmove(g, 1, 3, 1, false, -1), 0) << "a hidden row";
    EXPECT_TRUE(queued().empty());
}

// ---- keyboard steps ------------------------------------------------------------------------------

struct StepCase {
    const char* what;
    int vk, shift;
    int64_t c, r;            // the current cell before
    int64_t wantc, wantr;
};
constexpr int TAB = 9, ENTER = 13, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
const StepCase stepcases[] = {
    {"Tab moves right", TAB, 0, 0, 0, 1, 0},
    {"Tab at the last column wraps to the next row", TAB, 0, 4, 0, 0, 1},
    {"Tab at the last cell wraps to the first", TAB, 0, 4, 7, 0, 0},
    {"Shift Tab at the first column wraps back", TAB, GKS_SHIFT, 0, 1, 4, 0},
    {"Enter moves down", ENTER, 0, 2, 3, 2, 4},
    {"Enter on the last row wraps to the next column's top", ENTER, 0, 2, 7, 3, 0},
    {"Shift Enter on the first row wraps to the previous column's bottom", ENTER, GKS_SHIFT, 2, 0, 1, 7},
    {"Right at the last column stays", RIGHT, 0, 4, 2, 4, 2},
    {"Down on the last row stays", DOWN, 0, 1, 7, 1, 7},
    {"Left moves left", LEFT, 0, 3, 3, 2, 3},
    {"Up moves up", UP, 0, 3, 3, 3, 2},
};

class GridStep : public GridCursor, public testing::WithParamInterface<StepCase> {};

TEST_P(GridStep, KeysMoveTheCurrentCell) {
    const StepCase& k = GetParam();
    current(k.c, k.r);
    EXPECT_EQ(key(g, k.vk, k.shift), 1) << k.what;
    EXPECT_EQ(col(), k.wantc) << k.what;
    EXPECT_EQ(row(), k.wantr) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridStep, testing::ValuesIn(stepcases),
                         [](const testing::TestParamInfo<StepCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridCursor, StepsPassOverHiddenRowsNarrowColumnsAndReadOnlyCells) {
    setslot(GSL_ROWHIDDENDEPTH, U"0 0 0 1 1");
    current(0, 2);
    key(g, DOWN);
    EXPECT_EQ(row(), 5) << "rows 3 and 4 are hidden";
    setslot(GSL_CELLWIDTHS, U"100 0 100 100 100");
    key(g, RIGHT);
    EXPECT_EQ(col(), 2) << "column 1 has no width";
    // an editor that takes no input, while read-only cells are not entered
    grid_celleditorok = [](int32_t, int64_t c, int64_t) { return c != 3; };
    setflag(GRF_ENTERREADONLY, false);
    key(g, TAB);
    EXPECT_EQ(col(), 4);
    setflag(GRF_ENTERREADONLY, true);
    key(g, LEFT);
    EXPECT_EQ(col(), 3) << "EnterReadOnlyCells enters it";
}

TEST_F(GridCursor, AGridOfCellsThatCannotBeEnteredRequestsNothing) {
    run(U"'F.G'⎕WS'Event'('CellMove' 1)");
    grid_celleditorok = [](int32_t, int64_t, int64_t) { return false; };
    setflag(GRF_ENTERREADONLY, false);
    for (int vk : {TAB, ENTER, RIGHT, DOWN}) key(g, vk);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(col(), 0);
    EXPECT_EQ(row(), 0);
}

// Row 5 locked at the top: the rows are shown 5 0 1 2 3 4 6 7.  A search
// that took the current cell's real row for its display position would
// start from the wrong place.
struct LockedStep {
    const char* what;
    int vk, shift;
    int64_t r, wantr;   // real rows
};
const LockedStep lockedsteps[] = {
    {"down from the locked row goes to the row shown under it", ENTER, 0, 5, 0},
    {"up from the row under the locked one goes to it", UP, 0, 0, 5},
    {"down over the locked row's own place", DOWN, 0, 4, 6},
    {"up past the locked row's own place", UP, 0, 6, 4},
    {"Shift Enter from the row under the locked one", ENTER, GKS_SHIFT, 0, 5},
};

class GridLockedStep : public GridCursor, public testing::WithParamInterface<LockedStep> {};

TEST_P(GridLockedStep, StepsFollowTheDisplayedOrder) {
    const LockedStep& k = GetParam();
    grid_lockline(g, 5, 0, false);
    current(2, k.r);
    key(g, k.vk, k.shift);
    EXPECT_EQ(row(), k.wantr) << k.what;
    EXPECT_EQ(col(), 2) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridLockedStep, testing::ValuesIn(lockedsteps),
                         [](const testing::TestParamInfo<LockedStep>& i) { return casename(i.param.what, i.index); });

TEST_F(GridCursor, EnterOnTheLastRowWithAutoExpandAsksForARowOfSizeMinus2) {
    run(U"'F.G'⎕WS'Event'(('AddRow' 1)('AddCol' 1))");
    setflag(GRF_EXPANDROWS, true);
    current(2, 7);
    EXPECT_EQ(key(g, ENTER), 1);
    setflag(GRF_EXPANDCOLS, true);
    current(4, 3);
    key(g, TAB);
    std::vector<EventDesc> q = queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].event, EV_ADDROW);
    EXPECT_EQ(int64_t(q[0].arg[0]), 8) << "after the last row";
    EXPECT_EQ(int64_t(q[0].arg[2]), -2) << "the size code";
    EXPECT_EQ(q[1].event, EV_ADDCOL);
    EXPECT_EQ(int64_t(q[1].arg[0]), 5);
    EXPECT_EQ(int64_t(q[1].arg[2]), -1);
    EXPECT_EQ(col(), 4) << "the cell stays until the row or column is there";
    EXPECT_EQ(row(), 3);
}

TEST_F(GridCursor, TabInsideABlockCyclesWithoutCellMove) {
    run(U"'F.G'⎕WS'Event'('CellMove' 1)");
    GridCellRange block{1, 2, 2, 3};
    current(1, 2);
    const int64_t want[][2] = {{2, 2}, {1, 3}, {2, 3}, {1, 2}};
    for (const auto& w : want) {
        EXPECT_EQ(grid_key(g, GKM_KEYDOWN, TAB, 0, &block), 1);
        EXPECT_EQ(col(), w[0]);
        EXPECT_EQ(row(), w[1]);
    }
    grid_key(g, GKM_KEYDOWN, ENTER, 0, &block);
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(row(), 3) << "Enter goes down the block's column";
    EXPECT_TRUE(queued().empty());
}

// ---- InputModeKey --------------------------------------------------------------------------------

TEST_F(GridCursor, InputModeKeySwitchesOnKeyDownOnlySoATypedQReachesTheEditor) {
    guirec(g)[GRB_INPUTMODEKEY] = 113;   // F2, no modifier
    guirec(g)[GRB_INPUTMODEKEY + 1] = 0;
    EXPECT_EQ(grid_key(g, GKM_CHAR, 'q', 0, nullptr), 0) << "a q typed is the editor's";
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL);
    EXPECT_EQ(grid_key(g, GKM_KEYDOWN, 113, 0, nullptr), 1);
    EXPECT_EQ(grid_inputmode(g), GIM_INCELL);
    EXPECT_EQ(key(g, RIGHT), 0) << "in InCell the arrows stay in the editor";
    EXPECT_EQ(col(), 0);
    EXPECT_EQ(grid_key(g, GKM_KEYDOWN, 113, 0, nullptr), 1);
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL);
    EXPECT_EQ(grid_key(g, GKM_KEYDOWN, 113, GKS_SHIFT, nullptr), 0) << "another shift state is another key";
    guirec(g)[GRB_INPUTMODE] = GIM_ALWAYSINCELL;
    grid_key(g, GKM_KEYDOWN, 113, 0, nullptr);
    EXPECT_EQ(grid_inputmode(g), GIM_ALWAYSINCELL) << "AlwaysInCell does not leave InCell";
    EXPECT_EQ(grid_key(g, GKM_KEYDOWN, RIGHT, GKS_ALT, nullptr), 0) << "Alt keys are not the grid's";
    guirec(g)[GRB_INPUTMODE] = GIM_INCELL;
    EXPECT_EQ(grid_key(g, GKM_KEYDOWN, 27, 0, nullptr), 0) << "Esc reaches the editor too";
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL) << "and leaves InCell";
}

// ---- paging keys ---------------------------------------------------------------------------------

struct PageCase {
    const char* what;
    int vk, shift;
    int64_t c, r, wantc, wantr;
};
constexpr int PGUP = 33, PGDN = 34, END = 35, HOME = 36;
const PageCase pagecases[] = {
    {"PageDown moves the visible rows less one", PGDN, 0, 1, 0, 1, 9},
    {"PageDown on the last page stops at the last row", PGDN, 0, 1, 25, 1, 29},
    {"PageDown to a hidden row goes back to one shown", PGDN, 0, 1, 3, 1, 11},
    {"PageUp moves back the visible rows less one", PGUP, 0, 1, 20, 1, 11},
    {"PageUp near the top stops at row 0", PGUP, 0, 1, 4, 1, 0},
    {"End goes to the last column that has a width", END, 0, 0, 4, 3, 4},
    {"Home goes to the first column", HOME, 0, 3, 4, 0, 4},
    {"Ctrl End goes to the last row's last column", END, GKS_CTRL, 0, 4, 3, 29},
    {"Ctrl Home goes to the first cell", HOME, GKS_CTRL, 3, 14, 0, 0},
};

class GridPage : public GridCursor, public testing::WithParamInterface<PageCase> {};

TEST_P(GridPage, PagingKeysMoveToAVisitableCell) {
    const PageCase& k = GetParam();
    setslot(GSL_VALUES, U"30 5⍴0");
    setslot(GSL_CELLWIDTHS, U"100 100 100 100 0");
    setslot(GSL_ROWHIDDENDEPTH, U"0 0 0 0 0 0 0 0 0 0 0 0 1");
    current(k.c, k.r);
    EXPECT_EQ(key(g, k.vk, k.shift), 1) << k.what;
    EXPECT_EQ(col(), k.wantc) << k.what;
    EXPECT_EQ(row(), k.wantr) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridPage, testing::ValuesIn(pagecases),
                         [](const testing::TestParamInfo<PageCase>& i) { return casename(i.param.what, i.index); });

// ---- scrolling ------------------------------------------------------------------------------------

struct LinesCase {
    const char* what;
    int code;
    int64_t visible, locked, lines;
};
const LinesCase linescases[] = {
    {"a page of 10 rows with 2 locked scrolls 7", GSC_PAGEDOWN, 10, 2, 7},
    {"a page of 2 rows with 1 locked scrolls 1", GSC_PAGEDOWN, 2, 1, 1},
    {"a page down of 1 row still scrolls 1", GSC_PAGEDOWN, 1, 0, 1},
    {"a page up of 10 rows scrolls back 9", GSC_PAGEUP, 10, 0, -9},
    {"a page up of 2 with 1 locked scrolls back 1", GSC_PAGEUP, 2, 1, -1},
    {"a line down", GSC_LINEDOWN, 10, 2, 1},
    {"a line up", GSC_LINEUP, 10, 2, -1},
};

class GridLines : public GridCursor, public testing::WithParamInterface<LinesCase> {};

TEST_P(GridLines, ScrollCodesMoveByLines) {
    const LinesCase& k = GetParam();
    EXPECT_EQ(grid_scrolllines(k.code, k.visible, k.locked), k.lines) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridLines, testing::ValuesIn(linescases),
                         [](const testing::TestParamInfo<LinesCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridCursor, APageDownWithTwoLockedRowsKeepsThemOnTopAndScrollsSeven) {
    setslot(GSL_VALUES, U"30 5⍴0");
    grid_lockline(g, 0, 0, false);
    grid_lockline(g, 1, 1, false);
    grid_scrollcode(g, true, GSC_PAGEDOWN, 0);
    EXPECT_EQ(top(), 7);
    int64_t first = top(), second = top() + 1, third = top() + 2;
    grid_toreal(g, &first, false);
    grid_toreal(g, &second, false);
    grid_toreal(g, &third, false);
    EXPECT_EQ(first, 0) << "the locked rows stay first on the screen";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 9) << "under them the rows scrolled by 7";
}

TEST_F(GridCursor, ALockedRowStaysFirstWhenScrollingFiveRows) {
    setslot(GSL_VALUES, U"30 5⍴0");
    grid_lockline(g, 9, 0, false);
    grid_scrollby(g, 0, 5, false, false);
    EXPECT_EQ(top(), 5);
    int64_t shown = top();
    grid_toreal(g, &shown, false);
    EXPECT_EQ(shown, 9);
}

TEST_F(GridCursor, TheThumbCountsOnlyShownRows) {
    setslot(GSL_VALUES, U"30 5⍴0");
    setslot(GSL_ROWHIDDENDEPTH, U"0 0 1 1");
    EXPECT_EQ(grid_thumbrow(g, 5), 7) << "rows 2 and 3 hidden";
    EXPECT_EQ(grid_thumbrow(g, 0), 0);
    grid_scrollcode(g, true, GSC_THUMBTRACK, 5);
    EXPECT_EQ(top(), 7);
    grid_scrollcode(g, false, GSC_THUMBPOSITION, 1);
    EXPECT_EQ(left(), 1);
}

TEST_F(GridCursor, TopAndBottomOfTheBars) {
    setslot(GSL_VALUES, U"30 5⍴0");
    grid_scrollcode(g, true, GSC_BOTTOM, 0);
    EXPECT_EQ(top(), 21) << "the last rows that are wholly shown fill the page";
    grid_scrollcode(g, true, GSC_TOP, 0);
    EXPECT_EQ(top(), 0);
    // rows taller than the area: one line before the last
    setslot(GSL_CELLHEIGHTS, U"500");
    grid_scrollcode(g, true, GSC_BOTTOM, 0);
    EXPECT_EQ(top(), 28);
}

TEST_F(GridCursor, ScrollingRightWhenTheRestFitsChangesNothing) {
    setslot(GSL_VALUES, U"8 3⍴0");
    EXPECT_EQ(grid_scrollby(g, 1, 0, false, false), 0);
    EXPECT_EQ(left(), 0);
    setslot(GSL_VALUES, U"8 9⍴0");
    EXPECT_EQ(grid_scrollby(g, 99, 0, false, false), 1);
    EXPECT_EQ(left(), 5) << "no blank space right of the last column";
    EXPECT_EQ(grid_scrollto(g, 5, 0, false, false, false, false), 0);
    EXPECT_EQ(grid_scrollto(g, 8, 0, false, false, true, false), 1) << "no-limit goes on";
}

TEST_F(GridCursor, AQueuedIndexChangedTakesTheLatestOrigin) {
    run(U"'F.G'⎕WS'Event'('IndexChanged' 1)");
    setslot(GSL_VALUES, U"30 9⍴0");
    grid_scrollto(g, 2, 3, false, true, false, false);
    grid_scrollto(g, 4, 6, false, true, false, false);
    std::vector<EventDesc> q = queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].event, EV_INDEXCHANGED);
    EXPECT_EQ(int64_t(q[0].arg[0]), 6) << "top row";
    EXPECT_EQ(int64_t(q[0].arg[1]), 4) << "left column";
}

TEST_F(GridCursor, AMoveScrollsTheNewCellIntoView) {
    setslot(GSL_VALUES, U"30 9⍴0");
    grid_movecell(g, 6, 12, 3, false, false, 0, true);
    EXPECT_EQ(left(), 3) << "column 6 ends at the area's right edge";
    EXPECT_EQ(top(), 4) << "row 12 wholly shown: the tenth row is cut by a pixel";
    grid_movecell(g, 1, 1, 3, false, false, 0, true);
    EXPECT_EQ(left(), 1) << "left of the view it becomes the first";
    EXPECT_EQ(top(), 1);
    grid_movecell(g, 8, 20, 0, false, false, 0, true);
    EXPECT_EQ(left(), 1) << "a click does not scroll";
}

}  // namespace

namespace {

// ---- CellMove through the event loop and as a method ------------------------------------------------

class GridCellMove : public GridCursor {
protected:
    // A CellMove for real cell (2, 3) asked for, dispatched by ⎕DQ to a
    // callback answering result, the ⎕DQ ended by a double-click after it.
    void movewithcallback(int result) {
        run(U"cb←{" + std::u32string(1, char32_t(U'0' + result)) + U"}");
        run(U"'F.G'⎕WS'Event'(('CellMove' 'cb')('CellDblClick' 1))");
        EXPECT_EQ(grid_requestmove(g, 2, 3, 1, false, -1), 0);
        gui_postevent(163, g, 0, 0, 0, 0, 0, nullptr);
        run(U"⎕DQ'F'");
    }
};

TEST_F(GridCellMove, ACallbackAnswering0KeepsTheCell) {
    movewithcallback(0);
    EXPECT_EQ(col(), 0);
    EXPECT_EQ(row(), 0);
}

TEST_F(GridCellMove, ACallbackAnswering1LetsTheCellMove) {
    movewithcallback(1);
    EXPECT_EQ(col(), 2);
    EXPECT_EQ(row(), 3);
}

TEST_F(GridCellMove, TheMethodIsClampedAndCountsRowFirstInIndexOrigin) {
    run(U"2 ⎕NQ'F.G' 'CellMove' 99 99");
    EXPECT_EQ(col(), 4);
    EXPECT_EQ(row(), 7);
    run(U"2 ⎕NQ'F.G' 'CellMove' 2 4");
    EXPECT_EQ(col(), 3);
    EXPECT_EQ(row(), 1);
    run(U"⎕IO←0 ⋄ 2 ⎕NQ'F.G' 'CellMove' 2 4");
    EXPECT_EQ(col(), 4);
    EXPECT_EQ(row(), 2);
}

}  // namespace
