// Resizing a Grid's rows and columns: the border under a point, the sizes
// a border drag gives and the events it posts, one size set, and the fit
// of a line to its texts, with text seven pixels a character wide and 13
// a line high.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridresize.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"

namespace {

struct Posted {
    int32_t event;
    int64_t line, size, user;
    bool operator==(const Posted&) const = default;
};

class GridResize : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        measures(13, 500, 300);
        guisvc.textextent = [](int32_t, int32_t, const char16_t* text, int32_t* h, int32_t* w) {
            int32_t lines = 1, longest = 0, now = 0;
            for (const char16_t* p = text; *p; p++) {
                if (*p == u'\n') {
                    lines++;
                    now = 0;
                } else if (*p != u'\r') {
                    longest = std::max(longest, ++now);
                }
            }
            *w = 7 * longest;
            *h = 13 * lines;
            return true;
        };
        // columns from x 40 every 50 pixels, rows from y 25 every 20
        run(U"'F.G'⎕WS('Values'(3 4⍴⍳12))('CellWidths' 50)('CellHeights' 20)('TitleWidth' 40)('TitleHeight' 25)");
        run(U"'F.G'⎕WS('ResizeCols' 1)('ResizeRows' 1)('ResizeRowTitles' 1)('ResizeColTitles' 1)");
    }
    void TearDown() override {
        queued();
        GridFixture::TearDown();
    }
    // The events queued, taken off the queue.
    static std::vector<Posted> queued() {
        std::vector<Posted> out;
        while (W r = evq_take(true)) {
            const EventDesc* d = evrec_desc(P(r));
            out.push_back({d->event, d->arg[0], d->arg[1], d->arg[2]});
            _relpref(&r);
        }
        return out;
    }
    void callbacks() { run(U"'F.G'⎕WS'Event'(('SetColSize' 'CB')('SetRowSize' 'CB'))"); }
    // Whether real column c's CellWidths element (as read) is w.
    static bool widthis(int64_t c, int32_t w) {
        std::string a = std::to_string(w), b = std::to_string(c + 1);
        return truth(std::u32string(a.begin(), a.end()) + U"=(" + std::u32string(b.begin(), b.end()) +
                     U"⊃'F.G'⎕WG'CellWidths')");
    }
};

// ---- the border under a point ---------------------------------------------------------------------

struct HitCase {
    const char* what;
    const char32_t* set;   // a ⎕WS argument first, or none
    int32_t x, y;
    int kind;
    int64_t index;
};
const HitCase hits[] = {
    {"a column's right edge", nullptr, 89, 10, GRH_COL, 0},
    {"three pixels right of it", nullptr, 92, 10, GRH_COL, 0},
    {"four pixels right of it", nullptr, 93, 10, GRH_NONE, -1},
    {"five pixels left of it", nullptr, 84, 10, GRH_NONE, -1},
    {"the second column's edge", nullptr, 139, 10, GRH_COL, 1},
    {"a column that cannot be resized", U"'ResizeCols'(1 0 1 1)", 139, 10, GRH_NONE, -1},
    {"a row's bottom edge", nullptr, 10, 44, GRH_ROW, 0},
    {"three pixels below it", nullptr, 10, 47, GRH_ROW, 0},
    {"four pixels below it", nullptr, 10, 48, GRH_NONE, -1},
    {"a row that cannot be resized", U"'ResizeRows'(0 1 1)", 10, 44, GRH_NONE, -1},
    {"the lower of two borders in reach", U"'CellHeights'(20 4 20)", 10, 45, GRH_ROW, 1},
    {"the title strip's bottom", nullptr, 10, 24, GRH_ROW, -1},
    {"the title strip fixed", U"'ResizeColTitles' 0", 10, 24, GRH_NONE, -1},
    {"the title column's right edge", nullptr, 39, 10, GRH_COL, -1},
    {"the title column fixed", U"'ResizeRowTitles' 0", 39, 10, GRH_NONE, -1},
    {"a cell", nullptr, 89, 100, GRH_NONE, -1},
};

