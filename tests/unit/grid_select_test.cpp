// The Grid's selection ranges: one cell, a range added with Ctrl, the newest
// range extended, select-all, normalising, when GridSelect is posted and
// what it carries; SelItems read and set with its errors; the rectangles a
// range covers; and the cell coordinates and size units of the grid.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcoords.h"
#include "grid/gridcursor.h"
#include "grid/gridkeys.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridselect.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"

namespace {

class GridSelect : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // rows of 21 below a strip of 19; columns of 100 right of a strip of 100
        measures(13, 500, 300);
        setslot(GSL_VALUES, U"8 5⍴0");
        grid_newstate(g, 0, 0, 0, 0);
        stored = nullptr;
        dirty.clear();
        gridselsvc = {};
        gridselsvc.get = [](int32_t) { return stored; };
        gridselsvc.set = [](int32_t, SelectionRecord* list) { stored = list; };
        gridselsvc.remove = [](int32_t) { stored = nullptr; };
        gridselsvc.invalidate = [](int32_t, const PixRect* r) { dirty.push_back(*r); };
        grid_selattach(g);
        cellselect(GCS_ANY);
        run(U"cb←{1}");
        run(U"'F.G'⎕WS'Event' 'GridSelect' 'cb'");
        run(U"Z←0");
    }
    void TearDown() override {
        grid_seldetach(g);
        gridselsvc = {};
        GridFixture::TearDown();
    }
    void cellselect(uint16_t mask) { recset<uint16_t>(guirec(g), GRB_CELLSELECT, mask); }
    // The ranges as "left top right bottom" texts, oldest first.
    static std::string ranges() {
        std::string s;
        for (const SelectionRecord* r = stored; r; r = r->next) {
            if (!s.empty()) s += ", ";
            s += std::to_string(r->startcol) + " " + std::to_string(r->startrow) + " " + std::to_string(r->endcol) +
                 " " + std::to_string(r->endrow);
        }
        return s;
    }
    // Whether an array matches an expression's value (Z holds it).
    bool holds(W held, const std::u32string& expr) {
        if (!isref(held)) return false;
        char16_t z = u'Z';
        W* node = find_symbol(&z, 1, ET_WCHAR16, nullptr, nullptr);
        _relpref(&node[SYM_VALUE]);
        node[SYM_VALUE] = held;
        return truth(U"Z≡" + expr);
    }
    // The GridSelect events queued; with expect, whether each one's value matches it.
    int selectsposted(const char32_t* expect = nullptr, bool* matched = nullptr) {
        int k = 0;
        if (matched) *matched = true;
        while (W rec = evq_next()) {
            ProtectedLocal h;
            protpush(&h, rec);
            if (evrec_desc(P(h.pocket))->event == EV_GRIDSELECT) {
                k++;
                if (expect && !holds(si_ref(P(h.pocket)[QE_VALUE]), expect)) *matched = false;
            }
            protdrop(&h);
        }
        return k;
    }
    // The error of f run on the value of an expression held in a protected word.
    template <class F>
    uint32_t caught(const std::u32string& expr, F f) {
        ProtectedLocal v;
        protpush(&v, si_ref(A(value(expr))));
        uint32_t e = apl_catch([&] { f(&v.pocket); });
        protdrop(&v);
        return e;
    }
    void setsel(int32_t l, int32_t t, int32_t r, int32_t b) {
        SelectionRecord s{};
        s.startcol = s.anchorcol = l, s.startrow = s.anchorrow = t, s.endcol = r, s.endrow = b;
        grid_setsel(g, &s);
    }
    static inline SelectionRecord* stored;
    static inline std::vector<PixRect> dirty;
};

// ---- changing the ranges -------------------------------------------------------------------

