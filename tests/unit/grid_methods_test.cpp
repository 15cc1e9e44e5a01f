// The Grid's methods through ⎕NQ on a grid made without a window: AddRow,
// AddCol, DelRow, DelCol and DuplicateRow with everything that moves with a
// line (values, marks, types, sizes, line types, titles, locks, comments),
// Undo of each, RowChange and ColChange, SetCellType and SetCellSet.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcomments.h"
#include "grid/gridinsert.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"

namespace {

class GridMethods : public GridFixture {
protected:
    // The method of the grid with its arguments: R its result; the error.
    static uint32_t nq(const std::u32string& args) { return runquiet((U"R←2⎕NQ'F.G' " + args).c_str()); }
    // Values and the property reads of the grid.
    static bool reads(const char32_t* prop, const std::u32string& expr) {
        return truth(U"(" + expr + U")≡'F.G'⎕WG'" + prop + U"'");
    }
};

// ---- inserting a line --------------------------------------------------------------------------

struct InsertCase {
    const char* what;
    const char32_t* values;   // null: the grid has no Values
    const char32_t* method;
    const char32_t* result;
};
const InsertCase inserts[] = {
    {"a row one past the last appends zeros", U"2 3⍴⍳6", U"'AddRow' 3", U"(2 3⍴⍳6)⍪0"},
    {"a larger position appends too", U"2 3⍴⍳6", U"'AddRow' 99", U"(2 3⍴⍳6)⍪0"},
    {"a row goes in before the row at the position", U"2 3⍴⍳6", U"'AddRow' 2", U"3 3⍴1 2 3 0 0 0 4 5 6"},
    {"no position inserts at the top", U"2 3⍴⍳6", U"'AddRow'", U"0⍪2 3⍴⍳6"},
    {"a negative position inserts at the top", U"2 3⍴⍳6", U"'AddRow' ¯5", U"0⍪2 3⍴⍳6"},
    {"a character grid appends empty texts", U"2 2⍴'abcd'", U"'AddRow' 3", U"(2 2⍴'abcd')⍪'' ''"},
    {"a nested grid appends empty texts", U"1 2⍴'ab' 'cd'", U"'AddRow' 2", U"2 2⍴'ab' 'cd' '' ''"},
    {"a column appends zeros", U"2 3⍴⍳6", U"'AddCol' 4", U"(2 3⍴⍳6),0"},
    {"a column in the middle", U"2 3⍴⍳6", U"'AddCol' 2", U"2 4⍴1 0 2 3 4 0 5 6"},
    {"a character grid's new column", U"2 1⍴'ab'", U"'AddCol' 1", U"2 2⍴'' 'a' '' 'b'"},
    {"a grid without values gets one cell", nullptr, U"'AddRow' 1", U"1 1⍴0"},
    {"a column of a grid without values", nullptr, U"'AddCol' 1", U"1 1⍴0"},
    {"an empty grid's row", U"0 2⍴0", U"'AddRow' 1", U"1 2⍴0"},
    {"a floating grid appends zeros", U"1 2⍴0.5 1.5", U"'AddRow' 2", U"2 2⍴0.5 1.5 0 0"},
};

class GridInsert : public GridMethods, public testing::WithParamInterface<InsertCase> {};

TEST_P(GridInsert, TheNewLineHoldsTheValuesPrototype) {
    const InsertCase& c = GetParam();
    if (c.values) run(U"'F.G'⎕WS'Values'(" + std::u32string(c.values) + U")");
    ASSERT_EQ(nq(c.method), 0u);
    EXPECT_TRUE(truth(U"R≡1"));
    EXPECT_TRUE(reads(U"Values", c.result));
}

INSTANTIATE_TEST_SUITE_P(All, GridInsert, testing::ValuesIn(inserts),
                         [](const testing::TestParamInfo<InsertCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridMethods, TheOriginCountsThePosition) {
    run(U"⎕IO←0");
    run(U"'F.G'⎕WS'Values'(2 2⍴1 2 3 4)");
    ASSERT_EQ(nq(U"'AddRow' 2"), 0u);
    EXPECT_TRUE(reads(U"Values", U"3 2⍴1 2 3 4 0 0"));
    ASSERT_EQ(nq(U"'AddCol' 0"), 0u);
    EXPECT_TRUE(reads(U"Values", U"3 3⍴0 1 2 0 3 4 0 0 0"));
}

TEST_F(GridMethods, TheNewRowTakesTheTitleLineTypeAndResizeFlagGiven) {
    run(U"'F.G'⎕WS'Values'(3 2⍴⍳6)");
    setslot(GSL_ROWTITLES, U"'r1' 'r2' 'r3'");
    run(U"'F.G'⎕WS'RowLineTypes'(1 2 1)");
    grid_setlineitem(g, GLI_RESIZEROWS, si_ref(A(value(U"0 0 0"))));
    // position, title, size, undo, resizable, title colour, line type
    ASSERT_EQ(nq(U"'AddRow' 2 'new' ¯1 1 1 0 3"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLES), U"'r1' 'new' 'r2' 'r3'"));
    EXPECT_TRUE(reads(U"RowLineTypes", U"1 3 2 1"));
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_RESIZEROWS), U"0 1 0 0"));
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_CELLSET), U"4 2⍴1")) << "the new row's cells count as set";
}

