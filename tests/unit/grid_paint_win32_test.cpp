// A grid made with ⎕WC painted into a memory bitmap through its cell,
// background and title painters: the texts drawn (seen through the text
// hook, with their rectangles) and the pixels of grid lines, title faces and
// cells: grid lines by width and colour, hidden rows, CellSet, the minus of
// numbers, FormatString, OverflowChar, AlignChar, width-0 columns, default
// and given titles, a picture of a small grid; the images of editors that
// draw themselves in the cells (ShowInput), the text colours and
// justification cells take from their types and editors, the
// ColorButton object with its colour, and the hovered cell that follows the
// pointer, repainting the editor images it enters and leaves.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "graphics/fonts_win32.h"
#include "grid/celleditor.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridvalues.h"
#include "grid/gridvisit.h"
#include "tools/colorpick_win32.h"
#include "winshell/winmouse.h"
#include "guiwinfixture.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0), WHITE = RGB(255, 255, 255);

struct Seen {
    std::wstring text;
    RECT r;
    UINT format;
};
std::vector<Seen> seen;

class GridPaint : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 500)");
        canvas = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{{sizeof(BITMAPINFOHEADER), CW, -CH, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
        void* bits;
        bitmap = CreateDIBSection(canvas, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        was = SelectObject(canvas, bitmap);
        seen.clear();
        grid_textseen = [](int32_t, const wchar_t* text, int length, const RECT* r, UINT format) {
            seen.push_back(Seen{std::wstring(text, size_t(length)), *r, format});
        };
    }
    void TearDown() override {
        grid_textseen = nullptr;
        if (canvas) {
            SelectObject(canvas, was);
            if (HasFailure()) save(std::string("grid_paint_") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp");
            DeleteObject(bitmap);
            DeleteDC(canvas);
        }
        GuiWindowFixture::TearDown();
    }
    void save(const std::string& file) {
        SelectObject(canvas, was);
        win_writebmp(canvas, bitmap, CW, CH, file.c_str());
        SelectObject(canvas, bitmap);
    }
    // Grid F.G made with the properties given, its titles 20 high and 30 wide.
    void make(const std::u32string& props) {
        run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 250 450)('TitleHeight' 20)('TitleWidth' 30)" + props);
        g = objectnamed("F.G");
        ASSERT_GT(g, 0);
        ASSERT_NE(grid_window(g), nullptr);
    }
    // Slot w of the grid takes the value of an APL expression.
    void setslot(int w, const std::u32string& expr) {
        run(U"V←" + expr);
        char16_t v = u'V';
        W* node = find_symbol(&v, 1, ET_WCHAR16, nullptr, nullptr);
        ASSERT_TRUE(node && isref(node[SYM_VALUE]));
        grid_setslot(g, w, si_ref(node[SYM_VALUE]));
    }
    // The whole grid painted on white as its window paints it: background, cells, titles.
    void paint() {
        RECT all{0, 0, CW, CH};
        FillRect(canvas, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        seen.clear();
        grid_paintbackground(g, canvas, &all);
        grid_paintcells(g, canvas, &all);
        grid_painttitles(g, canvas, GTP_ALL);
    }
    const Seen* drawn(const wchar_t* text) const {
        for (const Seen& s : seen)
            if (s.text == text) return &s;
        return nullptr;
    }
    // Whether a rectangle of the canvas holds a pixel other than colour.
    bool inked(const RECT& r, COLORREF colour) const {
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                if (GetPixel(canvas, x, y) != colour) return true;
        return false;
    }
    int32_t textwidth(const wchar_t* t) const {
        HGDIOBJ f = SelectObject(canvas, objfont(g));
        SIZE s{};
        GetTextExtentPoint32W(canvas, t, int(wcslen(t)), &s);
        SelectObject(canvas, f);
        return s.cx;
    }
    static constexpr int CW = 450, CH = 250;
    HDC canvas = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ was = nullptr;
    int32_t g = 0;
};

TEST_F(GridPaint, ASmallGridShowsItsLetteredAndNumberedTitlesAndItsCells) {
    make(U"('Values'(3 4⍴'one' 'two' 'three' 'four' 5 6 7 8 9 10 11 12))('CellWidths' 60)");
    paint();
    save("grid_paint_3x4.bmp");
    for (const wchar_t* t : {L"A", L"B", L"C", L"D", L"1", L"2", L"3", L"one", L"four", L"12"})
        EXPECT_NE(drawn(t), nullptr) << "drawn: " << std::string(t, t + wcslen(t));
    EXPECT_EQ(drawn(L"E"), nullptr) << "four columns only";
    EXPECT_EQ(drawn(L"4"), nullptr) << "three rows only";
    // column A's title over column A: centred between 30 and 90
    const Seen* a = drawn(L"A");
    ASSERT_NE(a, nullptr);
    EXPECT_GE(a->r.left, 30);
    EXPECT_LE(a->r.right, 90);
    EXPECT_TRUE(a->format & DT_CENTER);
    const Seen* two = drawn(L"2");
    ASSERT_NE(two, nullptr);
    EXPECT_LT(two->r.right, 30) << "row titles in the strip at the left";
    // the raised titles' face, the cells' window colour, ink in the texts
    COLORREF face = GetSysColor(COLOR_BTNFACE), window = GetSysColor(COLOR_WINDOW);
    int32_t h = grid_realrowheight(g, 0), mid = 20 + h / 2;
    EXPECT_EQ(GetPixel(canvas, 35, 16), face);
    EXPECT_EQ(GetPixel(canvas, 4, mid), face);
    EXPECT_EQ(GetPixel(canvas, 85, mid), window) << "inside the first cell";
    EXPECT_TRUE(inked(RECT{30, 0, 90, 19}, face)) << "column A's title has its letter";
    EXPECT_TRUE(inked(RECT{31, 21, 88, 20 + h - 1}, window)) << "the first cell has its text";
    EXPECT_EQ(GetPixel(canvas, 400, 100), window) << "past the last column: the background";
    const Seen* twelve = drawn(L"12");
    ASSERT_NE(twelve, nullptr);
    EXPECT_TRUE(twelve->format & DT_RIGHT) << "numbers right-aligned";
    EXPECT_FALSE(drawn(L"one")->format & DT_RIGHT) << "text left-aligned";
}

TEST_F(GridPaint, GridLinesOfThreePixelsInTheirColourWidenTheColumnByTwo) {
    make(U"('Values'(2 2⍴0))('CellWidths' 50)('GridLineWidth' 3)");
    setslot(GSL_GRIDLINEFCOL, U"255 0 0");
    EXPECT_EQ(grid_realcolwidth(g, 0), 52);
    paint();
    // column 0 covers x 30 to 81: its line the pixels 79, 80, 81
    for (int x : {79, 80, 81}) EXPECT_EQ(GetPixel(canvas, x, 30), RED) << x;
    EXPECT_NE(GetPixel(canvas, 78, 30), RED);
    EXPECT_NE(GetPixel(canvas, 82, 30), RED);
    // row 0 is the default height plus 2, its line its last three pixels
    int32_t bottom = 20 + grid_realrowheight(g, 0) - 1;
    for (int y : {bottom - 2, bottom - 1, bottom}) EXPECT_EQ(GetPixel(canvas, 50, y), RED) << y;
    EXPECT_NE(GetPixel(canvas, 50, bottom - 3), RED);
}

TEST_F(GridPaint, GridLineWidthZeroDrawsNoLineAndKeepsTheCellsSize) {
    make(U"('Values'(2 2⍴0))('CellWidths' 50)('GridLineWidth' 0)");
    setslot(GSL_GRIDLINEFCOL, U"255 0 0");
    EXPECT_EQ(grid_realcolwidth(g, 0), 50);
    paint();
    int32_t bottom = 20 + 2 * grid_realrowheight(g, 0);
    for (int x = 30; x < 130; x++)
        for (int y = 20; y < bottom; y++) ASSERT_NE(GetPixel(canvas, x, y), RED) << x << " " << y;
}

TEST_F(GridPaint, AHiddenRowHasNoHeightAndTheNextTakesItsPlace) {
    make(U"('Values'(3 1⍴'top' 'gone' 'next'))");
    setslot(GSL_ROWHIDDENDEPTH, U"0 1 0");
    EXPECT_EQ(grid_realrowheight(g, 1), 0);
    paint();
    EXPECT_EQ(drawn(L"gone"), nullptr);
    const Seen* top = drawn(L"top");
    const Seen* next = drawn(L"next");
    ASSERT_TRUE(top && next);
    EXPECT_EQ(next->r.top - top->r.top, grid_realrowheight(g, 0)) << "the third row right below the first";
}

TEST_F(GridPaint, CellTextsShowWhatTheirValuesShow) {
    make(U"('Values'(2 3⍴¯5 '¯' 'hidden' (2.5 7) 1 2))");
    grid_setlineitem(g, GLI_CELLSET, [] {
        run(U"V←2 3⍴1 1 0 1 1 1");
        char16_t v = u'V';
        return si_ref(find_symbol(&v, 1, ET_WCHAR16, nullptr, nullptr)[SYM_VALUE]);
    }());
    paint();
    EXPECT_NE(drawn(L"-5"), nullptr) << "a negative number with a plain minus";
    EXPECT_EQ(drawn(L"¯5"), nullptr);
    EXPECT_NE(drawn(L"¯"), nullptr) << "a character cell keeps its high minus";
    EXPECT_EQ(drawn(L"hidden"), nullptr) << "CellSet 0 shows no text";
    EXPECT_NE(drawn(L"2.5 7"), nullptr) << "a numeric vector: its display form";
    setslot(GSL_FORMATSTRING, U"'F6.2'");
    paint();
    EXPECT_NE(drawn(L"2.50"), nullptr) << "under a FormatString its first element formatted";
    EXPECT_NE(drawn(L"-5.00"), nullptr);
}

TEST_F(GridPaint, ANumberTooWideForItsColumnShowsTheOverflowChar) {
    make(U"('Values'(2 1⍴123456789 1.5))('CellWidths' 40)");
    paint();
    EXPECT_NE(drawn(L"123456789"), nullptr) << "without OverflowChar drawn as it is";
    recset<uint8_t>(guirec(g), GRB_OVERFLOWCHAR, '*');
    paint();
    EXPECT_NE(drawn(L"*********"), nullptr);
    EXPECT_NE(drawn(L"1.5"), nullptr) << "a number that fits is drawn";
    run(U"'F.G'⎕WS'Values'(1 1⍴12345.75)");
    paint();
    EXPECT_NE(drawn(L"*****.**"), nullptr) << "the decimal separator stays";
}

TEST_F(GridPaint, AlignCharLinesUpThePointsOfAColumn) {
    make(U"('Values'(4 1⍴1.5 22.25 3 100.125))('CellWidths' 150)");
    recset<uint8_t>(guirec(g), GRB_ALIGNCHAR, '.');
    paint();
    const wchar_t* texts[] = {L"1.5", L"22.25", L"3", L"100.125"};
    int32_t point = -1;
    for (const wchar_t* t : texts) {
        const Seen* s = drawn(t);
        ASSERT_NE(s, nullptr) << std::string(t, t + wcslen(t));
        ASSERT_TRUE(s->format & DT_RIGHT);
        // where the point stands (or would stand, after a whole number)
        const wchar_t* dot = wcschr(t, L'.');
        int32_t at = dot ? s->r.right - textwidth(dot + 1) - textwidth(L".") : s->r.right;
        if (point < 0) point = at;
        EXPECT_EQ(at, point) << std::string(t, t + wcslen(t));
    }
    EXPECT_LT(point, 30 + 150 - 5) << "moved left of the plain right margin by the widest part after the points";
}

TEST_F(GridPaint, AColumnOfWidthZeroIsNotPainted) {
    make(U"('Values'(1 3⍴'left' 'zero' 'right'))('CellWidths' 50 0 50)");
    paint();
    EXPECT_EQ(drawn(L"zero"), nullptr);
    EXPECT_EQ(drawn(L"B"), nullptr) << "nor its title";
    const Seen* right = drawn(L"right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->r.left, 30 + 50 - 1 + 5) << "the third column right after the first";
    EXPECT_NE(drawn(L"C"), nullptr);
}

TEST_F(GridPaint, TitlesComeFromTheirPropertiesAndColumnsBeyondZGetTwoLetters) {
    make(U"('Values'(2 30⍴0))('CellWidths' 10)");
    grid_setstateword(g, GST_LEFTCOL, 24);
    paint();
    for (const wchar_t* t : {L"Y", L"Z", L"AA", L"AB"}) EXPECT_NE(drawn(t), nullptr) << std::string(t, t + wcslen(t));
    EXPECT_EQ(drawn(L"X"), nullptr) << "scrolled past";
    grid_setstateword(g, GST_LEFTCOL, 0);
    setslot(GSL_COLTITLES, U"'First' 'Second'");
    setslot(GSL_ROWTITLES, U"'a' 'b'");
    paint();
    EXPECT_NE(drawn(L"First"), nullptr);
    EXPECT_NE(drawn(L"b"), nullptr);
    EXPECT_EQ(drawn(L"C"), nullptr) << "a column past the titles has none";
}

TEST_F(GridPaint, BackgroundsFollowTheCellTypes) {
    make(U"('Values'(2 2⍴0))('CellWidths' 50)");
    setslot(GSL_BCOL, U"(255 0 0)(0 0 255)");
    setslot(GSL_CELLTYPES, U"2 2⍴1 2 2 1");
    paint();
    int32_t h = grid_realrowheight(g, 0);
    EXPECT_EQ(GetPixel(canvas, 40, 20 + h / 2), RED);
    EXPECT_EQ(GetPixel(canvas, 90, 20 + h / 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas, 40, 20 + h + h / 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas, 300, 20 + h / 2), RED) << "past the cells: the first colour, the grid having none of its own";
}

TEST_F(GridPaint, TitlesOfTwoLevelsShareTheStripAndSpanTheirColumns) {
    make(U"('Values'(2 4⍴0))('CellWidths' 60)");
    setslot(GSL_COLTITLES, U"'Q1' 'Jan' 'Feb' 'Q2' 'Apr' 'May'");
    setslot(GSL_COLTITLEDEPTH, U"0 1 1 0 1 1");
    paint();
    const Seen* q1 = drawn(L"Q1");
    const Seen* jan = drawn(L"Jan");
    const Seen* may = drawn(L"May");
    ASSERT_TRUE(q1 && jan && may);
    // Q1 over the first two columns in the upper half (its line taken off, 2 pixels in)
    EXPECT_EQ(q1->r.left, 32);
    EXPECT_EQ(q1->r.right, 30 + 120 - 1 - 2);
    EXPECT_EQ(q1->r.top, 2);
    EXPECT_EQ(jan->r.top, 10 + 2) << "the months in the lower half";
    EXPECT_EQ(jan->r.right, 30 + 60 - 1 - 2);
    EXPECT_EQ(may->r.left, 30 + 180 + 2);
    EXPECT_EQ(drawn(L"A"), nullptr) << "no default titles beside given ones";
}

TEST_F(GridPaint, ASortedColumnShowsItsGlyphAndItsTitleEndsBeforeIt) {
    make(U"('Values'(2 3⍴0))('CellWidths' 60)");
    setslot(GSL_SORTSTATE, U"1 ¯1 0");
    paint();
    // column A's face ends before 89: the glyph 9 wide at 89 - 9 - 5 = 75, the text 5 left of it
    const Seen* a = drawn(L"A");
    const Seen* c = drawn(L"C");
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->r.right, 75 - 5);
    EXPECT_TRUE(a->format & DT_END_ELLIPSIS);
    EXPECT_EQ(c->r.right, 150 + 60 - 1 - 2) << "a column not sorted has no glyph";
    EXPECT_FALSE(c->format & DT_END_ELLIPSIS);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(inked(RECT{75, 6, 84, 13}, face)) << "the ascending glyph";
    EXPECT_TRUE(inked(RECT{135, 6, 144, 13}, face)) << "the descending glyph";
    EXPECT_FALSE(inked(RECT{195, 6, 204, 13}, face)) << "nothing where an unsorted column's glyph would be";
}

TEST_F(GridPaint, TreeRowsDrawTheirGlyphsAndMoveTheirTitlesRight) {
    run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 250 450)('TitleHeight' 20)('TitleWidth' 80)('Values'(4 2⍴0))");
    g = objectnamed("F.G");
    ASSERT_GT(g, 0);
    setslot(GSL_ROWTREEDEPTH, U"0 1 1 0");
    setslot(GSL_ROWHIDDENDEPTH, U"0 0 0 0");
    recset<int32_t>(guirec(g), GRB_ROWTREESTYLE, 7);
    paint();
    const Seen* one = drawn(L"1");
    const Seen* two = drawn(L"2");
    ASSERT_TRUE(one && two);
    // the glyph 4 pixels in and 4 more per level: the text after it, 2 pixels in
    EXPECT_EQ(one->r.left, 4 + 9 + 4 + 2);
    EXPECT_EQ(two->r.left, 4 + 13 + 9 + 4 + 2);
    int32_t h = grid_realrowheight(g, 0);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(inked(RECT{4, 20, 13, 20 + h - 1}, face)) << "the open glyph of row 1";
    EXPECT_TRUE(inked(RECT{17, 20 + h, 26, 20 + 2 * h - 1}, face)) << "the leaf glyph of row 2";
}

TEST_F(GridPaint, FlatTitlesTakeTheBackgroundAndRaisedOnesTheButtonFace) {
    make(U"('Values'(2 2⍴0))('CellWidths' 60)");
    uint8_t* r = guirec(g);
    recsetflags(r, recflags(r) & ~(GRF_COLTITLE3D | GRF_ROWTITLE3D));
    paint();
    int32_t mid = 20 + grid_realrowheight(g, 0) / 2;
    EXPECT_EQ(GetPixel(canvas, 35, 16), GetSysColor(COLOR_WINDOW)) << "a flat column title";
    EXPECT_EQ(GetPixel(canvas, 4, mid), GetSysColor(COLOR_WINDOW)) << "a flat row title";
    recsetflags(r, recflags(r) | GRF_COLTITLE3DLOW);
    paint();
    EXPECT_EQ(GetPixel(canvas, 35, 16), GetSysColor(COLOR_BTNFACE)) << "a raised column title";
    EXPECT_EQ(GetPixel(canvas, 4, mid), GetSysColor(COLOR_WINDOW)) << "the row titles stay flat";
}

TEST_F(GridPaint, TitleTextsTakeTheirAlignment) {
    make(U"('Values'(2 3⍴0))('CellWidths' 60)('TitleHeight' 60)");
    setslot(GSL_COLTITLES, U"'R' 'A title far too long for its column' ('top',(⎕UCS 13),'bottom')");
    setslot(GSL_COLTITLEALIGN, U"3 3 4");
    paint();
    const Seen* right = drawn(L"R");
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->format & DT_RIGHT);
    const Seen* longer = drawn(L"A title far too long for its column");
    ASSERT_NE(longer, nullptr);
    EXPECT_FALSE(longer->format & DT_RIGHT) << "one line too wide: left-aligned";
    EXPECT_TRUE(longer->format & DT_END_ELLIPSIS);
    const Seen* lines = drawn(L"top\rbottom");
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->format & DT_SINGLELINE);
    EXPECT_EQ(lines->r.bottom, 60 - 1 - 2);
    EXPECT_GT(lines->r.top, 2) << "two lines at the bottom of the cell";
}

