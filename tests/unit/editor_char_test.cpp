// Character editing on the current line: typing in insert and overtype mode,
// tab, backspace, the blank and delete keys, cutting the tail and Enter.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editchar.h"
#include "editor/jwm.h"
#include "exec/dscan.h"
#include "session/config.h"

namespace {

int caretplaced;

class EditorChar : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        insert = jwm.insert;
        tabstops = devconfig.tabstops;
        autoformat = dscan_autoformat;
        devconfig.tabstops = 4;
        dscan_autoformat = 1;
        caretplaced = 0;
        jwmsvc.placecaret = [] { caretplaced++; };
        editchar = EditCharState{};
    }
    void TearDown() override {
        jwm.insert = insert;
        devconfig.tabstops = tabstops;
        dscan_autoformat = autoformat;
        jwmsvc.placecaret = nullptr;
        EditFixture::TearDown();
    }
    int32_t insert = 1, tabstops = 4, autoformat = 1;

    void typed(const std::u32string& s) {
        for (char32_t c : s) jedit_typechar(ref(), int32_t(c));
    }
    std::string shown() { return joined(texts()); }
};

// ---- typing ------------------------------------------------------------------------------------

struct TypeCase {
    const char* what;
    int32_t insert;
    std::u32string before;
    W column;
    int32_t code;
    std::u32string after;
};
const TypeCase typecases[] = {
    {"insert in the middle", 1, U"ab", 1, U'x', U"axb"},
    {"insert at the end", 1, U"ab", 2, U'x', U"abx"},
    {"overtype without a pair", 0, U"y", 0, U'x', U"x"},
    {"overtype composes", 0, U"∆", 0, U'|', U"⍋"},
    {"overtype composes either way round", 0, U"|", 0, U'∆', U"⍋"},
    {"a pair whose symbol is the box", 0, U"[", 0, U']', U"⌷"},
    {"overtype blank keeps the character", 0, U"y", 0, U' ', U"y"},
    {"overtype over a blank", 0, U"a b", 1, U'x', U"axb"},
    {"the blank code erases", 0, U"y", 0, EDIT_BLANK, U" "},
    {"insert composes nothing", 1, U"∆", 0, U'|', U"|∆"},
    {"insert past the end pads", 1, U"abc", 10, U'x', U"abc       x"},
    {"overtype past the end pads", 0, U"abc", 10, U'x', U"abc       x"},
};
class EditorType : public EditorChar, public testing::WithParamInterface<TypeCase> {};

TEST_P(EditorType, WritesAtTheCursorAndMovesOn) {
    const TypeCase& c = GetParam();
    settexts({c.before, U"next"});
    jwm.insert = c.insert;
    cursor(0, c.column);
    jedit_typechar(ref(), c.code);
    EXPECT_EQ(shown(), joined({c.after, U"next"}));
    EXPECT_EQ(E()->curcol, c.column + 1);
    EXPECT_EQ(textof(eline(ref(), 0)->text), c.before) << "the record keeps its text until check-in";
    EXPECT_EQ(editchar.typing, 1);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorType, testing::ValuesIn(typecases),
                         [](const testing::TestParamInfo<TypeCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorChar, PutCharReportsHowMuchTheTextGrew) {
    settexts({U"abc"});
    cursor(0, 0);
    jedit_lineout(ref());
    int32_t grew = -1;
    jwm.insert = 0;
    EXPECT_EQ(jedit_putchar(U'x', &linebuf(), 1, &grew), 2);
    EXPECT_EQ(grew, 0);
    EXPECT_EQ(jedit_putchar(U'y', &linebuf(), 5, &grew), 6);
    EXPECT_EQ(grew, 3);
    jwm.insert = 1;
    EXPECT_EQ(jedit_putchar(U'z', &linebuf(), 0, &grew), 1);
    EXPECT_EQ(grew, 1);
    EXPECT_EQ(textof(linebuf()), U"zaxc  y");
}

TEST_F(EditorChar, ANegativeColumnIsAnInternalError) {
    settexts({U"abc"});
    jedit_lineout(ref());
    int32_t grew;
    EXPECT_EXIT(jedit_putchar(U'x', &linebuf(), -1, &grew), testing::ExitedWithCode(3), "410");
}

TEST_F(EditorChar, TheWidestLengthFollowsALongerLineOnlyWhenKnown) {
    settexts({U"abcd", U"ab"});
    cursor(1, 2);
    E()->widest = 4;
    EXPECT_EQ(jedit_typechar(ref(), U'x'), 4);
    typed(U"yz");
    EXPECT_EQ(E()->widest, 5);
    E()->widest = 0;
    EXPECT_EQ(jedit_typechar(ref(), U'q'), 0) << "an unknown widest length stays unknown";
}

TEST_F(EditorChar, ThreeTypedCharactersUndoInOneStepAndRedoInOne) {
    settexts({U"ab", U"cd"});
    cursor(1, 1);
    typed(U"xyz");
    EXPECT_EQ(shown(), "[ab][cxyzd]");
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(shown(), "[ab][cd]");
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 1);
    EXPECT_EQ(shown(), "[ab][cxyzd]");
}

