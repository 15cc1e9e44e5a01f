// Packed DIBs through GDI: bitmaps made from blocks and read back, drawing
// with and without alpha and recolouring, resizing, palettes.  Pixels are
// checked with GetPixel on a memory device context.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/dib.h"
#include "graphics/bitmap_win32.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/imagearrays.h"
#include "graphics/imagefiles_win32.h"
#include "structfixture.h"

namespace {

class DibGdi : public ::testing::Test {
protected:
    void SetUp() override {
        saved = dibmemory;
        dibmemory_install();
        screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        target = CreateCompatibleBitmap(screen, 8, 8);
        old = SelectObject(dc, target);
        RECT all{0, 0, 8, 8};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        SelectObject(dc, old);
        DeleteObject(target);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        dibmemory = saved;
    }
    // A 24-bit block of w x h whose pixel (x, y from the top) is f(x, y) as a colour reference.
    template <class F>
    static DibBlock image24(int w, int h, F f) {
        DibBlock b = dibnewfull(w, h, 24);
        DibHeader* d = diblock(b);
        uint64_t rb = dibrowbytes(w, 24);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                COLORREF c = f(x, y);
                uint8_t* p = dibbits(d) + rb * uint64_t(h - 1 - y) + 3 * x;
                p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
            }
        dibunlock(b);
        return b;
    }
    DibMemory saved;
    HDC screen, dc;
    HBITMAP target;
    HGDIOBJ old;
};

COLORREF quad(int x, int y) {
    static const COLORREF c[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(10, 20, 30)};
    return c[(y & 1) * 2 + (x & 1)];
}

TEST_F(DibGdi, BitmapRoundTripKeepsPixels) {
    DibBlock b = image24(3, 2, quad);
    HBITMAP bm = nullptr;
    HPALETTE pal = nullptr;
    ASSERT_TRUE(dibtobitmap(nullptr, b, &bm, &pal, false));
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(pal, nullptr) << "no table, no palette";
    DibBlock back = dibfrombitmap(nullptr, bm, 3, 2, 24);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(dibbits(diblock(b)), dibbits(diblock(back)), 16), 0);
    dibunlock(b);
    dibunlock(back);
    // rows the bitmap does not have are not left black in a block
    EXPECT_EQ(dibfrombitmap(nullptr, bm, 3, 5, 24), nullptr) << "two rows of five";
    DibBlock any = bitmaptodib(nullptr, bm);
    ASSERT_NE(any, nullptr);
    EXPECT_GE(diblock(any)->bitcount, 24) << "a screen bitmap keeps its depth";
    EXPECT_EQ(diblock(any)->width, 3);
    dibunlock(any);
    DeleteObject(bm);
    dibfree(any);
    dibfree(back);
    dibfree(b);
    EXPECT_TRUE(dibtobitmap(nullptr, nullptr, nullptr, nullptr, false)) << "nothing asked, nothing to fail";
}

TEST_F(DibGdi, DrawStretchesAndRecoloursOnlyTheDrawing) {
    DibBlock b = image24(2, 2, [](int x, int y) { return x + y == 1 ? RGB(128, 128, 128) : quad(x, y); });
    EXPECT_NE(drawdib(dc, b, 0, 0, 4, 4, 0, 0, 2, 2, 0), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), quad(0, 0));
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(128, 128, 128)) << "2 x 2 stretched to 4 x 4";
    EXPECT_EQ(GetPixel(dc, 3, 3), quad(1, 1));
    std::vector<uint8_t> before(dibblocksize(b));
    std::memcpy(before.data(), diblock(b), before.size());
    dibunlock(b);
    drawdib(dc, b, 4, 4, 2, 2, 0, 0, 2, 2, 1);
    EXPECT_EQ(GetPixel(dc, 5, 4), GetSysColor(COLOR_BTNSHADOW)) << "grey 128 drawn as the shadow colour";
    EXPECT_EQ(GetPixel(dc, 4, 4), quad(0, 0));
    EXPECT_EQ(std::memcmp(before.data(), diblock(b), before.size()), 0) << "the block is as it was";
    dibunlock(b);
    dibfree(b);
}

