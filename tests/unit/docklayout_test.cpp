// The docking framework's arithmetic: edge rectangles, DockSessionItem's
// sizes, insert requests, accept masks, caption sides and buttons, captions
// cut with "...", floating outlines and titles.
#include <gtest/gtest.h>

#include <string>

#include "appshell/docklayout.h"

namespace {

std::string text(DockRect r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

struct EdgeCase {
    const char* name;
    int32_t edge;
    const char* rect;
    uint32_t flag;
};
class DockEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(DockEdges, AQuarterPlusThreeOfAnEightHundredBySixHundredClient) {
    const EdgeCase& c = GetParam();
    EXPECT_EQ(text(dock_edgerect({0, 0, 800, 600}, c.edge)), c.rect);
    EXPECT_EQ(dock_edgeflag(c.edge), c.flag);
}
INSTANTIATE_TEST_SUITE_P(Edges, DockEdges,
                         ::testing::Values(EdgeCase{"Top", 3, "0 0 800 153", 0}, EdgeCase{"Left", 6, "0 0 203 600", 1},
                                           EdgeCase{"Bottom", 9, "0 447 800 600", 0},
                                           EdgeCase{"Right", 12, "597 0 800 600", 1},
                                           EdgeCase{"None", 0, "0 0 800 600", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DockLayout, EdgeRectanglesKeepAnOffsetClientsOrigin) {
    // screen-placed containers: the cut is measured from their own edges
    EXPECT_EQ(text(dock_edgerect({10, 20, 410, 220}, 9)), "10 167 410 220");
    EXPECT_EQ(text(dock_edgerect({10, 20, 410, 220}, 12)), "307 20 410 220");
}

TEST(DockLayout, DockSessionItemSizesTakeTheSideItsFlagsName) {
    struct {
        int32_t flags;
        const char* rect;
    } rows[] = {{0, "0 0 800 100"}, {8, "0 500 800 600"}, {4, "0 0 100 600"}, {12, "700 0 800 600"}};
    for (auto& r : rows) EXPECT_EQ(text(dock_sizerect({0, 0, 800, 600}, r.flags, 100)), r.rect) << r.flags;
}

TEST(DockLayout, InsertRequestsPointAtTheInnerEdge) {
    struct {
        int32_t edge;
        int32_t flags;
        bool second;
        int32_t x, y;
    } rows[] = {{3, 0x400, false, 400, 153},
                {6, 0x401, false, 203, 300},
                {9, 0x440, true, 400, 447},
                {12, 0x441, true, 597, 300}};
    for (auto& r : rows) {
        DockInsert q = dock_insertfor(r.edge, dock_edgerect({0, 0, 800, 600}, r.edge));
        EXPECT_EQ(q.flags, r.flags) << r.edge;
        EXPECT_EQ(q.panesecond, r.second) << r.edge;
        EXPECT_EQ(q.x, r.x) << r.edge;
        EXPECT_EQ(q.y, r.y) << r.edge;
    }
}

TEST(DockLayout, AcceptMasksTakeOnlyKeysInsideThem) {
    struct {
        uint32_t key, mask;
        bool takes;
    } rows[] = {{0x80000001u, 0x80000512u, false},  // the Debugger in the debugger container: bit 0 outside
                {0x80000002u, 0x80000512u, true},  {0x80000010u, 0x80000010u, true},
                {0x80000004u, 0xFFFFFFFFu, true},  // the session window takes every pane
                {0x80000008u, 0, false},            // editor frames take none
                {0, 0, true},                       // GUI object 0 has no bits outside any mask
                {7, 3, false}};
    for (auto& r : rows) EXPECT_EQ(dock_accepts(r.key, r.mask), r.takes) << std::hex << r.key << " " << r.mask;
}

TEST(DockLayout, TheCaptionComesOffTheSideItsFlagsGive) {
    struct {
        uint32_t flags;
        int32_t side;
        const char* rest;
    } rows[] = {{0, CS_TOP, "0 18 200 100"},
                {PF_VERTCAPTION, CS_LEFT, "18 0 200 100"},
                {PF_FARCAPTION, CS_BOTTOM, "0 0 200 82"},
                {PF_VERTCAPTION | PF_FARCAPTION, CS_RIGHT, "0 0 182 100"}};
    for (auto& r : rows) {
        EXPECT_EQ(dock_captionside(r.flags), r.side) << r.flags;
        EXPECT_EQ(text(dock_lesscaption({0, 0, 200, 100}, r.flags, 18)), r.rest) << r.flags;
    }
}

TEST(DockLayout, ButtonsRunFromTheEndCloseFirst) {
    int32_t kinds[3];
    DockRect at[3], rest;
    // all three on a horizontal caption, 20 high: centred, 2 apart from the right
    ASSERT_EQ(dock_buttons({0, 0, 200, 20}, 0x70, 16, 16, kinds, at, &rest), 3);
    EXPECT_EQ(kinds[0], 3);
    EXPECT_EQ(text(at[0]), "184 2 200 18");
    EXPECT_EQ(kinds[1], 2);
    EXPECT_EQ(text(at[1]), "166 2 182 18");
    EXPECT_EQ(kinds[2], 1);
    EXPECT_EQ(text(at[2]), "148 2 164 18");
    EXPECT_EQ(text(rest), "0 0 148 20");
    // no close button: maximise is the rightmost
    ASSERT_EQ(dock_buttons({0, 0, 200, 20}, 0x30, 16, 16, kinds, at, &rest), 2);
    EXPECT_EQ(kinds[0], 2);
    EXPECT_EQ(text(at[0]), "184 2 200 18");
    // a vertical caption lays them from the top down
    ASSERT_EQ(dock_buttons({0, 0, 20, 200}, 0x41, 16, 16, kinds, at, &rest), 1);
    EXPECT_EQ(text(at[0]), "2 0 18 16");
    EXPECT_EQ(text(rest), "0 16 20 200");
    EXPECT_EQ(dock_buttons({0, 0, 200, 20}, 0, 16, 16, kinds, at, &rest), 0);
    EXPECT_EQ(text(rest), "0 0 200 20");
}

// Every character 7 pixels wide.
int32_t sevens(const char16_t*, size_t n, void*) { return int32_t(n) * 7; }

TEST(DockLayout, CaptionsTooLongEndInDots) {
    const std::u16string t = u"Status window";   // 13 characters, 91 pixels
    struct {
        int32_t room;
        size_t kept;
        bool dots;
    } rows[] = {{91, 13, false}, {200, 13, false},
                {90, 9, true},    // 9 characters and "..." take 84
                {35, 2, true},    // the least that is drawn
                {34, 0, false}};  // fewer than 2 would remain: nothing
    for (auto& r : rows) {
        bool dots = true;
        EXPECT_EQ(dock_fittext(t.data(), t.size(), r.room, sevens, nullptr, &dots), r.kept) << r.room;
        EXPECT_EQ(dots, r.dots) << r.room;
    }
}

TEST(DockLayout, AFloatingOutlineHangsFromTheCursor) {
    // the kept offset when it is inside the left half, else half the width
    EXPECT_EQ(text(dock_floatoutline(500, 300, 40, 10, 700, 400)), "460 290 1160 690");
    EXPECT_EQ(text(dock_floatoutline(500, 300, 600, 10, 700, 400)), "150 290 850 690");
}

TEST(DockLayout, OnlyLongFloatingTitlesAreCutAndSuffixed) {
    char16_t out[256];
    std::u16string shorter(236, u'a'), longer(300, u'b');
    ASSERT_EQ(dock_floattitle(shorter.data(), shorter.size(), out), 236u);
    EXPECT_EQ(std::u16string(out), shorter);
    ASSERT_EQ(dock_floattitle(longer.data(), longer.size(), out), 255u);
    EXPECT_EQ(std::u16string(out), std::u16string(237, u'b') + u" - Quorel Vessa-64");
}

}  // namespace
