// What the Grid's painters visit: the visible cells that meet a rectangle
// and their paint rectangles (width-0 columns, hidden rows, grid lines,
// scrolling, locks), cell types and colours by cell type, the painted text,
// AlignChar widths kept per column, default title labels, title texts and the
// layout of multi-level titles with the title under a point.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "grid/gridvisit.h"
#include "gridfixture.h"
#include "guiobj/guitable.h"

namespace {

std::string utf8(const char16_t* t, UW n) {
    std::string s;
    for (UW i = 0; i < n; i++) {
        char16_t c = t[i];
        if (c < 0x80) s += char(c);
        else if (c < 0x800) s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
        else s += char(0xE0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3F)), s += char(0x80 | (c & 0x3F));
    }
    return s;
}

class GridVisit : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        measures(13, 200, 100);
        setslot(GSL_TITLEWIDTH, U"20");
        setslot(GSL_TITLEHEIGHT, U"10");
        setslot(GSL_CELLHEIGHTS, U"15");
    }
    // The cells visited over update, as "col row left top right bottom" each.
    std::vector<std::string> visits(CellRect update) {
        std::vector<std::string> seen;
        CellPainter p{[](void* ctx, int32_t, const CellVisit* v) {
                          static_cast<std::vector<std::string>*>(ctx)->push_back(
                              std::to_string(v->col) + " " + std::to_string(v->row) + " " + std::to_string(v->rect.left) +
                              " " + std::to_string(v->rect.top) + " " + std::to_string(v->rect.right) + " " +
                              std::to_string(v->rect.bottom));
                      },
                      nullptr, &seen};
        int64_t k = grid_forcells(g, &update, &p);
        EXPECT_EQ(size_t(k), seen.size()) << "the count answered is the cells visited";
        return seen;
    }
    // The text a maker gives; nothing signals.
    template <class F>
    static std::string textby(F make) {
        CellText t{};
        // as after start-up, where a failing format is caught inside
        EXPECT_EQ(caughtrun([&] { t = grid_textonly(make); }), 0u);
        return utf8(t.text, t.length);
    }
    std::string painted(int64_t c, int64_t r) {
        return textby([&](W* slot) { return grid_painttext(g, c, r, slot); });
    }
    std::string title(bool cols, int64_t index) {
        return textby([&](W* slot) { return grid_titletext(g, cols, index, slot); });
    }
};

struct VisitCase {
    const char* what;
    const char32_t* widths;      // CellWidths
    const char32_t* hidden;      // RowHiddenDepth, or null
    const char32_t* linewidth;   // GridLineWidth, or null
    int32_t leftcol, toprow;
    int64_t lockrow;             // real row locked at display position 0, or -1
    CellRect update;
    std::vector<std::string> cells;
};
const CellRect ALL{0, 0, 200, 100};
const VisitCase visitcases[] = {
    {"column by column, each top to bottom; a width-0 column skipped", U"30 0 40", nullptr, nullptr, 0, 0, -1, ALL,
     {"0 0 19 9 49 24", "0 1 19 24 49 39", "0 2 19 39 49 54", "2 0 49 9 89 24", "2 1 49 24 89 39", "2 2 49 39 89 54"}},
    {"a hidden row skipped and the next in its place", U"30 0 40", U"0 1 0", nullptr, 0, 0, -1, ALL,
     {"0 0 19 9 49 24", "0 2 19 24 49 39", "2 0 49 9 89 24", "2 2 49 24 89 39"}},
    {"grid lines of 3 widen the cells and leave their pixels out", U"30 30 30", nullptr, U"3", 0, 0, -1,
     {0, 0, 60, 30}, {"0 0 19 9 49 24", "0 1 19 26 49 41", "1 0 51 9 81 24", "1 1 51 26 81 41"}},
    {"only the cell that meets the rectangle", U"30 0 40", nullptr, nullptr, 0, 0, -1, {60, 30, 70, 35},
     {"2 1 49 24 89 39"}},
    {"a rectangle over the titles visits nothing", U"30 30 30", nullptr, nullptr, 0, 0, -1, {0, 0, 20, 10}, {}},
    {"from the scrolled corner", U"30 30 40", nullptr, nullptr, 2, 1, -1, ALL, {"2 1 19 9 59 24", "2 2 19 24 59 39"}},
    {"a locked row shown first", U"30 200", nullptr, nullptr, 0, 0, 2, {0, 0, 40, 100},
     {"0 2 19 9 49 24", "0 0 19 24 49 39", "0 1 19 39 49 54"}},
};

