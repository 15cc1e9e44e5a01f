// The session's view: origin limits, scrolling, resizing, placing the
// cursor, painting rows, line texts and the "Log" vector.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "editor/editcursor.h"
#include "editor/editgeom.h"
#include "editor/seltext.h"
#include "session/selrec.h"
#include "editor/jwm.h"
#include "format/utf.h"
#include "sessionfixture.h"
#include "sessmodel.h"

namespace {

class SessView : public SessModel {
protected:
    // the session's record in the development-window table keeps its caret
    void SetUp() override {
        SessModel::SetUp();
        jwm_newtable();
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 0, 0);
    }
    void TearDown() override {
        jwm_release();
        SessModel::TearDown();
    }
    struct Caret {
        int32_t row, col;
    };
    static Caret caret() {
        Caret c;
        jwm_caret(0, &c.row, &c.col);
        return c;
    }
    // count lines "l0" (oldest) .. and an empty input line
    static void lines(int count) {
        std::vector<std::u32string> v;
        for (int i = 0; i < count; i++) {
            std::string s = "l" + std::to_string(i);
            v.push_back(std::u32string(s.begin(), s.end()));
        }
        v.push_back(U"");
        addlines(v);
    }
    static SessionText* t() { return sesstext(); }
    static std::u32string row(int64_t r) {
        const SessPaint* p = sessrowpaint(r, 0, 4);
        return std::u32string(p->chars, size_t(p->width));
    }
};

TEST_F(SessView, ThreeLinesInATenRowWindowLeaveSevenRowsBelow) {
    addlines({U"a", U"b", U""});
    EXPECT_EQ(t()->origin, -7);
    EXPECT_EQ(row(0), U"a   ");
    EXPECT_EQ(row(2), U"    ");
}

TEST_F(SessView, ScrollingStopsAtBothEnds) {
    lines(29);   // 30 lines in 10 rows
    struct Case {
        const char* what;
        int kind;
        int64_t amount, repeat, origin;
    } cases[] = {
        {"lines back past the oldest", 0, -1, 40, 20},
        {"pages forward past the newest", 1, 1, 10, -9},
        {"end: oldest on top", 2, 0, 1, 20},
        {"end: newest at the bottom", 2, 1, 1, 0},
        {"thumb at the top", 3, 1, 1, 20},
        {"thumb at 11", 3, 11, 1, 10},
        {"one line forward", 0, 1, 1, 9},
        {"page back", 1, -1, 1, 18},
        {"unknown kind keeps it", 9, 1, 1, 18},
    };
    for (auto& c : cases) {
        for (int64_t i = 0; i < c.repeat; i++) EXPECT_EQ(sessvscroll(c.kind, c.amount), 0);
        EXPECT_EQ(t()->origin, c.origin) << c.what;
    }
    // oldest line on the top row, newest on the top row
    sessvscroll(2, 0);
    EXPECT_EQ(row(0), U"l0  ");
    for (int i = 0; i < 40; i++) sessvscroll(0, 1);
    EXPECT_EQ(t()->origin, 1 - sessrows);
    EXPECT_EQ(row(0), U"    ");
    EXPECT_EQ(sessrowpaint(0, 0, 4)->chars[0], U' ');
    sessvscroll(0, -1);
    EXPECT_EQ(row(0), U"l28 ");
}

TEST_F(SessView, HorizontalScrollGoesNoFurtherThanTheLongestLineShown) {
    addlines({std::u32string(200, U'x'), U"short", U""});
    sesscols = 80;
    EXPECT_EQ(sesshscroll(1, 1), 1);
    EXPECT_EQ(t()->leftcol, 20);
    EXPECT_EQ(sesshscroll(2, 0), 1);
    EXPECT_EQ(t()->leftcol, 200);
    EXPECT_EQ(sesshscroll(0, 1), 0);
    EXPECT_EQ(sesshscroll(3, -5), 1);
    EXPECT_EQ(t()->leftcol, 0);
    EXPECT_EQ(sesshscroll(0, -1), 0);
    // the long line scrolled out of view above: only the short one counts
    for (int i = 0; i < 20; i++) addlines({U"s"});
    EXPECT_EQ(sesshscroll(2, 0), 1);
    EXPECT_EQ(t()->leftcol, 1);
}

