// The image objects on real handles: an ImageList's count and its colour
// mode fixed at creation, Icon and Cursor files written back with their own
// mask, Icons and Cursors made from arrays and read back, a Cursor's hot
// spot, Metafile recordings that grow, image bytes decoded by GDI+, and the
// gesture messages that are left to the system.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/gestures_win32.h"
#include "graphics/gdiplus_win32.h"
#include "graphics/imagebytes.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/namedbitmaps_win32.h"
#include "guiobj/coords.h"
#include "guiobj/guitable.h"
#include "guiwinfixture.h"
#include "iconfile_win32.h"
#include "state/aplerror.h"

namespace {

using ImageObjects = GuiWindowFixture;

std::string temppath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

std::string readfile(const std::string& path) {
    std::string b;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t k; (k = std::fread(buf, 1, sizeof buf, f)) > 0;) b.append(buf, k);
        std::fclose(f);
    }
    return b;
}

uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

TEST_F(ImageObjects, AnImageListCountsItsChildrenAndKeepsItsColourMode) {
    std::string ico = temppath("quorel_list.ico"), cur = temppath("quorel_list.cur");
    ASSERT_TRUE(writeiconfile(ico.c_str(), false, 0xFF00FF00u));
    ASSERT_TRUE(writeiconfile(cur.c_str(), true, 0xFF0000FFu));
    run(U"'L'⎕WC'ImageList' ('Size' 16 16) ('Masked' 1)");
    for (const char* child : {"L.A", "L.B", "L.C"}) run(U"'" + wide(child) + U"'⎕WC'Icon' ('File' '" + wide(ico.c_str()) + U"')");
    run(U"'L.D'⎕WC'Cursor' ('File' '" + wide(cur.c_str()) + U"')");
    EXPECT_TRUE(holds(U"4≡L.ImageCount"));
    EXPECT_TRUE(holds(U"1≡L.Masked"));
    EXPECT_TRUE(holds(U"0≡L.MapCols"));
    // the mode is the list's own from its making
    EXPECT_EQ(runquiet(U"L.Masked←0"), uint32_t(ERR_NONCE));
    EXPECT_EQ(runquiet(U"'L'⎕WS'MapCols' 1"), uint32_t(ERR_NONCE));
    EXPECT_TRUE(holds(U"1 0≡L.(Masked MapCols)"));
    EXPECT_EQ(runquiet(U"'M'⎕WC'ImageList' ('Masked' 4)"), uint32_t(ERR_DOMAIN));
    run(U"'M'⎕WC'ImageList' ('Masked' 3)");
    EXPECT_TRUE(holds(U"0≡M.ImageCount"));
    // images in scaled pixels are the DPI's larger
    CoordScale was = coordscale;
    coordscale = {1, 150};
    run(U"'N'⎕WC'ImageList' ('Coord' 'ScaledPixel') ('Size' 16 20)");
    run(U"'P'⎕WC'ImageList' ('Coord' 'RealPixel') ('Size' 16 20)");
    coordscale = was;
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(recget<HIMAGELIST>(guirec(objectnamed("N")), RR_IMAGELIST), &cx, &cy));
    EXPECT_EQ(cx, 30);
    EXPECT_EQ(cy, 24);
    ASSERT_TRUE(ImageList_GetIconSize(recget<HIMAGELIST>(guirec(objectnamed("P")), RR_IMAGELIST), &cx, &cy));
    EXPECT_EQ(cx, 20) << "real pixels stay";
    std::remove(ico.c_str());
    std::remove(cur.c_str());
}

// An icon file's image of size pixels written back: the directory counts
// the image and its own mask of rows × 4⌈cols÷32⌉ bytes.
TEST_F(ImageObjects, FileWriteWritesTheIconsOwnMask) {
    for (uint32_t size : {16u, 32u, 48u}) {
        std::string in = temppath("quorel_in.ico"), out = temppath("quorel_out.ico");
        ASSERT_TRUE(writeiconfile(in.c_str(), false, 0xFF204080u, size));
        std::u32string at = U" ('Size' " + wide(std::to_string(size).c_str()) + U" " + wide(std::to_string(size).c_str()) + U")";
        run(U"'I'⎕WC'Icon' ('File' '" + wide(in.c_str()) + U"')" + at);
        run(U"I.File←'" + wide(out.c_str()) + U"' ⋄ 2⎕NQ'I' 'FileWrite'");
        std::string b = readfile(out);
        uint32_t stride = (size + 31) / 32 * 4, image = 40 + size * size * 4, mask = size * stride;
        ASSERT_EQ(b.size(), 22 + image + mask) << size;
        EXPECT_EQ(uint8_t(b[6]), size) << "width";
        EXPECT_EQ(le32(b, 14), image + mask) << "the bytes of the image count its mask";
        EXPECT_EQ(le32(b, 18), 22u);
        EXPECT_EQ(le32(b, 22 + 8), 2 * size) << "the header's height holds image and mask";
        EXPECT_EQ(b.substr(22 + image), std::string(mask, '\0')) << "every pixel was opaque";
        run(U"⎕EX'I'");
        std::remove(in.c_str());
        std::remove(out.c_str());
    }
}

