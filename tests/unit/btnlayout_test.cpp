// Push-button frames drawn onto a character grid (framegrid.h), state
// numbers and spin arrows.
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
