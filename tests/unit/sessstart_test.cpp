// Session start-up, the log held across a workspace load, clear, break-out,
// the banner and the binding of the standard streams.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "session/sesslog.h"
#include "exec/defn.h"
#include "runline.h"
#include "serecord.h"
#include "sessmodel.h"
#include "state/spacefns.h"
#include "sysfns/qsym.h"
#include "wsimage/sespace.h"
#include "wsimage/wsfile.h"

namespace {

class SessStart : public SessModel {
protected:
    void TearDown() override {
        wsloadhooks = WsLoadHooks{};
        startsvc = StartServices{};
        unsetenv("LOG_FILE");
        unsetenv("LOG_FILE_INUSE");
        unsetenv("SESSION_FILE");
        SessModel::TearDown();
    }
    // The banner's two lines as the log holds them.
    static void expectbanner(int64_t first) {
        EXPECT_EQ(text(first), U"Quorel Vessa-64 Version 17.1.37353");
        // a ctime line: "Sun Dec 20 01:02:03 2026"
        std::u32string t = text(first - 1);
        ASSERT_EQ(t.size(), 24u) << std::string(t.begin(), t.end());
        EXPECT_EQ(t[3], U' ');
        EXPECT_EQ(t[13], U':');
        EXPECT_EQ(t[16], U':');
    }
};

TEST_F(SessStart, StartWritesTheBannerOnTheFirstLine) {
    sessinit(0);
    ASSERT_EQ(sesscount(), 3);
    expectbanner(2);
    EXPECT_TRUE(sessline(2)->flags & SLF_FIRST);
    EXPECT_EQ(text(0), U"");
    EXPECT_EQ(sesstext()->column, 6);
    EXPECT_EQ(sesstext()->dirty, 1);
}

TEST_F(SessStart, NoBannerWithItsSwitchOff) {
    PBANNER = 0;
    sessinit(0);
    EXPECT_EQ(sesscount(), 1);
    EXPECT_TRUE(sessline(0)->flags & SLF_FIRST);
    EXPECT_EQ(sesstext()->column, 6);
}

TEST_F(SessStart, TheLastRunsLogShowsAboveTheBanner) {
    std::string path = owntemp("start.vlf");
    setenv("LOG_FILE", path.substr(0, path.size() - 4).c_str(), 1);
    addlines({U"from before", U""});
    sessdetach();
    smendrun();
    startagain();
    PBANNER = 0;
    sessinit(0);
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"from before", U""}));
    EXPECT_FALSE(sessline(1)->flags & SLF_FIRST);
    EXPECT_TRUE(sessline(0)->flags & SLF_FIRST);
    // not read when the log file is not in use
    sessempty();
    setenv("LOG_FILE_INUSE", "0", 1);
    sessinit(0);
    EXPECT_EQ(log(), std::vector<std::u32string>{U""});
    std::remove(path.c_str());
}

TEST_F(SessStart, ASessionFileThatDoesNotLoadGivesTheDefaultSession) {
    static int defaults;
    defaults = 0;
    startsvc.defaultsession = [] { defaults++; };
    PBANNER = 0;
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"none", ""},
        {"missing", owntemp("missing.vse")},
        // a name longer than 255 characters is not cut to another file's name
        {"long name", owntemp(std::string(300, 'n') + ".vse")},
    };
    for (auto& c : cases) {
        defaults = 0;
        if (c.file.empty()) unsetenv("SESSION_FILE");
        else setenv("SESSION_FILE", c.file.c_str(), 1);
        sessempty();
        sessinit(0);
        EXPECT_EQ(defaults, 1) << c.what;
    }
}

TEST_F(SessStart, TheSessionFileIsReadBackAtStart) {
    runline_init();
    defn_init();
    spacefns_init();
    qsym_init();
    static int defaults;
    defaults = 0;
    startsvc.defaultsession = [] { defaults++; };
    PBANNER = 0;
    serecord_make(3);
    // a name of 255 characters, as long as the file system allows
    std::string path = owntemp("");
    path += std::string(255 - path.size(), 's');
    ASSERT_EQ(runquiet(U"⎕SE.mark←'from the file'"), 0u);
    ASSERT_EQ(se_savefile(path.c_str()), 0);
    ASSERT_EQ(runquiet(U"⎕SE.⎕EX 'mark'"), 0u);
    setenv("SESSION_FILE", path.c_str(), 1);
    sessinit(0);
    EXPECT_EQ(defaults, 0);
    EXPECT_EQ(runquiet(U"z←1÷'from the file'≡⎕SE.mark"), 0u);
    // a longer name is not cut to that file's name
    setenv("SESSION_FILE", (path + "tail").c_str(), 1);
    sessempty();
    sessinit(0);
    EXPECT_EQ(defaults, 1);
#ifndef _WIN32
    // nor read when it names a session file: the default session instead
    std::string folder = owntemp(std::string(200, 'd'));
    std::string deep = folder + "/" + std::string(100, 'f');
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(se_savefile(deep.c_str()), 0);
    setenv("SESSION_FILE", deep.c_str(), 1);
    sessempty();
    sessinit(0);
    EXPECT_EQ(defaults, 2);
    std::remove(deep.c_str());
    rmdir(folder.c_str());
#endif
    std::remove(path.c_str());
    si_drop(&stateentry(SE_SESSION));
    runline_reset();
}

