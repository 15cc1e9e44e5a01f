// The program's entry: joining command lines, the command-line items, the
// standard descriptors, start-up and the end of the process.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#ifndef _WIN32
#include <sys/syscall.h>
#endif
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "exec/startparm.h"
#include "platform/penv.h"

namespace {

using List = std::vector<std::u16string>;

List tolist(const char16_t* const* items, int n) {
    List l;
    for (int i = 0; i < n; i++) l.emplace_back(items[i]);
    return l;
}

List join(std::initializer_list<const char16_t*> real, const std::vector<const char16_t*>* bound) {
    std::vector<const char16_t*> r(real);
    // A bound line without arguments is still a bound line: its array is not null.
    static const char16_t* const none[1] = {nullptr};
    const char16_t* const* b = !bound ? nullptr : bound->empty() ? none : bound->data();
    int n = -1;
    const char16_t** j = joincmdline(r.data(), static_cast<int>(r.size()), b,
                                     bound ? static_cast<int>(bound->size()) : 0, &n);
    EXPECT_NE(j, nullptr);
    List l = tolist(j, n);
    EXPECT_EQ(j[n], nullptr);
    std::free(j);
    return l;
}

TEST(CommandLine, WithoutABoundLineTheRealArgumentsPass) {
    EXPECT_EQ(join({u"a", u"-apl", u"b", u"c"}, nullptr), (List{u"a", u"b", u"c"}));
    EXPECT_EQ(join({u"a", u"-apl", u"-apl", u"c"}, nullptr), (List{u"a", u"-apl", u"c"}));
    EXPECT_EQ(join({u"a", u"-apl"}, nullptr), (List{u"a"}));   // a trailing -apl is dropped
    EXPECT_EQ(join({u"-APL", u"x"}, nullptr), (List{u"-APL", u"x"}));
    EXPECT_EQ(join({}, nullptr), List{});
}

TEST(CommandLine, WithABoundLineOnlyArgumentsAfterAplPass) {
    std::vector<const char16_t*> bound = {u"/bin/app", u"MAXWS=1G"};
    EXPECT_EQ(join({u"a", u"-apl", u"b", u"c"}, &bound), (List{u"b", u"/bin/app", u"MAXWS=1G"}));
    EXPECT_EQ(join({u"a", u"c"}, &bound), (List{u"/bin/app", u"MAXWS=1G"}));
    std::vector<const char16_t*> empty;
    EXPECT_EQ(join({u"a", u"-apl", u"b"}, &empty), (List{u"b"}));
}

class CmdItems : public ::testing::Test {
protected:
    uint32_t saved = optionword;
    void TearDown() override {
        optionword = saved;
        setcmditems(0, nullptr);
    }
    static void set(std::initializer_list<const char16_t*> items) {
        static const char16_t* keep[16];
        int n = 0;
        for (const char16_t* s : items) keep[n++] = s;
        setcmditems(n, keep);
    }
};

TEST_F(CmdItems, FirstItemsAreTheProgramAndTheConsoleSwitch) {
    set({u"ws", u"-x"});
    ASSERT_EQ(cmditems.count, 4);
    char exe[4096];
    ASSERT_GT(penv_exepath(exe, sizeof exe), 0u);
    std::string e(exe);
    EXPECT_EQ(cmditems.items[0], std::u16string(e.begin(), e.end()));
    EXPECT_EQ(std::u16string(cmditems.items[1]), u"-C");   // this build's option word has bit 1
    EXPECT_EQ(tolist(cmditems.items + 2, 2), (List{u"ws", u"-x"}));
    optionword &= ~OW_CONSOLE;
    set({});
    EXPECT_EQ(std::u16string(cmditems.items[1]), u"+s");
}

TEST_F(CmdItems, SettingsAndRendererArgumentsAreSeparated) {
    set({u"x=1", u"-cef", u"a", u"-cef_all", u"b", u"c", u"y", u"z=2"});
    EXPECT_EQ(cmditems.count, 2);
    EXPECT_EQ(tolist(cmdsettings.items, cmdsettings.count), (List{u"x=1"}));
    EXPECT_EQ(tolist(cmdrenderer.items, cmdrenderer.count), (List{u"a", u"b", u"c", u"y", u"z=2"}));
}

TEST_F(CmdItems, TrailingCefIsConsumed) {
    set({u"w", u"k=v", u"-cef"});
    EXPECT_EQ(tolist(cmditems.items + 2, cmditems.count - 2), (List{u"w"}));
    EXPECT_EQ(tolist(cmdsettings.items, cmdsettings.count), (List{u"k=v"}));
    EXPECT_EQ(cmdrenderer.count, 0);
}

TEST(StdHandles, ClosedInputIsReopenedOnTheNullDevice) {
    EXPECT_EXIT(
        {
            close(0);
            stdsubst[0] = 0;
            initstdhandles();
            std::exit(penv_fdopen(0) && stdsubst[0] && !stdsubst[1] ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(StdHandles, NoStdinSettingMarksInput) {
    uint8_t saved = stdsubst[0];
    stdsubst[0] = 0;
    setenv("QUOREL_NO_STDIN", "2", 1);
    initstdhandles();
    EXPECT_EQ(stdsubst[0], 0);
    setenv("QUOREL_NO_STDIN", "1", 1);
    initstdhandles();
    EXPECT_EQ(stdsubst[0], 1);
    unsetenv("QUOREL_NO_STDIN");
    stdsubst[0] = saved;
}

TEST(Exit, RunsTheExitCleanUpsAndEndsWithTheCode) {
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("clean-up ran\n", stderr); });
            aplexit(7);
        },
        ::testing::ExitedWithCode(7), "clean-up ran");
}

// Start the program in this (child) process with the given arguments and the
// input file; standard output goes to standard error so that the test sees it.
void startwith(std::vector<const char*> args, const char* input = "/dev/null") {
    for (const char* v : {"MAXWS", "APL_WS_BASEADDR", "QUOREL"}) unsetenv(v);
    setenv("INIFILE", "/nonexistent/quorel-test-settings", 1);
    regbasereset();
    DFLAGS = 0;
    if (!std::freopen(input, "r", stdin)) std::exit(99);
    dup2(2, 1);
    std::atexit([] {
        std::fprintf(stderr, "DFLAGS=%x MAXWS=%llu\n", DFLAGS, static_cast<unsigned long long>(MAXWS));
    });
    aplwinmain(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    std::exit(98);   // the entry must not return
}

TEST(Entry, EndOfInputEndsTheProgramQuietly) {
    // The six-blank prompt at which input ended, then nothing more.
    EXPECT_EXIT(startwith({"quorel"}), ::testing::ExitedWithCode(0), "^      DFLAGS=0 MAXWS=268435456\n$");
}

#ifndef _WIN32
TEST(EntryPosix, ReadsInputToItsEnd) {
    char path[] = "/tmp/quorel-input-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "1+2\n)off\n", 9), 9);
    close(fd);
    EXPECT_EXIT(startwith({"quorel"}, path), ::testing::ExitedWithCode(0),
                "^      \n3\n      \nDFLAGS=0 MAXWS=268435456\n$");
    std::remove(path);
}

TEST(EntryPosix, CommandLineSettingsAndDebugSwitches) {
    EXPECT_EXIT(startwith({"quorel", "-DSh", "maxws=64M"}), ::testing::ExitedWithCode(0),
                "^      DFLAGS=120 MAXWS=67108864\n$");
}
#endif

// The workspace named on the command line goes to the loader as a name: it is
// never run as text, so no error follows; there is no such workspace, which
// the session is told, and the run goes on to its normal end.
#ifndef _WIN32
TEST(EntryPosix, WorkspaceNameGoesToTheLoader) {
    EXPECT_EXIT(startwith({"quorel", "1+2", "-DS"}), ::testing::ExitedWithCode(0), "");
}

// A termination request while the session waits for input is a hard
// interrupt: the line already on its way is interrupted, then the session ends
// with exit code 2 instead of being killed.  An interrupt (Ctrl-C) does not end it.
// Until the main thread of process pid is blocked in read(2).
void waitinread(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/syscall";
    for (;;) {
        FILE* f = std::fopen(path.c_str(), "r");
        long nr = -1;
        if (f) {
            if (std::fscanf(f, "%ld", &nr) != 1) nr = -1;
            std::fclose(f);
        }
        if (nr == SYS_read) return;
        usleep(10000);
    }
}

TEST(EntryPosix, TerminationRequestEndsTheSessionWithCodeTwo) {
    EXPECT_EXIT(
        {
            int p[2];
            if (pipe(p) != 0) std::exit(97);
            pid_t me = getpid();
            std::thread([p, me] {
                // Once the interpreter's handlers are in place.
                for (;;) {
                    struct sigaction cur{};
                    sigaction(SIGTERM, nullptr, &cur);
                    if (cur.sa_handler != SIG_DFL) break;
                    usleep(10000);
                }
                // Requests sent before the session reads its input are not what
                // this test is about: wait for the read each time.
                waitinread(me);
                kill(me, SIGINT);
                usleep(100000);
                waitinread(me);
                kill(me, SIGTERM);
                usleep(100000);
                if (write(p[1], "1+1\n", 4) != 4) std::exit(96);
                usleep(5000000);   // input stays open: only the request ends the session
            }).detach();
            startwith({"quorel"}, ("/dev/fd/" + std::to_string(p[0])).c_str());
        },
        ::testing::ExitedWithCode(2), "^      \nINTERRUPT\nDFLAGS=0 ");
}
#endif

TEST(Entry, SwitchesEndAtMinusC) {
    EXPECT_EXIT(startwith({"quorel", "-c", "-DS"}), ::testing::ExitedWithCode(0), "^      DFLAGS=0 ");
}

#ifndef _WIN32
TEST(EntryPosix, AplArgumentIsKept) {
    EXPECT_EXIT(startwith({"quorel", "-apl", "MAXWS=8M"}), ::testing::ExitedWithCode(0), "MAXWS=8388608\n$");
}

TEST(EntryPosix, BadSizeEndsStartUpWithCode1) {
    EXPECT_EXIT(startwith({"quorel", "MAXWS=64B"}), ::testing::ExitedWithCode(1),
                "^Quorel APL could not initialise because of a bad startup value for MAXWS\\.\n");
}
#endif

}  // namespace
