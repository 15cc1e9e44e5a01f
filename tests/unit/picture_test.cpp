// Where the copies of a picture go in a rectangle in each picture style,
// and which Buttons the program draws itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/picture.h"
#include "guiobj/guiclass.h"

namespace {

std::string show(const PictureCopy& c) {
    return std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) +
           " from " + std::to_string(c.sx) + "," + std::to_string(c.sy) + " " + std::to_string(c.sw) + "x" +
           std::to_string(c.sh);
}

std::vector<std::string> copies(int style, PictureRect r, int32_t w, int32_t h, int64_t* count) {
    std::vector<std::string> out;
    *count = picture_each(style, r, w, h, [&](const PictureCopy& c) { out.push_back(show(c)); });
    return out;
}

struct PlaceCase {
    const char* name;
    int style;
    PictureRect r;
    int32_t w, h;
    std::vector<std::string> want;
};

TEST(PicturePlace, CopiesByStyle) {
    const PlaceCase cases[] = {
        {"normal at the corner", PS_NORMAL, {5, 7, 105, 57}, 16, 16, {"5,7 16x16 from 0,0 16x16"}},
        {"normal larger than the box is cut", PS_NORMAL, {0, 0, 10, 8}, 16, 16, {"0,0 10x8 from 0,0 10x8"}},
        {"centred", PS_CENTRE, {0, 0, 100, 50}, 16, 16, {"42,17 16x16 from 0,0 16x16"}},
        {"centred in an odd width: the half pixel to the left", PS_CENTRE, {0, 0, 101, 50}, 16, 16,
         {"42,17 16x16 from 0,0 16x16"}},
        {"centred from an odd top", PS_CENTRE, {0, 1, 100, 50}, 16, 16, {"42,17 16x16 from 0,0 16x16"}},
        {"centred, away from the origin", PS_CENTRE, {20, 30, 60, 50}, 10, 6, {"35,37 10x6 from 0,0 10x6"}},
        {"centred larger than the box: cut evenly", PS_CENTRE, {0, 0, 10, 10}, 16, 16, {"0,0 10x10 from 3,3 10x10"}},
        {"centred, an odd excess: one more cut on the right", PS_CENTRE, {4, 0, 13, 10}, 16, 16,
         {"4,0 9x10 from 3,3 9x10"}},
        {"centred, larger one way only", PS_CENTRE, {0, 0, 40, 10}, 16, 16, {"12,0 16x10 from 0,3 16x10"}},
        {"scaled onto the box", PS_SCALE, {3, 4, 53, 24}, 16, 8, {"3,4 50x20 from 0,0 16x8"}},
        {"tiled from multiples of the size, each cut to the box",
         PS_TILE,
         {5, 6, 37, 30},
         16,
         16,
         {"5,6 11x10 from 5,6 11x10", "16,6 16x10 from 0,6 16x10", "32,6 5x10 from 0,6 5x10",
          "5,16 11x14 from 5,0 11x14", "16,16 16x14 from 0,0 16x14", "32,16 5x14 from 0,0 5x14"}},
        {"tiled left of and above the origin",
         PS_TILE,
         {-5, -3, 4, 4},
         8,
         8,
         {"-5,-3 5x3 from 3,5 5x3", "0,-3 4x3 from 0,5 4x3", "-5,0 5x4 from 3,0 5x4", "0,0 4x4 from 0,0 4x4"}},
        {"tiled on a box on the tile grid", PS_TILE, {16, 16, 32, 32}, 16, 16, {"16,16 16x16 from 0,0 16x16"}},
        {"the fill flag leaves the style", PS_TILE | PS_FILL, {0, 0, 3, 2}, 2, 2,
         {"0,0 2x2 from 0,0 2x2", "2,0 1x2 from 0,0 1x2"}},
        {"a button face centres one pixel right in an odd width", PS_CENTRE | PS_BUTTON, {0, 0, 101, 50}, 16, 16,
         {"43,17 16x16 from 0,0 16x16"}},
        {"a button face centres one pixel lower in an odd height", PS_CENTRE | PS_BUTTON, {0, 1, 100, 50}, 16, 16,
         {"42,18 16x16 from 0,0 16x16"}},
        {"a button face centres an even box as the others do", PS_CENTRE | PS_BUTTON, {20, 30, 60, 50}, 10, 6,
         {"35,37 10x6 from 0,0 10x6"}},
        {"a button face larger than the box is cut", PS_CENTRE | PS_BUTTON, {4, 0, 13, 10}, 16, 16,
         {"4,0 9x10 from 3,3 9x10"}},
        {"a button face tiles from its own corner", PS_TILE | PS_BUTTON, {5, 6, 30, 20}, 16, 16,
         {"5,6 16x14 from 0,0 16x14", "21,6 9x14 from 0,0 9x14"}},
        {"an empty box", PS_TILE, {10, 10, 10, 20}, 4, 4, {}},
        {"a box upside down", PS_SCALE, {10, 20, 30, 10}, 4, 4, {}},
        {"an empty image", PS_CENTRE, {0, 0, 10, 10}, 0, 4, {}},
        {"a style past centre", 4, {0, 0, 10, 10}, 4, 4, {}},
    };
    for (const PlaceCase& c : cases) {
        int64_t count;
        EXPECT_EQ(copies(c.style, c.r, c.w, c.h, &count), c.want) << c.name;
        EXPECT_EQ(count, int64_t(c.want.size())) << c.name;
    }
}