// ---- tab ------------------------------------------------------------------------------------------

struct TabCase {
    const char* what;
    int32_t insert, tabstops;
    W column;
    std::u32string after;
    W to;
};
const TabCase tabcases[] = {
    {"insert to the next stop", 1, 4, 5, U"abcde   fgh", 8},
    {"insert on a stop goes a whole stop", 1, 4, 4, U"abcd    efgh", 8},
    {"insert past the end pads", 1, 3, 10, U"abcdefgh    ", 12},
    {"overtype only moves", 0, 4, 5, U"abcdefgh", 8},
    {"overtype past the end only moves", 0, 4, 9, U"abcdefgh", 12},
    {"no stops do nothing", 1, 0, 5, U"abcdefgh", 5},
};
class EditorTab : public EditorChar, public testing::WithParamInterface<TabCase> {};

TEST_P(EditorTab, LandsOnTheNextMultipleOfTheStops) {
    const TabCase& c = GetParam();
    settexts({U"abcdefgh"});
    jwm.insert = c.insert;
    devconfig.tabstops = c.tabstops;
    cursor(0, c.column);
    jedit_tab(ref());
    EXPECT_EQ(shown(), joined({c.after}));
    EXPECT_EQ(E()->curcol, c.to);
    EXPECT_EQ(caretplaced, c.insert && c.tabstops ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorTab, testing::ValuesIn(tabcases),
                         [](const testing::TestParamInfo<TabCase>& i) { return casename(i.param.what, i.index); });

// ---- backspace, blanks, delete ------------------------------------------------------------------

struct BackCase {
    const char* what;
    int32_t insert;
    W line, column;
    std::vector<std::u32string> after;
    W toline, tocol;
};
const BackCase backcases[] = {
    {"insert deletes the character before", 1, 1, 2, {U"zero", U"oe", U"two", U"three"}, 1, 1},
    {"overtype blanks it and keeps the rest", 0, 1, 2, {U"zero", U"o e", U"two", U"three"}, 1, 1},
    {"insert at column 0 joins the line above", 1, 3, 0, {U"zero", U"one", U"twothree"}, 2, 3},
    {"overtype at column 0 does nothing", 0, 3, 0, {U"zero", U"one", U"two", U"three"}, 3, 0},
    {"line 0 at column 0 does nothing", 1, 0, 0, {U"zero", U"one", U"two", U"three"}, 0, 0},
    {"insert past the end only moves", 1, 1, 6, {U"zero", U"one", U"two", U"three"}, 1, 5},
};
class EditorBackspace : public EditorChar, public testing::WithParamInterface<BackCase> {};

TEST_P(EditorBackspace, DeletesBeforeTheCursor) {
    const BackCase& c = GetParam();
    settexts({U"zero", U"one", U"two", U"three"});
    jwm.insert = c.insert;
    cursor(c.line, c.column);
    jedit_backspace(ref());
    EXPECT_EQ(shown(), joined(c.after));
    EXPECT_EQ(E()->curline, c.toline);
    EXPECT_EQ(E()->curcol, c.tocol);
    EXPECT_EQ(jwm.insert, c.insert) << "the mode is put back";
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorBackspace, testing::ValuesIn(backcases),
                         [](const testing::TestParamInfo<BackCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorChar, AJoinByBackspaceUndoesAndRedoes) {
    settexts({U"ab", U"cd", U"ef"});
    cursor(2, 1);
    typed(U"X");
    cursor(2, 0);
    jedit_backspace(ref());
    EXPECT_EQ(shown(), "[ab][cdeXf]");
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(shown(), "[ab][cd][eXf]");
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(shown(), "[ab][cd][ef]");
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 1);
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 1);
    EXPECT_EQ(shown(), "[ab][cdeXf]");
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 0);
}

TEST_F(EditorChar, InsertBlankKeepsTheCursorAndTheMode) {
    settexts({U"abc"});
    jwm.insert = 0;
    cursor(0, 1);
    jedit_insertblank(ref());
    EXPECT_EQ(shown(), "[a bc]");
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_EQ(jwm.insert, 0);
}

struct DeleteCase {
    const char* what;
    W column;
    std::u32string after;
};
const DeleteCase deletecases[] = {
    {"at the start", 0, U"bc"},
    {"in the middle", 1, U"ac"},
    {"the last character", 2, U"ab"},
    {"past the end nothing", 3, U"abc"},
};
class EditorDeleteItem : public EditorChar, public testing::WithParamInterface<DeleteCase> {};

