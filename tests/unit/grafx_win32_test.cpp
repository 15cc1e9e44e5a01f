// Drawn objects on real windows: what reaches the screen, read back pixel
// by pixel from the form they are drawn on.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/grafx.h"
#include "graphics/grafxkids.h"
#include "graphics/grafxwin32.h"
#include "guiobj/guisettle.h"
#include "guiobj/guitable.h"
#include "guiwinfixture.h"
#include "guiwinsetup.h"
#include "memory/pockutil.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255), RED = RGB(255, 0, 0), GREEN = RGB(0, 255, 0), BLUE = RGB(0, 0, 255),
                   BLACK = 0;

class GrafxWindows : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)('BCol' 255 255 255)");
        gui_settle(0);
        form = windowof("F");
        ASSERT_NE(form, nullptr);
        settle();
    }
    void TearDown() override {
        grafx_windowdc = GetDC;
        if (HasFailure() && form) win_saveimage(form, (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bmp").c_str());
        GuiWindowFixture::TearDown();
    }
    // Every message handled and the form painted.
    void settle() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        UpdateWindow(form);
    }
    // The colour at client point (x, y) of window w (the form) as it shows now.
    COLORREF at(int x, int y, HWND w = nullptr) { return win_pixel(w ? w : form, x, y); }
    // Paint the form's client area white without a paint pending.
    void blank() { win_blank(form, WHITE); }
    struct Probe {
        int x, y;
        COLORREF want;
        const char* why;
    };
    // Every line refused with an APL error.
    struct Refusal {
        const char32_t* line;
        const char* why;
    };
    void refuseall(std::initializer_list<Refusal> refusals) {
        for (const Refusal& r : refusals) EXPECT_NE(runquiet(r.line), 0u) << r.why;
    }
    // The whole form painted again.
    void repaint() {
        InvalidateRect(form, nullptr, TRUE);
        settle();
    }
    // Mouse message m at the form's client point (x, y), the left button down but for its release.
    void mouse(UINT m, int x, int y) { SendMessageW(form, m, m == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y)); }
    void expectall(std::initializer_list<Probe> probes) {
        for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.want) << p.why << " at " << p.x << "," << p.y;
    }
    HWND form = nullptr;
};

TEST_F(GrafxWindows, FillsAndOpenOrClosedLines) {
    // FStyle 0 without FillCol fills with the FCol colour
    run(U"'F.R'⎕WC'Rect'(10 10)(40 40)('FCol' 255 0 0)('FStyle' 0)");
    // the same shape drawn open (¯1), and closed but not filled (¯3): (y x) points
    run(U"'F.P'⎕WC'Poly'((60 60 100)(10 50 10))('FStyle' ¯1)");
    run(U"'F.Q'⎕WC'Poly'((60 60 100)(110 150 110))('FStyle' ¯3)");
    run(U"'F.H'⎕WC'Rect'(10 160)(40 40)('FCol' 0 255 0)('FStyle' 0)('FillCol' 255 0 0)");
    settle();
    expectall({
        {30, 30, RED, "filled with FCol"},
        {10, 10, RED, "its outline in FCol"},
        {60, 30, WHITE, "outside it"},
        {30, 60, BLACK, "the open line's first segment"},
        {10, 80, WHITE, "no closing line on the open Poly"},
        {110, 80, BLACK, "the closing line of FStyle ¯3"},
        {120, 70, WHITE, "closed but not filled"},
        {180, 30, RED, "FillCol fills"},
        {160, 30, GREEN, "FCol draws the outline"},
    });
    // painted again from the kept device points
    InvalidateRect(form, nullptr, TRUE);
    settle();
    expectall({{30, 30, RED, "repainted"}, {110, 80, BLACK, "repainted"}});
    // an object that goes takes its drawing with it
    run(U"⎕EX'F.R' 'F.Q'");
    settle();
    expectall({{30, 30, WHITE, "erased Rect"}, {110, 80, WHITE, "erased Poly"}, {30, 60, BLACK, "the other stays"}});
}

TEST_F(GrafxWindows, AStartAloneDrawsARingOfSectors) {
    // three pie sectors of one ellipse centred on (60, 60): 0→1, 1→2 and 2→0 radians
    run(U"'F.E'⎕WC'Ellipse'(3 2⍴10)(100 100)('Start' 0 1 2)('ArcMode' 2)('FStyle' 0)"
        U"('FCol'((255 0 0)(0 255 0)(0 0 255)))");
    settle();
    auto along = [&](double a) { return at(60 + int(std::lround(30 * std::cos(a))), 60 - int(std::lround(30 * std::sin(a)))); };
    EXPECT_EQ(along(0.5), RED) << "the first sector";
    EXPECT_EQ(along(1.5), GREEN) << "the second";
    EXPECT_EQ(along(4.0), RGB(0, 0, 255)) << "the last ends where the first begins";
    EXPECT_EQ(along(6.0), RGB(0, 0, 255));
    // an End of its own leaves a gap
    run(U"'F.E'⎕WC'Ellipse'(10 10)(100 100)('Start' 1)('End' 2)('ArcMode' 2)('FStyle' 0)('FCol' 255 0 0)");
    InvalidateRect(form, nullptr, TRUE);
    settle();
    EXPECT_EQ(along(1.5), RED);
    EXPECT_EQ(along(4.0), WHITE);
}

