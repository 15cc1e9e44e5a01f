// Frames drawn onto a character grid (framegrid.h).
#include <gtest/gtest.h>

#include <string>

#include "controls/frames.h"
#include "framegrid.h"

namespace {

std::string frame(int32_t gw, int32_t gh, FrameBox r, int32_t style, int32_t width, int32_t dir, uint32_t cap = 0) {
    Grid g(gw, gh);
    frame3d_walk(r, style, width, dir, cap, sink, &g);
    EXPECT_EQ(g.offgrid, 0);
    return g.text();
}

TEST(Frames, BorderWidthsByEdgeCode) {
    const int32_t expect[] = {0, 1, 1, 2, 2, 1, 0, 0, 2, 0};
    for (int32_t c = 0; c < 10; c++) EXPECT_EQ(borderwidth(c), expect[c]) << "code " << c;
    EXPECT_EQ(borderwidth(-1), 0);
    EXPECT_EQ(borderwidth(10), 0);
}

TEST(Frames, CaptionSizeWord) {
    uint32_t c = captionsize(40, 16);
    EXPECT_EQ(c, 40u | (16u << 16));
    EXPECT_EQ(captionwidth(c), 40);
    EXPECT_EQ(captiondrop(c), 8);
    EXPECT_EQ(captiondrop(captionsize(7, 17)), 8);
}

// Raised and sunken one-pixel frames drawn inwards: the corner pixels at
// the top right and bottom left belong to the bottom-right pen.
TEST(Frames, PlinthAndRecessInwards) {
    EXPECT_EQ(frame(8, 5, {1, 1, 7, 5}, EDGE_PLINTH, 1, 1),
              "........\n"
              ".HHHHHS.\n"
              ".H....S.\n"
              ".H....S.\n"
              ".SSSSSS.\n");
    EXPECT_EQ(frame(8, 5, {1, 1, 7, 5}, EDGE_RECESS, 1, 1), frame(8, 5, {1, 1, 7, 5}, EDGE_SHADOW, 1, 1));
    EXPECT_EQ(frame(8, 5, {1, 1, 7, 5}, EDGE_RECESS, 1, 1),
              "........\n"
              ".SSSSSH.\n"
              ".S....H.\n"
              ".S....H.\n"
              ".HHHHHH.\n");
}

TEST(Frames, PlinthFortyByTwentyLeavesTheEdgeCasePixels) {
    Grid g(60, 40);
    frame3d_walk({10, 10, 50, 30}, EDGE_PLINTH, 1, 1, 0, sink, &g);
    const std::string& top = g.rows[10];
    EXPECT_EQ(top.substr(10, 39), std::string(39, 'H'));
    EXPECT_EQ(top[49], 'S') << "top-right corner";
    EXPECT_EQ(g.rows[29][10], 'S') << "bottom-left corner";
    EXPECT_EQ(g.rows[29].substr(10, 40), std::string(40, 'S'));
    EXPECT_EQ(top[50], '.');
    EXPECT_EQ(g.rows[9][49], '.');
}

// Outwards, the frame lies just outside the rectangle on every side, the
// top-left pen reaching both outer corners.
TEST(Frames, PlinthOutwardsAndWiderFrames) {
    EXPECT_EQ(frame(8, 6, {2, 2, 6, 4}, EDGE_PLINTH, 1, -1),
              "........\n"
              ".HHHHHH.\n"
              ".H....S.\n"
              ".H....S.\n"
              ".HSSSSS.\n"
              "........\n");
    EXPECT_EQ(frame(8, 6, {0, 0, 8, 6}, EDGE_RECESS, 2, 1),
              "SSSSSSSH\n"
              "SSSSSSHH\n"
              "SS....HH\n"
              "SS....HH\n"
              "SHHHHHHH\n"
              "HHHHHHHH\n");
}

// A groove of width 2: a shadow outline, a highlight outline one pixel
// right and down; a ridge the other way round.
TEST(Frames, GrooveAndRidgeOfWidthTwo) {
    EXPECT_EQ(frame(8, 6, {0, 0, 8, 6}, EDGE_GROOVE, 2, 1),
              "SSSSSSS.\n"
              "SHHHHHHH\n"
              "SH....SH\n"
              "SH....SH\n"
              "SHSSSSSH\n"
              ".HHHHHHH\n");
    EXPECT_EQ(frame(8, 6, {0, 0, 8, 6}, EDGE_RIDGE, 2, 1),
              "HHHHHHH.\n"
              "HSSSSSSS\n"
              "HS....HS\n"
              "HS....HS\n"
              "HSHHHHHS\n"
              ".SSSSSSS\n");
    // a width below 2 is taken as 2; outwards the groove surrounds the rectangle
    EXPECT_EQ(frame(8, 6, {0, 0, 8, 6}, EDGE_GROOVE, 1, 1), frame(8, 6, {0, 0, 8, 6}, EDGE_GROOVE, 2, 1));
    EXPECT_EQ(frame(8, 6, {2, 2, 6, 4}, EDGE_GROOVE, 2, -1), frame(8, 6, {0, 0, 8, 6}, EDGE_GROOVE, 2, 1));
}

// Where a 40 by 16 caption sits: the top edge 8 pixels down, open from 10
// pixels in for 40 pixels; groove and ridge leave two more open each side.
TEST(Frames, CaptionGapOfFlatAndGroovedFrames) {
    const uint32_t cap = captionsize(40, 16);
    struct Case {
        int32_t style, open, width;
    };
    for (Case c : {Case{EDGE_PLINTH, 10, 40}, Case{EDGE_RECESS, 10, 40}, Case{EDGE_SHADOW, 10, 40},
                   Case{EDGE_GROOVE, 8, 44}, Case{EDGE_RIDGE, 8, 44}}) {
        Grid g(80, 40);
        frame3d_walk({0, 0, 80, 40}, c.style, borderwidth(c.style), 1, cap, sink, &g);
        for (int32_t y = 0; y < 8; y++) EXPECT_EQ(g.rows[size_t(y)], std::string(80, '.')) << "style " << c.style;
        const std::string& top = g.rows[8];
        EXPECT_EQ(top.substr(0, size_t(c.open)).find('.'), std::string::npos) << "style " << c.style << ": " << top;
        EXPECT_EQ(top.substr(size_t(c.open), size_t(c.width)), std::string(size_t(c.width), '.'))
            << "style " << c.style << ": " << top;
        EXPECT_NE(top[size_t(c.open + c.width)], '.') << "style " << c.style << ": " << top;
        EXPECT_NE(g.rows[8][0], '.');
        EXPECT_NE(g.rows[38][0], '.');
    }
}

// A caption wider than the frame leaves the top open to the right edge.
TEST(Frames, CaptionWiderThanTheFrame) {
    EXPECT_EQ(frame(14, 6, {0, 0, 14, 6}, EDGE_RECESS, 1, 1, captionsize(30, 4)),
              "..............\n"
              "..............\n"
              "SSSSSSSSSS...H\n"
              "S............H\n"
              "S............H\n"
              "HHHHHHHHHHHHHH\n");
}

TEST(Frames, DoubleSunkenEdgeBothWays) {
    EXPECT_EQ(frame(7, 6, {0, 0, 7, 6}, EDGE_DOUBLESUNKEN, 2, 1),
              "SSSSSSH\n"
              "SFFFFCH\n"
              "SF...CH\n"
              "SF...CH\n"
              "SFCCCCH\n"
              "HHHHHHH\n");
    EXPECT_EQ(frame(7, 6, {2, 2, 5, 4}, EDGE_DOUBLESUNKEN, 2, -1),
              "SSSSSSS\n"
              "SFFFFCH\n"
              "SF...CH\n"
              "SF...CH\n"
              "SFCCCCH\n"
              "SHHHHHH\n");
}

TEST(Frames, CodesThatDrawNothing) {
    for (int32_t style : {int32_t(EDGE_NONE), int32_t(EDGE_DEFAULT), int32_t(EDGE_DIALOG), int32_t(EDGE_OTHER), 42, -3}) {
        int32_t steps = 0;
        frame3d_walk({0, 0, 6, 6}, style, 2, 1, 0, [](void* c, const FrameStep&) { ++*static_cast<int32_t*>(c); },
                     &steps);
        EXPECT_EQ(steps, 0) << "style " << style;
    }
    // a rectangle turned inside out draws nothing either
    EXPECT_EQ(frame(4, 4, {3, 3, 1, 1}, EDGE_PLINTH, 1, 1), "....\n....\n....\n....\n");
}

TEST(Frames, GapFrameAndEtchedLine) {
    Grid g(20, 6);
    gapframe_walk({0, 0, 19, 5}, 0, 0, 0, FP_CURRENT, sink, &g);
    EXPECT_EQ(g.text(),
              "PPPPPPPPPPPPPPPPPPPP\n"
              "P..................P\n"
              "P..................P\n"
              "P..................P\n"
              "P..................P\n"
              "PPPPPPPPPPPPPPPPPPPP\n");
    Grid e(6, 6);
    etchedline_walk(1, 1, 5, 1, sink, &e);
    etchedline_walk(1, 3, 1, 6, sink, &e);
    EXPECT_EQ(e.text(),
              "......\n"
              ".SSSS.\n"
              ".HHHH.\n"
              ".SH...\n"
              ".SH...\n"
              ".SH...\n");
}

}  // namespace
