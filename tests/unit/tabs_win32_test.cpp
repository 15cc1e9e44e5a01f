// Tab sets on real windows: a TabControl's items as its TabButtons come,
// go and come back, its tab sizes and pages; the links between tabs and
// SubForms; a TabBar's selection stepped and clicked, and its tabs drawn
// with the selected one on top.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/tabs_win32.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisettle.h"
#include "guiobj/guitab.h"
#include "guiobj/tablinks.h"
#include "guiwinfixture.h"
#include "themecanvas_win32.h"
#include "winshell/winapp.h"
#include "winshell/winbars.h"
#include "winshell/winkeyboard.h"

namespace {

class TabWindows : public GuiWindowFixture {
protected:
    // The captions of a TabControl's items, in order, joined by blanks.
    static std::string items(const char* control) {
        HWND w = windowof(control);
        std::string all;
        int count = int(SendMessageW(w, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; i++) {
            wchar_t text[64] = {};
            TCITEMW it{};
            it.mask = TCIF_TEXT;
            it.pszText = text;
            it.cchTextMax = 64;
            SendMessageW(w, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it));
            if (i) all += ' ';
            for (wchar_t* c = text; *c; c++) all += char(*c);
        }
        return all;
    }
    static RECT itemrect(const char* control, int i) {
        RECT r{};
        SendMessageW(windowof(control), TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // Whether its window is shown (its form may not be yet).
    static bool shown(HWND w) { return w && (GetWindowLongPtrW(w, GWL_STYLE) & WS_VISIBLE); }
    static void pump() {
        for (int i = 0; i < 3; i++) pumppending(0);
    }
    void tabcontrol() {
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
        run(U"'F.T'⎕WC'TabControl'('Posn' 0 0)('Size' 300 400)");
        run(U"'F.T.A'⎕WC'TabButton'('Caption' 'Alpha')");
        run(U"'F.T.B'⎕WC'TabButton'('Caption' 'Beta')");
        run(U"'F.T.C'⎕WC'TabButton'('Caption' 'Gamma')");
    }
    void tabbar() {
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)");
        run(U"'F.R'⎕WC'TabBar'('Coord' 'Pixel')");
        run(U"'F.R.X'⎕WC'TabBtn'('Caption' 'One')('Posn' 0 0)('Size' 20 60)");
        run(U"'F.R.Y'⎕WC'TabBtn'('Caption' 'Two')('Posn' 0 50)('Size' 20 60)");
        run(U"'F.R.Z'⎕WC'TabBtn'('Caption' 'Three')('Posn' 0 100)('Size' 20 60)");
    }
};

// A hidden TabButton has no tab; shown again it goes back where it was first
// put, or at the end when fewer tabs are left.
TEST_F(TabWindows, VisibleTakesATabAwayAndPutsItBack) {
    tabcontrol();
    run(U"'F.T.D'⎕WC'TabButton'('Caption' 'Delta')('Visible' 0)");
    struct Step {
        const char32_t* line;
        const char* want;
    };
    const Step steps[] = {
        {U"", "Alpha Beta Gamma"},
        {U"F.T.B.Visible←0", "Alpha Gamma"},
        {U"F.T.B.Visible←1", "Alpha Beta Gamma"},
        {U"F.T.B.Visible←1", "Alpha Beta Gamma"},
        {U"F.T.D.Visible←1", "Alpha Beta Gamma Delta"},
        {U"F.T.A.Visible←0 ⋄ F.T.B.Visible←0", "Gamma Delta"},
        {U"F.T.B.Visible←1", "Gamma Beta Delta"},
        {U"F.T.A.Visible←1", "Alpha Gamma Beta Delta"},
        {U"F.T.C.Caption←'Gamma2'", "Alpha Gamma2 Beta Delta"},
        {U"⎕EX'F.T.B'", "Alpha Gamma2 Delta"},
    };
    for (const Step& s : steps) {
        if (*s.line) run(s.line);
        EXPECT_EQ(items("F.T"), s.want) << "at step " << (&s - steps);
    }
    EXPECT_TRUE(holds(U"1 1≡(F.T.A.Visible),F.T.D.Visible"));
}

// A TabButton's State is its tab's: pressed, highlighted, kept while hidden.
TEST_F(TabWindows, StateIsTheTabsState) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.T'⎕WC'TabControl'");
    run(U"'F.T.A'⎕WC'TabButton'('Caption' 'Alpha')('State' 1)");
    run(U"'F.T.B'⎕WC'TabButton'('Caption' 'Beta')");
    auto state = [](int i) {
        TCITEMW it{};
        it.mask = TCIF_STATE;
        it.dwStateMask = DWORD(-1);
        SendMessageW(windowof("F.T"), TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it));
        return it.dwState & 3;
    };
    EXPECT_EQ(state(0), 1u);
    EXPECT_EQ(state(1), 0u);
    run(U"F.T.B.State←2");
    EXPECT_EQ(state(1), 2u);
    run(U"F.T.B.Visible←0 ⋄ F.T.B.Visible←1");
    EXPECT_EQ(state(1), 2u);
    run(U"F.T.A.State←0");
    EXPECT_EQ(state(0), 0u);
}

