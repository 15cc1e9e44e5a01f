// Dragging a selected block of Grid cells: the moving block stays inside the
// grid at its size and does not follow the pointer across locked lines; the
// drop posts GridDropSel and copies (Ctrl) or moves (Ctrl+Shift) the cells
// with an undo record that brings both blocks back.
#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridclip.h"
#include "grid/griddrag.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"
#include "guiobj/guiqueue.h"

namespace {

class GridDrag : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        saved = gridclipsvc;
        gridclipsvc = GridClipServices{};
        run(U"Z←0");
    }
    void TearDown() override {
        gridclipsvc = saved;
        GridFixture::TearDown();
    }
    void values(const std::u32string& expr) {
        ProtectedLocal v;
        protpush(&v, si_ref(A(value(expr))));
        grid_setvalues(g, &v.pocket);
        protdrop(&v);
    }
    bool valuesare(const std::u32string& expr) { return truth(U"(" + expr + U")≡'F.G'⎕WG'Values'"); }
    // Whether a pocket (a new reference, released here) matches an expression.
    bool holds(W v, const std::u32string& expr) {
        char16_t z = u'Z';
        W* node = find_symbol(&z, 1, ET_WCHAR16, nullptr, nullptr);
        _relpref(&node[SYM_VALUE]);
        node[SYM_VALUE] = v;
        return isref(v) && truth(U"Z≡" + expr);
    }
    bool marksare(const std::u32string& expr) { return holds(si_ref(A(grid_lineitem(g, GLI_CELLSET))), expr); }
    GridClipServices saved{};
};

struct ClampCase {
    const char* what;
    GridBlock in;
    GridBlock out;
    bool kept;
};
const ClampCase clamps[] = {
    {"inside stays", {1, 1, 2, 2}, {1, 1, 2, 2}, true},
    {"past the right edge comes back at its width", {4, 0, 6, 1}, {3, 0, 5, 1}, true},
    {"before the left edge starts at 0", {-2, 1, 0, 1}, {0, 1, 2, 1}, true},
    {"past the bottom comes back at its height", {0, 3, 1, 5}, {0, 2, 1, 4}, true},
    {"wider than the grid starts at 0", {2, 0, 9, 0}, {0, 0, 5, 0}, true},
};

class GridBlockClamp : public GridDrag, public testing::WithParamInterface<ClampCase> {};

