// The generated navigation glyphs and the layouts of check boxes, the
// scroller strip and tab outlines.
#include <gtest/gtest.h>

#include <string>

#include "controls/ctlbitmaps.h"

namespace {

std::string picture(int entry) {
    uint8_t g[NAVGLYPH][NAVGLYPH];
    navglyph_make(entry, g);
    std::string s;
    for (auto& row : g) {
        for (uint8_t v : row) s += ".#gw"[v];
        s += "\n";
    }
    return s;
}

TEST(CtlBitmaps, ToTopAndDisabledNextGlyphs) {
    EXPECT_EQ(picture(0),
              ".............\n"
              ".............\n"
              ".............\n"
              "...#######...\n"
              ".............\n"
              "......#......\n"
              ".....###.....\n"
              "....#####....\n"
              "...#######...\n"
              ".............\n"
              ".............\n"
              ".............\n"
              ".............\n");
    EXPECT_EQ(picture(14),
              ".............\n"
              ".............\n"
              ".............\n"
              ".....g.......\n"
              ".....gg......\n"
              ".....ggg.....\n"
              ".....gggg....\n"
              ".....gggww...\n"
              ".....ggww....\n"
              ".....gww.....\n"
              "......w......\n"
              ".............\n"
              ".............\n");
}

// Down is up upside down, to the bottom is to the top upside down, the
// horizontal glyphs are the vertical ones over the diagonal, and a
// disabled glyph is its enabled one in grey with white relief only where
// the face showed.
TEST(CtlBitmaps, GlyphsAreOneAnothersTurnsAndGreys) {
    auto at = [](int entry, int y, int x) {
        uint8_t g[NAVGLYPH][NAVGLYPH];
        navglyph_make(entry, g);
        return g[y][x];
    };
    for (int y = 0; y < NAVGLYPH; y++)
        for (int x = 0; x < NAVGLYPH; x++) {
            EXPECT_EQ(at(2, y, x), at(1, NAVGLYPH - 1 - y, x));
            EXPECT_EQ(at(3, y, x), at(0, NAVGLYPH - 1 - y, x));
            for (int e = 0; e < 4; e++) {
                EXPECT_EQ(at(8 + e, y, x), at(e, x, y)) << "entry " << 8 + e;
                for (int base : {0, 8}) {
                    uint8_t on = at(base + e, y, x), off = at(base + e + 4, y, x);
                    EXPECT_EQ(on == INK_BLACK, off == INK_GREY);
                    if (off == INK_WHITE) EXPECT_EQ(on, INK_FACE);
                }
            }
        }
    EXPECT_EQ(picture(99), picture(-1));
    EXPECT_EQ(picture(99).find_first_not_of(".\n"), std::string::npos);
}

TEST(CtlBitmaps, ResourceIdentifiersAndStripEntries) {
    const int32_t ids[] = {1009, 1010, 1014, 1013, 1008, 1011, 1015, 1012,
                           1001, 1002, 1006, 1005, 1000, 1003, 1007, 1004};
    for (int e = 0; e < NNAVGLYPHS; e++) EXPECT_EQ(navglyph_resource[e], ids[e]) << "entry " << e;
    EXPECT_EQ(navglyph_entry(false, true, 0), 0);
    EXPECT_EQ(navglyph_entry(false, false, 3), 7);
    EXPECT_EQ(navglyph_entry(true, true, 1), 9);
    EXPECT_EQ(navglyph_entry(true, false, 2), 14);
}

TEST(CtlBitmaps, CheckBoxCaptionAndGlyphPlaces) {
    struct Case {
        int32_t align, w;
        bool empty;
        int32_t text, glyph;
    };
    // a button from 10 to 110, the glyph 13 wide
    const Case cases[] = {
        {2, 40, false, 11, 110 - 13 - 1},   // Left: caption at the left, glyph at the right
        {3, 40, false, 28, 10},             // Right: glyph, 5 pixels, caption
        {0, 40, false, 28, 10},
        {5, 40, false, (120 - 40 - 18) / 2, (120 - 40 - 18) / 2},
        {6, 0, true, (120 - 13) / 2, (120 - 13) / 2},
    };
    for (const Case& c : cases) {
        int32_t t = checktext_left(c.align, 10, 110, c.w, c.empty);
        EXPECT_EQ(t, c.text) << "align " << c.align;
        EXPECT_EQ(checkglyph_left(c.align, 10, 110, 13, t), c.glyph) << "align " << c.align;
    }
    EXPECT_EQ(checkglyph_column(false, false), 0);
    EXPECT_EQ(checkglyph_column(true, false), 1);
    EXPECT_EQ(checkglyph_column(false, true), 2);
    EXPECT_EQ(checkglyph_column(true, true), 3);
}

// A 65 by 17 strip: four cells 16 pixels wide sharing their borders.
TEST(CtlBitmaps, ScrollerStripCells) {
    for (int i = 0; i < 4; i++) {
        FrameBox c = navstrip_cell({0, 0, 65, 17}, true, i);
        EXPECT_EQ(c.left, 16 * i);
        EXPECT_EQ(c.right, 16 * i + 17) << "the right border is the next cell's left";
        EXPECT_EQ(c.top, 0);
        EXPECT_EQ(c.bottom, 17);
        FrameBox v = navstrip_cell({5, 10, 22, 75}, false, i);
        EXPECT_EQ(v.top, 10 + 16 * i);
        EXPECT_EQ(v.bottom, 10 + 16 * i + 17);
        EXPECT_EQ(v.left, 5);
        EXPECT_EQ(v.right, 22);
    }
}

TEST(CtlBitmaps, TabOutlineRuns) {
    const int8_t expect[7][4] = {{0, 4, 3, 3}, {0, 3, 2, 4}, {0, 2, 1, 5}, {0, 4, 3, 3},
                                 {0, 4, 3, 3}, {0, 6, 0, 0}, {0, 6, 0, 0}};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(tabruns[i][0].first, expect[i][0]);
        EXPECT_EQ(tabruns[i][0].count, expect[i][1]);
        EXPECT_EQ(tabruns[i][1].first, expect[i][2]);
        EXPECT_EQ(tabruns[i][1].count, expect[i][3]);
        EXPECT_LE(tabruns[i][0].first + tabruns[i][0].count, 6);
        EXPECT_LE(tabruns[i][1].first + tabruns[i][1].count, 6);
    }
}

}  // namespace
