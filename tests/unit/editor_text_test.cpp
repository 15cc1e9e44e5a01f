// The editor's text model: the line buffer and the line operations, with the
// cursor, tagged block and gutter kept in step.
#include <string>
#include <vector>

#include "editfixture.h"

namespace {

using EditTextTest = EditFixture;

TEST_F(EditTextTest, CheckingOutCopiesTheLineAndRecordsItsOldTextOnce) {
    settexts({U"abc", U"de"});
    cursor(1, 2);
    EXPECT_EQ(jedit_lineout(ref()), 1);
    EXPECT_EQ(jedit_lineout(ref()), 0) << "already checked out";
    type(U"XY");
    EXPECT_EQ(textof(eline(ref(), 1)->text), U"de") << "the record keeps the text from before";
    EXPECT_EQ(textof(jedit_linetext(ref(), 1)), U"deXY");
    ASSERT_TRUE(isref(E()->undo));
    EXPECT_EQ(undo_kind(P(E()->undo)), uint32_t(UK_TEXT));
    EXPECT_FALSE(isref(P(E()->undo)[3])) << "one record for every change on the line";
    jedit_linein(ref());
    EXPECT_EQ(textof(eline(ref(), 1)->text), U"deXY");
    EXPECT_FALSE(isref(stateentry(SE_LINEBUF)));
    EXPECT_EQ(jedit_linetext(ref(), 2), 0) << "past the end";
}

TEST_F(EditTextTest, LineHandlesStandForTheBufferOrTheRecord) {
    settexts({U"ab", U"cd"});
    cursor(1, 0);
    type(U"x");
    EXPECT_EQ(jedit_lineobj(ref(), 1), stateentry(SE_LINEBUF));
    EXPECT_EQ(textof(jedit_objtext(jedit_lineobj(ref(), 1))), U"xcd");
    EXPECT_EQ(jedit_lineobj(ref(), 0), reinterpret_cast<W>(eline(ref(), 0)));
    EXPECT_EQ(textof(jedit_objtext(jedit_lineobj(ref(), 0))), U"ab");
    EXPECT_EQ(jedit_lineobj(ref(), 2), 0);
    EXPECT_EQ(jedit_lineobj(ref(), -1), 0);
}

TEST_F(EditTextTest, CheckingOutAnotherLineChecksTheFirstIn) {
    settexts({U"abc", U"de"});
    cursor(0, 0);
    type(U"1");
    cursor(1, 0);
    type(U"2");
    EXPECT_EQ(textof(eline(ref(), 0)->text), U"1abc");
    EXPECT_EQ(joined(texts()), joined({U"1abc", U"2de"}));
}

struct SplitCase {
    const char* what;
    std::vector<std::u32string> before;
    W line, column;
    bool inside;
    std::vector<std::u32string> after;
};
const SplitCase splitcases[] = {
    {"in the middle", {U"abcdef"}, 0, 2, true, {U"ab", U"cdef"}},
    {"at column 0", {U"x", U"abc"}, 1, 0, true, {U"x", U"", U"abc"}},
    {"at the end", {U"abc", U"z"}, 0, 3, false, {U"abc", U"", U"z"}},
    {"beyond the end", {U"abc"}, 0, 7, false, {U"abc", U""}},
};
class SplitLine : public EditFixture, public testing::WithParamInterface<SplitCase> {};

TEST_P(SplitLine, HeadStaysTailFollowsCursorStays) {
    const SplitCase& c = GetParam();
    settexts(c.before);
    cursor(c.line, c.column);
    EXPECT_EQ(jedit_splitline(ref()), c.inside);
    EXPECT_EQ(joined(texts()), joined(c.after));
    EXPECT_EQ(E()->linecount, W(c.after.size()));
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(E()->curcol, c.column);
}
INSTANTIATE_TEST_SUITE_P(Editor, SplitLine, testing::ValuesIn(splitcases),
                         [](const testing::TestParamInfo<SplitCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditTextTest, SplittingKeepsTheMarksOnTheHead) {
    settexts({U"abc"});
    eline(ref(), 0)->flags = 0x40;
    cursor(0, 0);
    jedit_splitline(ref());
    EXPECT_EQ(eline(ref(), 0)->flags, 0x40);
    EXPECT_EQ(eline(ref(), 1)->flags, 0);
    EXPECT_EQ(textof(eline(ref(), 1)->text), U"abc");
}

TEST_F(EditTextTest, SplittingASharedTextLeavesTheOtherHolderAlone) {
    settexts({U"abcd"});
    ProtectedLocal other;
    protpush(&other, si_ref(eline(ref(), 0)->text));
    cursor(0, 1);
    jedit_splitline(ref());
    EXPECT_EQ(textof(other.pocket), U"abcd");
    EXPECT_EQ(joined(texts()), joined({U"a", U"bcd"}));
    protdrop(&other);
}

TEST_F(EditTextTest, ANewLineAtTheEndOfACollapsedBlockGoesBelowItsHiddenLines) {
    settexts({U"head", U"in1", U"in2", U"after"});
    eline(ref(), 1)->fold = eline(ref(), 2)->fold = 1;
    cursor(0, 4);
    EXPECT_FALSE(jedit_splitline(ref()));
    EXPECT_EQ(joined(texts()), joined({U"head", U"in1", U"in2", U"", U"after"}));
}

TEST_F(EditTextTest, JoiningAppendsTheNextLineAndPutsTheCursorAtTheJoin) {
    settexts({U"ab", U"cd", U"ef"});
    eline(ref(), 1)->flags = 0x40;
    cursor(0, 0);
    jedit_joinline(ref());
    EXPECT_EQ(joined(texts()), joined({U"abcd", U"ef"}));
    EXPECT_EQ(E()->curcol, 2);
    EXPECT_EQ(eline(ref(), 0)->flags, 0) << "the second line's marks go";
    cursor(1, 0);
    jedit_joinline(ref());
    EXPECT_EQ(joined(texts()), joined({U"abcd", U"ef"})) << "nothing follows the last line";
}

TEST_F(EditTextTest, OpeningBelowANonEmptyLineMovesTheCursorOntoTheNewLine) {
    settexts({U"ab", U"cd"});
    cursor(0, 1);
    jedit_openline(ref(), false);
    EXPECT_EQ(joined(texts()), joined({U"ab", U"", U"cd"}));
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 0);
    EXPECT_EQ(E()->bufline, 1) << "the new line is checked out";
    ASSERT_TRUE(isref(E()->undo));
    EXPECT_EQ(undo_kind(P(E()->undo)), uint32_t(UK_INSERTED));
}

TEST_F(EditTextTest, OpeningOnAnEmptyLinePutsTheNewLineAboveAndNormalisesTheTag) {
    settexts({U"a", U"", U"b", U"c"});
    E()->tagsize = -2;
    E()->taganchor = 3;
    E()->tagging = 1;
    cursor(1, 0);
    jedit_openline(ref(), false);
    EXPECT_EQ(joined(texts()), joined({U"a", U"", U"", U"b", U"c"}));
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->tagging, 0);
    // the insertion at line 1 moved the anchor to 4; size -2 then becomes anchor 3, size 2
    EXPECT_EQ(E()->taganchor, 3);
    EXPECT_EQ(E()->tagsize, 2);
}