TEST_P(GridBlockClamp, AMovingBlockStaysInsideTheGrid) {
    const ClampCase& c = GetParam();
    values(U"5 6⍴0");
    GridBlock b = c.in;
    EXPECT_EQ(grid_clamprange(g, &b), c.kept) << c.what;
    EXPECT_EQ(b.left, c.out.left) << c.what;
    EXPECT_EQ(b.top, c.out.top) << c.what;
    EXPECT_EQ(b.right, c.out.right) << c.what;
    EXPECT_EQ(b.bottom, c.out.bottom) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridBlockClamp, testing::ValuesIn(clamps),
                         [](const testing::TestParamInfo<ClampCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridDrag, NoCellsLeaveNoBlock) {
    values(U"0 0⍴0");
    GridBlock b{0, 0, 1, 1};
    EXPECT_FALSE(grid_clamprange(g, &b));
}

TEST_F(GridDrag, ABlockDraggedPastTheRightEdgeKeepsItsWidth) {
    values(U"4 5⍴0");
    GridBlockDrag d = grid_dragbegin(GridBlock{1, 1, 2, 2}, 1, 1);
    EXPECT_FALSE(grid_dragto(g, &d, 1, 1)) << "the same cell is no move";
    ASSERT_TRUE(grid_dragto(g, &d, 3, 1));
    EXPECT_EQ(d.moving.left, 3);
    EXPECT_EQ(d.moving.right, 4);
    ASSERT_TRUE(grid_dragto(g, &d, 6, 2));
    EXPECT_EQ(d.moving.left, 3) << "the last column holds it";
    EXPECT_EQ(d.moving.right, 4);
    EXPECT_EQ(d.moving.top, 2);
    EXPECT_EQ(d.moving.bottom, 3);
}

TEST_F(GridDrag, OverALockedColumnTheBlockMovesOnlyDownAndUp) {
    values(U"6 6⍴0");
    grid_lockline(g, 3, -1, true);
    GridBlockDrag d = grid_dragbegin(GridBlock{0, 0, 1, 1}, 1, 1);
    ASSERT_TRUE(grid_dragto(g, &d, 3, 3));
    EXPECT_EQ(d.moving.left, 0) << "no sideways move over the locked column";
    EXPECT_EQ(d.moving.top, 2);
    EXPECT_EQ(d.lastcol, 1);
    ASSERT_TRUE(grid_dragto(g, &d, 4, 3));
    EXPECT_EQ(d.moving.left, 3) << "past it the whole difference from the last column counts";
    EXPECT_EQ(d.moving.top, 2);
}

struct DropCase {
    const char* what;
    int32_t shift;
    const char32_t* after;
    const char32_t* marks;
};
const DropCase drops[] = {
    {"Ctrl copies", 2, U"3 4⍴1 2 1 2 5 6 5 6 9 10 11 12", U"3 4⍴1"},
    {"Ctrl and Shift move", 3, U"3 4⍴'' '' 1 2 '' '' 5 6 9 10 11 12", U"3 4⍴0 0 1 1 0 0 1 1 1 1 1 1"},
    {"no key moves", 0, U"3 4⍴'' '' 1 2 '' '' 5 6 9 10 11 12", U"3 4⍴0 0 1 1 0 0 1 1 1 1 1 1"},
};

class GridDrop : public GridDrag, public testing::WithParamInterface<DropCase> {};

TEST_P(GridDrop, TheDropCopiesOrMovesAndUndoBringsBothBlocksBack) {
    const DropCase& c = GetParam();
    values(U"3 4⍴⍳12");
    GridBlockDrag d = grid_dragbegin(GridBlock{0, 0, 1, 1}, 0, 0);
    ASSERT_TRUE(grid_dragto(g, &d, 2, 0));
    EXPECT_EQ(grid_dropsel(g, &d, c.shift), 0) << c.what;
    EXPECT_TRUE(valuesare(c.after)) << c.what;
    EXPECT_TRUE(marksare(c.marks)) << c.what;
    W* head = P(grid_state(g)[GST_UNDO]);
    bool keep = false;
    EXPECT_EQ(grid_undoone(g, head, &keep), 1) << c.what;
    EXPECT_TRUE(valuesare(U"3 4⍴⍳12")) << c.what;
    EXPECT_TRUE(marksare(U"3 4⍴1")) << c.what;
    EXPECT_EQ(wscheckguarded(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridDrop, testing::ValuesIn(drops),
                         [](const testing::TestParamInfo<DropCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridDrag, WithACallbackTheDropWaitsAndCarriesBothCells) {
    values(U"3 4⍴⍳12");
    run(U"'F.G'⎕WS'Event' 'GridDropSel' 'CB'");
    GridBlockDrag d = grid_dragbegin(GridBlock{0, 1, 1, 2}, 0, 1);
    ASSERT_TRUE(grid_dragto(g, &d, 2, 0));
    EXPECT_EQ(grid_dropsel(g, &d, 2), 0);
    EXPECT_TRUE(valuesare(U"3 4⍴⍳12")) << "the default runs after the callback";
    W rec = 0;
    while ((rec = evq_take(true)) && evrec_desc(P(rec))->event != EV_GRIDDROPSEL) _relpref(&rec);
    ASSERT_TRUE(isref(rec));
    ProtectedLocal held;
    protpush(&held, rec);
    const EventDesc* e = evrec_desc(P(held.pocket));
    EXPECT_EQ(e->extra, 2 | 0x10000) << "the shift state and the drop's flag";
    EXPECT_EQ(int64_t(e->arg[0]), 1) << "target row, ⎕IO added";
    EXPECT_EQ(int64_t(e->arg[1]), 3) << "target column";
    EXPECT_EQ(int64_t(e->arg[2]), 2) << "source row";
    EXPECT_EQ(int64_t(e->arg[3]), 1) << "source column";
    W v = si_ref(P(held.pocket)[QE_VALUE]);
    EXPECT_TRUE(holds(v, U"(2 2⍴5 6 9 10)(2 2⍴1)"));
    // the callback let it go on: Ctrl copies
    EXPECT_TRUE(grid_clipdefault(g, evrec_desc(P(held.pocket)), &P(held.pocket)[QE_VALUE], &d.source, 1));
    protdrop(&held);
    EXPECT_TRUE(valuesare(U"3 4⍴1 2 5 6 5 6 9 10 9 10 11 12"));
}

}  // namespace