TEST_F(SessView, HorizontalScrollCountsTheRowsUnderTheBarAndEditsAsShown) {
    // 30 lines; the one of 100 characters just below the bottom row when
    // the view is scrolled back by 3
    std::vector<std::u32string> v(30, U"s");
    v[26] = std::u32string(100, U'x');
    addlines(v);
    sesssetorigin(4);
    ASSERT_EQ(t()->origin, 4);
    EXPECT_EQ(sesshscroll(2, 0), 1);
    EXPECT_EQ(t()->leftcol, 1) << "the long line is out of view";
    sesshbarrows = 1;
    EXPECT_EQ(sesshscroll(2, 0), 1);
    sesshbarrows = 0;
    EXPECT_EQ(t()->leftcol, 100) << "the row under the bar shows it";
    // a line on screen edited longer: its edited text counts
    t()->current = 8;
    sessbeginedit();
    sesseditset(std::u32string(150, U'e').data(), 150);
    sessendedit();
    EXPECT_EQ(sesshscroll(2, 0), 1);
    EXPECT_EQ(t()->leftcol, 150);
}

TEST_F(SessView, TheWidestLineInViewCountsTheRowsUnderTheBar) {
    // 30 one-character lines in 10 rows, one of 100 characters at a line
    // index (0 the newest); the bottom row shows line index origin
    const struct {
        const char* what;
        int64_t longat, origin;
        int32_t extra;
        int64_t widest;
    } cases[] = {
        {"just below the bottom row, no bar", 3, 4, 0, 1},
        {"just below the bottom row, under the bar", 3, 4, 1, 100},
        {"two below, a bar of one row", 2, 4, 1, 1},
        {"two below, a bar of two rows", 2, 4, 2, 100},
        {"on the top row", 13, 4, 0, 100},
        {"just above the top row", 14, 4, 0, 1},
        {"above the top row with a bar", 14, 4, 2, 1},
        {"the newest line on the bottom row", 0, 0, 1, 100},
        {"the oldest line on the top row", 29, 20, 1, 100},
    };
    for (const auto& c : cases) {
        std::vector<std::u32string> v(30, U"s");
        v[size_t(29 - c.longat)] = std::u32string(100, U'x');
        sessempty();
        addlines(v);
        sesssetorigin(c.origin);
        ASSERT_EQ(t()->origin, c.origin) << c.what;
        EXPECT_EQ(jwm_sessionline(c.extra), c.widest) << c.what;
    }
    // a log shorter than the window: every line is in view
    sessempty();
    addlines({U"abc", std::u32string(40, U'y'), U""});
    EXPECT_EQ(t()->origin, -7);
    EXPECT_EQ(jwm_sessionline(0), 40);
    EXPECT_EQ(jwm_sessionline(3), 40);
    sessempty();
    EXPECT_EQ(jwm_sessionline(1), 0) << "an empty log";
}

TEST_F(SessView, ResizingAShortLogKeepsItsFirstLineOnTop) {
    addlines({U"a", U"b", U""});
    sessresize(20, 80);
    EXPECT_EQ(t()->origin, -17);
    EXPECT_EQ(row(0), U"a   ");
    sessresize(5, 80);
    EXPECT_EQ(t()->origin, -2);
    EXPECT_EQ(row(0), U"a   ");
    // a full window at the bottom that grows shows more of the older lines
    lines(20);
    sessresize(5, 80);
    int64_t o = t()->origin;
    EXPECT_EQ(o, 0);
    sessresize(8, 80);
    EXPECT_EQ(t()->origin, 0);
    // scrolled back to the top, then taller than the log
    sessvscroll(2, 0);
    sessresize(40, 80);
    EXPECT_EQ(t()->origin, sesscount() - 40);
}