TEST_F(GrafxWindows, TextsAreWrittenAtTheirPointsAndAligned) {
    // 'ABC' at three points, each letter as it is written alone below it
    run(U"'F.T'⎕WC'Text' 'ABC'(3 2⍴10 10 10 60 10 110)('FCol'(⊂255 0 0))");
    run(U"'F.A'⎕WC'Text' 'A'(60 10)('FCol' 255 0 0) ⋄ 'F.B'⎕WC'Text' 'B'(60 60)('FCol' 255 0 0)");
    run(U"'F.W'⎕WC'Text' 'W'(150 200)('HAlign' 2)('VAlign' 3)('FCol' 255 0 0)");
    settle();
    // the 20 x 20 pixels from (x, y): their colours, and how many are red
    auto block = [&](int x, int y, int* red) {
        std::vector<COLORREF> v;
        *red = 0;
        for (int dy = 0; dy < 20; dy++)
            for (int dx = 0; dx < 20; dx++) {
                v.push_back(at(x + dx, y + dy));
                *red += v.back() == RED;
            }
        return v;
    };
    int r1, r2, r3, r4;
    auto a = block(10, 10, &r1), b = block(60, 10, &r2), a1 = block(10, 60, &r3), b1 = block(60, 60, &r4);
    EXPECT_GT(r1, 0) << "A is written";
    EXPECT_GT(r2, 0) << "B is written";
    EXPECT_TRUE(a == a1) << "the first point writes A";
    EXPECT_TRUE(b == b1) << "the second B";
    EXPECT_FALSE(a == b);
    // HAlign 2 VAlign 3: the text lies above and to the left of its point
    int inside, right, below;
    block(180, 130, &inside);
    block(201, 130, &right);
    block(180, 151, &below);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(below, 0);
}

TEST_F(GrafxWindows, MarkersAtEveryPoint) {
    // plus signs at two points, a square and a diamond at one each: (y x)
    run(U"'F.P'⎕WC'Marker'(2 2⍴50 50 50 150)('Style' 1)('Size' 10)('FCol' 255 0 0)");
    run(U"'F.S'⎕WC'Marker'(50 100)('Style' 3)('Size' 10)('FCol' 255 0 0)");
    run(U"'F.D'⎕WC'Marker'(100 100)('Style' 5)('Size' 10)('FCol' 255 0 0)");
    settle();
    expectall({
        {50, 46, RED, "the plus's upright"},
        {46, 50, RED, "its crossbar"},
        {47, 47, WHITE, "between its arms"},
        {150, 54, RED, "the second point's plus"},
        {95, 50, RED, "the square's left side"},
        {100, 50, WHITE, "the square is hollow"},
        {100, 95, RED, "the diamond's top corner"},
        {96, 96, WHITE, "outside the diamond"},
    });
}

TEST_F(GrafxWindows, ImagesShowSystemIconsAtTheirPoints) {
    run(U"'F.I'⎕WC'Image'(2 2⍴10 10 10 100)('Picture'(1 3))");
    run(U"'F.J'⎕WC'Image'(100 10)('Picture' 7)");
    run(U"'F.K'⎕WC'Image'(100 100)('Picture' 2)('Size' 64 64)");
    settle();
    // how many of the pixels of the box from (x, y) of size n are not the form's white
    auto marked = [&](int x, int y, int n) {
        int k = 0;
        for (int dy = 0; dy < n; dy++)
            for (int dx = 0; dx < n; dx++) k += at(x + dx, y + dy) != WHITE;
        return k;
    };
    EXPECT_GT(marked(10, 10, 32), 0) << "the exclamation icon";
    EXPECT_GT(marked(100, 10, 32), 0) << "the question icon";
    EXPECT_EQ(marked(10, 100, 32), 0) << "Picture 7 draws nothing";
    EXPECT_GT(marked(132, 132, 32), 0) << "stretched to 64 x 64";
    EXPECT_EQ(marked(166, 100, 20), 0) << "and no further";
}

TEST_F(GrafxWindows, OnTop2DrawsAtOnceOtherLevelsAtTheNextPaint) {
    run(U"'F.R'⎕WC'Rect'(10 10)(40 40)('FCol' 255 0 0)('FStyle' 0)");
    run(U"'F.G'⎕WC'Rect'(10 60)(40 40)('FCol' 0 255 0)('FStyle' 0)");
    settle();
    blank();
    run(U"'F.R'⎕WS'OnTop' 2");
    run(U"'F.G'⎕WS'OnTop' 1");
    expectall({{30, 30, RED, "level 2 drawn at once"}, {80, 30, WHITE, "level 1 waits for the paint"}});
    settle();
    expectall({{80, 30, GREEN, "level 1 after the paint"}});
}

