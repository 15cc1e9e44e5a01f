// A Grid's Values replaced as a whole: the state record made again, the
// current and top-left cells kept within the new shape, CellSet made all 1,
// the per-line vectors following the shape; and the value of one cell.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"

namespace {

class GridValues : public GridFixture {
protected:
    // Values becomes the value of an expression as the property sets it: the error.
    uint32_t setvalues(const std::u32string& expr) {
        ProtectedLocal v;
        protpush(&v, si_ref(A(value(expr))));
        uint32_t e = apl_catch([&] { grid_setvalues(g, &v.pocket); });
        protdrop(&v);
        return e;
    }
    // The CellSet mask becomes an expression's value.
    void setmarks(const std::u32string& expr) { grid_setlineitem(g, GLI_CELLSET, si_ref(A(value(expr)))); }
};

struct ResizeCase {
    const char* what;
    const char32_t* vec;
    int64_t count;
    int32_t fill;
    const char32_t* result;   // null: the same pocket comes back
};
const ResizeCase resizes[] = {
    {"one value stands for every line", U"40", 5, -1, nullptr},
    {"a scalar stands for every line", U"⊃40", 5, -1, nullptr},
    {"the right length is kept", U"1 2 3", 3, -1, nullptr},
    {"a longer vector is cut", U"10 20 30 40", 2, -1, U"10 20"},
    {"a shorter vector is padded", U"10 20", 4, -1, U"10 20 ¯1 ¯1"},
    {"booleans padded with 0", U"1 0 1", 5, 0, U"1 0 1 0 0"},
    {"a nested vector is padded with the fill", U"(1 2)(3 4)", 3, 0, U"(1 2)(3 4)0"},
    {"a nested vector is cut", U"(1 2)(3 4)(5 6)", 1, 0, U",⊂1 2"},
    {"cut to nothing", U"10 20", 0, -1, U"⍬"},
    {"text is left alone", U"'abc'", 5, 0, nullptr},
};

class GridResize : public GridValues, public testing::WithParamInterface<ResizeCase> {};

TEST_P(GridResize, APerLineVectorFollowsTheLineCount) {
    const ResizeCase& c = GetParam();
    W* v = value(c.vec);
    W z = grid_resizevec(v, c.count, c.fill);
    ASSERT_TRUE(isref(z));
    ProtectedLocal keep;
    protpush(&keep, z);
    if (!c.result) {
        EXPECT_EQ(P(z), v) << c.what;
    } else {
        EXPECT_TRUE(holds(P(z), c.result)) << c.what;
    }
    protdrop(&keep);
}

INSTANTIATE_TEST_SUITE_P(All, GridResize, testing::ValuesIn(resizes),
                         [](const testing::TestParamInfo<ResizeCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridValues, NoVectorStaysNone) { EXPECT_EQ(grid_resizevec(nullptr, 4, -1), 0); }

TEST_F(GridValues, AnAllOnesMaskOfEveryShape) {
    for (int64_t rows : {0, 1, 2, 3, 9})
        for (int64_t cols : {0, 1, 7, 8}) {
            ProtectedLocal m;
            protpush(&m, grid_onesmask(cols, rows));
            EXPECT_TRUE(holds(P(m.pocket), U"(" + std::u32string(1, U'0' + char32_t(rows)) + U" " +
                                               std::u32string(1, U'0' + char32_t(cols)) + U"⍴1)"))
                << rows << " by " << cols;
            protdrop(&m);
        }
}

TEST_F(GridValues, ANewValuesIsReadBackAndMakesTheStateAgain) {
    ASSERT_EQ(setvalues(U"3 4⍴⍳12"), 0u);
    EXPECT_TRUE(truth(U"(3 4⍴⍳12)≡'F.G'⎕WG'Values'"));
    // made before the state is read: making it may move the state
    W undo = A(mkint(1000));
    W* first = grid_state(g);
    ASSERT_NE(first, nullptr);
    first[GST_UNDO] = undo;
    ASSERT_EQ(setvalues(U"0 0⍴0"), 0u);
    W* s = grid_state(g);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[GST_UNDO], 0) << "the undo list goes with the old values";
    EXPECT_EQ(grid_stateword(g, GST_CURCOL), 0);
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 0);
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_CELLSET), U"0 0⍴1"));
}

