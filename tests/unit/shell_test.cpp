// ⎕SH and ⎕CMD: the command line built from the settings, command output read
// as lines, and (on POSIX systems) commands and processors actually started.
#include <cerrno>
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "argfixture.h"
#include "exec/parse.h"
#include "platform/pposix.h"
#include "sysfns/quadsh.h"
#include "valbuild.h"

namespace {

class Shell : public ArgFixture {
protected:
    void TearDown() override {
        unsetenv("CMD_PREFIX");
        unsetenv("CMD_POSTFIX");
        clearregs();
        for (const std::string& f : files) std::remove(f.c_str());
        ArgFixture::TearDown();
    }
    std::vector<std::string> files;

    std::string file(const std::string& bytes) {
        std::string name = owntemp("shell_" + std::to_string(files.size()) + ".txt");
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        files.push_back(name);
        return name;
    }
    static std::u32string text(W* p) {
        std::u32string s(pocketcount(p) + 1, U'\0');
        arrtostr32(p, s.data(), pocketcount(p));
        s.resize(pocketcount(p));
        return s;
    }
    // The lines read from descriptor fd, as UTF-32 strings.
    static std::vector<std::u32string> lines(int fd) {
        ProtectedLocal res;
        protpush(&res);
        EXPECT_TRUE(shell_readlines(fd, &res.pocket));
        std::vector<std::u32string> out;
        W* v = P(res.pocket);
        EXPECT_EQ(pkind(v), uint32_t(PK_NESTED));
        for (UW i = 0; i < pocketcount(v); i++) {
            W* line = P(static_cast<W*>(pdata(v))[i]);
            out.push_back(text(line));
        }
        if (!pocketcount(v)) {
            W* proto = P(static_cast<W*>(pdata(v))[0]);
            EXPECT_TRUE(typeinfo[ptype(proto)].flags & TF_CHAR) << "the prototype is an empty text";
            EXPECT_EQ(pocketcount(proto), 0u);
        }
        protdrop(&res);
        return out;
    }
    std::vector<std::u32string> filelines(const std::string& bytes) {
        int fd = open(file(bytes).c_str(), O_RDONLY);
        std::vector<std::u32string> l = lines(fd);
        close(fd);
        return l;
    }
    static std::string line(const std::u32string& command) {
        char out[8192];
        long n = cmdline(command.data(), command.size(), out, sizeof out);
        return n < 0 ? "refused" : std::string(out, size_t(n));
    }
};

TEST_F(Shell, OutputIsSplitIntoLines) {
    using L = std::vector<std::u32string>;
    struct Case {
        const char* what;
        std::string bytes;
        L want;
    } cases[] = {
        {"a, CR, LF, b without a final LF", "a\r\nb", {U"a", U"b"}},
        {"lines ended by LF", "one\ntwo\n", {U"one", U"two"}},
        {"an empty line kept", "x\n\ny\n", {U"x", U"", U"y"}},
        {"no output", "", {}},
        {"a tab to the next multiple of 8", "ab\tc\n", {U"ab      c"}},
        {"a backspace goes back a column", "ab\bb\n", {U"ab"}},
        {"UTF-8 characters", "\xe2\x8d\xb3\xe2\x8d\xb4\n", {U"⍳⍴"}},
        {"a malformed byte", "a\xffz\n", {U"a\uFFFDz"}},
        {"a long line whole", std::string(5000, 'q'), {std::u32string(5000, U'q')}},
        {"a character split between reads", std::string(4095, 'a') + "\xe2\x8d\xb3", {std::u32string(4095, U'a') + U"⍳"}},
        {"more lines than one step of room", std::string(3000, '\n'), L(3000, U"")},
    };
    for (const Case& c : cases) EXPECT_EQ(filelines(c.bytes), c.want) << c.what;
}

// Each test runs in a process of its own: here the first line read is empty.
TEST_F(Shell, AFirstLineThatIsEmpty) {
    EXPECT_EQ(filelines("\nx"), (std::vector<std::u32string>{U"", U"x"}));
}

TEST_F(Shell, TheCommandLineIsTheCommandOrPrefixCommandPostfix) {
    EXPECT_EQ(line(U"ls -l"), "ls -l");
    EXPECT_EQ(line(U"echo ⍳"), "echo \xe2\x8d\xb3");
    EXPECT_EQ(line(std::u32string(1023, U'a')), std::string(1023, 'a'));
    EXPECT_EQ(line(std::u32string(1024, U'a')), "refused");
    setenv("CMD_POSTFIX", " | sort", 1);
    EXPECT_EQ(line(U"ls"), "ls") << "a postfix alone is not used";
    setenv("CMD_PREFIX", "nice ", 1);
    EXPECT_EQ(line(U"ls"), "nice ls | sort");
    unsetenv("CMD_POSTFIX");
    EXPECT_EQ(line(U"ls"), "nice ls") << "prefix and command";
    EXPECT_EQ(line(std::u32string(1018, U'a')), "nice " + std::string(1018, 'a'));
    EXPECT_EQ(line(std::u32string(1019, U'a')), "refused") << "the prefix counts";
}

// A command that sends its output elsewhere with ">" gets a console window
// of its own (on Windows), unless a ";" follows the last ">"; what a final
// "#" starts does not count.
TEST_F(Shell, ARedirectedCommandAsksForAWindow) {
    struct Case {
        std::u32string command;
        bool visible;
    };
    const Case cases[] = {
        {U"dir", false},
        {U"dir > out.txt", true},
        {U"a > b ; c", false},
        {U"a ; b > c", true},
        {U"a ; b > c ; d", false},
        {U"a > b # c ; d", true},
        {U"a # b > c", false},
        {U"a ; b # c > d # e", true},
        {U"a > b ; c # d > e", false},
        {U"a > b # c # d", true},
        {U"#>", false},
        {U"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmdvisible(c.command.data(), c.command.size()), c.visible)
            << std::string(c.command.begin(), c.command.end());
}

TEST_F(Shell, StartFormChecksItsArgument) {
    struct Case {
        const char* what;
        Val arg;
        uint32_t en;
    } cases[] = {
        {"three items", nv({cv(U"NORMAL"), cv(U"x"), cv(U"y")}), ERR_LENGTH},
        {"a matrix", N({1, 2}, {cv(U"NORMAL"), cv(U"x")}), ERR_RANK},
        {"a mode of 32 characters", nv({cv(std::u32string(32, U'N')), cv(U"x")}), ERR_LENGTH},
        {"a command line of 8192 characters", nv({cv(U"HIDDEN"), cv(std::u32string(8192, U'x'))}), ERR_LENGTH},
        {"a mode matrix", nv({C({1, 6}, U"HIDDEN"), cv(U"x")}), ERR_RANK},
        {"a numeric command", nv({cv(U"HIDDEN"), iv({1, 2})}), ERR_DOMAIN},
    };
    for (const Case& c : cases) {
        clearregs();
        setr(P(build(c.arg)));
        EXPECT_EQ(call(quadcmd), c.en) << c.what;
    }
    // a mode not in the table starts nothing
    clearregs();
    setr(P(build(nv({cv(U"SIDEWAYS"), cv(U"no such program")}))));
    execflags[XF_NEEDRESULT] = 1;
    ASSERT_EQ(call(quadcmd), 0u);
    EXPECT_EQ(at(result(), 0), -1);
}

TEST_F(Shell, AnEmptyCommandRunsNothing) {
    clearregs();
    setr(P(build(cv(U""))));
    execflags[XF_NEEDRESULT] = 1;
    ASSERT_EQ(call(quadcmd), 0u);
    EXPECT_EQ(pkind(result()), uint32_t(PK_NESTED));
    EXPECT_EQ(pocketcount(result()), 0u);
}

#ifndef _WIN32
// Commands run by /bin/sh.
class ShellPosix : public Shell {
protected:
    // ⎕SH command (⍺ ⎕SH command with a left argument) with its result wanted.
    static uint32_t sh(const std::u32string& command, const std::u32string& left = U"") {
        clearregs();
        if (!left.empty()) setl(P(build(cv(left))));
        setr(P(build(cv(command))));
        execflags[XF_NEEDRESULT] = 1;
        return call(quadcmd);
    }
    static std::vector<std::u32string> resultlines() {
        std::vector<std::u32string> out;
        for (UW i = 0; i < pocketcount(result()); i++) {
            W* l = P(static_cast<W*>(pdata(result()))[i]);
            out.push_back(text(l));
        }
        return out;
    }
};

TEST_F(ShellPosix, CommandsRunAndTheirOutputComesBack) {
    using L = std::vector<std::u32string>;
    ASSERT_EQ(sh(U"echo hi"), 0u);
    EXPECT_EQ(resultlines(), L{U"hi"});
    ASSERT_EQ(sh(U"printf 'a\\r\\nb'"), 0u);
    EXPECT_EQ(resultlines(), (L{U"a", U"b"}));
    ASSERT_EQ(sh(U"printf 'x\\ty'"), 0u);
    EXPECT_EQ(resultlines(), L{U"x       y"});
    ASSERT_EQ(sh(U"exit 3"), 0u) << "the exit code is not used";
    EXPECT_EQ(resultlines(), L{});
    // the command is the shell's one argument: its quotes and separators are its own
    ASSERT_EQ(sh(U"echo 'a;b' ; echo \"$((1+2))\""), 0u);
    EXPECT_EQ(resultlines(), (L{U"a;b", U"3"}));
    std::u32string longest = U"echo " + std::u32string(1018, U'z');
    ASSERT_EQ(sh(longest), 0u);
    EXPECT_EQ(resultlines(), L{std::u32string(1018, U'z')});
    EXPECT_EQ(sh(longest + U"z"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(msg(), 63);
    setenv("CMD_PREFIX", "echo pre ", 1);
    ASSERT_EQ(sh(U"x"), 0u);
    EXPECT_EQ(resultlines(), L{U"pre x"});
}

TEST_F(ShellPosix, TheChildInheritsOnlyTheStandardStreams) {
    int fd = open(file("x").c_str(), O_RDONLY);   // inheritable
    ASSERT_GE(fd, 3);
    std::string n = std::to_string(fd);
    std::u32string probe = U"if [ -e /proc/$$/fd/" + std::u32string(n.begin(), n.end()) + U" ]; then echo open; else echo closed; fi";
    ASSERT_EQ(sh(probe), 0u);
    EXPECT_EQ(resultlines(), std::vector<std::u32string>{U"closed"});
    ASSERT_EQ(sh(U"if [ -e /proc/$$/fd/1 ]; then echo open; fi"), 0u);
    EXPECT_EQ(resultlines(), std::vector<std::u32string>{U"open"});
    close(fd);
}

// An interrupt requested before a command or a processor starts is taken
// instead of the start (for a command, checking is then off); one pending
// while checking is off is left pending by the command.
TEST_F(ShellPosix, AnInterruptBeforeACommandIsTakenInstead) {
    std::string marker = owntemp("shell_interrupted");
    std::remove(marker.c_str());
    std::u32string touch = U"echo ran > " + std::u32string(marker.begin(), marker.end());
    bool enabled = false;
    auto interrupted = [&enabled](const std::u32string& command, const std::u32string& left) {
        clearregs();
        if (!left.empty()) setl(P(build(cv(left))));
        setr(P(build(cv(command))));
        execflags[XF_NEEDRESULT] = 1;
        strongintr_enabled = true;
        strongintr_pending = true;
        uint32_t e = call(quadcmd);
        enabled = strongintr_enabled;
        strongintr_enabled = false;
        strongintr_pending = false;
        return e;
    };
    EXPECT_EQ(interrupted(touch, U""), uint32_t(ERR_INTERRUPT));
    EXPECT_FALSE(enabled) << "checking is off after the interrupt";
    EXPECT_EQ(std::fopen(marker.c_str(), "r"), nullptr) << "the command did not run";
    EXPECT_EQ(interrupted(U"x", U"/bin/sh"), uint32_t(ERR_INTERRUPT));
    strongintr_pending = true;
    ASSERT_EQ(sh(touch), 0u);
    EXPECT_TRUE(strongintr_pending);
    strongintr_pending = false;
    FILE* f = std::fopen(marker.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::remove(marker.c_str());
}

TEST_F(ShellPosix, AProcessorAnnouncingNoFunctionsGivesItsProcessId) {
    std::string ap = file("#!/bin/sh\nhead -c 6 >/dev/null\nprintf '\\000\\000\\000\\000\\000\\000\\000\\000'\nsleep 2\n");
    chmod(ap.c_str(), 0700);
    ASSERT_EQ(sh(U"start", std::u32string(ap.begin(), ap.end())), 0u);
    double pid = at(result(), 0);
    EXPECT_GT(pid, 1);
    // a processor whose list ends short is a protocol fault
    std::string bad = file("#!/bin/sh\nprintf '\\001\\000'\n");
    chmod(bad.c_str(), 0700);
    EXPECT_EQ(sh(U"start", std::u32string(bad.begin(), bad.end())), uint32_t(ERR_DOMAIN));
    // no such program: FILE ERROR from the system's refusal
    EXPECT_EQ(sh(U"start", U"/no/such/processor"), uint32_t(100 + ENOENT));
}

#endif

}  // namespace