// The cursor brought into view by the editors' one scrolling rule, in rows
// counted from the top of the log: a cursor less than a quarter page out of
// view moves the view just enough, further out it is centred.
TEST_F(SessView, TheCursorComesIntoViewByTheEditorsRule) {
    lines(29);
    const int64_t n = t()->count, h = sessrows;
    ASSERT_EQ(h, 10);
    struct Case {
        const char* what;
        int64_t top, cursor, newtop;
    } cases[] = {
        {"in view", 10, 15, 10},
        {"one row below", 10, 20, 11},
        {"under a quarter page below", 10, 21, 12},
        {"a quarter page below: centred", 10, 22, 18},
        {"two rows above", 10, 8, 8},
        {"far above: centred", 15, 6, 1},
        {"the last line: centred but no page past the end", 0, n - 1, n - h},
    };
    for (const Case& c : cases) {
        t()->origin = n - h - c.top;
        t()->current = n - 1 - c.cursor;
        sessscrolltocursor();
        EXPECT_EQ(n - h - t()->origin, c.newtop) << c.what;
    }
}

// The session's record in the table is its text record: a new size keeps
// its cursor in view and writes nothing past the record's end.
TEST_F(SessView, ANewSizeOnTheSessionKeepsItsCursorInViewWithinItsRecord) {
    lines(29);
    const int64_t n = t()->count;
    t()->origin = 0;
    t()->current = n - 1;   // the oldest line, far above the view
    W rec = W(t());
    const W* words = reinterpret_cast<const W*>(t());
    constexpr int after = int(EDITOBJ_WORDS) - 22;
    std::vector<W> beyond(words + 22, words + 22 + after);
    jedit_applysize(&rec, 1, 1);
    EXPECT_EQ(t()->origin, n - sessrows) << "scrolled to the oldest line";
    EXPECT_EQ(caret().row, 0);
    EXPECT_EQ(std::vector<W>(words + 22, words + 22 + after), beyond) << "the words after the record are left alone";
}

// The development windows' conversions on the session: its lines counted
// from the top of the log, row 0 showing the line its scroll puts there.
TEST_F(SessView, SessionRowsAndLinesCountFromTheTopOfTheLog) {
    lines(29);
    const W n = W(t()->count);
    sesssetorigin(3);   // scrolled back by 3: the top row shows line n - 13
    const W top = n - 13;
    struct {
        W row, line;
    } cases[] = {{0, top}, {4, top + 4}, {9, top + 9}, {12, n - 1}, {40, n - 1}};
    for (auto c : cases) EXPECT_EQ(jwm_rowtoline(0, c.row), c.line) << "row " << c.row;
    EXPECT_EQ(jwm_linetoy(0, top + 4), 4);
    EXPECT_EQ(jwm_nextline(0, 5), 6);
    W col = 2, row = 40;
    jwm_pos2line(0, &col, &row, 1);
    EXPECT_EQ(row, n - 1) << "clipped to the last line";
    EXPECT_EQ(col, 2);
    W pos, first, last;
    ASSERT_TRUE(jwm_scrollinfo(0, 1, &pos, &first, &last));
    EXPECT_EQ(first, top);
    EXPECT_EQ(last, n - 1);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(jwm_linelength(0, 0), 2) << "\"l0\"";
    EXPECT_EQ(jwm_linelength(0, n), 0);
    // the caret put at a line of the session lands on its screen row
    W rec = W(t());
    jwm_caretto(&rec, top + 6, 3);
    EXPECT_EQ(caret().row, 6);
    EXPECT_EQ(caret().col, 3);
}