TEST_F(ImageObjects, AnIconIsNotWrittenAsAnotherTypeOfFile) {
    std::string in = temppath("quorel_type.ico");
    ASSERT_TRUE(writeiconfile(in.c_str(), false, 0xFF000000u));
    run(U"'I'⎕WC'Icon' ('File' '" + wide(in.c_str()) + U"')");
    run(U"I.File←'" + wide(temppath("quorel_x.BMP").c_str()) + U"'");
    EXPECT_EQ(runquiet(U"2⎕NQ'I' 'FileWrite'"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 100) << "This object cannot be saved to this type of file";
    EXPECT_EQ(readfile(temppath("quorel_x.BMP")), "") << "nothing written";
    std::remove(in.c_str());
}

TEST_F(ImageObjects, AMetafileRecordingGrowsWithEachDrawing) {
    run(U"'M'⎕WC'Metafile' ('Size' 100 200)");
    int32_t n = objectnamed("M");
    UINT sizes[3] = {};
    HMETAFILE handles[3] = {};
    for (int i = 0; i < 3; i++) {
        if (i) {
            HDC dc = metarecord(n);
            ASSERT_NE(dc, nullptr);
            EXPECT_EQ(metarecord(n), dc) << "one recording at a time";
            Rectangle(dc, 10 * i, 10, 50, 60);
        }
        handles[i] = metaclose(n);
        ASSERT_NE(handles[i], nullptr);
        sizes[i] = GetMetaFileBitsEx(handles[i], 0, nullptr);
        EXPECT_EQ(metaclose(n), handles[i]) << "closing again changes nothing";
    }
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1], sizes[2]) << "the second drawing adds to the first";
    // destroying the object while it records ends the recording
    ASSERT_NE(metarecord(n), nullptr);
    run(U"⎕EX'M'");
}