TEST_F(GridMethods, AScalarHeightBecomesOnePerRowSoTheNewRowKeepsIt) {
    run(U"'F.G'⎕WS'Values'(2 2⍴0)");
    setslot(GSL_CELLHEIGHTS, U"40");
    ASSERT_EQ(nq(U"'AddRow' 3"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_CELLHEIGHTS), U"40 40 40"));
    setslot(GSL_CELLHEIGHTS, U"10 20 30");
    ASSERT_EQ(nq(U"'AddRow' 1"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_CELLHEIGHTS), U"10 10 20 30")) << "a new row starts as its neighbour";
}

TEST_F(GridMethods, TreeRowsKeepTheirDepths) {
    run(U"'F.G'⎕WS'Values'(4 1⍴⍳4)");
    setslot(GSL_ROWTREEDEPTH, U"0 1 1 0");
    setslot(GSL_ROWHIDDENDEPTH, U"0 1 1 0");
    ASSERT_EQ(nq(U"'AddRow' 3"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTREEDEPTH), U"0 1 1 1 0")) << "a child among children";
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWHIDDENDEPTH), U"0 1 1 1 0")) << "hidden as they are";
    ASSERT_EQ(nq(U"'DuplicateRow' 5 1"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTREEDEPTH), U"0 0 1 1 1 0"));
    ASSERT_EQ(nq(U"'DelRow' 2"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTREEDEPTH), U"0 1 1 1 0"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWHIDDENDEPTH), U"0 1 1 1 0"));
}

TEST_F(GridMethods, CellChangeFromAplStoresWithAnUndoRecord) {
    run(U"'F.G'⎕WS'Values'(2 2⍴⍳4)");
    ASSERT_EQ(nq(U"'CellChange' 2 1 'new'"), 0u);
    EXPECT_TRUE(reads(U"Values", U"2 2⍴1 2 'new' 4"));
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    EXPECT_TRUE(reads(U"Values", U"2 2⍴⍳4"));
}

TEST_F(GridMethods, CellTypesAndMarksGetTheNewLineToo) {
    run(U"'F.G'⎕WS'Values'(2 2⍴⍳4)");
    setslot(GSL_CELLTYPES, U"2 2⍴1 2 3 4");
    grid_setlineitem(g, GLI_CELLSET, si_ref(A(value(U"2 2⍴1 0 0 1"))));
    ASSERT_EQ(nq(U"'AddCol' 3"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_CELLTYPES), U"2 3⍴1 2 2 3 4 4")) << "the types of the neighbour";
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_CELLSET), U"2 3⍴1 0 1 0 1 1"));
}

// ---- deleting a line ---------------------------------------------------------------------------

