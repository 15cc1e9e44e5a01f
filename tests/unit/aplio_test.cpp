// Reading session lines: timed input on a terminal, over-long lines on a
// pipe, user commands, the time-out timer, and the keyboard input queue with
// the key-source hook that GUI key handlers use.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ptypair.h"

#include "appshell/kbqueue.h"
#include "apltest.h"
#include "fakeinput.h"
#include "exec/aplio.h"
#include "exec/dscan.h"
#include "exec/startup.h"
#include "state/services.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "platform/ptimer.h"
#include "session/console.h"
#include "state/aplerror.h"
#include "sysfns/quadvar.h"
#include "sessionfixture.h"
#include "wsfixture.h"

namespace {


class LineInput : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        lineinput = conreadline;
        echoflag = false;
        inexec = 0;
    }
    void TearDown() override {
        inexec = 0;
        settimeouttimer(0, nullptr);
        SessionFixture::TearDown();
    }
};

// ⎕RTL←seconds in the current namespace.
void setrtl(int32_t seconds) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(mkint(seconds));
    ASSERT_EQ(apl_catch([] { quadvarassign(SV_QRTL); }), 0u);
    slotrelease(&reg(REG_RIGHT).pocket);
}

std::u32string righttext() {
    W v = reg(REG_RIGHT).pocket;
    if (!isref(v)) return U"(none)";
    const char32_t* d = static_cast<const char32_t*>(pdata(P(v)));
    return std::u32string(d, pocketcount(P(v)));
}

// Descriptor fd replaced by the read end of something for the test's duration.
class InputSwap {
public:
    InputSwap(int fd, int replacement) : fd_(fd) {
        saved_ = dup(fd);
        dup2(replacement, fd);
        close(replacement);
        keyreadreset();
    }
    ~InputSwap() {
        dup2(saved_, fd_);
        close(saved_);
        keyreadreset();
    }

private:
    int fd_, saved_;
};

// A pipe holding bytes, its write end closed.
int pipewith(const std::string& bytes) {
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    EXPECT_EQ(write(p[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(p[1]);
    return p[0];
}

#ifndef _WIN32
// A pseudo-terminal whose user side stands in for standard input: what the
// test writes to master arrives as typed lines.  POSIX only, as the tests of
// the suites whose names end in Posix.
class Terminal {
public:
    Terminal() {
        int user;
        EXPECT_TRUE(ptypair(&master, &user));
        swap_ = new InputSwap(0, user);
    }
    ~Terminal() {
        delete swap_;
        close(master);
    }
    void type(const char* s) { EXPECT_EQ(write(master, s, std::strlen(s)), ssize_t(std::strlen(s))); }
    int master;

private:
    InputSwap* swap_;
};

class LineInputPosix : public LineInput {};
#endif

// ---- timed input ---------------------------------------------------------------------------

#ifndef _WIN32
TEST_F(LineInputPosix, TimedReadRunsOutOnATerminalWithNothingTyped) {
    Terminal term;
    ASSERT_TRUE(isinteractive(0));
    setrtl(1);
    inexec = 1;
    ProtectedLocal* before = prothead;
    double waited = inputwaitms;
    EXPECT_EQ(apl_catch([] { aplio_readline(0); }), 1006u);
    // The whole second was waited and counted; the read left nothing behind.
    EXPECT_GE(inputwaitms - waited, 990.0);
    EXPECT_EQ(prothead, before);
    EXPECT_FALSE(timeoutarmed());
    // The terminal still gives the next line.
    setrtl(0);
    term.type("2+3\n");
    EXPECT_EQ(aplio_readline(0), RD_LINE);
    EXPECT_EQ(righttext(), U"2+3");
}

TEST_F(LineInputPosix, TypedLinesComeBackWhateverTheTimeLimit) {
    struct {
        int32_t executing, rtl;
    } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 32767}};
    Terminal term;
    for (auto& c : cases) {
        setrtl(c.rtl);
        inexec = c.executing;
        term.type("⍳3\n");
        ProtectedLocal* before = prothead;
        int r = -1;
        EXPECT_EQ(apl_catch([&] { r = aplio_readline(1); }), 0u) << c.executing << " " << c.rtl;
        EXPECT_EQ(r, RD_LINE);
        EXPECT_EQ(righttext(), U"⍳3");
        EXPECT_FALSE(timeoutarmed());
        EXPECT_EQ(prothead, before);
    }
}
#endif

TEST_F(LineInput, PipedInputIsNeverTimed) {
    // ⎕RTL applies to a terminal only: a pipe that has ended just ends.
    InputSwap in(0, pipewith("1\n"));
    setrtl(1);
    inexec = 1;
    EXPECT_EQ(aplio_readline(0), RD_LINE);
    EXPECT_EQ(righttext(), U"1");
}

// ---- the time-out timer ----------------------------------------------------------------------

int fired;
void countfire() { fired++; }

TEST(TimeoutTimer, RunsItsCallbackOnlyInTheWaitAndOnlyOnce) {
    fired = 0;
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    settimeouttimer(1, countfire);
    EXPECT_TRUE(timeoutarmed());
    timeoutwait(p[0]);   // nothing to read: the second runs out
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timeoutarmed());
    timeoutwait(p[0]);   // switched off: returns at once
    EXPECT_EQ(fired, 1);
    // Input that is waiting ends the wait; the timer keeps running.
    ASSERT_EQ(write(p[1], "x", 1), 1);
    settimeouttimer(60, countfire);
    timeoutwait(p[0]);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timeoutarmed());
    settimeouttimer(0, countfire);
    EXPECT_FALSE(timeoutarmed());
    close(p[0]);
    close(p[1]);
}

