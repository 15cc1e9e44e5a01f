// Numbered crash-file names: which files of a folder count, which one is
// deleted, and which name comes next.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "memory/fatal.h"

namespace {

// Files with set modification times, links and a removal by the shell: POSIX
// tools.  The Windows twin of the numbering is the fault test that names core1.bin.
#ifndef _WIN32
class CoreNamePosix : public testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char tmpl[] = "/tmp/corenameXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        unsetenv("MAXAPLCORES");
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        unsetenv("MAXAPLCORES");
    }

    std::string at(const char* name) const { return dir + "/" + name; }

    // A file with the given modification time (seconds after an arbitrary epoch).
    void file(const char* name, long when, const char* body = "x") const {
        std::string p = at(name);
        int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, body, std::strlen(body)), static_cast<ssize_t>(std::strlen(body)));
        close(fd);
        struct timeval tv[2] = {{1000000 + when, 0}, {1000000 + when, 0}};
        ASSERT_EQ(utimes(p.c_str(), tv), 0);
    }
    bool exists(const char* name) const {
        struct stat st;
        return lstat(at(name).c_str(), &st) == 0;
    }
    // The next name for pattern (relative to the folder) with limit.
    std::string next(const char* pattern, long limit = LONG_MAX) const {
        char buf[CORENAMEMAX];
        std::snprintf(buf, sizeof buf, "%s/%s", dir.c_str(), pattern);
        corename_next(buf, limit);
        return buf;
    }
};
#endif

TEST(CoreNameNumber, OnlyPrefixDigitsSuffixCount) {
    struct {
        const char* name;
        const char* prefix;
        const char* suffix;
        long want;
    } rows[] = {
        {"core3.bin", "core", ".bin", 3},
        {"core03.bin", "core", ".bin", 3},
        {"core12", "core", "", 12},
        {"mycore3.bin", "core", ".bin", -1},
        {"core3.bin.bak", "core", ".bin", -1},
        {"core.bin", "core", ".bin", -1},
        {"corex.bin", "core", ".bin", -1},
        {"core3x.bin", "core", ".bin", -1},
        {"core12x", "core", "", -1},
        {"core-3.bin", "core", ".bin", -1},
        {"core1234567890123456789.bin", "core", ".bin", -1},   // too many digits
    };
    for (const auto& r : rows) EXPECT_EQ(corename_number(r.name, r.prefix, r.suffix), r.want) << r.name;
}

#ifndef _WIN32
TEST_F(CoreNamePosix, NewestNumberPlusOne) {
    file("core3.bin", 10);
    file("core7.bin", 20);
    EXPECT_EQ(next("core*.bin"), at("core8.bin"));
    EXPECT_TRUE(exists("core3.bin"));
    EXPECT_TRUE(exists("core7.bin"));
}

TEST_F(CoreNamePosix, NewestByTimeNotByNumber) {
    file("core3.bin", 20);
    file("core7.bin", 10);
    EXPECT_EQ(next("core*.bin"), at("core4.bin"));
}

TEST_F(CoreNamePosix, NothingThereGivesOne) {
    EXPECT_EQ(next("core*"), at("core1"));
}

TEST_F(CoreNamePosix, AtTheLimitTheOldestGoes) {
    file("core3.bin", 10);
    file("core7.bin", 20);
    EXPECT_EQ(next("core*.bin", 2), at("core8.bin"));
    EXPECT_FALSE(exists("core3.bin"));
    EXPECT_TRUE(exists("core7.bin"));
}

TEST_F(CoreNamePosix, BelowTheLimitNothingGoes) {
    file("core3.bin", 10);
    file("core7.bin", 20);
    next("core*.bin", 3);
    EXPECT_TRUE(exists("core3.bin"));
}

TEST_F(CoreNamePosix, NoLimitMeansNoDeletion) {
    // A limit of 0 writes no crash file: none may be deleted for it.
    file("core3.bin", 10);
    next("core*.bin", 0);
    EXPECT_TRUE(exists("core3.bin"));
}

TEST_F(CoreNamePosix, LookAlikesAreNeverCountedNorDeleted) {
    // The look-alikes are older than the real crash file (so they would be the
    // oldest) and carry larger numbers (so they would set the next number).
    file("mycore30.bin", 1);
    file("core31.bin.bak", 2);
    file("core.bin", 3);
    file("corex.bin", 4);
    ASSERT_EQ(mkdir(at("core40.bin").c_str(), 0700), 0);             // a folder
    ASSERT_EQ(symlink("/etc/passwd", at("core41.bin").c_str()), 0);  // a link
    file("core5.bin", 50);
    EXPECT_EQ(next("core*.bin", 1), at("core6.bin"));
    EXPECT_FALSE(exists("core5.bin"));   // the one real crash file, at the limit
    for (const char* n : {"mycore30.bin", "core31.bin.bak", "core.bin", "corex.bin", "core40.bin", "core41.bin"})
        EXPECT_TRUE(exists(n)) << n;
}

TEST_F(CoreNamePosix, AnExistingNameIsPassedOver) {
    file("core3.bin", 10);
    file("core7.bin", 20);
    file("core8.bin", 5);   // older than core7, so core8 would be chosen
    file("core9.bin", 6);
    EXPECT_EQ(next("core*.bin"), at("core10.bin"));
}

TEST_F(CoreNamePosix, MalformedPatternsGiveTheDefault) {
    char a[CORENAMEMAX] = "a*b*c";
    corename_next(a, 5);
    EXPECT_STREQ(a, "aplcore");
    char b[CORENAMEMAX] = "dir*/core";
    corename_next(b, 5);
    EXPECT_STREQ(b, "aplcore");
}

TEST_F(CoreNamePosix, ANameWithoutStarIsLeftAlone) {
    char a[CORENAMEMAX] = "/somewhere/mycore";
    aplcorename(a);
    EXPECT_STREQ(a, "/somewhere/mycore");
}

TEST_F(CoreNamePosix, CurrentFolderWhenNoFolderIsGiven) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    file("core2", 10);
    char a[CORENAMEMAX] = "core*";
    corename_next(a, LONG_MAX);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_STREQ(a, "core3");
}

TEST_F(CoreNamePosix, LimitFromTheSetting) {
    file("core3.bin", 10);
    file("core7.bin", 20);
    setenv("MAXAPLCORES", "2", 1);
    char a[CORENAMEMAX];
    std::snprintf(a, sizeof a, "%s/core*.bin", dir.c_str());
    aplcorename(a);
    EXPECT_EQ(std::string(a), at("core8.bin"));
    EXPECT_FALSE(exists("core3.bin"));
}

TEST_F(CoreNamePosix, TheNameStaysWithinItsRoom) {
    // The longest pattern for this folder; the next number needs one more digit
    // than fits, so the prefix gives way by as much.
    size_t room = CORENAMEMAX - 1 - (dir.size() + 1);
    std::string prefix(room - 5, 'p');
    file((prefix + "99.bin").c_str(), 10);
    std::string got = next((prefix + "*.bin").c_str());
    EXPECT_EQ(got, at((prefix.substr(0, prefix.size() - 2) + "100.bin").c_str()));
    EXPECT_EQ(got.size(), size_t(CORENAMEMAX - 1));
}

TEST_F(CoreNamePosix, WhenNumberAndSuffixDoNotFitTheNumberStandsAlone) {
    size_t room = CORENAMEMAX - 1 - (dir.size() + 1);
    std::string suffix(room - 1, 's');
    file(("9" + suffix).c_str(), 10);
    EXPECT_EQ(next(("*" + suffix).c_str()), at("10"));
}
#endif

}  // namespace