struct DeleteCase {
    const char* what;
    int lines;
    W first, count, cursor;
    std::vector<std::u32string> after;
    W cursorafter;
};
const DeleteCase deletecases[] = {
    {"lines above the cursor", 5, 0, 2, 3, {U"2", U"3", U"4"}, 1},
    {"the cursor's own lines", 5, 1, 2, 2, {U"0", U"3", U"4"}, 1},
    {"the last lines with the cursor", 5, 3, 2, 4, {U"0", U"1", U"2"}, 2},
    {"every line", 3, 0, 3, 1, {U""}, 0},
};
class DeleteLines : public EditFixture, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteLines, LeaveTheCursorInTheText) {
    const DeleteCase& c = GetParam();
    std::vector<std::u32string> t;
    for (int i = 0; i < c.lines; i++) t.push_back(std::u32string(1, U'0' + i));
    settexts(t);
    cursor(c.cursor, 1);
    jedit_deletelines(ref(), c.first, c.count, 0);
    EXPECT_EQ(joined(texts()), joined(c.after));
    EXPECT_EQ(E()->linecount, W(c.after.size()));
    EXPECT_EQ(E()->curline, c.cursorafter);
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_FALSE(isref(stateentry(SE_LINEBUF)));
    // one BK gives them back
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(joined(texts()), joined(t));
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 1);
    EXPECT_EQ(joined(texts()), joined(c.after));
}
INSTANTIATE_TEST_SUITE_P(Editor, DeleteLines, testing::ValuesIn(deletecases),
                         [](const testing::TestParamInfo<DeleteCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditTextTest, DeletedLinesKeptForTheCallerStayInTheBuffer) {
    settexts({U"a", U"b", U"c"});
    jedit_deletelines(ref(), 1, 2, 1);
    ASSERT_TRUE(isref(stateentry(SE_LINEBUF)));
    EXPECT_EQ(pocketcount(P(stateentry(SE_LINEBUF))), 2u);
    EXPECT_EQ(jedit_insertafter(ref()), 2);
    EXPECT_EQ(joined(texts()), joined({U"a", U"b", U"c"}));
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(E()->curcol, 1) << "at the end of the last inserted line";
}

TEST_F(EditTextTest, MovingDownPastTheEndAndBackLeavesNoChangeAndNoUndoStep) {
    settexts({U"ab", U"cd"});
    cursor(1, 1);
    jedit_appendline(ref());
    EXPECT_EQ(E()->linecount, 3);
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(E()->curcol, 1) << "the column is kept";
    EXPECT_EQ(E()->extraline, 1);
    cursor(0, 1);
    jedit_dropappended(ref());
    EXPECT_EQ(joined(texts()), joined({U"ab", U"cd"}));
    EXPECT_FALSE(isref(E()->undo));
    EXPECT_EQ(E()->extraline, 0);
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 0);
}

