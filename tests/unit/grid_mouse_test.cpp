// The Grid's cell mouse events: posted with the point, the buttons and
// shift state, the cell (row first, ⎕IO added) and the title under the
// pointer; their default handling: a press asks for the cell, the corner
// and titles ask for none, a double-click on the current cell enters InCell.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcursor.h"
#include "grid/gridhit.h"
#include "grid/gridmodel.h"
#include "gridfixture.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"

namespace {

class GridMouse : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // titles 100 wide and 19 high, cells 100 by 21
        measures(13, 500, 300);
        setslot(GSL_VALUES, U"8 3⍴0");
    }
    static int queuedcount() {
        int k = 0;
        evq_eachdesc([](EventDesc*, void* arg) { ++*static_cast<int*>(arg); }, &k);
        return k;
    }
    int64_t col() { return grid_stateword(g, GST_CURCOL); }
    int64_t row() { return grid_stateword(g, GST_CURROW); }
};

struct MouseCase {
    const char* what;
    int event;
    uint32_t msg, keys;
    int32_t x, y;
    int64_t message[7];   // after the object and the event's name: what ⎕DQ gives back (⎕IO 1)
};
const MouseCase mousecases[] = {
    {"a press on a cell", EV_CELLDOWN, GMM_LDOWN, 1, 250, 45, {45, 250, 1, 0, 2, 2, 0}},
    {"Shift and Ctrl are the shift state", EV_CELLDOWN, GMM_LDOWN, 1 | GMK_SHIFT | GMK_CONTROL, 150, 30,
     {30, 150, 1, 3, 1, 1, 0}},
    {"a release", EV_CELLUP, GMM_LUP, 0, 350, 100, {100, 350, 1, 0, 4, 3, 0}},
    {"a move with the left button held", EV_CELLOVER, GMM_MOVE, 1, 150, 30, {30, 150, 1, 0, 1, 1, 0}},
    {"over the column titles the row is ¯1 and the title is the column", EV_CELLDOWN, GMM_LDOWN, 1, 250, 5,
     {5, 250, 1, 0, -1, 2, 2}},
    {"over the row titles the column is ¯1", EV_CELLDOWN, GMM_LDOWN, 1, 50, 70, {70, 50, 1, 0, 3, -1, 3}},
    {"over the corner no title", EV_CELLDBLCLICK, GMM_LDBLCLK, 1, 20, 5, {5, 20, 1, 0, -1, -1, 0}},
};

class GridMouseEvents : public GridMouse, public testing::WithParamInterface<MouseCase> {};

TEST_P(GridMouseEvents, TheEventCarriesThePointTheCellAndTheTitle) {
    const MouseCase& k = GetParam();
    run(U"'F.G'⎕WS'Event'(('CellOver' 1)('CellDown' 1)('CellUp' 1)('CellDblClick' 1))");
    EXPECT_EQ(grid_mouseevent(g, k.event, k.msg, k.keys, k.x, k.y), 0) << k.what << ": left to the callback";
    EXPECT_EQ(col(), 0) << k.what;
    EXPECT_EQ(row(), 0) << k.what;
    run(U"R←⎕DQ'F'");
    W* items = value(U"∊2↓R");
    ASSERT_NE(items, nullptr);
    std::vector<int64_t> got;
    for (UW i = 0; i < pocketcount(items); i++) got.push_back(pock_intat(items, i, 99));
    EXPECT_EQ(got, std::vector<int64_t>(k.message, k.message + 7)) << k.what;
    EXPECT_TRUE(truth(U"'#.F.G'≡⊃R")) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridMouseEvents, testing::ValuesIn(mousecases),
                         [](const testing::TestParamInfo<MouseCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridMouse, PastTheLastCellNothingIsPosted) {
    run(U"'F.G'⎕WS'Event'('CellDown' 1)");
    EXPECT_EQ(grid_mouseevent(g, EV_CELLDOWN, GMM_LDOWN, 1, 450, 30), 1);
    EXPECT_EQ(grid_mouseevent(g, EV_CELLDOWN, GMM_LDOWN, 1, 150, 250), 1);
    EXPECT_EQ(queuedcount(), 0);
    EXPECT_EQ(col(), 0);
}

TEST_F(GridMouse, APressMakesTheCellCurrentButNotOneOnTheCornerOrATitle) {
    grid_mouseevent(g, EV_CELLDOWN, GMM_LDOWN, 1, 250, 45);
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(row(), 1);
    run(U"'F.G'⎕WS'Event'('CellMove' 1)");
    grid_mouseevent(g, EV_CELLDOWN, GMM_LDOWN, 1, 20, 5);
    grid_mouseevent(g, EV_CELLDOWN, GMM_LDOWN, 1, 250, 5);
    grid_mouseevent(g, EV_CELLDOWN, GMM_LDOWN, 1, 50, 70);
    EXPECT_EQ(queuedcount(), 0) << "no CellMove from the corner or the titles";
    grid_mouseevent(g, EV_CELLUP, GMM_LUP, 0, 350, 100);
    EXPECT_EQ(queuedcount(), 0) << "a release asks for no cell";
    grid_mouseevent(g, EV_CELLDOWN, GMM_LDOWN, 1, 350, 100);
    EXPECT_EQ(queuedcount(), 1) << "a press on another cell asks through CellMove";
}

TEST_F(GridMouse, ADoubleClickOnTheCurrentCellEntersInCell) {
    grid_mouseevent(g, EV_CELLDBLCLICK, GMM_LDBLCLK, 1, 250, 45);
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL) << "not the current cell";
    grid_mouseevent(g, EV_CELLDBLCLICK, GMM_LDBLCLK, 1, 150, 30);
    EXPECT_EQ(grid_inputmode(g), GIM_INCELL);
    guirec(g)[GRB_INPUTMODE] = GIM_ALWAYSSCROLL;
    grid_mouseevent(g, EV_CELLDBLCLICK, GMM_LDBLCLK, 1, 150, 30);
    EXPECT_EQ(grid_inputmode(g), GIM_ALWAYSSCROLL);
}

}  // namespace
