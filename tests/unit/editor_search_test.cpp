// NX, PV and RT in editor windows and the highlighting of matches, with the
// window's side (selection, boxes, status posts, rows repainted) recorded.
#include <cstdlib>
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editcursor.h"
#include "editor/editsearch.h"
#include "editor/jwm.h"
#include "editor/jwmsearch.h"
#include "platform/pintr.h"
#include "sysfns/ibeam_search.h"

namespace {

struct SearchCalls {
    bool selected = false;
    W selline = 0, selfirst = 0, selend = 0;
    std::vector<std::u32string> boxes;
    std::vector<W> counts;   // match counts told to the search box
    std::vector<W> rows;     // rows repainted
    std::u32string searchbox;
    int findrefreshes = 0;
};
SearchCalls calls;

class EditorSearch : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        calls = SearchCalls{};
        setenv("INIFILE", "/nonexistent/quorel-editsearch/settings", 1);
        editsearch = EditSearchState{0, 0, -1};
        editsearchsvc = EditSearchService{
            [](W*, W* line, W* col) {
                *line = calls.selline;
                *col = calls.selfirst;
                return calls.selected;
            },
            [](W*, W line, W first, W end) {
                calls.selected = true;
                calls.selline = line, calls.selfirst = first, calls.selend = end;
            },
            nullptr,
            [](W*, char32_t* buf, size_t max) {
                size_t n = std::min(max, calls.searchbox.size());
                std::copy_n(calls.searchbox.begin(), n, buf);
                return n;
            },
            [](W*, W c) { calls.counts.push_back(c); },
            nullptr,
        };
        editviewsvc = EditViewService{};
        editviewsvc.invalidaterows = [](W*, W first, W) { calls.rows.push_back(first); };
        jwmsvc = JwmWindowService{};
        jwmsvc.box = [](const char32_t* t, size_t n) { calls.boxes.emplace_back(t, n); };
        jwmsvc.findrefresh = [] { calls.findrefreshes++; };
        E()->rows = 10;
        E()->cols = 40;
    }
    void TearDown() override {
        for (const char* n : {"INIFILE", "WrapSearchMsgBox", "HighlightSearchMatches"}) unsetenv(n);
        editsearchsvc = EditSearchService{};
        editviewsvc = EditViewService{};
        jwmsvc = JwmWindowService{};
        jwm_setsearch(U"", 0);
        jwm_setmode(-1, 0);
        intr_arrived = 0;
        EditFixture::TearDown();
    }
    static void pattern(const std::u32string& s, int32_t mode) {
        jwm_setmode(-1, mode);
        jwm_setsearch(s.data(), s.size());
    }
};

const std::vector<std::u32string> TEXT = {U"alpha beta", U"gamma alpha", U"delta", U"alpha"};

struct NextCase {
    const char* name;
    std::vector<std::u32string> text;
    const char32_t* pattern;
    int32_t mode;
    W line, col;
    bool onmatch;     // the selection is the match at the cursor, as after a search
    int direction;
    int found;
    W toline, tocol, len;   // the selection after a match; the cursor kept otherwise
    const char32_t* message;   // the message box, or null for none
};

class EditorSearchNext : public EditorSearch, public ::testing::WithParamInterface<NextCase> {};

