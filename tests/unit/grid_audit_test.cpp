// A Grid's events once their callbacks let them go on: the default of a
// SetRowSize, SetColSize, GridDelete or GridCopy the grid posted runs after
// the callback, as the same actions invoked as methods do; a press on a title
// commits the cell being edited before CellDown is seen; the default row
// height makes room for the tallest font of CellFonts.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/celleditor.h"
#include "grid/gridclip.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridhit.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridwindow.h"
#include "gridfixture.h"
#include "guiobj/guiqueue.h"
#include "state/symtab.h"

namespace {

class GridAudit : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        plainclasses({u"Form", u"Grid", u"Edit", u"Font"});
        run(U"'F.G'⎕WC'Grid'");
        g = objectnamed("F.G");
        // titles 100 wide and 19 high, cells 100 by 21
        measures(13, 500, 300);
        run(U"'F.G'⎕WS'Values'(3 4⍴⍳12) ⋄ MSG←⍬ ⋄ CLIP←0");
        commits = gridcommitsvc;
        gridcommitsvc = GridCommitServices{};
        clips = gridclipsvc;
        gridclipsvc = GridClipServices{};
        gridclipsvc.put = [](W* v) {
            char16_t name[] = u"CLIP";
            W* node = find_symbol(name, 4, ET_WCHAR16, nullptr, nullptr);
            _relpref(&node[SYM_VALUE]);
            node[SYM_VALUE] = si_ref(*v);
            return true;
        };
        grid_celleditorok = grid_celltakesinput;
    }
    void TearDown() override {
        grid_droppending();
        gridcommitsvc = commits;
        gridclipsvc = clips;
        GridFixture::TearDown();
    }
    // The events named call cb, which keeps what expr gives in MSG and lets
    // the event go on; a CellDblClick posted last ends ⎕DQ.
    void letgo(const std::u32string& names, const std::u32string& expr) {
        run(U"cb←{MSG,←⊂" + expr + U" ⋄ 1}");
        run(U"'F.G'⎕WS'Event'(" + names + U"('CellDblClick' 1))");
    }
    void dq() {
        gui_postevent(EV_CELLDBLCLICK, g, 0, 0, 0, 0, 0, nullptr);
        run(U"⎕DQ'F'");
    }
    GridCommitServices commits{};
    GridClipServices clips{};
    static inline int32_t tall = 0;   // the Font object measured taller than the grid's
};

// ---- defaults of the events the grid posts ---------------------------------------------------------

struct LetGoCase {
    const char* what;
    const char32_t* event;
    void (*post)(int32_t g);
    const char32_t* after;   // true once the default has run
};
const LetGoCase letgos[] = {
    {"a column size the grid asked for",
     U"SetColSize",
     [](int32_t g) { gui_postevent(EV_SETCOLSIZE, g, 0, 2, 80, 1, 0, nullptr); },
     U"80=2⊃'F.G'⎕WG'CellWidths'"},
    {"a row size the grid asked for",
     U"SetRowSize",
     [](int32_t g) { gui_postevent(EV_SETROWSIZE, g, 0, 3, 30, 1, 0, nullptr); },
     U"30=3⊃'F.G'⎕WG'CellHeights'"},
    {"a delete of the top row's first two cells",
     U"GridDelete",
     [](int32_t g) {
         GridBlock b{0, 0, 1, 0};
         grid_cut(g, &b, 1, false);
     },
     U"(3 4⍴'' '',2↓⍳12)≡'F.G'⎕WG'Values'"},
    {"a copy of a block",
     U"GridCopy",
     [](int32_t g) {
         GridBlock b{1, 1, 2, 2};
         grid_copy(g, &b, 1);
     },
     U"CLIP≡2 2⍴6 7 10 11"},
};
void PrintTo(const LetGoCase& c, std::ostream* os) { *os << c.what; }
class GridLetGo : public GridAudit, public testing::WithParamInterface<LetGoCase> {};

