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
#include "graphics/picture.h"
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


// A background erase onto a device context that reaches a parent's
// children (a memory one) draws its owner-drawn push buttons and those with
// pictures into the same bitmap, a disabled one in state 3; each drawn one
// loses its pending erase and its own painting.  Hidden buttons, plain check
// boxes and buttons outside the clip box are left to paint themselves, and
// so are all buttons on the screen of a Form, which clips its children.
TEST_F(BtnDrawWin, BackgroundPaintDrawsTheButtonsWithIt) {
    run(U"'red'⎕WC'Bitmap'('CBits'(4 6⍴16711680)) ⋄ 'blue'⎕WC'Bitmap'('CBits'(4 6⍴255))");
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)('BCol' 0 160 0)");
    run(U"'F.A'⎕WC'Button' '' (10 10) (30 40) ('BtnPix' 'red')");
    run(U"'F.D'⎕WC'Button' '' (10 60) (30 40) ('BtnPix' ('red' 'red' 'blue')) ⋄ 'F.D'⎕WS'Active' 0");
    run(U"'F.H'⎕WC'Button' '' (10 110) (30 40) ('BtnPix' 'red') ('Visible' 0)");
    run(U"'F.P'⎕WC'Button' 'Go' (50 10) (30 60) ('FCol' 0 0 255)");
    run(U"'F.K'⎕WC'Button' 'Go' (50 110) (30 60) ('Style' 'Check') ('FCol' 0 0 255)");
    run(U"'F.B'⎕WC'Button' '' (100 10) (30 40) ('BtnPix' 'red')");
    gui_settle(0);
    HWND f = windowof("F");
    ASSERT_TRUE(GetWindowLongPtrW(f, GWL_STYLE) & WS_CLIPCHILDREN);
    ASSERT_FALSE(IsWindowEnabled(windowof("F.D")));
    UpdateWindow(f);
    const COLORREF green = RGB(0, 160, 0), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    auto mark = [](const char* b) {
        window_prop_set(windowof(b), WP_ERASE, 1, nullptr);
        InvalidateRect(windowof(b), nullptr, TRUE);
    };
    RECT u;
    // unthemed both ways: by the program's setting and by the system's
    for (bool bysystem : {false, true}) {
        off(bysystem);
        mark("F.A");
        mark("F.B");
        RECT cr;
        GetClientRect(f, &cr);
        Canvas c(cr.right, cr.bottom);
        IntersectClipRect(c.dc, 0, 0, cr.right, 90);
        EXPECT_EQ(SendMessageW(f, WM_ERASEBKGND, reinterpret_cast<WPARAM>(c.dc), 0), 1);
        SelectClipRgn(c.dc, nullptr);
        RECT p = placeof("F.P");
        struct Case {
            const char* what;
            int x, y;
            COLORREF want;
        };
        for (Case k : {Case{"the parent's colour", 5, 5, green}, Case{"a BtnPix button", 11, 11, red},
                       Case{"nothing past its picture", 20, 11, green}, Case{"a disabled one in state 3", 61, 11, blue},
                       Case{"a hidden one", 111, 11, green}, Case{"a check box the system draws", 115, 60, green},
                       Case{"an owner-drawn push button's frame", p.right - 2, p.bottom - 2, sys(COLOR_WINDOWFRAME)},
                       Case{"its face", p.left + 5, p.top + 5, sys(COLOR_BTNFACE)},
                       Case{"outside the clip box", 11, 101, BACK}})
            EXPECT_EQ(c.at(k.x, k.y), k.want) << k.what << ", by the system " << bysystem;
        EXPECT_GT(count(c, p, blue), 0) << "the push button's caption in its FCol";
        EXPECT_EQ(lastpaintedbutton(), objectnamed("F.P"));
        EXPECT_FALSE(GetUpdateRect(windowof("F.A"), &u, FALSE)) << "a drawn button is validated";
        EXPECT_EQ(window_prop_get(windowof("F.A"), WP_ERASE), 0);
        EXPECT_TRUE(GetUpdateRect(windowof("F.B"), &u, FALSE)) << "one outside the clip box is not";
        EXPECT_EQ(window_prop_get(windowof("F.B"), WP_ERASE), 1);
    }
    // on the screen the Form's erase leaves its buttons to paint themselves
    UpdateWindow(f);
    mark("F.A");
    RedrawWindow(f, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_NOCHILDREN);
    EXPECT_EQ(lastpaintedbutton(), objectnamed("F.P"));
    EXPECT_EQ(window_prop_get(windowof("F.A"), WP_ERASE), 1);
    EXPECT_TRUE(GetUpdateRect(windowof("F.A"), &u, FALSE));
    UpdateWindow(windowof("F.A"));
    HDC on = GetDC(f);
    EXPECT_EQ(GetPixel(on, 5, 5), green);
    EXPECT_EQ(GetPixel(on, 200, 150), green);
    ReleaseDC(f, on);
    on = GetDC(windowof("F.A"));
    EXPECT_EQ(GetPixel(on, 0, 0), red) << "the button drew itself";
    ReleaseDC(windowof("F.A"), on);
}

