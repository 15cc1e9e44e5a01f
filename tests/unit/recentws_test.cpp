// The recent-workspace list: its length, the stored names, moving a name to
// the front and the menu texts.
#include <cstdio>
#include <cstdlib>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "session/recentws.h"

namespace {

std::u16string S(const char16_t* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

std::u16string text(const char16_t* name, int index, size_t size = 300) {
    char16_t buf[300];
    size_t n = recentws_text(name, index, buf, size);
    EXPECT_EQ(buf[n], 0);
    return std::u16string(buf, n);
}

// Without a stored length the list holds ten names.
class RecentWs : public testing::Test {
protected:
    void SetUp() override {
        setenv("INIFILE", "/nonexistent/quorel-recentws/settings", 1);
        regbasereset();
        recentws_free();
        recentws_load();
    }
    void TearDown() override {
        recentws_free();
        unsetenv("INIFILE");
        regbasereset();
    }
    static std::u16string list() {
        std::u16string l;
        for (int i = 0; i < recentws_count(); i++) l += S(recentws_name(i)) + u"|";
        return l;
    }
};

TEST_F(RecentWs, ANewNameGoesToTheFrontAndTheLastDropsOff) {
    for (int i = 0; i < 11; i++) recentws_add((u"ws" + std::u16string(1, char16_t(u'a' + i))).c_str());
    EXPECT_EQ(recentws_count(), 10);
    EXPECT_EQ(list(), u"wsk|wsj|wsi|wsh|wsg|wsf|wse|wsd|wsc|wsb|");
}

TEST_F(RecentWs, ANameAlreadyThereMovesToTheFrontAsItWasWritten) {
    for (const char16_t* n : {u"C:\\ws\\one.vws", u"c:\\WS\\alpha.vws", u"C:\\ws\\two.vws", u"C:\\ws\\three.vws"})
        recentws_add(n);
    recentws_add(u"C:\\ws\\Alpha.vws");
    EXPECT_EQ(list(), u"c:\\WS\\alpha.vws|C:\\ws\\three.vws|C:\\ws\\two.vws|C:\\ws\\one.vws|");
}

TEST_F(RecentWs, MenuTextsCarryTheMnemonicsOneToNineThenZero) {
    EXPECT_EQ(text(u"w", 0), u"&1 w");
    EXPECT_EQ(text(u"w", 8), u"&9 w");
    EXPECT_EQ(text(u"w", 9), u"1&0 w");
    EXPECT_EQ(text(u"w", 10), u"w");
    EXPECT_EQ(text(u"C:\\ws\\Alpha.vws", -1), u"Alpha in C:\\ws");
    EXPECT_EQ(text(u"C:\\a\\b.c\\Beta.x.vws", -1), u"Beta in C:\\a\\b.c");
    EXPECT_EQ(text(u"Alpha.vws", -1), u"Alpha.vws");
    EXPECT_EQ(text(u"wsname", 0, 4), u"&1 ");   // cut to the room given
}

TEST_F(RecentWs, AnOverlongNameIsCut) {
    std::u16string longname(400, u'x');
    recentws_add(longname.c_str());
    EXPECT_EQ(S(recentws_name(0)), longname.substr(0, RECENTWSCAP - 1));
}

#ifndef _WIN32
// The list on the per-user settings file.
class RecentWsPosix : public testing::Test {
protected:
    char dir[64] = "/tmp/quorel-recentws-XXXXXX";
    std::string file;
    void SetUp() override {
        ASSERT_NE(mkdtemp(dir), nullptr);
        file = std::string(dir) + "/settings";
        setenv("INIFILE", file.c_str(), 1);
        regbasereset();
        recentws_free();
    }
    void TearDown() override {
        recentws_free();
        std::remove(file.c_str());
        rmdir(dir);
        unsetenv("INIFILE");
        regbasereset();
    }
    void store(const char* text) {
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
    std::string stored() {
        std::string s;
        FILE* f = std::fopen(file.c_str(), "r");
        if (!f) return s;
        for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
        std::fclose(f);
        return s;
    }
};

TEST_F(RecentWsPosix, StoredNamesAreReadUpToTheFirstEmptyOne) {
    store("files\\last_ws0=/ws/a\nfiles\\last_ws1=/ws/b\nfiles\\last_ws2=\nfiles\\last_ws3=/ws/d\n");
    recentws_load();
    EXPECT_EQ(recentws_count(), 2);
    EXPECT_EQ(S(recentws_name(1)), u"/ws/b");
    EXPECT_EQ(recentws_name(2), nullptr);
}

TEST_F(RecentWsPosix, TheStoredLengthBoundsTheList) {
    struct {
        const char* length;
        int count;
    } cases[] = {{"2", 2}, {"0", 0}, {"51", 3}, {"-1", 3}, {"", 3}, {"x", 3}};
    for (auto& c : cases) {
        store(("files\\file_stack_size=" + std::string(c.length) +
               "\nfiles\\last_ws0=a\nfiles\\last_ws1=b\nfiles\\last_ws2=c\n").c_str());
        recentws_free();
        recentws_load();
        EXPECT_EQ(recentws_count(), c.count) << c.length;   // 10 when out of range: all three stored
    }
}

TEST_F(RecentWsPosix, LoadingTwiceKeepsTheList) {
    recentws_load();
    recentws_add(u"/ws/new");
    recentws_load();
    EXPECT_EQ(S(recentws_name(0)), u"/ws/new");
}

TEST_F(RecentWsPosix, SavingWritesEveryEntryAndLeavesLaterValues) {
    store("files\\last_ws0=/ws/a\nfiles\\last_ws5=/ws/old\n");
    recentws_load();
    recentws_add(u"/ws/b");
    recentws_save();
    std::string s = stored();
    EXPECT_NE(s.find("files\\last_ws0=/ws/b\n"), std::string::npos) << s;
    EXPECT_NE(s.find("files\\last_ws1=/ws/a\n"), std::string::npos) << s;
    EXPECT_NE(s.find("files\\last_ws5=/ws/old\n"), std::string::npos) << s;
}
#endif

}  // namespace