TEST_F(GridPaint, OneRowsAndOneColumnsTitleArePaintedAgainAlone) {
    make(U"('Values'(3 3⍴0))('CellWidths' 60)");
    seen.clear();
    grid_repainttitles(g, 2, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, L"2");
    EXPECT_EQ(seen[1].text, L"C");
}

TEST_F(GridPaint, ABlockOfCellsIsInvalidatedWhereItIsVisible) {
    make(U"('Values'(5 5⍴0))('CellWidths' 60)");
    HWND w = grid_window(g);
    showform("F");
    ValidateRect(w, nullptr);
    grid_invalidaterange(g, 1, 2, 1, 9, 0);
    RECT u{};
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    int32_t h = grid_realrowheight(g, 0);
    PixRect area;
    grid_cellarea(g, &area);
    EXPECT_EQ(u.left, 90);
    EXPECT_EQ(u.top, 20 + h);
    EXPECT_EQ(u.right, area.right) << "past the last visible column: to the edge";
    EXPECT_EQ(u.bottom, 20 + 3 * h);
    ValidateRect(w, nullptr);
    grid_invalidaterange(g, 1, 2, 7, 9, 0);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE)) << "a block right of the columns is not there";
    grid_invalidatetitles(g, GTP_CORNER);
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.right, 30);
    EXPECT_EQ(u.bottom, 20);
}

