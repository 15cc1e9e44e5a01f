// The session log file's names, layout, reader and writer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "logbytes.h"
#include "platform/pfile.h"
#include "session/sesslog.h"

namespace {

std::u32string named(const char32_t* name) {
    char32_t out[LOG_NAMECAP];
    size_t n = logfilename(name, std::char_traits<char32_t>::length(name), out, LOG_NAMECAP);
    EXPECT_EQ(out[n], 0u);
    return std::u32string(out, n);
}

struct NameCase {
    const char* what;
    const char32_t* name;
    const char32_t* file;
};
const NameCase namecases[] = {
    {"plain name gets the extension", U"logs/mylog", U"logs/mylog.vlf"},
    {"backslash folders", U"C:\\logs\\mylog", U"C:\\logs\\mylog.vlf"},
    {"own extension kept", U"logs/my.log", U"logs/my.log"},
    {"ending in a separator kept", U"logs/", U"logs/"},
    {"drive alone kept", U"C:", U"C:"},
    {"dot and no separator kept", U"my.log", U"my.log"},
    {"dot only in a folder", U"my.d/log", U"my.d/log.vlf"},
    {"empty stays empty", U"", U""},
    {"bare name", U"session", U"session.vlf"},
};
class LogName : public ::testing::TestWithParam<NameCase> {};
TEST_P(LogName, ExtensionRule) { EXPECT_EQ(named(GetParam().name), GetParam().file); }
INSTANTIATE_TEST_SUITE_P(Names, LogName, ::testing::ValuesIn(namecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST(LogName, CutToTheBufferGiven) {
    char32_t out[6];
    EXPECT_EQ(logfilename(U"abcdefgh", 8, out, 6), 5u);
    EXPECT_EQ(std::u32string(out), U"abcde");
}

TEST(LogName, NullDevice) {
    for (const char32_t* n : {U"nul", U"NUL", U"Nul.vlf", U"nul.VLF"}) EXPECT_TRUE(lognamenull(n));
    for (const char32_t* n : {U"nu", U"null", U"nul.log", U"nul.vlfx", U"/nul", U""}) EXPECT_FALSE(lognamenull(n));
}

TEST(LogName, AutomaticNameFollowsInUse) {
    setenv("LOG_FILE", "logs/mylog", 1);
    unsetenv("LOG_FILE_INUSE");
    EXPECT_EQ(std::u32string(smlogname()), U"logs/mylog.vlf");
    setenv("LOG_FILE_INUSE", "", 1);   // empty counts as in use
    EXPECT_EQ(std::u32string(smlogname()), U"logs/mylog.vlf");
    // without a session the in-use setting is not asked
    setenv("LOG_FILE_INUSE", "0", 1);
    EXPECT_EQ(std::u32string(smlogname()), U"logs/mylog.vlf");
    unsetenv("LOG_FILE_INUSE");
    // too long for a name: the null device, no error at start-up
    setenv("LOG_FILE", std::string(1024, 'a').c_str(), 1);
    EXPECT_TRUE(lognamenull(smlogname()));
    unsetenv("LOG_FILE");
}

TEST(LogName, CurrentNameFromTheSetting) {
    setenv("LOG_FILE", "logs/mylog", 1);
    smsetlogname(U"other");
    EXPECT_EQ(std::u32string(smcurlog), U"other.vlf");
    smsetlogname(nullptr);
    EXPECT_EQ(std::u32string(smcurlog), U"other.vlf");
    // a name that would be cut names another file: the current one stays
    std::u32string longname(LOG_NAMECAP - 4, U'a');
    EXPECT_FALSE(smsetlogname(longname.c_str()));
    EXPECT_EQ(std::u32string(smcurlog), U"other.vlf");
    longname.pop_back();
    EXPECT_TRUE(smsetlogname(longname.c_str()));
    EXPECT_EQ(std::u32string(smcurlog), longname + U".vlf");
    EXPECT_EQ(apl_catch([] { smresetlogname(); }), 0u);
    EXPECT_EQ(std::u32string(smcurlog), U"logs/mylog.vlf");
    setenv("LOG_FILE", std::string(1024, 'a').c_str(), 1);
    EXPECT_EQ(apl_catch([] { smresetlogname(); }), ERR_LIMIT);
    EXPECT_EQ(std::u32string(smcurlog), U"logs/mylog.vlf");
    unsetenv("LOG_FILE");
}

TEST(LogCost, LinesCostTheirRecordAndText) {
    EXPECT_EQ(loglinecost(0, true), 11u);
    EXPECT_EQ(loglinecost(0, false), 15u);
    EXPECT_EQ(loglinecost(1, true), 16u);
    EXPECT_EQ(loglinecost(4, true), 17u);
    // no length wraps round to a small cost
    EXPECT_EQ(loglinecost(INT64_MAX, true), UINT64_MAX);
    EXPECT_EQ(loglinecost(INT64_MAX / 4 + 1, true), UINT64_MAX);
    EXPECT_EQ(loglinecost(-1, true), UINT64_MAX);
}

// ---- files -------------------------------------------------------------------------------

struct Lines {
    std::vector<std::u32string> v;
};
void lineof(void* ctx, int32_t i, const char32_t** chars, int64_t* len) {
    auto& s = static_cast<Lines*>(ctx)->v[size_t(i)];
    *chars = s.empty() ? nullptr : s.data();
    *len = int64_t(s.size());
}

// Every line of a file, or the stage at which reading stopped.
struct Read {
    int open;
    std::vector<std::u32string> lines;
    bool failed;
};
Read readall(const std::string& path) {
    Read r{};
    LogReader lr;
    r.open = logread_open(path.c_str(), &lr);
    if (r.open != LO_OPEN) return r;
    for (int32_t i = 0; i < lr.count; i++) {
        int64_t len;
        if (logread_next(&lr, &len) < 0) {
            r.failed = true;
            break;
        }
        std::u32string s(size_t(len), U'?');
        if (!logread_chars(&lr, s.data(), len)) {
            r.failed = true;
            break;
        }
        r.lines.push_back(s);
    }
    EXPECT_TRUE(logread_close(&lr));
    return r;
}

class LogFile : public ::testing::Test {
protected:
    std::string path;
    void SetUp() override { path = owntemp("session.vlf"); }
    void TearDown() override {
        pfile_iohook = nullptr;
        std::remove(path.c_str());
    }
    bool write(Lines lines) {
        LogSource src{lineof, &lines};
        return logwrite(path.c_str(), int32_t(lines.v.size()), &src);
    }
};

TEST_F(LogFile, WrittenLayout) {
    ASSERT_TRUE(write({{U"ab", U"", U"\U0001D400"}}));
    std::string want = header(2, 164, 3) + w32(0x09000009) + w64(2) + w32('a') + w32('b') + w32(0x07000007) +
                       w64(0) + w32(0x09000009) + w64(1) + w32(0x1D400);
    EXPECT_EQ(bytesof(path), want);
    Read r = readall(path);
    EXPECT_EQ(r.open, LO_OPEN);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.lines, (std::vector<std::u32string>{U"ab", U"", U"\U0001D400"}));
}

TEST_F(LogFile, ElementWidthsAndVersions) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"version 1: 4-byte characters, no type words",
         header(1, 164, 2) + w64(1) + w32(0x2375) + w64(0), {U"\u2375", U""}},
        {"1-byte characters of types 7 and 0",
         header(2, 164, 2) + w32(0x07000007) + w64(3) + "abc" + w32(0x00000000) + w64(2) + "\xE9z",
         {U"abc", U"\u00E9z"}},
        {"2-byte characters", header(2, 164, 1) + w32(0x08000008) + w64(2) + std::string("\x75\x23\x41\x00", 4), {U"\u2375A"}},
        {"the type in the low four bits", header(2, 164, 1) + w32(0x09000019) + w64(1) + w32('q'), {U"q"}},
    };
    for (auto& c : cases) {
        putbytes(path, c.bytes);
        Read r = readall(path);
        EXPECT_EQ(r.open, LO_OPEN) << c.what;
        EXPECT_FALSE(r.failed) << c.what;
        EXPECT_EQ(r.lines, c.lines) << c.what;
    }
}

