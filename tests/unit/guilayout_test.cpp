// Child layout on given rectangles: children following their container's
// edges or scaling with it, the flips a layout remembers, user ranges that
// only move the origin, docked bars and splitters; and the default
// extension of file names.
#include <string>

#include <gtest/gtest.h>

#include "guiobj/guifiles.h"
#include "guiobj/guilayout.h"

namespace {

constexpr int8_t NONE = 0, NEAR = -1, FAR = 1;

std::string text(const PixRect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

TEST(ChildLayout, ChildrenFollowTheirEdgesOrScaleWithTheContainer) {
    const PixRect small{0, 0, 300, 200}, grown{0, 0, 350, 230};
    struct Case {
        const char* why;
        PixRect k, box;
        int8_t attach[4];   // top left bottom right
        bool scales;
        PixRect old, now, want;
    };
    const Case cases[] = {
        {"held to the far edges: moved by the growth, same size", {20, 10, 60, 40}, {20, 10, 60, 40},
         {FAR, FAR, FAR, FAR}, false, small, grown, {70, 40, 110, 70}},
        {"near edges held, far ones follow: stretched", {20, 10, 60, 40}, {20, 10, 60, 40},
         {NEAR, NEAR, FAR, FAR}, false, small, grown, {20, 10, 110, 70}},
        {"held to the near edges: stays where it is", {25, 12, 66, 48}, {20, 10, 60, 40},
         {NEAR, NEAR, NEAR, NEAR}, false, small, grown, {20, 10, 60, 40}},
        {"attached to nothing: its numbers' rectangle", {25, 12, 66, 48}, {20, 10, 60, 40},
         {NONE, NONE, NONE, NONE}, false, small, grown, {25, 12, 66, 48}},
        {"shrinking moves a far-edge child back", {70, 40, 110, 70}, {70, 40, 110, 70},
         {FAR, FAR, FAR, FAR}, false, grown, small, {20, 10, 60, 40}},
        {"a pixel child attached to nothing scales: x 100 of 200 wide goes to 150 of 300", {100, 10, 140, 30},
         {100, 10, 140, 30}, {NONE, NONE, NONE, NONE}, true, {0, 0, 200, 100}, {0, 0, 300, 100},
         {150, 10, 210, 30}},
        {"scaled, halves rounded away from zero", {1, 3, 3, 5}, {1, 3, 3, 5}, {NONE, NONE, NONE, NONE}, true,
         {0, 0, 200, 200}, {0, 0, 300, 300}, {2, 5, 5, 8}},
        {"a container of no width scales nothing that way", {10, 10, 20, 20}, {10, 10, 20, 20},
         {NONE, NONE, NONE, NONE}, true, {0, 0, 0, 100}, {0, 0, 50, 200}, {10, 20, 20, 40}},
    };
    for (const Case& c : cases) {
        AttachChild a{c.k, c.box, {c.attach[0], c.attach[1], c.attach[2], c.attach[3]}, c.scales, 0};
        gui_attachrect(&a, c.old, c.now, nullptr, nullptr);
        EXPECT_EQ(text(a.k), text(c.want)) << c.why;
        EXPECT_EQ(a.flips, 0u) << c.why;
    }
}

// A child whose edges cross is kept the right way round with its flip
// remembered; the next layout undoes the flip before it moves the edges.
TEST(ChildLayout, AnInvertedRectangleIsStoredUprightAndComesBack) {
    // top held to the far edge, bottom to the near one: growing the
    // container by 40 puts the top 10 below the bottom
    AttachChild a{{0, 50, 40, 80}, {0, 50, 40, 80}, {FAR, NEAR, NEAR, NEAR}, false, 0};
    gui_attachrect(&a, {0, 0, 100, 100}, {0, 0, 100, 140}, nullptr, nullptr);
    EXPECT_EQ(text(a.k), "0 80 40 90") << "top and bottom swapped";
    EXPECT_EQ(a.flips, GF_FLIPV);
    // shrinking back starts from the flipped place and gives the first one
    a.box = a.k;
    gui_attachrect(&a, {0, 0, 100, 140}, {0, 0, 100, 100}, nullptr, nullptr);
    EXPECT_EQ(text(a.k), "0 50 40 80");
    EXPECT_EQ(a.flips, 0u);

    // left to right likewise
    AttachChild b{{50, 0, 80, 10}, {50, 0, 80, 10}, {NEAR, FAR, NEAR, NEAR}, false, 0};
    gui_attachrect(&b, {0, 0, 100, 100}, {0, 0, 140, 100}, nullptr, nullptr);
    EXPECT_EQ(text(b.k), "80 0 90 10");
    EXPECT_EQ(b.flips, GF_FLIPH);
    b.box = b.k;
    gui_attachrect(&b, {0, 0, 140, 100}, {0, 0, 100, 100}, nullptr, nullptr);
    EXPECT_EQ(text(b.k), "50 0 80 10");
    EXPECT_EQ(b.flips, 0u);
}

// The window side moves a window's edges by its own record of distances.
TEST(ChildLayout, AWindowsOwnRecordMovesItsEdges) {
    struct Seen {
        int32_t dw, dh;
    } seen{};
    AttachChild a{{20, 10, 60, 40}, {20, 10, 60, 40}, {FAR, FAR, FAR, FAR}, false, 0};
    gui_attachrect(
        &a, {0, 0, 300, 200}, {0, 0, 350, 230},
        [](void* arg, PixRect* k, int32_t dw, int32_t dh) {
            *static_cast<Seen*>(arg) = {dw, dh};
            k->left = 1;
        },
        &seen);
    EXPECT_EQ(seen.dw, 50);
    EXPECT_EQ(seen.dh, 30);
    EXPECT_EQ(text(a.k), "1 10 60 40") << "the Attach bytes are not applied besides";
}

TEST(ChildLayout, OnlyAChangeOfOriginIsAScroll) {
    const PixRect client{0, 0, 400, 300};
    struct Case {
        CoordRanges old, now;
        bool shift;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {{0, 100, 0, 100}, {10, 110, 0, 100}, true, -40, 0},   // a tenth of 400 to the left
        {{0, 100, 0, 100}, {0, 100, -50, 50}, true, 0, 150},
        {{0, 100, 0, 100}, {0, 200, 0, 100}, false, 0, 0},     // the span changed: each child moves
        {{0, 100, 0, 100}, {0, 100, 0, 50}, false, 0, 0},
        {{0, 100, 0, 100}, {0, 100, 0, 100}, true, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t dx = 0, dy = 0;
        EXPECT_EQ(gui_rangesshift(c.old, c.now, client, &dx, &dy), c.shift) << &c - cases;
        EXPECT_EQ(dx, c.dx) << &c - cases;
        EXPECT_EQ(dy, c.dy) << &c - cases;
    }
}

TEST(ChildLayout, DockedBarsLeaveTheRestOfTheArea) {
    struct Case {
        const char* why;
        int8_t attach[4];
        PixRect bar, want;
    };
    const Case cases[] = {
        {"a StatusBar at the bottom: the area ends at its top", {FAR, NEAR, FAR, FAR}, {0, 276, 400, 300},
         {0, 0, 400, 276}},
        {"a ToolBar at the top: the area starts at its bottom", {NEAR, NEAR, NEAR, FAR}, {0, 0, 400, 30},
         {0, 30, 400, 300}},
        {"a bar at the left", {NEAR, NEAR, FAR, NEAR}, {0, 0, 30, 300}, {30, 0, 400, 300}},
        {"a bar at the right", {NEAR, FAR, FAR, FAR}, {370, 0, 400, 300}, {0, 0, 370, 300}},
        {"a bar held to nothing takes nothing", {NONE, NONE, NONE, NONE}, {0, 276, 400, 300}, {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        PixRect area{0, 0, 400, 300};
        gui_dockreduce(&area, c.attach, c.bar);
        EXPECT_EQ(text(area), text(c.want)) << c.why;
    }
    // Two bars in turn: what the first left is what the second shrinks.
    PixRect area{0, 0, 400, 300};
    const int8_t top[4] = {NEAR, NEAR, NEAR, FAR}, bottom[4] = {FAR, NEAR, FAR, FAR};
    gui_dockreduce(&area, top, {0, 0, 400, 30});
    gui_dockreduce(&area, bottom, {0, 276, 400, 300});
    EXPECT_EQ(text(area), "0 30 400 276");

    // A bar sized against the edges it is docked to.
    PixRect bar{0, 30, 400, 300};
    gui_bardock(bottom, &bar, 400, 24);
    EXPECT_EQ(text(bar), "0 276 400 300") << "a StatusBar 24 high at the bottom";
    bar = {0, 0, 400, 300};
    gui_bardock(top, &bar, 400, 30);
    EXPECT_EQ(text(bar), "0 0 400 30");
}

TEST(ChildLayout, ASplitterTakesItsShareOfTheArea) {
    const float half[2] = {50, 25};
    PixRect v{10, 0, 13, 300};
    gui_splitpos(true, half, {0, 0, 401, 300}, &v);
    EXPECT_EQ(text(v), "201 0 204 300") << "half of 401, rounded up, keeping its width";
    PixRect h{0, 10, 400, 14};
    gui_splitpos(false, half, {0, 0, 400, 301}, &h);
    EXPECT_EQ(text(h), "0 75 400 79") << "a quarter down";
    // in an area narrowed by a docked bar the share is of that area
    PixRect d{0, 0, 3, 300};
    gui_splitpos(true, half, {30, 0, 430, 300}, &d);
    EXPECT_EQ(text(d), "230 0 233 300");
}

// The extension is added only to a last part without a full stop, and only
// when the name, the whole extension and the end mark fit.
TEST(FileNames, TheDefaultExtensionIsAddedWhereItFits) {
    struct Case {
        const char16_t* name;
        const char16_t* ext;
        size_t cap;
        bool added;
        const char16_t* want;
    };
    const Case cases[] = {
        {u"c:\\ws\\data", u".dws", 64, true, u"c:\\ws\\data.dws"},
        {u"c:\\my.ws\\data", u".dws", 64, true, u"c:\\my.ws\\data.dws"},   // a full stop in a folder
        {u"c:\\ws\\data.old", u".dws", 64, false, u"c:\\ws\\data.old"},
        {u"a:b", u".txt", 64, true, u"a:b.txt"},
        {u"dir/file", u".json5", 15, true, u"dir/file.json5"},   // 8 + 6 + end mark = 15
        {u"dir/file", u".json5", 14, false, u"dir/file"},        // a fixed 4 would have overrun this
        {u"dir/file", u".apla", 14, true, u"dir/file.apla"},
        {u"", u".dws", 5, true, u".dws"},
    };
    for (const Case& c : cases) {
        char16_t buf[64] = {};
        std::u16string in(c.name);
        std::copy(in.begin(), in.end(), buf);
        EXPECT_EQ(path_defext(buf, c.ext, c.cap), c.added) << &c - cases;
        EXPECT_EQ(std::u16string(buf), std::u16string(c.want)) << &c - cases;
    }
}

}  // namespace
