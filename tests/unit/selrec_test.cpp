// Text selection records: membership, extension, normalising, keeping in
// step with deleted lines, chains, and the window operations through a
// recording window table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "session/selrec.h"

namespace {

// Positions are written (column, row).
struct Pos {
    int32_t col, row;
};

SelectionRecord make(Pos s, Pos e, int32_t block = 0) {
    SelectionRecord r{};
    r.startcol = s.col, r.startrow = s.row, r.endcol = e.col, r.endrow = e.row, r.block = block;
    return r;
}

struct HitCase {
    const char* name;
    Pos start, end;
    int32_t block;
    Pos at;
    int hit;
};

class SelHit : public testing::TestWithParam<HitCase> {};

TEST_P(SelHit, Membership) {
    const HitCase& c = GetParam();
    SelectionRecord r = make(c.start, c.end, c.block);
    EXPECT_EQ(selhit(&r, c.at.col, c.at.row), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelHit,
    testing::Values(HitCase{"OneRowHoldsStart", {2, 1}, {5, 1}, 0, {2, 1}, 1},
                    HitCase{"OneRowHoldsInside", {2, 1}, {5, 1}, 0, {4, 1}, 1},
                    HitCase{"OneRowNotEnd", {2, 1}, {5, 1}, 0, {5, 1}, 0},
                    HitCase{"OneRowNotBefore", {2, 1}, {5, 1}, 0, {1, 1}, 0},
                    HitCase{"OneRowNotOtherRow", {2, 1}, {5, 1}, 0, {3, 2}, 0},
                    HitCase{"StreamMiddleRowFromColumn0", {2, 1}, {5, 3}, 0, {0, 2}, 1},
                    HitCase{"StreamFirstRowToItsEnd", {2, 1}, {5, 3}, 0, {9, 1}, 1},
                    HitCase{"StreamLastRowBeforeEnd", {2, 1}, {5, 3}, 0, {4, 3}, 1},
                    HitCase{"StreamFirstRowBeforeStart", {2, 1}, {5, 3}, 0, {1, 1}, 0},
                    HitCase{"StreamLastRowAtEnd", {2, 1}, {5, 3}, 0, {5, 3}, 0},
                    HitCase{"StreamRowBelow", {2, 1}, {5, 3}, 0, {0, 4}, 0},
                    HitCase{"BlockHoldsEndCorner", {2, 1}, {5, 3}, 1, {5, 3}, 1},
                    HitCase{"BlockHoldsLeftEdge", {2, 2}, {5, 3}, 1, {2, 2}, 1},
                    HitCase{"BlockNotRightOfIt", {2, 1}, {5, 3}, 1, {6, 2}, 0},
                    HitCase{"BlockNotAboveIt", {2, 1}, {5, 3}, 1, {3, 0}, 0},
                    HitCase{"EmptyHoldsNothing", {3, 2}, {3, 2}, 1, {3, 2}, 0}),
    [](const testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST(SelRecord, NullRecordAnswersNothing) {
    EXPECT_EQ(selhit(nullptr, 0, 0), 0);
    EXPECT_EQ(seladjust(nullptr, 0), 0);
    selclear(nullptr);
    EXPECT_EQ(selclone(nullptr), nullptr);
}

TEST(SelRecord, NormaliseOrdersRowsAndClampsAtZero) {
    SelectionRecord r = make({4, 3}, {2, 1});
    selnormalise(&r);
    EXPECT_EQ(r.startrow, 1);
    EXPECT_EQ(r.endrow, 3);
    EXPECT_EQ(r.startcol, 4);   // columns stay when the rows differ
    EXPECT_EQ(r.endcol, 2);

    SelectionRecord one = make({7, 2}, {3, 2});
    selnormalise(&one);
    EXPECT_EQ(one.startcol, 3);
    EXPECT_EQ(one.endcol, 7);

    SelectionRecord neg = make({-3, -1}, {5, 2});
    neg.anchorcol = -2, neg.lastrow = -4;
    selnormalise(&neg);
    EXPECT_EQ(neg.startcol, 0);
    EXPECT_EQ(neg.startrow, 0);
    EXPECT_EQ(neg.anchorcol, 0);
    EXPECT_EQ(neg.lastrow, 0);
}

struct AdjustCase {
    const char* name;
    Pos start, end;
    int32_t row;
    Pos wantstart, wantend;
};

class SelAdjust : public testing::TestWithParam<AdjustCase> {};

TEST_P(SelAdjust, FollowsDeletedRow) {
    const AdjustCase& c = GetParam();
    SelectionRecord r = make(c.start, c.end);
    EXPECT_EQ(seladjust(&r, c.row), 1);
    EXPECT_EQ(r.startcol, c.wantstart.col);
    EXPECT_EQ(r.startrow, c.wantstart.row);
    EXPECT_EQ(r.endcol, c.wantend.col);
    EXPECT_EQ(r.endrow, c.wantend.row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelAdjust,
    testing::Values(AdjustCase{"OnlyRowDeletedEmpties", {3, 5}, {7, 5}, 5, {0, 5}, {0, 5}},
                    AdjustCase{"EndRowDeletedEndsAtLineEnd", {3, 5}, {7, 8}, 8, {3, 5}, {SEL_LINEEND, 7}},
                    AdjustCase{"RowAboveMovesBothUp", {3, 5}, {7, 8}, 2, {3, 4}, {7, 7}},
                    AdjustCase{"MiddleRowShortensEnd", {3, 5}, {7, 8}, 6, {3, 5}, {7, 7}},
                    AdjustCase{"RowBelowChangesNothing", {3, 5}, {7, 8}, 9, {3, 5}, {7, 8}},
                    AdjustCase{"FirstRowOfLogKeepsRowZero", {3, 0}, {7, 4}, 0, {0, 0}, {7, 3}},
                    AdjustCase{"StartRowDeletedStartsAtNextLine", {3, 5}, {7, 8}, 5, {0, 5}, {7, 7}},
                    AdjustCase{"EndRowDeletedOnTwoRows", {6, 4}, {2, 5}, 5, {6, 4}, {SEL_LINEEND, 4}},
                    AdjustCase{"ReversedOneRowComesOutInOrder", {7, 5}, {3, 5}, 2, {3, 4}, {7, 4}},
                    AdjustCase{"StartRowDeletedOnTwoRows", {5, 4}, {2, 5}, 4, {0, 4}, {2, 4}}),
    [](const testing::TestParamInfo<AdjustCase>& i) { return std::string(i.param.name); });

TEST(SelRecord, AppendFillsAnEmptyLastRecordElseLinksANewOne) {
    SelectionRecord* chain = selnew();
    ASSERT_NE(chain, nullptr);
    SelectionRecord a = make({1, 1}, {2, 2}, 1);
    a.extra = 77;
    EXPECT_EQ(selappend(chain, &a), chain);   // the empty first record is filled
    EXPECT_EQ(chain->extra, 77u);
    SelectionRecord b = make({4, 4}, {5, 6}, 1);
    SelectionRecord* second = selappend(chain, &b);
    ASSERT_EQ(chain->next, second);
    EXPECT_EQ(second->endrow, 6);
    EXPECT_EQ(second->next, nullptr);

    SelectionRecord* copy = selclone(chain);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_NE(copy->next, second);
    EXPECT_EQ(copy->next->endrow, 6);
    EXPECT_EQ(copy->extra, 77u);
    EXPECT_EQ(copy->next->next, nullptr);
    copy->next->endrow = 9;   // independent of the original
    EXPECT_EQ(second->endrow, 6);

    selclear(chain);   // frees the second record and empties the first
    EXPECT_EQ(chain->next, nullptr);
    EXPECT_TRUE(selempty(chain));
    EXPECT_EQ(chain->block, 0);
    selfree(chain);
    selfree(copy);
}

TEST(SelRecord, SessionCellToTextPosition) {
    int32_t c, r;
    // 20 lines in a 10-row window scrolled to the newest: the top row shows row 10.
    selsessionpos(3, 0, 20, 10, 0, 0, &c, &r);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(c, 3);
    // Scrolled back 4 lines, the first text column shown 5.
    selsessionpos(3, 2, 20, 10, 4, 5, &c, &r);
    EXPECT_EQ(r, 8);
    EXPECT_EQ(c, 8);
    // A short log in a new session (origin 3 - 10): the first line on top.
    selsessionpos(0, 0, 3, 10, -7, 0, &c, &r);
    EXPECT_EQ(r, 0);
}

// ---- windows through a recording table ------------------------------------------------

struct FakeWindow {
    SelectionRecord* rec = nullptr;
    bool haskey = false;
    int32_t lines = 10;
    int32_t top = 0;   // text row shown on screen row 0
    std::vector<std::pair<int32_t, int32_t>> rows;
    std::vector<std::vector<int32_t>> rects;
    int updates = 0;
};

FakeWindow* fw(SelWindow w) { return static_cast<FakeWindow*>(w); }

class SelWindowTest : public testing::Test {
protected:
    FakeWindow win;
    SelWindowServices saved{};
    void SetUp() override {
        saved = selsvc;
        selsvc = {};
        selsvc.get = [](SelWindow w) { return fw(w)->rec; };
        selsvc.set = [](SelWindow w, SelectionRecord* r) {
            fw(w)->rec = r;
            fw(w)->haskey = true;
        };
        selsvc.remove = [](SelWindow w) {
            fw(w)->rec = nullptr;
            fw(w)->haskey = false;
        };
        selsvc.cellsize = [](SelWindow, int32_t* cw, int32_t* ch) { *cw = 8, *ch = 16; };
        selsvc.cell2pos = [](SelWindow w, int32_t c, int32_t r, int32_t* tc, int32_t* tr) {
            *tc = c;
            *tr = std::min(r + fw(w)->top, fw(w)->lines - 1);
        };
        selsvc.pos2cell = [](SelWindow w, int32_t tc, int32_t tr, int32_t* c, int32_t* r) {
            *c = tc;
            *r = tr - fw(w)->top;
        };
        selsvc.linecount = [](SelWindow w) { return fw(w)->lines; };
        selsvc.invalidaterows = [](SelWindow w, int32_t a, int32_t b) { fw(w)->rows.push_back({a, b}); };
        selsvc.invalidaterect = [](SelWindow w, int32_t l, int32_t t, int32_t r, int32_t b) {
            fw(w)->rects.push_back({l, t, r, b});
        };
        selsvc.update = [](SelWindow w) { fw(w)->updates++; };
        selattach(&win);
    }
    void TearDown() override {
        seldetach(&win);
        selsvc = saved;
    }
    // The pixel point at the middle of a screen cell.
    static int32_t px(int32_t col) { return col * 8 + 3; }
    static int32_t py(int32_t row) { return row * 16 + 5; }
};

TEST_F(SelWindowTest, AttachGivesAnEmptyStreamAndDetachRemovesTheKey) {
    ASSERT_NE(win.rec, nullptr);
    EXPECT_EQ(selget(&win), nullptr);
    EXPECT_FALSE(selnonempty(&win));
    EXPECT_EQ(selget(nullptr), nullptr);
    selset(&win, 1, 2, 3, 4, 0, false);
    EXPECT_TRUE(selnonempty(&win));
    seldetach(&win);
    EXPECT_FALSE(win.haskey);
    EXPECT_FALSE(selnonempty(&win));
}

TEST_F(SelWindowTest, SetInvalidatesTheOldRowsAndWithRepaintTheNew) {
    selset(&win, 2, 1, 4, 3, 0, false);
    EXPECT_TRUE(win.rows.empty());   // nothing was selected before
    EXPECT_EQ(win.rec->anchorcol, 1);
    EXPECT_EQ(win.rec->anchorrow, 2);
    selset(&win, -3, 0, 6, 2, 1, true);
    ASSERT_EQ(win.rows.size(), 2u);
    EXPECT_EQ(win.rows[0], std::make_pair(2, 4));
    EXPECT_EQ(win.rows[1], std::make_pair(0, 6));
    EXPECT_EQ(win.rec->startrow, 0);   // rows at least 0
    EXPECT_EQ(win.rec->block, 1);
    EXPECT_EQ(win.updates, 0);
}

struct ExtendCase {
    const char* name;
    int32_t block;
    Pos anchor, to;
    Pos wantstart, wantend;
};

class SelExtend : public SelWindowTest, public testing::WithParamInterface<ExtendCase> {};

TEST_P(SelExtend, RunsFromTheAnchor) {
    const ExtendCase& c = GetParam();
    selset(&win, c.anchor.row, c.anchor.col, c.anchor.row, c.anchor.col, c.block, false);
    EXPECT_EQ(selextend(&win, px(c.to.col), py(c.to.row), false), 0);
    EXPECT_EQ(win.rec->startcol, c.wantstart.col);
    EXPECT_EQ(win.rec->startrow, c.wantstart.row);
    EXPECT_EQ(win.rec->endcol, c.wantend.col);
    EXPECT_EQ(win.rec->endrow, c.wantend.row);
    EXPECT_EQ(win.rec->lastcol, c.to.col);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelExtend,
    testing::Values(ExtendCase{"StreamLeftOnItsRow", 0, {5, 2}, {3, 2}, {3, 2}, {5, 2}},
                    ExtendCase{"StreamUpARow", 0, {5, 2}, {7, 1}, {7, 1}, {5, 2}},
                    ExtendCase{"StreamDown", 0, {5, 2}, {1, 4}, {5, 2}, {1, 4}},
                    ExtendCase{"StreamToTheAnchor", 0, {5, 2}, {5, 2}, {5, 2}, {5, 2}},
                    ExtendCase{"BlockDownLeft", 1, {5, 2}, {3, 4}, {3, 2}, {5, 4}},
                    ExtendCase{"BlockUpRight", 1, {5, 2}, {8, 0}, {5, 0}, {8, 2}},
                    ExtendCase{"BlockDownRight", 1, {5, 2}, {7, 3}, {5, 2}, {7, 3}}),
    [](const testing::TestParamInfo<ExtendCase>& i) { return std::string(i.param.name); });

TEST_F(SelWindowTest, ExtendStopsAtTheLastLineAndLeftOfTheWindow) {
    win.lines = 4;
    selset(&win, 1, 2, 1, 2, 0, false);
    selextend(&win, -40, py(9), false);
    EXPECT_EQ(win.rec->endrow, 3);
    EXPECT_EQ(win.rec->endcol, 0);
}

TEST_F(SelWindowTest, ExtendRepaintsOnlyWhatChanged) {
    selset(&win, 2, 5, 2, 5, 0, false);
    win.rec->lastrow = 2;
    selextend(&win, px(4), py(5), true);
    ASSERT_EQ(win.rows.size(), 1u);
    EXPECT_EQ(win.rows[0], std::make_pair(2, 5));   // from the last row to the new one
    EXPECT_EQ(win.updates, 1);
    selextend(&win, px(4), py(5), true);   // the same place: nothing repainted
    EXPECT_EQ(win.rows.size(), 1u);
    EXPECT_EQ(win.updates, 1);
    selextend(&win, px(1), py(3), true);   // back up: the rows between the two ends
    ASSERT_EQ(win.rows.size(), 2u);
    EXPECT_EQ(win.rows[1], std::make_pair(3, 5));

    // A block repaints the rectangle over the old and the new block.
    selset(&win, 2, 5, 2, 5, 1, false);
    win.rows.clear();
    selextend(&win, px(7), py(4), true);
    ASSERT_EQ(win.rects.size(), 1u);
    EXPECT_EQ(win.rects[0], (std::vector<int32_t>{5 * 8 - 1, 2 * 16, 8 * 8, 5 * 16}));
    EXPECT_TRUE(win.rows.empty());
}

TEST_F(SelWindowTest, LineSelectsTheLineWithItsEnd) {
    selset(&win, 1, 1, 2, 2, 0, false);
    selline(&win, uint32_t(py(6)) << 16 | 40u);
    EXPECT_EQ(win.rec->startcol, 0);
    EXPECT_EQ(win.rec->startrow, 6);
    EXPECT_EQ(win.rec->endcol, 0);
    EXPECT_EQ(win.rec->endrow, 7);
    EXPECT_EQ(win.updates, 1);   // the old selection was cleared and repainted
    ASSERT_EQ(win.rows.size(), 2u);
    EXPECT_EQ(win.rows[0], std::make_pair(1, 2));
    EXPECT_EQ(win.rows[1], std::make_pair(6, 7));
    EXPECT_TRUE(selhit(win.rec, 30, 6));
    EXPECT_FALSE(selhit(win.rec, 0, 7));
}

TEST_F(SelWindowTest, DeselectRepaintsOnlyWhenAsked) {
    selset(&win, 1, 1, 3, 2, 0, false);
    seldeselect(&win, false, true);
    EXPECT_FALSE(selnonempty(&win));
    EXPECT_TRUE(win.rows.empty());
    selset(&win, 1, 1, 3, 2, 0, false);
    seldeselect(&win, true, true);
    EXPECT_FALSE(selnonempty(&win));
    ASSERT_EQ(win.rows.size(), 1u);
    EXPECT_EQ(win.rows[0], std::make_pair(1, 3));
    EXPECT_EQ(win.updates, 1);
    seldeselect(&win, true, true);   // nothing selected: nothing done
    EXPECT_EQ(win.updates, 1);
}

TEST_F(SelWindowTest, RectOfTheSelectionInPixels) {
    int32_t l = -1, t = -1, r = -1, b = -1;
    EXPECT_EQ(selrect(&win, &l, &t, &r, &b), 0);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(b, -1);
    win.top = 2;
    selset(&win, 3, 6, 5, 2, 0, false);
    EXPECT_EQ(selrect(&win, &l, &t, &r, &b), 1);
    EXPECT_EQ(t, 1 * 16);
    EXPECT_EQ(b, 4 * 16);
    EXPECT_EQ(l, 2 * 8);
    EXPECT_EQ(r, 6 * 8);
    selsvc.toscreen = [](SelWindow, int32_t* x, int32_t* y) { *x += 100, *y += 200; };
    selrect(&win, &l, &t, &r, &b);
    EXPECT_EQ(l, 116);
    EXPECT_EQ(b, 264);
}

TEST_F(SelWindowTest, PointSnapsToACellAndBelowTheLastLine) {
    int32_t x = px(4), y = py(2), c = -1, r = -1;
    selpoint(&win, &x, &y, &c, &r);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 2);
    // Far below a 3-line text: the row just below its last line.
    win.lines = 3;
    x = px(1), y = py(8);
    selpoint(&win, &x, &y, &c, &r);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(y, 3);
    // On the last line itself: that line.
    x = px(1), y = py(2);
    selpoint(&win, &x, &y, nullptr, nullptr);
    EXPECT_EQ(y, 2);
}

TEST_F(SelWindowTest, ReplaceHandsTheWindowAChain) {
    SelectionRecord* chain = selnew();
    SelectionRecord a = make({1, 0}, {3, 2}, 1), b = make({5, 4}, {6, 5}, 1);
    selappend(chain, &a);
    selappend(chain, &b);
    SelectionRecord* old = win.rec;
    EXPECT_EQ(selreplace(&win, chain), chain);
    selfree(old);
    EXPECT_EQ(selget(&win), chain);
    EXPECT_EQ(selhit(selget(&win), 2, 1), 1);
}

}   // namespace