TEST_F(SessStart, ALoadKeepsLogHistoryAndViewWithNoLineEdited) {
    sessrows = 3;
    addlines({U"a", U"b", U"c", U"d", U"e", U""});
    sesssetorigin(2);
    sesshistadd(U"b", 1);
    sesstext()->current = 2;
    sessbeginedit();
    sesseditset(U"changed", 7);
    sessendedit();
    ASSERT_NE(sesseditof(2), nullptr);
    sessinit(0);   // installs the load hooks
    int64_t count = sesscount(), origin = sesstext()->origin;
    std::vector<std::u32string> before = log();
    W history = sesstext()->history;
    wsloadhooks.detach();
    EXPECT_EQ(sesscount(), 0);
    EXPECT_EQ(wscheckguarded(), 0) << "what is held apart is counted";
    wsloadhooks.detach();   // a second detach while held changes nothing
    wsloadhooks.reattach();
    EXPECT_EQ(sesscount(), count);
    EXPECT_EQ(log(), before);
    EXPECT_EQ(sesstext()->origin, origin);
    EXPECT_EQ(sesstext()->history, history);
    EXPECT_EQ(sesstext()->edited, 0);
    for (int64_t i = 0; i < count; i++) EXPECT_FALSE(sessline(i)->flags & SLF_EDITED) << i;
}

TEST_F(SessStart, AWorkspaceLoadHoldsTheLogApart) {
    PBANNER = 0;
    sessinit(0);
    addlines({U"typed", U""});
    sesstext()->current = 1;
    sessbeginedit();
    sesseditset(U"changed", 7);
    sessendedit();
    ASSERT_NE(sesstext()->edited, 0);
    std::vector<std::u32string> before = log();
    std::string path = owntemp("held.ws");
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> b(1 << 22);
    b.resize(std::fread(b.data(), 1, b.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    ImageSource src{-1, b.data(), b.size(), false};
    int code = -1;
    EXPECT_EQ(apl_catch([&] { code = wsload(&src); }), 0u);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(sessheld.held);
    EXPECT_EQ(log(), before);
    EXPECT_EQ(sesseditactive, 0);
    EXPECT_EQ(sesstext()->edited, 0);
    // a load refused is held apart and given back all the same
    ImageSource bad{-1, b.data(), 16, false};
    EXPECT_NE(wsload(&bad), 0);
    EXPECT_FALSE(sessheld.held);
    EXPECT_EQ(log(), before);
}

TEST_F(SessStart, ClearLeavesOneEmptyInputLineAndEndsTheRunningCode) {
    PBANNER = 0;
    addlines({U"a", U"b", U""});
    sesstext()->column = 3;
    setenv("LOG_FILE", "logs/mylog", 1);
    smsetlogname(U"elsewhere");
    int r = fast_setjmp(toplevel_jmp);
    if (r == 0) sessclear();
    EXPECT_EQ(r, TOPLEVEL_ERROR);
    EXPECT_EQ(log(), std::vector<std::u32string>{U""});
    EXPECT_TRUE(sessline(0)->flags & SLF_FIRST);
    EXPECT_EQ(sesstext()->column, 6);
    EXPECT_EQ(sesstext()->origin, 1 - sessrows);
    EXPECT_EQ(std::u32string(smcurlog), U"logs/mylog.vlf");
}

TEST_F(SessStart, ClearWithAnOverlongLogFileIsLimitError) {
    PBANNER = 0;
    setenv("LOG_FILE", std::string(1024, 'l').c_str(), 1);
    EXPECT_EQ(apl_catch([] { sessclear(); }), ERR_LIMIT);
}

TEST_F(SessStart, AnInterruptKeepsTheTypedTextAsALogLine) {
    addlines({U"old", U""});
    sessbeginedit();
    sesseditset(U"      1+", 8);
    sessbreak(1003);
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"old", U"      1+", U""}));
    EXPECT_EQ(sesstext()->edited, 0);
    EXPECT_EQ(sesstext()->pending, 0);
}