// Bytes of a kind not read here go through GDI+: a GIF made here comes
// back with its pixels, as does a PNG read by both decoders.
TEST_F(ImageObjects, GdiplusDecodesImageBytes) {
    std::vector<uint32_t> px{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
    for (int format : {IMG_GIF, IMG_PNG}) {
        EncodedBytes e{};
        PixelImage img{3, 2, px.data(), false};
        ASSERT_TRUE(format == IMG_GIF ? gif_encode(img, &e) : png_encode(img, &e));
        DibBlock b = format == IMG_GIF ? imagebytes_todib(e.bytes, e.count, false) : gdipbytestodib(e.bytes, e.count, false);
        std::free(e.bytes);
        ASSERT_NE(b, nullptr) << format;
        bool alpha = false;
        uint32_t* got = dibtopixels(diblock(b), &alpha);
        dibunlock(b);
        ASSERT_NE(got, nullptr);
        for (size_t i = 0; i < px.size(); i++) EXPECT_EQ(got[i] | 0xFF000000u, px[i]) << format << " pixel " << i;
        std::free(got);
        dibfree(b);
    }
    const uint8_t junk[] = {'a', 'b', 'c'};
    EXPECT_EQ(imagebytes_todib(junk, 3, false), nullptr);
}

TEST_F(ImageObjects, GesturesTheSystemCannotReadGoToDefaultProcessing) {
    run(U"'F'⎕WC'Form'");
    HWND w = windowof("F");
    int32_t n = objectnamed("F");
    LRESULT r = 7;
    // begin and end, and a gesture whose information cannot be read
    EXPECT_FALSE(gesture_message(n, w, WM_GESTURE, GID_BEGIN, 0, &r));
    EXPECT_FALSE(gesture_message(n, w, WM_GESTURE, GID_END, 0, &r));
    EXPECT_FALSE(gesture_message(n, w, WM_GESTURE, GID_ZOOM, 0, &r));
    EXPECT_FALSE(gesture_message(n, w, WM_GESTURENOTIFY, 0, 0, &r)) << "configured, then the system's";
    EXPECT_FALSE(gesture_message(n, w, WM_PAINT, 0, 0, &r));
    EXPECT_EQ(r, 7);
}

struct NamedCase {
    const char16_t* name;
    int size, percent;
    int32_t width, height;
    int bits;
};

// The strips and cursor images the program carries: plain ones as they
// are, themed ones of the size asked for, scaled from the largest when no
// variant has it, the size itself scaled with the DPI.
TEST_F(ImageObjects, NamedBitmapsComeInTheSizesAsked) {
    CoordScale was = coordscale;
    const bool themed = themebitmapsok();
    const NamedCase cases[] = {
        {u"TB_HOT", 16, 100, 432, 16, themed ? 32 : 4},
        {u"CLASSES", 16, 100, 432, 16, 32},
        {u"classes", 16, 150, 648, 24, 32},
        {u"EXPLORER", 16, 225, 36 * 27, 36, 32},
        {u"GRIDMOVE", 32, 125, 40, 40, 32},
        {u"KEYBOARD", 20, 100, 540, 20, 32},
    };
    for (const NamedCase& c : cases) {
        coordscale = {c.percent == 100 ? 0 : 1, c.percent};
        DibBlock b = loadnamedbitmap(0, c.name, c.size);
        std::string what(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        ASSERT_NE(b, nullptr) << what << " " << c.percent;
        const DibHeader* h = diblock(b);
        EXPECT_EQ(h->width, c.width) << what << " " << c.percent;
        EXPECT_EQ(h->height, c.height) << what << " " << c.percent;
        EXPECT_EQ(h->bitcount, c.bits) << what << " " << c.percent;
        dibunlock(b);
        dibfree(b);
    }
    coordscale = was;
    EXPECT_EQ(loadnamedbitmap(0, u"NO_SUCH_STRIP", 16), nullptr);
    // the middle of the first image of a themed strip is its colour, opaque
    DibBlock b = loadnamedbitmap(0, u"CLASSES_THEME", 16);
    ASSERT_NE(b, nullptr);
    bool alpha = false;
    uint32_t* px = dibtopixels(diblock(b), &alpha);
    dibunlock(b);
    ASSERT_NE(px, nullptr);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(px[8 * 432 + 8], 0xFF2F6FCFu) << "the first colour";
    EXPECT_EQ(px[0] >> 24, 0u) << "clear outside its shape";
    std::free(px);
    dibfree(b);
}

TEST_F(ImageObjects, TheInterpretersCursorsAndBarImagesComeFromTheStrips) {
    CoordScale was = coordscale;
    coordscale = {1, 125};
    HCURSOR c = makecursor(u"GRIDMOVE", 8, 4);
    coordscale = was;
    ASSERT_NE(c, nullptr);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(c, &ii));
    EXPECT_FALSE(ii.fIcon) << "a cursor";
    EXPECT_EQ(ii.xHotspot, 10u) << "the hot spot scaled by 1.25";
    EXPECT_EQ(ii.yHotspot, 5u);
    BITMAP bm{};
    GetObjectW(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 40) << "GRIDMOVE_40";
    DeleteObject(ii.hbmColor), DeleteObject(ii.hbmMask);
    DestroyCursor(c);
    EXPECT_EQ(makecursor(u"NO_SUCH_CURSOR", 0, 0), nullptr);

    HIMAGELIST list = imagelistfromres(u"KEYBOARD", 24);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 27) << "one image per square of the strip";
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 24);
    EXPECT_EQ(cy, 24);
    ImageList_Destroy(list);
    EXPECT_EQ(imagelistfromres(u"NO_SUCH_STRIP", 16), nullptr);
}