// ---- lines too long for the image ------------------------------------------------------------

TEST_F(LineInput, OverlongPipedLineIsRefusedAndTheNextLineRead) {
    struct {
        size_t length;
        uint32_t error;
    } cases[] = {{LINEIMAGE - 1, 0}, {LINEIMAGE, 0}, {LINEIMAGE + 1, 1004}, {3 * LINEIMAGE, 1004}};
    for (auto& c : cases) {
        InputSwap in(0, pipewith(std::string(c.length, 'x') + "\n2+3\n"));
        lineimage_clear();
        written.clear();
        LineRecord* r = nullptr;
        EXPECT_EQ(apl_catch([&] { r = conreadline(); }), c.error) << c.length;
        // Unechoed input ends its output line either way.
        EXPECT_EQ(written, U"\r") << c.length;
        if (!c.error) {
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->count, int64_t(c.length));
        }
        // Whatever became of it, the line's rest is gone and the next one follows.
        lineimage_clear();
        r = conreadline();
        ASSERT_NE(r, nullptr) << c.length;
        EXPECT_EQ(std::u32string(r->text, size_t(r->count)), U"2+3") << c.length;
    }
}

TEST_F(LineInput, OverlongLastLineWithoutALineEnd) {
    InputSwap in(0, pipewith(std::string(LINEIMAGE + 10, 'y')));
    EXPECT_EQ(apl_catch([] { conreadline(); }), 1004u);
    EXPECT_EQ(lineimage.len, 0);
}

// The detokeniser's text collected as a value: pieces with and without a
// leading blank, across the doublings of the vector, then trimmed to its use.
TEST_F(LineInput, DscanEmitCollectsTheTextInTheResult) {
    std::u32string want;
    char32_t piece[40];
    W room = 0;
    for (int k = 0; k < 30; k++) {
        int n = 1 + k % 37;
        for (int i = 0; i < n; i++) piece[i] = char32_t(U'a' + (k + i) % 26);
        dscan_src = piece;
        room = dscan_emit(n, k % 3 == 0);
        if (k % 3 == 0) want += U' ';
        want.append(piece, piece + n);
        W* v = P(reg(REG_RESULT).pocket);
        ASSERT_EQ(W(pocketcount(v)) - room, W(want.size())) << k;
    }
    EXPECT_EQ(dscan_emit(0, 0), room);
    W* v = P(reg(REG_RESULT).pocket);
    EXPECT_EQ(ptype(v), uint32_t(ET_WCHAR32));
    EXPECT_GT(pocketcount(v), 256u);   // it grew twice at least
    truncarray(v, pocketcount(v) - UW(room));
    v = P(reg(REG_RESULT).pocket);
    EXPECT_EQ(std::u32string(static_cast<char32_t*>(pdata(v)), pocketcount(v)), want);
    slotrelease(&reg(REG_RESULT).pocket);
}

// ---- user commands ---------------------------------------------------------------------------


TEST_F(LineInput, UserCommandNamesTheMissingHook) {
    lineinput = fakeinput;
    fakeline = U"   ]box on";
    EXPECT_EQ(apl_catch([] { aplio_readline(1); }), uint32_t(ERR_VALUE));
    EXPECT_EQ(lasterr.msgno, 85);
    // The command stands in the line image from its "]" on.
    EXPECT_EQ(std::u32string(lineimage.text, size_t(lineimage.len)), U"]box on");
    fakeline = U"]" + std::u32string(LINEIMAGE, U'x');
    EXPECT_EQ(apl_catch([] { aplio_readline(1); }), 1004u);
    // Without the check, or after other characters, "]" is text.
    fakeline = U"]box on";
    EXPECT_EQ(aplio_readline(0), RD_LINE);
    fakeline = U"a]b";
    EXPECT_EQ(aplio_readline(1), RD_LINE);
    EXPECT_EQ(righttext(), U"a]b");
}