class GridResizeHits : public GridResize, public testing::WithParamInterface<HitCase> {};

TEST_P(GridResizeHits, FindTheBorderWithinThreePixels) {
    const HitCase& c = GetParam();
    if (c.set) run(U"'F.G'⎕WS" + std::u32string(c.set));
    int64_t index = 99;
    EXPECT_EQ(grid_resizehit(g, c.x, c.y, &index), c.kind) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridResizeHits, testing::ValuesIn(hits),
                         [](const testing::TestParamInfo<HitCase>& i) { return casename(i.param.what, i.index); });

// ---- border drags ----------------------------------------------------------------------------------

struct DragCase {
    const char* what;
    const char32_t* set;   // a ⎕WS argument first, or none
    int64_t column;
    int32_t from, to;      // pointer x at the press and at the release
    bool commit;
    int32_t width;         // the column's CellWidths element after
    int32_t line;          // where the line is drawn at the release
};
const DragCase drags[] = {
    {"a drag to the right", nullptr, 1, 141, 161, true, 70, 160},
    {"a drag to the left", nullptr, 1, 141, 121, true, 30, 120},
    {"a drag past the column's left edge", nullptr, 1, 141, 30, true, 0, 89},
    {"a drag cancelled", nullptr, 1, 141, 161, false, 50, 160},
    {"a release where it began", nullptr, 1, 141, 141, true, 50, 140},
    {"a wide grid line", U"'GridLineWidth' 3", 1, 143, 153, true, 60, 153},
};

class GridResizeDrags : public GridResize, public testing::WithParamInterface<DragCase> {};

TEST_P(GridResizeDrags, SizeTheColumnFromThePointer) {
    const DragCase& c = GetParam();
    if (c.set) run(U"'F.G'⎕WS" + std::u32string(c.set));
    GridSizeTrack t;
    grid_trackbegin(&t, g, c.column, true, c.from);
    EXPECT_EQ(grid_trackmove(&t, c.to), c.line) << c.what;
    grid_trackend(&t, c.commit);
    EXPECT_TRUE(widthis(c.column, c.width)) << c.what;
    EXPECT_TRUE(widthis(0, 50)) << c.what << ": the others stay";
}

