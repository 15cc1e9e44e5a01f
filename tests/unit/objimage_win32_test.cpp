// The object view's live images of GUI objects: a Font's characters in 16
// lines of 16, Bitmaps and Icons in their own size, a StatusField
// placed 10 pixels in, an ImageList wrapped into the view,
// a Menu's entries framed (and nothing for an empty one), a Form through its
// own window, and the view kept on an object's window so that its repaints
// reach the view until it is removed.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "controls/statusbar_win32.h"
#include "graphics/fonts_win32.h"
#include "grid/objimage.h"
#include "grid/objimage_win32.h"
#include "guiwinfixture.h"
#include "winshell/winmenu.h"
#include "winshell/winprops.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255), RED = RGB(255, 0, 0);

class ObjectImages : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        canvas = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{{sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
        void* bits;
        bitmap = CreateDIBSection(canvas, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        was = SelectObject(canvas, bitmap);
    }
    void TearDown() override {
        if (canvas) {
            SelectObject(canvas, was);
            if (HasFailure()) {
                std::string file = std::string("objimage_") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp";
                win_writebmp(canvas, bitmap, W, H, file.c_str());
            }
            DeleteObject(bitmap);
            DeleteDC(canvas);
        }
        if (view) DestroyWindow(view);
        GuiWindowFixture::TearDown();
    }
    // A view window whose client area is w by h, the canvas filled with colour.
    HWND makeview(int w, int h, COLORREF colour = WHITE) {
        RECT r{0, 0, w, h};
        AdjustWindowRectEx(&r, WS_POPUP, FALSE, 0);
        view = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        RECT all{0, 0, W, H};
        HBRUSH b = CreateSolidBrush(colour);
        FillRect(canvas, &all, b);
        DeleteObject(b);
        return view;
    }
    // Whether row y of the canvas from x0 to x1 has a pixel other than colour;
    // the rightmost such pixel into *right.
    bool inked(int y0, int y1, COLORREF colour, int* right = nullptr) {
        bool any = false;
        for (int y = y0; y < y1 && y < H; y++)
            for (int x = 0; x < W; x++)
                if (GetPixel(canvas, x, y) != colour) {
                    any = true;
                    if (right && x > *right) *right = x;
                }
        return any;
    }
    static constexpr int W = 640, H = 480;
    HDC canvas = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ was = nullptr;
    HWND view = nullptr;
};

TEST_F(ObjectImages, AFontShowsItsCharactersInSixteenLinesOfSixteen) {
    run(U"'fnt'⎕WC'Font'('PName' 'DejaVu Sans')('Size' 20)");
    const int32_t f = objectnamed("fnt");
    ASSERT_EQ(gui_hasimage(f), 1);
    makeview(W, H);
    SetTextColor(canvas, RGB(0, 0, 0));
    EXPECT_EQ(gui_drawimage(f, view, canvas), 0);
    HGDIOBJ old = SelectObject(canvas, font_handle(f));
    TEXTMETRICW tm;
    GetTextMetricsW(canvas, &tm);
    SIZE fifteen, sixteen;
    GetTextExtentPoint32W(canvas, L"@ABCDEFGHIJKLMN", 15, &fifteen);
    GetTextExtentPoint32W(canvas, L"@ABCDEFGHIJKLMNO", 16, &sixteen);
    SelectObject(canvas, old);
    const int h = tm.tmHeight;
    ASSERT_GT(h, 10);
    ASSERT_LT(16 * h, H);
    for (int line = 2; line < 16; line++)
        EXPECT_TRUE(inked(line * h, (line + 1) * h, WHITE)) << "line " << line << " shows its characters";
    EXPECT_FALSE(inked(16 * h, H, WHITE)) << "nothing below the sixteenth line: CR and LF break no line";
    // the fifth line holds @ to O: its ink ends within the O
    int right = -1;
    inked(4 * h, 5 * h, WHITE, &right);
    EXPECT_GT(right, fifteen.cx) << "the sixteenth character of the line is there";
    EXPECT_LE(right, sixteen.cx) << "and no seventeenth";
    EXPECT_EQ(GetPixel(canvas, W - 1, 3 * h + h / 2), WHITE) << "drawn on a transparent background";
}

TEST_F(ObjectImages, PicturesAreDrawnAtTheCornerInTheirOwnSize) {
    const struct {
        const char* name;
        const char32_t* make;
        int width, height;
        COLORREF colour;
    } pictures[] = {
        {"bm", U"'bm'⎕WC'Bitmap'('CBits'(8 12⍴256⊥255 0 0))", 12, 8, RED},
        {"ic", U"'ic'⎕WC'Icon'('Bits'(16 16⍴1))('CMap'(2 3⍴0 0 0 0 0 255))", 16, 16, RGB(0, 0, 255)},
    };
    for (const auto& p : pictures) {
        run(p.make);
        makeview(200, 100);
        gui_drawimage(objectnamed(p.name), view, canvas);
        EXPECT_EQ(GetPixel(canvas, 0, 0), p.colour) << p.name;
        EXPECT_EQ(GetPixel(canvas, p.width - 1, p.height - 1), p.colour) << p.name;
        EXPECT_EQ(GetPixel(canvas, p.width, p.height - 1), WHITE) << p.name << ": its own width";
        EXPECT_EQ(GetPixel(canvas, p.width - 1, p.height), WHITE) << p.name << ": its own height";
        DestroyWindow(view);
        view = nullptr;
    }
}

// The bar's painter draws the field's texts (no frame here) on a transparent
// background, placed with its rectangle 10 pixels in from the view's corner.
TEST_F(ObjectImages, AStatusFieldIsDrawnTenPixelsInFromTheCorner) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 400)");
    run(U"'F.SB'⎕WC'StatusBar'('Posn' 60 0)('Size' 24 380)");
    run(U"'F.SB.S'⎕WC'StatusField'('Posn' 3 20)('Size' 18 140)('Text' 'WWWWWW')('FCol' 255 0 0)('Border' 0)");
    showform("F");
    win_settlepaint(windowof("F"));
    RECT box;
    ASSERT_TRUE(statusfield_rect(objectnamed("F.SB.S"), &box));
    OffsetRect(&box, 10 - box.left, 10 - box.top);
    const COLORREF green = RGB(0, 160, 0);
    makeview(300, 100, green);
    gui_drawimage(objectnamed("F.SB.S"), view, canvas);
    int inside = 0, outside = 0, red = 0, opaque = 0;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 300; x++) {
            COLORREF c = GetPixel(canvas, x, y);
            if (c == green) continue;
            bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            (in ? inside : outside)++;
            red += c == RED;
            opaque += c == WHITE || c == GetSysColor(COLOR_BTNFACE);
        }
    EXPECT_GT(red, 10) << "the Text in its colour";
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0) << "all of it within the field's rectangle placed at 10, 10";
    EXPECT_EQ(opaque, 0) << "no background under the text";
}