TEST_F(GridValues, AValueOfAnotherRankChangesNothing) {
    ASSERT_EQ(setvalues(U"2 2⍴⍳4"), 0u);
    EXPECT_EQ(setvalues(U"⍳3"), uint32_t(ERR_RANK));
    EXPECT_EQ(setvalues(U"5"), uint32_t(ERR_RANK));
    EXPECT_EQ(setvalues(U"2 2 2⍴0"), uint32_t(ERR_RANK));
    EXPECT_TRUE(truth(U"(2 2⍴⍳4)≡'F.G'⎕WG'Values'"));
}

TEST_F(GridValues, FewerRowsMakeTheLastRowCurrentAndKeepTheCornerInside) {
    ASSERT_EQ(setvalues(U"10 6⍴0"), 0u);
    grid_setstateword(g, GST_CURROW, 8);
    grid_setstateword(g, GST_CURCOL, 5);
    grid_setstateword(g, GST_TOPROW, 7);
    grid_setstateword(g, GST_LEFTCOL, 4);
    ASSERT_EQ(setvalues(U"4 6⍴0"), 0u);
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 3);
    EXPECT_EQ(grid_stateword(g, GST_CURCOL), 5) << "still inside";
    EXPECT_EQ(grid_stateword(g, GST_TOPROW), 3);
    EXPECT_EQ(grid_stateword(g, GST_LEFTCOL), 4);
    ASSERT_EQ(setvalues(U"4 2⍴0"), 0u);
    EXPECT_EQ(grid_stateword(g, GST_CURCOL), 1);
    EXPECT_EQ(grid_stateword(g, GST_LEFTCOL), 1);
}

TEST_F(GridValues, TheLastRowShownIsFoundThroughTheLocks) {
    ASSERT_EQ(setvalues(U"10 3⍴0"), 0u);
    grid_lockline(g, 1, 4, false);   // row 1 shown fifth
    grid_lockline(g, 8, 0, false);   // row 8 shown first: gone with the rows
    grid_setstateword(g, GST_CURROW, 7);
    ASSERT_EQ(setvalues(U"5 3⍴0"), 0u);
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 1) << "position 4 shows row 1";
    EXPECT_EQ(grid_lockcount(g, false), 1);
}

TEST_F(GridValues, CellSetIsAllOnesAfterEveryReplace) {
    ASSERT_EQ(setvalues(U"2 3⍴0"), 0u);
    grid_setlineitem(g, GLI_CELLSET, si_ref(A(value(U"2 3⍴1 0 1"))));
    W none = grid_cellvalue(g, 1, 0);
    EXPECT_EQ(none, 0) << "a cell whose mark is 0 has no value";
    ASSERT_EQ(setvalues(U"3 3⍴0"), 0u);
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_CELLSET), U"3 3⍴1"));
}

TEST_F(GridValues, PerLineVectorsFollowTheShape) {
    ASSERT_EQ(setvalues(U"2 3⍴0"), 0u);
    setslot(GSL_CELLWIDTHS, U"70");
    setslot(GSL_CELLHEIGHTS, U"30 40");
    grid_setlineitem(g, GLI_RESIZECOLS, si_ref(A(value(U"1 0 1"))));
    ASSERT_EQ(setvalues(U"4 5⍴0"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_CELLWIDTHS), U"70")) << "one value survives any column count";
    EXPECT_TRUE(holds(grid_slot(g, GSL_CELLHEIGHTS), U"30 40 ¯1 ¯1"));
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_RESIZECOLS), U"1 0 1 0 0"));
    EXPECT_TRUE(truth(U"30 40 8 8≡'F.G'⎕WG'CellHeights'")) << "the defaults read in pixels (no text measured)";
    ASSERT_EQ(setvalues(U"1 2⍴0"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_CELLHEIGHTS), U"(,30)")) << "cut to the one row, still a vector";
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_RESIZECOLS), U"1 0"));
}

