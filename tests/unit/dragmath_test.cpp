// Drag handles, outlines, the Locator's snapping and keys, and a property
// sheet's wizard buttons and layout, as plain arithmetic.
#include <gtest/gtest.h>

#include "tools/dragmath.h"
#include "tools/sheetmath.h"

namespace {

// An object from (100,40) to (160,80): each handle's square, 5 pixels wide
// and centred on its point, in clockwise order from the top-left.
TEST(DragHandles, SquaresCentreOnTheCornersAndEdgeCentres) {
    const DragBox owner{100, 40, 160, 80};
    const DragBox want[DH_COUNT] = {
        {98, 38, 103, 43},   {128, 38, 133, 43},  {158, 38, 163, 43}, {158, 58, 163, 63},
        {158, 78, 163, 83},  {128, 78, 133, 83},  {98, 78, 103, 83},  {98, 58, 103, 63},
    };
    for (int row = 0; row < DH_COUNT; row++) EXPECT_EQ(draghandle_box(owner, row, DH_DEFAULTSIZE), want[row]) << row;
    // an even size puts the point just right of and below the middle
    EXPECT_EQ(draghandle_box(owner, 0, 6), (DragBox{97, 37, 103, 43}));
}

TEST(DragHandles, EachRowPullsItsOwnEdgesWithTheMatchingCursor) {
    const struct {
        uint32_t dirs;
        int row;
        DragCursor cursor;
    } rows[] = {
        {DH_TOP | DH_LEFT, 0, DC_NWSE},     {DH_TOP, 1, DC_NS},    {DH_TOP | DH_RIGHT, 2, DC_NESW},
        {DH_RIGHT, 3, DC_WE},               {DH_RIGHT | DH_BOTTOM, 4, DC_NWSE}, {DH_BOTTOM, 5, DC_NS},
        {DH_BOTTOM | DH_LEFT, 6, DC_NESW},  {DH_LEFT, 7, DC_WE},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(draghandle_rowof(r.dirs), r.row) << r.dirs;
        EXPECT_EQ(draghandle_rows[r.row].cursor, r.cursor) << r.row;
    }
    // opposite edges together are no handle, nor is a plain drag
    EXPECT_EQ(draghandle_rowof(DH_TOP | DH_BOTTOM), -1);
    EXPECT_EQ(draghandle_rowof(0), -1);
}

TEST(DragHandles, TheSizeSettingIsADecimalNumberElseFive) {
    const struct {
        const char16_t* text;
        int size;
    } rows[] = {
        {u"7", 7}, {u"12", 12}, {nullptr, 5}, {u"", 5}, {u"0", 5}, {u"-3", 5}, {u"7px", 5}, {u"65", 5}, {u"99999", 5},
    };
    for (const auto& r : rows) EXPECT_EQ(draghandle_size(r.text), r.size);
}

TEST(DragOutline, APulledHandleMovesOnlyItsEdges) {
    const DragBox r{100, 40, 160, 80};
    const struct {
        uint32_t mode;
        DragBox moved;
    } rows[] = {
        {0, {110, 45, 170, 85}},                      // a plain drag moves it all
        {DH_RIGHT | DH_BOTTOM, {100, 40, 170, 85}},   // bottom-right grows by (10, 5)
        {DH_TOP | DH_LEFT, {110, 45, 160, 80}},
        {DH_TOP, {100, 45, 160, 80}},
        {DH_LEFT, {110, 40, 160, 80}},
        {DH_BOTTOM | DH_LEFT, {110, 40, 160, 85}},
    };
    for (const auto& row : rows) EXPECT_EQ(dragoutline_move(r, row.mode, 10, 5), row.moved) << row.mode;
}

TEST(DragOutline, AnEdgePulledPastItsOppositeIsNormalised) {
    DragBox pulled = dragoutline_move({100, 40, 160, 80}, DH_RIGHT | DH_BOTTOM, -80, -50);
    EXPECT_EQ(pulled, (DragBox{100, 40, 80, 30}));
    EXPECT_EQ(dragbox_normal(pulled), (DragBox{80, 30, 100, 40}));
    EXPECT_EQ(dragbox_normal({1, 2, 3, 4}), (DragBox{1, 2, 3, 4}));
}

TEST(DragOutline, DragDropPacksTwoSixteenBitHalves) {
    EXPECT_EQ(drag_pack(100, 40), 100 * 65536 + 40);
    EXPECT_EQ(drag_pack(1, -1), 0x1FFFF);   // a negative low half stays in its 16 bits
    EXPECT_EQ(drag_pack(-1, 0), int32_t(0xFFFF0000u));
    EXPECT_EQ(drag_pack(0x12345, 0x6789A), int32_t(0x2345789Au));
}

// DragDrop's values read back as the box they were packed from: positions
// left of or above the screen's corner stay negative, sizes up to 65535.
TEST(DragOutline, DragDropsPackedValuesGiveBackTheBox) {
    const DragBox boxes[] = {
        {100, 40, 160, 80}, {0, 0, 0, 0}, {-20, -5, 40, 15}, {-32768, 32767, -32768 + 65535, 32767 + 1}, {7, -1, 8, 0},
    };
    for (const DragBox& b : boxes)
        EXPECT_EQ(drag_unpack(drag_pack(b.left, b.top), drag_pack(b.right - b.left, b.bottom - b.top)), b)
            << b.left << " " << b.top << " " << b.right << " " << b.bottom;
    // a record's values are 64 bits: only their low 32 count
    EXPECT_EQ(drag_unpack(int64_t(0x7FFF00000000) | drag_pack(3, 4), drag_pack(5, 6)), (DragBox{3, 4, 8, 10}));
}

TEST(LocatorSnap, DistancesRoundToTheNearestStepHalvesAwayFromTheStart) {
    const struct {
        int32_t start, mouse, step, want;
    } rows[] = {
        {100, 114, 10, 110}, {100, 106, 10, 110}, {100, 104, 10, 100}, {100, 105, 10, 110}, {100, 95, 10, 90},
        {100, 96, 10, 100},  {100, 86, 10, 90},   {100, 85, 10, 80},   {100, 102, 5, 100},  {100, 103, 5, 105},
        {100, 137, 0, 137},  {100, 37, -4, 37},
    };
    for (const auto& r : rows) EXPECT_EQ(locator_snap(r.start, r.mouse, r.step), r.want) << r.start << " " << r.mouse;
    EXPECT_EQ(locator_point({100, 100}, {114, 106}, 10, 10), (DragPoint{110, 110}));
    // a coordinate without a step follows the mouse
    EXPECT_EQ(locator_point({100, 100}, {114, 106}, 0, 10), (DragPoint{114, 110}));
}

TEST(LocatorStart, UnsetPositionsStartAtTheMouseAndAreasArePulledIn) {
    const DragPoint mouse{300, 200};
    const struct {
        float posn[2], size[2];
        int style;
        DragPoint start, current;
    } rows[] = {
        {{10, 20}, {30, 40}, LS_LINE, {10, 20}, {40, 60}},
        {{10, 20}, {30, 40}, LS_RECT, {10, 20}, {39, 59}},
        {{10, 20}, {-30, -40}, LS_ELLIPSE, {10, 20}, {-19, -19}},
        {{10, 20}, {30, 40}, LS_POINT, {10, 20}, {40, 60}},
        {{32765, 20}, {32765, 1e-15f}, LS_RECT, {300, 20}, {300, 20}},
        {{40000, 40000}, {0, 0}, LS_LINE, {300, 200}, {300, 200}},
    };
    for (const auto& r : rows) {
        DragPoint start, current;
        locator_start(r.posn, r.size, r.style, mouse, &start, &current);
        EXPECT_EQ(start, r.start) << r.style;
        EXPECT_EQ(current, r.current) << r.style;
    }
}

TEST(LocatorKeys, ArrowsMoveTenPixelsOrOneWithCtrl) {
    const struct {
        uint32_t vk;
        bool ctrl;
        LocatorKey kind;
        int32_t dx, dy;
    } rows[] = {
        {0x25, false, LK_MOVE, -10, 0}, {0x27, false, LK_MOVE, 10, 0}, {0x26, false, LK_MOVE, 0, -10},
        {0x28, false, LK_MOVE, 0, 10},  {0x25, true, LK_MOVE, -1, 0},  {0x28, true, LK_MOVE, 0, 1},
        {0x11, true, LK_IGNORE, 0, 0},  {0x10, false, LK_IGNORE, 0, 0}, {0x12, false, LK_IGNORE, 0, 0},
        {0x14, false, LK_IGNORE, 0, 0}, {0x90, false, LK_IGNORE, 0, 0}, {0x91, false, LK_IGNORE, 0, 0},
        {0xA1, false, LK_IGNORE, 0, 0}, {0x0D, false, LK_END, 0, 0},    {0x1B, true, LK_END, 0, 0},
        {'A', false, LK_END, 0, 0},
    };
    for (const auto& r : rows) {
        int32_t dx = 99, dy = 99;
        EXPECT_EQ(locator_key(r.vk, r.ctrl, &dx, &dy), r.kind) << r.vk;
        EXPECT_EQ(dx, r.dx) << r.vk;
        EXPECT_EQ(dy, r.dy) << r.vk;
    }
    EXPECT_EQ(locator_endcode(2, 0x0D), 2 * 65536 + 13);
}

TEST(WizardButtons, FirstShowsNextMiddleBackAndNextLastBackAndFinish) {
    EXPECT_EQ(psheet_wizbuttons(false, true), WB_NEXT);
    EXPECT_EQ(psheet_wizbuttons(true, true), WB_BACK | WB_NEXT);
    EXPECT_EQ(psheet_wizbuttons(true, false), WB_BACK | WB_FINISH);
    EXPECT_EQ(psheet_wizbuttons(false, false), WB_FINISH);
}

TEST(SheetLayout, EnlargingMovesButtonsAndGrowsTheTabsAndPages) {
    const DragBox button{200, 300, 275, 323}, tabs{7, 7, 290, 280}, page{11, 30, 286, 276};
    EXPECT_EQ(psheet_childmoved(button, SC_BUTTON, true, 20, 10), (DragBox{220, 310, 295, 333}));
    EXPECT_EQ(psheet_childmoved(tabs, SC_TABS, true, 20, 10), (DragBox{7, 7, 310, 290}));
    EXPECT_EQ(psheet_childmoved(tabs, SC_TABS, false, 20, 10), tabs);
    EXPECT_EQ(psheet_childmoved(page, SC_OTHER, true, 20, 10), (DragBox{11, 40, 306, 286}));
    EXPECT_EQ(psheet_wizardpage(7, {0, 290, 400, 292}), (DragBox{7, 7, 400, 283}));
}

}  // namespace
