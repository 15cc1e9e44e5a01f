// Character cells apart from any device: the text calls a row becomes (tabs,
// characters outside the BMP, pairs, marks), runs of one colour and font,
// selected columns, the cells an update covers, dimming, and the font rules.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/cells.h"
#include "sessmodel.h"

namespace {

// The calls of a row as text: each call's kind letter, first cell and units.
struct Call {
    CellCallKind kind;
    int32_t cellx;
    std::u16string units;
    bool operator==(const Call& o) const { return kind == o.kind && cellx == o.cellx && units == o.units; }
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
    os << "RPBA"[c.kind] << '@' << c.cellx << ':';
    for (char16_t u : c.units) os << std::hex << unsigned(u) << ' ';
    return os << std::dec;
}
void collect(void* ctx, const CellCall& c) {
    static_cast<std::vector<Call>*>(ctx)->push_back({c.kind, c.cellx, std::u16string(c.units, c.units + c.n)});
}
std::vector<Call> calls(const std::u32string& s, int32_t first, int32_t count, int32_t* cells = nullptr) {
    std::vector<Call> v;
    int32_t n = cellcalls(s.data(), first, count, collect, &v);
    if (cells) *cells = n;
    return v;
}

struct CallCase {
    const char* name;
    std::u32string text;
    std::vector<Call> want;
    int32_t cells;
};
// The calls by the built-in table of character types.
class CellCalls : public ::testing::TestWithParam<CallCase> {
protected:
    void SetUp() override { cellunittype = cellunittype_table; }
};

TEST_P(CellCalls, EachCharacterKeepsItsCell) {
    const CallCase& c = GetParam();
    int32_t cells = -1;
    EXPECT_EQ(calls(c.text, 0, int32_t(c.text.size()), &cells), c.want);
    EXPECT_EQ(cells, c.cells);
}

const CallCase callcases[] = {
    {"PlainRunIsOneCall", U"abc", {{CELL_RUN, 0, u"abc"}}, 3},
    // the tab is a blank cell and b stays in column 2
    {"TabIsBlankCell", U"a\tb", {{CELL_RUN, 0, u"a"}, {CELL_BLANK, 1, u" "}, {CELL_RUN, 2, u"b"}}, 3},
    {"TwoTabsTwoCells", U"\t\tx", {{CELL_BLANK, 0, u" "}, {CELL_BLANK, 1, u" "}, {CELL_RUN, 2, u"x"}}, 3},
    // U+1D400 in one cell as its pair; z in column 2
    {"OutsideBmpOneCell", U"a\U0001D400z",
     {{CELL_RUN, 0, u"a"}, {CELL_PAIR, 1, u"\xd835\xdc00"}, {CELL_RUN, 2, u"z"}}, 3},
    // a pair kept as two elements is one character
    {"PairOfElementsOneCell", std::u32string{U'a', 0xd835, 0xdc00, U'z'},
     {{CELL_RUN, 0, u"a"}, {CELL_PAIR, 1, u"\xd835\xdc00"}, {CELL_RUN, 2, u"z"}}, 3},
    {"LoneHighHalfIsBlank", std::u32string{0xd835, U'z'}, {{CELL_BLANK, 0, u" "}, {CELL_RUN, 1, u"z"}}, 2},
    // a character outside the BMP whose low 16 bits look like a low half
    // does not pair with a high half before it
    {"HighHalfBeforeAWideCharacterIsBlank", std::u32string{0xd835, 0x1dc00},
     {{CELL_BLANK, 0, u" "}, {CELL_PAIR, 1, u"\xd837\xdc00"}}, 2},
    {"LoneLowHalfIsBlank", std::u32string{0xdc00, U'z'}, {{CELL_BLANK, 0, u" "}, {CELL_RUN, 1, u"z"}}, 2},
    {"HighHalfAtEndIsBlank", std::u32string{U'z', 0xd835}, {{CELL_RUN, 0, u"z"}, {CELL_BLANK, 1, u" "}}, 2},
    {"CombiningMarkIsBlank", U"e\u0301x", {{CELL_RUN, 0, u"e"}, {CELL_BLANK, 1, u" "}, {CELL_RUN, 2, u"x"}}, 3},
    {"RightToLeftAlone", U"a\u05d0b", {{CELL_RUN, 0, u"a"}, {CELL_ALONE, 1, u"\u05d0"}, {CELL_RUN, 2, u"b"}}, 3},
    {"AplSymbolsPlain", U"⍴⍳⌽", {{CELL_RUN, 0, u"⍴⍳⌽"}}, 3},
    {"BeyondCodePointsReplaced", std::u32string{U'a', char32_t(0x110000)}, {{CELL_RUN, 0, u"a\xfffd"}}, 2},
};
INSTANTIATE_TEST_SUITE_P(Rows, CellCalls, ::testing::ValuesIn(callcases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CellCallsMore, FromAFirstColumnCellsCountFromIt) {
    cellunittype = cellunittype_table;
    EXPECT_EQ(calls(U"ab\tcd", 2, 3), (std::vector<Call>{{CELL_BLANK, 0, u" "}, {CELL_RUN, 1, u"cd"}}));
    // a pair split by the end of the range is a blank
    std::u32string s{U'a', 0xd835, 0xdc00};
    EXPECT_EQ(calls(s, 0, 2), (std::vector<Call>{{CELL_RUN, 0, u"a"}, {CELL_BLANK, 1, u" "}}));
    EXPECT_TRUE(calls(U"abc", 1, 0).empty());
}

TEST(CellCallsMore, LongRowSplitsAtTheSpacingArray) {
    std::u32string s(CELLRUNMAX + 5, U'x');
    int32_t cells = 0;
    std::vector<Call> v = calls(s, 0, int32_t(s.size()), &cells);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].units.size(), size_t(CELLRUNMAX));
    EXPECT_EQ(v[1].cellx, CELLRUNMAX);
    EXPECT_EQ(v[1].units.size(), 5u);
    EXPECT_EQ(cells, CELLRUNMAX + 5);
}

