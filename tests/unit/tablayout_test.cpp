// The geometry of tab sets: outlines, joining strips, page areas, scrolling
// a tab into view, stepping the selection and placing captions.
#include "controls/tablayout.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool operator==(TabPoint a, TabPoint b) { return a.x == b.x && a.y == b.y; }
bool same(PixRect a, PixRect b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string show(PixRect r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

struct OutlineCase {
    const char* name;
    int32_t side, inset;
    TabPoint want[8];
};

// The rectangle 10 20 50 40 on each side; an inset moves every edge in.
class TabOutline : public testing::TestWithParam<OutlineCase> {};

TEST_P(TabOutline, Points) {
    const OutlineCase& c = GetParam();
    TabPoint got[8];
    tabshape_points(got, 10, 20, 50, 40, c.inset, c.side);
    for (int i = 0; i < 8; i++)
        EXPECT_TRUE(got[i] == c.want[i]) << "point " << i << ": " << got[i].x << "," << got[i].y;
}

INSTANTIATE_TEST_SUITE_P(
    Sides, TabOutline,
    testing::Values(
        OutlineCase{"Top", TAB_TOP, 0, {{10, 19}, {10, 38}, {12, 40}, {47, 40}, {49, 38}, {49, 19}, {10, 21}, {49, 21}}},
        OutlineCase{"Left", TAB_LEFT, 0, {{9, 20}, {47, 20}, {49, 22}, {49, 38}, {47, 40}, {8, 40}, {8, 40}, {9, 20}}},
        OutlineCase{"Right", TAB_RIGHT, 0, {{50, 20}, {12, 20}, {10, 22}, {10, 38}, {12, 40}, {50, 40}, {11, 40}, {11, 20}}},
        OutlineCase{"Bottom", TAB_BOTTOM, 0, {{10, 40}, {10, 22}, {12, 20}, {47, 20}, {49, 22}, {49, 40}, {10, 41}, {49, 41}}},
        // no side given: a tab standing on its bottom edge
        OutlineCase{"NoSide", 0, 0, {{10, 40}, {10, 22}, {12, 20}, {47, 20}, {49, 22}, {49, 40}, {10, 41}, {49, 41}}},
        OutlineCase{"TopInset", TAB_TOP, 1, {{11, 20}, {11, 37}, {13, 39}, {46, 39}, {48, 37}, {48, 20}, {11, 22}, {48, 22}}},
        OutlineCase{"RightInset", TAB_RIGHT, 2, {{48, 22}, {14, 22}, {12, 24}, {12, 36}, {14, 38}, {48, 38}, {13, 38}, {13, 22}}}),
    [](const testing::TestParamInfo<OutlineCase>& i) { return std::string(i.param.name); });

// The hit region takes the outline's six points; across tabs reach one pixel
// further right, so that the region (which leaves its right edge out) covers
// the outline's right edge.
TEST(TabRegion, RightEdgeWidenedOnlyAcross) {
    for (int32_t side : {TAB_TOP, TAB_LEFT, TAB_RIGHT, TAB_BOTTOM}) {
        TabPoint outline[8], region[6];
        tabshape_points(outline, 0, 0, 30, 16, 0, side);
        tabshape_regionpoints(region, 0, 0, 30, 16, side);
        bool across = side == TAB_TOP || side == TAB_BOTTOM;
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(region[i].y, outline[i].y) << side << " " << i;
            EXPECT_EQ(region[i].x, outline[i].x + (across && i >= 3 ? 1 : 0)) << side << " " << i;
        }
    }
}

TEST(TabBorder, EdgeAndBorder) {
    struct Case {
        int32_t edge, border, want;
    };
    // None, Plinth, Recess, Groove, Ridge, Shadow, Default; a Border adds one
    for (Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 0, 1}, Case{3, 0, 2}, Case{4, 0, 2}, Case{5, 0, 1},
                   Case{6, 0, 0}, Case{6, 1, 1}, Case{3, 1, 3}, Case{0, 2, 1}})
        EXPECT_EQ(tab_borderwidth(c.edge, c.border), c.want) << c.edge << " " << c.border;
}

