// CoolBars and their bands, the painting of StatusBars and their fields,
// and the tip window, on real windows: the rebar's bands read back by its
// own messages, painting read back by GetPixel (a failing form is saved as
// a .bmp), the tip's place and its clicks through message-level input.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "controls/coolbar_win32.h"
#include "controls/statusbar_win32.h"
#include "controls/themes_win32.h"
#include "controls/tipwin_win32.h"
#include "winshell/winmouse.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/fonts_win32.h"
#include "guiobj/guisettle.h"
#include "guiwinfixture.h"
#include "state/aplerror.h"

namespace {

class GuiBars : public GuiWindowFixture {
protected:
    void TearDown() override {
        if (HasFailure() && form) {
            std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
            win_saveimage(form, (name + ".bmp").c_str());
        }
        GuiWindowFixture::TearDown();
    }
    void makeform(const char32_t* extra = U"") {
        run(std::u32string(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 240 400)") + extra);
        gui_settle(0);
        form = windowof("F");
        ASSERT_NE(form, nullptr);
    }
    // Every message handled and every window painted.
    void settle() { win_settlepaint(form); }
    HWND form = nullptr;
};

// ---- CoolBar ----------------------------------------------------------------------------------

// Band i of rebar bar as it answers for the fields of mask, its caption in text.
struct Band {
    REBARBANDINFOW b;
    wchar_t text[64];
};
Band bandat(HWND bar, int i, UINT mask) {
    Band k{};
    k.b.cbSize = sizeof k.b;
    k.b.fMask = mask;
    k.b.lpText = k.text;
    k.b.cch = UINT(std::size(k.text));
    EXPECT_TRUE(SendMessageW(bar, RB_GETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&k.b))) << "band " << i;
    return k;
}

// The object numbers of the rebar's bands in band order.
std::vector<int32_t> bandorder(HWND bar) {
    std::vector<int32_t> ids;
    for (int i = 0; i < int(SendMessageW(bar, RB_GETBANDCOUNT, 0, 0)); i++) ids.push_back(coolband_id(bar, i));
    return ids;
}

class CoolBars : public GuiBars {
protected:
    void makebar(const char32_t* bands) {
        makeform();
        run(std::u32string(U"'F.CB'⎕WC'CoolBar' ⋄ ") + bands);
        settle();
        bar = windowof("F.CB");
        ASSERT_NE(bar, nullptr);
    }
    // The band numbers of the named CoolBands, in that order.
    std::vector<int32_t> named(std::initializer_list<const char*> names) {
        std::vector<int32_t> v;
        for (const char* s : names) v.push_back(objectnamed(s));
        return v;
    }
    HWND bar = nullptr;
};

// Each band is the CoolBand that made it (its object number as wID), with
// its caption, a width only when Size gave one, and a minimum child height
// of Size's height or else 40 pixels; Index puts a band among the others.
TEST_F(CoolBars, EachBandTakesItsCaptionSizeAndPlace) {
    makebar(U"'F.CB.A'⎕WC'CoolBand' ('Caption' 'First') ⋄ 'F.CB.B'⎕WC'CoolBand' ('Size' 30 150) ⋄ "
            U"'F.CB.C'⎕WC'CoolBand' ('Caption' 'Third') ('Index' 1)");
    EXPECT_EQ(bandorder(bar), named({"F.CB.C", "F.CB.A", "F.CB.B"}));
    // the rebar is as tall as its rows of bands
    auto height = [&] {
        RECT r{};
        GetWindowRect(bar, &r);
        return int(r.bottom - r.top);
    };
    EXPECT_EQ(height(), int(SendMessageW(bar, RB_GETBARHEIGHT, 0, 0)));
    struct Case {
        const char* band;
        const wchar_t* caption;
        UINT minheight;
        int width;   // -1: none given
    };
    const Case cases[] = {
        {"F.CB.A", L"First", 40, -1},
        {"F.CB.B", L"", 30, 150},
        {"F.CB.C", L"Third", 40, -1},
    };
    for (const Case& c : cases) {
        int i = coolband_index(bar, objectnamed(c.band));
        ASSERT_GE(i, 0) << c.band;
        Band k = bandat(bar, i, RBBIM_TEXT | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_STYLE);
        const REBARBANDINFOW& b = k.b;
        EXPECT_EQ(std::wstring(k.text), c.caption) << c.band;
        EXPECT_EQ(b.cyMinChild, c.minheight) << c.band;
        if (c.width >= 0) EXPECT_EQ(int(b.cx), c.width) << c.band;
        EXPECT_EQ(b.fStyle & 0x1FF, UINT(CB_DEFAULTSTYLE)) << c.band;
    }
    EXPECT_TRUE(holds(U"1 2 3≡'F.CB.C' 'F.CB.A' 'F.CB.B'⎕WG¨⊂'Index'"));
    // a new Caption reaches the live band
    run(U"'F.CB.A'⎕WS'Caption' 'Renamed'");
    EXPECT_EQ(std::wstring(bandat(bar, coolband_index(bar, objectnamed("F.CB.A")), RBBIM_TEXT).text), L"Renamed");
    // a band child is placed by its band
    run(U"'F.CB.A.E'⎕WC'Edit' '' (0 0) (24 80)");
    settle();
    HWND e = windowof("F.CB.A.E");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(GetParent(e), bar);
    EXPECT_EQ(coolband_of(e), coolband_index(bar, objectnamed("F.CB.A")));
    Band k = bandat(bar, coolband_of(e), RBBIM_CHILDSIZE | RBBIM_CHILD);
    EXPECT_EQ(k.b.hwndChild, e);
    EXPECT_EQ(k.b.cyMinChild, 24u);
    // a new size of the child: the band follows it
    run(U"'F.CB.A.E'⎕WS'Size' 32 80");
    EXPECT_EQ(bandat(bar, coolband_of(e), RBBIM_CHILDSIZE).b.cyMinChild, 32u);
    EXPECT_EQ(height(), int(SendMessageW(bar, RB_GETBARHEIGHT, 0, 0))) << "the rebar follows its band";
    EXPECT_FALSE(coolbandfit(form)) << "a window that is no band's child";
    // a Picture is the band's background bitmap, made again when it changes
    run(U"'red'⎕WC'Bitmap'('CBits'(4 6⍴16711680)) ⋄ 'F.CB.B'⎕WS'Picture' 'red'");
    HBITMAP first = bandat(bar, coolband_index(bar, objectnamed("F.CB.B")), RBBIM_BACKGROUND).b.hbmBack;
    ASSERT_NE(first, nullptr);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectW(first, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 6);
    EXPECT_EQ(bm.bmHeight, 4);
    run(U"'blue'⎕WC'Bitmap'('CBits'(8 8⍴255)) ⋄ 'F.CB.B'⎕WS'Picture' 'blue'");
    HBITMAP second = bandat(bar, coolband_index(bar, objectnamed("F.CB.B")), RBBIM_BACKGROUND).b.hbmBack;
    ASSERT_TRUE(GetObjectW(second, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_FALSE(GetObjectW(first, sizeof bm, &bm)) << "the bitmap before is released";
}

// Moving a band to its own index changes nothing (not even the order of
// the children) and answers 0; to an index beyond the last it goes last;
// ⎕WS Index moves it too.  After a move the CoolBar's children follow the
// bands, its ImageLists first.
TEST_F(CoolBars, MovingABandKeepsTheChildrenInBandOrder) {
    makebar(U"'F.CB.A'⎕WC'CoolBand' ⋄ 'F.CB.B'⎕WC'CoolBand' ⋄ 'F.CB.IL'⎕WC'ImageList' ⋄ 'F.CB.C'⎕WC'CoolBand'");
    int32_t a = objectnamed("F.CB.A"), b = objectnamed("F.CB.B");
    ASSERT_TRUE(holds(U"(⎕WN'F.CB')≡'F.CB.A' 'F.CB.B' 'F.CB.IL' 'F.CB.C'")) << "in the order made";
    struct Case {
        const char* what;
        int32_t band;
        int to;
        bool moved;
        std::initializer_list<const char*> order;
        const char32_t* children;
    };
    const Case cases[] = {
        {"to its own index", b, 1, false, {"F.CB.A", "F.CB.B", "F.CB.C"}, U"'F.CB.A' 'F.CB.B' 'F.CB.IL' 'F.CB.C'"},
        {"beyond the last", a, 7, true, {"F.CB.B", "F.CB.C", "F.CB.A"}, U"'F.CB.IL' 'F.CB.B' 'F.CB.C' 'F.CB.A'"},
        {"before the first", a, -3, true, {"F.CB.A", "F.CB.B", "F.CB.C"}, U"'F.CB.IL' 'F.CB.A' 'F.CB.B' 'F.CB.C'"},
        {"to the last, already there", objectnamed("F.CB.C"), 2, false, {"F.CB.A", "F.CB.B", "F.CB.C"},
         U"'F.CB.IL' 'F.CB.A' 'F.CB.B' 'F.CB.C'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coolband_move(c.band, c.to), c.moved) << c.what;
        EXPECT_EQ(bandorder(bar), named(c.order)) << c.what;
        EXPECT_TRUE(holds(U"(⎕WN'F.CB')≡" + std::u32string(c.children))) << c.what;
    }
    run(U"'F.CB.C'⎕WS'Index' 1");
    EXPECT_EQ(bandorder(bar), named({"F.CB.C", "F.CB.A", "F.CB.B"}));
    EXPECT_TRUE(holds(U"(⎕WN'F.CB')≡'F.CB.IL' 'F.CB.C' 'F.CB.A' 'F.CB.B'"));
    EXPECT_TRUE(holds(U"1 2 3≡'F.CB.C' 'F.CB.A' 'F.CB.B'⎕WG¨⊂'Index'"));
}

// A band dragged by its gripper to another row: the rebar reports the new
// layout and the CoolBar's children follow the new band order, the
// ImageLists still first.
TEST_F(CoolBars, AfterAUserDragTheChildrenFollowTheBands) {
    makebar(U"'F.CB.IL'⎕WC'ImageList' ⋄ 'F.CB.A'⎕WC'CoolBand' ('Caption' 'A') ⋄ 'F.CB.B'⎕WC'CoolBand' ('Caption' 'B') ⋄ "
            U"'F.CB.C'⎕WC'CoolBand' ('Caption' 'C')");
    ASSERT_EQ(bandorder(bar), named({"F.CB.A", "F.CB.B", "F.CB.C"}));
    RECT first{}, last{};
    SendMessageW(bar, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(bar, RB_GETRECT, 2, reinterpret_cast<LPARAM>(&last));
    // press on the first band's gripper, drag it below the last row, let go
    int x = first.left + 3, y = (first.top + first.bottom) / 2;
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    for (int to = y + 4; to <= last.bottom + 6; to += 4) SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 20, to));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x + 20, last.bottom + 6));
    settle();
    std::vector<int32_t> now = bandorder(bar);
    ASSERT_NE(now, named({"F.CB.A", "F.CB.B", "F.CB.C"})) << "the drag moved no band";
    std::u32string expect = U"'F.CB.IL'";
    for (int32_t k : now) {
        W v = gui_objnsname(k);
        expect += U" '";
        for (UW i = 2; i < pocketcount(P(v)); i++) expect += char32_t(gui_charat(P(v), i));
        expect += U"'";
        _relpref(&v);
    }
    EXPECT_TRUE(holds(U"(⎕WN'F.CB')≡" + expect));
}

}  // namespace

