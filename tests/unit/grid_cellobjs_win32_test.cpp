// Drawn children of a grid made with ⎕WC, placed in Cell coordinates: painted
// in their passes around the cell texts (pixels of a memory bitmap), kept
// out of the texts' clip when drawn on top, measured again when the cells'
// sizes change (a Static's own children re-prepared in the same way); and the
// wheel over a cell editor routed to its grid by the editor's kind and the
// grid's InputMode.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "graphics/grafx.h"
#include "graphics/grafxwin32.h"
#include "grid/celleditor.h"
#include "grid/celleditor_win32.h"
#include "grid/gridcellobjs.h"
#include "grid/gridcellobjs_win32.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridpaint_win32.h"
#include "guiobj/guisettle.h"
#include "guiwinfixture.h"
#include "themecanvas_win32.h"
#include "winshell/winnotify.h"
#include "winshell/winutil.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0), BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255);

// Titles 20 high and 30 wide, four columns 60 wide: column c starts at 30 + 60 × c.
class GridDrawnChildren : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 500)");
        run(U"'F.G'⎕WC'Grid'('Values'(5 4⍴⊂'WWWWWWWWWWWW'))('Posn' 0 0)('Size' 250 450)('TitleHeight' 20)"
            U"('TitleWidth' 30)('CellWidths' 60)('CellHeights' 24)");
        g = objectnamed("F.G");
        ASSERT_GT(g, 0);
    }
    // A red Rect child of the grid over one cell (real column c, row r) at OnTop level ontop.
    void rect(const char* name, int c, int r, int ontop, const char* more = "") {
        run(U"'F.G." + wide(name) + U"'⎕WC'Rect'('Coord' 'Cell')('Points'(" + wide(std::to_string(r).c_str()) +
            U" " + wide(std::to_string(c).c_str()) + U"))('Size' 1 1)('FCol' 255 0 0)('FillCol' 255 0 0)('FStyle' 0)" +
            U"('OnTop' " + wide(std::to_string(ontop).c_str()) + U")" + wide(more));
    }
    // The grid's background and cells painted on white, as its window paints them.
    void paint() {
        fill(WHITE_BRUSH);
        RECT all{0, 0, CW, CH};
        grid_paintbackground(g, canvas.dc, &all);
        grid_paintcells(g, canvas.dc, &all);
    }
    void fill(int stock) {
        RECT all{0, 0, CW, CH};
        FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(stock)));
    }
    COLORREF at(int x, int y) const { return canvas.at(x, y); }
    // How many pixels of a rectangle of the canvas are colour.
    int count(const RECT& r, COLORREF colour) const {
        int k = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) k += at(x, y) == colour;
        return k;
    }
    // The inside of real cell (c, r), a few pixels in from its lines.
    RECT cell(int c, int r) const {
        PixRect p;
        EXPECT_TRUE(grid_cellrect(g, c, r, &p));
        return RECT{p.left + 3, p.top + 3, p.right - 3, p.bottom - 3};
    }
    static constexpr int CW = 450, CH = 250;
    Canvas canvas{CW, CH};
    int32_t g = 0;
};

TEST_F(GridDrawnChildren, ARectDrawnOnTopCoversItsCellsTextAndOneBelowTheTextsDoesNot) {
    rect("TOP", 1, 1, 2);
    rect("LOW", 2, 3, 0);
    paint();
    RECT top = cell(1, 1), low = cell(2, 3), plain = cell(3, 2);
    int area = (top.right - top.left) * (top.bottom - top.top);
    EXPECT_EQ(count(top, RED), area) << "the cell's text is under the Rect drawn on top";
    EXPECT_GT(count(low, RED), 0) << "the Rect drawn first is painted";
    EXPECT_GT(count(low, BLACK), 0) << "and the cell's text over it";
    EXPECT_EQ(count(plain, RED), 0);
    EXPECT_GT(count(plain, BLACK), 0);
}

