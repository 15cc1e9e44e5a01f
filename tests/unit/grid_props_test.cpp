// The Grid's model and layout properties through ⎕WC, ⎕WS and ⎕WG: the
// checks that refuse a value and keep the old one, what a value set reads
// back as, and what it does to the layout.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"

namespace {

class GridProps : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        measures(13, 500, 300);
        run(U"'F.G'⎕WS'Values'(2 3⍴⍳6)");
    }
};

struct RefusalCase {
    const char* what;
    const char32_t* set;      // the ⎕WS argument
    uint32_t error;
    const char32_t* stays;    // true after the refusal
};
const RefusalCase refusals[] = {
    {"values that are a vector", U"'Values'(⍳3)", ERR_RANK, U"(2 3⍴⍳6)≡'F.G'⎕WG'Values'"},
    {"values that are a scalar", U"'Values' 5", ERR_RANK, U"(2 3⍴⍳6)≡'F.G'⎕WG'Values'"},
    {"values of rank 3", U"'Values'(2 2 2⍴0)", ERR_RANK, U"(2 3⍴⍳6)≡'F.G'⎕WG'Values'"},
    {"a title height of text", U"'TitleHeight' 'ab'", ERR_DOMAIN, U"(,30)≡'F.G'⎕WG'TitleHeight'"},
    {"a title height matrix", U"'TitleHeight'(2 2⍴1)", ERR_RANK, U"(,30)≡'F.G'⎕WG'TitleHeight'"},
    {"nested cell widths", U"'CellWidths'(1 2)(3 4)", ERR_DOMAIN, U"50 60 70≡'F.G'⎕WG'CellWidths'"},
    {"a cell width matrix", U"'CellWidths'(1 3⍴9)", ERR_RANK, U"50 60 70≡'F.G'⎕WG'CellWidths'"},
    {"line types as a matrix", U"'RowLineTypes'(2 2⍴1)", ERR_RANK, U"⍬≡'F.G'⎕WG'RowLineTypes'"},
    {"line widths of text", U"'GridLineWidth' 'x'", ERR_DOMAIN, U"⍬≡'F.G'⎕WG'GridLineWidth'"},
    {"clip cells of 2", U"'ClipCells' 2", ERR_DOMAIN, U"1≡'F.G'⎕WG'ClipCells'"},
    {"the vertical scroll bar", U"'VScroll' ¯1", ERR_NONCE, U"(2 3⍴⍳6)≡'F.G'⎕WG'Values'"},
    {"the horizontal scroll bar", U"'HScroll' ¯3", ERR_NONCE, U"(2 3⍴⍳6)≡'F.G'⎕WG'Values'"},
};

class GridRefusals : public GridProps, public testing::WithParamInterface<RefusalCase> {};

TEST_P(GridRefusals, ARefusedValueLeavesTheOldOne) {
    const RefusalCase& c = GetParam();
    run(U"'F.G'⎕WS'TitleHeight' 30");
    run(U"'F.G'⎕WS'CellWidths'(50 60 70)");
    EXPECT_EQ(runquiet((U"'F.G'⎕WS" + std::u32string(c.set)).c_str()), c.error) << c.what;
    EXPECT_TRUE(truth(c.stays)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridRefusals, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<RefusalCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridProps, ValuesGivenAtCreationMakeTheState) {
    run(U"'F.H'⎕WC'Grid'('Values'(3 2⍴'abcdef'))('CellHeights' 40)('ClipCells' 0)");
    int32_t h = objectnamed("F.H");
    ASSERT_GT(h, 1);
    EXPECT_TRUE(truth(U"(3 2⍴'abcdef')≡'F.H'⎕WG'Values'"));
    EXPECT_NE(grid_state(h), nullptr);
    EXPECT_NE(grid_lineitem(h, GLI_CELLSET), nullptr) << "every cell is set";
    EXPECT_TRUE(truth(U"40 40 40≡'F.H'⎕WG'CellHeights'"));
    EXPECT_TRUE(truth(U"0≡'F.H'⎕WG'ClipCells'"));
    EXPECT_EQ(grid_realrowheight(h, 2), 40);
}

TEST_F(GridProps, ValuesComeFirstAmongTheGivenValuesAfterTheType) {
    run(U"'F.H'⎕WC'Grid'(2 2⍴⍳4)(10 20)");
    EXPECT_TRUE(truth(U"(2 2⍴⍳4)≡'F.H'⎕WG'Values'"));
    EXPECT_TRUE(truth(U"10 20≡'F.H'⎕WG'Posn'"));
    EXPECT_EQ(runquiet(U"'F.J'⎕WC'Grid'(150 20)(100 200)"), uint32_t(ERR_RANK)) << "a position is no Values";
    EXPECT_EQ(objectnamed("F.J"), 0);
}

TEST_F(GridProps, ValuesSetAgainKeepTheGridConsistent) {
    grid_setstateword(g, GST_CURROW, 1);
    run(U"'F.G'⎕WS'Values'(1 3⍴0)");
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 0) << "the last row is current";
    EXPECT_TRUE(truth(U"(1 3⍴0)≡'F.G'⎕WG'Values'"));
}

TEST_F(GridProps, CellWidthsAreKeptInPixelsWithTheDefaultsFilledIn) {
    run(U"'F.G'⎕WS'CellWidths'(¯1 ¯1 200)");
    EXPECT_TRUE(truth(U"100 100 200≡'F.G'⎕WG'CellWidths'"));
    EXPECT_EQ(pock_intat(grid_slot(g, GSL_CELLWIDTHS), 0, 0), 100);
    run(U"'F.G'⎕WS'CellHeights' ¯1");
    EXPECT_TRUE(truth(U"21 21≡'F.G'⎕WG'CellHeights'"));
}

TEST_F(GridProps, AnEmptyTitleHeightIsTheDefaultAgain) {
    run(U"'F.G'⎕WS'TitleHeight' 30");
    EXPECT_EQ(grid_titleheight(g), 30);
    run(U"'F.G'⎕WS'TitleHeight' ⍬");
    EXPECT_TRUE(truth(U"⍬≡'F.G'⎕WG'TitleHeight'"));
    EXPECT_EQ(grid_titleheight(g), 19) << "the height of W plus 6";
}

TEST_F(GridProps, AWiderGridLineWidensTheColumn) {
    run(U"'F.G'⎕WS'CellWidths' 80");
    EXPECT_EQ(grid_realcolwidth(g, 1), 80);
    run(U"'F.G'⎕WS'GridLineWidth' 3");
    EXPECT_EQ(grid_realcolwidth(g, 1), 82);
    run(U"'F.G'⎕WS'GridLineWidth'(1 5)");
    run(U"'F.G'⎕WS'ColLineTypes'(1 2 1)");
    EXPECT_EQ(grid_realcolwidth(g, 0), 80);
    EXPECT_EQ(grid_realcolwidth(g, 1), 84);
    EXPECT_TRUE(truth(U"1 2 1≡'F.G'⎕WG'ColLineTypes'"));
}

TEST_F(GridProps, ClipCellsIsTheInverseOfItsFlag) {
    run(U"'F.G'⎕WS'ClipCells' 0");
    EXPECT_TRUE(recflags(guirec(g)) & GRF_NOCLIP);
    EXPECT_TRUE(truth(U"0≡'F.G'⎕WG'ClipCells'"));
    run(U"'F.G'⎕WS'ClipCells' 1");
    EXPECT_FALSE(recflags(guirec(g)) & GRF_NOCLIP);
}

}  // namespace
