// The search dialogs' rules without windows: the find history's order and
// length, the options kept with its entries, what the Find and Replace
// dialog enables for each kind of window, the direction of Find Next, Find
// Objects' stored check boxes and the criteria made of them, and the
// directory list's text form.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/edcodes.h"
#include "editor/jwm.h"
#include "editor/jwmsearch.h"
#include "tools/dirlist.h"
#include "tools/findobj.h"
#include "tools/findopts.h"

namespace {

// ---- the histories ------------------------------------------------------------------------

class FindHistoryList : public ::testing::Test {
protected:
    void TearDown() override { find_clearhistory(&h); }
    void push(const std::u16string& t, int32_t options = 0) {
        ASSERT_TRUE(find_pushhistory(&h, t.data(), t.size(), options));
    }
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> out;
        for (int i = 0; i < find_historycount(&h); i++) out.push_back(h.entry[i].text);
        return out;
    }
    FindHistory h{};
};

TEST_F(FindHistoryList, NewestFirstAndTheEleventhDistinctTextDropsTheOldest) {
    for (int i = 1; i <= 10; i++) push(u"t" + std::u16string(1, char16_t(u'0' + i % 10)));
    ASSERT_EQ(find_historycount(&h), 10);
    EXPECT_EQ(texts().front(), u"t0");
    EXPECT_EQ(texts().back(), u"t1");
    push(u"eleven");
    ASSERT_EQ(find_historycount(&h), 10) << "never more than ten";
    EXPECT_EQ(texts().front(), u"eleven");
    EXPECT_EQ(texts().back(), u"t2") << "the oldest, t1, went";
    for (const std::u16string& t : texts()) EXPECT_NE(t, u"t1");
}

TEST_F(FindHistoryList, ARepeatedTextMovesToTheTopWithTheOptionsNowCurrent) {
    push(u"alpha", JSM_MATCHCASE);
    push(u"beta", 0);
    push(u"gamma", 0);
    push(u"alpha", JSM_REGEX | JSM_WHOLEWORD);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"alpha", u"gamma", u"beta"})) << "kept once, moved up";
    EXPECT_EQ(h.entry[0].datum, JSM_REGEX | JSM_WHOLEWORD);
    // the comparison is exact: another case is another text
    push(u"Beta", 0);
    EXPECT_EQ(find_historycount(&h), 4);
    // a full list: a repeat of the last entry drops nothing
    for (const char16_t* t : {u"c", u"d", u"e", u"f", u"g", u"h"}) push(t);
    ASSERT_EQ(find_historycount(&h), 10);
    push(u"beta", 7);
    EXPECT_EQ(texts().front(), u"beta");
    EXPECT_EQ(texts().back(), u"gamma") << "nothing pushed out by a repeat";
    EXPECT_EQ(find_historycount(&h), 10);
}

TEST_F(FindHistoryList, AnEmptyTextIsNotKept) {
    push(u"");
    EXPECT_EQ(find_historycount(&h), 0);
    push(u"x");
    push(u"");
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"x"});
}

TEST(MruInsert, AnEqualEntryTakesTheNewDatumAndTheNewTextIsFreed) {
    // a caseless comparison, as a list of file names might use
    auto caseless = [](const char16_t* a, const char16_t* b) {
        auto low = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        for (; *a && low(*a) == low(*b); a++, b++) {}
        return int(low(*a)) - int(low(*b));
    };
    auto dup = [](const char16_t* t) {
        size_t n = std::char_traits<char16_t>::length(t) + 1;
        auto* p = static_cast<char16_t*>(std::malloc(n * 2));
        std::memcpy(p, t, n * 2);
        return p;
    };
    MruEntry list[3]{};
    mru_insert(list, 3, {dup(u"one"), 1}, caseless);
    mru_insert(list, 3, {dup(u"two"), 2}, caseless);
    mru_insert(list, 3, {dup(u"ONE"), 3}, caseless);
    EXPECT_EQ(std::u16string(list[0].text), u"one") << "the kept text, not the new one";
    EXPECT_EQ(list[0].datum, 3);
    EXPECT_EQ(std::u16string(list[1].text), u"two");
    EXPECT_EQ(list[2].text, nullptr);
    for (MruEntry& e : list) std::free(e.text);
}