TEST_F(GrafxWindows, AChildMadeInvalidLaterEndsThatPaintQuietly) {
    run(U"'F.A'⎕WC'Rect'(10 10)(40 40)('FCol' 255 0 0)('FStyle' 0)");
    run(U"'F.B'⎕WC'Rect'(10 60)(40 40)('FCol' 0 255 0)('FStyle' 0)");
    settle();
    // a colour no ⎕WS would take, put straight into the slot
    int32_t n = objectnamed("F.A");
    W bad = A(mkstr8("xx", 2));
    W* a = guiobj_at(n);
    ASSERT_NE(a, nullptr);
    if (isref(a[grafx_word(GS_FCOL)])) _relpref(&a[grafx_word(GS_FCOL)]);
    a[grafx_word(GS_FCOL)] = bad;
    InvalidateRect(form, nullptr, TRUE);
    // painted as the running interpreter paints: no error may leave the window procedure
    EXPECT_EQ(caughtrun([&] { settle(); }), 0u);
    expectall({{30, 30, WHITE, "the bad child is not drawn"}, {80, 30, WHITE, "nor those after it"}});
    EXPECT_TRUE(holds(U"1"));   // the session carries on
}

TEST_F(GrafxWindows, HitRegionsFollowTheShapes) {
    struct Case {
        const char32_t* make;
        const char* name;
        int x, y;
        bool in;
        const char* why;
    } cases[] = {
        {U"'F.Z'⎕WC'Rect'(50 10)(0 40)", "F.Z", 30, 50, true, "a zero-height Rect is hit on its line"},
        {U"", "F.Z", 30, 49, true, "and a pixel above"},
        {U"", "F.Z", 30, 52, false, "but not further"},
        {U"'F.R'⎕WC'Rect'(20 100)(10 10)", "F.R", 105, 25, true, "inside a Rect"},
        {U"", "F.R", 115, 35, false, "outside it"},
        {U"'F.L'⎕WC'Poly'((100 100)(10 60))", "F.L", 30, 102, true, "near an open line"},
        {U"", "F.L", 30, 106, false, "beyond its band"},
        {U"'F.T'⎕WC'Poly'((150 150 190)(10 60 10))('FStyle' 0)", "F.T", 20, 160, true, "inside a filled Poly"},
        {U"'F.C'⎕WC'Circle'(150 150)('Radius' 20)", "F.C", 150, 150, true, "the centre of a Circle"},
        {U"", "F.C", 133, 133, false, "beyond its edge, inside its box"},
        {U"'F.X'⎕WC'Text' 'Hello'(100 200)", "F.X", 210, 105, true, "inside a Text's line"},
        {U"", "F.X", 200, 130, false, "below it"},
        {U"", "F.X", 280, 105, false, "beyond its end"},
        {U"'F.I'⎕WC'Image'(130 250)('Picture' 1)('EdgeStyle' 'Groove')", "F.I", 249, 140, true,
         "an Image's edge of 2 pixels grows it by 1"},
        {U"", "F.I", 248, 140, false, "and no more"},
        {U"", "F.I", 265, 162, true, "its picture's own size, below"},
        {U"", "F.I", 265, 164, false, "beyond"},
    };
    for (const Case& c : cases) {
        if (*c.make) run(c.make);
        int32_t n = objectnamed(c.name);
        PixRect b;
        ASSERT_TRUE(grafxbounds(n, &b, true)) << c.name;
        HRGN r = grafx_region(n);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(PtInRegion(r, c.x, c.y) != 0, c.in) << c.why;
    }
    // a change forgets the region
    run(U"'F.R'⎕WS'Size'(20 20)");
    EXPECT_EQ(grafx_region(objectnamed("F.R")), nullptr);
}

TEST_F(GrafxWindows, NoDeviceContextLeavesTheDrawingToThePaint) {
    grafx_windowdc = [](HWND) -> HDC { return nullptr; };
    blank();
    run(U"'F.R'⎕WC'Rect'(10 10)(40 40)('FCol' 255 0 0)('FStyle' 0)");
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(form, &pending, FALSE)) << "the area waits for a paint";
    EXPECT_EQ(at(30, 30), WHITE);
    grafx_windowdc = GetDC;
    settle();
    EXPECT_EQ(at(30, 30), RED);
}

