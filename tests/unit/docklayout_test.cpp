// The docking framework's arithmetic: edge rectangles, DockSessionItem's
// sizes, insert requests, accept masks, caption sides and buttons, captions
// cut with "...", floating outlines and titles, size limits, tooltip texts,
// the docker menu's pane part and the panes' saved records.
#include <gtest/gtest.h>

#include <string>

#include "appshell/docklayout.h"
#include "guifixture.h"
#include "guiobj/guicheck.h"
#include "guiobj/guiplace.h"
#include "guiobj/guiquad.h"

namespace {

std::string text(DockRect r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

struct EdgeCase {
    const char* name;
    int32_t edge;
    const char* rect;
    uint32_t flag;
};
class DockEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(DockEdges, AQuarterPlusThreeOfAnEightHundredBySixHundredClient) {
    const EdgeCase& c = GetParam();
    EXPECT_EQ(text(dock_edgerect({0, 0, 800, 600}, c.edge)), c.rect);
    EXPECT_EQ(dock_edgeflag(c.edge), c.flag);
}
INSTANTIATE_TEST_SUITE_P(Edges, DockEdges,
                         ::testing::Values(EdgeCase{"Top", 3, "0 0 800 153", 0}, EdgeCase{"Left", 6, "0 0 203 600", 1},
                                           EdgeCase{"Bottom", 9, "0 447 800 600", 0},
                                           EdgeCase{"Right", 12, "597 0 800 600", 1},
                                           EdgeCase{"None", 0, "0 0 800 600", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DockLayout, EdgeRectanglesKeepAnOffsetClientsOrigin) {
    // screen-placed containers: the cut is measured from their own edges
    EXPECT_EQ(text(dock_edgerect({10, 20, 410, 220}, 9)), "10 167 410 220");
    EXPECT_EQ(text(dock_edgerect({10, 20, 410, 220}, 12)), "307 20 410 220");
}

TEST(DockLayout, DockSessionItemSizesTakeTheSideItsFlagsName) {
    struct {
        int32_t flags;
        const char* rect;
    } rows[] = {{0, "0 0 800 100"}, {8, "0 500 800 600"}, {4, "0 0 100 600"}, {12, "700 0 800 600"}};
    for (auto& r : rows) EXPECT_EQ(text(dock_sizerect({0, 0, 800, 600}, r.flags, 100)), r.rect) << r.flags;
}

TEST(DockLayout, InsertRequestsPointAtTheInnerEdge) {
    struct {
        int32_t edge;
        int32_t flags;
        bool second;
        int32_t x, y;
    } rows[] = {{3, 0x400, false, 400, 153},
                {6, 0x401, false, 203, 300},
                {9, 0x440, true, 400, 447},
                {12, 0x441, true, 597, 300}};
    for (auto& r : rows) {
        DockInsert q = dock_insertfor(r.edge, dock_edgerect({0, 0, 800, 600}, r.edge));
        EXPECT_EQ(q.flags, r.flags) << r.edge;
        EXPECT_EQ(q.panesecond, r.second) << r.edge;
        EXPECT_EQ(q.x, r.x) << r.edge;
        EXPECT_EQ(q.y, r.y) << r.edge;
    }
}

TEST(DockLayout, AcceptMasksTakeOnlyKeysInsideThem) {
    struct {
        uint32_t key, mask;
        bool takes;
    } rows[] = {{0x80000001u, 0x80000512u, false},  // the Debugger in the debugger container: bit 0 outside
                {0x80000002u, 0x80000512u, true},  {0x80000010u, 0x80000010u, true},
                {0x80000004u, 0xFFFFFFFFu, true},  // the session window takes every pane
                {0x80000008u, 0, false},            // editor frames take none
                {0, 0, true},                       // GUI object 0 has no bits outside any mask
                {7, 3, false}};
    for (auto& r : rows) EXPECT_EQ(dock_accepts(r.key, r.mask), r.takes) << std::hex << r.key << " " << r.mask;
}

TEST(DockLayout, TheCaptionComesOffTheSideItsFlagsGive) {
    struct {
        uint32_t flags;
        int32_t side;
        const char* rest;
    } rows[] = {{0, CS_TOP, "0 18 200 100"},
                {PF_VERTCAPTION, CS_LEFT, "18 0 200 100"},
                {PF_FARCAPTION, CS_BOTTOM, "0 0 200 82"},
                {PF_VERTCAPTION | PF_FARCAPTION, CS_RIGHT, "0 0 182 100"}};
    for (auto& r : rows) {
        EXPECT_EQ(dock_captionside(r.flags), r.side) << r.flags;
        EXPECT_EQ(text(dock_lesscaption({0, 0, 200, 100}, r.flags, 18)), r.rest) << r.flags;
    }
}

TEST(DockLayout, ButtonsRunFromTheEndCloseFirst) {
    int32_t kinds[3];
    DockRect at[3], rest;
    // all three on a horizontal caption, 20 high: centred, 2 apart from the right
    ASSERT_EQ(dock_buttons({0, 0, 200, 20}, 0x70, 16, 16, kinds, at, &rest), 3);
    EXPECT_EQ(kinds[0], 3);
    EXPECT_EQ(text(at[0]), "184 2 200 18");
    EXPECT_EQ(kinds[1], 2);
    EXPECT_EQ(text(at[1]), "166 2 182 18");
    EXPECT_EQ(kinds[2], 1);
    EXPECT_EQ(text(at[2]), "148 2 164 18");
    EXPECT_EQ(text(rest), "0 0 148 20");
    // no close button: maximise is the rightmost
    ASSERT_EQ(dock_buttons({0, 0, 200, 20}, 0x30, 16, 16, kinds, at, &rest), 2);
    EXPECT_EQ(kinds[0], 2);
    EXPECT_EQ(text(at[0]), "184 2 200 18");
    // a vertical caption lays them from the top down
    ASSERT_EQ(dock_buttons({0, 0, 20, 200}, 0x41, 16, 16, kinds, at, &rest), 1);
    EXPECT_EQ(text(at[0]), "2 0 18 16");
    EXPECT_EQ(text(rest), "0 16 20 200");
    EXPECT_EQ(dock_buttons({0, 0, 200, 20}, 0, 16, 16, kinds, at, &rest), 0);
    EXPECT_EQ(text(rest), "0 0 200 20");
}

// Every character 7 pixels wide.
int32_t sevens(const char16_t*, size_t n, void*) { return int32_t(n) * 7; }

TEST(DockLayout, CaptionsTooLongEndInDots) {
    const std::u16string t = u"Status window";   // 13 characters, 91 pixels
    struct {
        int32_t room;
        size_t kept;
        bool dots;
    } rows[] = {{91, 13, false}, {200, 13, false},
                {90, 9, true},    // 9 characters and "..." take 84
                {35, 2, true},    // the least that is drawn
                {34, 0, false}};  // fewer than 2 would remain: nothing
    for (auto& r : rows) {
        bool dots = true;
        EXPECT_EQ(dock_fittext(t.data(), t.size(), r.room, sevens, nullptr, &dots), r.kept) << r.room;
        EXPECT_EQ(dots, r.dots) << r.room;
    }
}

TEST(DockLayout, AFloatingOutlineHangsFromTheCursor) {
    // the kept offset when it is inside the left half, else half the width
    EXPECT_EQ(text(dock_floatoutline(500, 300, 40, 10, 700, 400)), "460 290 1160 690");
    EXPECT_EQ(text(dock_floatoutline(500, 300, 600, 10, 700, 400)), "150 290 850 690");
}

TEST(DockLayout, OnlyLongFloatingTitlesAreCutAndSuffixed) {
    char16_t out[256];
    std::u16string shorter(236, u'a'), longer(300, u'b');
    ASSERT_EQ(dock_floattitle(shorter.data(), shorter.size(), out), 236u);
    EXPECT_EQ(std::u16string(out), shorter);
    ASSERT_EQ(dock_floattitle(longer.data(), longer.size(), out), 255u);
    EXPECT_EQ(std::u16string(out), std::u16string(237, u'b') + u" - Quorel Vessa-64");
}

struct LimitCase {
    const char* name;
    bool minimum;
    uint32_t flags;
    int32_t limit;
};
class DockLimits : public ::testing::TestWithParam<LimitCase> {};

// A pane asking for a client of 150 by 90 with a non-client extent of 4 by
// 23: the extent across its split, its own edge taking 4 off a minimum.
TEST_P(DockLimits, TheClientSizeAskedPlusTheFrameAcrossTheSplit) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(dock_limit(150, 90, 4, 23, c.minimum, c.flags), c.limit);
}
INSTANTIATE_TEST_SUITE_P(
    Limits, DockLimits,
    ::testing::Values(LimitCase{"MinimumAcross", true, 0, 113}, LimitCase{"MaximumAcross", false, 0, 113},
                      LimitCase{"VerticalCaptionTakesTheWidth", true, PF_VERTCAPTION, 154},
                      LimitCase{"OwnEdgeMinimum", true, PF_OWNEDGE, 109},
                      LimitCase{"OwnEdgeMaximumKeepsAll", false, PF_OWNEDGE, 113},
                      LimitCase{"OwnEdgeVertical", true, PF_OWNEDGE | PF_VERTCAPTION, 150}),
    [](const auto& i) { return std::string(i.param.name); });

struct TipCase {
    const char* name;
    int32_t kind;
    bool restore;
    const char16_t* pane;
    const char16_t* tip;
};
class DockTips : public ::testing::TestWithParam<TipCase> {};

TEST_P(DockTips, TheButtonsWordThenThePanesName) {
    const TipCase& c = GetParam();
    char16_t out[80];
    std::u16string pane = c.pane;
    size_t n = dock_tiptext(c.kind, c.restore, pane.data(), pane.size(), out);
    EXPECT_EQ(std::u16string(out), c.tip);
    EXPECT_EQ(n, std::u16string(c.tip).size());
}
INSTANTIATE_TEST_SUITE_P(
    Tips, DockTips,
    ::testing::Values(TipCase{"Minimize", 1, false, u"Status", u"Minimize Status"},
                      TipCase{"MinimizedRestores", 1, true, u"Status", u"Restore Status"},
                      TipCase{"Maximize", 2, false, u"Debugger", u"Maximize Debugger"},
                      TipCase{"MaximizedRestores", 2, true, u"Debugger", u"Restore Debugger"},
                      TipCase{"CloseNeverRestores", 3, true, u"Spy", u"Close Spy"},
                      TipCase{"NoNameNoBlank", 3, false, u"", u"Close"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DockLayout, ALongTipIsCutToTheNotificationsEightyCharacters) {
    std::u16string name(120, u'n');
    char16_t out[80];
    out[79] = u'x';
    ASSERT_EQ(dock_tiptext(2, false, name.data(), name.size(), out), 79u);
    EXPECT_EQ(out[79], 0);
    EXPECT_EQ(std::u16string(out), u"Maximize " + std::u16string(70, u'n'));
}

TEST(DockLayout, TheDockerMenusPanePartLosesTheItemsTheFlagsTakeAway) {
    struct {
        uint32_t flags;
        int32_t count;
    } rows[] = {{0, 5}, {PF_NOABOVEITEM, 4}, {PF_NOHIDEITEM, 4}, {PF_NOABOVEITEM | PF_NOHIDEITEM, 3}, {0x7E, 5}};
    for (auto& r : rows) EXPECT_EQ(dock_menuitemcount(r.flags), r.count) << std::hex << r.flags;
}

// The saved records live on the Session object: none without one.
class DockSavedRecords : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        plainclasses({u"Form", u"Session"});
    }
    static DockSaved found(uint32_t key) {
        DockSaved s{-2, false, {0, 0, 0, 0}, -2};
        EXPECT_TRUE(dock_savedfind(key, &s)) << std::hex << key;
        return s;
    }
};

TEST_F(DockSavedRecords, SavedRecordsKeepPlacementsAndFlagsUnderTheirKeys) {
    DockSaved s;
    EXPECT_FALSE(dock_saveplacement(0x80000004u, {10, 20, 610, 420}, 1)) << "no Session object to keep it";
    EXPECT_FALSE(dock_savedfind(0x80000004u, &s));
    ASSERT_GT(gui_makesession(), 1);
    dock_savedreset();
    EXPECT_FALSE(dock_savedfind(0x80000004u, &s));
    EXPECT_EQ(dock_savedflags(0x80000004u, 0x7E), 0x7Eu) << "nothing stored: the pane's own flags";
    ASSERT_TRUE(dock_saveplacement(0x80000004u, {10, 20, 610, 420}, 1));
    s = found(0x80000004u);
    EXPECT_TRUE(s.placed);
    EXPECT_EQ(text(s.rect), "10 20 610 420");
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.flags, -1) << "a placement alone stores no flags";
    EXPECT_EQ(dock_savedflags(0x80000004u, 0x7E), 0x7Eu);
    ASSERT_TRUE(dock_saveflags(0x80000004u, 0x76));
    EXPECT_EQ(dock_savedflags(0x80000004u, 0x7E), 0x76u);
    EXPECT_TRUE(found(0x80000004u).placed) << "storing the flags keeps the placement";
    // the valid bit is the record's own: a pane's flags neither set nor clear it
    ASSERT_TRUE(dock_saveflags(0x80000004u, 0x76 | uint32_t(PIF_RECT)));
    EXPECT_EQ(found(0x80000004u).flags & PIF_RECT, 0);
    EXPECT_TRUE(found(0x80000004u).placed);
    // many keys: each its own record, found again after the list grows
    for (uint32_t k = 1; k <= 40; k++) ASSERT_TRUE(dock_saveplacement(k, {int32_t(k), 0, 100, 100}, 0));
    for (uint32_t k = 1; k <= 40; k++) EXPECT_EQ(found(k).rect.left, int32_t(k));
    EXPECT_EQ(found(0x80000004u).rect.left, 10);
    dock_savedreset();
    EXPECT_FALSE(dock_savedfind(0x80000004u, &s)) << "reset forgets them all";
    EXPECT_FALSE(dock_savedfind(7, &s));
}

TEST_F(DockSavedRecords, APaneThatIsAGuiObjectKeepsItsRecordItself) {
    const int32_t se = gui_makesession(), f = objectnamed("F");
    ASSERT_GT(se, 1);
    ASSERT_GT(f, 1);
    ASSERT_TRUE(dock_saveplacement(uint32_t(f), {1, 2, 3, 4}, 0));
    ASSERT_TRUE(dock_saveflags(uint32_t(f), 0x7E));
    EXPECT_NE(gui_placenode(f, -1), nullptr) << "on the object, as its own";
    EXPECT_EQ(gui_placenode(se, f), nullptr);
    EXPECT_EQ(text(found(uint32_t(f)).rect), "1 2 3 4");
    EXPECT_EQ(dock_savedflags(uint32_t(f), 0), 0x7Eu);
    // a number that names no object is a key like any other, kept in ⎕SE
    ASSERT_TRUE(dock_saveplacement(9999u, {5, 6, 7, 8}, 0));
    EXPECT_NE(gui_placenode(se, 9999), nullptr);
}

TEST(DockLayout, ASplitsStateWordTellsMinimisedFromMaximised) {
    struct {
        uint32_t state, own, other;
    } rows[] = {{0, 0, 0},           {0x80, 0x80, 0},        {0x100, 0, 0x100},
                {0x20000, 0, 0},     {0x20080, 0, 0x80},     {0x20100, 0x100, 0},
                {0x81, 0x80, 0},     {0x20181, 0x100, 0x80}};
    for (auto& r : rows) {
        EXPECT_EQ(dock_ownside(r.state), r.own) << std::hex << r.state;
        EXPECT_EQ(dock_otherside(r.state), r.other) << std::hex << r.state;
    }
}

}  // namespace