// ---- the options and the dialog's enabling ----------------------------------------------------

TEST(FindOptions, EachBoxShowsItsBitOfTheSharedOptions) {
    struct {
        int control;
        int32_t bit;
    } cases[] = {
        {202, 1}, {216, 2}, {204, 4}, {170, 8}, {208, 16}, {16584, 32}, {171, 0}, {4100, 0},
    };
    for (auto& c : cases) EXPECT_EQ(find_optionbit(c.control), c.bit) << c.control;
    EXPECT_EQ(find_withbit(JSM_REGEX, JSM_MATCHCASE, true), JSM_REGEX | JSM_MATCHCASE);
    EXPECT_EQ(find_withbit(JSM_REGEX | JSM_MATCHCASE, JSM_MATCHCASE, false), JSM_REGEX);
    // a history entry's options replace bits 0 to 5 only
    EXPECT_EQ(find_pickedoptions(JSM_FOLDED | JSM_REGEX, JSM_MATCHCASE | JSM_FOLDED), JSM_FOLDED | JSM_MATCHCASE);
}

struct StateCase {
    const char* name;
    int32_t kind;
    bool readonly, canundo, canredo;
    int32_t state;
    std::vector<int> enabled;   // the controls on; every other of FRC_ENABLED off
};

class FindReplaceState : public ::testing::TestWithParam<StateCase> {};