// Images 16 wide in a view 100 by 60: after the image that ends past 80 a
// new row starts; rows stop at the one that starts at 40 or lower.
TEST_F(ObjectImages, AnImageListWrapsIntoRowsAndStopsAtTheBottomMargin) {
    run(U"'IL'⎕WC'ImageList'('Size' 16 16)");
    for (int i = 0; i < 20; i++)
        run((U"('IL.B" + wide(std::to_string(i).c_str()) + U"')⎕WC'Bitmap'('CBits'(16 16⍴256⊥255 0 0))").c_str());
    makeview(100, 60);
    gui_drawimage(objectnamed("IL"), view, canvas);
    const struct {
        int x, y;
        COLORREF seen;
        const char* what;
    } points[] = {
        {8, 8, RED, "the first image at the corner"},
        {90, 8, RED, "the sixth image ends past the margin"},
        {100, 8, WHITE, "no seventh in the first row"},
        {8, 24, RED, "the second row"},
        {90, 40, RED, "the third row starts above the margin"},
        {8, 56, WHITE, "no fourth row"},
    };
    for (const auto& p : points) EXPECT_EQ(GetPixel(canvas, p.x, p.y), p.seen) << p.what;
}

TEST_F(ObjectImages, AMenuShowsItsEntriesFramedAndAnEmptyOneNothing) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)");
    run(U"'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.E'⎕WC'Menu' 'Empty' ⋄ 'F.MB.FILE'⎕WC'Menu' 'File'");
    run(U"'F.MB.FILE.A'⎕WC'MenuItem' 'Alpha' ⋄ 'F.MB.FILE.S'⎕WC'Separator' ⋄ 'F.MB.FILE.B'⎕WC'MenuItem' 'Beta'");
    makeview(200, 150);
    gui_drawimage(objectnamed("F.MB.E"), view, canvas);
    EXPECT_FALSE(inked(0, H, WHITE)) << "no entries: no frame either";
    int height = 0;
    for (const char* e : {"F.MB.FILE.A", "F.MB.FILE.S", "F.MB.FILE.B"}) {
        MEASUREITEMSTRUCT m{};
        m.CtlType = ODT_MENU;
        m.itemData = ULONG_PTR(objectnamed(e));
        menu_measure(windowof("F"), &m);
        height += int(m.itemHeight);
    }
    gui_drawimage(objectnamed("F.MB.FILE"), view, canvas);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(GetPixel(canvas, 9, 10 + height / 2), light) << "the left edge";
    EXPECT_EQ(GetPixel(canvas, 100, 9), light) << "the top edge";
    EXPECT_EQ(GetPixel(canvas, 190, 10 + height / 2), shadow) << "the right edge";
    EXPECT_EQ(GetPixel(canvas, 100, 10 + height), shadow) << "the bottom edge, under all three entries";
    EXPECT_TRUE(inked(10, 10 + height, WHITE)) << "the entries drawn inside";
    EXPECT_FALSE(inked(11 + height, H, WHITE)) << "nothing below the frame";
}

