// The colour button's record: its lists and the places of its swatch,
// arrow and separator.
#include "tools/colorpick.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(ColorPick, ANewRecordHasTheDefaultPaletteAndBlackCustomColours) {
    ColorPick* r = colorpick_new(CP_NOOTHER);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->flags, CP_NOOTHER);
    uint32_t got[16];
    EXPECT_EQ(colorpick_getlist(r, 0, got), 4u << 16 | 4u) << "rows high, columns low";
    EXPECT_EQ(got[0], 0u);
    EXPECT_EQ(got[1], 0xFFFFFFu);
    EXPECT_EQ(got[2], 0x0000FFu) << "red in the low byte";
    EXPECT_EQ(got[4], 0xFF0000u) << "blue";
    EXPECT_EQ(got[15], 0x808080u);
    EXPECT_EQ(colorpick_getlist(r, 1, got), 1u << 16 | 16u);
    for (uint32_t c : got) EXPECT_EQ(c, 0u);
    colorpick_free(r);
    EXPECT_EQ(colorpick_getlist(nullptr, 0, got), 0u) << "no record";
}

TEST(ColorPick, ListsAreReplacedByCopiesOrTheirDefaults) {
    ColorPick* r = colorpick_new(0);
    uint32_t mine[3] = {1, 2, 3};
    uint32_t* a = colorpick_setlist(r, 0, mine, 3);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, mine) << "a copy";
    mine[0] = 99;
    uint32_t got[16] = {};
    colorpick_getlist(r, 0, got);
    EXPECT_EQ(got[0], 1u);
    EXPECT_EQ(r->palettecount, 3);
    ASSERT_NE(colorpick_setlist(r, 1, mine, 2), nullptr);
    EXPECT_EQ(colorpick_getlist(r, 1, got), 1u << 16 | 2u);
    EXPECT_EQ(got[0], 99u);
    // a count that is not positive changes nothing
    EXPECT_EQ(colorpick_setlist(r, 0, mine, 0), nullptr);
    EXPECT_EQ(colorpick_setlist(r, 0, mine, -5), nullptr);
    EXPECT_EQ(r->palettecount, 3);
    ASSERT_NE(colorpick_setlist(r, 0, nullptr, 0), nullptr);
    EXPECT_EQ(r->palettecount, 16);
    EXPECT_EQ(r->palette[1], 0xFFFFFFu);
    ASSERT_NE(colorpick_setlist(r, 1, nullptr, 0), nullptr);
    EXPECT_EQ(r->customcount, 16);
    EXPECT_EQ(r->custom[3], 0u);
    colorpick_free(r);
}

TEST(ColorPick, AShortCustomListStillHoldsTheColourDialogsSixteen) {
    ColorPick* r = colorpick_new(0);
    std::fill(r->custom, r->custom + 16, 0xABCDEFu);
    uint32_t two[2] = {0x0000FF, 0x00FF00};
    ASSERT_NE(colorpick_setlist(r, 1, two, 2), nullptr);
    EXPECT_EQ(r->customcount, 2) << "the count given";
    EXPECT_EQ(r->custom[1], 0x00FF00u);
    // the dialog writes all 16: the rest is there, black
    for (int i = 2; i < 16; i++) EXPECT_EQ(r->custom[i], 0u) << i;
    colorpick_free(r);
}

TEST(ColorPick, TheSwatchLeavesRoomForTheArrowUnlessThereIsNone) {
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t dpi;
        PickRect swatch;
        bool arrow;
        int32_t separatorx;
    };
    const PickRect item = {0, 0, 80, 24};
    const Case cases[] = {
        {"arrow", 0, 96, {4, 3, 80 - 4 - 17 - 7, 20}, true, 80 - 4 - 17 - 2},
        {"no arrow", CP_NOARROW, 96, {4, 3, 76, 20}, false, 0},
        {"arrow at 144 dots", 0, 144, {6, 5, 80 - 6 - 17 - 11, 18}, true, 80 - 6 - 17 - 3},
        {"no arrow at 192 dots", CP_NOARROW | CP_NOOTHER, 192, {8, 6, 72, 16}, false, 0},
    };
    for (const Case& c : cases) {
        PickLayout l = colorpick_layout(item, c.flags, 17, c.dpi);
        EXPECT_EQ(l.swatch.left, c.swatch.left) << c.what;
        EXPECT_EQ(l.swatch.top, c.swatch.top) << c.what;
        EXPECT_EQ(l.swatch.right, c.swatch.right) << c.what;
        EXPECT_EQ(l.swatch.bottom, c.swatch.bottom) << c.what;
        EXPECT_EQ(l.hasarrow, c.arrow) << c.what;
        if (!c.arrow) continue;
        EXPECT_EQ(l.arrow.right, item.right - c.swatch.left) << c.what;
        EXPECT_EQ(l.arrow.right - l.arrow.left, 17) << c.what;
        EXPECT_EQ(l.separatorx, c.separatorx) << c.what;
        EXPECT_EQ(l.separatortop, c.swatch.top) << c.what;
        EXPECT_EQ(l.separatorbottom, item.bottom - c.swatch.top) << c.what;
    }
}

}  // namespace
