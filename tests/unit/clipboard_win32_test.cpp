// The Clipboard object on the Windows clipboard: values put and read back,
// data that another program (the test, through Win32 directly) put there,
// blocks that lack their terminator or overrun their size, arrays offered by
// delayed rendering, and metafiles read as drawing elements.
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "guiwinfixture.h"
#include "state/aplerror.h"
#include "winshell/winclass.h"

namespace {

class ClipboardObject : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        run(U"'C'⎕WC'Clipboard'");
    }
    // Another program's data: the clipboard emptied and each (format,
    // block) set, a null block for none.
    static void other(std::initializer_list<std::pair<UINT, HANDLE>> data) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        for (auto [f, h] : data) SetClipboardData(f, h);
        CloseClipboard();
    }
    static HGLOBAL block(const void* p, size_t n) {
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
        std::memcpy(GlobalLock(g), p, n);
        GlobalUnlock(g);
        return g;
    }
    static HBITMAP bitmap() {
        HDC screen = GetDC(nullptr);
        HBITMAP b = CreateCompatibleBitmap(screen, 4, 3);
        ReleaseDC(nullptr, screen);
        return b;
    }
};

struct RoundCase {
    const char32_t* set;
    const char32_t* check;
};
TEST_F(ClipboardObject, ValuesPutReadBack) {
    const RoundCase cases[] = {
        {U"C.Text←3 3⍴'abcdefghi'", U"('abc' 'def' 'ghi')≡C.Text"},
        {U"C.Text←'one line'", U"'one line'≡C.Text"},
        {U"C.Text←'ab' 'cd'", U"('ab' 'cd')≡C.Text"},
        {U"C.RTFText←'{\\rtf1 ab}'", U"'{\\rtf1 ab}'≡C.RTFText"},
        {U"C.CBits←2 3⍴255 65280 16711680", U"(2 3⍴255 65280 16711680)≡C.CBits"},
        // a screen bitmap comes back deep: its Bits index its colours in the order met
        {U"C.Bits←2 2⍴0 1 1 0", U"(2 2⍴0 1 1 0)≡(⊃b)≠b←C.Bits"},
        {U"C.Bits←2 2⍴0 1 1 0", U"(2 2⍴0 16777215 16777215 0)≡C.CBits"},
        // Bits with their colour map: the image and its palette
        {U"'C'⎕WS('Bits'(2 2⍴0 1 2 0))('CMap'(3 3⍴255 0 0 0 255 0 0 0 255))",
         U"(2 2⍴16711680 65280 255 16711680)≡C.CBits"},
        {U"'C'⎕WS('Bits'(2 2⍴0 1 2 0))('CMap'(3 3⍴255 0 0 0 255 0 0 0 255))",
         U"(3 3⍴255 0 0 0 255 0 0 0 255)≡3↑C.CMap"},
        // a colour map alone is a palette
        {U"C.CMap←2 3⍴255 0 0 0 0 255", U"(,⊂'CMap')≡C.Formats"},
        {U"C.CMap←2 3⍴255 0 0 0 0 255", U"(2 3⍴255 0 0 0 0 255)≡C.CMap"},
        // emptied once: both formats stay
        {U"'C'⎕WS('Text' 'x')('CBits'(1 1⍴255))", U"('Text' 'Bits' 'CBits')≡C.Formats"},
        // the array replaces what else was given with it
        {U"'C'⎕WS('Text' 'x')('Array'((1 2 3)'abc'))", U"(,⊂'Array')≡C.Formats"},
        {U"C.Array←(1 2 3)'abc'(2 2⍴⍳4)", U"((1 2 3)'abc'(2 2⍴⍳4))≡C.Array"},
        {U"'D'⎕WC'Clipboard'('Text' 'made with it')", U"'made with it'≡C.Text"},
    };
    for (const RoundCase& c : cases) {
        std::u32string set = c.set, check = c.check;
        EXPECT_EQ(runquiet(set.c_str()), 0u) << std::string(set.begin(), set.end());
        EXPECT_TRUE(holds(check)) << std::string(check.begin(), check.end());
    }
}

// Objects put by name: a Bitmap's image in its three formats, a Metafile's picture.
TEST_F(ClipboardObject, BitmapsAndMetafilesArePutByName) {
    run(U"'B'⎕WC'Bitmap'('CBits'(2 3⍴255 65280 16711680))");
    run(U"'C'⎕WS'Bitmap' 'B'");
    EXPECT_TRUE(holds(U"(2 3⍴255 65280 16711680)≡C.CBits"));
    EXPECT_TRUE(holds(U"∧/'Bits' 'CBits'∊C.Formats"));
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string file = std::string(dir) + "quorel_clip.wmf";
    HDC dc = CreateMetaFileA(file.c_str());
    Rectangle(dc, 1, 2, 3, 4);
    DeleteMetaFile(CloseMetaFile(dc));
    run(U"'M'⎕WC'Metafile'('File' '" + wide(file.c_str()) + U"')");
    run(U"'C'⎕WS'MetafileObj' M");
    EXPECT_TRUE(holds(U"(,⊂'Metafile')≡C.Formats"));
    EXPECT_TRUE(holds(U"('RECT' (2 1) (2 2))≡3↑2⊃⊃'C'⎕WG'Metafile'")) << "the rectangle of its file";
    DeleteFileA(file.c_str());
    // a name of no such object puts nothing
    run(U"'C'⎕WS'Bitmap' 'M'");
    EXPECT_TRUE(holds(U"(0 0⍴0)≡C.Formats"));
}

