// The program's own drawing of check boxes, grid cells and scroller strips,
// with themes on and off, read back by GetPixel.
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <gtest/gtest.h>

#include "controls/btndraw_win32.h"
#include "controls/ctlbitmaps_win32.h"
#include "controls/frames_win32.h"
#include "guifixture.h"
#include "themecanvas_win32.h"

namespace {

class CtlDrawWin : public GuiFixture, protected ThemeSwitch {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        on();
        ctlbitmaps_load();
    }
    void TearDown() override {
        ctlbitmaps_free();
        restore();
        GuiFixture::TearDown();
    }
    // Whether the w by h cell of bitmap b at (sx, sy) lies at (x, y) on c.
    static int differing(const Canvas& c, HBITMAP b, int sx, int sy, int w, int h, int x, int y) {
        HDC m = CreateCompatibleDC(c.dc);
        HGDIOBJ was = SelectObject(m, b);
        int differ = 0;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++) differ += GetPixel(m, sx + i, sy + j) != c.at(x + i, y + j);
        SelectObject(m, was);
        DeleteDC(m);
        return differ;
    }
};

COLORREF face() { return GetSysColor(COLOR_BTNFACE); }

// A push cell: with themes on the theme's own button; with themes off
// (either way) a raised one-pixel frame around a face, pressed sunken.
TEST_F(CtlDrawWin, PushCellThemedAndUnthemed) {
    RECT r{0, 0, 40, 20};
    if (systemthemed()) {
        Canvas mine(40, 20), theirs(40, 20);
        drawcellbutton(mine.dc, &r, CellButton{0, 0, 0, 0, 0, nullptr});
        HANDLE t = realopen(nullptr, L"BUTTON");
        ASSERT_NE(t, nullptr);
        DrawThemeBackground(t, theirs.dc, BP_PUSHBUTTON, 1, &r, nullptr);
        CloseThemeData(t);
        int differ = 0;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 40; x++) differ += mine.at(x, y) != theirs.at(x, y);
        EXPECT_EQ(differ, 0);
    }
    for (bool bysystem : {false, true}) {
        off(bysystem);
        for (int pressed : {0, 1}) {
            Canvas c(40, 20);
            drawcellbutton(c.dc, &r, CellButton{0, 0, pressed, 0, 0, nullptr});
            COLORREF light = GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
            COLORREF dark = GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
            EXPECT_EQ(c.at(0, 10), light) << bysystem << pressed;
            EXPECT_EQ(c.at(20, 0), light) << bysystem << pressed;
            EXPECT_EQ(c.at(39, 10), dark) << bysystem << pressed;
            EXPECT_EQ(c.at(20, 19), dark) << bysystem << pressed;
            EXPECT_EQ(c.at(20, 10), face()) << bysystem << pressed;
        }
    }
    // a kind beyond the radio button draws nothing, themed or not
    Canvas c(40, 20);
    drawcellbutton(c.dc, &r, CellButton{0, 0, 0, 4, 0, nullptr});
    EXPECT_TRUE(c.untouched());
}

// Unthemed check and radio cells copy their glyph from the system's
// check-box bitmap: column checked (plus 2 greyed), row 0 or 1.
TEST_F(CtlDrawWin, CheckCellGlyphsComeFromTheCheckBoxBitmap) {
    off(false);
    HBITMAP b = ControlBitmapTable[CTLBMP_CHECKBOXES].bitmap;
    ASSERT_NE(b, nullptr);
    BITMAP info;
    ASSERT_TRUE(GetObjectW(b, sizeof info, &info));
    int g = info.bmWidth / 4, gh = info.bmHeight / 3;
    struct Case {
        int kind;
        bool checked, enabled;
        int column, row;
    };
    for (Case k : {Case{1, false, true, 0, 0}, Case{1, true, true, 1, 0}, Case{3, true, true, 1, 1},
                   Case{3, false, true, 0, 1}, Case{1, true, false, 3, 0}}) {
        Canvas c(60, 24);
        RECT r{0, 0, 60, 24};
        checkcell_draw(c.dc, &r, k.kind == 3 ? 1 : 0, k.checked, k.enabled, false, nullptr, 0, 0, 0);
        EXPECT_EQ(differing(c, b, k.column * g, k.row * gh, g, gh, 4, (24 - gh) / 2), 0)
            << "kind " << k.kind << " checked " << k.checked << " enabled " << k.enabled;
    }
}