TEST_F(GridPaint, TitleStripsAreSizedToTheirWidestTitleTimesTheirLevels) {
    make(U"('Values'(3 3⍴0))");
    HDC dc = GetDC(grid_window(g));
    HGDIOBJ f = SelectObject(dc, objfont(g));
    auto extent = [&](const wchar_t* t) {
        RECT r{0, 0, 32767, 32767};
        DrawTextW(dc, t, int(wcslen(t)), &r, DT_CALCRECT | DT_NOPREFIX);
        return r;
    };
    RECT one = extent(L"x"), two = extent(L"two\rlines"), wide = extent(L"a wider title");
    SelectObject(dc, f);
    ReleaseDC(grid_window(g), dc);
    setslot(GSL_ROWTITLES, U"'x' 'a wider title' 'y'");
    EXPECT_EQ(grid_titlesize(g, false), wide.right + 6) << "the widest row title";
    EXPECT_EQ(grid_titlesize(g, true), one.bottom + 6) << "default column titles: one line";
    setslot(GSL_COLTITLES, U"'A' ('two',(⎕UCS 13),'lines') 'C'");
    EXPECT_EQ(grid_titlesize(g, true), two.bottom + 6) << "the tallest column title";
    setslot(GSL_COLTITLES, U"'top' 'A' 'B' 'C'");
    setslot(GSL_COLTITLEDEPTH, U"0 1 1 1");
    EXPECT_EQ(grid_titlesize(g, true), 2 * (one.bottom + 6)) << "two levels";
}

