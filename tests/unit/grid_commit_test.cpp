// Committing a Grid cell's edit: what each kind of editor gives (codes by
// field type and ValidIfEmpty), the CellChange and CellError messages with
// their new cell and source, the refused commit that keeps the cell (with a
// CellMove callback too), Tab inside a block, check boxes, CellChange's
// default after a callback, SetCellSet, which cells can be entered, and the
// editor's unsaved value the clipboard takes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/celleditor.h"
#include "grid/gridclip.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridmodel.h"
#include "grid/gridwindow.h"
#include "gridfixture.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"

namespace {

class GridCommit : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        plainclasses({u"Form", u"Grid", u"Edit", u"Button", u"Combo", u"Label", u"ColorButton"});
        run(U"'F.G'⎕WC'Grid'");
        g = objectnamed("F.G");
        setslot(GSL_VALUES, U"3 4⍴⍳12");
        saved = gridcommitsvc;
        gridcommitsvc = GridCommitServices{};
        beeps = 0;
        repainted.clear();
        gridcommitsvc.beep = [] { beeps++; };
        gridcommitsvc.repaintcell = [](int32_t, int64_t c, int64_t r) { repainted.push_back(int(10 * r + c)); };
        grid_celleditorok = grid_celltakesinput;
    }
    void TearDown() override {
        grid_droppending();
        gridcommitsvc = saved;
        GridFixture::TearDown();
    }
    // An editor of class and properties made the grid's one editor.
    int32_t editor(const std::u32string& made) {
        run(U"'F.G.E'⎕WC" + made);
        run(U"'F.G'⎕WS'Input' 'F.G.E'");
        return objectnamed("F.G.E");
    }
    // The user typed text into editor e.
    void typed(int32_t e, const std::u32string& text) {
        run(U"'F.G.E'⎕WS'Text'(" + text + U")");
        grid_markchanged(e, true);
    }
    // Whether a new reference (released here) matches an expression.
    static bool owned(W v, const std::u32string& expr) {
        ProtectedLocal held;
        protpush(&held, v);
        bool same = holds(P(held.pocket), expr);
        protdrop(&held);
        return same;
    }
    int64_t col() { return grid_stateword(g, GST_CURCOL); }
    int64_t row() { return grid_stateword(g, GST_CURROW); }
    static std::vector<EventDesc> queued() {
        std::vector<EventDesc> v;
        evq_eachdesc([](EventDesc* d, void* arg) { static_cast<std::vector<EventDesc>*>(arg)->push_back(*d); }, &v);
        return v;
    }
    static int count(int ev) {
        int k = 0;
        for (const EventDesc& d : queued()) k += d.event == ev;
        return k;
    }
    // The events of names are handled by cb, which keeps its message in
    // MSG and answers result; ⎕DQ runs until a double-click posted last.
    void handled(const std::u32string& names, int result) {
        run(U"MSG←⍬ ⋄ cb←{MSG,←⊂⍵ ⋄ " + std::u32string(1, char32_t(U'0' + result)) + U"}");
        run(U"'F.G'⎕WS'Event'(" + names + U"('CellDblClick' 1))");
    }
    // Another control on the form, F.B.
    int32_t control() {
        run(U"'F.B'⎕WC'Button'");
        return objectnamed("F.B");
    }
    void dq() {
        gui_postevent(163, g, 0, 0, 0, 0, 0, nullptr);
        run(U"⎕DQ'F'");
    }
    GridCommitServices saved{};
    static inline int beeps;
    static inline std::vector<int> repainted;
};

// ---- what an editor gives ---------------------------------------------------------------------------

struct ValueCase {
    const char* name;
    const char32_t* made;    // the editor's ⎕WC right argument
    const char32_t* text;    // its Text, or null to leave it
    int code;
    const char32_t* value;   // the pending value, or null for none
};
class EditorValues : public GridCommit, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(EditorValues, CodeAndPendingValue) {
    const ValueCase& k = GetParam();
    int32_t e = editor(k.made);
    if (k.text) run(U"'F.G.E'⎕WS'Text'(" + std::u32string(k.text) + U")");
    EXPECT_EQ(grid_editorvalue(g, e), k.code);
    if (!k.value) {
        EXPECT_EQ(grid_pending(), 0);
        return;
    }
    ASSERT_NE(grid_pending(), 0);
    EXPECT_TRUE(holds(P(grid_pending()), k.value)) << "pending value";
}