// One gesture after another: 'c' a click on a cell, 'a' a Ctrl-click, 'x'
// extending to a cell with flags f, 'A' select-all, 's' a block set as the
// first range (c, r to f, f).
struct Step {
    char op;
    int32_t c, r, f;
};
struct RangeCase {
    const char* what;
    uint16_t mask;
    std::vector<Step> steps;
    const char* ranges;
};
const RangeCase rangecases[] = {
    {"a click selects one cell", GCS_ANY, {{'c', 2, 3, 0}}, "2 3 2 3"},
    {"a click drops every range", GCS_ANY | GCS_MULTI, {{'s', 0, 0, 2}, {'a', 4, 4, 0}, {'c', 1, 1, 0}}, "1 1 1 1"},
    {"a negative cell changes nothing", GCS_ANY, {{'c', 2, 3, 0}, {'c', -1, 3, 0}}, "2 3 2 3"},
    {"Ctrl adds a cell behind a block", GCS_MULTI, {{'s', 0, 0, 1}, {'a', 3, 4, 0}}, "0 0 1 1, 3 4 3 4"},
    {"Ctrl over a single cell takes its place", GCS_MULTI, {{'c', 0, 0, 0}, {'a', 3, 4, 0}}, "3 4 3 4"},
    {"Ctrl and dragging build two ranges", GCS_MULTI,
     {{'c', 0, 0, 0}, {'x', 1, 1, 3}, {'a', 3, 4, 0}, {'x', 4, 6, 3}}, "0 0 1 1, 3 4 4 6"},
    {"extending stretches from the anchor", GCS_ANY, {{'c', 3, 4, 0}, {'x', 1, 1, 3}}, "1 1 3 4"},
    {"extending back past the anchor", GCS_ANY, {{'c', 1, 1, 0}, {'x', 3, 4, 3}, {'x', 0, 0, 3}}, "0 0 1 1"},
    {"flag 1 stretches the columns only", GCS_ANY, {{'c', 1, 1, 0}, {'x', 3, 4, 1}}, "1 1 3 1"},
    {"flag 2 stretches the rows only", GCS_ANY, {{'c', 1, 1, 0}, {'x', 3, 4, 2}}, "1 1 1 4"},
    {"Partial allows extending", GCS_PARTIAL, {{'c', 1, 1, 0}, {'x', 2, 2, 3}}, "1 1 2 2"},
    {"Rows alone does not extend", GCS_ROWS, {{'c', 1, 1, 0}, {'x', 2, 2, 3}}, "1 1 1 1"},
    {"extending to a negative cell does nothing", GCS_ANY, {{'c', 1, 1, 0}, {'x', -1, 2, 3}}, "1 1 1 1"},
    {"None keeps only the current cell", 0, {{'c', 1, 1, 0}, {'s', 1, 1, 3}}, "1 1 1 1"},
    {"select-all takes the whole grid", GCS_ANY, {{'c', 1, 1, 0}, {'A', 0, 0, 0}}, "0 0 4 7"},
    {"select-all drops the other ranges", GCS_MULTI, {{'s', 0, 0, 1}, {'a', 3, 3, 0}, {'A', 0, 0, 0}}, "0 0 4 7"},
    {"the unnamed bit allows select-all", GCS_SELECTALL, {{'A', 0, 0, 0}}, "0 0 4 7"},
    {"Rows does not allow select-all", GCS_ROWS, {{'c', 1, 1, 0}, {'A', 0, 0, 0}}, "1 1 1 1"},
    {"side-by-side ranges are sorted by column", GCS_MULTI,
     {{'c', 3, 0, 0}, {'x', 4, 1, 3}, {'a', 0, 0, 0}, {'x', 1, 1, 3}}, "0 0 1 1, 3 0 4 1"},
    {"ranges that do not join keep their order", GCS_MULTI,
     {{'c', 3, 0, 0}, {'x', 4, 1, 3}, {'a', 0, 0, 0}, {'x', 1, 1, 3}, {'a', 2, 2, 0}}, "3 0 4 1, 0 0 1 1, 2 2 2 2"},
    {"stacked ranges are sorted by row", GCS_MULTI,
     {{'c', 0, 5, 0}, {'x', 1, 6, 3}, {'a', 0, 1, 0}, {'x', 1, 2, 3}}, "0 1 1 2, 0 5 1 6"},
    {"a range equal to the one before goes", GCS_MULTI,
     {{'c', 1, 1, 0}, {'x', 2, 2, 3}, {'a', 1, 1, 0}, {'x', 2, 2, 3}, {'a', 4, 4, 0}}, "1 1 2 2, 4 4 4 4"},
};

class GridRanges : public GridSelect, public testing::WithParamInterface<RangeCase> {};

TEST_P(GridRanges, GesturesLeaveTheRanges) {
    const RangeCase& c = GetParam();
    cellselect(c.mask);
    for (const Step& s : c.steps) {
        switch (s.op) {
        case 'c': grid_selectcell(g, s.c, s.r, false); break;
        case 'a': grid_selectcell(g, s.c, s.r, true); break;
        case 'x': grid_extendrange(g, s.c, s.r, s.f); break;
        case 'A': grid_selectall(g); break;
        case 's': setsel(s.c, s.r, s.f, s.f); break;
        }
    }
    // every change of the list that GridSelect reports is normalised first
    grid_normranges(g);
    if (!c.mask) grid_wndrec(g);
    EXPECT_EQ(ranges(), c.ranges) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridRanges, testing::ValuesIn(rangecases),
                         [](const testing::TestParamInfo<RangeCase>& i) { return casename(i.param.what, i.index); });

// ---- keys -----------------------------------------------------------------------------------------

