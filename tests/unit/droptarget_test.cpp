// The session drop target's decisions: the effect a drag reports and the
// caret's place on the character grid.
#include <gtest/gtest.h>

#include <string>

#include "tools/droptarget.h"

namespace {

struct EffectCase {
    const char* name;
    bool accepted, busy, ctrl;
    uint32_t effect;
};

class DropEffects : public testing::TestWithParam<EffectCase> {};

TEST_P(DropEffects, FollowTheTextTheStateAndCtrl) {
    const EffectCase& c = GetParam();
    EXPECT_EQ(droptarget_effect(c.accepted, c.busy, c.ctrl), c.effect);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DropEffects,
    testing::Values(EffectCase{"TextIsMoved", true, false, false, DROP_MOVE},
                    EffectCase{"TextWithCtrlIsCopied", true, false, true, DROP_COPY},
                    // a file carries no text: refused, Ctrl or not
                    EffectCase{"AFileIsRefused", false, false, false, DROP_NONE},
                    EffectCase{"AFileWithCtrlIsRefused", false, false, true, DROP_NONE},
                    EffectCase{"WhileAPLRunsRefused", true, true, false, DROP_NONE},
                    EffectCase{"WhileAPLRunsCtrlRefused", true, true, true, DROP_NONE}),
    [](const testing::TestParamInfo<EffectCase>& i) { return std::string(i.param.name); });

struct CaretCase {
    const char* name;
    int32_t x, y, cw, lh;
    DropCaret caret, cell;
};

class DropCarets : public testing::TestWithParam<CaretCase> {};

TEST_P(DropCarets, SnapToTheCharacterGrid) {
    const CaretCase& c = GetParam();
    EXPECT_EQ(droptarget_caret(c.x, c.y, c.cw, c.lh), c.caret);
    EXPECT_EQ(droptarget_cell(c.x, c.y, c.cw, c.lh), c.cell);
}

INSTANTIATE_TEST_SUITE_P(
    Points, DropCarets,
    testing::Values(CaretCase{"LineSixteenCellNine", 40, 37, 9, 16, {36, 32}, {4, 2}},
                    CaretCase{"OnACellCorner", 36, 32, 9, 16, {36, 32}, {4, 2}},
                    CaretCase{"InTheFirstCell", 8, 15, 9, 16, {0, 0}, {0, 0}},
                    CaretCase{"LeftOfTheWindowIsTheCellBefore", -3, 20, 9, 16, {-9, 16}, {-1, 1}},
                    CaretCase{"NoFontLeavesThePoint", 40, 37, 0, 0, {40, 37}, {0, 0}}),
    [](const testing::TestParamInfo<CaretCase>& i) { return std::string(i.param.name); });

}  // namespace