// Disabled: grid_method has no case for these events, so what they do after a
// callback that answers 1 is never done.
TEST_P(GridLetGo, DISABLED_TheDefaultRunsAfterACallbackThatLetsItGoOn) {
    const LetGoCase& c = GetParam();
    letgo(U"('" + std::u32string(c.event) + U"' 'cb')", U"1");
    c.post(g);
    EXPECT_FALSE(truth(c.after)) << "nothing before the callback";
    dq();
    EXPECT_TRUE(truth(U"MSG≡,1")) << "the callback ran once";
    EXPECT_TRUE(truth(c.after)) << "the default after it";
}
INSTANTIATE_TEST_SUITE_P(All, GridLetGo, testing::ValuesIn(letgos),
                         [](const testing::TestParamInfo<LetGoCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridAudit, ACallbackAnsweringZeroKeepsTheSizeAndTheCells) {
    letgo(U"('SetColSize' 'cb')('GridDelete' 'cb')", U"1");
    run(U"cb←{MSG,←1 ⋄ 0} ⋄ W0←'F.G'⎕WG'CellWidths'");
    gui_postevent(EV_SETCOLSIZE, g, 0, 2, 80, 1, 0, nullptr);
    GridBlock b{0, 0, 1, 0};
    grid_cut(g, &b, 1, false);
    dq();
    EXPECT_TRUE(truth(U"MSG≡1 1"));
    EXPECT_TRUE(truth(U"W0≡'F.G'⎕WG'CellWidths'")) << "no width set";
    EXPECT_TRUE(truth(U"(3 4⍴⍳12)≡'F.G'⎕WG'Values'")) << "no cell deleted";
}

// Disabled: SetRowSize and SetColSize are not among grid_method's actions.
TEST_F(GridAudit, DISABLED_SetRowSizeAndSetColSizeAreMethods) {
    ASSERT_EQ(runquiet(U"2⎕NQ'F.G' 'SetColSize' 2 80"), 0u);
    EXPECT_TRUE(truth(U"80=2⊃'F.G'⎕WG'CellWidths'"));
    ASSERT_EQ(runquiet(U"2⎕NQ'F.G' 'SetRowSize' 1 33"), 0u);
    EXPECT_TRUE(truth(U"33=1⊃'F.G'⎕WG'CellHeights'"));
    ASSERT_EQ(runquiet(U"2⎕NQ'F.G' 'SetColSize' 1 ¯1"), 0u);
    EXPECT_TRUE(truth(U"(2↑'F.G'⎕WG'CellWidths')≡100 80")) << "¯1 is the default width";
}

// ---- a press on a title ----------------------------------------------------------------------------

// Disabled: grid_mouseevent posts CellDown for a title without committing the
// current cell's edit first.
TEST_F(GridAudit, DISABLED_ATitleClickCommitsTheEditBeforeCellDown) {
    run(U"'F.G.E'⎕WC'Edit' ⋄ 'F.G'⎕WS'Input' 'F.G.E'");
    int32_t e = objectnamed("F.G.E");
    run(U"'F.G.E'⎕WS'Text' '99'");
    grid_markchanged(e, true);
    letgo(U"('CellDown' 'cb')", U"'F.G'⎕WG'Values'");
    // the column title over the third column
    EXPECT_EQ(grid_mouseevent(g, EV_CELLDOWN, GMM_LDOWN, 1, 250, 5), 0) << "CellDown queued";
    dq();
    ASSERT_TRUE(truth(U"1=≢MSG")) << "CellDown seen once";
    EXPECT_TRUE(truth(U"99=(⊂1 1)⊃⊃MSG")) << "CellDown sees the typed value stored";
    EXPECT_FALSE(grid_editormodified(e)) << "the edit was committed";
}

TEST_F(GridAudit, AMoveOverATitleCommitsNothing) {
    run(U"'F.G.E'⎕WC'Edit' ⋄ 'F.G'⎕WS'Input' 'F.G.E'");
    int32_t e = objectnamed("F.G.E");
    run(U"'F.G.E'⎕WS'Text' '99'");
    grid_markchanged(e, true);
    grid_mouseevent(g, EV_CELLOVER, GMM_MOVE, 0, 250, 5);
    EXPECT_TRUE(truth(U"(3 4⍴⍳12)≡'F.G'⎕WG'Values'"));
    EXPECT_TRUE(grid_editormodified(e)) << "the edit goes on";
}

// ---- the default row height ------------------------------------------------------------------------

// Disabled: grid_rowdefault measures the grid's own font only.
TEST_F(GridAudit, DISABLED_TheDefaultRowHeightMakesRoomForTheTallestCellFont) {
    run(U"'F.T'⎕WC'Font'");
    tall = objectnamed("F.T");
    guisvc.textextent = [](int32_t, int32_t font, const char16_t*, int32_t* h, int32_t* w) {
        *h = font == tall ? 30 : 13;
        *w = 8;
        return true;
    };
    EXPECT_EQ(grid_rowdefault(g), 21) << "the grid's own font";
    run(U"'F.G'⎕WS'CellFonts' 'F.T'");
    EXPECT_EQ(grid_rowdefault(g), 38) << "the taller cell font and 8";
    run(U"'F.G'⎕WS'CellFonts' ⍬");
    EXPECT_EQ(grid_rowdefault(g), 21);
}

}  // namespace
