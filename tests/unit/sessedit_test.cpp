// Edited session lines, Enter and its pending lines, the input limit and the
// input history.
#include <string>
#include <vector>

#include "apltest.h"
#include "exec/aplio.h"
#include "sessfixture.h"

namespace {

class SessEdit : public SessFixture {
protected:
    void SetUp() override {
        SessFixture::SetUp();
        messages.clear();
        sesssvc.message = [](const char32_t* t) { messages.push_back(t); };
    }
    // Give line index the text as the line editor would.
    static void edit(int64_t index, const std::u32string& t) {
        st()->current = index;
        sessbeginedit();
        sesseditset(t.data(), int64_t(t.size()));
        sessendedit();
        st()->current = 0;
    }
    static std::u32string taken(const SessInput& in) { return std::u32string(in.text, size_t(in.length)); }
    static std::u32string buffer() {
        int64_t n;
        const char32_t* t = sesseditbuf(&n);
        return t ? std::u32string(t, size_t(n)) : std::u32string();
    }
    // Enter a line typed on the input line.
    static std::u32string enter(const std::u32string& t) {
        edit(0, t);
        SessInput in;
        EXPECT_EQ(sessenter(&in), 1);
        return taken(in);
    }
    static void fd() { sesshistpos = sesshistgo(sesshistpos - 1, 1); }
    static inline std::vector<std::u32string> messages;
};

TEST_F(SessEdit, EnterRunsTheEditedLinesOldestFirstAndShowsEachAsRead) {
    put(U"      x←1\r      x←2\r      x←3\r");
    edit(3, U"      A");
    edit(1, U"      B");
    edit(0, U"      C");
    SessInput in;
    ASSERT_EQ(sessenter(&in), 1);
    EXPECT_EQ(taken(in), U"      A");
    EXPECT_EQ(text(1), U"      A") << "shown at the bottom as read";
    EXPECT_EQ(text(4), U"      x←1") << "the old line shows its logged text";
    EXPECT_EQ(text(2), U"      x←3");
    EXPECT_EQ(st()->edited, 0);
    ASSERT_EQ(sesstakeline(&in), 1);
    EXPECT_EQ(taken(in), U"      B");
    ASSERT_EQ(sesstakeline(&in), 1);
    EXPECT_EQ(taken(in), U"      C");
    EXPECT_EQ(sesstakeline(&in), 0);
    EXPECT_EQ(text(3), U"      A");
    EXPECT_EQ(text(2), U"      B");
    EXPECT_EQ(text(1), U"      C");
    for (int64_t i = 0; i < st()->count; i++) EXPECT_FALSE(sessline(i)->flags & SLF_EDITED) << i;
}

TEST_F(SessEdit, AnAllBlankEditedLineIsSkipped) {
    put(U"      x\r      y\r");
    edit(2, U"     ");
    edit(0, U"      C");
    SessInput in;
    ASSERT_EQ(sessenter(&in), 1);
    EXPECT_EQ(taken(in), U"      C");
    EXPECT_EQ(sesstakeline(&in), 0);
}

TEST_F(SessEdit, WithOnlyABlankEditedLineEnterReadsTheInputLine) {
    put(U"      x\r");
    edit(1, U"   ");
    SessInput in;
    ASSERT_EQ(sessenter(&in), 1);
    EXPECT_EQ(in.length, 0);
    EXPECT_EQ(sesstakeline(&in), 0);
}

TEST_F(SessEdit, AnEditInProgressIsForgottenWithTheSpaces) {
    // the edit buffer points into the input space: when the session ends
    // nothing may still count it, or a later check of the workspace reads
    // memory given back
    put(U"      x\r");
    st()->current = 0;
    EXPECT_EQ(sessbeginedit(), 0);
    int64_t n = 0;
    ASSERT_NE(sesseditbuf(&n), nullptr);
    smend();
    EXPECT_EQ(sesseditbuf(&n), nullptr);
    EXPECT_EQ(sesseditstate(), nullptr);
    startsession();
    sessaddline(sesstext(), -1, 0);
}

TEST_F(SessEdit, VisitingLinesWithoutTypingLeavesNoEditedLine) {
    put(U"      x\r      y\r");
    for (int64_t i = 2; i >= 0; i--) {
        st()->current = i;
        EXPECT_EQ(sessbeginedit(), 0);
        EXPECT_EQ(sessbeginedit(), 1) << "already active";
        sessendedit();
    }
    EXPECT_EQ(st()->edited, 0);
    for (int64_t i = 0; i < st()->count; i++) EXPECT_EQ(sessline(i)->flags & SLF_EDITED, 0) << i;
    EXPECT_EQ(text(1), U"      y");
}

TEST_F(SessEdit, TheEditStateStartsAtTheLinesRowAndCursor) {
    put(U"      abc\r");
    st()->current = 1;
    st()->column = 8;
    ASSERT_EQ(sessbeginedit(), 0);
    const int32_t* s = sesseditstate();
    // 2 lines in 10 rows: the first on row 0
    EXPECT_EQ(s[LE_ROW], 0);
    EXPECT_EQ(s[LE_CURSOR], 8);
    EXPECT_EQ(s[LE_RIGHT], sesscols - 1);
    EXPECT_EQ(s[LE_UNCHANGED], 1);
    EXPECT_EQ(buffer(), U"      abc");
    sesseditset(U"      abd", 9);
    EXPECT_EQ(sesseditstate()[LE_UNCHANGED], 0);
    sessendedit();
    ASSERT_NE(sesseditof(1), nullptr);
    EXPECT_EQ(text(1), U"      abc") << "the log keeps its text while the line is edited";
}

TEST_F(SessEdit, NewOutputDropsEveryEdit) {
    put(U"      x\r");
    edit(1, U"      q");
    edit(0, U"      w");
    put(U"out\r");
    EXPECT_EQ(st()->edited, 0);
    EXPECT_EQ(text(2), U"      x");
}

TEST_F(SessEdit, EnterRunsEveryLineOfASelectionInOrder) {
    static std::vector<std::u32string> selected;
    static bool cleared;
    selected = {U"      s1", U"", U"      s3"};
    cleared = false;
    sesssvc.selline = [](int64_t i, const char32_t** t, int64_t* n) {
        if (cleared || i >= int64_t(selected.size())) return false;
        *t = selected[size_t(i)].data();
        *n = int64_t(selected[size_t(i)].size());
        return true;
    };
    sesssvc.selclear = [] { cleared = true; };
    put(U"      x\r");
    edit(1, U"      edited");   // the selection goes first: edited lines are not run
    SessInput in;
    ASSERT_EQ(sessenter(&in), 1);
    EXPECT_TRUE(cleared) << "the selection is removed";
    EXPECT_EQ(taken(in), U"      s1");
    ASSERT_EQ(sesstakeline(&in), 1);
    EXPECT_EQ(in.length, 0) << "an empty selected line is an empty input line";
    ASSERT_EQ(sesstakeline(&in), 1);
    EXPECT_EQ(taken(in), U"      s3");
    EXPECT_EQ(sesstakeline(&in), 0);
    EXPECT_EQ(st()->edited, 0) << "the edits were dropped";
    EXPECT_EQ(text(4), U"      x");
}

TEST_F(SessEdit, ALineOverTheLimitIsNotRun) {
    ASSERT_TRUE(smobtain(SM_INPUTSPACE, 64 << 10)) << "room to edit a long line";
    put(U"      x\r");
    std::u32string lng(3000, U'1');
    edit(1, U"      2");
    edit(0, lng);
    SessInput in;
    ASSERT_EQ(sessenter(&in), 1);
    EXPECT_EQ(taken(in), U"      2");
    EXPECT_EQ(apl_catch([] { sesslineinput(); }), 1004u) << "INPUT INTERRUPT";
    HistoryEntry* h = sesshistentry(1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(pshape(P(h->chars))[0], 2048u) << "the history keeps the first 2048";
    EXPECT_EQ(sesslineinput(), nullptr) << "nothing is left pending";
}

TEST_F(SessEdit, TheLineReaderHandsOverQueuedLines) {
    edit(0, U"      1+1");
    SessInput in;
    ASSERT_EQ(sessenter(&in), 1);
    EXPECT_EQ(sesslineinput(), nullptr);
    put(U"x\r");
    edit(1, U"      a");
    edit(0, U"      b");
    ASSERT_EQ(sessenter(&in), 1);
    LineRecord* r = sesslineinput();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::u32string(r->text, size_t(r->count)), U"      b");
}

TEST_F(SessEdit, ReadyPutsTheCursorAfterThePrompt) {
    sessready();
    EXPECT_EQ(st()->column, 6);
    put(U"\r");
    sessnoprompt = 1;
    sessready();
    EXPECT_EQ(st()->column, 0);
    sessnoprompt = 0;
    put(U"ab");
    sessready();
    EXPECT_EQ(st()->column, 2) << "a line written to keeps its cursor";
}

// ---- history ----

TEST_F(SessEdit, HistoryKeepsALineEnteredTwiceOnceAndNoBlankLine) {
    enter(U"      a");
    enter(U"      a");
    enter(U"       ");
    enter(U"      b");
    enter(U"      a");
    ProtectedLocal v;
    protpush(&v, A(sesshistvector()));
    W* p = P(v.pocket);
    ASSERT_EQ(pshape(p)[0], 4u);
    std::vector<std::u32string> got;
    for (int i = 0; i < 4; i++) {
        W* item = P(static_cast<W*>(pdata(p))[i]);
        got.emplace_back(static_cast<char32_t*>(pdata(item)), pshape(item)[0]);
    }
    protdrop(&v);
    EXPECT_EQ(got, (std::vector<std::u32string>{U"      a", U"      b", U"      a", U""}))
        << "oldest first, the working entry last";
}

TEST_F(SessEdit, BackTwiceAndForwardTwiceRestoresTheTypedText) {
    enter(U"      one");
    enter(U"      two");
    edit(0, U"      typ");
    st()->current = 0;
    EXPECT_EQ(sesshistback(), 1);
    EXPECT_EQ(buffer(), U"      two");
    EXPECT_EQ(sesseditstate()[LE_CURSOR], 6);
    EXPECT_EQ(sesshistback(), 2);
    EXPECT_EQ(buffer(), U"      one");
    fd();
    EXPECT_EQ(sesshistpos, 1);
    EXPECT_EQ(buffer(), U"      two");
    fd();
    EXPECT_EQ(sesshistpos, 0);
    EXPECT_EQ(buffer(), U"      typ");
    EXPECT_TRUE(messages.empty());
    // a recalled line entered again is not stored twice, and the working entry is empty again
    sesshistback();
    SessInput in;
    ASSERT_EQ(sessenter(&in), 1);
    EXPECT_EQ(taken(in), U"      two");
    EXPECT_EQ(sesshistentry(0)->chars, 0);
    ASSERT_NE(sesshistentry(2), nullptr);
    EXPECT_EQ(sesshistentry(3), nullptr);
}

TEST_F(SessEdit, RecallPastEitherEndSaysSoAndStays) {
    enter(U"      one");
    st()->current = 0;
    sesshistback();
    EXPECT_EQ(sesshistback(), 1) << "stays on the oldest";
    EXPECT_EQ(buffer(), U"      one");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], U"There is no previous line");
    fd();
    fd();
    EXPECT_EQ(sesshistpos, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], U"There is no next line");
}