// The band's own properties reach its live band: NewLine, ChildEdge and
// GripperMode its style, BCol its colour, Size its width and child height,
// Visible whether it shows; ⎕WG reads them back.  A wrong GripperMode is
// refused and changes nothing; a band made hidden hides its child's object
// too; ⎕EX takes the band away.  A CoolBar's FCol and BCol are its rebar's.
TEST_F(CoolBars, TheBandsPropertiesReachItsBand) {
    makebar(U"'F.CB.A'⎕WC'CoolBand' ('NewLine' 0) ('GripperMode' 'Never') ⋄ 'F.CB.B'⎕WC'CoolBand'");
    int32_t a = objectnamed("F.CB.A");
    auto style = [&] { return bandat(bar, coolband_index(bar, a), RBBIM_STYLE).b.fStyle; };
    EXPECT_EQ(style() & (RBBS_BREAK | RBBS_GRIPPERALWAYS | RBBS_NOGRIPPER), UINT(RBBS_NOGRIPPER)) << "as made";
    struct Case {
        const char32_t* set;
        UINT mask, bits;
        const char32_t* read;
    };
    const Case cases[] = {
        {U"('NewLine' 1)", RBBS_BREAK, RBBS_BREAK, U"1≡'F.CB.A'⎕WG'NewLine'"},
        {U"('ChildEdge' 1)", RBBS_CHILDEDGE, RBBS_CHILDEDGE, U"1≡'F.CB.A'⎕WG'ChildEdge'"},
        {U"('GripperMode' 'Always')", RBBS_GRIPPERALWAYS | RBBS_NOGRIPPER, RBBS_GRIPPERALWAYS,
         U"'Always'≡'F.CB.A'⎕WG'GripperMode'"},
        {U"('GripperMode' 'Auto')", RBBS_GRIPPERALWAYS | RBBS_NOGRIPPER, 0, U"'Auto'≡'F.CB.A'⎕WG'GripperMode'"},
        {U"('ChildEdge' 0)", RBBS_CHILDEDGE, 0, U"0≡'F.CB.A'⎕WG'ChildEdge'"},
    };
    for (const Case& c : cases) {
        run(U"'F.CB.A'⎕WS" + std::u32string(c.set));
        EXPECT_EQ(style() & c.mask, c.bits) << std::string(c.set, c.set + std::char_traits<char32_t>::length(c.set));
        EXPECT_TRUE(holds(c.read));
    }
    UINT before = style();
    EXPECT_NE(runquiet(U"'F.CB.A'⎕WS'GripperMode' 'Sometimes'"), 0u);
    EXPECT_EQ(style(), before);
    EXPECT_TRUE(holds(U"'Auto'≡'F.CB.A'⎕WG'GripperMode'"));

    run(U"'F.CB.A'⎕WS('BCol' 255 0 0)('Size' 35 120)");
    Band k = bandat(bar, coolband_index(bar, a), RBBIM_COLORS | RBBIM_SIZE | RBBIM_CHILDSIZE);
    EXPECT_EQ(k.b.clrBack, RGB(255, 0, 0));
    EXPECT_EQ(k.b.cx, 120u);
    EXPECT_EQ(k.b.cyMinChild, 35u);

    run(U"'F.CB.A.E'⎕WC'Edit' '' (0 0) (20 60)");
    run(U"'F.CB.A'⎕WS'Visible' 0");
    EXPECT_TRUE(style() & RBBS_HIDDEN);
    EXPECT_TRUE(holds(U"0≡'F.CB.A.E'⎕WG'Visible'")) << "the child goes with its band";
    run(U"'F.CB.A'⎕WS'Visible' 1");
    EXPECT_FALSE(style() & RBBS_HIDDEN);
    EXPECT_TRUE(holds(U"1≡'F.CB.A.E'⎕WG'Visible'"));

    run(U"'F.CB.H'⎕WC'CoolBand' ('Visible' 0) ⋄ 'F.CB.H.E'⎕WC'Edit' '' (0 0) (20 60)");
    EXPECT_TRUE(bandat(bar, coolband_index(bar, objectnamed("F.CB.H")), RBBIM_STYLE).b.fStyle & RBBS_HIDDEN);
    EXPECT_TRUE(holds(U"0≡'F.CB.H.E'⎕WG'Visible'")) << "a child of a hidden band is hidden as it comes";

    run(U"⎕EX'F.CB.A'");
    EXPECT_EQ(bandorder(bar), named({"F.CB.B", "F.CB.H"}));

    // the CoolBar's own colours are its rebar's, as made and when set
    run(U"'F.C2'⎕WC'CoolBar' ('BCol' 0 128 0)");
    HWND c2 = windowof("F.C2");
    EXPECT_EQ(COLORREF(SendMessageW(c2, RB_GETBKCOLOR, 0, 0)), RGB(0, 128, 0));
    run(U"'F.C2'⎕WS('FCol' 255 0 0)('BCol' 0 0 255)");
    EXPECT_EQ(COLORREF(SendMessageW(c2, RB_GETTEXTCOLOR, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(COLORREF(SendMessageW(c2, RB_GETBKCOLOR, 0, 0)), RGB(0, 0, 255));
}

// A CoolBar's switches are its window's style bits: given when it is made,
// changed later, read back; without them only VariableHeight is on.
TEST_F(CoolBars, TheCoolBarsSwitchesAreItsWindowStyle) {
    makeform();
    run(U"'F.CB'⎕WC'CoolBar' ('BandBorders' 1) ('FixedOrder' 1)");
    bar = windowof("F.CB");
    auto style = [&] { return uint32_t(GetWindowLongPtrW(bar, GWL_STYLE)) & 0x8E00; };
    EXPECT_EQ(style(), uint32_t(RBS_BANDBORDERS | RBS_FIXEDORDER | RBS_VARHEIGHT));
    EXPECT_TRUE(holds(U"1 0 1 1≡'F.CB'⎕WG'BandBorders' 'DblClickToggle' 'FixedOrder' 'VariableHeight'"));
    run(U"'F.CB'⎕WS('DblClickToggle' 1)('FixedOrder' 0)('VariableHeight' 0)");
    EXPECT_EQ(style(), uint32_t(RBS_BANDBORDERS | RBS_DBLCLKTOGGLE));
    EXPECT_TRUE(holds(U"1 1 0 0≡'F.CB'⎕WG'BandBorders' 'DblClickToggle' 'FixedOrder' 'VariableHeight'"));
    run(U"'F.C2'⎕WC'CoolBar' ('Posn' 50 10)");
    EXPECT_TRUE(holds(U"0 0 0 1≡'F.C2'⎕WG'BandBorders' 'DblClickToggle' 'FixedOrder' 'VariableHeight'"));
    run(U"'F.C2'⎕WS'BandBorders' 1");
    EXPECT_TRUE(uint32_t(GetWindowLongPtrW(windowof("F.C2"), GWL_STYLE)) & RBS_BANDBORDERS);
    EXPECT_TRUE(holds(U"50 10≡'F.C2'⎕WG'Posn'")) << "a switch leaves the Posn alone";
}

// On a vertical CoolBar a band is at least as wide as its caption and 2
// pixels, though its child is narrower.
TEST_F(CoolBars, OnAVerticalBarABandIsAsWideAsItsCaption) {
    makeform();
    run(U"'F.CB'⎕WC'CoolBar' ('Align' 'Left') ⋄ 'F.CB.A'⎕WC'CoolBand' ('Caption' 'A rather long caption') ⋄ "
        U"'F.CB.B'⎕WC'CoolBand' ('Caption' 'B')");
    run(U"'F.CB.A.E'⎕WC'Edit' '' (0 0) (60 20)");
    bar = windowof("F.CB");
    ASSERT_TRUE(GetWindowLongPtrW(bar, GWL_STYLE) & CCS_VERT);
    HDC dc = GetDC(bar);
    HGDIOBJ was = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
    SIZE e{};
    GetTextExtentPoint32W(dc, L"A rather long caption", 21, &e);
    SelectObject(dc, was);
    ReleaseDC(bar, dc);
    ASSERT_GT(e.cx + 2, 20);
    HWND w = windowof("F.CB.A.E");
    ASSERT_TRUE(coolbandfit(w));
    EXPECT_EQ(bandat(bar, coolband_of(w), RBBIM_CHILDSIZE).b.cyMinChild, UINT(e.cx + 2));
}

// A CoolBar's ImageListObj is its rebar's list of band images, a CoolBand's
// ImageIndex (from ⎕IO) the image its band shows: given when made, changed
// later, read back; a band without one shows none.
TEST_F(CoolBars, ABandShowsItsImageFromTheBarsImageList) {
    makeform();
    run(U"'IL'⎕WC'ImageList' ('Size' 16 16) ⋄ 'IL.R'⎕WC'Bitmap' ('CBits' (16 16⍴256⊥255 0 0))");
    run(U"'IL.G'⎕WC'Bitmap' ('CBits' (16 16⍴256⊥0 255 0))");
    run(U"'F.CB'⎕WC'CoolBar' ('ImageListObj' 'IL')");
    run(U"'F.CB.A'⎕WC'CoolBand' ('Caption' 'A') ('ImageIndex' (⎕IO+1)) ⋄ 'F.CB.B'⎕WC'CoolBand' ('Caption' 'B')");
    bar = windowof("F.CB");
    ASSERT_NE(bar, nullptr);
    auto list = [&] {
        REBARINFO info{sizeof info, RBIM_IMAGELIST, nullptr};
        SendMessageW(bar, RB_GETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.himl;
    };
    auto image = [&](const char* band) {
        return bandat(bar, coolband_index(bar, objectnamed(band)), RBBIM_IMAGE).b.iImage;
    };
    EXPECT_EQ(list(), imagelist_handle(objectnamed("IL")));
    EXPECT_TRUE(holds(U"'IL'≡'F.CB'⎕WG'ImageListObj'"));
    EXPECT_EQ(image("F.CB.A"), 1);
    EXPECT_EQ(image("F.CB.B"), -1) << "none given";
    EXPECT_TRUE(holds(U"(⎕IO+1)≡'F.CB.A'⎕WG'ImageIndex'"));
    EXPECT_TRUE(holds(U"''≡'F.CB.B'⎕WG'ImageIndex'"));
    settle();
    // how many pixels of band A are of colour c
    auto count = [&](COLORREF c) {
        RECT r{};
        SendMessageW(bar, RB_GETRECT, WPARAM(coolband_index(bar, objectnamed("F.CB.A"))), reinterpret_cast<LPARAM>(&r));
        int k = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) k += win_pixel(bar, x, y) == c;
        return k;
    };
    EXPECT_EQ(count(RGB(0, 255, 0)), 16 * 16) << "the second image shows";
    run(U"'F.CB.A'⎕WS'ImageIndex' ⎕IO ⋄ 'F.CB.B'⎕WS'ImageIndex' (⎕IO+1)");
    EXPECT_EQ(image("F.CB.A"), 0);
    EXPECT_EQ(image("F.CB.B"), 1);
    settle();
    EXPECT_EQ(count(RGB(255, 0, 0)), 16 * 16) << "the first image now";
    EXPECT_EQ(count(RGB(0, 255, 0)), 0);
    struct Bad {
        const char32_t* line;
        uint32_t error;
    };
    const Bad bad[] = {{U"'F.CB.A'⎕WS'ImageIndex' 'x'", ERR_DOMAIN}, {U"'F.CB.A'⎕WS'ImageIndex' (1 2)", ERR_LENGTH}};
    for (const Bad& b : bad) EXPECT_EQ(runquiet(b.line), b.error);
    EXPECT_EQ(image("F.CB.A"), 0) << "a refused value changes nothing";
    run(U"'F.CB'⎕WS'ImageListObj' ''");
    EXPECT_EQ(list(), nullptr);
    run(U"'F.CB'⎕WS'ImageListObj' 'IL'");
    EXPECT_EQ(list(), imagelist_handle(objectnamed("IL")));
}

struct CaptureCase {
    const char32_t* coord;
    int width;       // the band's width in pixels
    double stored;   // its width as the record keeps it, in the object's coordinates (0: width x 100 % of the bar)
};

// Before a save the band's live width is kept in its record in the
// object's own coordinates, its live style with it.
TEST_F(CoolBars, ABandsWidthIsKeptInItsOwnCoordinates) {
    const CaptureCase cases[] = {
        {U"'Pixel'", 120, 120},
        {U"'Prop'", 120, 0},
        {U"'Prop'", 200, 0},
    };
    for (const CaptureCase& c : cases) {
        run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ('Size' 240 400) ⋄ 'F'⎕WS'Coord' " + std::u32string(c.coord));
        run(U"'F.CB'⎕WC'CoolBar' ⋄ 'F.CB.A'⎕WC'CoolBand' ('Caption' 'A') ⋄ 'F.CB.B'⎕WC'CoolBand' ('NewLine' 0)");
        form = windowof("F");
        bar = windowof("F.CB");
        ASSERT_NE(bar, nullptr);
        int32_t a = objectnamed("F.CB.A");
        REBARBANDINFOW b{};
        b.cbSize = sizeof b;
        b.fMask = RBBIM_SIZE | RBBIM_STYLE;
        b.cx = UINT(c.width);
        b.fStyle = RBBS_CHILDEDGE | RBBS_NOGRIPPER;
        SendMessageW(bar, RB_SETBANDINFOW, WPARAM(coolband_index(bar, a)), reinterpret_cast<LPARAM>(&b));
        coolband_capture(a);
        RECT client{};
        GetClientRect(bar, &client);
        double want = c.stored ? c.stored : c.width * 100.0 / (client.right - client.left);
        EXPECT_NEAR(recget<float>(guirec(a), WR_POSN + 8), want, 1e-3) << c.width;
        EXPECT_EQ(recget<uint32_t>(guirec(a), CB_STYLE) & 0x1FF, UINT(RBBS_CHILDEDGE | RBBS_NOGRIPPER));
        EXPECT_TRUE(holds(U"1 'Never'≡'F.CB.A'⎕WG'ChildEdge' 'GripperMode'"));
        run(U"⎕EX'F'");
    }
    form = nullptr;
}

// A band's background bitmap goes with the band also when the form's
// windows, the rebar among them, go before the objects.
TEST_F(CoolBars, ABandsBitmapGoesWithTheRebar) {
    makebar(U"'red'⎕WC'Bitmap'('CBits'(4 6⍴16711680)) ⋄ 'F.CB.A'⎕WC'CoolBand' ('Picture' 'red') ⋄ "
            U"'F.CB.B'⎕WC'CoolBand' ('Picture' 'red')");
    HBITMAP kept[2];
    for (int i = 0; i < 2; i++) kept[i] = bandat(bar, i, RBBIM_BACKGROUND).b.hbmBack;
    BITMAP bm{};
    for (HBITMAP h : kept) ASSERT_TRUE(h && GetObjectW(h, sizeof bm, &bm));
    // the windows go first, as when the system closes the form; the objects after
    DestroyWindow(form);
    run(U"⎕EX'F'");
    form = nullptr;
    for (HBITMAP h : kept) EXPECT_FALSE(GetObjectW(h, sizeof bm, &bm)) << "released";
}

// A CoolBar aligned to the bottom of its form keeps its bottom edge on the
// form's as bands of other heights come and go.
TEST_F(CoolBars, ABarAtTheBottomStaysThereAsItsBandsGrow) {
    makeform();
    run(U"'F.CB'⎕WC'CoolBar' ('Align' 'Bottom') ⋄ 'F.CB.A'⎕WC'CoolBand' ('Size' 24 100)");
    bar = windowof("F.CB");
    ASSERT_NE(bar, nullptr);
    RECT client{};
    GetClientRect(form, &client);
    auto place = [&] {
        RECT r{};
        GetWindowRect(bar, &r);
        MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const char32_t* steps[] = {
        U"'F.CB.B'⎕WC'CoolBand' ('Size' 50 100) ('NewLine' 0)",
        U"'F.CB.C'⎕WC'CoolBand' ('Size' 30 100)",
        U"'F.CB.A'⎕WS'Size' 70 100",
        U"⎕EX'F.CB.B'",
        U"'F.CB.D'⎕WC'CoolBand' ⋄ 'F.CB.D.E'⎕WC'Edit' '' (0 0) (60 80)",
        // the form made taller afterwards: the bar keeps its new height at the bottom
        U"'F'⎕WS'Size' 300 400",
    };
    for (size_t i = 0; i < std::size(steps); i++) {
        run(steps[i]);
        settle();
        GetClientRect(form, &client);
        RECT r = place();
        EXPECT_EQ(r.bottom, client.bottom) << "step " << i;
        EXPECT_EQ(r.bottom - r.top, int(SendMessageW(bar, RB_GETBARHEIGHT, 0, 0))) << "step " << i;
    }
}

// ---- StatusBar --------------------------------------------------------------------------------

namespace {

constexpr COLORREF BARBACK = RGB(200, 220, 240), FIELDBACK = RGB(255, 255, 255), INK = RGB(180, 0, 0);

// Drawn without visual styles: the bar's and the fields' own colours show.
class StatusBars : public GuiBars {
protected:
    void SetUp() override {
        GuiBars::SetUp();
        styles = visualstyles;
        visualstyles = 0;
        themes_close();
    }
    void TearDown() override {
        visualstyles = styles;
        GuiBars::TearDown();
    }
    int32_t styles = 0;
    // A form (sizeable unless extra says) with a StatusBar of the height given.
    void makebar(int height, const char32_t* extra = U"") {
        makeform(extra);
        run(U"'F.SB'⎕WC'StatusBar' ('Posn' 60 0) ('Size' " + wide(std::to_string(height).c_str()) +
            U" 380) ('BCol' 200 220 240)");
        settle();
        bar = windowof("F.SB");
        ASSERT_NE(bar, nullptr);
    }
    COLORREF at(int x, int y) const { return win_pixel(bar, x, y); }
    HWND bar = nullptr;
};

// The field's rectangle as the bar paints it drawn again on a canvas: its
// background, then each text (Caption, then Text right after it) 2 pixels
// inside in the field's font, single line, centred up and down.
struct Reference {
    RECT box;
    std::vector<COLORREF> pixels;
};
Reference referencefield(int32_t field, const RECT& box, std::initializer_list<const wchar_t*> texts) {
    int w = box.right - box.left, h = box.bottom - box.top;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits;
    HBITMAP bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ was = SelectObject(dc, bm);
    RECT r{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(FIELDBACK);
    FillRect(dc, &r, b);
    DeleteObject(b);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, INK);
    HGDIOBJ font = SelectObject(dc, objfont(field));
    InflateRect(&r, -2, -2);
    for (const wchar_t* t : texts) {
        DrawTextW(dc, t, -1, &r, DT_SINGLELINE | DT_VCENTER);
        RECT m = r;
        DrawTextW(dc, t, -1, &m, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
        r.left = m.right;
    }
    Reference ref{box, {}};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) ref.pixels.push_back(GetPixel(dc, x, y) & 0xFFFFFF);   // without the DIB's alpha
    SelectObject(dc, font);
    SelectObject(dc, was);
    DeleteObject(bm);
    DeleteDC(dc);
    return ref;
}

}  // namespace

// A field without a Border draws no frame and its texts 2 pixels inside its
// rectangle: a Text alone at the left, a Text right after the Caption; a
// field with a Border and no EdgeStyle gets a thin outline, with an
// EdgeStyle its 3-D frame; around the fields the bar's background shows.
TEST_F(StatusBars, AFieldDrawsItsTextsTwoPixelsInside) {
    makebar(24);
    struct Case {
        const char32_t* props;
        std::initializer_list<const wchar_t*> texts;
    };
    const Case cases[] = {
        {U"('Caption' 'Ready')", {L"Ready"}},
        {U"('Text' 'Line 12')", {L"Line 12"}},
        {U"('Caption' 'Col: ') ('Text' '40')", {L"Col: ", L"40"}},
    };
    for (const Case& c : cases) {
        run(U"⎕EX'F.SB.S' ⋄ 'F.SB.S'⎕WC'StatusField' ('Posn' 3 20) ('Size' 18 140) ('Border' 0) ('BCol' 255 255 255) "
            U"('FCol' 180 0 0) " + std::u32string(c.props));
        settle();
        int32_t f = objectnamed("F.SB.S");
        RECT box;
        ASSERT_TRUE(statusfield_rect(f, &box));
        EXPECT_EQ(box.left, 20);
        EXPECT_EQ(box.top, 3);
        Reference ref = referencefield(f, box, c.texts);
        int differ = 0, inked = 0;
        for (int y = box.top; y < box.bottom; y++)
            for (int x = box.left; x < box.right; x++) {
                COLORREF want = ref.pixels[size_t(y - box.top) * (box.right - box.left) + size_t(x - box.left)];
                differ += at(x, y) != want;
                inked += want != FIELDBACK;
            }
        EXPECT_GT(inked, 20) << "the reference shows the text";
        EXPECT_EQ(differ, 0) << "pixels unlike the reference";
        if (differ)
            for (int y = box.top; y < box.bottom; y++) {
                // the field as painted: '#' ink as expected, 'x' ink missing, '?' ink unexpected
                std::string row;
                for (int x = box.left; x < box.right; x++) {
                    COLORREF want = ref.pixels[size_t(y - box.top) * (box.right - box.left) + size_t(x - box.left)];
                    COLORREF got = at(x, y);
                    row += got == want ? (want == FIELDBACK ? '.' : '#') : want != FIELDBACK ? 'x' : '?';
                }
                std::printf("%s %06lx\n", row.c_str(), at(box.left + 1, y));
            }
        EXPECT_EQ(at(box.left - 1, box.top + 5), BARBACK) << "the bar around the field";
        EXPECT_EQ(at(box.left, box.top + 5), FIELDBACK) << "no frame";
    }
    // a Border and no EdgeStyle: a thin outline on the field's own edge
    run(U"'F.SB.S'⎕WS('Border' 1)('EdgeStyle' 'None')");
    settle();
    RECT box;
    ASSERT_TRUE(statusfield_rect(objectnamed("F.SB.S"), &box));
    int my = (box.top + box.bottom) / 2;
    EXPECT_EQ(at(box.left, my), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(at(box.right - 1, my), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(at(box.left - 1, my), BARBACK);
    // an EdgeStyle: its frame, shadow at the top and left, just outside the field
    run(U"'F.SB.S'⎕WS('EdgeStyle' 'Shadow')");
    settle();
    EXPECT_EQ(at(box.left - 1, my), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(at((box.left + box.right) / 2, box.top - 1), GetSysColor(COLOR_BTNSHADOW));
    // a new Text shows at once
    run(U"'F.SB.S'⎕WS('Caption' '')('Text' 'Changed')");
    settle();
    Reference ref = referencefield(objectnamed("F.SB.S"), box, {L"Changed"});
    int inked = 0, matched = 0;
    for (int x = box.left + 2; x < box.right - 2; x++) {
        COLORREF want = ref.pixels[size_t(my - box.top) * (box.right - box.left) + size_t(x - box.left)];
        if (want == FIELDBACK) continue;
        inked++;
        matched += at(x, my) == want;
    }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(matched, inked);
}

// A field's Picture fills it (scaled here) over its colour; a new Text
// repaints the field only from the end of its Caption onwards; a field
// made invisible leaves the bar's background.
TEST_F(StatusBars, APictureAndANewTextShowInTheField) {
    makebar(24);
    run(U"'red'⎕WC'Bitmap'('CBits'(4 6⍴16711680))");
    run(U"'F.SB.S'⎕WC'StatusField' ('Posn' 3 20) ('Size' 18 140) ('Border' 0) ('Picture' ('red' 2))");
    settle();
    int32_t f = objectnamed("F.SB.S");
    RECT box;
    ASSERT_TRUE(statusfield_rect(f, &box));
    for (POINT p : {POINT{box.left + 1, box.top + 1}, POINT{box.right - 2, box.bottom - 2}})
        EXPECT_EQ(at(p.x, p.y), RGB(255, 0, 0)) << p.x << " " << p.y;
    EXPECT_EQ(at(box.right + 1, box.top + 5), BARBACK);

    run(U"'F.SB.S'⎕WS('Picture' '')('BCol' 255 255 255)('Caption' 'Col: ')");
    settle();
    ValidateRect(bar, nullptr);
    run(U"'F.SB.S'⎕WS'Text' '12'");
    RECT update;
    ASSERT_TRUE(GetUpdateRect(bar, &update, FALSE));
    EXPECT_EQ(update.left, box.left + statusfield_textwidth(f) - 1);
    EXPECT_EQ(update.right, box.right);
    EXPECT_GT(statusfield_textwidth(f), 10);
    run(U"'F.SB.T'⎕WC'StatusField' ('Text' 'x')");
    EXPECT_EQ(statusfield_textwidth(objectnamed("F.SB.T")), 0) << "no Caption";

    run(U"'F.SB.S'⎕WS'Visible' 0");
    settle();
    EXPECT_EQ(at(box.left + 1, box.top + 1), BARBACK);
}

// The size grip shows in the corner of a bar whose client area is more
// than 14 pixels high on a sizeable form, but not on a maximised form nor
// on a bar of 14 pixels or less (the bar's border takes a pixel each side).
TEST_F(StatusBars, TheSizeGripShowsOnlyWhereTheFormCanBeSized) {
    struct Case {
        const char* what;
        int height, client;
        const char32_t* form;
        bool grip;
    };
    const Case cases[] = {
        {"a bar of 22 pixels", 24, 22, U"", true},
        {"a bar of 15 pixels", 17, 15, U"", true},
        {"a bar of 14 pixels", 16, 14, U"", false},
        {"on a maximised form", 24, 22, U"('State' 2)", false},
        {"on a form of fixed size", 24, 22, U"('Sizeable' 0)", false},
    };
    for (const Case& c : cases) {
        makebar(c.height, c.form);
        RECT r;
        GetClientRect(bar, &r);
        EXPECT_EQ(r.bottom, c.client) << c.what;
        // the grip's shadow line ten pixels up from the corner, halfway along
        int x = r.right - 1 - 5, y = r.bottom - 1 - 5;
        EXPECT_EQ(at(x, y), c.grip ? GetSysColor(COLOR_BTNSHADOW) : BARBACK) << c.what;
        run(U"⎕EX'F'");
    }
}

// ---- tips -------------------------------------------------------------------------------------

namespace {

// Messages of the window under a tip, recorded.
struct Seen {
    UINT msg;
    WPARAM wp;
    POINT at;
};
std::vector<Seen> seen;
WNDPROC seenbase;
LRESULT CALLBACK seenproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN)
        seen.push_back({m, wp, {short(LOWORD(lp)), short(HIWORD(lp))}});
    return CallWindowProcW(seenbase, w, m, wp, lp);
}

class Tips : public GuiBars {
protected:
    void SetUp() override {
        GuiBars::SetUp();
        makeform(U"('Posn' 0 0) ('TipObj' 'T')");
        run(U"'T'⎕WC'TipField' ('BCol' 255 255 200) ('FCol' 0 0 160)");
        tip = windowof("T");
        ASSERT_NE(tip, nullptr);
        seen.clear();
    }
    // The pointer at screen point p, the tip of the object named shown for it.
    void hover(const char* name, POINT p) {
        SetCursorPos(p.x, p.y);
        GetCursorPos(&cursor);
        tip_hover(objectnamed(name), windowof(name));
    }
    // The size of text in the TipField's font, and of one blank.
    SIZE measure(const wchar_t* text, SIZE* blank) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ was = SelectObject(dc, objfont(objectnamed("T")));
        RECT m{0, 0, 0x7FFF, 0x7FFF};
        DrawTextW(dc, text, -1, &m, DT_CALCRECT);
        GetTextExtentPoint32W(dc, L" ", 1, blank);
        SelectObject(dc, was);
        ReleaseDC(nullptr, dc);
        return {m.right, m.bottom};
    }
    HWND tip = nullptr;
    POINT cursor{};
};

}  // namespace

// A two-line Tip gives a window two lines high (and a quarter blank more),
// one blank wider than its text on each side, 16 pixels below the pointer,
// in the TipField's colours, with the arrow or an ancestor's cursor; an
// object without a TipObj uses its form's.
TEST_F(Tips, ATwoLineTipIsPlacedBelowThePointer) {
    run(U"'F.B'⎕WC'Button' 'Save' (20 20) (30 100) ('Tip' ('Save the file' 'Ctrl+S'))");
    hover("F.B", {300, 200});
    ASSERT_TRUE(IsWindowVisible(tip));
    SIZE b, one = measure(L"Save the file", &b), two = measure(L"Save the file\r\nCtrl+S", &b);
    EXPECT_EQ(two.cy, 2 * one.cy) << "two lines high";
    RECT r;
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, cursor.x - b.cx);
    EXPECT_EQ(r.top, cursor.y + 16);
    EXPECT_EQ(r.right - r.left, two.cx + 2 * b.cx);
    EXPECT_EQ(r.bottom - r.top, two.cy + b.cy / 4);
    EXPECT_TRUE(GetWindowLongPtrW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(GetActiveWindow(), tip) << "shown without activation";
    // its background and its text in the TipField's colours
    RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(win_pixel(tip, 1, 1), RGB(255, 255, 200));
    RECT c;
    GetClientRect(tip, &c);
    int ink = 0;
    for (int y = 0; y < c.bottom; y++)
        for (int x = 0; x < c.right; x++) ink += win_pixel(tip, x, y) == RGB(0, 0, 160);
    EXPECT_GT(ink, 20);
    for (int y = 0; y < c.bottom; y++)
        for (int x = 0; x < b.cx - 1; x++) EXPECT_NE(win_pixel(tip, x, y), RGB(0, 0, 160)) << "a blank's margin";
    // a tip shows the arrow, or the cursor that an ancestor gives
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    run(U"'#'⎕WS'Cursor' 1");
    hover("F", {300, 200});
    hover("F.B", {300, 200});
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    run(U"'#'⎕WS'Cursor' 0");
}

// No tip shows for an empty Tip, nor where the TipObj names an object of
// another class; a tip that would cross the bottom of the screen goes above
// the pointer; the pointer over another object hides the tip before.
TEST_F(Tips, ATipShowsOnlyForATipFieldAndStaysOnTheScreen) {
    run(U"'F.B'⎕WC'Button' 'B' (20 20) (30 100) ('Tip' 'Saves')");
    run(U"'F.E'⎕WC'Button' 'E' (60 20) (30 100) ('Tip' '')");
    run(U"'F.L'⎕WC'Label' 'L' (100 20) (30 100) ('Tip' 'A label') ('TipObj' 'F.B')");
    struct Case {
        const char* object;
        bool shows;
    };
    for (const Case& c : {Case{"F.B", true}, Case{"F.E", false}, Case{"F.L", false}, Case{"F.B", true}}) {
        hover(c.object, {250, 150});
        EXPECT_EQ(IsWindowVisible(tip) != 0, c.shows) << c.object;
    }
    MONITORINFO mi{sizeof mi, {}, {}, 0};
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    hover("F.B", {250, mi.rcWork.bottom - 4});
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT r;
    GetWindowRect(tip, &r);
    EXPECT_LE(r.bottom, mi.rcWork.bottom);
    EXPECT_EQ(r.bottom, cursor.y) << "above the pointer";
}

// A click on a visible tip hides it and reaches the control under it at the
// same screen point, as if the tip were not there; a key hides it too.
TEST_F(Tips, AClickOnATipReachesTheControlUnderIt) {
    run(U"'F.B'⎕WC'Button' 'B' (20 20) (30 100) ('Tip' 'Saves')");
    run(U"'F.U'⎕WC'Edit' '' (20 140) (120 200)");
    settle();
    HWND under = windowof("F.U");
    seenbase = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(under, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(seenproc)));
    RECT u;
    GetWindowRect(under, &u);
    hover("F.B", {u.left + 30, u.top + 10});
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT t;
    GetWindowRect(tip, &t);
    POINT click{t.left + 5, t.top + 3};   // a screen point inside the tip, over the Edit
    ASSERT_TRUE(PtInRect(&u, click));
    POINT in = click;
    ScreenToClient(tip, &in);
    SendMessageW(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
    EXPECT_FALSE(IsWindowVisible(tip)) << "hidden by the press";
    SendMessageW(tip, WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y));
    SetWindowLongPtrW(under, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(seenbase));
    POINT want = click;
    ScreenToClient(under, &want);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(seen[0].wp, WPARAM(MK_LBUTTON));
    EXPECT_EQ(seen[0].at.x, want.x);
    EXPECT_EQ(seen[0].at.y, want.y);
    EXPECT_EQ(seen[1].msg, UINT(WM_LBUTTONUP));
    EXPECT_EQ(GetFocus(), under) << "the press took the focus as a real one would";
    // a key hides a tip shown again
    hover("F.B", {u.left + 30, u.top + 10});
    ASSERT_TRUE(IsWindowVisible(tip));
    SendMessageW(tip, WM_KEYDOWN, VK_SHIFT, 0);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_TRUE(istipwindow(tip));
    EXPECT_FALSE(istipwindow(form));
    // the owner, a window handle, is taken only from this thread's own calls, not from a post
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(tip, WM_USER + 1, 0, 0)), windowof("F.B"));
    PostMessageW(tip, WM_USER, reinterpret_cast<WPARAM>(under), 0);
    pumppending(0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(tip, WM_USER + 1, 0, 0)), windowof("F.B"));
}