// Neighbouring boxes tile as one: the copies of the two halves of a box are
// the copies of the whole split at the seam.
TEST(PicturePlace, TilesLineUpAcrossNeighbours) {
    int64_t n;
    std::vector<std::string> left = copies(PS_TILE, {0, 0, 20, 7}, 6, 7, &n),
                             right = copies(PS_TILE, {20, 0, 40, 7}, 6, 7, &n);
    EXPECT_EQ(left.back(), "18,0 2x7 from 0,0 2x7");
    EXPECT_EQ(right.front(), "20,0 4x7 from 2,0 4x7");
}

TEST(PicturePlace, TileStartsAndStyleBits) {
    struct Case {
        int32_t at, size, want;
    };
    for (Case c : {Case{0, 5, 0}, Case{7, 5, 5}, Case{10, 5, 10}, Case{-16, 16, -16}, Case{-17, 16, -32},
                   Case{-1, 8, -8}, Case{INT32_MIN, 16, INT32_MIN}})
        EXPECT_EQ(picture_tilestart(c.at, c.size), c.want) << c.at << " by " << c.size;
    EXPECT_EQ(picturestyle_of(0x30), PS_CENTRE);
    EXPECT_EQ(picturestyle_of(0x1F), PS_TILE);
    EXPECT_EQ(picturestyle_of(0x2F), PS_SCALE);
    EXPECT_EQ(picturestyle_of(0x4F), PS_NORMAL);
}

TEST(PicturePlace, ButtonsTheProgramDraws) {
    struct Case {
        const char* name;
        int parent;
        bool btnpix, picture;
        int style;
        bool fcol, want;
    };
    const Case cases[] = {
        {"a plain push button", GC_FORM, false, false, 0, false, false},
        {"on a Grid", GC_GRID, false, false, 2, false, true},
        {"on a ToolBar", GC_TOOLBAR, false, false, 0, false, true},
        {"with BtnPix", GC_FORM, true, false, 2, false, true},
        {"with a Picture", GC_FORM, false, true, 3, false, true},
        {"a push button with an FCol", GC_FORM, false, false, 0, true, true},
        {"a check box with an FCol", GC_FORM, false, false, 2, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(button_ownerdrawn(c.parent, c.btnpix, c.picture, c.style, c.fcol), c.want) << c.name;
}

}  // namespace