// The bounds each form keeps for its drawn children follow every change: a
// moved or resized child is drawn at its new place and its old place shown
// anew, levels and deletions reach the next paint, and a resize of the form
// measures the children for its new client area.
TEST_F(GrafxWindows, KeptBoundsFollowMovesLevelsDeletionsAndResizes) {
    constexpr COLORREF BLUE = RGB(0, 0, 255);
    run(U"'F.A'⎕WC'Rect'(10 10)(40 40)('FCol' 255 0 0)('FStyle' 0)");
    run(U"'F.B'⎕WC'Rect'(10 60)(40 40)('FCol' 0 255 0)('FStyle' 0)");
    run(U"'F.D'⎕WC'Rect'(110 20)(20 20)('FCol' 0 0 255)('FStyle' 0)");
    run(U"'F.C'⎕WC'Rect'(50 50)(10 10)('FCol' 255 0 0)('FStyle' 0)('Coord' 'Prop')");
    settle();
    struct Step {
        const char32_t* line;
        std::initializer_list<Probe> probes;
    } steps[] = {
        {U"", {{30, 30, RED, "as made"}, {80, 30, GREEN, "as made"}, {30, 120, BLUE, "as made"}}},
        {U"'F.A'⎕WS'Points'(100 10)", {{30, 30, WHITE, "the old place shown anew"}, {15, 105, RED, "the new place"},
                                       {30, 120, BLUE, "the later child drawn over it"}}},
        {U"'F.B'⎕WS'Size'(20 20)", {{90, 40, WHITE, "outside the smaller Rect"}, {70, 20, GREEN, "inside it"}}},
        {U"'F.A'⎕WS'OnTop' 1", {{30, 120, RED, "the higher level drawn last"}}},
        {U"⎕EX'F.A'", {{30, 120, BLUE, "the deleted child is gone"}, {15, 105, WHITE, "and its place shown anew"}}},
    };
    for (size_t i = 0; i < std::size(steps); i++) {
        const Step& st = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (*st.line) run(st.line);
        settle();
        expectall(st.probes);
        // a whole repaint draws the same
        InvalidateRect(form, nullptr, TRUE);
        settle();
        expectall(st.probes);
    }
    // the Prop child stands in the middle of whatever client area the form has
    auto propbox = [&] {
        RECT r;
        GetClientRect(form, &r);
        return POINT{r.right * 55 / 100, r.bottom * 55 / 100};
    };
    POINT before = propbox();
    EXPECT_EQ(at(before.x, before.y), RED) << "the Prop child before the resize";
    run(U"'F'⎕WS'Size' 300 400");
    settle();
    POINT after = propbox();
    ASSERT_NE(after.x, before.x) << "the client area did not change";
    EXPECT_EQ(at(after.x, after.y), RED) << "the Prop child after the resize";
    EXPECT_EQ(at(before.x, before.y), WHITE) << "not left where it was";
    PixRect kept;
    ASSERT_TRUE(grafx_keptbounds(objectnamed("F"), objectnamed("F.C"), &kept));
    EXPECT_LE(kept.left, after.x);
    EXPECT_GE(kept.right, after.x);
}

TEST_F(GrafxWindows, DrawingOnABitmapChangesItsImage) {
    // CBits are red × 65536 + green × 256 + blue
    run(U"'bm'⎕WC'Bitmap'('CBits'(20 30⍴255))");
    run(U"'bm.R'⎕WC'Rect'(5 10)(10 8)('Coord' 'Pixel')('FCol' 255 0 0)('FStyle' 0)");
    EXPECT_TRUE(holds(U"(255 0 0⊥⍨3⍴256)=bm.CBits[10;14]")) << "inside the Rect";
    EXPECT_TRUE(holds(U"255=bm.CBits[1;1]")) << "outside it";
    EXPECT_TRUE(holds(U"255=bm.CBits[10;20]")) << "right of it";
    EXPECT_TRUE(holds(U"20 30≡⍴bm.CBits")) << "the image keeps its size";
    // a change draws again on what is there now
    run(U"'bm.R'⎕WS'Points'(1 1)");
    EXPECT_TRUE(holds(U"(255 0 0⊥⍨3⍴256)=bm.CBits[2;2]")) << "the moved Rect";
    EXPECT_TRUE(holds(U"(255 0 0⊥⍨3⍴256)=bm.CBits[10;14]")) << "its first drawing stays";
    // on an image of 32 bits the drawing goes over it, the rest stays as it was
    run(U"'b32'⎕WC'Bitmap'('CBits'(10 10⍴255))");
    run(U"'b32.E'⎕WC'Ellipse'(0 0)(10 10)('Coord' 'Pixel')('FCol' 0 255 0)('FStyle' 0)");
    EXPECT_TRUE(holds(U"(0 255 0⊥⍨3⍴256)=(256*3)|b32.CBits[5;5]")) << "the Ellipse's middle";
    EXPECT_TRUE(holds(U"255=(256*3)|b32.CBits[1;1]")) << "its corner outside";
    // what shows a Bitmap shows what is drawn on it without being asked to
    run(U"'b3'⎕WC'Bitmap'('CBits'(10 10⍴255))");
    run(U"'F.I'⎕WC'Image'(10 10)('Picture' 'b3')");
    run(U"'F.Q'⎕WC'Rect'(10 100)(10 10)('FStyle' 'b3')");
    repaint();
    expectall({{11, 11, BLUE, "the Image before"}, {101, 11, BLUE, "the fill before"}});
    run(U"'b3.R'⎕WC'Rect'(0 0)(10 10)('Coord' 'Pixel')('FCol' 255 0 0)('FStyle' 0)");
    settle();
    expectall({{11, 11, RED, "the Image after"}, {101, 11, RED, "the fill after"}});
}

