// The frame's portable arithmetic: settings names, restored rectangles,
// fitting onto a monitor's work area, and bitmap bits and sizes.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/devframe.h"

namespace {

TEST(DevFrameSettings, NamesOfTheRectangleAndTopmostSettingsAreCutToFit) {
    char16_t out[32];
    frame_rectsetting(u"Status", out, 32);
    EXPECT_EQ(std::u16string(out), u"WindowRects\\Status");
    frame_ontopsetting(u"Event Viewer", out, 32);
    EXPECT_EQ(std::u16string(out), u"Event ViewerOnTop");
    frame_ontopsetting(u"Status", out, 8);
    EXPECT_EQ(std::u16string(out), u"StatusO");
}

TEST(DevFrameSettings, FlagFourKeepsTheSizeAndMovesToTheSavedCorner) {
    FrameBox saved{200, 150, 500, 400}, now{10, 10, 330, 250};
    FrameBox whole = frame_restored(saved, now, false), corner = frame_restored(saved, now, true);
    EXPECT_EQ(std::memcmp(&whole, &saved, sizeof saved), 0);
    EXPECT_EQ(corner.left, 200);
    EXPECT_EQ(corner.top, 150);
    EXPECT_EQ(corner.right, 520);
    EXPECT_EQ(corner.bottom, 390);
}

TEST(DevFrameSettings, RectanglesFitOntoTheWorkArea) {
    const FrameBox work{0, 0, 1000, 700};
    struct Case {
        const char* why;
        int32_t ax, ay;
        FrameBox r;
        int32_t gap;
        FrameBox want;
    } cases[] = {
        {"inside stays", 100, 100, {100, 100, 300, 200}, 0, {100, 100, 300, 200}},
        {"past the right and bottom moves back", 900, 650, {900, 650, 1100, 750}, 0, {800, 550, 1000, 650}},
        {"left and top of the area move in", -50, -20, {-50, -20, 150, 80}, 0, {0, 0, 200, 100}},
        {"moved left of the anchor goes above it", 950, 400, {950, 400, 1150, 500}, 5, {800, 300, 1000, 400}},
        {"no room above goes below by the gap", 950, 50, {950, 50, 1150, 150}, 5, {800, 55, 1000, 155}},
        {"larger than the area starts at its corner", 0, 0, {0, 0, 1200, 800}, 0, {0, 0, 1200, 800}},
    };
    for (const Case& c : cases) {
        FrameBox got = fitonmonitor(c.ax, c.ay, c.r, work, c.gap);
        EXPECT_EQ(got.left, c.want.left) << c.why;
        EXPECT_EQ(got.top, c.want.top) << c.why;
        EXPECT_EQ(got.right, c.want.right) << c.why;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.why;
    }
}

TEST(DevFrameSettings, TheFreePartOfTheTitleBarLiesBetweenTheSystemMenuAndTheButtons) {
    const FrameMetrics m{18, 19, 1, 4, 4, 3, 3};
    constexpr uint32_t CAPTION = FS_BORDER | 0x00400000;
    struct Case {
        const char* why;
        uint32_t style, exstyle;
        int32_t width;
        FrameBox want;
    } cases[] = {
        {"a sizable window with three buttons",
         CAPTION | FS_SYSMENU | FS_THICKFRAME | FS_MINIMIZEBOX | FS_MAXIMIZEBOX, 0, 400, {25, 4, 341, 21}},
        {"a dialog frame with context help", CAPTION | FS_SYSMENU, FSX_CONTEXTHELP, 300, {24, 4, 263, 21}},
        {"a caption without a system menu", CAPTION, 0, 300, {4, 4, 299, 21}},
        {"no frame at all", 0, 0, 200, {0, 0, 199, 17}},
    };
    for (const Case& c : cases) {
        FrameBox got = frame_titlefree(c.style, c.exstyle, c.width, m);
        EXPECT_EQ(got.left, c.want.left) << c.why;
        EXPECT_EQ(got.top, c.want.top) << c.why;
        EXPECT_EQ(got.right, c.want.right) << c.why;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.why;
    }
}

TEST(DevFrameBitmaps, BitsFollowTheColourTableAndSizesAreWholeWordRows) {
    struct Case {
        uint16_t bits;
        uint32_t clrused, compression;
        size_t skip;
    } cases[] = {
        {8, 0, 0, 40 + 4 * 256}, {8, 16, 0, 40 + 4 * 16}, {24, 16, 0, 40},
        {1, 0, 0, 40 + 8},       {4, 0, 0, 40 + 64},      {32, 0, DIB_BITFIELDS, 40 + 12},
    };
    for (const Case& c : cases) {
        DibHeader h{40, 10, 3, 1, c.bits, c.compression, 0, 0, 0, c.clrused, 0};
        EXPECT_EQ(size_t(dib_bits(&h) - reinterpret_cast<const uint8_t*>(&h)), c.skip) << c.bits << " " << c.clrused;
    }
    DibHeader h{40, 10, 3, 1, 24, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dib_imagesize(&h, 10, 3, 24), 96u) << "rows of 32 bytes";
    h.imagesize = 1234;
    EXPECT_EQ(dib_imagesize(&h, 10, 3, 24), 1234u);
    EXPECT_EQ(dib_imagesize(nullptr, 10, -3, 1), 12u) << "a top-down image, rows of one word";
}

}  // namespace