INSTANTIATE_TEST_SUITE_P(
    Grid, EditorValues,
    ::testing::Values(
        ValueCase{"PlainOneNumberIsTheNumber", U"'Edit'", U"'12'", GVC_VALID, U"12"},
        ValueCase{"PlainNegativeNumber", U"'Edit'", U"' ¯3.5 '", GVC_VALID, U"¯3.5"},
        ValueCase{"PlainTwoNumbersStayText", U"'Edit'", U"'1 2'", GVC_VALID, U"'1 2'"},
        ValueCase{"PlainWordStaysText", U"'Edit'", U"'abc'", GVC_VALID, U"'abc'"},
        ValueCase{"PlainEmptyAccepted", U"'Edit'", U"''", GVC_EMPTY, U"''"},
        ValueCase{"PlainEmptyRefused", U"'Edit'('ValidIfEmpty' 0)", U"''", GVC_EMPTYREFUSED, U"''"},
        ValueCase{"CharNumberStaysText", U"'Edit'('FieldType' 'Char')", U"'12'", GVC_VALID, U"'12'"},
        ValueCase{"NumericParsed", U"'Edit'('FieldType' 'Numeric')", U"'12.5'", GVC_VALID, U"12.5"},
        ValueCase{"NumericRejectsWords", U"'Edit'('FieldType' 'Numeric')", U"'abc'", GVC_INVALID, U"'abc'"},
        ValueCase{"NumericEmptyAcceptedIsZilde", U"'Edit'('FieldType' 'Numeric')('ValidIfEmpty' 1)", U"''",
                  GVC_EMPTY, U"⍬"},
        ValueCase{"NumericEmptyRefused", U"'Edit'('FieldType' 'Numeric')('ValidIfEmpty' 0)", U"''",
                  GVC_EMPTYREFUSED, U"⍬"},
        ValueCase{"PushButtonGivesNothing", U"'Button'", nullptr, GVC_NOTHING, nullptr},
        ValueCase{"CheckedBoxGivesOne", U"'Button'('Style' 'Check')('State' 1)", nullptr, GVC_VALID, U"1"},
        ValueCase{"ClearBoxGivesZero", U"'Button'('Style' 'Check')('State' 0)", nullptr, GVC_VALID, U"0"},
        ValueCase{"LabelGivesNothing", U"'Label'", nullptr, GVC_NOTHING, nullptr},
        ValueCase{"ColorButtonGivesItsColour", U"'ColorButton'('CurrentColor' 255 128 0)", nullptr, GVC_VALID,
                  U"255 128 0"},
        ValueCase{"ComboText", U"'Combo'('Items'('one' 'two'))", U"'7'", GVC_VALID, U"7"}),
    [](const ::testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.name); });

// ---- committing without callbacks ------------------------------------------------------------------

TEST_F(GridCommit, AnEditStoresOneNumberAsTheNumberAndTwoAsText) {
    int32_t e = editor(U"'Edit'");
    typed(e, U"'12'");
    EXPECT_EQ(grid_commitedit(g, 1, 0, g), 1);
    typed(e, U"'1 2'");
    grid_setstateword(g, GST_CURCOL, 1);
    EXPECT_EQ(grid_commitedit(g, 2, 0, g), 1);
    EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), U"3 4⍴12 '1 2',2↓⍳12"));
    EXPECT_EQ(undocount(), 2) << "each store keeps the old value";
    EXPECT_EQ(grid_pending(), 0) << "nothing is left pending";
    EXPECT_FALSE(grid_editormodified(e)) << "the commit clears the changed mark";
}

TEST_F(GridCommit, AStoreThroughCellChangeIsShownInTheCurrentCellsEditor) {
    static int shown;
    shown = 0;
    GridClipServices clips = gridclipsvc;
    gridclipsvc.showeditor = [](int32_t) { shown++; };
    run(U"2⎕NQ'F.G' 'CellChange' 1 1 99");
    EXPECT_TRUE(truth(U"99=1 1⌷'F.G'⎕WG'Values'"));
    EXPECT_EQ(shown, 1) << "the current cell";
    run(U"2⎕NQ'F.G' 'CellChange' 2 3 5");
    EXPECT_TRUE(truth(U"5=2 3⌷'F.G'⎕WG'Values'"));
    EXPECT_EQ(shown, 1) << "another cell";
    gridclipsvc = clips;
}

