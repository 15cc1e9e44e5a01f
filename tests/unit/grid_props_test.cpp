// The Grid's model and layout properties through ⎕WC, ⎕WS and ⎕WG: the
// checks that refuse a value and keep the old one, what a value set reads
// back as, and what it does to the layout.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/celleditor.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridscroll.h"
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

// ---- what follows a store ------------------------------------------------------------------------

struct FollowCase {
    const char* what;
    const char32_t* set;   // the ⎕WS argument
    int titles;            // the title strips redrawn with the cells, -1 for no redraw
    bool erase, bars;
};
const FollowCase follows[] = {
    {"cell widths: the column titles and the bars", U"'CellWidths' 80", 1, true, true},
    {"cell heights: the row titles and the bars", U"'CellHeights' 30", 2, true, true},
    {"the title width: every strip and the bars", U"'TitleWidth' 60", 7, true, true},
    {"grid lines: every strip and the bars", U"'GridLineWidth' 2", 7, true, true},
    {"the grid's colour: no erasing", U"'GridFCol'(255 0 0)", 0, false, false},
    {"the align character: its widths dropped", U"'AlignChar' '.'", 8, true, false},
    {"the tree style: the row titles", U"'RowTreeStyle' 'LinesOnly'", 2, true, false},
    {"the input mode key: nothing to show", U"'InputModeKey'(114 0)", -1, false, false},
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.what; }
class GridFollowUps : public GridProps, public testing::WithParamInterface<FollowCase> {
protected:
    void SetUp() override {
        GridProps::SetUp();
        saved = grideditsvc;
        savedwin = gridwin;
        titles = -1, erase = false, bars = 0;
        grideditsvc.redraw = [](int32_t, int t, bool e) { titles = t, erase = e; };
        gridwin.bars = [](int32_t, bool*, bool*, int32_t*, int32_t*) { bars++; return false; };
    }
    void TearDown() override {
        grideditsvc = saved;
        gridwin = savedwin;
        GridProps::TearDown();
    }
    GridEditorServices saved{};
    GridWindowOps savedwin{};
    static inline int titles, bars;
    static inline bool erase;
};

TEST_P(GridFollowUps, TheStoreIsShown) {
    const FollowCase& c = GetParam();
    run(U"'F.G'⎕WS" + std::u32string(c.set));
    EXPECT_EQ(titles, c.titles);
    if (c.titles >= 0) EXPECT_EQ(erase, c.erase);
    EXPECT_EQ(bars > 0, c.bars);
}
INSTANTIATE_TEST_SUITE_P(All, GridFollowUps, testing::ValuesIn(follows),
                         [](const testing::TestParamInfo<FollowCase>& i) { return casename(i.param.what, i.index); });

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