TEST_F(GrafxWindows, StaticsAndGroupsShowTheirDrawnChildren) {
    run(U"'F.S'⎕WC'Static'('Posn' 10 10)('Size' 60 60)('Coord' 'Pixel')('BCol' 255 255 255)");
    run(U"'F.S.R'⎕WC'Rect'(10 10)(20 20)('Coord' 'Pixel')('FCol' 255 0 0)('FStyle' 0)");
    run(U"'F.G'⎕WC'Group' 'G'('Posn' 10 100)('Size' 80 80)('Coord' 'Pixel')");
    run(U"'F.G.R'⎕WC'Rect'(30 30)(20 20)('Coord' 'Pixel')('FCol' 0 255 0)('FStyle' 0)");
    run(U"'F.H'⎕WC'Group' 'G'('Posn' 10 200)('Size' 80 80)('Coord' 'Pixel')");
    gui_settle(0);
    settle();
    HWND st = windowof("F.S"), gr = windowof("F.G");
    ASSERT_NE(st, nullptr);
    ASSERT_NE(gr, nullptr);
    InvalidateRect(st, nullptr, TRUE);
    InvalidateRect(gr, nullptr, TRUE);
    InvalidateRect(windowof("F.H"), nullptr, TRUE);
    settle();
    EXPECT_EQ(at(20, 20, st), RED) << "the Static's Rect";
    EXPECT_EQ(at(5, 5, st), WHITE) << "beside it";
    EXPECT_EQ(at(40, 40, gr), GREEN) << "the Group's Rect";
    // the Group's own frame and caption are drawn as on a Group without drawn objects
    HWND plain = windowof("F.H");
    ASSERT_NE(plain, nullptr);
    int differ = 0;
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 80; x++)
            if (x < 30 || x >= 50 || y < 30 || y >= 50) differ += at(x, y, gr) != at(x, y, plain);
    EXPECT_EQ(differ, 0) << "outside the Rect";
}

TEST_F(GrafxWindows, DrawModesAreRasterOperations) {
    run(U"'F.R'⎕WC'Rect'(10 10)(40 100)('FCol' 255 0 0)('FStyle' 0)");
    // over the red: the screen inverted (6), the pen ANDed with it (9), the pen alone (13, the default)
    run(U"'F.N'⎕WC'Rect'(20 20)(20 20)('FCol' 0 0 255)('FStyle' 0)('DrawMode' 6)");
    run(U"'F.M'⎕WC'Rect'(20 50)(20 20)('FCol' 255 255 0)('FStyle' 0)('DrawMode' 9)");
    run(U"'F.C'⎕WC'Rect'(20 80)(20 20)('FCol' 0 0 255)('FStyle' 0)");
    repaint();
    expectall({
        {30, 30, RGB(0, 255, 255), "red inverted"},
        {60, 30, RED, "yellow ANDed with red"},
        {90, 30, RGB(0, 0, 255), "copied"},
        {15, 15, RED, "outside them"},
    });
    EXPECT_TRUE(holds(U"6 9 13≡F.(N M C).DrawMode"));
    run(U"'F.C'⎕WS'DrawMode' 6");
    EXPECT_TRUE(holds(U"6=F.C.DrawMode"));
    refuseall({
        {U"'F.C'⎕WS'DrawMode' 0", "no raster operation 0"},
        {U"'F.C'⎕WS'DrawMode' 17", "nor beyond 16"},
        {U"'F.C'⎕WS'DrawMode' 2.5", "a whole number"},
        {U"'F.D'⎕WC'Rect'(1 1)(2 2)('DrawMode' ¯1)", "nor negative at creation"},
    });
    EXPECT_TRUE(holds(U"6=F.C.DrawMode")) << "a refused value keeps the old one";
    EXPECT_TRUE(holds(U"0=⎕NC'F.D'")) << "nor is an object made";
}

TEST_F(GrafxWindows, RectsWithAnEdgeStyleHaveThreeDimensionalEdges) {
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW), navy = RGB(0, 0, 128);
    // on navy, so that the highlight shows
    run(U"'F'⎕WS'BCol' 0 0 128");
    run(U"'F.P'⎕WC'Rect'(10 10)(30 30)('FCol' 255 0 0)('FStyle' 0)('EdgeStyle' 'Plinth')");
    run(U"'F.Q'⎕WC'Rect'(10 60)(30 30)('FCol' 255 0 0)('FStyle' 0)('EdgeStyle' 'Recess')('LWidth' 2)");
    run(U"'F.N'⎕WC'Rect'(10 110)(30 30)('FCol' 0 255 0)('FStyle' 0)('EdgeStyle' 'Default')");
    repaint();
    expectall({
        {10, 20, light, "a Plinth is lit on the left"},
        {20, 10, light, "and on top"},
        {39, 20, dark, "shaded on the right"},
        {20, 39, dark, "and below"},
        {25, 25, RED, "filled inside"},
        {58, 20, navy, "an edge is centred on the box's edge"},
        {59, 20, dark, "a Recess is shaded on the left"},
        {60, 20, dark, "two pixels wide"},
        {89, 20, light, "lit on the right"},
        {90, 20, light, "two pixels wide"},
        {91, 20, navy, "and no more"},
        {75, 25, RED, "filled inside"},
        {110, 20, GREEN, "Default draws a plain outline in FCol"},
    });
    // a change of EdgeStyle shows
    run(U"'F.N'⎕WS'EdgeStyle' 'Plinth'");
    settle();
    EXPECT_EQ(at(110, 20), light);
}