// ---- editors that draw themselves in the cells -----------------------------------------------------

// Whether a rectangle of the canvas holds a pixel near colour (within 60 in
// each component: the texts' edges are blended).
bool nearcolour(HDC dc, const RECT& r, COLORREF c) {
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) {
            COLORREF p = GetPixel(dc, x, y);
            if (std::abs(GetRValue(p) - GetRValue(c)) < 60 && std::abs(GetGValue(p) - GetGValue(c)) < 60 &&
                std::abs(GetBValue(p) - GetBValue(c)) < 60)
                return true;
        }
    return false;
}

// The cell of a one-column grid 120 wide at row r: its rectangle inside the lines.
RECT cellat(int32_t g, int r) {
    int32_t h = grid_realrowheight(g, 0);
    return RECT{30, 20 + r * h, 30 + 119, 20 + (r + 1) * h - 1};
}

TEST_F(GridPaint, AColorButtonEditorShowsEachCellsColourInItsSwatch) {
    // the current cell holds no colour: the button keeps its own
    make(U"('Values'(4 1⍴'x'(255 0 0)(0 0 255)'none'))('CellWidths' 120)");
    run(U"'F.G.K'⎕WC'ColorButton'('CurrentColor' 0 255 0)");
    ASSERT_NE(windowof("F.G.K"), nullptr);
    run(U"'F.G'⎕WS('Input' 'F.G.K')('ShowInput' 1)");
    paint();
    auto swatch = [&](int row) {
        RECT c = cellat(g, row);
        return GetPixel(canvas, c.left + 15, (c.top + c.bottom) / 2);
    };
    EXPECT_EQ(swatch(1), RGB(255, 0, 0)) << "each cell's colour in its swatch";
    EXPECT_EQ(swatch(2), RGB(0, 0, 255));
    EXPECT_EQ(swatch(3), RGB(0, 255, 0)) << "a value that is no colour: the button's own";
    RECT blue = cellat(g, 2);
    int32_t mid = (blue.top + blue.bottom) / 2;
    EXPECT_EQ(drawn(L"none"), nullptr) << "the image in place of the text";
    run(U"'F.G'⎕WS'ShowInput' 0");
    paint();
    EXPECT_NE(GetPixel(canvas, blue.left + 15, mid), RGB(0, 0, 255)) << "without ShowInput no image";
    EXPECT_NE(drawn(L"none"), nullptr) << "but the text";
}

