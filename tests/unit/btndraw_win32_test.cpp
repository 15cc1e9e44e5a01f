// Buttons and Group boxes drawn by the program on a memory device context,
// with themes on and both ways off, read back by GetPixel.
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <gtest/gtest.h>

#include <cwchar>

#include "controls/btndraw_win32.h"
#include "controls/frames.h"
#include "controls/frames_win32.h"
#include "guiwinfixture.h"
#include "themecanvas_win32.h"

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

}  // namespace