class GridVisits : public GridVisit, public testing::WithParamInterface<VisitCase> {};

TEST_P(GridVisits, VisitTheVisibleCellsThatMeetTheRectangle) {
    const VisitCase& c = GetParam();
    setslot(GSL_VALUES, U"3 3⍴⍳9");
    setslot(GSL_CELLWIDTHS, c.widths);
    if (c.hidden) setslot(GSL_ROWHIDDENDEPTH, c.hidden);
    if (c.linewidth) setslot(GSL_GRIDLINEWIDTH, c.linewidth);
    grid_setstateword(g, GST_LEFTCOL, c.leftcol);
    grid_setstateword(g, GST_TOPROW, c.toprow);
    if (c.lockrow >= 0) grid_lockline(g, c.lockrow, 0, false);
    EXPECT_EQ(visits(c.update), c.cells) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridVisits, testing::ValuesIn(visitcases),
                         [](const testing::TestParamInfo<VisitCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridVisit, AGridWithoutValuesVisitsNothing) { EXPECT_TRUE(visits(ALL).empty()); }

TEST_F(GridVisit, TheColumnIsAskedItsAlignmentOncePerColumn) {
    setslot(GSL_VALUES, U"3 2⍴'a' 1 'b' 2 'c' 3");
    std::vector<std::string> asked;
    CellPainter p{[](void*, int32_t, const CellVisit*) {},
                  [](void* ctx, int32_t n, int64_t col, bool* left, int32_t* w) {
                      *left = grid_colleft(n, col);
                      *w = 7;
                      static_cast<std::vector<std::string>*>(ctx)->push_back(std::to_string(col) + (*left ? " left" : " right"));
                  },
                  &asked};
    CellRect all = ALL;
    EXPECT_EQ(grid_forcells(g, &all, &p), 6);
    EXPECT_EQ(asked, (std::vector<std::string>{"0 left", "1 right"}));
}

struct TypeCase {
    int64_t col, row;
    int32_t index;
};
TEST_F(GridVisit, TheCellTypeIndexCountsFromTheFirstTypeAndNeverBelow) {
    setslot(GSL_VALUES, U"2 3⍴0");
    EXPECT_EQ(grid_celltypeindex(g, 1, 1), 0) << "no CellTypes";
    setslot(GSL_CELLTYPES, U"2 2⍴1 2 0 3");
    for (TypeCase t : {TypeCase{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 2}, {2, 1, 0}, {0, 2, 0}})
        EXPECT_EQ(grid_celltypeindex(g, t.col, t.row), t.index) << t.col << " " << t.row;
}

struct ColourCase {
    const char* what;
    const char32_t* value;
    UW index;
    bool colour;
    uint8_t cell[4];
};
const ColourCase colourcases[] = {
    {"one RGB for every type", U"255 128 0", 3, true, {1, 255, 128, 0}},
    {"a system colour", U"¯5", 0, true, {uint8_t(-5), 0, 0, 0}},
    {"a nested vector by type", U"(255 0 0)(0 255 0)", 1, true, {1, 0, 255, 0}},
    {"a system colour among them", U"(255 0 0)(¯16)", 1, true, {uint8_t(-16), 0, 0, 0}},
    {"none past the end", U"(255 0 0)(0 255 0)", 2, false, {0, 0, 0, 0}},
    {"0 is the default", U"0", 0, false, {0, 0, 0, 0}},
    {"components beyond 255 are no colour", U"256 0 0", 0, false, {0, 0, 0, 0}},
    {"two numbers are no colour", U"1 2", 0, false, {0, 0, 0, 0}},
    {"text is no colour", U"'red'", 0, false, {0, 0, 0, 0}},
};

class GridColours : public GridVisit, public testing::WithParamInterface<ColourCase> {};

TEST_P(GridColours, AColourByCellTypeReadsAsItsCell) {
    const ColourCase& c = GetParam();
    uint8_t cell[4] = {9, 9, 9, 9};
    EXPECT_EQ(grid_colourcell(value(c.value), c.index, cell), c.colour) << c.what;
    for (int i = 0; i < 4; i++) EXPECT_EQ(cell[i], c.cell[i]) << c.what << " byte " << i;
}

INSTANTIATE_TEST_SUITE_P(All, GridColours, testing::ValuesIn(colourcases),
                         [](const testing::TestParamInfo<ColourCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridVisit, OneBackgroundServesEveryCellUnlessTwoColoursMeetTwoTypes) {
    setslot(GSL_VALUES, U"2 2⍴0");
    uint8_t cell[4];
    EXPECT_TRUE(grid_uniformbcol(g, cell));
    EXPECT_EQ(cell[0], 0) << "no BCol: none";
    setslot(GSL_BCOL, U"(10 20 30)(40 50 60)");
    EXPECT_TRUE(grid_uniformbcol(g, cell)) << "no CellTypes";
    EXPECT_EQ(cell[1], 10);
    setslot(GSL_CELLTYPES, U"2 2⍴1 2 2 1");
    EXPECT_FALSE(grid_uniformbcol(g, cell));
    setslot(GSL_BCOL, U"10 20 30");
    EXPECT_TRUE(grid_uniformbcol(g, cell));
}

TEST_F(GridVisit, ACellPaintsItsValueUnderTheFormatOfItsType) {
    setslot(GSL_VALUES, U"2 3⍴¯5 '¯' 'abc' (1.25 7) 2.5 0");
    EXPECT_EQ(painted(0, 0), "-5");
    EXPECT_EQ(painted(1, 0), "¯") << "a character cell keeps its high minus";
    EXPECT_EQ(painted(0, 1), "1.25 7") << "a numeric vector without a format: its display form";
    setslot(GSL_FORMATSTRING, U"'F5.1' 'I3'");
    setslot(GSL_CELLTYPES, U"2 3⍴1 1 1 1 2 1");
    EXPECT_EQ(painted(0, 1), "1.3") << "a numeric vector under a format: its first element, formatted";
    EXPECT_EQ(painted(1, 1), "3") << "the second type's format";
    EXPECT_EQ(painted(2, 0), "abc") << "text is not formatted";
    grid_setlineitem(g, GLI_CELLSET, si_ref(A(value(U"2 3⍴1 1 0 1 1 1"))));
    EXPECT_EQ(painted(2, 0), "") << "CellSet 0 paints no text";
    EXPECT_EQ(painted(3, 0), "") << "outside Values";
}

// Text 8 pixels per character; the texts measured counted.
int measured;
int32_t eightwide(void*, const char16_t*, UW len) { return measured++, int32_t(8 * len); }

TEST_F(GridVisit, AlignCharWidthsAreMeasuredOnceUntilACellOfTheColumnIsStored) {
    const TextMeasure m{eightwide, nullptr};
    setslot(GSL_VALUES, U"3 2⍴'1.5' 0 '22.25' 0 '3' 0");
    grid_resetalignwidth(g, -1);
    EXPECT_EQ(grid_columnalignwidth(g, 0, true, &m), -1) << "without an AlignChar";
    recset<uint8_t>(guirec(g), GRB_ALIGNCHAR, '.');
    EXPECT_EQ(grid_columnalignwidth(g, 0, true, &m), 16) << "the widest part before the point";
    grid_resetalignwidth(g, 0);
    EXPECT_EQ(grid_columnalignwidth(g, 0, false, &m), 16) << "the widest part after it";
    measured = 0;
    EXPECT_EQ(grid_columnalignwidth(g, 0, false, &m), 16);
    EXPECT_EQ(measured, 0) << "kept";
    ProtectedLocal v;
    protpush(&v, si_ref(A(value(U"'22.2500'"))));
    EXPECT_EQ(grid_storecell(g, 0, 1, &v.pocket, false), 1);
    protdrop(&v);
    EXPECT_EQ(grid_columnalignwidth(g, 0, false, &m), 32) << "a cell of the column stored";
    EXPECT_GT(measured, 0);
    ProtectedLocal w;
    protpush(&w, si_ref(A(value(U"3 2⍴'1.5' 0 '2.25' 0 '4.125' 0"))));
    grid_setvalues(g, &w.pocket);
    protdrop(&w);
    EXPECT_EQ(grid_columnalignwidth(g, 0, false, &m), 24) << "new Values of the same shape";
}

TEST_F(GridVisit, SmallIntegerSlotsAreReadAsBytes) {
    UW k = 99;
    EXPECT_EQ(grid_byteslot(g, GSL_ROWTREEDEPTH, &k), nullptr) << "no slot";
    EXPECT_EQ(k, 0u);
    setslot(GSL_ROWTREEDEPTH, U"0 1 1 0 200");
    const int8_t* d = grid_byteslot(g, GSL_ROWTREEDEPTH, &k);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(k, 5u);
    EXPECT_EQ(uint8_t(d[1]), 1);
    EXPECT_EQ(uint8_t(d[4]), 200) << "a count to 255 in its low byte";
    W* kept = grid_slot(g, GSL_ROWTREEDEPTH);
    EXPECT_EQ(ptype(kept), uint32_t(ET_INT8)) << "the slot keeps the bytes";
    EXPECT_EQ(grid_byteslot(g, GSL_ROWTREEDEPTH, &k), d) << "made once";
    setslot(GSL_SORTSTATE, U"1 0 ¯1");
    const int8_t* s = grid_byteslot(g, GSL_SORTSTATE, &k);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[2], -1);
    setslot(GSL_SORTSTATE, U"'abc'");
    EXPECT_EQ(grid_byteslot(g, GSL_SORTSTATE, &k), nullptr) << "text is no bytes";
}

TEST_F(GridVisit, AColumnMeasuredAsZeroOrEmptyIsNotMeasuredAgain) {
    const TextMeasure m{eightwide, nullptr};
    recset<uint8_t>(guirec(g), GRB_ALIGNCHAR, '.');
    setslot(GSL_VALUES, U"3 2⍴1 '' 22 '' 333 ''");
    grid_resetalignwidth(g, -1);
    EXPECT_EQ(grid_columnalignwidth(g, 0, false, &m), 0) << "whole numbers: nothing after the point";
    EXPECT_EQ(grid_columnalignwidth(g, 1, false, &m), -1) << "every text empty";
    measured = 0;
    EXPECT_EQ(grid_columnalignwidth(g, 0, false, &m), 0);
    EXPECT_EQ(grid_columnalignwidth(g, 1, false, &m), -1);
    EXPECT_EQ(measured, 0) << "both kept";
}

struct LabelCase {
    int64_t index;
    bool cols;
    const char* label;
};
TEST(GridTitleLabels, ColumnsAreLettersAndRowsNumbers) {
    for (LabelCase c : {LabelCase{0, true, "A"}, {25, true, "Z"}, {26, true, "AA"}, {51, true, "AZ"}, {52, true, "BA"},
                        {259, true, "IZ"}, {260, true, "JA"}, {675, true, "YZ"}, {676, true, "AAA"}, {0, false, "1"},
                        {9, false, "10"}, {99999, false, "100000"}}) {
        char16_t out[24];
        UW k = grid_defaulttitle(c.index, c.cols, out);
        EXPECT_EQ(utf8(out, k), c.label) << c.index << (c.cols ? " column" : " row");
        EXPECT_EQ(out[k], 0);
    }
}

TEST_F(GridVisit, TitleTextsAreTheElementsOfTheTitlesOrTheDefault) {
    setslot(GSL_VALUES, U"3 4⍴0");
    EXPECT_EQ(title(true, 27), "AB");
    EXPECT_EQ(title(false, 2), "3");
    setslot(GSL_COLTITLES, U"'WXYZ'");
    EXPECT_EQ(title(true, 1), "X");
    setslot(GSL_COLTITLES, U"'One' 'Two'");
    EXPECT_EQ(title(true, 1), "Two");
    EXPECT_EQ(title(true, 2), "") << "past the titles";
    setslot(GSL_ROWTITLES, U"10 ¯20 30");
    EXPECT_EQ(title(false, 1), "-20");
    setslot(GSL_ROWTITLES, U"''");
    EXPECT_EQ(title(false, 1), "2") << "empty titles: the default";
}

struct AlignCase {
    int32_t code;
    bool cols;
    uint32_t format;
};
TEST(GridTitleAlign, CodesGiveTheirDrawFormats) {
    constexpr uint32_t TOP = 0, BOTTOM = 8, L = CDT_LEFT, C = CDT_CENTER, R = CDT_RIGHT, V = CDT_VCENTER;
    for (AlignCase a : {AlignCase{0, false, L | V}, {0, true, C | V}, {1, true, C | TOP}, {2, true, L | V},
                        {3, false, R | V}, {4, false, C | BOTTOM}, {5, true, C | V}, {6, false, C | V},
                        {7, true, L | TOP}, {8, true, R | TOP}, {9, false, L | BOTTOM}, {10, true, R | BOTTOM},
                        {11, true, L | TOP}})
        EXPECT_EQ(grid_titleformat(a.code, a.cols), a.format | CDT_SINGLELINE) << a.code << (a.cols ? " column" : " row");
}

TEST_F(GridVisit, MultiLevelColumnTitlesSpanTheirLeavesInTheUpperHalf) {
    measures(13, 300, 100);
    setslot(GSL_VALUES, U"2 4⍴0");
    setslot(GSL_CELLWIDTHS, U"30");
    setslot(GSL_TITLEHEIGHT, U"20");
    setslot(GSL_COLTITLEDEPTH, U"0 1 1 0 1 1");
    std::vector<std::string> seen;
    grid_foreachtitle(g, true,
                      [](void* ctx, int32_t, bool, const TitleCell* t) {
                          static_cast<std::vector<std::string>*>(ctx)->push_back(
                              std::to_string(t->entry) + (t->leaf ? " leaf " + std::to_string(t->line) : " over") + " " +
                              std::to_string(t->rect.left) + " " + std::to_string(t->rect.top) + " " +
                              std::to_string(t->rect.right) + " " + std::to_string(t->rect.bottom));
                          return 0;
                      },
                      &seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 over 20 0 80 10", "1 leaf 0 20 10 50 20", "2 leaf 1 50 10 80 20",
                                              "3 over 80 0 140 10", "4 leaf 2 80 10 110 20", "5 leaf 3 110 10 140 20"}));
    EXPECT_EQ(grid_titlefrompoint(g, 85, 15, true), 2) << "a leaf answers its column";
    EXPECT_EQ(grid_titlefrompoint(g, 85, 5, true), 3) << "a title above answers its entry";
    EXPECT_EQ(grid_titlefrompoint(g, 150, 5, true), -1) << "past the titles";
}