// Keys from a current cell (its own range): each a virtual key and a shift
// state; then the ranges, the newest range's whole-line flags and what the
// last key answered.
struct Key {
    int vk, shift;
};
struct KeyCase {
    const char* what;
    int32_t c, r;
    std::vector<Key> keys;
    const char* ranges;
    int32_t flags, answer;
};
constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, SPACE = 32, SH = GKS_SHIFT, CT = GKS_CTRL;
const KeyCase keycases[] = {
    {"Shift+Right twice stretches to the right", 1, 2, {{RIGHT, SH}, {RIGHT, SH}}, "1 2 3 2", 0, 1},
    {"Shift+Left after Shift+Right shrinks back", 1, 2, {{RIGHT, SH}, {LEFT, SH}}, "1 2 1 2", 0, 1},
    {"Shift+Left then Shift+Right shrinks from the left", 2, 2, {{LEFT, SH}, {LEFT, SH}, {RIGHT, SH}}, "1 2 2 2", 0, 1},
    {"Shift+Left stops at the first column", 0, 2, {{LEFT, SH}}, "0 2 0 2", 0, 1},
    {"Shift+Down stops at the last row", 1, 6, {{DOWN, SH}, {DOWN, SH}, {DOWN, SH}}, "1 6 1 7", 0, 1},
    {"Shift+Space selects whole rows", 1, 2, {{SPACE, SH}}, "0 2 4 2", 1, 1},
    {"Ctrl+Space selects whole columns", 1, 2, {{SPACE, CT}}, "1 0 1 7", 2, 1},
    {"Shift+Ctrl+Space selects everything", 1, 2, {{SPACE, SH | CT}}, "0 0 4 7", 3, 1},
    {"whole rows do not stretch sideways", 1, 2, {{SPACE, SH}, {RIGHT, SH}}, "0 2 4 2", 1, 1},
    {"whole rows stretch downwards", 1, 2, {{SPACE, SH}, {DOWN, SH}}, "0 2 4 3", 1, 1},
    {"Space alone is typed", 1, 2, {{SPACE, 0}}, "1 2 1 2", 0, 0},
    {"Esc collapses the selection to the current cell", 1, 2, {{SPACE, SH}, {27, 0}}, "1 2 1 2", 0, 0},
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }
class GridKeyRanges : public GridSelect, public testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeyRanges, KeysLeaveTheRanges) {
    const KeyCase& c = GetParam();
    grid_setstateword(g, GST_CURCOL, c.c);
    grid_setstateword(g, GST_CURROW, c.r);
    grid_selectcell(g, c.c, c.r, false);
    int answer = -1;
    for (const Key& k : c.keys) answer = grid_key(g, GKM_KEYDOWN, k.vk, k.shift, nullptr);
    EXPECT_EQ(ranges(), c.ranges);
    EXPECT_EQ(stored->drag & 3, c.flags);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(grid_stateword(g, GST_CURCOL), c.c) << "the current cell stays";
    EXPECT_EQ(grid_stateword(g, GST_CURROW), c.r);
}
INSTANTIATE_TEST_SUITE_P(All, GridKeyRanges, testing::ValuesIn(keycases),
                         [](const testing::TestParamInfo<KeyCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridSelect, SpaceInCellIsTyped) {
    grid_selectcell(g, 1, 2, false);
    grid_setmode(g, GIM_INCELL);
    EXPECT_EQ(grid_key(g, GKM_KEYDOWN, SPACE, SH, nullptr), 0);
    EXPECT_EQ(ranges(), "1 2 1 2");
}

TEST_F(GridSelect, DeleteClearsABlockButLeavesOneCellToTheEditor) {
    setslot(GSL_VALUES, U"8 5⍴⍳40");
    grid_selectcell(g, 1, 1, false);
    EXPECT_EQ(grid_key(g, GKM_KEYDOWN, 46, 0, nullptr), 0) << "one cell: the editor deletes a character";
    EXPECT_TRUE(truth(U"7≡(⊂2 2)⊃'F.G'⎕WG'Values'"));
    setsel(1, 1, 2, 2);
    EXPECT_EQ(grid_key(g, GKM_KEYDOWN, 46, SH, nullptr), 0) << "not with Shift";
    EXPECT_EQ(grid_key(g, GKM_KEYDOWN, 46, 0, nullptr), 1);
    EXPECT_TRUE(truth(U"∧/,''∘≡¨1 1↓3 3↑'F.G'⎕WG'Values'")) << "the block's cells deleted";
    EXPECT_TRUE(truth(U"1 2 9 19≡(1 1)(1 2)(2 4)(4 4)⌷¨⊂'F.G'⎕WG'Values'")) << "the rest kept";
}

// ---- title clicks ------------------------------------------------------------------------------

struct TitleClick {
    int32_t entry;
    bool cols, ctrl;
};
struct TitleCase {
    const char* what;
    uint16_t mask;
    const char32_t* coldepth;   // ColTitleDepth, or null
    std::vector<TitleClick> clicks;
    const char* ranges;
};
const TitleCase titlecases[] = {
    {"a column title selects the column", GCS_ANY, nullptr, {{2, true, false}}, "2 0 2 7"},
    {"a row title selects the row", GCS_ANY, nullptr, {{3, false, false}}, "0 3 4 3"},
    {"a top title spans its leaves", GCS_ANY, U"0 1 1 0 1", {{0, true, false}}, "0 0 1 7"},
    {"a later top title starts after them", GCS_ANY, U"0 1 1 0 1", {{3, true, false}}, "2 0 2 7"},
    {"a leaf title is its own column", GCS_ANY, U"0 1 1 0 1", {{2, true, false}}, "1 0 1 7"},
    {"Columns allows column titles", GCS_COLUMNS, nullptr, {{1, true, false}}, "1 0 1 7"},
    {"Columns does not allow row titles", GCS_COLUMNS, nullptr, {{1, false, false}}, "0 0 0 0"},
    {"Rows allows row titles", GCS_ROWS, nullptr, {{1, false, false}}, "0 1 4 1"},
    {"Ctrl adds a range under Multi", GCS_MULTI, nullptr, {{1, true, false}, {3, true, true}}, "1 0 1 7, 3 0 3 7"},
    {"Ctrl without Multi replaces", GCS_ANY, nullptr, {{1, true, false}, {3, true, true}}, "3 0 3 7"},
    {"MultiRows adds rows", GCS_ROWS | GCS_MULTIROWS, nullptr, {{1, false, false}, {4, false, true}},
     "0 1 4 1, 0 4 4 4"},
    {"MultiRows does not add columns", GCS_COLUMNS | GCS_MULTIROWS, nullptr, {{1, true, false}, {3, true, true}},
     "3 0 3 7"},
    {"a negative entry does nothing", GCS_ANY, nullptr, {{-1, true, false}}, "0 0 0 0"},
    {"a title past the last column does nothing", GCS_ANY, nullptr, {{5, true, false}}, "0 0 0 0"},
};

class GridTitleClicks : public GridSelect, public testing::WithParamInterface<TitleCase> {};

TEST_P(GridTitleClicks, SelectWholeLines) {
    const TitleCase& c = GetParam();
    cellselect(c.mask);
    // through the property, which keeps the entries' first lines with the depths
    if (c.coldepth) run(U"'F.G'⎕WS'ColTitleDepth'(" + std::u32string(c.coldepth) + U")");
    grid_selectcell(g, 0, 0, false);
    for (const TitleClick& k : c.clicks) grid_titlesel(g, k.entry, k.cols, k.ctrl);
    EXPECT_EQ(ranges(), c.ranges) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridTitleClicks, testing::ValuesIn(titlecases),
                         [](const testing::TestParamInfo<TitleCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridSelect, ATitleClickPostsGridSelectOnce) {
    grid_selectcell(g, 0, 0, false);
    grid_titlesel(g, 1, true, false);
    bool matched;
    EXPECT_EQ(selectsposted(U"(0 1)(7 1)", &matched), 1);
    EXPECT_TRUE(matched);
    dirty.clear();
    grid_titlesel(g, 1, true, false);
    EXPECT_TRUE(dirty.empty()) << "the same column again invalidates nothing";
}

TEST_F(GridSelect, ExtendingKeepsTheAnchorAndClearsTheDragFlags) {
    grid_selectcell(g, 3, 4, false);
    stored->drag = 7;
    grid_extendrange(g, 1, 1, 3);
    grid_extendrange(g, 4, 6, 3);
    EXPECT_EQ(ranges(), "3 4 4 6") << "the anchor is the cell first clicked, not the last corner";
    EXPECT_EQ(stored->drag, 4);
    EXPECT_EQ(stored->block, 1);
    EXPECT_EQ(stored->lastcol, -1);
}

TEST_F(GridSelect, ASingleCellPostsNoGridSelect) {
    grid_selectcell(g, 2, 3, false);
    EXPECT_EQ(selectsposted(), 0);
    grid_selectcell(g, 2, 3, true);
    EXPECT_EQ(selectsposted(), 0) << "Ctrl on one cell is still one cell";
    run(U"⎕IO←1");
    grid_selectall(g);
    bool matched;
    EXPECT_EQ(selectsposted(U"(0 0)(7 4)", &matched), 1);
    EXPECT_TRUE(matched) << "rows before columns, counted from 0 whatever ⎕IO";
    grid_selectall(g);
    EXPECT_EQ(selectsposted(), 0) << "already the whole grid";
}

TEST_F(GridSelect, GridSelectOfSeveralRangesIsTwoMatrices) {
    cellselect(GCS_MULTI);
    grid_selectcell(g, 3, 0, false);
    grid_extendrange(g, 4, 1, 3);
    grid_selectcell(g, 0, 0, true);
    grid_extendrange(g, 1, 1, 3);
    selectsposted();
    grid_postselect(g);
    bool matched;
    EXPECT_EQ(selectsposted(U"(2 2⍴0 0 0 3)(2 2⍴1 1 1 4)", &matched), 1);
    EXPECT_TRUE(matched) << "sorted by column, one row per range";
}

TEST_F(GridSelect, SelectAllNeedsCells) {
    setslot(GSL_VALUES, U"0 5⍴0");
    grid_selectcell(g, 0, 0, false);
    grid_selectall(g);
    EXPECT_EQ(ranges(), "0 0 0 0");
    EXPECT_EQ(selectsposted(), 0);
}

TEST_F(GridSelect, WithoutAWindowRecordNothingIsSelected) {
    grid_seldetach(g);
    grid_selectcell(g, 1, 1, false);
    grid_extendrange(g, 2, 2, 3);
    grid_selectall(g);
    EXPECT_EQ(stored, nullptr);
    EXPECT_FALSE(grid_inrange(g, 1, 1));
    EXPECT_TRUE(holds(grid_selvalue(g, 1), U"(1 1)(1 1)"));
}

TEST_F(GridSelect, InRangeAndClamping) {
    setsel(1, 1, 3, 4);
    EXPECT_TRUE(grid_inrange(g, 3, 4));
    EXPECT_FALSE(grid_inrange(g, 0, 4));
    setslot(GSL_VALUES, U"3 2⍴0");
    grid_clampsel(g);
    EXPECT_EQ(ranges(), "1 1 1 2") << "right and bottom kept inside, left and top as they were";
    grid_selectcell(g, 1, 1, false);
    EXPECT_FALSE(grid_inrange(g, 1, 1)) << "a single cell is no range";
}

// ---- rectangles and invalidation ---------------------------------------------------------------

TEST_F(GridSelect, ARangeCoversItsCellsAndTheirLeftAndTopLines) {
    SelectionRecord s{};
    s.startcol = 1, s.startrow = 1, s.endcol = 2, s.endrow = 3;
    PixRect r{0, 0, 500, 300};
    ASSERT_TRUE(grid_rangerect(g, &s, &r, false));
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{199, 39, 400, 103}));
    s.startcol = s.startrow = 0;
    r = {0, 0, 500, 300};
    ASSERT_TRUE(grid_rangerect(g, &s, &r, false));
    EXPECT_EQ(r.left, 100) << "the first shown column starts at its own edge";
    EXPECT_EQ(r.top, 19);
    grid_setstateword(g, GST_LEFTCOL, 3);
    EXPECT_FALSE(grid_rangerect(g, &s, &r, false)) << "scrolled out of view to the left";
}