// Only the prompt's read at the top level says so to the line-input
// callback (the session runs deferred commands there); ⍞, ⎕, script and ∇
// editor reads do not, and a read nested in one gives the outer its answer back.
bool seentop;
LineRecord* toplevelinput() {
    seentop = toplevelread;
    return fakeinput();
}

TEST_F(LineInput, OnlyThePromptsReadAtTheTopLevelSaysSo) {
    lineinput = toplevelinput;
    fakeline = U"1";
    struct Case {
        const char* what;
        int check;
        int32_t executing;
        bool top;
    } cases[] = {
        {"the prompt's read", 1, 0, true},
        {"evaluated input of running code", 1, 1, false},
        {"a script's or the ∇ editor's line", 0, 0, false},
        {"⍞ of running code", 0, 1, false},
    };
    for (const Case& c : cases) {
        inexec = c.executing;
        seentop = !c.top;
        EXPECT_EQ(aplio_readline(c.check), RD_LINE) << c.what;
        EXPECT_EQ(seentop, c.top) << c.what;
        EXPECT_FALSE(toplevelread) << "not after the read: " << c.what;
    }
    inexec = 0;
    toplevelread = true;
    EXPECT_EQ(aplio_readline(0), RD_LINE);
    EXPECT_FALSE(seentop);
    EXPECT_TRUE(toplevelread) << "the outer read's answer back";
    toplevelread = false;
}

// ---- emitters ------------------------------------------------------------------------------

// Emit text through fn as one piece (count its length), after a blank when asked.
W emit(W (*fn)(W, int), const char32_t* text, int blank = 0) {
    dscan_src = text;
    W r = fn(W(std::char_traits<char32_t>::length(text)), blank);
    dscan_src = nullptr;
    return r;
}
W startemission(W (*fn)(W, int)) {
    dscan_src = nullptr;
    return fn(0, 0);
}

TEST_F(LineInput, SessionEmitterKeepsTheColumnAcrossLineFeeds) {
    EXPECT_EQ(startemission(emit_session), 0);
    EXPECT_EQ(emit(emit_session, U"abc"), 3);
    EXPECT_EQ(emit(emit_session, U"x", 1), 5);
    // A line feed: a new line, on which the text goes on at column 5.
    EXPECT_EQ(emit(emit_session, U"\n"), 5);
    EXPECT_EQ(emit(emit_session, U"y"), 6);
    EXPECT_EQ(written, U"abc x\r     y");
    EXPECT_EQ(std::u32string(lineimage.text, size_t(lineimage.len)), U"     y");
    // A backspace steps back one column, a carriage return to column 0.
    EXPECT_EQ(emit(emit_session, U"\b"), 5);
    EXPECT_EQ(emit(emit_session, U"\r"), 0);
    EXPECT_EQ(lineimage.len, 0);
    EXPECT_EQ(emit(emit_session, U"\n"), 0);
    // Text that holds a line feed among other characters is written as it is.
    EXPECT_EQ(emit(emit_session, U"a\nb"), 3);
}

TEST_F(LineInput, WrapEmitterWrapsAtThePrintWidth) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(mkint(42));
    ASSERT_EQ(apl_catch([] { quadvarassign(SV_QPW); }), 0u);
    EXPECT_EQ(startemission(emit_wrap), 42);
    EXPECT_EQ(emit(emit_wrap, U"abc"), 39);
    // Blanks wait for the text that follows them: trailing ones never appear.
    EXPECT_EQ(emit(emit_wrap, U" "), 38);
    EXPECT_EQ(emit(emit_wrap, U" "), 37);
    EXPECT_EQ(emit(emit_wrap, U"\b"), 38);   // takes a held blank back
    EXPECT_EQ(emit(emit_wrap, U"d e ", 1), 33);
    EXPECT_EQ(written, U"abc  d e");
    // A piece that does not fit goes on a new line after a six-blank indent, cut to fit.
    written.clear();
    std::u32string longer(40, U'z');
    EXPECT_EQ(emit(emit_wrap, longer.c_str(), 1), 0);
    EXPECT_EQ(written, U"\r      " + std::u32string(36, U'z'));
    // A line feed holds blanks up to the same column of the new line.
    written.clear();
    EXPECT_EQ(startemission(emit_wrap), 42);
    EXPECT_EQ(emit(emit_wrap, U"abcd"), 38);
    EXPECT_EQ(emit(emit_wrap, U"\n"), 38);
    EXPECT_EQ(emit(emit_wrap, U"e"), 37);
    EXPECT_EQ(written, U"abcd\r    e");
    // A carriage return drops held blanks and the room is the whole line again.
    written.clear();
    EXPECT_EQ(emit(emit_wrap, U" "), 36);
    EXPECT_EQ(emit(emit_wrap, U"\r", 1), 42);
    EXPECT_EQ(written, U"\r");
    // Output cut short by an interrupt writes nothing more.
    written.clear();
    cutshort = noticegiven = 1;
    EXPECT_EQ(emit(emit_wrap, U"xyz"), 42);
    cutshort = noticegiven = 0;
    EXPECT_EQ(written, U"");
}