TEST_F(GridDrawnChildren, CellCoordinatesPlaceARectOnItsCellAndFollowTheScrolledCells) {
    rect("R", 2, 1, 2);
    paint();
    // column 2 runs from 150 to 210, row 1 from 44 to 68
    EXPECT_EQ(at(180, 56), RED);
    EXPECT_NE(at(120, 56), RED);
    EXPECT_NE(at(180, 32), RED);
    // one column scrolled off: the Rect goes with its cell
    ASSERT_EQ(grid_scrollto(g, 1, 0, false, false, true, false), 1);
    paint();
    EXPECT_EQ(at(120, 56), RED);
    EXPECT_NE(at(180, 56), RED);
}

TEST_F(GridDrawnChildren, ARectFollowsCellWidthsThatMoveItsCellWithinTheSameCells) {
    rect("R", 1, 1, 2);
    paint();
    // column 1 from 90 to 150
    EXPECT_EQ(at(120, 56), RED);
    EXPECT_NE(at(75, 56), RED);
    // the same cells' width in all, column 1 now from 60 to 150: its measuring is not kept
    run(U"'F.G'⎕WS'CellWidths'(30 90 60 60)");
    paint();
    EXPECT_EQ(at(75, 56), RED);
    EXPECT_EQ(at(140, 56), RED);
    EXPECT_NE(at(45, 56), RED);
    EXPECT_NE(at(160, 56), RED);
}

TEST_F(GridDrawnChildren, OnlyShownRectsDrawnOnTopAreTakenOutOfTheCellsClip) {
    rect("TOP", 1, 1, 2);
    rect("LOW", 2, 2, 0);
    rect("HIDDEN", 3, 3, 2, "('Visible' 0)");
    run(U"'F.G.EMPTY'⎕WC'Rect'('Coord' 'Cell')('Points'(0 2⍴0))('Size'(0 2⍴0))('OnTop' 2)");
    fill(WHITE_BRUSH);
    int saved = SaveDC(canvas.dc);
    EXPECT_EQ(grid_clipcellobjs(g, canvas.dc, nullptr), 1);
    fill(BLACK_BRUSH);
    RestoreDC(canvas.dc, saved);
    RECT top = cell(1, 1);
    EXPECT_EQ(count(top, WHITE), (top.right - top.left) * (top.bottom - top.top)) << "kept out of the clip";
    EXPECT_EQ(count(cell(2, 2), WHITE), 0);
    EXPECT_EQ(count(cell(3, 3), WHITE), 0);
    EXPECT_EQ(at(5, 5), BLACK);
    // an update elsewhere clips nothing
    RECT away{300, 150, 330, 170};
    saved = SaveDC(canvas.dc);
    EXPECT_EQ(grid_clipcellobjs(g, canvas.dc, &away), 0);
    RestoreDC(canvas.dc, saved);
}

TEST_F(GridDrawnChildren, ResettingDropsTheChildrensRegionsAndCountsTheShownOnes) {
    rect("R", 1, 1, 2);
    rect("HIDDEN", 2, 2, 2, "('Visible' 0)");
    run(U"'F.G.E'⎕WC'Edit'('Posn' 200 300)('Size' 20 50)");
    int32_t r = objectnamed("F.G.R"), hidden = objectnamed("F.G.HIDDEN");
    for (int32_t k : {r, hidden}) {
        ASSERT_TRUE(grafxbounds(k, nullptr, true));
        ASSERT_NE(grafx_region(k), nullptr);
    }
    // the Rect and the Edit are Visible; the hidden Rect is not counted
    EXPECT_EQ(grid_resetcellobjs(g), 2);
    EXPECT_EQ(grafx_region(r), nullptr);
    EXPECT_EQ(grafx_region(hidden), nullptr);
}

