// Push-button frames drawn onto a character grid (framegrid.h), picture
// places, state numbers and spin arrows.
#include <gtest/gtest.h>

#include <string>

#include "controls/btnlayout.h"
#include "framegrid.h"

namespace {

struct FrameCase {
    const char* name;
    bool isdefault, pressed, toolbar;
    const char* picture;
    FrameBox face;
};

// A 7 by 6 button in each of its looks, and the face each leaves.
TEST(ButtonLayout, PushButtonFrames) {
    const FrameCase cases[] = {
        {"raised", false, false, false,
         "CCCCCCF\n"
         "CHHHHSF\n"
         "CH...SF\n"
         "CH...SF\n"
         "CSSSSSF\n"
         "FFFFFFF\n",
         {2, 2, 5, 4}},
        {"raised on a tool bar", false, false, true,
         "HHHHHSF\n"
         "H....SF\n"
         "H....SF\n"
         "H....SF\n"
         "SSSSSSF\n"
         "FFFFFFF\n",
         {1, 1, 5, 4}},
        {"pressed", false, true, false,
         "SSSSSSH\n"
         "SFFFFCH\n"
         "SF...CH\n"
         "SF...CH\n"
         "SCCCCCH\n"
         "HHHHHHH\n",
         {2, 2, 5, 4}},
        {"pressed on a tool bar", false, true, true,
         "FFFFFFH\n"
         "FSSSSCH\n"
         "FS...CH\n"
         "FS...CH\n"
         "FCCCCCH\n"
         "HHHHHHH\n",
         {2, 2, 5, 4}},
        {"default, pressed", true, true, false,
         "FFFFFFF\n"
         "FSSSSSF\n"
         "FS...SF\n"
         "FS...SF\n"
         "FSSSSSF\n"
         "FFFFFFF\n",
         {2, 2, 5, 4}},
        {"default, raised", true, false, false,
         "FFFFFFF\n"
         "FCCCCFF\n"
         "FCHHSFF\n"
         "FCSSSFF\n"
         "FFFFFFF\n"
         "FFFFFFF\n",
         {3, 3, 4, 3}},
    };
    for (const FrameCase& c : cases) {
        Grid g(7, 6);
        FrameBox face = buttonframe_walk({0, 0, 7, 6}, c.isdefault, c.pressed, c.toolbar, sink, &g);
        EXPECT_EQ(g.text(), c.picture) << c.name;
        EXPECT_EQ(face.left, c.face.left) << c.name;
        EXPECT_EQ(face.top, c.face.top) << c.name;
        EXPECT_EQ(face.right, c.face.right) << c.name;
        EXPECT_EQ(face.bottom, c.face.bottom) << c.name;
    }
}

TEST(ButtonLayout, PictureOrigins) {
    struct Case {
        int32_t mode;
        FrameBox box;
        int32_t w, h, x, y;
    };
    const Case cases[] = {
        {PM_NORMAL, {5, 7, 105, 57}, 16, 16, 5, 7},
        {PM_CENTRE, {0, 0, 100, 50}, 16, 16, 42, 17},
        {PM_CENTRE, {0, 0, 101, 50}, 16, 16, 43, 17},   // odd width: one right of the middle
        {PM_CENTRE, {0, 1, 100, 50}, 16, 16, 42, 18},   // top odd, bottom even: one lower
        {PM_CENTRE, {0, 1, 100, 51}, 16, 16, 42, 18},   // both odd: as computed
        {PM_CENTRE, {0, 0, 10, 10}, 16, 16, -3, -3},    // larger than the box: cut on both sides
    };
    for (const Case& c : cases) {
        int32_t x, y;
        picture_origin(c.mode, c.box, c.w, c.h, &x, &y);
        EXPECT_EQ(x, c.x) << c.box.left << " " << c.box.top << " " << c.box.right << " " << c.box.bottom;
        EXPECT_EQ(y, c.y) << c.box.left << " " << c.box.top << " " << c.box.right << " " << c.box.bottom;
    }
    EXPECT_EQ(picturemode_of(0x30), PM_CENTRE);
    EXPECT_EQ(picturemode_of(0x1F), PM_TILE);
    EXPECT_EQ(picturemode_of(0x2F), PM_SCALE);
}

TEST(ButtonLayout, StateNumbersAndSpinArrows) {
    EXPECT_EQ(buttonstate_number(true, 0), 1);
    EXPECT_EQ(buttonstate_number(true, 1), 2);
    EXPECT_EQ(buttonstate_number(false, 1), 3);
    EXPECT_EQ(buttonstate_number(false, 0), 3);
    SpinArrow tall = spinarrow(10), low = spinarrow(9);
    EXPECT_EQ(tall.rows, 3);
    EXPECT_EQ(tall.width[2], 5);
    EXPECT_EQ(low.rows, 2);
    EXPECT_EQ(low.width[0], 1);
    EXPECT_EQ(low.width[1], 3);
}

}  // namespace