// A disabled caption is embossed: highlight one pixel down-right, grey on
// top; an enabled one is drawn once in the text colour.
TEST_F(CtlDrawWin, DisabledCheckCaptionIsEmbossed) {
    RECT r{0, 0, 120, 24};
    for (bool enabled : {true, false}) {
        Canvas c(120, 24);
        SetTextColor(c.dc, RGB(200, 0, 0));
        checklabel_draw(c.dc, L"Wide", &r, 3, enabled);
        int red = 0, grey = 0, light = 0, other = 0;
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 120; x++) {
                COLORREF p = c.at(x, y);
                if (p == BACK) continue;
                if (p == RGB(200, 0, 0)) red++;
                else if (p == GetSysColor(COLOR_GRAYTEXT)) grey++;
                else if (p == GetSysColor(COLOR_BTNHIGHLIGHT)) light++;
                else other++;
                EXPECT_GE(x, 18) << "the caption starts 18 pixels in";
            }
        if (enabled) {
            EXPECT_GT(red, 0);
            EXPECT_EQ(grey + light, 0);
        } else {
            EXPECT_EQ(red, 0);
            EXPECT_GT(grey, 0);
            EXPECT_GT(light, 0);
        }
        EXPECT_EQ(GetTextColor(c.dc), RGB(200, 0, 0)) << "the text colour is put back";
    }
}

// A 65 by 17 strip: four cells 16 pixels wide, each with its glyph centred.
TEST_F(CtlDrawWin, ScrollerStripShowsItsGlyphs) {
    for (bool enabled : {true, false}) {
        Canvas c(70, 20);
        RECT r{1, 1, 66, 18};
        navstrip_draw(c.dc, &r, true, enabled, 0);
        for (int i = 0; i < 4; i++) {
            HBITMAP g = ControlBitmapTable[navglyph_entry(true, enabled, i)].bitmap;
            int l = 1 + 16 * i, rr = l + 16, t = 1, b = 17;
            EXPECT_EQ(differing(c, g, 0, 0, NAVGLYPH, NAVGLYPH, (l + rr + 1 - NAVGLYPH) / 2, (t + b + 1 - NAVGLYPH) / 2), 0)
                << "cell " << i << " enabled " << enabled;
        }
    }
    // the glyphs are in the button colours
    HBITMAP up = ControlBitmapTable[1].bitmap;
    HDC m = CreateCompatibleDC(nullptr);
    HGDIOBJ was = SelectObject(m, up);
    EXPECT_EQ(GetPixel(m, 0, 0), face());
    EXPECT_EQ(GetPixel(m, 6, 4), GetSysColor(COLOR_BTNTEXT));
    SelectObject(m, was);
    DeleteDC(m);
}


// A drop-down cell: the themed combo button, or unthemed a raised button
// with the system's arrow in the button text colour; the cell's text at
// the left either way.
TEST_F(CtlDrawWin, DropDownCellButtonThemedAndUnthemed) {
    int bw = GetSystemMetrics(SM_CXVSCROLL);
    RECT r{0, 0, 120, 20};
    CellButton b{0, 0, 0, 0, 0, L"Cell"};
    if (systemthemed()) {
        Canvas c(120, 20);
        drawcellbutton(c.dc, &r, b);   // (a push cell first: opens the button theme)
        c.clear();
        drawcombocell(c.dc, &r, b);
        EXPECT_EQ(opens, 2) << "the combo box theme opened";
    }
    off(true);
    Canvas c(120, 20);
    SetTextColor(c.dc, RGB(0, 0, 200));
    drawcombocell(c.dc, &r, b);
    EXPECT_EQ(c.at(120 - 1, 10), GetSysColor(COLOR_WINDOWFRAME)) << "the button's outer right edge";
    EXPECT_EQ(c.at(120 - bw + 1, 10), GetSysColor(COLOR_BTNHIGHLIGHT)) << "its inner left edge";
    int arrow = 0, text = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 120; x++) {
            COLORREF p = c.at(x, y);
            if (x >= 120 - bw) {
                arrow += p == GetSysColor(COLOR_BTNTEXT);
            } else if (p == RGB(0, 0, 200)) {
                text++;
                EXPECT_GE(x, 3);
                EXPECT_LT(x, 120 - bw - 3);
            }
        }
    EXPECT_GT(arrow, 0);
    EXPECT_GT(text, 0);
}