// The rectangles grid_selregion hands out, as "left top right bottom" texts.
std::string regionof(int32_t g, const SelectionRecord* list, bool* any) {
    std::string s;
    *any = grid_selregion(g, list, appendrect, &s);
    return s;
}

struct RegionCase {
    const char* name;
    int32_t first[4], second[4];   // start column and row, end column and row
    bool any;
    const char* rects;
    const char* box;               // grid_selbox's, "" for none
};

class GridSelRegion : public GridSelect, public testing::WithParamInterface<RegionCase> {};

TEST_P(GridSelRegion, RangesOfMoreThanOneCell) {
    const RegionCase& c = GetParam();
    SelectionRecord a{}, b{};
    a.startcol = c.first[0], a.startrow = c.first[1], a.endcol = c.first[2], a.endrow = c.first[3];
    b.startcol = c.second[0], b.startrow = c.second[1], b.endcol = c.second[2], b.endrow = c.second[3];
    a.next = &b;
    bool any = false;
    EXPECT_EQ(regionof(g, &a, &any), c.rects);
    EXPECT_EQ(any, c.any);
    PixRect box{};
    std::string boxtext = grid_selbox(g, &a, &box) ? std::to_string(box.left) + " " + std::to_string(box.top) + " " +
                                                          std::to_string(box.right) + " " + std::to_string(box.bottom)
                                                    : "";
    EXPECT_EQ(boxtext, c.box) << "the region's bounding box";
}

