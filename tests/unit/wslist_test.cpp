// The member list's size text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "exec/startup.h"
#include "oofixture.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "sysfns/qsym.h"
#include "tools/memberops.h"
#include "tools/wslist.h"

namespace {

std::u16string size(uint64_t count, bool withbytes = false, size_t cap = 64) {
    char16_t buf[64];
    char16_t* got = fmtsize(count, buf, cap, withbytes);
    EXPECT_EQ(got, buf);
    return buf;
}

TEST(FmtSize, TheUnitLadder) {
    const uint64_t K = 1024;
    struct {
        uint64_t count;
        const char16_t* want;
    } cases[] = {
        {0, u"0b"},
        {1024, u"1024b"},   // not over 1024: no division
        {1025, u"1.001Kb"},
        {1536, u"1.5Kb"},
        {1000000, u"976.6Kb"},
        {K * K, u"1024Kb"},
        {K * K + 1, u"1Mb"},
        {K * K * 3 / 2, u"1.5Mb"},
        {K * K * K * 3 / 2, u"1.5Gb"},
        {K * K * K * K * 3 / 2, u"1.5Tb"},
        {K * K * K * K * K * 3 / 2, u"1.5Pb"},
        {K * K * K * K * K * K * 3 / 2, u"1.5Eb"},
        {UINT64_MAX - 1, u"16Eb"},   // the largest count there is
        {UINT64_MAX, u"N/A"},        // -1: the size could not be had
    };
    for (auto& c : cases) EXPECT_EQ(size(c.count), c.want) << c.count;
}

TEST(FmtSize, WithTheByteCount) {
    EXPECT_EQ(size(1536, true), u"1.5Kb (1536 bytes)");
    EXPECT_EQ(size(5, true), u"5b (5 bytes)");
    // the whole count, also past 32 bits
    EXPECT_EQ(size(uint64_t(8) << 30, true), u"8Gb (8589934592 bytes)");
    EXPECT_EQ(size(UINT64_MAX, true), u"N/A");
}

TEST(FmtSize, CutToTheRoomGiven) {
    EXPECT_EQ(size(1536, false, 4), u"1.5");
    EXPECT_EQ(size(1536, true, 9), u"1.5Kb (1");
    char16_t one[1] = {u'x'};
    fmtsize(1536, one, 1, false);
    EXPECT_EQ(one[0], 0);
}

// The view mode: read through the settings lookup, written to the store.
class WsListMode : public testing::Test {
protected:
    std::string file;
    bool keptsessionless = sessionless;
    void SetUp() override {
        sessionless = false;   // the registry is written with a development session only
        unsetenv("EXPLORER_WSVIEW_LISTMODE");
        file = (std::filesystem::temp_directory_path() / "quorel-wslist-settings").string();
        std::remove(file.c_str());
        setenv("INIFILE", file.c_str(), 1);
        regbasereset();
    }
    void TearDown() override {
        regdeletevalue(u"Explorer\\WSView\\ListMode");
        unsetenv("EXPLORER_WSVIEW_LISTMODE");
        std::remove(file.c_str());
        unsetenv("INIFILE");
        regbasereset();
        sessionless = keptsessionless;
    }
};

TEST_F(WsListMode, StoredTextsSelectTheirModeInAnyCase) {
    struct {
        const char* stored;
        int32_t want;
    } cases[] = {{"LargeIcons", WSLIST_LARGEICONS}, {"smallicons", WSLIST_SMALLICONS}, {"LISTVIEW", WSLIST_LIST},
                 {"reportview", WSLIST_REPORT},     {"Details", WSLIST_SMALLICONS},    {"ReportView2", WSLIST_SMALLICONS},
                 {"Report", WSLIST_SMALLICONS},     {"", WSLIST_SMALLICONS}};
    for (auto& c : cases) {
        setenv("EXPLORER_WSVIEW_LISTMODE", c.stored, 1);
        EXPECT_EQ(wslist_loadmode(u"Explorer\\WSView", WSLIST_SMALLICONS), c.want) << c.stored;
    }
    setenv("EXPLORER_WSVIEW_LISTMODE", (std::string(250, ' ') + "List").c_str(), 1);
    EXPECT_EQ(wslist_loadmode(u"Explorer\\WSView", WSLIST_LIST), WSLIST_LIST) << "254 characters count as none";
    unsetenv("EXPLORER_WSVIEW_LISTMODE");
    EXPECT_EQ(wslist_loadmode(u"Explorer\\WSView", WSLIST_REPORT), WSLIST_REPORT);
}

TEST_F(WsListMode, TheModeIsStoredUnderTheOwnersKey) {
    wslist_savemode(u"Explorer\\WSView", WSLIST_REPORT);
    EXPECT_EQ(wslist_loadmode(u"Explorer\\WSView", WSLIST_LARGEICONS), WSLIST_REPORT);
    char16_t buf[32];
    long n = regreadbase(u"Explorer\\WSView\\ListMode", buf, 32);
    EXPECT_EQ(std::u16string(buf, size_t(n < 0 ? 0 : n)), u"ReportView");
    wslist_savemode(u"Explorer\\WSView", 505);   // a sort command: no mode
    EXPECT_EQ(wslist_loadmode(u"Explorer\\WSView", WSLIST_LARGEICONS), WSLIST_REPORT);
}

// ---- columns, order and tips ---------------------------------------------------------------

TEST(WsListOrder, TextsCompareWithoutCaseThenByLength) {
    struct {
        const char16_t *a, *b;
        int sign;
    } cases[] = {
        {u"abc", u"abc", 0},  {u"abc", u"ABC", 0},    {u"abc", u"abd", -1}, {u"Abd", u"abc", 1},
        {u"ab", u"abc", -1},  {u"abc", u"ab", 1},     {u"", u"", 0},        {u"", u"a", -1},
        {u"Z", u"a", 1},      {u"_a", u"a", -1},      // '_' before the lower-case letters
        {u"\u00e9", u"z", 1}, // past ASCII: the code units
    };
    for (auto& c : cases) {
        const int r = wslist_cmptext(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << std::string(c.a, c.a + std::char_traits<char16_t>::length(c.a)).size();
    }
}

TEST(WsListOrder, SortCommandsAndTheirColumns) {
    struct {
        int32_t command, column;
    } cases[] = {{505, WSC_NAME},        {506, WSC_TYPE},     {507, WSC_SIZE},       {508, WSC_MODIFIEDON},
                 {509, WSC_DESCRIPTION}, {510, WSC_LOCATION}, {511, WSC_MODIFIEDBY}, {512, WSC_MESSAGE}};
    for (auto& c : cases) {
        EXPECT_EQ(wslist_sortcolumn(c.command), c.column) << c.command;
        EXPECT_EQ(wslist_columnsort(c.column), c.command) << c.column;
    }
    EXPECT_EQ(wslist_sortcolumn(504), -1);
    EXPECT_EQ(wslist_sortcolumn(513), -1);
    EXPECT_EQ(wslist_columnsort(8), 0);
}

TEST(WsListColumns, HeadersWidthsAndAlignment) {
    const char16_t* headers[] = {u"Name", u"Message", u"Location", u"Type", u"Description", u"Size", u"Modified on",
                                 u"Modified by"};
    const int32_t widths[] = {120, 0, 120, 100, 120, 75, 150, 100};
    for (int32_t c = 0; c < WSLIST_NCOLUMNS; c++) {
        EXPECT_EQ(std::u16string(WSLIST_COLUMNS[c].header), headers[c]);
        EXPECT_EQ(WSLIST_COLUMNS[c].width, widths[c]) << c;
        EXPECT_EQ(WSLIST_COLUMNS[c].right, c == WSC_SIZE) << c;
    }
}

TEST(WsListTips, EachToolButtonHasItsText) {
    struct {
        int32_t command;
        const char16_t* text;
    } cases[] = {{22, u"List parent"},          {501, u"Large Icons"},       {502, u"Small Icons"},
                 {503, u"List"},                {504, u"Details"},           {505, u"Sort by name"},
                 {507, u"Sort by size"},        {508, u"Sort by timestamp"}, {506, u"Sort by class"},
                 {509, u"Sort by description"}, {14, u"Copy to new namespace"}, {12, u"Delete"},
                 {20, u"Find object in workspace"}, {21, u"Properties"},     {23, u"Create New Namespace"},
                 {510, u""},                    {0, u""},                    {13, u""}};
    for (auto& c : cases) EXPECT_EQ(std::u16string(wslist_tiptext(c.command)), c.text) << c.command;
}

TEST(WsListDates, FormsByFlags) {
    std::tm t{};
    t.tm_year = 2026 - 1900, t.tm_mon = 2, t.tm_mday = 4, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7, t.tm_wday = 3;
    struct {
        int flags;
        const char16_t* want;
    } cases[] = {
        {WSD_LONG, u"Wednesday, 04 March 2026"},
        {WSD_LONG | WSD_TIME, u"Wednesday, 04 March 2026 09:05"},
        {WSD_LONG | WSD_TIME | WSD_SECONDS, u"Wednesday, 04 March 2026 09:05:07"},
        {WSD_TIME, u"03/04/26 09:05"},
        {0, u"03/04/26"},
    };
    for (auto& c : cases) {
        char16_t b[64];
        wslist_datetext(&t, b, 64, c.flags);
        EXPECT_EQ(std::u16string(b), c.want) << c.flags;
    }
    char16_t small[6];
    wslist_datetext(&t, small, 6, WSD_LONG);
    EXPECT_EQ(std::u16string(small), u"Wedne") << "cut to the room given";
}

// The cells of members in a workspace.
class WsListCells : public OoFixture {
protected:
    void SetUp() override {
        OoFixture::SetUp();
        qsym_init();
    }
    void TearDown() override {
        EXPECT_EQ(wsguard_depth, 0) << "every guard left";
        OoFixture::TearDown();
    }
    static std::u16string cell(const char16_t* name, int32_t column, bool global = true) {
        char16_t b[256] = u"stale";
        wslist_celltext(name, column, b, 256, global);
        return b;
    }
};

TEST_F(WsListCells, EachColumnOfAVariableAFunctionAndANamespace) {
    ASSERT_EQ(run(U"v←⍳10 ⋄ 'ns'⎕NS⍬ ⋄ ns.m←2 2⍴⍳4 ⋄ ⎕FX 'r←f x' 'r←x'"), 0u);
    struct {
        const char16_t* name;
        int32_t column;
        const char16_t* want;
    } cases[] = {
        {u"#.v", WSC_NAME, u"v"},         {u"#.ns.m", WSC_NAME, u"m"},     {u"#.v", WSC_TYPE, u"Variable"},
        {u"#.f", WSC_TYPE, u"Function"},  {u"#.ns", WSC_TYPE, u"Namespace"}, {u"#.v", WSC_MESSAGE, u""},
        {u"#.v", WSC_MODIFIEDON, u""},    {u"#.v", WSC_MODIFIEDBY, u""},   {u"#.nosuch", WSC_TYPE, u""},
        {u"#.nosuch", WSC_SIZE, u""},     {u"#.ns.nosuch", WSC_NAME, u""},
    };
    for (auto& c : cases) EXPECT_EQ(cell(c.name, c.column), c.want) << int(c.column);
    EXPECT_EQ(cell(u"#.ns.m", WSC_DESCRIPTION).substr(0, 8), u"Matrix: ");
    EXPECT_NE(cell(u"#.f", WSC_DESCRIPTION).find(u"f x"), std::u16string::npos) << "a function's header";
    const std::u16string size = cell(u"#.v", WSC_SIZE);
    ASSERT_GE(size.size(), 2u);
    EXPECT_EQ(size.back(), u'b');
    EXPECT_FALSE(cell(u"#.f", WSC_MODIFIEDON).empty()) << "the time it was fixed";
}

TEST_F(WsListCells, KeysOfSizeAndFixTime) {
    ASSERT_EQ(run(U"small←1 ⋄ big←⍳10000 ⋄ ⎕FX 'r←f' 'r←1'"), 0u);
    EXPECT_GT(wslist_objsize(u"#.big"), wslist_objsize(u"#.small"));
    EXPECT_GT(wslist_objsize(u"#.small"), 0);
    EXPECT_EQ(wslist_objsize(u"#.nosuch"), 0) << "a name not found sorts first";
    EXPECT_GT(wslist_fixkey(u"#.f"), 0);
    EXPECT_EQ(wslist_fixkey(u"#.small"), 0) << "only a defined function has a fix time";
    EXPECT_EQ(wslist_fixkey(u"#.nosuch"), 0);
}

TEST_F(WsListCells, GlobalValuesUnderTheGuardAndNAWithoutIt) {
    ASSERT_EQ(run(U"x←1"), 0u);
    ASSERT_EQ(run(U"⎕FX 'f;x' 'x←2 2⍴5' '÷0'"), 0u);
    ASSERT_NE(run(U"f"), 0u) << "f stops with x local";
    EXPECT_EQ(cell(u"#.x", WSC_DESCRIPTION).substr(0, 8), u"Scalar: ") << "the global value";
    EXPECT_EQ(cell(u"#.x", WSC_DESCRIPTION, false).substr(0, 8), u"Matrix: ") << "the value in force";
    // a switch to the global values that fails: no guard
    ASSERT_EQ(run(U"⎕TRAP←999 'S'"), 0u);
    const auto kept = sihooks.trappack;
    sihooks.trappack = [] { APLERR(ERR_WSFULL); };
    aplstarted = true;   // errors come back to their recovery points
    const std::u16string refused = cell(u"#.x", WSC_TYPE);
    aplstarted = false;
    sihooks.trappack = kept;
    EXPECT_EQ(refused, u"N/A");
    EXPECT_EQ(cell(u"#.x", WSC_TYPE, false), u"Variable") << "the values in force need no guard";
}

}  // namespace