// A TabControl shows the first ImageList of its ImageListObj, each tab the
// image of its TabButton's ImageIndex (none without one), also after it was
// hidden and shown, and a tab's image follows a new ImageIndex.
TEST_F(TabWindows, ImagesFromImageListObjAndImageIndex) {
    run(U"'IA'⎕WC'ImageList'('Size' 16 16) ⋄ 'IB'⎕WC'ImageList'('Size' 16 16)");
    run(U"'F'⎕WC'Form'");
    run(U"'F.T'⎕WC'TabControl'('ImageListObj' 'IA')");
    run(U"'F.T.A'⎕WC'TabButton'('Caption' 'Alpha')('ImageIndex' 3)");
    run(U"'F.T.B'⎕WC'TabButton'('Caption' 'Beta')");
    HWND w = windowof("F.T");
    ASSERT_NE(w, nullptr);
    auto image = [w](int i) {
        TCITEMW it{};
        it.mask = TCIF_IMAGE;
        it.iImage = 99;
        SendMessageW(w, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it));
        return it.iImage;
    };
    EXPECT_EQ(TabCtrl_GetImageList(w), imagelist_handle(objectnamed("IA")));
    EXPECT_TRUE(holds(U"'IA'≡'F.T'⎕WG'ImageListObj'"));
    EXPECT_EQ(image(0), 2) << "less ⎕IO";
    EXPECT_EQ(image(1), -1) << "none given";
    run(U"F.T.B.ImageIndex←1");
    EXPECT_EQ(image(1), 0);
    run(U"F.T.A.Visible←0 ⋄ F.T.A.ImageIndex←2 ⋄ F.T.A.Visible←1");
    EXPECT_EQ(image(0), 1) << "a hidden tab's new image, once it is back";
    run(U"'F.T'⎕WS'ImageListObj' 'IB'");
    EXPECT_EQ(TabCtrl_GetImageList(w), imagelist_handle(objectnamed("IB")));
    EXPECT_TRUE(holds(U"'IB'≡'F.T'⎕WG'ImageListObj'"));
    EXPECT_EQ(runquiet(U"F.T.A.ImageIndex←1 2"), uint32_t(ERR_LENGTH));
    EXPECT_EQ(image(0), 1) << "a refused ImageIndex keeps the old";
    run(U"⎕EX'IB'");
    EXPECT_EQ(TabCtrl_GetImageList(w), nullptr) << "an ImageList gone is not shown";
}

// ¯1 ¯1 makes tabs as wide as their captions; two numbers a fixed size.
TEST_F(TabWindows, TabSizeFixedOrByText) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')");
    run(U"'F.T'⎕WC'TabControl'('Posn' 0 0)('Size' 200 380)('TabSize' ¯1 ¯1)");
    run(U"'F.T.A'⎕WC'TabButton'('Caption' 'A')");
    run(U"'F.T.B'⎕WC'TabButton'('Caption' 'A much longer caption')");
    EXPECT_EQ(styleof("F.T") & TCS_FIXEDWIDTH, 0u);
    RECT a = itemrect("F.T", 0), b = itemrect("F.T", 1);
    EXPECT_GT(b.right - b.left, a.right - a.left + 40);
    EXPECT_TRUE(holds(U"¯1 ¯1≡F.T.TabSize"));
    run(U"F.T.TabSize←90 24");
    EXPECT_NE(styleof("F.T") & TCS_FIXEDWIDTH, 0u);
    a = itemrect("F.T", 0), b = itemrect("F.T", 1);
    EXPECT_EQ(a.right - a.left, 90);
    EXPECT_EQ(b.right - b.left, 90);
    EXPECT_EQ(a.bottom - a.top, 24);
    EXPECT_TRUE(holds(U"90 24≡F.T.TabSize"));
    run(U"F.T.TabSize←¯1 30");
    EXPECT_EQ(styleof("F.T") & TCS_FIXEDWIDTH, 0u);
    a = itemrect("F.T", 0), b = itemrect("F.T", 1);
    EXPECT_GT(b.right - b.left, a.right - a.left + 40);
}

// A tab's TabObj is the first SubForm by number that names it, a tab no
// page names has ⎕NULL, and a page's TabObj is as it was given (a name in
// full).  Pages follow the selected tab.
TEST_F(TabWindows, LinksAndPages) {
    tabcontrol();
    run(U"'F.T.S1'⎕WC'SubForm'('TabObj' F.T.A)");
    run(U"'F.T.S2'⎕WC'SubForm'('TabObj' 'F.T.A')");
    run(U"'F.T.S3'⎕WC'SubForm'('TabObj' 'F.T.B')");
    const char32_t* const links[] = {U"F.T.A.TabObj≡F.T.S1", U"F.T.B.TabObj≡F.T.S3", U"F.T.C.TabObj≡⎕NULL",
                                      U"F.T.S1.TabObj≡F.T.A", U"'#.F.T.A'≡F.T.S2.TabObj", U"F.T.TabObj≡F.T.A"};
    for (size_t i = 0; i < std::size(links); i++) EXPECT_TRUE(holds(links[i])) << "link " << i;
    // the selected tab's page shows, in the area below the tabs
    HWND control = windowof("F.T");
    EXPECT_TRUE(shown(windowof("F.T.S1")));
    EXPECT_FALSE(shown(windowof("F.T.S3")));
    RECT page = placeof("F.T.S1"), tab = itemrect("F.T", 0);
    EXPECT_GE(page.top, tab.bottom);
    SendMessageW(control, TCM_SETCURSEL, 1, 0);
    pump();
    EXPECT_TRUE(shown(windowof("F.T.S3")));
    EXPECT_FALSE(shown(windowof("F.T.S1")));
    EXPECT_FALSE(shown(windowof("F.T.S2")));
    EXPECT_TRUE(holds(U"F.T.TabObj≡F.T.B"));
    // a page whose tab goes away is shown by the tab it names instead
    run(U"F.T.S3.TabObj←F.T.C");
    EXPECT_TRUE(holds(U"F.T.C.TabObj≡F.T.S3"));
    EXPECT_TRUE(holds(U"F.T.B.TabObj≡⎕NULL"));
    // with the first page gone the other one naming the tab answers
    run(U"⎕EX'F.T.S1'");
    EXPECT_TRUE(holds(U"F.T.A.TabObj≡F.T.S2"));
}

