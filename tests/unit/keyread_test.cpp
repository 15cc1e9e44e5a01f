// Reading keys from a descriptor and the keystroke log.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec/options.h"
#include "platform/pfile.h"
#include "session/console.h"
#ifndef _WIN32
#include <termios.h>

#include "ptypair.h"
#endif

namespace {

// Runs in a fresh temporary directory with bytes waiting on descriptor 0.
class KeyLog : public testing::Test {
protected:
    std::string dir;
    char saved[PATH_MAX];
    int savedin = -1;

    void SetUp() override {
        char tmpl[] = "/tmp/quorel-keylog-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        if (keylogfd >= 0) close(keylogfd);
        keylogfd = -1;
        DFLAGS &= ~DF_KEYLOG;
        if (savedin >= 0) {
            dup2(savedin, 0);
            close(savedin);
        }
        keyreadreset();
        EXPECT_EQ(chdir(saved), 0);
        std::filesystem::remove_all(dir);
    }
    void input(const std::string& bytes) {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        ASSERT_EQ(write(p[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
        close(p[1]);
        if (savedin < 0) savedin = dup(0);
        dup2(p[0], 0);
        close(p[0]);
        keyreadreset();
    }
    static std::vector<uint32_t> words(const std::string& path) {
        std::vector<uint32_t> w;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return w;
        unsigned char b[4];
        while (std::fread(b, 1, 4, f) == 4) w.push_back(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
        std::fclose(f);
        return w;
    }
};

TEST_F(KeyLog, EveryKeyReadIsRecorded) {
    DFLAGS |= DF_KEYLOG;
    keylogopen();
    ASSERT_GE(keylogfd, 0);
    input(std::string("A\r\x01") + "\xE2\x8D\xB3");
    uint64_t before = systemfiletime();
    std::vector<int32_t> keys;
    for (int i = 0; i < 4; i++) keys.push_back(keyread(0));
    uint64_t after = systemfiletime();
    // The byte 1 is skipped; the end of input has its own code.
    EXPECT_EQ(keys, (std::vector<int32_t>{65, -4, 0x2373, KEY_EOF}));
    // On disk as soon as each key is read: no close needed.
    std::vector<uint32_t> w = words(dir + "/apllog");
    ASSERT_EQ(w.size(), 16u);
    for (size_t r = 0; r < 4; r++) {
        EXPECT_EQ(int32_t(w[r * 4 + 3]), keys[r]);
        EXPECT_LT(w[r * 4 + 1], 1000000000u);
        EXPECT_LT(w[r * 4 + 2], 1000000000u);
        EXPECT_EQ(w[r * 4 + 2] % 100, 0u);
        uint64_t ticks = uint64_t(w[r * 4]) * 10000000000000000ull + uint64_t(w[r * 4 + 1]) * 10000000ull +
                         w[r * 4 + 2] / 100;
        EXPECT_GE(ticks, before);
        EXPECT_LE(ticks, after);
    }
}

TEST_F(KeyLog, TheOtherReaderTurnsIllegalIntoZero) {
    DFLAGS |= DF_KEYLOG;
    keylogopen();
    input("\x01" "B");
    EXPECT_EQ(keyread0(), 0);
    EXPECT_EQ(keyread0(), 66);
    std::vector<uint32_t> w = words(dir + "/apllog");
    ASSERT_EQ(w.size(), 8u);
    EXPECT_EQ(w[3], 0u);
    EXPECT_EQ(w[7], 66u);
}

TEST_F(KeyLog, OldLogIsTruncatedAndOpenedOnce) {
    FILE* f = std::fopen("apllog", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("old contents of the log", f);
    std::fclose(f);
    DFLAGS |= DF_KEYLOG;
    keylogopen();
    int fd = keylogfd;
    EXPECT_EQ(std::filesystem::file_size(dir + "/apllog"), 0u);
    keylogopen();
    EXPECT_EQ(keylogfd, fd);
    struct stat st;
    ASSERT_EQ(stat("apllog", &st), 0);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(KeyLog, NoLogWithoutTheOption) {
    keylogopen();
    EXPECT_EQ(keylogfd, -1);
    input("A");
    EXPECT_EQ(keyread(0), 65);
    EXPECT_FALSE(std::filesystem::exists(dir + "/apllog"));
}

TEST_F(KeyLog, LogThatCannotBeMadeSwitchesTheOptionOff) {
    std::filesystem::create_directory(dir + "/apllog");
    DFLAGS |= DF_KEYLOG;
    keylogopen();
    EXPECT_EQ(keylogfd, -1);
    EXPECT_EQ(DFLAGS & DF_KEYLOG, 0u);
}

TEST(KeyStartOption, LetterKSwitchesTheLogOn) {
    uint32_t saved = DFLAGS;
    DFLAGS = 0;
    dflags_parse("K");
    EXPECT_EQ(DFLAGS & DF_KEYLOG, DF_KEYLOG);
    DFLAGS = saved;
}

TEST(KeyNames, NoInputTableSoNoNamedStrings) {
    EXPECT_EQ(std::u32string(keynamevalue(U"ER")), U"");
    EXPECT_EQ(std::u32string(keynamevalue(U"")), U"");
}

TEST(KeyNames, SortedTableFindsEveryName) {
    keysort();
    struct {
        const char* text;
        int32_t code;
    } cases[] = {{"WI", -1}, {"IS", -108}, {"PL", -118}, {"Lc", -66}, {"LC", -11}, {"D1", -56}, {"CP", -32}, {"AB", -84}};
    for (auto& c : cases) {
        const char* rest;
        int msg;
        EXPECT_EQ(keyparse(c.text, &rest, &msg), c.code) << c.text;
        EXPECT_EQ(msg, 0) << c.text;
        EXPECT_EQ(std::u32string(keytext(c.code)), std::u32string(c.text, c.text + 2)) << c.text;
    }
}

#ifndef _WIN32
// A raw pseudo-terminal whose far end the test writes to.
class TerminalKeysPosix : public ::testing::Test {
  protected:
    int m = -1, u = -1;
    void SetUp() override {
        if (!ptypair(&m, &u)) GTEST_SKIP() << "no pseudo-terminal";
        struct termios t;
        ASSERT_EQ(tcgetattr(u, &t), 0);
        cfmakeraw(&t);
        ASSERT_EQ(tcsetattr(u, TCSANOW, &t), 0);
        keyreadreset();
    }
    void TearDown() override {
        keyreadreset();
        if (m >= 0) close(m);
        if (u >= 0) close(u);
    }
    void send(const std::string& b) { ASSERT_EQ(write(m, b.data(), b.size()), ssize_t(b.size())); }
};

// A terminal's keys that send sequences after ESC, read as the keys; ESC
// with nothing after it, or before a byte that begins no sequence, is EP.
TEST_F(TerminalKeysPosix, SequencesAfterEscapeAreKeys) {
    send("\x1b[A\x1b[B\x1b[C\x1b[D\x1bOH\x1b[4~\x1b[5~\x1b[6~\x1b[Z\x1b[3~\x1b[2~x");
    std::vector<int32_t> got;
    for (int i = 0; i < 12; i++) got.push_back(keyread(u));
    EXPECT_EQ(got, (std::vector<int32_t>{-8, -9, -10, -11, -20, -48, -12, -13, -6, -25, -23, 'x'}));
    send("\x1b");
    EXPECT_EQ(keyread(u), KEY_EP);
    send("\x1bq");
    EXPECT_EQ(keyread(u), KEY_EP);
    EXPECT_EQ(keyread(u), 'q');
}

// Mouse reports: the extended form and the old one of three bytes; the key
// is the button going down or up, the cell kept 0-based.
TEST_F(TerminalKeysPosix, MouseReportsAreButtonKeysAtACell) {
    struct Case {
        const char* report;
        int32_t key, row, col;
    };
    const Case cases[] = {
        {"\x1b[<0;5;3M", KEY_D1, 2, 4},       {"\x1b[<0;5;3m", KEY_U1, 2, 4},
        {"\x1b[<2;120;40M", -58, 39, 119},    {"\x1b[<1;1;1m", -62, 0, 0},
        {"\x1b[<64;7;2M", -59, 1, 6},         {"\x1b[<65;7;2M", KEY_D5, 1, 6},
        {"\x1b[M !!", KEY_D1, 0, 0},          {"\x1b[M#*%", KEY_U1, 4, 9},
    };
    for (const Case& c : cases) {
        send(c.report);
        EXPECT_EQ(keyread(u), c.key) << c.report + 1;
        EXPECT_EQ(keymouse.row, c.row) << c.report + 1;
        EXPECT_EQ(keymouse.col, c.col) << c.report + 1;
    }
    // A motion is no key; an unfinished report is ESC and its characters.
    send("\x1b[<32;2;2M");
    EXPECT_EQ(keyread(u), KEY_NONE);
    send("\x1b[<0;5x");
    EXPECT_EQ(keyread(u), KEY_EP);
    EXPECT_EQ(keyread(u), '[');
}
#endif

}  // namespace