// A Bitmap child's image enters its list as the list's mode says, and a
// recolouring for MapCols leaves the child's own image as it was.
TEST_F(ImageObjects, ABitmapsImageEntersItsParentList) {
    struct Case {
        const char32_t* make;
        int bits;
        COLORREF mask;
    };
    const Case cases[] = {
        {U"('Masked' 0)", 24, CLR_NONE},
        {U"('Masked' 1)", 32, CLR_NONE},
        {U"('Masked' 2)", 32, CLR_NONE},
        {U"('Masked' 1) ('MapCols' 1)", 24, RGB(192, 192, 192)},
    };
    for (const Case& c : cases) {
        run(U"'L'⎕WC'ImageList' ('Size' 2 2) " + std::u32string(c.make));
        run(U"'L.X'⎕WC'Icon'");   // a child without an image of its own
        DibBlock b = dibnewfull(2, 2, c.bits);
        DibHeader* h = diblock(b);
        std::memset(dibbits(h), 192, size_t(dibrowbytes(2, c.bits)) * 2);
        dibunlock(b);
        EXPECT_TRUE(imagelist_addbitmap(objectnamed("L.X"), b, c.mask));
        EXPECT_TRUE(imagelist_addbitmap(objectnamed("L.X"), b, c.mask));
        EXPECT_TRUE(holds(U"2≡L.ImageCount"));
        EXPECT_EQ(dibbits(diblock(b))[0], 192) << "the child's image keeps its greys";
        dibunlock(b);
        dibfree(b);
        run(U"⎕EX'L'");
    }
}

// The icon or cursor handle of object n: whether it is an icon, its hot
// spot and the size of its mask.
struct HandleInfo {
    bool icon;
    DWORD x, y;
    LONG width, height;
};
HandleInfo handleinfo(int32_t n) {
    ICONINFO ii{};
    EXPECT_TRUE(GetIconInfo(recget<HICON>(guirec(n), RR_FIRST), &ii)) << n;
    BITMAP m{};
    GetObjectW(ii.hbmMask, sizeof m, &m);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return {ii.fIcon != 0, ii.xHotspot, ii.yHotspot, m.bmWidth, m.bmHeight};
}