struct CellCase {
    const char* what;
    const char32_t* values;
    int64_t col, row;
    const char32_t* cell;   // null: no value
};
const CellCase cells[] = {
    {"a number", U"2 3⍴⍳6", 2, 1, U"6"},
    {"a large number", U"2 2⍴1 2 3 1E10", 1, 1, U"1E10"},
    {"a character", U"2 3⍴'abcdef'", 0, 1, U"'d'"},
    {"a boolean", U"2 3⍴1 0 0", 0, 1, U"1"},
    {"an item of nested values", U"2 2⍴'ab' 3 (4 5) 'c'", 0, 1, U"4 5"},
    {"a float", U"1 2⍴0.5 1.5", 1, 0, U"1.5"},
    {"past the last column", U"2 3⍴0", 3, 0, nullptr},
    {"past the last row", U"2 3⍴0", 0, 2, nullptr},
    {"before the first", U"2 3⍴0", -1, 0, nullptr},
};

class GridCells : public GridValues, public testing::WithParamInterface<CellCase> {};

TEST_P(GridCells, ACellsValueIsItsItem) {
    const CellCase& c = GetParam();
    ASSERT_EQ(setvalues(c.values), 0u);
    W v = grid_cellvalue(g, c.col, c.row);
    if (!c.cell) {
        EXPECT_EQ(v, 0) << c.what;
        return;
    }
    ASSERT_TRUE(isref(v)) << c.what;
    ProtectedLocal keep;
    protpush(&keep, v);
    EXPECT_TRUE(holds(P(v), c.cell)) << c.what;
    protdrop(&keep);
}

INSTANTIATE_TEST_SUITE_P(All, GridCells, testing::ValuesIn(cells),
                         [](const testing::TestParamInfo<CellCase>& i) { return casename(i.param.what, i.index); });

struct StoreCase {
    const char* what;
    const char32_t* values;
    int64_t col, row;
    const char32_t* value;
    const char32_t* after;
};
const StoreCase stores[] = {
    {"a number into numbers", U"2 3⍴⍳6", 1, 0, U"42", U"2 3⍴1 42 3 4 5 6"},
    {"a float widens whole numbers", U"2 2⍴⍳4", 0, 1, U"2.5", U"2 2⍴1 2 2.5 4"},
    {"a large number widens small ones", U"1 3⍴1 2 3", 2, 0, U"1E15", U"1 3⍴1 2 1E15"},
    {"a character into text", U"2 2⍴'abcd'", 1, 1, U"'z'", U"2 2⍴'abcz'"},
    {"a wide character widens the text", U"1 2⍴'ab'", 0, 0, U"'⍴'", U"1 2⍴'⍴b'"},
    {"a boolean into booleans", U"2 2⍴1 0 0 1", 1, 0, U"1", U"2 2⍴1 1 0 1"},
    {"a number into booleans", U"3 3⍴1 0 0 1", 0, 0, U"7", U"3 3⍴7 0 0 1 1 0 0 1 1"},
    {"text into numbers makes them nested", U"1 2⍴1 2", 1, 0, U"'ab'", U"1 2⍴1 'ab'"},
    {"a character into numbers", U"1 2⍴1 2", 0, 0, U"'x'", U"1 2⍴'x' 2"},
    {"an array into nested values", U"2 1⍴'ab' 'cd'", 0, 1, U"1 2 3", U"2 1⍴'ab'(1 2 3)"},
    {"a number into nested values", U"1 2⍴'ab' 'cd'", 1, 0, U"5", U"1 2⍴'ab' 5"},
};

class GridStores : public GridValues, public testing::WithParamInterface<StoreCase> {};

