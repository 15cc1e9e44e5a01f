// Printed text laid out: lines broken into pieces with their numbers, lead
// and selection, the templates with their fields, the margins, and the
// jobs' two passes over a recording printer.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/msgbox.h"
#include "appshell/printjob.h"
#include "appshell/printlayout.h"
#include "apltest.h"
#include "guifixture.h"

namespace {

// The lines of a window, and attributes for some of them.
struct Lines {
    std::vector<std::u32string> text;
    std::vector<std::vector<uint8_t>> attrs;
};
bool lineof(void* ctx, int32_t index, PrintText* out) {
    auto* l = static_cast<Lines*>(ctx);
    if (index < 0 || size_t(index) >= l->text.size()) return false;
    out->chars = l->text[index].data();
    out->len = int32_t(l->text[index].size());
    bool a = size_t(index) < l->attrs.size() && !l->attrs[index].empty();
    out->attrs = a ? l->attrs[index].data() : nullptr;
    out->nattrs = a ? int32_t(l->attrs[index].size()) : 0;
    return true;
}
PrintSource sourceof(Lines* l, bool fn = false, int32_t kind = PJ_WINDOW) { return {l, lineof, fn, kind}; }

// What was drawn: each piece or text with its place, and the rules.
struct Drawn {
    std::u32string text;
    int32_t x, y, width;
};
std::vector<Drawn> drawn;
std::vector<int32_t> rules;
void drawpiece(void*, const char32_t* c, int32_t n, int32_t width, int32_t x, int32_t y) {
    drawn.push_back({std::u32string(c, size_t(n)), x, y, width});
}
void drawtext(void*, const char16_t* c, int32_t n, int32_t x, int32_t y) {
    drawn.push_back({std::u32string(c, c + n), x, y, 0});
}
void drawrule(void*, int32_t, int32_t, int32_t y) { rules.push_back(y); }

std::u32string blanks(size_t n) { return std::u32string(n, U' '); }
std::u32string xs(size_t n) { return std::u32string(n, U'x'); }
std::u32string with(std::u32string s, size_t at, char32_t c) {
    s[at] = c;
    return s;
}

// A page of 10 lines of 60 columns, cells 10 by 20 units.
PrintPage page60() {
    PrintPage p;
    double none[4] = {0, 0, 0, 0};
    printpage_make(&p, 600, 200, 100, 100, none, 10, 20);
    return p;
}

class PrintLayout : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        printopts = PrintOptions{};
        printmode = PMODE_PRINT;
        printstop = PSTOP_RUN;
        printdraw = {nullptr, drawpiece, drawtext, drawrule};
        drawn.clear();
        rules.clear();
    }
    void TearDown() override {
        printdraw = PrintDraw{};
        GuiFixture::TearDown();
    }
    // The pieces line index of src prints, numbers on or off.
    static std::vector<Drawn> pieces(const PrintSource& src, int32_t index, bool numbers = false,
                                     const PrintSelection* sel = nullptr) {
        drawn.clear();
        PrintCursor at{0, 0};
        int32_t offset = 0;
        EXPECT_NE(printline(src, index, &at, page60(), 10, &offset, sel, nullptr, numbers), 0);
        return drawn;
    }
};

struct BreakCase {
    const char* what;
    std::u32string line;
    int32_t index;            // 0: a function's header line
    std::vector<uint8_t> attrs;
    size_t first;             // the first piece's length at width 60
};
class PrintBreaks : public PrintLayout, public testing::WithParamInterface<BreakCase> {};

TEST_P(PrintBreaks, FirstPieceEndsAtTheBreakAndTheRestStartsAtTheLeftMargin) {
    const BreakCase& c = GetParam();
    Lines l;
    l.text.assign(size_t(c.index) + 1, U"");
    l.text[c.index] = c.line;
    l.attrs.assign(size_t(c.index) + 1, {});
    l.attrs[c.index] = c.attrs;
    std::vector<Drawn> d = pieces(sourceof(&l), c.index);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].text, c.line.substr(0, c.first));
    EXPECT_EQ(d[1].text, c.line.substr(c.first));
    EXPECT_EQ(d[1].x, 0);
    EXPECT_EQ(d[1].y, 20);
}