// Stepping forward from the last tab takes the first that is active and
// shown; a click where the selected tab covers a neighbour keeps it.
TEST_F(TabWindows, TabBarStepsAndClicks) {
    tabbar();
    int32_t x = objectnamed("F.R.X"), y = objectnamed("F.R.Y"), z = objectnamed("F.R.Z");
    HWND bar = windowof("F.R");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.X"));
    struct Step {
        const char32_t* setup;
        int32_t from;
        bool forward;
        const char* want;
    };
    const Step steps[] = {
        {U"", x, true, "F.R.Y"},
        {U"", y, true, "F.R.Z"},
        {U"", z, true, "F.R.X"},
        // skipping an inactive tab and a hidden one; none left: nothing changes
        {U"F.R.X.Active←0", z, true, "F.R.Y"},
        {U"F.R.Y.Visible←0", z, true, "F.R.Y"},
        {U"F.R.X.Active←1", z, false, "F.R.X"},
        {U"F.R.Y.Visible←1", x, false, "F.R.Z"},
        // an inactive tab is not stepped from
        {U"F.R.Z.Active←0", z, true, "F.R.Z"},
        // nor is a tab of an inactive bar
        {U"F.R.Z.Active←1 ⋄ F.R.Active←0", z, true, "F.R.Z"},
        {U"F.R.Active←1", z, true, "F.R.X"},
    };
    for (const Step& s : steps) {
        if (*s.setup) run(s.setup);
        tabbar_nexttab(s.from, s.forward);
        pump();
        EXPECT_TRUE(holds(U"F.R.TabObj≡" + wide(s.want))) << "step " << (&s - steps);
    }
    // a tab that moves or grows is laid out again, with its region
    run(U"F.R.Y.Size←20 80");
    EXPECT_EQ(tabbtn_rect(y).right - tabbtn_rect(y).left, 80);
    run(U"F.R.Y.Size←20 60");
    EXPECT_EQ(tabbtn_rect(y).right, 110);
    EXPECT_TRUE(holds(U"(0 50)(20 60)≡F.R.Y.(Posn Size)"));
    // X covers 0-59, Y 50-109: 55 lies under both, and the selected one has it
    struct Click {
        int px;
        const char* want;
    };
    const Click clicks[] = {{55, "F.R.X"}, {70, "F.R.Y"}, {55, "F.R.Y"}, {20, "F.R.X"}, {130, "F.R.Z"}, {250, "F.R.Z"}};
    for (const Click& c : clicks) {
        SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.px, 10));
        SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(c.px, 10));
        pump();
        EXPECT_TRUE(holds(U"F.R.TabObj≡" + wide(c.want))) << "click at " << c.px;
    }
}

// The other tabs are clipped where the selected one covers them.
TEST_F(TabWindows, SelectedTabDrawnOnTop) {
    tabbar();
    int32_t bar = objectnamed("F.R");
    const COLORREF face = GetSysColor(COLOR_BTNFACE), ink = RGB(0, 0, 0);
    struct Case {
        const char* select;
        COLORREF at50, at59;   // Y's left edge, X's right edge, row 10
    };
    for (Case c : {Case{"F.R.X", face, ink}, Case{"F.R.Y", ink, face}}) {
        tab_selected(objectnamed(c.select));
        Canvas canvas(300, 24);
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
        tabbar_paint(bar, canvas.dc);
        EXPECT_EQ(canvas.at(50, 10), c.at50) << c.select;
        EXPECT_EQ(canvas.at(59, 10), c.at59) << c.select;
        // the third tab's fill and right edge, the space after it untouched
        EXPECT_EQ(canvas.at(150, 10), face) << c.select;
        EXPECT_EQ(canvas.at(159, 10), ink) << c.select;
        EXPECT_EQ(canvas.at(200, 10), BACK) << c.select;
    }
}


// The selected TabBtn's page is open towards it: a strip of the page's
// colour over the page's border where the tab meets it, ended in the frame
// colour; no strip for a page whose tab is not selected.  A page that
// names another tab of the bar takes the selection along.
TEST_F(TabWindows, JoiningStripAndMovedLink) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)");
    run(U"'F.R'⎕WC'TabBar'('Align' 'Bottom')");
    run(U"'F.R.X'⎕WC'TabBtn'('Caption' 'One')('Posn' 0 10)('Size' 20 60)");
    run(U"'F.R.Y'⎕WC'TabBtn'('Caption' 'Two')('Posn' 0 80)('Size' 20 60)");
    // the page ends where the tab begins
    RECT top = tabbtn_rect(objectnamed("F.R.X"));
    MapWindowPoints(windowof("F.R"), windowof("F"), reinterpret_cast<POINT*>(&top), 2);
    run(U"'F.P'⎕WC'SubForm'('Posn' 0 0)('Size' " + wide(std::to_string(top.top).c_str()) +
        U" 300)('Border' 1)('BCol' 0 200 0)('TabObj' F.R.X)");
    HWND page = windowof("F.P");
    ASSERT_NE(page, nullptr);
    RECT pw{};
    GetWindowRect(page, &pw);
    int w = pw.right - pw.left, h = pw.bottom - pw.top;
    // the tab's top edge in the page's window: the strip is the row above it
    RECT tab = tabbtn_rect(objectnamed("F.R.X"));
    MapWindowPoints(windowof("F.R"), nullptr, reinterpret_cast<POINT*>(&tab), 2);
    OffsetRect(&tab, -pw.left, -pw.top);
    int row = tab.top - 1;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, h);
    const COLORREF green = RGB(0, 200, 0), frame = GetSysColor(COLOR_WINDOWFRAME);
    {
        Canvas c(w, h);
        ASSERT_TRUE(subform_tabstrip(c.dc, objectnamed("F.P")));
        EXPECT_EQ(c.at(tab.left, row), frame);
        EXPECT_EQ(c.at(tab.right - 1, row), frame);
        for (int x = tab.left + 1; x < tab.right - 1; x++) EXPECT_EQ(c.at(x, row), green) << x;
        EXPECT_EQ(c.at(tab.right, row), BACK);
        EXPECT_EQ(c.at(tab.left + 5, row - 1), BACK);
        EXPECT_EQ(c.at(tab.left - 1, row), BACK);
    }
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.X"));
    run(U"F.P.TabObj←F.R.Y");
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.Y"));
    EXPECT_TRUE(holds(U"F.R.X.TabObj≡⎕NULL"));
    // a page whose tab is not the selected one has no strip
    run(U"'F.Q'⎕WC'SubForm'('Posn' 0 0)('Size' 50 50)('TabObj' F.R.X)");
    Canvas c(50, 50);
    EXPECT_FALSE(subform_tabstrip(c.dc, objectnamed("F.Q")));
    EXPECT_TRUE(c.untouched());
}