TEST_F(GridVisit, RowTitlesFollowTheirLockedRows) {
    setslot(GSL_VALUES, U"3 2⍴0");
    grid_lockline(g, 2, 0, false);
    EXPECT_EQ(grid_titlefrompoint(g, 5, 12, false), 2);
    EXPECT_EQ(grid_titlefrompoint(g, 5, 27, false), 0);
    EXPECT_EQ(grid_titlefrompoint(g, 25, 12, false), -1) << "right of the strip";
}

// The real cells a visit of the whole grid marks hovered, as "col row" each.
std::vector<std::string> hovered(int32_t g) {
    std::vector<std::string> seen;
    CellPainter p{[](void* ctx, int32_t, const CellVisit* v) {
                      if (v->hovered)
                          static_cast<std::vector<std::string>*>(ctx)->push_back(std::to_string(v->col) + " " +
                                                                                  std::to_string(v->row));
                  },
                  nullptr, &seen};
    CellRect all{0, 0, 200, 100};
    grid_forcells(g, &all, &p);
    return seen;
}

TEST_F(GridVisit, OnlyTheHoveredCellOfItsOwnGridIsVisitedAsHovered) {
    setslot(GSL_VALUES, U"3 2⍴0");
    grid_hover = GridHover{g, 1, 2};
    EXPECT_EQ(hovered(g), std::vector<std::string>{"1 2"});
    grid_hover = GridHover{g + 1, 1, 2};
    EXPECT_TRUE(hovered(g).empty()) << "another grid's hovered cell";
    grid_hover = GridHover{0, -1, -1};
    EXPECT_TRUE(hovered(g).empty()) << "none hovered";
}

TEST_F(GridVisit, TheHoveredCellIsADisplayedPositionSoALockedRowCarriesItsRealIndex) {
    setslot(GSL_VALUES, U"3 2⍴0");
    // real row 2 shown first
    grid_lockline(g, 2, 0, false);
    grid_hover = GridHover{g, 0, 0};
    EXPECT_EQ(hovered(g), std::vector<std::string>{"0 2"});
    grid_hover = GridHover{g, 0, 1};
    EXPECT_EQ(hovered(g), std::vector<std::string>{"0 0"});
    grid_hover = GridHover{0, -1, -1};
}

}  // namespace