struct LeaveCase {
    const char* entered;   // the window the pointer went to from the tip: "tip", "owner" or an object
    int leaves;            // MouseLeave events of the owner that follow
};

// The pointer leaving a tip for a window other than the tip's owner is a
// leave of the owner; leaving it for the owner (or the tip itself) is none.
TEST_F(Tips, LeavingATipForAnotherWindowIsALeaveOfItsOwner) {
    run(U"'F.B'⎕WC'Button' 'B' (20 20) (30 100) ('Tip' 'Saves') ('Event' 'MouseLeave' 1)");
    run(U"'F.U'⎕WC'Edit' '' (20 140) (120 200)");
    settle();
    hover("F.B", {300, 200});
    ASSERT_TRUE(IsWindowVisible(tip));
    ASSERT_EQ(reinterpret_cast<HWND>(SendMessageW(tip, WM_USER + 1, 0, 0)), windowof("F.B"));
    const LeaveCase cases[] = {{"tip", 0}, {"owner", 0}, {"F.U", 1}, {"F", 1}};
    int32_t b = objectnamed("F.B");
    for (const LeaveCase& c : cases) {
        int before = queuedevents(b, 7);
        std::string e = c.entered;
        HWND to = e == "tip" ? tip : e == "owner" ? windowof("F.B") : windowof(c.entered);
        MouseCrossing crossing{tip, to, 0};
        SendMessageW(tip, WM_GUILEFT, 0, reinterpret_cast<LPARAM>(&crossing));
        EXPECT_EQ(queuedevents(b, 7) - before, c.leaves) << c.entered;
    }
}

