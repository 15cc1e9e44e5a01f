// Pictures on real windows, read back by GetPixel with themes on and both
// ways off: a Form's and a Static's Picture as their backgrounds in each
// style, and Buttons whose pictures make them owner-drawn from their ⎕WC.
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/btndraw_win32.h"
#include "graphics/picture_win32.h"
#include "guiobj/guisettle.h"
#include "iconfile_win32.h"
#include "winshell/winformproc.h"
#include "guiwinfixture.h"
#include "themecanvas_win32.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255), FORMBCOL = RGB(0, 160, 0);

class PictureWin : public GuiWindowFixture, protected ThemeSwitch {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        on();
        // a 6 by 4 image, blue with a red top-left pixel: where each copy starts shows
        run(U"'bm'⎕WC'Bitmap'('CBits'(4 6⍴16711680,23⍴255))");
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 100 200)('BCol' 0 160 0)");
    }
    void TearDown() override {
        restore();
        GuiWindowFixture::TearDown();
    }
    // Window w's background erased onto a canvas of its client size.
    static void erase(HWND w, Canvas& c) { SendMessageW(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(c.dc), 0); }
    static SIZE clientof(HWND w) {
        RECT r;
        GetClientRect(w, &r);
        return SIZE{r.right, r.bottom};
    }
};

// The colour each style gives pixel (x, y) of a client area cw by ch.
struct StyleCase {
    const char* value;
    COLORREF (*at)(int x, int y, int cw, int ch);
};
COLORREF copyat(int x, int y) { return x == 0 && y == 0 ? RED : BLUE; }
// Centred, the form's colour around it.
COLORREF centredat(int x, int y, int cw, int ch) {
    int x0 = (cw - 6) / 2, y0 = (ch - 4) / 2;
    bool in = x >= x0 && x < x0 + 6 && y >= y0 && y < y0 + 4;
    return in ? copyat(x - x0, y - y0) : FORMBCOL;
}
const StyleCase stylecases[] = {
    {"'bm'", centredat},
    {"('bm' 3)", centredat},
    {"('bm' 1)", [](int x, int y, int, int) { return copyat(x % 6, y % 4); }},
    {"('bm' 0)", [](int x, int y, int, int) { return x < 6 && y < 4 ? copyat(x, y) : FORMBCOL; }},
};

