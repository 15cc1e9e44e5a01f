// The editor's selections, paste, drag and drop, select all and tagged
// blocks: the window's selection record and the waiting lines are recorders.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editchar.h"
#include "editor/editcursor.h"
#include "editor/editcomment.h"
#include "editor/editsel.h"
#include "editor/jwm.h"
#include "session/sesskeys.h"

namespace {

struct Waiting {
    std::vector<std::u32string> lines;
    std::vector<const char32_t*> text;
    std::vector<int64_t> length;
    int32_t block = 0;
    int asked = 0;
    int sources = 0;
    bool fill(SessPasteLines* d) {
        asked++;
        if (lines.empty()) return false;
        text.clear(), length.clear();
        for (const auto& l : lines) text.push_back(l.data()), length.push_back(int64_t(l.size()));
        *d = {text.data(), length.data(), int64_t(lines.size()), block};
        return true;
    }
};
Waiting dragged, clipboard;
int beeps;

class EditorSelect : public EditFixture, protected SelectionStub {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        insert = jwm.insert;
        dragged = Waiting{};
        clipboard = Waiting{};
        beeps = 0;
        attach(ref());
        sesskeysvc.dragdata = [](SessPasteLines* d) { return dragged.fill(d); };
        sesskeysvc.clipdata = [](int sources, SessPasteLines* d) {
            clipboard.sources = sources;
            return clipboard.fill(d);
        };
        jwmsvc.beep = [] { beeps++; };
    }
    void TearDown() override {
        jwm.insert = insert;
        selsvc = {};
        sesskeysvc.dragdata = nullptr;
        sesskeysvc.clipdata = nullptr;
        jwmsvc.beep = nullptr;
        EditFixture::TearDown();
    }
    int32_t insert = 1;

    std::vector<std::u32string> numbered(int n) {
        std::vector<std::u32string> v;
        for (int i = 0; i < n; i++) v.push_back(U"a" + std::u32string(1, char32_t(U'0' + i)));
        return v;
    }
    std::string shown() { return joined(texts()); }
    void undo() {
        ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    }
};

// ---- tagged blocks ---------------------------------------------------------------------------

struct TagCase {
    const char* what;
    bool tag;
    std::vector<int32_t> moves;   // CMD_DC or CMD_UC
    std::vector<std::u32string> left;
};
const TagCase tagcases[] = {
    {"down twice", true, {CMD_DC, CMD_DC}, {U"a0", U"a1", U"a2", U"a3", U"a4", U"a8", U"a9"}},
    {"up twice", true, {CMD_UC, CMD_UC}, {U"a0", U"a1", U"a2", U"a6", U"a7", U"a8", U"a9"}},
    {"the tagged line alone", true, {}, {U"a0", U"a1", U"a2", U"a3", U"a4", U"a6", U"a7", U"a8", U"a9"}},
    {"no tag: the current line", false, {}, {U"a0", U"a1", U"a2", U"a3", U"a4", U"a6", U"a7", U"a8", U"a9"}},
    {"down past the end stays in the text", true, {CMD_DC, CMD_DC, CMD_DC, CMD_DC, CMD_DC},
     {U"a0", U"a1", U"a2", U"a3", U"a4"}},
};
class EditorSelectTag : public EditorSelect, public testing::WithParamInterface<TagCase> {};