TEST_F(SessEdit, AFullHistoryLosesItsOldestEntries) {
    std::u32string line(100, U'x');
    for (int i = 0; i < 200; i++) {
        line[0] = char32_t(U'A' + i % 26);
        line[1] = char32_t(U'A' + i / 26);
        enter(line);
    }
    HistoryEntry* newest = sesshistentry(1);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(static_cast<char32_t*>(pdata(P(newest->chars)))[0], U'A' + 199 % 26);
    int64_t n = 0;
    while (sesshistentry(n + 1)) n++;
    EXPECT_GT(n, 5);
    EXPECT_LT(n, 200) << "the oldest went";
}

TEST_F(SessEdit, AHistoryTooSmallForOneLineIsALimitError) {
    ASSERT_TRUE(smobtain(SM_HISTSPACE, 4096));
    std::u32string line(2000, U'y');
    EXPECT_EQ(apl_catch([&] { sesshistadd(line.data(), int64_t(line.size())); }), uint32_t(ERR_LIMIT));
    EXPECT_EQ(curspace(), MAINSPACE);
}

// ---- the input limit ----

struct LimitCase {
    const char* name;
    bool yes;
};

class InputLimit : public SessEdit, public testing::WithParamInterface<LimitCase> {
protected:
    static inline std::u32string asked, title;
    static inline bool answer;
};