// The pointer moved over the grid's window to (x, y), no button down.
void pointerat(int32_t g, int x, int y) { SendMessageW(grid_window(g), WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
// The pointer left the grid's window for no window of the program.
void pointerleft(int32_t g) {
    MouseCrossing c{grid_window(g), nullptr, 0};
    SendMessageW(c.window, WM_GUILEFT, 0, reinterpret_cast<LPARAM>(&c));
}
struct HoverCase {
    const char* name;
    int x, y;                // client point, in a grid of 4 rows, one column 120 wide
    int64_t col, row;        // the hovered displayed cell (-1 -1: none)
};
const HoverCase hovercases[] = {
    {"OverACell", 60, 0, 0, 1},
    {"OverTheFirstCell", 60, -1, 0, 0},
    {"OverAColumnTitle", 60, 10, -1, -1},
    {"OverARowTitle", 10, 0, -1, -1},
    {"PastTheLastColumn", 300, 0, -1, -1},
};
class GridHovers : public GridPaint, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(GridHovers, TheHoveredCellFollowsThePointerAndTheMouseLeaveClearsIt) {
    const HoverCase& k = GetParam();
    make(U"('Values'(4 1⍴'a' 'b' 'c' 'd'))('CellWidths' 120)");
    int32_t h = grid_realrowheight(g, 0);
    // y 0 and -1 stand for the middle of row 1 and of row 0
    int y = k.y == 0 ? 20 + h + h / 2 : k.y == -1 ? 20 + h / 2 : k.y;
    pointerat(g, k.x, y);
    EXPECT_EQ(grid_hover.grid, k.col < 0 ? 0 : g);
    EXPECT_EQ(grid_hover.col, k.col);
    EXPECT_EQ(grid_hover.row, k.row);
    pointerleft(g);
    EXPECT_EQ(grid_hover.grid, 0) << "the pointer left the window";
    EXPECT_EQ(grid_hover.col, -1);
    EXPECT_EQ(grid_hover.row, -1);
}
INSTANTIATE_TEST_SUITE_P(All, GridHovers, ::testing::ValuesIn(hovercases),
                         [](const ::testing::TestParamInfo<HoverCase>& i) { return std::string(i.param.name); });

// The update rectangles of the paints a window gets while watched, caught in
// front of its own procedure (put back when the watch ends).
std::vector<RECT> paints;
WNDPROC watchedproc;
LRESULT CALLBACK paintcatcher(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    RECT r;
    if (m == WM_PAINT && GetUpdateRect(w, &r, FALSE)) paints.push_back(r);
    return CallWindowProcW(watchedproc, w, m, wp, lp);
}
struct PaintWatch {
    HWND w;
    explicit PaintWatch(HWND window) : w(window) {
        paints.clear();
        watchedproc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(paintcatcher)));
    }
    ~PaintWatch() { SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchedproc)); }
};
bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