std::vector<uint8_t> run19(size_t len, size_t from, size_t to) {
    std::vector<uint8_t> a(len, 1);
    for (size_t i = from; i < to; i++) a[i] = 19;
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintBreaks,
    testing::Values(BreakCase{"after a blank at column 45", with(xs(100), 45, U' '), 1, {}, 46},
                    BreakCase{"hard at the width without a break in the second half", with(xs(100), 20, U' '), 1, {},
                              60},
                    BreakCase{"a blank in the first half is no break", with(xs(100), 29, U' '), 1, {}, 60},
                    BreakCase{"at the first blank beyond the width", with(xs(100), 60, U' '), 1, {}, 60},
                    BreakCase{"before a parenthesis", with(xs(100), 50, U'('), 1, {}, 50},
                    BreakCase{"before a diamond", with(xs(100), 50, U'⋄'), 1, {}, 50},
                    BreakCase{"after a semicolon of the header line", with(xs(100), 50, U';'), 0, {}, 51},
                    BreakCase{"a semicolon elsewhere is no break", with(xs(100), 50, U';'), 1, {}, 60},
                    BreakCase{"the latest break point wins", with(with(xs(100), 40, U' '), 55, U'('), 1, {}, 55},
                    BreakCase{"before a name running over the width", xs(100), 1, run19(100, 50, 70), 50},
                    BreakCase{"after a name that ends inside the width", xs(100), 1, run19(100, 50, 56), 56},
                    BreakCase{"a name starting in the first half breaks hard", xs(100), 1, run19(100, 20, 70), 60},
                    BreakCase{"a word longer than the width breaks hard", xs(61), 1, {}, 60},
                    BreakCase{"a blank at the last column ends the piece there", with(xs(100), 59, U' '), 1, {}, 60},
                    BreakCase{"a blank just past the half", with(xs(80), 30, U' '), 1, {}, 31},
                    BreakCase{"blanks at and past the width", with(with(xs(100), 60, U' '), 59, U' '), 1, {}, 60},
                    // characters that share a break character's low byte break nothing
                    BreakCase{"APL characters alike in their low byte are no break",
                              with(with(with(with(xs(100), 50, U'∨'), 51, U'∠'), 52, U'⌻'), 53, U'Ä'), 0, {}, 60},
                    BreakCase{"a blank among APL characters", with(with(std::u32string(100, U'⍴'), 40, U' '), 41, U'∨'), 1,
                              {}, 41},
                    BreakCase{"a diamond among APL characters", with(std::u32string(100, U'⍳'), 44, U'⋄'), 1, {}, 44}),
    [](const testing::TestParamInfo<BreakCase>& i) { return casename(i.param.what, i.index); });

TEST(PrintBreak, TheSearchEndsJustPastTheHalfAtEveryWidth) {
    // widths odd and even: the last place looked at is the first beyond (width - 1) / 2
    for (int32_t width : {7, 8, 54, 59, 60, 61}) {
        int32_t half = (width - 1) / 2;
        std::u32string past = with(xs(100), size_t(half) + 1, U' '), at = with(xs(100), size_t(half), U'(');
        std::u32string top = with(xs(100), size_t(width) - 1, U'⋄');
        EXPECT_EQ(printbreak(past.data(), 100, nullptr, 0, 1, width), half + 2) << "width " << width;
        EXPECT_EQ(printbreak(at.data(), 100, nullptr, 0, 1, width), width) << "width " << width;
        EXPECT_EQ(printbreak(top.data(), 100, nullptr, 0, 1, width), width - 1) << "width " << width;
    }
}

TEST_F(PrintLayout, ContinuationLinesTakeTheirLeadAndLoseItsWidth) {
    Lines l{{xs(130)}, {}};
    struct LeadCase {
        bool text, spaces;
        const char16_t* lead;
        int32_t count;
        std::u32string begins;
    } cases[] = {
        {true, false, u"..", 0, U".. "},              // the lead text and one more position
        {false, true, u"", 4, blanks(4)},
        {false, true, u"", 100, blanks(30)},          // more than the width: half of it
        {true, true, u">>>", 4, U">>> "},             // the text wins
    };
    for (const LeadCase& c : cases) {
        printopts.wrapwithtext = c.text;
        printopts.wrapwithspaces = c.spaces;
        std::u16string lead(c.lead);
        std::copy(lead.c_str(), lead.c_str() + lead.size() + 1, printopts.wraplead);
        printopts.wrapleadspaces = c.count;
        std::vector<Drawn> d = pieces(sourceof(&l), 0);
        ASSERT_GE(d.size(), 2u);
        size_t lead1 = c.begins.size();
        EXPECT_EQ(d[0].text, xs(60));
        EXPECT_EQ(d[1].text, c.begins + xs(60 - lead1)) << "lead " << lead1;
    }
}

TEST_F(PrintLayout, ALeadThatLeavesNoRoomStopsTheJobOnTheStatusWindow) {
    Lines l{{xs(130)}, {}};
    printopts.wrapwithspaces = true;
    printopts.wrapleadspaces = 60;
    PrintCursor at{0, 0};
    int32_t offset = 0;
    uint64_t before = statuslines;
    EXPECT_EQ(printline(sourceof(&l), 0, &at, page60(), 10, &offset, nullptr, nullptr, false), 0);
    EXPECT_EQ(printstop, PSTOP_LINE);
    EXPECT_GT(statuslines, before);
    // a missing line stops it the same way
    printstop = PSTOP_RUN;
    offset = 0;
    EXPECT_EQ(printline(sourceof(&l), 5, &at, page60(), 10, &offset, nullptr, nullptr, false), 0);
    EXPECT_EQ(printstop, PSTOP_LINE);
}

TEST_F(PrintLayout, NumbersGoOnTheFirstPieceOnly) {
    Lines l;
    l.text.assign(13, U"a");
    l.text[12] = xs(100);
    struct NumberCase {
        bool fn;
        int io;
        std::u32string number;
    } cases[] = {{true, 1, U"[12]  "}, {false, 1, U"[13]  "}, {false, 0, U"[12]  "}, {true, 0, U"[12]  "}};
    for (const NumberCase& c : cases) {
        run(c.io ? U"⎕IO←1" : U"⎕IO←0");
        std::vector<Drawn> d = pieces(sourceof(&l, c.fn), 12, true);
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0].text, c.number);
        EXPECT_EQ(d[0].x, 0);
        // the text beside it is 54 wide; its continuation 60 wide from the left
        EXPECT_EQ(d[1].x, 60);
        EXPECT_EQ(d[1].text, xs(54));
        EXPECT_EQ(d[2].x, 0);
        EXPECT_EQ(d[2].text, xs(46));
    }
}

