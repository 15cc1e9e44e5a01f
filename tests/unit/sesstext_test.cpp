// The session's line store: output into the log, the ring and its view
// origin, the space sizes, row mode, and trimming when the log space is full.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "format/display.h"
#include "memory/memory.h"
#include "memory/wsinit.h"
#include "sessfixture.h"
#include "valbuild.h"

namespace {

using SessOutput = SessFixture;

struct OutputCase {
    const char* name;
    std::u32string written;
    std::u32string newest;   // text of the newest line
    bool hastext;            // whether the newest line has text at all
    int64_t column;
    std::u32string older;    // text of the line before it (when a new line was started)
    int64_t count;
};

class OutputTable : public SessFixture, public testing::WithParamInterface<OutputCase> {};

TEST_P(OutputTable, LeavesTheNewestLineAndCursor) {
    const OutputCase& c = GetParam();
    put(c.written);
    EXPECT_EQ(st()->count, c.count);
    EXPECT_EQ(text(0), c.newest);
    EXPECT_EQ(hastext(0), c.hastext);
    EXPECT_EQ(st()->column, c.column);
    if (c.count > 1) EXPECT_EQ(text(1), c.older);
}

const OutputCase outputcases[] = {
    {"SixBlanksMoveTheCursorWithoutText", U"      ", U"", false, 6, U"", 1},
    {"BackspaceThenADifferentCharacterKeepsTheNewOne", U"A\bB", U"B", true, 1, U"", 1},
    {"BackspaceUnderscoreMakesTheCircledLetter", U"A\b_", U"Ⓐ", true, 1, U"", 1},
    {"BackspaceBlankLeavesABlank", U"A\b ", U" ", true, 1, U"", 1},
    {"BackspaceAtColumnZeroStays", U"\bX", U"X", true, 1, U"", 1},
    {"LineFeedKeepsTheColumn", U"abc\n", U"", false, 3, U"abc", 2},
    {"LineFeedThenTextStartsAtThatColumn", U"abc\nd", U"   d", true, 4, U"abc", 2},
    {"CarriageReturnGoesToColumnZero", U"abc\rd", U"d", true, 1, U"abc", 2},
    {"NextLineGoesToColumnZero", U"abc\u0085d", U"d", true, 1, U"abc", 2},
    {"BlankOverwritesWithinTheText", U"abc\b\b ", U"a c", true, 2, U"", 1},
    {"TextAfterBlanksIsPaddedWithBlanks", U"   x", U"   x", true, 4, U"", 1},
    // the neighbours of NEL, and characters past ASCII, are printing characters
    {"CharactersBesideNextLineAreStored", U"a\u0084\u0086⍳", U"a\u0084\u0086⍳", true, 4, U"", 1},
};

INSTANTIATE_TEST_SUITE_P(Session, OutputTable, testing::ValuesIn(outputcases),
                         [](const testing::TestParamInfo<OutputCase>& i) { return std::string(i.param.name); });

TEST_F(SessOutput, ASpaceTheSessionLetsGoMayNeverRunOutAgain) {
    // the input limit's rule belongs to the session: once it ends, the
    // space's own rule (a fatal error) is back
    smend();
    makespace(SM_INPUTSPACE, 40);
    setspace(SM_INPUTSPACE);
    EXPECT_EXIT(getspace(100), testing::ExitedWithCode(3), "Syserror: 196");
    setspace(MAINSPACE);
    segfree(&memspace[SM_INPUTSPACE]);
    startsession();
    sessaddline(sesstext(), -1, 0);
}

TEST_F(SessOutput, WrapsAfterTheLastColumn) {
    sesscols = 10;
    put(U"123456789");
    EXPECT_EQ(st()->count, 1) << "nine characters fit";
    put(U"0");
    ASSERT_EQ(st()->count, 2) << "the tenth wraps";
    EXPECT_EQ(text(1), U"1234567890");
    EXPECT_EQ(st()->column, 0);
    put(U"ab");
    EXPECT_EQ(text(0), U"ab");
}

TEST_F(SessOutput, NewLinesFillTheWindowFromTheTopThenScroll) {
    // a fresh window: the first line on the top row
    EXPECT_EQ(st()->origin, 1 - sessrows);
    put(U"a\rb\r");
    EXPECT_EQ(st()->count, 3);
    EXPECT_EQ(st()->origin, -7);
    for (int i = 0; i < 7; i++) put(U"x\r");
    EXPECT_EQ(st()->origin, 0) << "ten lines fill ten rows";
    put(U"y\r");
    EXPECT_EQ(st()->origin, 0) << "then the view scrolls";
    EXPECT_EQ(st()->count, 11);
}

TEST_F(SessOutput, OutputOnAnOldLineGoesToTheBottomFirst) {
    put(U"one\rtwo\r");
    st()->current = 2;
    st()->origin = 1;
    put(U"z");
    EXPECT_EQ(st()->current, 0);
    EXPECT_EQ(text(0), U"z");
    EXPECT_EQ(text(2), U"one");
    EXPECT_LE(st()->origin, 0);
}

TEST_F(SessOutput, AStreamNotShownGoesToTheTerminal) {
    static std::u32string term;
    term.clear();
    sesssvc.termputc = [](char32_t c) { term += c; };
    sessshown[2] = 0;
    sessstream = 2;
    sessquickset();
    put(U"err\r");
    sessstream = 1;
    sessquickset();
    put(U"out");
    EXPECT_EQ(term, U"err\r");
    EXPECT_EQ(st()->count, 1);
    EXPECT_EQ(text(0), U"out");
}

TEST_F(SessOutput, NoSessionWritesNothingButARemoteClientGetsIt) {
    static std::u32string remote;
    remote.clear();
    smnosession = 1;
    sessquickset();
    put(U"ab\r");
    EXPECT_EQ(st()->count, 1);
    EXPECT_FALSE(hastext(0));
    sesssvc.remoteputc = [](char32_t c) { remote += c; };
    sessputc(U'q', 1);
    sessputc(13, 1);
    EXPECT_EQ(remote, U"q\n") << "a line end reaches the client as LF";
}

// Each session-wide state that sends output the long way, set while the
// newest line has text that output could simply lengthen.
struct LongWayCase {
    const char* what;
    void (*set)();
    std::u32string newest;   // the newest line after "ab", the state, then "cd"
    std::u32string term;     // what reached the terminal
};

TEST_F(SessOutput, EverySessionWideStateStopsTheQuickPathOnAWrittenLine) {
    static std::u32string term;
    const LongWayCase cases[] = {
        {"no session", [] { smnosession = 1; }, U"ab", U""},
        {"a stream not shown", [] { sessshown[1] = 0; }, U"ab", U"cd"},
        {"a stream out of range", [] { sessstream = 7; sessshown[1] = 0; }, U"ab", U"cd"},
    };
    for (const LongWayCase& c : cases) {
        term.clear();
        sesssvc.termputc = [](char32_t ch) { term += ch; };
        put(U"\rab");
        c.set();
        sessquickset();
        put(U"cd");
        EXPECT_EQ(text(0), c.newest) << c.what;
        EXPECT_EQ(term, c.term) << c.what;
        smnosession = 0;
        sessstream = 1;
        sessshown[1] = 1;
        sessquickset();
        put(U"e");
        EXPECT_EQ(text(0), c.newest + U"e") << c.what << ": the quick path again once it ends";
    }
}

TEST_F(SessOutput, LinesByIndexWalkEitherWay) {
    for (int i = 0; i < 50; i++) put(std::u32string(1, U'A' + char32_t(i % 26)) + U"\r");
    EXPECT_EQ(st()->count, 51);
    EXPECT_EQ(text(1), U"X") << "the 50th line written";
    EXPECT_EQ(text(50), U"A");
    EXPECT_EQ(text(49), U"B");
    EXPECT_EQ(text(26), U"Y");
    EXPECT_EQ(text(27), U"X");
    EXPECT_EQ(sessline(51), nullptr);
    EXPECT_EQ(sessline(-1), nullptr);
}

TEST_F(SessOutput, InsertingAndDeletingKeepRingAndEditedIndices) {
    put(U"a\rb\rc\r");   // c at 1, b at 2, a at 3
    SessionLine* l = sessaddline(st(), 1, 0);   // just older than c
    ASSERT_EQ(l, sessline(2));
    sesssetline(2, U"new", 3);
    EXPECT_EQ(text(1), U"c");
    EXPECT_EQ(text(2), U"new");
    EXPECT_EQ(text(3), U"b");
    EXPECT_EQ(st()->count, 5);
    st()->current = 4;
    ASSERT_EQ(sessbeginedit(), 0);
    sesseditset(U"A!", 2);
    sessendedit();
    static int64_t deletedrow;
    deletedrow = -1;
    sesssvc.selrowdeleted = [](int64_t row) { deletedrow = row; };
    sessdelline(2);
    EXPECT_EQ(deletedrow, 2) << "rows count from the oldest of the five lines";
    EXPECT_EQ(text(2), U"b");
    EXPECT_EQ(st()->count, 4);
    ASSERT_NE(sesseditof(3), nullptr) << "the edited line's index followed it";
    EXPECT_TRUE(sessline(3)->flags & SLF_EDITED);
    sessdelline(0);
    EXPECT_EQ(text(0), U"c") << "the next older line became the newest";
    EXPECT_EQ(st()->count, 3);
    expectring();
}

// ---- row mode ----

struct RowCase {
    const char* name;
    int32_t width;
    std::u32string before;    // written before row mode starts
    std::u32string rows;      // written in row mode
    std::vector<std::u32string> lines;   // the texts of the lines written, oldest first
};

class RowMode : public SessFixture, public testing::WithParamInterface<RowCase> {};

TEST_P(RowMode, GivesTheLines) {
    const RowCase& c = GetParam();
    sesscols = 4;   // rows are not wrapped at the window width
    put(c.before);
    sessrowmode(c.width);
    put(c.rows);
    sessrowmode(0);
    ASSERT_EQ(st()->count, int64_t(c.lines.size()) + 1);
    for (size_t i = 0; i < c.lines.size(); i++) EXPECT_EQ(text(int64_t(c.lines.size() - i)), c.lines[i]) << i;
    EXPECT_FALSE(hastext(0));
}

const RowCase rowcases[] = {
    {"EachRowIsOneText", 6, U"", U"abcdef\rgh ij \r", {U"abcdef", U"gh ij "}},
    {"ACharacterPastTheWidthStartsANewLine", 3, U"", U"abcde\r", {U"abc", U"de "}},
    // the newest line has text: the normal path, with overstrike
    {"ALineWithTextTakesTheNormalPath", 4, U"xy", U"A\b_\r", {U"xyⒶ"}},
};

INSTANTIATE_TEST_SUITE_P(Session, RowMode, testing::ValuesIn(rowcases),
                         [](const testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

// ---- what a line costs ----

struct CostCase {
    const char* name;
    int32_t cols;
    int32_t width;          // row mode's width, 0 for plain output
    std::u32string line;    // written for each line, its end included
    std::u32string text;    // the text each line is left with (none when empty)
};

class LineCost : public SessFixture, public testing::WithParamInterface<CostCase> {};

// After the first line, whose text comes alone, each line's text was made
// with its record by the line before it: one allocation a line.
TEST_P(LineCost, IsOneAllocationWithTheSameTexts) {
    const CostCase& c = GetParam();
    sesscols = c.cols;
    sessrowmode(c.width);
    put(c.line);
    int64_t before = smallocs;
    for (int i = 0; i < 5; i++) put(c.line);
    EXPECT_EQ(smallocs - before, 5);
    sessrowmode(0);
    ASSERT_EQ(st()->count, 7);
    for (int64_t i = 1; i <= 6; i++) {
        EXPECT_EQ(text(i), c.text) << i;
        EXPECT_EQ(hastext(i), !c.text.empty()) << i;
    }
    EXPECT_FALSE(hastext(0)) << "the line after them has no text until written to";
    expectring();
}

const std::u32string letters79 = [] {
    std::u32string t;
    for (int i = 0; i < 79; i++) t += char32_t(U'a' + i % 26);
    return t;
}();

const CostCase costcases[] = {
    {"OutputLines", 80, 0, letters79 + U"\r", letters79},
    {"LinesThatWrap", 10, 0, U"0123456789", U"0123456789"},
    {"EmptyLinesStayWithoutText", 80, 0, U"\r", U""},
    {"RowsOfADisplay", 80, 80, letters79 + U"x\r", letters79 + U"x"},
    {"RowsWiderThanTheWindow", 20, 30, std::u32string(30, U'r') + U"\r", std::u32string(30, U'r')},
    {"RowsEndedEarlyAreBlankToTheirWidth", 80, 10, U"ab\r", U"ab        "},
};

INSTANTIATE_TEST_SUITE_P(Session, LineCost, testing::ValuesIn(costcases),
                         [](const testing::TestParamInfo<CostCase>& i) { return std::string(i.param.name); });

TEST_F(SessOutput, AfterNarrowRowsOutputLinesStillCostOneAllocation) {
    sessrowmode(3);
    put(U"abc\rdef\r");
    sessrowmode(0);
    // the text made for a third row is too short for a line of output
    put(U"first\r");
    int64_t before = smallocs;
    put(U"second\rthird\r");
    EXPECT_EQ(smallocs - before, 2);
    EXPECT_EQ(text(1), U"third");
    EXPECT_EQ(text(2), U"second");
    EXPECT_EQ(text(3), U"first");
    EXPECT_EQ(text(4), U"def");
}

TEST_F(SessOutput, ANewLogSpaceKeepsNothingOfTheOldOnesTexts) {
    put(U"abc\r");
    ASSERT_TRUE(smobtain(SM_LOGSPACE, smspacesize(SM_LOGSPACE)));
    sessaddline(sesstext(), -1, 0);
    put(U"def\rg");
    EXPECT_EQ(text(1), U"def");
    EXPECT_EQ(text(0), U"g");
    EXPECT_EQ(spaceof(P(sessline(1)->chars)), SM_LOGSPACE);
}

// ---- spaces ----

struct SizeCase {
    const char* name;
    const char* setting;
    const char* value;   // null: not set
    int space;
    uint64_t bytes;
};

class SpaceSizes : public SessFixture, public testing::WithParamInterface<SizeCase> {};

TEST_P(SpaceSizes, FollowTheSettingWithTheMinimum) {
    const SizeCase& c = GetParam();
    smend();
    if (c.value) setenv(c.setting, c.value, 1);
    smstart();
    unsetenv(c.setting);
    EXPECT_EQ(smspacesize(c.space), c.bytes);
    EXPECT_NE(sesstext(), nullptr);
}

const SizeCase sizecases[] = {
    {"LogDefault", "LOG_SIZE", nullptr, SM_LOGSPACE, 8u << 20},
    {"Log800KBIsRaisedTo8MiB", "LOG_SIZE", "800", SM_LOGSPACE, 8u << 20},
    {"Log64M", "LOG_SIZE", "64M", SM_LOGSPACE, 64u << 20},
    {"Log20000KB", "LOG_SIZE", "20000kb", SM_LOGSPACE, 20000u << 10},
    {"InputDefault", "INPUT_SIZE", nullptr, SM_INPUTSPACE, 10240},
    {"Input5KBIsRaised", "INPUT_SIZE", "5", SM_INPUTSPACE, 10240},
    {"History1M", "HISTORY_SIZE", "1M", SM_HISTSPACE, 1u << 20},
    {"PFKeys20K", "PFKEY_SIZE", "20K", SM_PFSPACE, 20u << 10},
};

INSTANTIATE_TEST_SUITE_P(Session, SpaceSizes, testing::ValuesIn(sizecases),
                         [](const testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

TEST_F(SessOutput, NoPocketOfTheStoreIsInTheWorkspace) {
    put(U"abc\rdef");
    EXPECT_EQ(spaceof(sesstext()), SM_LOGSPACE);
    EXPECT_EQ(spaceof(sessline(1)), SM_LOGSPACE);
    EXPECT_EQ(spaceof(P(sessline(1)->chars)), SM_LOGSPACE);
    ASSERT_EQ(sessbeginedit(), 0);
    EXPECT_EQ(spaceof(sesseditof(0)), SM_INPUTSPACE);
    sessendedit();
    EXPECT_EQ(curspace(), MAINSPACE);
}

// ---- trimming ----

class SessTrim : public SessFixture {
protected:
    void SetUp() override {
        SessFixture::SetUp();
        sessrows = 5;
        ASSERT_TRUE(smobtain(SM_LOGSPACE, 64 << 10));
        sessaddline(sesstext(), -1, 0);
    }
    static void lines(int n) {
        char buf[32];
        for (int i = 0; i < n; i++) {
            snprintf(buf, sizeof buf, "line %d\r", i);
            put(std::u32string(buf, buf + strlen(buf)));
        }
    }
    // A long text given to line 1 (no output, so the view stays where it is).
    static constexpr size_t LONG = 5000;
    static void bigtext() {
        std::u32string t(LONG, U'w');
        sesssetline(1, t.data(), int64_t(t.size()));
    }
    // The selection's first row, from line selindex (rows count from the oldest line).
    static inline int64_t selindex;
    static int64_t selrow() { return st()->count - 1 - selindex; }
};

TEST_F(SessTrim, FullLogLosesTheOldestLinesAndKeepsTheNewest) {
    lines(5000);
    int64_t n = st()->count;
    EXPECT_LT(n, 5000);
    EXPECT_GE(n, sessrows);
    EXPECT_EQ(text(1), U"line 4999");
    EXPECT_EQ(text(2), U"line 4998");
    // the lines left are the newest, in order
    std::string oldest = narrow(text(n - 1));
    int first = atoi(oldest.c_str() + 5);
    EXPECT_EQ(first, 5000 - (n - 1));
    expectring();
    EXPECT_EQ(curspace(), MAINSPACE);
}

struct KeepCase {
    const char* name;
    uint8_t oldestflag;      // flag given to the oldest line
    bool scrolledtotop;      // the view shows the oldest lines
    bool selectedfromtop;    // a selection starts on the oldest row
    bool cursorontop;        // the cursor is on the oldest line
};

class TrimKeeps : public SessTrim, public testing::WithParamInterface<KeepCase> {};

TEST_P(TrimKeeps, NoLineIsDeletedAndTextsAreEmptiedFromTheOldest) {
    const KeepCase& c = GetParam();
    lines(300);
    int64_t n = st()->count;
    ASSERT_EQ(n, 301) << "300 short lines fit";
    if (c.oldestflag == SLF_EDITED) {
        st()->current = n - 1;
        ASSERT_EQ(sessbeginedit(), 0);
        sesseditset(U"edited", 6);
        sessendedit();
    } else if (c.oldestflag) {
        sessline(n - 1)->flags |= c.oldestflag;
    }
    if (c.scrolledtotop) st()->origin = n - sessrows;
    if (c.cursorontop) st()->current = n - 1;
    if (c.selectedfromtop) {
        selindex = n - 1;
        sesssvc.selrow = selrow;
    }
    bigtext();
    EXPECT_EQ(st()->count, n) << "no line went";
    EXPECT_EQ(text(n - 1), U"") << "the oldest text was emptied first";
    EXPECT_TRUE(hastext(n - 1)) << "an emptied line keeps an empty text";
    EXPECT_EQ(text(1), std::u32string(LONG, U'w'));
    if (c.oldestflag) EXPECT_TRUE(sessline(n - 1)->flags & c.oldestflag);
    EXPECT_FALSE(sessline(n - 1)->flags & SLF_PINNED) << "the pin is taken off";
    expectring();
}

const KeepCase keepcases[] = {
    {"OldestEdited", SLF_EDITED, false, false, false},
    {"OldestInserted", SLF_INSERTED, false, false, false},
    {"OldestVisible", 0, true, false, false},
    {"OldestSelected", 0, false, true, false},
    {"OldestUnderTheCursor", 0, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Session, TrimKeeps, testing::ValuesIn(keepcases),
                         [](const testing::TestParamInfo<KeepCase>& i) { return std::string(i.param.name); });

TEST_F(SessTrim, ASelectionKeepsTheLinesFromItsRowDown) {
    lines(300);
    int64_t n = st()->count;
    // the selection starts on row 100: rows 100 and below (n - 100 lines) stay,
    // though the 100 lines above it do not hold the room the long text needs
    selindex = n - 1 - 100;
    sesssvc.selrow = selrow;
    bigtext();
    EXPECT_EQ(st()->count, n - 100) << "the lines above it went, down to the selection's first line";
    EXPECT_EQ(text(1), std::u32string(LONG, U'w'));
    EXPECT_EQ(selrow(), 0) << "the selection's first line is now the oldest";
}

TEST_F(SessTrim, TheLinesOnScreenStayWhenOlderOnesGo) {
    lines(300);
    int64_t n = st()->count;
    st()->origin = 200;   // rows show lines 204..200
    bigtext();
    EXPECT_EQ(st()->count, 205) << "the lines older than the top row went";
    EXPECT_EQ(st()->origin, 200);
}

}  // namespace

// ---- a display into the log ----

namespace {

class SessDisplay : public SessFixture {
protected:
    void SetUp() override {
        SessFixture::SetUp();
        sysvar_reset = nullptr;
        wsinit();
        dispsettings = DispSettings{10, 76};
        disphooks = DispHooks{};
        disphooks.sessput = [](char32_t c, uint32_t) { sessputc(c, 1); };
        disphooks.rowmode = sessrowmode;
        sessoutstate = 0;
    }
    void TearDown() override {
        for (int k = 2; k <= 6; k++) slotrelease(&reg(k).pocket);
        disphooks = DispHooks{};
        SessFixture::TearDown();
    }
    // The lines a session display of v leaves in the log, oldest first.
    static std::vector<std::u32string> shown(const Val& v) {
        int64_t before = st()->count;
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = build(v);
        disparray(DM_SESSION);
        std::vector<std::u32string> r;
        for (int64_t i = st()->count - before; i >= 1; i--) r.push_back(text(i));
        return r;
    }
};

TEST_F(SessDisplay, AnArraysRowsBecomeLogLinesOfTheirWidth) {
    sesscols = 4;   // narrower than a row: only row mode keeps them whole
    EXPECT_EQ(shown(iota(6, {2, 3})), (std::vector<std::u32string>{U"1 2 3", U"4 5 6"}));
    EXPECT_EQ(st()->column, 0);
    EXPECT_FALSE(hastext(0)) << "the input line after the display is empty";
    // row mode is over: output wraps again
    put(U"abcd");
    EXPECT_EQ(text(1), U"abcd");
}

TEST_F(SessDisplay, AFoldedDisplayGivesEachBlockItsRows) {
    dispsettings.pw = 42;
    sesscols = 10;
    std::vector<std::u32string> l = shown(C({2, 50}, std::u32string(100, U'x')));
    ASSERT_EQ(l.size(), 5u) << "two rows of 42, a blank line, two rows of the rest after six blanks";
    EXPECT_EQ(l[0], std::u32string(42, U'x'));
    EXPECT_EQ(l[3], U"      " + std::u32string(8, U'x'));
}

}  // namespace
