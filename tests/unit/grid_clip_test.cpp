// Cut, copy, paste and delete of Grid blocks: which blocks join into one
// matrix, what reaches the clipboard, how a paste is fitted and refused,
// what a delete leaves under each kind of editor, the events posted and the
// undo records that bring the cells back.  The clipboard, the cell editor
// and the beep are stand-ins.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "controls/fieldtype.h"
#include "grid/gridclip.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"

namespace {

class GridClip : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        run(U"Z←CLIP←ED←0");
        offered = false;
        beeps = 0;
        editor = {};
        saved = gridclipsvc;
        gridclipsvc = GridClipServices{};
        gridclipsvc.put = [](W* v) {
            setvar(u"CLIP", si_ref(*v));
            offered = true;
            return true;
        };
        gridclipsvc.get = []() -> W { return offered ? si_ref(A(var(u"CLIP"))) : 0; };
        gridclipsvc.beep = [] { beeps++; };
        gridclipsvc.editorvalue = [](int32_t) -> W { return editor.typing ? si_ref(A(var(u"ED"))) : 0; };
        gridclipsvc.editorsel = [](int32_t, int32_t* s, int32_t* e) {
            *s = editor.selstart;
            *e = editor.selend;
            return editor.present;
        };
        gridclipsvc.celleditor = [](int32_t, int64_t, int64_t, int32_t* type, int32_t* valid) {
            *type = editor.fieldtype;
            *valid = editor.validifempty;
            return editor.present;
        };
    }
    void TearDown() override {
        gridclipsvc = saved;
        GridFixture::TearDown();
    }
    static W* var(const char16_t* name) {
        W* node = find_symbol(name, pockwcslen(name), ET_WCHAR16, nullptr, nullptr);
        return P(node[SYM_VALUE]);
    }
    static void setvar(const char16_t* name, W v) {
        W* node = find_symbol(name, pockwcslen(name), ET_WCHAR16, nullptr, nullptr);
        _relpref(&node[SYM_VALUE]);
        node[SYM_VALUE] = v;
    }
    void values(const std::u32string& expr) {
        ProtectedLocal v;
        protpush(&v, si_ref(A(value(expr))));
        grid_setvalues(g, &v.pocket);
        protdrop(&v);
    }
    // What the clipboard offers becomes an expression's value.
    void offer(const std::u32string& expr) {
        run(U"CLIP←" + expr);
        offered = true;
    }
    // Whether a pocket (a new reference, released here) matches an expression.
    bool holds(W v, const std::u32string& expr) {
        if (!isref(v)) return false;
        setvar(u"Z", v);
        return truth(U"Z≡" + expr);
    }
    bool valuesare(const std::u32string& expr) { return truth(U"(" + expr + U")≡'F.G'⎕WG'Values'"); }
    bool marksare(const std::u32string& expr) { return holds(si_ref(A(grid_lineitem(g, GLI_CELLSET))), expr); }
    int undocount() {
        int k = 0;
        W* s = grid_state(g);
        for (W u = s ? s[GST_UNDO] : 0; isref(u); u = P(u)[UR_NEXT]) k++;
        return k;
    }
    // A callback on the grid's event, so that posting it queues it.
    void handle(const char32_t* event) { run(U"'F.G'⎕WS'Event' '" + std::u32string(event) + U"' 'CB'"); }
    // The first queued record of an event (a new reference), 0 for none.
    W queued(int event) {
        for (W rec; (rec = evq_take(true));) {
            if (evrec_desc(P(rec))->event == event) return rec;
            _relpref(&rec);
        }
        return 0;
    }
    void cur(int32_t c, int32_t r) {
        grid_setstateword(g, GST_CURCOL, c);
        grid_setstateword(g, GST_CURROW, r);
    }
    struct Editor {
        bool present, typing;
        int32_t selstart, selend, fieldtype, validifempty;
    };
    static inline Editor editor;
    static inline bool offered;
    static inline int beeps;
    GridClipServices saved{};
};

// ---- joining blocks ----------------------------------------------------------------------------------