struct ScrollCase {
    const char* name;
    PixRect bar, tab;
    int32_t dx, dy;
};
class TabScroll : public testing::TestWithParam<ScrollCase> {};
TEST_P(TabScroll, Delta) {
    const ScrollCase& c = GetParam();
    TabShift s = tabbar_scrolldelta(c.bar, c.tab);
    EXPECT_EQ(s.dx, c.dx);
    EXPECT_EQ(s.dy, c.dy);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TabScroll,
    testing::Values(ScrollCase{"InView", {0, 0, 200, 25}, {50, 0, 100, 25}, 0, 0},
                    // beyond the right edge: brought in by its right edge
                    ScrollCase{"PastRight", {0, 0, 200, 25}, {220, 0, 260, 25}, -60, 0},
                    // wider than the bar: its left edge kept in view
                    ScrollCase{"WiderThanBar", {0, 0, 100, 25}, {150, 0, 300, 25}, -150, 0},
                    ScrollCase{"BeforeLeft", {0, 0, 200, 25}, {-70, 0, -20, 25}, 70, 0},
                    ScrollCase{"PartlyBeforeLeft", {0, 0, 200, 25}, {-10, 0, 40, 25}, 10, 0},
                    ScrollCase{"BelowBottom", {0, 0, 30, 100}, {0, 90, 30, 130}, 0, -30}),
    [](const testing::TestParamInfo<ScrollCase>& i) { return std::string(i.param.name); });

// Stepping over tabs of which those marked '1' may take the selection.
bool marked(int32_t i, void* arg) { return static_cast<const char*>(arg)[i] == '1'; }
TEST(TabStep, NextAcceptedTabWrapping) {
    struct Case {
        const char* takes;
        int32_t from;
        bool forward;
        int32_t want;
    };
    for (Case c : {Case{"1111", 1, true, 2}, Case{"1111", 1, false, 0},
                   // forward from the last: the first that may take it
                   Case{"0111", 3, true, 1}, Case{"1011", 3, true, 0},
                   // backward from the first: the last that may
                   Case{"1110", 0, false, 2},
                   // skipping hidden or inactive ones on the way
                   Case{"10001", 0, true, 4}, Case{"10001", 4, true, 0},
                   // none other: nothing happens
                   Case{"0100", 1, true, -1}, Case{"1", 0, true, -1}, Case{"0000", 2, false, -1}}) {
        auto takes = const_cast<char*>(c.takes);
        EXPECT_EQ(tabbar_stepfrom(int32_t(std::strlen(c.takes)), c.from, c.forward, marked, takes), c.want)
            << c.takes << " from " << c.from << (c.forward ? " forward" : " backward");
    }
    EXPECT_EQ(tabbar_stepfrom(0, 0, true, marked, nullptr), -1);
}

struct StripCase {
    const char* name;
    int32_t side;
    PixRect tab;
    int32_t m;
    PixRect want;
    bool nearend, farend;
};
class TabStripPlace : public testing::TestWithParam<StripCase> {};
// A page window 200 by 100.
TEST_P(TabStripPlace, OnTheOpenSide) {
    const StripCase& c = GetParam();
    TabStrip s = tabstrip_place(c.tab, c.m, c.side, 200, 100);
    EXPECT_TRUE(same(s.strip, c.want)) << show(s.strip);
    EXPECT_EQ(s.nearend, c.nearend);
    EXPECT_EQ(s.farend, c.farend);
}
INSTANTIATE_TEST_SUITE_P(
    Sides, TabStripPlace,
    testing::Values(StripCase{"Top", TAB_TOP, {20, 100, 80, 120}, 3, {20, 97, 79, 100}, false, false},
                    StripCase{"Bottom", TAB_BOTTOM, {0, -20, 60, 0}, 2, {0, 0, 59, 2}, true, false},
                    StripCase{"Left", TAB_LEFT, {200, 10, 230, 60}, 2, {198, 10, 200, 59}, false, false},
                    StripCase{"Right", TAB_RIGHT, {-30, 0, 0, 100}, 1, {0, 0, 1, 99}, true, true},
                    StripCase{"TopToFarEdge", TAB_TOP, {150, 100, 200, 120}, 2, {150, 98, 199, 100}, false, true}),
    [](const testing::TestParamInfo<StripCase>& i) { return std::string(i.param.name); });

