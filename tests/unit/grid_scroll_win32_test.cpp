// A real grid window's own scroll bars as the grid writes them: one unit
// per column and per shown row, the position following the top row, a bar
// removed when everything fits, and an always-shown bar over an empty
// Values kept disabled with nothing to scroll.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "grid/gridcursor.h"
#include "grid/gridmodel.h"
#include "grid/gridscroll.h"
#include "guiwinfixture.h"

namespace {

class GridBarWindow : public GuiWindowFixture {
protected:
    void TearDown() override {
        if (HasFailure()) win_saveimage(windowof("F"), "grid_scroll_failed.bmp", true);
        GuiWindowFixture::TearDown();
    }
    static SCROLLINFO barof(HWND w, int bar) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        EXPECT_TRUE(GetScrollInfo(w, bar, &si));
        return si;
    }
};

TEST_F(GridBarWindow, TheBarsCountColumnsAndShownRows) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 200 300)('Values'(30 5⍴0))('CellHeights' 20)('TitleHeight' 20)"
        U"('VScroll' ¯1)('HScroll' ¯1)");
    int32_t g = objectnamed("F.G");
    HWND w = windowof("F.G");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(grid_setscroll(g), 1);
    SCROLLINFO v = barof(w, SB_VERT), h = barof(w, SB_HORZ);
    EXPECT_EQ(v.nMin, 0);
    EXPECT_EQ(v.nMax, 29);
    RECT client;
    GetClientRect(w, &client);
    // rows of 20 under a title of 20, counted while they start inside the area
    EXPECT_EQ(int(v.nPage), (client.bottom - 20) / 20 + 1) << "the rows in view";
    EXPECT_EQ(v.nPos, 0);
    EXPECT_EQ(h.nMax, 4) << "one unit per column";
    EXPECT_TRUE(GetWindowLongPtrW(w, GWL_STYLE) & WS_VSCROLL);

    // rows 2 and 3 hidden: the bar counts the 28 shown, and their place above the top
    W* hidden = getarray(ET_INT32, 1, 4);
    int32_t* d = static_cast<int32_t*>(pdata(hidden));
    d[0] = d[1] = 0;
    d[2] = d[3] = 1;
    grid_setslot(g, GSL_ROWHIDDENDEPTH, A(hidden));
    grid_scrollto(g, 0, 5, false, false, false, false);
    v = barof(w, SB_VERT);
    EXPECT_EQ(v.nMax, 27);
    EXPECT_EQ(v.nPos, 3);
}

TEST_F(GridBarWindow, AnEmptyGridKeepsAnAlwaysShownBarDisabled) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 200 300)('VScroll' ¯3)('HScroll' ¯1)");
    int32_t g = objectnamed("F.G");
    HWND w = windowof("F.G");
    ASSERT_NE(w, nullptr);
    grid_setscroll(g);
    SCROLLINFO v = barof(w, SB_VERT);
    EXPECT_EQ(v.nMax, 0);
    EXPECT_EQ(v.nPage, 0u);
    EXPECT_TRUE(GetWindowLongPtrW(w, GWL_STYLE) & WS_VSCROLL) << "the bar stays";
    SCROLLBARINFO sbi{};
    sbi.cbSize = sizeof sbi;
    ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
    EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) << "disabled";
    EXPECT_FALSE(GetWindowLongPtrW(w, GWL_STYLE) & WS_HSCROLL) << "a bar as needed goes";
}

}  // namespace
