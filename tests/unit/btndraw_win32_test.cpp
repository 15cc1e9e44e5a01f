// Buttons and Group boxes drawn by the program on a memory device context,
// with themes on and both ways off, read back by GetPixel.
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <gtest/gtest.h>

#include <cwchar>

#include "controls/btndraw_win32.h"
#include "controls/ctlbitmaps_win32.h"
#include "controls/frames.h"
#include "controls/frames_win32.h"
#include "guiobj/guisettle.h"
#include "guiwinfixture.h"
#include "themecanvas_win32.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"

namespace {

class BtnDrawWin : public GuiWindowFixture, protected ThemeSwitch {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        on();
    }
    void TearDown() override {
        restore();
        GuiWindowFixture::TearDown();
    }
    // How many pixels of c in r have colour k.
    static int count(const Canvas& c, RECT r, COLORREF k) {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) n += c.at(x, y) == k;
        return n;
    }
};

COLORREF sys(int i) { return GetSysColor(i); }

// Unthemed: the raised frame (frame colour outside at the bottom and
// right, face then highlight at the top and left, shadow inside), pressed
// the other way; the caption in the text colour, embossed when disabled.
TEST_F(BtnDrawWin, ButtonUnthemedFrameAndCaption) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ⋄ 'F.B'⎕WC'Button' 'Go' (10 10) (30 100)");
    int32_t n = objectnamed("F.B");
    RECT cr;
    GetClientRect(windowof("F.B"), &cr);
    const int w = cr.right, h = cr.bottom;
    RECT inner{20, 6, w - 20, h - 6};
    for (bool bysystem : {false, true}) {
        off(bysystem);
        Canvas up(w, h), down(w, h), grey(w, h);
        EXPECT_EQ(drawbutton(up.dc, 1, n), 1);
        EXPECT_EQ(up.at(w - 1, h - 1), sys(COLOR_WINDOWFRAME));
        EXPECT_EQ(up.at(w / 2, 0), sys(COLOR_BTNFACE));
        EXPECT_EQ(up.at(w / 2, 1), sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(up.at(1, h / 2), sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(up.at(w - 2, h / 2), sys(COLOR_BTNSHADOW));
        EXPECT_EQ(up.at(w / 2, h - 2), sys(COLOR_BTNSHADOW));
        EXPECT_EQ(up.at(4, 4), sys(COLOR_BTNFACE));
        EXPECT_GT(count(up, inner, sys(COLOR_BTNTEXT)), 0) << "the caption";
        drawbutton(down.dc, 2, n);
        EXPECT_EQ(down.at(w / 2, 0), sys(COLOR_BTNSHADOW));
        EXPECT_EQ(down.at(w - 1, h / 2), sys(COLOR_BTNHIGHLIGHT));
        drawbutton(grey.dc, 3, n);
        EXPECT_EQ(count(grey, inner, sys(COLOR_BTNTEXT)), 0);
        EXPECT_GT(count(grey, inner, sys(COLOR_GRAYTEXT)), 0);
        EXPECT_GT(count(grey, inner, sys(COLOR_BTNHIGHLIGHT)), 0);
    }
}

// Themed: the theme's own push button under the caption.
TEST_F(BtnDrawWin, ButtonThemed) {
    if (!systemthemed()) GTEST_SKIP() << "the system has no theme in use";
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ⋄ 'F.B'⎕WC'Button' 'Go' (10 10) (30 100)");
    int32_t n = objectnamed("F.B");
    Canvas mine(100, 30), theirs(100, 30);
    EXPECT_EQ(drawbutton(mine.dc, 1, n), 1);
    HANDLE t = realopen(windowof("F.B"), L"BUTTON");
    RECT r{0, 0, 100, 30};
    DrawThemeBackground(t, theirs.dc, BP_PUSHBUTTON, 1, &r, nullptr);
    CloseThemeData(t);
    for (POINT p : {POINT{4, 15}, POINT{50, 4}, POINT{95, 25}, POINT{10, 10}})
        EXPECT_EQ(mine.at(p.x, p.y), theirs.at(p.x, p.y)) << p.x << "," << p.y;
}

// A Group without a theme: with EdgeStyle None the etched frame lowered by
// half the caption height and open over it (from 8 to 2 past its end), the
// caption from 8 pixels in; its own Groove (the default) the same way from
// half its width down; with a theme nothing.
TEST_F(BtnDrawWin, GroupFrameWithItsCaption) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ⋄ 'F.G'⎕WC'Group' 'Grp' (10 10) (60 120)");
    run(U"'F.H'⎕WC'Group' 'Grp' (10 140) (60 120) ('EdgeStyle' 'None')");
    HWND g = windowof("F.G");
    RECT cr;
    GetClientRect(g, &cr);
    ASSERT_GE(cr.right, 100);
    ASSERT_GE(cr.bottom, 50);
    // the caption measured in the Group's font, as the drawing measures it
    Canvas m(4, 4);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(g, WM_GETFONT, 0, 0));
    SelectObject(m.dc, font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SIZE cs;
    GetTextExtentPoint32W(m.dc, L"Grp", 3, &cs);
    off(false);
    struct Case {
        const char* name;
        int top;   // the frame's top row
    };
    for (Case k : {Case{"F.H", int(cs.cy) / 2}, Case{"F.G", 1 + int(cs.cy) / 2}}) {
        Canvas c(cr.right, cr.bottom);
        drawgroupframe(objectnamed(k.name), c.dc, nullptr);
        for (int x = 0; x < cr.right - 2; x++) {
            bool open = x >= 8 && x < 10 + cs.cx + 2;
            if (open) continue;
            EXPECT_EQ(c.at(x, k.top), sys(COLOR_BTNSHADOW)) << k.name << " x " << x;
        }
        EXPECT_EQ(c.at(3, k.top + 1), sys(COLOR_BTNHIGHLIGHT)) << k.name << ": the highlight one pixel lower";
        EXPECT_EQ(c.at(cr.right - 10, k.top + 1), sys(COLOR_BTNHIGHLIGHT)) << k.name;
        EXPECT_EQ(c.at(0, 40), sys(COLOR_BTNSHADOW)) << k.name;
        EXPECT_GT(count(c, RECT{8, 0, 8 + int(cs.cx), int(cs.cy)}, sys(COLOR_WINDOWTEXT)), 0) << k.name << ": caption";
        EXPECT_EQ(count(c, RECT{0, 0, 8, k.top}, sys(COLOR_WINDOWTEXT)), 0) << k.name;
    }
    if (systemthemed()) {
        themes_close();
        visualstyles = 1;
        win_themecalls.themed = saved.themed;
        Canvas c(cr.right, cr.bottom);
        drawgroupframe(objectnamed("F.G"), c.dc, nullptr);
        EXPECT_TRUE(c.untouched()) << "the theme draws Groups";
    }
}


