// The console: which standard descriptor is the terminal, the terminal's
// set-up from the settings, the capabilities sent to it, the cursor, the key
// callbacks, and the input time-out timer around console reads and errors.
//
// Console state belongs to the process and is set up once, so every test that
// changes it runs in a child process of its own.
#include <fcntl.h>
#ifndef _WIN32
#include <poll.h>
#include <termios.h>
#endif
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ptypair.h"

#include "appshell/w3task.h"
#include "exec/aplio.h"
#include "memory/memory.h"
#include "platform/ptimer.h"
#include "session/console.h"
#include "session/trans.h"
#include "state/aplerror.h"
#include "wsfixture.h"

namespace {

// Terminals: control sequences, pseudo-terminals and terminal modes, POSIX
// mechanisms; the Windows console is read and written in its own way.
#ifndef _WIN32
// Run body in a child process; a failed check there fails the child's exit code.
template <class F>
void inchild(F body) {
    EXPECT_EXIT(
        {
            body();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

// No settings but those a test gives in the environment.
void nosettings() {
    for (const char* v : {"TERM", "session_rows", "session_cols", "sm_rows", "sm_cols", "APLT", "APLTRANS"})
        unsetenv(v);
    setenv("INIFILE", "/nonexistent/quorel-console-test/settings", 1);
    regbasereset();
    setcmditems(0, nullptr);
    SESSION = 2;
    termfd = -1;
    // Control sequences never reach the terminal the tests run on.
    transopen(open("/dev/null", O_WRONLY), nullptr);
}

// The codes of the rows whose handlers ran, in order.
std::string sent;
template <int R>
void recordrow() {
    sent += termcaps[R].code;
    sent += ' ';
}
template <int... R>
void recordrows(std::integer_sequence<int, R...>) {
    ((termcaps[R].handler = recordrow<R>), ...);
}
void recordall() {
    sent.clear();
    recordrows(std::make_integer_sequence<int, NTERMCAPS>());
}

// Everything the terminal side has written so far.
std::string drain(int master) {
    transflush();
    std::string s;
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, s.empty() ? 200 : 20) > 0) {
        char buf[256];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, size_t(n));
    }
    return s;
}

// ---- the capability table --------------------------------------------------------------------

TEST(TermCapsPosix, SixteenRowsEachNamingItsOwnRow) {
    static const char* codes[NTERMCAPS] = {"ce", "cl", "cm", "ks", "sr", "ti", "vi", "ve",
                                           "vs", "cs", "cd", "nd", "up", "te", "ke", "vb"};
    for (int r = 0; r < NTERMCAPS; r++) {
        EXPECT_STREQ(termcaps[r].code, codes[r]) << r;
        EXPECT_EQ(termcaps[r].value[0], 'A' + r) << r;
        EXPECT_EQ(termcaps[r].value[1], 0) << r;
        // Only sr, vi, ve and vs act.
        bool acts = r == 4 || r == 6 || r == 7 || r == 8;
        EXPECT_EQ(termcaps[r].handler != nullptr, acts) << codes[r];
    }
}

TEST(TermCapsPosix, SetUpFillsTheSlotsAndEachSendRunsItsOwnRow) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        for (const TermSlot& s : termslots) EXPECT_EQ(s.value, nullptr) << s.code;
        EXPECT_FALSE(termcanscrollback);
        EXPECT_FALSE(termcanregion);
        ASSERT_EQ(termsetup(), 1);
        EXPECT_TRUE(termcanscrollback);
        EXPECT_TRUE(termcanregion);
        recordall();
        std::string want;
        for (int k = 0; k < TS_COUNT; k++) {
            termsend(k);
            want += std::string(termslots[k].code) + ' ';
        }
        EXPECT_EQ(sent, "ce cl cm ks sr ti vi ve vs cs te ");
        EXPECT_EQ(sent, want);
    });
}

// A value names the row whose handler runs, whatever slot holds it.
TEST(TermCapsPosix, AValueSelectsTheRowOfItsLetter) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        ASSERT_EQ(termsetup(), 1);
        recordall();
        static const char vb[] = "P", bad[] = "Z", empty[] = "";
        termslots[TS_CE].value = vb;
        termsend(TS_CE);
        termslots[TS_CE].value = bad;
        termsend(TS_CE);
        termslots[TS_CE].value = empty;
        termsend(TS_CE);
        termslots[TS_CE].value = nullptr;
        termsend(TS_CE);
        EXPECT_EQ(sent, "vb ");
    });
}