// The end pixels by side, Border and edge width.
TEST(TabStripCorners, BySide) {
    struct Case {
        const char* name;
        int32_t side, border, w;
        bool nearend, farend;
        std::vector<TabPixel> want;
    };
    constexpr TabInk S = TINK_SHADOW, F = TINK_FRAME, H = TINK_HIGHLIGHT;
    const PixRect r{10, 20, 50, 22};
    const Case cases[] = {
        {"TopNearFar", TAB_TOP, 1, 2, true, true,
         {{10, 20, F}, {11, 20, H}, {11, 21, H}, {50, 20, F}, {49, 20, S}, {49, 21, S}, {10, 22, F}, {50, 22, F}}},
        {"TopInside", TAB_TOP, 1, 1, false, false,
         {{10, 20, S}, {11, 20, S}, {11, 21, H}, {50, 20, S}, {49, 20, S}, {49, 21, S}, {10, 21, F}, {50, 21, F}}},
        {"TopFlat", TAB_TOP, 1, 0, false, false, {{10, 20, F}, {50, 20, F}}},
        {"LeftFlat", TAB_LEFT, 1, 0, false, false, {{11, 20, F}, {11, 22, F}}},
        {"LeftEdged", TAB_LEFT, 1, 2, false, true,
         {{12, 21, H}, {11, 20, S}, {11, 21, S}, {11, 21, S}, {12, 21, S}, {11, 22, F}}},
        {"RightNear", TAB_RIGHT, 1, 1, true, false,
         {{11, 20, F}, {11, 21, H}, {10, 21, H}, {11, 22, H}, {11, 21, H}, {10, 21, S}, {10, 20, F}, {10, 22, F}}},
        {"BottomFar", TAB_BOTTOM, 1, 1, false, true,
         {{11, 20, H}, {11, 21, H}, {10, 21, H}, {49, 20, S}, {49, 21, S}, {50, 21, F}, {10, 20, F}, {50, 20, F}}},
        // no Border: nothing but a side tab's two highlight and shadow points
        {"NoBorder", TAB_TOP, 0, 2, true, true, {}},
        {"NoBorderLeft", TAB_LEFT, 0, 2, false, false, {{12, 20, H}, {12, 22, S}}},
        {"NoBorderLeftFlat", TAB_LEFT, 0, 0, false, false, {}},
    };
    for (const Case& c : cases) {
        TabPixel got[12];
        int32_t n = tabstrip_corners(got, TabStrip{r, c.nearend, c.farend}, c.side, c.border, c.w);
        ASSERT_EQ(size_t(n), c.want.size()) << c.name;
        for (int32_t i = 0; i < n; i++) {
            EXPECT_EQ(got[i].x, c.want[i].x) << c.name << " " << i;
            EXPECT_EQ(got[i].y, c.want[i].y) << c.name << " " << i;
            EXPECT_EQ(got[i].ink, c.want[i].ink) << c.name << " " << i;
        }
    }
}