TEST_P(EditorSelectTag, DeleteBlockTakesTheTaggedLines) {
    const TagCase& c = GetParam();
    settexts(numbered(10));
    cursor(5, 1);
    if (c.tag) jedit_tag(ref());
    for (int32_t m : c.moves) m == CMD_DC ? jedit_down(ref(), 0) : jedit_up(ref());
    jedit_deleteblock(ref());
    EXPECT_EQ(shown(), joined(c.left));
    EXPECT_EQ(E()->tagsize, 0);
    EXPECT_EQ(E()->tagging, 0);
    undo();
    EXPECT_EQ(shown(), joined(numbered(10))) << "one BK brings the lines back";
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorSelectTag, testing::ValuesIn(tagcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSelect, TagStopsTaggingThenRemovesTheBlock) {
    settexts(numbered(10));
    cursor(2, 0);
    jedit_tag(ref());
    EXPECT_EQ(E()->tagging, 1);
    jedit_down(ref(), 0);
    jedit_tag(ref());
    EXPECT_EQ(E()->tagging, 0);
    EXPECT_EQ(E()->tagsize, 2) << "stopping keeps the block";
    jedit_down(ref(), 0);
    EXPECT_EQ(E()->tagsize, 2) << "no longer follows the cursor";
    int marks = editcalls.dropmarks;
    jedit_tag(ref());
    EXPECT_EQ(E()->tagsize, 0);
    EXPECT_EQ(editcalls.dropmarks, marks + 1) << "the block mark ends";
    EXPECT_EQ(beeps, 0);
}

TEST_F(EditorSelect, DeleteLineWithoutATagKeepsTheSelectionInStep) {
    settexts(numbered(6));
    select(3, 0, 4, 1, 0);
    cursor(1, 0);
    jedit_deleteblock(ref());
    EXPECT_EQ(shown(), joined({U"a0", U"a2", U"a3", U"a4", U"a5"}));
    EXPECT_EQ(selection.startrow, 2);
    EXPECT_EQ(selection.endrow, 3);
}

// ---- deleting a selection ----------------------------------------------------------------------

struct DelCase {
    const char* what;
    int32_t startrow, startcol, endrow, endcol, block;
    std::vector<std::u32string> after;
    W line, col;
};
const std::vector<std::u32string> deltext = {U"abcdef", U"ghi", U"jklmn", U"op"};
const DelCase delcases[] = {
    {"within one line", 0, 1, 0, 4, 0, {U"aef", U"ghi", U"jklmn", U"op"}, 0, 1},
    {"rest of a line joined to the next", 1, 3, 2, 0, 0, {U"abcdef", U"ghijklmn", U"op"}, 1, 3},
    {"across lines", 0, 2, 2, 3, 0, {U"abmn", U"op"}, 0, 2},
    {"ending at column 0 keeps the end line's text", 0, 0, 2, 0, 0, {U"jklmn", U"op"}, 0, 0},
    {"a block", 0, 1, 2, 3, 1, {U"adef", U"g", U"jmn", U"op"}, 0, 1},
    {"a block past short lines", 1, 2, 3, 4, 1, {U"abcdef", U"gh", U"jkn", U"op"}, 1, 2},
};
class EditorSelectDelete : public EditorSelect, public testing::WithParamInterface<DelCase> {};

TEST_P(EditorSelectDelete, RemovesTheSelectedTextInOneStep) {
    const DelCase& c = GetParam();
    settexts(deltext);
    select(c.startrow, c.startcol, c.endrow, c.endcol, c.block);
    jwm.insert = 0;
    EXPECT_EQ(jedit_delselection(ref()), 1);
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined(c.after));
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(E()->curcol, c.col);
    EXPECT_EQ(jwm.insert, 0) << "the mode is put back";
    EXPECT_TRUE(selempty(&selection));
    EXPECT_EQ(jedit_selguard, 0);
    undo();
    EXPECT_EQ(shown(), joined(deltext));
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorSelectDelete, testing::ValuesIn(delcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSelect, NothingToDeleteWithoutASelectionOrAWindowOrUnderTheGuard) {
    settexts(deltext);
    EXPECT_EQ(jedit_delselection(ref()), 0);
    select(0, 1, 0, 3, 0);
    jedit_selguard = 1;
    EXPECT_EQ(jedit_delselection(ref()), 0);
    jedit_selguard = 0;
    E()->window = 0;
    EXPECT_EQ(jedit_delselection(ref()), 0);
    EXPECT_EQ(shown(), joined(deltext));
}

TEST_F(EditorSelect, ASelectionBelowTheTextDeletesNothing) {
    settexts(deltext);
    select(6, 0, 8, 2, 0);
    EXPECT_EQ(jedit_delselection(ref()), 1);
    EXPECT_EQ(shown(), joined(deltext));
    select(2, 3, 9, 1, 0);
    EXPECT_EQ(jedit_delselection(ref()), 1);
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined({U"abcdef", U"ghi", U"jklp"})) << "to the last line";
}

TEST_F(EditorSelect, TypingAndBackspaceReplaceASelection) {
    settexts(deltext);
    select(0, 1, 0, 4, 0);
    cursor(0, 4);
    jedit_typechar(ref(), U'X');
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined({U"aXef", U"ghi", U"jklmn", U"op"}));
    select(1, 0, 2, 2, 0);
    cursor(3, 1);
    jedit_backspace(ref());
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined({U"aXef", U"lmn", U"op"})) << "the selection goes, not the character";
}

// ---- paste --------------------------------------------------------------------------------------

struct PasteCase {
    const char* what;
    int32_t block;
    std::vector<std::u32string> after;
    W line, col;
};
const PasteCase pastecases[] = {
    {"stream", 0, {U"xyP", U"Q", U"Rz"}, 2, 1},
    {"block", 1, {U"xyPz", U"  Q", U"  R"}, 2, 3},
};
class EditorSelectPaste : public EditorSelect, public testing::WithParamInterface<PasteCase> {};

TEST_P(EditorSelectPaste, InsertsTheLinesAtTheCursor) {
    const PasteCase& c = GetParam();
    settexts({U"xyz"});
    clipboard.lines = {U"P", U"Q", U"R"};
    clipboard.block = c.block;
    cursor(0, 2);
    jwm.insert = 0;
    jedit_paste(ref(), EDP_TEXT);
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined(c.after));
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(E()->curcol, c.col);
    EXPECT_EQ(jwm.insert, 0);
    EXPECT_EQ(clipboard.sources, SESS_UNICODE);
    undo();
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined({U"xyz"})) << "one BK takes the whole paste back";
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorSelectPaste, testing::ValuesIn(pastecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSelect, PasteReplacesTheSelectionAndKeepsBlanks) {
    settexts({U"abcdef"});
    select(0, 1, 0, 5, 0);
    clipboard.lines = {U"x y"};
    jedit_paste(ref(), EDP_ANSI);
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined({U"ax yf"}));
    EXPECT_EQ(clipboard.sources, SESS_ANSI);
}