TEST_F(LogFile, RefusedRecordsStopReadingKeepingEarlierLines) {
    const std::string good = w32(0x09000009) + w64(1) + w32('x');
    struct Case {
        const char* what;
        std::string rest;
    } cases[] = {
        {"floats", w32(0x05000005) + w64(1) + w64(0)},
        {"nested", w32(0x06000006) + w64(1) + w64(0)},
        {"references", w32(0x0F00000F) + w64(1) + w64(0)},
        {"integers", w32(0x04000004) + w64(1) + w32(7)},
        {"negative length", w32(0x09000009) + w64(-1)},
        {"short characters", w32(0x09000009) + w64(3) + w32('y')},
        {"short length", w32(0x09000009) + "\x01\x00"},
        {"no record", ""},
    };
    for (auto& c : cases) {
        putbytes(path, header(2, 164, 2) + good + c.rest);
        Read r = readall(path);
        EXPECT_TRUE(r.failed) << c.what;
        EXPECT_EQ(r.lines, std::vector<std::u32string>{U"x"}) << c.what;
    }
}

TEST_F(LogFile, Headers) {
    struct Case {
        const char* what;
        std::string bytes;
        int open;
    } cases[] = {
        {"second word not 164", header(2, 165, 0), LO_BADHEADER},
        {"negative count", header(2, 164, -1), LO_BADHEADER},
        {"short header", header(2, 164, 0).substr(0, 11), LO_ABSENT},
        {"empty file", "", LO_ABSENT},
        {"no lines", header(2, 164, 0), LO_OPEN},
    };
    for (auto& c : cases) {
        putbytes(path, c.bytes);
        EXPECT_EQ(readall(path).open, c.open) << c.what;
    }
    std::remove(path.c_str());
    EXPECT_EQ(readall(path).open, LO_ABSENT);
}