TEST_F(GridCommit, LeavingAnUntouchedEditPostsNothing) {
    editor(U"'Edit'('ValidIfEmpty' 0)");
    run(U"'F.G'⎕WS'Event'(('CellChange' 1)('CellError' 1))");
    run(U"'F.G.E'⎕WS'Text' ''");
    EXPECT_EQ(grid_commitedit(g, 1, 0, g), 1) << "an empty cell never typed in does not hold the user";
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), U"3 4⍴⍳12"));
}

TEST_F(GridCommit, EmptyingWithValidIfEmptyZeroRefusesBeepsAndClearsCellSet) {
    int32_t e = editor(U"'Edit'('FieldType' 'Numeric')('ValidIfEmpty' 0)");
    grid_setstateword(g, GST_CURCOL, 2);
    grid_setstateword(g, GST_CURROW, 1);
    typed(e, U"''");
    EXPECT_EQ(grid_requestmove(g, 3, 1, 1, false, -1), 0);
    EXPECT_EQ(col(), 2) << "the current cell stays";
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(beeps, 1) << "nothing handles CellError";
    EXPECT_EQ(grid_iscellset(g, 2, 1), 0);
    EXPECT_EQ(grid_iscellset(g, 3, 1), 1);
    EXPECT_EQ(repainted, std::vector<int>{12});
    EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), U"3 4⍴⍳12")) << "the value stays";
    EXPECT_EQ(grid_pending(), 0);
}

TEST_F(GridCommit, AnInvalidEntryIsRefusedWithCellErrorQueuedAndNoBeep) {
    int32_t e = editor(U"'Edit'('FieldType' 'Numeric')");
    run(U"'F.G'⎕WS'Event'('CellError' 1)");
    typed(e, U"'abc'");
    EXPECT_EQ(grid_commitedit(g, 1, 0, g), 0);
    EXPECT_EQ(beeps, 0) << "a handler is attached";
    std::vector<EventDesc> q = queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].event, EV_CELLERROR);
    EXPECT_EQ(grid_iscellset(g, 0, 0), 1) << "only an empty entry clears the mark";
}

TEST_F(GridCommit, ACheckBoxCommitsOneOrZeroAndNeverCellError) {
    int32_t e = editor(U"'Button'('Style' 'Check')");
    run(U"'F.G'⎕WS'Event'('CellError' 1)");
    for (int state : {1, 0}) {
        run(U"'F.G.E'⎕WS'State' " + std::u32string(1, char32_t(U'0' + state)));
        grid_markchanged(e, true);
        EXPECT_EQ(grid_commitedit(g, 1, 0, g), 1);
        EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), U"3 4⍴" + std::u32string(1, char32_t(U'0' + state)) + U",1↓⍳12"));
    }
    EXPECT_EQ(count(EV_CELLERROR), 0);
    EXPECT_EQ(beeps, 0);
}

TEST_F(GridCommit, AnAcceptedEmptyEntryIsStoredEmptyAndClearsCellSet) {
    int32_t e = editor(U"'Edit'");
    grid_setstateword(g, GST_CURCOL, 1);
    typed(e, U"''");
    EXPECT_EQ(grid_commitedit(g, 2, 0, g), 1);
    EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), U"3 4⍴1 '',2↓⍳12"));
    EXPECT_EQ(grid_iscellset(g, 1, 0), 0);
}

TEST_F(GridCommit, TheGridsOwnFormattedTextIsNeverCommitted) {
    int32_t e = editor(U"'Edit'");
    run(U"'F.G'⎕WS'FormatString' 'F6.2'");
    typed(e, U"'  1.00'");
    grid_markgridtext(e);
    EXPECT_EQ(grid_commitedit(g, 1, 0, g), 1);
    EXPECT_EQ(undocount(), 0);
}

// ---- the messages -------------------------------------------------------------------------------------

TEST_F(GridCommit, CellChangeShowsTheCellTheValueTheSourceAndWhereTheUserGoes) {
    int32_t e = editor(U"'Edit'");
    handled(U"('CellChange' 'cb')", 1);
    grid_setstateword(g, GST_CURCOL, 2);
    grid_setstateword(g, GST_CURROW, 1);
    typed(e, U"'42'");
    EXPECT_EQ(grid_commitedit(g, 3, 2, g), 1);
    EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), U"3 4⍴⍳12")) << "the store waits for the callback";
    dq();
    EXPECT_TRUE(truth(U"(1⊃MSG)≡'#.F.G' 'CellChange' 2 3 42 '#.F.G' 3 4"));
    EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), U"3 4⍴(6↑⍳12),42,7↓⍳12")) << "stored after the callback";
    EXPECT_EQ(undocount(), 1);
}

