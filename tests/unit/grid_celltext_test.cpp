// The text a Grid cell shows and where it goes in its cell: plain display,
// FormatString, field-type formatters, CellSet, OverflowChar, AlignChar and
// the cell rectangle of a width-0 column.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "format/display.h"
#include "grid/celltext.h"
#include "guifixture.h"

namespace {

std::string utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Pockets move whenever a line runs (and, under relocation stress, at every
// allocation): values are looked up again after each.
class GridCells : public GuiFixture {
protected:
    // The value of variable name, 0 for none.
    static W look(char16_t name) {
        W* node = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr);
        return node ? node[SYM_VALUE] : 0;
    }
    // The value of an APL expression, held by variable V.
    static W valueof(const std::u32string& expr) {
        run(U"V←" + expr);
        return look(u'V');
    }
    // The text of a cell holding the value of expr (empty: a cell outside
    // Values) in a Grid whose FormatString is format (empty: none).
    static std::u16string textof(const std::u32string& expr, const std::u32string& format, CellTextSource s,
                                 uint32_t* flags) {
        if (!format.empty()) run(U"F←" + format);
        if (!expr.empty()) run(U"V←" + expr);
        ProtectedLocal cell;
        protpush(&cell, expr.empty() ? 0 : si_ref(look(u'V')));
        s.gridformat = format.empty() ? 0 : look(u'F');
        CellText t{};
        // as after start-up, where a failing format or mix is caught inside
        EXPECT_EQ(caughtrun([&] { t = grid_celltext(&cell.pocket, &s); }), 0u) << "nothing signals";
        std::u16string text(t.text, t.length);
        EXPECT_EQ(std::u16string(t.text), text) << "the text is 0-ended at its length";
        *flags = t.flags;
        protdrop(&cell);
        return text;
    }
};

struct TextCase {
    const char* what;
    const char32_t* value;      // APL expression; empty for a cell outside Values
    int32_t shown, fieldtype;
    const char32_t* format;     // the Grid's FormatString; empty for none
    int32_t edit;
    const char16_t* text;
    uint32_t flags;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class CellTexts : public GridCells, public testing::WithParamInterface<TextCase> {};

TEST_P(CellTexts, ShowsTheValueByItsEditorAndFormat) {
    const TextCase& c = GetParam();
    dispsettings.pp = 10;
    CellTextSource s{c.shown, c.fieldtype, 0, 1, 0, 0, c.edit};
    uint32_t flags = 99;
    std::u16string text = textof(c.value, c.format, s, &flags);
    EXPECT_EQ(utf8(text), utf8(c.text));
    EXPECT_EQ(flags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CellTexts,
    testing::Values(
        TextCase{"text as it stands", U"'abc'", 1, 0, U"", 0, u"abc", 0},
        TextCase{"a character cell keeps its high minus", U"'¯5'", 1, 0, U"", 0, u"¯5", 0},
        TextCase{"a negative number shows a plain minus", U"¯5", 1, 0, U"", 0, u"-5", CT_NUMERIC},
        TextCase{"a float without trailing zeros", U"¯2.5", 1, 0, U"", 0, u"-2.5", CT_NUMERIC},
        TextCase{"a float to the print precision", U"÷3", 1, 0, U"", 0, u"0.3333333333", CT_NUMERIC},
        TextCase{"a tiny negative float is zero", U"¯1E¯20", 1, 0, U"", 0, u"0", CT_NUMERIC},
        TextCase{"a large integer whole", U"1099511627776", 1, 0, U"", 0, u"1099511627776", CT_NUMERIC},
        TextCase{"a password editor shows plain numbers", U"12", 1, 6, U"", 0, u"12", CT_NUMERIC},
        TextCase{"CellSet 0 shows no text", U"42", 0, 0, U"", 0, u"", 0},
        TextCase{"CellSet 0 hides a formatted number too", U"42", 0, 1, U"'F6.2'", 0, u"", 0},
        TextCase{"a cell outside Values is empty", U"", 1, 0, U"", 0, u"", 0},
        TextCase{"a numeric vector by its display form", U"1 ¯2 3", 1, 0, U"", 0, u"1 -2 3", CT_NUMERIC},
        TextCase{"a Numeric editor leaves a vector to the display", U"1 ¯2 3", 1, 1, U"", 0, u"1 -2 3", CT_NUMERIC},
        TextCase{"a Numeric editor leaves text as it is", U"'¯x'", 1, 1, U"", 0, u"¯x", 0},
        TextCase{"a character matrix has a line per row", U"2 3⍴'abcdef'", 1, 0, U"", 0, u"abc\r\ndef", CT_MULTILINE},
        TextCase{"a nested value is mixed first", U"'ab' 'cd'", 1, 0, U"", 0, u"ab\r\ncd", CT_MULTILINE},
        TextCase{"a numeric vector under a FormatString shows its first element", U"3.14159 2", 1, 0, U"'F8.2'", 0,
                 u"3.14", CT_NUMERIC},
        TextCase{"a negative formatted number shows a plain minus", U"¯7", 1, 0, U"'F6.1'", 0, u"-7.0", CT_NUMERIC},
        TextCase{"a FormatString leaves text alone", U"'abc'", 1, 0, U"'F8.2'", 0, u"abc", 0},
        TextCase{"a FormatString that cannot format gives nothing", U"5", 1, 0, U"'Q'", 0, u"", CT_NUMERIC},
        TextCase{"a nested FormatString by cell type", U"5", 1, 0, U"'I3' 'F4.1'", 0, u"5", CT_NUMERIC},
        TextCase{"an empty numeric under a FormatString is empty", U"⍬", 1, 0, U"'F8.2'", 0, u"", CT_NUMERIC},
        TextCase{"a DateTimePicker cell draws its own date", U"42", 1, CT_DATEPICKER, U"", 0, u"", CT_NUMERIC}),
    [](const testing::TestParamInfo<TextCase>& i) { return casename(i.param.what, i.index); });

// The editor of the current cell never takes the FormatString: it shows the
// first element as its Numeric field would, the painted cell by the format.
TEST_F(GridCells, TheEditorTextOfAFormattedCellIsTheNumericForm) {
    uint32_t flags;
    CellTextSource paint{1, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(utf8(textof(U"3.14159 2", U"'F8.2'", paint, &flags)), "3.14");
    CellTextSource edit{1, 0, 3, 1, 0, 0, 1};
    EXPECT_EQ(utf8(textof(U"3.14159 2", U"'F8.2'", edit, &flags)), "3.142") << "by the editor's Decimals";
    EXPECT_EQ(flags, CT_NUMERIC);
}

// A complex value stays complex after squeezing, with the flag; a real one
// written as complex is shown as the real number.
TEST_F(GridCells, ComplexValuesAreFlaggedOnlyWhenTheyStayComplex) {
    uint32_t flags;
    CellTextSource numeric{1, 1, 0, 1, 0, 0, 0};
    std::u16string t = textof(U"3J4", U"", numeric, &flags);
    EXPECT_EQ(flags, CT_NUMERIC | CT_COMPLEX);
    EXPECT_FALSE(t.empty());
    t = textof(U"3J0", U"", numeric, &flags);
    EXPECT_EQ(flags, CT_NUMERIC);
    EXPECT_EQ(t.substr(0, 1), u"3");
}

// Texts longer than the fixed buffer come whole through the growable one.
TEST_F(GridCells, ALongTextIsNotCut) {
    uint32_t flags;
    CellTextSource plain{1, 0, 0, 1, 0, 0, 0};
    std::u16string t = textof(U"3000⍴'ab'", U"", plain, &flags);
    EXPECT_EQ(t.size(), 3000u);
    EXPECT_EQ(t.substr(2996), u"abab");
    t = textof(U"2 2000⍴'x'", U"", plain, &flags);
    EXPECT_EQ(t.size(), 4002u);
    EXPECT_EQ(flags, CT_MULTILINE);
    EXPECT_EQ(t.substr(1999, 4), u"x\r\nx");
    grid_textbuf(0);
}

// The mixed form stays in the slot for the caller.
TEST_F(GridCells, TheMixedValueStaysHeld) {
    ProtectedLocal cell;
    protpush(&cell, si_ref(valueof(U"'ab' 'cd'")));   // held before anything moves it
    CellTextSource plain{1, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(caughtrun([&] { grid_celltext(&cell.pocket, &plain); }), 0u);
    W* m = P(cell.pocket);
    EXPECT_EQ(prank(m), 2u);
    EXPECT_EQ(pshape(m)[0], 2u);
    protdrop(&cell);
}

[[noreturn]] void outofroom(W) { APLERR(ERR_WSFULL); }

// The frames on the state indicator.
int sidepth() {
    int n = 0;
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) n++;
    return n;
}

// A mix or display that runs out of workspace part-way shows nothing (or,
// for a failed mix, the value unmixed) and leaves no frames of its own
// behind, wherever the room ends.  Only with no room for the frames that
// hold the registers does WS FULL reach the caller.
TEST_F(GridCells, AMixOrDisplayThatFailsShowsNothingAndLeavesTheStackAsItWas) {
    struct Case {
        const char32_t* value;
        const char16_t* whole;
        bool nested;
    };
    for (Case c : {Case{U"2 3⍴⍳6", u"1 2 3\r\n4 5 6", false}, Case{U"'ab' 'cd'", u"ab\r\ncd", true}}) {
        run(U"V←" + std::u32string(c.value));
        int depth = sidepth();
        CellTextSource plain{1, 0, 0, 1, 0, 0, 0};
        bool whole = false;
        for (W room = 0; room < 4000 && !whole; room += 4) {
            ProtectedLocal cell, head, fill;
            protpush(&cell, si_ref(look(u'V')));
            protpush(&head, si_ref(rootarea[RW_SIHEAD]));
            protpush(&fill);
            leaveroom(&fill, room);
            oospace = outofroom;
            CellText t{};
            uint32_t e = caughtrun([&] { t = grid_celltext(&cell.pocket, &plain); });
            oospace = wscollect;
            if (e) {
                EXPECT_EQ(e, uint32_t(ERR_WSFULL));
                EXPECT_LT(room, 64) << "WS FULL with room for the frames";
                si_cutback(head.pocket);   // as the error's handler cuts back
            } else {
                std::u16string text(t.text, t.length);
                whole = text == c.whole;
                bool unmixed = c.nested && text.find(u'\r') == std::u16string::npos;
                EXPECT_TRUE(whole || text.empty() || unmixed) << "room " << room << ": " << utf8(text);
            }
            EXPECT_EQ(sidepth(), depth) << "room " << room;
            protdrop(&fill);
            protdrop(&head);
            protdrop(&cell);
        }
        EXPECT_TRUE(whole) << "with room enough the text comes";
    }
}

struct FormatCase {
    const char* what;
    const char32_t* grid;
    int32_t index;
    const char32_t* editor;
    const char32_t* expect;   // the format chosen, empty for none
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

class CellFormats : public GridCells, public testing::WithParamInterface<FormatCase> {};

TEST_P(CellFormats, PicksTheFormatStringThatApplies) {
    const FormatCase& c = GetParam();
    run(U"F←" + std::u32string(*c.grid ? c.grid : U"0") + U" ⋄ E←" + std::u32string(*c.editor ? c.editor : U"0"));
    W f = grid_cellfmtstring(*c.grid ? look(u'F') : 0, c.index, *c.editor ? look(u'E') : 0);
    if (!*c.expect) {
        EXPECT_EQ(f, 0);
        return;
    }
    ASSERT_TRUE(isref(f));
    ProtectedLocal chosen;
    protpush(&chosen, si_ref(f));
    run(U"X←0");
    char16_t x = u'X';
    W* node = find_symbol(&x, 1, ET_WCHAR16, nullptr, nullptr);
    _relpref(&node[SYM_VALUE]);
    node[SYM_VALUE] = chosen.pocket;
    chosen.pocket = 0;
    protdrop(&chosen);
    EXPECT_TRUE(truth(U"X≡" + std::u32string(c.expect)));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CellFormats,
    testing::Values(FormatCase{"the Grid's one text", U"'F5.1'", 3, U"'I9'", U"'F5.1'"},
                    FormatCase{"the item of the cell type", U"'F5.1' 'I5'", 2, U"", U"'I5'"},
                    FormatCase{"an index below 1 takes the first", U"'F5.1' 'I5'", 0, U"", U"'F5.1'"},
                    FormatCase{"an index past the end takes the last", U"'F5.1' 'I5'", 9, U"", U"'I5'"},
                    FormatCase{"the editor's without the Grid's", U"", 1, U"'I9'", U"'I9'"},
                    FormatCase{"an empty Grid format is none", U"''", 1, U"'I9'", U"'I9'"},
                    FormatCase{"an empty item is none", U"'F5.1' ''", 2, U"'I9'", U""},
                    FormatCase{"nothing at all", U"", 1, U"", U""}),
    [](const testing::TestParamInfo<FormatCase>& i) { return casename(i.param.what, i.index); });

// ---- placing the text --------------------------------------------------------------------------

// A proportional font: digits 1 narrow, other characters 8 pixels.
int32_t widthof(void* ctx, const char16_t* t, UW n) {
    if (ctx) ++*static_cast<int*>(ctx);
    int32_t w = 0;
    for (UW i = 0; i < n; i++) w += t[i] == u'1' ? 4 : 8;
    return w;
}

TEST(GridPaintRect, AWidthZeroColumnAndAHiddenRowAreNotPainted) {
    CellRect r;
    EXPECT_TRUE(grid_paintrect(&r, 50, 20, 100, 18, 1, 1));
    EXPECT_EQ(r.left, 49);
    EXPECT_EQ(r.top, 19);
    EXPECT_EQ(r.right, 149);
    EXPECT_EQ(r.bottom, 37);
    EXPECT_FALSE(grid_paintrect(&r, 50, 20, 0, 18, 1, 1)) << "width 0";
    EXPECT_FALSE(grid_paintrect(&r, 50, 20, 100, 0, 1, 1)) << "hidden row";
    EXPECT_FALSE(grid_paintrect(&r, 50, 20, 2, 18, 3, 1)) << "all line";
    EXPECT_TRUE(grid_paintrect(&r, 50, 20, 100, 18, 3, 2));
    EXPECT_EQ(r.right, 147);
    EXPECT_EQ(r.bottom, 36);
}

struct AlignCase {
    const char* what;
    bool editor;
    int32_t justify;
    bool numeric;
    uint32_t align;
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.what; }

class CellAlign : public testing::TestWithParam<AlignCase> {};
TEST_P(CellAlign, NumbersRightWithoutAnEditorElseByItsJustify) {
    const AlignCase& c = GetParam();
    EXPECT_EQ(grid_cellalign(c.editor, c.justify, c.numeric), c.align);
}
INSTANTIATE_TEST_SUITE_P(Cases, CellAlign,
                         testing::Values(AlignCase{"number without editor", false, 0, true, CDT_RIGHT},
                                         AlignCase{"text without editor", false, 2, false, CDT_LEFT},
                                         AlignCase{"editor right", true, 2, false, CDT_RIGHT},
                                         AlignCase{"editor center", true, 3, true, CDT_CENTER},
                                         AlignCase{"editor centre", true, 4, true, CDT_CENTER},
                                         AlignCase{"editor none with a number", true, 0, true, CDT_LEFT}),
                         [](const testing::TestParamInfo<AlignCase>& i) { return casename(i.param.what, i.index); });

TEST(GridCellFormat, OneLineTextsAreCentredVerticallyAndMarginsDependOnAlignment) {
    CellRect r{10, 10, 110, 30};
    EXPECT_EQ(grid_celltextformat(&r, CDT_RIGHT, false), CDT_RIGHT | CDT_NOPREFIX | CDT_SINGLELINE | CDT_VCENTER);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 12);
    r = {10, 10, 110, 30};
    EXPECT_EQ(grid_celltextformat(&r, CDT_CENTER, true), CDT_CENTER | CDT_NOPREFIX);
    EXPECT_EQ(r.left, 11);
}

struct PosCase {
    const char* what;
    const char16_t* text;
    char16_t ch;
    UW pos;
};
void PrintTo(const PosCase& c, std::ostream* os) { *os << c.what; }
class AlignPos : public testing::TestWithParam<PosCase> {};
TEST_P(AlignPos, FindsTheCharacterOrWhereItWouldBe) {
    const PosCase& c = GetParam();
    EXPECT_EQ(grid_alignpos(c.text, std::char_traits<char16_t>::length(c.text), c.ch), c.pos);
}
INSTANTIATE_TEST_SUITE_P(Texts, AlignPos,
                         testing::Values(PosCase{"the point", u"12.5", u'.', 2},
                                         PosCase{"the first of two", u"1.2.3", u'.', 1},
                                         PosCase{"after the last digit", u"125", u'.', 3},
                                         PosCase{"after digits before a suffix", u"-12%", u'.', 3},
                                         PosCase{"one digit", u"5", u'.', 1},
                                         PosCase{"no digits", u"abc", u'.', 1},
                                         PosCase{"another character", u"3,75", u',', 1}),
                         [](const testing::TestParamInfo<PosCase>& i) { return casename(i.param.what, i.index); });

const CellTextStyle plainstyle{0, 0, u'.', 17};

TEST(GridPlaceText, RightAlignedTextKeepsAFiveMarginAndOddRectsMoveDown) {
    TextMeasure m{widthof, nullptr};
    char16_t t[] = u"12";
    CellRect r{0, 0, 100, 19};
    EXPECT_EQ(grid_placecelltext(&r, t, 2, CDT_RIGHT | CDT_SINGLELINE, true, -1, false, &plainstyle, &m),
              CDT_RIGHT | CDT_SINGLELINE);
    EXPECT_EQ(r.right, 95);
    EXPECT_EQ(r.top, 1) << "odd height at least the row height";
    EXPECT_EQ(r.bottom, 20);
    r = {0, 0, 3, 15};
    grid_placecelltext(&r, t, 2, CDT_RIGHT, true, -1, false, &plainstyle, &m);
    EXPECT_EQ(r.right, 0) << "never left of the left edge";
    EXPECT_EQ(r.top, 0) << "shorter than a row";
}

TEST(GridPlaceText, OverflowCharFillsANumberThatDoesNotFit) {
    TextMeasure m{widthof, nullptr};
    CellTextStyle st{u'*', 0, u'.', 17};
    char16_t t[] = u"-12345.67";
    CellRect r{0, 0, 40, 16};
    uint32_t f = grid_placecelltext(&r, t, 9, CDT_RIGHT | CDT_SINGLELINE, true, -1, false, &st, &m);
    EXPECT_EQ(std::u16string(t), u"******.**");
    EXPECT_EQ(f, uint32_t(CDT_SINGLELINE)) << "no longer right-aligned";
    char16_t fits[] = u"1.5";
    r = {0, 0, 40, 16};
    f = grid_placecelltext(&r, fits, 3, CDT_RIGHT, true, -1, false, &st, &m);
    EXPECT_EQ(std::u16string(fits), u"1.5");
    EXPECT_EQ(f, uint32_t(CDT_RIGHT));
    // without an OverflowChar the number is drawn as it is
    char16_t wide[] = u"-12345.67";
    r = {0, 0, 40, 16};
    f = grid_placecelltext(&r, wide, 9, CDT_RIGHT, true, -1, false, &plainstyle, &m);
    EXPECT_EQ(std::u16string(wide), u"-12345.67");
    EXPECT_EQ(f, uint32_t(CDT_RIGHT));
}

TEST(GridPlaceText, TextThatDoesNotFitEndsInAnEllipsis) {
    TextMeasure m{widthof, nullptr};
    CellTextStyle st{u'*', 0, u'.', 17};
    char16_t t[] = u"a long text";
    CellRect r{0, 0, 40, 16};
    uint32_t f = grid_placecelltext(&r, t, 11, CDT_RIGHT, false, -1, false, &st, &m);
    EXPECT_EQ(f, uint32_t(CDT_END_ELLIPSIS));
    EXPECT_EQ(std::u16string(t), u"a long text") << "text is never filled";
    r = {0, 0, 40000, 16};
    f = grid_placecelltext(&r, t, 11, CDT_LEFT, false, -1, false, &st, &m);
    EXPECT_EQ(r.right, 32764);
    EXPECT_EQ(f, uint32_t(CDT_END_ELLIPSIS));
    r = {0, 0, 40000, 16};
    f = grid_placecelltext(&r, t, 11, CDT_CENTER, false, -1, false, &st, &m);
    EXPECT_EQ(r.right, 40000) << "a centred text keeps its edge";
}

// Where the AlignChar (or its place) lands after placing: for a right-aligned
// text, its right edge less the part after it; for a left-aligned one, its
// left edge plus the part before it.
int32_t pointx(const CellRect& r, const char16_t* t, UW n, char16_t ch, bool before) {
    TextMeasure m{widthof, nullptr};
    int32_t part = grid_alignpart(t, n, ch, before, &m);
    if (before) return r.left + part;
    return grid_alignpos(t, n, ch) < n ? r.right - part - widthof(nullptr, &ch, 1) : r.right;
}

// The texts of a column's rows, held in a vector.
const char16_t* columntext(void* ctx, UW row, UW* len) {
    const auto& c = *static_cast<std::vector<std::u16string>*>(ctx);
    *len = c[row].size();
    return c[row].c_str();
}

TEST(GridPlaceText, AlignCharLinesThePointsUpInBothKindsOfColumn) {
    std::vector<std::u16string> column = {u"1.5", u"12.25", u"100", u"-7.125", u""};
    TextMeasure m{widthof, nullptr};
    CellTextStyle st{0, u'.', u'.', 17};
    for (bool before : {false, true}) {
        int32_t w = grid_alignwidth(nullptr, column.size(), columntext, &column, u'.', before, &m);
        // the widest part before the point is a number without one
        EXPECT_EQ(w, before ? widthof(nullptr, u"100", 3) : widthof(nullptr, u"125", 3));
        std::vector<int32_t> xs;
        for (const std::u16string& s : column) {
            if (s.empty()) continue;
            std::u16string t = s;
            CellRect r{0, 0, 200, 16};
            grid_placecelltext(&r, t.data(), t.size(), before ? CDT_LEFT : CDT_RIGHT, true, w, before, &st, &m);
            xs.push_back(pointx(r, t.c_str(), t.size(), u'.', before));
        }
        for (int32_t x : xs) EXPECT_EQ(x, xs[0]) << (before ? "left-aligned" : "right-aligned");
    }
}

TEST(GridAlignWidth, IsMeasuredOnceUntilItsCacheEntryIsReset) {
    std::vector<std::u16string> column = {u"1.5", u"22.75"};
    int calls = 0;
    TextMeasure m{widthof, &calls};
    int32_t cache = -1;
    EXPECT_EQ(grid_alignwidth(&cache, 2, columntext, &column, u'.', false, &m), 16);
    EXPECT_EQ(cache, 16);
    int measured = calls;
    EXPECT_EQ(grid_alignwidth(&cache, 2, columntext, &column, u'.', false, &m), 16);
    EXPECT_EQ(calls, measured) << "the cache answers";
    column[0] = u"1.125";
    cache = -1;
    EXPECT_EQ(grid_alignwidth(&cache, 2, columntext, &column, u'.', false, &m), 20);
    std::vector<std::u16string> empty = {u"", u""};
    cache = 0;
    EXPECT_EQ(grid_alignwidth(&cache, 2, columntext, &empty, u'.', false, &m), -1);
    EXPECT_EQ(grid_alignwidth(&cache, 2, columntext, &column, 0, false, &m), -1) << "no AlignChar";
}

}  // namespace
