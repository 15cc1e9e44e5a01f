// The palette pop-up's grid: rows for a count of colours, swatch places,
// hit tests and the moves of the arrow keys.
#include <gtest/gtest.h>

#include "controls/palette.h"

namespace {

struct RowCase {
    int count, columns, rows, want;
};

TEST(PaletteGrid, RowsAreTheCountOverTheColumnsRoundedUpUnlessGiven) {
    const RowCase cases[] = {
        {20, 8, -1, 3}, {16, 8, -1, 2}, {17, 8, -1, 3}, {1, 8, -1, 1}, {0, 8, -1, 0}, {20, 8, 5, 5}, {16, 8, 2, 2},
    };
    for (const RowCase& c : cases) EXPECT_EQ(palette_rows(c.count, c.columns, c.rows), c.want) << c.count << " in " << c.columns;
}

// 20 swatches of 16 by 16 in 8 columns, 3 apart: 3 rows.
constexpr PaletteGrid grid{20, 8, 3, 16, 16, 3};

struct CellCase {
    int index;
    PaletteRect rect;
};

TEST(PaletteGrid, EachSwatchLiesAfterTheGapsAndSwatchesBeforeIt) {
    const CellCase cases[] = {
        {0, {3, 3, 19, 19}}, {1, {22, 3, 38, 19}}, {7, {136, 3, 152, 19}}, {8, {3, 22, 19, 38}}, {19, {60, 41, 76, 57}},
    };
    for (const CellCase& c : cases) {
        PaletteRect r = palette_cellrect(grid, c.index);
        EXPECT_EQ(r.left, c.rect.left) << c.index;
        EXPECT_EQ(r.top, c.rect.top) << c.index;
        EXPECT_EQ(r.right, c.rect.right) << c.index;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.index;
    }
}

struct HitCase {
    int x, y, want;
};

TEST(PaletteGrid, APointHitsTheSwatchOfItsShareOfTheArea) {
    // the area is 8 × 19 = 152 wide and 3 × 19 = 57 high
    const HitCase cases[] = {
        {0, 0, 0},    {10, 10, 0},  {20, 10, 1},  {151, 0, 7},  {0, 19, 8},  {151, 56, 23},
        {152, 0, -1}, {0, 57, -1},  {-1, 5, -1},  {5, -1, -1},
    };
    for (const HitCase& c : cases) EXPECT_EQ(palette_hittest(grid, c.x, c.y), c.want) << c.x << "," << c.y;
}

struct MoveCase {
    const char* what;
    int from;
    PaletteKey key;
    bool shift;
    int want;
};

TEST(PaletteGrid, ArrowsMoveTheCurrentSwatchAndShiftTurnsThemAround) {
    const MoveCase cases[] = {
        {"Right: the next", 4, PK_RIGHT, false, 5},
        {"Shift+Right: the previous", 4, PK_RIGHT, true, 3},
        {"Left: the previous", 4, PK_LEFT, false, 3},
        {"Shift+Left: the next", 4, PK_LEFT, true, 5},
        {"Down: a row on", 4, PK_DOWN, false, 12},
        {"Shift+Down: a row back, none there", 4, PK_DOWN, true, 4},
        {"Up: a row back", 12, PK_UP, false, 4},
        {"Shift+Up: a row on", 4, PK_UP, true, 12},
        {"Left from the first stays", 0, PK_LEFT, false, 0},
        {"Right from the last stays", 19, PK_RIGHT, false, 19},
        {"Down past the short last row stays", 15, PK_DOWN, false, 15},
        {"Right from the end of a row goes to the next row", 7, PK_RIGHT, false, 8},
    };
    for (const MoveCase& c : cases) EXPECT_EQ(palette_move(grid, c.from, c.key, c.shift), c.want) << c.what;
}

}  // namespace