TEST_F(GridCommit, WhenFocusLeavesTheNewCellIsTheCurrentOneAndTheSourceTheControl) {
    int32_t other = control();
    int32_t e = editor(U"'Edit'");
    handled(U"('CellChange' 'cb')", 1);
    typed(e, U"'7'");
    run(U"⎕IO←0");
    EXPECT_EQ(grid_commitedit(g, col(), row(), other), 1);
    dq();
    EXPECT_TRUE(truth(U"(⊃MSG)≡'#.F.G' 'CellChange' 0 0 7 '#.F.B' 0 0"));
}

TEST_F(GridCommit, ANegativeNewCellShowsAsZero) {
    int32_t e = editor(U"'Edit'");
    handled(U"('CellChange' 'cb')", 1);
    typed(e, U"'7'");
    EXPECT_EQ(grid_commitedit(g, -1, -1, g), 1);
    dq();
    EXPECT_TRUE(truth(U"(7 8⊃¨⊂1⊃MSG)≡0 0"));
}

TEST_F(GridCommit, CellErrorGivesTheNewCellOnlyForMovesInsideTheGrid) {
    int32_t other = control();
    int32_t e = editor(U"'Edit'('FieldType' 'Numeric')");
    handled(U"('CellError' 'cb')", 1);
    typed(e, U"'x'");
    EXPECT_EQ(grid_commitedit(g, 2, 1, g), 0);
    typed(e, U"'y'");
    EXPECT_EQ(grid_commitedit(g, 2, 1, other), 0);
    dq();
    EXPECT_TRUE(truth(U"(1⊃MSG)≡'#.F.G' 'CellError' 1 1 'x' '#.F.G' 2 3"));
    EXPECT_TRUE(truth(U"(2⊃MSG)≡'#.F.G' 'CellError' 1 1 'y' '#.F.B' 0 0"));
    EXPECT_EQ(beeps, 2) << "the default processing beeps after each callback";
}

TEST_F(GridCommit, ACellChangeCallbackAnsweringZeroKeepsTheOldValue) {
    int32_t e = editor(U"'Edit'");
    handled(U"('CellChange' 'cb')", 0);
    typed(e, U"'99'");
    EXPECT_EQ(grid_commitedit(g, 1, 0, g), 1) << "the move goes on";
    dq();
    EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), U"3 4⍴⍳12"));
    EXPECT_EQ(undocount(), 0);
}

// ---- with CellMove --------------------------------------------------------------------------------------

// What the old cell's editor holds when a CellMove callback answers: the
// cell it ends in, the beeps of CellError, the Values left.
struct MoveCase {
    const char* name;
    const char32_t* made;
    const char32_t* text;
    const char32_t* shown;   // the value the callback sees
    int answer;
    int64_t col, row;
    int beeps;
    const char32_t* values;
};
class CellMoveCommit : public GridCommit, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CellMoveCommit, TheEntryIsJudgedByItsFieldTypeAfterTheCallback) {
    const MoveCase& k = GetParam();
    int32_t e = editor(k.made);
    handled(U"('CellMove' 'cb')", k.answer);
    typed(e, k.text);
    EXPECT_EQ(grid_requestmove(g, 1, 2, 1, false, -1), 0) << "the move waits for the callback";
    dq();
    EXPECT_TRUE(truth(U"(1⊃MSG)≡'#.F.G' 'CellMove' 3 2 1 0 0 1 (" + std::u32string(k.shown) + U")"))
        << "the callback sees the entry";
    EXPECT_EQ(col(), k.col);
    EXPECT_EQ(row(), k.row);
    EXPECT_EQ(beeps, k.beeps);
    EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), k.values));
}