INSTANTIATE_TEST_SUITE_P(All, GridResizeDrags, testing::ValuesIn(drags),
                         [](const testing::TestParamInfo<DragCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridResize, ACommittedDragPostsItsSizeForTheCallback) {
    callbacks();
    GridSizeTrack t;
    grid_trackbegin(&t, g, 1, true, 141);
    grid_trackmove(&t, 161);
    EXPECT_EQ(grid_trackend(&t, true), 1) << "queued";
    EXPECT_EQ(queued(), (std::vector<Posted>{{EV_SETCOLSIZE, 2, 70, 1}})) << "the column with ⎕IO";
    EXPECT_TRUE(truth(U"50 50 50 50≡'F.G'⎕WG'CellWidths'")) << "set by the event's default action";
}

TEST_F(GridResize, EscDuringADragChangesAndPostsNothing) {
    callbacks();
    GridSizeTrack t;
    grid_trackbegin(&t, g, 1, true, 141);
    grid_trackmove(&t, 200);
    EXPECT_EQ(grid_trackend(&t, false), 0);
    EXPECT_FALSE(t.committed);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(truth(U"50 50 50 50≡'F.G'⎕WG'CellWidths'"));
}

TEST_F(GridResize, AReleaseWhereTheDragBeganPostsNothing) {
    callbacks();
    GridSizeTrack t;
    grid_trackbegin(&t, g, 0, false, 46);
    grid_trackmove(&t, 60);
    grid_trackmove(&t, 46);
    EXPECT_EQ(grid_trackend(&t, true), 0);
    EXPECT_TRUE(queued().empty());
}

TEST_F(GridResize, ARowDragSetsItsHeight) {
    GridSizeTrack t;
    grid_trackbegin(&t, g, 2, false, 85);   // row 2's bottom at 85
    grid_trackmove(&t, 100);
    grid_trackend(&t, true);
    EXPECT_TRUE(truth(U"20 20 35≡'F.G'⎕WG'CellHeights'"));
}

TEST_F(GridResize, DraggingTheTitleStripMakesTitleHeightAScalar) {
    run(U"'F.G'⎕WS'TitleHeight'(25 30)");
    int64_t index;
    ASSERT_EQ(grid_resizehit(g, 10, 24, &index), GRH_ROW);
    GridSizeTrack t;
    grid_trackbegin(&t, g, index, false, 25);
    grid_trackmove(&t, 40);
    grid_trackend(&t, true);
    EXPECT_TRUE(truth(U"40≡'F.G'⎕WG'TitleHeight'"));
    EXPECT_EQ(grid_titleheight(g), 40);
}

TEST_F(GridResize, DraggingTheTitleColumnSetsTitleWidth) {
    GridSizeTrack t;
    grid_trackbegin(&t, g, -1, true, 40);
    EXPECT_EQ(grid_trackmove(&t, -100), -40) << "no further than the left edge of the window less its width";
    grid_trackmove(&t, 70);
    grid_trackend(&t, true);
    EXPECT_EQ(grid_titlewidth(g), 70);
}

// ---- one size set ---------------------------------------------------------------------------------

struct SetCase {
    const char* what;
    int64_t index;
    int32_t size;
    const char32_t* widths;   // CellWidths after
};
const SetCase sets[] = {
    {"a width", 2, 80, U"50 50 80 50"},
    {"the default", 0, -1, U"100 50 50 50"},
    {"a negative width", 1, -7, U"50 0 50 50"},
    {"an index past the last column", 9, 60, U"50 50 50 60"},
};

class GridResizeSets : public GridResize, public testing::WithParamInterface<SetCase> {};

TEST_P(GridResizeSets, ReplaceOneElement) {
    const SetCase& c = GetParam();
    run(U"K←'F.G'⎕WG'CellWidths'");
    EXPECT_EQ(grid_setsize(g, c.index, true, c.size, false), 1) << c.what;
    EXPECT_TRUE(truth(std::u32string(c.widths) + U"≡'F.G'⎕WG'CellWidths'")) << c.what;
    EXPECT_TRUE(truth(U"K≡4⍴50")) << c.what << ": a value read before keeps its own";
}

INSTANTIATE_TEST_SUITE_P(All, GridResizeSets, testing::ValuesIn(sets),
                         [](const testing::TestParamInfo<SetCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridResize, AUserSizeIsUndoneFromItsRecord) {
    // the newest undo record: its kind, row and kept size
    auto newest = [this](int64_t* kind, int64_t* row, int64_t* kept) {
        W* s = grid_state(g);
        if (!s || !isref(s[GST_UNDO])) return false;
        W* u = P(s[GST_UNDO]);
        *kind = int64_t(u[UR_KIND]), *row = int64_t(u[UR_ROW]), *kept = int64_t(u[UR_VALUE2]);
        return true;
    };
    ASSERT_EQ(grid_setsize(g, 1, false, 33, true), 1);
    int64_t kind, row, kept;
    ASSERT_TRUE(newest(&kind, &row, &kept));
    EXPECT_EQ(kind, EV_SETROWSIZE);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(kept, 20) << "the old height";
    EXPECT_EQ(grid_setsize(g, 0, true, 44, false), 1);
    ASSERT_TRUE(newest(&kind, &row, &kept));
    EXPECT_EQ(kind, EV_SETROWSIZE) << "only the user's sizes are recorded";
}

TEST_F(GridResize, NoLinesNoSize) {
    run(U"'F.G'⎕WS'Values'(0 0⍴0)");
    EXPECT_EQ(grid_setsize(g, 0, true, 80, false), 0);
    EXPECT_EQ(grid_autofit(g, 0, true, true, false), 0);
}

// ---- fitting ----------------------------------------------------------------------------------------

struct FitCase {
    const char* what;
    const char32_t* set;   // a ⎕WS argument
    int64_t index;
    bool cols, titles;
    int32_t size;
};
const FitCase fits[] = {
    {"a column of numbers", U"'Values'(3 1⍴1 22 333)", 0, true, false, 31},
    {"with its title", U"('Values'(3 1⍴1 22 333))('ColTitles'(⊂'Quantity'))", 0, true, true, 66},
    {"its title left out", U"('Values'(3 1⍴1 22 333))('ColTitles'(⊂'Quantity'))", 0, true, false, 31},
    {"numbers without AlignChar", U"'Values'(3 1⍴1.5 22.25 333)", 0, true, false, 45},
    {"integer parts and fractions apart", U"('Values'(3 1⍴1.5 22.25 333))('AlignChar' '.')", 0, true, false, 52},
    {"a row of short texts", U"'Values'(1 2⍴'ab' 'c')", 0, false, false, 21},
    {"a row with two lines in a cell", U"'Values'(1 2⍴(2 3⍴'abcdef') 'c')", 0, false, false, 36},
    {"the title strip of two levels", U"('ColTitles'('Q1' 'Jan' 'Feb' 'Q2' 'Apr'))('ColTitleDepth'(0 1 1 0 1))", -1, false,
     false, 38},
    {"the title column", U"'RowTitles'('a' 'bbbb' 'cc')", -1, true, false, 34},
};

class GridResizeFits : public GridResize, public testing::WithParamInterface<FitCase> {};

TEST_P(GridResizeFits, MeasureWhatTheLineShows) {
    const FitCase& c = GetParam();
    run(U"'F.G'⎕WS" + std::u32string(c.set));
    EXPECT_EQ(grid_autofit(g, c.index, c.cols, c.titles, false), c.size) << c.what;
    if (c.index < 0) {
        EXPECT_EQ(c.cols ? grid_titlewidth(g) : grid_titleheight(g), c.size) << c.what;
    } else {
        EXPECT_EQ(c.cols ? grid_realcolwidth(g, c.index) : grid_realrowheight(g, c.index), c.size) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(All, GridResizeFits, testing::ValuesIn(fits),
                         [](const testing::TestParamInfo<FitCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridResize, AMultiLineCellIsTenPixelsTallerThanItsText) {
    run(U"'F.G'⎕WS'Values'(1 2⍴(2 3⍴'abcdef') 'xyz')");
    EXPECT_EQ(grid_measurecell(g, 0, 0, nullptr), (36u << 16) | 31u);
    EXPECT_EQ(grid_measurecell(g, 1, 0, nullptr), (13u << 16) | 31u);
}

TEST_F(GridResize, ADoubleClickWithACallbackShowsItSizeMinusThree) {
    callbacks();
    EXPECT_EQ(grid_resizedblclick(g, 89, 10), 1);
    EXPECT_EQ(queued(), (std::vector<Posted>{{EV_SETCOLSIZE, 1, -3, 1}}));
    EXPECT_TRUE(truth(U"50 50 50 50≡'F.G'⎕WG'CellWidths'"));
    EXPECT_EQ(grid_resizedblclick(g, 200, 100), 0) << "not on a border";
    EXPECT_TRUE(queued().empty());
}

TEST_F(GridResize, ADoubleClickWithoutOneFitsTheLine) {
    run(U"'F.G'⎕WS'Values'(2 2⍴'a' 'bb' 'ccccc' 'd')");
    EXPECT_EQ(grid_resizedblclick(g, 89, 10), 1);
    EXPECT_TRUE(truth(U"45 50≡'F.G'⎕WG'CellWidths'")) << "five characters and the margin";
}

}  // namespace