// Every pixel of the Form's erased background in each style, with themes on
// and off; a Picture of no picture leaves the form's colour.
TEST_F(PictureWin, FormBackgroundInEachStyle) {
    HWND f = windowof("F");
    SIZE s = clientof(f);
    ASSERT_GT(s.cx, 12);
    ASSERT_GT(s.cy, 8);
    for (int way = 0; way < 3; way++) {
        if (way) off(way == 2);
        for (const StyleCase& k : stylecases) {
            run(U"'F'⎕WS'Picture' " + wide(k.value));
            Canvas c(s.cx, s.cy);
            erase(f, c);
            int wrong = 0;
            for (int y = 0; y < s.cy; y++)
                for (int x = 0; x < s.cx; x++) wrong += c.at(x, y) != k.at(x, y, s.cx, s.cy);
            EXPECT_EQ(wrong, 0) << k.value << ", themes way " << way;
        }
    }
    // the picture as a device bitmap for the bars, of the image's size
    HBITMAP bm = objpicturebitmap(objectnamed("F"));
    BITMAP info{};
    ASSERT_TRUE(bm && GetObjectW(bm, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 6);
    EXPECT_EQ(info.bmHeight, 4);
    DeleteObject(bm);
    run(U"'F'⎕WS'Picture' ''");
    EXPECT_EQ(objpicturebitmap(objectnamed("F")), nullptr);
    Canvas c(s.cx, s.cy);
    erase(f, c);
    EXPECT_EQ(c.at(0, 0), FORMBCOL);
    EXPECT_EQ(c.at(s.cx / 2, s.cy / 2), FORMBCOL);
}

// Scaled, the image covers the client area whole: its red pixel becomes
// the top-left sixth by quarter.
TEST_F(PictureWin, FormBackgroundScaled) {
    run(U"'F'⎕WS'Picture'('bm' 2)");
    HWND f = windowof("F");
    SIZE s = clientof(f);
    Canvas c(s.cx, s.cy);
    erase(f, c);
    EXPECT_EQ(c.at(0, 0), RED);
    EXPECT_EQ(c.at(s.cx / 6 - 1, s.cy / 4 - 1), RED);
    EXPECT_EQ(c.at(s.cx / 6 + 1, 0), BLUE);
    EXPECT_EQ(c.at(s.cx - 1, s.cy - 1), BLUE);
}

// A Static tiles its picture from its own corner, on its own erase; a
// Bitmap made after the Static that names it shows once it is made.
TEST_F(PictureWin, StaticPictureTiles) {
    run(U"'F.S'⎕WC'Static'('Posn' 13 17)('Size' 30 40)('Picture'('later' 1))");
    HWND w = windowof("F.S");
    SIZE s = clientof(w);
    ASSERT_GT(s.cx, 12);
    {
        Canvas c(s.cx, s.cy);
        erase(w, c);
        EXPECT_NE(c.at(0, 0), RED) << "no picture yet";
    }
    run(U"'later'⎕WC'Bitmap'('CBits'(4 6⍴16711680,23⍴255))");
    Canvas c(s.cx, s.cy);
    erase(w, c);
    int wrong = 0;
    for (int y = 0; y < s.cy; y++)
        for (int x = 0; x < s.cx; x++) wrong += c.at(x, y) != copyat(x % 6, y % 4);
    EXPECT_EQ(wrong, 0);
}

// A Button given BtnPix or a Picture in its ⎕WC is owner-drawn from the
// first, stays so as the default button, and goes back to a push button
// when its pictures go; BtnPix draws the state's Bitmap at the corner, its
// MaskCol showing the form through.
TEST_F(PictureWin, ButtonPicturesInOneWC) {
    run(U"'F.B'⎕WC'Button' '' (10 10) (30 40) ('BtnPix' 'bm')");
    run(U"'F.P'⎕WC'Button' 'Go' (50 10) (30 40) ('Picture' 'bm') ('Default' 1)");
    run(U"'F.Q'⎕WC'Button' 'Go' (50 60) (30 40)");
    EXPECT_EQ(styleof("F.B") & BS_TYPEMASK, uint32_t(BS_OWNERDRAW));
    EXPECT_EQ(styleof("F.P") & BS_TYPEMASK, uint32_t(BS_OWNERDRAW)) << "a default button keeps it";
    EXPECT_NE(styleof("F.Q") & BS_TYPEMASK, uint32_t(BS_OWNERDRAW));
    run(U"'F.Q'⎕WS'BtnPix' 'bm'");
    EXPECT_EQ(styleof("F.Q") & BS_TYPEMASK, uint32_t(BS_OWNERDRAW)) << "and a later one";
    run(U"'F.Q'⎕WS'BtnPix' ''");
    EXPECT_EQ(styleof("F.Q") & BS_TYPEMASK, uint32_t(BS_PUSHBUTTON));
    for (int way = 0; way < 3; way++) {
        if (way) off(way == 2);
        Canvas c(40, 30);
        EXPECT_EQ(drawbutton(c.dc, 1, objectnamed("F.B")), 1);
        EXPECT_EQ(c.at(0, 0), RED) << way;
        EXPECT_EQ(c.at(1, 0), BLUE) << way;
        EXPECT_EQ(c.at(5, 3), BLUE) << way;
        EXPECT_EQ(c.at(6, 0), BACK) << way << ": nothing past the bitmap";
    }
    // the blue of the image left out: the form's colour under it
    run(U"bm.MaskCol←0 0 255");
    Canvas m(40, 30);
    drawbutton(m.dc, 1, objectnamed("F.B"));
    EXPECT_EQ(m.at(0, 0), RED);
    EXPECT_EQ(m.at(1, 0), FORMBCOL);
    EXPECT_EQ(m.at(5, 3), FORMBCOL);
}

// Per-state BtnPix: the down picture when pressed; an entry that is no
// Bitmap fills the button with its colour and answers 0.
TEST_F(PictureWin, ButtonPicturesByState) {
    run(U"'dn'⎕WC'Bitmap'('CBits'(4 6⍴65280))");
    run(U"'F.B'⎕WC'Button' '' (10 10) (30 40) ('BtnPix' ('bm' 'dn')) ('BCol' 9 9 9)");
    Canvas up(40, 30), down(40, 30), grey(40, 30);
    EXPECT_EQ(drawbutton(up.dc, 1, objectnamed("F.B")), 1);
    EXPECT_EQ(drawbutton(down.dc, 2, objectnamed("F.B")), 1);
    EXPECT_EQ(drawbutton(grey.dc, 3, objectnamed("F.B")), 1);
    EXPECT_EQ(up.at(0, 0), RED);
    EXPECT_EQ(down.at(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(grey.at(0, 0), RED) << "a missing state takes the first";
    std::string ico = tempiconfile("quorel_btnpix.ico", 0xFFC00000u);
    ASSERT_FALSE(ico.empty());
    run(U"'I'⎕WC'Icon'('File' '" + wide(ico.c_str()) + U"')");
    // neither a Form nor an Icon is drawn: the button's colour alone
    for (const char* entry : {"'F'", "'I'"}) {
        run(U"'F.B'⎕WS'BtnPix' " + wide(entry));
        Canvas c(40, 30);
        EXPECT_EQ(drawbutton(c.dc, 1, objectnamed("F.B")), 0) << entry;
        SIZE face = clientof(windowof("F.B"));
        int other = 0;
        for (int y = 0; y < face.cy; y++)
            for (int x = 0; x < face.cx; x++) other += c.at(x, y) != RGB(9, 9, 9);
        EXPECT_EQ(other, 0) << entry;
    }
    DeleteFileA(ico.c_str());
}

}  // namespace

namespace {

// A Button's Picture in its style on its face: unthemed inside the frame,
// two right and three down when pressed, its MaskCol left out; themed over
// the theme's button.
TEST_F(PictureWin, ButtonPictureOnItsFace) {
    run(U"'F.B'⎕WC'Button' '' (10 10) (30 40) ('Picture'('bm' 0))");
    int32_t n = objectnamed("F.B");
    struct Case {
        int state, x, y;   // where the red pixel lands
    };
    for (bool bysystem : {false, true}) {
        off(bysystem);
        for (Case k : {Case{1, 2, 2}, Case{2, 4, 5}}) {
            Canvas c(40, 30);
            drawbutton(c.dc, k.state, n);
            EXPECT_EQ(c.at(k.x, k.y), RED) << "state " << k.state << ", by the system " << bysystem;
            EXPECT_EQ(c.at(k.x + 1, k.y), BLUE) << "state " << k.state;
            EXPECT_NE(c.at(k.x + 6, k.y), BLUE) << "state " << k.state << ": one copy, at the corner";
        }
    }
    // the MaskCol of the Bitmap leaves the face showing through
    run(U"bm.MaskCol←0 0 255");
    Canvas m(40, 30);
    drawbutton(m.dc, 1, n);
    EXPECT_EQ(m.at(2, 2), RED);
    EXPECT_EQ(m.at(3, 2), GetSysColor(COLOR_BTNFACE));
    run(U"bm.MaskCol←⍬");
    if (!systemthemed()) return;
    themes_close();
    visualstyles = 1;
    win_themecalls.themed = saved.themed;
    Canvas c(40, 30);
    drawbutton(c.dc, 1, n);
    EXPECT_EQ(c.at(0, 0), RED);
    EXPECT_EQ(c.at(5, 3), BLUE);
}

}  // namespace

namespace {

// An Icon picture: centred on a Static's client area whatever rectangle is
// erased, tiled from its corner.
TEST_F(PictureWin, IconPictures) {
    std::string ico = tempiconfile("quorel_picture.ico", 0xFFC00000u);
    ASSERT_FALSE(ico.empty());
    run(U"'I'⎕WC'Icon'('File' '" + wide(ico.c_str()) + U"')('Size' 16 16)");
    run(U"'F.S'⎕WC'Static'('Posn' 10 10)('Size' 40 50)('Picture' 'I')");
    HWND w = windowof("F.S");
    SIZE s = clientof(w);
    const COLORREF red = RGB(0xC0, 0, 0);
    int x0 = (s.cx - 16) / 2, y0 = (s.cy - 16) / 2;
    {
        Canvas c(s.cx, s.cy);
        RECT part{0, 0, s.cx / 2, s.cy / 2};
        SendMessageW(w, PM_BACKGROUND, reinterpret_cast<WPARAM>(c.dc), reinterpret_cast<LPARAM>(&part));
        EXPECT_EQ(c.at(x0, y0), red) << "centred on the whole client area";
        EXPECT_NE(c.at(x0 - 1, y0), red);
        EXPECT_EQ(c.at(x0 + 15, y0 + 15), red);
        EXPECT_NE(c.at(x0 + 16, y0 + 15), red);
    }
    run(U"'F.S'⎕WS'Picture'('I' 1)");
    Canvas c(s.cx, s.cy);
    erase(w, c);
    EXPECT_EQ(c.at(0, 0), red);
    EXPECT_EQ(c.at(s.cx - 1, s.cy - 1), red);
    EXPECT_EQ(objpicturebitmap(objectnamed("F.S")), nullptr) << "an Icon makes no device bitmap";
    DeleteFileA(ico.c_str());
}

// A Form's Icon gives it its big icon (the first named) and its small one
// (the second, else the first), at its ⎕WC, on ⎕WS and when the Icon is
// made later; the Root's goes to every window of the thread.
TEST_F(PictureWin, FormIcons) {
    std::string a = tempiconfile("quorel_icona.ico", 0xFFC00000u), b = tempiconfile("quorel_iconb.ico", 0xFF00C000u);
    ASSERT_FALSE(a.empty() || b.empty());
    run(U"'IA'⎕WC'Icon'('File' '" + wide(a.c_str()) + U"')");
    run(U"'IB'⎕WC'Icon'('File' '" + wide(b.c_str()) + U"')");
    auto handle = [](const char* name) { return recget<HICON>(guirec(objectnamed(name)), 11); };
    auto icon = [](const char* form, WPARAM size) {
        return reinterpret_cast<HICON>(SendMessageW(windowof(form), WM_GETICON, size, 0));
    };
    run(U"'G'⎕WC'Form'('Icon' 'IA')");
    EXPECT_EQ(icon("G", ICON_BIG), handle("IA"));
    EXPECT_EQ(icon("G", ICON_SMALL), handle("IA")) << "one icon is both";
    run(U"'G'⎕WS'Icon'('IA' 'IB')");
    EXPECT_EQ(icon("G", ICON_BIG), handle("IA"));
    EXPECT_EQ(icon("G", ICON_SMALL), handle("IB"));
    run(U"'G'⎕WS'Icon'(IB)");
    EXPECT_EQ(icon("G", ICON_BIG), handle("IB")) << "by reference";
    run(U"'G'⎕WS'Icon' 'F'");
    EXPECT_EQ(icon("G", ICON_BIG), nullptr) << "a name of no Icon";
    run(U"'.'⎕WS'Icon' 'IB'");
    EXPECT_EQ(icon("F", ICON_BIG), handle("IB"));
    EXPECT_EQ(icon("G", ICON_SMALL), handle("IB"));
    run(U"'.'⎕WS'Icon' ''");
    // an Icon made after the window that names it
    run(U"'H'⎕WC'Form'('Icon' 'IC')");
    EXPECT_EQ(icon("H", ICON_BIG), nullptr);
    run(U"'IC'⎕WC'Icon'('File' '" + wide(b.c_str()) + U"')");
    EXPECT_EQ(icon("H", ICON_BIG), handle("IC"));
    DeleteFileA(a.c_str());
    DeleteFileA(b.c_str());
}

// A new Cursor while the mouse rests over one of the program's windows asks
// that window for its cursor at once.
TEST_F(PictureWin, CursorShowsWithoutAMove) {
    HWND f = windowof("F");
    ShowWindow(f, SW_SHOWNOACTIVATE);
    UpdateWindow(f);
    RECT r;
    GetWindowRect(f, &r);
    POINT mid{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SetCursorPos(mid.x, mid.y);
    HWND under = WindowFromPoint(mid);
    if (under != f && !IsChild(f, under)) GTEST_SKIP() << "the form is not under the mouse here";
    MSG m;
    while (PeekMessageW(&m, under, WM_SETCURSOR, WM_SETCURSOR, PM_REMOVE)) {
    }
    run(U"'F'⎕WS'Cursor' 1");
    ASSERT_TRUE(PeekMessageW(&m, under, WM_SETCURSOR, WM_SETCURSOR, PM_REMOVE));
    EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(under));
    EXPECT_EQ(LOWORD(m.lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(m.lParam), WM_MOUSEMOVE);
}

}  // namespace

namespace {

// Owner-drawn check boxes and radio buttons keep their check: a click
// checks and unchecks a check box, checks a radio button and unchecks its
// siblings; a checked one draws its down picture.
TEST_F(PictureWin, OwnerDrawnChecksFollowClicks) {
    run(U"'dn'⎕WC'Bitmap'('CBits'(4 6⍴65280))");
    run(U"'F.C'⎕WC'Button' '' (10 10) (30 40) ('Style' 'Check') ('BtnPix' ('bm' 'dn'))");
    run(U"'F.R1'⎕WC'Button' '' (50 10) (30 40) ('Style' 'Radio') ('BtnPix' 'bm') ('State' 1)");
    run(U"'F.R2'⎕WC'Button' '' (50 60) (30 40) ('Style' 'Radio') ('BtnPix' 'bm')");
    HWND f = windowof("F");
    auto click = [f](const char* name) {
        HWND b = windowof(name);
        SendMessageW(f, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED), reinterpret_cast<LPARAM>(b));
    };
    auto drawn = [f](const char* name) {
        HWND b = windowof(name);
        Canvas c(40, 30);
        RECT cr{0, 0, 40, 30};
        DRAWITEMSTRUCT d{ODT_BUTTON, UINT(GetDlgCtrlID(b)), 0, ODA_DRAWENTIRE, 0, b, c.dc, cr, 0};
        SendMessageW(f, WM_DRAWITEM, WPARAM(d.CtlID), reinterpret_cast<LPARAM>(&d));
        return c.at(0, 0);
    };
    EXPECT_EQ(drawn("F.C"), RED);
    click("F.C");
    EXPECT_TRUE(holds(U"F.C.State=1"));
    EXPECT_EQ(drawn("F.C"), RGB(0, 255, 0));
    click("F.C");
    EXPECT_TRUE(holds(U"F.C.State=0"));
    EXPECT_EQ(drawn("F.C"), RED);
    run(U"F.C.State←1");
    EXPECT_EQ(drawn("F.C"), RGB(0, 255, 0)) << "set from APL";
    click("F.R2");
    EXPECT_TRUE(holds(U"F.R2.State=1"));
    EXPECT_TRUE(holds(U"F.R1.State=0"));
    click("F.R2");
    EXPECT_TRUE(holds(U"F.R2.State=1")) << "a radio button stays checked";
}

}  // namespace

namespace {

// A Metafile picture is played scaled onto the whole rectangle.
TEST_F(PictureWin, MetafilePictureIsPlayedOntoTheRectangle) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string wmf = std::string(dir) + "quorel_picture.wmf";
    // a red square filling a 10 by 10 window, the left half of it blue
    HDC m = CreateMetaFileA(wmf.c_str());
    ASSERT_NE(m, nullptr);
    SetWindowOrgEx(m, 0, 0, nullptr);
    SetWindowExtEx(m, 10, 10, nullptr);
    HBRUSH red = CreateSolidBrush(RED), blue = CreateSolidBrush(BLUE);
    RECT all{0, 0, 10, 10}, left{0, 0, 5, 10};
    FillRect(m, &all, red);
    FillRect(m, &left, blue);
    DeleteMetaFile(CloseMetaFile(m));
    DeleteObject(red);
    DeleteObject(blue);
    run(U"'M'⎕WC'Metafile'('File' '" + wide(wmf.c_str()) + U"')");
    run(U"'F'⎕WS'Picture'('M' 2)");
    HWND f = windowof("F");
    SIZE s = clientof(f);
    Canvas c(s.cx, s.cy);
    erase(f, c);
    EXPECT_EQ(c.at(s.cx / 4, s.cy / 2), BLUE);
    EXPECT_EQ(c.at(3 * s.cx / 4, s.cy / 2), RED);
    EXPECT_EQ(c.at(s.cx - 2, s.cy - 2), RED);
    DeleteFileA(wmf.c_str());
}

}  // namespace

namespace {

// Drawing on a Bitmap repaints the windows that show it, as a Picture or in
// a BtnPix, and only those; the repainted background has the drawing.
TEST_F(PictureWin, DrawingOnABitmapRepaintsTheWindowsShowingIt) {
    run(U"'other'⎕WC'Bitmap'('CBits'(4 6⍴255))");
    run(U"'F'⎕WS'Picture'('bm' 0)");
    run(U"'F.B'⎕WC'Button' '' (10 10) (30 40) ('BtnPix' 'bm')");
    run(U"'F.P'⎕WC'Button' '' (10 60) (30 40) ('BtnPix' ('other' 'other' 'bm'))");
    run(U"'G'⎕WC'Form'('Coord' 'Pixel')('Size' 100 100)('Picture' 'other')");
    run(U"'G.C'⎕WC'Button' '' (10 10) (30 40) ('BtnPix' 'other')");
    run(U"'G.S'⎕WC'Static'('Posn' 50 10)('Size' 30 40)");
    gui_settle(0);
    struct Shown {
        const char* name;
        bool repainted;
    };
    const Shown windows[] = {{"F", true}, {"F.B", true}, {"F.P", true}, {"G", false}, {"G.C", false}, {"G.S", false}};
    for (const Shown& s : windows) {
        UpdateWindow(windowof(s.name));
        ValidateRect(windowof(s.name), nullptr);
    }
    run(U"'bm.R'⎕WC'Rect'(0 0)(2 2)('Coord' 'Pixel')('FCol' 255 255 0)('FStyle' 0)");
    RECT u;
    for (const Shown& s : windows) EXPECT_EQ(GetUpdateRect(windowof(s.name), &u, FALSE) != 0, s.repainted) << s.name;
    HWND f = windowof("F");
    SIZE sz = clientof(f);
    Canvas c(sz.cx, sz.cy);
    erase(f, c);
    EXPECT_EQ(c.at(1, 1), RGB(255, 255, 0));
    EXPECT_EQ(c.at(3, 3), BLUE);
}

}  // namespace