TEST_P(FindReplaceState, TheWindowKindDecidesTheControlsEnabled) {
    const StateCase& c = GetParam();
    int32_t s = findreplace_statefor(c.kind, c.readonly, c.canundo, c.canredo);
    EXPECT_EQ(s, c.state);
    for (int id : FRC_ENABLED) {
        bool want = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
        EXPECT_EQ(findreplace_enables(s, id), want) << "control " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FindReplaceState,
    ::testing::Values(
        StateCase{"NoWindow", -1, false, true, true, 0, {}},
        StateCase{"Session", JK_SESSION, false, false, false, 319, {4097, 4098, 4100, 4104, 4112, 4128, 4352, 174, 175}},
        StateCase{"TracerFindsOnly", JK_TRACER, false, true, true, 7, {4097, 4098, 4100, 175}},
        StateCase{"Editor", JK_EDITOR, false, true, true, 511,
                  {4097, 4098, 4100, 4104, 4112, 4128, 4160, 4224, 4352, 174, 175}},
        StateCase{"EditorNothingToUndo", JK_EDITOR, false, false, true, 447,
                  {4097, 4098, 4100, 4104, 4112, 4128, 4224, 4352, 174, 175}},
        StateCase{"EditorNothingToRedo", JK_EDITOR, false, true, false, 383,
                  {4097, 4098, 4100, 4104, 4112, 4128, 4160, 4352, 174, 175}},
        StateCase{"ReadOnlyEditorNoReplace", JK_EDITOR, true, true, true, 199, {4097, 4098, 4100, 4160, 4224, 175}}),
    [](const ::testing::TestParamInfo<StateCase>& i) { return std::string(i.param.name); });

TEST(FindNext, ShiftSearchesTheOtherWayWithoutChangingTheChoice) {
    EXPECT_EQ(find_nextcommand(0, false), CMD_NX);
    EXPECT_EQ(find_nextcommand(0, true), CMD_PV);
    EXPECT_EQ(find_nextcommand(JSM_UPWARDS, false), CMD_PV);
    EXPECT_EQ(find_nextcommand(JSM_UPWARDS | JSM_MATCHCASE, true), CMD_NX);
}

struct MoveCase {
    const char* name;
    FindRect dialog, found;
    int32_t width, height;
    bool moved;
    int32_t x, y;   // when moved
};

class AutoMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(AutoMove, TheDialogLeavesTheFoundTextWhereTheScreenAllows) {
    const MoveCase& c = GetParam();
    int32_t x = -7, y = -7;
    ASSERT_EQ(findreplace_moveoff(c.dialog, c.found, c.width, c.height, &x, &y), c.moved);
    if (!c.moved) return;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Places, AutoMove,
    ::testing::Values(
        MoveCase{"TextBesideTheDialogStays", {100, 100, 500, 300}, {500, 300, 560, 316}, 1024, 768, false, 0, 0},
        MoveCase{"BelowAndRightOfTheText", {100, 100, 500, 300}, {200, 150, 260, 166}, 1024, 768, true, 260, 166},
        MoveCase{"AboveWhenBelowLeavesTheScreen", {100, 560, 500, 760}, {200, 650, 260, 666}, 1024, 768, true, 260,
                 450},
        MoveCase{"LeftWhenRightLeavesTheScreen", {700, 100, 1000, 300}, {900, 150, 980, 166}, 1024, 768, true, 600,
                 166},
        MoveCase{"NoRoomUpOrDownMovesOnlySideways", {0, 0, 400, 200}, {10, 100, 50, 120}, 1024, 300, true, 50, 0},
        MoveCase{"NoRoomAnywhereStays", {0, 0, 400, 200}, {100, 50, 150, 66}, 400, 200, false, 0, 0},
        MoveCase{"ExactFitBelowAndRight", {0, 0, 400, 200}, {100, 50, 624, 568}, 1024, 768, true, 624, 568}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

// ---- Find Objects' check boxes ------------------------------------------------------------------

TEST(FindObjectsFlags, EachStoredBoxHasItsBit) {
    struct {
        int control;
        uint32_t bit;
    } cases[] = {
        {201, 1},    {202, 2},    {204, 4},    {208, 8},    {216, 16},    {232, 32},     {264, 64}, {328, 128},
        {456, 256},  {712, 512},  {1224, 1024}, {2248, 2048}, {16584, 16384}, {4, 0}, {100, 0},
    };
    for (auto& c : cases) EXPECT_EQ(findobj_flagbit(c.control), c.bit) << c.control;
    // the default: sub-namespaces, Match case, regular expressions, whole word, any time
    uint32_t d = 0;
    for (int b : {201, 202, 204, 216, 1224}) d |= findobj_flagbit(b);
    EXPECT_EQ(d, FO_DEFAULTFLAGS);
}

TEST(FindObjectsFlags, TheSearchOptionsOfTheBoxes) {
    auto flags = [](std::initializer_list<int> boxes) {
        uint32_t f = 0;
        for (int b : boxes) f |= findobj_flagbit(b);
        return f;
    };
    struct {
        uint32_t flags;
        int32_t options;
    } cases[] = {
        {0, FOO_CASELESS},
        {flags({202}), 0},
        {flags({204}), FOO_CASELESS | FOO_TEXTREGEX},
        {flags({202, 216, 208}), FOO_WHOLEWORD | FOO_REFS},
        {flags({202, 232, 201, 16584}), FOO_SESSION},
        {FO_DEFAULTFLAGS, FOO_TEXTREGEX | FOO_WHOLEWORD},
    };
    for (auto& c : cases) EXPECT_EQ(findobj_options(c.flags), c.options) << c.flags;
}

TEST(FindObjectsFlags, TheClassMaskTakesTheSessionNamespaceWithNamespaces) {
    EXPECT_EQ(findobj_classmask(4 | 8), 12);
    EXPECT_EQ(findobj_classmask(512), 512 | 0x8000);
    EXPECT_EQ(findobj_classmask(FO_DEFAULTCLASSES), 540 | 0x8000);
    EXPECT_EQ(findobj_classmask(2 | 1024), 0) << "no class box";
}

TEST(FindObjectsFlags, SizeFieldsInKilobytes) {
    struct {
        const char16_t* text;
        int64_t bytes;
    } cases[] = {
        {u"", 0},        {u"0", 0},        {u"10", 10240},  {u"2097152", int64_t(2097152) << 10},
        {u"-1", -1},     {u"1.5", -1},     {u"9007199254740992", -1},   // past 63 bits as bytes
        {u"9007199254740991", int64_t(9007199254740991) << 10}, {u"99999999999999999999999", -1},
    };
    for (auto& c : cases)
        EXPECT_EQ(findobj_sizebytes(c.text), c.bytes) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

TEST(FindObjectsFlags, MonthsBackRunOnPastTheEndOfAShortMonth) {
    struct {
        int y, m, d, months;
        int wy, wm, wd;
    } cases[] = {
        {2026, 5, 15, 1, 2026, 4, 15},
        {2026, 5, 31, 1, 2026, 5, 1},     // April has 30 days: the 1st of May
        {2026, 1, 10, 1, 2025, 12, 10},   // across January
        {2026, 3, 31, 1, 2026, 3, 3},     // February 2026 has 28 days
        {2024, 3, 30, 1, 2024, 3, 1},     // and 2024's 29
        {2026, 2, 5, 14, 2024, 12, 5},
        {2026, 7, 4, 0, 2026, 7, 4},
    };
    for (auto& c : cases) {
        int y = c.y, m = c.m, d = c.d;
        findobj_monthsback(&y, &m, &d, c.months);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.wy * 10000 + c.wm * 100 + c.wd) << c.y << "-" << c.m << "-" << c.d;
    }
}

// ---- the directory list's text ---------------------------------------------------------------

std::vector<std::u16string> lines(const std::u16string& t) {
    std::vector<std::u16string> out;
    DirLines l{t.data(), t.data() + t.size()};
    const char16_t* p;
    size_t n;
    while (dirlist_nextline(&l, &p, &n)) out.emplace_back(p, n);
    return out;
}

TEST(DirListText, LinesSplitAtRunsOfCarriageReturnsAndLineFeeds) {
    using V = std::vector<std::u16string>;
    EXPECT_EQ(lines(u"C:\\a\r\nD:\\b"), (V{u"C:\\a", u"D:\\b"}));
    EXPECT_EQ(lines(u"\r\n\r\nC:\\a\n\n\rD:\\b\r"), (V{u"C:\\a", u"D:\\b"}));
    EXPECT_EQ(lines(u"one"), (V{u"one"}));
    EXPECT_EQ(lines(u""), V{});
    EXPECT_EQ(lines(u"\r\n"), V{});
    EXPECT_EQ(lines(u" a b \r\n"), (V{u" a b "})) << "blanks are part of a folder";
}

TEST(DirListText, ItemsJoinWithoutAFinalLineEndAndStopAtTheBuffer) {
    char16_t buf[32];
    size_t at = dirlist_put(buf, 32, 0, u"C:\\a", 4, true);
    at = dirlist_put(buf, 32, at, u"D:\\b", 4, false);
    EXPECT_EQ(std::u16string(buf), u"C:\\a\r\nD:\\b");
    EXPECT_EQ(at, 10u);
    EXPECT_EQ(lines(buf), (std::vector<std::u16string>{u"C:\\a", u"D:\\b"})) << "read back alike";
    // a short buffer: what fits, 0-ended
    char16_t small[7];
    at = dirlist_put(small, 7, 0, u"C:\\a", 4, true);
    at = dirlist_put(small, 7, at, u"D:\\b", 4, false);
    EXPECT_EQ(std::u16string(small), u"C:\\a\r\n");
    EXPECT_EQ(at, 6u);
    EXPECT_EQ(dirlist_put(small, 0, 0, u"x", 1, true), 0u) << "no room: nothing written";
}

}  // namespace