TEST_F(SessStart, BreakOutDropsEditsAndGoesToTheBottom) {
    addlines({U"a", U"b", U""});
    sesstext()->current = 2;
    sessbeginedit();
    sesseditset(U"edited", 6);
    sessbreak(1);   // an error, not an interrupt: the text is not kept
    EXPECT_EQ(log(), (std::vector<std::u32string>{U"a", U"b", U""}));
    EXPECT_EQ(sesstext()->current, 0);
    EXPECT_EQ(sesstext()->edited, 0);
    // the silent code changes nothing
    sesstext()->current = 1;
    sessbreak(32772);
    EXPECT_EQ(sesstext()->current, 1);
}

#ifndef _WIN32
// Standard input and error pointed at files or the null device for a test.
class Streams : public SessStart {
protected:
    int saved[3];
    std::string file = owntemp("stream.txt");
    void SetUp() override {
        SessStart::SetUp();
        for (int i = 0; i < 3; i++) saved[i] = dup(i);
    }
    void TearDown() override {
        for (int i = 0; i < 3; i++) {
            dup2(saved[i], i);
            close(saved[i]);
        }
        std::remove(file.c_str());
        sessrunlevel = 0;
        SessStart::TearDown();
    }
    void point(int fd, const char* path) {
        int f = open(path, O_RDWR | O_CREAT, 0600);
        ASSERT_GE(f, 0);
        dup2(f, fd);
        close(f);
    }
};

TEST_F(Streams, StandardErrorToAFileTurnsTheSessionOff) {
    point(0, "/dev/null");
    point(1, "/dev/null");
    point(2, file.c_str());
    SESSION = 2;
    EXPECT_EQ(sessbindstreams(), 0);
    EXPECT_EQ(SESSION, 0);
    // forced: the session stays, stream 2 is not shown in it
    SESSION = 1;
    EXPECT_EQ(sessbindstreams(), 1);
    EXPECT_EQ(SESSION, 1);
    EXPECT_EQ(sessshown[0], 0);
    EXPECT_EQ(sessshown[2], 0);
    EXPECT_EQ(sessshown[1], 1);
    EXPECT_EQ(sessoutcount(2), 0);
    EXPECT_EQ(sessflush(2), 2);
}

TEST_F(Streams, InteractiveStreamsAreShown) {
    struct Case {
        const char* what;
        const char *in, *out, *err;
        int runlevel, mode, result;
        uint8_t shown1, shown2;
    } cases[] = {
        {"all on a character device", "/dev/null", "/dev/null", "/dev/null", 0, 2, 1, 1, 1},
        {"input from a file", "FILE", "/dev/null", "/dev/null", 0, 2, 0, 0, 0},
        {"output to a file", "/dev/null", "FILE", "/dev/null", 0, 2, 1, 0, 1},
        {"output to a file, run level", "/dev/null", "FILE", "/dev/null", 1, 2, 1, 1, 1},
        {"output and error one file, forced", "/dev/null", "FILE", "FILE", 0, 1, 1, 0, 0},
        {"output and error one file, run level", "/dev/null", "FILE", "FILE", 1, 1, 1, 1, 1},
    };
    for (auto& c : cases) {
        point(0, std::string(c.in) == "FILE" ? file.c_str() : c.in);
        point(1, std::string(c.out) == "FILE" ? file.c_str() : c.out);
        point(2, std::string(c.err) == "FILE" ? file.c_str() : c.err);
        sessrunlevel = c.runlevel;
        SESSION = uint8_t(c.mode);
        int r = sessbindstreams();
        for (int i = 0; i < 3; i++) dup2(saved[i], i);
        EXPECT_EQ(r, c.result) << c.what;
        if (!r) continue;
        EXPECT_EQ(sessshown[1], c.shown1) << c.what;
        EXPECT_EQ(sessshown[2], c.shown2) << c.what;
    }
}

TEST_F(Streams, OutCountTellsAChangedSession) {
    sessshown[0] = 0;
    sessshown[1] = 1;
    sesstext()->dirty = 0;
    EXPECT_EQ(sessoutcount(1), 1);
    sesstext()->dirty = 1;
    EXPECT_EQ(sessoutcount(1), 2);
    sessshown[1] = 0;
    EXPECT_EQ(sessoutcount(1), 0);
    EXPECT_EQ(sessoutcount(0), 0);
}
#endif

TEST_F(SessStart, AnUnknownSessionModeIsFatal) {
    EXPECT_DEATH(
        {
            SESSION = 7;
            sessbindstreams();
        },
        "");
}

}  // namespace