INSTANTIATE_TEST_SUITE_P(
    , GridSelRegion,
    testing::Values(RegionCase{"TwoBlocks", {1, 1, 2, 3}, {3, 5, 4, 6}, true, "199 39 400 103, 399 123 500 166",
                               "199 39 500 166"},
                    RegionCase{"SingleCellsOfLaterRangesLeftOut", {1, 1, 2, 3}, {4, 4, 4, 4}, true, "199 39 400 103",
                               "199 39 400 103"},
                    RegionCase{"FirstASingleCell", {1, 1, 1, 1}, {3, 5, 4, 6}, false, "", ""}),
    [](const testing::TestParamInfo<RegionCase>& i) { return std::string(i.param.name); });

TEST_F(GridSelect, ClippingKeepsTheRectangleInside) {
    SelectionRecord s{};
    s.endcol = 4, s.endrow = 7;
    PixRect r{150, 50, 320, 120};
    ASSERT_TRUE(grid_rangerect(g, &s, &r, true));
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{150, 50, 320, 120}));
}

TEST_F(GridSelect, ANewCellInvalidatesTheOldRangeAndFramesAreFourPixels) {
    setsel(1, 1, 2, 3);
    dirty.clear();
    grid_selectcell(g, 0, 0, false);
    ASSERT_FALSE(dirty.empty());
    EXPECT_EQ(dirty[0].left, 199);
    EXPECT_EQ(dirty[0].bottom, 103);
    setsel(1, 1, 2, 3);
    dirty.clear();
    grid_invalidateframes(g, stored);
    ASSERT_EQ(dirty.size(), 4u);
    EXPECT_EQ(dirty[0].bottom - dirty[0].top, 4) << "the top strip";
    EXPECT_EQ(dirty[2].right - dirty[2].left, 4) << "the left strip";
}

TEST_F(GridSelect, ExtendingInvalidatesBothBoxesAndTheTitles) {
    grid_selectcell(g, 1, 1, false);
    dirty.clear();
    grid_extendrange(g, 2, 3, 3);
    bool rowtitles = false, coltitles = false;
    for (const PixRect& r : dirty) {
        rowtitles |= r.left == 0 && r.right == 100 && r.top == 39;
        coltitles |= r.top == 0 && r.bottom == 19 && r.left == 199;
    }
    EXPECT_TRUE(rowtitles && coltitles) << "the title pieces beside the new range";
}