TEST_F(GrafxWindows, ShapesFilledWithPicturesAndImagesShowingThem) {
    // 8 x 8 is a brush pattern: four red columns, four green
    run(U"'p8'⎕WC'Bitmap'('CBits'(8 8⍴4/16711680 65280))");
    run(U"'big'⎕WC'Bitmap'('CBits'(10 10⍴255))");
    run(U"'F.R'⎕WC'Rect'(10 10)(20 40)('FStyle' 'p8')");
    run(U"'F.E'⎕WC'Ellipse'(10 60)(40 40)('FStyle' 'big')");
    run(U"'F.P'⎕WC'Poly'((60 60 100)(10 50 10))('FStyle' 'big')");
    run(U"'F.Q'⎕WC'Poly'((60 60 100)(110 150 110))('FStyle'(⊂'big'))");
    run(U"'F.I'⎕WC'Image'(100 150)('Picture' 'big')");
    run(U"'F.J'⎕WC'Image'(100 200)('Picture' big)('Size' 30 30)");
    run(U"'F.M'⎕WC'Marker'(2 2⍴150 20 150 60)('Style' 'big')");
    repaint();
    expectall({
        {17, 20, RED, "the pattern's red columns"},
        {21, 20, GREEN, "and its green ones"},
        {80, 30, BLUE, "the Ellipse's middle"},
        {62, 12, WHITE, "its box's corner"},
        {60, 30, BLACK, "its outline"},
        {20, 70, BLUE, "inside the Poly"},
        {45, 95, WHITE, "beyond its long side"},
        {10, 80, BLACK, "closed round the picture"},
        {120, 70, BLUE, "a nested spec"},
        {155, 105, BLUE, "an Image at its picture's size"},
        {165, 105, WHITE, "and no more"},
        {225, 125, BLUE, "stretched to its Size"},
        {15, 145, BLUE, "a Bitmap as a marker, centred on its point"},
        {24, 154, BLUE, "at its own size"},
        {26, 150, WHITE, "and no more"},
        {60, 150, BLUE, "at each point"},
    });
    // a name of no picture fills with nothing
    run(U"'F.R'⎕WS'FStyle' 'nosuch'");
    repaint();
    EXPECT_EQ(at(17, 20), WHITE);
    EXPECT_EQ(at(10, 20), BLACK) << "the outline stays";
    // what is drawn on a Metafile is recorded, and shows where the Metafile is shown
    run(U"'mf'⎕WC'Metafile'");
    run(U"'mf.R'⎕WC'Rect'(0 0)(100 100)('Coord' 'Pixel')('FCol' 255 0 0)('FStyle' 0)");
    run(U"'F.M'⎕WC'Image'(110 240)('Picture' 'mf')('Size' 40 40)");
    repaint();
    EXPECT_EQ(at(260, 130), RED) << "the recorded Rect";
    refuseall({
        {U"'F.R'⎕WS'FStyle'(⊂⊂'big')", "a nested item in a nested spec"},
        {U"'F.R'⎕WS'FStyle'(2 1⍴'big' 'p8')", "a spec of rank 2"},
        {U"'F.I'⎕WS'Picture' 'no name'", "a name that cannot be one"},
    });
    // a name is kept made absolute, as FontObj keeps one
    EXPECT_TRUE(holds(U"'#.nosuch'≡F.R.FStyle")) << "a refused spec keeps the old one";
    EXPECT_TRUE(holds(U"'#.big'≡F.I.Picture"));
    EXPECT_TRUE(holds(U"(⊂'#.big')≡F.Q.FStyle")) << "and each name in a nested spec";
}