TEST_F(PrintLayout, LongNumbersLoseTheirBracket) {
    Lines l;
    struct { int32_t index; std::u16string shown; } cases[] = {{0, u"[0]   "}, {9999, u"[9999]"}, {12345, u"[12345"},
                                                                {1234567, u"[12345"}};
    for (auto& c : cases) {
        char16_t out[6];
        printlinenumber_text(sourceof(&l, true), c.index, out);
        EXPECT_EQ(std::u16string(out, 6), c.shown);
    }
}

TEST_F(PrintLayout, SelectionPrintsOnlyItsColumns) {
    Lines l;
    for (int i = 0; i < 9; i++) l.text.push_back(U"0123456789");
    PrintSelection lines{5, 3, 2, 7, false}, block{2, 3, 4, 7, true}, beyond{20, 3, 30, 7, true};
    struct SelCase {
        const PrintSelection* sel;
        int32_t index;
        std::u32string shown;
    } cases[] = {{&lines, 3, U"56789"}, {&lines, 5, U"0123456789"}, {&lines, 7, U"01"},
                 {&block, 3, U"23"},    {&block, 5, U"23"},          {&beyond, 4, U""}};
    for (const SelCase& c : cases) {
        std::vector<Drawn> d = pieces(sourceof(&l), c.index, false, c.sel);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].text, c.shown) << "line " << c.index;
    }
    EXPECT_TRUE(printselection_empty({4, 2, 4, 2, false}));
    EXPECT_TRUE(printselection_empty({4, 2, 4, 6, true}));
    EXPECT_FALSE(printselection_empty({4, 2, 4, 6, false}));
}