// A selection in the session copies rows counted from the oldest line.
TEST_F(SessView, ASessionSelectionCopiesItsRowsFromTheOldest) {
    addlines({U"first", U"second", U"third", U""});
    static SelectionRecord sel{2, 0, 3, 2, 0, 0, 0, 0, 0, 0, nullptr, 0};
    SelWindowServices kept = selsvc;
    selsvc.get = [](SelWindow) { return &sel; };
    ASSERT_EQ(jwm_selectedtext(0), 1);
    jwm_fromlines(&stateentry(SE_SELCOPY));
    W* v = P(stateentry(SE_SELCOPY));
    std::vector<std::u32string> got;
    for (UW i = 0; i < pocketcount(v); i++) {
        W* item = P(static_cast<W*>(pdata(v))[i]);
        got.emplace_back(static_cast<const char32_t*>(pdata(item)), pocketcount(item));
    }
    EXPECT_EQ(got, (std::vector<std::u32string>{U"rst", U"second", U"thi"}));
    _relpref(&stateentry(SE_SELCOPY));
    selsvc = kept;
}

TEST_F(SessView, AutoPwFollowsTheWidth) {
    setenv("auto_pw", "1", 1);
    addlines({U""});
    struct Case {
        int32_t cols;
        double pw;
    } cases[] = {{30, 42}, {100, 100}, {42, 42}, {50000, 32767}};
    for (auto& c : cases) {
        sessresize(10, c.cols);
        W pw = quadvarget(SV_QPW);
        EXPECT_EQ(scalarof(pw), c.pw) << c.cols;
        _relpref(&pw);
    }
    unsetenv("auto_pw");
    sessresize(10, 60);
    W pw = quadvarget(SV_QPW);
    EXPECT_EQ(scalarof(pw), 32767);
    _relpref(&pw);
}

TEST_F(SessView, LogGivesTheLastLinesOldestFirst) {
    addlines({U"one", U"two", U"", U"four", U"five"});
    struct Case {
        int64_t n;
        std::vector<std::u32string> lines;
    } cases[] = {
        {3, {U"", U"four", U"five"}},
        {-1, {U"one", U"two", U"", U"four", U"five"}},
        {9, {U"one", U"two", U"", U"four", U"five"}},
        {0, {}},
    };
    for (auto& c : cases) {
        W v = A(sesslogvector(c.n));
        W* p = P(v);
        ASSERT_EQ(ptype(p), uint32_t(c.n ? ET_NESTED : ET_NESTED)) << c.n;
        ASSERT_EQ(pshape(p)[0], c.lines.size()) << c.n;
        for (size_t i = 0; i < c.lines.size(); i++) {
            W* item = P(static_cast<W*>(pdata(p))[i]);
            std::u32string s;
            for (UW k = 0; k < pshape(item)[0]; k++) s += char32_t(charat(item, k));
            EXPECT_EQ(s, c.lines[i]) << c.n << " item " << i;
        }
        _relpref(&v);
    }
}

TEST_F(SessView, LogGivesEditedLinesAsShown) {
    addlines({U"one", U"two", U"three", U""});
    auto items = [] {
        W v = A(sesslogvector(-1));
        std::vector<std::u32string> r;
        for (UW i = 0; i < pshape(P(v))[0]; i++) {
            W* item = P(static_cast<W*>(pdata(P(v)))[i]);
            std::u32string s;
            for (UW k = 0; k < pshape(item)[0]; k++) s += char32_t(charat(item, k));
            r.push_back(s);
        }
        _relpref(&v);
        return r;
    };
    t()->current = 2;
    sessbeginedit();
    sesseditset(U"TWO", 3);
    using Log = std::vector<std::u32string>;
    EXPECT_EQ(items(), (Log{U"one", U"TWO", U"three", U""})) << "the edit in progress";
    sessendedit();
    t()->current = 1;
    sessbeginedit();
    sesseditset(U"3", 1);
    EXPECT_EQ(items(), (Log{U"one", U"TWO", U"3", U""})) << "an edited copy and the edit in progress";
    EXPECT_EQ(log(), (Log{U"one", U"two", U"three", U""})) << "the logged texts stay";
}

TEST_F(SessView, LogWithoutASessionIsOneEmptyVector) {
    smend();
    W v = A(sesslogvector(3));
    EXPECT_EQ(pshape(P(v))[0], 1u);
    EXPECT_EQ(pshape(P(static_cast<W*>(pdata(P(v)))[0]))[0], 0u);
    _relpref(&v);
    startagain();
}