TEST_F(GrafxWindows, ANewFontPaintsOnlyWhereTheTextWasAndIs) {
    run(U"'fnt'⎕WC'Font'('PName' 'Arial')('Size' 12)");
    run(U"'F.T'⎕WC'Text' 'Hello'(50 40)('FontObj' 'fnt')('FCol' 255 0 0)");
    EXPECT_TRUE(holds(U"'#.fnt'≡F.T.FontObj")) << "a Font named is kept as a window keeps one";
    run(U"'F.R'⎕WC'Rect'(120 200)(20 20)('FCol' 0 255 0)('FStyle' 0)");
    settle();
    ValidateRect(form, nullptr);
    run(U"'fnt'⎕WS'Size' 30");
    RECT box, client;
    ASSERT_TRUE(GetUpdateRect(form, &box, FALSE)) << "something is to be painted";
    GetClientRect(form, &client);
    EXPECT_LE(box.left, 40);
    EXPECT_LE(box.top, 50);
    EXPECT_LT(box.right, 200) << "not the whole window";
    EXPECT_LT(box.bottom, 120);
    // the larger text fits in what is painted: red reaches further right than 12 points would
    settle();
    int rightmost = 0;
    for (int x = 40; x < 200; x++)
        for (int y = 50; y < 90; y++)
            if (at(x, y) == RED) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 80) << "the text in its new size";
    EXPECT_LT(rightmost, box.right);
    EXPECT_EQ(at(210, 130), GREEN) << "the Rect is not drawn over";
}

TEST_F(GrafxWindows, DraggedObjectsShowTheirOutlineAndMoveWhereDropped) {
    run(U"'F.R'⎕WC'Rect'(20 20)(30 30)('FCol' 255 0 0)('FStyle' 0)('Dragable' 1)");
    run(U"'F.E'⎕WC'Ellipse'(100 20)(40 40)('FCol' 255 0 0)('FStyle' 0)('Dragable' 2)");
    settle();
    EXPECT_TRUE(holds(U"1 2≡F.(R E).Dragable"));
    int32_t rect = objectnamed("F.R"), ell = objectnamed("F.E");
    HDC dc = GetDC(form);
    grafx_dragoutline(dc, rect, 50, 10);
    grafx_dragoutline(dc, ell, 100, 0);
    ReleaseDC(form, dc);
    expectall({
        {80, 30, BLACK, "the box's top edge, inverted"},
        {80, 45, WHITE, "an outline only"},
        {120, 120, BLACK, "the Ellipse's own outline"},
        {140, 120, WHITE, "unfilled"},
        {121, 101, WHITE, "no box round it"},
        {30, 30, RED, "the objects stay where they are"},
    });
    dc = GetDC(form);
    grafx_dragoutline(dc, rect, 50, 10);
    grafx_dragoutline(dc, ell, 100, 0);
    ReleaseDC(form, dc);
    expectall({{80, 30, WHITE, "drawn again, the outline goes"}, {120, 120, WHITE, "both"}});
    // dropped 50 right and 10 down: its points in its own units
    grafx_dragend(rect, 50, 10);
    settle();
    EXPECT_TRUE(holds(U"30 70≡F.R.Points"));
    expectall({{80, 40, RED, "drawn at its new place"}, {30, 25, WHITE, "and gone from the old"}});
    RECT client;
    GetClientRect(form, &client);
    run(U"'F.P'⎕WC'Rect'(10 10)(10 10)('Coord' 'Prop')");
    grafx_dragend(objectnamed("F.P"), 29, 17);
    EXPECT_TRUE(holds(U"(10 10+100×17 29÷" + wide(std::to_string(client.bottom).c_str()) + U" " +
                      wide(std::to_string(client.right).c_str()) + U")≡F.P.Points"))
        << "Prop units";
    refuseall({
        {U"'F.R'⎕WS'Dragable' 3", "Dragable is 0, 1 or 2"},
        {U"'F.R'⎕WS'Dragable' ¯1", "not negative"},
    });
    EXPECT_TRUE(holds(U"1=F.R.Dragable"));
}

TEST_F(GrafxWindows, TheMouseDragsADragableObjectAndDropsIt) {
    run(U"'F.R'⎕WC'Rect'(20 20)(30 30)('FCol' 255 0 0)('FStyle' 0)('Dragable' 1)");
    run(U"'F.S'⎕WC'Rect'(20 120)(30 30)('FCol' 0 255 0)('FStyle' 0)");
    settle();
    // pressed on it and moved 50 right, 10 down: its outline follows
    mouse(WM_LBUTTONDOWN, 30, 30);
    mouse(WM_MOUSEMOVE, 60, 35);
    mouse(WM_MOUSEMOVE, 80, 40);
    expectall({{80, 30, BLACK, "the outline's top edge"}, {60, 25, WHITE, "none where it was on the way"}});
    mouse(WM_LBUTTONUP, 80, 40);
    settle();
    EXPECT_TRUE(holds(U"30 70≡F.R.Points")) << "dropped on its form, which takes no DragDrop: moved";
    expectall({{80, 40, RED, "drawn at its new place"}, {30, 25, WHITE, "gone from the old"}});
    // one that is not Dragable stays; a press beside any starts nothing
    mouse(WM_LBUTTONDOWN, 130, 30);
    mouse(WM_MOUSEMOVE, 130, 80);
    mouse(WM_LBUTTONUP, 130, 80);
    settle();
    EXPECT_TRUE(holds(U"20 120≡F.S.Points"));
    // DragDrop's own processing, asked for from APL, moves the object's box corner there
    run(U"1 ⎕NQ'F' 'DragDrop' 'F.R' 100 150 30 30");
    EXPECT_TRUE(holds(U"100 150≡F.R.Points"));
}