TEST_P(EditorSearchNext, SelectsTheMatchOrSaysNoMatch) {
    const NextCase& c = GetParam();
    settexts(c.text);
    cursor(c.line, c.col);
    if (c.onmatch) calls.selected = true, calls.selline = c.line, calls.selfirst = c.col;
    pattern(c.pattern, c.mode);
    setenv("WrapSearchMsgBox", "1", 1);
    EXPECT_EQ(jedit_search(ref(), 0, c.direction), c.found);
    if (c.found) {
        EXPECT_EQ(calls.selline, c.toline);
        EXPECT_EQ(calls.selfirst, c.tocol);
        EXPECT_EQ(calls.selend, c.tocol + c.len);
        EXPECT_EQ(E()->curline, c.toline);
        EXPECT_EQ(E()->curcol, c.tocol);
        ASSERT_FALSE(editcalls.posts.empty());
        EXPECT_EQ(editcalls.posts.back(), 1);
    } else {
        EXPECT_EQ(E()->curline, c.line);
        EXPECT_EQ(E()->curcol, c.col);
    }
    if (c.message) EXPECT_EQ(editcalls.messages, std::vector<std::u32string>{c.message});
    else EXPECT_TRUE(editcalls.messages.empty());
    EXPECT_EQ(editsearch.busy, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorSearchNext,
    ::testing::Values(
        NextCase{"ForwardFromTheTop", TEXT, U"alpha", 0, 0, 0, false, 1, 1, 0, 0, 5, nullptr},
        NextCase{"OnTheMatchFindsTheNextOne", TEXT, U"alpha", 0, 0, 0, true, 1, 1, 1, 6, 5, nullptr},
        NextCase{"CursorWithoutSelectionFindsTheMatchThere", TEXT, U"beta", 0, 0, 6, false, 1, 1, 0, 6, 4, nullptr},
        NextCase{"CaseIgnoredUnlessAsked", TEXT, U"GAMMA", 0, 0, 0, false, 1, 1, 1, 0, 5, nullptr},
        NextCase{"MatchCase", TEXT, U"GAMMA", SO_MATCHCASE, 0, 0, false, 1, 0, 0, 0, 0, U" No Match "},
        NextCase{"WholeWord", {U"alphabet alpha"}, U"alpha", SO_WHOLEWORD, 0, 1, false, 1, 1, 0, 9, 5, nullptr},
        NextCase{"LastMatchWithoutWrap", TEXT, U"alpha", 0, 3, 0, true, 1, 0, 0, 0, 0, U" No Match "},
        NextCase{"PreviousOnTheCurrentLineFirst", {U"ab ab ab"}, U"ab", 0, 0, 6, true, -1, 1, 0, 3, 2, nullptr},
        NextCase{"PreviousFromAboveLines", TEXT, U"gamma", 0, 3, 0, false, -1, 1, 1, 0, 5, nullptr},
        NextCase{"PreviousWithoutMatchHasNoTrailingBlank", TEXT, U"delta", 0, 1, 0, false, -1, 0, 0, 0, 0,
                 U" No Match"},
        NextCase{"WrapGoesOnAtLineZero", TEXT, U"gamma", JSM_WRAP, 2, 0, false, 1, 1, 1, 0, 5, nullptr},
        NextCase{"WrapSearchesTheStartLineOnceMoreInFull", {U"xy", U"ab xy", U"q"}, U"ab", JSM_WRAP, 1, 2, false,
                 1, 1, 1, 0, 2, nullptr},
        NextCase{"WrapBackwardGoesOnAtTheLastLine", TEXT, U"delta", JSM_WRAP, 1, 0, false, -1, 1, 2, 0, 5,
                 nullptr},
        NextCase{"WrapWithoutAnyMatch", TEXT, U"omega", JSM_WRAP, 1, 3, false, 1, 0, 0, 0, 0, U" No Match "},
        NextCase{"AnchoredOnlyAtColumnZero", {U"ax", U"xa", U"xb"}, U"∧x", SO_REGEX, 0, 0, false, 1, 1, 1, 0, 1,
                 nullptr},
        NextCase{"AnchoredNotFromInsideTheLine", {U"xa x"}, U"∧x", SO_REGEX, 0, 1, false, 1, 0, 0, 0, 0,
                 U" No Match "},
        NextCase{"AnchoredBackward", {U"xa x", U"b"}, U"∧x", SO_REGEX, 1, 0, false, -1, 1, 0, 0, 1, nullptr},
        NextCase{"RegularExpression", TEXT, U"d.l", SO_REGEX, 0, 0, false, 1, 1, 2, 0, 3, nullptr},
        NextCase{"EmptySearchTextDoesNothing", TEXT, U"", 0, 1, 2, false, 1, 0, 0, 0, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorSearch, WrapShowsTheBoxOrTheStatusText) {
    settexts(TEXT);
    pattern(U"alpha", JSM_WRAP);
    cursor(3, 0);
    calls.selected = true, calls.selline = 3, calls.selfirst = 0;
    setenv("WrapSearchMsgBox", "0", 1);
    ASSERT_EQ(jedit_search(ref(), 0, 1), 1);
    EXPECT_EQ(E()->curline, 0);
    EXPECT_TRUE(calls.boxes.empty());
    ASSERT_NE(jedit_searchstatus(), nullptr);
    EXPECT_EQ(std::u32string(jedit_searchstatus()), U"  Search wrapped");
    // the next search that does not wrap clears it
    ASSERT_EQ(jedit_search(ref(), 0, 1), 1);
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(jedit_searchstatus(), nullptr);

    setenv("WrapSearchMsgBox", "1", 1);
    cursor(3, 0);
    calls.selline = 3, calls.selfirst = 0;
    ASSERT_EQ(jedit_search(ref(), 0, 1), 1);
    EXPECT_EQ(calls.boxes, std::vector<std::u32string>{U" Search wrapping"});
    EXPECT_EQ(jedit_searchstatus(), nullptr);
}

TEST_F(EditorSearch, QuietSearchNeitherWrapsNorSpeaks) {
    settexts(TEXT);
    pattern(U"gamma", JSM_WRAP);
    cursor(2, 0);
    EXPECT_EQ(jedit_search(ref(), 1, 1), 0);
    EXPECT_TRUE(editcalls.messages.empty());
    EXPECT_TRUE(calls.boxes.empty());
}

struct FoldCase {
    const char* name;
    int32_t mode;
    W line;   // where NX from the top goes
};
class EditorSearchFolded : public EditorSearch, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(EditorSearchFolded, FoldedLinesOnlyWithHiddenText) {
    settexts({U"top", U"x hidden", U"x shown"});
    eline(ref(), 1)->fold = 1;
    pattern(U"x", GetParam().mode);
    ASSERT_EQ(jedit_search(ref(), 0, 1), 1);
    EXPECT_EQ(E()->curline, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Table, EditorSearchFolded,
                         ::testing::Values(FoldCase{"Skipped", 0, 2}, FoldCase{"SearchHiddenText", SRCH_HIDDEN, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorSearch, InterruptStopsTheSearchSilently) {
    settexts(TEXT);
    pattern(U"delta", 0);
    intr_arrived = 1;
    W line, col, len;
    EXPECT_EQ(jedit_searchlines(ref(), 0, 1, &editsearchlines, 4, 0, 0, &line, &col, &len), -1);
    EXPECT_EQ(intr_arrived, 0);
    intr_arrived = 1;
    EXPECT_EQ(jedit_search(ref(), 0, 1), 0);
    EXPECT_TRUE(editcalls.messages.empty());
    EXPECT_EQ(E()->curline, 0);
}

TEST_F(EditorSearch, TheCheckedOutLineIsSearched) {
    settexts(TEXT);
    cursor(2, 5);
    type(U" omega");
    cursor(0, 0);
    pattern(U"omega", 0);
    ASSERT_EQ(jedit_search(ref(), 0, 1), 1);
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(E()->curcol, 6);
}

struct ReplaceCase {
    const char* name;
    const char32_t* line;
    W col;
    const char32_t* pattern;
    const char32_t* replace;
    const char32_t* after;
};
class EditorSearchReplace : public EditorSearch, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(EditorSearchReplace, ReplacesOnlyTheMatchAtTheCursor) {
    const ReplaceCase& c = GetParam();
    settexts({c.line, U"next"});
    cursor(0, c.col);
    pattern(c.pattern, 0);
    std::u32string r = c.replace;
    jwm_setreplace(r.data(), r.size());
    jedit_replace(ref(), 1);
    EXPECT_EQ(texts(), (std::vector<std::u32string>{c.after, U"next"}));
    EXPECT_EQ(E()->curcol, c.col);
    EXPECT_EQ(E()->bufline, -1);
    // no match: not even an undo step
    if (std::u32string(c.line) == c.after) {
        EXPECT_EQ(E()->undo, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorSearchReplace,
    ::testing::Values(ReplaceCase{"SameLength", U"a cat sat", 2, U"cat", U"dog", U"a dog sat"},
                      ReplaceCase{"LongerMovesTheRestRight", U"a cat sat", 2, U"cat", U"tiger", U"a tiger sat"},
                      ReplaceCase{"ShorterMovesTheRestLeft", U"a cat sat", 2, U"cat", U"ox", U"a ox sat"},
                      ReplaceCase{"ToNothing", U"a cat sat", 2, U"cat ", U"", U"a sat"},
                      ReplaceCase{"CaseIgnored", U"a CAT sat", 2, U"cat", U"dog", U"a dog sat"},
                      ReplaceCase{"OneColumnAfterTheStart", U"a cat sat", 3, U"cat", U"dog", U"a cat sat"},
                      ReplaceCase{"MatchFurtherOn", U"a cat sat", 0, U"cat", U"dog", U"a cat sat"},
                      ReplaceCase{"CursorPastTheEnd", U"a cat", 9, U"cat", U"dog", U"a cat"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorSearch, ReplaceIsOneUndoStepAndRefreshesTheDialog) {
    settexts({U"a cat sat"});
    cursor(0, 2);
    pattern(U"cat", 0);
    jwm_setreplace(U"tiger", 5);
    jedit_replace(ref(), 1);
    EXPECT_EQ(calls.findrefreshes, 1);
    EXPECT_GE(E()->redraw, EDR_LINE);
    ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(texts(), std::vector<std::u32string>{U"a cat sat"});
}

TEST_F(EditorSearch, ReplaceWithoutReplaceTextDoesNothing) {
    settexts({U"a cat sat"});
    cursor(0, 2);
    pattern(U"cat", 0);
    jwm_setreplace(nullptr, 0);
    jedit_replace(ref(), 1);
    EXPECT_EQ(texts(), std::vector<std::u32string>{U"a cat sat"});
    EXPECT_EQ(E()->undo, 0);
    EXPECT_EQ(calls.findrefreshes, 0);
}

// The match bits of each line as a text: '^' under a marked character.
std::vector<std::string> marks(W* ref) {
    std::vector<std::string> r;
    for (W i = 0; i < eo(ref)->linecount; i++) {
        W m = eline(ref, i)->matches;
        std::string s;
        for (UW k = 0; isref(m) && k < pocketcount(P(m)); k++)
            s += static_cast<const int8_t*>(pdata(P(m)))[k] & CF_MATCH ? '^' : '.';
        r.push_back(s);
    }
    return r;
}

TEST_F(EditorSearch, HighlightMarksEveryMatchAndCountsThem) {
    settexts({U"abab ab", U"none", U"xab"});
    E()->colouring = 1;
    calls.searchbox = U"ab";
    jedit_highlight(ref(), E()->linecount);
    // a line without a match keeps no vector
    EXPECT_EQ(marks(ref()), (std::vector<std::string>{"^^^^.^^", "", ".^^"}));
    EXPECT_EQ(calls.counts, std::vector<W>{4});
    EXPECT_EQ(calls.rows, (std::vector<W>{0, 2}));
    // the same again repaints nothing; a new text repaints only what changed
    calls.rows.clear();
    jedit_highlight(ref(), E()->linecount);
    EXPECT_TRUE(calls.rows.empty());
    calls.searchbox = U"none";
    jedit_highlight(ref(), E()->linecount);
    EXPECT_EQ(marks(ref()), (std::vector<std::string>{"", "^^^^", ""}));
    EXPECT_EQ(calls.rows, (std::vector<W>{0, 1, 2}));
    EXPECT_EQ(calls.counts.back(), 1);
}

struct HighlightCase {
    const char* name;
    W colouring;
    const char32_t* box;
    int32_t mode;
    W count;   // told to the search box
};
class EditorSearchHighlight : public EditorSearch, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(EditorSearchHighlight, ReportsWhatItMarked) {
    const HighlightCase& c = GetParam();
    settexts({U"ab ab"});
    E()->colouring = c.colouring;
    calls.searchbox = c.box;
    jwm_setmode(-1, c.mode);
    jedit_highlight(ref(), E()->linecount);
    EXPECT_EQ(calls.counts, std::vector<W>{c.count});
    if (c.count <= 0) {
        EXPECT_EQ(marks(ref()), std::vector<std::string>{""});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EditorSearchHighlight,
                         ::testing::Values(HighlightCase{"NoColouring", 0, U"ab", 0, -1},
                                           HighlightCase{"EmptyBox", 1, U"", 0, -1},
                                           HighlightCase{"DoesNotCompile", 1, U"a(", SO_REGEX, 0},
                                           HighlightCase{"NoMatch", 1, U"zz", 0, 0},
                                           HighlightCase{"Anchored", 1, U"∧ab", SO_REGEX, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorSearch, TurningTheSettingOffClearsEveryMark) {
    jwm = jwm_startstate(true);
    jwm_newtable();
    ASSERT_GE(jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 77, ed.pocket), 0);
    settexts({U"ab ab", U"ab"});
    E()->colouring = 1;
    calls.searchbox = U"ab";
    setenv("HighlightSearchMatches", "1", 1);
    jedit_highlighthwnd(77);
    EXPECT_EQ(marks(ref()), (std::vector<std::string>{"^^.^^", "^^"}));
    calls.rows.clear();
    EXPECT_EQ(jedit_highlightsetting(0), 1);
    EXPECT_EQ(marks(ref()), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(calls.rows, (std::vector<W>{0, 1}));
    EXPECT_EQ(jedit_highlightsetting(-2), 0);
    EXPECT_EQ(marks(ref()), (std::vector<std::string>{"^^.^^", "^^"}));
    EXPECT_EQ(jedit_highlightsetting(-1), 1);
    jwm_release();
    jwm = jwm_startstate(false);
}

TEST_F(EditorSearch, HighlightSettingReadOnce) {
    setenv("HighlightSearchMatches", "0", 1);
    EXPECT_EQ(jedit_highlightsetting(-1), 0);
    setenv("HighlightSearchMatches", "1", 1);
    EXPECT_EQ(jedit_highlightsetting(-1), 0);
}

}   // namespace

// ---- the two stores of the search texts ---------------------------------------------------------
// The texts live in the window table while there is one, else in the
// console's own record: NX, PV and RT read the same texts, compiled once,
// from either.

class EditorSearchStore : public EditorSearch, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EditorSearch::SetUp();
        saved = jwm;
        if (GetParam()) jwm_newtable();
    }
    void TearDown() override {
        if (GetParam()) jwm_release();
        jwm = saved;
        EditorSearch::TearDown();
    }
    // The search text under the option bits, and the replace text (null: none).
    static void shared(const char32_t* search, int32_t mode, const char32_t* replace) {
        const std::u32string s = search;
        if (GetParam()) {
            jwm_setsearchmode(mode);
            ASSERT_EQ(jwm_setsearchtext(search, 0), 0);
            jwm_setreplacetext(replace);
        } else {
            jwm_setmode(-1, mode);
            jwm_setsearch(s.data(), s.size());
            const std::u32string r = replace ? replace : U"";
            jwm_setreplace(replace ? r.data() : nullptr, r.size());
        }
    }
    static void options(int32_t mode) {
        if (GetParam()) jwm_setsearchmode(mode);
        else jwm_setmode(-1, mode);
    }
    JwmState saved{};
};

TEST_P(EditorSearchStore, NextFindsTheSharedSearchText) {
    settexts({U"one", U"two needle"});
    cursor(0, 0);
    shared(U"needle", 0, nullptr);
    EXPECT_EQ(jedit_search(ref(), 1, 1), 1);
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 4);
    EXPECT_EQ(calls.selend, 10);
}

TEST_P(EditorSearchStore, AnEmptyReplaceTextDeletesTheMatch) {
    settexts({U"a cat sat"});
    cursor(0, 2);
    shared(U"cat ", 0, U"");
    jedit_replace(ref(), 1);
    EXPECT_EQ(texts(), std::vector<std::u32string>{U"a sat"});
    EXPECT_EQ(E()->curcol, 2);
}

TEST_P(EditorSearchStore, NoReplaceTextChangesNothing) {
    settexts({U"a cat sat"});
    cursor(0, 2);
    shared(U"cat", 0, nullptr);
    jedit_replace(ref(), 1);
    EXPECT_EQ(texts(), std::vector<std::u32string>{U"a cat sat"});
    EXPECT_EQ(E()->undo, 0);
}

TEST_P(EditorSearchStore, NewOptionsCompileTheTextAgain) {
    settexts({U"a cat"});
    cursor(0, 0);
    shared(U"CAT", 0, nullptr);
    EXPECT_EQ(jedit_search(ref(), 1, 1), 1) << "case ignored";
    cursor(0, 0);
    calls.selected = false;
    options(SO_MATCHCASE);
    EXPECT_EQ(jedit_search(ref(), 1, 1), 0) << "case minded now";
}

TEST_P(EditorSearchStore, ACaretAnchorsOnlyARegularExpression) {
    struct {
        int32_t mode;
        W line, col;   // where NX from the start finds ∧ab
    } cases[] = {{SO_REGEX, 1, 0}, {0, 0, 2}};
    for (const auto& c : cases) {
        settexts({U"x ∧ab ab", U"ab"});
        cursor(0, 0);
        calls.selected = false;
        shared(U"∧ab", c.mode, nullptr);
        ASSERT_EQ(jedit_search(ref(), 1, 1), 1) << c.mode;
        EXPECT_EQ(E()->curline, c.line) << c.mode;
        EXPECT_EQ(E()->curcol, c.col) << c.mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Store, EditorSearchStore, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "WindowTable" : "Console"); });
