// Fonts of GUI objects on live windows: Font objects made from their
// properties and read back from the font the system chose, Rotate's units,
// FontObj values of every form, the font a control inherits and where the
// inheritance stops, the device a font is made on, caption extents.
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "graphics/fonts.h"
#include "graphics/fonts_win32.h"
#include "graphics/grafxwin32.h"
#include "guiobj/coords.h"
#include "state/symtab.h"
#include "guiwinfixture.h"

namespace {

class GuiFonts : public GuiWindowFixture {
protected:
    static HFONT fontof(const char* name) {
        return reinterpret_cast<HFONT>(SendMessageW(windowof(name), WM_GETFONT, 0, 0));
    }
    static HFONT handleof(const char* name) {
        return reinterpret_cast<HFONT>(fontrec_get(guirec(objectnamed(name))).handle);
    }
    static std::wstring faceof(HFONT h) {
        LOGFONTW lf{};
        GetObjectW(h, sizeof lf, &lf);
        return lf.lfFaceName;
    }
    static bool failswith(const char32_t* line, const char* message) {
        return holds(U"(⊂'" + wide(message) + U"')≡{0::⊂⎕DMX.Message ⋄ ⍬⊣" + line + U"}0");
    }
};

TEST_F(GuiFonts, AFontIsMadeFromItsPropertiesAndReadsBackWhatTheSystemChose) {
    run(U"'fnt'⎕WC'Font'('PName' 'DejaVu Sans')('Size' 20)('Weight' 700)('Italic' 1)");
    HFONT h = handleof("fnt");
    ASSERT_NE(h, nullptr);
    LOGFONTW lf{};
    GetObjectW(h, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, 20);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_TRUE(holds(U"'DejaVu Sans'≡fnt.PName"));
    EXPECT_TRUE(holds(U"(20 700 1 0)≡fnt.(Size Weight Italic Underline)"));
    EXPECT_TRUE(holds(U"1=fnt.CharSet∨fnt.CharSet≥0"));
    // a face no installed font has: the system's choice is read back
    run(U"'odd'⎕WC'Font'('PName' 'No Such Face Anywhere')('Size' 16)");
    EXPECT_TRUE(holds(U"~'No Such Face Anywhere'≡odd.PName"));
    EXPECT_TRUE(holds(U"0<≢odd.PName"));
}

TEST_F(GuiFonts, RotateIsGivenInRadiansAndKeptInTenthsOfADegree) {
    run(U"'fnt'⎕WC'Font'('PName' 'Arial')('Size' 20)");
    HFONT before = handleof("fnt");
    run(U"fnt.Rotate←1");
    LOGFONTW lf{};
    GetObjectW(handleof("fnt"), sizeof lf, &lf);
    EXPECT_EQ(lf.lfEscapement, 572) << "trunc 1÷(○2)×3600";
    EXPECT_NE(handleof("fnt"), before) << "a new handle after the change";
    EXPECT_TRUE(holds(U"1e¯12>|fnt.Rotate-572×(○2)÷3600"));
    run(U"fnt.Rotate←○0.5");
    GetObjectW(handleof("fnt"), sizeof lf, &lf);
    EXPECT_EQ(lf.lfEscapement, 900);
    run(U"fnt.Rotate←-1");
    GetObjectW(handleof("fnt"), sizeof lf, &lf);
    EXPECT_EQ(lf.lfEscapement, -572) << "toward zero";
}

TEST_F(GuiFonts, FontObjValuesOfEveryFormAndTheirErrors) {
    run(U"'F'⎕WC'Form'");
    run(U"'fnt'⎕WC'Font'('PName' 'Courier New')('Size' 18)");
    // by name, by reference, by description
    run(U"'F.A'⎕WC'Button' 'a'('FontObj' 'fnt')");
    run(U"'F.B'⎕WC'Button' 'b'('FontObj' fnt)");
    run(U"'F.C'⎕WC'Button' 'c'('FontObj' 'DejaVu Serif' 30 0 1)");
    EXPECT_EQ(fontof("F.A"), handleof("fnt"));
    EXPECT_EQ(fontof("F.B"), handleof("fnt"));
    LOGFONTW lf{};
    GetObjectW(fontof("F.C"), sizeof lf, &lf);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"DejaVu Serif");
    EXPECT_EQ(lf.lfHeight, 30);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_TRUE(holds(U"'fnt'≡'F.A'⎕WG'FontObj'"));
    // a description reads back as the font the system made of it
    EXPECT_TRUE(holds(U"('DejaVu Serif' 30 0 1 0 400 0)≡7↑'F.C'⎕WG'FontObj'"));
    EXPECT_TRUE(holds(U"8=≢'F.C'⎕WG'FontObj'"));
    // a reference to another object, a number, nine items
    EXPECT_TRUE(failswith(U"'F.D'⎕WC'Button'('FontObj' F)",
                          "Font specifier must be a character scalar or vector or an object reference"));
    EXPECT_TRUE(failswith(U"F.A.FontObj←F", "Font specifier must be a character scalar or vector or an object reference"));
    EXPECT_TRUE(holds(U"11≡{0::⎕EN ⋄ 0⊣'F.D'⎕WC'Button'('FontObj' 12)}0"));
    EXPECT_TRUE(holds(U"5≡{0::⎕EN ⋄ 0⊣'F.D'⎕WC'Button'('FontObj' 'Arial' 12 0 0 0 400 0 1 5)}0"));
    EXPECT_TRUE(holds(U"5≡{0::⎕EN ⋄ 0⊣F.A⎕WS'FontObj' ('Arial' (12 13))}0"));
    EXPECT_TRUE(holds(U"0=⎕NC'F.D'"));
    EXPECT_EQ(fontof("F.A"), handleof("fnt")) << "a refused value leaves the font in force";
}