TEST_F(DibGdi, AlphaDrawingBlendsOverWhatIsThere) {
    // Premultiplied: a clear pixel leaves the white, an opaque one shows.
    const uint8_t px[8] = {0, 0, 0, 0, 255, 0, 0, 255};
    DibBlock b = dibfromargb(2, 1, px, false);
    drawdib(dc, b, 0, 0, 2, 1, 0, 0, 2, 1, 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
    dibfree(b);
}

TEST_F(DibGdi, ResizeKeepsTheDepth) {
    for (int bits : {8, 24}) {
        DibBlock b = dibnewfull(2, 2, bits);
        if (bits == 8) dibsetcolour(b, 1, RGB(0, 0, 255));
        DibBlock r = dibresize(b, 5, 3);
        ASSERT_NE(r, nullptr) << bits;
        const DibHeader* h = diblock(r);
        EXPECT_EQ(h->bitcount, bits);
        EXPECT_EQ(h->width, 5);
        EXPECT_EQ(h->height, 3);
        dibunlock(r);
        dibfree(r);
        EXPECT_EQ(dibresize(b, 0, 3), nullptr);
        dibfree(b);
    }
}

TEST_F(DibGdi, PaletteAndUncompressedBlocks) {
    DibBlock b = dibnewfull(1, 1, 4);
    dibsetcolour(b, 2, RGB(1, 2, 3));
    HPALETTE p = dibpalette(diblock(b));
    dibunlock(b);
    ASSERT_NE(p, nullptr);
    PALETTEENTRY e[16];
    EXPECT_EQ(GetPaletteEntries(p, 0, 16, e), 16u);
    EXPECT_EQ(e[2].peRed + e[2].peGreen * 10 + e[2].peBlue * 100, 321);
    DeleteObject(p);
    DibBlock same = b;
    dibuncompress(&b);
    EXPECT_EQ(b, same) << "an uncompressed block is left alone";
    dibfree(b);
    DibBlock deep = dibnewfull(1, 1, 24);
    EXPECT_EQ(dibpalette(diblock(deep)), nullptr);
    dibunlock(deep);
    dibfree(deep);
}

TEST_F(DibGdi, BlitCopiesOrStretches) {
    HDC src = CreateCompatibleDC(screen);
    HBITMAP sb = CreateCompatibleBitmap(screen, 2, 2);
    HGDIOBJ so = SelectObject(src, sb);
    SetPixel(src, 0, 0, RGB(9, 8, 7));
    SetPixel(src, 1, 1, RGB(1, 2, 3));
    EXPECT_TRUE(blitalpha(dc, 0, 0, 2, 2, src, 0, 0, 2, 2, false));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(1, 2, 3));
    EXPECT_TRUE(blitalpha(dc, 2, 2, 4, 4, src, 0, 0, 2, 2, false));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(1, 2, 3));
    SelectObject(src, so);
    DeleteObject(sb);
    DeleteDC(src);
}