// An owner-drawn Button's WM_DRAWITEM on its form is drawn by the program:
// pressed when selected.
TEST_F(BtnDrawWin, OwnerDrawnButtonIsDrawnOnItsDrawItem) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ⋄ 'F.B'⎕WC'Button' 'Go' (10 10) (30 100)");
    off(false);
    HWND b = windowof("F.B");
    RECT cr;
    GetClientRect(b, &cr);
    for (bool selected : {false, true}) {
        Canvas c(cr.right, cr.bottom);
        DRAWITEMSTRUCT d{ODT_BUTTON, UINT(GetDlgCtrlID(b)), 0, ODA_DRAWENTIRE, selected ? UINT(ODS_SELECTED) : 0u,
                         b, c.dc, cr, 0};
        EXPECT_EQ(SendMessageW(windowof("F"), WM_DRAWITEM, WPARAM(d.CtlID), reinterpret_cast<LPARAM>(&d)), TRUE);
        EXPECT_EQ(c.at(cr.right / 2, 0), sys(selected ? COLOR_BTNSHADOW : COLOR_BTNFACE)) << selected;
        EXPECT_EQ(c.at(cr.right - 1, cr.bottom / 2), sys(selected ? COLOR_BTNHIGHLIGHT : COLOR_WINDOWFRAME)) << selected;
    }
}

// A check box the program paints: kind 1 fills, draws the caption and the
// glyph of its check state where its Align puts it; kind 2 the glyph alone.
TEST_F(BtnDrawWin, CheckButtonPaintLayers) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ⋄ 'F.C'⎕WC'Button' 'Check me' (10 10) (24 120) ('Style' 'Check') ('State' 1)");
    HWND b = windowof("F.C");
    RECT cr;
    GetClientRect(b, &cr);
    ctlbitmaps_load();
    HBITMAP glyphs = ControlBitmapTable[CTLBMP_CHECKBOXES].bitmap;
    BITMAP info;
    ASSERT_TRUE(GetObjectW(glyphs, sizeof info, &info));
    int g = info.bmWidth / 4, gh = info.bmHeight / 3;
    HDC m = CreateCompatibleDC(nullptr);
    for (int kind : {1, 2}) {
        Canvas c(cr.right, cr.bottom);
        checkbutton_paint(c.dc, b, kind, 0, nullptr);
        // (a bitmap is in one device context at a time: here once drawn)
        HGDIOBJ was = SelectObject(m, glyphs);
        // the checked column where the Button's Align puts the glyph, as a
        // copy on the face colour gives it
        int align = guirec(objectnamed("F.C"))[RB_ALIGN];
        int x0 = checkglyph_left(align, 0, cr.right, g, 0), y0 = (cr.bottom - gh) / 2, differ = 0;
        Canvas ref(g, gh);
        SetBkColor(ref.dc, sys(COLOR_BTNFACE));
        BitBlt(ref.dc, 0, 0, g, gh, m, g, 0, SRCCOPY);
        for (int j = 0; j < gh; j++)
            for (int i = 0; i < g; i++) differ += ref.at(i, j) != c.at(x0 + i, y0 + j);
        EXPECT_EQ(differ, 0) << "kind " << kind << ", align " << align;
        SelectObject(m, was);
        EXPECT_EQ(c.at(cr.right - 1, 0), kind == 1 ? sys(COLOR_BTNFACE) : BACK) << "kind " << kind;
        EXPECT_EQ(count(c, RECT{g + 1, 0, cr.right, cr.bottom}, sys(COLOR_BTNTEXT)) > 0, kind == 1) << "kind " << kind;
    }
    DeleteDC(m);
    ctlbitmaps_free();
}

