// Gesture events fed built records: the event each gesture identifier is,
// and the three extra items (flags, location and argument) in the units of
// the object's coordinate system.
#include "graphics/gestures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "memory/pockutil.h"

namespace {

void madeplain(GuiCreateResult* r, int32_t n, int) { *r = GuiCreateResult{n, 0, 0, 0, 0, {}}; }

std::vector<double> numbers(W v) {
    std::vector<double> out;
    for (UW i = 0; i < pocketcount(P(v)); i++) out.push_back(pock_realat(P(v), i, NAN));
    return out;
}

class Gestures : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        guisvc.create[guiclass_find(u"Form")] = madeplain;
    }
    void TearDown() override {
        guisvc = saved;
        GuiFixture::TearDown();
    }
    // The items of gesture g's event ev for a Form made by line.
    std::vector<std::vector<double>> items(const std::u32string& line, int ev, const GestureRecord& g) {
        run(line);
        int32_t n = 0;   // the newest Form
        for (int32_t k = 2; k <= int32_t(guiobj_count()); k++)
            if (guiobj_at(k) && guirec(k)[RB_CLASS] == GC_FORM) n = k;
        std::vector<std::vector<double>> out;
        EXPECT_EQ(caughtrun([&] {
                      W v = gesture_eventargs(n, ev, g);
                      EXPECT_EQ(pocketcount(P(v)), 3u);
                      for (UW i = 0; i < 3; i++) out.push_back(numbers(static_cast<W*>(pdata(P(v)))[i]));
                      si_drop(&v);
                  }),
                  0u);
        return out;
    }
    GuiServices saved;
};

TEST(GestureEvents, IdentifiersThreeToSevenAreTheFiveEvents) {
    EXPECT_EQ(gesture_event(3), EV_GESTUREZOOM);
    EXPECT_EQ(gesture_event(4), EV_GESTUREPAN);
    EXPECT_EQ(gesture_event(5), EV_GESTUREROTATE);
    EXPECT_EQ(gesture_event(6), EV_GESTURETWOFINGERTAP);
    EXPECT_EQ(gesture_event(7), EV_GESTUREPRESSANDTAP);
    // begin, end and unknown identifiers go to default processing
    for (uint32_t id : {0u, 1u, 2u, 8u, 0xFFFFFFFFu}) EXPECT_EQ(gesture_event(id), 0) << id;
}

TEST(GestureEvents, RotationArgumentSpansMinusToPlusTwoPi) {
    EXPECT_NEAR(gesture_angle(0), -6.2831853, 1e-9);
    EXPECT_NEAR(gesture_angle(65535), 6.2831853, 1e-7);
    // the whole argument counts, unsigned
    EXPECT_GT(gesture_angle(uint64_t(1) << 63), 1e14);
}

TEST_F(Gestures, ZoomGivesFlagsPixelLocationAndTheArgumentsHalves) {
    GestureRecord g{3, 2 | 4, 30, 40, 400, 200, 0xFFFF'ABCD'8001'FFFEull};
    auto it = items(U"'F'⎕WC'Form'('Coord' 'RealPixel')", EV_GESTUREZOOM, g);
    EXPECT_EQ(it[0], (std::vector<double>{6}));
    EXPECT_EQ(it[1], (std::vector<double>{40, 30}));
    EXPECT_EQ(it[2], (std::vector<double>{65534, 32769}));
}

TEST_F(Gestures, LocationIsInTheObjectsUnits) {
    GestureRecord g{4, 1, 100, 50, 400, 200, 0};
    auto prop = items(U"'F'⎕WC'Form'('Coord' 'Prop')", EV_GESTUREPAN, g);
    EXPECT_EQ(prop[1], (std::vector<double>{25, 25}));

    auto user = items(U"'G'⎕WC'Form'('Coord' 'User')('XRange' 0 40)('YRange' 100 0)", EV_GESTUREPAN, g);
    EXPECT_EQ(user[1], (std::vector<double>{75, 10}));
}

TEST_F(Gestures, RotateGivesTheAngleAndPressAndTapTheOffset) {
    GestureRecord r{5, 0, 0, 0, 400, 200, 65535};
    auto rot = items(U"'F'⎕WC'Form'('Coord' 'Prop')", EV_GESTUREROTATE, r);
    ASSERT_EQ(rot[2].size(), 1u);
    EXPECT_NEAR(rot[2][0], 6.2831853, 1e-7);
    // x offset -40 in the low half, y offset 20 in the next, the high word kept
    GestureRecord t{7, 0, 0, 0, 400, 200, uint64_t(7) << 32 | uint64_t(20) << 16 | uint16_t(-40)};
    auto tap = items(U"", EV_GESTUREPRESSANDTAP, t);
    EXPECT_EQ(tap[2], (std::vector<double>{7, 10, -10}));
}

}  // namespace