TEST_F(EditorSelect, DraggedLinesComeBeforeTheClipboard) {
    settexts({U"ab"});
    dragged.lines = {U"D"};
    clipboard.lines = {U"C"};
    cursor(0, 1);
    jedit_paste(ref(), EDP_UNICODE);
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined({U"aDb"}));
}

TEST_F(EditorSelect, PasteWithNothingWaitingChangesNothing) {
    settexts({U"abcdef"});
    select(0, 1, 0, 5, 0);
    jwm.insert = 0;
    jedit_paste(ref(), EDP_TEXT);
    EXPECT_EQ(shown(), joined({U"abcdef"}));
    EXPECT_FALSE(selempty(&selection)) << "the selection stays";
    EXPECT_EQ(jwm.insert, 0);
    EXPECT_EQ(E()->undo, 0) << "no undo step";
}

// ---- drag and drop ------------------------------------------------------------------------------

struct DropCase {
    const char* what;
    int32_t keep;
    W line, col;
    std::vector<std::u32string> after;
    int32_t selstart, selcol, selend, selendcol;
};
const DropCase dropcases[] = {
    {"move below the selection", 0, 7, 0,
     {U"a0", U"a1", U"", U"a5", U"a6", U"a2", U"a3", U"a4a7", U"a8", U"a9"}, 5, 0, 7, 2},
    {"copy leaves the selection", 1, 7, 0,
     {U"a0", U"a1", U"a2", U"a3", U"a4", U"a5", U"a6", U"a2", U"a3", U"a4a7", U"a8", U"a9"}, 7, 0, 9, 2},
    {"move above the selection", 0, 1, 1,
     {U"a0", U"aa2", U"a3", U"a41", U"", U"a5", U"a6", U"a7", U"a8", U"a9"}, 1, 1, 3, 2},
};
class EditorSelectDrop : public EditorSelect, public testing::WithParamInterface<DropCase> {};

TEST_P(EditorSelectDrop, DropsTheDraggedTextAndSelectsIt) {
    const DropCase& c = GetParam();
    settexts(numbered(10));
    select(2, 0, 4, 2, 0);
    dragged.lines = {U"a2", U"a3", U"a4"};
    cursor(c.line, c.col);
    jedit_drop(ref(), c.keep);
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined(c.after));
    EXPECT_EQ(selection.startrow, c.selstart);
    EXPECT_EQ(selection.startcol, c.selcol);
    EXPECT_EQ(selection.endrow, c.selend);
    EXPECT_EQ(selection.endcol, c.selendcol);
    EXPECT_EQ(clipboard.asked, 0) << "a drop takes only dragged text";
    undo();
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined(numbered(10)));
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorSelectDrop, testing::ValuesIn(dropcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSelect, MoveOnTheSelectionsLineRightOfItShiftsLeft) {
    settexts({U"abcdefgh"});
    select(0, 1, 0, 3, 0);
    dragged.lines = {U"bc"};
    cursor(0, 6);
    jedit_drop(ref(), 0);
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined({U"adefbcgh"}));
}

TEST_F(EditorSelect, DropWithNothingDraggedDoesNothing) {
    settexts({U"ab"});
    clipboard.lines = {U"C"};
    jedit_drop(ref(), 1);
    EXPECT_EQ(shown(), joined({U"ab"}));
    EXPECT_EQ(E()->undo, 0);
}

// ---- select all ---------------------------------------------------------------------------------

TEST_F(EditorSelect, SelectAllReachesTheWidestLine) {
    settexts({U"ab", U"abcdefg", U"x"});
    E()->widest = 0;
    jedit_selectall(ref());
    EXPECT_EQ(selection.startrow, 0);
    EXPECT_EQ(selection.startcol, 0);
    EXPECT_EQ(selection.endrow, 2);
    EXPECT_EQ(selection.endcol, 7);
    EXPECT_EQ(selection.block, 0);
}

// ---- by window handle -----------------------------------------------------------------------------

TEST_F(EditorSelect, TheWindowHandleFindsItsEditor) {
    JwmState saved = jwm;
    jwm_newtable();
    jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0);
    jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 101, ed.pocket);
    settexts({U"r", U"abcd ⍝x", U"ab"});
    cursor(1, 0);
    jedit_selectline(101);
    EXPECT_EQ(selection.startrow, 1);
    EXPECT_EQ(selection.startcol, 0);
    EXPECT_EQ(selection.endrow, 1);
    EXPECT_EQ(selection.endcol, 255);
    selection = SelectionRecord{};
    jedit_selectline(102);
    EXPECT_TRUE(selempty(&selection)) << "no such window";
    // a window column: the left column added, the gutter taken off
    FixedGutter gutter;
    gutter.set(uint32_t(E()->edittype), 3);
    E()->leftcol = 2;
    jedit_alignat(101, 9);
    jedit_linein(ref());
    EXPECT_EQ(shown(), joined({U"r", U"abcd    ⍝x", U"ab"}));
    gutter.restore();
    jwm_release();
    jwm = saved;
}

}  // namespace
