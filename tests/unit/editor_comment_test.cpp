// Commenting out and uncommenting lines, aligning comments and replacing
// every match, each undone by one BK.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editchar.h"
#include "editor/editcmd.h"
#include "editor/editcomment.h"
#include "editor/editsel.h"
#include "editor/jwm.h"
#include "session/config.h"
#include "session/sessmouse.h"
#include "sysfns/ibeam_search.h"

namespace {

class EditorComment : public EditFixture, protected SelectionStub {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        savedhooks = editlinehooks;
        insert = jwm.insert;
        tabstops = devconfig.tabstops;
        devconfig.tabstops = 4;
        attach(ref());
    }
    void TearDown() override {
        jwm.insert = insert;
        devconfig.tabstops = tabstops;
        selsvc = {};
        editlinehooks = savedhooks;
        jwm_setsearch(U"", 0);
        EditFixture::TearDown();
    }
    int32_t insert = 1, tabstops = 4;
    EditLineHooks savedhooks{};

    std::string shown() {
        jedit_linein(ref());
        return joined(texts());
    }
    void undone(const std::vector<std::u32string>& before) {
        ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
        EXPECT_EQ(shown(), joined(before)) << "one BK restores the text";
    }
};

// ---- AO and DO -----------------------------------------------------------------------------------

struct CommentCase {
    const char* what;
    int32_t add, insert;
    bool selected;
    int32_t startrow, startcol, endrow, endcol, block;
    std::vector<std::u32string> before, after;
};
const std::vector<std::u32string> seven = {U"l0", U"l1", U"l2", U"abcdefg", U"b4", U"c5", U"d6", U"e7"};
const CommentCase commentcases[] = {
    {"no selection: column 0 before the blanks", 1, 1, false, 0, 0, 0, 0, 0, {U"x", U"  y←1"}, {U"x", U"⍝  y←1"}},
    {"uncomment after the blanks", 0, 1, false, 0, 0, 0, 0, 0, {U"x", U"  ⍝y"}, {U"x", U"  y"}},
    {"uncomment leaves code alone", 0, 1, false, 0, 0, 0, 0, 0, {U"x", U" y⍝"}, {U"x", U" y⍝"}},
    {"a stream ending at column 0", 1, 1, true, 3, 4, 6, 0, 0, seven,
     {U"l0", U"l1", U"l2", U"abcd⍝efg", U"⍝b4", U"⍝c5", U"d6", U"e7"}},
    {"a block keeps its column", 1, 1, true, 3, 1, 4, 2, 1, seven,
     {U"l0", U"l1", U"l2", U"a⍝bcdefg", U"b⍝4", U"c5", U"d6", U"e7"}},
    {"overtype writes over the column", 1, 0, true, 3, 2, 3, 5, 0, seven,
     {U"l0", U"l1", U"l2", U"ab⍝defg", U"b4", U"c5", U"d6", U"e7"}},
    {"uncomment a stream", 0, 1, true, 0, 0, 2, 1, 0, {U"⍝a", U" ⍝b", U"⍝c", U"⍝d"}, {U"a", U" b", U"c", U"⍝d"}},
};
class EditorCommentLines : public EditorComment, public testing::WithParamInterface<CommentCase> {};