// Ctrl+Tab on a page steps its set to the next tab, Ctrl+Shift+Tab back,
// wrapping round; the page of the new tab shows.
TEST_F(TabWindows, CtrlTabStepsThePages) {
    tabcontrol();
    run(U"'F.T.S1'⎕WC'SubForm'('TabObj' F.T.A)");
    run(U"'F.T.S2'⎕WC'SubForm'('TabObj' F.T.B)");
    run(U"'F.T.S1.E'⎕WC'Edit'('Posn' 5 5)('Size' 20 80)");
    int32_t edit = objectnamed("F.T.S1.E");
    struct Key {
        int shift;
        const char32_t* want;
    };
    constexpr int ctrl = 2, shift = 1;
    for (Key k : {Key{ctrl, U"F.T.B"}, Key{ctrl, U"F.T.C"}, Key{ctrl, U"F.T.A"}, Key{ctrl | shift, U"F.T.C"},
                  Key{ctrl | shift, U"F.T.B"}}) {
        EXPECT_EQ(dialogkey(edit, VK_TAB, k.shift), 1);
        pump();
        EXPECT_TRUE(holds(U"F.T.TabObj≡" + std::u32string(k.want)));
    }
    EXPECT_TRUE(shown(windowof("F.T.S2")));
    EXPECT_FALSE(shown(windowof("F.T.S1")));
}


// A tab selected beyond the bar's right edge is scrolled in by its right
// edge, the others moving with it.
TEST_F(TabWindows, SelectedTabScrolledIntoView) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)");
    run(U"'F.R'⎕WC'TabBar'");
    RECT bar{};
    GetClientRect(windowof("F.R"), &bar);
    int over = int(bar.right) + 40;
    run(U"'F.R.X'⎕WC'TabBtn'('Caption' 'One')('Posn' 0 0)('Size' 20 100)");
    run(U"'F.R.Z'⎕WC'TabBtn'('Caption' 'Far')('Posn' 0 " + wide(std::to_string(over - 100).c_str()) +
        U")('Size' 20 100)");
    int32_t x = objectnamed("F.R.X"), z = objectnamed("F.R.Z");
    tab_selected(z);
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.Z"));
    EXPECT_EQ(tabbtn_rect(z).right, bar.right);
    EXPECT_EQ(tabbtn_rect(z).left, bar.right - 100);
    EXPECT_EQ(tabbtn_rect(x).left, -40);
    // back to the first: in view again by its left edge
    tab_selected(x);
    EXPECT_EQ(tabbtn_rect(x).left, 0);
    EXPECT_EQ(tabbtn_rect(z).right, over);
}


// A TabBar that scrolls with buttons of its own counts its TabBtns as its
// contents: a tab brought into view moves its stored position with it, so
// that its buttons scroll back to the start from there.
TEST_F(TabWindows, ATabBroughtIntoViewMovesTheBarsScrollPosition) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)");
    run(U"'F.R'⎕WC'TabBar'('HScroll' ¯2)('Size' 30 200)");
    run(U"'F.R.X'⎕WC'TabBtn'('Caption' 'One')('Posn' 0 0)('Size' 20 100)");
    run(U"'F.R.Z'⎕WC'TabBtn'('Caption' 'Far')('Posn' 0 250)('Size' 20 100)");
    int32_t bar = objectnamed("F.R"), x = objectnamed("F.R.X"), z = objectnamed("F.R.Z");
    bar_updatescroll(bar);
    EXPECT_TRUE(bar_isshown(bar, true)) << "350 pixels of tabs in 200";
    EXPECT_EQ(bar_position(bar, true), 1);
    tab_selected(z);
    RECT client{};
    GetClientRect(windowof("F.R"), &client);
    EXPECT_EQ(tabbtn_rect(z).right, client.right);
    int moved = 350 - int(client.right);
    EXPECT_EQ(tabbtn_rect(x).left, -moved);
    EXPECT_EQ(bar_position(bar, true), 1 + moved) << "the position follows the tabs";
    EXPECT_TRUE(bar_scroll(bar, true, -2));
    EXPECT_EQ(bar_position(bar, true), 1);
    EXPECT_EQ(tabbtn_rect(x).left, 0) << "the buttons scroll the tabs back to the start";
    EXPECT_EQ(tabbtn_rect(z).right, 350);
    EXPECT_TRUE(bar_scroll(bar, true, 2));
    EXPECT_GE(bar_position(bar, true), 1 + moved) << "and on to the end";
    EXPECT_EQ(tabbtn_rect(x).left, 1 - bar_position(bar, true));
    // a bar without its own scrolling keeps no position
    run(U"'F.S'⎕WC'TabBar'('Size' 30 200)('Posn' 100 0)");
    run(U"'F.S.X'⎕WC'TabBtn'('Caption' 'One')('Posn' 0 250)('Size' 20 100)");
    tab_selected(objectnamed("F.S.X"));
    EXPECT_EQ(bar_position(objectnamed("F.S"), true), 1);
}