// A value refused with the error (and, where the grid words it, the
// message) it gets, the value set before it read back unchanged.
struct CheckCase {
    const char* what;
    const char32_t* prop;
    const char32_t* before;   // set first (none: the grid's own)
    const char32_t* refused;
    uint32_t error;
    const char16_t* message;  // none: the plain error
};
const CheckCase checks[] = {
    {"an unknown selection word", U"CellSelect", U"'Rows'", U"'Bogus'", ERR_DOMAIN, u"Invalid grid selection type: Bogus"},
    {"an unknown word among good ones", U"CellSelect", U"'Rows'", U"('Any' 'Odd')", ERR_DOMAIN,
     u"Invalid grid selection type: Odd"},
    {"an empty selection word", U"CellSelect", U"'Rows'", U"''", ERR_DOMAIN, nullptr},
    {"a selection number", U"CellSelect", U"'Rows'", U"1", ERR_DOMAIN, nullptr},
    {"a selection word matrix", U"CellSelect", U"'Rows'", U"(2 3⍴'Any')", ERR_RANK, nullptr},
    {"title depths not from zero", U"RowTitleDepth", U"(0 1 1)", U"(1 0)", ERR_DOMAIN,
     u"Title Depths must begin with a 0, and has a depth limit of 255"},
    {"title depths past 255", U"RowTitleDepth", U"(0 1 1)", U"(0 256)", ERR_DOMAIN,
     u"Title Depths must begin with a 0, and has a depth limit of 255"},
    {"column title depths as a matrix", U"ColTitleDepth", U"(0 1)", U"(2 2⍴0)", ERR_RANK, nullptr},
    {"tree depths past 255", U"RowTreeDepth", U"(0 1)", U"(0 300)", ERR_DOMAIN,
     u"Title Depths must begin with a 0, and has a depth limit of 255"},
    {"a negative tree depth", U"RowTreeDepth", U"(0 1)", U"(0 ¯1)", ERR_DOMAIN,
     u"Title Depths must begin with a 0, and has a depth limit of 255"},
    {"a modifier past 7", U"InputModeKey", U"(114 2)", U"(113 8)", ERR_DOMAIN, nullptr},
    {"a key past 255", U"InputModeKey", U"(114 2)", U"(256 0)", ERR_DOMAIN, nullptr},
    {"a negative key", U"InputModeKey", U"(114 2)", U"(¯1 0)", ERR_DOMAIN, nullptr},
    {"three key numbers", U"InputModeKey", U"(114 2)", U"(113 0 0)", ERR_LENGTH, nullptr},
    {"a key alone", U"InputModeKey", U"(114 2)", U"113", ERR_LENGTH, nullptr},
    {"a key of text", U"InputModeKey", U"(114 2)", U"'ab'", ERR_DOMAIN, nullptr},
    {"a key matrix", U"InputModeKey", U"(114 2)", U"(1 2⍴113 0)", ERR_RANK, nullptr},
    {"an unknown input mode", U"InputMode", U"'InCell'", U"'Sideways'", ERR_DOMAIN, nullptr},
    {"an unknown tree style", U"RowTreeStyle", U"'LinesOnly'", U"'Bushy'", ERR_DOMAIN, u"Invalid Tree Style: Bushy"},
    {"a tree style number", U"RowTreeStyle", U"'LinesOnly'", U"3", ERR_DOMAIN, nullptr},
    {"a tree style matrix", U"RowTreeStyle", U"'LinesOnly'", U"(2 5⍴'Lines')", ERR_RANK, nullptr},
    {"an expansion of 2", U"AutoExpand", U"(1 0)", U"(1 2)", ERR_DOMAIN, nullptr},
    {"one expansion flag", U"AutoExpand", U"(1 0)", U"1", ERR_DOMAIN, nullptr},
    {"a row resize flag of 2", U"ResizeRows", U"(1 0)", U"(1 2)", ERR_DOMAIN, nullptr},
    {"a column resize matrix", U"ResizeCols", U"1", U"(2 2⍴1)", ERR_DOMAIN, nullptr},
    {"a title resize flag of 2", U"ResizeRowTitles", U"1", U"2", ERR_DOMAIN, nullptr},
    {"read-only cells of 3", U"EnterReadOnlyCells", U"0", U"3", ERR_DOMAIN, nullptr},
    {"highlighted headers of text", U"HighlightHeaders", U"0", U"'x'", ERR_DOMAIN, nullptr},
    {"two overflow characters", U"OverflowChar", U"'*'", U"'ab'", ERR_DOMAIN, nullptr},
    {"an overflow number", U"OverflowChar", U"'*'", U"5", ERR_DOMAIN, nullptr},
    {"an align character matrix", U"AlignChar", U"'.'", U"(1 1⍴',')", ERR_RANK, nullptr},
    {"cell types as a vector", U"CellTypes", U"(2 3⍴1 2)", U"(⍳3)", ERR_RANK, nullptr},
    {"cell types of text", U"CellTypes", U"(2 3⍴1 2)", U"(2 3⍴'a')", ERR_DOMAIN, nullptr},
    {"fractional cell types", U"CellTypes", U"(2 3⍴1 2)", U"(2 3⍴1.5)", ERR_DOMAIN, nullptr},
    {"a cell set of 2", U"CellSet", U"(2 3⍴1 0)", U"(2 3⍴2)", ERR_DOMAIN, nullptr},
    {"a cell set vector", U"CellSet", U"(2 3⍴1 0)", U"(1 0 1)", ERR_RANK, nullptr},
    {"an alpha past 255", U"SelectionColorAlpha", U"(200 100)", U"256", ERR_DOMAIN, nullptr},
    {"three alphas", U"SelectionColorAlpha", U"(200 100)", U"(1 2 3)", ERR_DOMAIN, nullptr},
    {"a negative border width", U"SelectionBorderWidth", U"2", U"¯1", ERR_DOMAIN, nullptr},
    {"shown input of text", U"ShowInput", U"1", U"'a'", ERR_DOMAIN, nullptr},
    {"a shown input matrix", U"ShowInput", U"1", U"(2 2⍴1)", ERR_RANK, nullptr},
    {"a matrix of titles", U"RowTitles", U"('a' 'b')", U"(2 2⍴'ab' 'cd' 'ef' 'gh')", ERR_RANK, nullptr},
    {"titles as numbers", U"ColTitles", U"'x'", U"(1 2 3)", ERR_DOMAIN, nullptr},
    {"a namespace as titles", U"ColTitles", U"'x'", U"F", ERR_DOMAIN, nullptr},
    {"titles holding a namespace", U"ColTitles", U"'x'", U"('a' F)", ERR_DOMAIN, nullptr},
    {"an unknown title alignment", U"RowTitleAlign", U"'Left'", U"'Sideways'", ERR_DOMAIN, nullptr},
    {"grid line colours as a matrix", U"GridLineFCol", U"(255 0 0)", U"(2 3⍴0)", ERR_RANK, nullptr},
    {"a cell colour of text", U"FCol", U"(255 0 0)", U"'red'", ERR_DOMAIN, nullptr},
    {"cell colours of two components", U"BCol", U"(0 0 255)", U"((1 2)(3 4))", ERR_LENGTH, nullptr},
    {"an editor matrix", U"Input", nullptr, U"(2 2⍴⊂'F.E')", ERR_RANK, nullptr},
    {"an editor number", U"Input", nullptr, U"5", ERR_DOMAIN, nullptr},
    {"input properties as a matrix", U"InputProperties", nullptr, U"(2 2⍴⊂'Value')", ERR_RANK, nullptr},
    {"input properties as numbers", U"InputProperties", nullptr, U"(1 2)", ERR_DOMAIN, nullptr},
};

