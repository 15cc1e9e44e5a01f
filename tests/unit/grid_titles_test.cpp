// Grid titles and tree rows: the depth check, title spans over several
// levels, which rows a collapsed branch hides and where the current cell
// goes, the tree lines of a row title and the places of the glyphs.
#include <cstdarg>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridtitles.h"
#include "guifixture.h"
#include "state/dmx.h"
#include "state/guard.h"

namespace {

// ---- the depth check --------------------------------------------------------------------------

struct DepthCase {
    const char* what;
    const char32_t* value;
    uint32_t error;
};
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.what; }

class DepthChecks : public GuiFixture, public testing::WithParamInterface<DepthCase> {};

// The message of the error being signalled, formatted while its arguments
// still exist; then the recovery point of the run takes over.
char16_t caughtmessage[256];
void messagecatch(uint32_t en) {
    if (lasterr.msgno) {
        va_list args;
        va_copy(args, *errargs);
        dmx_fmt(caughtmessage, 255, dmx_formatof(lasterr.msgno), args);
        va_end(args);
    }
    guardcatch(en);
}

TEST_P(DepthChecks, TakeLevelsFromZeroUpTo255) {
    const DepthCase& c = GetParam();
    run(U"V←" + std::u32string(c.value));
    char16_t name = u'V';
    W v = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr)[SYM_VALUE];
    caughtmessage[0] = 0;
    uint32_t e = caughtrun([&] {
        error_callback = messagecatch;
        grid_checkdepths(P(v));
    });
    EXPECT_EQ(e, c.error);
    if (c.error == ERR_DOMAIN) {
        EXPECT_EQ(std::u16string(caughtmessage), u"Title Depths must begin with a 0, and has a depth limit of 255");
    }
}

INSTANTIATE_TEST_SUITE_P(Values, DepthChecks,
                         testing::Values(DepthCase{"levels from zero", U"0 1 1 0 1", 0},
                                         DepthCase{"the deepest level", U"0 255", 0},
                                         DepthCase{"a scalar zero", U"0", 0},
                                         DepthCase{"no depths", U"⍬", 0},
                                         DepthCase{"not beginning with zero", U"1 0", ERR_DOMAIN},
                                         DepthCase{"past the limit", U"0 256", ERR_DOMAIN},
                                         DepthCase{"far past the limit", U"0 65536", ERR_DOMAIN},
                                         DepthCase{"a fraction", U"0 1.5", ERR_DOMAIN},
                                         DepthCase{"a negative level", U"0 ¯1", ERR_DOMAIN},
                                         DepthCase{"characters", U"'01'", ERR_DOMAIN},
                                         DepthCase{"nested", U"0 (1 2)", ERR_DOMAIN},
                                         DepthCase{"a matrix", U"2 2⍴0", ERR_RANK}),
                         [](const testing::TestParamInfo<DepthCase>& i) { return casename(i.param.what, i.index); });

// ---- title spans ---------------------------------------------------------------------------------

// Six title entries over four rows: two groups of two.
const std::vector<uint8_t> twogroups = {0, 1, 1, 0, 1, 1};

std::vector<int32_t> startsof(const std::vector<uint8_t>& d) {
    std::vector<int32_t> s(d.size());
    grid_titlestarts(d.data(), d.size(), s.data());
    return s;
}