// A TabControl's switches are its window's styles, given at creation or
// later, and read back as given; tabs on the left put the pages beside them.
TEST_F(TabWindows, SwitchesAreTheControlsStyles) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.T'⎕WC'TabControl'('Posn' 0 0)('Size' 300 400)");
    run(U"'F.T.A'⎕WC'TabButton'('Caption' 'Alpha')");
    run(U"'F.T.S'⎕WC'SubForm'('TabObj' F.T.A)");
    EXPECT_TRUE(holds(U"('Tabs' 'Top' 0 'Right' 'Centre' 'Normal' 0)≡F.T.(Style Align MultiLine Justify TabJustify TabFocus FlatSeparators)"));
    struct Case {
        const char32_t* line;
        uint32_t mask, want;
        const char32_t* shown;
    };
    const Case cases[] = {
        {U"F.T.Align←'Bottom'", TCS_BOTTOM | TCS_VERTICAL, TCS_BOTTOM, U"'Bottom'≡F.T.Align"},
        {U"F.T.Align←'Right'", TCS_BOTTOM | TCS_VERTICAL, TCS_RIGHT | TCS_VERTICAL, U"'Right'≡F.T.Align"},
        {U"F.T.Style←'FlatButtons'", TCS_BUTTONS | TCS_FLATBUTTONS, TCS_BUTTONS | TCS_FLATBUTTONS, U"'FlatButtons'≡F.T.Style"},
        {U"F.T.Style←'Buttons'", TCS_BUTTONS | TCS_FLATBUTTONS, TCS_BUTTONS, U"'Buttons'≡F.T.Style"},
        {U"F.T.MultiLine←1", TCS_MULTILINE, TCS_MULTILINE, U"1≡F.T.MultiLine"},
        {U"F.T.Justify←'None'", TCS_RAGGEDRIGHT, TCS_RAGGEDRIGHT, U"'None'≡F.T.Justify"},
        {U"F.T.TabFocus←'Never'", TCS_FOCUSNEVER | TCS_FOCUSONBUTTONDOWN, TCS_FOCUSNEVER, U"'Never'≡F.T.TabFocus"},
        {U"F.T.TabJustify←'Edge'", TCS_FORCEICONLEFT | TCS_FORCELABELLEFT, TCS_FORCELABELLEFT, U"'Edge'≡F.T.TabJustify"},
        // the others stay as they were
        {U"F.T.HotTrack←1", TCS_MULTILINE | TCS_HOTTRACK, TCS_MULTILINE | TCS_HOTTRACK, U"1≡F.T.HotTrack"},
        {U"F.T.MultiLine←0", TCS_MULTILINE | TCS_HOTTRACK, TCS_HOTTRACK, U"0≡F.T.MultiLine"},
    };
    for (const Case& c : cases) {
        run(c.line);
        EXPECT_EQ(styleof("F.T") & c.mask, c.want) << "case " << (&c - cases);
        EXPECT_TRUE(holds(c.shown)) << "case " << (&c - cases);
    }
    run(U"F.T.FlatSeparators←1");
    EXPECT_EQ(SendMessageW(windowof("F.T"), TCM_GETEXTENDEDSTYLE, 0, 0) & TCS_EX_FLATSEPARATORS, TCS_EX_FLATSEPARATORS);
    EXPECT_TRUE(holds(U"1≡F.T.FlatSeparators"));
    // tabs along the left: the page lies beside them, not under them
    run(U"F.T.Align←'Left'");
    RECT tab = itemrect("F.T", 0), page = placeof("F.T.S");
    EXPECT_GE(page.left, tab.right);
    EXPECT_NE(runquiet(U"F.T.Align←'Middle'"), 0u);
    EXPECT_TRUE(holds(U"'Left'≡F.T.Align"));
    // given at creation, with the extended style
    run(U"'F.U'⎕WC'TabControl'('Align' 'Bottom')('FlatSeparators' 1)('MultiLine' 1)");
    EXPECT_EQ(styleof("F.U") & (TCS_BOTTOM | TCS_VERTICAL | TCS_MULTILINE), uint32_t(TCS_BOTTOM | TCS_MULTILINE));
    EXPECT_EQ(SendMessageW(windowof("F.U"), TCM_GETEXTENDEDSTYLE, 0, 0) & TCS_EX_FLATSEPARATORS, TCS_EX_FLATSEPARATORS);
}


// The focus given to a page selects its tab; a tab's Select brings its page
// to the top and gives it the focus.
TEST_F(TabWindows, FocusAndPagesGoTogether) {
    tabbar();
    run(U"'F.P1'⎕WC'SubForm'('Posn' 30 0)('Size' 100 200)('TabObj' F.R.X)");
    run(U"'F.P2'⎕WC'SubForm'('Posn' 30 0)('Size' 100 200)('TabObj' F.R.Y)");
    HWND p1 = windowof("F.P1"), p2 = windowof("F.P2");
    ShowWindow(windowof("F"), SW_SHOWNORMAL);
    pump();
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.X"));
    SetFocus(p2);
    pump();
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.Y"));
    tab_selected(objectnamed("F.R.X"));
    pump();
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.X"));
    EXPECT_EQ(GetFocus(), p1);
    // the page on top: the first sibling in z-order of the two
    for (HWND c = GetWindow(p1, GW_HWNDFIRST); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != p1 && c != p2) continue;
        EXPECT_EQ(c, p1);
        break;
    }
}