TEST_F(PrintLayout, MeasuringCountsTheSamePiecesAndDrawsNothing) {
    Lines l{{with(xs(100), 45, U' '), U"short", xs(200)}, {}};
    int64_t counts[2];
    for (int32_t mode : {PMODE_PRINT, PMODE_MEASURE}) {
        printmode = mode;
        drawn.clear();
        PrintCursor at{0, 0};
        int64_t n = 0;
        for (int32_t i = 0; i < 3; i++) {
            int32_t offset = 0;
            printline(sourceof(&l), i, &at, page60(), 10, &offset, nullptr, &n, true);
        }
        counts[mode] = n;
        EXPECT_EQ(at.used, n);
        EXPECT_EQ(at.y, n * 20);
        EXPECT_EQ(drawn.empty(), mode != PMODE_PRINT);
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(counts[0], 2 + 1 + 4);
}

// Jobs whose pieces both passes must count alike: the options, the lines,
// the selection and the pages of available lines, with the pieces expected.
struct AgreeCase {
    const char* what;
    std::vector<std::u32string> text;
    std::vector<uint8_t> attrs;   // of line 0
    const char16_t* leadtext;     // null: no lead text
    int32_t leadspaces;           // 0: no lead of blanks
    PrintSelection sel;           // empty: the whole text
    bool numbers;
    int32_t available;
    int64_t pieces;
    int32_t leftat;   // where the first full page leaves its line
};
class PrintAgrees : public PrintLayout, public testing::WithParamInterface<AgreeCase> {
protected:
    // The pieces printed in mode over all lines, a new page whenever one
    // fills up, and the offsets of the lines a page left unfinished.
    static int64_t run(int32_t mode, std::vector<int32_t>* pagebreaks) {
        const AgreeCase& c = GetParam();
        Lines l{c.text, {c.attrs}};
        printmode = mode;
        const PrintSelection* sel = printselection_empty(c.sel) ? nullptr : &c.sel;
        int32_t line = sel ? sel->startline : 0, last = sel ? sel->endline : int32_t(c.text.size()) - 1, offset = 0;
        PrintCursor at{0, 0};
        int64_t pieces = 0;
        while (line <= last) {
            int32_t before = at.used;
            int32_t used =
                printline(sourceof(&l), line, &at, page60(), c.available, &offset, sel, &pieces, c.numbers);
            EXPECT_EQ(used, at.used);
            EXPECT_GT(at.used, before);
            EXPECT_EQ(at.y, at.used * 20);
            if (!used) break;
            if (at.used >= c.available) {
                pagebreaks->push_back(offset);
                at = {0, 0};
            }
            if (!offset) line++;
        }
        printmode = PMODE_PRINT;
        return pieces;
    }
};

TEST_P(PrintAgrees, MeasuringAndFittingCountWhatPrintingDraws) {
    const AgreeCase& c = GetParam();
    printopts.wrapwithtext = c.leadtext != nullptr;
    if (c.leadtext) std::u16string(c.leadtext).copy(printopts.wraplead, PRINTLEADMAX);
    printopts.wrapwithspaces = c.leadspaces != 0;
    printopts.wrapleadspaces = c.leadspaces;
    std::vector<int32_t> printed, measured, fitted;
    EXPECT_EQ(run(PMODE_PRINT, &printed), c.pieces);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed[0], c.leftat);
    size_t drawnpieces = 0;
    for (const Drawn& d : drawn) drawnpieces += d.width != 0;
    EXPECT_EQ(int64_t(drawnpieces), c.pieces);
    drawn.clear();
    EXPECT_EQ(run(PMODE_MEASURE, &measured), c.pieces);
    EXPECT_EQ(run(PMODE_FIT, &fitted), c.pieces);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(measured, printed);
    EXPECT_EQ(fitted, printed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintAgrees,
    testing::Values(
        AgreeCase{"words wrap at their blanks over pages", {3, with(xs(100), 45, U' ')}, {}, nullptr, 0, {}, false,
                  3, 6, 46},
        // 60, then 57 after the lead of three, twice, then the last 26
        AgreeCase{"a lead text narrows every continuation", {xs(200)}, {}, u">>", 0, {}, false, 3, 4, 174},
        AgreeCase{"a lead of blanks narrows every continuation", {xs(200)}, {}, nullptr, 10, {}, false, 3, 4, 160},
        // 50 of line 0, line 1 whole in two, 70 of line 2 in two
        AgreeCase{"a selection of lines", {3, xs(100)}, {}, nullptr, 0, {50, 0, 70, 2, false}, false, 4, 5, 60},
        AgreeCase{"a block selection", {3, xs(100)}, {}, nullptr, 0, {10, 0, 80, 2, true}, false, 3, 6, 70},
        AgreeCase{"a block beyond the lines' ends", {3, xs(10)}, {}, nullptr, 0, {20, 0, 30, 2, true}, false, 2, 3,
                  0},
        // 54 beside the number, 46 below it
        AgreeCase{"numbered lines", {2, xs(100)}, {}, nullptr, 0, {}, true, 3, 4, 54},
        AgreeCase{"a name's run", {xs(100)}, run19(100, 50, 70), nullptr, 0, {}, false, 1, 2, 50},
        AgreeCase{"a header line's semicolons", {with(with(xs(150), 50, U';'), 100, U';')}, {}, nullptr, 0, {}, true,
                  1, 3, 51}),
    [](const testing::TestParamInfo<AgreeCase>& i) { return casename(i.param.what, i.index); });

TEST_F(PrintLayout, APageNarrowerThanTheNumbersStopsTheJobAndDrawsNothing) {
    Lines l{{xs(20)}, {}};
    PrintPage narrow;
    double none[4] = {0, 0, 0, 0};
    printpage_make(&narrow, 50, 200, 100, 100, none, 10, 20);   // 5 columns
    for (int32_t mode : {PMODE_PRINT, PMODE_MEASURE}) {
        printmode = mode;
        printstop = PSTOP_RUN;
        drawn.clear();
        PrintCursor at{0, 0};
        int32_t offset = 0;
        uint64_t before = statuslines;
        EXPECT_EQ(printline(sourceof(&l), 0, &at, narrow, 10, &offset, nullptr, nullptr, true), 0);
        EXPECT_EQ(printstop, PSTOP_LINE);
        EXPECT_GT(statuslines, before);
        EXPECT_EQ(at.used, 0);
        for (const Drawn& d : drawn) EXPECT_EQ(d.width, 0) << "no piece is drawn";
    }
    printmode = PMODE_PRINT;
}

TEST_F(PrintLayout, AFullPageLeavesTheRestOfTheLineForTheNext) {
    Lines l{{xs(200)}, {}};
    PrintCursor at{0, 0};
    int32_t offset = 0;
    EXPECT_EQ(printline(sourceof(&l), 0, &at, page60(), 2, &offset, nullptr, nullptr, false), 2);
    EXPECT_EQ(offset, 120);
    at = {0, 0};
    drawn.clear();
    EXPECT_EQ(printline(sourceof(&l), 0, &at, page60(), 10, &offset, nullptr, nullptr, true), 2);
    EXPECT_EQ(offset, 0);
    ASSERT_EQ(drawn.size(), 2u);   // no number on the rest of a line
    EXPECT_EQ(drawn[0].text, xs(60));
    EXPECT_EQ(drawn[1].text, xs(20));
}

struct TemplateCase {
    const char* what;
    std::u16string text;
    int32_t lines;
    std::vector<std::u32string> shown;   // the lines drawn, in order
    std::vector<int32_t> rules;          // the ys of the rules
};
class PrintTemplates : public PrintLayout, public testing::WithParamInterface<TemplateCase> {};

TEST_P(PrintTemplates, LinesAndTheirText) {
    const TemplateCase& c = GetParam();
    std::u16string longws(3000, u'w');
    PrintFields f{u"MYWS", u"f", u"#", u"2026-12-20", u"03:00", nullptr, nullptr, u"", 3, 7};
    if (c.text.find(u"{WS}tail") != std::u16string::npos) f.wsname = longws.c_str();
    PrintPage p = page60();
    p.columns = 30;
    int32_t line = 2;
    EXPECT_EQ(printtemplate_text(c.text.data(), c.text.size(), &line, p, f), c.lines);
    EXPECT_EQ(line, 2 + c.lines);
    std::vector<std::u32string> got;
    for (const Drawn& d : drawn) got.push_back(d.text);
    EXPECT_EQ(got, c.shown);
    EXPECT_EQ(rules, c.rules);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintTemplates,
    testing::Values(
        TemplateCase{"page text ends in the last column", u"{WSNAME}{RJ}Page {CP} of {TP}", 1,
                     {U"MYWS" + blanks(15) + U"Page 3 of 7"}, {}},
        TemplateCase{"trailing blanks go before the mark is filled", u"{ws} {rj}{cp}   ", 1,
                     {U"MYWS " + blanks(24) + U"3"}, {}},
        TemplateCase{"a later mark on the line is ignored", u"a{RJ}b{RJ}c", 1, {U"a" + blanks(27) + U"bc"}, {}},
        TemplateCase{"a rule and a break take two lines", u"{HL}{CR}", 2, {}, {2 * 20 + 10}},
        TemplateCase{"a rule under text", u"{OBJNAME}{HL}", 2, {U"f"}, {3 * 20 + 10}},
        TemplateCase{"a break that ends the template counts one more line", u"A{CR}", 2, {U"A"}, {}},
        TemplateCase{"text on both sides of a break", u"A{CR}{CR}B", 3, {U"A", U"B"}, {}},
        TemplateCase{"two braces print one", u"{{WS}", 1, {U"{WS}"}, {}},
        TemplateCase{"an unknown or too short field prints nothing", u"a{X}b{P}c{ }d", 1, {U"abcd"}, {}},
        TemplateCase{"names are found by their beginning without case", u"{ ws }|{PRINTD}|{pt}|{tot}|{au}|{fd}", 1,
                     {U"MYWS|2026-12-20|03:00|7||"}, {}},
        TemplateCase{"a brace without its end is dropped", u"a{WS", 1, {U"aWS"}, {}},
        TemplateCase{"a brace among the last two characters stays", u"ab{c", 1, {U"ab{c"}, {}},
        TemplateCase{"an overflowing value is cut and the template resumes after the next break",
                     u"{WS}tail{CR}next", 2, {std::u32string(30, U'w'), U"next"}, {}},
        TemplateCase{"a line longer than the page is cut", u"123456789012345678901234567890xyz{RJ}", 1,
                     {U"123456789012345678901234567890"}, {}}),
    [](const testing::TestParamInfo<TemplateCase>& i) { return casename(i.param.what, i.index); });

TEST_F(PrintLayout, MeasuringATemplateCountsItsLinesOnly) {
    printmode = PMODE_MEASURE;
    std::u16string t = u"{HL}{CR}";
    int32_t line = 0;
    PrintFields f{};
    EXPECT_EQ(printtemplate_text(t.data(), t.size(), &line, page60(), f), 2);
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(rules.empty());
}

class PrintSettingsEnv : public PrintLayout {
protected:
    void TearDown() override {
        for (const char* v : vars) unsetenv(v);
        PrintLayout::TearDown();
    }
    static constexpr const char* vars[] = {"PRINTING_USEMARGINS", "PRINTING_MARGINCM", "PRINTING_MARGINLEFT",
                                           "PRINTING_MARGINTOP", "PRINTING_WRAPLEADTEXT", "PRINTING_DOHEADER"};
};

TEST_F(PrintSettingsEnv, MarginsAreHeldInInches) {
    setenv("PRINTING_USEMARGINS", "1", 1);
    setenv("PRINTING_MARGINCM", "1", 1);
    setenv("PRINTING_MARGINLEFT", "2.54", 1);
    setenv("PRINTING_MARGINTOP", std::string(300, '1').c_str(), 1);   // too long: none
    setenv("PRINTING_DOHEADER", "7", 1);
    PrintOptions o;
    printoptions_read(&o);
    EXPECT_DOUBLE_EQ(o.margins[0], 1.0);
    EXPECT_DOUBLE_EQ(o.margins[1], 0.0);
    EXPECT_DOUBLE_EQ(o.margins[2], 0.0);
    EXPECT_TRUE(o.doheader);
    EXPECT_FALSE(o.dofooter);
    // margins not used count as none
    unsetenv("PRINTING_USEMARGINS");
    printoptions_read(&o);
    EXPECT_DOUBLE_EQ(o.margins[0], 0.0);
    struct { const char16_t* text; bool cm; double inches; } cases[] = {
        {u"2.54", true, 1.0}, {u"1.5in", false, 1.5}, {u"", false, 0}, {u"abc", true, 0}, {u"5.08cm", true, 2.0}};
    for (auto& c : cases) EXPECT_DOUBLE_EQ(printmargin_inches(c.text, c.cm), c.inches);
}

TEST_F(PrintLayout, ThePageIsWhatTheMarginsLeave) {
    double margins[4] = {1.0, 0.5, 0.25, 0.25};
    PrintPage p;
    printpage_make(&p, 2550, 3300, 300, 300, margins, 25, 50);
    EXPECT_EQ(p.width, 2550 - 450);
    EXPECT_EQ(p.height, 3300 - 150);
    EXPECT_EQ(p.columns, 2100 / 25);
    EXPECT_EQ(p.lines, 3150 / 50);
}

// A printer that records what the job asks of it; 10 lines of 60 columns a page.
struct Recorder {
    int docs = 0, enddocs = 0, pages = 0, measuredpages = 0, opens = 0, closes = 0;
    std::vector<std::u16string> progress;
    int cancelat = -1, pumps = 0;   // the pump on which Cancel is pressed
};
Recorder rec;
PrintDevice recorder() {
    PrintDevice d{};
    d.startdoc = [](void*, const char16_t*) { return ++rec.docs, true; };
    d.enddoc = [](void*) { rec.enddocs++; };
    d.startpage = [](void*, bool printing, PrintPage* g) {
        (printing ? rec.pages : rec.measuredpages)++;
        if (g) *g = page60();
    };
    d.endpage = [](void*, bool) {};
    d.progressopen = [](void*) { rec.opens++; };
    d.progress = [](void*, const char16_t* t) { rec.progress.push_back(t); };
    d.progressclose = [](void*) { rec.closes++; };
    d.pump = [](void*) {
        if (rec.pumps++ == rec.cancelat) printstop = PSTOP_CANCEL;
    };
    return d;
}
struct Box {
    std::u16string text, caption;
};
std::vector<Box> boxes;

class PrintJobs : public PrintLayout {
protected:
    void SetUp() override {
        PrintLayout::SetUp();
        rec = Recorder{};
        boxes.clear();
        saved = printbox;
        printbox = [](void*, const char16_t* t, const char16_t* c, uint32_t) { boxes.push_back({t, c}); };
        printing = false;
        printdraw.piece = nullptr;   // only the template lines are looked at
        printdraw.text = drawtext;
    }
    void TearDown() override {
        printbox = saved;
        printing = false;
        PrintLayout::TearDown();
    }
    void (*saved)(void*, const char16_t*, const char16_t*, uint32_t);
    static Lines numbered(int n) {
        Lines l;
        for (int i = 0; i < n; i++) l.text.push_back(U"line");
        return l;
    }
};

TEST_F(PrintJobs, ProgressTextsSayThePageAndTheTotal) {
    char16_t t[200];
    printprogress_text(t, 200, u"f", 2, 5);
    EXPECT_EQ(std::u16string(t), u"Printing f\nPage 2 of 5\n");
    printprogress_text(t, 200, u"f", 2, 0);
    EXPECT_EQ(std::u16string(t), u"Printing objects:  Page 2\nCurrent object is f\n");
    printprogress_text(t, 12, u"f", 2, 5);   // cut to its room
    EXPECT_EQ(std::u16string(t), u"Printing f\n");
}

TEST_F(PrintJobs, TheMeasuringPassCountsThePagesTheSecondPrints) {
    Lines l = numbered(45);
    PrintFields f{u"WS", u"f", u"#", u"", u"", nullptr, nullptr, nullptr, 0, 0};
    PrintDevice d = recorder();
    printwindow(nullptr, sourceof(&l), &d, 45, nullptr, &f);
    EXPECT_EQ(rec.measuredpages, 5);
    EXPECT_EQ(rec.pages, 5);
    EXPECT_EQ(rec.docs, 1);
    EXPECT_EQ(rec.enddocs, 1);
    EXPECT_EQ(rec.opens, 1);
    EXPECT_EQ(rec.closes, 1);
    ASSERT_EQ(rec.progress.size(), 5u);
    EXPECT_EQ(rec.progress[1], u"Printing f\nPage 2 of 5\n");
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(printing);
}

TEST_F(PrintJobs, AFooterIsReservedAtTheBottomOfEveryPage) {
    setenv("PRINTING_DOFOOTER", "1", 1);
    setenv("PRINTING_FOOTERTEXT", "{HL}{CR}", 1);
    setenv("PRINTING_DOHEADER", "1", 1);
    setenv("PRINTING_HEADERTEXT", "{WSNAME}{RJ}Page {CP} of {TP}", 1);
    Lines l = numbered(21);
    PrintFields f{u"WS", u"f", u"#", u"", u"", nullptr, nullptr, nullptr, 0, 0};
    PrintDevice d = recorder();
    printwindow(nullptr, sourceof(&l), &d, 21, nullptr, &f);
    for (const char* v : {"PRINTING_DOFOOTER", "PRINTING_FOOTERTEXT", "PRINTING_DOHEADER", "PRINTING_HEADERTEXT"})
        unsetenv(v);
    // a header line and two footer lines leave 7 of 10 for the text
    EXPECT_EQ(rec.pages, 3);
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0], 8 * 20 + 10);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().text, U"WS" + blanks(47) + U"Page 3 of 3");
}