TEST_F(DibGdi, MaskedDrawingLeavesTheMaskColour) {
    DibBlock b = image24(2, 1, [](int x, int) { return x ? RGB(0, 255, 0) : RGB(255, 0, 255); });
    EXPECT_NE(drawdibmasked(dc, b, 0, 0, 2, 1, 0, 0, 2, 1, 0, RGB(255, 0, 255)), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "the mask colour is clear";
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
    drawdibmasked(dc, b, 0, 2, 2, 1, 0, 0, 2, 1, 0, -1);
    EXPECT_EQ(GetPixel(dc, 0, 2), RGB(255, 0, 255)) << "mask -1 draws every pixel";
    dibfree(b);
}

TEST_F(DibGdi, PatternBrushesAndBlankBitmaps) {
    DibBlock eight = image24(8, 8, quad);
    HBRUSH br = dibpatternbrush(eight, 0);
    ASSERT_NE(br, nullptr);
    RECT r{0, 0, 8, 8};
    FillRect(dc, &r, br);
    EXPECT_EQ(GetPixel(dc, 1, 1), quad(1, 1));
    DeleteObject(br);
    DibBlock sixteen = dibnewfull(16, 16, 24);
    EXPECT_EQ(dibpatternbrush(sixteen, 0), nullptr);
    DibBlock deep = dibnewfull(3, 3, 32);
    HBITMAP blank = dibblankbitmap(screen, deep);
    ASSERT_NE(blank, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ o = SelectObject(mem, blank);
    EXPECT_EQ(GetPixel(mem, 2, 2), RGB(0, 0, 0));
    SelectObject(mem, o);
    DeleteDC(mem);
    DeleteObject(blank);
    for (DibBlock b : {eight, sixteen, deep}) dibfree(b);
}

// Drawing on a 32-bit image: GDI draws on an opaque black layer, which is
// then laid over the image where it was drawn on.
TEST_F(DibGdi, ComposedDrawingLiesOverTheImage) {
    const uint8_t px[8] = {0, 0, 255, 255, 0, 0, 255, 255};   // two opaque red pixels
    DibBlock b = dibfromargb(2, 1, px, false);
    HBITMAP layer = dibblankbitmap(screen, b);
    ASSERT_NE(layer, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ o = SelectObject(mem, layer);
    RECT one{1, 0, 2, 1};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(mem, &one, green);
    DeleteObject(green);
    HBITMAP out = dibcompose(mem, b, layer);
    SelectObject(mem, o);
    ASSERT_NE(out, nullptr);
    SelectObject(mem, out);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 0)) << "not drawn on: the image";
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 255, 0)) << "drawn on: the drawing";
    SelectObject(mem, o);
    DeleteDC(mem);
    DeleteObject(out);
    DeleteObject(layer);
    dibfree(b);
}

TEST_F(DibGdi, IconSizeFromItsColourBitmap) {
    HBITMAP colour = CreateCompatibleBitmap(screen, 20, 12);
    HBITMAP mask = CreateBitmap(20, 12, 1, 1, nullptr);
    ICONINFO ii{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&ii);
    ASSERT_NE(icon, nullptr);
    int w, h;
    EXPECT_EQ(iconsize(icon, &w, &h), 12);
    EXPECT_EQ(w, 20);
    DestroyIcon(icon);
    DeleteObject(colour);
    DeleteObject(mask);
    EXPECT_EQ(iconsize(nullptr, &w, &h), GetSystemMetrics(SM_CYICON));
    EXPECT_EQ(loadresdibany(L"NO_SUCH_IMAGE", 0, false), nullptr);
}

// An image whose pixel (x, y) is a colour of its own: red x*40, green y*40, blue 7.
COLORREF grid(int x, int y) { return RGB(x * 40, y * 40, 7); }

TEST_F(DibGdi, PictureStylesPlaceTheImage) {
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 99));
    struct Case { const char* what; int side; int style; RECT r; int x, y; COLORREF want; };
    const Case cases[] = {
        {"normal: natural size at the top-left", 2, PS_NORMAL, {1, 1, 7, 7}, 2, 2, grid(1, 1)},
        {"normal: the brush fills the rest", 2, PS_NORMAL, {1, 1, 7, 7}, 5, 5, RGB(0, 0, 99)},
        {"tile: from multiples of the size", 3, PS_TILE, {4, 4, 8, 8}, 4, 4, grid(1, 1)},
        {"tile: the next tile", 3, PS_TILE, {4, 4, 8, 8}, 6, 7, grid(0, 1)},
        {"scale: stretched to the rectangle", 2, PS_SCALE, {0, 0, 4, 4}, 3, 3, grid(1, 1)},
        {"centre: a larger image cut evenly", 4, PS_CENTRE, {2, 2, 4, 4}, 2, 2, grid(1, 1)},
        {"centre: a smaller one inset", 2, PS_CENTRE, {0, 0, 6, 6}, 3, 3, grid(1, 1)},
        {"tile of 8 x 8 by a pattern brush, aligned", 8, PS_TILE, {3, 3, 8, 8}, 3, 5, grid(3, 5)},
    };
    for (const Case& c : cases) {
        RECT all{0, 0, 8, 8};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DibBlock b = image24(c.side, c.side, grid);
        EXPECT_NE(drawdibstyledmasked(dc, &c.r, b, c.style | PS_FILL, brush, nullptr), 0) << c.what;
        EXPECT_EQ(GetPixel(dc, c.x, c.y), c.want) << c.what;
        dibfree(b);
    }
    DeleteObject(brush);
}