TEST_F(GrafxWindows, AnImageDraggedAsItselfCarriesItsPictureAndLeavesNoTrail) {
    run(U"'b'⎕WC'Bitmap'('CBits'(10 10⍴255))");
    run(U"'F.I'⎕WC'Image'(20 20)('Picture' 'b')('Dragable' 2)");
    settle();
    mouse(WM_LBUTTONDOWN, 25, 25);
    mouse(WM_MOUSEMOVE, 65, 25);
    expectall({{65, 25, BLUE, "the picture under the mouse"}, {61, 21, BLUE, "all of it"},
               {25, 25, BLUE, "and at its place until dropped"}, {60, 19, WHITE, "no outline round it"}});
    mouse(WM_MOUSEMOVE, 105, 25);
    expectall({{105, 25, BLUE, "moved on"}, {65, 25, WHITE, "what lay under it is back"}, {25, 25, BLUE, "its place"}});
    mouse(WM_LBUTTONUP, 105, 25);
    settle();
    EXPECT_TRUE(holds(U"20 100≡F.I.Points")) << "dropped on its form: moved";
    expectall({{105, 25, BLUE, "drawn at its new place"}, {25, 25, WHITE, "gone from the old"}});
}

TEST_F(GrafxWindows, ADragThatLosesTheCaptureEndsWithoutADrop) {
    run(U"'b'⎕WC'Bitmap'('CBits'(10 10⍴255))");
    run(U"'F.I'⎕WC'Image'(20 20)('Picture' 'b')('Dragable' 2)");
    settle();
    mouse(WM_LBUTTONDOWN, 25, 25);
    mouse(WM_MOUSEMOVE, 65, 25);
    expectall({{65, 25, BLUE, "the picture under the mouse"}});
    ReleaseCapture();   // as when another window takes the mouse
    settle();
    expectall({{65, 25, WHITE, "the moving picture taken away"}, {25, 25, BLUE, "still at its place"}});
    mouse(WM_MOUSEMOVE, 105, 25);
    mouse(WM_LBUTTONUP, 105, 25);
    settle();
    expectall({{105, 25, WHITE, "the drag is over: nothing follows the mouse"}});
    EXPECT_TRUE(holds(U"20 20≡F.I.Points")) << "not dropped";
}

// An Icon is held by its middle: the pointer jumps there when its drag
// starts and the picture moves on from it; a Bitmap is held where it was
// pressed.
TEST_F(GrafxWindows, AnIconDraggedAsItselfIsHeldByItsMiddle) {
    run(U"'ic'⎕WC'Icon'('Bits'(16 16⍴1))('CMap'(2 3⍴0 0 0 0 0 255))");
    run(U"'b'⎕WC'Bitmap'('CBits'(16 16⍴255))");
    run(U"'F.I'⎕WC'Image'(20 20)('Picture' 'ic')('Dragable' 2)");
    run(U"'F.J'⎕WC'Image'(100 20)('Picture' 'b')('Dragable' 2)");
    settle();
    auto screen = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(form, &p);
        return p;
    };
    auto pointer = [] {
        POINT p;
        GetCursorPos(&p);
        return p;
    };
    // the icon as shown: its picture's width and height from (20, 20)
    int iw = 0, ih = 0;
    while (at(20 + iw, 22) == BLUE) iw++;
    while (at(22, 20 + ih) == BLUE) ih++;
    ASSERT_GE(iw, 16);
    ASSERT_GE(ih, 16);
    struct Case {
        const char* name;
        int pressx, pressy;
        POINT held;   // client point the pointer holds the picture by
        const char32_t* dropped;
    } cases[] = {
        {"icon", 22, 22, {20 + iw / 2, 20 + ih / 2}, U"20 60≡F.I.Points"},
        {"bitmap", 22, 102, {22, 102}, U"100 60≡F.J.Points"},
    };
    for (const Case& c : cases) {
        POINT press = screen(c.pressx, c.pressy);
        SetCursorPos(press.x, press.y);
        mouse(WM_LBUTTONDOWN, c.pressx, c.pressy);
        POINT now = pointer(), want = screen(c.held.x, c.held.y);
        EXPECT_EQ(now.x, want.x) << c.name;
        EXPECT_EQ(now.y, want.y) << c.name;
        settle();
        // 40 right of where it is held: the picture 40 right of its place
        mouse(WM_MOUSEMOVE, c.held.x + 40, c.held.y);
        EXPECT_EQ(at(c.held.x + 40, c.held.y), BLUE) << c.name << ": under the pointer";
        mouse(WM_LBUTTONUP, c.held.x + 40, c.held.y);
        settle();
        EXPECT_TRUE(holds(c.dropped)) << c.name;
    }
}

}  // namespace