TEST_F(GridSelect, RepaintingARangeReachesTheEditorOnlyWhenTheCurrentCellIsInside) {
    static int editor;
    editor = 0;
    gridselsvc.invalidateeditor = [](int32_t) { editor++; };
    SelectionRecord s{};
    s.startcol = 1, s.startrow = 1, s.endcol = 2, s.endrow = 3;
    grid_repaintrange(g, &s);
    EXPECT_EQ(editor, 0) << "the current cell 0 0 lies outside";
    grid_setstateword(g, GST_CURCOL, 2);
    grid_setstateword(g, GST_CURROW, 3);
    dirty.clear();
    grid_repaintrange(g, &s);
    EXPECT_EQ(editor, 1);
    ASSERT_EQ(dirty.size(), 3u) << "two title pieces and the range";
    EXPECT_EQ(dirty[2].left, 199);
}

// ---- the look --------------------------------------------------------------------------------

struct AlphaCase {
    const char* what;
    const char32_t* alpha;   // SelectionColorAlpha, or null
    bool focus, hide;
    int32_t result;
};
const AlphaCase alphacases[] = {
    {"with focus the default is 128", nullptr, true, false, 128},
    {"without focus the default is 64", nullptr, false, false, 64},
    {"with focus the first element", U"200 100", true, false, 200},
    {"without focus the second", U"200 100", false, false, 100},
    {"one element is for the focus only", U"200", false, false, 64},
    {"hidden without focus", U"200 100", false, true, 0},
    {"the focus shows it even when hidden", U"200 100", true, true, 200},
};

class GridAlpha : public GridSelect, public testing::WithParamInterface<AlphaCase> {};

TEST_P(GridAlpha, TheSelectionIsBlendedWith) {
    const AlphaCase& c = GetParam();
    if (c.alpha) setslot(GSL_SELECTIONALPHA, c.alpha);
    static bool focus, hide;
    focus = c.focus, hide = c.hide;
    gridselsvc.hasfocus = [](int32_t) { return focus; };
    gridselsvc.hidesel = [](int32_t) { return hide; };
    EXPECT_EQ(grid_selalpha(g), c.result) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridAlpha, testing::ValuesIn(alphacases),
                         [](const testing::TestParamInfo<AlphaCase>& i) { return casename(i.param.what, i.index); });

// ---- SelItems ------------------------------------------------------------------------------------

struct SpecCase {
    const char* what;
    const char32_t* value;    // SelItems
    const char* ranges;       // after; null when it fails
    uint32_t error;
};
const SpecCase speccases[] = {
    {"one pair of cells", U"(1 1)(2 3)", "0 0 2 1", 0},
    {"a matrix of pairs", U"(2 2⍴1 1 5 2)(2 2⍴2 2 6 3)", "0 0 1 1, 1 4 2 5", 0},
    {"beyond the last row is moved up", U"(7 1)(9 2)", "0 5 1 7", 0},
    {"before the first column is moved right", U"(1 0)(1 1)", "0 0 1 0", 0},
    {"taller than the grid", U"(1 1)(9 1)", nullptr, ERR_DOMAIN},
    {"last before first", U"(2 2)(1 1)", nullptr, ERR_DOMAIN},
    {"not whole numbers", U"(1 1.5)(2 2)", nullptr, ERR_DOMAIN},
    {"characters for cells", U"'ab' 'cd'", nullptr, ERR_DOMAIN},
    {"a simple character vector", U"'ab'", nullptr, ERR_DOMAIN},
    {"a simple numeric vector", U"1 2", nullptr, ERR_DOMAIN},
    {"a matrix", U"2 2⍴(1 1)(2 2)", nullptr, ERR_RANK},
    {"three items", U"(1 1)(2 2)(3 3)", nullptr, ERR_LENGTH},
    {"pairs of differing counts", U"(1 1)(2 2⍴2)", nullptr, ERR_LENGTH},
    {"cells of differing ranks", U"(1 2⍴1 1)(2 2)", nullptr, ERR_RANK},
    {"cells of rank 3", U"(1 1 2⍴1)(1 1 2⍴2)", nullptr, ERR_RANK},
    {"three numbers a cell", U"(1 1 1)(2 2 2)", nullptr, ERR_LENGTH},
    {"no cells", U"(0 2⍴0)(0 2⍴0)", nullptr, ERR_DOMAIN},
};

class GridSelItems : public GridSelect, public testing::WithParamInterface<SpecCase> {};

TEST_P(GridSelItems, SetsTheSelectionOrChangesNothing) {
    const SpecCase& c = GetParam();
    cellselect(GCS_MULTI);
    run(U"⎕IO←1");
    setsel(4, 4, 4, 5);
    EXPECT_EQ(caught(c.value, [&](W* v) { grid_setselitems(g, v); }), c.error) << c.what;
    EXPECT_EQ(ranges(), c.ranges ? c.ranges : "4 4 4 5") << c.what;
    EXPECT_EQ(grid_slot(g, GSL_SELITEMS) != nullptr, c.ranges != nullptr) << c.what << ": kept when set";
}