TEST_P(EditorDeleteItem, RemovesTheCharacterAtTheCursor) {
    const DeleteCase& c = GetParam();
    settexts({U"abc"});
    cursor(0, c.column);
    E()->widest = 3;
    jedit_deleteitem(ref());
    EXPECT_EQ(shown(), joined({c.after}));
    EXPECT_EQ(E()->curcol, c.column);
    EXPECT_EQ(E()->widest, W(c.after.size()) < 3 ? 0 : 3) << "a widest length past the line is forgotten";
    EXPECT_EQ(editchar.typing, c.after.size() < 3 ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorDeleteItem, testing::ValuesIn(deletecases),
                         [](const testing::TestParamInfo<DeleteCase>& i) { return casename(i.param.what, i.index); });

// ---- cutting the tail ---------------------------------------------------------------------------

TEST_F(EditorChar, DeleteToEndKeepsTheTailInTheCutBuffer) {
    settexts({U"abcdef", U"x"});
    jwm.insert = 0;
    cursor(0, 2);
    jedit_deletetoend(ref());
    EXPECT_EQ(shown(), "[ab][x]");
    EXPECT_EQ(std::u32string(editchar.cut, size_t(editchar.cutcount)), U"cdef");
    EXPECT_EQ(jwm.insert, 0);
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(shown(), "[abcdef][x]");
}

TEST_F(EditorChar, DeleteToEndPastTheEndPadsAndCutsNothing) {
    settexts({U"abc"});
    editchar.cutcount = 7;
    cursor(0, 5);
    jedit_deletetoend(ref());
    EXPECT_EQ(shown(), "[abc  ]");
    EXPECT_EQ(editchar.cutcount, 0);
}

TEST_F(EditorChar, TheCutBufferKeepsTheFirst256Characters) {
    std::u32string line;
    for (int i = 0; i < 300; i++) line += char32_t(U'a' + i % 26);
    settexts({line});
    editchar.cutflag = 1;
    cursor(0, 10);
    jedit_deletetoend(ref());
    EXPECT_EQ(editchar.cutcount, CUTTAIL_MAX);
    EXPECT_EQ(std::u32string(editchar.cut, CUTTAIL_MAX), line.substr(10, CUTTAIL_MAX));
    EXPECT_EQ(editchar.cutflag, 0);
    EXPECT_EQ(shown(), joined({line.substr(0, 10)}));
}

// ---- Enter ------------------------------------------------------------------------------------------

struct EnterCase {
    const char* what;
    int32_t insert, autoindent;
    uint32_t type;
    std::vector<std::u32string> before;
    W line, column;
    std::vector<std::u32string> after;
    W toline, tocol;
};
const EnterCase entercases[] = {
    {"insert keeps the indent", 1, 1, EDT_CHARARRAY, {U"    abc def"}, 0, 7, {U"    abc", U"     def"}, 1, 4},
    {"insert without indent", 1, 0, EDT_CHARARRAY, {U"    abc def"}, 0, 7, {U"    abc", U" def"}, 1, 0},
    {"indent no deeper than the cursor", 1, 1, EDT_CHARARRAY, {U"      ab"}, 0, 2, {U"  ", U"      ab"}, 1, 2},
    {"insert at the end opens a line", 1, 1, EDT_CHARARRAY, {U"  ab", U"z"}, 0, 4, {U"  ab", U"", U"z"}, 1, 2},
    {"a blank line indents to the cursor", 1, 1, EDT_CHARARRAY, {U"  ", U"z"}, 0, 5, {U"     ", U"", U"z"}, 1, 5},
    {"insert past the end pads the line", 1, 0, EDT_CHARARRAY, {U"ab"}, 0, 4, {U"ab  ", U""}, 1, 0},
    {"overtype goes to the body column", 0, 0, EDT_FUNCTION, {U"f", U" x←1", U"y"}, 0, 1, {U"f", U" x←1", U"y"}, 1, 1},
    {"overtype goes to the first non-blank", 0, 1, EDT_FUNCTION, {U"f", U"   x←1"}, 0, 0, {U"f", U"   x←1"}, 1, 3},
    {"overtype to a blank line keeps the indent", 0, 1, EDT_CHARARRAY, {U"  ab", U"   "}, 0, 3, {U"  ab", U"   "}, 1, 2},
    {"overtype body column only in a Function", 0, 0, EDT_CHARARRAY, {U"f", U" x"}, 0, 1, {U"f", U" x"}, 1, 0},
    {"overtype on the last line appends one", 0, 0, EDT_CHARARRAY, {U"ab"}, 0, 1, {U"ab", U""}, 1, 0},
};
class EditorEnter : public EditorChar, public testing::WithParamInterface<EnterCase> {};

TEST_P(EditorEnter, SplitsOrMovesWithTheIndent) {
    const EnterCase& c = GetParam();
    settexts(c.before);
    E()->edittype = c.type;
    jwm.insert = c.insert;
    cursor(c.line, c.column);
    jedit_enter(ref(), c.autoindent);
    EXPECT_EQ(shown(), joined(c.after));
    EXPECT_EQ(E()->curline, c.toline);
    EXPECT_EQ(E()->curcol, c.tocol);
    EXPECT_EQ(jwm.insert, c.insert);
    EXPECT_FALSE(isref(stateentry(SE_UNDOGROUP))) << "the group is closed";
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorEnter, testing::ValuesIn(entercases),
                         [](const testing::TestParamInfo<EnterCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorChar, EnterWithIndentUndoesInOneStep) {
    settexts({U"    abc def", U"z"});
    cursor(0, 7);
    jedit_enter(ref(), 1);
    ASSERT_EQ(shown(), "[    abc][     def][z]");
    EXPECT_EQ(E()->modified & 1, 1);
    EXPECT_EQ(E()->changed, 1);
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(shown(), "[    abc def][z]");
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 1);
    EXPECT_EQ(shown(), "[    abc][     def][z]");
}

TEST_F(EditorChar, EnterAtTheEndUndoesTheNewLine) {
    settexts({U"ab", U"z"});
    cursor(0, 2);
    jedit_enter(ref(), 1);
    ASSERT_EQ(shown(), "[ab][][z]");
    EXPECT_EQ(E()->extraline, 0);
    typed(U"q");
    EXPECT_EQ(shown(), "[ab][q][z]");
    // the new line was checked out empty, so what is typed on it goes with it
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(shown(), "[ab][z]");
    EXPECT_EQ(jedit_undo(ref(), UNDO_REDO), 1);
    EXPECT_EQ(shown(), "[ab][q][z]");
}

TEST_F(EditorChar, EnterScrollsTheNewLineIntoView) {
    settexts({U"a", U"b", U"c", U"d"});
    E()->rows = 2;
    E()->topline = 0;
    cursor(1, 1);
    jedit_enter(ref(), 0);
    EXPECT_EQ(E()->curline, 2);
    EXPECT_GT(E()->topline, 0) << "the view moved";
    EXPECT_LE(E()->topline, 2);
    EXPECT_GT(E()->topline + E()->rows, 2) << "the new line shown";
}

TEST_F(EditorChar, EnterGoesBelowACollapsedBlock) {
    settexts({U"a", U"b", U"c"});
    eline(ref(), 1)->fold = 1;
    jwm.insert = 0;
    cursor(0, 0);
    jedit_enter(ref(), 0);
    EXPECT_EQ(E()->curline, 2) << "overtype skips the hidden line";
    jwm.insert = 1;
    cursor(0, 1);
    jedit_enter(ref(), 0);
    EXPECT_EQ(shown(), "[a][b][][c]");
    EXPECT_EQ(E()->curline, 2) << "the new line follows the block";
}

TEST_F(EditorChar, BackspaceAtColumn0OpensTheHiddenLineAbove) {
    settexts({U"a", U"b", U"c"});
    eline(ref(), 1)->fold = 1;
    cursor(2, 0);
    jedit_backspace(ref());
    EXPECT_EQ(shown(), "[a][bc]");
    EXPECT_EQ(eline(ref(), 1)->fold, 0) << "the joined line shows";
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 1);
}

// Moves that the window hears of: each ends with a cursor notification.
struct MoveCase {
    const char* what;
    int32_t insert;
    void (*move)(W* ref);
    W line, col;
};
const MoveCase movecases[] = {
    {"overtype tab", 0, jedit_tab, 0, 4},
    {"next line start", 1, jedit_nextlinestart, 1, 0},
    {"next line start past the end", 1, [](W* r) { eo(r)->curline = 1, jedit_nextlinestart(r); }, 2, 0},
};
class EditorCharMove : public EditorChar, public testing::WithParamInterface<MoveCase> {};

TEST_P(EditorCharMove, TellsTheWindowOfTheMove) {
    const MoveCase& c = GetParam();
    settexts({U"abcdef", U"gh"});
    jwm.insert = c.insert;
    cursor(0, 2);
    editcalls.posts.clear();
    c.move(ref());
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(E()->curcol, c.col);
    ASSERT_FALSE(editcalls.posts.empty());
    EXPECT_EQ(editcalls.posts.back(), 4);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorCharMove, testing::ValuesIn(movecases),
                         [](const testing::TestParamInfo<MoveCase>& i) { return casename(i.param.what, i.index); });

}  // namespace