TEST_F(ObjectImages, AFormIsDrawnByItsOwnWindow) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 120 160)('BCol' 0 0 255)");
    run(U"'F.L'⎕WC'Label' 'Hello'('Posn' 10 10)");
    makeview(300, 300);
    gui_drawimage(objectnamed("F"), view, canvas);
    HWND w = windowof("F");
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    // the parent only: child windows are not printed everywhere, and where
    // the window draws no frame its client area starts at the corner
    EXPECT_EQ(GetPixel(canvas, cr.right - 5, cr.bottom - 5), RGB(0, 0, 255)) << "the client area in the Form's colour";
    EXPECT_EQ(GetPixel(canvas, (wr.right - wr.left) + 5, 5), WHITE) << "nothing beyond the window";
}

TEST_F(ObjectImages, AViewSeesTheRepaintsOfItsObjectUntilItIsRemoved) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 120 160)");
    run(U"'F.B'⎕WC'Button' 'Push'('Posn' 10 10)");
    showform("F");
    makeview(100, 100);
    ShowWindow(view, SW_SHOWNA);
    for (const char* name : {"F", "F.B"}) {
        HWND w = windowof(name);
        const int32_t n = objectnamed(name);
        auto repaint = [&] {
            ValidateRect(view, nullptr);
            InvalidateRect(w, nullptr, TRUE);
            UpdateWindow(w);
            RECT u;
            return GetUpdateRect(view, &u, FALSE) != 0;
        };
        EXPECT_FALSE(repaint()) << name << ": no view yet";
        gui_setimageview(n, view);
        EXPECT_EQ(window_prop_get(w, WP_IMAGEVIEW), reinterpret_cast<intptr_t>(view)) << name;
        EXPECT_TRUE(repaint()) << name << ": the view is invalidated after the object paints";
        gui_setimageview(n, nullptr);
        EXPECT_EQ(window_prop_get(w, WP_IMAGEVIEW), 0) << name << ": the key removed";
        EXPECT_FALSE(repaint()) << name << ": later repaints invalidate nothing";
    }
}

}  // namespace