struct DeleteCase {
    const char* what;
    const char32_t* values;
    const char32_t* method;
    const char32_t* result;   // the method's result
    const char32_t* after;
};
const DeleteCase deletes[] = {
    {"a middle row", U"3 2⍴⍳6", U"'DelRow' 2", U"1", U"2 2⍴1 2 5 6"},
    {"past the last deletes the last", U"3 2⍴⍳6", U"'DelRow' 9", U"1", U"2 2⍴1 2 3 4"},
    {"a position before the first deletes the first", U"3 2⍴⍳6", U"'DelRow' ¯3", U"1", U"2 2⍴3 4 5 6"},
    {"the only row leaves none", U"1 2⍴7 8", U"'DelRow' 1", U"1", U"0 2⍴0"},
    {"nothing to delete", U"0 2⍴0", U"'DelRow' 1", U"0", U"0 2⍴0"},
    {"a column", U"2 3⍴⍳6", U"'DelCol' 2", U"1", U"2 2⍴1 3 4 6"},
    {"the only column of text", U"2 1⍴'ab'", U"'DelCol' 1", U"1", U"2 0⍴''"},
    {"no columns", U"2 0⍴0", U"'DelCol' 1", U"0", U"2 0⍴0"},
};

class GridDelete : public GridMethods, public testing::WithParamInterface<DeleteCase> {};

TEST_P(GridDelete, TheLineGoes) {
    const DeleteCase& c = GetParam();
    run(U"'F.G'⎕WS'Values'(" + std::u32string(c.values) + U")");
    ASSERT_EQ(nq(c.method), 0u);
    EXPECT_TRUE(truth(U"R≡" + std::u32string(c.result)));
    EXPECT_TRUE(reads(U"Values", c.after));
}

INSTANTIATE_TEST_SUITE_P(All, GridDelete, testing::ValuesIn(deletes),
                         [](const testing::TestParamInfo<DeleteCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridMethods, ASecondDeleteOfTheOnlyRowGivesZero) {
    run(U"'F.G'⎕WS'Values'(1 3⍴⍳3)");
    ASSERT_EQ(nq(U"'DelRow' 1"), 0u);
    EXPECT_TRUE(truth(U"R≡1"));
    ASSERT_EQ(nq(U"'DelRow' 1"), 0u);
    EXPECT_TRUE(truth(U"R≡0"));
    EXPECT_TRUE(reads(U"Values", U"0 3⍴0"));
}

TEST_F(GridMethods, DeletingTheCurrentRowKeepsTheCurrentCellInside) {
    run(U"'F.G'⎕WS'Values'(3 2⍴⍳6)");
    grid_setstateword(g, GST_CURROW, 2);
    grid_setstateword(g, GST_TOPROW, 2);
    ASSERT_EQ(nq(U"'DelRow' 3"), 0u);
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 1);
    EXPECT_EQ(grid_stateword(g, GST_TOPROW), 1);
}

TEST_F(GridMethods, LocksFollowTheirLines) {
    run(U"'F.G'⎕WS'Values'(5 2⍴0)");
    ASSERT_EQ(nq(U"'LockRows' (3 5)"), 0u);
    EXPECT_TRUE(truth(U"R≡2 2⍴3 5 3 5")) << "each line locked where it is";
    ASSERT_EQ(nq(U"'AddRow' 3"), 0u);
    EXPECT_NE(grid_lockfind(g, 3, false), nullptr) << "the third row (2 from 0) moved down with the insert";
    EXPECT_EQ(grid_lockfind(g, 2, false), nullptr);
    ASSERT_EQ(nq(U"'DelRow' 4"), 0u);
    EXPECT_EQ(grid_lockfind(g, 3, false), nullptr) << "its lock went with it";
    EXPECT_NE(grid_lockfind(g, 4, false), nullptr) << "the last row's moved up";
    EXPECT_EQ(grid_lockfind(g, 5, false), nullptr);
}

struct CurrentRowCase {
    const char* what;
    int64_t current;
    bool add;
    int64_t answer;
    const char32_t* values;
};
const CurrentRowCase currentrows[] = {
    {"a row goes in after the current one", 0, true, 1, U"4 2⍴1 2 0 0 3 4 5 6"},
    {"after the last row it is appended", 2, true, 3, U"(3 2⍴⍳6)⍪0"},
    {"the current row goes", 1, false, 1, U"2 2⍴1 2 5 6"},
    {"the last row goes", 2, false, 1, U"2 2⍴⍳4"},
};
class GridCurrentRow : public GridMethods, public testing::WithParamInterface<CurrentRowCase> {};