int failat;
int failingstep(int step) { return step == failat ? EIO : 0; }

TEST_F(LogFile, FailedWriteKeepsTheOldLog) {
    ASSERT_TRUE(write({{U"old"}}));
    std::string old = bytesof(path);
    failat = PIO_WRITE;
    pfile_iohook = failingstep;
    EXPECT_FALSE(write({{U"new", U"lines"}}));
    pfile_iohook = nullptr;
    EXPECT_EQ(bytesof(path), old);
}

TEST_F(LogFile, NoRenameWritesInPlace) {
    ASSERT_TRUE(write({{U"old"}}));
    failat = PIO_RENAME;
    pfile_iohook = failingstep;
    EXPECT_TRUE(write({{U"new", U"lines"}}));
    pfile_iohook = nullptr;
    EXPECT_EQ(readall(path).lines, (std::vector<std::u32string>{U"new", U"lines"}));
}

#ifndef _WIN32
TEST_F(LogFile, ThroughALinkModeKept) {
    std::string target = owntemp("target.vlf");
    ASSERT_TRUE(write({{U"first"}}));
    std::rename(path.c_str(), target.c_str());
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    EXPECT_TRUE(write({{U"second", U""}}));
    struct stat l, t;
    ASSERT_EQ(lstat(path.c_str(), &l), 0);
    EXPECT_TRUE(S_ISLNK(l.st_mode));
    ASSERT_EQ(stat(target.c_str(), &t), 0);
    EXPECT_EQ(t.st_mode & 07777, 0640u);
    EXPECT_EQ(readall(target).lines, (std::vector<std::u32string>{U"second", U""}));
    std::remove(target.c_str());
}
#endif

TEST_F(LogFile, UnwritableFolderFails) {
    path = "/nonexistent-folder-of-quorel/log.vlf";
    EXPECT_FALSE(write({{U"x"}}));
}

}  // namespace