TEST_F(GridPaint, EnteringAnEditorCellRepaintsTheCellsLeftAndEnteredAtOnce) {
    make(U"('Values'(4 1⍴'x'(255 0 0)(0 0 255)'none'))('CellWidths' 120)");
    run(U"'F.G.K'⎕WC'ColorButton'('CurrentColor' 0 255 0)");
    ASSERT_NE(windowof("F.G.K"), nullptr);
    run(U"'F.G'⎕WS('Input' 'F.G.K')('ShowInput' 1)");
    showform("F");
    HWND w = grid_window(g);
    UpdateWindow(w);
    RECT red = cellat(g, 1), blue = cellat(g, 2);
    int sx = red.left + 15, ry = (red.top + red.bottom) / 2, by = (blue.top + blue.bottom) / 2;
    {
        PaintWatch watch(w);
        pointerat(g, 60, ry);
        ASSERT_EQ(paints.size(), 1u) << "the cell entered painted again at once";
        EXPECT_TRUE(inside(paints[0], sx, ry));
        EXPECT_FALSE(inside(paints[0], sx, by)) << "another cell left alone";
        paints.clear();
        pointerat(g, 60, ry + 1);
        EXPECT_TRUE(paints.empty()) << "a move within the cell paints nothing";
        pointerat(g, 60, by);
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_TRUE(inside(paints[0], sx, by)) << "the cell entered";
        EXPECT_TRUE(inside(paints[0], sx, ry)) << "and the cell left";
        paints.clear();
        // leaving the window takes the highlight away: the cell is invalidated
        ValidateRect(w, nullptr);
        pointerleft(g);
        EXPECT_TRUE(paints.empty()) << "painted later, with the window's other paints";
    }
    HRGN due = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(w, due, FALSE);
    EXPECT_TRUE(PtInRegion(due, sx, by)) << "the hovered cell to be painted again";
    EXPECT_FALSE(PtInRegion(due, sx, ry)) << "only the cell that was hovered";
    DeleteObject(due);
}

TEST_F(GridPaint, HoveringACellWithoutAnEditorImageInvalidatesNothing) {
    make(U"('Values'(4 1⍴'a' 'b' 'c' 'd'))('CellWidths' 120)");
    showform("F");
    HWND w = grid_window(g);
    UpdateWindow(w);
    RECT b = cellat(g, 1);
    pointerat(g, 60, (b.top + b.bottom) / 2);
    EXPECT_EQ(grid_hover.row, 1);
    RECT due;
    EXPECT_FALSE(GetUpdateRect(w, &due, FALSE)) << "a text cell looks no different hot";
    pointerleft(g);
    EXPECT_FALSE(GetUpdateRect(w, &due, FALSE));
}

TEST_F(GridPaint, TheHoveredCellOfADestroyedGridIsForgotten) {
    make(U"('Values'(4 1⍴'a' 'b' 'c' 'd'))('CellWidths' 120)");
    RECT b = cellat(g, 1);
    pointerat(g, 60, (b.top + b.bottom) / 2);
    ASSERT_EQ(grid_hover.grid, g);
    run(U"⎕EX'F.G'");
    EXPECT_EQ(grid_hover.grid, 0) << "no later grid paints it hot";
}