TEST_F(SessView, CommitShowPlacesTheCursorWithoutScrolling) {
    lines(20);
    sesssetorigin(5);
    t()->current = 2;
    t()->column = 9;
    t()->leftcol = 4;
    jwm_setcaret(0, -1, -1);
    sesscommitshow();
    // the cursor line stays out of view, below the bottom row
    EXPECT_EQ(t()->origin, 5);
    EXPECT_EQ(caret().row, 12);
    EXPECT_EQ(caret().col, 5);
}

// While a line is edited it holds the caret: the placement takes the edit's
// cursor (less the session's left column), not the column the record kept.
TEST_F(SessView, AnEditedLineHoldsTheCaretUntilItsEditEnds) {
    JwmScreenService keptscreen = jwmscreensvc;
    jwmscreensvc = JwmScreenService{};
    jwmscreensvc.inputcaret = sessinputcaret;
    lines(3);
    sesssetorigin(0);
    t()->current = 1;
    t()->column = 2;
    jwm.current = 0;
    int32_t row = -1, col = -1;
    EXPECT_FALSE(jwm_inputcaret(&row, &col)) << "no edit yet";
    sessbeginedit();
    EXPECT_EQ(jwm.caretinput, 1);
    // (a short log is shown from the top)
    const int32_t editrow = int32_t(sessrows + t()->origin - t()->current - 1);
    sessgotocell(editrow, 5);   // the edit's cursor moves; the record's column stays
    t()->leftcol = 1;
    ASSERT_TRUE(jwm_inputcaret(&row, &col));
    EXPECT_EQ(row, editrow) << "the edited line's screen row";
    EXPECT_EQ(col, 4) << "the edit's cursor less the left column";
    jwm_placecaret(1);
    EXPECT_EQ(jwm_caretmemory.row, row);
    EXPECT_EQ(jwm_caretmemory.col, col);
    sessendedit();
    EXPECT_EQ(jwm.caretinput, 0);
    EXPECT_FALSE(jwm_inputcaret(&row, &col));
    t()->leftcol = 0;
    jwmscreensvc = keptscreen;
}

TEST_F(SessView, AClickBelowTheNewestLineMovesOnlyTheColumn) {
    addlines({U"a", U"bcd", U""});
    t()->column = 6;
    sessgotocell(8, 3);
    EXPECT_EQ(t()->current, 0);
    EXPECT_EQ(t()->column, 3);
    // a click on the second line moves the cursor to it
    sessgotocell(1, 2);
    EXPECT_EQ(t()->current, 1);
    EXPECT_EQ(t()->column, 2);
    EXPECT_EQ(caret().row, 1);
    EXPECT_EQ(caret().col, 2);
    // far above the oldest line: the oldest line's row
    sessgotocell(-5, 0);
    EXPECT_EQ(t()->current, 2);
}