// Icons and Cursors made from their arrays give the same arrays back from
// their handles: an Icon's CBits with the alpha byte as given, Bits through
// the colours they index, Mask as given or all shown without one.
TEST_F(ImageObjects, IconsAndCursorsReadTheirArraysBackFromTheirHandles) {
    run(U"cb←2 3⍴255 65280 16711680 0 8421504 16777215 ⋄ m←2 3⍴0 1 0 0 0 1");
    run(U"bits←3 4⍴0 1 1 0 1 0 ⋄ cmap←2 3⍴255 0 0 0 0 255");
    struct Case {
        const char32_t* make;
        const char32_t* same;   // what reads back
    };
    const Case cases[] = {
        {U"'I'⎕WC'Icon' ('CBits' cb) ('Mask' m)", U"(cb m)≡I.(CBits Mask)"},
        {U"'I'⎕WC'Icon' ('CBits' (cb+16777216×2 3⍴255 0)) ('Mask' m)", U"(cb+16777216×2 3⍴255 0)≡I.CBits"},
        {U"'I'⎕WC'Icon' ('Bits' bits) ('CMap' cmap)", U"(cmap[1+bits;]≡I.CMap[1+I.Bits;])∧(3 4⍴0)≡I.Mask"},
        {U"'I'⎕WC'Icon' ('CBits' cb) ('Mask' m) ('KeepBits' 1)", U"(cb m 1)≡I.(CBits Mask KeepBits)"},
        {U"'I'⎕WC'Cursor' ('Bits' bits) ('CMap' cmap) ('Mask' (3 4⍴1 0))", U"((3 4⍴1 0)≡I.Mask)∧cmap[1+bits;]≡I.CMap[1+I.Bits;]"},
        {U"'I'⎕WC'Icon' ⋄ I.Bits←bits ⋄ I.CMap←cmap", U"(3 4⍴0)≡I.Mask"},
        {U"'I'⎕WC'Icon' ('CBits' cb) ⋄ I.CBits←⌽cb", U"(⌽cb)≡I.CBits"},
        // a new Mask or CMap alone applies to the image the handle has (as
        // KeepBits then derives the arrays from it)
        {U"'I'⎕WC'Icon' ('CBits' cb) ⋄ I.Mask←m ⋄ I.KeepBits←1", U"(cb m 1)≡I.(CBits Mask KeepBits)"},
        {U"'I'⎕WC'Cursor' ('Bits' bits) ('CMap' cmap) ⋄ I.Mask←~bits ⋄ I.KeepBits←1",
         U"((~bits)≡I.Mask)∧cmap[1+bits;]≡I.CMap[1+I.Bits;]"},
        {U"'I'⎕WC'Cursor' ('Bits' bits) ('CMap' cmap) ('Mask' (~bits)) ⋄ c b←I.(CMap Bits) ⋄ I.CMap←⊖c ⋄ I.KeepBits←1",
         U"((~bits)≡I.Mask)∧(⊖c)[1+b;]≡I.CMap[1+I.Bits;]"},
    };
    for (const Case& c : cases) {
        std::string what(c.make, c.make + std::char_traits<char32_t>::length(c.make));
        run(c.make);
        EXPECT_TRUE(holds(c.same)) << what;
        EXPECT_EQ(handleinfo(objectnamed("I")).icon, what.find("Cursor") == std::string::npos) << what;
        run(U"⎕EX'I'");
    }
    // an Icon without an image reads a Mask of 32 × 32 zeros
    run(U"'E'⎕WC'Icon'");
    EXPECT_TRUE(holds(U"(32 32⍴0)≡E.Mask"));
    EXPECT_TRUE(holds(U"(0 0⍴0)≡E.CBits"));
    // a monochrome icon keeps its AND mask above its image in one bitmap
    const uint8_t rows[16] = {0x80, 0, 0, 0, 0, 0, 0, 0, 0x60, 0, 0xF0, 0, 0, 0, 0x10, 0};
    HBITMAP both = CreateBitmap(4, 8, 1, 1, rows);
    ICONINFO ii{TRUE, 0, 0, both, nullptr};
    HICON mono = CreateIconIndirect(&ii);
    DeleteObject(both);
    ASSERT_NE(mono, nullptr);
    recset<HICON>(guirec(objectnamed("E")), RR_FIRST, mono);
    EXPECT_TRUE(holds(U"(4 4⍴1,15⍴0)≡E.Mask")) << "the upper half";
    EXPECT_TRUE(holds(U"(4 4⍴0 1 1 0 1 1 1 1 0 0 0 0 0 0 0 1)≡E.Bits")) << "the lower half";
    EXPECT_TRUE(holds(U"(2 3⍴0 0 0 255 255 255)≡E.CMap"));
    // written as it is and read back
    std::string out = temppath("quorel_mono.ico");
    run(U"E.File←'" + wide(out.c_str()) + U"' ⋄ 2⎕NQ'E' 'FileWrite'");
    run(U"'R'⎕WC'Icon' ('File' '" + wide(out.c_str()) + U"') ('Size' 4 4)");
    EXPECT_TRUE(holds(U"(E.Mask,E.CMap[1+E.Bits;])≡R.Mask,R.CMap[1+R.Bits;]"));
    std::remove(out.c_str());
}