TEST_P(GridCurrentRow, TheCurrentRowDecidesTheLine) {
    const CurrentRowCase& c = GetParam();
    run(U"'F.G'⎕WS'Values'(3 2⍴⍳6)");
    grid_setstateword(g, GST_CURROW, c.current);
    int64_t answer = c.add ? grid_addrowafter(g) : grid_delcurrentrow(g);
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_TRUE(reads(U"Values", c.values)) << c.what;
    EXPECT_EQ(undocount(), 1) << "with an undo record";
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    EXPECT_TRUE(reads(U"Values", U"3 2⍴⍳6")) << c.what;
}
INSTANTIATE_TEST_SUITE_P(All, GridCurrentRow, testing::ValuesIn(currentrows),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridMethods, NoCurrentRowToDeleteWithoutRows) {
    run(U"'F.G'⎕WS'Values'(0 2⍴0)");
    EXPECT_EQ(grid_delcurrentrow(g), 0);
    EXPECT_EQ(undocount(), 0);
    EXPECT_EQ(grid_addrowafter(g), 0) << "into an empty grid the row goes first";
    EXPECT_TRUE(reads(U"Values", U"1 2⍴0"));
}

// ---- undo ----------------------------------------------------------------------------------------

TEST_F(GridMethods, UndoAfterDelRowRestoresTheWholeRow) {
    run(U"'F.G'⎕WS'Values'(3 2⍴'ab' 2 'cd' 4 'ef' 6)");
    setslot(GSL_ROWTITLES, U"'one' 'two' 'three'");
    run(U"'F.G'⎕WS'CellHeights'(20 30 40)");
    run(U"'F.G'⎕WS'RowLineTypes'(1 2 1)");
    setslot(GSL_CELLTYPES, U"3 2⍴1 1 2 3 1 1");
    ASSERT_EQ(nq(U"'SetCellSet' 2 2 0"), 0u);
    ASSERT_EQ(nq(U"'DelRow' 2"), 0u);
    EXPECT_TRUE(reads(U"Values", U"2 2⍴'ab' 2 'ef' 6"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLES), U"'one' 'three'"));
    EXPECT_TRUE(reads(U"CellHeights", U"20 40"));
    EXPECT_TRUE(reads(U"RowLineTypes", U"1 1"));
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_CELLSET), U"2 2⍴1"));
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    EXPECT_TRUE(truth(U"R≡1"));
    EXPECT_TRUE(reads(U"Values", U"3 2⍴'ab' 2 'cd' 4 'ef' 6"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLES), U"'one' 'two' 'three'"));
    EXPECT_TRUE(reads(U"CellHeights", U"20 30 40"));
    EXPECT_TRUE(reads(U"RowLineTypes", U"1 2 1"));
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_CELLSET), U"3 2⍴1 1 1 0 1 1"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_CELLTYPES), U"3 2⍴1 1 2 3 1 1"));
    EXPECT_EQ(undocount(), 0) << "the record was taken off the list";
}

TEST_F(GridMethods, UndoAfterDelColRestoresItsNumbers) {
    run(U"'F.G'⎕WS'Values'(2 3⍴1 2 3 4 5 1E10)");
    run(U"'F.G'⎕WS'CellWidths'(50 60 70)");
    ASSERT_EQ(nq(U"'DelCol' 3"), 0u);
    EXPECT_TRUE(reads(U"Values", U"2 2⍴1 2 4 5"));
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    EXPECT_TRUE(reads(U"Values", U"2 3⍴1 2 3 4 5 1E10"));
    EXPECT_TRUE(reads(U"CellWidths", U"50 60 70"));
}

