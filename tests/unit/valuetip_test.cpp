// Value tips' decisions: a mouse at rest shows a tip only when nothing holds
// it back, the cell under the mouse, which names get one and where a name
// stands in its line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tools/valuetip.h"

namespace {

struct MomentCase {
    const char* name;
    bool fatal;
    int heldkey;   // 0 none
    bool sameframe, moved, over;
    TipVerdict verdict;
};

class TipVerdicts : public testing::TestWithParam<MomentCase> {};

TEST_P(TipVerdicts, AreCheckedInOrder) {
    const MomentCase& c = GetParam();
    uint8_t keys[256];
    std::memset(keys, 0, sizeof keys);
    // the low bit is a toggle (Caps Lock on), not a key held
    keys[0x14] = 1;
    if (c.heldkey) keys[c.heldkey] = 0x80;
    TipMoment m{c.fatal, keys, c.sameframe, c.moved, c.over};
    EXPECT_EQ(valuetip_verdict(&m), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TipVerdicts,
    testing::Values(MomentCase{"AllClearLooksUpTheName", false, 0, true, true, true, TIP_LOOK},
                    MomentCase{"ShiftHeldNoTip", false, 0x10, true, true, true, TIP_KEYHELD},
                    MomentCase{"TheLastKeyHeldNoTip", false, 0xFF, true, true, true, TIP_KEYHELD},
                    MomentCase{"AFatalReportNoTip", true, 0, true, true, true, TIP_FATAL},
                    MomentCase{"FocusInAnotherFrameNoTip", false, 0, false, true, true, TIP_OTHERFRAME},
                    MomentCase{"NotMovedSinceTheLastTipNoTip", false, 0, true, false, true, TIP_STILL},
                    MomentCase{"OverAnotherWindowNoTip", false, 0, true, true, false, TIP_NOTOVER},
                    // the first reason found is the one reported
                    MomentCase{"FatalBeforeKeys", true, 0x10, false, false, false, TIP_FATAL},
                    MomentCase{"KeysBeforeFrame", false, 0x11, false, false, false, TIP_KEYHELD}),
    [](const testing::TestParamInfo<MomentCase>& i) { return std::string(i.param.name); });

TEST(TipWanted, ANamedClassNotOpenInAnEditor) {
    EXPECT_TRUE(valuetip_wanted(2, 0));    // a variable
    EXPECT_TRUE(valuetip_wanted(9, 0));    // a namespace
    EXPECT_FALSE(valuetip_wanted(2, 1));   // open in an editor
    EXPECT_FALSE(valuetip_wanted(0, 0));   // no such name
    EXPECT_FALSE(valuetip_wanted(15, 0));  // a system name
}

TEST(TipCells, RoundDownToTheCellUnderThePoint) {
    EXPECT_EQ(valuetip_cell(40, 37, 9, 16), (TipCell{4, 2}));
    EXPECT_EQ(valuetip_cell(8, 15, 9, 16), (TipCell{0, 0}));
    EXPECT_EQ(valuetip_cell(9, 16, 9, 16), (TipCell{1, 1}));
    // no font yet: the first cell
    EXPECT_EQ(valuetip_cell(40, 37, 0, 0), (TipCell{0, 0}));
}

struct FindCase {
    const char* name;
    const char32_t* line;
    const char16_t* symbol;
    UW col;
    bool found;
    UW start, end;
};

class TipFindName : public testing::TestWithParam<FindCase> {};

TEST_P(TipFindName, GivesTheNamesColumns) {
    const FindCase& c = GetParam();
    std::u32string line(c.line);
    UW start = 99, end = 99;
    EXPECT_EQ(vtip_findname(line.data(), line.size(), c.symbol, c.col, &start, &end), c.found);
    EXPECT_EQ(start, c.found ? c.start : 99);
    EXPECT_EQ(end, c.found ? c.end : 99);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TipFindName,
    testing::Values(
        FindCase{"AtTheStart", U"abc←1", u"abc", 1, true, 0, 3},
        // the search starts at the column less the name's length: the earlier x is skipped
        FindCase{"TheOneUnderTheColumn", U"x+y×x", u"x", 4, true, 4, 5},
        FindCase{"AnEarlierCopyFromColumnLessLength", U"ab ab ab", u"ab", 4, true, 3, 5},
        FindCase{"OneLeadingBlankSkipped", U"r←total+1", u" total", 3, true, 2, 7},
        FindCase{"AtTheEndOfTheLine", U"1+value", u"value", 6, true, 2, 7},
        FindCase{"NotInTheLine", U"a+b", u"c", 1, false, 0, 0},
        FindCase{"LongerThanTheLine", U"ab", u"abc", 0, false, 0, 0},
        FindCase{"OnlyBeforeTheSearchStart", U"foo+1+2+3+4", u"foo", 9, false, 0, 0},
        FindCase{"ABlankNameIsNone", U"a b", u" ", 1, false, 0, 0}),
    [](const testing::TestParamInfo<FindCase>& i) { return std::string(i.param.name); });

}  // namespace