TEST_F(GuiFonts, ControlsInheritTheFontAboveThemUntilAToolControlOrAMenu) {
    run(U"'F'⎕WC'Form'('FontObj' 'DejaVu Sans Mono' 22)");
    run(U"'F.G'⎕WC'Group'");
    run(U"'F.G.B'⎕WC'Button' 'in a group'");
    run(U"'F.T'⎕WC'ToolControl'");
    run(U"'F.T.B'⎕WC'Button' 'on a tool bar'");
    HFONT form = fontobj_handle(objectnamed("F"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(fontof("F.G.B"), form) << "through the group";
    EXPECT_EQ(faceof(fontof("F.G.B")), L"DejaVu Sans Mono");
    EXPECT_EQ(objfont(objectnamed("F.T.B")), GetStockObject(DEFAULT_GUI_FONT)) << "none from above the ToolControl";
    EXPECT_NE(fontof("F.T.B"), form);
    // a new font on the form reaches the children that inherit, not the one with its own
    run(U"'F.G.C'⎕WC'Button' 'own'('FontObj' 'DejaVu Serif' 12)");
    run(U"F.FontObj←'DejaVu Sans' 26");
    HFONT now = fontobj_handle(objectnamed("F"));
    EXPECT_EQ(faceof(now), L"DejaVu Sans");
    EXPECT_EQ(fontof("F.G.B"), now);
    EXPECT_EQ(faceof(fontof("F.G.C")), L"DejaVu Serif");
    // only an empty name: inherited again
    run(U"F.G.C.FontObj←,⊂''");
    EXPECT_EQ(objfont(objectnamed("F.G.C")), now);
    // menus draw in the menu font unless an entry names its own
    run(U"'F.MB'⎕WC'MenuBar'");
    run(U"'F.MB.M'⎕WC'Menu' 'File'");
    EXPECT_EQ(objfont(objectnamed("F.MB.M")), nullptr);
}

TEST_F(GuiFonts, ScaledPixelSizesFollowTheDpiScale) {
    CoordScale was = coordscale;
    coordscale = {1, 150};
    run(U"'fnt'⎕WC'Font'('PName' 'DejaVu Sans')('Size' 20)('Coord' 'ScaledPixel')");
    run(U"'real'⎕WC'Font'('PName' 'DejaVu Sans')('Size' 20)('Coord' 'RealPixel')");
    run(U"'F'⎕WC'Form'('Coord' 'ScaledPixel')('FontObj' 'DejaVu Sans' 20)");
    run(U"'F.B'⎕WC'Button' 'b'");
    LOGFONTW lf{};
    GetObjectW(handleof("fnt"), sizeof lf, &lf);
    int fnt = lf.lfHeight;
    GetObjectW(handleof("real"), sizeof lf, &lf);
    int real = lf.lfHeight;
    GetObjectW(fontof("F.B"), sizeof lf, &lf);
    int inherited = lf.lfHeight;
    bool sizes = holds(U"20 20≡fnt.Size,2⊃'F'⎕WG'FontObj'");
    coordscale = was;
    EXPECT_EQ(fnt, 30);
    EXPECT_EQ(real, 20);
    EXPECT_EQ(inherited, 30) << "a description on a ScaledPixel form";
    EXPECT_TRUE(sizes) << "read back in the object's own units";
}

TEST_F(GuiFonts, AFontMadeAfterTheNameThatMeansItIsTakenUp) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.B'⎕WC'Button' 'b'('FontObj' 'late')");
    EXPECT_NE(fontof("F.B"), nullptr) << "a face of that name, chosen by the system";
    run(U"'late'⎕WC'Font'('PName' 'DejaVu Serif')('Size' 24)");
    EXPECT_EQ(fontof("F.B"), handleof("late"));
    EXPECT_EQ(faceof(fontof("F.B")), L"DejaVu Serif");
}

TEST_F(GuiFonts, AChangedFontRedrawsWhatUsesIt) {
    run(U"'F'⎕WC'Form'");
    run(U"'fnt'⎕WC'Font'('PName' 'DejaVu Sans')('Size' 14)");
    run(U"'F.B'⎕WC'Button' 'b'('FontObj' 'fnt')");
    run(U"fnt.Size←28");
    EXPECT_EQ(fontof("F.B"), handleof("fnt"));
    LOGFONTW lf{};
    GetObjectW(fontof("F.B"), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, 28);
    HDC dc = GetDC(windowof("F.B"));
    DWORD x = charsizex(dc, fontof("F.B"));
    ReleaseDC(windowof("F.B"), dc);
    EXPECT_EQ(int(x >> 16), 28) << "the letter X's height in the font";
    EXPECT_GT(int(x & 0xFFFF), 0);
    EXPECT_EQ(charsizewin(windowof("F.B")), x);
    // a list measures its items in the new font
    run(U"'F.L'⎕WC'List'('Items' 'one' 'two')('FontObj' 'fnt')");
    int before = int(SendMessageW(windowof("F.L"), LB_GETITEMHEIGHT, 0, 0));
    run(U"fnt.Size←40");
    int after = int(SendMessageW(windowof("F.L"), LB_GETITEMHEIGHT, 0, 0));
    EXPECT_GT(after, before);
    // a Font that goes leaves its users another font, not its deleted handle
    run(U"⎕EX'fnt'");
    EXPECT_EQ(fontof("F.B"), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_TRUE(isownwindow(windowof("F")));
    EXPECT_FALSE(isownwindow(GetDesktopWindow()));
    EXPECT_GE(osversion >> 16, 5u);
}

// Descriptions changed again and again leave handles behind; once there are
// more than the table keeps, those no description means go first, and a
// window's own font stays a live one.
TEST_F(GuiFonts, ManyChangedDescriptionsLeaveEveryWindowALiveFont) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.A'⎕WC'Button' 'a'('FontObj' 'DejaVu Sans' 11)");
    run(U"'F.B'⎕WC'Button' 'b'('FontObj' 'DejaVu Sans' 12)");
    run(U"{F.B.FontObj←'DejaVu Sans'⍵}¨13+⍳400");
    for (const char* b : {"F.A", "F.B"}) {
        HFONT h = fontof(b);
        EXPECT_EQ(GetObjectType(h), DWORD(OBJ_FONT)) << b;
        LOGFONTW lf{};
        GetObjectW(h, sizeof lf, &lf);
        EXPECT_EQ(std::abs(lf.lfHeight), b[2] == 'A' ? 11 : 413) << b;
    }
}

HWND askedfor;
HDC recorddc(HWND w) {
    askedfor = w;
    return GetDC(w);
}

// A Font on a Metafile is made and measured on the device the Metafile
// records for, its nearest ancestor that is no Metafile; its ScaledPixel
// size is not scaled, as scaled pixels hold only on the screen.
TEST_F(GuiFonts, AFontOnAMetafileIsMadeForTheMetafilesReferenceDevice) {
    run(U"'F'⎕WC'Form' ⋄ 'F.M'⎕WC'Metafile'");
    auto was = grafx_windowdc;
    grafx_windowdc = recorddc;
    askedfor = nullptr;
    CoordScale scale = coordscale;
    coordscale = {1, 150};
    run(U"'F.M.fnt'⎕WC'Font'('PName' 'DejaVu Sans')('Size' 20)('Coord' 'ScaledPixel')");
    HWND metafiles = askedfor;
    askedfor = nullptr;
    run(U"'F.fnt'⎕WC'Font'('PName' 'DejaVu Sans')('Size' 20)('Coord' 'ScaledPixel')");
    HWND form = askedfor;
    bool sizes = holds(U"20 20≡F.M.fnt.Size,F.fnt.Size");
    coordscale = scale;
    grafx_windowdc = was;
    EXPECT_EQ(metafiles, windowof("F")) << "the Form's device, past the Metafile";
    EXPECT_EQ(form, windowof("F"));
    LOGFONTW lf{};
    GetObjectW(handleof("F.M.fnt"), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, 20) << "not scaled off the screen";
    GetObjectW(handleof("F.fnt"), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, 30);
    EXPECT_TRUE(sizes) << "both read back in their own units";
}

// A caption's extent in its object's font: rows one above the other, cut
// to 1024 characters, the default text for an empty caption.
TEST_F(GuiFonts, ACaptionsExtentIsMeasuredInItsObjectsFont) {
    run(U"'F'⎕WC'Form' ⋄ 'F.B'⎕WC'Button' ⋄ 'F.G'⎕WC'Button' ('FontObj' 'DejaVu Sans' 40)");
    run(U"one←'WWW' ⋄ two←2 3⍴'WWWWWW' ⋄ long←1025⍴'i' ⋄ cut←1024⍴'i' ⋄ none←''");
    HWND w = windowof("F.B");
    int32_t b = objectnamed("F.B"), g = objectnamed("F.G");
    auto extent = [&](int32_t n, const char16_t* var, const wchar_t* dflt) {
        W* node = find_symbol(var, std::char_traits<char16_t>::length(var), ET_WCHAR16, nullptr, nullptr);
        W v = node ? symget(node) : 0;
        return captionextent(w, n, isref(v) ? P(v) : nullptr, dflt);
    };
    DWORD small = extent(b, u"one", L""), big = extent(g, u"one", L"");
    EXPECT_GT(small & 0xFFFF, 0u);
    EXPECT_GT(big >> 16, 2 * (small >> 16)) << "the Button's own font";
    EXPECT_GT(big & 0xFFFF, small & 0xFFFF);
    DWORD rows = extent(b, u"two", L"");
    EXPECT_EQ(rows >> 16, 2 * (small >> 16)) << "two rows";
    EXPECT_EQ(rows & 0xFFFF, small & 0xFFFF);
    EXPECT_EQ(extent(b, u"none", L"WWW"), small) << "the default text";
    EXPECT_EQ(captionextent(w, b, nullptr, L"WWW"), small);
    EXPECT_EQ(extent(b, u"long", L""), extent(b, u"cut", L"")) << "1024 characters at most";
    EXPECT_NE(extent(b, u"cut", L""), extent(b, u"one", L""));
}

// Wherever ⎕WS of a Font's Size meets a full workspace, the Font's record
// and its handle agree: the handle is a live font of the height its Size
// reads (the new one, owned by the record, once it was made).  The room
// ⎕WS needs is found by halving; every room just below it then fails at
// some later step of the change.
TEST_F(GuiFonts, AFullWorkspaceLeavesTheFontsRecordOwningItsHandle) {
    run(U"'fnt'⎕WC'Font'('PName' 'DejaVu Sans')('Size' 20)");
    int32_t n = objectnamed("fnt");
    // ⎕WS with room bytes left free: whether it worked, and the record then agrees with its handle
    auto change = [&](int room, bool* agrees) {
        run(U"fnt.Size←20");
        // the filling goes with the function that holds it
        run(U"e←{0::⎕EN ⋄ fill←(⌊0⌈(⎕WA-⍵)÷8)⍴0.5 ⋄ 0⊣fnt.Size←30}" + wide(std::to_string(room).c_str()));
        EXPECT_TRUE(holds(U"e∊0 1")) << room;
        FontRecord f = fontrec_get(guirec(n));
        LOGFONTW lf{};
        *agrees = GetObjectW(reinterpret_cast<HFONT>(f.handle), sizeof lf, &lf) && lf.lfHeight == f.size;
        return holds(U"e=0");
    };
    // most of the workspace taken once: each filling is then a small one
    run(U"big←(⌊(⎕WA-65536)÷8)⍴0.5");
    bool agrees = false;
    int low = 0, high = 16384;
    ASSERT_FALSE(change(low, &agrees)) << "no room: WS FULL";
    EXPECT_TRUE(agrees);
    ASSERT_TRUE(change(high, &agrees));
    EXPECT_TRUE(agrees);
    while (high - low > 8) {
        int mid = (low + high) / 2;
        (change(mid, &agrees) ? high : low) = mid;
        EXPECT_TRUE(agrees) << "with room for " << mid << " bytes";
    }
    for (int room = high - 8; room > 0 && room >= high - 256; room -= 8) {
        EXPECT_FALSE(change(room, &agrees)) << room;
        EXPECT_TRUE(agrees) << "with room for " << room << " bytes";
    }
    run(U"⎕EX'big' ⋄ fnt.Size←30");
    EXPECT_TRUE(holds(U"30≡fnt.Size"));
}

}  // namespace