// ---- set-up --------------------------------------------------------------------------------------

TEST(TermSetupPosix, WithoutTermEveryCallFails) {
    inchild([] {
        nosettings();
        smrepaint = 0;
        EXPECT_EQ(termsetup(), -1);
        EXPECT_EQ(smrepaint, SM_REPAINTALL);
        setenv("TERM", "vt100", 1);   // too late: set-up runs once
        EXPECT_EQ(termsetup(), -1);
        EXPECT_EQ(termslots[TS_CM].value, nullptr);
        // The sizes were never read.
        EXPECT_EQ(termsizes.smrows, 25);
    });
}

// An empty TERM names nothing, and the built-in "WIN" names the session
// window's own terminal, which this build does not have.
TEST(TermSetupPosix, TermNames) {
    struct Case {
        const char* term;
        int want;
    };
    static const Case cases[] = {{"", -1}, {"WIN", -1}, {"xterm", 1}, {"win", 1}, {"WIN2", 1}};
    for (const Case& c : cases) {
        inchild([&] {
            nosettings();
            setenv("TERM", c.term, 1);
            EXPECT_EQ(termsetup(), c.want) << c.term;
        });
    }
}

// Each size falls back to its default when missing, empty, not a number or
// out of range.
TEST(TermSetupPosix, SizesAndTheirRanges) {
    struct Case {
        const char *srows, *scols, *smrows, *smcols;
        int want[4];
    };
    static const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {16, 79, 25, 79}},
        {"1", "31", "1023", "1024", {16, 79, 1023, 79}},
        {"1024", "32", "2", "1023", {16, 32, 2, 1023}},
        {"2", "1023", "1", "31", {2, 1023, 25, 79}},
        {"1023", "", "abc", "-40", {1023, 79, 25, 79}},
        {"40", "120", "30", "100", {40, 120, 30, 100}},
        {"99999999999", "8x", "0030", "1e2", {16, 79, 30, 79}},
    };
    for (const Case& c : cases) {
        inchild([&] {
            nosettings();
            setenv("TERM", "vt100", 1);
            const char* names[4] = {"session_rows", "session_cols", "sm_rows", "sm_cols"};
            const char* values[4] = {c.srows, c.scols, c.smrows, c.smcols};
            for (int k = 0; k < 4; k++)
                if (values[k]) setenv(names[k], values[k], 1);
            EXPECT_EQ(termsetup(), 1);
            const TermSizes& z = termsizes;
            int got[4] = {z.srows, z.scols, z.smrows, z.smcols};
            for (int k = 0; k < 4; k++) EXPECT_EQ(got[k], c.want[k]) << names[k] << '=' << (values[k] ? values[k] : "(none)");
            EXPECT_EQ(z.slastrow, c.want[0] - 1);
            EXPECT_EQ(z.smlastrow, c.want[2] - 1);
            EXPECT_EQ(z.smlastcol, c.want[3] - 1);
        });
    }
}

TEST(TermSetupPosix, SizesComeFromTheSettingsFile) {
    inchild([] {
        nosettings();
        char dir[] = "/tmp/quorel-console-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        std::string path = std::string(dir) + "/settings";
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("TERM=xterm\nsm_rows=30\nsession_cols=100\n", f);
        std::fclose(f);
        setenv("INIFILE", path.c_str(), 1);
        regbasereset();
        int r = termsetup();
        std::remove(path.c_str());
        rmdir(dir);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(termsizes.smrows, 30);
        EXPECT_EQ(termsizes.scols, 100);
        EXPECT_EQ(termsizes.srows, 16);
    });
}

// Without the session manager the terminal is not usable, but the sizes are read.
TEST(TermSetupPosix, NoSessionIsNotUsable) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        setenv("sm_rows", "40", 1);
        SESSION = 0;
        EXPECT_EQ(termsetup(), -1);
        EXPECT_EQ(termsizes.smrows, 40);
        EXPECT_EQ(termslots[TS_CM].value, nullptr);
        EXPECT_FALSE(termcanscrollback);
        SESSION = 2;
        EXPECT_EQ(termsetup(), -1);
    });
}