class GridChecks : public GridProps, public testing::WithParamInterface<CheckCase> {};

TEST_P(GridChecks, ARefusedValueKeepsTheOneBefore) {
    const CheckCase& c = GetParam();
    std::u32string prop = U"'" + std::u32string(c.prop) + U"'";
    if (c.before) run(U"'F.G'⎕WS" + prop + U" " + c.before);
    run(U"W←'F.G'⎕WG" + prop);
    EXPECT_EQ(runquiet((U"'F.G'⎕WS" + prop + U" " + c.refused).c_str()), c.error) << c.what;
    if (c.message) {
        std::u32string m(c.message, c.message + std::char_traits<char16_t>::length(c.message));
        EXPECT_TRUE(truth(U"'" + m + U"'≡⎕DMX.Message")) << c.what;
    }
    EXPECT_TRUE(truth(U"W≡'F.G'⎕WG" + prop)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridChecks, testing::ValuesIn(checks),
                         [](const testing::TestParamInfo<CheckCase>& i) { return casename(i.param.what, i.index); });

// What a value set reads back as.
struct ReadCase {
    const char* what;
    const char32_t* set;   // the ⎕WS argument
    const char32_t* read;  // true of ⎕WG's result R
};
const ReadCase reads[] = {
    {"a selection word that others cover", U"'CellSelect'('Any' 'Rows')", U"R≡'Any'"},
    {"a selection word in any case", U"'CellSelect' 'multipartial'", U"R≡'MultiPartial'"},
    {"no selection", U"'CellSelect' 'None'", U"R≡'None'"},
    {"selection words in table order", U"'CellSelect'('Columns' 'MultiRows' 'Multi')", U"R≡'Multi' 'Columns'"},
    {"an input mode in any case", U"'InputMode' 'alwaysincell'", U"R≡'AlwaysInCell'"},
    {"an empty input mode", U"'InputMode' ''", U"R≡'Scroll'"},
    {"an input key with a modifier", U"'InputModeKey'(114 2)", U"R≡114 2"},
    {"an overflow character past 255", U"'OverflowChar'(⎕UCS 256+42)", U"R≡,'*'"},
    {"an align character", U"'AlignChar' '.'", U"R≡,'.'"},
    {"no align character", U"'AlignChar' ''", U"R≡''"},
    {"rows expanding", U"'AutoExpand'(1 0)", U"R≡1 0"},
    {"a tree style", U"'RowTreeStyle' 'AllImagesOnly'", U"R≡'AllImagesOnly'"},
    {"title depths", U"'RowTitleDepth'(0 1 1 0)", U"R≡0 1 1 0"},
    {"a deep column title", U"'ColTitleDepth'(0 200)", U"R≡0 200"},
    {"no title depths", U"'RowTitleDepth' ⍬", U"R≡0"},
    {"columns resizable", U"'ResizeCols'(1 0 1)", U"R≡1 0 1"},
    {"the title column resizable", U"'ResizeRowTitles' 1", U"R≡1"},
    {"read-only cells skipped", U"'EnterReadOnlyCells' 0", U"R≡0"},
    {"headers not highlighted", U"'HighlightHeaders' 0", U"R≡0"},
    {"the grid's line colour", U"'GridFCol'(255 0 0)", U"R≡255 0 0"},
    {"the grid's background", U"'GridBCol'(0 128 0)", U"R≡0 128 0"},
    {"two selection alphas", U"'SelectionColorAlpha'(200 100)", U"R≡200 100"},
    {"a selection colour", U"'SelectionColor'(0 0 255)", U"R≡0 0 255"},
    {"cells not set", U"'CellSet'(2 3⍴1 0 1)", U"R≡2 3⍴1 0 1"},
    {"cell types", U"'CellTypes'(2 3⍴1 2)", U"R≡2 3⍴1 2"},
    {"colours by cell type", U"'FCol'((255 0 0)(0 255 0))", U"R≡(255 0 0)(0 255 0)"},
    {"one background colour", U"'BCol'(0 0 255)", U"R≡0 0 255"},
    {"a title alignment", U"'RowTitleAlign' 'Right'", U"R≡'Right'"},
    {"column titles", U"'ColTitles'('A' 'B' 'C')", U"R≡'A' 'B' 'C'"},
    {"row titles", U"'RowTitles'('One' 'Two')", U"R≡'One' 'Two'"},
    {"shown input", U"'ShowInput'(1 0)", U"R≡1 0"},
    {"input properties", U"'InputProperties'(⊂'Value' 'Text')", U"R≡⊂'Value' 'Text'"},
};

class GridReads : public GridProps, public testing::WithParamInterface<ReadCase> {};

TEST_P(GridReads, AValueSetReadsBack) {
    const ReadCase& c = GetParam();
    std::u32string set(c.set);
    run(U"'F.G'⎕WS" + set);
    std::u32string prop = set.substr(0, set.find(U'\'', 1) + 1);
    run(U"R←'F.G'⎕WG" + prop);
    EXPECT_TRUE(truth(c.read)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridReads, testing::ValuesIn(reads),
                         [](const testing::TestParamInfo<ReadCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridProps, ANewGridReadsItsDefaults) {
    run(U"'F.H'⎕WC'Grid'");
    EXPECT_TRUE(truth(U"'Any'≡'F.H'⎕WG'CellSelect'"));
    EXPECT_TRUE(truth(U"'Scroll'≡'F.H'⎕WG'InputMode'"));
    EXPECT_TRUE(truth(U"113 0≡'F.H'⎕WG'InputModeKey'")) << "F2, no modifier";
    EXPECT_TRUE(truth(U"'ImagesAndLines'≡'F.H'⎕WG'RowTreeStyle'"));
    EXPECT_TRUE(truth(U"''≡'F.H'⎕WG'OverflowChar'"));
    EXPECT_TRUE(truth(U"0 0≡'F.H'⎕WG'AutoExpand'"));
    EXPECT_TRUE(truth(U"(1 1 1)≡'F.H'∘⎕WG¨'ClipCells' 'EnterReadOnlyCells' 'HighlightHeaders'"));
    EXPECT_TRUE(truth(U"(0 0⍴0)≡'F.H'⎕WG'CellTypes'"));
    EXPECT_TRUE(truth(U"(0 0⍴0)≡'F.H'⎕WG'CellSet'"));
    EXPECT_TRUE(truth(U"0 0≡'F.H'∘⎕WG¨'ResizeRows' 'ResizeColTitles'"));
    EXPECT_TRUE(truth(U"0≡'F.H'⎕WG'RowTreeDepth'"));
}

TEST_F(GridProps, ValuesGivenAtCreationAreKept) {
    run(U"'F.H'⎕WC'Grid'('Values'(3 2⍴0))('CellSelect' 'Rows')('InputModeKey'(114 1))('RowTitleDepth'(0 1 1))"
        U"('BCol'(1 2 3))('ResizeCols'(1 0))('OverflowChar' '#')('EnterReadOnlyCells' 0)('AutoExpand'(0 1))");
    int32_t h = objectnamed("F.H");
    ASSERT_GT(h, 1);
    EXPECT_TRUE(truth(U"'Rows'≡'F.H'⎕WG'CellSelect'"));
    EXPECT_EQ(recget<uint16_t>(guirec(h), GRB_CELLSELECT), 4);
    EXPECT_TRUE(truth(U"114 1≡'F.H'⎕WG'InputModeKey'"));
    EXPECT_TRUE(truth(U"0 1 1≡'F.H'⎕WG'RowTitleDepth'"));
    EXPECT_TRUE(truth(U"1 2 3≡'F.H'⎕WG'BCol'")) << "kept in its slot, not the window's colour";
    EXPECT_NE(grid_slot(h, GSL_BCOL), nullptr);
    EXPECT_TRUE(truth(U"1 0≡'F.H'⎕WG'ResizeCols'"));
    EXPECT_TRUE(truth(U"(,'#')≡'F.H'⎕WG'OverflowChar'"));
    EXPECT_EQ(guirec(h)[GRB_OVERFLOWCHAR], '#');
    EXPECT_TRUE(truth(U"0≡'F.H'⎕WG'EnterReadOnlyCells'"));
    EXPECT_TRUE(truth(U"0 1≡'F.H'⎕WG'AutoExpand'"));
    EXPECT_TRUE(recflags(guirec(h)) & GRF_EXPANDCOLS);
    EXPECT_FALSE(recflags(guirec(h)) & GRF_EXPANDROWS);
    EXPECT_NE(grid_slot(h, GSL_ROWTITLESTARTS), nullptr) << "the title entries' lines follow the depths";
}

TEST_F(GridProps, ARefusedValueAtCreationMakesNoGrid) {
    EXPECT_EQ(runquiet(U"'F.H'⎕WC'Grid'('Values'(2 2⍴0))('CellSelect' 'Bogus')"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(truth(U"'Invalid grid selection type: Bogus'≡⎕DMX.Message"));
    EXPECT_EQ(objectnamed("F.H"), 0);
}

TEST_F(GridProps, TitleDepthsGiveEachEntryItsFirstLine) {
    run(U"'F.G'⎕WS'RowTitleDepth'(0 1 1 0 1)");
    W* starts = grid_slot(g, GSL_ROWTITLESTARTS);
    ASSERT_NE(starts, nullptr);
    ASSERT_EQ(pocketcount(starts), 5u);
    const int32_t want[] = {0, 0, 1, 2, 2};
    for (int i = 0; i < 5; i++) EXPECT_EQ(pock_intat(starts, i, -1), want[i]) << i;
    run(U"'F.G'⎕WS'RowTitleDepth' ⍬");
    EXPECT_EQ(grid_slot(g, GSL_ROWTITLESTARTS), nullptr);
    EXPECT_EQ(grid_slot(g, GSL_ROWTITLEDEPTH), nullptr);
}

TEST_F(GridProps, TreeDepthsCollapseEveryRowToTheTop) {
    run(U"'F.G'⎕WS'Values'(4 2⍴0)");
    run(U"'F.G'⎕WS'CellHeights' 20");
    run(U"'F.G'⎕WS'RowTreeDepth'(0 1 2 0)");
    EXPECT_TRUE(truth(U"0 1 2 0≡'F.G'⎕WG'RowHiddenDepth'"));
    EXPECT_EQ(grid_realrowheight(g, 0), 20);
    EXPECT_EQ(grid_realrowheight(g, 1), 0) << "a hidden row";
    EXPECT_EQ(grid_realrowheight(g, 2), 0);
    EXPECT_EQ(grid_realrowheight(g, 3), 20);
    EXPECT_EQ(runquiet(U"'F.G'⎕WS'RowHiddenDepth'(0 0 0 0)"), uint32_t(ERR_DOMAIN)) << "read only";
}

TEST_F(GridProps, FlagsAndRecordFieldsHoldWhatIsSet) {
    run(U"'F.G'⎕WS'EnterReadOnlyCells' 0");
    run(U"'F.G'⎕WS'HighlightHeaders' 0");
    EXPECT_FALSE(recflags(guirec(g)) & (GRF_ENTERREADONLY | GRF_HIGHLIGHTHEADERS));
    EXPECT_FALSE(recflags(guirec(g)) & GRF_NOCLIP) << "the others stay";
    run(U"'F.G'⎕WS'InputModeKey'(65 7)");
    EXPECT_EQ(guirec(g)[GRB_INPUTMODEKEY], 65);
    EXPECT_EQ(guirec(g)[GRB_INPUTMODEKEY + 1], 7);
    run(U"'F.G'⎕WS'RowTreeStyle' 'AllImagesAndLines'");
    EXPECT_EQ(recget<int32_t>(guirec(g), GRB_ROWTREESTYLE), 7);
    run(U"'F.G'⎕WS'InputMode' 'AutoEdit'");
    EXPECT_EQ(guirec(g)[GRB_INPUTMODE], 4);
    run(U"'F.G'⎕WS'CellSelect'('Multi' 'Whole')");
    EXPECT_EQ(recget<uint16_t>(guirec(g), GRB_CELLSELECT), 258);
    EXPECT_EQ(guirec(g)[GRB_INPUTMODEKEY], 65) << "a field set alone";
}

}  // namespace