TEST(TabControlSide, FromStyle) {
    EXPECT_EQ(tabcontrol_side(0), TAB_TOP);
    EXPECT_EQ(tabcontrol_side(0x2), TAB_BOTTOM);
    EXPECT_EQ(tabcontrol_side(0x80), TAB_LEFT);
    EXPECT_EQ(tabcontrol_side(0x82), TAB_RIGHT);
    EXPECT_EQ(tabcontrol_side(0x200 | 0x100), TAB_TOP);
}

// A client area 0 0 300 200 that the control's own adjustment (which
// thinks the tabs are on top) makes 4 26 296 196: pages beside or above
// the tabs take the other sides' insets and the widest tab's extent.
TEST(TabControlPage, BesideOrAboveTheTabs) {
    const PixRect client{0, 0, 300, 200}, adjusted{4, 26, 296, 196};
    const PixRect left[] = {{2, 2, 24, 60}, {2, 60, 30, 110}};
    const PixRect right[] = {{270, 2, 298, 60}};
    const PixRect bottom[] = {{2, 176, 60, 198}, {60, 170, 120, 198}};
    struct Case {
        const char* name;
        int32_t side;
        const PixRect* items;
        int32_t count;
        PixRect want;
    };
    for (const Case& c : {Case{"Top", TAB_TOP, left, 2, adjusted},
                          Case{"Left", TAB_LEFT, left, 2, {56, 26, 296, 196}},
                          Case{"Right", TAB_RIGHT, right, 1, {4, 26, 244, 196}},
                          Case{"Bottom", TAB_BOTTOM, bottom, 2, {4, 26, 296, 144}},
                          Case{"NoItems", TAB_LEFT, nullptr, 0, {26, 26, 296, 196}}}) {
        PixRect got = tabcontrol_pagearea(c.side, client, adjusted, c.items, c.count);
        EXPECT_TRUE(same(got, c.want)) << c.name << ": " << show(got);
    }
}

TEST(TabCaption, StackedLinesFitAboveTheBottom) {
    struct Case {
        int32_t top, bottom, h, len, y0, shown;
    };
    // centred when it fits; cut to the lines that end 2 pixels above the bottom
    for (Case c : {Case{0, 100, 10, 4, 30, 4}, Case{0, 100, 10, 12, 0, 9}, Case{0, 32, 10, 3, 1, 2},
                   Case{5, 37, 10, 3, 6, 2}, Case{0, 13, 10, 1, 1, 1}, Case{0, 11, 10, 1, 0, 0},
                   Case{0, 100, 10, 0, 50, 0}}) {
        int32_t y0 = -1;
        EXPECT_EQ(tabcaption_stack(c.top, c.bottom, c.h, c.len, &y0), c.shown) << c.top << " " << c.bottom << " " << c.len;
        EXPECT_EQ(y0, c.y0) << c.top << " " << c.bottom << " " << c.len;
    }
}

TEST(TabCaption, RotatedAboutTheCentre) {
    const double pi = std::acos(-1.0);
    struct Case {
        double angle;
        TabPoint want;
    };
    // a caption 40 by 10 about 100, 50: level, then turned up a quarter and a half
    for (Case c : {Case{0, {80, 45}}, Case{pi / 2, {95, 70}}, Case{pi, {120, 55}}}) {
        TabPoint p = tabcaption_rotorigin(100, 50, 40, 10, c.angle);
        EXPECT_TRUE(p == c.want) << c.angle << ": " << p.x << "," << p.y;
    }
}

TEST(TabCaption, FocusRectangleInsideTheTab) {
    const PixRect tab{0, 0, 60, 24};
    EXPECT_TRUE(same(tabcaption_focusrect({2, 5, 58, 18}, 30, tab), {14, 4, 46, 18}));
    // a caption wider than its tab: kept inside
    EXPECT_TRUE(same(tabcaption_focusrect({2, 5, 58, 18}, 70, tab), {0, 4, 60, 18}));
    EXPECT_TRUE(same(tabcaption_focusrect({2, 0, 58, 18}, 20, tab), {19, 0, 41, 18}));
}

}  // namespace