struct PageAttachCase {
    const char32_t* subform;
    const char32_t* attach;
};

// A SubForm made as a TabBtn's page stretches with its form unless its
// Attach is given; the page of a TabButton, or of nothing, keeps the
// general rule.
TEST_F(TabWindows, APageOfATabBtnStretchesWithItsForm) {
    tabbar();
    run(U"'F.T'⎕WC'TabControl'('Posn' 0 200)('Size' 100 100) ⋄ 'F.T.A'⎕WC'TabButton'('Caption' 'A')");
    const PageAttachCase cases[] = {
        {U"('TabObj' F.R.X)", U"'Top' 'Left' 'Bottom' 'Right'"},
        {U"('TabObj' 'F.R.Y')", U"'Top' 'Left' 'Bottom' 'Right'"},
        {U"('TabObj' F.R.Z)('Attach' 'Top' 'Left' 'Top' 'Left')", U"'Top' 'Left' 'Top' 'Left'"},
        {U"('TabObj' F.T.A)", U"'None' 'None' 'None' 'None'"},
        {U"", U"'None' 'None' 'None' 'None'"},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        run(U"'F.P'⎕WC'SubForm'('Posn' 30 0)('Size' 100 200)" + std::u32string(cases[i].subform));
        EXPECT_TRUE(holds(U"(" + std::u32string(cases[i].attach) + U")≡'F.P'⎕WG'Attach'")) << "case " << i;
        run(U"⎕EX'F.P'");
    }
    // the form grown: the page of a TabBtn grows with it
    run(U"'F.P'⎕WC'SubForm'('Posn' 30 0)('Size' 100 200)('TabObj' F.R.X)");
    run(U"'F'⎕WS'Size' 250 350");
    EXPECT_TRUE(holds(U"150 250≡'F.P'⎕WG'Size'"));
}

// The page of a TabBar's tab is a stop of the tab order itself (the focus
// on it selects its tab), before the objects on it; a TabButton's page, or
// a SubForm of no tab, is none, and the arrows step over every SubForm.
TEST_F(TabWindows, TheTabOrderStopsAtTheShownPageOfATabBtn) {
    tabbar();
    run(U"'F.E'⎕WC'Edit' '' (150 0) (20 80)");
    run(U"'F.P1'⎕WC'SubForm'('Posn' 30 0)('Size' 100 200)('TabObj' F.R.X) ⋄ 'F.P1.E'⎕WC'Edit' '' (10 10) (20 80)");
    run(U"'F.P2'⎕WC'SubForm'('Posn' 30 0)('Size' 100 200)('TabObj' F.R.Y) ⋄ 'F.P2.E'⎕WC'Edit' '' (10 10) (20 80)");
    run(U"'F.T'⎕WC'TabControl'('Posn' 0 200)('Size' 100 100) ⋄ 'F.T.A'⎕WC'TabButton'('Caption' 'A')");
    run(U"'F.Q'⎕WC'SubForm'('Posn' 0 220)('Size' 50 50)('TabObj' F.T.A)");
    run(U"'F.S'⎕WC'SubForm'('Posn' 160 100)('Size' 30 30)");
    showform("F");
    struct Stop {
        const char* object;
        int mode;
        bool stop;
    };
    const Stop stops[] = {
        {"F.P1", 1, true}, {"F.P1", 0, false}, {"F.Q", 1, false}, {"F.S", 1, false},
    };
    for (const Stop& c : stops) {
        int32_t n = objectnamed(c.object);
        EXPECT_EQ(gui_istabstop(n, c.mode), c.stop ? n : 0) << c.object << " mode " << c.mode;
    }
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.X"));
    int32_t e = objectnamed("F.E");
    // from the Edit before the pages: the shown page, then its Edit; the hidden page's are passed over
    int32_t first = gui_tabnext(e, false, 1);
    EXPECT_EQ(first, objectnamed("F.P1"));
    EXPECT_EQ(gui_tabnext(first, false, 1), objectnamed("F.P1.E"));
    int32_t after = gui_tabnext(objectnamed("F.P1.E"), false, 1);
    EXPECT_NE(after, objectnamed("F.P2"));
    EXPECT_NE(after, objectnamed("F.P2.E"));
    EXPECT_NE(after, 0);
}