// ---- runs --------------------------------------------------------------------------------
struct Palettes {
    CellRGB text[256]{}, back[256]{};
    Palettes() {
        text[1] = {10, 20, 30}, text[2] = {10, 20, 30}, text[3] = {200, 0, 0}, text[CP_SPECIAL] = {1, 2, 3};
        back[1] = {255, 255, 255}, back[2] = {0, 0, 128}, back[CP_SPECIAL] = {9, 9, 9};
    }
};

TEST(CellRuns, RunsEndWhereColourOrAttributeChanges) {
    Palettes p;
    std::u32string t = U"abcdefg";
    // classes 1 and 2 share a colour: one run; 3 differs; bold splits; so
    // does the colour under bold, and attribute bit 2's entry
    uint8_t cls[] = {1, 2, 2, 3, 3, 1, 1};
    uint8_t att[] = {0, 0, 0, 0, CA_BOLD, CA_BOLD, CA_SPECIAL};
    CellLine l{{0, 0, 0}, {0, 0, 0}, t.data(), 7, cls, p.text, nullptr, nullptr, att, 0, 0};
    std::vector<int32_t> ends;
    for (int32_t i = 0; i < 7; i = cellrunend(&l, i, 7, false)) ends.push_back(cellrunend(&l, i, 7, false));
    EXPECT_EQ(ends, (std::vector<int32_t>{3, 4, 5, 6, 7}));
    EXPECT_EQ(celltextcolour(&l, 6), (CellRGB{1, 2, 3})) << "attribute bit 2 takes entry 150";
    EXPECT_EQ(cellrunend(&l, 0, 2, false), 2) << "a run stops at the limit";
    EXPECT_EQ(fontslot(att[4]), 2);
    EXPECT_EQ(fontslot(CA_BOLD | CA_ITALIC), 3);
    EXPECT_EQ(fontslot(CA_ITALIC | CA_SPECIAL), 1);
}

TEST(CellRuns, BackgroundRunsAndLinesWithoutClasses) {
    Palettes p;
    std::u32string t = U"abcd";
    uint8_t bcls[] = {1, 1, 2, 2};
    uint8_t att[] = {0, 0, 0, CA_SPECIAL};
    CellLine l{{7, 7, 7}, {5, 5, 5}, t.data(), 4, nullptr, nullptr, bcls, p.back, att, 0, 0};
    EXPECT_EQ(cellrunend(&l, 0, 4, true), 2);
    EXPECT_EQ(cellrunend(&l, 2, 4, true), 3);
    EXPECT_EQ(cellbackcolour(&l, 3), (CellRGB{9, 9, 9}));
    // without text classes the default colour, split only by attributes
    EXPECT_EQ(celltextcolour(&l, 1), (CellRGB{7, 7, 7}));
    EXPECT_EQ(cellrunend(&l, 0, 4, false), 3);
    l.backclasses = nullptr;
    EXPECT_EQ(cellbackcolour(&l, 0), (CellRGB{5, 5, 5}));
}