// ---- the keyboard input queue ------------------------------------------------------------------

class KeyQueue : public testing::Test {
protected:
    void SetUp() override {
        kbqueue = KeyInputQueue{};
        keysource = keysource_default;
    }
    void TearDown() override {
        kbqueue = KeyInputQueue{};
        keysource = keysource_default;
    }
    static void push(std::initializer_list<int32_t> codes) {
        for (int32_t c : codes) ASSERT_EQ(pushkey(c), 1);
    }
};

TEST_F(KeyQueue, TypeaheadKeyTakesTheFirstEntry) {
    EXPECT_EQ(typeaheadkey(0, 1), KEY_NONE);
    EXPECT_EQ(typeaheadcount(), 0);
    push({18, 65});
    EXPECT_EQ(typeaheadkey(0, 1), KEY_NONE);
    EXPECT_EQ(typeaheadcount(), 1);
    EXPECT_EQ(typeaheadkey(0, 1), 65);
    EXPECT_EQ(typeaheadcount(), 0);
    push({-2, -7, 0x2373});
    std::vector<int32_t> got;
    for (int i = 0; i < 4; i++) got.push_back(typeaheadkey(0, 0));
    EXPECT_EQ(got, (std::vector<int32_t>{KEY_NONE, -7, 0x2373, KEY_NONE}));
}

int32_t fixedsource(int, int) { return 42; }

TEST_F(KeyQueue, TranslateStepPutsTheHookBack) {
    struct {
        std::vector<int32_t> queued;
        int32_t result;
        int32_t left;   // entries left in the queue
    } cases[] = {
        {{}, KEY_NONE, 0},
        {{65, 66}, 65, 1},
        {{18, 65}, KEY_NONE, 1},
        {{KEY_CHARNEXT, 0x2375}, 0x2375, 0},
        {{KEY_CODENEXT, -4, 9}, -4, 1},
        {{KEY_CHARNEXT}, KEY_NONE, 0},
        {{KEY_ILLEGAL}, 0, 0},
        {{0, 0, -21}, -21, 0},
    };
    for (auto& c : cases) {
        kbqueue = KeyInputQueue{};
        for (int32_t k : c.queued) ASSERT_EQ(pushkey(k), 1);
        keysource = fixedsource;
        EXPECT_EQ(typeaheadtranslate(1), c.result) << c.queued.size();
        EXPECT_EQ(typeaheadcount(), c.left) << c.queued.size();
        EXPECT_EQ(keysource, fixedsource);
    }
}

TEST_F(KeyQueue, FullQueueRefusesTheKey) {
    for (int i = 0; i < KBQUEUECAP; i++) ASSERT_EQ(pushkey(i + 1), 1);
    EXPECT_EQ(pushkey(-7), 0);
    EXPECT_EQ(typeaheadcount(), KBQUEUECAP);
    EXPECT_EQ(kbqueue.entry[KBQUEUECAP - 1].code, KBQUEUECAP);
    EXPECT_EQ(typeaheadtake(), 1);
    EXPECT_EQ(kbqueue.entry[0].code, 2);
    EXPECT_EQ(pushkey(-7), 1);
    EXPECT_EQ(kbqueue.entry[KBQUEUECAP - 1].code, -7);
    EXPECT_EQ(kbqueue.entry[KBQUEUECAP - 1].flags & KE_COMPLETE, KE_COMPLETE);
}

int beeps;
void countbeep() { beeps++; }

