// Where the headless grid asks the window side to place the current cell's
// editor again: a scroll that moved and asked for it, a scroll by lines, a
// move of the current cell (repainting at once, its text put in again, the
// focus as asked, a click passed on when the editor is visible), an inserted
// line, a resized line at or before the current one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/celleditor.h"
#include "grid/gridcursor.h"
#include "grid/gridinsert.h"
#include "grid/gridmodel.h"
#include "grid/gridresize.h"
#include "gridfixture.h"

namespace {

struct Placed {
    bool update;
    int focus;
    bool refresh;
};

class GridEditorPlaced : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // a client area of 500 by 228 shows 4 columns and 10 rows
        measures(13, 500, 228);
        setslot(GSL_VALUES, U"30 9⍴0");
        saved = grideditsvc;
        savedclick = grid_clickhook;
        grideditsvc = GridEditorServices{};
        grideditsvc.place = [](int32_t, bool update, int focus, bool refresh) {
            placed.push_back(Placed{update, focus, refresh});
            return visible;
        };
        grid_clickhook = [](int32_t) { clicks++; };
        placed.clear();
        clicks = 0;
        visible = true;
    }
    void TearDown() override {
        grideditsvc = saved;
        grid_clickhook = savedclick;
        GridFixture::TearDown();
    }
    void current(int64_t c, int64_t r) {
        grid_setstateword(g, GST_CURCOL, int32_t(c));
        grid_setstateword(g, GST_CURROW, int32_t(r));
    }
    GridEditorServices saved{};
    void (*savedclick)(int32_t) = nullptr;
    static inline std::vector<Placed> placed;
    static inline int clicks;
    static inline bool visible;
    static inline int hadfocus;
};

TEST_F(GridEditorPlaced, AScrollPlacesTheEditorOnlyWhenItMovedAndAskedForIt) {
    struct {
        int64_t left, top;
        bool place;
        size_t calls;
    } rows[] = {{2, 3, true, 1}, {2, 3, true, 0} /* nothing moved */, {0, 0, false, 0}, {1, 5, true, 1}};
    for (auto& k : rows) {
        placed.clear();
        grid_scrollto(g, k.left, k.top, false, false, true, k.place);
        ASSERT_EQ(placed.size(), k.calls) << k.left << " " << k.top << " " << k.place;
        if (k.calls) {
            EXPECT_FALSE(placed[0].update);
            EXPECT_FALSE(placed[0].refresh) << "the text in it stays";
        }
    }
}

TEST_F(GridEditorPlaced, AScrollByLinesPlacesTheEditorWhenAsked) {
    grid_scrollby(g, 0, 2, false, false);
    EXPECT_TRUE(placed.empty());
    grid_scrollby(g, 1, 1, true, false);
    EXPECT_EQ(placed.size(), 1u);
}

TEST_F(GridEditorPlaced, AMovePlacesTheEditorAtOnceWithTheCellsTextAndTheFocusAsked) {
    // the old editor hidden tells whether it or the grid had the focus
    grideditsvc.showcurrent = [](int32_t, int) { return hadfocus; };
    struct {
        int focus, had, given;
    } rows[] = {{0, 1, 0}, {1, 0, 1}, {-1, 1, 1}, {-1, 0, 0}};
    for (auto& k : rows) {
        placed.clear();
        hadfocus = k.had;
        grid_movecell(g, 2, 2 + k.focus + k.had, 0, false, false, k.focus, false);
        ASSERT_EQ(placed.size(), 1u) << k.focus << " " << k.had;
        EXPECT_TRUE(placed[0].update);
        EXPECT_TRUE(placed[0].refresh);
        EXPECT_EQ(placed[0].focus, k.given) << k.focus << " " << k.had;
    }
    EXPECT_EQ(clicks, 0) << "no click to pass on";
}

TEST_F(GridEditorPlaced, AClickIsPassedOnOnlyToAVisibleEditor) {
    grid_movecell(g, 1, 1, 0, false, true, 1, false);
    EXPECT_EQ(clicks, 1);
    visible = false;
    grid_movecell(g, 2, 1, 0, false, true, 1, false);
    EXPECT_EQ(clicks, 1) << "the editor is out of sight";
    grideditsvc.place = nullptr;
    grid_movecell(g, 3, 1, 0, false, true, 1, false);
    EXPECT_EQ(clicks, 1) << "no window side";
}

TEST_F(GridEditorPlaced, AnInsertedLinePlacesTheEditorAgain) {
    current(1, 4);
    LineArgs args{nullptr, 0, nullptr, 1, 0};
    int64_t at = -1;
    ASSERT_EQ(grid_insdel(g, 2, -1, false, &args, EV_ADDROW, 0, false, &at), 1);
    EXPECT_EQ(placed.size(), 1u);
}

TEST_F(GridEditorPlaced, AResizedLineAtOrBeforeTheCurrentOnePlacesTheEditorAgain) {
    current(3, 5);
    struct {
        int64_t line;
        bool cols;
        size_t calls;
    } rows[] = {{3, true, 1}, {1, true, 1}, {4, true, 0}, {5, false, 1}, {0, false, 1}, {6, false, 0}};
    for (auto& k : rows) {
        placed.clear();
        ASSERT_EQ(grid_setsize(g, k.line, k.cols, 40, false), 1);
        EXPECT_EQ(placed.size(), k.calls) << (k.cols ? "column " : "row ") << k.line;
    }
}

}  // namespace