INSTANTIATE_TEST_SUITE_P(All, GridSelItems, testing::ValuesIn(speccases),
                         [](const testing::TestParamInfo<SpecCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridSelect, SelItemsReadsInIndexOrigin) {
    run(U"⎕IO←1");
    setsel(0, 0, 2, 1);
    EXPECT_TRUE(holds(grid_getselitems(g), U"(1 1)(2 3)")) << "rows 1-2, columns 1-3";
    EXPECT_TRUE(holds(si_ref(A(grid_slot(g, GSL_SELITEMS))), U"(1 1)(2 3)")) << "kept in its slot";
    run(U"⎕IO←0");
    cellselect(GCS_MULTI);
    EXPECT_TRUE(holds(grid_getselitems(g), U"(1 2⍴0 0)(1 2⍴1 2)")) << "a matrix of pairs under Multi";
}

TEST_F(GridSelect, SelItemsIsSetAndReadAsAProperty) {
    run(U"⎕IO←1");
    run(U"'F.G'⎕WS'SelItems'((1 1)(2 3))");
    EXPECT_EQ(ranges(), "0 0 2 1") << "rows 1-2, columns 1-3";
    EXPECT_TRUE(truth(U"(1 1)(2 3)≡'F.G'⎕WG'SelItems'"));
    EXPECT_EQ(runquiet(U"'F.G'⎕WS'SelItems'(1 2)"), ERR_DOMAIN);
    EXPECT_EQ(ranges(), "0 0 2 1") << "a refused value changes nothing";
    setsel(3, 4, 4, 6);
    EXPECT_TRUE(truth(U"(5 4)(7 5)≡'F.G'⎕WG'SelItems'")) << "what is selected now, not what was set";
}

struct CellSelectCase {
    const char* what;
    const char32_t* word;
    const char32_t* reads;
};
const CellSelectCase cellselectcases[] = {
    {"to one kind", U"'Rows'", U"'Rows'"},
    {"to several ranges", U"'Multi'", U"'Multi'"},
    {"to none", U"'None'", U"'None'"},
};
class GridCellSelectSet : public GridSelect, public testing::WithParamInterface<CellSelectCase> {};

TEST_P(GridCellSelectSet, ANewCellSelectStartsAtTheFirstCell) {
    const CellSelectCase& c = GetParam();
    cellselect(GCS_MULTI);
    setsel(1, 1, 3, 3);
    grid_selectcell(g, 4, 6, true);
    ASSERT_EQ(ranges(), "1 1 3 3, 4 6 4 6");
    run(U"'F.G'⎕WS'CellSelect' " + std::u32string(c.word));
    EXPECT_EQ(ranges(), "0 0 0 0") << c.what;
    EXPECT_TRUE(truth(std::u32string(c.reads) + U"≡'F.G'⎕WG'CellSelect'")) << c.what;
}
INSTANTIATE_TEST_SUITE_P(All, GridCellSelectSet, testing::ValuesIn(cellselectcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridSelect, NewValuesKeepTheSelectionInsideThem) {
    setsel(1, 2, 4, 7);
    run(U"'F.G'⎕WS'Values'(4 3⍴0)");
    EXPECT_EQ(ranges(), "1 2 2 3");
    setsel(2, 2, 2, 2);
    run(U"'F.G'⎕WS'Values'(1 1⍴0)");
    EXPECT_EQ(ranges(), "2 2 2 2") << "a single cell is left as it is";
}

TEST_F(GridSelect, NeitherCellArrayCopiesTheSelection) {
    setsel(1, 1, 2, 2);
    SelectionRecord* copy = grid_selfromspec(g, nullptr, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, stored);
    EXPECT_EQ(copy->endcol, 2);
    selfree(copy);
    EXPECT_EQ(caught(U"1 1", [&](W* v) { grid_selfromspec(g, v, nullptr); }), ERR_DOMAIN) << "only the start cells";
}

// ---- InputProperties -----------------------------------------------------------------------------

struct InputPropsCase {
    const char* what;
    const char32_t* value;
    uint32_t error;
};
const InputPropsCase inputpropscases[] = {
    {"one name each", U"'Text' 'Value'", 0},
    {"a list of names", U"'Text' ('Value' 'Limits')", 0},
    {"an empty item names none", U"'' 'Text'", 0},
    {"a scalar", U"⊂'Text'", ERR_RANK},
    {"a matrix", U"2 1⍴'Text' 'Value'", ERR_RANK},
    {"a simple vector", U"'ab'", ERR_DOMAIN},
    {"fewer items than editors", U",⊂'Text'", ERR_LENGTH},
    {"more items than editors", U"'Text' 'Value' 'Caption'", ERR_LENGTH},
    {"an item that is a matrix", U"(2 2⍴'abcd') 'Text'", ERR_RANK},
    {"an item that is an enclosure", U"'Text' (⊂'Value')", ERR_RANK},
    {"numbers for a name", U"'Text' (1 2)", ERR_DOMAIN},
    {"a list holding a number", U"'Text' ('Value' 3)", ERR_DOMAIN},
    {"a list holding a character matrix", U"'Text' ('Value' (2 2⍴'ab'))", ERR_RANK},
    {"a list holding one character", U"'Text' ('Value' 'x')", ERR_RANK},
};

class GridInputProps : public GridSelect, public testing::WithParamInterface<InputPropsCase> {};

TEST_P(GridInputProps, NamesOneListPerEditor) {
    const InputPropsCase& c = GetParam();
    setslot(GSL_INPUT, U"3 4");
    EXPECT_EQ(caught(c.value, [&](W* v) { grid_checkinputprops(g, P(*v), nullptr); }), c.error) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridInputProps, testing::ValuesIn(inputpropscases),
                         [](const testing::TestParamInfo<InputPropsCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridSelect, InputPropertiesCountTheStagedEditors) {
    setslot(GSL_INPUT, U"3 4");
    ProtectedLocal v, in;
    protpush(&v, si_ref(A(value(U",⊂'Text'"))));
    protpush(&in, si_ref(A(value(U"5"))));
    EXPECT_EQ(apl_catch([&] { grid_checkinputprops(g, P(v.pocket), P(in.pocket)); }), 0u) << "one Input staged";
    protdrop(&in);
    EXPECT_EQ(apl_catch([&] { grid_checkinputprops(g, P(v.pocket), nullptr); }), ERR_LENGTH) << "the grid's two";
    protdrop(&v);
}

// ---- cell coordinates and units ---------------------------------------------------------------

struct CoordCase {
    const char* what;
    const char32_t* widths;   // CellWidths, or null
    int32_t leftcol;
    double cell;
    double pixel;
};
const CoordCase coordcases[] = {
    {"the first cell's edge is its line", nullptr, 0, 0, -1},
    {"half way into the second column", nullptr, 0, 1.5, 149},
    {"widths of their own", U"40 60 80", 0, 2.25, 119},
    {"scrolled: still from the first cell", nullptr, 2, 3.5, 349},
    {"past the last column the default width", U"40 60", 0, 5.5, 449},
};

class GridCellCoords : public GridSelect, public testing::WithParamInterface<CoordCase> {};

TEST_P(GridCellCoords, CellsAndPixelsConvertBothWays) {
    const CoordCase& c = GetParam();
    if (c.widths) setslot(GSL_CELLWIDTHS, c.widths);
    grid_setstateword(g, GST_LEFTCOL, c.leftcol);
    EXPECT_DOUBLE_EQ(grid_celltopixel(g, c.cell, true), c.pixel) << c.what;
    EXPECT_DOUBLE_EQ(grid_pixeltocell(g, c.pixel + 1, true), c.cell) << c.what << ": back, past the line pixel";
}

INSTANTIATE_TEST_SUITE_P(All, GridCellCoords, testing::ValuesIn(coordcases),
                         [](const testing::TestParamInfo<CoordCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridSelect, RowsCountTheirOwnHeightsAndSpansIncludeBothLines) {
    setslot(GSL_CELLHEIGHTS, U"10 30");
    EXPECT_DOUBLE_EQ(grid_celltopixel(g, 1.5, false), 24) << "10, less the line, plus half of 30";
    EXPECT_DOUBLE_EQ(grid_cellspantopixels(g, 2, true, 1, 0), 201) << "two columns of 100 and the lines on both sides";
    EXPECT_DOUBLE_EQ(grid_pixelspantocells(g, 200, true, 200, 0), 2);
    grid_setstateword(g, GST_LEFTCOL, 2);
    EXPECT_DOUBLE_EQ(grid_pixeltocell(g, 50, true), 0.5) << "a point left of the shown columns walks back";
}

TEST_F(GridSelect, TheCellsRectangle) {
    setslot(GSL_CELLWIDTHS, U"40 60");
    PixRect r;
    setslot(GSL_VALUES, U"2 2⍴0");
    grid_cellsrect(g, &r);
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{100, 19, 200, 61}));
    grid_setslot(g, GSL_VALUES, 0);
    grid_cellsrect(g, &r);
    EXPECT_EQ(r.left, r.right) << "no cells: empty at the cell origin";
    EXPECT_EQ(r.top, r.bottom);
}

TEST_F(GridSelect, SizesInUnitsFollowCoord) {
    // the grid's parent is 400 by 200 pixels
    guisvc.parentsize = [](int32_t, int32_t* w, int32_t* h) {
        *w = 400, *h = 200;
        return true;
    };
    run(U"'F.G'⎕WS'Coord' 'Pixel'");
    EXPECT_EQ(grid_unitstopixels(g, 120, true), 120);
    run(U"'F.G'⎕WS'Coord' 'Prop'");
    EXPECT_EQ(grid_unitstopixels(g, 25, true), 100) << "a quarter of the parent's width";
    EXPECT_EQ(grid_unitstopixels(g, 25, false), 50);
    EXPECT_DOUBLE_EQ(grid_pixelstounits(g, 100, true), 25);
    ProtectedLocal v;
    protpush(&v, si_ref(A(value(U"10 50"))));
    grid_sizestopixels(g, &v.pocket, false);
    EXPECT_TRUE(holds(si_ref(v.pocket), U"20 100"));
    grid_sizestounits(g, &v.pocket, false);
    EXPECT_TRUE(holds(si_ref(v.pocket), U"10 50"));
    protdrop(&v);
    guisvc.parentsize = nullptr;
}

}  // namespace