TEST_P(GridStores, OneCellIsReplacedAndMarkedSet) {
    const StoreCase& c = GetParam();
    ASSERT_EQ(setvalues(c.values), 0u);
    run(U"OLD←'F.G'⎕WG'Values'");
    setmarks(U"0⍴⍨⍴'F.G'⎕WG'Values'");
    ProtectedLocal v;
    protpush(&v, si_ref(A(value(c.value))));
    EXPECT_EQ(grid_storecell(g, c.col, c.row, &v.pocket, false), 1) << c.what;
    protdrop(&v);
    EXPECT_TRUE(truth(U"(" + std::u32string(c.after) + U")≡'F.G'⎕WG'Values'")) << c.what;
    EXPECT_TRUE(truth(U"OLD≡" + std::u32string(c.values))) << c.what << ": a copy is changed, not what others hold";
    W mine = grid_cellvalue(g, c.col, c.row);
    EXPECT_NE(mine, 0) << c.what << ": the stored cell is marked set";
    if (mine) _relpref(&mine);
    W other = grid_cellvalue(g, c.col == 0 ? 1 : 0, c.row);
    EXPECT_EQ(other, 0) << c.what << ": the others keep their marks";
    EXPECT_EQ(wscheckguarded(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridStores, testing::ValuesIn(stores),
                         [](const testing::TestParamInfo<StoreCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridValues, NothingIsStoredOutsideTheValues) {
    ASSERT_EQ(setvalues(U"2 2⍴⍳4"), 0u);
    ProtectedLocal v;
    protpush(&v, A(mkint(9)));
    EXPECT_EQ(grid_storecell(g, 2, 0, &v.pocket, true), 0);
    EXPECT_EQ(grid_storecell(g, 0, -1, &v.pocket, true), 0);
    protdrop(&v);
    EXPECT_TRUE(truth(U"(2 2⍴⍳4)≡'F.G'⎕WG'Values'"));
    EXPECT_EQ(undocount(), 0) << "and nothing recorded";
}

TEST_F(GridValues, TheUndoListKeepsTheEightNewestChanges) {
    ASSERT_EQ(setvalues(U"3 3⍴0"), 0u);
    for (int i = 1; i <= 9; i++) {
        ProtectedLocal v;
        protpush(&v, A(mkint(i)));
        ASSERT_EQ(grid_storecell(g, (i - 1) % 3, (i - 1) / 3, &v.pocket, true), 1);
        protdrop(&v);
    }
    EXPECT_TRUE(truth(U"(3 3⍴⍳9)≡'F.G'⎕WG'Values'"));
    EXPECT_EQ(undocount(), 8);
    W* head = P(grid_state(g)[GST_UNDO]);
    EXPECT_EQ(head[UR_KIND], EV_CELLCHANGE);
    EXPECT_EQ(head[UR_COL], 2) << "the newest first";
    EXPECT_EQ(head[UR_ROW], 2);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(GridValues, UndoingACellChangeBringsBackItsValueAndMarkWithNoNewRecord) {
    ASSERT_EQ(setvalues(U"2 2⍴'ab' 'cd' 'ef' 'gh'"), 0u);
    setmarks(U"2 2⍴1 0 1 1");
    grid_setstateword(g, GST_CURCOL, 1);
    ProtectedLocal v;
    protpush(&v, si_ref(A(value(U"1 2 3"))));
    ASSERT_EQ(grid_storecell(g, 1, 0, &v.pocket, true), 1);
    protdrop(&v);
    EXPECT_TRUE(truth(U"(2 2⍴'ab'(1 2 3)'ef' 'gh')≡'F.G'⎕WG'Values'"));
    W* head = P(grid_state(g)[GST_UNDO]);
    EXPECT_EQ(head[UR_VALUE2], 0) << "the old mark";
    EXPECT_EQ(head[UR_CURCOL], 1) << "the current cell before the change";
    bool keep = true;
    EXPECT_EQ(grid_undoone(g, head, &keep), 1);
    EXPECT_FALSE(keep);
    EXPECT_TRUE(truth(U"(2 2⍴'ab' 'cd' 'ef' 'gh')≡'F.G'⎕WG'Values'"));
    EXPECT_EQ(grid_cellvalue(g, 1, 0), 0) << "unset again";
    EXPECT_EQ(undocount(), 1) << "the undo made no record";
}

}  // namespace
