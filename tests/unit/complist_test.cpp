// The name-completion pop-up's decisions: the key action of the keys held,
// the list's size, the common prefix a key inserts and the texts that count
// as already listed.
#include <gtest/gtest.h>

#include <string>

#include "tools/complist.h"

namespace {

// The keys held by a case: at most two virtual keys.
int32_t heldkeys[2];
bool held(int32_t vk) { return vk && (vk == heldkeys[0] || vk == heldkeys[1]); }

constexpr int32_t SHIFT = 1, CTRL = 2, ALT = 4;
constexpr int32_t VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32, VK_RIGHT = 39, VK_F5 = 116;
constexpr int32_t key(int32_t vk, int32_t shift = 0) { return vk | shift << 8; }

struct KeyCase {
    const char* name;
    int32_t keys[COMPKEYS];   // complete 1 and 2, cancel 1 and 2, common, refill
    int32_t down[2];
    int32_t shift;
    CompAction action;
};

class CompKeyAction : public testing::TestWithParam<KeyCase> {};

TEST_P(CompKeyAction, IsTheFirstMatchingKeysAction) {
    const KeyCase& c = GetParam();
    heldkeys[0] = c.down[0];
    heldkeys[1] = c.down[1];
    EXPECT_EQ(complist_keyaction(c.keys, held, c.shift), c.action);
}

const int32_t usual[COMPKEYS] = {key(VK_TAB), key(VK_RETURN), key(VK_ESCAPE), 0, key(VK_RIGHT, CTRL), key(VK_SPACE, CTRL)};

INSTANTIATE_TEST_SUITE_P(
    Keys, CompKeyAction,
    testing::Values(
        KeyCase{"FirstCompleteKeyChooses", {usual[0], usual[1], usual[2], usual[3], usual[4], usual[5]}, {VK_TAB}, 0,
                CA_CHOOSE},
        KeyCase{"SecondCompleteKeyChooses", {usual[0], usual[1], usual[2], usual[3], usual[4], usual[5]}, {VK_RETURN},
                0, CA_CHOOSE},
        KeyCase{"CancelKeyHides", {usual[0], usual[1], usual[2], usual[3], usual[4], usual[5]}, {VK_ESCAPE}, 0, CA_HIDE},
        KeyCase{"SecondCancelKeyHides", {0, 0, 0, key(VK_F5, ALT), 0, 0}, {VK_F5}, ALT, CA_HIDE},
        KeyCase{"CommonKeyWithItsCtrl", {usual[0], usual[1], usual[2], usual[3], usual[4], usual[5]}, {VK_RIGHT}, CTRL,
                CA_COMMON},
        KeyCase{"EvalKeyRefills", {usual[0], usual[1], usual[2], usual[3], usual[4], usual[5]}, {VK_SPACE}, CTRL,
                CA_REFILL},
        // the same key for two actions: refill wins over common over choose over hide
        KeyCase{"RefillBeforeCommon", {0, 0, 0, 0, key(VK_TAB), key(VK_TAB)}, {VK_TAB}, 0, CA_REFILL},
        KeyCase{"CommonBeforeChoose", {key(VK_TAB), 0, 0, 0, key(VK_TAB), 0}, {VK_TAB}, 0, CA_COMMON},
        KeyCase{"ChooseBeforeHide", {key(VK_TAB), 0, key(VK_TAB), 0, 0, 0}, {VK_TAB}, 0, CA_CHOOSE},
        // the shift state must be exactly the key's own
        KeyCase{"CommonKeyWithoutCtrlPassesOn", {usual[0], usual[1], usual[2], usual[3], usual[4], usual[5]},
                {VK_RIGHT}, 0, CA_NONE},
        KeyCase{"CompleteKeyWithShiftPassesOn", {usual[0], usual[1], usual[2], usual[3], usual[4], usual[5]}, {VK_TAB},
                SHIFT, CA_NONE},
        KeyCase{"CtrlShiftIsNotCtrl", {usual[0], usual[1], usual[2], usual[3], usual[4], usual[5]}, {VK_SPACE},
                CTRL | SHIFT, CA_NONE},
        KeyCase{"AnotherKeyPassesOn", {usual[0], usual[1], usual[2], usual[3], usual[4], usual[5]}, {'A'}, 0, CA_NONE},
        // unset keys are no key, even with nothing but the shift state asked for
        KeyCase{"NoKeysSetNothingActs", {0, 0, 0, 0, 0, 0}, {VK_TAB}, 0, CA_NONE},
        KeyCase{"ShiftStateAloneIsNoKey", {key(0, CTRL), 0, 0, 0, 0, 0}, {VK_TAB}, CTRL, CA_NONE}),
    [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

struct SizeCase {
    const char* name;
    int32_t cols, longest, xwidth, rows, entries, scrollbar, width;
};

class CompListWidth : public testing::TestWithParam<SizeCase> {};

TEST_P(CompListWidth, FitsTheLongestEntry) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(complist_width(c.cols, c.longest, c.xwidth, c.rows, c.entries, c.scrollbar), c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CompListWidth,
    testing::Values(
        // short entries still get six characters
        SizeCase{"ThreeCharactersUnderFortyGetSix", 40, 3, 8, 10, 4, 17, 6 * 8 + 6},
        SizeCase{"LongestEntryBelowTheMaximum", 40, 12, 8, 10, 4, 17, 12 * 8 + 6},
        SizeCase{"LongerEntriesCutAtTheMaximum", 20, 55, 7, 10, 4, 17, 20 * 7 + 6},
        SizeCase{"AMaximumBelowSixStillSix", 3, 30, 8, 10, 4, 17, 6 * 8 + 6},
        SizeCase{"MoreEntriesThanRowsAddTheScrollBar", 40, 10, 8, 5, 6, 17, 10 * 8 + 6 + 17},
        SizeCase{"AsManyEntriesAsRowsNoScrollBar", 40, 10, 8, 5, 5, 17, 10 * 8 + 6}),
    [](const testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

TEST(CompListHeight, IsTheRowsAndHalfARow) {
    EXPECT_EQ(complist_height(8, 16), 8 * 16 + 8);
    EXPECT_EQ(complist_height(1, 15), 15 + 7);
    EXPECT_EQ(complist_height(0, 16), 8);
}

struct PrefixCase {
    const char* name;
    const char16_t *selected, *next;
    int32_t length;
};

class CompCommonPrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(CompCommonPrefix, EndsWhereTheEntriesDiffer) {
    const PrefixCase& c = GetParam();
    EXPECT_EQ(complist_commonlen(c.selected, c.next), c.length);
    EXPECT_EQ(complist_commonlen(c.next, c.selected), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, CompCommonPrefix,
    testing::Values(PrefixCase{"DisplayBeforeDisplayed", u"display", u"displayed", 7},
                    PrefixCase{"DifferInTheMiddle", u"format", u"forms", 4},
                    PrefixCase{"CaseCounts", u"Name", u"name", 0}, PrefixCase{"NothingShared", u"abc", u"xyz", 0},
                    PrefixCase{"EqualTexts", u"⎕IO", u"⎕IO", 3}, PrefixCase{"AnEmptyEntry", u"", u"abc", 0}),
    [](const testing::TestParamInfo<PrefixCase>& i) { return std::string(i.param.name); });

TEST(CompListSame, OnlyExactlyEqualTextsCountAsListed) {
    EXPECT_TRUE(complist_same(u"trim", u"trim"));
    EXPECT_TRUE(complist_same(u"", u""));
    EXPECT_FALSE(complist_same(u"trim", u"Trim"));
    EXPECT_FALSE(complist_same(u"trim", u"trims"));
    EXPECT_FALSE(complist_same(u"trims", u"trim"));
}

TEST(CompListBeginsWith, IgnoresCaseAndNeedsTheWholePrefix) {
    EXPECT_TRUE(complist_beginswith(u"Display", u"disp"));
    EXPECT_TRUE(complist_beginswith(u"ÉTÉ", u"été"));
    EXPECT_TRUE(complist_beginswith(u"abc", u""));
    EXPECT_TRUE(complist_beginswith(u"abc", u"ABC"));
    EXPECT_FALSE(complist_beginswith(u"ab", u"abc"));
    EXPECT_FALSE(complist_beginswith(u"xdisplay", u"disp"));
}

}  // namespace