// On a terminal that is standard input, set-up starts the keypad, initialises
// the terminal and shows the normal cursor; the end sends te.
TEST(TermSetupPosix, TerminalOnStandardInputIsStartedAndEnded) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        recordall();
        termend();   // before set-up: nothing
        termfd = 0;
        EXPECT_EQ(termsetup(), 1);
        EXPECT_EQ(termscreen.cursor, 1);
        EXPECT_EQ(termsetup(), 1);
        EXPECT_EQ(sent, "ks ti ve ");
        sent.clear();
        termend();
        EXPECT_EQ(sent, "te ");
    });
}

TEST(TermSetupPosix, NormalCursorIsNotSentAgain) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        recordall();
        termfd = 0;
        termscreen.cursor = 1;
        EXPECT_EQ(termsetup(), 1);
        EXPECT_EQ(sent, "ks ti ");
    });
}

// With another terminal descriptor nothing is sent, and the end sends nothing.
TEST(TermSetupPosix, TerminalElsewhereIsLeftAlone) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        recordall();
        termfd = 2;
        EXPECT_EQ(termsetup(), 1);
        termend();
        EXPECT_EQ(sent, "");
        EXPECT_EQ(termscreen.cursor, -1);
    });
}

// Console-mode management gives the terminal back its line mode at set-up.
TEST(TermSetupPosix, ManagedConsoleGetsItsReadingMode) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        int m, u;
        if (!ptypair(&m, &u)) GTEST_SKIP() << "no pseudo-terminals";
        struct termios t;
        ASSERT_EQ(tcgetattr(u, &t), 0);
        t.c_lflag &= ~tcflag_t(ICANON | ECHO);
        ASSERT_EQ(tcsetattr(u, TCSANOW, &t), 0);
        int saved = dup(0);
        dup2(u, 0);
        consoledetect();
        int fd = termfd;
        optionword |= OW_CONSOLE;
        int r = termsetup();
        struct termios now;
        int got = tcgetattr(u, &now);
        dup2(saved, 0);
        EXPECT_EQ(fd, 0);
        EXPECT_EQ(r, 1);
        ASSERT_EQ(got, 0);
        EXPECT_TRUE(now.c_lflag & ICANON);
        EXPECT_TRUE(now.c_lflag & ECHO);
    });
}

// Key mode ends in the mode in force when it began, not the one read at start:
// the session may have changed it in between.
TEST(TermKeyModePosix, EndGivesBackTheModeInForceWhenItBegan) {
    inchild([] {
        nosettings();
        int m, u;
        if (!ptypair(&m, &u)) GTEST_SKIP() << "no pseudo-terminals";
        struct termios start;
        ASSERT_EQ(tcgetattr(u, &start), 0);
        start.c_lflag |= ICANON | ECHO;
        start.c_iflag |= IXON;
        ASSERT_EQ(tcsetattr(u, TCSANOW, &start), 0);
        int saved = dup(0);
        dup2(u, 0);
        consoledetect();
        struct termios before = start;
        before.c_iflag &= ~tcflag_t(IXON);
        before.c_lflag &= ~tcflag_t(ECHOE);
        ASSERT_EQ(tcsetattr(u, TCSANOW, &before), 0);
        struct termios during, after;
        conmode_keys(true);
        int got1 = tcgetattr(u, &during);
        conmode_keys(false);
        int got2 = tcgetattr(u, &after);
        dup2(saved, 0);
        ASSERT_EQ(got1, 0);
        ASSERT_EQ(got2, 0);
        EXPECT_FALSE(during.c_lflag & (ICANON | ECHO));
        EXPECT_FALSE(during.c_iflag & IXON);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
    });
}

// The probe of the CC row writes nothing to the output.
TEST(TermSetupPosix, ProbesTheCcRowWithoutWriting) {
    for (bool withcc : {false, true}) {
        inchild([&] {
            nosettings();
            setenv("TERM", "vt100", 1);
            char dir[] = "/tmp/quorel-console-XXXXXX";
            ASSERT_NE(mkdtemp(dir), nullptr);
            std::string path = std::string(dir) + "/cc.VOT";
            FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(withcc ? "65: 97\nCC: 7\n" : "65: 97\n", f);
            std::fclose(f);
            int p[2];
            ASSERT_EQ(pipe(p), 0);
            fcntl(p[0], F_SETFL, O_NONBLOCK);
            setenv("APLTRANS", dir, 1);
            setenv(("APLT" + std::to_string(p[1])).c_str(), "cc", 1);
            transquiet = true;
            ASSERT_TRUE(transbind(p[1]));
            transopen(p[1], nullptr);
            EXPECT_EQ(termsetup(), 1);
            EXPECT_EQ(termnocc, !withcc);
            transputc(U'A');
            transflush();
            char buf[16];
            ssize_t n = read(p[0], buf, sizeof buf);
            EXPECT_EQ(std::string(buf, size_t(n > 0 ? n : 0)), "a");
            std::remove(path.c_str());
            rmdir(dir);
        });
    }
}