// A caption in a font with an escapement is drawn turned about the tab's
// centre: turned a quarter, its ink stands taller than it is wide.
TEST_F(TabWindows, RotatedCaptionTurnsAboutTheCentre) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)");
    run(U"'F.R'⎕WC'TabBar'('Coord' 'Pixel')('Size' 120 300)");
    run(U"'F.R.FNT'⎕WC'Font'('PName' 'Arial')('Size' 16)('Rotate' (○0.5))");
    run(U"'F.R.X'⎕WC'TabBtn'('Caption' 'Rotated')('Posn' 0 0)('Size' 110 40)('FontObj' 'F.R.FNT')");
    run(U"'F.R.Y'⎕WC'TabBtn'('Caption' 'Level')('Posn' 0 60)('Size' 40 110)");
    Canvas c(300, 120);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    tabbar_paint(objectnamed("F.R"), c.dc);
    // the ink of each caption, inside its tab's outline
    auto inkbox = [&](RECT t) {
        RECT box{t.right, t.bottom, t.left, t.top};
        const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
        for (int y = t.top + 3; y < t.bottom - 3; y++)
            for (int x = t.left + 3; x < t.right - 4; x++)
                if (c.at(x, y) == text) {
                    box.left = std::min(box.left, LONG(x)), box.right = std::max(box.right, LONG(x + 1));
                    box.top = std::min(box.top, LONG(y)), box.bottom = std::max(box.bottom, LONG(y + 1));
                }
        return box;
    };
    RECT turned = inkbox(tabbtn_rect(objectnamed("F.R.X"))), level = inkbox(tabbtn_rect(objectnamed("F.R.Y")));
    ASSERT_LT(turned.left, turned.right);
    ASSERT_LT(level.left, level.right);
    EXPECT_GT(turned.bottom - turned.top, 2 * (turned.right - turned.left));
    EXPECT_GT(level.right - level.left, 2 * (level.bottom - level.top));
    // centred on the tab, give or take a pixel or two
    RECT x = tabbtn_rect(objectnamed("F.R.X"));
    EXPECT_NEAR((turned.top + turned.bottom) / 2, (x.top + x.bottom) / 2, 3);
    EXPECT_NEAR((turned.left + turned.right) / 2, (x.left + x.right) / 2, 3);
}


// A TabControl's tips name their tabs by index: the tip over a tab is its
// TabButton's Tip, whatever object has that number as its identifier.
TEST_F(TabWindows, TipOfTheTabUnderThePointer) {
    tabcontrol();
    run(U"F.T.B.Tip←'About beta'");
    run(U"F.T.A.Tip←'About alpha'");
    HWND control = windowof("F.T");
    auto tips = reinterpret_cast<HWND>(SendMessageW(control, TCM_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    for (int i : {1, 0, 2}) {
        NMTTDISPINFOW t{};
        t.hdr.hwndFrom = tips;
        t.hdr.idFrom = UINT_PTR(i);
        t.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(GetParent(control), WM_NOTIFY, WPARAM(i), reinterpret_cast<LPARAM>(&t));
        std::wstring got = t.lpszText && t.lpszText != LPSTR_TEXTCALLBACKW ? t.lpszText : t.szText;
        EXPECT_EQ(got, i == 1 ? L"About beta" : i == 0 ? L"About alpha" : L"") << "tab " << i;
    }
}


// A page shown by a change of the selected tab takes the focus into its
// first field, unless the tabs themselves have it; with TabFocus 'Never' a
// page with nothing to focus takes it itself.
TEST_F(TabWindows, ThePageShownTakesTheFocus) {
    tabcontrol();
    run(U"'F.T.S1'⎕WC'SubForm'('TabObj' F.T.A)");
    run(U"'F.T.S2'⎕WC'SubForm'('TabObj' F.T.B)");
    run(U"'F.T.S3'⎕WC'SubForm'('TabObj' F.T.C)");
    run(U"'F.T.S2.E'⎕WC'Edit'('Posn' 5 5)('Size' 20 80)");
    run(U"'F.T.S1.E'⎕WC'Edit'('Posn' 5 5)('Size' 20 80)");
    HWND control = windowof("F.T");
    // the new windows shown, as at the next prompt
    gui_settle(0);
    pump();
    SetFocus(windowof("F.T.S1"));
    SendMessageW(control, TCM_SETCURSEL, 1, 0);
    pump();
    EXPECT_EQ(GetFocus(), windowof("F.T.S2.E"));
    // the Tab key's walk passes over the hidden page's field
    int32_t shown = objectnamed("F.T.S2.E"), hidden = objectnamed("F.T.S1.E");
    for (bool back : {false, true}) {
        int32_t next = gui_tabwalk(shown, back, gui_istabstop, 1);
        EXPECT_NE(next, hidden) << back;
    }
    EXPECT_NE(tabpage_hidden(hidden), 0);
    EXPECT_EQ(tabpage_hidden(shown), 0);
    SetFocus(control);
    SendMessageW(control, TCM_SETCURSEL, 0, 0);
    pump();
    EXPECT_EQ(GetFocus(), control);
    run(U"F.T.TabFocus←'Never'");
    SendMessageW(control, TCM_SETCURSEL, 2, 0);
    pump();
    EXPECT_EQ(GetFocus(), windowof("F.T.S3"));
}


struct DockRequest {
    int32_t kind;
    RECT area;
};
DWORD WINAPI askfromanotherthread(void* arg) {
    auto* a = static_cast<std::pair<HWND, DockRequest*>*>(arg);
    return DWORD(SendMessageW(a->first, 3125, 0, reinterpret_cast<LPARAM>(a->second)));
}

// A dock host's request for the page area travels by pointer: it is
// answered for the window's own thread only.
TEST_F(TabWindows, DockAreaOnlyForItsOwnThread) {
    tabcontrol();
    HWND control = windowof("F.T");
    DockRequest own{7, {}};
    EXPECT_EQ(SendMessageW(control, 3125, 0, reinterpret_cast<LPARAM>(&own)), 1);
    RECT win{};
    GetWindowRect(control, &win);
    EXPECT_EQ(own.kind, 7);
    EXPECT_GE(own.area.left, win.left);
    EXPECT_GT(own.area.top, win.top);
    EXPECT_LE(own.area.right, win.right);
    EXPECT_EQ(SendMessageW(control, 3124, objectnamed("F.T.A"), 0), -1) << "its DockChildren name nothing";
    DockRequest other{7, {1, 2, 3, 4}};
    std::pair<HWND, DockRequest*> arg{control, &other};
    HANDLE t = CreateThread(nullptr, 0, askfromanotherthread, &arg, 0, nullptr);
    ASSERT_NE(t, nullptr);
    // the call waits for this thread's messages
    while (WaitForSingleObject(t, 5) == WAIT_TIMEOUT) pump();
    DWORD answer = 99;
    GetExitCodeThread(t, &answer);
    CloseHandle(t);
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(other.area.left, 1);
    EXPECT_EQ(other.area.bottom, 4);
}


// The box of the pixels of colour ink inside r on canvas c (empty when none).
RECT inkof(const Canvas& c, RECT r, COLORREF ink) {
    RECT box{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++)
            if (c.at(x, y) == ink) {
                box.left = std::min(box.left, LONG(x)), box.right = std::max(box.right, LONG(x + 1));
                box.top = std::min(box.top, LONG(y)), box.bottom = std::max(box.bottom, LONG(y + 1));
            }
    return box;
}

// Side tabs stack their captions a character a line, as many as end 2
// pixels above the tab's bottom; an inactive caption is embossed on a
// raised tab and greyed by the system on a flat one.
TEST_F(TabWindows, StackedAndInactiveCaptions) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)");
    run(U"'F.R'⎕WC'TabBar'('Align' 'Left')('Coord' 'Pixel')");
    run(U"'F.R.S'⎕WC'TabBtn'('Caption' 'ABCDEFGHIJKLMNOP')('Posn' 0 0)('Size' 100 24)");
    run(U"'F.B'⎕WC'TabBar'('Coord' 'Pixel')");
    run(U"'F.B.A'⎕WC'TabBtn'('Caption' 'Active')('Posn' 0 0)('Size' 24 70)('EdgeStyle' 'Plinth')");
    run(U"'F.B.R'⎕WC'TabBtn'('Caption' 'Raised')('Posn' 0 80)('Size' 24 70)('EdgeStyle' 'Plinth')('Active' 0)");
    run(U"'F.B.N'⎕WC'TabBtn'('Caption' 'Flat')('Posn' 0 160)('Size' 24 70)('Active' 0)");
    const COLORREF text = GetSysColor(COLOR_BTNTEXT), flattext = GetSysColor(COLOR_WINDOWTEXT),
                   grey = GetSysColor(COLOR_GRAYTEXT), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    {
        Canvas c(60, 120);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        tabbar_paint(objectnamed("F.R"), c.dc);
        RECT t = tabbtn_rect(objectnamed("F.R.S"));
        // inside the outline, whose bottom line is the tab's last row but one
        RECT inner{t.left + 3, t.top + 2, t.right - 3, t.bottom - 1};
        RECT ink = inkof(c, inner, flattext);
        ASSERT_LT(ink.left, ink.right);
        // a narrow column, cut short of the bottom
        EXPECT_LT(ink.right - ink.left, 14);
        EXPECT_GT(ink.bottom - ink.top, 60);
        EXPECT_LE(ink.bottom, t.bottom - 2);
    }
    Canvas c(300, 30);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    tabbar_paint(objectnamed("F.B"), c.dc);
    auto inside = [](RECT t) { return RECT{t.left + 3, t.top + 3, t.right - 4, t.bottom - 2}; };
    RECT a = inside(tabbtn_rect(objectnamed("F.B.A"))), r = inside(tabbtn_rect(objectnamed("F.B.R"))),
         n = inside(tabbtn_rect(objectnamed("F.B.N")));
    EXPECT_LT(inkof(c, a, text).left, inkof(c, a, text).right) << "active: in the button text colour";
    EXPECT_GE(inkof(c, a, grey).left, inkof(c, a, grey).right);
    EXPECT_LT(inkof(c, r, grey).left, inkof(c, r, grey).right) << "raised: grey";
    EXPECT_LT(inkof(c, r, light).left, inkof(c, r, light).right) << "raised: with its relief";
    // greyed by the system: some ink, and no relief
    RECT g = inkof(c, n, grey), k = inkof(c, n, flattext);
    EXPECT_TRUE(g.left < g.right || k.left < k.right) << "flat: greyed text";
    EXPECT_GE(inkof(c, n, light).left, inkof(c, n, light).right) << "flat: no relief";
}