// ---- dimming -----------------------------------------------------------------------------
class Dimming : public ::testing::Test {
protected:
    void SetUp() override { celldimreset(); }
    void TearDown() override {
        unsetenv("EDITOR_PENDDIM");
        unsetenv("EDITOR_SUSPDIM");
        celldimreset();
    }
};

TEST_F(Dimming, PendentAndSuspendedByDefaultFactors) {
    EXPECT_EQ(dimcolour(200, 100, 255, 0), 0xff64c8u);
    EXPECT_EQ(dimcolour(200, 100, 255, LF_PENDENT), uint32_t(150 | 75 << 8 | 191 << 16)) << "192/256";
    EXPECT_EQ(dimcolour(200, 100, 255, LF_SUSPENDED), uint32_t(175 | 87 << 8 | 223 << 16)) << "224/256";
    EXPECT_EQ(dimcolour(200, 100, 255, LF_PENDENT | LF_SUSPENDED), dimcolour(200, 100, 255, LF_PENDENT))
        << "pendent is tested first";
    EXPECT_EQ(dimcolour(200, 100, 255, LF_FRAMED | LF_BOX), 0xff64c8u);
}

TEST_F(Dimming, FactorsFromSettingsReadOnce) {
    setenv("EDITOR_PENDDIM", "128", 1);
    setenv("EDITOR_SUSPDIM", "999", 1);
    EXPECT_EQ(dimcolour(200, 0, 0, LF_PENDENT), 100u);
    EXPECT_EQ(dimcolour(200, 0, 0, LF_SUSPENDED), 200u) << "a factor above 256 is 256";
    setenv("EDITOR_PENDDIM", "64", 1);
    EXPECT_EQ(dimcolour(200, 0, 0, LF_PENDENT), 100u) << "kept from the first read";
}

