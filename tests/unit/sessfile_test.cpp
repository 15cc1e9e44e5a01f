// The session's log read from and written to its file, the menu commands,
// and the end of the run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "logbytes.h"
#include "session/sesslog.h"
#include "sessmodel.h"

namespace {

std::u32string u32(const std::string& s) { return std::u32string(s.begin(), s.end()); }

class SessFile : public SessModel {
protected:
    std::string path;
    std::u32string name;
    void SetUp() override {
        SessModel::SetUp();
        path = owntemp("sess.vlf");
        name = u32(path);
        logskipsave = false;
        unsetenv("LOG_FILE_INUSE");
        unsetenv("LOG_FILE");
    }
    void TearDown() override {
        std::remove(path.c_str());
        logsvc = LogServices{};
        unsetenv("LOG_FILE_INUSE");
        unsetenv("LOG_FILE");
        SessModel::TearDown();
    }
    // What reading path writes on standard error (the message printer's text).
    std::string readmessage() {
        testing::internal::CaptureStderr();
        smreadlog(name.c_str());
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(SessFile, WrittenWithoutTheEmptyInputLine) {
    addlines({U"first", U"", U"\u2375 third", U""});
    smwritelog(name.c_str(), 0, sesscount());
    // one record fewer than lines: the empty input line at the bottom stays out
    EXPECT_EQ(bytesof(path), header(2, 164, 3) + rec32(U"\u2375 third") + w32(0x07000007) + w64(0) + rec32(U"first"));
}

TEST_F(SessFile, ReadBackNewestFirst) {
    addlines({U"one", U"", U"three", U""});
    smwritelog(name.c_str(), 0, sesscount());
    sessempty();
    addlines({U"other"});
    smreadlog(name.c_str());
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"one", U"", U"three"}));
    EXPECT_EQ(sesstext()->current, 0);
}

TEST_F(SessFile, VersionOneReadsFourByteCharacters) {
    putbytes(path, header(1, 164, 2) + w64(2) + w32(0x2375) + w32('x') + w64(1) + w32(0x1D400));
    smreadlog(name.c_str());
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"\U0001D400", U"\u2375x"}));
}

TEST_F(SessFile, NotALogLeavesTheSessionAsItWas) {
    addlines({U"kept", U"lines"});
    putbytes(path, header(2, 165, 1) + rec32(U"gone"));
    EXPECT_EQ(readmessage(), "Failed to complete read of log file.\n\n");
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"kept", U"lines"}));
    // no file, or no whole header: nothing changes and nothing is said
    putbytes(path, header(2, 164, 1).substr(0, 8));
    EXPECT_EQ(readmessage(), "");
    std::remove(path.c_str());
    EXPECT_EQ(readmessage(), "");
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"kept", U"lines"}));
}

TEST_F(SessFile, ABadRecordStopsReadingTheEarlierLinesKept) {
    const std::string oldest = rec32(U"oldest");
    struct Case {
        const char* what;
        std::string bad;
    } cases[] = {
        {"floats", w32(0x05000005) + w64(1) + w64(0) + oldest},
        {"nested items", w32(0x06000006) + w64(1) + w64(0) + oldest},
        {"references", w32(0x0F00000F) + w64(1) + w64(0) + oldest},
        {"a negative length", w32(0x09000009) + w64(-5) + oldest},
        {"a short text", w32(0x09000009) + w64(4) + w32('z')},
        {"a short length", w32(0x09000009) + w32(1)},
        {"fewer records than the count", ""},
    };
    for (auto& c : cases) {
        sessempty();
        putbytes(path, header(2, 164, 3) + rec32(U"newest") + c.bad);
        EXPECT_EQ(readmessage(), "Failed to complete read of log file.\n\n") << c.what;
        EXPECT_EQ(log(), std::vector<std::u32string>{U"newest"}) << c.what;
    }
}

TEST_F(SessFile, AHugeLengthStopsQuietly) {
    putbytes(path, header(2, 164, 2) + rec32(U"newest") + w32(0x09000009) + w64(INT64_MAX / 2));
    EXPECT_EQ(readmessage(), "");
    EXPECT_EQ(log(), std::vector<std::u32string>{U"newest"});
}

TEST_F(SessFile, ALogLargerThanTheSpaceLoadsItsNewestLines) {
    // 1-byte characters in the file, 4-byte ones in the log: 30 lines of
    // 100000 take 12 MB, more than the 8 MiB log space holds
    constexpr int LINES = 30;
    constexpr int64_t LEN = 100000;
    std::string file = header(2, 164, LINES);
    for (int i = 0; i < LINES; i++) file += w32(0x07000007) + w64(LEN) + std::string(size_t(LEN), char('a' + i % 26));
    putbytes(path, file);
    EXPECT_EQ(readmessage(), "");
    int64_t n = sesscount();
    EXPECT_GT(n, 10);
    EXPECT_LT(n, LINES);
    for (int64_t i = 0; i < n; i++) EXPECT_EQ(text(i), std::u32string(size_t(LEN), char32_t('a' + i % 26)));
}

