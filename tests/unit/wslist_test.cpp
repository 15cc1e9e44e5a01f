// The member list's size text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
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

}  // namespace