TEST_F(ClipboardObject, RichTextPutsItsBytesAndAZeroByte) {
    run(U"C.RTFText←'0123456789'");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(cf_richtext);
    ASSERT_NE(h, nullptr);
    ASSERT_GE(GlobalSize(h), 11u);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "0123456789", 11), 0);
    GlobalUnlock(h);
    CloseClipboard();
    EXPECT_TRUE(holds(U"'0123456789'≡C.RTFText"));
}

TEST_F(ClipboardObject, AnotherProgramsData) {
    other({{CF_UNICODETEXT, block(u"some text", 20)}});
    EXPECT_TRUE(holds(U"(0 0⍴0)≡C.Bits")) << "Bits with only text";
    EXPECT_TRUE(holds(U"'some text'≡C.Text"));
    other({{CF_BITMAP, bitmap()}});
    EXPECT_TRUE(holds(U"''≡C.Text")) << "Text with only a bitmap";
    EXPECT_TRUE(holds(U"('Bits' 'CBits')≡C.Formats")) << "no palette, no CMap";
    EXPECT_TRUE(holds(U"3 4≡⍴C.CBits"));
    EXPECT_EQ(runquiet(U"'C'⎕WG'Bitmap'"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(runquiet(U"C.Array"), uint32_t(ERR_DOMAIN)) << "no array offered";
    struct {
        WORD version, count;
        PALETTEENTRY e[2];
    } lp{0x300, 2, {{255, 0, 0, 0}, {0, 0, 255, 0}}};
    other({{CF_BITMAP, bitmap()}, {CF_PALETTE, CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp))}});
    EXPECT_TRUE(holds(U"('Bits' 'CBits' 'CMap')≡C.Formats")) << "with a palette";
    EXPECT_TRUE(holds(U"(2 3⍴255 0 0 0 0 255)≡C.CMap"));
}

// Blocks that do not hold what their format promises are read within their size.
TEST_F(ClipboardObject, BlocksAreReadWithinTheirSize) {
    // (text without its NUL Wine ends itself, overwriting its last character)
    other({{cf_richtext, block("{\\rtf1}", 7)}});
    EXPECT_TRUE(holds(U"'{\\rtf1}'≡C.RTFText")) << "rich text without its zero byte";
    // a 1-bit DIB that claims 1000 rows in a block of one row
    BITMAPINFOHEADER h{sizeof h, 8, 1000, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t dib[sizeof h + 8 + 4] = {};
    std::memcpy(dib, &h, sizeof h);
    other({{CF_DIB, block(dib, sizeof dib)}});
    EXPECT_TRUE(holds(U"(0 0⍴0)≡C.Bits")) << "a DIB past its block";
    EXPECT_TRUE(holds(U"(0 0⍴0)≡C.CBits"));
    other({{cf_quorel, block("\xA4garbage-bytes!!", 16)}});
    EXPECT_EQ(runquiet(U"C.Array"), uint32_t(ERR_DOMAIN)) << "bytes that are no array";
    // the clipboard was closed again after the error
    ASSERT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

// A metafile of drawing records, put as another program does.
HANDLE metafilepict(void (*draw)(HDC)) {
    HDC dc = CreateMetaFileW(nullptr);
    draw(dc);
    HMETAFILE mf = CloseMetaFile(dc);
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    *static_cast<METAFILEPICT*>(GlobalLock(g)) = METAFILEPICT{MM_ANISOTROPIC, 0, 0, mf};
    GlobalUnlock(g);
    return g;
}

TEST_F(ClipboardObject, MetafilesReadAsDrawingElements) {
    other({{CF_METAFILEPICT, metafilepict([](HDC dc) {
                SelectObject(dc, CreateSolidBrush(RGB(0, 255, 0)));
                SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
                Rectangle(dc, 10, 20, 110, 70);
            })}});
    EXPECT_TRUE(holds(U"(,⊂('c1' ('RECT' (20 10) (50 100) ('FSTYLE' 0) ('FILLCOL' (0 255 0)) ('FCOL' (255 0 0)) "
                      U"('LWIDTH' 1))))≡'C'⎕WG'Metafile'"));
    other({{CF_METAFILEPICT, metafilepict([](HDC dc) {
                SelectObject(dc, CreateFontW(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial"));
                SetTextColor(dc, RGB(0, 0, 128));
                SetBkMode(dc, TRANSPARENT);
                TextOutA(dc, 5, 6, "hi", 2);
            })}});
    EXPECT_TRUE(holds(U"'c1' 'c2'≡⊃¨'C'⎕WG'Metafile'"));
    EXPECT_TRUE(holds(U"'FONT' 'Arial'≡2↑2⊃⊃'C'⎕WG'Metafile'")) << "the font first";
    EXPECT_TRUE(holds(U"('TEXT' 'hi' (6 5) ('FONT' 'c1') ('FCOL' (0 0 128)))≡2⊃2⊃'C'⎕WG'Metafile'"));
    other({{CF_METAFILEPICT, metafilepict([](HDC dc) { MoveToEx(dc, 1, 2, nullptr); })}});
    EXPECT_TRUE(holds(U"(0=≢m)∧((,' ') (0⍴⊂,' '))≡⊃m←'C'⎕WG'Metafile'")) << "nothing drawn";
}

}  // namespace