TEST_F(SessFile, ALogThatFillsTheSpaceLoadsItsNewestLinesWithoutAGap) {
    // Lines of each length up to 8 leave every remainder of the space's free
    // block after the last line that fits: none of the lines read is
    // trimmed again to make room for the last ones.
    constexpr int LINES = 70000;
    for (int64_t len = 1; len <= 8; len++) {
        auto line = [len](int i) {
            std::u32string t(size_t(len), U'x');
            t[0] = char32_t(0x100 + i);
            return t;
        };
        std::string file = header(2, 164, LINES);
        for (int i = 0; i < LINES; i++) file += rec32(line(i));
        putbytes(path, file);
        EXPECT_EQ(readmessage(), "") << len;
        int64_t n = sesscount();
        EXPECT_GT(n, 1000) << len;
        // along the ring: a line found by index is a walk of its own
        int64_t wrong = -1;
        SessionLine* l = sessline(0);
        for (int64_t i = 0; i < n && wrong < 0; i++, l = reinterpret_cast<SessionLine*>(l->next)) {
            int64_t k;
            const char32_t* t = sesslinechars(l, &k);
            if (!t || std::u32string(t, size_t(k)) != line(int(i))) wrong = i;
        }
        EXPECT_EQ(wrong, -1) << len << ": the first line not as in the file, of " << n << " read";
    }
}

TEST_F(SessFile, AWriteThatCannotBeDoneIsReported) {
    addlines({U"x", U""});
    std::u32string bad = U"/nonexistent-folder-of-quorel/log.vlf";
    testing::internal::CaptureStderr();
    smwritelog(bad.c_str(), 0, sesscount());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Failed to complete write of log file.\nProbably because the file cannot be accessed.\n");
}

TEST_F(SessFile, NoSessionNeitherReadsNorWrites) {
    addlines({U"x", U""});
    SESSION = 0;
    smwritelog(name.c_str(), 0, sesscount());
    EXPECT_EQ(bytesof(path), "");
    putbytes(path, header(2, 164, 1) + rec32(U"read"));
    smreadlog(name.c_str());
    SESSION = 2;
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"x", U""}));
}

TEST_F(SessFile, SaveAndSaveAsUseTheCurrentName) {
    static std::u32string chosen;
    static std::u16string status;
    static int kind;
    logsvc.filedialog = [](void*, char32_t* n, size_t, int k) {
        kind = k;
        std::copy(chosen.begin(), chosen.end(), n);
        n[chosen.size()] = 0;
    };
    logsvc.statustext = [](const char16_t* t) { status = t; };
    addlines({U"saved", U""});
    // cancelled: nothing written, the name as it was
    chosen.clear();
    smsetlogname(U"unchanged");
    sesslogsaveas(nullptr);
    EXPECT_EQ(kind, 0xF07C);
    EXPECT_EQ(std::u32string(smcurlog), U"unchanged.vlf");
    EXPECT_EQ(status, u"");
    // a name chosen without an extension gets one
    chosen = name.substr(0, name.size() - 4);
    sesslogsaveas(nullptr);
    EXPECT_EQ(std::u32string(smcurlog), name);
    EXPECT_EQ(status, u"Saving log file");
    EXPECT_EQ(bytesof(path), header(2, 164, 1) + rec32(U"saved"));
    addlines({U"more", U""});
    sesslogsave();
    EXPECT_EQ(bytesof(path), header(2, 164, 3) + rec32(U"more") + w32(0x07000007) + w64(0) + rec32(U"saved"));
}

TEST_F(SessFile, OpenReplacesTheLogAndStartsANewSession) {
    static std::u32string chosen;
    chosen = name;
    logsvc.filedialog = [](void*, char32_t* n, size_t, int) {
        std::copy(chosen.begin(), chosen.end(), n);
        n[chosen.size()] = 0;
    };
    putbytes(path, header(2, 164, 2) + rec32(U"newer") + rec32(U"older"));
    addlines({U"before", U""});
    // cancelled: nothing read, the code goes on
    chosen.clear();
    sesslogopen(nullptr);
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"before", U""}));
    chosen = name;
    int r = fast_setjmp(toplevel_jmp);
    if (r == 0) sesslogopen(nullptr);
    EXPECT_EQ(r, TOPLEVEL_ERROR);
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"older", U"newer", U""}));
    EXPECT_TRUE(sessline(0)->flags & SLF_FIRST);
    EXPECT_EQ(sesstext()->column, 6);
    EXPECT_EQ(sesstext()->current, 0);
}

TEST_F(SessFile, NotInUseTheAutomaticNameIsTheNullDevice) {
    setenv("LOG_FILE", "logs/mylog", 1);
    EXPECT_EQ(std::u32string(smlogname()), U"logs/mylog.vlf");
    setenv("LOG_FILE_INUSE", "0", 1);
    EXPECT_TRUE(lognamenull(smlogname()));
}

TEST_F(SessFile, EndOfRunWritesTheDetachedLog) {
    setenv("LOG_FILE", path.substr(0, path.size() - 4).c_str(), 1);
    struct Case {
        const char* what;
        const char* inuse;
        bool skip, detach, written;
    } cases[] = {
        {"written", nullptr, false, true, true},
        {"in use 0", "0", false, true, false},
        {"skipped save", nullptr, true, true, false},
        {"nothing detached", nullptr, false, false, false},
    };
    for (auto& c : cases) {
        std::remove(path.c_str());
        if (c.inuse) setenv("LOG_FILE_INUSE", c.inuse, 1);
        else unsetenv("LOG_FILE_INUSE");
        logskipsave = c.skip;
        addlines({U"last run", U""});
        if (c.detach) sessdetach();
        smendrun();
        EXPECT_EQ(bytesof(path), c.written ? header(2, 164, 1) + rec32(U"last run") : "") << c.what;
        startagain();
    }
    logskipsave = false;
}

}  // namespace