TEST_F(CtlDrawWin, RectOutlineEndsOnePixelInside) {
    Canvas c(10, 8);
    RECT r{1, 1, 9, 7};
    drawrectoutline(c.dc, &r, RGB(250, 0, 0));
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 10; x++) {
            bool on = x >= 1 && x <= 8 && y >= 1 && y <= 6 && (x == 1 || x == 8 || y == 1 || y == 6);
            EXPECT_EQ(c.at(x, y), on ? RGB(250, 0, 0) : BACK) << x << "," << y;
        }
}


// A raised tab (kind 1) is traced in the highlight pen up its left side
// and the shadow pen down its right (one pixel inside the rectangle's right
// edge), filled with its brush; kind 2 the other way round; kind 0 in the
// caller's pen.
TEST_F(CtlDrawWin, TabOutlines) {
    HBRUSH fill = CreateSolidBrush(RGB(0, 90, 0));
    HPEN own = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
    struct Case {
        int kind;
        COLORREF left, right;
    };
    for (Case k : {Case{1, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)},
                   Case{2, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)},
                   Case{0, RGB(200, 0, 0), RGB(200, 0, 0)}}) {
        Canvas c(40, 30);
        HGDIOBJ was = SelectObject(c.dc, own);
        tabshape_draw(c.dc, 5, 5, 35, 25, k.kind, false, fill, 0);
        EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), own) << "the caller's pen is put back";
        SelectObject(c.dc, was);
        EXPECT_EQ(c.at(5, 15), k.left) << "kind " << k.kind;
        EXPECT_EQ(c.at(20, 5), k.left) << "kind " << k.kind << ": the top";
        EXPECT_EQ(c.at(34, 15), k.right) << "kind " << k.kind;
        EXPECT_EQ(c.at(36, 15), BACK) << "kind " << k.kind;
        EXPECT_EQ(c.at(20, 15), RGB(0, 90, 0)) << "kind " << k.kind << ": filled";
        EXPECT_EQ(c.at(2, 15), BACK);
    }
    DeleteObject(own);
    DeleteObject(fill);
}

// Spin cells unthemed: two raised halves at the right with arrows in the
// button text colour pointing up and down; the text right-aligned before
// them.
TEST_F(CtlDrawWin, SpinCellUnthemed) {
    off(false);
    int bw = GetSystemMetrics(SM_CXVSCROLL);
    Canvas c(100, 24);
    RECT r{0, 0, 100, 24};
    int left = drawspincell(window, c.dc, &r, 0, L"42", 0);
    EXPECT_EQ(left, 2);
    int cx = (100 - bw + 100) / 2;
    // each half 12 pixels high: the point, then rows of 3 and 5 away from it
    EXPECT_EQ(c.at(cx, 4), GetSysColor(COLOR_BTNTEXT)) << "the up arrow's point";
    EXPECT_NE(c.at(cx - 1, 4), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(c.at(cx - 1, 5), GetSysColor(COLOR_BTNTEXT)) << "its 3-pixel row";
    EXPECT_EQ(c.at(cx - 2, 6), GetSysColor(COLOR_BTNTEXT)) << "its 5-pixel row";
    EXPECT_EQ(c.at(cx, 19), GetSysColor(COLOR_BTNTEXT)) << "the down arrow's point";
    EXPECT_EQ(c.at(cx + 2, 17), GetSysColor(COLOR_BTNTEXT)) << "its 5-pixel row above";
    EXPECT_EQ(c.at(100 - bw, 3), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the upper half raised";
    EXPECT_EQ(c.at(100 - bw, 15), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the lower half raised";
    int text = 0;
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 100 - bw; x++) text += c.at(x, y) != BACK;
    EXPECT_GT(text, 0);
    for (int y = 0; y < 24; y++) EXPECT_EQ(c.at(20, y), BACK) << "right-aligned: nothing far left";
}

}  // namespace