TEST_F(KeyQueue, TheKeyAfterAFullQueueBeepsAndReadingAnEmptyOneWithoutWaitGivesMinusTwo) {
    void (*saved)() = keybeep;
    keybeep = countbeep;
    beeps = 0;
    EXPECT_EQ(readinput(0), -2);
    for (int i = 0; i < KBQUEUECAP; i++) ASSERT_EQ(pushkey(i + 1), 1);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(pushkey(-7), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(readinput(0), 1);
    EXPECT_EQ(readinput(1), 2);
    keybeep = saved;
}

TEST_F(KeyQueue, PeekSkipsEmptyEntriesAndTakesNothing) {
    EXPECT_EQ(typeaheadpeek(), -1);
    push({0, 0});
    EXPECT_EQ(typeaheadpeek(), -1);
    EXPECT_EQ(typeaheadcount(), 0);
    push({0, 65, 0, 66});
    EXPECT_EQ(typeaheadpeek(), 65);
    EXPECT_EQ(typeaheadpeek(), 65);
    EXPECT_EQ(typeaheadcount(), 3);
    EXPECT_EQ(typeaheadtake(), 65);
    EXPECT_EQ(typeaheadpeek(), 66);
    EXPECT_EQ(typeaheadtake(), 66);
    EXPECT_EQ(typeaheadtake(), -1);
}

TEST_F(KeyQueue, FlushKeepsTheWindowStateCodes) {
    push({65, -91, 66, -90, -91, 67});
    flushinput();
    ASSERT_EQ(typeaheadcount(), 3);
    EXPECT_EQ(kbqueue.entry[0].code, -91);
    EXPECT_EQ(kbqueue.entry[1].code, -90);
    EXPECT_EQ(kbqueue.entry[2].code, -91);
    EXPECT_EQ(kbqueue.entry[3].code, 0);
}

TEST_F(KeyQueue, DefaultSourceReadsAStreamByteByByte) {
    // Queued keys are for the terminal; a pipe gives its own bytes.
    push({65});
    InputSwap in(0, pipewith("a\n\r"));
    std::vector<int32_t> got;
    for (int i = 0; i < 5; i++) got.push_back(keysource_default(0, 0));
    EXPECT_EQ(got, (std::vector<int32_t>{'a', 13, 13, 0, 0}));
    EXPECT_EQ(typeaheadcount(), 1);
}

TEST_F(KeyQueue, DefaultSourceGoesOnWhereTheKeyReaderStopped) {
    // The key reader takes the whole pipe into its buffer at its first read.
    InputSwap in(0, pipewith("ab\ncd"));
    EXPECT_EQ(keyread(0), 'a');
    std::vector<int32_t> got;
    for (int i = 0; i < 6; i++) got.push_back(keysource_default(0, 0));
    EXPECT_EQ(got, (std::vector<int32_t>{'b', 13, 'c', 'd', 0, 0}));
}

TEST(ArbinInput, StandardInputGoesOnWhereTheKeyReaderStopped) {
    InputSwap in(0, pipewith("xy\nz"));
    EXPECT_EQ(keyread(0), 'x');
    std::vector<int32_t> got;
    for (int fd : {0, -1, 0, 0, 0}) got.push_back(arbin_readchar(fd, 1));
    EXPECT_EQ(got, (std::vector<int32_t>{'y', 13, 'z', 0, 0}));
}

#ifndef _WIN32
class KeyQueuePosix : public KeyQueue {};

TEST_F(KeyQueuePosix, DefaultSourceOnATerminal) {
    Terminal term;
    EXPECT_EQ(keysource_default(0, 0), -2);
    push({-7});
    EXPECT_EQ(keysource_default(0, 0), -7);
    term.type("q\n");
    EXPECT_EQ(keysource_default(0, 1), 'q');
    EXPECT_EQ(keysource_default(0, 1), 13);
    // The translation step reads through the same hook.
    push({KEY_CHARNEXT, 0x2190});
    EXPECT_EQ(keytranslate(-2049, 0), 0x2190);
}
#endif

// ---- the start-up failure report -----------------------------------------------------------------

void failreport(uint32_t word, int fatal) {
    startfailword = word;
    syserr_entries = fatal;
    startfailreport();
}

TEST(StartFailReport, WritesTheReasonsAndEndsWithTheirCode) {
    EXPECT_EXIT(failreport(1 | 2, 0), testing::ExitedWithCode(1),
                "^Quorel could not initialise because the environment variable APL_FCREATE_PROPS_C contains an "
                "illegal value and the environment variable APL_FCREATE_PROPS_J contains an illegal value\\.\n$");
    EXPECT_EXIT(failreport(16 | 32, 0), testing::ExitedWithCode(5), "APL_FLOCK_PAUSE contain an illegal value and the Zolt");
    // While a fatal error is reported the report stays silent; the code stands.
    EXPECT_EXIT(failreport(64, 1), testing::ExitedWithCode(6), "^$");
}

}  // namespace