TEST_P(InputLimit, AsksAndYesUndoesEveryEdit) {
    answer = GetParam().yes;
    asked.clear();
    sesssvc.askyesno = [](const char32_t* t, const char32_t* c) {
        asked = t;
        title = c;
        return answer;
    };
    for (int i = 0; i < 40; i++) put(U"      line\r");
    std::u32string t(200, U'e');
    int64_t i = 1;
    uint32_t err = apl_catch([&] {
        for (; i < 40; i++) edit(i, t);
    });
    EXPECT_EQ(err, uint32_t(ERR_INTERRUPT)) << "the edit in progress is abandoned";
    ASSERT_LT(i, 40) << "10 KB hold fewer edits";
    EXPECT_EQ(curspace(), MAINSPACE);
    EXPECT_EQ(asked.rfind(U"Input Limit: There are too many changed lines to execute.", 0), 0u);
    EXPECT_NE(asked.find(U"INPUT_SIZE"), std::u32string::npos);
    EXPECT_EQ(title, U"Quorel Vessa-64");
    EXPECT_EQ(sesseditactive, 0);
    EXPECT_EQ(sesseditof(i), nullptr) << "the line being edited has no edit";
    if (answer) {
        EXPECT_EQ(st()->edited, 0);
    } else {
        EXPECT_NE(sesseditof(1), nullptr) << "No keeps the earlier edits";
    }
    for (int64_t k = 0; k < st()->count; k++)
        EXPECT_EQ(bool(sessline(k)->flags & SLF_EDITED), sesseditof(k) != nullptr) << k;
    // the session goes on
    st()->current = 0;
    SessInput in;
    edit(0, U"      go");
    ASSERT_EQ(sessenter(&in), 1);
}

const LimitCase limitcases[] = {{"Yes", true}, {"No", false}};
INSTANTIATE_TEST_SUITE_P(Session, InputLimit, testing::ValuesIn(limitcases),
                         [](const testing::TestParamInfo<LimitCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

TEST_F(SessEdit, ANewInputOrHistorySpaceForgetsWhatTheOldOneHeld) {
    enter(U"      kept?");
    put(U"      x\r");
    edit(1, U"      edited");
    ASSERT_TRUE(smobtain(SM_INPUTSPACE, 20 << 10));
    EXPECT_EQ(st()->edited, 0);
    EXPECT_FALSE(sessline(1)->flags & SLF_EDITED);
    ASSERT_NE(sesshistentry(1), nullptr) << "the history has a space of its own";
    ASSERT_TRUE(smobtain(SM_HISTSPACE, 20 << 10));
    EXPECT_EQ(sesshistentry(1), nullptr);
    EXPECT_EQ(enter(U"      after"), U"      after");
    ASSERT_NE(sesshistentry(1), nullptr);
    EXPECT_EQ(sesshistentry(2), nullptr);
}

}  // namespace