TEST_P(EditorCommentLines, PutsOrTakesTheLamp) {
    const CommentCase& c = GetParam();
    settexts(c.before);
    jwm.insert = c.insert;
    cursor(1, 1);
    if (c.selected) select(c.startrow, c.startcol, c.endrow, c.endcol, c.block);
    jedit_comment(ref(), c.add);
    EXPECT_EQ(shown(), joined(c.after));
    EXPECT_EQ(jwm.insert, c.insert);
    if (c.selected) {
        EXPECT_EQ(selection.startrow, c.startrow) << "the selection is set again";
        EXPECT_EQ(selection.endrow, c.endrow);
        EXPECT_EQ(selection.endcol, c.endcol);
    }
    EXPECT_EQ(E()->modified & 1, 1);
    undone(c.before);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorCommentLines, testing::ValuesIn(commentcases),
                         [](const testing::TestParamInfo<CommentCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorComment, ASelectionBelowTheTextCommentsNothing) {
    settexts({U"a", U"b"});
    select(4, 0, 5, 1, 0);
    jedit_comment(ref(), 1);
    EXPECT_EQ(shown(), joined({U"a", U"b"}));
    EXPECT_LT(E()->curline, 2);
}

// ---- AC ------------------------------------------------------------------------------------------

struct AlignCase {
    const char* what;
    W column;
    std::vector<std::u32string> before, after;
};
const AlignCase aligncases[] = {
    {"code and comments to the column", 12,
     {U"r←f y", U"a←1 ⍝ one", U"   ⍝ only", U"b←2 3 ⍝ q"},
     {U"r←f y", U"a←1         ⍝ one", U"   ⍝ only", U"b←2 3       ⍝ q"}},
    {"comment-only text moves to column 0", 12, {U"⍝ a", U"   ⍝ b", U"", U"       ⍝ c"},
     {U"⍝ a", U"⍝ b", U"", U"            ⍝ c"}},
    {"left, over blanks", 5, {U"r", U"ab      ⍝x"}, {U"r", U"ab   ⍝x"}},
    {"left into code keeps one blank", 5, {U"r", U"abcdef  ⍝x"}, {U"r", U"abcdef ⍝x"}},
    {"a comment against the code gets a blank", 2, {U"r", U"abcdef⍝x"}, {U"r", U"abcdef ⍝x"}},
    {"near the start with code goes to column 0 as far as it can", 9, {U"r", U"ab ⍝x"}, {U"r", U"ab ⍝x"}},
    {"only the first lamp moves", 8, {U"r", U"a←1 ⍝b⍝c"}, {U"r", U"a←1     ⍝b⍝c"}},
};
class EditorCommentAlign : public EditorComment, public testing::WithParamInterface<AlignCase> {};

TEST_P(EditorCommentAlign, LinesUpTheComments) {
    const AlignCase& c = GetParam();
    settexts(c.before);
    cursor(1, 1);
    jedit_aligncomments(ref(), c.column);
    EXPECT_EQ(shown(), joined(c.after));
    EXPECT_EQ(E()->curline, 1) << "the cursor returns";
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_EQ(jwm.insert, insert);
    undone(c.before);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorCommentAlign, testing::ValuesIn(aligncases),
                         [](const testing::TestParamInfo<AlignCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorComment, AlignTakesNoLampInQuotesForTheComment) {
    run(U"zz←'r' 'b←''⍝'' ⍝ q' 'c←''''''⍝'' ⍝ q'");
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = si_ref(symget(look(u"zz")));
    editref_reload(ref());
    jedit_aligncomments(ref(), 12);
    EXPECT_EQ(shown(), joined({U"r", U"b←'⍝'       ⍝ q", U"c←'''⍝'     ⍝ q"}));
}

TEST_F(EditorComment, AlignKeepsToTheSelectedLinesAndSetsThemAgain) {
    settexts({U"r", U"abcd ⍝1", U"bcde ⍝2", U"cdef ⍝3"});
    select(1, 0, 2, 1, 0);
    jedit_aligncomments(ref(), 8);
    EXPECT_EQ(shown(), joined({U"r", U"abcd    ⍝1", U"bcde    ⍝2", U"cdef ⍝3"}));
    EXPECT_EQ(selection.startrow, 1);
    EXPECT_EQ(selection.endrow, 2);
}

TEST_F(EditorComment, AlignRangeByEditType) {
    settexts({U"abcd ⍝1", U"bcde ⍝2"});
    W first = -1, end = -1;
    EXPECT_TRUE(jedit_alignrange(ref(), &first, &end));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 2);
    E()->edittype = EDT_CHARARRAY;
    EXPECT_FALSE(jedit_alignrange(ref(), &first, &end)) << "only functions and scripts";
    E()->edittype = EDT_CLASS;
    EXPECT_FALSE(jedit_alignrange(ref(), &first, &end)) << "a script line outside every function";
    editlinehooks.functionat = [](W*, W line, W* f, W* l) {
        *f = line, *l = line;
        return true;
    };
    EXPECT_TRUE(jedit_alignrange(ref(), &first, &end));
    EXPECT_EQ(first, E()->curline);
    EXPECT_EQ(end, E()->curline + 1);
    jedit_aligncomments(ref(), 10);
    E()->edittype = EDT_CHARARRAY;
    jedit_aligncomments(ref(), 10);
    EXPECT_EQ(shown(), joined({U"abcd      ⍝1", U"bcde ⍝2"}));
}

TEST_F(EditorComment, AllCommentsOverARange) {
    settexts({U"  ⍝a", U"", U"   ", U"x⍝"});
    EXPECT_TRUE(jedit_allcomments(ref(), 0, 3));
    EXPECT_FALSE(jedit_allcomments(ref(), 0, 4));
    EXPECT_TRUE(jedit_allcomments(ref(), 2, 2)) << "an empty range";
}

// ---- RA ------------------------------------------------------------------------------------------

int finds, failat;


class EditorCommentReplace : public EditorComment {
protected:
    void SetUp() override {
        EditorComment::SetUp();
        finds = failat = 0;
        editlinehooks.find = findtext;
        editlinehooks.replace = replacetext;
        jwm_setreplace(U"XYZ", 3);
    }
    void TearDown() override {
        jwm_setreplace(nullptr, 0);
        EditorComment::TearDown();
    }
    // A plain search for the search text from the cursor (column -1: the line's start).
    static int32_t findtext(W* ref) {
        if (++finds == failat) APLERR(ERR_WSFULL);
        size_t n;
        const char32_t* s = jwm_searchtext(&n);
        bool anchored = n > 0 && s[0] == U'∧';
        std::u32string pat = anchored ? std::u32string(s + 1, n - 1) : std::u32string(s, n);
        for (W i = eo(ref)->curline; i < eo(ref)->linecount; i++) {
            std::u32string t = textof(jedit_linetext(ref, i));
            size_t from = i == eo(ref)->curline && eo(ref)->curcol > 0 ? size_t(eo(ref)->curcol) : 0;
            size_t at = t.find(pat, from);
            if (anchored && at != 0) continue;
            if (at != std::u32string::npos) {
                eo(ref)->curline = i, eo(ref)->curcol = W(at);
                return 1;
            }
        }
        return 0;
    }

    static W replacetext(W* ref) {
        size_t n;
        const char32_t* s = jwm_searchtext(&n);
        if (s[0] == U'∧') n--;
        jedit_lineout(ref);
        W at = eo(ref)->curcol;
        for (size_t k = 0; k < n; k++) jedit_deleteitem(ref);
        for (char32_t c : std::u32string(U"XYZ")) jedit_typechar(ref, int32_t(c));
        eo(ref)->curcol = at;
        return 3;
    }
};

struct ReplaceCase {
    const char* what;
    std::u32string search;
    std::vector<std::u32string> after;
};
const std::vector<std::u32string> replacetextlines = {U"abab", U"xx", U"ab"};
const ReplaceCase replacecases[] = {
    {"every match", U"ab", {U"XYZXYZ", U"xx", U"XYZ"}},
    {"a line-start pattern once a line", U"∧a", {U"XYZbab", U"xx", U"XYZb"}},
    {"no match", U"q", {U"abab", U"xx", U"ab"}},
};
class EditorCommentReplaceAll : public EditorCommentReplace, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(EditorCommentReplaceAll, ReplacesAndUndoesInOneStep) {
    const ReplaceCase& c = GetParam();
    settexts(replacetextlines);
    jwm_setsearch(c.search.data(), c.search.size());
    ASSERT_NE(jwm_searchcontext(), nullptr);
    cursor(1, 1);
    E()->topline = 1;
    jedit_replaceall(ref());
    EXPECT_EQ(shown(), joined(c.after));
    EXPECT_EQ(E()->curline, 1) << "the cursor returns";
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_EQ(E()->topline, 1);
    EXPECT_EQ(selcopybusy, 0);
    undone(replacetextlines);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorCommentReplaceAll, testing::ValuesIn(replacecases),
                         [](const testing::TestParamInfo<ReplaceCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorCommentReplace, AnErrorLeavesTheTextAsItWas) {
    settexts(replacetextlines);
    jwm_setsearch(U"ab", 2);
    failat = 3;
    cursor(2, 1);
    // the whole error handler runs, as in the session, cutting back no further than the test's records
    ProtectedLocal* mark = protmark;
    protmark = prothead;
    aplstarted = true;
    error_callback = nullptr;
    volatile bool jumped = true;
    if (fast_setjmp(toplevel_jmp) == 0) {
        jedit_replaceall(ref());
        jumped = false;
    }
    aplstarted = false;
    protmark = mark;
    EXPECT_TRUE(jumped);
    EXPECT_EQ(lasterr.en, uint32_t(ERR_WSFULL));
    EXPECT_EQ(shown(), joined(replacetextlines));
    EXPECT_TRUE(editcalls.messages.empty()) << "one box, the dispatcher's, shows the error";
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_EQ(selcopybusy, 0);
}

TEST_F(EditorComment, ReplaceAllRunsTheEditorsOwnSearchAndReplace) {
    settexts({U"abab", U"xx", U"ab"});
    jwm_setsearch(U"ab", 2);
    jwm_setreplace(U"Q", 1);
    cursor(1, 1);
    W out = 0;
    EXPECT_EQ(jedit_docommand(ref(), CMD_RA, &out), 0);
    EXPECT_EQ(shown(), joined({U"QQ", U"xx", U"Q"}));
    EXPECT_EQ(E()->curline, 1) << "the cursor returns";
    EXPECT_EQ(E()->curcol, 1);
    // no replace text: nothing to put in, nothing changes
    jwm_setreplace(nullptr, 0);
    settexts({U"abab"});
    jedit_replaceall(ref());
    EXPECT_EQ(shown(), joined({U"abab"}));
    jwm_setsearch(U"", 0);
}

TEST_F(EditorCommentReplace, NothingWithoutASearchText) {
    settexts(replacetextlines);
    jedit_replaceall(ref());
    EXPECT_EQ(finds, 0);
    EXPECT_EQ(E()->undo, 0);
}

// ---- the reformat prefix -------------------------------------------------------------------------

TEST_F(EditorComment, AssignPrefixPutsAnAssignmentBeforeAText) {
    run(U"zz←'ab'");
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"zz")));
    jedit_assignprefix();
    EXPECT_EQ(textof(reg(REG_RIGHT).pocket), U"_←ab");
    EXPECT_EQ(ptype(P(reg(REG_RIGHT).pocket)), uint32_t(ET_WCHAR32));
    slotrelease(&reg(REG_RIGHT).pocket);
    run(U"zz←''");
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"zz")));
    jedit_assignprefix();
    EXPECT_EQ(textof(reg(REG_RIGHT).pocket), U"");
    slotrelease(&reg(REG_RIGHT).pocket);
}

}  // namespace