TEST_F(GridMethods, UndoAfterAddRowDeletesItAgain) {
    run(U"'F.G'⎕WS'Values'(2 2⍴⍳4)");
    setslot(GSL_ROWTITLES, U"'ra' 'rb'");
    ASSERT_EQ(nq(U"'AddRow' 2 'x'"), 0u);
    ASSERT_EQ(nq(U"'AddCol' 1"), 0u);
    EXPECT_EQ(undocount(), 2);
    ASSERT_EQ(nq(U"'Undo' 2"), 0u);
    EXPECT_TRUE(truth(U"R≡1"));
    EXPECT_TRUE(reads(U"Values", U"2 2⍴⍳4"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLES), U"'ra' 'rb'"));
}

TEST_F(GridMethods, AnInsertWithoutUndoLeavesNoRecord) {
    run(U"'F.G'⎕WS'Values'(2 2⍴⍳4)");
    ASSERT_EQ(nq(U"'AddRow' 1 '' ¯1 0"), 0u);
    ASSERT_EQ(nq(U"'DelRow' 1 0"), 0u);
    EXPECT_EQ(undocount(), 0);
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    EXPECT_TRUE(truth(U"R≡0")) << "nothing to undo";
}

TEST_F(GridMethods, UndoPutsTheCurrentCellBack) {
    run(U"'F.G'⎕WS'Values'(4 2⍴⍳8)");
    grid_setstateword(g, GST_CURROW, 3);
    ASSERT_EQ(nq(U"'DelRow' 4"), 0u);
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 2);
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 3);
}

TEST_F(GridMethods, UndoRunsOutAfterItsRecords) {
    run(U"'F.G'⎕WS'Values'(2 2⍴⍳4)");
    ASSERT_EQ(nq(U"'AddRow' 1"), 0u);
    ASSERT_EQ(nq(U"'Undo' 3"), 0u);
    EXPECT_TRUE(truth(U"R≡0")) << "two of the steps found nothing";
    EXPECT_TRUE(reads(U"Values", U"2 2⍴⍳4")) << "the one that did was undone";
}

// ---- duplicating a line ------------------------------------------------------------------------

TEST_F(GridMethods, TheCopyTakesValuesCommentAndLockOnOneLine) {
    run(U"'F.G'⎕WS'Values'(3 2⍴⍳6)");
    setslot(GSL_ROWTITLES, U"'r1' 'r2' 'r3'");
    run(U"'F.G'⎕WS'RowLineTypes'(2 3 2)");
    run(U"'F.G'⎕WS'CellHeights'(10 20 30)");
    ASSERT_EQ(nq(U"'AddComment' 1 2 'note'"), 0u);
    ASSERT_EQ(nq(U"'LockRows' 1"), 0u);
    // source row 1 copied in before row 3
    ASSERT_EQ(nq(U"'DuplicateRow' 1 3"), 0u);
    EXPECT_TRUE(truth(U"R≡1"));
    EXPECT_TRUE(reads(U"Values", U"4 2⍴1 2 3 4 1 2 5 6"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLES), U"'r1' 'r2' 'r1' 'r3'"));
    EXPECT_TRUE(reads(U"RowLineTypes", U"2 3 2 2")) << "the copy keeps the source's line type";
    EXPECT_TRUE(reads(U"CellHeights", U"10 20 10 30"));
    EXPECT_NE(comment_find(g, 1, 2), nullptr) << "the comment of the copy";
    EXPECT_NE(comment_find(g, 1, 0), nullptr) << "the source keeps its own";
    EXPECT_NE(grid_lockfind(g, 2, false), nullptr) << "the copy is locked";
    EXPECT_NE(grid_lockfind(g, 0, false), nullptr);
}

TEST_F(GridMethods, ACopyBeforeItsSourceReadsTheSourceWhereItMoved) {
    run(U"'F.G'⎕WS'Values'(3 2⍴⍳6)");
    run(U"'F.G'⎕WS'CellHeights'(10 20 30)");
    ASSERT_EQ(nq(U"'AddComment' 3 1 'last'"), 0u);
    ASSERT_EQ(nq(U"'DuplicateRow' 3 1 1 1"), 0u);
    EXPECT_TRUE(reads(U"Values", U"4 2⍴5 6 1 2 3 4 5 6"));
    EXPECT_TRUE(reads(U"CellHeights", U"30 10 20 30"));
    EXPECT_NE(comment_find(g, 0, 0), nullptr) << "on the copy";
    EXPECT_NE(comment_find(g, 0, 3), nullptr) << "on the source, moved down";
    EXPECT_EQ(comment_find(g, 0, 2), nullptr);
}