struct JoinCase {
    const char* what;
    GridBlock b[3];
    int count;
    int kind;
    int64_t cols, rows;
};
const JoinCase joins[] = {
    {"no blocks", {}, 0, GBK_NONE, 0, 0},
    {"a single cell", {{2, 1, 2, 1}}, 1, GBK_NONE, 0, 0},
    {"one block", {{1, 0, 3, 1}}, 1, GBK_ONE, 3, 2},
    {"one row of one block", {{0, 2, 3, 2}}, 1, GBK_ONE, 4, 1},
    {"side by side", {{0, 1, 1, 2}, {3, 1, 3, 2}}, 2, GBK_SIDEBYSIDE, 3, 2},
    {"stacked", {{1, 0, 2, 0}, {1, 2, 2, 4}}, 2, GBK_STACKED, 2, 4},
    {"side by side of other heights", {{0, 0, 1, 1}, {3, 0, 3, 2}}, 2, GBK_NONE, 0, 0},
    {"stacked of other widths", {{0, 0, 1, 0}, {0, 2, 2, 2}}, 2, GBK_NONE, 0, 0},
    {"sharing no rows or columns", {{0, 0, 1, 1}, {2, 2, 3, 3}}, 2, GBK_NONE, 0, 0},
    {"a negative corner counts from 0", {{-1, -1, 1, 0}, {3, 0, 3, 0}}, 2, GBK_SIDEBYSIDE, 3, 1},
    {"three side by side", {{4, 0, 4, 0}, {0, 0, 1, 0}, {2, 0, 2, 0}}, 3, GBK_SIDEBYSIDE, 4, 1},
};

class GridJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(GridJoin, BlocksJoinAsOneMatrixOrNot) {
    const JoinCase& c = GetParam();
    int64_t cols = -1, rows = -1;
    EXPECT_EQ(grid_rangeskind(c.b, c.count, &cols, &rows), c.kind) << c.what;
    EXPECT_EQ(cols, c.cols) << c.what;
    EXPECT_EQ(rows, c.rows) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridJoin, testing::ValuesIn(joins),
                         [](const testing::TestParamInfo<JoinCase>& i) { return casename(i.param.what, i.index); });

TEST(GridNorm, JoinableBlocksAreSortedAndRepeatsDropped) {
    GridBlock side[] = {{3, 0, 4, 1}, {0, 0, 1, 1}, {3, 0, 4, 1}, {2, 0, 2, 1}};
    ASSERT_EQ(grid_normranges(side, 4), 3);
    EXPECT_EQ(side[0].left, 0);
    EXPECT_EQ(side[1].left, 2);
    EXPECT_EQ(side[2].left, 3);
    GridBlock stacked[] = {{1, 5, 2, 6}, {1, 0, 2, 1}};
    ASSERT_EQ(grid_normranges(stacked, 2), 2);
    EXPECT_EQ(stacked[0].top, 0);
    EXPECT_EQ(stacked[1].top, 5);
    GridBlock apart[] = {{3, 3, 4, 4}, {0, 0, 1, 1}};
    ASSERT_EQ(grid_normranges(apart, 2), 2);
    EXPECT_EQ(apart[0].left, 3) << "blocks that do not join keep their order";
}

// ---- copy --------------------------------------------------------------------------------------------

struct CopyCase {
    const char* what;
    const char32_t* values;
    const char32_t* marks;   // null: all set
    GridBlock b[2];
    int count;
    const char32_t* clip;    // null: GridCopyError
};
const CopyCase copies[] = {
    {"one block", U"3 4⍴⍳12", nullptr, {{1, 0, 2, 1}}, 1, U"2 2⍴2 3 6 7"},
    {"side by side, the left block first though selected second", U"3 4⍴⍳12", nullptr,
     {{2, 0, 3, 1}, {0, 0, 0, 1}}, 2, U"2 3⍴1 3 4 5 7 8"},
    {"stacked, the top block first", U"4 2⍴⍳8", nullptr, {{0, 3, 1, 3}, {0, 0, 1, 0}}, 2, U"2 2⍴1 2 7 8"},
    {"characters become one-character strings", U"2 2⍴'abcd'", nullptr, {{0, 0, 1, 0}}, 1, U"1 2⍴,¨'ab'"},
    {"nested cells as they are", U"1 3⍴'ab' 3 (4 5)", nullptr, {{0, 0, 2, 0}}, 1, U"1 3⍴'ab' 3 (4 5)"},
    {"unset cells are empty after their kind", U"1 3⍴'ab' 3 'c'", U"1 3⍴0 0 1", {{0, 0, 2, 0}}, 1,
     U"1 3⍴'' ⍬ 'c'"},
    {"blocks sharing no rows or columns", U"4 4⍴⍳16", nullptr, {{0, 0, 1, 1}, {2, 2, 3, 3}}, 2, nullptr},
    {"a single cell", U"2 2⍴⍳4", nullptr, {{1, 1, 1, 1}}, 1, nullptr},
};