// A tab's Select with a callback selects it once the callback lets it, and
// Select's default processing alone selects it.
TEST_F(TabWindows, SelectAfterItsCallback) {
    tabbar();
    run(U"no←{0} ⋄ yes←{1}");
    run(U"F.R.Y.Event←'Select' 'no' ⋄ F.R.Z.Event←'Select' 'yes'");
    run(U"1 ⎕NQ 'F.R.Y' 'Select'");
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.X"));
    run(U"1 ⎕NQ 'F.R.Z' 'Select'");
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.Z"));
    // the default processing alone
    run(U"2 ⎕NQ 'F.R.X' 'Select'");
    EXPECT_TRUE(holds(U"F.R.TabObj≡F.R.X"));
}


// A TabBtn made again (as a loaded workspace's is) makes its own region and
// leaves alone whatever handle its record held.
TEST_F(TabWindows, MadeAgainKeepsOthersHandles) {
    tabbar();
    int32_t x = objectnamed("F.R.X");
    DeleteObject(recget<HRGN>(guirec(x), WR_WINDOW));
    HRGN other = CreateRectRgn(0, 0, 5, 5);
    recset<HRGN>(guirec(x), WR_WINDOW, other);
    GuiCreateResult res{};
    guisvc.create[GC_TABBTN](&res, x, 0);
    EXPECT_EQ(res.error, 0);
    EXPECT_EQ(GetObjectType(other), DWORD(OBJ_REGION));
    HRGN own = recget<HRGN>(guirec(x), WR_WINDOW);
    EXPECT_NE(own, other);
    EXPECT_TRUE(PtInRegion(own, 30, 10));
    DeleteObject(other);
}

}  // namespace