INSTANTIATE_TEST_SUITE_P(
    Grid, CellMoveCommit,
    ::testing::Values(
        MoveCase{"AnsweringZeroKeepsTheCell", U"'Edit'", U"'5'", U"5", 0, 0, 0, 0, U"3 4⍴⍳12"},
        MoveCase{"AGoodEntryIsStoredAndTheCellMoves", U"'Edit'('FieldType' 'Numeric')", U"'8.5'", U"8.5", 1, 1, 2, 0,
                 U"3 4⍴8.5,1↓⍳12"},
        MoveCase{"ARejectedEntryKeepsTheCellAndStoresNothing", U"'Edit'('FieldType' 'Numeric')", U"'7x'", U"'7x'", 1, 0, 0, 1,
                 U"3 4⍴⍳12"}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST_F(GridCommit, TheCellMoveMethodStoresTheValueItGives) {
    run(U"2 ⎕NQ'F.G' 'CellMove' 2 3 1 0 0 1 'given'");
    EXPECT_EQ(col(), 2);
    EXPECT_EQ(row(), 1);
    EXPECT_TRUE(holds(grid_slot(g, GSL_VALUES), U"3 4⍴(⊂'given'),1↓⍳12"));
    EXPECT_EQ(grid_pending(), 0);
}

TEST_F(GridCommit, TabInsideABlockPostsCellChangeButNoCellMove) {
    int32_t e = editor(U"'Edit'");
    run(U"'F.G'⎕WS'Event'(('CellMove' 1)('CellChange' 1))");
    typed(e, U"'3'");
    GridCellRange block{0, 0, 1, 1};
    EXPECT_EQ(grid_selstep(g, &block, false, false), 1);
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(count(EV_CELLMOVE), 0);
    EXPECT_EQ(count(EV_CELLCHANGE), 1);
}

// ---- CellSet --------------------------------------------------------------------------------------------

TEST_F(GridCommit, SetCellSetMarksOneCellAndRepaintsIt) {
    EXPECT_TRUE(owned(grid_cellset(g), U"0 0⍴0")) << "none yet";
    EXPECT_EQ(grid_iscellset(g, 2, 1), 1) << "without CellSet every cell is set";
    run(U"2 ⎕NQ'F.G' 'SetCellSet' 2 3 0");
    EXPECT_EQ(grid_iscellset(g, 2, 1), 0);
    EXPECT_TRUE(owned(grid_cellset(g), U"3 4⍴1 1 1 1 1 1 0 1 1 1 1 1"));
    EXPECT_EQ(repainted, std::vector<int>{12});
    run(U"2 ⎕NQ'F.G' 'SetCellSet' 2 3 1");
    EXPECT_EQ(grid_iscellset(g, 2, 1), 1);
    EXPECT_EQ(grid_setcellset(g, 4, 0, 0, false), 0) << "outside Values";
    EXPECT_EQ(grid_iscellset(g, 9, 9), 1);
}

// ---- which cells can be entered -------------------------------------------------------------------------

struct EnterCase {
    const char* name;
    const char32_t* made;   // the editor's ⎕WC right argument, or null for no Input
    bool enters;
};
class Enterable : public GridCommit, public ::testing::WithParamInterface<EnterCase> {};
TEST_P(Enterable, WithoutEnterReadOnlyCellsOnlyEditorsThatTakeInput) {
    run(U"'F.G'⎕WS'EnterReadOnlyCells' 0");
    if (GetParam().made) editor(GetParam().made);
    EXPECT_EQ(grid_editorok(g, 1, 1), GetParam().enters);
    run(U"'F.G'⎕WS'EnterReadOnlyCells' 1");
    EXPECT_TRUE(grid_editorok(g, 1, 1));
}
INSTANTIATE_TEST_SUITE_P(Grid, Enterable,
                         ::testing::Values(EnterCase{"Edit", U"'Edit'", true},
                                           EnterCase{"ReadOnlyEdit", U"'Edit'('ReadOnly' 1)", false},
                                           EnterCase{"InactiveEdit", U"'Edit'('Active' 0)", false},
                                           EnterCase{"Label", U"'Label'", false},
                                           EnterCase{"Combo", U"'Combo'", true},
                                           EnterCase{"NoEditor", nullptr, false}),
                         [](const ::testing::TestParamInfo<EnterCase>& i) { return std::string(i.param.name); });

// ---- the unsaved value ------------------------------------------------------------------------------------

TEST_F(GridCommit, TheUnsavedValueIsAChangedEditorsValidEntry) {
    int32_t e = editor(U"'Edit'('FieldType' 'Numeric')");
    EXPECT_EQ(grid_editorunsaved(g), 0) << "unchanged";
    typed(e, U"'6'");
    W v = grid_editorunsaved(g);
    ASSERT_NE(v, 0);
    EXPECT_TRUE(owned(v, U"6"));
    typed(e, U"'q'");
    EXPECT_EQ(grid_editorunsaved(g), 0) << "refused";
    EXPECT_EQ(grid_pending(), 0);
}

}  // namespace