// A child's border strip is invalidated on its parent, with the erase
// flag kept; a border the EdgeStyle does not draw invalidates nothing.
TEST_F(BtnDrawWin, InvalidateBorderMarksTheStripAroundTheChild) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ⋄ 'F.G'⎕WC'Group' '' (20 30) (40 50) ('EdgeStyle' 'Groove')");
    run(U"'F.N'⎕WC'Group' '' (80 30) (40 50) ('EdgeStyle' 'None')");
    gui_settle(0);
    HWND f = windowof("F");
    UpdateWindow(f);
    ValidateRect(f, nullptr);
    invalidateborder(objectnamed("F.N"));
    RECT u;
    EXPECT_FALSE(GetUpdateRect(f, &u, FALSE));
    invalidateborder(objectnamed("F.G"));
    ASSERT_TRUE(GetUpdateRect(f, &u, FALSE));
    RECT g = placeof("F.G");
    EXPECT_EQ(u.left, g.left - 2);
    EXPECT_EQ(u.top, g.top - 2);
    EXPECT_EQ(u.right, g.right + 2);
    EXPECT_EQ(u.bottom, g.bottom + 2);
    EXPECT_EQ(window_prop_get(f, WP_ERASE), 1);
    ValidateRect(f, nullptr);
}

// The size grip's diagonals: highlight at 12 8 4, shadow at 11 10 7 6 3 2,
// the background at 9 5 1 0 from the corner.
TEST(ThemesWin, SizeGripLines) {
    Canvas c(20, 20);
    sizegrip_lines(c.dc, 15, 15, RGB(9, 9, 9));
    for (int k = 0; k <= 13; k++) {
        COLORREF want = k == 13 ? BACK
                        : (k == 12 || k == 8 || k == 4) ? sys(COLOR_BTNHIGHLIGHT)
                        : (k == 9 || k == 5 || k == 1 || k == 0) ? RGB(9, 9, 9)
                                                                   : sys(COLOR_BTNSHADOW);
        // a pixel on the diagonal from (15 - k, 15) towards (15, 15 - k), its start
        if (k) EXPECT_EQ(c.at(15 - k, 15), want) << "k " << k;
    }
}


// An Icon picture on a button face: centred one pixel right of the middle
// in a rectangle of odd width and one pixel lower when one of its top and
// bottom is odd, cut to the rectangle; tiled from the corner; an object
// without an image handle answers 0, one of another class 1.
TEST_F(BtnDrawWin, IconPictureInItsModes) {
    std::string ico = tempiconfile("quorel_btndraw.ico", 0xFF00C000u);
    ASSERT_FALSE(ico.empty());
    run(U"'I'⎕WC'Icon'('File' '" + wide(ico.c_str()) + U"')('Size' 16 16) ⋄ 'F'⎕WC'Form'");
    int32_t icon = objectnamed("I");
    const COLORREF green = RGB(0, 0xC0, 0);
    struct Case {
        RECT r;
        int mode, x, y;   // where the icon's top-left pixel lands
    };
    for (Case k : {Case{{0, 0, 40, 30}, 3, 12, 7}, Case{{0, 0, 41, 30}, 3, 13, 7}, Case{{0, 1, 40, 30}, 3, 12, 8},
                   Case{{5, 6, 40, 30}, 0, 5, 6}}) {
        Canvas c(50, 40);
        EXPECT_EQ(drawpicturerect(c.dc, icon, &k.r, k.mode, false), 1);
        EXPECT_EQ(c.at(k.x, k.y), green) << "mode " << k.mode << " right " << k.r.right << " top " << k.r.top;
        EXPECT_EQ(c.at(k.x + 15, k.y + 15), green);
        EXPECT_NE(c.at(k.x - 1, k.y), green);
        EXPECT_NE(c.at(k.x + 16, k.y + 15), green);
    }
    Canvas t(50, 40);
    RECT r{0, 0, 40, 20};
    drawpicturerect(t.dc, icon, &r, 1, false);
    EXPECT_EQ(t.at(39, 19), green) << "tiled to the far corner";
    EXPECT_EQ(t.at(40, 19), BACK) << "and cut there";
    EXPECT_EQ(t.at(20, 20), BACK);
    EXPECT_EQ(drawpicturerect(t.dc, objectnamed("F"), &r, 0, false), 1);
    EXPECT_EQ(drawpicturerect(t.dc, 0, &r, 0, false), 0);
    DeleteFileA(ico.c_str());
}

}  // namespace