TEST_F(GridMethods, DuplicatingAColumnWithoutComments) {
    run(U"'F.G'⎕WS'Values'(2 2⍴'abcd')");
    ASSERT_EQ(nq(U"'AddComment' 1 1 'x'"), 0u);
    ASSERT_EQ(nq(U"'DuplicateColumn' 1 3 0"), 0u);
    EXPECT_TRUE(reads(U"Values", U"2 3⍴'abacdc'"));
    EXPECT_EQ(comment_find(g, 2, 0), nullptr);
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    EXPECT_TRUE(reads(U"Values", U"2 2⍴'abcd'")) << "the copy is an insert to undo";
}

TEST_F(GridMethods, NoCopyOfALineThatIsNotThere) {
    run(U"'F.G'⎕WS'Values'(2 2⍴⍳4)");
    for (const char32_t* m : {U"'DuplicateRow' 3 1", U"'DuplicateRow' 0 1", U"'DuplicateRow' 1 0"}) {
        ASSERT_EQ(nq(m), 0u);
        EXPECT_TRUE(truth(U"R≡0"));
    }
    EXPECT_TRUE(reads(U"Values", U"2 2⍴⍳4"));
}

// ---- changing a line, a type, a mark -------------------------------------------------------------

struct ChangeCase {
    const char* what;
    const char32_t* values;
    const char32_t* method;
    const char32_t* after;   // null: LENGTH ERROR, Values unchanged
};
const ChangeCase changes[] = {
    {"one item fills the row", U"2 3⍴⍳6", U"'RowChange' 2 9", U"2 3⍴1 2 3 9 9 9"},
    {"a row of items", U"2 3⍴⍳6", U"'RowChange' 1 (7 8 9)", U"2 3⍴7 8 9 4 5 6"},
    {"a text item in a numeric row", U"2 2⍴⍳4", U"'RowChange' 1 (⊂'ab')", U"2 2⍴'ab' 'ab' 3 4"},
    {"items of their own", U"1 2⍴0", U"'RowChange' 1 ((1 2) 'x')", U"1 2⍴(1 2) 'x'"},
    {"one item fills the column", U"3 2⍴⍳6", U"'ColChange' 1 0", U"3 2⍴0 2 0 4 0 6"},
    {"a column of texts", U"2 2⍴'abcd'", U"'ColChange' 2 'xy'", U"2 2⍴'axcy'"},
    {"a wrong length", U"2 3⍴⍳6", U"'RowChange' 1 (1 2)", nullptr},
    {"a column's wrong length", U"2 3⍴⍳6", U"'ColChange' 1 (1 2 3)", nullptr},
};

class GridChange : public GridMethods, public testing::WithParamInterface<ChangeCase> {};

TEST_P(GridChange, TheLineTakesTheItems) {
    const ChangeCase& c = GetParam();
    run(U"'F.G'⎕WS'Values'(" + std::u32string(c.values) + U")");
    uint32_t e = nq(c.method);
    EXPECT_EQ(e, c.after ? 0u : uint32_t(ERR_LENGTH));
    EXPECT_TRUE(reads(U"Values", c.after ? c.after : c.values));
}

INSTANTIATE_TEST_SUITE_P(All, GridChange, testing::ValuesIn(changes),
                         [](const testing::TestParamInfo<ChangeCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridMethods, ARowChangeIsNoUndoableChange) {
    run(U"'F.G'⎕WS'Values'(2 2⍴⍳4)");
    ASSERT_EQ(nq(U"'RowChange' 1 0"), 0u);
    EXPECT_EQ(undocount(), 0);
    ASSERT_EQ(nq(U"'RowChange' 3 0"), 0u);
    EXPECT_TRUE(truth(U"R≡0")) << "no such row";
}

TEST_F(GridMethods, SetCellTypeMakesTheTypesWhenThereAreNone) {
    run(U"'F.G'⎕WS'Values'(2 3⍴0)");
    ASSERT_EQ(nq(U"'SetCellType' 2 3 4"), 0u);
    EXPECT_TRUE(truth(U"R≡1"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_CELLTYPES), U"2 3⍴0 0 0 0 0 4"));
    ASSERT_EQ(nq(U"'SetCellType' 1 1 2"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_CELLTYPES), U"2 3⍴2 0 0 0 0 4"));
    ASSERT_EQ(nq(U"'SetCellType' 3 1 2"), 0u);
    EXPECT_TRUE(truth(U"R≡0")) << "outside Values";
}