TEST_F(SessView, LineTextsAsShown) {
    addlines({U"logged", U"other", U""});
    t()->current = 2;
    sessbeginedit();
    sesseditset(U"edited!", 7);
    char32_t buf[16];
    // the edit buffer while the edit is active
    EXPECT_EQ(sesslinetext(0, buf, 2, 3), 3);
    EXPECT_EQ(std::u32string(buf, 3), U"ite");
    EXPECT_EQ(sesslinelen(0), 7);
    sessendedit();
    // the edited copy afterwards; the logged text of the other lines
    EXPECT_EQ(sesslinetext(0, nullptr, 0, 100), 7);
    EXPECT_EQ(sesslinetext(1, buf, 0, 16), 5);
    EXPECT_EQ(std::u32string(buf, 5), U"other");
    EXPECT_EQ(sesslinetext(1, buf, 9, 16), 0);
    EXPECT_EQ(sesslinetext(1, buf, -3, 16), 0);
    EXPECT_EQ(sesslinetext(7, buf, 0, 16), 0);
    EXPECT_EQ(sesslinelen(2), 0);
    int64_t n;
    const char32_t* shown = sesslinebyindex(2, &n);
    EXPECT_EQ(std::u32string(shown, size_t(n)), U"edited!");
    EXPECT_EQ(sesslinebyindex(3, &n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST_F(SessView, PaintedRowsCarryTheirColours) {
    addlines({U"plain", U"changed", U""});
    t()->current = 1;
    sessbeginedit();
    sesseditset(U"changed!", 8);
    sessendedit();
    const SessPaint* p = sessrowpaint(0, 0, 8);
    EXPECT_EQ(std::u32string(p->chars, 8), U"plain   ");
    EXPECT_FALSE(p->syntax);
    for (int i = 0; i < 8; i++) EXPECT_EQ(p->attr[i], COL_NORMAL);
    p = sessrowpaint(1, 2, 8);
    EXPECT_EQ(std::u32string(p->chars, 8), U"anged!  ");
    for (int i = 0; i < 8; i++) EXPECT_EQ(p->attr[i], COL_CHANGED);
    // the horizontal scroll shifts what a row shows
    t()->leftcol = 3;
    EXPECT_EQ(std::u32string(sessrowpaint(0, 0, 4)->chars, 4), U"in  ");
    EXPECT_EQ(sessrowcol(0), 3);
    // a start left of the text shows it from its first character
    EXPECT_EQ(std::u32string(sessrowpaint(0, -9, 4)->chars, 4), U"plai");
    EXPECT_EQ(sessrowcol(9), 3);
}

TEST_F(SessView, SinceStartIsTheNewestFirstLine) {
    addlines({U"a", U"b", U""});
    EXPECT_EQ(sesssincestart(), 2);
    sessline(1)->flags |= SLF_FIRST;
    sessline(2)->flags |= SLF_FIRST;
    EXPECT_EQ(sesssincestart(), 1);
    EXPECT_TRUE(sesshaslines());
}

TEST_F(SessView, TheTokenAtAPosition) {
    addlines({U"r←foo.bar+12", U""});
    struct Case {
        int64_t col;
        const char32_t* token;
    } cases[] = {{0, U"r"}, {1, U"←"}, {2, U"foo.bar"}, {8, U"foo.bar"}, {9, U"+"}, {11, U"12"}, {12, U""}};
    for (auto& c : cases) {
        W v = A(sesstokenatrow(c.col, 0));
        ASSERT_NE(v, 0) << c.col;
        std::u32string s(static_cast<const char32_t*>(pdata(P(v))), pshape(P(v))[0]);
        EXPECT_EQ(s, c.token) << c.col;
        _relpref(&v);
    }
    // past the end of the text, or before it: none
    EXPECT_EQ(sesstokenatrow(13, 0), nullptr);
    EXPECT_EQ(sesstokenatrow(-1, 0), nullptr);
    int64_t start, len;
    EXPECT_FALSE(sesstokenat(1, 13, &start, &len));
}

TEST_F(SessView, TheTokenUnderTheCursor) {
    addlines({U"      x←⍳10"});
    t()->column = 7;   // just after the name: the name is under it
    SessCursorToken c;
    sesscursortoken(&c);
    EXPECT_EQ(c.col, 7);
    EXPECT_EQ(c.row, 0);
    ASSERT_NE(c.token, 0);
    EXPECT_EQ(std::u32string(static_cast<const char32_t*>(pdata(P(c.token))), pshape(P(c.token))[0]), U"x");
    EXPECT_EQ(ptype(P(c.object)), uint32_t(ET_WCHAR16));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pdata(P(c.object))), pshape(P(c.object))[0]), u"⎕SE");
    _relpref(&c.token);
    _relpref(&c.object);
}

TEST_F(SessView, TheNewestRowIsRedrawnOnlyWhenOutputGoesToTheSession) {
    static int64_t painted;
    painted = -1;
    sesssvc.repaintrow = [](int64_t r) { painted = r; };
    addlines({U"a", U"b", U""});
    sessredrawlast();
    EXPECT_EQ(painted, -1) << "output goes elsewhere";
    charoutput = sessoutchar;
    sessredrawlast();
    EXPECT_EQ(painted, 2);
}

}  // namespace