// A Cursor's hot spot, given y x, is the one its handle has; one outside
// its image makes nothing.
TEST_F(ImageObjects, ACursorsHotSpotIsInItsImage) {
    run(U"'C'⎕WC'Cursor' ('Bits' (32 32⍴0 1)) ('HotSpot' 3 5)");
    EXPECT_TRUE(holds(U"3 5≡C.HotSpot"));
    HandleInfo h = handleinfo(objectnamed("C"));
    EXPECT_FALSE(h.icon);
    EXPECT_EQ(h.x, 5u);
    EXPECT_EQ(h.y, 3u);
    EXPECT_EQ(h.width, 32);
    run(U"'C'⎕WC'Cursor' ('Bits' (4 6⍴0 1)) ('HotSpot' 3 5) ('KeepBits' 1)");
    EXPECT_TRUE(holds(U"3 5≡C.HotSpot")) << "the last pixel";
    // a new image it no longer lies in is refused: the old image stays, and its arrays
    EXPECT_EQ(runquiet(U"C.Bits←2 2⍴1"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(holds(U"(4 6⍴0 1)≡C.Bits"));
    EXPECT_EQ(handleinfo(objectnamed("C")).width, 6);
    struct Bad {
        const char32_t* make;
        uint32_t error;
    };
    const Bad bad[] = {
        {U"'D'⎕WC'Cursor' ('Bits' (4 6⍴0 1)) ('HotSpot' 4 0)", ERR_DOMAIN},
        {U"'D'⎕WC'Cursor' ('Bits' (4 6⍴0 1)) ('HotSpot' 0 6)", ERR_DOMAIN},
        {U"'D'⎕WC'Cursor' ('Bits' (4 6⍴0 1)) ('Mask' (6 4⍴0))", ERR_LENGTH},
        {U"'D'⎕WC'Cursor' ('Bits' (4 6⍴0 1)) ('Mask' (4 6⍴2))", ERR_DOMAIN},
        {U"'D'⎕WC'Icon' ('CBits' (2 2⍴0)) ('Mask' (2 3⍴0))", ERR_LENGTH},
    };
    for (const Bad& b : bad) {
        std::string what(b.make, b.make + std::char_traits<char32_t>::length(b.make));
        EXPECT_EQ(runquiet(b.make), b.error) << what;
        EXPECT_TRUE(holds(U"0=⎕NC'D'")) << what << ": nothing made";
    }
    // a Cursor from a file takes the file's hot spot
    std::string cur = temppath("quorel_hot.cur");
    // (of the system's cursor size, which a cursor file is loaded at)
    ASSERT_TRUE(writeiconfile(cur.c_str(), true, 0xFF0000FFu, 32));
    run(U"'F'⎕WC'Cursor' ('File' '" + wide(cur.c_str()) + U"') ('HotSpot' 9 9)");
    HandleInfo f = handleinfo(objectnamed("F"));
    EXPECT_EQ(f.x, 7u);
    EXPECT_EQ(f.y, 3u);
    EXPECT_TRUE(holds(U"3 7≡F.HotSpot")) << "the file's, not the one given";
    EXPECT_TRUE(holds(U"(32 32⍴0)≡F.Mask")) << "its AND mask, every pixel shown";
    std::remove(cur.c_str());
}

// The colour an icon draws at (x, y) over a background of colour bg.
COLORREF drawnat(HICON h, COLORREF bg, int x, int y) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ was = SelectObject(dc, bm);
    HBRUSH brush = CreateSolidBrush(bg);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    DrawIconEx(dc, 0, 0, h, 0, 0, 0, nullptr, DI_NORMAL);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, was);
    DeleteObject(bm);
    DeleteDC(dc);
    return c;
}

// Icons from arrays as they draw: Bits with a 2-row CMap and no Mask hide
// all that is under them; CBits of plain RGB numbers (alpha 0) draw through
// their Mask, not as wholly transparent pixels.
TEST_F(ImageObjects, IconsFromArraysDrawThroughTheirMasks) {
    const COLORREF green = RGB(0, 255, 0);
    run(U"'I'⎕WC'Icon' ('Bits' (32 32⍴0 1)) ('CMap' (2 3⍴0 0 0 255 255 255))");
    HICON h = recget<HICON>(guirec(objectnamed("I")), RR_FIRST);
    int shown = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) shown += drawnat(h, green, x, y) == (x % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    EXPECT_EQ(shown, 32 * 32) << "every pixel opaque, in its own colour";
    EXPECT_TRUE(holds(U"(32 32⍴0)≡I.Mask"));
    run(U"'J'⎕WC'Icon' ('CBits' (2 2⍴255 0 16711680 0)) ('Mask' (2 2⍴0 1 0 1))");
    h = recget<HICON>(guirec(objectnamed("J")), RR_FIRST);
    EXPECT_TRUE(holds(U"(2 2⍴255 0 16711680 0)≡J.CBits")) << "alpha 0 in every pixel";
    struct Pixel {
        int x, y;
        COLORREF c;
    };
    for (Pixel p : {Pixel{0, 0, RGB(0, 0, 255)}, Pixel{1, 0, green}, Pixel{0, 1, RGB(255, 0, 0)}, Pixel{1, 1, green}})
        EXPECT_EQ(drawnat(h, green, p.x, p.y), p.c) << p.x << "," << p.y;
}