// ---- cursor --------------------------------------------------------------------------------------

TEST(TermCursorPosix, SamePositionTwiceGivesOneThenZero) {
    inchild([] {
        nosettings();
        EXPECT_EQ(termsetcursor(3, 7), 1);
        EXPECT_EQ(termsetcursor(3, 7), 0);
        EXPECT_EQ(termsetcursor(3, 8), 1);
        EXPECT_EQ(termsetcursor(4, 8), 1);
        EXPECT_EQ(termsetcursor(4, 8), 0);
        // Before set-up no cursor-motion value is known: the terminal's
        // cursor is not moved.
        EXPECT_EQ(termscreen.row, 0);
        EXPECT_EQ(termscreen.col, 0);
    });
}

TEST(TermCursorPosix, MotionValueStoresTheCursorOrTheScrollRegion) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        ASSERT_EQ(termsetup(), 1);
        EXPECT_EQ(termsetcursor(5, 9), 1);
        EXPECT_EQ(termscreen.row, 5);
        EXPECT_EQ(termscreen.col, 9);
        static const char region[] = "J";
        termslots[TS_CM].value = region;
        EXPECT_EQ(termsetcursor(2, 20), 1);
        EXPECT_EQ(termscreen.top, 2);
        EXPECT_EQ(termscreen.bottom, 20);
        EXPECT_EQ(termscreen.row, 5);
        EXPECT_EQ(termsetcursor(2, 20), 0);
    });
}

TEST(TermCursorPosix, VisibilityTransitions) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        ASSERT_EQ(termsetup(), 1);
        recordall();
        struct Step {
            int type, prev;
            const char* sends;
        };
        static const Step steps[] = {
            {0, -1, "vi "}, {0, 0, ""},  {2, 0, "vs "}, {1, 2, "ve "},   {-1, 1, "ve "},
            {1, -1, "ve "}, {7, 1, ""},  {1, 7, "ve "}, {1, 1, ""},
        };
        for (const Step& s : steps) {
            sent.clear();
            EXPECT_EQ(termcursor(s.type), s.prev) << s.type;
            EXPECT_EQ(sent, s.sends) << s.type;
            EXPECT_EQ(termscreen.cursor, s.type);
        }
    });
}

// On a terminal output the handlers send the control sequences; the cursor
// state follows what was shown.
TEST(TermCursorPosix, TerminalOutputGetsTheSequences) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        int m, u;
        if (!ptypair(&m, &u)) GTEST_SKIP() << "no pseudo-terminals";
        transopen(u, nullptr);
        ASSERT_EQ(termsetup(), 1);
        EXPECT_EQ(termcursor(0), -1);
        EXPECT_EQ(drain(m), "\033[?25l");
        EXPECT_EQ(termcursor(2), 0);
        EXPECT_EQ(drain(m), "\033[?12;25h");
        EXPECT_EQ(termcursor(1), 2);
        EXPECT_EQ(drain(m), "\033[?12l\033[?25h");
        EXPECT_EQ(termsetcursor(2, 4), 1);
        EXPECT_EQ(drain(m), "\033[3;5H");
        termsend(TS_SR);
        EXPECT_EQ(drain(m), "\033M");
    });
}

// A pipe is not a terminal: no control sequences reach it.
TEST(TermCursorPosix, OtherOutputGetsNoSequences) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        fcntl(p[0], F_SETFL, O_NONBLOCK);
        transopen(p[1], nullptr);
        ASSERT_EQ(termsetup(), 1);
        termcursor(0);
        termsetcursor(2, 4);
        termsend(TS_SR);
        transputc(U'x');
        transflush();
        char buf[64];
        ssize_t n = read(p[0], buf, sizeof buf);
        EXPECT_EQ(std::string(buf, size_t(n > 0 ? n : 0)), "x");
        // The state follows all the same: the cursor went to row 2 and up one.
        EXPECT_EQ(termscreen.cursor, 0);
        EXPECT_EQ(termscreen.row, 1);
        EXPECT_EQ(termscreen.col, 4);
    });
}