TEST_F(PrintJobs, CancelEndsTheJobAndADocumentStarted) {
    // the pump on which Cancel is pressed: in the measuring pass (one a page
    // and one a line, 50 for 45 lines), then on the printing pass's third page
    struct { int at, docs, pages; } cases[] = {{3, 0, 0}, {70, 1, 2}};
    for (auto& c : cases) {
        rec = Recorder{};
        rec.cancelat = c.at;
        Lines l = numbered(45);
        PrintFields f{};
        PrintDevice d = recorder();
        printwindow(nullptr, sourceof(&l), &d, 45, nullptr, &f);
        EXPECT_EQ(rec.docs, c.docs);
        EXPECT_EQ(rec.enddocs, c.docs);
        EXPECT_EQ(rec.pages, c.pages);
        EXPECT_EQ(rec.closes, 1);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(PrintJobs, RefusalsAreSaidInBoxes) {
    Lines none;
    PrintFields f{};
    PrintDevice d = recorder();
    printwindow(nullptr, sourceof(&none), &d, 0, nullptr, &f);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Cannot print object.");
    EXPECT_EQ(boxes[0].caption, u"Printer Error");
    EXPECT_EQ(rec.docs, 0);
    boxes.clear();
    printing = true;   // a job already running
    Lines l = numbered(3);
    printwindow(nullptr, sourceof(&l), &d, 3, nullptr, &f);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Quorel APL is already printing");
    EXPECT_EQ(rec.measuredpages, 0);
    // the print dialog cancelled: nothing at all
    printing = false;
    boxes.clear();
    printwindow(nullptr, sourceof(&l), nullptr, 3, nullptr, &f);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PrintJobs, AnErrorInsideTheJobEndsItWithItsBox) {
    // a handler run by the pump signals an error: the job ends, its window
    // closes, and the box says which kind of error it was
    struct { uint32_t error; const char16_t* text; } cases[] = {
        {ERR_WSFULL, u"There is not enough free workspace to complete this operation.\r\nPlease free some workspace and retry"},
        {ERR_LIMIT, u"An unexpected error occurred during this operation."}};
    for (auto& c : cases) {
        rec = Recorder{};
        boxes.clear();
        static uint32_t raise;
        raise = c.error;
        Lines l = numbered(45);
        PrintFields f{};
        PrintDevice d = recorder();
        d.pump = [](void*) {
            if (rec.pumps++ == 60) APLERR(raise);
        };
        aplstarted = true;   // past start-up, where errors go to their callbacks
        quieterror = true;
        printwindow(nullptr, sourceof(&l), &d, 45, nullptr, &f);
        aplstarted = false;
        quieterror = false;
        EXPECT_FALSE(printing);
        EXPECT_EQ(rec.closes, 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, u"Quorel APL Printing Error");
        EXPECT_EQ(boxes[0].text, c.text);
        // a job after it runs
        boxes.clear();
        printwindow(nullptr, sourceof(&l), &d, 45, nullptr, &f);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(PrintJobs, AHeaderThatFillsThePageEndsTheJob) {
    setenv("PRINTING_DOHEADER", "1", 1);
    setenv("PRINTING_HEADERTEXT", "{CR}{CR}{CR}{CR}{CR}{CR}{CR}{CR}{CR}{CR}", 1);
    Lines l = numbered(5);
    PrintFields f{};
    PrintDevice d = recorder();
    printwindow(nullptr, sourceof(&l), &d, 5, nullptr, &f);
    unsetenv("PRINTING_DOHEADER");
    unsetenv("PRINTING_HEADERTEXT");
    EXPECT_EQ(rec.pages, 1);
    EXPECT_EQ(rec.enddocs, 1);
}

TEST_F(PrintJobs, TheLogPrintsOldestFirstAndTheSelectionItsLines) {
    Lines l;
    for (char32_t c : std::u32string(U"abcdefgh")) l.text.push_back(std::u32string(1, c));
    PrintFields f{};
    PrintDevice d = recorder();
    printdraw.piece = drawpiece;
    printwindow(nullptr, sourceof(&l, false, PJ_LOG), &d, 8, nullptr, &f);
    std::u32string order;
    for (const Drawn& x : drawn) order += x.text;
    EXPECT_EQ(order, U"hgfedcba");
    // only the lines of this session, which began with e
    setenv("PRINTING_PRINTTHISLOG", "1", 1);
    drawn.clear();
    PrintSource thislog = sourceof(&l, false, PJ_LOG);
    thislog.sessionstart = 4;
    printwindow(nullptr, thislog, &d, 8, nullptr, &f);
    unsetenv("PRINTING_PRINTTHISLOG");
    order.clear();
    for (const Drawn& x : drawn) order += x.text;
    EXPECT_EQ(order, U"edcba");
    // lines 3 to 5 of the window only, when the selection is to print
    setenv("PRINTING_PRINTSELTEXT", "1", 1);
    drawn.clear();
    PrintSelection sel{0, 3, 1, 5, false};
    printwindow(nullptr, sourceof(&l), &d, 8, &sel, &f);
    unsetenv("PRINTING_PRINTSELTEXT");
    order.clear();
    for (const Drawn& x : drawn) order += x.text;
    EXPECT_EQ(order, U"def");
}

}  // namespace

namespace {

std::u16string faceof(const PrintFontRecord& r) {
    std::u16string s;
    for (size_t i = 0; i < FACECHARS; i++) {
        char16_t c;
        std::memcpy(&c, r.logfont + FACEOFFSET + 2 * i, 2);
        if (!c) return s;
        s += c;
    }
    return s + u"<unterminated>";
}
int32_t int32at(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

TEST(PrintFont, StoredRecordsAreReadAndAFullFaceNameEnds) {
    uint8_t stored[96];
    std::memset(stored, 0, sizeof stored);
    int32_t points = 9, height = -33;
    std::memcpy(stored, &points, 4);
    std::memcpy(stored + 4, &height, 4);
    for (size_t i = 0; i < 32; i++) {   // 32 characters and no terminator
        char16_t c = u'A' + char16_t(i % 26);
        std::memcpy(stored + 4 + FACEOFFSET + 2 * i, &c, 2);
    }
    PrintFontRecord r;
    printfont_decode(stored, sizeof stored, 2, &r);
    EXPECT_EQ(r.points, 9);
    EXPECT_EQ(int32at(r.logfont), -33);
    EXPECT_EQ(faceof(r), u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE");
    // any other size is the default font, in the character set given
    for (size_t n : {size_t(0), size_t(95), size_t(97)}) {
        printfont_decode(stored, n, 2, &r);
        EXPECT_EQ(r.points, 12);
        EXPECT_EQ(int32at(r.logfont), -20);
        EXPECT_EQ(int32at(r.logfont + 16), 300);
        EXPECT_EQ(r.logfont[23], 2);
        EXPECT_EQ(r.logfont[24], 3);
        EXPECT_EQ(r.logfont[25], 2);
        EXPECT_EQ(r.logfont[26], 1);
        EXPECT_EQ(faceof(r), u"APL385 Unicode");
    }
}

}  // namespace

namespace {

// The objects a list names: a function f of 4 lines, a variable v of 8, a
// function long of 25, and bad and why that cannot be printed (why with its
// reason).
struct ListObject {
    const char16_t* name;
    bool printable, fn;
    int lines;
    const char16_t* reason;
};
const ListObject listobjects[] = {{u"#.f", true, true, 4, nullptr},   {u"#.v", true, false, 8, nullptr},
                                  {u"#.long", true, true, 25, nullptr}, {u"#.bad", false, false, 0, nullptr},
                                  {u"#.why", false, false, 0, u"not found"}};
Lines objectlines[sizeof listobjects / sizeof *listobjects];
int opened;
bool openobject(const char16_t* name, PrintableObject* out) {
    for (size_t i = 0; i < sizeof listobjects / sizeof *listobjects; i++) {
        const ListObject& o = listobjects[i];
        if (std::u16string(o.name) != name) continue;
        Lines& l = objectlines[i];
        l.text.clear();
        std::u16string n(o.name + 2);
        for (int k = 0; k < o.lines; k++) l.text.push_back(std::u32string(n.begin(), n.end()) + U" " + std::u32string(1, U'a' + char32_t(k % 26)));
        *out = PrintableObject{o.printable, sourceof(&l, o.fn), o.lines, 0, o.reason ? 3 : -1, o.name,
                               o.reason ? o.reason : u""};
        opened++;
        return true;
    }
    return false;
}

class PrintLists : public PrintJobs {
protected:
    void SetUp() override {
        PrintJobs::SetUp();
        printobjects = {openobject, [](PrintableObject*) { opened--; }};
        opened = 0;
        printdraw.piece = drawpiece;
    }
    void TearDown() override {
        printobjects = PrintObjects{};
        for (const char* v : {"PRINTING_DOSEPFN", "PRINTING_SEPFNTEXT", "PRINTING_DOSEPVAR", "PRINTING_SEPVARTEXT",
                              "PRINTING_DOSEPOTHER", "PRINTING_SEPOTHERTEXT"})
            unsetenv(v);
        PrintJobs::TearDown();
    }
    // The list's pages, each as the first characters of what it shows.
    std::vector<std::u32string> print(const std::u16string& names) {
        std::vector<std::u32string> pages;
        PrintDevice d = recorder();
        d.startpage = [](void*, bool printing, PrintPage* g) {
            (printing ? rec.pages : rec.measuredpages)++;
            if (g) *g = page60();
            if (printing) drawn.push_back({U"|", 0, 0, 0});
        };
        drawn.clear();
        printlist(nullptr, &d, names.c_str());
        std::u32string page;
        for (const Drawn& x : drawn) {
            if (x.text == U"|") {
                if (!page.empty()) pages.push_back(page);
                page.clear();
            } else {
                page += x.text.substr(0, x.text.find(U' ') == 0 ? x.text.size() : x.text.find(U' ')) + U";";
            }
        }
        if (!page.empty()) pages.push_back(page);
        return pages;
    }
};

TEST_F(PrintLists, AnObjectThatDoesNotFitStartsANewPageWithItsSeparator) {
    setenv("PRINTING_DOSEPFN", "1", 1);
    setenv("PRINTING_SEPFNTEXT", "fn:{OBJNAME}", 1);
    setenv("PRINTING_DOSEPVAR", "1", 1);
    setenv("PRINTING_SEPVARTEXT", "var:{OBJNAME}", 1);
    std::u16string names(u"#.f\0#.v\0#.f\0#.long\0\0", 21);
    std::vector<std::u32string> pages = print(names);
    std::u32string nine;
    for (int i = 0; i < 9; i++) nine += U"long;";
    std::vector<std::u32string> want = {
        U"fn:#.f;f;f;f;f;",            // v needs 9 lines, 5 are left
        U"var:#.v;v;v;v;v;v;v;v;v;",   // then f needs 5 of 1 left
        U"fn:#.f;f;f;f;f;",            // long needs more than the 5 left
        U"fn:#.long;" + nine,          // and runs on over the pages after
        U"long;" + nine,
        U"long;long;long;long;long;long;"};
    EXPECT_EQ(pages, want);
    EXPECT_EQ(rec.measuredpages, 6);
    EXPECT_EQ(rec.docs, 1);
    EXPECT_EQ(opened, 0) << "every entry closed";
    EXPECT_EQ(rec.progress[0], u"Printing objects:  Page 1\nCurrent object is #.f\n");
}

TEST_F(PrintLists, AnObjectThatCannotBePrintedTakesALineWithItsReason) {
    setenv("PRINTING_DOSEPOTHER", "1", 1);
    setenv("PRINTING_SEPOTHERTEXT", "other", 1);
    std::u16string names(u"#.bad\0#.why\0#.f\0\0", 17);
    rec = Recorder{};
    std::vector<std::u32string> pages = print(names);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], U"other;  (Unknown)  ;other;  (not found)  ;f;f;f;f;");
    // a name that makes no object ends the list there
    std::u16string stops(u"#.f\0#.nothing\0#.v\0\0", 20);
    pages = print(stops);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], U"f;f;f;f;");
    EXPECT_EQ(opened, 0);
}

TEST_F(PrintLists, SeparatorsByKindOfObject) {
    Lines l;
    struct { bool printable, fn; uint32_t flags; bool fnsw, varsw, othersw; int32_t kind; } cases[] = {
        {true, true, 0, true, true, true, PT_SEPFN},      {true, true, 0, false, true, true, 0},
        {true, true, 1, true, true, true, PT_SEPOTHER},   {true, true, 1, true, true, false, 0},
        {true, false, 0, true, true, true, PT_SEPVAR},    {true, false, 0, true, false, true, 0},
        {false, false, 0, true, true, true, PT_SEPOTHER}, {false, false, 0, true, true, false, 0}};
    for (auto& c : cases) {
        printopts.dosepfn = c.fnsw;
        printopts.dosepvar = c.varsw;
        printopts.dosepother = c.othersw;
        PrintableObject o{c.printable, sourceof(&l, c.fn), 1, c.flags, -1, u"x", u""};
        EXPECT_EQ(printsepkind(&o), c.kind);
    }
    EXPECT_EQ(printsepkind(nullptr), 0);
}

}  // namespace