TEST_F(GridMethods, SetCellSetClearsOneMark) {
    run(U"'F.G'⎕WS'Values'(2 2⍴⍳4)");
    ASSERT_EQ(nq(U"'SetCellSet' 1 2 0"), 0u);
    EXPECT_TRUE(holds(grid_lineitem(g, GLI_CELLSET), U"2 2⍴1 0 1 1"));
    W none = grid_cellvalue(g, 1, 0);
    EXPECT_EQ(none, 0) << "the cell has no value now";
}

TEST_F(GridMethods, StoringIntoAMatrixEnclosesWhatIsNotOneElement) {
    ProtectedLocal m, v;
    protpush(&m, si_ref(A(value(U"2 2⍴⍳4"))));
    protpush(&v, si_ref(A(value(U",9"))));
    EXPECT_EQ(grid_storeat(&m.pocket, 1, 0, &v.pocket), 1);
    EXPECT_TRUE(holds(P(m.pocket), U"2 2⍴1 9 3 4")) << "one element is stored as it";
    si_drop(&v.pocket);
    v.pocket = si_ref(A(value(U"'ab'")));
    EXPECT_EQ(grid_storeat(&m.pocket, 0, 1, &v.pocket), 1);
    EXPECT_TRUE(holds(P(m.pocket), U"2 2⍴1 9 'ab' 4"));
    EXPECT_EQ(grid_storeat(&m.pocket, 2, 0, &v.pocket), 0);
    EXPECT_EQ(grid_storeat(&m.pocket, 0, 2, &v.pocket), 0);
    protdrop(&v);
    protdrop(&m);
}

struct MaskCase {
    const char* what;
    int64_t count, pos;
    bool insert;
    const char32_t* mask;
};
const MaskCase masks[] = {
    {"an insert doubles the line", 4, 1, true, U"1 2 1 1"},
    {"an insert after the last doubles the last", 3, 3, true, U"1 1 2"},
    {"a delete drops the line", 3, 0, false, U"0 1 1"},
    {"no lines", 0, 0, true, U",0"},
};

class GridLineMask : public GridMethods, public testing::WithParamInterface<MaskCase> {};

TEST_P(GridLineMask, ReplicatesTheLineAxis) {
    const MaskCase& c = GetParam();
    ProtectedLocal m;
    protpush(&m, grid_linemask(c.count, c.pos, c.insert));
    EXPECT_TRUE(holds(P(m.pocket), c.mask));
    protdrop(&m);
}

INSTANTIATE_TEST_SUITE_P(All, GridLineMask, testing::ValuesIn(masks),
                         [](const testing::TestParamInfo<MaskCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridMethods, MultiLevelTitlesGetAnEntryOfTheirOwn) {
    // entry 0 spans rows 0 and 1, entry 3 rows 2 and 3
    run(U"'F.G'⎕WS'Values'(4 1⍴⍳4)");
    setslot(GSL_ROWTITLES, U"'A' 'a1' 'a2' 'B' 'b1' 'b2'");
    setslot(GSL_ROWTITLEDEPTH, U"0 1 1 0 1 1");
    ASSERT_EQ(nq(U"'AddRow' 3 'C'"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLES), U"'A' 'a1' 'a2' 'C' 'B' 'b1' 'b2'"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLEDEPTH), U"0 1 1 0 0 1 1"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLESTARTS), U"0 0 1 2 3 3 4")) << "row 2 is the new one";
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLES), U"'A' 'a1' 'a2' 'B' 'b1' 'b2'"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_ROWTITLEDEPTH), U"0 1 1 0 1 1"));
}

}  // namespace