struct ImageCase {
    const char* name;
    const char32_t* editor;   // the editor's ⎕WC right argument
    const char32_t* values;   // Values of a one-column grid of two rows
    const wchar_t* text;      // the second cell's text without ShowInput
};
class EditorImages : public GridPaint, public ::testing::WithParamInterface<ImageCase> {};
TEST_P(EditorImages, StandInTheCellsInPlaceOfTheirTextsWithShowInput) {
    const ImageCase& k = GetParam();
    make(U"('Values'(2 1⍴" + std::u32string(k.values) + U"))('CellWidths' 120)");
    run(U"'F.G.E'⎕WC" + std::u32string(k.editor));
    run(U"'F.G'⎕WS'Input' 'F.G.E'");
    paint();
    EXPECT_NE(drawn(k.text), nullptr) << "the text without ShowInput";
    // the pixels inside the cell that the text leaves as background
    const RECT cell = cellat(g, 1);
    const COLORREF back = GetSysColor(COLOR_WINDOW);
    std::vector<POINT> blank;
    for (int y = cell.top + 1; y < cell.bottom - 1; y++)
        for (int x = cell.left + 1; x < cell.right - 1; x++)
            if (GetPixel(canvas, x, y) == back) blank.push_back({x, y});
    ASSERT_FALSE(blank.empty());
    run(U"'F.G'⎕WS'ShowInput' 1");
    paint();
    EXPECT_EQ(drawn(k.text), nullptr) << "the image instead";
    auto covered = [&](const POINT& p) { return GetPixel(canvas, p.x, p.y) != back; };
    EXPECT_GT(std::count_if(blank.begin(), blank.end(), covered), 40) << "the image draws where the text left the background";
}
INSTANTIATE_TEST_SUITE_P(
    Grid, EditorImages,
    ::testing::Values(ImageCase{"CheckBox", U"'Button'('Style' 'Check')('Caption' 'Paid in full by the customer')", U"1 0", L"0"},
                      ImageCase{"PushButton", U"'Button'", U"'ok' 'go'", L"go"},
                      ImageCase{"Combo", U"'Combo'('Items'('one' 'two'))", U"'one' 'two'", L"two"},
                      ImageCase{"TrackBar", U"'TrackBar'('Limits' 0 10)", U"3 9", L"9"},
                      ImageCase{"Spinner", U"'Spinner'('Limits' 0 10)", U"3 9", L"9"}),
    [](const ::testing::TestParamInfo<ImageCase>& i) { return std::string(i.param.name); });

TEST_F(GridPaint, ATrackBarsThumbStandsAtEachCellsValue) {
    make(U"('Values'(3 1⍴0 10 5))('CellWidths' 120)");
    run(U"'F.G.E'⎕WC'TrackBar'('Limits' 0 10)");
    // placing the editor sets its Thumb inside this setting: ShowInput stays staged
    run(U"'F.G'⎕WS('Input' 'F.G.E')('ShowInput' 1)");
    paint();
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    RECT low = cellat(g, 1), half = cellat(g, 2);
    // thumbs 11 wide on the track 2 in from each side of the cell
    int32_t y = low.top + 4;
    EXPECT_EQ(GetPixel(canvas, low.right - 8, y), face) << "10 of 0 to 10: at the right end";
    EXPECT_NE(GetPixel(canvas, low.left + 8, y), face);
    int32_t mid = half.left + 2 + (half.right - half.left - 4 - 11) / 2 + 5;
    EXPECT_EQ(GetPixel(canvas, mid, half.top + 4), face) << "5: halfway";
}

// Placing the Spinner over each cell sets its Value from the cell while the
// grid's own setting is applied: each image shows its cell's number, the
// same number the same image.
TEST_F(GridPaint, ASpinnersNumberInEachCellIsThatCellsValue) {
    make(U"('Values'(3 1⍴3 9 3))('CellWidths' 120)");
    run(U"'F.G.E'⎕WC'Spinner'('Limits' 0 10)");
    run(U"'F.G'⎕WS('Input' 'F.G.E')('ShowInput' 1)");
    EXPECT_TRUE(holds(U"1≡'F.G'⎕WG'ShowInput'"));
    paint();
    auto image = [&](int row) {
        const RECT c = cellat(g, row);
        std::vector<COLORREF> px;
        for (int y = c.top; y < c.bottom; y++)
            for (int x = c.left; x < c.right; x++) px.push_back(GetPixel(canvas, x, y));
        return px;
    };
    EXPECT_EQ(image(0), image(2)) << "3 and 3";
    EXPECT_NE(image(0), image(1)) << "3 and 9";
    const RECT nine = cellat(g, 1);
    EXPECT_EQ(GetPixel(canvas, nine.right - 4, (nine.top + nine.bottom) / 2 - 3), GetSysColor(COLOR_BTNFACE))
        << "its arrows at the right end";
}

// A cell value the Spinner refuses (text) leaves the Spinner as it was and
// the grid's setting whole.
TEST_F(GridPaint, ACellValueTheSpinnerRefusesLeavesTheGridsSettingWhole) {
    make(U"('Values'(2 1⍴'abc' 4))('CellWidths' 120)");
    run(U"'F.G.E'⎕WC'Spinner'('Limits' 0 10)('Value' 5)");
    run(U"'F.G'⎕WS('Input' 'F.G.E')('ShowInput' 1)");
    EXPECT_TRUE(holds(U"1≡'F.G'⎕WG'ShowInput'"));
    EXPECT_EQ(grid_celltype(g, 0, 0), objectnamed("F.G.E")) << "the editor of the cell";
    EXPECT_TRUE(holds(U"5≡'F.G.E'⎕WG'Value'")) << "the text is no value of it";
}