TEST_F(DibGdi, PictureMaskColourAndNothing) {
    DibBlock b = image24(2, 2, grid);
    RECT r{0, 0, 4, 4};
    const uint8_t cell[4] = {1, 0, 0, 7};   // RGB 0 0 7: the image's pixel (0, 0)
    EXPECT_NE(drawdibstyledmasked(dc, &r, b, PS_NORMAL, nullptr, cell), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "the mask colour is left out";
    EXPECT_EQ(GetPixel(dc, 1, 1), grid(1, 1));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255)) << "natural size";
    RECT r3{0, 4, 4, 8};
    EXPECT_NE(drawdibstyledmasked(dc, &r3, b, PS_SCALE, nullptr, cell), 0);
    EXPECT_EQ(GetPixel(dc, 0, 4), RGB(255, 255, 255)) << "scaled, the mask colour is left out";
    EXPECT_EQ(GetPixel(dc, 3, 7), grid(1, 1));
    RECT r2{4, 0, 8, 4};
    EXPECT_EQ(drawdibstyledmasked(dc, &r2, b, PS_NOTHING, nullptr, nullptr), 1);
    EXPECT_EQ(GetPixel(dc, 4, 0), RGB(255, 255, 255));
    EXPECT_EQ(drawdibstyledmasked(dc, &r2, b, 5, nullptr, nullptr), 0) << "style 5 draws nothing";
    EXPECT_EQ(GetPixel(dc, 4, 0), RGB(255, 255, 255));
    // The printer path stretches a normal picture onto the rectangle.
    EXPECT_NE(drawdibstyled(dc, &r2, b, PS_NORMAL, false), 0);
    EXPECT_EQ(GetPixel(dc, 7, 3), grid(1, 1));
    EXPECT_EQ(GetPixel(dc, 4, 0), grid(0, 0));
    dibfree(b);
}

// A metafile written as a placeable file reads back with its size, and a
// plain one at 10000 x 10000 hundredths of a millimetre.
TEST_F(DibGdi, MetafilesWrittenAndRead) {
    HDC rec = CreateMetaFileW(nullptr);
    Rectangle(rec, 0, 0, 50, 20);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, nullptr);
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    std::string placeable = std::string(path) + "hdibtest.WMF", plain = std::string(path) + "hdibplain.WMF";
    ASSERT_TRUE(writewmffile(mf, 2540, 5080, placeable.c_str()));
    HMETAFILE back;
    WmfInfo info;
    int32_t px, py;
    DWORD os;
    ASSERT_EQ(readwmffile(placeable.c_str(), &back, &info, &px, &py, &os), 0);
    EXPECT_TRUE(info.placeable);
    EXPECT_EQ(info.right, 575);
    EXPECT_EQ(info.width, 2540);
    EXPECT_EQ(info.height, 5080);
    EXPECT_GT(px, 0);
    EXPECT_EQ(GetMetaFileBitsEx(back, 0, nullptr), GetMetaFileBitsEx(mf, 0, nullptr));
    DeleteMetaFile(back);
    HMETAFILE copy = CopyMetaFileA(mf, plain.c_str());
    DeleteMetaFile(copy);
    ASSERT_EQ(readwmffile(plain.c_str(), &back, &info, &px, &py, &os), 0);
    EXPECT_FALSE(info.placeable);
    EXPECT_EQ(info.width, 10000);
    EXPECT_EQ(info.height, 10000);
    DeleteMetaFile(back);
    DeleteMetaFile(mf);
    EXPECT_EQ(readwmffile((std::string(path) + "hdibnone.WMF").c_str(), &back, &info, &px, &py, &os), 102);
    DeleteFileA(placeable.c_str());
    DeleteFileA(plain.c_str());
}