class GridCopy : public GridClip, public testing::WithParamInterface<CopyCase> {};

TEST_P(GridCopy, TheBlocksReachTheClipboardAsOneMatrix) {
    const CopyCase& c = GetParam();
    values(c.values);
    if (c.marks) grid_setlineitem(g, GLI_CELLSET, si_ref(A(value(c.marks))));
    int made = grid_copy(g, c.b, c.count);
    EXPECT_EQ(made, c.clip != nullptr) << c.what;
    if (c.clip) {
        ASSERT_TRUE(offered) << c.what;
        EXPECT_TRUE(truth(U"CLIP≡" + std::u32string(c.clip))) << c.what;
        EXPECT_EQ(beeps, 0) << c.what;
    } else {
        EXPECT_FALSE(offered) << c.what;
        EXPECT_EQ(beeps, 1) << c.what << ": GridCopyError with no callback beeps";
    }
    EXPECT_TRUE(valuesare(c.values)) << c.what << ": a copy changes nothing";
    EXPECT_EQ(wscheckguarded(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridCopy, testing::ValuesIn(copies),
                         [](const testing::TestParamInfo<CopyCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridClip, BlocksThatDoNotJoinPostGridCopyErrorFive) {
    values(U"4 4⍴⍳16");
    handle(U"GridCopyError");
    GridBlock b[] = {{0, 0, 1, 1}, {2, 2, 3, 3}};
    EXPECT_EQ(grid_copy(g, b, 2), 0);
    ProtectedLocal rec;
    protpush(&rec, queued(EV_GRIDCOPYERROR));
    ASSERT_TRUE(isref(rec.pocket));
    EXPECT_EQ(evrec_desc(P(rec.pocket))->extra, 5);
    protdrop(&rec);
    EXPECT_EQ(beeps, 0) << "the callback takes it";
}

TEST_F(GridClip, AnEditorTextSelectionLeavesTheCopyToTheEditor) {
    values(U"2 2⍴⍳4");
    cur(1, 1);
    editor = {true, false, 1, 3, 0, 1};
    GridBlock one{1, 1, 1, 1};
    EXPECT_EQ(grid_copy(g, &one, 1), 0);
    EXPECT_EQ(beeps, 0) << "no GridCopyError while the editor holds a selection";
    editor.selstart = editor.selend = 2;
    EXPECT_EQ(grid_copy(g, &one, 1), 0);
    EXPECT_EQ(beeps, 1) << "a caret alone is no selection";
}

TEST_F(GridClip, WithACallbackGridCopyCarriesTheCellsAndTheClipboardWaits) {
    values(U"3 3⍴⍳9");
    handle(U"GridCopy");
    GridBlock b{1, 1, 2, 2};
    EXPECT_EQ(grid_copy(g, &b, 1), 1);
    EXPECT_FALSE(offered) << "the default runs after the callback";
    ProtectedLocal rec;
    protpush(&rec, queued(EV_GRIDCOPY));
    ASSERT_TRUE(isref(rec.pocket));
    EXPECT_EQ(evrec_desc(P(rec.pocket))->extra, 0);
    EXPECT_TRUE(holds(si_ref(P(rec.pocket)[QE_VALUE]), U"(1 1)(2 2)(2 2⍴5 6 8 9)(2 2⍴1)"))
        << "corners from 0, then the values and marks";
    // the callback let it go on: the cells it carries reach the clipboard
    EXPECT_TRUE(grid_clipdefault(g, evrec_desc(P(rec.pocket)), &P(rec.pocket)[QE_VALUE], &b, 1));
    protdrop(&rec);
    EXPECT_TRUE(truth(U"CLIP≡2 2⍴5 6 8 9"));
}

TEST_F(GridClip, UnderMultiSelectionTheCornersAreMatrices) {
    values(U"3 4⍴⍳12");
    recset<uint16_t>(guirec(g), GRB_CELLSELECT, 0x100);   // Multi
    GridBlock b[] = {{0, 0, 0, 1}, {2, 0, 3, 1}};
    ProtectedLocal ev;
    protpush(&ev, grid_eventvalue(g, b, 2, nullptr));
    EXPECT_TRUE(holds(si_ref(ev.pocket), U"(2 2⍴0 0 0 2)(2 2⍴1 0 1 3)(2 0⍴0)(2 0⍴0)"));
    protdrop(&ev);
}

// ---- cut and delete ------------------------------------------------------------------------------------

struct ClearCase {
    const char* what;
    bool editor;
    int32_t fieldtype, validifempty;
    const char32_t* after;
};
const ClearCase clears[] = {
    {"no editor: empty text", false, 0, 1, U"2 2⍴'' '' 3 4"},
    {"a text editor: empty text", true, FT_CHAR, 1, U"2 2⍴'' '' 3 4"},
    {"a numeric editor: 0", true, FT_NUMERIC, 1, U"2 2⍴0 0 3 4"},
    {"a date editor: 0", true, FT_DATE, 1, U"2 2⍴0 0 3 4"},
    {"an editor that does not allow empty keeps the values", true, FT_NUMERIC, 0, U"2 2⍴⍳4"},
};

class GridClear : public GridClip, public testing::WithParamInterface<ClearCase> {};

TEST_P(GridClear, DeletedCellsLoseTheirMarksAndValuesAsTheirEditorAllows) {
    const ClearCase& c = GetParam();
    values(U"2 2⍴⍳4");
    editor = {c.editor, false, 0, 0, c.fieldtype, c.validifempty};
    GridBlock row{0, 0, 1, 0};
    EXPECT_EQ(grid_cut(g, &row, 1, false), 1) << c.what;
    EXPECT_TRUE(valuesare(c.after)) << c.what;
    EXPECT_TRUE(marksare(U"2 2⍴0 0 1 1")) << c.what;
    EXPECT_FALSE(offered) << c.what << ": a delete leaves the clipboard alone";
    EXPECT_EQ(undocount(), 1) << c.what;
    EXPECT_EQ(wscheckguarded(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridClear, testing::ValuesIn(clears),
                         [](const testing::TestParamInfo<ClearCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridClip, CellsKeptByTheirEditorCopyAsEmptyNumbersAfterADelete) {
    values(U"2 2⍴⍳4");
    editor = {true, false, 0, 0, FT_NUMERIC, 0};
    GridBlock all{0, 0, 1, 1};
    grid_cut(g, &all, 1, false);
    ASSERT_TRUE(valuesare(U"2 2⍴⍳4"));
    EXPECT_EQ(grid_copy(g, &all, 1), 1);
    EXPECT_TRUE(truth(U"CLIP≡2 2⍴⊂⍬"));
}

TEST_F(GridClip, CutOfTheCellBeingTypedInCopiesTheTypedText) {
    values(U"2 2⍴'ab' 'cd' 'ef' 'gh'");
    cur(1, 0);
    run(U"ED←'typed'");
    editor = {true, true, 0, 0, FT_NONE, 1};
    GridBlock row{0, 0, 1, 0};
    EXPECT_EQ(grid_cut(g, &row, 1, true), 1);
    EXPECT_TRUE(truth(U"CLIP≡1 2⍴'ab' 'typed'"));
    EXPECT_TRUE(valuesare(U"2 2⍴'' '' 'ef' 'gh'"));
    EXPECT_TRUE(marksare(U"2 2⍴0 0 1 1"));
}

TEST_F(GridClip, CutOfBlocksThatDoNotJoinChangesNothing) {
    values(U"4 4⍴⍳16");
    GridBlock b[] = {{0, 0, 1, 1}, {2, 2, 3, 3}};
    EXPECT_EQ(grid_cut(g, b, 2, true), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(valuesare(U"4 4⍴⍳16"));
    EXPECT_EQ(undocount(), 0);
}

TEST_F(GridClip, WithACallbackGridCutWaitsForIt) {
    values(U"2 2⍴⍳4");
    handle(U"GridCut");
    GridBlock all{0, 0, 1, 1};
    EXPECT_EQ(grid_cut(g, &all, 1, true), 1);
    EXPECT_TRUE(valuesare(U"2 2⍴⍳4"));
    EXPECT_FALSE(offered);
    ProtectedLocal rec;
    protpush(&rec, queued(EV_GRIDCUT));
    ASSERT_TRUE(isref(rec.pocket));
    EXPECT_EQ(evrec_desc(P(rec.pocket))->extra, 1) << "cut and delete carry 1";
    EXPECT_TRUE(grid_clipdefault(g, evrec_desc(P(rec.pocket)), &P(rec.pocket)[QE_VALUE], &all, 1));
    protdrop(&rec);
    EXPECT_TRUE(truth(U"CLIP≡2 2⍴⍳4"));
    EXPECT_TRUE(valuesare(U"2 2⍴⊂''"));
}

TEST_F(GridClip, WithACallbackGridPastePastesTheCellsItCarriesAfterwards) {
    values(U"2 3⍴0");
    handle(U"GridPaste");
    offer(U"1 2⍴7 8");
    GridBlock one{1, 1, 1, 1};
    EXPECT_EQ(grid_pastecmd(g, &one, 1), 1);
    EXPECT_TRUE(valuesare(U"2 3⍴0"));
    ProtectedLocal rec;
    protpush(&rec, queued(EV_GRIDPASTE));
    ASSERT_TRUE(isref(rec.pocket));
    EXPECT_TRUE(holds(si_ref(P(rec.pocket)[QE_VALUE]), U"(1 1)(1 1)(1 2⍴7 8)(1 2⍴1)"));
    offer(U"0");   // the clipboard changed meanwhile: the event's cells count
    EXPECT_TRUE(grid_clipdefault(g, evrec_desc(P(rec.pocket)), &P(rec.pocket)[QE_VALUE], &one, 1));
    protdrop(&rec);
    EXPECT_TRUE(valuesare(U"2 3⍴0 0 0 0 7 8"));
    EXPECT_EQ(undocount(), 1);
}

TEST_F(GridClip, UndoOfADeleteBringsBackValuesAndMarks) {
    values(U"3 3⍴⍳9");
    grid_setlineitem(g, GLI_CELLSET, si_ref(A(value(U"3 3⍴1 1 0"))));
    GridBlock b{1, 0, 2, 1};
    grid_cut(g, &b, 1, false);
    ASSERT_TRUE(valuesare(U"3 3⍴1 '' '' 4 '' '' 7 8 9"));
    W* head = P(grid_state(g)[GST_UNDO]);
    EXPECT_EQ(head[UR_KIND], EV_GRIDCUT);
    EXPECT_EQ(head[UR_COL], 1);
    EXPECT_EQ(head[UR_ROW], 0);
    bool keep = false;
    EXPECT_EQ(grid_undoone(g, head, &keep), 1);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(valuesare(U"3 3⍴⍳9"));
    EXPECT_TRUE(marksare(U"3 3⍴1 1 0"));
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- paste -----------------------------------------------------------------------------------------------

struct PasteCase {
    const char* what;
    const char32_t* clip;
    GridBlock b[2];
    int count;
    const char32_t* after;   // null: nothing changed, GridPasteError
    int code;
};
const PasteCase pastes[] = {
    {"a 3 by 2 matrix into one cell fills 3 by 2", U"3 2⍴10×⍳6", {{1, 0, 1, 0}}, 1,
     U"4 4⍴1 10 20 4 5 30 40 8 9 50 60 12 13 14 15 16", 0},
    {"one value fills a block", U"99", {{0, 1, 1, 2}}, 1, U"4 4⍴1 2 3 4 99 99 7 8 99 99 11 12 13 14 15 16", 0},
    {"text is one cell", U"'hello'", {{3, 3, 3, 3}}, 1, U"4 4⍴(⍳15),⊂'hello'", 0},
    {"a vector is one row", U"7 8 9", {{1, 3, 1, 3}}, 1, U"4 4⍴(⍳12),13 7 8 9", 0},
    {"numbers into numbers", U"1 2⍴20 30", {{0, 0, 0, 0}}, 1, U"4 4⍴20 30,2↓⍳16", 0},
    {"strings into numbers make them nested", U"1 2⍴'ab' 'cd'", {{2, 0, 2, 0}}, 1,
     U"4 4⍴1 2 'ab' 'cd',4↓⍳16", 0},
    {"a matrix past the last column", U"2 2⍴0", {{3, 0, 3, 0}}, 1, nullptr, 5},
    {"a matrix past the last row", U"2 1⍴0", {{0, 3, 0, 3}}, 1, nullptr, 5},
    {"two ranges", U"7", {{0, 0, 0, 1}, {2, 0, 2, 1}}, 2, nullptr, 5},
    {"a block of another shape", U"2 3⍴0", {{0, 0, 1, 1}}, 1, nullptr, 5},
    {"a value of rank 3", U"2 2 2⍴0", {{0, 0, 0, 0}}, 1, nullptr, -1},
};

class GridPaste : public GridClip, public testing::WithParamInterface<PasteCase> {};

TEST_P(GridPaste, TheClipboardFillsTheBlockOrIsRefused) {
    const PasteCase& c = GetParam();
    values(U"4 4⍴⍳16");
    handle(U"GridPasteError");
    offer(c.clip);
    int taken = grid_pastecmd(g, c.b, c.count);
    ProtectedLocal rec;
    protpush(&rec, queued(EV_GRIDPASTEERROR));
    if (c.code < 0) {
        EXPECT_EQ(taken, 0) << c.what << ": the clipboard offers no cells";
        EXPECT_FALSE(isref(rec.pocket)) << c.what;
    } else if (c.after) {
        EXPECT_EQ(taken, 1) << c.what;
        EXPECT_TRUE(valuesare(c.after)) << c.what;
        EXPECT_FALSE(isref(rec.pocket)) << c.what;
        EXPECT_EQ(undocount(), 1) << c.what;
    } else {
        EXPECT_EQ(taken, 1) << c.what;
        ASSERT_TRUE(isref(rec.pocket)) << c.what;
        EXPECT_EQ(evrec_desc(P(rec.pocket))->extra, c.code) << c.what;
        EXPECT_EQ(undocount(), 0) << c.what << ": nothing recorded";
    }
    protdrop(&rec);
    if (!c.after) {
        EXPECT_TRUE(valuesare(U"4 4⍴⍳16")) << c.what << ": nothing changed";
        EXPECT_TRUE(marksare(U"4 4⍴1")) << c.what;
    }
    EXPECT_EQ(wscheckguarded(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridPaste, testing::ValuesIn(pastes),
                         [](const testing::TestParamInfo<PasteCase>& i) { return casename(i.param.what, i.index); });

struct DataCase {
    const char* what;
    const char32_t* data;
    int code;
    int64_t rows, cols;
};
const DataCase datas[] = {
    {"a matrix and its marks", U"(2 3⍴0)(2 3⍴1)", 0, 2, 3},
    {"a scalar is one cell", U"'a' 1", 0, 1, 1},
    {"a vector is one row", U"(1 2 3)(1 1 1)", 0, 1, 3},
    {"not nested", U"1 2", ERR_DOMAIN, 0, 0},
    {"not a vector", U"2 1⍴(1 2)(3 4)", ERR_RANK, 0, 0},
    {"not two items", U"(1 2)(3 4)(5 6)", ERR_LENGTH, 0, 0},
    {"values of rank 3", U"(2 2 2⍴0)(2 2⍴1)", ERR_RANK, 0, 0},
};

class GridData : public GridClip, public testing::WithParamInterface<DataCase> {};

TEST_P(GridData, PasteDataIsCheckedBeforeAnythingChanges) {
    const DataCase& c = GetParam();
    ProtectedLocal d;
    protpush(&d, si_ref(A(value(c.data))));
    int64_t rows = -1, cols = -1;
    EXPECT_EQ(grid_checkdata(&d.pocket, &rows, &cols), c.code) << c.what;
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(cols, c.cols) << c.what;
    protdrop(&d);
}

INSTANTIATE_TEST_SUITE_P(All, GridData, testing::ValuesIn(datas),
                         [](const testing::TestParamInfo<DataCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridClip, AMismatchMetWhileWritingIsAPasteErrorAndTheInterpreterGoesOn) {
    values(U"3 3⍴⍳9");
    handle(U"GridPasteError");
    // a column as long as a row's width fits the shape check, not the cells of two rows
    ProtectedLocal d;
    protpush(&d, si_ref(A(value(U"(3 1⍴7 8 9)(3 1⍴1)"))));
    GridBlock b{0, 0, 2, 1};
    aplstarted = true;   // the error returns to the paste's recovery point, as in a session
    EXPECT_EQ(grid_paste(g, &b, 1, &d.pocket, false, false), ERR_LENGTH);
    aplstarted = false;
    protdrop(&d);
    EXPECT_TRUE(valuesare(U"3 3⍴⍳9"));
    ProtectedLocal rec;
    protpush(&rec, queued(EV_GRIDPASTEERROR));
    ASSERT_TRUE(isref(rec.pocket));
    const EventDesc* e = evrec_desc(P(rec.pocket));
    EXPECT_EQ(e->extra, ERR_LENGTH);
    EXPECT_EQ(int64_t(e->arg[0]), 1) << "top row, ⎕IO added";
    EXPECT_EQ(int64_t(e->arg[3]), 3) << "right column";
    protdrop(&rec);
    run(U"Z←1+1");
    EXPECT_TRUE(truth(U"Z≡2"));
}

TEST_F(GridClip, AWriteThatFailsHalfwayChangesNothingAndRecordsNothing) {
    values(U"3 3⍴⍳9");
    // the values fit; the marks cannot be marks
    ProtectedLocal d;
    protpush(&d, si_ref(A(value(U"(2 2⍴50)(2 2⍴0.5)"))));
    GridBlock b{0, 0, 1, 1};
    aplstarted = true;
    EXPECT_EQ(grid_paste(g, &b, 1, &d.pocket, false, true), ERR_DOMAIN);
    // a move that fails once its source is cleared puts the source back
    GridBlock from{0, 2, 2, 2};
    EXPECT_EQ(grid_movedata(g, &from, 1, GridBlock{0, 0, 1, 1}, &d.pocket, true), ERR_DOMAIN);
    aplstarted = false;
    protdrop(&d);
    EXPECT_TRUE(valuesare(U"3 3⍴⍳9"));
    EXPECT_TRUE(marksare(U"3 3⍴1"));
    EXPECT_EQ(undocount(), 0) << "no record of a change that was not made";
    EXPECT_EQ(beeps, 2) << "each error beeps with no callback";
}

TEST_F(GridClip, InCellInputLeavesThePasteToTheEditor) {
    values(U"2 2⍴⍳4");
    guirec(g)[GRB_INPUTMODE] = 1;   // InCell
    offer(U"9");
    GridBlock one{0, 0, 0, 0};
    EXPECT_EQ(grid_pastecmd(g, &one, 1), 0);
    EXPECT_TRUE(valuesare(U"2 2⍴⍳4"));
}

TEST_F(GridClip, AnEmptyClipboardIsNoPaste) {
    values(U"2 2⍴⍳4");
    GridBlock one{0, 0, 0, 0};
    EXPECT_EQ(grid_pastecmd(g, &one, 1), 0);
    EXPECT_EQ(beeps, 0);
}

TEST_F(GridClip, PastedMarksComeFromTheClipboardsEmptyItems) {
    values(U"2 3⍴⍳6");
    offer(U"1 3⍴'' 5 ⍬");
    GridBlock one{0, 1, 0, 1};
    EXPECT_EQ(grid_pastecmd(g, &one, 1), 1);
    EXPECT_TRUE(marksare(U"2 3⍴1 1 1 0 1 0"));
}

TEST_F(GridClip, UndoOfAPasteBringsBackTheCells) {
    values(U"3 3⍴⍳9");
    offer(U"2 2⍴,¨'wxyz'");
    GridBlock one{1, 1, 1, 1};
    ASSERT_EQ(grid_pastecmd(g, &one, 1), 1);
    ASSERT_TRUE(valuesare(U"3 3⍴1 2 3 4 (,'w') (,'x') 7 (,'y') (,'z')"));
    W* head = P(grid_state(g)[GST_UNDO]);
    EXPECT_EQ(head[UR_KIND], EV_GRIDPASTE);
    bool keep = false;
    grid_undoone(g, head, &keep);
    EXPECT_TRUE(valuesare(U"3 3⍴⍳9"));
    EXPECT_TRUE(marksare(U"3 3⍴1"));
}

TEST_F(GridClip, CopyThenPasteCarriesTheCellsElsewhere) {
    values(U"3 4⍴'a' 1 'bc' 2.5, 8⍴0");
    GridBlock from{0, 0, 3, 0};
    ASSERT_EQ(grid_copy(g, &from, 1), 1);
    GridBlock to{0, 2, 0, 2};
    ASSERT_EQ(grid_pastecmd(g, &to, 1), 1);
    EXPECT_TRUE(truth(U"(3⌷'F.G'⎕WG'Values')≡'a' 1 'bc' 2.5"));
    EXPECT_TRUE(truth(U"(2⌷'F.G'⎕WG'Values')≡4⍴0")) << "the row between untouched";
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
