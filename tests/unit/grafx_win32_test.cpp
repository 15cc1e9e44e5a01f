// Drawn objects on real windows: what reaches the screen, read back pixel
// by pixel from the form they are drawn on.
#include <windows.h>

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

constexpr COLORREF WHITE = RGB(255, 255, 255), RED = RGB(255, 0, 0), GREEN = RGB(0, 255, 0), BLACK = 0;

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
    // The colour at client point (x, y) as the form shows it now.
    COLORREF at(int x, int y) { return win_pixel(form, x, y); }
    // Paint the form's client area white without a paint pending.
    void blank() { win_blank(form, WHITE); }
    struct Probe {
        int x, y;
        COLORREF want;
        const char* why;
    };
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

}  // namespace