// What a drawing leaves on an enhanced metafile: text records, copies of
// pixels (the largest copy's size) and pattern brushes made.
struct Recorded {
    int text = 0, copies = 0, patterns = 0;
    SIZE largest{0, 0};
};
int CALLBACK recordone(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) {
    auto& k = *reinterpret_cast<Recorded*>(p);
    auto copy = [&k](LONG cx, LONG cy) {
        k.copies++;
        if (cx * cy > k.largest.cx * k.largest.cy) k.largest = SIZE{cx, cy};
    };
    switch (r->iType) {
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA:
    case EMR_POLYTEXTOUTW: k.text++; break;
    case EMR_BITBLT: {
        auto* b = reinterpret_cast<const EMRBITBLT*>(r);
        if (b->cbBmiSrc) copy(b->cxDest, b->cyDest);   // without a source it is a fill
        break;
    }
    case EMR_STRETCHBLT: copy(reinterpret_cast<const EMRSTRETCHBLT*>(r)->cxDest, reinterpret_cast<const EMRSTRETCHBLT*>(r)->cyDest); break;
    case EMR_STRETCHDIBITS: copy(reinterpret_cast<const EMRSTRETCHDIBITS*>(r)->cxDest, reinterpret_cast<const EMRSTRETCHDIBITS*>(r)->cyDest); break;
    case EMR_SETDIBITSTODEVICE: copy(reinterpret_cast<const EMRSETDIBITSTODEVICE*>(r)->cxSrc, reinterpret_cast<const EMRSETDIBITSTODEVICE*>(r)->cySrc); break;
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
    case EMR_MASKBLT: copy(1, 1); break;
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH: k.patterns++; break;
    default: break;
    }
    return 1;
}
template <typename Draw>
Recorded recorded(Draw draw) {
    HDC e = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(e, nullptr);
    draw(e);
    HENHMETAFILE h = CloseEnhMetaFile(e);
    Recorded k;
    EnumEnhMetaFile(nullptr, h, recordone, &k, nullptr);
    DeleteEnhMetaFile(h);
    return k;
}

// A button of at most 32 by 32 pixels draws straight onto the device
// context (its caption as text there); a larger one arrives as one copy of
// its whole off-screen bitmap.  A tiled 8 by 8 Bitmap fills through a
// pattern brush, any other size by copies.
TEST_F(BtnDrawWin, SmallButtonsDrawStraightAndTilesOfEightByPatternBrush) {
    off(false);
    run(U"'F'⎕WC'Form'('Coord' 'Pixel') ⋄ 'F.B'⎕WC'Button' 'Go' (0 0) (40 40) ('FCol' 0 0 255)");
    RECT probe;
    GetClientRect(windowof("F.B"), &probe);
    // the client sizes wanted; the window is larger by its border
    const int dx = 40 - probe.right, dy = 40 - probe.bottom;
    struct Case {
        int w, h;
        bool direct;
    };
    for (Case k : {Case{32, 32, true}, Case{20, 10, true}, Case{33, 32, false}, Case{32, 33, false}, Case{60, 30, false}}) {
        run(U"'F.B'⎕WC'Button' 'Go' (0 0) (" + wide(std::to_string(k.h + dy).c_str()) + U" " +
            wide(std::to_string(k.w + dx).c_str()) + U") ('FCol' 0 0 255)");
        RECT cr;
        GetClientRect(windowof("F.B"), &cr);
        ASSERT_EQ(cr.right, k.w);
        ASSERT_EQ(cr.bottom, k.h);
        Recorded r = recorded([](HDC e) { drawbutton(e, 1, objectnamed("F.B")); });
        std::string what = std::to_string(k.w) + " by " + std::to_string(k.h);
        if (k.direct) {
            EXPECT_GT(r.text, 0) << what;
            EXPECT_EQ(r.copies, 0) << what;
        } else {
            EXPECT_EQ(r.text, 0) << what;
            EXPECT_EQ(r.copies, 1) << what;
            EXPECT_EQ(r.largest.cx, k.w) << what;
            EXPECT_EQ(r.largest.cy, k.h) << what;
        }
    }
    // (a 32-bit image keeps its alpha by copies: these are of two colours)
    run(U"map←2 3⍴0 0 255 255 0 0 ⋄ 'eight'⎕WC'Bitmap'('Bits'(8 8⍴0 1))('CMap' map)");
    run(U"'six'⎕WC'Bitmap'('Bits'(4 6⍴0 1))('CMap' map)");
    RECT r{0, 0, 40, 30};
    Recorded eight = recorded([&r](HDC e) { drawpicturerect(e, objectnamed("eight"), &r, PS_TILE, false); });
    EXPECT_EQ(eight.patterns, 1);
    EXPECT_EQ(eight.copies, 0);
    Recorded six = recorded([&r](HDC e) { drawpicturerect(e, objectnamed("six"), &r, PS_TILE, false); });
    EXPECT_EQ(six.patterns, 0);
    EXPECT_GE(six.copies, 2);
    // and the same pixels either way
    Canvas c(40, 30);
    drawpicturerect(c.dc, objectnamed("eight"), &r, PS_TILE, false);
    EXPECT_EQ(c.at(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(c.at(9, 0), RGB(255, 0, 0));
    EXPECT_EQ(c.at(39, 29), RGB(255, 0, 0));
}

}  // namespace