// RA with the editor's own search: a caret anchors only a regular
// expression, and an empty replace text deletes every match.
struct RealReplaceCase {
    const char* what;
    std::u32string search, replace;
    int32_t mode;
    std::vector<std::u32string> before, after;
};
const RealReplaceCase realreplacecases[] = {
    {"a caret in a plain text is a character", U"∧a", U"Q", 0, {U"∧a∧a", U"x∧a"}, {U"QQ", U"xQ"}},
    {"a caret anchors a regular expression", U"∧a", U"Q", SO_REGEX, {U"aba", U"ba", U"a"}, {U"Qba", U"ba", U"Q"}},
    {"a regular expression without a caret", U"a", U"Q", SO_REGEX, {U"aba", U"ba"}, {U"QbQ", U"bQ"}},
    {"an empty replace text deletes", U"ab", U"", 0, {U"abab", U"xab"}, {U"", U"x"}},
};
class EditorCommentRealReplace : public EditorComment, public testing::WithParamInterface<RealReplaceCase> {};

TEST_P(EditorCommentRealReplace, ReplacesEveryMatchTheSearchFinds) {
    const RealReplaceCase& c = GetParam();
    settexts(c.before);
    jwm_setmode(-1, c.mode);
    jwm_setsearch(c.search.data(), c.search.size());
    jwm_setreplace(c.replace.data(), c.replace.size());
    cursor(0, 0);
    jedit_replaceall(ref());
    EXPECT_EQ(shown(), joined(c.after));
    undone(c.before);
    jwm_setreplace(nullptr, 0);
    jwm_setmode(-1, 0);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorCommentRealReplace, testing::ValuesIn(realreplacecases),
                         [](const testing::TestParamInfo<RealReplaceCase>& i) {
                             return casename(i.param.what, i.index);
                         });