// ---- spans and selections ------------------------------------------------------------------
struct SpanCase {
    const char* name;
    int32_t l, t, r, b;
    bool clip;
    CellSpan want;
};
class Spans : public ::testing::TestWithParam<SpanCase> {};
TEST_P(Spans, UpdateRectangleToCells) {
    const SpanCase& c = GetParam();
    // cells 8 × 16 in a client area of 100 × 90 (12.5 columns, 5.6 rows)
    CellSpan s = cellspan(c.l, c.t, c.r, c.b, {8, 16}, c.clip, 100, 90);
    EXPECT_EQ(s.firstcol, c.want.firstcol);
    EXPECT_EQ(s.firstrow, c.want.firstrow);
    EXPECT_EQ(s.cols, c.want.cols);
    EXPECT_EQ(s.rows, c.want.rows);
}
const SpanCase spancases[] = {
    {"WholeClient", 0, 0, 100, 90, false, {0, 0, 13, 6}},
    {"SessionLeavesPartCells", 0, 0, 100, 90, true, {0, 0, 12, 5}},
    {"RoundedOut", 9, 17, 17, 33, false, {1, 1, 2, 2}},
    {"InsideOneCell", 10, 20, 11, 21, true, {1, 1, 1, 1}},
    {"OnlyThePartCell", 97, 0, 100, 16, true, {12, 0, 0, 1}},
    {"EmptyRectangle", 40, 40, 40, 40, false, {5, 2, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cells, Spans, ::testing::ValuesIn(spancases),
                         [](const auto& i) { return std::string(i.param.name); });

struct SelCase {
    const char* name;
    SelectionRecord s;
    int32_t line, len;
    bool any;
    int32_t from, to;
};
class SelColumns : public ::testing::TestWithParam<SelCase> {};
TEST_P(SelColumns, ColumnsOfALine) {
    const SelCase& c = GetParam();
    int32_t a = -1, b = -1;
    ASSERT_EQ(selcolumns(&c.s, c.line, c.len, &a, &b), c.any);
    if (c.any) {
        EXPECT_EQ(a, c.from);
        EXPECT_EQ(b, c.to);
    }
}
SelectionRecord sel(int32_t sc, int32_t sr, int32_t ec, int32_t er, int32_t block = 0) {
    SelectionRecord s{};
    s.startcol = sc, s.startrow = sr, s.endcol = ec, s.endrow = er, s.block = block;
    return s;
}
const SelCase selcases[] = {
    {"OneLine", sel(2, 5, 6, 5), 5, 10, true, 2, 6},
    {"StartLineToItsEnd", sel(2, 5, 3, 7), 5, 10, true, 2, 10},
    {"MiddleLineWhole", sel(2, 5, 3, 7), 6, 10, true, 0, 10},
    {"EndLineFromZero", sel(2, 5, 3, 7), 7, 10, true, 0, 3},
    {"EndAtColumnZeroPaintsNothing", sel(2, 5, 0, 7), 7, 10, false, 0, 0},
    {"BlockStartLine", sel(2, 5, 4, 7, 1), 5, 10, true, 2, 4},
    {"BlockMiddleLine", sel(2, 5, 4, 7, 1), 6, 10, true, 2, 4},
    {"BlockEndLine", sel(2, 5, 4, 7, 1), 7, 10, true, 2, 4},
    {"ClippedToLength", sel(2, 5, 40, 5), 5, 6, true, 2, 6},
    {"PastTheLine", sel(8, 5, 9, 5), 5, 6, false, 0, 0},
    {"LineOutside", sel(2, 5, 3, 7), 8, 10, false, 0, 0},
    {"EmptySelection", sel(3, 5, 3, 5), 5, 10, false, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Selections, SelColumns, ::testing::ValuesIn(selcases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SelRowColumns, ShiftedByOffsetMarginAndFirstColumnThenClipped) {
    SelectionRecord s = sel(2, 0, 9, 0);
    int32_t a, b;
    // offset 6 (the prompt), margin 3, painting from column 4 over 10 columns
    ASSERT_TRUE(selrowcolumns(&s, 0, 20, 6, 3, 4, 10, &a, &b));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 10) << "clipped to the painted columns";
    ASSERT_TRUE(selrowcolumns(&s, 0, 20, 0, 0, 5, 10, &a, &b));
    EXPECT_EQ(a, 0) << "selected columns left of the painting start at 0";
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(selrowcolumns(&s, 0, 20, 0, 0, 12, 10, &a, &b)) << "wholly left of the painting";
    EXPECT_FALSE(selrowcolumns(nullptr, 0, 20, 0, 0, 0, 10, &a, &b));
}

// ---- fonts -------------------------------------------------------------------------------
TEST(CellFonts, FaceFromSettingWhenShorterThan32) {
    char16_t face[32];
    unsetenv("APL_FONT");
    aplfacename(face);
    EXPECT_EQ(std::u16string(face), u"APL385 Unicode");
    setenv("APL_FONT", "Courier New", 1);
    aplfacename(face);
    EXPECT_EQ(std::u16string(face), u"Courier New");
    setenv("APL_FONT", std::string(31, 'F').c_str(), 1);
    aplfacename(face);
    EXPECT_EQ(std::u16string(face), std::u16string(31, u'F'));
    setenv("APL_FONT", std::string(32, 'F').c_str(), 1);
    aplfacename(face);
    EXPECT_EQ(std::u16string(face), u"APL385 Unicode");
    setenv("APL_FONT", "", 1);
    aplfacename(face);
    EXPECT_EQ(std::u16string(face), u"APL385 Unicode");
    unsetenv("APL_FONT");
}

TEST(CellFonts, WidestCellCountsOnlyPrintingCodes) {
    std::vector<int32_t> abc(256, 7);
    abc[5] = 30, abc[140] = 40;   // wide controls do not widen the cell
    EXPECT_EQ(widestcell(abc.data(), 0, 255), 7);
    abc[200] = 9;
    EXPECT_EQ(widestcell(abc.data(), 0, 255), 9);
    abc[127] = 11;
    EXPECT_EQ(widestcell(abc.data(), 0, 255), 11);
    // a font from code 32 to 126: the table starts at its first code
    std::vector<int32_t> part(95, 6);
    part[65 - 32] = 10;
    EXPECT_EQ(widestcell(part.data(), 32, 126), 10);
    std::vector<int32_t> ctl(32, 50);
    EXPECT_EQ(widestcell(ctl.data(), 0, 31), 0);
    // codes past 255 are not read
    std::vector<int32_t> big(1000, 3);
    big[300] = 99;
    EXPECT_EQ(widestcell(big.data(), 0, 999), 3);
}

TEST(CellFonts, ZoomStepsStopAtTwo) {
    struct {
        int32_t h;
        bool bigger;
        int32_t want;
    } cases[] = {{16, true, 17}, {16, false, 15}, {3, false, 2}, {2, false, 2}, {1, false, 2},
                 {2, true, 3},   {-12, true, -13}, {-2, false, -2}, {0, false, 2}};
    for (auto& c : cases) EXPECT_EQ(zoomheight(c.h, c.bigger), c.want) << c.h << (c.bigger ? " bigger" : " smaller");
}

TEST(CellFonts, MetricsFallBacks) {
    CellMetrics ok{15, 1, 9};
    EXPECT_EQ(checkcellmetrics(&ok, false, 0, 0), METRICS_OK);
    EXPECT_EQ(ok.maxcharwidth, 9);
    CellMetrics noleading{0, 0, 9};
    EXPECT_EQ(checkcellmetrics(&noleading, false, 20, 10), METRICS_FATAL) << "no font to fall back on";
    CellMetrics m{0, 0, 0};
    EXPECT_EQ(checkcellmetrics(&m, true, -20, 10), METRICS_FROMFONT);
    EXPECT_EQ(m.height, 20);
    EXPECT_EQ(m.maxcharwidth, 10);
    EXPECT_EQ(m.externalleading, 0);
    CellMetrics z{0, 0, 5};
    EXPECT_EQ(checkcellmetrics(&z, true, 16, 0), METRICS_DEFAULTED);
    EXPECT_EQ(z.maxcharwidth, 8);
    EXPECT_EQ(z.height, 16);
}

// ---- the session's rows ------------------------------------------------------------------
class SessionCells : public SessModel {};

TEST_F(SessionCells, RowsTheirTextRowsAndOffsets) {
    addlines({U"plain", U"b\tc", U""});   // three lines in ten rows: the oldest on row 0
    sesscellpalette[COL_NORMAL] = {1, 2, 3};
    const CellLine* l = sessioncellline(0, 0, 6);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(std::u32string(l->chars, size_t(l->length)), U"plain ");
    EXPECT_EQ(l->text, (CellRGB{1, 2, 3}));
    EXPECT_EQ(celltextcolour(l, 0), (CellRGB{1, 2, 3})) << "colour elements index the palette";
    EXPECT_EQ(l->flags, 0u);
    // the tab stays one character of the row: one cell
    l = sessioncellline(1, 0, 4);
    EXPECT_EQ(std::u32string(l->chars, 4), U"b\tc ");
    EXPECT_EQ(sessioncellrow(0), 0);
    EXPECT_EQ(sessioncellrow(2), 2);
    EXPECT_EQ(sessioncelloffset(0), 0);
    // fifteen lines in ten rows: each row shows the text row it names,
    // also one line scrolled back
    addlines({U"l3", U"l4", U"l5", U"l6", U"l7", U"l8", U"l9", U"l10", U"l11", U"l12", U"l13", U""});
    std::vector<std::u32string> all = log();
    for (int back = 0; back < 2; back++) {
        int32_t top = sessioncellrow(0);
        EXPECT_EQ(top, int32_t(all.size()) - 10 - back) << back;
        for (int32_t r = 0; r < 10; r++) {
            std::u32string want = all[size_t(sessioncellrow(r))];
            want.resize(3, U' ');
            EXPECT_EQ(std::u32string(sessioncellline(r, 0, 3)->chars, 3), want) << r;
            EXPECT_EQ(sessioncellrow(r), top + r);
        }
        sessvscroll(0, -1);
    }
    // three columns right: the offset of every line
    sesstext()->leftcol = 3;
    // (text row 0, "plain", lies on the screen row -top, above the window)
    EXPECT_EQ(std::u32string(sessioncellline(-sessioncellrow(0), 0, 2)->chars, 2), U"in");
    EXPECT_EQ(sessioncelloffset(0), -3);
    // a selection of text columns 1-4 of the oldest line: screen columns 0-1
    SelectionRecord s{};
    s.startcol = 1, s.endcol = 4;
    int32_t from, to;
    ASSERT_TRUE(selrowcolumns(&s, 0, 5, sessioncelloffset(0), 0, 0, 10, &from, &to));
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 1);
}

}  // namespace