TEST_F(EditTextTest, TypingOnTheExtraLineKeepsIt) {
    settexts({U"ab"});
    jedit_appendline(ref());
    type(U"x");
    EXPECT_EQ(E()->extraline, 0);
    cursor(0, 0);
    jedit_dropappended(ref());
    EXPECT_EQ(joined(texts()), joined({U"ab", U"x"}));
}

TEST_F(EditTextTest, NoExtraLineInAReadOnlyWindowOrATracer) {
    settexts({U"ab"});
    E()->readonly = ER_MADE;
    jedit_appendline(ref());
    EXPECT_EQ(E()->linecount, 1);
    E()->readonly = 0;
    inwindow(JK_TRACER);
    jedit_appendline(ref());
    EXPECT_EQ(E()->linecount, 1);
}

TEST_F(EditTextTest, PuttingLinesPastTheLimitChangesNothing) {
    settexts({U"a"});
    ProtectedLocal add;
    protpush(&add, A(editlines_empty()));
    E()->linecount = W(EDIT_MAXLINES);
    W lines = E()->lines;
    EXPECT_EQ(apl_catch([&] { jedit_putlines(ref(), 0, &add.pocket); }), 10u);
    EXPECT_EQ(E()->lines, lines);
    EXPECT_EQ(E()->linecount, W(EDIT_MAXLINES));
    E()->linecount = 1;
    protdrop(&add);
}

struct TagCase {
    const char* what;
    W anchor, size, at, n;
    W anchorafter, sizeafter;
};
const TagCase tagcases[] = {
    {"lines inserted above the block", 5, 3, 2, 2, 7, 3},
    {"lines inserted at the anchor", 5, 3, 5, 1, 6, 3},
    {"lines inserted inside the block", 5, 3, 6, 2, 5, 5},
    {"lines inserted below the block", 5, 3, 9, 2, 5, 3},
    {"lines deleted above the block", 5, 3, 1, -2, 3, 3},
    {"lines deleted inside the block", 5, 3, 6, -1, 5, 2},
    {"lines deleted over the anchor", 5, 3, 4, -2, 4, 2},
};
class TagFollows : public EditFixture, public testing::WithParamInterface<TagCase> {};

TEST_P(TagFollows, TheLinesThatMove) {
    const TagCase& c = GetParam();
    E()->taganchor = c.anchor;
    E()->tagsize = c.size;
    jedit_linesmoved(ref(), c.at, c.n);
    EXPECT_EQ(E()->taganchor, c.anchorafter);
    EXPECT_EQ(E()->tagsize, c.sizeafter);
    EXPECT_EQ(E()->repaint, 1);
}
INSTANTIATE_TEST_SUITE_P(Editor, TagFollows, testing::ValuesIn(tagcases),
                         [](const testing::TestParamInfo<TagCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditTextTest, TheMemberShownInAScriptMovesWithLinesAboveIt) {
    settexts({U"a", U"b", U"c", U"d"});
    E()->memberfirst = 2;
    E()->membercount = 1;
    cursor(1, 0);
    jedit_openline(ref(), false);
    EXPECT_EQ(E()->memberfirst, 3);
    jedit_deletelines(ref(), 3, 1, 0);
    EXPECT_EQ(E()->memberfirst, 2);
}

TEST_F(EditTextTest, AnEmptyVectorInsertedAfterTheCursorIsOneEmptyLine) {
    settexts({U"a", U"b"});
    cursor(0, 0);
    jedit_emptyvector(ref());
    EXPECT_EQ(jedit_insertafter(ref()), 1);
    EXPECT_EQ(joined(texts()), joined({U"a", U"", U"b"}));
    EXPECT_EQ(E()->curline, 1);
}

TEST_F(EditTextTest, UnsharedLinesInTransitCanChangeWithoutTouchingTheUndoHistory) {
    settexts({U"abc", U"d"});
    jedit_deletelines(ref(), 0, 1, 1);
    jedit_unsharelines();
    EditLine* l = lineat(P(stateentry(SE_LINEBUF)), 0);
    l->flags = 0x40;
    static_cast<char32_t*>(pdata(P(l->text)))[0] = U'Z';
    edit_release(&stateentry(SE_LINEBUF));
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(joined(texts()), joined({U"abc", U"d"}));
    EXPECT_EQ(eline(ref(), 0)->flags, 0);
}

}  // namespace