TEST_F(GridDrawnChildren, AStaticIsPreparedAgainThroughItsOwnDrawnChildren) {
    run(U"'F.S'⎕WC'Static'('Posn' 100 200)('Size' 50 50)");
    run(U"'F.S.R'⎕WC'Rect'(5 5)(20 20)('FCol' 255 0 0)");
    int32_t s = objectnamed("F.S"), inner = objectnamed("F.S.R");
    ASSERT_TRUE(grafxbounds(inner, nullptr, true));
    ASSERT_NE(grafx_region(inner), nullptr);
    grafx_freergns(s);
    EXPECT_EQ(grafx_region(inner), nullptr);
    PixRect b;
    grafx_setarea(s);
    EXPECT_FALSE(grafx_knownbounds(inner, &b)) << "measured again when next drawn";
}

// The wheel over the grid's one editor: whether the grid scrolls, by the
// editor's class and style, the grid's InputMode and a combo's list down.
struct WheelCase {
    const char* name;
    const char32_t* editor;   // F.G.E's class and properties
    const char32_t* mode;     // InputMode
    bool drop;                // the combo's list is down
    bool scrolls;
};

class GridEditorWheel : public GuiWindowFixture, public ::testing::WithParamInterface<WheelCase> {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        editsvc = grideditsvc;
        commitsvc = gridcommitsvc;
        celleditor_install();
        grid_celleditorok = grid_celltakesinput;
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 500)");
        run(U"'F.G'⎕WC'Grid'('Values'(60 4⍴⍳240))('Posn' 0 0)('Size' 250 480)");
        gui_settle(0);
        g = objectnamed("F.G");
    }
    void TearDown() override {
        if (HasFailure() && windowof("F"))
            win_saveimage(windowof("F"), (std::string("grid_wheel_") + GetParam().name + ".bmp").c_str());
        if (droppedcombo) SendMessageW(droppedcombo, CB_SHOWDROPDOWN, FALSE, 0);
        grideditsvc = editsvc;
        gridcommitsvc = commitsvc;
        GuiWindowFixture::TearDown();
    }
    GridEditorServices editsvc{};
    GridCommitServices commitsvc{};
    int32_t g = 0;
};

TEST_P(GridEditorWheel, ScrollsTheGridOrNot) {
    const WheelCase& c = GetParam();
    run(U"'F.G.E'⎕WC" + std::u32string(c.editor));
    run(U"'F.G'⎕WS('Input' 'F.G.E')('InputMode' '" + std::u32string(c.mode) + U"')");
    HWND e = windowof("F.G.E");
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(grid_placeeditor(g, false, 0, true));
    if (c.drop) {
        SendMessageW(e, CB_SHOWDROPDOWN, TRUE, 0);
        ASSERT_EQ(droppedcombo, e);
    }
    ASSERT_EQ(grid_firstshown(g, false), 0);
    POINT p{5, 5};
    ClientToScreen(e, &p);
    win_wheelreset();
    SendMessageW(e, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(grid_firstshown(g, false) > 0, c.scrolls);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, GridEditorWheel,
    ::testing::Values(WheelCase{"SingleEdit", U"'Edit'('Style' 'Single')", U"Scroll", false, true},
                      WheelCase{"SingleEditInCell", U"'Edit'('Style' 'Single')", U"InCell", false, true},
                      WheelCase{"ButtonInCell", U"'Button'('Style' 'Check')", U"InCell", false, true},
                      WheelCase{"MultiEditInCell", U"'Edit'('Style' 'Multi')", U"InCell", false, false},
                      WheelCase{"MultiEditScroll", U"'Edit'('Style' 'Multi')", U"Scroll", false, true},
                      WheelCase{"DroppedComboInCell", U"'Combo'('Items'('one' 'two'))('Style' 'Drop')", U"InCell",
                                true, false},
                      WheelCase{"DroppedComboScroll", U"'Combo'('Items'('one' 'two'))('Style' 'Drop')", U"Scroll",
                                true, true}),
    [](const ::testing::TestParamInfo<WheelCase>& i) { return std::string(i.param.name); });

}  // namespace
