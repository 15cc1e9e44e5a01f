// A grid's tree rows opened and closed from outside their kernels: a press on
// a row's glyph posts Expanding or Retracting and a refusal keeps the branch;
// RowSetVisibleDepth and ColSorted as methods.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridhit.h"
#include "grid/gridmodel.h"
#include "grid/gridtree.h"
#include "grid/gridvisit.h"
#include "gridfixture.h"
#include "guiobj/guiqueue.h"

namespace {

class GridTreeRows : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // titles 100 wide and 19 high, rows of 21
        measures(13, 500, 300);
        run(U"'F.G'⎕WS'Values'(5 2⍴⍳10) ⋄ 'F.G'⎕WS'RowTreeDepth'(0 1 1 0 1) ⋄ MSG←⍬");
        run(U"'F.G'⎕WS'RowTreeStyle' 'ImagesAndLines'");
    }
    // The rows shown, as 0 and 1.
    std::string shown() {
        GridTree t = grid_tree(g);
        std::string s;
        for (UW i = 0; i < t.rows; i++) s += t.hidden[i] ? '0' : '1';
        return s;
    }
    void dq() {
        gui_postevent(EV_CELLDBLCLICK, g, 0, 0, 0, 0, 0, nullptr);
        run(U"⎕DQ'F'");
    }
};

TEST_F(GridTreeRows, AToggleWithoutACallbackOpensAndClosesAtOnce) {
    EXPECT_EQ(shown(), "10010");
    EXPECT_EQ(grid_togglerow(g, 0), 1);
    EXPECT_EQ(shown(), "11110") << "row 0's children shown, not row 3's";
    EXPECT_EQ(grid_togglerow(g, 0), 1);
    EXPECT_EQ(shown(), "10010");
    EXPECT_EQ(grid_togglerow(g, 1), 0) << "a leaf has nothing to open";
}

TEST_F(GridTreeRows, ACallbackSeesTheRowAndARefusalKeepsTheBranchClosed) {
    run(U"cb←{MSG,←⊂2↓⍵ ⋄ OK} ⋄ OK←0");
    run(U"'F.G'⎕WS'Event'(('Expanding' 'cb')('Retracting' 'cb')('CellDblClick' 1))");
    grid_togglerow(g, 3);
    dq();
    EXPECT_TRUE(truth(U"MSG≡,⊂,4")) << "Expanding with the row in ⎕IO";
    EXPECT_EQ(shown(), "10010") << "refused";
    run(U"OK←1 ⋄ MSG←⍬");
    grid_togglerow(g, 3);
    dq();
    EXPECT_EQ(shown(), "10011") << "let go on";
    grid_togglerow(g, 3);
    dq();
    EXPECT_TRUE(truth(U"MSG≡,¨4 4")) << "then Retracting";
    EXPECT_EQ(shown(), "10010");
}

TEST_F(GridTreeRows, ClosingTheCurrentRowsBranchMovesTheCellUp) {
    grid_togglerow(g, 0);
    grid_setstateword(g, GST_CURROW, 2);
    grid_togglerow(g, 0);
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 0);
}

TEST_F(GridTreeRows, TheGlyphIsHitOnlyWhereItIsDrawn) {
    // row 0 spans 19 to 40 in the row titles; its glyph is 9 square, 4 in
    EXPECT_EQ(grid_treehit(g, 8, 29), 0);
    EXPECT_EQ(grid_treehit(g, 60, 29), -1) << "beside the glyph";
    // row 3 is the second row shown
    EXPECT_EQ(grid_treehit(g, 8, 50), 3);
    run(U"'F.G'⎕WS'RowTreeStyle' 'LinesOnly'");
    EXPECT_EQ(grid_treehit(g, 8, 29), -1) << "no glyphs drawn";
}

TEST_F(GridTreeRows, RowSetVisibleDepthShowsTheRowsToADepth) {
    run(U"2⎕NQ'F.G' 'RowSetVisibleDepth' 1");
    EXPECT_EQ(shown(), "11111");
    grid_setstateword(g, GST_CURROW, 4);
    run(U"2⎕NQ'F.G' 'RowSetVisibleDepth' 0");
    EXPECT_EQ(shown(), "10010");
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 3) << "the current row goes up to its shown parent";
    EXPECT_TRUE(truth(U"0≡2⎕NQ'F.G' 'RowSetVisibleDepth' ¯1")) << "a negative depth does nothing";
}

TEST_F(GridTreeRows, ColSortedKeepsAStatePerColumn) {
    run(U"2⎕NQ'F.G' 'ColSorted' 2 1 ⋄ 2⎕NQ'F.G' 'ColSorted' 5 ¯1 ⋄ R←2⎕NQ'F.G' 'ColSorted' 1 7");
    EXPECT_TRUE(truth(U"R≡0")) << "only ¯1, 0 and 1 act";
    UW k;
    const int8_t* s = grid_byteslot(g, GSL_SORTSTATE, &k);
    ASSERT_TRUE(s);
    ASSERT_EQ(k, 5u) << "grown to the fifth column";
    EXPECT_EQ(std::string(s, s + 5), std::string("\0\1\0\0\xff", 5));
}

}  // namespace