// Icons and Cursors from a library of resources only (built with the tests)
// by name or number, and from the program's own resources (the tests' ones
// hold the same): the image as the library has it, a numbered icon
// extracted in the size its Style asks, a cursor's hot spot its own.
TEST_F(ImageObjects, IconsAndCursorsLoadFromLibraries) {
    std::u32string lib = U"'Z:" + wide(QUOREL_ICONLIB) + U"'";
    struct Case {
        std::u32string make;
        LONG width;                // of the handle's image; 0: nothing is made
        uint32_t error;
    };
    const Case cases[] = {
        {U"'I'⎕WC'Icon' ('File' (" + lib + U" 'QICON'))", 32, 0},
        {U"'I'⎕WC'Icon' ('File' (" + lib + U" 7)) ('Style' 'Large')", 32, 0},
        {U"'I'⎕WC'Icon' ('File' (" + lib + U" 7)) ('Style' 'Small')", 16, 0},
        {U"'I'⎕WC'Icon' ('File' ('' 'QICON'))", 32, 0},
        {U"'I'⎕WC'Cursor' ('File' (" + lib + U" 'QCURSOR'))", 32, 0},
        {U"'I'⎕WC'Cursor' ('File' (" + lib + U" 8))", 32, 0},
        {U"'I'⎕WC'Cursor' ('File' ('' 'QCURSOR'))", 32, 0},
        {U"'I'⎕WC'Icon' ('File' (" + lib + U" 'NOSUCH'))", 0, ERR_DOMAIN},
        {U"'I'⎕WC'Icon' ('File' (" + lib + U" 99))", 0, ERR_DOMAIN},
        {U"'I'⎕WC'Cursor' ('File' (" + lib + U" 'NOSUCH'))", 0, ERR_DOMAIN},
        {U"'I'⎕WC'Cursor' ('File' ('' 99))", 0, ERR_DOMAIN},
    };
    const std::u32string right8 = U"(32 32⍴(24⍴0),8⍴1)";
    for (const Case& c : cases) {
        std::string what(c.make.begin(), c.make.end());
        bool cursor = c.make.find(U"Cursor") != std::u32string::npos;
        uint32_t e = runquiet(c.make.c_str());
        EXPECT_EQ(e, c.error) << what;
        if (e || c.error) {
            EXPECT_EQ(lasterr.msgno, 104) << what << ": The object could not be created";
            EXPECT_TRUE(holds(U"0=⎕NC'I'")) << what;
            continue;
        }
        HandleInfo h = handleinfo(objectnamed("I"));
        EXPECT_EQ(h.width, c.width) << what;
        EXPECT_EQ(h.icon, !cursor) << what;
        if (c.width == 32) {
            EXPECT_TRUE(holds(right8 + U"≡I.Mask")) << what << ": the last eight columns shown through";
            EXPECT_TRUE(holds(U"(32 32⍴(16⍴1),16⍴0)≡(I.CMap[1+I.Bits;1])=255")) << what << ": the left half white";
        }
        if (cursor) {
            EXPECT_EQ(h.x, 5u) << what;
            EXPECT_EQ(h.y, 9u) << what;
            EXPECT_TRUE(holds(U"9 5≡I.HotSpot")) << what << ": the HotSpot is the handle's";
        }
        run(U"⎕EX'I'");
    }
}

// An ImageList that refuses an Icon or a Cursor from a file (here a list
// handle the common controls do not know) leaves it unmade: LIMIT ERROR.
TEST_F(ImageObjects, AnImageListThatRefusesAnIconLeavesItUnmade) {
    std::string ico = temppath("quorel_refused.ico"), cur = temppath("quorel_refused.cur");
    ASSERT_TRUE(writeiconfile(ico.c_str(), false, 0xFF00FF00u));
    ASSERT_TRUE(writeiconfile(cur.c_str(), true, 0xFF0000FFu, 32));
    run(U"'L'⎕WC'ImageList' ('Size' 16 16)");
    uint8_t* r = guirec(objectnamed("L"));
    auto list = recget<HIMAGELIST>(r, RR_IMAGELIST);
    static uint64_t notalist[64];
    recset<HIMAGELIST>(r, RR_IMAGELIST, reinterpret_cast<HIMAGELIST>(notalist));
    for (const std::string& f : {ico, cur}) {
        std::u32string cls = f == ico ? U"'Icon'" : U"'Cursor'";
        std::u32string make = U"'L.I'⎕WC" + cls + U" ('File' '" + wide(f.c_str()) + U"')";
        EXPECT_EQ(runquiet(make.c_str()), uint32_t(ERR_LIMIT)) << f;
        EXPECT_TRUE(holds(U"0=⎕NC'L.I'")) << f;
    }
    recset<HIMAGELIST>(guirec(objectnamed("L")), RR_IMAGELIST, list);
    run(U"'L.I'⎕WC'Icon' ('File' '" + wide(ico.c_str()) + U"')");
    EXPECT_TRUE(holds(U"1≡L.ImageCount"));
    std::remove(ico.c_str());
    std::remove(cur.c_str());
}

}  // namespace