// sr moves the cursor up, except on the top row of the scroll region, where
// the region scrolls and the cursor stays.
TEST(TermCursorPosix, ReverseScroll) {
    inchild([] {
        nosettings();
        setenv("TERM", "vt100", 1);
        ASSERT_EQ(termsetup(), 1);
        struct Case {
            int top, row, after;
        };
        static const Case cases[] = {{2, 5, 4}, {2, 3, 2}, {2, 2, 2}, {0, 0, 0}, {3, 0, 0}, {3, 1, 0}};
        for (const Case& c : cases) {
            termscreen.top = c.top;
            termscreen.row = c.row;
            termsend(TS_SR);
            EXPECT_EQ(termscreen.row, c.after) << c.top << ' ' << c.row;
        }
    });
}

// ---- console detection --------------------------------------------------------------------------

enum Kind { PTY, NUL, DISK, PIPE };

int openkind(Kind k, int master[1]) {
    int fd = -1;
    switch (k) {
    case PTY: {
        int m;
        if (!ptypair(&m, &fd)) return -1;
        *master = m;
        break;
    }
    case NUL: fd = open("/dev/null", O_RDWR); break;
    case DISK: {
        char name[] = "/tmp/quorel-console-XXXXXX";
        fd = mkstemp(name);
        unlink(name);
        break;
    }
    case PIPE: {
        int p[2];
        if (pipe(p) != 0) return -1;
        fd = p[1];
        break;
    }
    }
    return fd;
}

struct Detected {
    int termfd;
    bool echo;
    std::string device;
    bool console[3];
    bool interactive[3];
};

// Detection with descriptors 0 to 2 replaced by kinds; the test's own
// descriptors are back in place before anything is checked.
Detected detect(Kind k0, Kind k1, Kind k2, bool echo = true) {
    Kind kinds[3] = {k0, k1, k2};
    int saved[3], masters[3] = {-1, -1, -1};
    int fds[3];
    for (int i = 0; i < 3; i++) fds[i] = openkind(kinds[i], &masters[i]);
    for (int i = 0; i < 3; i++) saved[i] = dup(i);
    for (int i = 0; i < 3; i++) dup2(fds[i], i);
    echoflag = echo;
    consoledetect();
    Detected d{termfd, echoflag, termdevice, {}, {}};
    for (int i = 0; i < 3; i++) d.console[i] = istermconsole(i), d.interactive[i] = isinteractive(i);
    for (int i = 0; i < 3; i++) dup2(saved[i], i);
    return d;
}

TEST(ConsoleDetectPosix, FirstTerminalOfInputErrorOutput) {
    struct Case {
        Kind k[3];
        int want;
    };
    static const Case cases[] = {
        {{PTY, PTY, PTY}, 0},   {{DISK, PTY, PTY}, 2},  {{DISK, PTY, DISK}, 1},
        {{PIPE, PIPE, PTY}, 2}, {{PIPE, PIPE, PIPE}, -1}, {{DISK, DISK, DISK}, -1},
        // The null device is a character device but no terminal: nobody types there.
        {{NUL, NUL, NUL}, -1},  {{NUL, PTY, NUL}, 1},    {{NUL, NUL, PTY}, 2},
    };
    for (const Case& c : cases) {
        inchild([&] {
            int m, u;
            if (!ptypair(&m, &u)) GTEST_SKIP() << "no pseudo-terminals";
            close(m);
            close(u);
            Detected d = detect(c.k[0], c.k[1], c.k[2]);
            EXPECT_EQ(d.termfd, c.want) << c.k[0] << c.k[1] << c.k[2];
            EXPECT_EQ(d.device, c.want < 0 ? "" : "/dev/console");
            for (int i = 0; i < 3; i++) {
                EXPECT_EQ(d.console[i], c.want >= 0 && c.k[i] == PTY) << i;
                EXPECT_EQ(d.interactive[i], c.k[i] == PTY) << i;
            }
            // A terminal echoes by itself.
            if (c.want >= 0) {
                EXPECT_FALSE(d.echo);
            }
        });
    }
}

// Input from a file with a console on standard error: the terminal is 2 and
// input is not interactive.
TEST(ConsoleDetectPosix, RedirectedInputWithConsoleOnError) {
    inchild([] {
        Detected d = detect(DISK, PIPE, PTY);
        EXPECT_EQ(d.termfd, 2);
        EXPECT_FALSE(d.interactive[0]);
        EXPECT_TRUE(d.console[2]);
        EXPECT_FALSE(d.console[0]);
    });
}

