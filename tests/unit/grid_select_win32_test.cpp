// The Grid's selection painted over white cells in a memory bitmap: the
// tint follows SelectionColorAlpha with and without the focus, a single
// cell is never shaded, one range gets an inverted border and several
// ranges none; the selection record lives in the grid window's store.  A
// SelItems given to ⎕WC becomes the new window's selection.
#include <windows.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridselect.h"
#include "grid/gridselect_win32.h"
#include "guiobj/guisettle.h"
#include "apltest.h"
#include "guiwinfixture.h"
#include "memory/memory.h"
#include "winshell/winprops.h"

namespace {

constexpr int W_ = 500, H_ = 300;

class GridSelectPaint : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        gridselect_install();
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 500)");
        run(U"'F.G'⎕WC'Grid'('Values'(8 5⍴0))('Posn' 0 0)('Size' 300 500)");
        run(U"'F.B'⎕WC'Button'('Posn' 280 0)('Size' 20 40)");
        gui_settle(0);
        g = objectnamed("F.G");
        grid = windowof("F.G");
        ASSERT_NE(grid, nullptr);
        grid_selattach(g);
        ints(GSL_SELECTIONCOLOR, {0, 0, 255});
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bm = CreateCompatibleBitmap(screen, W_, H_);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bm);
    }
    void TearDown() override {
        SelectObject(dc, old);
        if (HasFailure())
            win_writebmp(dc, bm, W_, H_,
                         (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bmp").c_str());
        DeleteObject(bm);
        DeleteDC(dc);
        grid_seldetach(g);
        gridselsvc = {};
        GuiWindowFixture::TearDown();
    }
    // Slot w holds an int32 vector.
    void ints(int w, std::initializer_list<int32_t> v) {
        W* a = getarray(ET_INT32, 1, v.size());
        int32_t* d = static_cast<int32_t*>(pdata(a));
        for (int32_t x : v) *d++ = x;
        grid_setslot(g, w, A(a));
    }
    // The cells painted white and the selection over them.
    void paint() {
        RECT all{0, 0, W_, H_};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        grid_paintselection(g, grid_wndrec(g), dc);
    }
    // The middle of a real cell.
    POINT middle(int64_t c, int64_t r) {
        PixRect k{};
        EXPECT_TRUE(grid_cellrect(g, c, r, &k));
        return {(k.left + k.right) / 2, (k.top + k.bottom) / 2};
    }
    COLORREF at(POINT p) { return GetPixel(dc, p.x, p.y); }
    // White under blue at alpha a.
    static bool tinted(COLORREF c, int a) {
        int rg = 255 - a;
        return std::abs(GetRValue(c) - rg) <= 2 && std::abs(GetGValue(c) - rg) <= 2 && GetBValue(c) >= 253;
    }
    static std::string rgb(COLORREF c) {
        return std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " + std::to_string(GetBValue(c));
    }
    int32_t g = 0;
    HWND grid = nullptr;
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(GridSelectPaint, TheRecordIsTheGridWindowsOwn) {
    SelectionRecord* first = grid_wndrec(g);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<SelectionRecord*>(window_prop_get(grid, SEL_PROPKEY)), first);
    grid_seldetach(g);
    EXPECT_EQ(window_prop_get(grid, SEL_PROPKEY), 0);
    EXPECT_EQ(grid_wndrec(g), nullptr);
}

TEST_F(GridSelectPaint, TheTintFollowsTheFocus) {
    ints(GSL_SELECTIONALPHA, {200, 100});
    recset<uint16_t>(guirec(g), GRB_CELLSELECT, GCS_ANY);
    grid_selectcell(g, 1, 1, false);
    grid_extendrange(g, 3, 4, 3);
    SetFocus(grid);
    ASSERT_EQ(GetFocus(), grid);
    paint();
    EXPECT_TRUE(tinted(at(middle(2, 2)), 200)) << rgb(at(middle(2, 2))) << ": with the focus";
    EXPECT_EQ(at(middle(0, 0)), RGB(255, 255, 255)) << "outside the range";
    SetFocus(windowof("F.B"));
    ASSERT_NE(GetFocus(), grid);
    paint();
    EXPECT_TRUE(tinted(at(middle(2, 2)), 100)) << rgb(at(middle(2, 2))) << ": without the focus";
    SetWindowLongW(grid, GWL_STYLE, GetWindowLongW(grid, GWL_STYLE) | 1);
    paint();
    EXPECT_EQ(at(middle(2, 2)), RGB(255, 255, 255)) << "hidden without the focus";
}

TEST_F(GridSelectPaint, ASingleCellIsNeverShaded) {
    recset<uint16_t>(guirec(g), GRB_CELLSELECT, GCS_ANY);
    grid_selectcell(g, 2, 2, false);
    SetFocus(grid);
    paint();
    EXPECT_EQ(at(middle(2, 2)), RGB(255, 255, 255));
}

TEST_F(GridSelectPaint, OneRangeHasAnInvertedBorderSeveralNone) {
    recset<uint16_t>(guirec(g), GRB_CELLSELECT, GCS_MULTI);
    grid_selectcell(g, 1, 1, false);
    grid_extendrange(g, 2, 2, 3);
    SetFocus(grid);
    PixRect k{};
    ASSERT_TRUE(grid_cellrect(g, 1, 1, &k));
    // the range's rectangle starts on the cell's left and top grid lines
    POINT edge{k.left + 1, (k.top + k.bottom) / 2};
    paint();
    EXPECT_EQ(at(edge), RGB(0, 0, 0)) << rgb(at(edge)) << ": white inverted along the inside";
    EXPECT_TRUE(tinted(at(middle(2, 2)), 128)) << rgb(at(middle(2, 2)));
    grid_selectcell(g, 3, 6, true);
    grid_extendrange(g, 3, 7, 3);
    paint();
    EXPECT_TRUE(tinted(at(edge), 128)) << rgb(at(edge)) << ": two ranges: shaded to the edge, no border";
    EXPECT_TRUE(tinted(at(middle(3, 7)), 128)) << rgb(at(middle(3, 7)));
}

TEST_F(GridSelectPaint, NoSelectionColourDarkensTheCells) {
    grid_setslot(g, GSL_SELECTIONCOLOR, A(getarray(ET_INT32, 1, 0)));
    recset<uint16_t>(guirec(g), GRB_CELLSELECT, GCS_ANY);
    grid_selectall(g);
    SetFocus(grid);
    paint();
    COLORREF c = at(middle(2, 2));
    EXPECT_TRUE(std::abs(GetRValue(c) - 127) <= 2 && GetRValue(c) == GetBValue(c)) << rgb(c) << ": black at 128";
}

// ⎕WC with SelItems in its property list: the window's selection, as ⎕WG
// reads it back, whatever the place of Values in the list.
// The form is made by each test, after its ⎕IO (a namespace keeps the ⎕IO
// it was made with, and the grid's list is read in the form's).
class GridSelItemsMade : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        gridselect_install();
    }
    static void makeform() { run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 500)"); }
    void TearDown() override {
        run(U"⎕EX'F'");
        gridselsvc = {};
        GuiWindowFixture::TearDown();
    }
};