TEST_F(GridPaint, ADateTimePickerCellShowsItsDateInThePickersFormWithoutShowInput) {
    make(U"('Values'(2 1⍴(45000 12 30 0)(45001)))('CellWidths' 160)");
    run(U"'F.G.D'⎕WC'DateTimePicker'");
    run(U"'F.G'⎕WS'Input' 'F.G.D'");
    paint();
    CtlDate d = idntosystemtime(45001);
    SYSTEMTIME s{d.year, d.month, d.weekday, d.day, 0, 0, 0, 0};
    wchar_t want[128];
    ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &s, nullptr, want, 128), 0);
    EXPECT_NE(drawn(want), nullptr) << "the second cell's date";
    EXPECT_EQ(drawn(L"45001"), nullptr) << "not the number";
    run(U"'F.G'⎕WS'ShowInput' 1");
    paint();
    EXPECT_EQ(drawn(want), nullptr) << "drawn on the picker's face instead";
    EXPECT_TRUE(inked(cellat(g, 1), GetSysColor(COLOR_WINDOW)));
}

TEST_F(GridPaint, CellTextsTakeTheirTypesFColAndTheirEditorsJustification) {
    make(U"('Values'(2 1⍴'WWWW' 'MMMM'))('CellWidths' 120)");
    setslot(GSL_FCOL, U"(255 0 0)(0 0 255)");
    setslot(GSL_CELLTYPES, U"2 1⍴1 2");
    paint();
    EXPECT_TRUE(nearcolour(canvas, cellat(g, 0), RGB(255, 0, 0)));
    EXPECT_FALSE(nearcolour(canvas, cellat(g, 0), RGB(0, 0, 255)));
    EXPECT_TRUE(nearcolour(canvas, cellat(g, 1), RGB(0, 0, 255))) << "the second type's colour";
    const Seen* w = drawn(L"WWWW");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->format & (DT_RIGHT | DT_CENTER)) << "text without an editor: left";
    run(U"'F.G.L'⎕WC'Label'('Justify' 'Right') ⋄ 'F.G.C'⎕WC'Label'('Justify' 'Centre')");
    run(U"'F.G'⎕WS'Input' 'F.G.L'");
    paint();
    ASSERT_NE(drawn(L"WWWW"), nullptr);
    EXPECT_TRUE(drawn(L"WWWW")->format & DT_RIGHT) << "a right-justified editor's cells";
    run(U"'F.G'⎕WS'Input' 'F.G.C'");
    paint();
    ASSERT_NE(drawn(L"MMMM"), nullptr);
    EXPECT_TRUE(drawn(L"MMMM")->format & DT_CENTER);
}

// ---- the ColorButton object ---------------------------------------------------------------------------

TEST_F(GridPaint, AColorButtonIsMadeWithItsColourAndTakesTheOneChosen) {
    run(U"'F.K'⎕WC'ColorButton'('CurrentColor' 255 0 0)('Posn' 10 10)('Size' 24 90)");
    HWND w = windowof("F.K");
    ASSERT_NE(w, nullptr);
    ColorPick* pick = colorpick_record(w);
    ASSERT_NE(pick, nullptr) << "the colour button's control";
    EXPECT_EQ(pick->colour, RGB(255, 0, 0));
    EXPECT_EQ(pick->flags, 0u) << "an arrow and the Other button by default";
    run(U"'F.K'⎕WS'CurrentColor'(0 128 255)");
    EXPECT_EQ(pick->colour, RGB(0, 128, 255));
    EXPECT_TRUE(holds(U"(0 128 255)≡'F.K'⎕WG'CurrentColor'"));
    run(U"'F.K'⎕WS('ShowDropDown' 0)('OtherButton' 0)");
    EXPECT_EQ(pick->flags, CP_NOARROW | CP_NOOTHER);
    // a colour chosen from the palette, its notice sent by the button to the form
    HWND form = GetParent(w);
    WPARAM id = WPARAM(GetDlgCtrlID(w));
    COLORREF c = RGB(1, 2, 3);
    EXPECT_EQ(SendMessageW(form, 9728, id, reinterpret_cast<LPARAM>(&c)), 0) << "nothing waits: the button adopts it";
    EXPECT_TRUE(holds(U"(1 2 3)≡'F.K'⎕WG'CurrentColor'"));
    EXPECT_EQ(pick->colour, RGB(1, 2, 3));
    // with a callback waiting for ColorChange the colour is its to decide
    run(U"keep←{0} ⋄ 'F.K'⎕WS'Event' 'ColorChange' 'keep' ⋄ 'F'⎕WS'Event' 'Close' 1");
    c = RGB(9, 8, 7);
    EXPECT_EQ(SendMessageW(form, 9728, id, reinterpret_cast<LPARAM>(&c)), 1);
    run(U"⎕NQ'F' 'Close' ⋄ M←⎕DQ'F'");
    EXPECT_TRUE(holds(U"(1 2 3)≡'F.K'⎕WG'CurrentColor'")) << "its callback answered 0";
    EXPECT_EQ(pick->colour, RGB(1, 2, 3));
}

}  // namespace