// A flagged descriptor counts whatever it is; without a terminal mode to read
// the interpreter echoes itself.
TEST(ConsoleDetectPosix, FlaggedDescriptors) {
    inchild([] {
        forceterm[1] = true;
        Detected d = detect(PIPE, PIPE, DISK, false);
        EXPECT_EQ(d.termfd, 1);
        EXPECT_TRUE(d.echo);
        EXPECT_EQ(d.device, "");   // a pipe is not a console device
        EXPECT_FALSE(d.console[1]);
        EXPECT_TRUE(d.interactive[1]);
    });
    inchild([] {
        forceterm[0] = true;
        Detected d = detect(NUL, PIPE, PIPE, false);
        EXPECT_EQ(d.termfd, 0);
        EXPECT_TRUE(d.echo);
        EXPECT_EQ(d.device, "/dev/console");
        EXPECT_TRUE(d.console[0]);
    });
}

// In script mode, without a terminal, the interpreter does not echo.
TEST(ConsoleDetectPosix, ScriptModeWithoutTerminalDropsTheEcho) {
    for (uint8_t script : {1, 0}) {
        inchild([&] {
            scriptmode[0] = script;
            Detected d = detect(DISK, DISK, DISK, true);
            EXPECT_EQ(d.termfd, -1);
            EXPECT_EQ(d.echo, !script);
        });
    }
}

// ---- the input time-out timer -----------------------------------------------------------------

void nothing() {}

TEST(ConsoleTimerPosix, RestoreAndResetStopTheTimer) {
    for (void (*f)() : {conmode_restore, conmode_reset, sesstimerstop}) {
        settimeouttimer(30, nothing);
        ASSERT_TRUE(timeoutarmed());
        f();
        EXPECT_FALSE(timeoutarmed());
    }
}

class ConsoleErrorPosix : public WsFixture {};

// An error that leaves a read behind stops its time-out.
TEST_F(ConsoleErrorPosix, ErrorHandlerStopsTheTimer) {
    // The child reports through a code of its own that it came back from the
    // handler and found the timer stopped.
    EXPECT_EXIT(
        {
            for (int s = 0; s < EH_COUNT; ++s) errhook_set(ErrorHook(s), nullptr);
            consoledetect();
            aplstarted = true;
            error_callback = abort_callback = nullptr;
            stateentry(6) = 1;   // a system-variable record is in place
            settimeouttimer(30, nothing);
            if (fast_setjmp(toplevel_jmp) == 0) APLERR(ERR_INTERRUPT);
            std::exit(timeoutarmed() ? 1 : 3);
        },
        testing::ExitedWithCode(3), "");
}

// ---- key callbacks -------------------------------------------------------------------------------

std::vector<std::pair<int32_t, int>> shown;
void showkey(int32_t key, int flag) { shown.emplace_back(key, flag); }

TEST(TermKeysPosix, StoreKeepsKeysWithoutCommandsAndShowsEveryKey) {
    static const KeyCommand table[] = {{KEY_ER, 12}, {KEY_TB, 40}, {65, 0}};
    struct Case {
        int32_t key;
        bool stored;
    };
    static const Case cases[] = {{U'a', true}, {KEY_ER, false}, {KEY_TB, false}, {65, true}, {-300, true}};
    keyshowhook = showkey;
    for (const Case& c : cases) {
        int32_t buf[4] = {7, 7, 7, 7};
        shown.clear();
        EXPECT_EQ(termkeystore(buf, table, 2, 99, c.key), c.key);
        EXPECT_EQ(buf[2], c.stored ? c.key : 7) << c.key;
        EXPECT_EQ(buf[1], 7);
        EXPECT_EQ(buf[3], 7);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], std::make_pair(c.key, 1));
    }
    keyshowhook = nullptr;
    int32_t buf[1] = {0};
    EXPECT_EQ(termkeystore(buf, nullptr, 0, 0, 66), 66);
    EXPECT_EQ(buf[0], 66);
}

TEST(TermKeysPosix, PassLeavesEverything) {
    static const KeyCommand table[] = {{0, 0}};
    int32_t buf[2] = {5, 5};
    for (int32_t key : {65, KEY_ER, 0, -513}) {
        EXPECT_EQ(termkeypass(buf, table, 1, 0, key), key);
        EXPECT_EQ(buf[0], 5);
        EXPECT_EQ(buf[1], 5);
    }
}
#endif

}  // namespace
