// The editor's undo and redo: each change reversed by BK and replayed by FD,
// groups reversed whole, the messages of empty stacks, and UA.
#include <string>
#include <vector>

#include "editfixture.h"
#include "exec/dscan.h"

namespace {

using EditUndo = EditFixture;

TEST_F(EditUndo, ThreeTypedCharactersGoInOneStepAndComeBackInOne) {
    settexts({U"abc", U"de"});
    cursor(0, 1);
    type(U"XYZ");
    EXPECT_EQ(textof(jedit_linetext(ref(), 0)), U"aXYZbc");
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(joined(texts()), joined({U"abc", U"de"}));
    EXPECT_EQ(E()->curline, 0);
    EXPECT_EQ(E()->curcol, 1) << "where the line was checked out";
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 0);
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 1);
    EXPECT_EQ(joined(texts()), joined({U"aXYZbc", U"de"}));
}

TEST_F(EditUndo, AnEmptyStackSaysSo) {
    settexts({U"abc"});
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 0);
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 0);
    EXPECT_EQ(editcalls.messages,
              (std::vector<std::u32string>{U"There is no more undo history", U"There is no more redo history"}));
    EXPECT_EQ(joined(texts()), joined({U"abc"}));
}

TEST_F(EditUndo, ANewChangeEndsTheRedoHistory) {
    settexts({U"abc", U"de"});
    cursor(0, 0);
    type(U"1");
    jedit_undo(ref(), UNDO_UNDO);
    cursor(1, 0);
    type(U"2");
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 0);
    EXPECT_EQ(editcalls.messages.back(), U"There is no more redo history");
    EXPECT_EQ(joined(texts()), joined({U"abc", U"2de"}));
}

TEST_F(EditUndo, ChangesOnSeveralLinesGoBackNewestFirst) {
    settexts({U"a", U"b"});
    cursor(0, 1);
    type(U"1");
    cursor(1, 1);
    type(U"2");
    jedit_undo(ref(), UNDO_UNDO);
    EXPECT_EQ(joined(texts()), joined({U"a1", U"b"}));
    jedit_undo(ref(), UNDO_UNDO);
    EXPECT_EQ(joined(texts()), joined({U"a", U"b"}));
    jedit_undo(ref(), UNDO_REDO);
    jedit_undo(ref(), UNDO_REDO);
    EXPECT_EQ(joined(texts()), joined({U"a1", U"b2"}));
}

TEST_F(EditUndo, ASplitAndAJoinReverseEachOther) {
    settexts({U"abcd", U"z"});
    cursor(0, 2);
    jedit_splitline(ref());
    undo_pushsplit(ref(), UNDO_UNDO, 0);
    EXPECT_EQ(joined(texts()), joined({U"ab", U"cd", U"z"}));
    jedit_undo(ref(), UNDO_UNDO);
    EXPECT_EQ(joined(texts()), joined({U"abcd", U"z"}));
    EXPECT_EQ(E()->curcol, 2);
    jedit_undo(ref(), UNDO_REDO);
    EXPECT_EQ(joined(texts()), joined({U"ab", U"cd", U"z"}));
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 0);
    jedit_undo(ref(), UNDO_UNDO);
    EXPECT_EQ(joined(texts()), joined({U"abcd", U"z"}));
}

TEST_F(EditUndo, AGroupGoesInOneStepAndComesBackInOne) {
    settexts({U"a", U"b"});
    cursor(0, 1);
    type(U"1");
    ASSERT_EQ(jedit_groupbegin(ref()), 1);
    EXPECT_EQ(jedit_groupbegin(ref()), 0) << "a nested command adds to the open group";
    jedit_openline(ref(), true);
    type(U"x");
    jedit_openline(ref(), true);
    type(U"y");
    jedit_groupend(ref());
    EXPECT_EQ(joined(texts()), joined({U"a1", U"x", U"y", U"b"}));
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(joined(texts()), joined({U"a1", U"b"}));
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 1);
    EXPECT_EQ(joined(texts()), joined({U"a1", U"x", U"y", U"b"}));
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1) << "the change before the group";
    EXPECT_EQ(joined(texts()), joined({U"a", U"b"}));
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 0);
}

TEST_F(EditUndo, AnEmptyGroupTakesOneStep) {
    settexts({U"a"});
    ASSERT_EQ(jedit_groupbegin(ref()), 1);
    jedit_groupend(ref());
    EXPECT_FALSE(isref(stateentry(SE_UNDOGROUP)));
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 0);
    EXPECT_EQ(joined(texts()), joined({U"a"}));
}

TEST_F(EditUndo, ACursorRecordPutsTheCursorBack) {
    settexts({U"abc", U"def"});
    cursor(1, 2);
    undo_pushcursor(ref(), 1);
    cursor(0, 0);
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 2);
}

TEST_F(EditUndo, UndoRemovesTheExtraLineFirst) {
    settexts({U"a"});
    cursor(0, 0);
    type(U"1");
    jedit_appendline(ref());
    jedit_undo(ref(), UNDO_UNDO);
    EXPECT_EQ(joined(texts()), joined({U"a"}));
    EXPECT_EQ(E()->extraline, 0);
}

TEST_F(EditUndo, UndoClearsTheTaggedBlockAndEndsItsMark) {
    settexts({U"a", U"b"});
    E()->tagsize = 2;
    E()->taganchor = 0;
    jedit_undo(ref(), UNDO_UNDO);
    EXPECT_EQ(E()->tagsize, 0);
    EXPECT_EQ(E()->repaint, 1);
    EXPECT_EQ(editcalls.dropmarks, 1);
    E()->tagsize = 1;
    jedit_untag(ref(), 1);
    EXPECT_EQ(E()->tagsize, 0);
    EXPECT_EQ(editcalls.dropmarks, 1) << "quiet: the mark is left";
}

TEST_F(EditUndo, UndoAllReloadsTheNamesValueAndForgetsTheHistory) {
    openvalue(U"'abc' 'de'");
    cursor(0, 0);
    type(U"1");
    jedit_openline(ref(), true);
    jedit_undo(ref(), UNDO_UNDO);
    jedit_undoall(ref());
    EXPECT_EQ(joined(texts()), joined({U"abc", U"de"}));
    EXPECT_FALSE(isref(E()->undo));
    EXPECT_FALSE(isref(E()->redo));
}

TEST_F(EditUndo, UndoAllOfAnErasedNameLoadsTheTextOfANameWithoutValue) {
    run(U"⎕FX 'r←foo x' 'r←x+1'");
    opename(u"foo", NC_FN);
    cursor(1, 0);
    type(U"x");
    run(U"⎕EX 'foo'");
    jedit_undoall(ref());
    EXPECT_EQ(joined(texts()), joined({U"foo"}));
    EXPECT_FALSE(isref(E()->undo));
}

TEST_F(EditUndo, UndoAllWithoutANameSaysItCannot) {
    settexts({U"a"});
    jedit_undoall(ref());
    EXPECT_EQ(editcalls.messages, std::vector<std::u32string>{U"Cannot undo all changes on object."});
}

TEST_F(EditUndo, InAnAutomaticallyLaidOutFunctionTheCursorLandsOnTheBody) {
    settexts({U"r←f x", U" r←x"});
    E()->edittype = EDT_FUNCTION;
    for (int autoformat : {1, 0}) {
        dscan_autoformat = autoformat;
        cursor(1, 0);
        type(U"y");
        jedit_undo(ref(), UNDO_UNDO);
        EXPECT_EQ(E()->curcol, autoformat) << "AutoFormat " << autoformat;
    }
    dscan_autoformat = 1;
}

}  // namespace