TEST(GridTitleStarts, CountTheLeavesBeforeEachEntry) {
    EXPECT_EQ(startsof(twogroups), (std::vector<int32_t>{0, 0, 1, 2, 2, 3}));
    EXPECT_EQ(startsof({0, 1, 2, 2, 1, 0}), (std::vector<int32_t>{0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(startsof({0, 0, 0}), (std::vector<int32_t>{0, 1, 2}));
}

struct SpanCase {
    const char* what;
    std::vector<uint8_t> depth;
    int32_t entry, first, end;
};
void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.what; }

class TitleSpans : public testing::TestWithParam<SpanCase> {};
TEST_P(TitleSpans, CoverTheLeavesOfTheEntrysBranch) {
    const SpanCase& c = GetParam();
    std::vector<int32_t> s = startsof(c.depth);
    int32_t first = -9, end = -9;
    grid_titlespan(c.depth.data(), s.data(), c.depth.size(), c.entry, &first, &end);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(end, c.end);
}
INSTANTIATE_TEST_SUITE_P(
    Entries, TitleSpans,
    testing::Values(SpanCase{"first group", twogroups, 0, 0, 2}, SpanCase{"second group", twogroups, 3, 2, 4},
                    SpanCase{"leaf of row 0", twogroups, 1, 0, 1}, SpanCase{"leaf of row 1", twogroups, 2, 1, 2},
                    SpanCase{"leaf of row 2", twogroups, 4, 2, 3}, SpanCase{"leaf of row 3", twogroups, 5, 3, 4},
                    SpanCase{"three levels outer", {0, 1, 2, 2, 1, 0}, 0, 0, 3},
                    SpanCase{"three levels middle", {0, 1, 2, 2, 1, 0}, 1, 0, 2},
                    SpanCase{"three levels middle leaf", {0, 1, 2, 2, 1, 0}, 4, 2, 3},
                    SpanCase{"past the last entry", twogroups, 8, 6, 7}, SpanCase{"no depths", {}, 3, 3, 4}),
    [](const testing::TestParamInfo<SpanCase>& i) { return casename(i.param.what, i.index); });

TEST(GridTitleEntry, FindsTheOutermostOrTheLeafEntryOfALine) {
    std::vector<int32_t> s = startsof(twogroups);
    struct Case {
        int32_t line, outer, leaf;
    };
    for (Case c : {Case{0, 0, 1}, Case{1, 2, 2}, Case{2, 3, 4}, Case{3, 5, 5}, Case{5, 7, 7}}) {
        EXPECT_EQ(grid_titleentry(s.data(), s.size(), c.line, -1), c.outer) << "line " << c.line;
        EXPECT_EQ(grid_titleentry(s.data(), s.size(), c.line, 1), c.leaf) << "line " << c.line;
        // the inverse: the leaf entry starts at the line
        EXPECT_EQ(grid_titlestart(s.data(), s.size(), c.leaf), c.line);
    }
    EXPECT_EQ(grid_titleentry(nullptr, 0, 4, 1), 4) << "without depths a line is its own entry";
    EXPECT_EQ(grid_titlestart(nullptr, 0, 4), 4);
}

TEST(GridVisibleTitles, StartAtTheTopLevelEntryOverTheFirstLine) {
    std::vector<uint8_t> d = {0, 1, 2, 2, 1, 0, 1};
    std::vector<int32_t> s = startsof(d);   // 0 0 0 1 2 3 3
    TitleEntries t = grid_visibletitles(d.data(), s.data(), d.size(), 2, 2);
    EXPECT_EQ(t.first, 0) << "line 2 lies under the top-level entry 0";
    EXPECT_EQ(t.last, 6) << "line 2's leaf (entry 4) plus the visible count";
    t = grid_visibletitles(d.data(), s.data(), d.size(), 3, 1);
    EXPECT_EQ(t.first, 5);
    EXPECT_EQ(t.last, 7);
    t = grid_visibletitles(nullptr, nullptr, 0, 3, 4);
    EXPECT_EQ(t.first, 3);
    EXPECT_EQ(t.last, 7);
}

// ---- tree rows -------------------------------------------------------------------------------------

std::vector<int8_t> shown(const std::vector<uint8_t>& d, int32_t level) {
    std::vector<int8_t> h(d.size());
    grid_showdepth(d.data(), h.data(), d.size(), level);
    return h;
}

TEST(GridTree, ANewTreeShowsOnlyTopLevelRowsAndExpandingShowsOnlyTheBranch) {
    std::vector<uint8_t> d = {0, 1, 1, 0, 1};
    std::vector<int8_t> h = shown(d, 0);
    EXPECT_EQ(h, (std::vector<int8_t>{0, 1, 1, 0, 1})) << "rows 1, 2 and 4 hidden";
    BranchChange c = grid_expandrow(d.data(), h.data(), d.size(), 0, true, 0);
    EXPECT_EQ(c.end, 3u);
    EXPECT_EQ(c.moveto, -1);
    EXPECT_EQ(h, (std::vector<int8_t>{0, 0, 0, 0, 1})) << "rows 1 and 2 shown, not row 4";
    EXPECT_EQ(shown({0, 1, 2, 3}, 1), (std::vector<int8_t>{0, 0, 1, 2}));
}

TEST(GridTree, AnInnerCollapsedBranchStaysCollapsedWhenItsParentIsExpandedAgain) {
    std::vector<uint8_t> d = {0, 1, 2, 2, 1, 0};
    std::vector<int8_t> h = shown(d, 255);
    grid_expandrow(d.data(), h.data(), d.size(), 1, false, 0);
    EXPECT_EQ(h, (std::vector<int8_t>{0, 0, 1, 1, 0, 0}));
    grid_expandrow(d.data(), h.data(), d.size(), 0, false, 0);
    EXPECT_EQ(h, (std::vector<int8_t>{0, 1, 2, 2, 1, 0}));
    grid_expandrow(d.data(), h.data(), d.size(), 0, true, 0);
    EXPECT_EQ(h, (std::vector<int8_t>{0, 0, 1, 1, 0, 0}));
}

// Two Expanding events queued for one branch expand it once: counters
// pushed below 0 would hide its rows for good.
TEST(GridTree, ExpandingOrCollapsingTwiceChangesNothingTheSecondTime) {
    std::vector<uint8_t> d = {0, 1, 2, 1};
    std::vector<int8_t> h = shown(d, 0);
    EXPECT_TRUE(grid_collapsed(d.data(), h.data(), d.size(), 0));
    grid_expandrow(d.data(), h.data(), d.size(), 0, true, 0);
    EXPECT_EQ(grid_expandrow(d.data(), h.data(), d.size(), 0, true, 0).end, 1u);
    EXPECT_EQ(h, (std::vector<int8_t>{0, 0, 1, 0}));
    EXPECT_FALSE(grid_collapsed(d.data(), h.data(), d.size(), 0));
    EXPECT_TRUE(grid_collapsed(d.data(), h.data(), d.size(), 1)) << "the inner branch as it was";
    grid_expandrow(d.data(), h.data(), d.size(), 0, false, 0);
    grid_expandrow(d.data(), h.data(), d.size(), 0, false, 0);
    EXPECT_EQ(h, (std::vector<int8_t>{0, 1, 2, 1}));
    grid_expandrow(d.data(), h.data(), d.size(), 0, true, 0);
    EXPECT_EQ(h, (std::vector<int8_t>{0, 0, 1, 0})) << "one expand shows the branch again";
}

// Depths go to 255, past what a signed byte counter holds.
TEST(GridTree, RowsDeeperThan127ExpandAndCollapse) {
    std::vector<uint8_t> d(201);
    for (size_t i = 0; i < d.size(); i++) d[i] = uint8_t(i);
    std::vector<int8_t> h = shown(d, 0);
    EXPECT_TRUE(grid_collapsed(d.data(), h.data(), d.size(), 127));
    EXPECT_EQ(grid_expandrow(d.data(), h.data(), d.size(), 127, true, 0).end, d.size()) << "the branch under row 127";
    for (UW r = 0; r < 127; r++) grid_expandrow(d.data(), h.data(), d.size(), r, true, 0);
    for (UW r = 128; r < 200; r++) grid_expandrow(d.data(), h.data(), d.size(), r, true, 0);
    EXPECT_EQ(h, std::vector<int8_t>(d.size(), 0)) << "every row shown";
    grid_expandrow(d.data(), h.data(), d.size(), 150, false, 0);
    EXPECT_EQ(h[150], 0);
    EXPECT_EQ(h[151], 1);
    EXPECT_EQ(grid_glyphkind(d.data(), h.data(), d.size(), 150), TG_CLOSED);
}

TEST(GridTree, CollapsingTheBranchOfTheCurrentCellMovesItToTheCollapsedRow) {
    std::vector<uint8_t> d = {0, 1, 2, 1, 0};
    struct Case {
        const char* what;
        UW row;
        int64_t current, moveto;
    };
    for (Case c : {Case{"current row in the branch", 0, 2, 0}, Case{"current row deeper in", 1, 2, 1},
                   Case{"current row after the branch", 1, 3, -1}, Case{"current row is the collapsed one", 0, 0, -1}}) {
        std::vector<int8_t> h = shown(d, 255);
        EXPECT_EQ(grid_expandrow(d.data(), h.data(), d.size(), c.row, false, c.current).moveto, c.moveto) << c.what;
    }
    std::vector<int8_t> h = shown(d, 255);
    BranchChange leaf = grid_expandrow(d.data(), h.data(), d.size(), 3, false, 3);
    EXPECT_EQ(leaf.end, 4u) << "a leaf has no branch";
    EXPECT_EQ(h, shown(d, 255));
}

TEST(GridTree, AClickOnAGlyphExpandsACollapsedBranchAndCollapsesAnOpenOne) {
    std::vector<uint8_t> d = {0, 1, 1, 0};
    std::vector<int8_t> h = shown(d, 0);
    EXPECT_EQ(grid_toggleaction(d.data(), h.data(), d.size(), 0, 1), 1);
    EXPECT_EQ(grid_glyphkind(d.data(), h.data(), d.size(), 0), TG_CLOSED);
    grid_expandrow(d.data(), h.data(), d.size(), 0, true, 0);
    EXPECT_EQ(grid_toggleaction(d.data(), h.data(), d.size(), 0, 1), -1);
    EXPECT_EQ(grid_glyphkind(d.data(), h.data(), d.size(), 0), TG_OPEN);
    EXPECT_EQ(grid_toggleaction(d.data(), h.data(), d.size(), 1, 2), 0) << "a leaf";
    EXPECT_EQ(grid_glyphkind(d.data(), h.data(), d.size(), 3), TG_LEAF);
    EXPECT_TRUE(grid_isleaf(d.data(), d.size(), 3));
    EXPECT_FALSE(grid_isleaf(d.data(), d.size(), 0));
}

struct LevelCase {
    const char* what;
    std::vector<uint8_t> depth;
    UW row;
    std::vector<uint8_t> state;   // levels 1 to the row's depth
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.what; }

class TreeLevels : public testing::TestWithParam<LevelCase> {};
TEST_P(TreeLevels, DrawALineThroughEachLevelThatGoesOn) {
    const LevelCase& c = GetParam();
    uint8_t state[256];
    grid_treelevels(c.depth.data(), c.depth.size(), c.row, state);
    EXPECT_EQ(std::vector<uint8_t>(state + 1, state + 1 + c.state.size()), c.state);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, TreeLevels,
    testing::Values(LevelCase{"a child with a later sibling", {0, 1, 1}, 1, {TL_FULL}},
                    LevelCase{"the last child", {0, 1, 1}, 2, {TL_HALF}},
                    LevelCase{"the last child before a top row", {0, 1, 0}, 1, {TL_HALF}},
                    LevelCase{"a grandchild whose parent has a sibling", {0, 1, 2, 1}, 2, {TL_FULL, TL_HALF}},
                    LevelCase{"a level that ended above", {0, 1, 2, 3, 1}, 3, {TL_FULL, TL_NONE, TL_HALF}},
                    LevelCase{"all levels end with the last row", {0, 1, 2}, 2, {TL_NONE, TL_HALF}},
                    LevelCase{"a deeper branch between siblings", {0, 1, 2, 2, 1}, 1, {TL_FULL}}),
    [](const testing::TestParamInfo<LevelCase>& i) { return casename(i.param.what, i.index); });

struct Line {
    int32_t x0, y0, x1, y1;
    bool operator==(const Line&) const = default;
};
void PrintTo(const Line& l, std::ostream* os) { *os << l.x0 << "," << l.y0 << " to " << l.x1 << "," << l.y1; }
void record(void* ctx, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    static_cast<std::vector<Line>*>(ctx)->push_back({x0, y0, x1, y1});
}

TEST(GridTreePart, PlacesTheGlyphByDepthAndDrawsItsLines) {
    std::vector<uint8_t> d = {0, 1, 2, 1};
    std::vector<int8_t> h = shown(d, 255);
    CellRect cell{0, 40, 80, 60};   // 20 high, 1-pixel line: glyphs 9 x 9 centred at 40 + 5
    bool deep = grid_treedeep(d.data(), d.size());
    TreeGlyph g;
    std::vector<Line> lines;
    // row 1: depth 1 with a shown child and a later sibling
    int32_t w = grid_treepart(d.data(), h.data(), d.size(), 1, deep, &cell, 9, 9, 1, TS_LINES | TS_PARENTGLYPHS | TS_LEAFGLYPHS,
                              &g, record, &lines);
    EXPECT_TRUE(g.drawn);
    EXPECT_EQ(g.kind, TG_OPEN);
    EXPECT_EQ(g.rect.left, 17) << "4 in, then 9 + 4 per level";
    EXPECT_EQ(g.rect.top, 45);
    EXPECT_EQ(w, g.rect.right - cell.left + 4);
    int32_t mid = 49, level1 = 4 + 4;   // the centre of a top-level glyph
    EXPECT_EQ(lines, (std::vector<Line>{{17, mid, level1, mid}, {level1, 40, level1, 60}, {17 + 4, 54, 17 + 4, 60}}));
    // row 3: the last child, a leaf, with leaf glyphs off
    lines.clear();
    grid_treepart(d.data(), h.data(), d.size(), 3, deep, &cell, 9, 9, 1, TS_LINES | TS_PARENTGLYPHS, &g, record, &lines);
    EXPECT_FALSE(g.drawn);
    EXPECT_EQ(lines, (std::vector<Line>{{26, mid, level1, mid}, {level1, 40, level1, mid}}))
        << "from the glyph's right edge when none is drawn, down to the middle for the last child";
    // a collapsed parent draws no line down to its children
    grid_expandrow(d.data(), h.data(), d.size(), 1, false, 0);
    lines.clear();
    grid_treepart(d.data(), h.data(), d.size(), 1, deep, &cell, 9, 9, 1, TS_LINES | TS_PARENTGLYPHS, &g, record, &lines);
    EXPECT_EQ(g.kind, TG_CLOSED);
    EXPECT_EQ(lines.size(), 2u);
}

TEST(GridTreePart, AFlatGridWithoutLeafGlyphsTakesNoWidth) {
    std::vector<uint8_t> d = {0, 0, 0};
    std::vector<int8_t> h = shown(d, 0);
    CellRect cell{0, 0, 80, 20};
    TreeGlyph g;
    std::vector<Line> lines;
    bool deep = grid_treedeep(d.data(), d.size());
    EXPECT_FALSE(deep);
    EXPECT_EQ(grid_treepart(d.data(), h.data(), 3, 1, deep, &cell, 9, 9, 1, TS_LINES | TS_PARENTGLYPHS, &g, record, &lines), 0);
    EXPECT_FALSE(g.drawn);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(grid_treepart(d.data(), h.data(), 3, 1, deep, &cell, 9, 9, 1, TS_LEAFGLYPHS, &g, record, &lines), 17);
    EXPECT_TRUE(g.drawn);
    EXPECT_EQ(g.kind, TG_LEAF);
}

// ---- sort glyphs and highlighting ----------------------------------------------------------------

TEST(GridSortGlyph, SitsAtTheRightOfTheTitleWithTheTextEndingFivePixelsBefore) {
    int8_t states[] = {1, 0, -1};
    EXPECT_EQ(grid_sortimage(grid_sortstate(states, 3, 0)), 2) << "ascending";
    EXPECT_EQ(grid_sortimage(grid_sortstate(states, 3, 2)), 0) << "descending";
    EXPECT_EQ(grid_sortstate(states, 3, 7), 0) << "past the stored states";
    CellRect cell{100, 0, 200, 20};
    CellRect g = grid_sortglyphrect(&cell, 9, 8);
    EXPECT_EQ(g.left, 186);
    EXPECT_EQ(g.right, 195);
    EXPECT_EQ(g.top, 6);
    EXPECT_EQ(grid_sorttextright(&g), 181);
    CellRect narrow{100, 0, 110, 20};
    EXPECT_EQ(grid_sortglyphrect(&narrow, 9, 8).left, 100) << "never left of the cell";
}

TEST(GridTitleHighlight, FollowsTheCurrentLineWhenThemedAndRangesOfMoreThanOneCell) {
    LineRange ranges[] = {{4, 6, false}, {9, 9, true}};
    struct Case {
        const char* what;
        int32_t first, current;
        bool themed, lit;
    };
    for (Case c : {Case{"themed current", 2, 2, true, true}, Case{"flat current", 2, 2, false, false},
                   Case{"inside a range", 5, 0, false, true}, Case{"a range's last line", 6, 0, true, true},
                   Case{"past a range", 7, 0, true, false}, Case{"a single-cell range", 9, 0, false, false}})
        EXPECT_EQ(grid_titlehighlighted(c.first, c.current, c.themed, ranges, 2), c.lit) << c.what;
}

}  // namespace