// The arrays of GDI bitmaps, in a workspace.
class DibGdiArrays : public StructFixture {
protected:
    void SetUp() override {
        StructFixture::SetUp();
        nostress();
        saved = dibmemory;
        dibmemory_install();
    }
    void TearDown() override {
        dibmemory = saved;
        StructFixture::TearDown();
    }
    DibMemory saved;
};

TEST_F(DibGdiArrays, BitmapToArraysReducesDeepImages) {
    // Three colours in a 3 x 2 image: red green / blue red / green blue.
    const COLORREF c[6] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    HDC screen = GetDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(screen, 2, 3);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ o = SelectObject(mem, bm);
    for (int i = 0; i < 6; i++) SetPixel(mem, i % 2, i / 2, c[i]);
    SelectObject(mem, o);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(bitmaptoarrays(bm, nullptr, true, true, false));
    W* pair = result();
    ASSERT_EQ(pocketcount(pair), 2u);
    W* bits = P(static_cast<W*>(pdata(pair))[0]);
    W* cmap = P(static_cast<W*>(pdata(pair))[1]);
    ASSERT_EQ(pshape(bits)[0], 3u);
    ASSERT_EQ(pshape(bits)[1], 2u);
    // Colours are numbered as the stored rows (bottom first) meet them.
    int16_t idx[6];
    for (UW i = 0; i < 6; i++) idx[i] = elem<int16_t>(bits, i);
    for (UW i = 0; i < 6; i++) {
        const int16_t* row = static_cast<int16_t*>(pdata(cmap)) + 3 * idx[i];
        EXPECT_EQ(RGB(row[0], row[1], row[2]), c[i]) << i;
    }
    EXPECT_EQ(idx[4], 0) << "the bottom row's first colour is entry 0";
    dropresult();
    ASSERT_TRUE(bitmaptoarrays(bm, nullptr, false, false, true));
    // A screen bitmap reads at its own depth: 32 bits give floats, the
    // colour in the low 24 bits.
    W* cb = result();
    ASSERT_EQ(ptype(cb), uint32_t{ET_FLOAT});
    EXPECT_EQ(uint64_t(elem<double>(cb, 0)) % 16777216, 0xFF0000u) << "top-left red";
    EXPECT_EQ(uint64_t(elem<double>(cb, 5)) % 16777216, 0x0000FFu) << "bottom-right blue";
    DeleteObject(bm);
    EXPECT_FALSE(bitmaptoarrays(nullptr, nullptr, true, true, false));
}

TEST_F(DibGdiArrays, PaletteToColourMap) {
    struct { LOGPALETTE lp; PALETTEENTRY more[1]; } p{{0x300, 2, {{1, 2, 3, 0}}}, {{4, 5, 6, 0}}};
    HPALETTE pal = CreatePalette(&p.lp);
    palettecmap(pal);
    W* cmap = result();
    ASSERT_EQ(pshape(cmap)[0], 2u);
    EXPECT_EQ(elem<int16_t>(cmap, 0) * 100 + elem<int16_t>(cmap, 1) * 10 + elem<int16_t>(cmap, 2), 123);
    EXPECT_EQ(elem<int16_t>(cmap, 5), 6);
    DeleteObject(pal);
    dropresult();
    palettecmap(nullptr);
    EXPECT_FALSE(isref(reg(REG_RESULT).pocket));
}

}  // namespace