struct MadeCase {
    const char* what;
    const char32_t* io;
    const char32_t* props;   // after 'F.G'⎕WC'Grid'
    const char32_t* read;    // what ⎕WG'SelItems' gives
};
const MadeCase made[] = {
    {"given after Values", U"1", U"('Values'(3 4⍴1))('SelItems'((1 1)(2 3)))", U"(1 1)(2 3)"},
    {"given before Values", U"1", U"('SelItems'((1 1)(2 3)))('Values'(3 4⍴1))", U"(1 1)(2 3)"},
    {"origin 0", U"0", U"('SelItems'((0 1)(1 3)))('Values'(3 4⍴1))", U"(0 1)(1 3)"},
    {"beyond the last row: moved up, keeping its height", U"1", U"('SelItems'((3 2)(4 3)))('Values'(3 4⍴1))",
     U"(2 2)(3 3)"},
    {"two ranges under Multi", U"1",
     U"('CellSelect' 'Multi')('SelItems'((2 2⍴1 1 3 3)(2 2⍴2 2 3 4)))('Values'(3 4⍴1))",
     U"(2 2⍴1 1 3 3)(2 2⍴2 2 3 4)"},
};

class GridSelItemsMadeCases : public GridSelItemsMade, public testing::WithParamInterface<MadeCase> {};

TEST_P(GridSelItemsMadeCases, TheNewWindowShowsTheSelectionGiven) {
    const MadeCase& c = GetParam();
    run(U"⎕IO←" + std::u32string(c.io));
    makeform();
    run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 300 500)" + std::u32string(c.props));
    ASSERT_NE(windowof("F.G"), nullptr) << c.what;
    EXPECT_TRUE(truth(U"(" + std::u32string(c.read) + U")≡'F.G'⎕WG'SelItems'")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridSelItemsMadeCases, testing::ValuesIn(made),
                         [](const testing::TestParamInfo<MadeCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridSelItemsMade, TheRangeIsTheWindowsOwnRecord) {
    makeform();
    run(U"'F.G'⎕WC'Grid'('SelItems'((2 1)(3 4)))('Values'(5 6⍴0))('Posn' 0 0)('Size' 300 500)");
    int32_t g = objectnamed("F.G");
    SelectionRecord* r = grid_wndrec(g);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(reinterpret_cast<SelectionRecord*>(window_prop_get(windowof("F.G"), SEL_PROPKEY)), r);
    EXPECT_EQ(r->startrow, 1);
    EXPECT_EQ(r->startcol, 0);
    EXPECT_EQ(r->endrow, 2);
    EXPECT_EQ(r->endcol, 3);
    EXPECT_EQ(r->next, nullptr);
    // a later SelItems replaces it as before
    run(U"'F.G'⎕WS'SelItems'((1 1)(1 2))");
    EXPECT_TRUE(truth(U"((1 1)(1 2))≡'F.G'⎕WG'SelItems'"));
}

TEST_F(GridSelItemsMade, ARangeTallerThanTheGridMakesNoGrid) {
    makeform();
    EXPECT_EQ(runquiet(U"'F.G'⎕WC'Grid'('SelItems'((1 1)(4 2)))('Values'(3 4⍴1))"), ERR_DOMAIN);
    EXPECT_EQ(objectnamed("F.G"), 0);
    EXPECT_TRUE(truth(U"0=⊃⎕NC'F.G'"));
    // the form is left as it was and takes a good grid next
    run(U"'F.G'⎕WC'Grid'('SelItems'((1 1)(3 2)))('Values'(3 4⍴1))");
    EXPECT_TRUE(truth(U"((1 1)(3 2))≡'F.G'⎕WG'SelItems'"));
}

}  // namespace