namespace {

int CALLBACK countface(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM n) {
    ++*reinterpret_cast<int*>(n);
    return 1;
}

// TextSize measures the text named with it in the object's font or the Font
// given: a matrix's rows are its lines.
TEST_F(GuiFonts, TextSizeMeasuresATextsLinesInTheFontOfTheObjectOrTheOneGiven) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel')");
    run(U"one←⊃'F'⎕WG⊂'TextSize' 'Hello'");
    run(U"two←⊃'F'⎕WG⊂'TextSize' (2 5⍴'HelloHi   ')");
    EXPECT_TRUE(holds(U"0<⊃one"));
    EXPECT_TRUE(holds(U"two≡(2 1×one)")) << "two lines high, as wide as the longer";
    EXPECT_TRUE(holds(U"(,⊂0 0)≡'F'⎕WG⊂'TextSize' ''"));
    EXPECT_EQ(runquiet(U"'F'⎕WG⊂'TextSize' (1 2)"), uint32_t(ERR_DOMAIN));
    // a Font given measures in it; a name of no Font in the device's own
    run(U"'BIG'⎕WC'Font' 'Courier New' 40");
    EXPECT_TRUE(holds(U"(⊃one)<⊃⊃'F'⎕WG⊂'TextSize' 'Hello' 'BIG'"));
    EXPECT_TRUE(holds(U"(⊃one)≤⊃⊃'F'⎕WG⊂'TextSize' 'Hello' 'F'"));
}

// FontList lists every typeface of the screen once, each as a FontDescription.
TEST_F(GuiFonts, FontListHasADescriptionOfEveryTypeface) {
    int faces = 0;
    HDC dc = GetDC(nullptr);
    EnumFontsW(dc, nullptr, countface, reinterpret_cast<LPARAM>(&faces));
    ReleaseDC(nullptr, dc);
    ASSERT_GT(faces, 0);
    run(U"fl←'.'⎕WG'FontList'");
    std::string count = std::to_string(faces);
    EXPECT_TRUE(holds(U"(⍴fl)≡," + std::u32string(count.begin(), count.end())));
    EXPECT_TRUE(holds(U"∧/{(8=≢⍵)∧1≥≢⍴⊃⍵}¨fl"));
    EXPECT_TRUE(holds(U"∧/{' '=⊃0⍴⊃⍵}¨fl")) << "a face name first";
}

}  // namespace
